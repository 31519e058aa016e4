#pragma once

#include <QString>

namespace zarp::exports {

/// The extension of the file a path names, with its dot and as written
/// ("" when the name has none). Only the last part of the path counts: a
/// folder named "x.pdf.d" says nothing about the file in it.
QString dateiEndung(const QString& path);

/// What a file export writes, decided by the target's own extension (in
/// the case written, as the export dialog offers them).
enum class ExportArt { Keine, Pdf, Excel, Bfr, Zfs, Qdx, Xml };
ExportArt exportArt(const QString& path);

/// The temporary folder of the exports (LibraryPaths::LogPfad) with "/" as
/// separator and a closing "/"; "" when none is set.
QString tempOrdner();

/// The path names a folder ("\" or "/" in it), not only a file name.
bool mitOrdner(const QString& path);

}  // namespace zarp::exports
