/*
 * Drives the CAD window on a fake viewer that records each control call as a line of text, and
 * compares those lines, the tree and the window's fields with what is expected. A test usually
 * calls startStamping, which hands over a reader, runs Work and clears the record, then adds
 * characteristics or runs commands. Each balloon takes three consecutive object numbers, and its
 * node's tag keeps the first, which ties tree, drawing and reader together. Drawing positions are
 * in millimetres from the bottom left, while the calls use inches from the top left of the
 * extents. The later tests save the stamped drawing to real files in a test folder.
 */
#include "reportlib/formats/cad/window/frmCAD.h"
#include "reportlib/foundation/LibraryPaths.h"

#include "FakeViewer.h"

#include "platform/registry/Installation.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/ui/Prompter.h"
#include "reportlib/formats/cad/dxf/clsDXF.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace zarp::cadimport {
namespace {

using com::Args;
using com::MemberKind;
using foundation::TreeNode;
using test::callLine;
using vb::Variant;

// The recorded form of a property assignment: the target, its index arguments and the assigned
// value.
QString letLine(const QString& target, const Args& args, const Variant& value) { return callLine(target, false, args, &value); }

// These helpers fix the type as well as the number. The recorded text marks it, % for Integer, &
// for Long and # for Double, so an expected 3 of the wrong width does not match.
Variant I(int v) { return Variant(int16_t(v)); }
Variant L(int32_t v) { return Variant(v); }
Variant D(double v) { return Variant(v); }
Variant S(const QString& v) { return Variant(v); }

/// A reader that reports every text turned upright.
class UprightReader : public clsDXF {
public:
    UprightReader() : clsDXF(platform::Prompter::installed()) {}
    // The index is ignored, so a test can add records in the usual way and have them all treated
    // as upright.
    double Rotation(const Variant&) const override { return 1.570796; }
};

class Host : public CadWindowHost {
public:
    QString folder;
    bool inverse = false;
    // Counted rather than flagged, so a second notification for one closing would show.
    int closed = 0;
    QString stampFolder() const override { return folder; }
    bool viewInverse() const override { return inverse; }
    void viewerClosed() override { ++closed; }
};

/// A stamping window on the fake viewer, reached by member name as the
/// imports reach it, with a DXF reader and the extents of the test.
class CadWindow : public testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // The C locale makes the point the decimal sign; tests that need German set it themselves.
        QLocale::setDefault(QLocale::c());
        viewer = std::make_unique<test::FakeViewer>();
        window = std::make_shared<frmCAD>(zarp::platform::Prompter::installed());
        window->setHost(&host);
    }
    void TearDown() override
    {
        // The window lets go of its controls while the fake viewer still exists.
        window.reset();
        viewer.reset();
        IsolatedTest::TearDown();
    }

    /// Sets the variables by name and runs Work, as the imports do.
    void startStamping(std::shared_ptr<clsDXF> r = std::make_shared<clsDXF>(zarp::platform::Prompter::installed()))
    {
        // Kept in the fixture so that tests can look at the records the window works on.
        reader = r;
        put(u"m_sFilePath", S(QStringLiteral("/drawings/Welle.dxf")));
        // The reader and the file path have to be in place before Work, which opens the file and
        // draws the reader's markers.
        window->invoke(u"clsCAD", MemberKind::PropertySet, {Variant(Variant::ObjectRef(reader))});
        window->invoke(u"Work", MemberKind::Method);
        // Drops the calls made while opening, so a test sees just what its own steps cause.
        viewer->state.calls.clear();
    }
    void put(const char16_t* name, const Variant& v) { window->invoke(QStringView(name), MemberKind::PropertyLet, {v}); }
    Variant get(const char16_t* name) { return window->invoke(QStringView(name), MemberKind::PropertyGet); }
    void add(const QString& line, int mode = 0) { window->invoke(u"AddStempelExtern", MemberKind::Method, {S(line), I(mode)}); }
    // Builds the ten fields AddStempelExtern expects, the position in the drawing being the eighth
    // and ninth. The caret at the end matters: without it there are nine fields and the line is
    // ignored.
    static QString line(const QString& pos, const QString& x, const QString& y, const QString& nominal = QStringLiteral("20"))
    {
        return pos + QStringLiteral("^Bore^") + nominal + QStringLiteral("^0.1^-0.1^mm^Welle.dxf^") + x + u'^' + y + u'^';
    }
    QStringList calls(const QString& member) const { return viewer->state.of(member); }
    /// The three calls that draw a balloon with first object n at drawing position (x, y).
    QStringList balloon(int32_t n, double x, double y, const QString& text, double width, double x1 = 0, double y2 = 297) const
    {
        // Turns millimetres into inches and measures the height from the top edge y2. For (95, 60)
        // on the usual sheet that is 95 / 25.4 across and (297 - 60) / 25.4 down.
        const double X = (x - x1) / 25.4, Y = (y2 - y) / 25.4;
        const Variant L2 = L(102);
        // The pointer polygon takes n, the circle n + 1 and the number n + 2. The two AddPoint
        // calls extend the polygon and use no object number, so a balloon is five recorded lines.
        return {callLine(QStringLiteral("MarkCtrl.PlacePolygon"), false,
                         {L2, L(20), L(n), L(0), D(X + 0.15), D(Y), I(2), D(0.1), I(5), L(255), L(0), I(1), I(1), I(4), I(1), I(1)}),
                callLine(QStringLiteral("MarkCtrl.AddPoint"), false, {D(X - 0.1), D(Y + 0.11)}),
                callLine(QStringLiteral("MarkCtrl.AddPoint"), false, {D(X + 0.2), D(Y + 0.3)}),
                callLine(QStringLiteral("MarkCtrl.PlaceCircle"), false,
                         {L2, L(20), L(n + 1), L(0), D(X), D(Y), D(X - 0.15), D(0.1), I(5), L(255), L(0), I(1), I(2)}),
                callLine(QStringLiteral("MarkCtrl.PlaceText"), false,
                         {L2, L(20), L(n + 2), L(0), D(X), D(Y - 0.05), S(text), L(255), L(1), S(QStringLiteral("Arial")), D(width), D(3.5), I(5), I(0),
                          I(5), I(1), Variant(true), I(0)})};
    }
    // Keeps the placing calls alone and leaves out layer changes, colours and refreshes, so that
    // tests about position and number do not depend on them.
    QStringList drawn() const
    {
        QStringList out;
        for (const QString& c : viewer->state.actions())
            if (c.startsWith(u"MarkCtrl.Place") || c.startsWith(u"MarkCtrl.AddPoint"))
                out << c;
        return out;
    }
    TreeNode* node(int i) { return window->tree().Item(i); }
    // Starts at item 2 because the tree counts from 1 and the first item is the root. Value nodes
    // below a characteristic are filtered out.
    QList<TreeNode*> characteristics()
    {
        QList<TreeNode*> out;
        for (int i = 2; i <= window->tree().Count(); ++i)
            if (frmCAD::isCharacteristicNode(node(i)))
                out << node(i);
        return out;
    }

    Host host;
    std::unique_ptr<test::FakeViewer> viewer;
    std::shared_ptr<frmCAD> window;
    std::shared_ptr<clsDXF> reader;
};

