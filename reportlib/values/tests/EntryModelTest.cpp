/*
 * Checks the model behind the value entry window without opening the window. A test builds a
 * model, hands it a value string such as "*2/3*:1:2:3" (mode, sample size, then rows split by ';'
 * and cells by ':'), calls the handlers a click or a gauge would call, and compares the grid, the
 * control states, the charts and the returned string. The model also reads and writes shared
 * state, valuesState() and the user settings, so a test sets these before it constructs the model.
 * Work() has to follow the inputs and precede the entry of values. Gauge tests keep a second
 * handle to a simulated server, which lets them queue readings and inspect requests from outside
 * the model.
 */
#include "ValuesTestEnv.h"

#include "platform/gauge/GaugeServer.h"
#include "platform/registry/UserSettings.h"
#include "common/CommonState.h"
#include "platform/testsupport/StoreObstacles.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/values/WerteMask.h"
#include "reportlib/values/ZarpWerteModel.h"

#include <functional>

using namespace zarp;
using namespace zarp::values;
using zarp::testing::TestPrompter;

namespace {

/// The simulated server behind a handle the model owns, so that the test
/// still sees it after the model released its handle.
class SharedGauge : public platform::gauge::IGaugeServer {
public:
    // Takes over the simulator's single event handler and raises each of its events again as an
    // event of this object, the one the model was given.
    explicit SharedGauge(std::shared_ptr<platform::gauge::SimulatedGaugeServer> s) : m_s(std::move(s))
    {
        m_s->setEventHandler([this](int32_t id, const QString& e, const QString& st, int16_t k) { emitEvent(id, e, st, k); });
    }
    // The test's own handle keeps the simulator alive after this object is gone. The handler
    // captured this, so it has to be taken out here, or a later event would call into a destroyed
    // object.
    ~SharedGauge() override { m_s->setEventHandler({}); }
    void Open() override { m_s->Open(); }
    bool RequestValue(QString& stecker, int16_t kanal) override { return m_s->RequestValue(stecker, kanal); }
    QString PlugList() override { return m_s->PlugList(); }
    QString Status() override { return m_s->Status(); }
    void Reset(const QString& stecker, int16_t kanal) override { m_s->Reset(stecker, kanal); }
    void Close() override { m_s->Close(); }
    /// The unit the model names for the line a value goes to.
    QString unitOfLine() const { return lineUnit(); }

private:
    // Shared with the test, which can thus still ask for closed() or requestCount() once the model
    // has dropped its server.
    std::shared_ptr<platform::gauge::SimulatedGaugeServer> m_s;
};

using Options = ZarpWerteModel::Options;

// Fixture for models in one of two layouts: open() gives one characteristic with a row per sample,
// openAll() gives a row per characteristic with its cavities side by side.
class EntryModel : public values::testenv::RegisteredValues {
protected:
    /// A model for one characteristic as the report control prepares it.
    static std::unique_ptr<ZarpWerteModel> open(int16_t mode, int16_t n, const QString& text, Options o = {},
                                                std::unique_ptr<platform::gauge::IGaugeServer> server = nullptr)
    {
        // Set before the construction, because the constructor takes its default sample size from
        // here.
        valuesState().AnzahlNester = n;
        auto m = std::make_unique<ZarpWerteModel>(o, zarp::platform::Prompter::installed(), std::move(server));
        testenv::prepareOne(*m, mode, text);
        // The same call an activated window makes. The tests enter values only after it.
        m->Work();
        return m;
    }
    /// A model for all characteristics with n cavities.
    static std::unique_ptr<ZarpWerteModel> openAll(int16_t n)
    {
        // Neither rows nor Work() yet: the tests load the characteristics one by one with
        // WerteStrAlleMerkmale and call Work() themselves where they enter values.
        auto m = std::make_unique<ZarpWerteModel>(Options{}, zarp::platform::Prompter::installed());
        m->setGridModeAlle(1);
        m->setMaxStp(n);
        return m;
    }
    /// The grid editor reports each data row as the grid does when a row is left.
    static void leaveRows(ZarpWerteModel& m)
    {
        // Rows count from 1. In mode 2 this report of a row is what brings its mean up to date, so
        // the loop stands for a user walking through the whole grid.
        WerteMask& mask = *m.mask();
        for (int16_t r = 1; r <= mask.AnzRows(1); ++r)
            m.SendScrollStr(1, r, mask.GetGridData(1, r));
    }
    static QString accept(ZarpWerteModel& m)
    {
        // Accepting builds the value string from the grid, so WerteStr() is read only after the
        // click.
        m.btnOK_Click();
        return m.WerteStr();
    }
    /// A part report whose lines are "pos^merkbez^sollwert^ot^ut^".
    static std::unique_ptr<model::TeilBericht> report(const QStringList& lines)
    {
        auto tb = std::make_unique<model::TeilBericht>();
        // The symbols name the fields by position, so they have to match the order in which the
        // lines give their values. An empty field, as in "2^b^10^^-0.05^", leaves that side of the
        // tolerance open.
        tb->setSymbols(QStringLiteral("pos^merkbez^sollwert^ot^ut^"));
        for (int i = 0; i < lines.size(); ++i)
            tb->AddMerkStr(int16_t(i + 1), lines[i]);
        return tb;
    }
    static QString savedOptNest()
    {
        // The empty default makes a setting that was never stored differ from a stored mode such
        // as "3".
        return platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("OptNest"), QString());
    }
};

}  // namespace

