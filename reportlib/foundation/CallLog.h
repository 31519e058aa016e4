#pragma once

#include "reportlib/foundation/LibraryState.h"

#include "reportlib/foundation/ClsLogging.h"

namespace zarp::foundation {

/// The log of host calls.
struct CallLog {
    ClsLogging Logger;  ///< replaced and started by each report control's creation
};

template <>
CallLog& lib<CallLog>();

}  // namespace zarp::foundation
