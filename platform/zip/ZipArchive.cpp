/*
 * Reads and writes zip archives through QuaZip. Extract checks the entry count, names and declared
 * sizes, then the target folder, unpacks into a staging folder while counting the real bytes, and
 * only then moves the files into place. Folders inside the archive are dropped, so its files land
 * side by side in the target. Writing goes createArchive, addFile for each file, closeArchive;
 * they share m_zip and m_tempPath, and the target is replaced only in closeArchive. Extract
 * refuses with an ExtractRefused that names a reason; errors elsewhere are VbError 75.
 */
#include "platform/zip/ZipArchive.h"

#include "platform/text/SafeFolder.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <quazip/zip.h>

namespace zarp::platform::zip {

namespace {

// Does not return, so callers go on after a failed check without a return of their own.
[[noreturn]] void fileError(const QString& what)
{
    throw vb::VbError(75, QStringLiteral("Path/File access error: ") + what);
}

// Data passes through memory in pieces of 64 KiB, so an entry need not fit in memory and Extract
// can test its limits between pieces.
constexpr qint64 kChunk = 64 * 1024;

}  // namespace

ZipArchive::ZipArchive(ExtractLimits limits) : m_limits(limits) {}

ZipArchive::~ZipArchive()
{
    // An archive never closed is dropped; the old file stays.
    discard();
}

// Reduces an entry name to its last part: "docs/a.txt" gives the file a.txt, "docs/" gives a
// folder, and "docs/../a.txt" is refused although its last part is a plain name. The refusals set
// only a reason and rely on the kind a new FlatName starts with.
FlatName ZipArchive::flatName(const QString& entryName, bool symbolicLink)
{
    FlatName r;
    if (symbolicLink) {
        r.reason = QStringLiteral("symbolic link");
        return r;
    }
    if (entryName.isEmpty()) {
        r.reason = QStringLiteral("empty name");
        return r;
    }
    // A drive needs its own test, since "C:a.txt" starts with no separator and yet leaves the
    // current folder on Windows.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (entryName.startsWith(u'/') || entryName.startsWith(u'\\') || drive.match(entryName).hasMatch()) {
        r.reason = QStringLiteral("absolute name");
        return r;
    }
    // Both slashes separate on every platform; a backslash left in the name would act as a
    // separator on Windows.
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList parts = entryName.split(separators);
    for (const QString& p : parts)
        if (p == u"..") {
            r.reason = QStringLiteral("\"..\" in the name");
            return r;
        }
    // split keeps empty parts, so a name that ends in a separator has an empty last part, the sign
    // of a folder entry.
    const QString last = parts.last();
    if (last.isEmpty()) {
        r.kind = FlatName::Kind::Folder;
        return r;
    }
    // A zero character would end the name early in system calls that take C strings.
    if (last == u"." || last.contains(QChar(0))) {
        r.reason = QStringLiteral("no file name");
        return r;
    }
    r.kind = FlatName::Kind::File;
    r.name = last;
    return r;
}

// Gives the names as the archive stores them, with folders and without the checks of flatName.
QStringList ZipArchive::entryNames(const QString& zipFile)
{
    QuaZip zip(zipFile);
    if (!zip.open(QuaZip::mdUnzip))
        fileError(zipFile);
    return zip.getFileNameList();
}

