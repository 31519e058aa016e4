#pragma once

#include <QString>
#include <QStringList>

namespace zarp::zipexport {

/// A picture attachment the ".zfs" archive takes: its extension is ".tif"
/// or ".tiff", in any case (a folder name holding ".tif" does not count).
bool istTifAnhang(const QString& path);

/// path with its extension `from` (compared without case) replaced by
/// `to`; a path without that extension gets `to` appended. Only the end of
/// the path counts, never a folder name that happens to hold the text.
QString mitEndung(const QString& path, const QString& from, const QString& to);

/// Packs the report's ".zfs" archive straight under zfs: the report XML,
/// then the existing ".tif"/".tiff" attachments in their order, then the
/// PDF when it exists, all at the root; an attachment whose name is taken
/// is stored as "name_2.tif" (the next free number). An existing archive is
/// replaced only once the new one is complete. Throws vb::VbError on failure.
void packeZfs(const QString& zfs, const QString& xml, const QStringList& attachments, const QString& pdf);

/// The archive of an HTML mail: "start.htm" at the root, every other file
/// in the folder "data", so that the start page's links resolve after
/// unpacking. Throws vb::VbError on failure.
void packeHtmlArchiv(const QString& zip, const QStringList& files);

}  // namespace zarp::zipexport
