// The drawing window's view events on the recording fake viewer: clicks,
// pick rectangles, the zero point, the characteristic lines made from the
// drawing's texts and the free balloon.
#include "reportlib/formats/cad/window/frmCAD.h"

#include "FakeViewer.h"

#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/ui/Prompter.h"
#include "reportlib/formats/cad/dxf/clsDXF.h"
#include "reportlib/formats/cad/iges/clsIGES.h"
#include "reportlib/formats/cad/window/frmCADFreiStempeln.h"
#include "reportlib/formats/cad/window/frmListView.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace zarp::cadimport::picking {
namespace {

using com::Args;
using com::MemberKind;
using foundation::TreeNode;
using test::callLine;
using vb::Variant;

// The cast keeps only 16 bits, so the value has to fit into -32768 to 32767. Buttons, flags and
// indexes go through here; pixel positions and the viewer's object numbers go through int32.
Variant int16(int v) { return Variant(int16_t(v)); }
Variant int32(int32_t v) { return Variant(v); }

/// A reader whose records the test writes as a drawing would give them.
template <class Base>
class RecordReader : public Base {
public:
    RecordReader() : Base(platform::Prompter::installed()) {}
    // The record is filled in the slot that open() hands out and then committed. Records get their
    // index in the order of the put calls, starting at 0, and nodeIndices() reports that same
    // index.
    void put(const clsCADData& d)
    {
        this->m_arrCADData.open() = d;
        this->m_arrCADData.commit();
    }
};
using DxfRecords = RecordReader<clsDXF>;
using IgesRecords = RecordReader<clsIGES>;
/// The DXF reader reports every text level; this one every text upright.
class UprightDxfRecords : public DxfRecords {
public:
    // A quarter turn in radians, whatever record is asked for. It is needed because the rotation
    // stored in a record does not reach the DXF reader's answer.
    double Rotation(const Variant&) const override { return 1.570796; }
};

// Builds one drawing text. QString::number writes a decimal point in every locale, so the reader
// gets "10.25" even in the tests that run with German settings, and 15 significant digits keep
// 10.1 as "10.1".
clsCADData record(double x, double y, const QString& nominal = QStringLiteral("20"), const QString& ot = {}, const QString& ut = {},
                  const QString& unit = {}, const QString& font = {}, double rotation = 0)
{
    clsCADData d;
    d.XKoordinate = QString::number(x, 'g', 15);
    d.YKoordinate = QString::number(y, 'g', 15);
    d.sollwert = nominal;
    d.ot = ot;
    d.ut = ut;
    d.Einheit = unit;
    d.Fontcode = font;
    d.Rotation = rotation;
    // The fixed number comes back as the part behind the first "#" of a picked node's tag, as in
    // "1^^20^^^mm^^^^#77#0#1".
    d.EntityNumber = QStringLiteral("77");
    return d;
}

/// The view is 1000 by 1000 pixels over a page whose extents run from (0, 0)
/// to (100, 100): a pixel (px, py) is the drawing point (px / 10, 100 - py / 10).
constexpr double kPage = 100;
// Drawing Y grows upwards and pixel Y downwards, hence the subtraction: (10, 92) becomes pixel
// (100, 80). Rounding absorbs the floating point error of the multiplication, which a plain cast
// could turn into a neighbouring pixel.
QPoint pixelOf(double x, double y) { return QPoint(qRound(x * 10), qRound((kPage - y) * 10)); }

// Drives a frmCAD through its event handler and compares the tree, the window's fields and the
// calls recorded by the viewer. A test fills a reader, passes it to open(), sends events with
// gesture() or areaDrag() and then reads the results. Both dialogs are replaced by presenters,
// which run the test's onFree or onList and otherwise cancel, so no test waits for a user.
class PickWindow : public testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // The window formats and parses numbers by the default locale. Tests about decimal commas
        // switch to German themselves, and this line puts the next test back on the decimal point.
        QLocale::setDefault(QLocale::c());
        viewer = std::make_unique<test::FakeViewer>();
        viewer->setExtents(0, 0, kPage, kPage);
        // Stands in for the viewer's own conversion from pixels. The 1000 pixels of the view
        // become 100000, which the window maps onto the page extents: pixel 125 gives 12500, an
        // eighth of the page, so 12.5 on the usual page and 1.25 on one that is 10 wide.
        viewer->state.computed[QStringLiteral("SpicerViewCtrl.ConvertMousePointX")] = [](const Args& a) { return Variant(a[0].toDouble() * 100); };
        viewer->state.computed[QStringLiteral("SpicerViewCtrl.ConvertMousePointY")] = [](const Args& a) { return Variant(a[1].toDouble() * 100); };
        // The suggested balloon number is noted before the handler runs, so freeShown tells both
        // how often the dialog came up and with which number. Cancelling by default means that an
        // unexpected dialog adds no node.
        frmCADFreiStempeln::setPresenter([this](frmCADFreiStempeln& d) {
            freeShown << d.m_strStempelNr;
            if (onFree)
                onFree(d);
            else
                d.btnCancel_Click();
        });
        // Works like the free balloon's presenter, but only counts how often the list was shown.
        // The handler has to be set before the click that opens the list.
        frmListView::setPresenter([this](frmListView& l) {
            ++listShown;
            if (onList)
                onList(l);
            else
                l.btnCancel_Click();
        });
    }
    // The order matters. The presenters capture this fixture and must be gone before it is, and
    // the window is released before the viewer it works on. The base class cleans up last, as its
    // SetUp ran first.
    void TearDown() override
    {
        frmCADFreiStempeln::setPresenter({});
        frmListView::setPresenter({});
        window.reset();
        viewer.reset();
        IsolatedTest::TearDown();
    }

    /// The window opened for stamping on a reader, as the imports open it.
    void open(std::shared_ptr<CadReader> r)
    {
        // The fixture shares ownership with the test, whose own pointer keeps the concrete reader
        // type for put() and later queries.
        reader = std::move(r);
        // Each call makes a new window, so a loop over cases starts with an empty tree and cleared
        // flags. The members focus, freeShown and listShown are not reset here.
        window = std::make_shared<frmCAD>(zarp::platform::Prompter::installed());
        window->invoke(u"m_sFilePath", MemberKind::PropertyLet, {Variant(QStringLiteral("/drawings/Welle.dxf"))});
        window->invoke(u"m_strCADDatei", MemberKind::PropertyLet, {Variant(QStringLiteral("Welle.dxf"))});
        window->invoke(u"clsCAD", MemberKind::PropertySet, {Variant(Variant::ObjectRef(reader))});
        // Work comes after the path, the file name and the reader have been set, since it opens
        // the drawing from them.
        window->invoke(u"Work", MemberKind::Method);
        // Connected only after Work, so focus requests made while opening are not counted.
        QObject::connect(window.get(), &frmCAD::treeFocusRequested, [this] { ++focus; });
        // Drops what opening recorded, so the call checks of a test see only what its own events
        // caused.
        viewer->state.calls.clear();
    }
    void event(const QString& name, Args args = {}) { window->SpicerView_ObjectEvent(name, args); }
    // The arguments in the order the window expects: button, a zero, then X and Y in pixels.
    // Button 1 is the left one, 2 the right one, and 0 is used for plain moves.
    static Args mouse(int button, QPoint p) { return {int16(button), int16(0), int32(p.x()), int32(p.y())}; }
    /// A left press and release at `from` and `to`, then the click.
    void gesture(QPoint from, QPoint to, int pressButton = 1, int releaseButton = 1)
    {
        // The Click event carries no position. The window has to work with what it stored at the
        // press and the release, which is why all three are sent in this order and why press and
        // release can have different buttons.
        event(QStringLiteral("MouseDown"), mouse(pressButton, from));
        event(QStringLiteral("MouseUp"), mouse(releaseButton, to));
        event(QStringLiteral("Click"));
    }
    void clickAt(double x, double y) { gesture(pixelOf(x, y), pixelOf(x, y)); }
    /// A zoom rectangle dragged with "read_select" pressed.
    void areaDrag(QPoint from, QPoint to, int pressButton = 1, int releaseButton = 1)
    {
        // The flag and the pressed state of the command are two separate things in the window.
        // Both are set here, as the tests expect both to be cleared after the click.
        window->m_bBereichLesen = true;
        window->command(QStringLiteral("read_select")).value = 1;
        event(QStringLiteral("MouseDown"), mouse(pressButton, from));
        // The zoom event falls between press and release. It is what marks the gesture as a
        // rectangle, so leaving it out would make this a plain gesture().
        event(QStringLiteral("UserZoom"));
        event(QStringLiteral("MouseUp"), mouse(releaseButton, to));
        event(QStringLiteral("Click"));
    }
    void addNode(const QString& position)
    {
        // Adds a characteristic under the given position, which need not be a number. The reader
        // gains a record as well, so Count() rises by one. Clearing the calls afterwards keeps
        // this balloon out of the checks that follow.
        window->invoke(u"AddStempelExtern", MemberKind::Method,
                       {Variant(position + QStringLiteral("^Filler^1^^^mm^Welle.dxf^95^95^")), int16(0)});
        viewer->state.calls.clear();
    }
    QList<TreeNode*> characteristics()
    {
        QList<TreeNode*> out;
        // Tree items are counted from 1 up to and including Count(). The first one is passed over,
        // and the others are kept only if the window regards them as characteristics. The pointers
        // belong to the tree and are good only as long as the window lives.
        for (int i = 2; i <= window->tree().Count(); ++i)
            if (frmCAD::isCharacteristicNode(window->tree().Item(i)))
                out << window->tree().Item(i);
        return out;
    }
    QStringList nodeTexts()
    {
        QStringList out;
        for (TreeNode* n : characteristics())
            out << n->Text();
        return out;
    }
    /// The reader index each characteristic node stands for.
    QStringList nodeIndices()
    {
        QStringList out;
        // For the tag "1^^20^^^mm^^^^#77#0#1" the parts are the line, 77, 0 and 1, so part 2 is
        // the index 0. A tag with fewer parts yields an empty string here instead of failing.
        for (TreeNode* n : characteristics())
            out << n->Tag().split(u'#').value(2);
        return out;
    }
    QStringList drawn() const
    {
        QStringList out;
        for (const QString& c : viewer->state.actions())
            if (c.startsWith(u"MarkCtrl.Place") || c.startsWith(u"MarkCtrl.AddPoint"))
                out << c;
        return out;
    }
    int fits() const
    {
        const Variant three = int16(3);
        // Counts the recorded assignments of 3 to ZoomLevel. The whole line has to match, so an
        // assignment with another value or argument is not counted.
        return int(viewer->state.actions().count(callLine(QStringLiteral("SpicerViewCtrl.ZoomLevel"), false, {int16(0)}, &three)));
    }

    std::unique_ptr<test::FakeViewer> viewer;
    std::shared_ptr<frmCAD> window;
    std::shared_ptr<CadReader> reader;
    // Runs on across repeated open() calls. Tests therefore take the value before an event and
    // compare the difference.
    int focus = 0;
    QStringList freeShown;
    std::function<void(frmCADFreiStempeln&)> onFree;
    int listShown = 0;
    std::function<void(frmListView&)> onList;
};

