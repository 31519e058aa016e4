#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zarp::iqs {

/// How much an IQS archive may hold. An IQS exchange carries one XML file
/// with a few drawings and calibration files: tens of megabytes, hundreds
/// of files. Read from the user's settings (application "ZARP", section
/// "IQS"); a missing, non-numeric or non-positive value keeps the default.
struct IqsArchiveSettings {
    int maxEntries = 500;                          ///< key MaxArchiveFiles
    qint64 maxTotalBytes = qint64(64) * 1024 * 1024;  ///< key MaxArchiveMB: all files unpacked together

    static IqsArchiveSettings read();
};

/// What became of one archive.
struct IqsArchiveOutcome {
    enum class Status { Unpacked, NoXml, Refused };
    Status status = Status::Refused;
    QString xmlFile;      ///< Unpacked: the XML file to import
    QString folder;       ///< Unpacked: where the new report's attachments lie
    int textNumber = 0;   ///< Refused: the text that says why
    QStringList args;     ///< Refused: what goes into its "%s1", "%s2"...
};

/// The archive side of an IQS import: unpacks the archive into a work
/// folder and keeps the drawings (".igs") and calibration files (".cal")
/// that the new report refers to in a folder of their own per import. It
/// removes no such copy: a report saved from an import names its files
/// there for as long as it exists.
class IqsArchiveImport {
public:
    explicit IqsArchiveImport(IqsArchiveSettings settings = IqsArchiveSettings::read());

    /// Empties workFolder (never through a link), unpacks zipFile into it
    /// within the limits, and copies its attachments to a new folder
    /// "yyyyMMdd-HHmmss" (from now) below keepFolder. Nothing of a refused
    /// archive stays in workFolder or keepFolder.
    IqsArchiveOutcome unpack(const QString& zipFile, const QString& workFolder, const QString& keepFolder, const QDateTime& now) const;

    const IqsArchiveSettings& settings() const { return m_settings; }

private:
    IqsArchiveSettings m_settings;
};

}  // namespace zarp::iqs