TEST_F(EntryModel, XbarRowsGetTheMeanOfTheirNumericCavitiesAndTheValueStringRoundTrips)
{
    // In mode 2 the first cell of a row is the mean, left empty here, and the cavities follow from
    // column 2. Row 1 gives (1+2+3)/3 = 2.000; row 2 holds only 4, and its missing cavities do not
    // count, so its mean is 4.000 and not 4/3.
    auto m = open(2, 3, QStringLiteral("*2/3*:1:2:3;:4"));
    ASSERT_TRUE(m->mask());
    EXPECT_EQ(m->mode(), 2);
    EXPECT_EQ(m->sampleSize(), 3);
    leaveRows(*m);
    EXPECT_EQ(m->mask()->GetScrollCell(1, 2, 1), QStringLiteral("4.000"));
    EXPECT_EQ(m->rawValue().text, QStringLiteral("4.000"));  // the mean of the row left last
    EXPECT_EQ(accept(*m), QStringLiteral("*2/3*2.000:1:2:3;4.000:4"));

    // Evaluation texts are no values: the mean counts the numbers only.
    auto v = open(2, 3, QStringLiteral("*2/3*:1:appr.:3"));
    leaveRows(*v);
    // (1+3)/2 = 2.000: "appr." is left out of both the sum and the count, yet stays in its cell.
    EXPECT_EQ(accept(*v), QStringLiteral("*2/3*2.000:1:appr.:3"));
}

