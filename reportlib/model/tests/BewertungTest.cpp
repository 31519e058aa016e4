/*
 * Checks how a TeilBericht judges and prints measured values: lists with marks, counts,
 * percentages, statistics, and the verdict of a line after its values were edited. Most tests fill
 * one line with nominal 10 and tolerances +0.1 / -0.1, so 9.9 to 10.1 passes, and override single
 * cells by symbol name. MathInit prepares the limits of a line for the judging methods and keeps
 * what it read, which is why several tests go through the same lines twice. Decimals, locale,
 * language and grid mode are shared state outside the TeilBericht and are set before the call that
 * depends on them.
 */
#include "ModelTestEnv.h"

#include "common/CommonState.h"
#include "platform/text/ResourceModule.h"
#include "common/MessModuleValues.h"
#include "reportlib/foundation/HostModes.h"

#include <cmath>
#include <functional>
#include <string_view>

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;

namespace {

using Overrides = std::map<QString, QString>;

// One row for BewerteWerte. Fields left out keep their defaults: the standard line, values printed
// as typed, no analysis and no grid mode.
struct EvalCase {
    const char* name;
    const char* values;
    // 1 counts the marked values, 2 gives their percentage, 3 lists the values with marks, 4 lists
    // them in the standard format, 5 puts each value in brackets.
    int16_t mode;
    const char* expected;
    // A symbol that is not named keeps the standard cell, while one given an empty string empties
    // it. An open limit therefore needs the entry with the empty string.
    Overrides line = {};
    // -1 prints the values as typed; 0 and up fix the number of decimals.
    int decimals = -1;
    // A text here keeps empty items in the list, so 10;;10.05 holds its three places; without it
    // the gap is dropped.
    const char* analyse = "";
    bool nio = false;
    int16_t gridModeAlle = 0;
};

class Bewertung : public ModelTest {};

}  // namespace

