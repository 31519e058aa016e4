#pragma once

#include <QString>

#include <cstdint>

namespace zarp::iqs {

/// The IQS import and export of the open report (the XML mapping) as the
/// IQS command uses them. Every report control gets an IqsExchange; in-process
/// hosts and tests may put in another one, or none ("not available").
class IIqsExchange {
public:
    virtual ~IIqsExchange() = default;
    /// Reads sFile into a new report; nTeilBericht takes the characteristics
    /// the file does not place; the ".cal" and ".igs" files of sFolder (when
    /// not empty) become attachments.
    virtual void IqsImport(const QString& sFile, int16_t nTeilBericht, const QString& sFolder) = 0;
    /// Writes the open report as IQS XML into sFile; false when no file
    /// was written.
    virtual bool IqsExport(const QString& sFile) = 0;
    /// Packs the open report's IQS XML (named as the archive, ".xml") with
    /// its ".cal" and ".igs" attachments into the archive zipFile; false when
    /// no archive was written.
    virtual bool IqsExportArchive(const QString& zipFile) = 0;
};

}  // namespace zarp::iqs