// --- lifecycle --------------------------------------------------------------------------------

TEST_F(CadWindow, WorkCreatesTheControlsOpensTheFileAndDrawsTheMarkers)
{
    // startStamping is not used here because it would clear the very calls this test compares.
    reader = std::make_shared<clsDXF>(zarp::platform::Prompter::installed());
    reader->AddCADMerkmal(line(QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("50")));
    host.inverse = true;
    put(u"m_sFilePath", S(QStringLiteral("/drawings/Welle.dxf")));
    window->invoke(u"clsCAD", MemberKind::PropertySet, {Variant(Variant::ObjectRef(reader))});
    window->invoke(u"Work", MemberKind::Method);
    const Variant nothing{Variant::ObjectRef()};
    // A marker sits on the text itself, without the shift to the left and upwards that a balloon
    // gets.
    const double X = 100 / 25.4, Y = (297 - 50) / 25.4;
    // The order is part of the check. The view and edit controls are released before the old
    // document is closed and bound to the window again once the new file is open. The marker layer
    // 103 is active just while the circle is placed, then 101 becomes active again.
    EXPECT_EQ(viewer->state.actions(),
              (QStringList{
                  QStringLiteral("SpicerConfiguration.GetVersionInfo(?)"),
                  callLine(QStringLiteral("SpicerViewCtrl.BindToDocumentControl"), false, {nothing}),
                  callLine(QStringLiteral("SpicerEditCtrl.BindToDocumentControl"), false, {nothing}),
                  callLine(QStringLiteral("DocCtrl.CloseDocument"), false, {Variant(false)}),
                  callLine(QStringLiteral("DocCtrl.OpenFile"), false, {S(QStringLiteral("/drawings/Welle.dxf"))}),
                  callLine(QStringLiteral("SpicerViewCtrl.BindToDocumentControl"), false, {Variant(Variant::ObjectRef(window))}),
                  callLine(QStringLiteral("SpicerEditCtrl.BindToDocumentControl"), false, {Variant(Variant::ObjectRef(window))}),
                  callLine(QStringLiteral("DocCtrl.NewLayer"), false, {L(1), L(1)}),
                  callLine(QStringLiteral("DocCtrl.NewLayer"), false, {L(1), L(1)}),
                  callLine(QStringLiteral("MarkCtrl.BindToViewControl"), false, {Variant(Variant::ObjectRef(window))}),
                  letLine(QStringLiteral("SpicerViewCtrl.Invert"), {I(0)}, I(1)),
                  letLine(QStringLiteral("MarkCtrl.ActiveLayer"), {}, L(103)),
                  callLine(QStringLiteral("MarkCtrl.PlaceCircle"), false,
                           {L(103), L(20), L(10000), L(0), D(X), D(Y), D(X - 0.05), D(0.1), I(5), L(8388608), L(0), I(3), I(1)}),
                  letLine(QStringLiteral("MarkCtrl.ActiveLayer"), {}, L(101)),
                  callLine(QStringLiteral("SpicerViewCtrl.Refresh"), false, {}),
                  letLine(QStringLiteral("SpicerViewCtrl.ZoomLevel"), {I(0)}, I(3)),
              }));
    EXPECT_EQ(window->caption(), u"Import");
    EXPECT_EQ(node(1)->Text(), u"Merkmale");
    EXPECT_EQ(node(1)->Image().index, 10);
}

// Version 7.3 passes just with the suffix "my", in either case, and 7.4 and 8.1 pass with or
// without one. 7.2 and text that is no number leave the commands disabled.
TEST_F(CadWindow, ViewerVersionEnablesMoveRotateAndEdit)
{
    struct Case {
        const char* name;
        const char* version;
        bool enabled;
    } cases[] = {{"7.3 my", "7.3 my", true}, {"7.3 MY", "7.3 MY", true}, {"7.3 other", "7.3 xx", false}, {"7.4", "7.4", true},
                 {"7.2", "7.2 my", false},   {"unreadable", "abc", false}, {"8.1", "8.1", true}};
    // The version is written with a point, so it has to be read the same way when the default
    // locale uses a comma.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + locale.name().toStdString());
            viewer->state.versionText = QString::fromLatin1(c.version);
            // A new window each time, so that the version text set just before is the one it
            // finds.
            auto w = std::make_shared<frmCAD>(zarp::platform::Prompter::installed());
            // The view-only mode is enough here: it runs Work without a reader.
            w->invoke(u"bCADVollBild", MemberKind::PropertyLet, {Variant(true)});
            w->invoke(u"m_sFilePath", MemberKind::PropertyLet, {S(QStringLiteral("a.dxf"))});
            w->invoke(u"Work", MemberKind::Method);
            for (const char* key : {"mnu_drehen_mittext", "mnu_drehen_ohnetext", "mnu_verschieben", "mnu_edit", "move", "rotate_mit", "rotate_ohne"})
                EXPECT_EQ(w->command(QString::fromLatin1(key)).enabled, c.enabled) << key;
        }
    }
}

