/*
 * Drives the viewer's document, view, edit and markup controls by member name, as a host window
 * does, and checks the outcome in the DrawingDocument behind them. The controls form a chain: the
 * view is bound to the document and the markup to the view, so markup calls reach the page only
 * while both bindings hold. The tests load a sheet, place balloons and markers in page inches, and
 * then look at objects, rendered pixels or saved files. Where a saved file is read again, the
 * fixture is torn down and set up in between, so that nothing is left over from the first
 * document.
 */
#include "ViewerTestEnv.h"

#include "platform/cad/CadDrawing.h"
#include "platform/cad/viewer/StampedDrawing.h"
#include "platform/cad/viewer/ViewerSettings.h"
#include "platform/com/ComError.h"
#include "platform/text/StringTable.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace zarp::cad::testenv {
namespace {

// Colours carry red in the lowest byte and blue in the third: 255 is full red, 8388608 is 128 x
// 65536, a dark blue.
constexpr int32_t kRed = 255;
constexpr int32_t kNavy = 8388608;

// The layer numbers run from 1 to 3 after loading; asking for a fourth raises an error instead of
// returning some identifier.
TEST_F(ViewerControls, APageWithThreeLayersComesFromTheWindowsLoadSteps)
{
    loadSheet();
    EXPECT_EQ(page().toLong(), 1);
    EXPECT_EQ(view->invoke(u"ActivePageID", MemberKind::PropertyGet).toLong(), 1);
    // Three distinct layers: the drawing and the two the window added.
    EXPECT_NE(layer(1), layer(2));
    EXPECT_NE(layer(2), layer(3));
    EXPECT_THROW(layer(4), com::ComError);
    EXPECT_DOUBLE_EQ(extent(u"ObjectExtentX1"), 0);
    EXPECT_DOUBLE_EQ(extent(u"ObjectExtentY1"), 0);
    EXPECT_DOUBLE_EQ(extent(u"ObjectExtentX2"), 420);
    EXPECT_DOUBLE_EQ(extent(u"ObjectExtentY2"), 297);
    EXPECT_TRUE(doc->invoke(u"ConsolidateLayersDialog", MemberKind::Method, {page()}).toBool());
}

TEST_F(ViewerControls, BindingTakesTheRightControlOrNothingAndRefusesOtherValues)
{
    loadSheet();
    const struct {
        const char* name;
        // Points to the fixture's member, so the table can name different controls without taking
        // shares in them.
        std::shared_ptr<ComObject>* control;
        const char16_t* member;
        Variant value;
    } refused[] = {
        {"view given a truth value", &view, u"BindToDocumentControl", Variant(true)},
        {"view given the markup", &view, u"BindToDocumentControl", object(markup)},
        {"edit given a text", &edit, u"BindToDocumentControl", Variant(QStringLiteral("doc"))},
        {"markup given the document", &markup, u"BindToViewControl", object(doc)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // A refused value has to raise an error and also leave the existing binding alone, which
        // the step after the loop relies on.
        EXPECT_THROW((*c.control)->invoke(c.member, MemberKind::Method, {c.value}), com::ComError);
    }
    // Still bound as before: the markup reaches the page.
    setActiveLayer(2);
    // Binding to nothing releases the document. The view then reports page 0, and the markup,
    // which reaches the page through the view, fails as well.
    view->invoke(u"BindToDocumentControl", MemberKind::Method, {nothing()});
    EXPECT_EQ(view->invoke(u"ActivePageID", MemberKind::PropertyGet).toLong(), 0);
    EXPECT_THROW(setActiveLayer(2), com::ComError);
}

// Places a marker for the position (100, 50) at three input scales and converts it back. The
// position in drawing units must not depend on the scale; only the size of the rendered page does.
TEST_F(ViewerControls, AMarkerPlacedByTheStampingFormulaLandsOnItsTextAtEveryInputScale)
{
    for (double scale : {1.0, 2.0, 0.5}) {
        SCOPED_TRACE(scale);
        loadSheet(scale);
        // The extents stay in the file's units whatever the scale.
        EXPECT_DOUBLE_EQ(extent(u"ObjectExtentX2"), 420);
        drawMarker(10000, 100, 50);
        const MarkupObject& m = *document().document().layer(layer(3))->find(10000);
        const QPointF at = document().document().toDrawingUnits(m.centre);
        EXPECT_NEAR(at.x(), 100, 1e-9);
        EXPECT_NEAR(at.y(), 50, 1e-9);
        // The marker's radius is 0.05 inch, which is 1.27 mm.
        EXPECT_NEAR(m.radius * 25.4, 1.27, 1e-9);
        EXPECT_EQ(objectValue(u"LineColor", 3, 10000), kNavy);
        // The text "12" is drawn right of and above its insertion point: the
        // page rendered without markup has ink there and none 20 mm away.
        document().document().layer(layer(3))->editObjects().clear();
        const QImage page = document().document().render(100, nullptr);
        ASSERT_FALSE(page.isNull());
        // Pixels per drawing unit at 100 dots per inch: 3.94 at scale 1, 7.87 at scale 2 and 1.97
        // at scale 0.5.
        const double pxPerMm = 100 * scale / 25.4;
        auto inkRightAbove = [&](double offsetMm) {
            const QPointF centre = m.centre * 25.4 * pxPerMm + QPointF(offsetMm * pxPerMm, 0);
            int dark = 0;
            // Looks at a field 2.5 units wide and 3.5 units high above the point, with a pixel or
            // two more for rounding. At scale 1 that is 11 columns and 15 rows.
            for (int dx = 0; dx < int(2.5 * pxPerMm) + 2; ++dx)
                for (int dy = -int(3.5 * pxPerMm) - 1; dy <= 0; ++dy)
                    dark += qGray(page.pixel(centre.toPoint() + QPoint(dx, dy))) < 160 ? 1 : 0;
            return dark;
        };
        EXPECT_GT(inkRightAbove(0), 0);
        EXPECT_EQ(inkRightAbove(20), 0);
        // The shaft's lower edge (y = 40 drawing units) lies where the same mapping puts it.
        const QPointF edge = document().document().toPageInches(QPointF(150, 40)) * 25.4 * pxPerMm;
        int dark = 0;
        // Five rows around the computed one allow for rounding and for the thickness of the line.
        // At scale 1 the edge is expected at (297 - 40) / 25.4 x 100 = row 1012.
        for (int dy = -2; dy <= 2; ++dy)
            dark += qGray(page.pixel(edge.toPoint() + QPoint(0, dy))) < 200 ? 1 : 0;
        EXPECT_GT(dark, 0);
        // One drawing unit is `scale` millimetres on paper.
        EXPECT_NEAR(page.width(), 420 * scale / 25.4 * 100, 1.0);
    }
}

// Extents follow the drawing's own coordinates, also when these are negative or do not start at
// zero; they are not moved to the origin.
TEST_F(ViewerControls, ExtentsAreThePageOfTheDrawing)
{
    struct Case {
        const char* name;
        QRectF drawn;
        // Y1 is compared with top() because QRectF calls the smaller Y the top, although it is the
        // lower edge in a drawing.
        QRectF expected;  // x1, y1, x2, y2 as a rectangle
    };
    const Case cases[] = {
        {"sheet at the origin", QRectF(0, 0, 420, 297), QRectF(QPointF(0, 0), QPointF(420, 297))},
        {"sheet away from the origin", QRectF(10, 20, 100, 50), QRectF(QPointF(10, 20), QPointF(110, 70))},
        {"drawing below and left of the origin", QRectF(-50, -30, 100, 60), QRectF(QPointF(-50, -30), QPointF(50, 30))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CadDrawing d;
        QPainterPath p;
        p.addRect(c.drawn);
        d.strokes.append(DrawingStroke{p, 0xff000000});
        d.extents = c.drawn;
        bindAround([&] { document().openDrawing(d); });
        EXPECT_DOUBLE_EQ(extent(u"ObjectExtentX1"), c.expected.left());
        EXPECT_DOUBLE_EQ(extent(u"ObjectExtentY1"), c.expected.top());
        EXPECT_DOUBLE_EQ(extent(u"ObjectExtentX2"), c.expected.right());
        EXPECT_DOUBLE_EQ(extent(u"ObjectExtentY2"), c.expected.bottom());
    }
    // A raster page: millimetres at its resolution.
    CadDrawing r;
    r.kind = CadDrawing::Kind::Raster;
    r.image = QImage(400, 200, QImage::Format_RGB32);
    r.image.fill(Qt::white);
    r.dpi = 200;
    bindAround([&] { document().openDrawing(r); });
    // 400 pixels at 200 dots per inch are 2 inches, so 50.8 mm; 200 pixels are 1 inch, so 25.4 mm.
    EXPECT_NEAR(extent(u"ObjectExtentX2"), 50.8, 1e-9);
    EXPECT_NEAR(extent(u"ObjectExtentY2"), 25.4, 1e-9);
}

// Stamps three balloons and a marker, changes some of their properties, saves, and opens the
// result in new controls. Each object must come back under the same identifier with the same
// shape, text, colours and styles.
TEST_F(ViewerControls, BalloonsKeepTheirIdentifiersColoursAndPlacesThroughTheStampedDrawing)
{
    loadSheet();
    // A balloon uses three identifiers in a row for pointer, circle and text, so the starts 1, 4
    // and 7 fill 1 to 9 without a gap.
    drawBalloon(1, 95, 60, QStringLiteral("12"));
    drawBalloon(4, 200, 100, QStringLiteral("123"));
    drawBalloon(7, 300, 250, QStringLiteral("1234"));
    drawMarker(10000, 100, 50);
    // The middle balloon marked deleted, the first highlighted.
    const auto let = [&](const char16_t* name, int32_t id, Variant v) {
        markup->invoke(name, MemberKind::PropertyLet, {Variant(int16_t(0)), Variant(int16_t(128)), Variant(layer(2)), Variant(id), v});
    };
    // These changes give the objects differing values, so a property lost or mixed up on the way
    // through the file shows.
    let(u"FillStyle", 4, Variant(int16_t(4)));
    let(u"LineStyle", 4, Variant(int16_t(3)));
    let(u"FillColor", 4, Variant(int32_t(16711680)));
    let(u"LineColor", 6, Variant(int32_t(16711680)));
    let(u"FillColor", 1, Variant(int32_t(kRed)));
    // Markup on the drawing's own layer travels too.
    MarkupObject own;
    own.kind = MarkupObject::Kind::Circle;
    own.id = 77;
    own.centre = QPointF(1, 1);
    own.radius = 0.5;
    document().document().layer(layer(1))->append(own);
    // A copy of the layers, not a reference: the document they come from is destroyed by the
    // TearDown below, before the comparison.
    const QList<MarkupLayer> before = document().document().layers();

    const QString smf = path(QStringLiteral("Welle_stempel_1.smf"));
    // Type 622 writes the stamped drawing.
    EXPECT_TRUE(doc->invoke(u"Save", MemberKind::Method,
                            {Variant(int16_t(0)), Variant(false), Variant(int16_t(622)), Variant(smf), Variant(QStringLiteral("Gestempelt"))})
                    .toBool());
    ASSERT_TRUE(QFile::exists(smf));

    // A new set of controls opens it as the report control's preview would.
    ViewerControls::TearDown();
    // The new controls start without a document, so what is found later can only come from the
    // file.
    ViewerControls::SetUp();
    loadFile(smf);
    EXPECT_DOUBLE_EQ(extent(u"ObjectExtentX2"), 420);
    const MarkupLayer* l2 = document().document().layer(layer(2));
    ASSERT_NE(l2, nullptr);
    int32_t count = -1;
    Variant n(int16_t(0));
    // The call returns the number of objects through its third argument, so the arguments are kept
    // in a variable that can be read afterwards.
    Args args{Variant(layer(2)), Variant(int32_t(0)), n};
    markup->invoke(u"ListVectorObjects", MemberKind::Method, args);
    count = args[2].toLong();
    EXPECT_EQ(count, 9);
    const MarkupLayer* old = nullptr;
    // The old layer is found by its number, since identifiers from layer() now belong to the new
    // document.
    for (const MarkupLayer& l : before)
        if (l.number == 2)
            old = &l;
    ASSERT_NE(old, nullptr);
    for (int32_t id = 1; id <= 9; ++id) {
        SCOPED_TRACE(id);
        const MarkupObject* a = old->find(id);
        const MarkupObject* b = l2->find(id);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(int(b->kind), int(a->kind));
        EXPECT_EQ(b->points, a->points);
        EXPECT_EQ(b->centre, a->centre);
        EXPECT_DOUBLE_EQ(b->radius, a->radius);
        EXPECT_EQ(b->text, a->text);
        EXPECT_DOUBLE_EQ(b->textWidth, a->textWidth);
        // Colours and styles are read by name from the new controls and compared with the fields
        // saved earlier, which tests the property access together with the file.
        EXPECT_EQ(objectValue(u"LineColor", 2, id), a->lineColour);
        EXPECT_EQ(objectValue(u"FillColor", 2, id), a->fillColour);
        EXPECT_EQ(objectValue(u"LineStyle", 2, id), a->lineStyle);
        EXPECT_EQ(objectValue(u"FillStyle", 2, id), a->fillStyle);
    }
    // Fixed values in addition to the comparison: had the changes never taken effect, old and new
    // would still agree with each other.
    EXPECT_EQ(objectValue(u"FillColor", 2, 1), kRed);
    EXPECT_EQ(objectValue(u"FillColor", 2, 4), 16711680);
    EXPECT_EQ(objectValue(u"LineStyle", 2, 4), 3);
    EXPECT_EQ(objectValue(u"LineColor", 2, 6), 16711680);
    // The balloon's circle of the characteristic at (100, 50) is 5 left of and 10 above it.
    const QPointF c = document().document().toDrawingUnits(l2->find(2)->centre);
    EXPECT_NEAR(c.x(), 95, 1e-9);
    EXPECT_NEAR(c.y(), 60, 1e-9);
    EXPECT_EQ(objectValue(u"LineColor", 3, 10000), kNavy);
    ASSERT_NE(document().document().layer(layer(1))->find(77), nullptr);
    EXPECT_DOUBLE_EQ(document().document().layer(layer(1))->find(77)->radius, 0.5);
    // The source drawing came along for a later DXF copy.
    EXPECT_EQ(document().document().drawing()->sourceBytes, sampleSheet().sourceBytes);
    EXPECT_EQ(document().document().drawing()->format, QStringLiteral("dxf"));
}

// Selection and deletion go by layer and identifier, and neighbours have to stay. Six objects
// start on layer 2; just object 4 may go there.
TEST_F(ViewerControls, LayersAndSelectionsActOnWhatTheCallerNames)
{
    loadSheet();
    drawBalloon(1, 95, 60, QStringLiteral("1"));
    drawBalloon(4, 120, 60, QStringLiteral("2"));
    drawMarker(10000, 100, 50);
    // Selecting and deleting act on the active layer only.
    setActiveLayer(2);
    markup->invoke(u"SelectVectorObject", MemberKind::Method, {Variant(layer(2)), Variant(int32_t(4)), Variant(true)});
    markup->invoke(u"SelectVectorObject", MemberKind::Method, {Variant(layer(2)), Variant(int32_t(5)), Variant(true)});
    // The last argument false takes object 5 out of the selection again, so the deletion leaves it
    // and five objects remain.
    markup->invoke(u"SelectVectorObject", MemberKind::Method, {Variant(layer(2)), Variant(int32_t(5)), Variant(false)});
    markup->invoke(u"DeleteSelectedObjects", MemberKind::Method);
    const MarkupLayer* l2 = document().document().layer(layer(2));
    EXPECT_EQ(l2->objects().size(), 5);
    EXPECT_EQ(l2->find(4), nullptr);
    setActiveLayer(3);
    // This call names no layer; it takes the active one, which is why layer 3 is activated first.
    markup->invoke(u"SelectAllObjectsOnLayer", MemberKind::Method);
    markup->invoke(u"DeleteSelectedObjects", MemberKind::Method);
    EXPECT_TRUE(document().document().layer(layer(3))->objects().isEmpty());
    EXPECT_EQ(l2->objects().size(), 5);
    // Deleting the marker layer removes it; its number is gone afterwards.
    const int32_t third = layer(3);
    EXPECT_TRUE(doc->invoke(u"DeleteObject", MemberKind::Method, {Variant(third)}).toBool());
    EXPECT_THROW(layer(3), com::ComError);
    EXPECT_THROW(markup->invoke(u"ActiveLayer", MemberKind::PropertyLet, {Variant(third)}), com::ComError);
    // A colour of an object that does not exist is an error, not a new object.
    EXPECT_THROW(objectValue(u"FillColor", 2, 99), com::ComError);
}

// Placing an object under a used identifier must not create a second one. The listing shows which
// objects kept their place and which were added at the end.
TEST_F(ViewerControls, AnObjectPlacedUnderAnIdentifierInUseReplacesItAlsoAfterDeletes)
{
    loadSheet();
    drawBalloon(1, 95, 60, QStringLiteral("1"));   // objects 1 to 3
    drawBalloon(4, 120, 60, QStringLiteral("2"));  // objects 4 to 6
    setActiveLayer(2);
    markup->invoke(u"SelectVectorObject", MemberKind::Method, {Variant(layer(2)), Variant(int32_t(5)), Variant(true)});
    markup->invoke(u"DeleteSelectedObjects", MemberKind::Method);
    // 4 and 6 are replaced where they are, 5 comes anew; then 1 to 3 again.
    drawBalloon(4, 130, 60, QStringLiteral("9"));
    drawBalloon(1, 95, 60, QStringLiteral("1"));
    Args args{Variant(layer(2)), Variant(int32_t(0)), Variant()};
    const Variant ids = markup->invoke(u"ListVectorObjects", MemberKind::Method, args);
    QList<long> listed;
    // The bounds are taken from the returned array and not assumed to start at zero.
    for (int i = ids.array().lbound(); i <= ids.array().ubound(); ++i)
        listed << ids.array()[i].toLong();
    // After the deletion the list is 1, 2, 3, 4, 6. Drawing the balloon again replaces 4 and 6 in
    // place and appends 5; the later balloon 1 to 3 changes no position.
    EXPECT_EQ(listed, (QList<long>{1, 2, 3, 4, 6, 5}));
    const auto text = [&](int32_t id) {
        return markup->invoke(u"ObjectText", MemberKind::PropertyGet, {Variant(int16_t(0)), Variant(int16_t(128)), Variant(layer(2)), Variant(id)})
            .toString();
    };
    EXPECT_EQ(text(6), QStringLiteral("9"));
    // Object 5 is the circle, so its centre tells that it belongs to the second drawing of the
    // balloon, at 130 and not 120.
    EXPECT_NEAR(document().document().toDrawingUnits(document().document().layer(layer(2))->find(5)->centre).x(), 130, 1e-9);
}

// An unsupported save must fail with a message that names the cause, and must not leave a file
// behind.
TEST_F(ViewerControls, SaveTypesOtherThanTheFiveAndDxfCopiesOfOtherDrawingsFailWithAReason)
{
    CadDrawing r;
    r.kind = CadDrawing::Kind::Raster;
    r.format = QStringLiteral("jpg");
    r.image = QImage(40, 20, QImage::Format_RGB32);
    r.image.fill(Qt::white);
    bindAround([&] { document().openDrawing(r); });
    const struct {
        const char* name;
        int32_t type;
        const char* reason;
    } cases[] = {
        {"unknown type", 700, "700"},
        {"DXF copy of a picture", 529, "DXF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = path(QStringLiteral("out.x"));
        try {
            // Caught by hand instead of with EXPECT_THROW, since the description of the error is
            // checked too.
            doc->invoke(u"Save", MemberKind::Method,
                        {Variant(int16_t(0)), Variant(false), Variant(c.type), Variant(target), Variant(QStringLiteral("Gestempelt"))});
            ADD_FAILURE() << "saved";
        } catch (const com::ComError& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(c.reason))) << e.description().toStdString();
        }
        EXPECT_FALSE(QFile::exists(target));
    }
}

// The shapes handed on for a DXF copy are in drawing units with Y upwards, while the markup is
// kept in page inches with Y downwards. One balloon gives pointer, circle and text in this order.
TEST_F(ViewerControls, TheDxfCopyGetsTheMarkupInDrawingUnits)
{
    loadSheet();
    drawBalloon(1, 95, 60, QStringLiteral("12"));
    const QList<MarkupShape> shapes = document().document().markupShapes();
    ASSERT_EQ(shapes.size(), 3);
    // The pointer starts at the circle's right edge, 0.15 inch = 3.81 units right of its centre.
    EXPECT_EQ(shapes[0].kind, MarkupShape::Kind::Polygon);
    ASSERT_EQ(shapes[0].points.size(), 3);
    EXPECT_NEAR(shapes[0].points[0].x(), 95 + 3.81, 1e-9);
    EXPECT_NEAR(shapes[0].points[0].y(), 60, 1e-9);
    // The pointer's last point is 0.3 inch below the centre on the page. In drawing units that is
    // 7.62 less: 60 - 7.62 = 52.38.
    EXPECT_NEAR(shapes[0].points[2].y(), 60 - 0.3 * 25.4, 1e-9);
    EXPECT_EQ(shapes[1].kind, MarkupShape::Kind::Circle);
    EXPECT_NEAR(shapes[1].centre.x(), 95, 1e-9);
    EXPECT_NEAR(shapes[1].centre.y(), 60, 1e-9);
    EXPECT_NEAR(shapes[1].radius, 3.81, 1e-9);
    // The markup colour 255 has red in its low byte, qRgb has it in the third, so the value is
    // converted and not passed through.
    EXPECT_EQ(shapes[1].lineColour, qRgb(255, 0, 0));
    EXPECT_EQ(shapes[1].layer, 2);
    EXPECT_EQ(shapes[1].id, 2);
    EXPECT_EQ(shapes[2].kind, MarkupShape::Kind::Text);
    EXPECT_EQ(shapes[2].text, QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(shapes[2].textHeight, 3.5);
    // Its base line lies inside the circle, below the centre.
    EXPECT_LT(std::abs(shapes[2].centre.x() - 95), 3.81);
    // Together with the next check this puts the base line between 56.19 and 61.27.
    EXPECT_LT(shapes[2].centre.y(), 60 + 1.27);
    EXPECT_GT(shapes[2].centre.y(), 60 - 3.81);
}

// Saves one stamped page as TIFF and as CALS, loads both again and compares size, resolution and
// ink.
TEST_F(ViewerControls, RasterSavesWriteThePageAtTwoHundredDotsPerInchAsTiffAndCals)
{
    loadSheet();
    drawBalloon(1, 95, 60, QStringLiteral("12"));
    auto config = com::ClassFactory::instance().create(progid::Configuration);
    config->invokeById(configid::RasterConfigFile, MemberKind::Method, {Variant(path(QStringLiteral("cad.spm")))});
    // Makes the page's raster at 200 dots per inch in both directions; the document has to keep it
    // before the two saves follow.
    edit->invoke(u"RasterizeBatch", MemberKind::Method,
                 {page(), Variant(true), Variant(int16_t(200)), Variant(int16_t(200)), Variant(false), Variant(false), Variant(int16_t(0))});
    ASSERT_TRUE(document().document().hasKeptRaster());
    // 420 / 25.4 x 200 gives 3307 pixels and 297 / 25.4 x 200 gives 2339. The checks allow one
    // pixel of difference for rounding.
    const QSize pageSize(qRound(420 / 25.4 * 200), qRound(297 / 25.4 * 200));
    const auto save = [&](int16_t type, const QString& file) {
        doc->invoke(u"Save", MemberKind::Method,
                    {Variant(int16_t(0)), Variant(false), Variant(type), Variant(file), Variant(QStringLiteral("Gestempelt"))});
    };

    const QString tif = path(QStringLiteral("Welle_stempel_1.tif"));
    save(623, tif);
    QString error;
    const auto tiff = loadDrawing(tif, 1.0, &error);
    ASSERT_TRUE(tiff) << error.toStdString();
    const QImage written = tiff->image;
    EXPECT_NEAR(written.width(), pageSize.width(), 1.0);
    EXPECT_NEAR(written.height(), pageSize.height(), 1.0);
    QProcess info;
    // Needs the tiffinfo program on the machine. It reads the resolution independently of the
    // viewer's own loader.
    info.start(QStringLiteral("tiffinfo"), {tif});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(info.readAllStandardOutput().contains("Resolution: 200, 200 pixels/inch"));

    // The CALS file decodes back to the same page, black where the balloon is.
    const QString cal = path(QStringLiteral("Welle_stempel_2.cal"));
    save(8, cal);
    const auto back = loadDrawing(cal, 1.0, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_NEAR(back->image.width(), pageSize.width(), 1.0);
    EXPECT_NEAR(back->image.height(), pageSize.height(), 1.0);
    EXPECT_EQ(qRound(back->dpi), 200);
    const QImage mono = written.convertToFormat(QImage::Format_Grayscale8);
    const QImage decoded = back->image.convertToFormat(QImage::Format_Grayscale8);
    int dark = 0, agree = 0;
    // Every third pixel in both directions is enough for the comparison and saves most of the work
    // on pages of this size.
    for (int y = 0; y < std::min(mono.height(), decoded.height()); y += 3)
        for (int x = 0; x < std::min(mono.width(), decoded.width()); x += 3) {
            const bool a = qGray(mono.pixel(x, y)) < 128, b = qGray(decoded.pixel(x, y)) < 128;
            dark += a;
            agree += a && b;
        }
    // Without this lower bound two blank pages would pass, as 0 equals 0 in the next check.
    EXPECT_GT(dark, 100);
    // agree counts the points that are dark in both pictures, so equality means that each sampled
    // dark point of the TIFF is dark in the CALS file as well.
    EXPECT_EQ(agree, dark);
}

// All three files are created with unsuitable content, including the one called missing.smf, so
// the refusal concerns what is in the file or its format and not its absence.
TEST_F(ViewerControls, AFileTheFormatsRefuseCannotBeOpenedAndSaysWhy)
{
    for (const char* name : {"plan.dwg", "plan.xls", "missing.smf"}) {
        SCOPED_TRACE(name);
        const QString file = path(QString::fromLatin1(name));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a drawing");
        f.close();
        try {
            doc->invoke(u"OpenFile", MemberKind::Method, {Variant(file)});
            ADD_FAILURE() << "opened";
        } catch (const com::ComError& e) {
            EXPECT_FALSE(e.description().isEmpty());
        }
        // After a refused file no drawing is open, so asking for the page fails too.
        EXPECT_THROW(page(), com::ComError);
    }
}

// The surface becomes a child of the host, yet its life follows the control: releasing the control
// has to remove it from a host that is still there.
TEST_F(ViewerControls, TheViewsSurfaceGoesWithItsControlAlsoOutOfAHostWindow)
{
    QWidget host;
    QWidget* surface = view->surfaceWidget(&host);
    EXPECT_EQ(surface->parentWidget(), &host);
    // A second request returns the same widget and does not build another.
    EXPECT_EQ(view->surfaceWidget(&host), surface);
    view.reset();
    EXPECT_TRUE(host.findChildren<CadViewWidget*>().isEmpty());
}

TEST_F(ViewerControls, MessagesComeFromTheViewersStringTableInItsLanguage)
{
    const struct {
        int32_t language;
        const char* text;
    } cases[] = {{1033, "No drawing is open."}, {1031, "Es ist keine Zeichnung geöffnet."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is set in the shared string table, so it outlasts this test unless it is
        // put back at the end.
        platform::ownStringTable().LangNr = c.language;
        try {
            // No drawing has been opened, which makes this the simplest call that produces a
            // message.
            page();
            ADD_FAILURE() << "a page without a drawing";
        } catch (const com::ComError& e) {
            EXPECT_EQ(e.description(), QString::fromUtf8(c.text));
        }
    }
    platform::ownStringTable().LangNr = 0;
}

// Covers the configuration control, which is called by member number and not by name.
TEST_F(ViewerControls, TheConfigurationGivesVersionEightOneAndKeepsItsSettings)
{
    auto config = com::ClassFactory::instance().create(progid::Configuration);
    // The version is written into the caller's array, so the array is passed inside args and read
    // from there after the call.
    vb::VariantArray list(0, 1);
    list[0] = Variant(QString());
    list[1] = Variant(QString());
    Args args{Variant(std::move(list))};
    config->invokeById(configid::VersionInfo, MemberKind::Method, args);
    const QString version = args[0].array()[1].toString();
    EXPECT_EQ(version, QStringLiteral("8.1.0"));
    // The window reads the number in the first three characters.
    EXPECT_GE(version.left(3).toDouble(), 8.1);
    // The path does not exist; setting it must not raise an error by itself.
    config->invokeById(configid::RasterConfigFile, MemberKind::Method, {Variant(QStringLiteral("/nowhere/cad.spm"))});
    config->invokeById(configid::Setting, MemberKind::PropertyLet, {Variant(int32_t(3)), Variant(int32_t(17))});
    EXPECT_EQ(config->invokeById(configid::Setting, MemberKind::PropertyGet, {Variant(int32_t(3))}).toLong(), 17);
    // The event has to be listed in the class table, where a caller looks it up.
    ASSERT_NE(config->classInfo().table->event(configid::ConfigurationEvent), nullptr);
}

// The scale from the settings changes the size on paper only. The first load at scale 1 supplies
// the reference values for the later ones.
TEST_F(ViewerControls, TheUsersInputScaleSetsThePaperOfAnOpenedDrawingButNotItsUnits)
{
    const QString drawing = QStringLiteral(ZARP_SOURCE_DIR "/platform/cad/formats/tests/fixtures/r2000.dxf");
    loadFile(drawing);
    EXPECT_DOUBLE_EQ(document().document().inputScale(), 1.0);
    const double x1 = extent(u"ObjectExtentX1"), x2 = extent(u"ObjectExtentX2"), y2 = extent(u"ObjectExtentY2");
    const int width = document().document().render(100, nullptr).width();

    // Stored before the file is loaded again, because the scale is taken when a drawing is opened.
    ViewerSettings().setScaleText(QStringLiteral("dxf"), QStringLiteral("2"));
    loadFile(drawing);
    EXPECT_DOUBLE_EQ(document().document().inputScale(), 2.0);
    // The markup formulas take reader coordinates: the extents stay in the file's units.
    EXPECT_DOUBLE_EQ(extent(u"ObjectExtentX1"), x1);
    EXPECT_DOUBLE_EQ(extent(u"ObjectExtentX2"), x2);
    EXPECT_DOUBLE_EQ(extent(u"ObjectExtentY2"), y2);
    // Both widths are rounded to whole pixels and the first one is doubled, hence the tolerance of
    // two.
    EXPECT_NEAR(document().document().render(100, nullptr).width(), 2 * width, 2.0);
    // The IGES key does not touch a DXF drawing.
    ViewerSettings().setScaleText(QStringLiteral("dxf"), QStringLiteral("1"));
    ViewerSettings().setScaleText(QStringLiteral("igs"), QStringLiteral("3"));
    // With DXF back at 1 and IGS at 3, a scale of 3 here would mean that the wrong key was read.
    loadFile(drawing);
    EXPECT_DOUBLE_EQ(document().document().inputScale(), 1.0);
}

// A balloon's number text is changed by name, and the change repaints and
// goes into the stamped drawing; only text objects have a text.
TEST_F(ViewerControls, ABalloonsNumberTextCanBeReplacedByName)
{
    loadSheet();
    drawBalloon(1, 95, 60, QStringLiteral("12"));
    auto text = [&](int32_t id) {
        return markup->invoke(u"ObjectText", MemberKind::PropertyGet, {Variant(int16_t(0)), Variant(int16_t(128)), Variant(layer(2)), Variant(id)})
            .toString();
    };
    auto setText = [&](int32_t id, const QString& value) {
        markup->invoke(u"ObjectText", MemberKind::PropertyLet,
                       {Variant(int16_t(0)), Variant(int16_t(128)), Variant(layer(2)), Variant(id), Variant(value)});
    };
    // Identifier 3 is the text of a balloon that starts at 1.
    EXPECT_EQ(text(3), u"12");
    int changes = 0;
    QObject::connect(&document().document(), &DrawingDocument::changed, [&] { ++changes; });
    setText(3, QStringLiteral("12a"));
    EXPECT_EQ(text(3), u"12a");
    // One replacement has to send exactly one change signal; none would leave the view unpainted.
    EXPECT_EQ(changes, 1);
    // The pointer and the circle have no text; a missing object is no new one.
    for (const int32_t id : {1, 2, 99}) {
        SCOPED_TRACE(id);
        EXPECT_THROW(text(id), com::ComError);
        EXPECT_THROW(setText(id, QStringLiteral("x")), com::ComError);
    }
    // Still three objects, so the failed write to 99 has not added one.
    EXPECT_EQ(document().document().layer(layer(2))->objects().size(), 3);
    const QString smf = path(QStringLiteral("Welle_stempel_1.smf"));
    ASSERT_TRUE(doc->invoke(u"Save", MemberKind::Method,
                            {Variant(int16_t(0)), Variant(false), Variant(int16_t(622)), Variant(smf), Variant(QStringLiteral("Gestempelt"))})
                    .toBool());
    ViewerControls::TearDown();
    ViewerControls::SetUp();
    loadFile(smf);
    // Read through new controls, so the changed text can only come from the saved file.
    EXPECT_EQ(text(3), u"12a");
}

}  // namespace
}  // namespace zarp::cad::testenv
