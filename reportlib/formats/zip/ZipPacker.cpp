#include "reportlib/formats/zip/ZipPacker.h"

#include "platform/zip/ZipArchive.h"

#include <QFileInfo>
#include <QSet>

namespace zarp::zipexport {

bool istTifAnhang(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QStringLiteral("tif"), Qt::CaseInsensitive) == 0 || suffix.compare(QStringLiteral("tiff"), Qt::CaseInsensitive) == 0;
}

QString mitEndung(const QString& path, const QString& from, const QString& to)
{
    if (path.endsWith(from, Qt::CaseInsensitive))
        return path.left(path.size() - from.size()) + to;
    return path + to;
}

void packeZfs(const QString& zfs, const QString& xml, const QStringList& attachments, const QString& pdf)
{
    platform::zip::ZipArchive zip;
    zip.createArchive(zfs);
    // Entries stand side by side at the root and unpack into one folder, so
    // an attachment whose name is taken (another folder's "scan1.tif") is
    // stored under the next free "scan1_2.tif"; names that differ only in
    // case count as taken, as they would on the receiver's disk.
    QSet<QString> taken;
    const auto add = [&](const QString& file) {
        const QFileInfo info(file);
        QString name = info.fileName();
        for (int n = 2; taken.contains(name.toLower()); ++n)
            name = info.completeBaseName() + u'_' + QString::number(n) + (info.suffix().isEmpty() ? QString() : u'.' + info.suffix());
        taken.insert(name.toLower());
        zip.addFile(file, QString(), name);
    };
    add(xml);
    for (const QString& a : attachments)
        if (istTifAnhang(a) && QFileInfo(a).isFile())
            add(a);
    if (QFileInfo(pdf).isFile())
        add(pdf);
    zip.closeArchive();
}

void packeHtmlArchiv(const QString& zip, const QStringList& files)
{
    platform::zip::ZipArchive archive;
    archive.createArchive(zip);
    for (const QString& f : files)
        archive.addFile(f, QFileInfo(f).fileName() == u"start.htm" ? QString() : QStringLiteral("data"));
    archive.closeArchive();
}

}  // namespace zarp::zipexport