// In this mode Work gets no reader, and the tree stays empty, without even the root node.
TEST_F(CadWindow, ViewOnlyShowsNoTreeAndDrawsNoMarkers)
{
    put(u"bCADVollBild", Variant(true));
    put(u"m_sFilePath", S(QStringLiteral("/drawings/Welle_stempel_1.smf")));
    window->invoke(u"Work", MemberKind::Method);
    EXPECT_EQ(window->caption(), u"Preview");
    EXPECT_EQ(window->tree().Count(), 0);
    EXPECT_FALSE(window->command(QStringLiteral("btnOK")).visible);
    EXPECT_TRUE(calls(QStringLiteral("MarkCtrl.PlaceCircle")).isEmpty());
    window->Form_Unload();
    // Unloading the window is what tells the host that the viewer was closed.
    EXPECT_EQ(host.closed, 1);
}

TEST_F(CadWindow, CancelBackAndClosingSetTheResult)
{
    startStamping();
    window->btnCancel_Click();
    EXPECT_EQ(get(u"m_iResult").toInteger(), -1);
    window->cmdZurueck_Click();
    EXPECT_EQ(get(u"m_iResult").toInteger(), 0);
    // A value none of the buttons sets, so it shows whether closing changed the result.
    put(u"m_iResult", I(-9999));
    window->Form_Unload();
    EXPECT_EQ(get(u"m_iResult").toInteger(), -9999);  // not extra stamping: the preset stays
    // In extra stamping, closing the window counts as Cancel and gives -1.
    put(u"m_bStempelExtra", Variant(true));
    window->Form_Unload();
    EXPECT_EQ(get(u"m_iResult").toInteger(), -1);
}

// --- AddStempelExtern ---------------------------------------------------------------------------

TEST_F(CadWindow, AddStempelExternAddsRecordNodeAndBalloon)
{
    startStamping();
    put(u"m_dBotLeftXKoordinate", D(3));
    put(u"m_dBotLeftYKoordinate", D(-2));
    add(line(QStringLiteral("12"), QStringLiteral("100"), QStringLiteral("50")));
    EXPECT_EQ(reader->Count(), 1);
    ASSERT_EQ(characteristics().size(), 1);
    TreeNode* n = characteristics()[0];
    EXPECT_EQ(n->Text(), u"12");
    EXPECT_EQ(n->Image().index, 8);
    // The tag keeps the first six fields and blanks the file name and coordinates. Of the parts
    // behind it, 0 is the reader index, counted from 0, and the last 1 is the balloon's first
    // object number.
    EXPECT_EQ(n->Tag(), u"12^Bore^20^0.1^-0.1^mm^^^^#1#0#1");
    // Text at (100, 50): 100 - 5 + 3 = 98 across and 50 + 10 - 2 = 58 up, the 3 and -2 being the
    // offsets set above.
    EXPECT_EQ(drawn(), balloon(1, 95 + 3, 60 - 2, QStringLiteral("12"), 0.2));
    EXPECT_EQ(window->lblAnzahl, 1);
    // Holds the last number used, so the next balloon starts at 4.
    EXPECT_EQ(window->m_lObjektNr, 3);
}

TEST_F(CadWindow, TextWidthFollowsTheNumberOfDigits)
{
    startStamping();
    const struct {
        const char* pos;
        double width;
    } cases[] = {{"7", 0.2}, {"12", 0.2}, {"123", 0.3}, {"1234", 0.4}, {"12345", 0.4}};
    int32_t n = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        viewer->state.calls.clear();
        add(line(QString::fromLatin1(c.pos), QStringLiteral("100"), QStringLiteral("50")));
        EXPECT_EQ(drawn(), balloon(n, 95, 60, QString::fromLatin1(c.pos), c.width));
        // The next balloon begins behind the three objects of this one.
        n += 3;
    }
}

// The node and the balloon show 2 because this is the second characteristic, while the record in
// the reader keeps 0 for the missing number.
TEST_F(CadWindow, EmptyPositionGetsTheRunningNumber)
{
    startStamping();
    add(line(QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("10")));
    add(line(QString(), QStringLiteral("100"), QStringLiteral("50")));
    ASSERT_EQ(characteristics().size(), 2);
    EXPECT_EQ(characteristics()[1]->Text(), u"2");
    EXPECT_EQ(reader->records().at(Variant(int16_t(1))).CharacteristicNumber, 0);
    // Skips the five lines of the first balloon; the second starts at object 4.
    EXPECT_EQ(drawn().mid(5), balloon(4, 95, 60, QStringLiteral("2"), 0.2));
}

TEST_F(CadWindow, CoordinateWithACommaIsReadUpToTheComma)
{
    startStamping();
    add(line(QStringLiteral("1"), QStringLiteral("100,5"), QStringLiteral("50,9")));
    // 100,5 is read as 100 and 50,9 as 50, with no rounding, so the balloon is at (95, 60).
    EXPECT_EQ(drawn(), balloon(1, 95, 60, QStringLiteral("1"), 0.2));
}

TEST_F(CadWindow, ShortLineIsIgnored)
{
    startStamping();
    // Lacks the closing caret and so has nine fields instead of ten. Neither the reader nor the
    // tree nor the drawing may change; the one item left is the root.
    add(QStringLiteral("1^Bore^20^0.1^-0.1^mm^Welle.dxf^100^50"));
    EXPECT_EQ(reader->Count(), 0);
    EXPECT_EQ(window->tree().Count(), 1);
    EXPECT_TRUE(drawn().isEmpty());
}