// Returns the paths of the files written, each once. A refusal at any step leaves by exception.
QStringList ZipArchive::Extract(const QString& zipFile, const QString& targetFolder)
{
    using Reason = ExtractRefused::Reason;
    QuaZip zip(zipFile);
    if (!zip.open(QuaZip::mdUnzip))
        throw ExtractRefused(Reason::Unreadable, zipFile, QStringLiteral("not a readable archive: ") + zipFile);

    // The count the archive's end record declares comes first: a directory
    // of a hundred thousand entries is never read.
    const int declaredCount = zip.getEntriesCount();
    // QuaZip reports a failed count as a negative number.
    if (declaredCount < 0 || declaredCount > m_limits.maxEntries)
        throw ExtractRefused(Reason::TooManyEntries, QString::number(m_limits.maxEntries), QStringLiteral("too many entries in ") + zipFile);

    // Every name and every declared size is checked before anything is written.
    const QList<QuaZipFileInfo64> infos = zip.getFileInfoList64();
    // On an error QuaZip hands back an empty list, so only the error code tells a damaged archive
    // from an empty one.
    if (zip.getZipError() != UNZ_OK)
        throw ExtractRefused(Reason::Unreadable, zipFile, QStringLiteral("damaged archive: ") + zipFile);
    // Counted again, because the directory may hold another number of entries than the end record
    // declares.
    if (infos.size() > m_limits.maxEntries)
        throw ExtractRefused(Reason::TooManyEntries, QString::number(m_limits.maxEntries), QStringLiteral("too many entries in ") + zipFile);
    quint64 declaredTotal = 0;
    QStringList flatNames;
    for (const QuaZipFileInfo64& info : infos) {
        const FlatName flat = flatName(info.name, info.isSymbolicLink());
        if (flat.kind == FlatName::Kind::Refused)
            throw ExtractRefused(Reason::BadEntry, info.name, QStringLiteral("entry \"%1\" refused (%2)").arg(info.name, flat.reason));
        // A huge declared size could wrap this sum round to a small number, but such an entry
        // already fails the test of its own size in the next line.
        declaredTotal += info.uncompressedSize;
        if (info.uncompressedSize > quint64(m_limits.maxEntryBytes) || declaredTotal > quint64(m_limits.maxTotalBytes))
            throw ExtractRefused(Reason::TooLarge, info.name, QStringLiteral("entry \"%1\" is larger than allowed").arg(info.name));
        if (flat.kind == FlatName::Kind::File)
            flatNames << flat.name;
    }

    // Written only where no other user's link can send the files.
    const QString planted = SafeFolder::foreignLink(targetFolder);
    // Must come before mkpath, which would itself follow a link and create folders behind it.
    if (!planted.isEmpty())
        throw ExtractRefused(Reason::UnsafeTarget, planted, QStringLiteral("a link of another user in the way: ") + planted);
    if (!QDir().mkpath(targetFolder))
        throw ExtractRefused(Reason::NotWritten, targetFolder, targetFolder);
    // Looked at again because the whole path exists only now and may have changed since the first
    // check.
    if (SafeFolder::isLink(targetFolder) || !SafeFolder::foreignLink(targetFolder).isEmpty())
        throw ExtractRefused(Reason::UnsafeTarget, targetFolder, QStringLiteral("the target folder is a link: ") + targetFolder);
    for (const QString& name : std::as_const(flatNames)) {
        const QString target = QDir(targetFolder).filePath(name);
        if (SafeFolder::isLink(target))
            throw ExtractRefused(Reason::UnsafeTarget, target, QStringLiteral("a link in the way: ") + target);
    }

    // Unpacked into a private folder first and moved into place only when
    // the whole archive came out right.
    QTemporaryDir staging(QDir(targetFolder).filePath(QStringLiteral(".unzip-XXXXXX")));
    // Staging lies inside the target, so the later renames stay on one file system. Its destructor
    // removes the folder and what is left in it, also when an exception ends the function.
    if (!staging.isValid())
        throw ExtractRefused(Reason::NotWritten, targetFolder, targetFolder);

    QStringList names;
    qint64 total = 0;
    // The second walk reads each entry's information anew and repeats the name check, so what is
    // written rests on the entry at hand and not on the earlier list.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            throw ExtractRefused(Reason::Unreadable, zipFile, QStringLiteral("damaged archive: ") + zipFile);
        const FlatName flat = flatName(info.name, info.isSymbolicLink());
        if (flat.kind == FlatName::Kind::Refused)
            throw ExtractRefused(Reason::BadEntry, info.name, QStringLiteral("entry \"%1\" refused (%2)").arg(info.name, flat.reason));
        if (flat.kind == FlatName::Kind::Folder)
            continue;
        QuaZipFile in(&zip);
        if (!in.open(QIODevice::ReadOnly))
            throw ExtractRefused(Reason::Unreadable, info.name, QStringLiteral("entry \"%1\" cannot be read").arg(info.name));
        // Entries such as a/x.txt and b/x.txt share one staging file: Truncate lets the later one
        // replace the earlier, and names lists it once.
        QFile out(QDir(staging.path()).filePath(flat.name));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw ExtractRefused(Reason::NotWritten, out.fileName(), out.fileName());
        qint64 written = 0;
        QByteArray buffer;
        while (true) {
            buffer = in.read(kChunk);
            if (buffer.isEmpty())
                break;
            // The bytes that come out count, whatever the directory declared.
            written += buffer.size();
            total += buffer.size();
            // Tested before the write, so the piece that crosses a limit never reaches the disk.
            // An entry that declares ten bytes but unpacks to gigabytes stops here.
            if (written > m_limits.maxEntryBytes || total > m_limits.maxTotalBytes)
                throw ExtractRefused(Reason::TooLarge, info.name, QStringLiteral("entry \"%1\" is larger than allowed").arg(info.name));
            if (out.write(buffer) != buffer.size())
                throw ExtractRefused(Reason::NotWritten, out.fileName(), out.fileName());
        }
        out.close();
        in.close();  // checks the CRC of the whole entry
        if (in.getZipError() != UNZ_OK)
            throw ExtractRefused(Reason::Unreadable, info.name, QStringLiteral("entry \"%1\" is damaged").arg(info.name));
        if (!names.contains(flat.name))
            names << flat.name;
    }
    // goToNextFile ends the loop both after the last entry and on an error; only the error code
    // tells which it was.
    if (zip.getZipError() != UNZ_OK)
        throw ExtractRefused(Reason::Unreadable, zipFile, QStringLiteral("damaged archive: ") + zipFile);

    QStringList paths;
    // Until this loop the existing files in the target are untouched.
    for (const QString& name : std::as_const(names)) {
        const QString target = QDir(targetFolder).filePath(name);
        const QFileInfo existing(target);
        // The link test has to come first: exists() and isDir() follow a link and would answer for
        // what it points to.
        if (existing.isSymLink())
            throw ExtractRefused(Reason::UnsafeTarget, target, QStringLiteral("a link in the way: ") + target);
        if (existing.exists()) {
            if (existing.isDir())
                throw ExtractRefused(Reason::NotWritten, target, QStringLiteral("a folder is in the way: ") + target);
            // An older file of this name has to go first, since QFile::rename fails when the new
            // name exists.
            QFile::remove(target);
        }
        // The move never overwrites: a name taken meanwhile fails it instead
        // of being followed.
        if (!QFile::rename(QDir(staging.path()).filePath(name), target))
            throw ExtractRefused(Reason::NotWritten, target, target);
        paths << target;
    }
    return paths;
}