// The models open with mode 1 and size 8, so another mode or size in a case must come from the
// prefix or from the default layout of the report type. "*2/4" shows both halves of the rule: mode
// and size are read, but without the closing star the text also stays as a value, and accepting
// puts a new prefix in front of it.
TEST_F(EntryModel, ValueStringsLoadByTheirPrefix)
{
    struct Case {
        const char* name;
        const char* text;
        Options options;
        int mode, n, rows;
        // Null where the accepted string is not compared.
        const char* accepted;
    };
    Options psa;
    psa.berichtsTyp = QStringLiteral("PSA");
    psa.aktTeilBericht = 1;
    Options marquel;
    marquel.berichtsTyp = QStringLiteral("marquel");
    // With "marquel" the part report number decides: under 3 the text "1;;2" keeps its empty
    // middle group and gives three rows, while plain single values drop such a group.
    marquel.aktTeilBericht = 3;
    Options marquelOtherPart = marquel;
    marquelOtherPart.aktTeilBericht = 1;
    const Case cases[] = {
        {"single values skip empty groups", "10.01;;10.03", {}, 1, 8, 2, "10.01;10.03"},
        {"cavities", "*3/2*1:2;3", {}, 3, 2, 2, "*3/2*1:2;3"},
        {"psa default layout: five empty rows", "", psa, 3, 5, 5, nullptr},
        {"marquel part report 3 keeps empty groups", "1;;2", marquel, 1, 8, 3, "1;;2"},
        {"marquel in another part report has no default", "", marquelOtherPart, 1, 8, 0, ""},
        {"no closing star keeps the whole text", "*2/4", {}, 2, 4, 1, "*2/4**2/4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sample size remembered by one case would otherwise become the starting size of the
        // next.
        resetValuesState();
        auto m = open(1, 8, QString::fromUtf8(c.text), c.options);
        EXPECT_EQ(m->mode(), c.mode);
        EXPECT_EQ(m->sampleSize(), c.n);
        EXPECT_EQ(m->mask()->AnzRows(1), c.rows);
        if (c.accepted) {
            EXPECT_EQ(accept(*m), QString::fromUtf8(c.accepted));
        }
    }
    // Cancelled, the default layout is what comes back, not the empty text.
    auto m = open(1, 8, QString(), psa);
    // Five groups of four colons each, which is five rows of five empty cells.
    m->btnCancel_Click();
    EXPECT_EQ(m->WerteStr(), QStringLiteral("*3/5*::::;::::;::::;::::;::::"));
}

// The box refuses 1 and 1000, but the same sizes pass when they arrive in the prefix. 70000 does
// not fit the 16-bit size, so the 4 the model was opened with remains.
TEST_F(EntryModel, ASampleSizeFromThePrefixIsTakenWithoutTheBoxsCheck)
{
    const struct {
        const char* text;
        int16_t n;
    } cases[] = {
        {"*3/1*1", 1},
        {"*3/1000*1:2", 1000},
        {"*3/70000*1:2", 4},  // beyond 16 bits: the size stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No answer is prepared, and seen() must stay empty: neither the unusual sizes nor the one
        // that does not fit may raise a message.
        TestPrompter prompter;  // asks nothing
        auto m = open(3, 4, QString::fromLatin1(c.text));
        EXPECT_EQ(m->sampleSize(), c.n);
        EXPECT_TRUE(prompter.seen().isEmpty());
        // Cancel hands back the text as received, even "*3/70000*1:2", whose size was never taken.
        m->btnCancel_Click();
        EXPECT_EQ(m->WerteStr(), QString::fromLatin1(c.text));
    }
}

TEST_F(EntryModel, TheSampleSizeBoxTakesTwoTo999AndRemembersIt)
{
    auto m = open(3, 5, QStringLiteral("*3/5*1"));
    // One below the range, zero, no number, one above the range: each time the box text goes back
    // to 5 together with the size.
    for (const char* refused : {"1", "0", "ab", "1000"}) {
        m->txtStp_Change(QString::fromLatin1(refused));
        EXPECT_EQ(m->controls().txtStp, QStringLiteral("5")) << refused;
        EXPECT_EQ(m->sampleSize(), 5) << refused;
    }
    m->txtStp_Change(QStringLiteral("999"));
    EXPECT_EQ(m->sampleSize(), 999);
    EXPECT_EQ(valuesState().LetzterUmfang, QStringLiteral("999"));
    // The next window starts with it whatever it is given, unless its
    // default changes the box at creation: that default is remembered then.
    valuesState().AnzahlNester = 8;
    // The default 8 equals the text the box starts with, so the box does not change and the
    // remembered 999 survives the construction. It then wins over the 4 passed to setMaxStp.
    ZarpWerteModel next({}, zarp::platform::Prompter::installed());
    int16_t max = 4;
    next.setMaxStp(max);
    EXPECT_EQ(next.sampleSize(), 999);
    EXPECT_EQ(next.controls().txtStp, QStringLiteral("999"));
    valuesState().AnzahlNester = 5;
    // Here the default 5 differs from the starting 8, so the constructor itself overwrites the
    // remembered 999 with 5, and setMaxStp finds that.
    ZarpWerteModel other({}, zarp::platform::Prompter::installed());
    other.setMaxStp(max);
    EXPECT_EQ(other.sampleSize(), 5);
}

TEST_F(EntryModel, ANewWindowShowsTheDefaultSampleSizeThroughTheBoxsRule)
{
    // The box starts with "8": only a default that changes it runs the
    // rule, which remembers the size it keeps (a refused default keeps 8).
    const struct {
        int16_t anzahlNester;
        const char* shown;
        // Empty means that nothing was remembered. The default 8 does this because it leaves the
        // box as it is, whereas the refused 1 and 1000 change the box first and so leave "8"
        // behind.
        const char* remembered;
    } cases[] = {{6, "6", "6"}, {8, "8", ""}, {1, "8", "8"}, {1000, "8", "8"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anzahlNester);
        // Cleared for each case, or the size remembered by the case before would hide whether this
        // construction stored one.
        valuesState().LetzterUmfang.clear();
        valuesState().AnzahlNester = c.anzahlNester;
        ZarpWerteModel m({}, zarp::platform::Prompter::installed());
        EXPECT_EQ(m.controls().txtStp, QString::fromLatin1(c.shown));
        EXPECT_EQ(m.sampleSize(), QString::fromLatin1(c.shown).toShort());
        EXPECT_EQ(valuesState().LetzterUmfang, QString::fromLatin1(c.remembered));
    }
}

TEST_F(EntryModel, AModeChoiceIsStoredAndRebuildsTheGridOnlyWhenItChanges)
{
    struct Case {
        const char* name;
        int16_t mode;
        bool ioFlag;
        bool nav, lastWert, ioButtons;
        const char* accepted;  // after entering "1" and "2"
    };
    const Case cases[] = {
        {"single samples", 1, false, false, true, false, "1;2"},
        {"cavities with Xbar", 2, false, true, false, false, "*2/2*1.500:1:2"},
        {"cavities, evaluation buttons on", 3, true, true, false, true, "*3/2*1:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options o;
        o.ioButtons = c.ioFlag;
        // Opened in a mode other than the one chosen below, since only a real change stores the
        // mode and rebuilds the grid.
        auto m = open(c.mode == 1 ? 3 : 1, 2, QString(), o);
        // Choice 0 goes across the cavities. In the cavity modes "1" and "2" therefore share one
        // row, and mode 2 adds the mean (1+2)/2 = 1.500; single samples have one cell per row and
        // give two rows.
        m->Optionnav_Click(0);
        m->optMode_Click(c.mode);
        EXPECT_EQ(savedOptNest(), QString::number(c.mode));
        EXPECT_EQ(m->mode(), c.mode);
        EXPECT_EQ(m->controls().optSelected, c.mode);
        EXPECT_EQ(m->controls().navVisible, c.nav);
        EXPECT_EQ(m->controls().lastWertVisible, c.lastWert);
        EXPECT_EQ(m->controls().ioButtonsVisible, c.ioButtons);
        // The mode change has rebuilt the grid, so it is made ready for entry again before the
        // first value.
        m->Work();
        m->enterValue(QStringLiteral("1"));
        m->enterValue(QStringLiteral("2"));
        EXPECT_EQ(accept(*m), QString::fromUtf8(c.accepted));
    }
    // Choosing the mode in force keeps the rows.
    auto m = open(3, 2, QStringLiteral("*3/2*1:2"));
    // A rebuild would empty the grid, so the one loaded row still being there shows that none took
    // place.
    m->optMode_Click(3);
    EXPECT_EQ(m->mask()->AnzRows(1), 1);
}

TEST_F(EntryModel, TheHeaderShowsTheCharacteristicAndTheChartsItsLimits)
{
    // The tolerances are deviations from the nominal: 10 + 0.1 = 10.1 and 10 - 0.05 = 9.95 are the
    // limits the charts get, while the raw value keeps the deviation 0.1 itself.
    auto tb = report({QStringLiteral("^Länge^10^+0.1^-0.05^"), QStringLiteral("B7^Breite^20^^^")});
    auto m = open(3, 2, QStringLiteral("*3/2*10.02:9;10.04;x"));
    m->InitMerkMal(*tb, 1);
    // A reference, so the checks after the second InitMerkMal see the new header through it
    // without fetching it again.
    const auto& c = m->controls();
    EXPECT_EQ(c.txtNr, QStringLiteral("1"));  // no position: the row number
    EXPECT_EQ(c.txtBez, QString::fromUtf8("Länge"));
    EXPECT_EQ(c.txtSoll, QStringLiteral("10"));
    EXPECT_EQ(c.txtOt, QStringLiteral("+0.1"));
    EXPECT_EQ(c.txtUt, QStringLiteral("-0.05"));
    EXPECT_EQ(m->regel().upper, 10.1);
    EXPECT_EQ(m->regel().lower, 9.95);
    EXPECT_EQ(m->histo().upper, 10.1);
    EXPECT_EQ(m->regel().soll, 10.0);
    EXPECT_EQ(m->rawValue().ot, 0.1);
    // The charts show the first data column; a text is no value.
    EXPECT_EQ(m->regel().values, (QList<double>{10.02, 10.04}));
    // The 9 stands in the second column and "x" is no number, so two of the four loaded cells
    // reach both charts.
    EXPECT_EQ(m->histo().values, m->regel().values);
    EXPECT_FALSE(m->controls().frmStpEnabled);  // rows exist: size and mode stay

    // Open sides show "Open" and no limits, whatever came before.
    m->InitMerkMal(*tb, 2);
    EXPECT_EQ(c.txtNr, QStringLiteral("B7"));
    EXPECT_EQ(c.txtOt, QStringLiteral("Open"));
    EXPECT_EQ(c.txtUt, QStringLiteral("Open"));
    EXPECT_FALSE(m->regel().upper);
    EXPECT_FALSE(m->histo().lower);
    EXPECT_FALSE(m->rawValue().ut);
    EXPECT_FALSE(m->accepted());
}

// The slack is 0.00000001 on each side. With the limits 9.95 and 10.1, the value 10.100000001 lies
// 0.000000001 too high and passes, while 10.1000001 lies 0.0000001 too high and fails. "abc"
// counts as 0, far below 9.95. An open side is not tested at all, so 1000 passes in row 2 although
// 9.9 fails there on the lower side.
TEST_F(EntryModel, TheToleranceTestAllowsOneHundredMillionthOnEachSide)
{
    auto tb = report({QStringLiteral("1^a^10^0.1^-0.05^"), QStringLiteral("2^b^10^^-0.05^"), QStringLiteral("3^c^x^^^")});
    auto m = open(1, 2, QString());
    struct Case {
        const char* name;
        int16_t row;
        const char* value;
        bool inside;
    };
    const Case cases[] = {
        {"empty", 1, "", true},
        {"upper limit", 1, "10.1", true},
        {"a billionth above", 1, "10.100000001", true},
        {"a ten-millionth above", 1, "10.1000001", false},
        {"a billionth below the lower limit", 1, "9.949999999", true},
        {"below the lower limit", 1, "9.94", false},
        {"leading number only", 1, "10.05mm", true},
        {"no number reads as 0", 1, "abc", false},
        {"open upper side", 2, "1000", true},
        {"lower side still checked", 2, "9.9", false},
        {"nominal no number counts as 0, both sides open", 3, "-5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // inTolerance tests against the characteristic set last, so the row has to be selected
        // before each value.
        m->InitMerkMal(*tb, c.row);
        EXPECT_EQ(m->inTolerance(QString::fromUtf8(c.value)), c.inside);
    }
}

// The limits are 9.9 and 10.1. A decimal comma is shown as a point and still read as a number:
// "10,05" lies inside. The words "ja" and "nein" are shown as "Yes" and "No" and both count as
// outside, while an empty row counts as inside.
TEST_F(EntryModel, TheRawValueOfARowShowsItsFirstCellWithAPointAndItsTolerance)
{
    auto tb = report({QStringLiteral("1^a^10^0.1^-0.1^")});
    struct Case {
        const char* name;
        const char* row;
        const char* shown;
        bool inside;
    };
    const Case cases[] = {
        {"comma as decimal sign", "10,05^", "10.05", true},
        {"out of tolerance", "10.2^", "10.2", false},
        {"yes", "ja^", "Yes", false},
        {"no", "nein^", "No", false},
        {"empty row", "^", "", true},
    };
    auto m = open(1, 2, QString());
    m->InitMerkMal(*tb, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The '^' ends a cell, which is what makes the text a row.
        m->SendScrollStr(1, 1, QString::fromUtf8(c.row));
        EXPECT_EQ(m->rawValue().text, QString::fromUtf8(c.shown));
        EXPECT_EQ(m->rawValue().inTolerance, c.inside);
    }
    // A text without a cell separator is no row.
    m->SendScrollStr(1, 1, QStringLiteral("10,05^"));
    // Without '^' the call is ignored: the display stays at the 10.05 of the line before instead
    // of showing 11.
    m->SendScrollStr(1, 1, QStringLiteral("11"));
    EXPECT_EQ(m->rawValue().text, QStringLiteral("10.05"));
}

// The limit applies to all values joined, not to the single cell: "10.01;10.02" has eleven
// characters, too many for 5 but within 20.
TEST_F(EntryModel, TheTooLongValueMessageLeavesTheRawValueAlone)
{
    TestPrompter prompter;
    // One answer is prepared for the one message expected, recognised by a part of its text.
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("length of 5"));
    auto m = open(1, 8, QStringLiteral("10.01;10.02"));
    m->m_iMaxLength = 5;
    // Taken before the row is reported, to compare the display across the refused call.
    const QString shown = m->rawValue().text;
    m->SendScrollStr(1, 1, m->mask()->GetGridData(1, 1));
    EXPECT_EQ(m->rawValue().text, shown);
    // Within the length the value is shown.
    m->m_iMaxLength = 20;
    m->SendScrollStr(1, 1, m->mask()->GetGridData(1, 1));
    EXPECT_EQ(m->rawValue().text, QStringLiteral("10.01"));
}

TEST_F(EntryModel, TheEvaluationButtonsWriteIntoTheCurrentCellWithoutMovingOn)
{
    // The words of the current language, whatever the report type's.
    common::commonState().reportLanguage = 1031;
    auto m = open(3, 2, QStringLiteral("*3/2*1:2"));
    // Makes row 1, column 2 the current cell. Mode 3 has no mean column, so this is the second
    // cavity, the one holding 2.
    m->CellClick(1, 2);
    m->btnNIO_Click();
    EXPECT_EQ(m->mask()->GetScrollCell(1, 1, 2), QStringLiteral("rej."));
    m->btnIO_Click();
    EXPECT_EQ(m->mask()->GetScrollCell(1, 1, 2), QStringLiteral("appr."));
    // Entering a value moves the cursor on; a rating must not, so that a second click corrects the
    // same cell, as "appr." replaces "rej." here.
    EXPECT_EQ(m->currentRow(), 1);
    EXPECT_EQ(m->currentCol(), 2);
}

TEST_F(EntryModel, TheNavigationChoiceStartsDownTheColumnAndComesFromTheReportControl)
{
    ZarpWerteModel m({}, zarp::platform::Prompter::installed());
    EXPECT_EQ(m.navChoice(), 1);
    EXPECT_FALSE(m.optionnav0());
    m.setOptionnav0(true);
    EXPECT_EQ(m.navChoice(), 0);
    EXPECT_TRUE(m.optionnav0());
    EXPECT_FALSE(m.controls().optionnav[1]);
    // Clearing option 0 selects nothing else and keeps the choice.
    m.setOptionnav0(false);
    // optionnav0() tells whether the option is marked, navChoice() which direction is in force.
    // After clearing, the two differ: nothing is marked, yet entry still goes across.
    EXPECT_FALSE(m.optionnav0());
    EXPECT_EQ(m.navChoice(), 0);
}

// Follows a session from the stored plug and channel through the readings to the closing of the
// server. Mode 2 with three cavities has its cavities in columns 2 to 4, so four readings fill row
// 1 and the first cavity of row 2, and the cursor ends on row 2, column 3. Column 1 is passed over
// because it holds the mean.
TEST_F(EntryModel, AGaugeFillsTheCellsValueByValueWithTheNavigationChoice)
{
    auto sim = std::make_shared<platform::gauge::SimulatedGaugeServer>();
    sim->setPlugList(QStringLiteral("A,B"));
    sim->setStatus(QStringLiteral("bereit"));
    // Saved before the model exists, as it fills its plug and channel boxes from these settings
    // when it opens the server.
    platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("Valdex_Stecker"), QStringLiteral("B"));
    platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("Valdex_Kanal"), QStringLiteral("3"));
    auto m = open(2, 3, QString(), {}, std::make_unique<SharedGauge>(sim));
    EXPECT_TRUE(sim->opened());
    EXPECT_EQ(m->controls().txtStatus, QStringLiteral("bereit"));
    EXPECT_EQ(m->controls().comSteckerItems, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(m->controls().comStecker, QStringLiteral("B"));
    EXPECT_EQ(m->controls().txtKanal, QStringLiteral("3"));
    m->Optionnav_Click(0);
    for (const char* v : {"1.5000", "2", "3.25", "4"})
        sim->queueValue(QString::fromLatin1(v));
    m->btnMux_Click();
    EXPECT_EQ(sim->lastRequest().stecker, QStringLiteral("B"));
    // The user counts channels from 1, the server from 0: the stored 3 is requested as 2, and the
    // 5 typed further down is reset as 4.
    EXPECT_EQ(sim->lastRequest().kanal, 2);
    // One click on the button is enough for all four values, so the number delivered shows that
    // the chain of requests did not break off.
    EXPECT_EQ(sim->deliverAll(), 4);  // each value's foot-switch event asks for the next
    WerteMask& mask = *m->mask();
    EXPECT_EQ(mask.GetScrollCell(1, 1, 2), QStringLiteral("1.5"));
    EXPECT_EQ(mask.GetScrollCell(1, 1, 3), QStringLiteral("2"));
    EXPECT_EQ(mask.GetScrollCell(1, 1, 4), QStringLiteral("3.25"));
    EXPECT_EQ(mask.GetScrollCell(1, 2, 2), QStringLiteral("4"));
    EXPECT_EQ(m->currentRow(), 2);
    EXPECT_EQ(m->currentCol(), 3);
    // Column 3 holds the 2 of row 1; its cell in row 2 is the current one and still empty.
    EXPECT_EQ(m->regel().values, QList<double>{2});  // the charts show the current column
    EXPECT_EQ(m->controls().statusColour, ZarpWerteModel::StatusColour::Black);

    // A text that is no number enters nothing and shows the failure.
    m->gaugeEvent(2000, QStringLiteral("n/a"));
    // The cursor stood on row 2, column 3, so that is the cell a wrongly accepted text would have
    // landed in.
    EXPECT_EQ(mask.GetScrollCell(1, 2, 3), QString());
    EXPECT_EQ(m->controls().txtStatus, QStringLiteral("Fehler"));
    EXPECT_EQ(m->controls().statusColour, ZarpWerteModel::StatusColour::Red);
    struct Event {
        int32_t id;
        const char* status;
    };
    // None of these events brings a reading; each only sets the status text and turns it red. An
    // id the model does not know is shown with its number.
    for (const Event& e : {Event{2002, "Fußtaster"}, Event{1000, "Fehler"}, Event{1200, "MUX Timeout"}, Event{4711, "Unkown (4711)"}}) {
        m->gaugeEvent(e.id, QString());
        EXPECT_EQ(m->controls().txtStatus, QString::fromUtf8(e.status)) << e.id;
        EXPECT_EQ(m->controls().statusColour, ZarpWerteModel::StatusColour::Red) << e.id;
    }

    // A new channel and plug are remembered; reset asks for the typed ones.
    m->txtKanal_Change(QStringLiteral("5"));
    m->comStecker_Change(QStringLiteral("A"));
    m->bntMuxReset_Click();
    ASSERT_EQ(sim->resets().size(), 1u);
    EXPECT_EQ(sim->resets().back().stecker, QStringLiteral("A"));
    EXPECT_EQ(sim->resets().back().kanal, 4);
    EXPECT_EQ(platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("Valdex_Kanal"), QString()),
              QStringLiteral("5"));
    EXPECT_EQ(platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("Valdex_Stecker"), QString()),
              QStringLiteral("A"));
    // Destroying the model ends the session. The simulator lives on through the test's handle and
    // can still report that it was closed.
    m.reset();
    EXPECT_TRUE(sim->closed());
}