// Mode 1 brings a characteristic in as already deleted: it gets a node and a balloon, but with
// image 7 and red text, and renumbering becomes available.
TEST_F(CadWindow, ModeOneMarksTheBalloonDeleted)
{
    startStamping();
    add(line(QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("50")), 1);
    TreeNode* n = characteristics().value(0);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->Image().index, 7);
    EXPECT_EQ(n->ForeColor(), QColor(255, 0, 0));
    EXPECT_TRUE(window->command(QStringLiteral("newnum")).enabled);
    // Drawing the balloon sets styles as well, so just the last four settings, those of the
    // deletion, are compared.
    const QStringList styles = viewer->state.actions().filter(QRegularExpression(QStringLiteral("^MarkCtrl\\.(Fill|Line)")));
    EXPECT_EQ(styles.mid(styles.size() - 4),
              (QStringList{letLine(QStringLiteral("MarkCtrl.FillStyle"), {I(0), I(128), L(102), L(1)}, I(4)),
                           letLine(QStringLiteral("MarkCtrl.LineStyle"), {I(0), I(128), L(102), L(1)}, I(3)),
                           letLine(QStringLiteral("MarkCtrl.FillColor"), {I(0), I(128), L(102), L(1)}, L(16711680)),
                           letLine(QStringLiteral("MarkCtrl.LineColor"), {I(0), I(128), L(102), L(3)}, L(16711680))}));
}

TEST_F(CadWindow, MarkersKeepCountingPastSixteenBits)
{
    startStamping();
    for (int i = 0; i < 3; ++i)
        reader->AddCADMerkmal(line(QString::number(i), QStringLiteral("10"), QStringLiteral("10")));
    // The three markers take 32766, 32767 and 32768. The last no longer fits a 16-bit Integer, so
    // the counter and the object number have to be Long.
    window->m_iMarkerNr = 32766;
    window->ZeigeCADMarken(1);
    EXPECT_EQ(window->m_iMarkerNr, 32769);
    EXPECT_TRUE(calls(QStringLiteral("MarkCtrl.PlaceCircle")).last().contains(u"32768&"));
}

// --- coordinates on extents that do not start at the origin --------------------------------

TEST_F(CadWindow, BalloonsAndMarkersLandOnTheirTextsOnShiftedExtents)
{
    // Set before Work, so the window has these extents from the start.
    viewer->setExtents(100, 50, 520, 347);
    reader = std::make_shared<clsDXF>(zarp::platform::Prompter::installed());
    reader->AddCADMerkmal(line(QStringLiteral("1"), QStringLiteral("200"), QStringLiteral("100")));
    // Work draws the reader's marker once, as object 10000. The call after it draws the marker
    // again as 10001, which is why the last circle is compared.
    startStamping(reader);
    window->ZeigeCADMarken(1);
    // The text at (200, 100) is 100 right of and 247 below the top left corner of the extents.
    const double X = 100 / 25.4, Y = 247 / 25.4;
    EXPECT_EQ(calls(QStringLiteral("MarkCtrl.PlaceCircle")).last(),
              callLine(QStringLiteral("MarkCtrl.PlaceCircle"), false,
                       {L(103), L(20), L(10001), L(0), D(X), D(Y), D(X - 0.05), D(0.1), I(5), L(8388608), L(0), I(3), I(1)}));
    viewer->state.calls.clear();
    add(line(QStringLiteral("7"), QStringLiteral("200"), QStringLiteral("100")));
    // The balloon at (195, 110) is 195 - 100 = 95 right of the left edge and 347 - 110 = 237 below
    // the top one.
    EXPECT_EQ(drawn(), balloon(1, 195, 110, QStringLiteral("7"), 0.2, 100, 347));
}

// A text in the sheet's top left corner: its balloon keeps its place 5 mm
// left of and 10 mm above the text, beyond the sheet's edges.
TEST_F(CadWindow, ABalloonKeepsItsPlaceBesideATextInTheSheetsCorner)
{
    startStamping();
    add(line(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("295")));
    // 3 - 5 = -2 and 295 + 10 = 305 lie outside the 297 high sheet. The position is passed on
    // unchanged, giving negative values across and down.
    EXPECT_EQ(drawn(), balloon(1, -2, 305, QStringLiteral("1"), 0.2));
}

// --- tree -------------------------------------------------------------------------------------

TEST_F(CadWindow, ExistingReaderIndexSelectsItsNodeAndDrawsNoSecondBalloon)
{
    startStamping();
    add(line(QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("50")));
    add(line(QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("10")));
    viewer->state.calls.clear();
    // Index 0 already has a node, so the call returns false, selects that node and draws nothing.
    // The index decides, whatever the line says.
    EXPECT_FALSE(window->MerkmalKnotenAnlegen(QStringLiteral("1^^^^^^^^^#1"), 0, QStringLiteral("1")));
    EXPECT_TRUE(drawn().isEmpty());
    EXPECT_EQ(window->tree().SelectedItem(), characteristics()[0]);
    EXPECT_EQ(characteristics().size(), 2);
}

TEST_F(CadWindow, SelectingACharacteristicGivesTheTreeTheFocusExceptANewOneInExtraStamping)
{
    startStamping();
    // Connected after startStamping, so requests made while opening are not counted.
    int focus = 0;
    QObject::connect(window.get(), &frmCAD::treeFocusRequested, [&focus] { ++focus; });
    add(line(QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("50")));
    EXPECT_EQ(focus, 1);
    // Found again: selected, clicked and focused, also in extra stamping.
    put(u"m_bStempelExtra", Variant(true));
    EXPECT_FALSE(window->MerkmalKnotenAnlegen(QStringLiteral("1^^^^^^^^^#1"), 0, QStringLiteral("1")));
    EXPECT_EQ(focus, 2);
    // A new one in extra stamping leaves the focus where it is.
    add(line(QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("10")));
    EXPECT_EQ(characteristics().size(), 2);
    EXPECT_EQ(focus, 2);
}

