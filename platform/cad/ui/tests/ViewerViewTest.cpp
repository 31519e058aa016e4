/*
 * Drives the viewer controls through their COM-style members and synthetic mouse input, and checks
 * the resulting view, events, markup and printed PDFs. The fixture loads a sheet, shows it in an
 * 800 by 600 window and fits the page, so each test starts from the same view. Mouse events go
 * straight to the viewport, and whatever the view control raises in response lands in one recorded
 * list that the tests read back. View positions are in page units, with 100000 across the page in
 * each direction and Y growing downwards, while markup positions are in page inches and the scene
 * is in millimetres.
 */
#include "ViewerTestEnv.h"

#include "platform/testsupport/TestPrompter.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace zarp::cad::testenv {
namespace {

/// The view shown on screen, with every generic event of the view control
/// recorded as its name and parameters.
class ViewerView : public ViewerControls {
protected:
    struct Seen {
        QString name;
        Args args;
    };
    // Grows with each event the view raises, including those raised during SetUp. A test that
    // checks an event sequence after earlier input has to clear it first.
    QList<Seen> seen;

    // The recorder is connected after the sheet has loaded, so events raised by loading are not in
    // the list. The window must be exposed before the page is fitted, because the fit depends on
    // the viewport's size. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ViewerControls::SetUp();
        loadSheet();
        QObject::connect(view.get(), &ComObject::eventRaised, [this](int, const QString& name, Args& args) { seen.append({name, args}); });
        QWidget* w = view->surfaceWidget(nullptr);
        w->resize(800, 600);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        view->invoke(u"ZoomLevel", MemberKind::PropertyLet, {Variant(int16_t(0)), Variant(int16_t(3))});
    }

    QWidget* viewport() { return widget().viewport(); }
    // sendEvent delivers synchronously, so handlers that the viewport calls directly have run when
    // this returns. `button` is the one that changed and `held` the ones down after the change,
    // which is why a move passes NoButton for the first and a release passes NoButton for the
    // second.
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent e(type, QPointF(at), viewport()->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &e);
    }
    /// A left press at `from`, moves in ten steps and a release at `to`.
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, from, button, button);
        // The steps are whole pixels and the last one is exactly `to`: from (100, 50) to (100, 80)
        // the first move is at (100, 53) and the tenth at (100, 80). With equal end points ten
        // moves are still sent, all to the same pixel.
        for (int i = 1; i <= 10; ++i)
            send(QEvent::MouseMove, from + (to - from) * i / 10, Qt::NoButton, button);
        send(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }
    // Leaves the moves out because their number follows the steps of drag(), while the order of
    // the other events is what the tests compare.
    QStringList namesWithoutMoves() const
    {
        QStringList out;
        for (const Seen& s : seen)
            if (s.name != u"MouseMove")
                out << s.name;
        return out;
    }
    // The pointer leads into `seen`, so it must be used before the list is cleared or another
    // event is recorded. Null when no event of that name was raised.
    const Seen* first(const QString& name) const
    {
        for (const Seen& s : seen)
            if (s.name == name)
                return &s;
        return nullptr;
    }
    // The leading zero is the index argument the property takes; the edge's value follows it only
    // when setting.
    double area(const char16_t* name) { return view->invoke(name, MemberKind::PropertyGet, {Variant(int16_t(0))}).toDouble(); }
    void setArea(const char16_t* name, double v) { view->invoke(name, MemberKind::PropertyLet, {Variant(int16_t(0)), Variant(v)}); }
};

