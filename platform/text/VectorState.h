#pragma once

namespace zarp::platform {

/// Clears the upper halves of the processor's vector registers where it
/// has them. Qt's hash of a string shorter than eight characters leaves
/// them in use on processors with AVX-512, and the report code looks up
/// many short names; SSE code run after that (text layout, compression,
/// Qt's string search) runs up to a sixth slower until they are cleared.
/// Costs next to nothing: called in the loops that hash such names, before
/// their heavier work.
void clearUpperVectorHalves();

}  // namespace zarp::platform