// Each filled field gives one value node. A missing unit becomes mm when the nominal value is a
// number such as 12.5; M8 is no number, so that characteristic has no unit node.
TEST_F(CadWindow, ValueNodesAndTheUnitFallback)
{
    startStamping();
    const struct {
        const char* name;
        const char* nominal;
        const char* unit;
        QStringList values;
    } cases[] = {
        {"unit given", "20", "mm", {"Name: Bore", "Nominal Dimension: 20", "UT: 0.1", "LT: -0.1", "Unit: mm"}},
        {"numeric nominal", "12.5", "", {"Name: Bore", "Nominal Dimension: 12.5", "UT: 0.1", "LT: -0.1", "Unit: mm"}},
        {"thread", "M8", "", {"Name: Bore", "Nominal Dimension: M8", "UT: 0.1", "LT: -0.1"}},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two texts are put in by one call, so a percent sign in the first could not be taken
        // for a place holder of the second.
        add(QStringLiteral("%1^Bore^%2^0.1^-0.1^%3^Welle.dxf^10^10^").arg(++i).arg(QString::fromLatin1(c.nominal), QString::fromLatin1(c.unit)));
        TreeNode* n = characteristics().last();
        QStringList texts;
        for (TreeNode* v : n->childList()) {
            texts << v->Text();
            EXPECT_EQ(v->Image().index, 9);
        }
        EXPECT_EQ(texts, c.values);
    }
}

