#pragma once

namespace zarp::com {
class ComModule;
}

namespace zarp::mask {

/// The mask library's module: its classes, object count and registration.
com::ComModule& module();

}  // namespace zarp::mask
