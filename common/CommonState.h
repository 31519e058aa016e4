#pragma once

#include "platform/text/StringTable.h"

#include <QString>

namespace zarp::foundation {

/// Library-wide settings that the shared helpers read (number formatting,
/// new text files, message boxes). Each shared library that links them has
/// its own copy; the report control or the mask control sets them when it is
/// created, the report-type switch sets the title.
struct CommonState {
    QString StdFormat;                 ///< default number pattern ("0.0000" once a report control exists)
    bool UnicodeDateien = false;       ///< new text files are created as UTF-16
    /// Title of the library's message boxes (set per report type).
    QString AppTitle = QStringLiteral("HxZarp");
};

/// The shared settings of this library.
CommonState& commonState();
/// Back to the settings of a freshly loaded library (tests), language 0 included.
void resetCommonState();

}  // namespace zarp::foundation