// Recognition must rest on the reader index in the tag. With no value nodes below it, a
// characteristic could otherwise be missed and added a second time.
TEST_F(CadWindow, CharacteristicWithoutValuesIsFoundAgainByItsReaderIndex)
{
    startStamping();
    reader->AddCADMerkmal(line(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10")));
    // Fields 1 to 5 empty: no value nodes.
    EXPECT_TRUE(window->MerkmalKnotenAnlegen(QStringLiteral("^^^^^^^^^#1"), 0, QString()));
    ASSERT_EQ(characteristics().size(), 1);
    EXPECT_EQ(characteristics()[0]->Children(), 0);
    EXPECT_FALSE(window->MerkmalKnotenAnlegen(QStringLiteral("^^^^^^^^^#1"), 0, QString()));
    EXPECT_EQ(characteristics().size(), 1);
    // And it counts for the running number of the next one.
    EXPECT_TRUE(window->MerkmalKnotenAnlegen(QStringLiteral("^^^^^^^^^#2"), 1, QString()));
    // The position is empty, so the number comes from the characteristics already in the tree, the
    // one without values included.
    EXPECT_EQ(characteristics().last()->Text(), u"2");
}

TEST_F(CadWindow, ClickingTheRootBlacksThePointerAndHidesDeleteAndRestore)
{
    startStamping();
    add(line(QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("50")));
    EXPECT_TRUE(window->command(QStringLiteral("mdelete")).visible);
    viewer->state.calls.clear();
    // Selects the root as the imports do, by member name. No balloon belongs to the root, so
    // delete and restore have nothing to act on and are hidden.
    window->invoke(u"SetStartTreeNode", MemberKind::Method);
    EXPECT_FALSE(window->command(QStringLiteral("mdelete")).visible);
    EXPECT_FALSE(window->command(QStringLiteral("mrestore")).visible);
    // Object 1 on layer 102 is the pointer of the first balloon; its fill goes back to 0, and the
    // view is refreshed so that the change shows.
    EXPECT_EQ(viewer->state.actions(),
              (QStringList{letLine(QStringLiteral("MarkCtrl.ActiveLayer"), {}, L(102)),
                           letLine(QStringLiteral("MarkCtrl.FillColor"), {I(0), I(128), L(102), L(1)}, L(0)),
                           callLine(QStringLiteral("SpicerViewCtrl.Refresh"), false, {})}));
    EXPECT_FALSE(characteristics()[0]->Bold());
    // The window still remembers the last characteristic, although the root is selected and the
    // node is no longer bold.
    EXPECT_EQ(window->m_nodeVorher, characteristics()[0]);
}

TEST_F(CadWindow, NodeClickCentresTheViewOnTheCharacteristic)
{
    viewer->setExtents(100, 50, 520, 347);
    startStamping();
    add(line(QStringLiteral("1"), QStringLiteral("310"), QStringLiteral("198.5")));
    viewer->state.calls.clear();
    window->treeMerkmale_NodeClick(characteristics()[0]);
    // (310, 198.5) is the middle of the extents.
    EXPECT_EQ(viewer->state.actions().filter(u"VisiblePageArea"),
              (QStringList{letLine(QStringLiteral("SpicerViewCtrl.VisiblePageAreaX1"), {I(0)}, D(30000)),
                           letLine(QStringLiteral("SpicerViewCtrl.VisiblePageAreaY1"), {I(0)}, D(30000)),
                           letLine(QStringLiteral("SpicerViewCtrl.VisiblePageAreaX2"), {I(0)}, D(70000)),
                           letLine(QStringLiteral("SpicerViewCtrl.VisiblePageAreaY2"), {I(0)}, D(70000))}));
}

// --- zoom -------------------------------------------------------------------------------------

TEST_F(CadWindow, ZoomAufPunktShowsAFixedWindowAroundThePoint)
{
    startStamping();
    const struct {
        const char* name;
        double x, y;
        // Positions are on a scale of 100000 with the height counted from the top. The lower left
        // corner is thus (0, 100000) and its window -20000 to 20000 and 80000 to 120000; it is not
        // pushed back onto the page.
        QList<double> area;  // X1, Y1, X2, Y2; empty: nothing happens
    } cases[] = {
        {"left of the page", -1, 50, {}},
        {"lower left corner", 0, 0, {-20000, 80000, 20000, 120000}},
        {"middle", 210, 148.5, {30000, 30000, 70000, 70000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        viewer->state.calls.clear();
        window->ZoomAufPunkt(c.x, c.y);
        QStringList expected;
        if (!c.area.isEmpty()) {
            // The whole page is fitted and refreshed first, then the four edges are set, then the
            // view is refreshed again.
            expected << letLine(QStringLiteral("SpicerViewCtrl.ZoomLevel"), {I(0)}, I(3))
                     << callLine(QStringLiteral("SpicerViewCtrl.Refresh"), false, {});
            const char* names[] = {"VisiblePageAreaX1", "VisiblePageAreaY1", "VisiblePageAreaX2", "VisiblePageAreaY2"};
            for (int k = 0; k < 4; ++k)
                expected << letLine(QStringLiteral("SpicerViewCtrl.") + QLatin1String(names[k]), {I(0)}, D(c.area[k]));
            expected << callLine(QStringLiteral("SpicerViewCtrl.Refresh"), false, {});
        }
        EXPECT_EQ(viewer->state.actions(), expected);
    }
}

TEST_F(CadWindow, ZoomOnAPageWithoutHeightOnlyFits)
{
    startStamping();
    // A page height of 0 cannot be used as a divisor for the position on the page, so the window
    // stops after fitting and sets no area.
    viewer->setExtents(0, 0, 420, 0);
    viewer->state.calls.clear();
    window->ZoomAufPunkt(10, 0);
    EXPECT_EQ(viewer->state.actions(), (QStringList{letLine(QStringLiteral("SpicerViewCtrl.ZoomLevel"), {I(0)}, I(3)),
                                                    callLine(QStringLiteral("SpicerViewCtrl.Refresh"), false, {})}));
}

// --- commands ---------------------------------------------------------------------------------

TEST_F(CadWindow, DeleteThenRestoreReturnsToTheLiveState)
{
    // Adding a characteristic selects it, so the delete command below acts on it without a further
    // click.
    startStamping();
    add(line(QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("50")));
    TreeNode* n = characteristics()[0];
    window->mnu_delete_Click();
    // The count covers live characteristics alone; the node stays in the tree and changes its
    // image and colour.
    EXPECT_EQ(window->lblAnzahl, 0);
    EXPECT_EQ(n->Image().index, 7);
    EXPECT_EQ(n->ForeColor(), QColor(255, 0, 0));
    EXPECT_TRUE(window->command(QStringLiteral("mrestore")).visible);
    viewer->state.calls.clear();
    window->mnu_restore_Click();
    EXPECT_EQ(window->lblAnzahl, 1);
    EXPECT_EQ(n->Image().index, 8);
    EXPECT_EQ(n->ForeColor(), QColor(0, 0, 0));
    EXPECT_TRUE(window->command(QStringLiteral("mdelete")).visible);
    // Restoring sets back the pointer's line style and fill colour, and the line colour of object
    // 3, the number.
    EXPECT_EQ(viewer->state.actions().filter(QRegularExpression(QStringLiteral("^MarkCtrl\\.(Fill|Line)"))),
              (QStringList{letLine(QStringLiteral("MarkCtrl.LineStyle"), {I(0), I(128), L(102), L(1)}, I(1)),
                           letLine(QStringLiteral("MarkCtrl.LineColor"), {I(0), I(128), L(102), L(3)}, L(255)),
                           letLine(QStringLiteral("MarkCtrl.FillColor"), {I(0), I(128), L(102), L(1)}, L(255))}));
}

TEST_F(CadWindow, ShiftThenRotateWithNumberLeavesBothModesOn)
{
    // Moving and rotating are available from this version on.
    viewer->state.versionText = QStringLiteral("8.1");
    startStamping();
    add(line(QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("50")));
    window->mnu_verschieben_Click();
    viewer->state.calls.clear();
    window->mnu_drehen_mittext_Click();
    // Starting to rotate releases the buttons of the shift command but does not end its mode. Both
    // flags are on together, and code that reads one of them cannot conclude that the other is
    // off.
    EXPECT_TRUE(window->m_bVerschieben);
    EXPECT_TRUE(window->m_bDrehen);
    EXPECT_EQ(window->command(QStringLiteral("mnu_verschieben")).value, 0);
    EXPECT_EQ(window->command(QStringLiteral("move")).value, 0);
    EXPECT_EQ(window->command(QStringLiteral("rotate_mit")).value, 1);
    // Object 3 is the number; it is selected too, so it turns with the rest of the balloon.
    EXPECT_EQ(viewer->state.actions().filter(u"Select").last(),
              callLine(QStringLiteral("MarkCtrl.SelectVectorObject"), false, {L(102), L(3), Variant(true)}));
    EXPECT_EQ(viewer->state.actions().last(), letLine(QStringLiteral("MarkCtrl.ActiveTool"), {}, I(23)));
}

TEST_F(CadWindow, RotateWithoutNumberLeavesTheNumberUnselected)
{
    startStamping();
    add(line(QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("50")));
    viewer->state.calls.clear();
    window->mnu_drehen_ohnetext_Click();
    // Pointer and circle are selected, and the number is deselected explicitly, so that a
    // selection left from an earlier command does not carry it along.
    EXPECT_EQ(viewer->state.actions().filter(u"SelectVectorObject"),
              (QStringList{callLine(QStringLiteral("MarkCtrl.SelectVectorObject"), false, {L(102), L(1), Variant(true)}),
                           callLine(QStringLiteral("MarkCtrl.SelectVectorObject"), false, {L(102), L(2), Variant(true)}),
                           callLine(QStringLiteral("MarkCtrl.SelectVectorObject"), false, {L(102), L(3), Variant(false)})}));
}

// --- OK ---------------------------------------------------------------------------------------

TEST_F(CadWindow, OkWithoutCharacteristicsOnlyDeletesTheMarkerLayer)
{
    startStamping();
    window->btnOK_Click();
    // With no balloons there is nothing to redraw, so the marker layer is all that goes. The
    // result is still 1 and the window is hidden.
    EXPECT_EQ(viewer->state.actions(), QStringList{callLine(QStringLiteral("DocCtrl.DeleteObject"), false, {L(103)})});
    EXPECT_EQ(get(u"m_iResult").toInteger(), 1);
    EXPECT_FALSE(window->visible());
}

TEST_F(CadWindow, OkRedrawsLiveBalloonsSoTheirTagsNameThem)
{
    startStamping();
    for (int i = 1; i <= 3; ++i)
        add(line(QString::number(i), QString::number(100 * i), QStringLiteral("50")));
    // A renumbering elsewhere left the balloons with other identifiers.
    window->m_lObjektNr = 40;
    // Leaves just the calls of OK to compare.
    viewer->state.calls.clear();
    window->btnOK_Click();
    QStringList tags;
    for (TreeNode* n : characteristics())
        tags << (n->Tag() + u'#').split(u'#').value(3);
    EXPECT_EQ(tags, (QStringList{"1", "4", "7"}));
    QStringList expected;
    // Numbering starts again at 1 whatever the counter held: balloon i begins at 3i - 2, so 1, 4
    // and 7, and the last object is 9.
    for (int i = 1; i <= 3; ++i)
        expected << balloon(3 * i - 2, 100 * i - 5, 60, QString::number(i), 0.2);
    EXPECT_EQ(drawn(), expected);
    EXPECT_EQ(window->m_lObjektNr, 9);
}

TEST_F(CadWindow, OkDropsDeletedBalloonsAndKeepsTheirNodes)
{
    startStamping();
    for (int i = 1; i <= 3; ++i)
        add(line(QString::number(i), QString::number(100 * i), QStringLiteral("50")));
    // The third characteristic is the selected one after adding, so the second has to be selected
    // and clicked before it can be deleted.
    characteristics()[1]->setSelected(true);
    window->treeMerkmale_NodeClick(characteristics()[1]);
    window->mnu_delete_Click();
    viewer->state.calls.clear();
    window->btnOK_Click();
    const QList<TreeNode*> nodes = characteristics();
    EXPECT_EQ((nodes[0]->Tag() + u'#').split(u'#').value(3), u"1");
    EXPECT_EQ((nodes[2]->Tag() + u'#').split(u'#').value(3), u"4");
    EXPECT_EQ(nodes[1]->Image().index, 7);
    // The third characteristic takes objects 4 to 6 because the deleted one uses none. Its text
    // stays 3: the object numbers close the gap, the visible numbers do not.
    EXPECT_EQ(drawn(), balloon(1, 95, 60, QStringLiteral("1"), 0.2) + balloon(4, 295, 60, QStringLiteral("3"), 0.2));
    const QStringList actions = viewer->state.actions();
    // The marker layer goes first. Then the balloon layer is made active, since selecting and
    // deleting work on the active layer, and it is emptied before the live balloons are drawn
    // again.
    EXPECT_EQ(actions.mid(0, 4), (QStringList{callLine(QStringLiteral("DocCtrl.DeleteObject"), false, {L(103)}),
                                              letLine(QStringLiteral("MarkCtrl.ActiveLayer"), {}, L(102)),
                                              callLine(QStringLiteral("MarkCtrl.SelectAllObjectsOnLayer"), false, {}),
                                              callLine(QStringLiteral("MarkCtrl.DeleteSelectedObjects"), false, {})}));
}

TEST_F(CadWindow, OkDrawsUprightTextsTenLeft)
{
    startStamping(std::make_shared<UprightReader>());
    add(line(QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("50")));
    viewer->state.calls.clear();
    window->btnOK_Click();
    // 100 - 10 = 90 for upright text, where the usual shift would give 95. OK has to ask the
    // reader for the rotation again when it redraws.
    EXPECT_EQ(drawn(), balloon(1, 90, 60, QStringLiteral("1"), 0.2));
}

TEST_F(CadWindow, OkFailureHidesAndReports)
{
    startStamping();
    // The first call OK makes on the document fails.
    viewer->state.failing << QStringLiteral("DocCtrl.DeleteObject");
    testing::TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("DocCtrl.DeleteObject failed"));
    window->btnOK_Click();
    // The result is 1 and the window is hidden in spite of the failure; the message is the only
    // sign the user gets.
    EXPECT_EQ(window->m_iResult, 1);
    EXPECT_FALSE(window->visible());
}

// --- Save -------------------------------------------------------------------------------------

class CadWindowSave : public CadWindow {
protected:
    // The host's stamp folder stays empty unless a test sets it, and the file then goes into the
    // folder given with the name.
    void SetUp() override
    {
        CadWindow::SetUp();
        startStamping();
        folder = path(QStringLiteral("stamped"));
        QDir().mkpath(folder);
    }
    QString save(QString& name, int16_t& count, const QString& type)
    {
        // Save changes its arguments: the name and the number it really used come back through
        // this list and are copied out below.
        Args args{S(name), I(count), S(type)};
        const QString r = window->invoke(u"Save", MemberKind::Method, args).toString();
        name = args[0].toString();
        count = args[1].toInteger();
        return r;
    }
    QString savedType() const
    {
        // The file type is the third argument of the recorded call, with % marking it as an
        // Integer. Empty text means nothing was saved.
        const QStringList s = viewer->state.of(QStringLiteral("DocCtrl.Save"));
        return s.isEmpty() ? QString() : s.last().section(u',', 2, 2).trimmed();
    }
    QString folder;
};

TEST_F(CadWindowSave, FirstSmfGoesIntoTheStampFolder)
{
    // The folder setting has to work with and without a slash at its end.
    for (const QString& setting : {folder, folder + u'/'}) {
        SCOPED_TRACE(setting.toStdString());
        host.folder = setting;
        // Drive and folder of the Windows path are dropped, and the last part is joined to the
        // stamp folder.
        QString name = QStringLiteral("C:\\Daten\\Welle_stempel");
        int16_t count = 1;
        const QString written = save(name, count, QStringLiteral("smf"));
        EXPECT_EQ(QFileInfo(written).absoluteFilePath(), QFileInfo(folder + QStringLiteral("/Welle_stempel_1.smf")).absoluteFilePath());
        // The fake viewer writes the file type into the file, so the content shows which format
        // was asked for.
        EXPECT_EQ(bytesOf(written), "stamped 622");
        EXPECT_EQ(count, 1);
        // Without this the second round would find number 1 taken and write number 2.
        QFile::remove(written);
    }
}

TEST_F(CadWindowSave, TakenNumbersAreSkipped)
{
    host.folder = folder;
    writeBytes(folder + QStringLiteral("/Welle_stempel_1.smf"), "one");
    writeBytes(folder + QStringLiteral("/Welle_stempel_2.smf"), "two");
    QString name = folder + QStringLiteral("/Welle_stempel");
    // Counting starts here and goes on past the two files above, so 3 is used and handed back. The
    // existing files keep their content.
    int16_t count = 1;
    EXPECT_TRUE(save(name, count, QStringLiteral("smf")).endsWith(u"Welle_stempel_3.smf"));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/Welle_stempel_1.smf")), "one");
}

// Save tries whether the folder can be written to before it saves. That trial must not overwrite a
// file that happens to share the stem of the name.
TEST_F(CadWindowSave, TrialWriteLeavesAFileOfTheSameNameAlone)
{
    writeBytes(folder + QStringLiteral("/Welle_stempel.txt"), "notes");
    QString name = folder + QStringLiteral("/Welle_stempel");
    int16_t count = 1;
    EXPECT_FALSE(save(name, count, QStringLiteral("smf")).isEmpty());
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/Welle_stempel.txt")), "notes");
    // Hidden files are listed as well, so a trial file left behind would raise the count above the
    // notes and the drawing.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// From 8.1 on the type is 622. Version 8.0 and a text without a number both use the older 601.
TEST_F(CadWindowSave, SmfTypeFollowsTheViewerVersion)
{
    const struct {
        const char* version;
        const char* type;
    } cases[] = {{"8.1", "622%"}, {"9.0", "622%"}, {"8.0", "601%"}, {"none", "601%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        viewer->state.versionText = QString::fromLatin1(c.version);
        // SetUp has already started a window with the default version, so a new one is needed for
        // each version text.
        window = std::make_shared<frmCAD>(zarp::platform::Prompter::installed());
        startStamping();
        QString name = folder + QStringLiteral("/W");
        int16_t count = 1;
        const QString written = save(name, count, QStringLiteral("smf"));
        EXPECT_EQ(savedType(), QString::fromLatin1(c.type));
        QFile::remove(written);
    }
}

TEST_F(CadWindowSave, CalWritesTheNameItselfAndTifRasterizesFirst)
{
    QString name = folder + QStringLiteral("/Welle_stempel");
    int16_t count = 1;
    // This format gets neither a number nor a suffix: the file bears the name exactly as given.
    EXPECT_EQ(save(name, count, QStringLiteral("cal")), name);
    EXPECT_EQ(bytesOf(name), "stamped 8");
    viewer->state.calls.clear();
    EXPECT_TRUE(save(name, count, QStringLiteral("tif")).endsWith(u"Welle_stempel_1.tif"));
    const QStringList a = viewer->state.actions();
    // Setting the raster configuration, rasterizing and saving, in that order; the drawing has to
    // be turned into a raster before it can be saved as this type.
    ASSERT_EQ(a.size(), 3);
    EXPECT_TRUE(a[0].startsWith(u"SpicerConfiguration.SetRasterConfiguration(\""));
    EXPECT_TRUE(a[0].endsWith(u"cad.spm\")"));
    EXPECT_EQ(a[1], callLine(QStringLiteral("SpicerEditCtrl.RasterizeBatch"), false,
                             {L(1), Variant(true), I(200), I(200), Variant(false), Variant(false), I(0)}));
    EXPECT_EQ(savedType(), u"623%");
}

// A format name in capitals is none of the four: a message with the empty
// error text, and nothing is written.
TEST_F(CadWindowSave, UnknownFormatShowsTheEmptyErrorText)
{
    testing::TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok);
    QString name = folder + QStringLiteral("/Welle_stempel");
    int16_t count = 1;
    // The format is compared with regard to case, so smf in capitals is not recognized.
    EXPECT_EQ(save(name, count, QStringLiteral("SMF")), QString());
    ASSERT_EQ(prompter.seen().size(), 1);
    EXPECT_EQ(prompter.seen().first().text, QString());
    EXPECT_TRUE(viewer->state.of(QStringLiteral("DocCtrl.Save")).isEmpty());
}

// A folder that cannot be written: the library's temporary folder takes the
// file, and the name handed back names it for a further call.
TEST_F(CadWindowSave, UnwritableFolderFallsBackToTheTemporaryFolder)
{
    const QString temp = path(QStringLiteral("temp")) + u'/';
    QDir().mkpath(temp);
    // This setting is shared by the whole library, so it is cleared again right after the call.
    foundation::lib<foundation::LibraryPaths>().LogPfad = temp;
    testing::TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Datei wird im aktuellem Temp Verzeichnis erstellt."));
    // The folder is not created, so writing there has to fail.
    QString name = path(QStringLiteral("missing/Welle_stempel"));
    int16_t count = 1;
    const QString written = save(name, count, QStringLiteral("smf"));
    foundation::lib<foundation::LibraryPaths>().LogPfad.clear();
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(written, temp + QStringLiteral("Welle_stempel_1.smf"));
    EXPECT_TRUE(QFileInfo::exists(written));
    // The name comes back with the new folder but without number or suffix, so a further call goes
    // straight to the temporary folder and counts on from there.
    EXPECT_EQ(name, temp + QStringLiteral("Welle_stempel"));

    // Without a temporary folder the name stands alone, relative to the
    // current folder.
    testing::TestPrompter again;
    again.answerMessage(platform::Prompter::Ok, QStringLiteral("Datei wird im aktuellem Temp Verzeichnis erstellt."));
    const QString current = QDir::currentPath();
    // The file will be written relative to the current folder, so that is moved into the test's
    // own folder first and set back before the results are checked.
    ASSERT_TRUE(QDir::setCurrent(temp));
    name = path(QStringLiteral("missing/Welle_stempel"));
    count = 1;
    const QString relative = save(name, count, QStringLiteral("smf"));
    QDir::setCurrent(current);
    EXPECT_EQ(name, QStringLiteral("Welle_stempel"));
    // The first part of this test left number 1 in the same folder, so the next free number is 2.
    EXPECT_EQ(relative, QStringLiteral("Welle_stempel_2.smf"));
}

TEST_F(CadWindowSave, StampedFileFollowsTheUmask)
{
    // Set to a known value so that the result does not depend on the account running the test. The
    // mask belongs to the whole process and is put back as soon as the file is written.
    const mode_t old = ::umask(022);
    QString name = folder + QStringLiteral("/Welle_stempel");
    int16_t count = 1;
    const QString written = save(name, count, QStringLiteral("smf"));
    ::umask(old);
    // With mask 022 group and others may read a new file. A file first created as private and then
    // renamed would lack both bits.
    EXPECT_EQ(QFileInfo(written).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::ReadGroup | QFile::ReadOther);
}

}  // namespace
}  // namespace zarp::cadimport
