#pragma once

#include "platform/vb/VbError.h"

namespace zarp::model {

/// The runtime error of a missing object (a line slot or list that was never
/// filled), raised to the caller with VB's own error number.
inline vb::VbError objectNotSet()
{
    return {91, QStringLiteral("Object variable or With block variable not set")};
}

}  // namespace zarp::model