// --- view events -----------------------------------------------------------------------------

TEST_F(PickWindow, ViewOnlyIgnoresClicksDragsAndMoves)
{
    reader = std::make_shared<DxfRecords>();
    static_cast<DxfRecords&>(*reader).put(record(10, 20));
    window = std::make_shared<frmCAD>(zarp::platform::Prompter::installed());
    // Puts the window into its view-only mode and has to come before Work. The test does its own
    // opening because open() has no such switch.
    window->invoke(u"bCADVollBild", MemberKind::PropertyLet, {Variant(true)});
    window->invoke(u"m_sFilePath", MemberKind::PropertyLet, {Variant(QStringLiteral("/drawings/Welle_stempel_1.smf"))});
    window->invoke(u"clsCAD", MemberKind::PropertySet, {Variant(Variant::ObjectRef(reader))});
    window->invoke(u"Work", MemberKind::Method);
    QObject::connect(window.get(), &frmCAD::treeFocusRequested, [this] { ++focus; });
    // With the zero point mode on, a normal window would follow the pointer with its coordinates.
    // That gives the move below something to suppress.
    window->m_bNullpunktWahl = true;
    viewer->state.calls.clear();

    // Both gestures aim at the text: the click lands on (10, 20), and the rectangle from (5, 25)
    // to (15, 15) encloses it. In a window opened for stamping they could pick it.
    clickAt(10, 20);
    areaDrag(pixelOf(5, 25), pixelOf(15, 15));
    event(QStringLiteral("MouseMove"), mouse(0, pixelOf(10, 20)));
    EXPECT_EQ(window->m_lStartX, 0);
    EXPECT_EQ(window->m_lMausX, 0);
    EXPECT_FALSE(window->m_bBereichGezogen);
    EXPECT_EQ(window->lblX, u"0");
    EXPECT_EQ(window->m_iMausZeiger, 0);
    EXPECT_TRUE(viewer->state.calls.isEmpty()) << viewer->state.calls.join(u'\n').toStdString();
    EXPECT_EQ(focus, 0);
    EXPECT_TRUE(freeShown.isEmpty());
}

