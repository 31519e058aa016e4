/*
 * Sorts export targets by the text of their path alone, without looking at the disk, and supplies
 * the folder for names that have none.
 */
#include "reportlib/export/ExportZiel.h"

#include "reportlib/foundation/LibraryPaths.h"

#include <algorithm>

namespace zarp::exports {

QString dateiEndung(const QString& path)
{
    const qsizetype sep = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    const qsizetype dot = path.lastIndexOf(u'.');
    // In "C:\x.pdf.d\bericht" the last dot is at 8 and the last separator at 10, so the result is
    // empty. With neither present both are -1, which is empty too.
    return dot > sep ? path.mid(dot) : QString();
}

ExportArt exportArt(const QString& path)
{
    const QString e = dateiEndung(path);
    if (e == u".pdf")
        return ExportArt::Pdf;
    // The workbook is written as ".xlsx" whichever of the two was asked for.
    if (e == u".xls" || e == u".xlsx")
        return ExportArt::Excel;
    if (e == u".bfr")
        return ExportArt::Bfr;
    if (e == u".zfs")
        return ExportArt::Zfs;
    if (e == u".qdx")
        return ExportArt::Qdx;
    if (e == u".xml")
        return ExportArt::Xml;
    return ExportArt::Keine;
}

QString tempOrdner()
{
    QString folder = foundation::lib<foundation::LibraryPaths>().LogPfad;
    folder.replace(u'\\', u'/');
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

bool mitOrdner(const QString& path) { return path.contains(u'\\') || path.contains(u'/'); }

}  // namespace zarp::exports
