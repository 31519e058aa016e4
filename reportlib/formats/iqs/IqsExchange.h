#pragma once

#include "reportlib/formats/iqs/IIqsExchange.h"
#include "reportlib/formats/iqs/IqsExportWalk.h"
#include "reportlib/model/IQSData.h"

#include <QList>

#include <functional>
#include <optional>

namespace zarp::model {
class Bericht;
}

namespace zarp::platform {
class Prompter;
}

namespace zarp::iqs {

/// The IQS exchange of one report control: the export writes the open report
/// through the host's mapping table into an XML file; the import reads one
/// into a new report.
class IqsExchange : public IIqsExchange {
public:
    /// What the exchange reads of its control.
    struct Context {
        std::function<model::Bericht*()> report;  ///< the open report (may be null)
        /// The mapping rows with the control's spare row at the end; null
        /// while the host has supplied no table.
        std::function<const QList<model::IQSData>*()> mapping;
        std::function<void(bool)> busy;  ///< the hourglass on and off
        /// Reads a file into a new report through the mapping rows (without
        /// the spare row); the import needs the control's engines.
        std::function<void(const QString& sFile, int16_t nTeil, const QString& sFolder, QList<model::IQSData> rows)> import;
        /// Where an attachment path as the report stores it lies on disk
        /// (reports keep names relative to the installation); unset: the
        /// path itself.
        std::function<QString(const QString& stored)> attachmentFile;
    };

    /// prompter tells the user how an exchange went.
    IqsExchange(Context context, platform::Prompter& prompter);

    void IqsImport(const QString& sFile, int16_t nTeilBericht, const QString& sFolder) override;
    /// Writes the file, or on any failure writes nothing, leaves a file
    /// already there as it was and tells the user why. A file that lacks
    /// the measured values of some lines, or the value of a numeric
    /// cover-sheet field that holds no number, is written, and the user is
    /// told which lines and fields instead of a success.
    bool IqsExport(const QString& sFile) override;
    /// As IqsExport, for the archive: an attachment that is gone is named
    /// and nothing is written; the XML is made in a private folder, so no
    /// file beside the archive is touched.
    bool IqsExportArchive(const QString& zipFile) override;

    /// An attachment the IQS archive carries: a calibration (".cal") or a
    /// drawing (".igs") file, by its path in any case.
    static bool isArchiveAttachment(const QString& path);

    /// The facts of an attached file on disk.
    static std::optional<IqsExportInput::FileFacts> fileFacts(const QString& path);

private:
    /// Builds the XML and hands it to write, which throws IqsExportError on
    /// failure; then tells the user how it went. False on failure.
    bool exportWith(const std::function<void(const QByteArray&, const IqsExportInput&)>& write);
    QString attachmentFile(const QString& stored) const;

    Context m_context;
    platform::Prompter& m_prompter;
};

}  // namespace zarp::iqs