TEST_F(PickWindow, ClicksReadWherePressAndReleaseShareTheirX)
{
    // Pixel (100, 80) is the drawing point (10, 92), pixel (101, 50) the point (10.1, 95).
    const struct {
        const char* name;
        QPoint press, release;
        int pressButton;
        bool picked;
        bool clickFocus;
    } cases[] = {
        {"press and release on the text", QPoint(100, 80), QPoint(100, 80), 1, true, true},
        {"a vertical move reads at the release", QPoint(100, 50), QPoint(100, 80), 1, true, true},
        {"one pixel to the right reads nothing", QPoint(100, 50), QPoint(101, 50), 1, false, false},
        {"right press, left release reads nothing", QPoint(100, 80), QPoint(100, 80), 2, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two texts tell press and release apart. In the second case the press at (10, 95) is
        // next to text 1 and the release at (10, 92) is on text 0, so index 0 proves that the
        // release counted.
        auto r = std::make_shared<DxfRecords>();
        r->put(record(10, 92));
        r->put(record(10.1, 95));
        open(r);
        freeShown.clear();
        event(QStringLiteral("MouseDown"), mouse(c.pressButton, c.press));
        event(QStringLiteral("MouseUp"), mouse(1, c.release));
        // Taken after the release, so that only the focus request made by the click itself is
        // measured.
        const int before = focus;
        event(QStringLiteral("Click"));
        EXPECT_EQ(nodeIndices(), c.picked ? QStringList{QStringLiteral("0")} : QStringList());
        EXPECT_EQ(focus - before > 0, c.clickFocus);
        // A gesture that reads nothing must not end in the free balloon either. That dialog is for
        // a reading that found no text, not for a click that was ignored.
        EXPECT_TRUE(freeShown.isEmpty());
        if (c.picked) {
            // The viewer was asked to convert the release pixel; the press pixel may differ in Y.
            EXPECT_TRUE(viewer->state.of(QStringLiteral("SpicerViewCtrl.ConvertMousePointX"))
                            .contains(callLine(QStringLiteral("SpicerViewCtrl.ConvertMousePointX"), false,
                                               {int32(c.release.x()), int32(c.release.y()), int16(0)})));
        }
    }
}

TEST_F(PickWindow, AnAreaReachingPastTheOriginEndsAtOnePointTwo)
{
    auto r = std::make_shared<DxfRecords>();
    r->put(record(1, 5));
    r->put(record(1.3, 5));
    r->put(record(1, 1));
    open(r);
    // Sets by hand what a drag with "read_select" leaves behind, so that the direct call below is
    // treated as a rectangle and not as a point.
    window->m_bBereichLesen = window->m_bBereichGezogen = true;
    // The right end -1 and the lower end 0 both become 1.2. The text at (1, 5) lies inside, (1.3,
    // 5) is beyond the right end, and (1, 1) is below the lower one.
    window->LeseCADBereich(-5, 10, -1, 0);
    EXPECT_EQ(nodeIndices(), QStringList{QStringLiteral("0")});
}

TEST_F(PickWindow, TheFourDragDirectionsPickTheSameRectangle)
{
    // The rectangle runs from (20, 30) to (60, 70); a text on its left edge counts.
    const QPoint upperLeft = pixelOf(20, 70), lowerRight = pixelOf(60, 30), upperRight = pixelOf(60, 70), lowerLeft = pixelOf(20, 30);
    const struct {
        const char* name;
        QPoint from, to;
    } cases[] = {{"upper left to lower right", upperLeft, lowerRight},
                 {"lower right to upper left", lowerRight, upperLeft},
                 {"lower left to upper right", lowerLeft, upperRight},
                 {"upper right to lower left", upperRight, lowerLeft}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = std::make_shared<DxfRecords>();
        // Index 0 is well inside, 1 is to the right, 2 lies on the left edge at X 20, and 3 is
        // above the top at 70. The result has to be 0 and 2, whichever corner the drag started
        // from.
        r->put(record(40, 50));
        r->put(record(80, 50));
        r->put(record(20, 40));
        r->put(record(40, 75));
        open(r);
        addNode(QStringLiteral("1"));
        addNode(QStringLiteral("2"));
        areaDrag(c.from, c.to);
        // The first two nodes are the ones added beforehand, so mid(2) leaves those from the drag.
        EXPECT_EQ(nodeIndices().mid(2), (QStringList{QStringLiteral("0"), QStringLiteral("2")}));
        // In reader order, numbered on from the tree's nodes.
        EXPECT_EQ(nodeTexts().mid(2), (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
        // Two added nodes plus two picked ones.
        EXPECT_EQ(window->lblAnzahl, 4);
        EXPECT_EQ(fits(), 1);
        EXPECT_EQ(window->command(QStringLiteral("read_select")).value, 0);
        EXPECT_FALSE(window->m_bBereichLesen);
        EXPECT_FALSE(window->m_bBereichGezogen);
        EXPECT_TRUE(freeShown.isEmpty());
    }
}

TEST_F(PickWindow, RectanglesWithoutTwoCornersPickNothingButFitAndRelease)
{
    const struct {
        const char* name;
        QPoint from, to;
        int pressButton, releaseButton;
        QStringList freeBalloon;
    } cases[] = {
        {"release at the press's height", pixelOf(20, 50), pixelOf(60, 50), 1, 1, {}},
        // Then the click reads at the release point, where there is no text.
        {"release at the press's X", pixelOf(40, 70), pixelOf(40, 30), 1, 1, {QStringLiteral("1")}},
        // The right press leaves the start at pixel (-1, -1): no corner the
        // user dragged from, so nothing up to the page's corner is taken.
        {"right press, left release", pixelOf(20, 70), pixelOf(60, 30), 2, 1, {}},
        {"left press, right release", pixelOf(20, 70), pixelOf(60, 30), 1, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freeShown.clear();
        auto r = std::make_shared<DxfRecords>();
        // The text at (40, 50) would be taken by a complete rectangle, and the level drag even
        // runs right through it. The ones at (10, 95) and (90, 5) lie near opposite page corners
        // and would show up if a missing corner were filled in with a page corner.
        r->put(record(40, 50));
        r->put(record(10, 95));
        r->put(record(90, 5));
        open(r);
        areaDrag(c.from, c.to, c.pressButton, c.releaseButton);
        EXPECT_TRUE(characteristics().isEmpty()) << nodeIndices().join(u' ').toStdString();
        EXPECT_EQ(freeShown, c.freeBalloon);
        // The view is fitted and the command released although nothing was read. Otherwise the
        // window would stay in its reading mode after a failed drag.
        EXPECT_EQ(fits(), 1);
        EXPECT_EQ(window->command(QStringLiteral("read_select")).value, 0);
        EXPECT_FALSE(window->m_bBereichLesen);
        EXPECT_FALSE(window->m_bBereichGezogen);
    }
}

TEST_F(PickWindow, AZoomRectangleArmsThePickOnlyWithReadSelect)
{
    auto r = std::make_shared<DxfRecords>();
    r->put(record(40, 50));
    open(r);
    // Without read_select a zoom rectangle is only remembered.
    event(QStringLiteral("MouseDown"), mouse(1, pixelOf(20, 70)));
    // The text at (40, 50) is inside this rectangle, so an empty tree shows that it was not read.
    // Press and release also differ in X, which keeps the click from reading a single point.
    event(QStringLiteral("UserZoom"));
    event(QStringLiteral("MouseUp"), mouse(1, pixelOf(60, 30)));
    event(QStringLiteral("Click"));
    EXPECT_TRUE(characteristics().isEmpty());
    EXPECT_TRUE(window->m_bBereichGezogen);
    EXPECT_EQ(fits(), 0);
}

TEST_F(PickWindow, PointerMovesShowTheCrosshairAndInZeroPointModeTheDrawingPoint)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // On this smaller page pixelOf() does not apply, so the moves use raw pixels. Pixel (125, 500)
    // is the point (1.25, 5), since 500 pixels down is half the height.
    viewer->setExtents(0, 0, 10, 10);
    open(std::make_shared<DxfRecords>());
    const int before = focus;
    event(QStringLiteral("MouseMove"), mouse(0, QPoint(125, 500)));
    // Outside the zero point mode a move changes the pointer shape and requests the focus, but
    // leaves the stored position and the labels alone.
    EXPECT_EQ(window->m_iMausZeiger, 29);
    EXPECT_EQ(window->lblX, u"0");
    EXPECT_EQ(window->m_lMausX, 0);
    window->m_bNullpunktWahl = true;
    event(QStringLiteral("MouseMove"), mouse(0, QPoint(125, 500)));
    EXPECT_EQ(window->m_lMausX, 125);
    EXPECT_EQ(window->lblX, u"1,25");
    EXPECT_EQ(window->lblY, u"5");
    EXPECT_EQ(focus - before, 2);
}

// --- zero point ------------------------------------------------------------------------------

class ZeroPoint : public PickWindow {
protected:
    void arm()
    {
        // The menu command shows a message, so its answer has to be prepared before the call. The
        // prompter lives only for this function and is not there for later messages.
        testing::TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Click a characteristic"));
        window->mnu_nullpunkt_Click();
    }
    /// Ticks the row whose characteristic is `nominal` and accepts.
    static void choose(frmListView& l, const QString& nominal)
    {
        // The row is looked up by its text because the list is sorted and need not follow the
        // reader. Rows are stored from 0 but ticked from 1, hence the added 1. If no row matches,
        // OK is pressed without a choice.
        for (size_t i = 0; i < l.ListView1.rows.size(); ++i)
            if (l.ListView1.rows[i].subItem(1) == nominal)
                l.ListView1_ItemCheck(int(i) + 1);
        l.btnOK_Click();
    }
    QStringList markers() const
    {
        QStringList out;
        // Marker circles have 103 as their first argument, balloons 102. The "&" is how a recorded
        // call writes a 32-bit integer, and it also ends the number.
        for (const QString& c : viewer->state.actions())
            if (c.startsWith(u"MarkCtrl.PlaceCircle(103&"))
                out << c;
        return out;
    }
    static QString marker(int32_t n, double x, double y)
    {
        // Converts drawing units by 25.4 and measures Y from the top of the page. The point (35,
        // 45) gives X = 35 / 25.4 and Y = 55 / 25.4. A point above the page, such as Y 105, gives
        // a negative value.
        const double X = x / 25.4, Y = (kPage - y) / 25.4;
        return callLine(QStringLiteral("MarkCtrl.PlaceCircle"), false,
                        {int32(103), int32(20), int32(n), int32(0), Variant(X), Variant(Y), Variant(X - 0.05), Variant(0.1), int16(5),
                         int32(8388608), int32(0), int16(3), int16(1)});
    }
};

TEST_F(ZeroPoint, ChoosingTheClickedCharacteristicMovesTheZeroPoint)
{
    auto r = std::make_shared<DxfRecords>();
    r->put(record(10, 20, QStringLiteral("B")));
    r->put(record(70, 80, QStringLiteral("A")));
    open(r);
    arm();
    QStringList seenWhileOpen;
    // Runs while the list is open. The copy of the calls taken first shows what had already
    // happened by then. A failing ASSERT leaves only this lambda, without a choice, and the test
    // goes on after the click.
    onList = [&](frmListView& l) {
        seenWhileOpen = viewer->state.actions();
        EXPECT_TRUE(l.ListView1.reportView);
        ASSERT_EQ(l.ListView1.columns.size(), 4u);
        EXPECT_EQ(l.ListView1.columns[1].text, u"Characteristic");
        EXPECT_EQ(l.ListView1.columns[2].text, u"X-Coordinate");
        EXPECT_EQ(l.ListView1.columns[3].text, u"Y-Coordinate");
        EXPECT_EQ(l.ListView1.columns[0].width, 350);
        EXPECT_EQ(l.ListView1.columns[3].width, 1850);
        EXPECT_EQ(l.ListView1.columns[3].alignment, Qt::AlignHCenter);
        // Sorted by the characteristic.
        ASSERT_EQ(l.ListView1.rows.size(), 2u);
        EXPECT_EQ(l.ListView1.rows[0].subItems, (QStringList{QStringLiteral("A"), QStringLiteral("70"), QStringLiteral("80")}));
        EXPECT_EQ(l.ListView1.rows[1].subItems, (QStringList{QStringLiteral("B"), QStringLiteral("10"), QStringLiteral("20")}));
        choose(l, QStringLiteral("B"));
    };
    const int before = focus;
    clickAt(35, 45);
    EXPECT_EQ(listShown, 1);
    // The markers went away before the list opened.
    EXPECT_TRUE(seenWhileOpen.contains(QStringLiteral("MarkCtrl.DeleteSelectedObjects()")));
    // The zero point is the clicked point minus the chosen text: 35 - 10 = 25 and 45 - 20 = 25.
    // Choosing A instead would give -35 and -35.
    EXPECT_DOUBLE_EQ(window->m_dBotLeftXKoordinate, 25);
    EXPECT_DOUBLE_EQ(window->m_dBotLeftYKoordinate, 25);
    EXPECT_EQ(window->lblX, u"25");
    EXPECT_EQ(window->lblY, u"25");
    EXPECT_FALSE(window->m_bNullpunktWahl);
    // Each text is shifted by the new zero point, (10, 20) to (35, 45) and (70, 80) to (95, 105).
    // The calls reach back to before arm(), so the check also shows that the markers were drawn
    // just once, after the choice.
    EXPECT_EQ(markers(), (QStringList{marker(10002, 35, 45), marker(10003, 95, 105)}));
    // The click was used up by the zero point: it neither picks a text nor offers a free balloon.
    EXPECT_TRUE(characteristics().isEmpty());
    EXPECT_TRUE(freeShown.isEmpty());
    EXPECT_EQ(focus - before, 3);
}

TEST_F(ZeroPoint, TheListReadsAndWritesNumbersInTheUsersFormat)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto r = std::make_shared<DxfRecords>();
    r->put(record(10.25, 20.5, QStringLiteral("A")));
    open(r);
    arm();
    onList = [&](frmListView& l) {
        EXPECT_EQ(l.ListView1.rows.at(0).subItems, (QStringList{QStringLiteral("A"), QStringLiteral("10,25"), QStringLiteral("20,5")}));
        choose(l, QStringLiteral("A"));
    };
    clickAt(35, 45);
    // The coordinates pass through the list as "10,25" and "20,5". Only if the comma is read back
    // properly do 35 - 10.25 and 45 - 20.5 give 24.75 and 24.5.
    EXPECT_DOUBLE_EQ(window->m_dBotLeftXKoordinate, 24.75);
    EXPECT_DOUBLE_EQ(window->m_dBotLeftYKoordinate, 24.5);
    EXPECT_EQ(window->lblX, u"24,75");
    EXPECT_EQ(window->lblY, u"24,5");
}

TEST_F(ZeroPoint, SortingAfterTickingKeepsTheChoiceWithItsRow)
{
    auto r = std::make_shared<DxfRecords>();
    r->put(record(10, 20, QStringLiteral("A")));
    r->put(record(30, 15, QStringLiteral("B")));
    open(r);
    arm();
    onList = [&](frmListView& l) {
        l.ListView1_ItemCheck(1);  // A
        // After sorting, B is in row 1, where A was ticked. If the choice stuck to the row number,
        // the zero point would be (35 - 30, 45 - 15) = (5, 30) instead of (25, 25).
        l.ListView1_ColumnClick(4);  // by Y: B ("15") comes first
        l.btnOK_Click();
    };
    clickAt(35, 45);
    EXPECT_DOUBLE_EQ(window->m_dBotLeftXKoordinate, 25);
    EXPECT_DOUBLE_EQ(window->m_dBotLeftYKoordinate, 25);
}

TEST_F(ZeroPoint, CancelKeepsTheZeroPointAndDrawsTheMarkersAgain)
{
    auto r = std::make_shared<DxfRecords>();
    r->put(record(10, 20, QStringLiteral("A")));
    open(r);
    // A zero point other than the origin is set directly, so that keeping it can be told from
    // resetting it to 0.
    window->m_dBotLeftXKoordinate = 1;
    window->m_dBotLeftYKoordinate = 2;
    window->lblX = QStringLiteral("1");
    window->lblY = QStringLiteral("2");
    arm();
    onList = [&](frmListView& l) {
        // A row is ticked on purpose before cancelling, as the tick alone must not change
        // anything.
        l.ListView1_ItemCheck(1);
        l.btnCancel_Click();
    };
    event(QStringLiteral("MouseDown"), mouse(1, pixelOf(35, 45)));
    event(QStringLiteral("MouseUp"), mouse(1, pixelOf(35, 45)));
    // Press and release are sent separately so that the focus is compared around the click alone.
    // Cancelling must not request it.
    const int before = focus;
    event(QStringLiteral("Click"));
    EXPECT_EQ(focus, before);
    EXPECT_DOUBLE_EQ(window->m_dBotLeftXKoordinate, 1);
    EXPECT_DOUBLE_EQ(window->m_dBotLeftYKoordinate, 2);
    EXPECT_EQ(window->lblX, u"1");
    EXPECT_EQ(window->lblY, u"2");
    EXPECT_FALSE(window->m_bNullpunktWahl);
    // The marker is drawn at the old zero point: (10 + 1, 20 + 2) = (11, 22).
    EXPECT_EQ(markers(), QStringList{marker(10001, 11, 22)});
}

TEST_F(ZeroPoint, ClosingTheListWithoutAChoiceRedrawsTheMarkersAtTheOldZeroPoint)
{
    auto r = std::make_shared<DxfRecords>();
    r->put(record(10, 20, QStringLiteral("A")));
    open(r);
    arm();
    // Neither button handler runs, so the window finds no choice and no cancel. The zero point
    // stays, but the focus count is the one of an accepted choice.
    onList = [](frmListView&) {};  // the window's close box
    const int before = focus;
    clickAt(35, 45);
    EXPECT_EQ(focus - before, 3);
    EXPECT_DOUBLE_EQ(window->m_dBotLeftXKoordinate, 0);
    EXPECT_FALSE(window->m_bNullpunktWahl);
    EXPECT_EQ(markers(), QStringList{marker(10001, 10, 20)});
}

// --- reading picked characteristics ----------------------------------------------------------

TEST_F(PickWindow, APointPickTakesTextsWithinItsBox)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        const char* name;
        bool iges;
        double rotation;
        double x, y;
        bool taken;
    } cases[] = {
        {"DXF, half a unit right", false, 0, 10.5, 20, true},
        {"DXF, 1.3 right", false, 0, 11.3, 20, false},
        {"DXF, half a unit below", false, 0, 10, 19.5, true},
        {"IGES upright, left and above", true, 1.570796, 9.5, 20.5, true},
        {"IGES upright, right and above", true, 1.570796, 10.5, 20.5, false},
        {"IGES upright, left and below", true, 1.570796, 9.5, 19.5, false},
        {"DXF upright", false, 1.570796, 10, 20.5, false},
        {"IGES level, right", true, 0, 10.5, 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is at (10, 20) in every case. Level texts take a point half a unit to the right
        // or below, but not 1.3 to the right. Upright IGES texts take a point to the left and
        // above. The upright DXF case expects no pick half a unit above.
        clsCADData d = record(10, 20, QStringLiteral("20"), {}, {}, QStringLiteral("mm"), {}, c.rotation);
        if (c.iges) {
            auto r = std::make_shared<IgesRecords>();
            r->put(d);
            open(r);
        } else if (c.rotation != 0) {
            auto r = std::make_shared<UprightDxfRecords>();
            r->put(d);
            open(r);
        } else {
            auto r = std::make_shared<DxfRecords>();
            r->put(d);
            open(r);
        }
        freeShown.clear();
        // Zero for both end coordinates asks for a single point. Calling the method directly
        // avoids the rounding to pixels that a click would bring.
        window->LeseCADBereich(c.x, c.y, 0, 0);
        // Exactly one of the two happens: the text becomes a node, or the free balloon is offered.
        EXPECT_EQ(characteristics().size(), c.taken ? 1 : 0);
        EXPECT_EQ(freeShown.size(), c.taken ? 0 : 1);
    }
}

TEST_F(PickWindow, ATakenTextGetsNodeBalloonAndSelection)
{
    auto r = std::make_shared<IgesRecords>();
    r->put(record(30, 20, QStringLiteral("20"), {}, {}, QStringLiteral("mm"), {}, 1.570796));
    open(r);
    window->m_dBotLeftXKoordinate = 2;
    window->m_dBotLeftYKoordinate = 3;
    // With the zero point at (2, 3) the text appears at (32, 23). The click is half a unit left of
    // that and half a unit above, which is inside the box of an upright text.
    clickAt(31.5, 23.5);
    ASSERT_EQ(characteristics().size(), 1);
    TreeNode* n = characteristics()[0];
    EXPECT_EQ(n->Text(), u"1");
    // Before the first "#" stands the line with position 1, nominal 20 and unit mm. Behind it come
    // the entity number 77 and the reader index 0.
    EXPECT_EQ(n->Tag(), u"1^^20^^^mm^^^^#77#0#1");
    EXPECT_TRUE(n->Selected());
    EXPECT_EQ(window->lblAnzahl, 1);
    // Upright: 10 left of the text, 10 above, at the zero point.
    const double X = (30 - 10 + 2) / 25.4, Y = (kPage - (20 + 10 + 3)) / 25.4;
    EXPECT_EQ(viewer->state.of(QStringLiteral("MarkCtrl.PlaceCircle")).value(0),
              callLine(QStringLiteral("MarkCtrl.PlaceCircle"), false,
                       {int32(102), int32(20), int32(2), int32(0), Variant(X), Variant(Y), Variant(X - 0.15), Variant(0.1), int16(5), int32(255),
                        int32(0), int16(1), int16(2)}));
    // The node is highlighted without moving the view.
    EXPECT_TRUE(viewer->state.of(QStringLiteral("SpicerViewCtrl.VisiblePageAreaX1")).isEmpty());

    // The same text again: no second node and no second balloon; the free balloon is offered.
    viewer->state.calls.clear();
    clickAt(11.5, 23.5);
    EXPECT_EQ(characteristics().size(), 1);
    EXPECT_TRUE(viewer->state.of(QStringLiteral("MarkCtrl.PlaceCircle")).isEmpty());
    EXPECT_EQ(freeShown, QStringList{QStringLiteral("2")});
}

TEST_F(PickWindow, BalloonNumbersFollowTheLargestNumberInTheTree)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        const char* name;
        QStringList nodes;
        QStringList expected;
    } cases[] = {
        {"nodes 1, 2 and 7", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("7")}, {QStringLiteral("8")}},
        {"nodes 1 and 2", {QStringLiteral("1"), QStringLiteral("2")}, {QStringLiteral("3")}},
        {"a text node does not count", {QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("2")}, {QStringLiteral("4")}},
        {"large number first", {QStringLiteral("9"), QStringLiteral("1")}, {QStringLiteral("10")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = std::make_shared<DxfRecords>();
        r->put(record(10, 20));
        open(r);
        for (const QString& n : c.nodes)
            addNode(n);
        // With the nodes 9 and 1 the new number is 10, so neither the last node nor their count
        // decides. With 1, 2 and 7 it is 8, and the gap from 3 to 6 is not filled.
        clickAt(10, 20);
        EXPECT_EQ(nodeTexts().mid(c.nodes.size()), c.expected);
    }
}

