#include "reportlib/formats/iqs/IqsArchiveImport.h"

#include "platform/text/PathHelper.h"

#include "platform/registry/UserSettings.h"
#include "platform/text/SafeFolder.h"
#include "platform/zip/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zarp::iqs {

namespace {

// text numbers: begin
constexpr int kTextTooManyFiles = 2788;   // "... holds more than %s2 files."
constexpr int kTextTooLarge = 2789;       // "... more than %s2 MB (at '%s3')."
constexpr int kTextBadEntry = 2790;       // "... the entry '%s2' is a link or has a name that leads outside ..."
constexpr int kTextUnreadable = 2791;     // "... damaged or not a ZIP archive."
constexpr int kTextUnsafeFolder = 2792;   // "... the import folder '%s2' is a link ..."
constexpr int kTextNotWritable = 2793;    // "... the import folder '%s2' cannot be written."
// text numbers: end

const QString kStamp = QStringLiteral("yyyyMMdd-HHmmss");

qint64 positive(const platform::UserSettings& s, const char* key, qint64 fallback)
{
    bool ok = false;
    const qint64 v = s.get(QStringLiteral("ZARP"), QStringLiteral("IQS"), QString::fromLatin1(key)).trimmed().toLongLong(&ok);
    return ok && v > 0 ? v : fallback;
}

IqsArchiveOutcome refused(int text, const QString& zipFile, QStringList details = {})
{
    IqsArchiveOutcome out;
    out.status = IqsArchiveOutcome::Status::Refused;
    out.textNumber = text;
    out.args = QStringList{QFileInfo(zipFile).fileName()} + details;
    return out;
}

bool isAttachment(const QString& name)
{
    const QString lower = name.toLower();
    return lower.endsWith(QStringLiteral(".cal")) || lower.endsWith(QStringLiteral(".igs"));
}

}  // namespace

IqsArchiveSettings IqsArchiveSettings::read()
{
    const platform::UserSettings s;
    IqsArchiveSettings r;
    r.maxEntries = int(std::min<qint64>(positive(s, "MaxArchiveFiles", r.maxEntries), 1000000));
    r.maxTotalBytes = std::min<qint64>(positive(s, "MaxArchiveMB", r.maxTotalBytes / (1024 * 1024)), 1024 * 1024) * 1024 * 1024;
    return r;
}

IqsArchiveImport::IqsArchiveImport(IqsArchiveSettings settings) : m_settings(settings) {}

IqsArchiveOutcome IqsArchiveImport::unpack(const QString& zipFile, const QString& workFolder, const QString& keepFolder,
                                           const QDateTime& now) const
{
    using Reason = platform::zip::ExtractRefused::Reason;
    const QString work = platform::PathHelper::folderForm(workFolder);
    if (QDir::isRelativePath(work))
        return refused(kTextNotWritable, zipFile, {work});
    // Emptied without following links: whatever another user planted under
    // the name is unlinked, never emptied itself.
    if (!platform::SafeFolder::removeTree(work))
        return refused(kTextNotWritable, zipFile, {work});
    if (!platform::SafeFolder::makePrivate(work))
        return refused(kTextUnsafeFolder, zipFile, {work});

    platform::zip::ExtractLimits limits;
    limits.maxEntries = m_settings.maxEntries;
    limits.maxTotalBytes = m_settings.maxTotalBytes;
    limits.maxEntryBytes = m_settings.maxTotalBytes;
    try {
        platform::zip::ZipArchive(limits).Extract(zipFile, work);
    } catch (const platform::zip::ExtractRefused& e) {
        platform::SafeFolder::removeTree(work);
        switch (e.reason()) {
        case Reason::TooManyEntries: return refused(kTextTooManyFiles, zipFile, {QString::number(m_settings.maxEntries)});
        case Reason::TooLarge:
            return refused(kTextTooLarge, zipFile, {QString::number(m_settings.maxTotalBytes / (1024 * 1024)), e.detail()});
        case Reason::BadEntry: return refused(kTextBadEntry, zipFile, {e.detail()});
        case Reason::UnsafeTarget: return refused(kTextUnsafeFolder, zipFile, {e.detail()});
        case Reason::NotWritten: return refused(kTextNotWritable, zipFile, {e.detail()});
        case Reason::Unreadable: break;
        }
        return refused(kTextUnreadable, zipFile);
    }

    IqsArchiveOutcome out;
    QStringList attachments;
    for (const QString& name : QDir(work).entryList(QDir::Files, QDir::Name)) {
        // The last XML file listed is the one imported.
        if (name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
            out.xmlFile = work + name;
        else if (isAttachment(name))
            attachments << name;
    }
    if (out.xmlFile.isEmpty()) {
        out.status = IqsArchiveOutcome::Status::NoXml;
        return out;
    }
    out.status = IqsArchiveOutcome::Status::Unpacked;
    out.folder = work;
    if (attachments.isEmpty())
        return out;

    // The work folder is emptied by the next archive import: the attachments
    // the new report keeps get a folder of their own per import.
    const QString keep = platform::PathHelper::folderForm(keepFolder);
    const QString base = keep + now.toString(kStamp);
    QString target;
    for (int n = 1;; ++n) {
        target = base + (n == 1 ? QString() : u'-' + QString::number(n)) + u'/';
        if (!QFileInfo::exists(target) && !platform::SafeFolder::isLink(target))
            break;
    }
    if (!QDir().mkpath(target))
        return refused(kTextNotWritable, zipFile, {target});
    for (const QString& name : std::as_const(attachments))
        if (!QFile::copy(work + name, target + name)) {
            platform::SafeFolder::removeTree(target);
            return refused(kTextNotWritable, zipFile, {target});
        }
    out.folder = target;
    return out;
}

}  // namespace zarp::iqs
