#pragma once

#include "reportlib/foundation/LibraryState.h"

#include <QString>

namespace zarp::foundation {

/// The folders the report library works in, set by each report control's
/// creation.
struct LibraryPaths {
    QString DatenPfad;  ///< data folder ending with "\", or empty
    QString LogPfad;    ///< start-log and temporary folder ending with "\"
};

template <>
LibraryPaths& lib<LibraryPaths>();

}  // namespace zarp::foundation
