// Shows a drawing in the viewer controls, as the drawing window will: the
// controls made by ProgID and called by name. With a file argument that
// drawing, picture or stamped drawing is opened; without, a sample sheet with two balloons and
// their markers. A second argument "zoom" shows the first balloon closer,
// "invert" shows the page inverted. For looking at it on a display.
#include "platform/cad/ui/CadViewControls.h"
#include "platform/com/ClassFactory.h"

#include <QApplication>
#include <QPainterPath>
#include <QTimer>

using namespace zarp;
using namespace zarp::cad;
using com::MemberKind;
using vb::Variant;

namespace {

// Builds the sheet in memory, in drawing units with Y growing upwards. main places its markers at
// the insertion points of the first three texts, so a text moved here must be moved in its list of
// marks too.
CadDrawing sampleSheet()
{
    CadDrawing d;
    d.format = QStringLiteral("dxf");
    d.sourcePath = QStringLiteral("Welle.dxf");
    // Each call adds a separate opaque black stroke; a path may hold several unconnected parts.
    auto stroke = [&](const QPainterPath& p) { d.strokes.append(DrawingStroke{p, 0xff000000}); };
    QPainterPath frame;
    frame.addRect(QRectF(0, 0, 420, 297));
    frame.addRect(QRectF(10, 10, 400, 277));
    frame.addRect(QRectF(230, 10, 180, 50));
    stroke(frame);
    // The outline agrees with the dimension texts: the left step runs from x 60 to 180 (120), the
    // right one from 180 to 320 (140), and its height is 215 - 125 = 90.
    QPainterPath shaft;
    shaft.moveTo(60, 140);
    shaft.lineTo(60, 200);
    shaft.lineTo(180, 200);
    shaft.lineTo(180, 215);
    shaft.lineTo(320, 215);
    shaft.lineTo(320, 125);
    shaft.lineTo(180, 125);
    shaft.lineTo(180, 140);
    shaft.closeSubpath();
    shaft.addEllipse(QPointF(250, 170), 12, 12);
    stroke(shaft);
    QPainterPath dims;
    dims.moveTo(60, 110);
    dims.lineTo(180, 110);
    dims.moveTo(180, 100);
    dims.lineTo(320, 100);
    dims.moveTo(340, 125);
    dims.lineTo(340, 215);
    stroke(dims);
    auto text = [&](double x, double y, const QString& t, double h = 3.5, double r = 0) {
        d.texts.append(DrawingText{QPointF(x, y), h, r, t, 0xff000000});
    };
    text(110, 112, QStringLiteral("120 ±0.1"));
    text(240, 102, QStringLiteral("140 h7"));
    text(338, 160, QStringLiteral("Ø90"), 3.5, 90);
    text(240, 40, QStringLiteral("Welle 4711"), 7);
    text(240, 20, QStringLiteral("ZARP sample drawing"), 3.5);
    // The extents equal the outer frame. main reads them back as ObjectExtentX1 and ObjectExtentY2
    // to turn drawing positions into page positions, so they have to match what is drawn.
    d.extents = QRectF(0, 0, 420, 297);
    return d;
}

}  // namespace

