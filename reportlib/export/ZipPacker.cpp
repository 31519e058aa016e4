/*
 * Packs finished export files into archives: one function bundles a report's XML with its pictures
 * and PDF, the other an HTML set. Both write the archive between createArchive() and
 * closeArchive().
 */
#include "reportlib/export/ZipPacker.h"

#include "platform/zip/ZipArchive.h"

#include <QFileInfo>
#include <QSet>

namespace zarp::exports {

bool istTifAnhang(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QStringLiteral("tif"), Qt::CaseInsensitive) == 0 || suffix.compare(QStringLiteral("tiff"), Qt::CaseInsensitive) == 0;
}

// From ".xml" to ".zfs", "a.XML" becomes "a.zfs", while "a.txt" keeps its ending and becomes
// "a.txt.zfs".
QString mitEndung(const QString& path, const QString& from, const QString& to)
{
    if (path.endsWith(from, Qt::CaseInsensitive))
        return path.left(path.size() - from.size()) + to;
    return path + to;
}

// The XML is added without a check, so it must exist. Attachments that are no TIFF or no file are
// left out silently.
void packeZfs(const QString& zfs, const QString& xml, const QStringList& attachments, const QString& pdf)
{
    platform::zip::ZipArchive zip;
    zip.createArchive(zfs);
    zip.addFile(xml, QString());
    // Entries are stored by file name: a second file of a name already
    // stored would only shadow the first.
    QSet<QString> names{QFileInfo(xml).fileName()};
    for (const QString& a : attachments) {
        if (istTifAnhang(a) && QFileInfo(a).isFile() && !names.contains(QFileInfo(a).fileName())) {
            names.insert(QFileInfo(a).fileName());
            zip.addFile(a, QString());
        }
    }
    // An empty or missing PDF path is simply skipped.
    if (QFileInfo(pdf).isFile())
        zip.addFile(pdf, QString());
    zip.closeArchive();
}

void packeHtmlArchiv(const QString& zip, const QStringList& files)
{
    platform::zip::ZipArchive archive;
    archive.createArchive(zip);
    // Only "start.htm" goes in without a folder name; the other files go under "data".
    for (const QString& f : files)
        archive.addFile(f, QFileInfo(f).fileName() == u"start.htm" ? QString() : QStringLiteral("data"));
    archive.closeArchive();
}

}  // namespace zarp::exports
