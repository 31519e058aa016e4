/*
 * Supplies a synthetic sheet and a fixture that drives the document, view, markup and edit
 * controls through calls by name. A test first loads a sheet or a file, which binds the controls
 * around the open document and adds two layers; after that it can draw balloons and markers and
 * read their properties back. The drawing helpers take drawing positions and convert them to the
 * inch coordinates of the markup calls, using the extents of the open page. Page and layer ids are
 * looked up afresh for each call, so none is kept across a reload.
 */
#pragma once

#include "platform/cad/ui/CadViewControls.h"
#include "platform/com/ClassFactory.h"
#include "platform/testsupport/IsolatedTest.h"

#include <QPainterPath>

#include <memory>

namespace zarp::cad::testenv {

using com::Args;
using com::ComObject;
using com::MemberKind;
using vb::Variant;

/// A drawing sheet of 420 x 297 drawing units with its lower left corner at
/// the origin, a frame and one text "12" at (100, 50), all read with the
/// input scale `scale` (coordinates multiplied, as the readers do).
inline CadDrawing sampleSheet(double scale = 1.0)
{
    // Every length is multiplied by the scale, text height included: with scale 2 the extents are
    // 840 x 594 and the text stands at (200, 100) with height 7.
    CadDrawing d;
    d.kind = CadDrawing::Kind::Vector;
    d.format = QStringLiteral("dxf");
    d.sourcePath = QStringLiteral("/drawings/Welle.dxf");
    // A minimal DXF with an empty ENTITIES section. The strokes and the text below are filled in
    // by hand and do not come from these bytes.
    d.sourceBytes = QByteArrayLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    QPainterPath frame;
    frame.addRect(QRectF(0, 0, 420 * scale, 297 * scale));
    d.strokes.append(DrawingStroke{frame, 0xff000000});
    QPainterPath shaft;
    shaft.moveTo(60 * scale, 40 * scale);
    shaft.lineTo(300 * scale, 40 * scale);
    shaft.lineTo(300 * scale, 120 * scale);
    shaft.lineTo(60 * scale, 120 * scale);
    shaft.closeSubpath();
    d.strokes.append(DrawingStroke{shaft, 0xff0000ff});
    d.texts.append(DrawingText{QPointF(100 * scale, 50 * scale), 3.5 * scale, 0, QStringLiteral("12"), 0xff000000});
    d.extents = QRectF(0, 0, 420 * scale, 297 * scale);
    return d;
}

/// The four viewer controls of the drawing window, made by ProgID from the
/// classes of this test program and bound as the window binds them when it
/// loads a file.
class ViewerControls : public testing::IsolatedTest {
protected:
    std::shared_ptr<ComObject> doc, view, markup, edit;

    void SetUp() override
    {
        IsolatedTest::SetUp();
        auto& factory = com::ClassFactory::instance();
        // The classes must be registered before the first create, as the factory finds them by
        // ProgID.
        for (const com::ClassInfo* info : viewerModule().classes())
            factory.registerClass(*info);
        doc = factory.create(progid::Document);
        view = factory.create(progid::View);
        markup = factory.create(progid::Markup);
        edit = factory.create(progid::Edit);
    }
    void TearDown() override
    {
        // The controls are released before their classes are revoked. Revoking matters because the
        // factory is shared by the whole process and would carry the registrations into the next
        // test.
        doc.reset();
        view.reset();
        markup.reset();
        edit.reset();
        for (const com::ClassInfo* info : viewerModule().classes())
            com::ClassFactory::instance().revokeClass(info->clsid);
        IsolatedTest::TearDown();
    }

    // The casts are unchecked. They hold because SetUp registers the classes of this program, so
    // the objects behind the ProgIDs are these C++ types.
    SpicerDocument& document() { return static_cast<SpicerDocument&>(*doc); }
    CadViewWidget& widget() { return static_cast<SpicerView&>(*view).widget(); }

    static Variant nothing() { return Variant(Variant::ObjectRef()); }
    static Variant object(const std::shared_ptr<ComObject>& o) { return Variant(Variant::ObjectRef(o)); }

    /// Binds the controls around an open document as the window's LoadFile does.
    void bindAround(const std::function<void()>& open)
    {
        // View and edit are bound to an empty reference first, so neither is attached to the
        // document while it is closed and another one is opened.
        view->invoke(u"BindToDocumentControl", MemberKind::Method, {nothing()});
        edit->invoke(u"BindToDocumentControl", MemberKind::Method, {nothing()});
        doc->invoke(u"CloseDocument", MemberKind::Method, {Variant(false)});
        open();
        view->invoke(u"BindToDocumentControl", MemberKind::Method, {object(doc)});
        edit->invoke(u"BindToDocumentControl", MemberKind::Method, {object(doc)});
        // The layers are added after opening because page() needs an open document. The balloon
        // and marker helpers draw on layers 2 and 3.
        for (int i = 0; i < 2; ++i)
            doc->invoke(u"NewLayer", MemberKind::Method, {page(), Variant(int32_t(1))});
        markup->invoke(u"BindToViewControl", MemberKind::Method, {object(view)});
    }
    void loadSheet(double scale = 1.0)
    {
        // Hands the drawing over in memory, without a file. The same scale goes to the sheet and
        // to the document, since the coordinates are already multiplied by it.
        bindAround([&] { document().openDrawing(sampleSheet(scale), scale); });
    }
    void loadFile(const QString& path)
    {
        bindAround([&] { doc->invoke(u"OpenFile", MemberKind::Method, {Variant(path)}); });
    }