// A reading is turned into a number and written anew with at most fifteen significant digits:
// 0.12345678901234567 becomes 0.123456789012346, rounded up at the last digit. The dot is the
// decimal sign whatever the user's locale: for a German user "5.000" is 5 and not five thousand,
// and "-0.250" is entered as "-0.25" with a dot.
TEST_F(EntryModel, AGaugeReadingIsWrittenAgainInTheUsersNumberFormatWithADot)
{
    const struct {
        const char* name;
        QLocale locale;
        const char* sent;
        const char* entered;
    } cases[] = {
        {"trailing zeros go", QLocale::c(), "12.3400", "12.34"},
        {"a whole number", QLocale::c(), "5.000", "5"},
        {"a decimal comma user", QLocale(QLocale::German, QLocale::Germany), "5.000", "5"},
        {"a comma user keeps the fraction", QLocale(QLocale::German, QLocale::Germany), "-0.250", "-0.25"},
        {"fifteen significant digits", QLocale::c(), "0.12345678901234567", "0.123456789012346"},
        {"a tiny value in exponent form", QLocale::c(), "0.00001", "1E-05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The default locale holds for the whole process, so it is set before the model is built
        // and put back after the loop. The loop uses EXPECT checks, which let the test run on to
        // that point after a failure.
        QLocale::setDefault(c.locale);
        auto m = open(1, 8, QString());
        m->gaugeEvent(2000, QString::fromLatin1(c.sent));
        EXPECT_EQ(m->mask()->GetScrollCell(1, 1, 1), QString::fromLatin1(c.entered));
        EXPECT_EQ(m->controls().txtStatus, QString::fromUtf8("Meßwert übernommen"));
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(EntryModel, AGaugeValueGoesThroughANumberAndTheServerKnowsTheCharacteristicsUnit)
{
    auto sim = std::make_shared<platform::gauge::SimulatedGaugeServer>();
    auto gauge = std::make_unique<SharedGauge>(sim);
    // Taken before the pointer moves into the model. The object itself stays where it is, so the
    // reference is good as long as the model keeps its server.
    SharedGauge& server = *gauge;
    auto m = open(2, 3, QString(), {}, std::move(gauge));
    auto tb = std::make_unique<model::TeilBericht>();
    // Built by hand because the shared helper has no "mass" field, from which the unit is taken.
    tb->setSymbols(QStringLiteral("pos^merkbez^sollwert^ot^ut^mass^"));
    tb->AddMerkStr(1, QStringLiteral("1^Rauheit^^6.3^^µm^"));
    m->InitMerkMal(*tb, 1);
    EXPECT_EQ(server.unitOfLine(), QString::fromUtf8("µm"));
    m->Optionnav_Click(0);
    for (const char* v : {"+0.00005", "1234567890123456789012"})
        sim->queueValue(QString::fromLatin1(v));
    m->btnMux_Click();
    EXPECT_EQ(sim->deliverAll(), 2);
    WerteMask& mask = *m->mask();
    EXPECT_EQ(mask.GetScrollCell(1, 1, 2), QStringLiteral("5E-05"));
    // The 22 digits exceed fifteen, so the value is rounded and goes into exponent form:
    // 1.23456789012346 times ten to the 21st.
    EXPECT_EQ(mask.GetScrollCell(1, 1, 3), QStringLiteral("1.23456789012346E+21"));
}

TEST_F(EntryModel, ASettingTheStoreDoesNotTakeIsNamed)
{
    // Moves the user settings into a folder of this test, which can then be blocked without
    // touching other files. The defaults are reset next so that the new path takes effect.
    setEnv("ZARP_USER_CONFIG", path(QStringLiteral("config/user.reg")));
    platform::RegistryStore::resetDefaults();
    // A save while the folder is still open, so that the store already exists when the later saves
    // are refused.
    platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("OptNest"), QStringLiteral("2"));
    auto m = open(2, 3, QString());
    const struct {
        const char* caption;
        // The three handlers differ in name and argument, so each change is wrapped as a call
        // without arguments.
        std::function<void()> change;
    } changes[] = {
        {"Channel", [&] { m->txtKanal_Change(QStringLiteral("4")); }},
        {"Plug", [&] { m->comStecker_Change(QStringLiteral("B")); }},
        {"Sample Size", [&] { m->optMode_Click(3); }},
    };
    // Blocks the folder until the end of the test. The model was opened before, so only the three
    // changes meet the block.
    zarp::testing::BlockedFolder blocked(path(QStringLiteral("config")));
    ASSERT_TRUE(blocked.blocked());
    for (const auto& c : changes) {
        SCOPED_TRACE(c.caption);
        // A new prompter for each change, so that a message can be matched only to the handler
        // that raised it.
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok,
                               QStringLiteral("The setting \"") + QString::fromLatin1(c.caption) + QStringLiteral("\" was not saved."));
        c.change();
        EXPECT_TRUE(prompter.allAnswered());
    }
}

TEST_F(EntryModel, TheDesktopModeMakesNoGaugeSession)
{
    auto sim = std::make_shared<platform::gauge::SimulatedGaugeServer>();
    Options desktop;
    desktop.standAlone = true;
    auto m = open(3, 2, QString(), desktop, std::make_unique<SharedGauge>(sim));
    EXPECT_FALSE(sim->opened());
    // The model was handed a server but keeps none and never opened it. The click below must
    // therefore cope with a missing server, and the simulator confirms that no request got
    // through.
    EXPECT_FALSE(m->server());
    EXPECT_FALSE(m->controls().frmMuxEnabled);
    EXPECT_FALSE(m->controls().muxControlsEnabled);
    EXPECT_EQ(m->controls().txtStatus, QStringLiteral("No Valdex available"));
    m->btnMux_Click();
    EXPECT_EQ(sim->requestCount(), 0);
}

TEST_F(EntryModel, DownTheColumnAppendsRowsAndWithoutAServerTheStatusSaysSo)
{
    auto m = open(3, 2, QString());
    EXPECT_EQ(m->controls().txtStatus, QStringLiteral("No Valdex available"));
    // A missing server alone leaves the gauge frame enabled, unlike the desktop mode, although
    // both show the same status text.
    EXPECT_TRUE(m->controls().frmMuxEnabled);
    // Going down stays in column 1 and adds a row when there is none left: three values give three
    // rows. The second cavity stays empty and is dropped from the string, so a row reads "1" and
    // not "1:".
    m->Optionnav_Click(1);
    for (const char* v : {"1", "2", "3"})
        m->enterValue(QString::fromLatin1(v));
    WerteMask& mask = *m->mask();
    EXPECT_EQ(mask.AnzRows(1), 3);
    EXPECT_EQ(mask.GetScrollCell(1, 3, 1), QStringLiteral("3"));
    EXPECT_EQ(accept(*m), QStringLiteral("*3/2*1;2;3"));
}

TEST_F(EntryModel, TypingTwentyFiveValuesForFiveCavitiesGivesFiveRows)
{
    auto m = open(3, 5, QString());
    m->Optionnav_Click(0);
    QStringList rows;
    for (int r = 0; r < 5; ++r) {
        QStringList cells;
        for (int c = 0; c < 5; ++c) {
            // Runs from 10.00 to 10.44. Typed text is kept as it is, so the expected string holds
            // "10.00", whereas a gauge reading would lose its trailing zeros.
            const QString v = QString::number(10 + r * 0.1 + c * 0.01, 'f', 2);
            m->enterValue(v);
            cells << v;
        }
        rows << cells.join(u':');
    }
    EXPECT_EQ(accept(*m), QStringLiteral("*3/5*") + rows.join(u';'));
    // The charts show one column, hence five values, one for each row, and not all twenty-five.
    EXPECT_EQ(m->histo().values.size(), 5);
}

TEST_F(EntryModel, AnAutoSaveTickHandsOverTheValuesAndCancelStillReturnsTheReceivedText)
{
    auto m = open(3, 2, QStringLiteral("*3/2*1:2"));
    // The number is added to the string an auto-save tick hands over, after a '^': "*3/2*1:2^7".
    m->setAktMerkNr(7);
    m->setInterval(1500);
    m->setAutoSave(1);
    EXPECT_TRUE(m->timerActive());
    EXPECT_EQ(m->timerInterval(), 1500);
    QStringList handed;
    int hides = 0;
    QObject::connect(m.get(), &ZarpWerteModel::AutoSaveData, [&](QString& v) { handed << v; });
    QObject::connect(m.get(), &ZarpWerteModel::hideRequested, [&] { ++hides; });
    // Called directly, so the test need not wait for the 1500 milliseconds.
    m->TimerAutoSave_Timer();
    EXPECT_EQ(handed, QStringList{QStringLiteral("*3/2*1:2^7")});
    EXPECT_EQ(hides, 0);  // the tick never hides the window
    EXPECT_TRUE(m->timerActive());
    // Entered only to be discarded: Cancel goes back to the text received at opening, not to the
    // grid and not to what the tick handed over.
    m->enterValue(QStringLiteral("9"));
    m->btnCancel_Click();
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(m->timerActive());
    EXPECT_EQ(m->WerteStr(), QStringLiteral("*3/2*1:2"));

    // Interval 0 stops the ticks; switching auto-save off too.
    auto n = open(3, 2, QString());
    n->setAutoSave(1);
    n->setInterval(0);
    EXPECT_FALSE(n->timerActive());
    // Auto-save is still switched on, so an interval above 0 is enough to start the ticks again.
    n->setInterval(2000);
    EXPECT_TRUE(n->timerActive());
    n->setAutoSave(0);
    EXPECT_FALSE(n->timerActive());
}

// Each value may carry a rating part right behind it. The string built on OK gives every
// characteristic its own prefix and closes it with '^', also the second, which has no values. The
// 6 came in without a rating and goes out with eight degree signs, while the 7 goes out bare.
TEST_F(EntryModel, AllCharacteristicsKeepTheirRatingParts)
{
    const QString r8 = QString::fromUtf8("°°°°°°°°");
    const QString x = QString::fromUtf8("°X°°°°°°°");
    auto m = openAll(2);
    EXPECT_FALSE(m->controls().modeChoiceEnabled);
    EXPECT_EQ(m->controls().optionnavText[0], QStringLiteral("Constant characteristic."));
    m->WerteStrAlleMerkmale(QStringLiteral("*3/2*1.0") + r8 + QStringLiteral(":2.0") + r8 + u':', QString::fromUtf8("1^Länge^"), 1);
    m->WerteStrAlleMerkmale(QString(), QStringLiteral("2^Breite^"), 2);
    m->WerteStrAlleMerkmale(QStringLiteral("5.0") + x + QStringLiteral(":6:"), QString::fromUtf8("3^Höhe^"), 3);
    m->WerteStrAlleMerkmale(QStringLiteral("7"), QStringLiteral("4^Tiefe^"), 4);
    EXPECT_FALSE(m->m_bFehler);
    ASSERT_EQ(m->loadedCharacteristics(), 4);
    EXPECT_EQ(m->mode(), 3);
    EXPECT_EQ(savedOptNest(), QStringLiteral("3"));
    // rating() counts characteristics from 0, so 2 is the third one, Höhe; the grid call below
    // counts rows from 1 and finds the same characteristic in row 3, with its name in column 2.
    EXPECT_EQ(m->rating(2).at(0), x);
    EXPECT_EQ(m->mask()->GetGridDataMatrix(1, 3, 2), QString::fromUtf8("Höhe"));

    const QString all = QStringLiteral("*3/2*1.0") + r8 + QStringLiteral(":2.0") + r8 + QStringLiteral(":^*3/2*^*3/2*5.0") + x +
                        QStringLiteral(":6") + r8 + QStringLiteral(":^*3/2*7:") + QStringLiteral(":^");
    m->btnOK_Click();
    EXPECT_EQ(m->setwerte, all);
    // What an auto-save tick built stays after Cancel: it was handed over.
    m->setwerte.clear();
    m->TimerAutoSave_Timer();
    m->btnCancel_Click();
    EXPECT_FALSE(m->accepted());
    EXPECT_EQ(m->setwerte, all);

    // A different number of cavities stops loading with the message.
    TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Number of cavities"));
    // Three cavities against the two already loaded. The error flag is set and the row is not
    // added, so the count stays at 4.
    m->WerteStrAlleMerkmale(QStringLiteral("1:2:3:"), QStringLiteral("5^x^"), 5);
    EXPECT_TRUE(m->m_bFehler);
    EXPECT_EQ(m->loadedCharacteristics(), 4);
}

// In this layout the charts follow a row instead of a column: row 2 holds 4, x and 6, and gives 4
// and 6.
TEST_F(EntryModel, AMoveToAnotherCharacteristicAsksForItAndChartsItsRow)
{
    auto m = openAll(3);
    m->WerteStrAlleMerkmale(QStringLiteral("1:2:3:"), QStringLiteral("1^a^"), 1);
    m->WerteStrAlleMerkmale(QStringLiteral("4:x:6:"), QStringLiteral("2^b^"), 2);
    auto tb = report({QStringLiteral("1^a^5^1^-1^"), QStringLiteral("2^b^5^1^-1^")});
    m->InitMerkMal(*tb, 1);
    EXPECT_EQ(m->regel().values, (QList<double>{1, 2, 3}));
    QList<int16_t> asked;
    // The model only asks for the characteristic; the receiver is expected to answer with
    // InitMerkMal. This one just notes the row, so the limits seen below are what the move itself
    // left behind.
    QObject::connect(m.get(), &ZarpWerteModel::InitMerk, [&](int16_t& row) { asked << row; });
    m->rowcolmove(2);
    EXPECT_EQ(asked, QList<int16_t>{2});
    EXPECT_EQ(m->regel().values, (QList<double>{4, 6}));
    // The value chart forgets its limits with its values; the histogram keeps them.
    EXPECT_FALSE(m->regel().upper);
    // The 6.0 still belongs to characteristic 1: nominal 5 plus tolerance 1.
    EXPECT_EQ(m->histo().upper, 6.0);
}

TEST_F(EntryModel, AllCharacteristicsGaugeEntryWalksDownThenAcrossAndStops)
{
    auto m = openAll(2);
    for (int16_t r = 1; r <= 3; ++r)
        m->WerteStrAlleMerkmale(QString(), QString::number(r) + QStringLiteral("^m^"), r);
    m->Work();
    m->Optionnav_Click(1);
    EXPECT_EQ(m->currentCol(), 3);
    // The cursor position after each value, starting from row 1, column 3, the first value column.
    // The third value ends the column and leads to the top of column 4; the sixth fills the last
    // cell, row 3, column 4. No row is added there, so the cursor stays and the seventh value
    // replaces the sixth.
    const std::pair<int, int> expected[] = {{2, 3}, {3, 3}, {1, 4}, {2, 4}, {3, 4}, {3, 4}, {3, 4}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        m->enterValue(QString::number(i + 1));
        EXPECT_EQ(m->currentRow(), expected[i].first) << i;
        EXPECT_EQ(m->currentCol(), expected[i].second) << i;
    }
    EXPECT_EQ(m->mask()->GetGridDataMatrix(1, 3, 4), QStringLiteral("7"));  // the last cell is overwritten
}

TEST_F(EntryModel, ValuesBeyondTheColumnsLengthAreToldOncePerAction)
{
    // 500 values of ten characters in a column that holds 200: opening the
    // window fills the grid and shows it; the user is told once for all of it.
    QStringList values;
    for (int i = 0; i < 500; ++i)
        values << QString::number(95.0 + i * 0.0001, 'f', 7);
    TestPrompter prompter;
    const auto tooLong = [&] {
        // Counts over everything shown so far, so the second check expects 2 and not 1.
        return std::count_if(prompter.seen().begin(), prompter.seen().end(), [](const TestPrompter::Seen& s) { return s.text.contains(QStringLiteral("length of 200")); });
    };
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("length of 200"));
    valuesState().AnzahlNester = 5;
    auto m = std::make_unique<ZarpWerteModel>(Options{}, zarp::platform::Prompter::installed());
    m->setGridMode(1);
    int16_t max = 0;
    m->setMaxStp(max);
    // The limit has to be in place before the values arrive, which open() does not allow, as it
    // loads them itself. The joined text has 500 times 10 characters and 499 separators, 5499
    // against 200.
    m->m_iMaxLength = 200;
    m->setGridModeAlle(0);
    QString text = values.join(u';');
    m->setWerteStr(text);
    m->Work();
    m->Work();  // the window activated again: nothing new to tell
    EXPECT_EQ(tooLong(), 1);
    EXPECT_EQ(m->mask()->AnzRows(1), 500);

    // A value the user types afterwards is an action of its own: told once more.
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("length of 200"));
    m->Optionnav_Click(1);
    m->CellClick(500, 1);
    m->enterValue(QStringLiteral("96.0000000"));
    // Reports all 500 rows while the text is still too long. These reports belong to the same
    // action as the typed value and must not raise another message.
    leaveRows(*m);
    EXPECT_EQ(tooLong(), 2);
}