TEST_F(PickWindow, DrawingTextsBecomeCharacteristicLines)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString deg = QStringLiteral("°");
    const struct {
        const char* name;
        bool iges;
        const char16_t* nominal;
        const char16_t* font;
        const char16_t* ot;
        const char16_t* ut;
        const char16_t* unit;
        // The expected line, with the fields position, description, nominal value, upper and lower
        // tolerance and unit separated by "^". Decimal commas become points, and "M 8" splits at
        // the blank into M and 8, while "M8" stays a description. The marks "^" and "#" are taken
        // out of texts, as they separate the fields of a line and the parts of a tag.
        QString line;
    } cases[] = {
        {"number with a comma", false, u"25,4", u"", u"0,1", u"-0,1", u"", QStringLiteral("5^^25.4^0.1^-0.1^mm^^^^")},
        {"number in parentheses", false, u"(25)", u"", u"0.1", u"-0.1", u"", QStringLiteral("5^^25^0.1^-0.1^mm^^^^")},
        {"thread", false, u"M 8", u"", u"0.1", u"-0.1", u"", QStringLiteral("5^M^8^0.1^-0.1^mm^^^^")},
        {"radius without tolerances", false, u"R 5", u"", u"", u"", u"", QStringLiteral("5^R^5^^^^^^^")},
        {"thread without a blank stays one text", false, u"M8", u"", u"", u"", u"", QStringLiteral("5^M8^^^^^^^^")},
        {"diameter in font 1001", true, u"n 12", u"1001", u"", u"", u"mm", QStringLiteral("5^ø^12^^^mm^^^^")},
        {"diameter with a comma", true, u"n12,5", u"1", u"0,1", u"", u"mm", QStringLiteral("5^ø^12.5^0.1^^mm^^^^")},
        {"n in a text", true, u"n Nut~", u"1003", u"", u"", u"mm", QStringLiteral("5^n Nut°^^^^^^^^")},
        {"angle in font 1003", true, u"30~", u"1003", u"", u"", u"mm", QStringLiteral("5^^30^^^") + deg + QStringLiteral("^^^^")},
        {"angle text in font 1003 with tolerances", true, u"ca,30~x", u"1003", u"1", u"", u"mm",
         QStringLiteral("5^ca.30") + deg + QStringLiteral("x^^1^^mm^^^^")},
        {"DXF angle", false, u"45%%d", u"", u"", u"", u"", QStringLiteral("5^^45^^^") + deg + QStringLiteral("^^^^")},
        {"DXF angle text", false, u"ca %%d", u"", u"", u"", u"", QStringLiteral("5^ca ") + deg + QStringLiteral("^^^^^^^^")},
        {"separators removed", false, u"A#B^C", u"", u"", u"", u"", QStringLiteral("5^ABC^^^^^^^^")},
        {"own unit before the drawing's", false, u"7", u"", u"", u"", u"inch", QStringLiteral("5^^7^^^inch^^^^")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const clsCADData d = record(10, 20, QString::fromUtf16(c.nominal), QString::fromUtf16(c.ot), QString::fromUtf16(c.ut),
                                    QString::fromUtf16(c.unit), QString::fromUtf16(c.font));
        if (c.iges) {
            auto r = std::make_shared<IgesRecords>();
            r->put(d);
            open(r);
        } else {
            auto r = std::make_shared<DxfRecords>();
            r->put(d);
            open(r);
        }
        // The node 4 makes the picked text number 5, with which each expected line begins.
        addNode(QStringLiteral("4"));
        clickAt(10, 20);
        ASSERT_EQ(characteristics().size(), 2);
        // Compares only the part before the first "#", leaving out the entity number and the
        // reader index. The standard strings make a failure readable in the test output.
        EXPECT_EQ(characteristics()[1]->Tag().split(u'#').value(0).toStdString(), c.line.toStdString());
    }
}

