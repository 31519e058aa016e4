/*
 * Loads a drawing file into a CadDrawing, or gives a readable reason why it cannot. Checks that
 * need only the path and the scale come first, then those on the file itself, and only then are
 * the bytes read and passed to the reader for the format. A failure at any stage returns nothing,
 * so a partly filled drawing never reaches the caller.
 */
#include "platform/cad/CadDrawing.h"

#include "platform/cad/formats/FormatLimits.h"
#include "platform/cad/formats/RasterFormats.h"
#include "platform/cad/formats/VectorReaders.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

// Chooses the reader of a drawing by its extension and applies the limits
// every reader shares (file size, input scale).

namespace zarp::cad {

namespace {

// Callers may pass a null error pointer when they do not need the reason.
bool refuse(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

}  // namespace

std::optional<CadDrawing> loadDrawing(const QString& path, double inputScale, QString* error)
{
    const QFileInfo info(path);
    // Only the part after the last dot counts, in lower case: "plan.v2.DXF" is read as dxf.
    const QString ext = info.suffix().toLower();
    const QString name = info.fileName();
    if (ext == QLatin1String("dwg")) {
        refuse(error, QStringLiteral("%1 is an AutoCAD DWG drawing, which cannot be shown; save it as DXF.").arg(name));
        return std::nullopt;
    }
    if (ext == QLatin1String("xls") || ext == QLatin1String("xlsx")) {
        refuse(error, QStringLiteral("%1 is an Excel workbook, not a drawing.").arg(name));
        return std::nullopt;
    }
    if (ext == QLatin1String("smf")) {
        refuse(error, QStringLiteral("%1 is a stamped drawing, not a drawing format; open it as a stamped drawing.").arg(name));
        return std::nullopt;
    }
    static const QStringList kKnown{QStringLiteral("dxf"), QStringLiteral("igs"), QStringLiteral("iges"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("pdf"), QStringLiteral("cal")};
    // Every extension in this list needs a branch in the reader selection below, since ok starts
    // as false and why as empty.
    if (!kKnown.contains(ext)) {
        refuse(error, QStringLiteral("%1 is not a drawing format that can be shown (DXF, IGES, JPG, TIF, PDF, CALS).").arg(name));
        return std::nullopt;
    }
    // NaN passes a plain comparison with 0, so finiteness is tested separately.
    if (!std::isfinite(inputScale) || inputScale <= 0) {
        refuse(error, QStringLiteral("The input scale factor must be a number above 0."));
        return std::nullopt;
    }
    // A directory with a matching name is turned away here as well.
    if (!info.isFile()) {
        refuse(error, QStringLiteral("The drawing %1 does not exist.").arg(path));
        return std::nullopt;
    }
    if (info.size() > formats::kMaxFileBytes) {
        refuse(error, QStringLiteral("The drawing %1 is larger than %2 MB.").arg(name).arg(formats::kMaxFileBytes / (1024 * 1024)));
        return std::nullopt;
    }
    CadDrawing drawing;
    drawing.sourcePath = path;
    // Spelling variants are folded into one name, so the selection below and later users of format
    // have a single value to compare with.
    drawing.format = ext == QLatin1String("iges") ? QStringLiteral("igs")
        : ext == QLatin1String("jpeg")            ? QStringLiteral("jpg")
        : ext == QLatin1String("tiff")            ? QStringLiteral("tif")
                                                  : ext;
    {
        // The inner scope closes the file before a reader starts, which matters for PDF, whose
        // reader is given the path instead of the bytes.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            refuse(error, QStringLiteral("The drawing %1 cannot be read: %2").arg(path, file.errorString()));
            return std::nullopt;
        }
        // Asks for one byte more than allowed. Getting it proves that the file is too large even
        // if it has grown since its size was checked, and memory use stays bounded.
        drawing.sourceBytes = file.read(formats::kMaxFileBytes + 1);
        if (drawing.sourceBytes.size() > formats::kMaxFileBytes) {
            refuse(error, QStringLiteral("The drawing %1 is larger than %2 MB.").arg(name).arg(formats::kMaxFileBytes / (1024 * 1024)));
            return std::nullopt;
        }
    }
    QString why;
    bool ok = false;
    const QString& f = drawing.format;
    if (f == QLatin1String("dxf"))
        ok = formats::readDxfGeometry(drawing.sourceBytes, inputScale, drawing, &why);
    else if (f == QLatin1String("igs"))
        ok = formats::readIgesGeometry(drawing.sourceBytes, inputScale, drawing, &why);
    else if (f == QLatin1String("jpg"))
        ok = formats::readJpeg(drawing.sourceBytes, drawing, &why);
    else if (f == QLatin1String("tif"))
        ok = formats::readTiff(drawing.sourceBytes, drawing, &why);
    else if (f == QLatin1String("cal"))
        ok = formats::readCals(drawing.sourceBytes, drawing, &why);
    else if (f == QLatin1String("pdf"))
        ok = formats::readPdfPage(path, drawing, &why);
    // The reader's reason is prefixed with the file name, which the readers of in-memory bytes are
    // not given.
    if (!ok) {
        refuse(error, QStringLiteral("%1: %2").arg(name, why));
        return std::nullopt;
    }
    return drawing;
}

}  // namespace zarp::cad