    Variant page() { return doc->invoke(u"pageID", MemberKind::PropertyGet, {Variant(int32_t(1))}); }
    int32_t layer(int number)
    {
        return doc->invoke(u"layerID", MemberKind::PropertyGet, {page(), Variant(int32_t(number))}).toLong();
    }
    // The name picks the edge, for example ObjectExtentY2 for the upper one, which is 297 for the
    // sample sheet at scale 1.
    double extent(const char16_t* name)
    {
        return doc->invoke(name, MemberKind::PropertyGet, {page(), Variant(int32_t(5))}).toDouble();
    }
    void setActiveLayer(int number) { markup->invoke(u"ActiveLayer", MemberKind::PropertyLet, {Variant(layer(number))}); }

    /// One balloon as the drawing window draws it: pointer N, circle N + 1,
    /// number text N + 2 on layer 2, centred at the drawing position (x, y).
    void drawBalloon(int32_t n, double x, double y, const QString& text)
    {
        setActiveLayer(2);
        const double x1 = extent(u"ObjectExtentX1"), y2 = extent(u"ObjectExtentY2");
        // Markup y runs down from the upper edge while drawing y runs up. With x1 = 0 and y2 = 297
        // the position (95, 60) gives X = 3.74 and Y = 9.33.
        const double X = (x - x1) / 25.4, Y = (y2 - y) / 25.4;
        const Variant L(layer(2));
        auto i = [](int v) { return Variant(int16_t(v)); };
        auto l = [](int32_t v) { return Variant(v); };
        auto d = [](double v) { return Variant(v); };
        markup->invoke(u"PlacePolygon", MemberKind::Method,
                       {L, l(20), l(n), l(0), d(X + 0.15), d(Y), i(2), d(0.1), i(5), l(255), l(0), i(1), i(1), i(4), i(1), i(1)});
        // AddPoint names neither layer nor object, so both calls must directly follow the
        // PlacePolygon they extend.
        markup->invoke(u"AddPoint", MemberKind::Method, {d(X - 0.1), d(Y + 0.11)});
        markup->invoke(u"AddPoint", MemberKind::Method, {d(X + 0.2), d(Y + 0.3)});
        // The circle is given by its centre and a point on its rim, here 0.15 to the left, which
        // makes the radius 0.15. The pointer starts on the opposite side of that rim.
        markup->invoke(u"PlaceCircle", MemberKind::Method,
                       {L, l(20), l(n + 1), l(0), d(X), d(Y), d(X - 0.15), d(0.1), i(5), l(255), l(0), i(1), i(2)});
        // The width follows the number of characters: "12" gets 0.2, "123" gets 0.3 and anything
        // longer 0.4.
        const double w = text.size() <= 2 ? 0.2 : text.size() == 3 ? 0.3 : 0.4;
        markup->invoke(u"PlaceText", MemberKind::Method,
                       {L, l(20), l(n + 2), l(0), d(X), d(Y - 0.05), Variant(text), l(255), i(1), Variant(QStringLiteral("Arial")), d(w),
                        d(3.5), i(5), i(0), i(5), i(1), Variant(true), i(0)});
    }
    /// One marker as the window draws it on layer 3 at the drawing position (x, y).
    void drawMarker(int16_t m, double x, double y)
    {
        setActiveLayer(3);
        const double X = (extent(u"ObjectExtentX1") + x) / 25.4, Y = (extent(u"ObjectExtentY2") - y) / 25.4;
        // The id is passed as a 16-bit value here, while the balloon ids are 32-bit, so the call
        // is exercised with both types. The rim point makes the radius 0.05.
        markup->invoke(u"PlaceCircle", MemberKind::Method,
                       {Variant(layer(3)), Variant(int32_t(20)), Variant(m), Variant(int32_t(0)), Variant(X), Variant(Y), Variant(X - 0.05),
                        Variant(0.1), Variant(int16_t(5)), Variant(int32_t(8388608)), Variant(int32_t(0)), Variant(int16_t(3)),
                        Variant(int16_t(1))});
    }
    // Reads one integer property of a single object, such as FillColor, found by its layer number
    // and id.
    int32_t objectValue(const char16_t* name, int number, int32_t id)
    {
        return markup->invoke(name, MemberKind::PropertyGet, {Variant(int16_t(0)), Variant(int16_t(128)), Variant(layer(number)), Variant(id)})
            .toLong();
    }
};

}  // namespace zarp::cad::testenv