TEST_F(Bewertung, MarksCountsAndFormatsByMode)
{
    // Only the lower limit is emptied; the upper one stays at 10.1, so 10.3 is marked and 9.95 is
    // not.
    const Overrides upperOnly{{QStringLiteral("ut"), QString()}};
    // Limits of -0.03 and 0.03 for a range that begins with a sign: in -0.05-0.02 the first minus
    // belongs to the number and the second one separates the ends.
    const Overrides aroundZero{{QStringLiteral("sollwert"), QStringLiteral("0")},
                               {QStringLiteral("ot"), QStringLiteral("0.03")},
                               {QStringLiteral("ut"), QStringLiteral("-0.03")}};
    const Overrides noLimits{{QStringLiteral("ot"), QString()}, {QStringLiteral("ut"), QString()}};
    // Without tolerances the nominal itself becomes the maximum for a geometric feature: 0.04
    // passes and 0.06 is marked.
    const Overrides flatness{{QStringLiteral("merkbez"), QStringLiteral("Ebenheit ~2150~")},
                             {QStringLiteral("sollwert"), QStringLiteral("0.05")},
                             {QStringLiteral("ot"), QString()},
                             {QStringLiteral("ut"), QString()}};
    // The same maximum, but the nominal has a diameter sign in front that must not keep 0.05 from
    // being read.
    const Overrides diameterMark{{QStringLiteral("merkbez"), QStringLiteral("~2150~")},
                                 {QStringLiteral("sollwert"), QStringLiteral("\u00d80.05")},
                                 {QStringLiteral("ot"), QString()},
                                 {QStringLiteral("ut"), QString()}};
    // Lower limit above the upper one: a value between them is outside both.
    const Overrides inverted{{QStringLiteral("ot"), QStringLiteral("-0.1")}, {QStringLiteral("ut"), QStringLiteral("+0.1")}};

    // With one decimal 9.86 prints as 9.9. As a single value it is judged before rounding, falls
    // below 9.9 and is marked; as a range end it is judged as printed and passes. A range counts
    // as two values, so one end out of 9.95-10.2 makes 50 percent. Words such as n.M. stay
    // unmarked, and n.i.O. adds to the count but gives no percentage.
    const EvalCase cases[] = {
        {"marked list", "10.05;10.2;9.8", 3, "10.05;[10.2];[9.8]"},
        {"marked count", "10.05;10.2;9.8", 1, "2"},
        {"marked percentage", "10.05;10.2;9.8", 2, "66.6667"},
        {"on the limit passes", "10.1", 3, "10.1"},
        {"just above the limit", "10.10000002", 3, "[10.10000002]"},
        {"empty items dropped", "10;;10.05", 3, "10;10.05"},
        {"empty items kept for analysis", "10;;10.05", 3, "10;;10.05", {}, -1, "x"},
        {"leading empty item kept for analysis", ";10", 3, ";10", {}, -1, "x"},
        {"attribute words", "i.O.;n.M.;n.gep.;n.i.O.", 3, "i.O.;n.M.;n.gep.;[n.i.O.]"},
        {"n.i.O. counts as marked", "i.O.;n.i.O.", 1, "1"},
        {"n.i.O. is no value", "n.i.O.", 2, ""},
        {"range upper end out", "9.95-10.2", 3, "9.95-[10.2]"},
        {"range counts two values", "9.95-10.2", 2, "50.0000"},
        {"range both ends low", "9.8-9.85", 3, "[9.8]-[9.85]"},
        {"range both marked", "9.8-9.85", 2, "100.0000"},
        {"range with upper limit only", "9.95-10.3", 3, "9.95-[10.3]", upperOnly},
        {"negative lower end", "-0.05-0.02", 3, "[-0.05]-0.02", aroundZero},
        {"single value judged as read", "9.86", 3, "[9.9]", {}, 1},
        {"range end judged as written", "9.86-10.0", 3, "9.9-10.0", {}, 1},
        {"two decimals round half away", "10.006;9.994", 3, "10.01;9.99", {}, 2},
        {"count with no decimals", "10.2;10.3;9.5", 1, "3", {}, 0},
        {"count with two decimals", "10.2;10.3;9.5", 1, "3.00", {}, 2},
        {"standard format", "10.2;10", 4, "[10.2000];10.0000"},
        {"every value in brackets", "10;n.M.", 5, "[10];[n.M.]"},
        {"no limits, rated not in order", "10;12", 3, "[10];[12]", noLimits, -1, "", true},
        {"no limits, in order", "10;12", 3, "10;12", noLimits},
        {"flatness below maximum", "0.04", 3, "0.04", flatness},
        {"flatness above maximum", "0.06", 3, "[0.06]", flatness},
        {"nominal after a sign", "0.04;0.06", 3, "0.04;[0.06]", diameterMark},
        {"grid mode remark dropped", "10.05\u00b0x;#\u00b0x;10.2\u00b0y", 3, "10.05;#;[10.2]", {}, -1, "", false, 1},
        {"remark kept outside grid mode", "10.05\u00b0x", 3, "10.05\u00b0x", {}, -1, "", false, 0},
        {"inverted limits mark once", "10.0", 3, "[10.0]", inverted},
        {"inverted limits count once", "10.0;10.0", 2, "100.0000", inverted},
    };
    for (const EvalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each round, since the setting would otherwise carry over from the row
        // before.
        setDecimals(c.decimals);
        foundation::lib<foundation::HostModes>().GridModeAlle = c.gridModeAlle;
        TeilBericht tb;
        fillOneLine(tb, c.line);
        // Matters for the rows without limits: there the line's rating decides, and a line rated
        // not in order has its values marked.
        tb.m_bNio = c.nio;
        EXPECT_EQ(tb.BewerteWerte(valueList(QString::fromUtf8(c.values)), c.mode, QString::fromUtf8(c.analyse)),
                  QString::fromUtf8(c.expected));
    }
}

// 123 values of 11 lie out and a single 10 lies inside, so a three-digit count has to come out
// complete and without decimals.
TEST_F(Bewertung, CountsOfHundredsPrintWhole)
{
    TeilBericht tb;
    fillOneLine(tb);
    QStringList values;
    for (int i = 0; i < 123; ++i)
        values << QStringLiteral("11");
    values << QStringLiteral("10");
    EXPECT_EQ(tb.BewerteWerte(valueList(values.join(u';')), TeilBericht::kAnzahl, QString()), QStringLiteral("123"));
}

