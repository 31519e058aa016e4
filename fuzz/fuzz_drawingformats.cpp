// Drawing files of the viewer: the same bytes go to the DXF, IGES and CALS
// readers. A drawing that reads has finite extents holding every stroke, and
// its DXF copy with one markup line reads again with exactly one more stroke.
#include "fuzz/FuzzEnv.h"

#include "platform/cad/CadDrawing.h"
#include "platform/cad/formats/RasterFormats.h"
#include "platform/cad/formats/VectorReaders.h"

#include <cmath>

namespace {

void checkExtents(const zarp::cad::CadDrawing& d, const char* format)
{
    const QRectF e = d.extents;
    if (!std::isfinite(e.left()) || !std::isfinite(e.top()) || !std::isfinite(e.width()) || !std::isfinite(e.height()))
        zarp::fuzz::fail("extents not finite", QString::fromLatin1(format));
    const QRectF grown = e.adjusted(-1e-6 * (1 + e.width()), -1e-6 * (1 + e.height()), 1e-6 * (1 + e.width()), 1e-6 * (1 + e.height()));
    for (const auto& s : d.strokes)
        for (int i = 0; i < s.path.elementCount(); ++i)
            if (!grown.contains(QPointF(s.path.elementAt(i))))
                zarp::fuzz::fail("a stroke lies outside the extents", QString::fromLatin1(format));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;

    zarp::cad::CadDrawing dxf;
    if (zarp::cad::formats::readDxfGeometry(bytes, 1.0, dxf, &error)) {
        checkExtents(dxf, "dxf");
        zarp::cad::MarkupShape line;
        line.points = QPolygonF{QPointF(1, 2), QPointF(3, 4)};
        const QString copy = zarp::fuzz::workDir() + QStringLiteral("/copy.dxf");
        if (!zarp::cad::writeDxfWithMarkup(bytes, {line}, copy, &error))
            zarp::fuzz::fail("a readable DXF cannot be copied", error);
        zarp::cad::CadDrawing again;
        if (!zarp::cad::formats::readDxfGeometry(zarp::fuzz::readFile(copy), 1.0, again, &error))
            zarp::fuzz::fail("the DXF copy does not read", error);
        if (again.strokes.size() != dxf.strokes.size() + 1)
            zarp::fuzz::fail("the DXF copy lost or gained strokes", QString::number(again.strokes.size()));
    } else if (error.isEmpty()) {
        zarp::fuzz::fail("a refused DXF without a reason");
    }

    zarp::cad::CadDrawing iges;
    error.clear();
    if (zarp::cad::formats::readIgesGeometry(bytes, 1.0, iges, &error))
        checkExtents(iges, "igs");
    else if (error.isEmpty())
        zarp::fuzz::fail("a refused IGES file without a reason");

    zarp::cad::CadDrawing cals;
    error.clear();
    if (zarp::cad::formats::readCals(bytes, cals, &error)) {
        if (cals.image.isNull())
            zarp::fuzz::fail("a CALS page without pixels");
    } else if (error.isEmpty()) {
        zarp::fuzz::fail("a refused CALS file without a reason");
    }
    return 0;
}
