#include "platform/cad/CadDrawing.h"
#include "platform/cad/formats/DxfPlacement.h"
#include "platform/cad/formats/tests/FixtureSupport.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace zarp::cad {
namespace {

using testing::expected;
using testing::fixture;

/// A DXF made of the given entity lines (group code, value, ...), with an
/// optional BLOCKS section and layer table, loaded the way the viewer loads files.
struct SmallDxf {
    QString tables;
    QString blocks;
    QString entities;

    QByteArray bytes() const
    {
        QString s;
        if (!tables.isEmpty())
            s += QStringLiteral("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n") + tables + QStringLiteral("0\nENDTAB\n0\nENDSEC\n");
        if (!blocks.isEmpty())
            s += QStringLiteral("0\nSECTION\n2\nBLOCKS\n") + blocks + QStringLiteral("0\nENDSEC\n");
        s += QStringLiteral("0\nSECTION\n2\nENTITIES\n") + entities + QStringLiteral("0\nENDSEC\n0\nEOF\n");
        return s.toUtf8();
    }
};

std::optional<CadDrawing> loadBytes(const QByteArray& bytes, double scale = 1.0, QString* error = nullptr)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("small.dxf"));
    EXPECT_TRUE(testing::writeFile(path, bytes));
    QString why;
    auto d = loadDrawing(path, scale, &why);
    if (error)
        *error = why;
    return d;
}

QRectF jsonRect(const QJsonArray& a)
{
    return QRectF(QPointF(a[0].toDouble(), a[1].toDouble()), QPointF(a[2].toDouble(), a[3].toDouble()));
}

void expectNear(const QRectF& actual, const QRectF& want, double tolerance)
{
    EXPECT_NEAR(actual.left(), want.left(), tolerance);
    EXPECT_NEAR(actual.right(), want.right(), tolerance);
    EXPECT_NEAR(actual.top(), want.top(), tolerance);  // Y up: top() is the smallest Y
    EXPECT_NEAR(actual.bottom(), want.bottom(), tolerance);
}

// The extents come from ezdxf's bounding box of the model space; texts lie
// inside the geometry there, so only flattening differences remain (arcs
// are exact at their quadrant points, splines and ellipses are sampled).
TEST(DxfGeometry, ExtentsAndCountsMatchEzdxfForEachVersion)
{
    for (const QString& name : {QStringLiteral("r12.dxf"), QStringLiteral("r2000.dxf"), QStringLiteral("r2004.dxf"), QStringLiteral("r2018.dxf")}) {
        SCOPED_TRACE(name.toStdString());
        const QJsonObject want = expected(name);
        ASSERT_FALSE(want.isEmpty());
        QString error;
        const auto d = loadDrawing(fixture(name), 1.0, &error);
        ASSERT_TRUE(d) << error.toStdString();
        EXPECT_EQ(d->kind, CadDrawing::Kind::Vector);
        EXPECT_EQ(d->format, QStringLiteral("dxf"));
        EXPECT_FALSE(d->sourceBytes.isEmpty());
        // The fixture keeps its texts inside the geometry, so ezdxf's text estimate cannot move the extents.
        ASSERT_EQ(want.value(QStringLiteral("extents")), want.value(QStringLiteral("extentsWithoutTexts")));
        expectNear(d->extents, jsonRect(want.value(QStringLiteral("extents")).toArray()), 0.05);
        EXPECT_EQ(d->strokes.size(), want.value(QStringLiteral("strokes")).toInt());
        EXPECT_EQ(d->texts.size(), want.value(QStringLiteral("texts")).toInt());
    }
}

TEST(DxfGeometry, InputScaleMultipliesCoordinatesAndTextHeights)
{
    const auto one = loadDrawing(fixture(QStringLiteral("r2000.dxf")), 1.0, nullptr);
    const auto scaled = loadDrawing(fixture(QStringLiteral("r2000.dxf")), 2.5, nullptr);
    ASSERT_TRUE(one && scaled);
    expectNear(scaled->extents, QRectF(one->extents.topLeft() * 2.5, one->extents.bottomRight() * 2.5), 1e-6);
    ASSERT_FALSE(one->texts.isEmpty());
    EXPECT_NEAR(scaled->texts.first().height, one->texts.first().height * 2.5, 1e-9);
}