// The four edges are set one after another, so the view passes through mixed rectangles before the
// last one is in place. The getters must return the values set, not the larger area that an 800 by
// 600 window shows around a rectangle of another shape.
TEST_F(ViewerView, TheVisiblePageAreaGivesBackWhatWasSet)
{
    const struct {
        const char* name;
        double x1, y1, x2, y2;
    } cases[] = {
        {"middle of the page", 30000, 30000, 70000, 70000},
        {"lower left corner, past the edges", -20000, 80000, 20000, 120000},
        {"narrow strip", 5000, 45000, 95000, 55000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setArea(u"VisiblePageAreaX1", c.x1);
        setArea(u"VisiblePageAreaY1", c.y1);
        setArea(u"VisiblePageAreaX2", c.x2);
        setArea(u"VisiblePageAreaY2", c.y2);
        EXPECT_DOUBLE_EQ(area(u"VisiblePageAreaX1"), c.x1);
        EXPECT_DOUBLE_EQ(area(u"VisiblePageAreaY1"), c.y1);
        EXPECT_DOUBLE_EQ(area(u"VisiblePageAreaX2"), c.x2);
        EXPECT_DOUBLE_EQ(area(u"VisiblePageAreaY2"), c.y2);
        // The view shows at least that rectangle, and its middle in the middle.
        const QPoint middle = viewport()->rect().center();
        // Converting the centre pixel tests the real mapping of the view, independently of the
        // stored edges. For the second case the expected point is (0, 100000), the page's lower
        // left corner.
        const double cx = view->invoke(u"ConvertMousePointX", MemberKind::Method, {Variant(middle.x()), Variant(middle.y()), Variant(int16_t(0))})
                              .toDouble();
        const double cy = view->invoke(u"ConvertMousePointY", MemberKind::Method, {Variant(middle.x()), Variant(middle.y()), Variant(int16_t(0))})
                              .toDouble();
        // Within a pixel or two of the larger side shown.
        const double tolerance = std::max(c.x2 - c.x1, c.y2 - c.y1) / 100;
        EXPECT_NEAR(cx, (c.x1 + c.x2) / 2, tolerance);
        EXPECT_NEAR(cy, (c.y1 + c.y2) / 2, tolerance);
        const QPoint corner(0, 0);
        // The window's left edge may lie further left than X1 when the height decides the zoom, so
        // this is an upper bound and not an equality.
        EXPECT_LE(view->invoke(u"ConvertMousePointX", MemberKind::Method, {Variant(corner.x()), Variant(corner.y()), Variant(int16_t(0))}).toDouble(),
                  c.x1 + 1);
    }
}

// Level 3 from SetUp fits the page, level 1 zooms in and level 2 zooms out, each by a factor of
// 1.5. Levels 1 and 2 act relative to the current view, so setting the same level twice moves
// twice.
TEST_F(ViewerView, ZoomLevelsFitTheWholePageAndStepInAndOut)
{
    // The whole page: one direction spans 0 to 100000, the other at least that.
    const double w = area(u"VisiblePageAreaX2") - area(u"VisiblePageAreaX1");
    const double h = area(u"VisiblePageAreaY2") - area(u"VisiblePageAreaY1");
    EXPECT_GE(w, 99000);
    EXPECT_GE(h, 99000);
    // Both sides reach about 100000 but at least one must stay close to it; otherwise the page
    // would be shown smaller than the window allows.
    EXPECT_TRUE(w < 103000 || h < 103000);
    view->invoke(u"ZoomLevel", MemberKind::PropertyLet, {Variant(int16_t(0)), Variant(int16_t(1))});
    EXPECT_NEAR(area(u"VisiblePageAreaX2") - area(u"VisiblePageAreaX1"), w / 1.5, w / 100);
    view->invoke(u"ZoomLevel", MemberKind::PropertyLet, {Variant(int16_t(0)), Variant(int16_t(2))});
    view->invoke(u"ZoomLevel", MemberKind::PropertyLet, {Variant(int16_t(0)), Variant(int16_t(2))});
    // One step in and two steps out leave one step out: a width of 100000 goes to 66667, back to
    // 100000 and on to 150000.
    EXPECT_NEAR(area(u"VisiblePageAreaX2") - area(u"VisiblePageAreaX1"), w * 1.5, w / 100);
    EXPECT_EQ(view->invoke(u"ZoomLevel", MemberKind::PropertyGet, {Variant(int16_t(0))}).toLong(), 2);
    // A level outside the accepted ones must raise an error instead of being ignored.
    EXPECT_THROW(view->invoke(u"ZoomLevel", MemberKind::PropertyLet, {Variant(int16_t(0)), Variant(int16_t(4))}), com::ComError);
}

TEST_F(ViewerView, PagePointsOfPixelsFollowThePageCorners)
{
    const QRectF page = document().document().pageRect();
    const QPoint topLeft = widget().mapFromScene(page.topLeft());
    const QPoint bottomRight = widget().mapFromScene(page.bottomRight());
    auto convert = [&](const char16_t* name, QPoint p) {
        return view->invoke(name, MemberKind::Method, {Variant(int32_t(p.x())), Variant(int32_t(p.y())), Variant(int16_t(0))}).toDouble();
    };
    // Equals 250 page units. With the page spread over nearly 800 pixels one pixel is about 125
    // units across, and somewhat more down the page, where fewer pixels share the same 100000.
    const double tolerance = 100000.0 / 400;  // a pixel or so
    EXPECT_NEAR(convert(u"ConvertMousePointX", topLeft), 0, tolerance);
    EXPECT_NEAR(convert(u"ConvertMousePointY", topLeft), 0, tolerance);
    EXPECT_NEAR(convert(u"ConvertMousePointX", bottomRight), 100000, tolerance);
    EXPECT_NEAR(convert(u"ConvertMousePointY", bottomRight), 100000, tolerance);
    // The window's conversion to drawing coordinates finds the text at (100, 50).
    const QPoint text = widget().mapFromScene(document().document().toPageInches(QPointF(100, 50)) * 25.4);
    // Turns page units back into drawing coordinates on a sheet of 420 by 297 with its origin at
    // the lower left. X runs the same way, but Y is flipped: the point (100, 50) is at about
    // (23810, 83165) in page units, and 297 * (100000 - 83165) / 100000 gives 50 again.
    const double x = 420 * convert(u"ConvertMousePointX", text) / 100000;
    const double y = 297 * (100000 - convert(u"ConvertMousePointY", text)) / 100000;
    EXPECT_NEAR(x, 100, 1);
    EXPECT_NEAR(y, 50, 1);
}

// A drag along one axis spans no rectangle, so it must raise the same three events as a plain
// click, without a UserZoom. The arguments checked are the button at index 0 and the viewport
// pixel at indexes 2 and 3.
TEST_F(ViewerView, EveryLeftPressAndReleaseGivesMouseDownMouseUpAndClick)
{
    const struct {
        const char* name;
        QPoint from, to;
    } cases[] = {
        {"click", QPoint(100, 50), QPoint(100, 50)},
        {"vertical drag", QPoint(100, 50), QPoint(100, 80)},
        {"horizontal drag", QPoint(100, 50), QPoint(180, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        drag(c.from, c.to);
        EXPECT_EQ(namesWithoutMoves(), (QStringList{QStringLiteral("MouseDown"), QStringLiteral("MouseUp"), QStringLiteral("Click")}));
        const Seen* down = first(QStringLiteral("MouseDown"));
        const Seen* up = first(QStringLiteral("MouseUp"));
        ASSERT_TRUE(down && up);
        EXPECT_EQ(down->args[0].toLong(), 1);
        EXPECT_EQ(down->args[2].toLong(), c.from.x());
        EXPECT_EQ(down->args[3].toLong(), c.from.y());
        EXPECT_EQ(up->args[0].toLong(), 1);
        EXPECT_EQ(up->args[2].toLong(), c.to.x());
        EXPECT_EQ(up->args[3].toLong(), c.to.y());
        const Seen* move = first(QStringLiteral("MouseMove"));
        // The plain click is left out here, since its moves never leave the pressed pixel and
        // nothing is expected of them.
        if (c.from != c.to) {
            ASSERT_NE(move, nullptr);
            EXPECT_EQ(move->args[0].toLong(), 1);
        }
    }
    // A right button reports its presses without a click.
    seen.clear();
    drag(QPoint(200, 200), QPoint(200, 200), Qt::RightButton);
    EXPECT_EQ(namesWithoutMoves(), (QStringList{QStringLiteral("MouseDown"), QStringLiteral("MouseUp")}));
    EXPECT_EQ(first(QStringLiteral("MouseDown"))->args[0].toLong(), 2);
}

TEST_F(ViewerView, ARectangleDrawnWithTheLeftButtonZoomsAndIsReportedBeforeTheRelease)
{
    const double widthBefore = area(u"VisiblePageAreaX2") - area(u"VisiblePageAreaX1");
    const QPoint from(300, 200), to(500, 350);
    // Both corners are converted before the drag, because the zoom it causes changes what these
    // pixels stand for.
    const double x1 = view->invoke(u"ConvertMousePointX", MemberKind::Method, {Variant(from.x()), Variant(from.y()), Variant(int16_t(0))}).toDouble();
    const double x2 = view->invoke(u"ConvertMousePointX", MemberKind::Method, {Variant(to.x()), Variant(to.y()), Variant(int16_t(0))}).toDouble();
    drag(from, to);
    EXPECT_EQ(namesWithoutMoves(), (QStringList{QStringLiteral("MouseDown"), QStringLiteral("UserZoom"), QStringLiteral("MouseUp"),
                                                QStringLiteral("Click")}));
    // The view now shows the rectangle drawn.
    EXPECT_LT(area(u"VisiblePageAreaX2") - area(u"VisiblePageAreaX1"), widthBefore / 2);
    EXPECT_LE(area(u"VisiblePageAreaX1"), x1 + 100);
    EXPECT_GE(area(u"VisiblePageAreaX2"), x2 - 100);
}

// The rectangle's corners convert, while its release is reported, to the
// page points the user saw under them; a handler that fits the page then
// keeps the whole page in view.
TEST_F(ViewerView, ARectanglesCornersConvertAsSeenAndAHandlersFitIsKept)
{
    const double widthBefore = area(u"VisiblePageAreaX2") - area(u"VisiblePageAreaX1");
    const QPoint from(300, 200), to(500, 350);
    auto convert = [&](QPoint p) {
        auto a = [&] { return Args{Variant(int32_t(p.x())), Variant(int32_t(p.y())), Variant(int16_t(0))}; };
        return QPointF(view->invoke(u"ConvertMousePointX", MemberKind::Method, a()).toDouble(),
                       view->invoke(u"ConvertMousePointY", MemberKind::Method, a()).toDouble());
    };
    const QPointF start = convert(from), end = convert(to);
    // Both stay at (0, 0) if MouseUp is never raised, which is far from the converted start near
    // 37500 across, so a missing event fails the checks below as well.
    QPointF startAtRelease, endAtRelease;
    // Although UserZoom has been raised by then, the conversions made here must still use the old
    // view. The fit set at the end must also survive the rest of the release handling; a zoom
    // applied after this handler would leave the final width too small.
    QObject::connect(view.get(), &ComObject::eventRaised, [&](int, const QString& name, Args&) {
        if (name != u"MouseUp")
            return;
        startAtRelease = convert(from);
        endAtRelease = convert(to);
        view->invoke(u"ZoomLevel", MemberKind::PropertyLet, {Variant(int16_t(0)), Variant(int16_t(3))});
    });
    drag(from, to);
    EXPECT_NEAR(startAtRelease.x(), start.x(), 1e-6);
    EXPECT_NEAR(startAtRelease.y(), start.y(), 1e-6);
    EXPECT_NEAR(endAtRelease.x(), end.x(), 1e-6);
    EXPECT_NEAR(endAtRelease.y(), end.y(), 1e-6);
    EXPECT_NEAR(area(u"VisiblePageAreaX2") - area(u"VisiblePageAreaX1"), widthBefore, 1);
}

// Objects 1, 2 and 3 of the layer are the first balloon and are selected; object 5 is the circle
// of the second, unselected balloon and must not move. Tool 22 moves the selection and tool 23
// rotates it.
TEST_F(ViewerView, TheMoveAndRotateToolsDragTheSelectedBalloon)
{
    drawBalloon(1, 95, 60, QStringLiteral("12"));
    drawBalloon(4, 200, 100, QStringLiteral("13"));
    setActiveLayer(2);
    for (int32_t id : {1, 2, 3})
        markup->invoke(u"SelectVectorObject", MemberKind::Method, {Variant(layer(2)), Variant(id), Variant(true)});
    // The reference leads into the document's layer list, so no layer may be added or removed
    // while it is in use. Positions needed for comparison are copied out, since the tools change
    // the objects in place.
    const MarkupLayer& l2 = *document().document().layer(layer(2));
    const QPointF circleBefore = l2.find(2)->centre;
    const QPointF otherBefore = l2.find(5)->centre;
    const QPoint start = widget().mapFromScene(circleBefore * 25.4);
    markup->invoke(u"ActiveTool", MemberKind::PropertyLet, {Variant(int32_t(22))});
    EXPECT_EQ(markup->invoke(u"ActiveTool", MemberKind::PropertyGet).toLong(), 22);
    drag(start, start + QPoint(40, 30));
    // Mapping both end pixels through the view cancels the rounding made when `start` became a
    // whole pixel, which is what allows a tolerance of 1e-6.
    const QPointF expected = widget().mapToScene(start + QPoint(40, 30)) / 25.4 - widget().mapToScene(start) / 25.4;
    EXPECT_NEAR(l2.find(2)->centre.x() - circleBefore.x(), expected.x(), 1e-6);
    EXPECT_NEAR(l2.find(2)->centre.y() - circleBefore.y(), expected.y(), 1e-6);
    EXPECT_EQ(l2.find(5)->centre, otherBefore);

    // Rotating turns the pointer about the circle; the circle stays.
    markup->invoke(u"SelectVectorObject", MemberKind::Method, {Variant(layer(2)), Variant(int32_t(3)), Variant(false)});
    markup->invoke(u"ActiveTool", MemberKind::PropertyLet, {Variant(int32_t(23))});
    const QPointF centre = l2.find(2)->centre;
    const QPolygonF pointer = l2.find(1)->points;
    const QPoint pivot = widget().mapFromScene(centre * 25.4);
    // On a screen with Y down, going from right of the pivot to below it is a quarter turn
    // clockwise. The pivot is a rounded pixel, so the angle is slightly off and the direction is
    // checked to 0.02 inches only, while the pointer's distance from the centre must hold to 1e-9.
    drag(pivot + QPoint(60, 0), pivot + QPoint(0, 60));
    EXPECT_NEAR(l2.find(2)->centre.x(), centre.x(), 1e-9);
    EXPECT_NEAR(l2.find(2)->centre.y(), centre.y(), 1e-9);
    const QPointF before = pointer[0] - centre, after = l2.find(1)->points[0] - centre;
    EXPECT_NEAR(std::hypot(after.x(), after.y()), std::hypot(before.x(), before.y()), 1e-9);
    // A quarter turn clockwise on the page: (dx, dy) becomes (-dy, dx).
    EXPECT_NEAR(after.x(), -before.y(), 0.02);
    EXPECT_NEAR(after.y(), before.x(), 0.02);
    markup->invoke(u"ActiveTool", MemberKind::PropertyLet, {Variant(int32_t(0))});
    EXPECT_THROW(markup->invoke(u"ActiveTool", MemberKind::PropertyLet, {Variant(int32_t(5))}), com::ComError);
}

TEST_F(ViewerView, PrintingToThePdfFileEntryWritesAValidPdf)
{
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    if (qpdf.isEmpty())
        GTEST_SKIP() << "qpdf is not installed";
    drawBalloon(1, 95, 60, QStringLiteral("12"));
    const QString pdf = path(QStringLiteral("drawing.pdf"));
    zarp::testing::TestPrompter prompter;
    platform::PrompterScope scope(prompter);
    // The answers have to be in place before PrintDialog runs, because it asks for the printer and
    // then for the file during the call.
    prompter.answerPrinter(QStringLiteral("pdf-File")).answerSave(pdf);
    EXPECT_TRUE(view->invoke(u"PrintDialog", MemberKind::Method).toBool());
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess check;
    check.start(qpdf, {QStringLiteral("--check"), pdf});
    ASSERT_TRUE(check.waitForFinished(30000));
    // qpdf exits with 0 only when it finds neither errors nor warnings, so a PDF that merely draws
    // a warning fails too.
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    // A cancelled printer choice prints nothing.
    prompter.answerPrinter(std::nullopt);
    EXPECT_FALSE(view->invoke(u"PrintDialog", MemberKind::Method).toBool());
}

TEST_F(ViewerView, PrintedBalloonNumbersStayTextInThePdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    drawBalloon(1, 95, 60, QStringLiteral("4711"));
    const QString pdf = path(QStringLiteral("balloons.pdf"));
    zarp::testing::TestPrompter prompter;
    platform::PrompterScope scope(prompter);
    prompter.answerPrinter(QStringLiteral("pdf-File")).answerSave(pdf);
    ASSERT_TRUE(view->invoke(u"PrintDialog", MemberKind::Method).toBool());
    QProcess text;
    // The final "-" sends the extracted text to standard output. A number drawn as outlines would
    // look the same on paper but give pdftotext nothing to find.
    text.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("4711")));
}

TEST_F(ViewerView, InvertShowsThePageLightOnDark)
{
    auto paperAtMiddle = [&] {
        // grab() renders the viewport at the time of the call, so the new colours are seen without
        // waiting for a repaint. The paper is expected near 255 normally and near 0 when inverted.
        const QImage shot = widget().viewport()->grab().toImage();
        return qGray(shot.pixel(widget().mapFromScene(document().document().pageRect().center() + QPointF(3, 3))));
    };
    EXPECT_GT(paperAtMiddle(), 200);
    view->invoke(u"Invert", MemberKind::PropertyLet, {Variant(int16_t(0)), Variant(int16_t(1))});
    EXPECT_EQ(view->invoke(u"Invert", MemberKind::PropertyGet, {Variant(int16_t(0))}).toLong(), 1);
    EXPECT_LT(paperAtMiddle(), 50);
}

}  // namespace
}  // namespace zarp::cad::testenv