TEST_F(Bewertung, BeforeAnyLineIsPrintedNoDecimalsAreShown)
{
    // Takes back the decimals that the fixture has set, which leaves the state before any line is
    // printed.
    foundation::resetLibraryState();
    // The standard format has four decimals, yet the list shows 10 for 10.05: list mode does not
    // take its decimals from there.
    common::commonState().StdFormat = QStringLiteral("0.0000");
    TeilBericht tb;
    fillOneLine(tb);
    EXPECT_EQ(tb.BewerteWerte(valueList(QStringLiteral("10.05")), TeilBericht::kListe, QString()), QStringLiteral("10"));
}

TEST_F(Bewertung, ValuesWithTheUsersDecimalSignPrintWithAPoint)
{
    // The default locale holds for the whole process; the lists below are built and judged under
    // it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TeilBericht tb;
    fillOneLine(tb);
    EXPECT_EQ(tb.BewerteWerte(valueList(QStringLiteral("10.05;10.2")), TeilBericht::kListe, QString()),
              QStringLiteral("10.05;[10.2]"));
    // The point also has to survive the path with fixed decimals, where the number is formatted
    // anew instead of being printed as typed.
    setDecimals(2);
    EXPECT_EQ(tb.BewerteWerte(valueList(QStringLiteral("10.006")), TeilBericht::kListe, QString()), QStringLiteral("10.01"));
}