// R2000 and R2004 write the Ø as "\U+00D8" in the drawing's code page, R2018 in UTF-8.
TEST(DxfGeometry, TextsAreReadWithFormattingStripped)
{
    for (const QString& name : {QStringLiteral("r2000.dxf"), QStringLiteral("r2018.dxf")}) {
        SCOPED_TRACE(name.toStdString());
        const auto d = loadDrawing(fixture(name), 1.0, nullptr);
        ASSERT_TRUE(d);
        QStringList texts;
        for (const DrawingText& t : d->texts)
            texts << t.text;
        // MTEXT "Welle\P{\fArial|b1;Ø} 25\~h6": two lines, the font switch gone.
        EXPECT_TRUE(texts.contains(QStringLiteral("Welle"))) << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("\u00d8 25 h6"))) << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("ZARP TEST")));
        EXPECT_TRUE(texts.contains(QStringLiteral("P1")));  // inside the nested block, twice
        EXPECT_EQ(texts.count(QStringLiteral("P1")), 2);
    }
}

// The plain text is written into room the size of the raw text; a stack
// may come out longer than its code, and several of them in a row.
TEST(DxfGeometry, MTextCodesGiveWayToPlainTextAndStacksOfAnyLength)
{
    const auto longStack = [](const formats::MTextStack& s) {
        return QStringLiteral("[") + s.upper.toString() + QStringLiteral("|over|") + s.lower.toString() + QStringLiteral("]");
    };
    struct Case {
        const char16_t* raw;
        const char16_t* plain;
    };
    const Case cases[] = {
        {u"\\S1^2;", u"[1|over|2]"},
        {u"a\\S1^2;b\\S3#4;\\S5/6;", u"a[1|over|2]b[3|over|4][5|over|6]"},
        {u"\\S1^2", u"[1|over|2]"},
        {u"{\\fArial|b1;x}\\Py\\~z\\\\\\{\\U+00D8\\U+zz", u"x\ny z\\{\u00d8U+zz"},
        {u"", u""},
        {u"\\", u"\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.raw).toStdString());
        EXPECT_EQ(formats::dxfMTextPlain(QStringView(c.raw), u'\n', longStack), QStringView(c.plain));
    }
}

// Points of the first stroke, for the hand-computed cases below.
QPolygonF firstStroke(const CadDrawing& d)
{
    return d.strokes.isEmpty() ? QPolygonF() : d.strokes.first().path.toFillPolygon();
}

TEST(DxfGeometry, NestedBlockReferencesComposeBasePointRotationAndScale)
{
    // Line (1,1)-(3,1) in A (base 1,1); A in B at (10,0) turned 90 degrees;
    // B placed at (100,100) scaled 2 x 3: by hand (120,100)-(120,106).
    SmallDxf dxf;
    dxf.blocks = QStringLiteral(
        "0\nBLOCK\n2\nA\n10\n1\n20\n1\n0\nLINE\n8\n0\n10\n1\n20\n1\n11\n3\n21\n1\n0\nENDBLK\n"
        "0\nBLOCK\n2\nB\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\nA\n10\n10\n20\n0\n50\n90\n0\nENDBLK\n");
    dxf.entities = QStringLiteral("0\nINSERT\n8\n0\n2\nB\n10\n100\n20\n100\n41\n2\n42\n3\n");
    const auto d = loadBytes(dxf.bytes());
    ASSERT_TRUE(d);
    ASSERT_EQ(d->strokes.size(), 1);
    const QPolygonF p = firstStroke(*d);
    EXPECT_NEAR(p[0].x(), 120, 1e-9);
    EXPECT_NEAR(p[0].y(), 100, 1e-9);
    EXPECT_NEAR(p[1].x(), 120, 1e-9);
    EXPECT_NEAR(p[1].y(), 106, 1e-9);
}

TEST(DxfGeometry, CurvesReachTheirHandComputedExtents)
{
    struct Case {
        const char* name;
        const char* entities;
        QRectF extents;
    };
    const Case cases[] = {
        {"arc across the top", "0\nARC\n8\n0\n10\n0\n20\n0\n40\n10\n50\n80\n51\n100\n",
            QRectF(QPointF(-10 * std::cos(80 * M_PI / 180), 10 * std::sin(80 * M_PI / 180)), QPointF(10 * std::cos(80 * M_PI / 180), 10))},
        {"bulge 1 is a half circle below the chord", "0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n0\n20\n0\n42\n1\n10\n2\n20\n0\n",
            QRectF(QPointF(0, -1), QPointF(2, 0))},
        {"bulge -1 is a half circle above the chord", "0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n0\n20\n0\n42\n-1\n10\n2\n20\n0\n",
            QRectF(QPointF(0, 0), QPointF(2, 1))},
        {"circle mirrored by its extrusion", "0\nCIRCLE\n8\n0\n10\n10\n20\n0\n40\n2\n210\n0\n220\n0\n230\n-1\n",
            QRectF(QPointF(-12, -2), QPointF(-8, 2))},
        {"full ellipse turned by its major axis", "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n0\n21\n4\n40\n0.5\n41\n0\n42\n6.283185307179586\n",
            QRectF(QPointF(-2, -4), QPointF(2, 4))},
        {"old polyline with a bulged vertex", "0\nPOLYLINE\n8\n0\n66\n1\n70\n0\n0\nVERTEX\n8\n0\n10\n0\n20\n0\n42\n1\n0\nVERTEX\n8\n0\n10\n4\n20\n0\n0\nSEQEND\n8\n0\n",
            QRectF(QPointF(0, -2), QPointF(4, 0))},
        {"paper space is left out", "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nLINE\n67\n1\n8\n0\n10\n0\n20\n0\n11\n50\n21\n50\n",
            QRectF(QPointF(0, 0), QPointF(1, 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallDxf dxf;
        dxf.entities = QString::fromLatin1(c.entities);
        QString error;
        const auto d = loadBytes(dxf.bytes(), 1.0, &error);
        ASSERT_TRUE(d) << error.toStdString();
        expectNear(d->extents, c.extents, 1e-6);
    }
}

TEST(DxfGeometry, AnglesManyTurnsAwayStillGiveACurveOnTheCircle)
{
    // Far beyond one turn, adding a turn no longer changes a number: the
    // sweep is taken modulo a turn, so the reading ends.
    const char* const entities[] = {
        "0\nARC\n8\n0\n10\n0\n20\n0\n40\n10\n50\n1e300\n51\n5\n",
        "0\nARC\n8\n0\n10\n0\n20\n0\n40\n10\n50\n-1e300\n51\n5\n",
        "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n40\n1\n41\n1e300\n42\n1\n",
        "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n40\n1\n41\n-1e300\n42\n1\n",
    };
    for (const char* text : entities) {
        SCOPED_TRACE(text);
        SmallDxf dxf;
        dxf.entities = QString::fromLatin1(text);
        QString error;
        const auto d = loadBytes(dxf.bytes(), 1.0, &error);
        ASSERT_TRUE(d) << error.toStdString();
        ASSERT_EQ(d->strokes.size(), 1);
        EXPECT_TRUE(QRectF(-10 - 1e-6, -10 - 1e-6, 20 + 2e-6, 20 + 2e-6).contains(d->strokes[0].path.boundingRect()));
    }
}

TEST(DxfGeometry, ColoursComeFromTheEntityTheLayerOrTheReference)
{
    struct Case {
        const char* name;
        const char* groups;  // colour groups of a LINE on layer L (layer colour 5)
        QRgb colour;
    };
    const Case cases[] = {
        {"index 1 is red", "62\n1\n", qRgb(255, 0, 0)},
        {"index 7 is black on the white page", "62\n7\n", qRgb(0, 0, 0)},
        {"index 12 is the dark red of the palette", "62\n12\n", qRgb(204, 0, 0)},
        {"index 33 is a pale orange", "62\n33\n", qRgb(204, 153, 102)},
        {"index 253 is a grey", "62\n253\n", qRgb(130, 130, 130)},
        {"by layer takes the layer's blue", "62\n256\n", qRgb(0, 0, 255)},
        {"no colour is by layer", "", qRgb(0, 0, 255)},
        {"true colour wins over the index", "62\n1\n420\n65280\n", qRgb(0, 255, 0)},
        {"white true colour becomes black", "420\n16777215\n", qRgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallDxf dxf;
        dxf.tables = QStringLiteral("0\nLAYER\n2\nL\n70\n0\n62\n5\n6\nCONTINUOUS\n");
        dxf.entities = QStringLiteral("0\nLINE\n8\nL\n") + QString::fromLatin1(c.groups) + QStringLiteral("10\n0\n20\n0\n11\n1\n21\n1\n");
        const auto d = loadBytes(dxf.bytes());
        ASSERT_TRUE(d);
        ASSERT_EQ(d->strokes.size(), 1);
        EXPECT_EQ(d->strokes.first().colour | 0xff000000u, c.colour);
    }
    // By block: the circle takes the green of the reference that places it.
    SmallDxf dxf;
    dxf.blocks = QStringLiteral("0\nBLOCK\n2\nB\n10\n0\n20\n0\n0\nCIRCLE\n8\n0\n62\n0\n10\n0\n20\n0\n40\n1\n0\nENDBLK\n");
    dxf.entities = QStringLiteral("0\nINSERT\n8\n0\n62\n3\n2\nB\n10\n0\n20\n0\n");
    const auto d = loadBytes(dxf.bytes());
    ASSERT_TRUE(d);
    ASSERT_EQ(d->strokes.size(), 1);
    EXPECT_EQ(d->strokes.first().colour | 0xff000000u, qRgb(0, 255, 0));
}

TEST(DxfGeometry, LayersSwitchedOffOrFrozenAreNotDrawn)
{
    SmallDxf dxf;
    dxf.tables = QStringLiteral("0\nLAYER\n2\nOFF\n70\n0\n62\n-1\n0\nLAYER\n2\nFROZEN\n70\n1\n62\n1\n");
    dxf.entities = QStringLiteral("0\nLINE\n8\nOFF\n10\n0\n20\n0\n11\n1\n21\n1\n0\nLINE\n8\nFROZEN\n10\n0\n20\n0\n11\n1\n21\n1\n"
                                  "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n");
    const auto d = loadBytes(dxf.bytes());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->strokes.size(), 1);
}

TEST(DxfGeometry, AttributesOfAReferenceAreTextsUnlessInvisible)
{
    SmallDxf dxf;
    dxf.blocks = QStringLiteral("0\nBLOCK\n2\nTAG\n10\n0\n20\n0\n0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n5\n0\nENDBLK\n");
    dxf.entities = QStringLiteral(
        "0\nINSERT\n8\n0\n66\n1\n2\nTAG\n10\n100\n20\n0\n"
        "0\nATTRIB\n8\n0\n10\n98\n20\n-1\n40\n2\n1\nA-17\n2\nPOS\n70\n0\n"
        "0\nATTRIB\n8\n0\n10\n98\n20\n-4\n40\n2\n1\nhidden\n2\nINFO\n70\n1\n"
        "0\nSEQEND\n8\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n");
    const auto d = loadBytes(dxf.bytes());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->strokes.size(), 2);  // the circle and the line after SEQEND
    ASSERT_EQ(d->texts.size(), 1);
    EXPECT_EQ(d->texts.first().text, QStringLiteral("A-17"));
    EXPECT_EQ(d->texts.first().position, QPointF(98, -1));  // attributes are placed in world coordinates
}

TEST(DxfGeometry, DimensionsDrawTheirAnonymousBlock)
{
    SmallDxf dxf;
    dxf.blocks = QStringLiteral("0\nBLOCK\n2\n*D1\n70\n1\n10\n0\n20\n0\n0\nLINE\n8\n0\n10\n0\n20\n5\n11\n40\n21\n5\n"
                                "0\nTEXT\n8\n0\n10\n15\n20\n6\n40\n2.5\n1\n40\n0\nENDBLK\n");
    dxf.entities = QStringLiteral("0\nDIMENSION\n8\n0\n2\n*D1\n10\n0\n20\n5\n70\n32\n");
    const auto d = loadBytes(dxf.bytes());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->strokes.size(), 1);
    ASSERT_EQ(d->texts.size(), 1);
    EXPECT_EQ(d->texts.first().text, QStringLiteral("40"));
}

}  // namespace
}  // namespace zarp::cad