void ZipArchive::createArchive(const QString& zipFile)
{
    // An archive started earlier and not closed is dropped together with its temporary file.
    discard();
    // Written under a private name beside the target and renamed over it
    // when finished, so a failed archive never replaces a good one.
    QTemporaryFile temp(zipFile + QStringLiteral(".partial-XXXXXX"));
    // QTemporaryFile serves only to claim a unique name. With auto-remove on, its destructor would
    // delete the file at the end of this function, while m_zip still needs it.
    temp.setAutoRemove(false);
    if (!temp.open())
        fileError(zipFile);
    // Noted before the archive is opened, so that discard() can delete the file when opening
    // fails.
    m_tempPath = temp.fileName();
    temp.close();
    m_target = zipFile;
    m_zip = std::make_unique<QuaZip>(m_tempPath);
    if (!m_zip->open(QuaZip::mdCreate)) {
        discard();
        fileError(zipFile);
    }
}

// Goes back to the state with no archive started and may be called at any time, also twice. The
// zip is closed before its file is deleted, since Windows may refuse to delete an open file.
// m_target stays, as closeArchive still names it in its error.
void ZipArchive::discard()
{
    if (m_zip && m_zip->isOpen())
        m_zip->close();
    m_zip.reset();
    if (!m_tempPath.isEmpty())
        QFile::remove(m_tempPath);
    m_tempPath.clear();
}