// Signs stay as typed, so +10.2 prints with its plus. Under German 10,2 is read as 10.2, marked,
// and listed with a point. The value 9.9 lies on the lower limit and passes in all three locales.
TEST_F(Bewertung, ValuesWithoutFixedDecimalsPrintAsTypedAndAreJudgedAsTheUsersLocaleReadsThem)
{
    // A "." stands for the locale's decimal sign, whichever it is.
    struct Case {
        QLocale locale;
        const char* values;
        const char* listed;
        const char* marked;
    } cases[] = {
        {QLocale::c(), "10.05;+10.2;-9.8;9.9", "10.05;[+10.2];[-9.8];9.9", "2"},
        {QLocale(QLocale::German, QLocale::Germany), "10.05;+10.2;10,2;9.9", "10.05;[+10.2];[10.2];9.9", "2"},
        {QLocale(QLocale::Arabic, QLocale::Egypt), "10.05;10.2;9.9", "10.05;[10.2];9.9", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // Comes before the list is built, so building and judging happen under the same locale.
        QLocale::setDefault(c.locale);
        TeilBericht tb;
        fillOneLine(tb);
        const common::csvSep values = valueList(QString::fromUtf8(c.values));
        EXPECT_EQ(tb.BewerteWerte(values, TeilBericht::kListe, QString()), QString::fromUtf8(c.listed));
        EXPECT_EQ(tb.BewerteWerte(values, TeilBericht::kAnzahl, QString()), QString::fromUtf8(c.marked));
    }
}

TEST_F(Bewertung, MinimumMaximumAndRange)
{
    TeilBericht tb;
    fillOneLine(tb);
    // The gap between the two semicolons is no value; read as 0 it would become the minimum.
    const auto list = valueList(QStringLiteral("10.05;;9.75;10.25"));
    // Without fixed decimals these results use the four places of the standard format, unlike list
    // values, which print as typed.
    EXPECT_EQ(tb.Minimum(list), QStringLiteral("9.7500"));
    EXPECT_EQ(tb.Maximum(list), QStringLiteral("10.2500"));
    EXPECT_EQ(tb.Spannweite(list), QStringLiteral("0.5000"));
    // 9.75 becomes 9.8 and 10.25 becomes 10.3; rounding halves to even would give 10.2 for the
    // second.
    setDecimals(1);  // halves round away from zero
    EXPECT_EQ(tb.Minimum(list), QStringLiteral("9.8"));
    EXPECT_EQ(tb.Maximum(list), QStringLiteral("10.3"));
    EXPECT_EQ(tb.Spannweite(list), QStringLiteral("0.5"));
    const auto empty = valueList(QString());
    // No values give an empty text and not 0.0000, which would look like a measured result.
    EXPECT_EQ(tb.Minimum(empty), QString());
    EXPECT_EQ(tb.Mittelwert(empty), QString());
}

// Reference values from Python's statistics module:
//   python3 -c "import statistics as st; x=[...]; print(repr(st.mean(x)), repr(st.stdev(x)))"
// and for the Cmk: min(10.1 - mean, mean - 9.9) / (3 * stdev).
TEST_F(Bewertung, MeanAndStandardDeviationAgreeWithAnIndependentComputation)
{
    struct Case {
        const char* name;
        const char* values;
        double mean;
        double stdev;
    } cases[] = {
        {"around nominal", "10.012;9.987;10.043;9.961;10.005;10.021;9.998;10.034;9.972;10.009;10.017;9.993",
         10.004333333333333, 0.02390638307053479},
        {"far from zero", "1000000.12;1000000.37;999999.88;1000000.05;999999.91", 1000000.066, 0.19654516019433896},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeilBericht tb;
        fillOneLine(tb);
        const auto list = valueList(QString::fromUtf8(c.values));
        // Four decimals as printed: within half a unit of the last place.
        EXPECT_NEAR(common::MessModule::ZahlWert(tb.Mittelwert(list)), c.mean, 0.5e-4 + 1e-12);
        // Standardabweichung returns what the last Cmk call worked out, so that call has to come
        // first. The 0 lifts the demand for fifty values, of which these lists have far fewer.
        tb.Cmk(list, 0);
        EXPECT_NEAR(common::MessModule::ZahlWert(tb.Standardabweichung()), c.stdev, 0.5e-4 + 1e-12);
    }
}

TEST_F(Bewertung, CmkNeedsFiftyValues)
{
    TeilBericht tb;
    fillOneLine(tb);
    QStringList values;
    // Steps through the whole numbers -10 to 10 in mixed order and divides by 200, so the values
    // stay within 9.95 and 10.05; i = 1 gives 37 % 21 - 10 = 6 and so 10.030.
    for (int i = 0; i < 50; ++i)
        values << QString::number(10 + ((i * 37) % 21 - 10) / 200.0, 'f', 3);
    // 1.0788034083618454 from Python (see above).
    EXPECT_EQ(tb.Cmk(valueList(values.join(u';')), 1), QStringLiteral("1.0788"));
    EXPECT_EQ(tb.Standardabweichung(), QStringLiteral("0.0306"));  // stdev 0.030589447293376936

    values.removeLast();
    // With 49 values a message text takes the place of the number, so a caller cannot count on a
    // numeric result.
    EXPECT_EQ(tb.Cmk(valueList(values.join(u';')), 1), platform::ResourceModule::ResText(2320));
    // The deviation of the call before, 0.0306, must not remain after a refused calculation.
    EXPECT_EQ(tb.Standardabweichung(), QString());

    const QString fifty = QStringList(50, QStringLiteral("10")).join(u';');
    // Without spread the Cmk would divide by zero, so it stays empty, while the deviation itself
    // is valid and prints as 0.0000.
    EXPECT_EQ(tb.Cmk(valueList(fifty), 1), QString());
    EXPECT_EQ(tb.Standardabweichung(), QStringLiteral("0.0000"));
    // Equal values that are no exact binary fractions have no spread either.
    EXPECT_EQ(tb.Cmk(valueList(QStringList(50, QStringLiteral("10.1")).join(u';')), 1), QString());
    EXPECT_EQ(tb.Standardabweichung(), QStringLiteral("0.0000"));
}

TEST_F(Bewertung, CmkOnOneSideAndWithoutLimits)
{
    // Three deviations are 0.15, so an upper tolerance of 0.3 gives 2.0000 and a lower one of
    // -0.15 gives 1.0000. With both limits the smaller counts; with none there is nothing to
    // measure against and the result is empty.
    const QString values = QStringLiteral("9.95;10.0;10.05");  // mean 10, s 0.05
    struct Case {
        const char* name;
        Overrides line;
        const char* expected;
    } cases[] = {
        {"upper only", {{QStringLiteral("ut"), QString()}, {QStringLiteral("ot"), QStringLiteral("0.3")}}, "2.0000"},
        {"lower only", {{QStringLiteral("ot"), QString()}, {QStringLiteral("ut"), QStringLiteral("-0.15")}}, "1.0000"},
        {"both: the smaller", {{QStringLiteral("ot"), QStringLiteral("0.3")}, {QStringLiteral("ut"), QStringLiteral("-0.15")}}, "1.0000"},
        {"none", {{QStringLiteral("ot"), QString()}, {QStringLiteral("ut"), QString()}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeilBericht tb;
        fillOneLine(tb, c.line);
        EXPECT_EQ(tb.Cmk(valueList(values), 0), QString::fromUtf8(c.expected));
        // The deviation needs no limits, so it is there even in the row where the Cmk is empty.
        EXPECT_EQ(tb.Standardabweichung(), QStringLiteral("0.0500"));
    }
}

TEST_F(Bewertung, MathInitKeepsOpenTolerancesApart)
{
    TeilBericht tb;
    // After fillOneLine the line is already prepared, so the members can be read without another
    // call.
    fillOneLine(tb, {{QStringLiteral("ot"), QStringLiteral("+0.2")}, {QStringLiteral("ut"), QString()}});
    EXPECT_DOUBLE_EQ(tb.m_dblSoll, 10);
    EXPECT_DOUBLE_EQ(tb.m_dblOt, 0.2);
    EXPECT_FALSE(tb.m_bOtOffen);
    // An open limit is told by this flag and not by a number, since 0 is a valid tolerance.
    EXPECT_TRUE(tb.m_bUtOffen);
    EXPECT_TRUE(tb.m_bVari);
    // The text keeps the plus as typed, while the number beside it is the plain 0.2.
    EXPECT_EQ(tb.OtText(), QStringLiteral("+0.2"));

    TeilBericht attributive;
    fillOneLine(attributive, {{QStringLiteral("sollwert"), QStringLiteral("i.O.")}});
    // A nominal that is a word and not a number makes the line attributive, with no variable
    // measurement.
    EXPECT_FALSE(attributive.m_bVari);
}

// MathInit keeps what it read from a line: every way of changing the line or
// the symbol line must be seen by the next print value.
TEST_F(Bewertung, KeptLimitsFollowEveryChangeOfTheLine)
{
    setDecimals(1);
    const QString ist1 = QStringLiteral("ist1");
    // One value on each side of the nominal, so that moving a limit shows in the printed marks as
    // well as in the members.
    const QString cell = QStringLiteral("10.2;9.7");
    struct Step {
        const char* name;
        std::function<void(TeilBericht&)> change;
        // The tolerances are distances from the nominal, not limits: 9.8 with 0.1 and -0.1 means
        // 9.7 to 9.9.
        double soll, ot, ut;
        bool otOffen, utOffen;
        const char* printed;
    };
    // The steps run in order on one TeilBericht and each starts from what the last one left.
    // SetMerkStr replaces the whole line, so the 0.3 of the step before is gone and 0.1 is back.
    // In the symbol line step the data stays and the names move: "ut" now reads +0.1, which makes
    // 10.1 the lower limit, and 9.7 is marked.
    const Step steps[] = {
        {"unchanged", [](TeilBericht&) {}, 10, 0.1, -0.1, false, false, "[10.2];[9.7]"},
        {"SetSymString",
         [](TeilBericht& tb) { tb.SetSymString(1, QStringLiteral("ot"), QStringLiteral("0.3")); }, 10, 0.3, -0.1,
         false, false, "10.2;[9.7]"},
        {"SetMerkStr",
         [&](TeilBericht& tb) {
             tb.SetMerkStr(1, lineData({{QStringLiteral("sollwert"), QStringLiteral("9.8")}, {ist1, cell}}));
         },
         9.8, 0.1, -0.1, false, false, "[10.2];9.7"},
        {"the line's own data string",
         [&](TeilBericht& tb) { tb.Posi(1)->setDatenStr(lineData({{QStringLiteral("ut"), QString()}, {ist1, cell}})); },
         10, 0.1, -0.1, false, true, "[10.2];9.7"},
        {"symbol line",
         [](TeilBericht& tb) {
             QString swapped = kSymbols;
             swapped.replace(QStringLiteral("^ot^ut^"), QStringLiteral("^ut^ot^"));
             tb.setSymbols(swapped);
         },
         10, 0, 0.1, true, false, "10.2;[9.7]"},  // "ot" now reads the emptied lower limit
        {"Clear and AddMerkStr",
         [&](TeilBericht& tb) {
             // Puts the columns back in their usual order before the new line is added; otherwise
             // ot and ut would still be read crosswise.
             tb.setSymbols(kSymbols);
             tb.Clear();
             tb.AddMerkStr(1, lineData({{QStringLiteral("sollwert"), QStringLiteral("10.1")}, {ist1, cell}}));
         },
         10.1, 0.1, -0.1, false, false, "10.2;[9.7]"},
        {"AddMerkStr over the line",
         [&](TeilBericht& tb) {
             tb.AddMerkStr(1, lineData({{QStringLiteral("sollwert"), QStringLiteral("9.9")}, {ist1, cell}}));
         },
         9.9, 0.1, -0.1, false, false, "[10.2];[9.7]"},
        {"a line made after the last",
         [&](TeilBericht& tb) {
             tb.AddMerkStr(2, lineData({{QStringLiteral("sollwert"), QStringLiteral("10.1")}, {ist1, cell}}));
             tb.deleteLine(1);
         },
         10.1, 0.1, -0.1, false, false, "10.2;[9.7]"},
    };
    TeilBericht tb;
    fillOneLine(tb, {{ist1, cell}});
    for (const Step& step : steps) {
        // Gives the object a reading that the change can make stale; without it the second call
        // would simply read the line for the first time.
        tb.MathInit(1);  // read and kept before the change
        step.change(tb);
        tb.MathInit(1);
        EXPECT_DOUBLE_EQ(tb.m_dblSoll, step.soll) << step.name;
        EXPECT_EQ(tb.m_bOtOffen, step.otOffen) << step.name;
        EXPECT_EQ(tb.m_bUtOffen, step.utOffen) << step.name;
        // An open limit does not reset the number, so the value in the table is a mere filler for
        // such a step and is not compared.
        if (!step.otOffen) {
            EXPECT_DOUBLE_EQ(tb.m_dblOt, step.ot) << step.name;
        }
        if (!step.utOffen) {
            EXPECT_DOUBLE_EQ(tb.m_dblUt, step.ut) << step.name;
        }
        // Goes through GetSymValue, the way a print value is fetched, so the marks are shown to
        // follow the new limits too.
        EXPECT_EQ(tb.GetSymValue(1, ist1, QString()).toStdString(), step.printed) << step.name;
    }
}

// An open limit leaves the tolerance of the line prepared before, whether
// the lines are read for the first time or kept.
TEST_F(Bewertung, OpenLimitKeepsThePreviousToleranceWhenKept)
{
    // Built by hand instead of with fillOneLine, since the order in which two lines are prepared
    // is the point here.
    TeilBericht tb;
    tb.setSymbols(kSymbols);
    tb.AddMerkStr(1, lineData({{QStringLiteral("ut"), QStringLiteral("-0.2")}}));
    tb.AddMerkStr(2, lineData({{QStringLiteral("ut"), QString()}, {QStringLiteral("ot"), QStringLiteral("0.3")}}));
    for (int pass = 0; pass < 2; ++pass) {
        tb.MathInit(1);
        tb.MathInit(2);
        EXPECT_TRUE(tb.m_bUtOffen) << pass;
        EXPECT_DOUBLE_EQ(tb.m_dblUt, -0.2) << pass;
        EXPECT_EQ(tb.UtText(), QStringLiteral("-0.2")) << pass;
        EXPECT_DOUBLE_EQ(tb.m_dblOt, 0.3) << pass;
    }
}

// Thousands of lines repeat a few tolerance texts: the texts read from them
// are one shared copy per distinct text, and each line still gets its own.
TEST_F(Bewertung, LinesWithTheSameToleranceTextShareIt)
{
    TeilBericht tb;
    tb.setSymbols(kSymbols);
    const QString ot = QStringLiteral("ot"), ut = QStringLiteral("ut");
    tb.AddMerkStr(1, lineData({{ot, QStringLiteral("+0.1")}, {ut, QStringLiteral("-0.1")}}));
    tb.AddMerkStr(2, lineData({{ot, QStringLiteral("+0.1")}, {ut, QStringLiteral("-0.1")}}));
    tb.AddMerkStr(3, lineData({{ot, QStringLiteral("+0.25")}, {ut, QStringLiteral("-0.1")}}));
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "read" : "kept");
        tb.MathInit(1);
        // These copies hold on to the text buffers while the next lines are prepared, so an equal
        // address further down cannot be a freed buffer used again.
        const QString firstOt = tb.OtText(), firstUt = tb.UtText();
        tb.MathInit(2);
        EXPECT_EQ(tb.OtText(), QStringLiteral("+0.1"));
        // Compares addresses, not characters: QString shares its buffer between copies, so the
        // same address means one stored text.
        EXPECT_EQ(tb.OtText().constData(), firstOt.constData());
        EXPECT_EQ(tb.UtText().constData(), firstUt.constData());
        tb.MathInit(3);
        EXPECT_EQ(tb.OtText(), QStringLiteral("+0.25"));
        EXPECT_DOUBLE_EQ(tb.m_dblOt, 0.25);
        EXPECT_EQ(tb.UtText().constData(), firstUt.constData());
    }
}

// A geometric line keeps the lower tolerance of the line before, also when
// its own limits are kept; its marker names follow the language.
TEST_F(Bewertung, GeometricLineKeepsTheLowerToleranceBeforeAndFollowsTheLanguage)
{
    TeilBericht tb;
    tb.setSymbols(kSymbols);
    tb.AddMerkStr(1, lineData());
    tb.AddMerkStr(2, lineData({{QStringLiteral("merkbez"), QStringLiteral("Ebenheit ~2150~")},
                               {QStringLiteral("sollwert"), QStringLiteral("0.05")},
                               {QStringLiteral("ot"), QString()},
                               {QStringLiteral("ut"), QString()}}));
    for (int pass = 0; pass < 2; ++pass) {
        tb.MathInit(1);
        EXPECT_FALSE(tb.m_bUtOffen) << pass;
        tb.MathInit(2);
        EXPECT_TRUE(tb.m_bUtOffen) << pass;
        // A geometric line counts as limited above although its ot cell is empty: nominal 0.05
        // plus tolerance 0 gives a maximum of 0.05. Below it stays open.
        EXPECT_FALSE(tb.m_bOtOffen) << pass;
        EXPECT_DOUBLE_EQ(tb.m_dblOt, 0) << pass;
        EXPECT_DOUBLE_EQ(tb.m_dblSoll, 0.05) << pass;
        EXPECT_DOUBLE_EQ(tb.m_dblUt, -0.1) << pass;  // line 1's
        // The tolerance of 0 was not typed by anyone, so there is no text to print for it.
        EXPECT_TRUE(tb.OtText().isEmpty()) << pass;
    }

    // A marker by its name is one only in its language: the line is
    // geometric while that language is the session's, read or kept.
    tb.AddMerkStr(3, lineData({{QStringLiteral("merkbez"), QStringLiteral("~Flatness~ A")},
                               {QStringLiteral("sollwert"), QStringLiteral("0.05")},
                               {QStringLiteral("ot"), QString()},
                               {QStringLiteral("ut"), QString()}}));
    // 1033 is English and 1031 German. Each is asked twice in a row, so the second call meets a
    // kept reading, and the return to 1033 shows that the German reading is not kept for English.
    const struct {
        int language;
        bool geometric;
    } steps[] = {{1033, true}, {1033, true}, {1031, false}, {1031, false}, {1033, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.language);
        platform::ownStringTable().LangNr = step.language;
        tb.MathInit(3);
        // As a plain line without tolerances it is open above; as a geometric one the nominal
        // closes that side.
        EXPECT_EQ(tb.m_bOtOffen, !step.geometric);
        EXPECT_TRUE(tb.m_bUtOffen);
        EXPECT_DOUBLE_EQ(tb.m_dblSoll, 0.05);
    }
}

// A pass turns into a fail when the values were inside or absent before and are out now. A release
// over 10.2 stays after a change to 10.3, because those values were already out when it was given.
// Fails, empty verdicts and other words are left alone. A value that cannot be read, such as
// 10,0,5, counts as out.
TEST_F(Bewertung, AReviewFailsOnlyAPassLeftOverValuesThatWentOut)
{
    // Nominal 10 +0.1 / -0.1; the values edited, the verdict left as it was.
    const struct {
        const char* name;
        const char* ok;
        const char* before;
        const char* after;
        // The new word comes from the same pair as the old one: i.O. becomes n.i.O. and OK becomes
        // NOK.
        const char* verdict;
    } cases[] = {
        {"a pass over values that went out", "i.O.", "10.05", "10.05;10.2", "n.i.O."},
        {"a pass over the first values, out", "OK", "", "9.8", "NOK"},
        {"a pass over values inside", "OK", "10.05", "10.08", "OK"},
        {"a pass over a value that cannot be read", "OK", "10.05", "10,0,5", "NOK"},
        {"a pass over a decimal comma inside", "i.O.", "10.05", "10,08", "i.O."},
        {"a release over values already out", "OK", "10.2", "10.3", "OK"},
        {"a fail over values back in", "n.i.O.", "10.2", "10.05", "n.i.O."},
        {"a fail over values still inside", "NOK", "10.05", "10.02", "NOK"},
        {"no verdict, values out", "", "10.05", "10.2", ""},
        {"no verdict, values in", "", "", "10.05", ""},
        {"another word", "b.i.O.", "10.05", "10.2", "b.i.O."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TeilBericht tb;
        fillOneLine(tb, {{QStringLiteral("ok"), QString::fromLatin1(k.ok)}, {QStringLiteral("ist1"), QString::fromLatin1(k.before)}});
        // Has to be taken before the edit, because the review compares the line with this earlier
        // state to see whether the values have only now gone out.
        const TeilBericht::EvaluationInputs before = tb.evaluationInputs(1);
        ASSERT_TRUE(tb.SetSymString(1, QStringLiteral("ist1"), QString::fromLatin1(k.after)));
        const QString written = tb.reviewEvaluation(1, before);
        EXPECT_EQ(tb.GetSymString(1, QStringLiteral("ok")), QString::fromLatin1(k.verdict));
        // The return value is the newly written verdict, or empty if nothing was changed. The
        // string_view makes this a comparison of the characters; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(written, k.verdict == std::string_view(k.ok) ? QString() : QString::fromLatin1(k.verdict));
    }
}

// A German session over a German report whose verdicts were written by
// sessions of other languages: their passes go stale like its own, in the
// session's words, and their fails mark the line.
TEST_F(Bewertung, VerdictsOfEveryShippedLanguageAreJudgedAlike)
{
    // Session and report are both set to German, so the words expected below do not depend on
    // which of the two supplies them.
    platform::ownStringTable().LangNr = 1031;
    common::commonState().reportLanguage = 1031;
    const struct {
        const char* language;
        QString pass;
        QString fail;
    } words[] = {
        {"English", QStringLiteral("appr."), QStringLiteral("rej.")},
        {"Polish", QStringLiteral("zatw."), QStringLiteral("odrz.")},
        {"Chinese", QStringLiteral("\u5408\u683c"), QStringLiteral("\u4e0d\u5408\u683c")},
        {"Spanish, upper case", QStringLiteral("APR."), QStringLiteral("RECH.")},
    };
    for (const auto& w : words) {
        SCOPED_TRACE(w.language);
        TeilBericht tb;
        fillOneLine(tb, {{QStringLiteral("ok"), w.pass}, {QStringLiteral("ist1"), QStringLiteral("10.05")}});
        const TeilBericht::EvaluationInputs before = tb.evaluationInputs(1);
        ASSERT_TRUE(tb.SetSymString(1, QStringLiteral("ist1"), QStringLiteral("10.05;10.2")));
        // The foreign pass is replaced by the German fail, not by the fail of its own language:
        // "appr." becomes n.i.O. and not "rej.".
        EXPECT_EQ(tb.reviewEvaluation(1, before), QStringLiteral("n.i.O."));
        EXPECT_EQ(tb.GetSymString(1, QStringLiteral("ok")), QStringLiteral("n.i.O."));
        // Judges the word alone, without a line or its values. The upper-case row shows that RECH.
        // is recognised as well.
        EXPECT_TRUE(TeilBericht::isRejected(w.fail));
        EXPECT_FALSE(TeilBericht::isRejected(w.pass));
    }
}
