// The built component library as the drawing window reaches it: every class
// by ProgID from the registered library, every member by name.
#include "ViewerTestEnv.h"

#include "platform/cad/viewer/StampedDrawing.h"

#include <gtest/gtest.h>

namespace zarp::cad::testenv {
namespace {

// Fixture whose controls come from the built component library: the base class prepares the test
// first, then the library is registered, so that every ProgID created in a test resolves to it.
// ViewerControls differs in registering the classes linked into the test program.
class ViewerLibrary : public testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        registerLibrary(QStringLiteral(HXCADVIEW_LIBRARY));
    }
};

TEST_F(ViewerLibrary, TheWindowsCallsReachAStampedDrawingThroughTheLibrary)
{
    // A stamped drawing with one balloon, written by this program's copy of the format.
    MarkupLayer balloons{0, 2};
    // The centre is in inches from the upper left corner of the sheet, with y running downwards.
    // The drawing position (95, 60) on a sheet 297 high becomes 95 / 25.4 = 3.74 and 237 / 25.4 =
    // 9.33. No fill colour is set here, which matters for the last check.
    MarkupObject circle;
    circle.kind = MarkupObject::Kind::Circle;
    circle.id = 2;
    circle.centre = QPointF(95 / 25.4, (297 - 60) / 25.4);
    circle.radius = 0.15;
    circle.lineColour = 255;
    balloons.append(circle);
    const QString smf = path(QStringLiteral("Welle_stempel_1.smf"));
    QString error;
    ASSERT_TRUE(writeStampedDrawing(smf, sampleSheet(), 1.0, {balloons, MarkupLayer(0, 3)}, QStringLiteral("Gestempelt"), &error));

    auto& factory = com::ClassFactory::instance();
    auto doc = factory.create(progid::Document);
    auto view = factory.create(progid::View);
    auto markup = factory.create(progid::Markup);
    auto edit = factory.create(progid::Edit);
    auto config = factory.create(progid::Configuration);
    // Proves that the class was served by the library and not by one registered from the test
    // program itself.
    EXPECT_EQ(factory.libraryOf(*factory.clsidFromProgId(progid::View)), QStringLiteral(HXCADVIEW_LIBRARY));
    const Variant docRef{Variant::ObjectRef(doc)};
    const Variant viewRef{Variant::ObjectRef(view)};

    // Pages and layers are addressed by ids that are looked up from their numbers, so the document
    // has to be open before pageID and layerID are asked.
    doc->invoke(u"CloseDocument", MemberKind::Method, {Variant(false)});
    doc->invoke(u"OpenFile", MemberKind::Method, {Variant(smf)});
    view->invoke(u"BindToDocumentControl", MemberKind::Method, {docRef});
    edit->invoke(u"BindToDocumentControl", MemberKind::Method, {docRef});
    markup->invoke(u"BindToViewControl", MemberKind::Method, {viewRef});
    const Variant page = doc->invoke(u"pageID", MemberKind::PropertyGet, {Variant(int32_t(1))});
    const Variant layer2 = doc->invoke(u"layerID", MemberKind::PropertyGet, {page, Variant(int32_t(2))});
    EXPECT_DOUBLE_EQ(doc->invoke(u"ObjectExtentY2", MemberKind::PropertyGet, {page, Variant(int32_t(5))}).toDouble(), 297);

    // The report control's highlight of a balloon.
    markup->invoke(u"ActiveLayer", MemberKind::PropertyLet, {layer2});
    // The third argument is an output: the call overwrites the 0 with the number of objects, 1 for
    // the single circle. The list needs a name so that the result can be read afterwards.
    Args list{layer2, Variant(int32_t(0)), Variant(int16_t(0))};
    markup->invoke(u"ListVectorObjects", MemberKind::Method, list);
    EXPECT_EQ(list[2].toLong(), 1);
    const Args object{Variant(int16_t(0)), Variant(int16_t(128)), layer2, Variant(int32_t(2))};
    // A PropertyLet takes the same four index arguments as the PropertyGet, with the new value
    // appended last.
    Args set = object;
    set.push_back(Variant(int32_t(255)));
    markup->invoke(u"FillColor", MemberKind::PropertyLet, set);
    Args get = object;
    EXPECT_EQ(markup->invoke(u"FillColor", MemberKind::PropertyGet, get).toLong(), 255);
    get = object;
    EXPECT_EQ(markup->invoke(u"LineColor", MemberKind::PropertyGet, get).toLong(), 255);
    view->invoke(u"VisiblePageAreaX1", MemberKind::PropertyLet, {Variant(int16_t(0)), Variant(15000.0)});
    view->invoke(u"Refresh", MemberKind::Method);
    EXPECT_DOUBLE_EQ(view->invoke(u"VisiblePageAreaX1", MemberKind::PropertyGet, {Variant(int16_t(0))}).toDouble(), 15000.0);

    // The raster save's preparation and the version test.
    edit->invoke(u"Rasterize", MemberKind::Method,
                 {page, Variant(int16_t(8)), Variant(int16_t(0)), Variant(int16_t(0)), Variant(false), Variant(false), Variant(int16_t(0))});
    // The array is moved into the argument and filled in place, so the result is read from v.
    // Comparing three characters accepts any 8.1 build.
    vb::VariantArray versions(0, 1);
    Args v{Variant(std::move(versions))};
    config->invokeById(configid::VersionInfo, MemberKind::Method, v);
    EXPECT_EQ(v[0].array()[1].toString().left(3), QStringLiteral("8.1"));

    // The SMF of the window's save with type 622, opened again.
    const QString again = path(QStringLiteral("Welle_stempel_2.smf"));
    doc->invoke(u"Save", MemberKind::Method,
                {Variant(int16_t(0)), Variant(false), Variant(int16_t(622)), Variant(again), Variant(QStringLiteral("Gestempelt"))});
    const auto read = readStampedDrawing(again, &error);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_FALSE(read->layers.isEmpty());
    // The circle was written with a line colour only, so a fill of 255 can only come from the
    // FillColor call and shows that Save stores changes made through the markup control.
    EXPECT_EQ(read->layers[0].objects()[0].fillColour, 255);
}

}  // namespace
}  // namespace zarp::cad::testenv
