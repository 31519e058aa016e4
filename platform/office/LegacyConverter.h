#pragma once

#include "platform/office/OfficeError.h"

#include <QString>

namespace zarp::platform::office {

/// Turns legacy binary office files (.xls, .xlt, .doc) into their OOXML form
/// with LibreOffice headless: started with an argument list, a private
/// profile folder in a temporary directory, macros switched off in that
/// profile, no restore and no lock files.
class LegacyConverter {
public:
    /// True for the extensions that need a conversion (.xls, .xlt, .doc).
    static bool isLegacy(const QString& path);
    /// The LibreOffice program, or "" when none is installed.
    static QString program();

    /// Converts path into outFolder and returns the new file's path
    /// (.xlsx for .xls/.xlt, .docx for .doc). Throws OfficeError with
    /// NoConverter when LibreOffice is missing, ConversionFailed when it gives
    /// no file. Also converts any document LibreOffice reads to the format
    /// named by extension ("pdf", "xlsx").
    static QString convert(const QString& path, const QString& outFolder, const QString& extension = {});
};

}  // namespace zarp::platform::office