// --- free balloon ----------------------------------------------------------------------------

TEST_F(PickWindow, AnEmptyAreaOffersAFreeBalloonAndCancelChangesNothing)
{
    auto r = std::make_shared<DxfRecords>();
    r->put(record(90, 90));
    open(r);
    addNode(QStringLiteral("1"));
    const int nodes = window->tree().Count();
    // The rectangle runs from (20, 30) to (60, 70), and the only text is at (90, 90). The
    // presenter cancels, as the test sets no onFree.
    areaDrag(pixelOf(20, 70), pixelOf(60, 30));
    EXPECT_EQ(freeShown, QStringList{QStringLiteral("2")});
    EXPECT_EQ(window->tree().Count(), nodes);
    // The text put in and the record of the added node. A cancelled balloon must not leave a third
    // one behind.
    EXPECT_EQ(reader->Count(), 2);
    EXPECT_TRUE(drawn().isEmpty());
    EXPECT_EQ(window->lblAnzahl, 1);
}

TEST_F(PickWindow, AFreeBalloonKeepsItsTypedTextsInTheirFields)
{
    auto r = std::make_shared<DxfRecords>();
    open(r);
    // Fills in the dialog like a user. The typed number 5 replaces the suggested 1, and three of
    // the texts contain the separators "^" or "#" to show that they are removed before the line is
    // put together.
    onFree = [](frmCADFreiStempeln& d) {
        d.txtStempelNr = QStringLiteral("5");
        d.txtMerkBez = QStringLiteral("a^b#c");
        d.txtSollwert = QStringLiteral("12.5");
        d.txtOT = QStringLiteral("0.1");
        d.txtUT = QStringLiteral("-0^.1");
        d.txtEinheit = QStringLiteral("m#m");
        d.btnOK_Click();
    };
    window->LeseCADBereich(20.25, 70, 60, 30);
    ASSERT_EQ(freeShown, QStringList{QStringLiteral("1")});
    ASSERT_EQ(characteristics().size(), 1);
    TreeNode* n = characteristics()[0];
    EXPECT_EQ(n->Text(), u"5");
    EXPECT_EQ(n->Tag(), u"5^abc^12.5^0.1^-0.1^mm^^^^#1#0#1");
    // The reader was empty, so this record comes from the free balloon. It is stored under index
    // 0, the third part of the node's tag.
    ASSERT_EQ(r->Count(), 1);
    EXPECT_EQ(r->merkbez(int16(0)), u"abc");
    EXPECT_EQ(r->Einheit(int16(0)), u"mm");
    EXPECT_EQ(r->Zeichnung(int16(0)), u"Welle.dxf");
    // The record takes the left and upper edge of the rectangle, 20.25 and 70, as its position.
    // The balloon is placed 5 further left and 10 higher, at (15.25, 80).
    EXPECT_EQ(r->XKoordinate(int16(0)), u"20.25");
    EXPECT_EQ(r->YKoordinate(int16(0)), u"70");
    // The balloon sits at the rectangle's upper left corner.
    const double X = (20.25 - 5) / 25.4, Y = (kPage - 80) / 25.4;
    EXPECT_EQ(viewer->state.of(QStringLiteral("MarkCtrl.PlaceCircle")).value(0),
              callLine(QStringLiteral("MarkCtrl.PlaceCircle"), false,
                       {int32(102), int32(20), int32(2), int32(0), Variant(X), Variant(Y), Variant(X - 0.15), Variant(0.1), int16(5), int32(255),
                        int32(0), int16(1), int16(2)}));
}

TEST_F(PickWindow, AFreeBalloonNumberThatIsNoNumberIsItsText)
{
    auto r = std::make_shared<DxfRecords>();
    open(r);
    addNode(QStringLiteral("1"));
    onFree = [](frmCADFreiStempeln& d) {
        // The suggestion is 2, but the typed text wins, although it could not serve as a number.
        d.txtStempelNr = QStringLiteral("A1");
        d.txtSollwert = QStringLiteral("3");
        d.btnOK_Click();
    };
    clickAt(40, 50);
    ASSERT_EQ(freeShown, QStringList{QStringLiteral("2")});
    EXPECT_EQ(nodeTexts(), (QStringList{QStringLiteral("1"), QStringLiteral("A1")}));
    EXPECT_EQ(r->Count(), 2);
    const QStringList texts = viewer->state.of(QStringLiteral("MarkCtrl.PlaceText"));
    // The added node's calls were cleared, so the one text drawn belongs to the new balloon. The
    // quotes in the check below make sure that the whole text is A1.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("\"A1\""))) << texts[0].toStdString();
    EXPECT_EQ(window->lblAnzahl, 2);
}

}  // namespace
}  // namespace zarp::cadimport::picking
