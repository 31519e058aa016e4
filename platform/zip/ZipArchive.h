#pragma once

#include "platform/vb/VbError.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QuaZip;

namespace zarp::platform::zip {

/// Caps of one extraction. Sizes count the bytes actually unpacked, not the
/// sizes an archive declares.
struct ExtractLimits {
    qint64 maxEntryBytes = qint64(512) * 1024 * 1024;
    qint64 maxTotalBytes = qint64(2) * 1024 * 1024 * 1024;
    int maxEntries = 10000;
};

/// Why an archive was not unpacked. The error number stays 75 (file and
/// archive errors); the reason lets callers tell the user in their words.
class ExtractRefused : public vb::VbError {
public:
    enum class Reason {
        Unreadable,      ///< not an archive, or damaged
        TooManyEntries,  ///< more entries than the limit (detail: the limit)
        TooLarge,        ///< more bytes than a limit, declared or unpacked (detail: the entry)
        BadEntry,        ///< an absolute or ".." name, a link, no name (detail: the entry)
        UnsafeTarget,    ///< the target folder, or a name in it, is a link (detail: the path)
        NotWritten,      ///< the target folder could not be written (detail: the path)
    };
    ExtractRefused(Reason reason, const QString& detail, const QString& description)
        : vb::VbError(75, QStringLiteral("Path/File access error: ") + description), m_reason(reason), m_detail(detail) {}
    Reason reason() const { return m_reason; }
    QString detail() const { return m_detail; }

private:
    Reason m_reason;
    QString m_detail;
};

/// Where an archive entry lands in a flat extraction.
struct FlatName {
    enum class Kind { File, Folder, Refused };
    Kind kind = Kind::Refused;
    QString name;    ///< the file name inside the target folder (File)
    QString reason;  ///< why the entry is refused (Refused)
};

/// ZIP archives with the four operations the report library uses: unpack
/// an archive into a folder, and build a new one file by file.
///
/// Extraction is flat and confined: every file lands directly in the target
/// folder under the last part of its stored name; an archive holding an
/// absolute name, a drive name, a ".." part, a symbolic link, more entries or
/// more bytes than the limits allow is refused as a whole, and nothing is
/// left of a refused archive in the target folder except files it held
/// before. The entry count and the declared sizes are checked from the
/// archive's directory before anything is written, the bytes actually
/// unpacked while writing. A target folder reached through another user's
/// link, or a link in it at an entry's name, refuses the archive too.
/// Failures throw ExtractRefused (a vb::VbError 75).
class ZipArchive {
public:
    explicit ZipArchive(ExtractLimits limits = {});
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    /// Unpacks every file of zipFile into targetFolder (made when missing).
    /// Returns the paths written, in archive order.
    QStringList Extract(const QString& zipFile, const QString& targetFolder);

    /// Starts a new archive at zipFile; it replaces an existing file only
    /// when closeArchive succeeds.
    void createArchive(const QString& zipFile);
    /// Adds file under folderInArchive ("" is the archive's root; "\" and
    /// "/" both separate folders), stored as nameInArchive (the file's own
    /// name when empty). A name beyond ASCII is stored as UTF-8 with the
    /// UTF-8 flag (general purpose bit 11) set.
    void addFile(const QString& file, const QString& folderInArchive, const QString& nameInArchive = QString());
    /// Finishes the archive and puts it in place.
    void closeArchive();

    /// The flat place of a stored entry name.
    static FlatName flatName(const QString& entryName, bool symbolicLink);
    /// The stored entry names of zipFile.
    static QStringList entryNames(const QString& zipFile);

private:
    void discard();

    ExtractLimits m_limits;
    std::unique_ptr<QuaZip> m_zip;
    QString m_tempPath;  // the archive being written
    QString m_target;
};

}  // namespace zarp::platform::zip