// Needs createArchive first. The folder "\docs\sub\" and the file "/tmp/a.txt" give the entry
// "docs/sub/a.txt"; a nameInArchive replaces the last part.
void ZipArchive::addFile(const QString& file, const QString& folderInArchive, const QString& nameInArchive)
{
    if (!m_zip)
        fileError(QStringLiteral("no archive started"));
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        fileError(file);
    // Entry names are relative and use forward slashes, so the slashes are turned and those at
    // both ends cut.
    QString folder = QString(folderInArchive).replace(u'\\', u'/');
    while (folder.startsWith(u'/'))
        folder.remove(0, 1);
    while (folder.endsWith(u'/'))
        folder.chop(1);
    const QString name = (folder.isEmpty() ? QString() : folder + u'/') + (nameInArchive.isEmpty() ? QFileInfo(file).fileName() : nameInArchive);
    // A name beyond ASCII is stored as UTF-8 and marked so (general purpose
    // bit 11); without the mark readers take the bytes for code page 437.
    // QuaZip's UTF-8 mode encodes the name but leaves the mark to the zip
    // writer's own flag. Plain ASCII names stay unmarked, as before.
    const bool ascii = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; });
    // Both settings belong to the whole archive and last beyond one entry, so they are set or
    // cleared each time: after "Maße.txt" a plain "a.txt" would otherwise carry the mark too.
    m_zip->setUtf8Enabled(!ascii);
    if (ascii)
        zipClearFlags(m_zip->getZipFile(), ZIP_ENCODING_UTF8);
    else
        zipSetFlags(m_zip->getZipFile(), ZIP_ENCODING_UTF8);
    QuaZipFile out(m_zip.get());
    if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(name, file)))
        fileError(QStringLiteral("cannot add ") + file);
    while (!in.atEnd()) {
        const QByteArray buffer = in.read(kChunk);
        if (buffer.isEmpty() && in.error() != QFile::NoError)
            fileError(file);
        if (out.write(buffer) != buffer.size())
            fileError(QStringLiteral("cannot add ") + file);
    }
    // Closing completes the entry, so an error can still turn up here after each write succeeded.
    out.close();
    if (out.getZipError() != ZIP_OK)
        fileError(QStringLiteral("cannot add ") + file);
}

void ZipArchive::closeArchive()
{
    if (!m_zip)
        fileError(QStringLiteral("no archive started"));
    // close() writes the archive's directory, without which readers cannot open it. Its result is
    // read before reset() destroys the object that holds it.
    m_zip->close();
    const bool ok = m_zip->getZipError() == ZIP_OK;
    m_zip.reset();
    std::error_code ec;
    // std::filesystem::rename replaces an existing target, which QFile::rename would refuse to do.
    if (ok)
        std::filesystem::rename(QFile::encodeName(m_tempPath).toStdString(), QFile::encodeName(m_target).toStdString(), ec);
    if (!ok || ec) {
        // m_zip is already gone, so this only deletes the temporary file, whose path is still set
        // for that purpose.
        discard();
        fileError(m_target);
    }
    // The file now bears the target's name; with the path cleared, a later discard() has nothing
    // to remove.
    m_tempPath.clear();
}

}  // namespace zarp::platform::zip