int main(int argc, char** argv)
{
    // Declared first and so destroyed last: the controls below own widgets, which must be gone
    // before the application object.
    QApplication app(argc, argv);
    auto& factory = com::ClassFactory::instance();
    // The classes have to be registered before the first create call, which finds them by ProgID.
    for (const com::ClassInfo* info : viewerModule().classes())
        factory.registerClass(*info);
    auto doc = factory.create(progid::Document);
    auto view = factory.create(progid::View);
    auto markup = factory.create(progid::Markup);
    const QStringList args = app.arguments();
    // A file named on the command line (a drawing, picture or stamped drawing) is opened as it is.
    const bool stamped = args.size() > 1 && args[1] != u"zoom" && args[1] != u"invert";
    // The cast relies on progid::Document creating a SpicerDocument; the sample sheet is handed
    // over as an object because it has no file to open.
    if (stamped)
        doc->invoke(u"OpenFile", MemberKind::Method, {Variant(args[1])});
    else
        static_cast<SpicerDocument&>(*doc).openDrawing(sampleSheet());
    view->invoke(u"BindToDocumentControl", MemberKind::Method, {Variant(Variant::ObjectRef(doc))});
    const Variant page = doc->invoke(u"pageID", MemberKind::PropertyGet, {Variant(int32_t(1))});
    // The drawing itself is layer 1. These two calls add layers 2 (balloons) and 3 (markers),
    // which the layer lookups below need.
    if (!stamped)
        for (int i = 0; i < 2; ++i)
            doc->invoke(u"NewLayer", MemberKind::Method, {page, Variant(int32_t(1))});
    markup->invoke(u"BindToViewControl", MemberKind::Method, {Variant(Variant::ObjectRef(view))});
    // Turns a layer number into the identifier that the markup calls expect.
    auto layer = [&](int n) { return doc->invoke(u"layerID", MemberKind::PropertyGet, {page, Variant(int32_t(n))}); };
    // The left and the top edge of the sheet are the origin of the markup's page positions.
    const double x1 = doc->invoke(u"ObjectExtentX1", MemberKind::PropertyGet, {page, Variant(int32_t(5))}).toDouble();
    const double y2 = doc->invoke(u"ObjectExtentY2", MemberKind::PropertyGet, {page, Variant(int32_t(5))}).toDouble();
    if (!stamped) {
        // Markers at the texts, balloons 5 left of and 10 above them, as the stamping draws them.
        const QList<QPair<QPointF, QString>> marks{{QPointF(110, 112), QStringLiteral("1")}, {QPointF(240, 102), QStringLiteral("2")},
                                                   {QPointF(338, 160), QString()}};
        // Markers count from 10000 and balloon objects from 1, each on a layer of their own.
        int16_t marker = 10000;
        int32_t n = 1;
        for (const auto& [at, number] : marks) {
            // Markup positions are inches from the top left corner with Y downwards. The text at
            // (110, 112) gives X = 110 / 25.4 = 4.33 and Y = (297 - 112) / 25.4 = 7.28.
            const double X = (at.x() - x1) / 25.4, Y = (y2 - at.y()) / 25.4;
            markup->invoke(u"PlaceCircle", MemberKind::Method,
                           {layer(3), Variant(int32_t(20)), Variant(marker++), Variant(int32_t(0)), Variant(X), Variant(Y), Variant(X - 0.05),
                            Variant(0.1), Variant(int16_t(5)), Variant(int32_t(8388608)), Variant(int32_t(0)), Variant(int16_t(3)),
                            Variant(int16_t(1))});
            // A mark without a number keeps its marker but gets no balloon, and n does not
            // advance.
            if (number.isEmpty())
                continue;
            // Page Y grows downwards, so 10 above the text is subtracted: the first balloon's
            // centre is at 105 / 25.4 = 4.13 and 175 / 25.4 = 6.89.
            const double bx = (at.x() - 5 - x1) / 25.4, by = (y2 - at.y() - 10) / 25.4;
            const Variant L = layer(2);
            // The pointer starts on the circle's right edge, 0.15 inch from the centre. The
            // AddPoint calls name no object, so they must follow directly; the last point lies 0.2
            // right of and 0.3 below the centre, towards the text.
            markup->invoke(u"PlacePolygon", MemberKind::Method,
                           {L, Variant(int32_t(20)), Variant(n), Variant(int32_t(0)), Variant(bx + 0.15), Variant(by), Variant(int16_t(2)),
                            Variant(0.1), Variant(int16_t(5)), Variant(int32_t(255)), Variant(int32_t(0)), Variant(int16_t(1)),
                            Variant(int16_t(1)), Variant(int16_t(4)), Variant(int16_t(1)), Variant(int16_t(1))});
            markup->invoke(u"AddPoint", MemberKind::Method, {Variant(bx - 0.1), Variant(by + 0.11)});
            markup->invoke(u"AddPoint", MemberKind::Method, {Variant(bx + 0.2), Variant(by + 0.3)});
            markup->invoke(u"PlaceCircle", MemberKind::Method,
                           {L, Variant(int32_t(20)), Variant(n + 1), Variant(int32_t(0)), Variant(bx), Variant(by), Variant(bx - 0.15),
                            Variant(0.1), Variant(int16_t(5)), Variant(int32_t(255)), Variant(int32_t(0)), Variant(int16_t(1)),
                            Variant(int16_t(2))});
            markup->invoke(u"PlaceText", MemberKind::Method,
                           {L, Variant(int32_t(20)), Variant(n + 2), Variant(int32_t(0)), Variant(bx), Variant(by - 0.05), Variant(number),
                            Variant(int32_t(255)), Variant(int16_t(1)), Variant(QStringLiteral("Arial")), Variant(0.2), Variant(3.5),
                            Variant(int16_t(5)), Variant(int16_t(0)), Variant(int16_t(5)), Variant(int16_t(1)), Variant(true),
                            Variant(int16_t(0))});
            // A balloon takes three identifiers: n the pointer, n + 1 the circle, n + 2 the
            // number.
            n += 3;
        }
        // The second balloon highlighted as the report control does.
        markup->invoke(u"FillColor", MemberKind::PropertyLet,
                       {Variant(int16_t(0)), Variant(int16_t(128)), layer(2), Variant(int32_t(4)), Variant(int32_t(255))});
    }
    QWidget* w = view->surfaceWidget(nullptr);
    w->setWindowTitle(QStringLiteral("Drawing viewer"));
    w->resize(1200, 850);
    w->show();
    // Level 3 shows the whole page. It is set before the optional visible area, so that the area
    // is what stays on the display.
    view->invoke(u"ZoomLevel", MemberKind::PropertyLet, {Variant(int16_t(0)), Variant(int16_t(3))});
    if (args.contains(QStringLiteral("zoom"))) {
        // The window's zoom to a point: 40000 page units around the first text.
        const double cx = 110 * 100000 / 420.0, cy = 100000 - 112 * 100000 / 297.0;
        for (const auto& [name, v] : {std::pair{u"VisiblePageAreaX1", cx - 20000}, {u"VisiblePageAreaY1", cy - 20000},
                                       {u"VisiblePageAreaX2", cx + 20000}, {u"VisiblePageAreaY2", cy + 20000}})
            view->invoke(name, MemberKind::PropertyLet, {Variant(int16_t(0)), Variant(v)});
    }
    if (args.contains(QStringLiteral("invert")))
        view->invoke(u"Invert", MemberKind::PropertyLet, {Variant(int16_t(0)), Variant(int16_t(1))});
    return app.exec();
}
