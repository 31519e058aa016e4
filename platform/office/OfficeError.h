#pragma once

#include "platform/vb/VbError.h"

namespace zarp::platform::office {

/// A failure of an office document operation. The error number follows the
/// automation errors callers already handle: 9 for a sheet position that does
/// not exist, 1004 for an address, shape or cell operation that cannot be
/// done, 75 for a file that cannot be read or written, 13 for a value of the
/// wrong kind. The reason tells tests and callers apart without parsing text.
class OfficeError : public vb::VbError {
public:
    enum class Reason {
        NoSuchSheet,      ///< a sheet position outside 1 .. sheetCount, or a chart sheet where cells are needed
        BadAddress,       ///< not an A1 address of one cell in A1 .. XFD1048576
        NoSuchShape,      ///< no rectangle or check box of that name on the sheet
        TooLong,          ///< a text longer than a cell holds
        Unreadable,       ///< not an office document, damaged, or over the size limits
        NotWritten,       ///< the target could not be written (the old file stays)
        Unsupported,      ///< a part layout this stand-in does not change (for example a sheet with tables)
        NoConverter,      ///< a legacy file and no LibreOffice to convert it
        ConversionFailed, ///< LibreOffice ran but gave no document
    };
    OfficeError(Reason reason, int number, const QString& description)
        : vb::VbError(number, description), m_reason(reason) {}
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

}  // namespace zarp::platform::office
