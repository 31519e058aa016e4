/*
 * Checks how a report object reads and writes its cover values, manages its part reports and
 * builds the header shown on a display. Cover values are one "^" line whose columns are named by a
 * symbol list that the test shares with the report, so a change of either changes what a symbol
 * reads. Header entries draw on the cover values and on lines of the part reports, and a change of
 * a value they show draws the header again. A recording display keeps what was drawn, so the tests
 * can check both the text and the number of redraws.
 */
#include "ModelTestEnv.h"

#include "platform/vb/VbError.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/ReportTypeSettings.h"

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;

namespace {

/// Records what the report object hands to the header display.
class CoverDisplay : public foundation::IDisplayText {
public:
    // Only the texts are emptied. The colours and the draw count run on over all redraws, so a
    // test has to check the colours after the first drawing or count the earlier ones too.
    void Clear() override { entries.clear(); }
    void AddSpec(const QString& sText, int32_t nColour) override
    {
        entries << sText;
        colours << nColour;
    }
    void Display() override { ++drawn; }

    QStringList entries;
    QList<int32_t> colours;
    int drawn = 0;
};

// Each test starts with the symbols a, b and c and the values 1, empty and 3. The symbol list is
// kept as a shared pointer so that a test can change it after the report has taken it.
class ZarpReport : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        symbols = std::make_shared<common::csvSep>();
        symbols->setQuellstring(QStringLiteral("a^b^c^"));
        zarp.csvSym(symbols);
        zarp.setDataString(QStringLiteral("1^^3^"));
    }
    std::shared_ptr<common::csvSep> symbols;
    Zarp zarp;
};

}  // namespace

// Reading gives an empty string for an empty value and for a place out of range. SetVariSym
// returns true only when a value really changed: the second x for the same column gives false, as
// does a symbol not in the list. It finds column b by the name B, so case does not count when
// writing.
TEST_F(ZarpReport, ReadsAndWritesCoverValuesBySymbol)
{
    EXPECT_EQ(zarp.VariSym(QStringLiteral("b")), QString());
    EXPECT_EQ(zarp.VariSym(QStringLiteral("c")), QStringLiteral("3"));
    EXPECT_EQ(zarp.SymPosi(QStringLiteral("c")), 2);
    EXPECT_EQ(zarp.VariSym(QStringLiteral("B")), QString());
    EXPECT_EQ(zarp.FeldSym(1), QStringLiteral("b"));
    EXPECT_EQ(zarp.FeldSym(-4), QString());
    EXPECT_TRUE(zarp.SetVariSym(QStringLiteral("x"), QStringLiteral("B")));
    EXPECT_FALSE(zarp.SetVariSym(QStringLiteral("x"), QStringLiteral("B")));
    EXPECT_FALSE(zarp.SetVariSym(QStringLiteral("x"), QStringLiteral("fehlt")));
    EXPECT_EQ(zarp.DataString(), QStringLiteral("1^x^3^"));
    EXPECT_EQ(zarp.SymString(), QStringLiteral("a^b^c^"));

    // The symbol list is the open report's own: changes show at once.
    symbols->setQuellstring(QStringLiteral("c^a^b^"));
    // The values stay where they are when the symbols move: c now names the first column and
    // therefore reads 1.
    EXPECT_EQ(zarp.VariSym(QStringLiteral("c")), QStringLiteral("1"));
}

// Values shorter than the symbol list are filled up with empty columns, so 1^ becomes 1^^x^ when
// c, the third column, is set. A symbol listed twice has the value written to both its columns.
TEST_F(ZarpReport, SetVariSymFillsShortValuesAndEveryDuplicate)
{
    zarp.setDataString(QStringLiteral("1^"));
    EXPECT_TRUE(zarp.SetVariSym(QStringLiteral("x"), QStringLiteral("c")));
    EXPECT_EQ(zarp.DataString(), QStringLiteral("1^^x^"));

    symbols->setQuellstring(QStringLiteral("a^b^a^"));
    EXPECT_TRUE(zarp.SetVariSym(QStringLiteral("y"), QStringLiteral("a")));
    EXPECT_EQ(zarp.DataString(), QStringLiteral("y^^y^"));
}

TEST_F(ZarpReport, PseudoSymbolsAndMissingSymbolList)
{
    // The report type is stored in small letters here, and f_typ gives it back in capitals.
    foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = QStringLiteral("vda23");
    zarp.setId(QStringLiteral("4711"));
    symbols->setQuellstring(QStringLiteral("f_typ^F_TYP^"));
    zarp.setDataString(QStringLiteral("eigen^gross^"));
    // The pseudo symbol goes before a cover column of the same name, so the column's value "eigen"
    // is not read. The exact spelling counts: F_TYP is an ordinary column and gives "gross".
    // zarpnum gives the report's id without being in the symbol list.
    EXPECT_EQ(zarp.VariSym(QStringLiteral("f_typ")), QStringLiteral("VDA23"));
    EXPECT_EQ(zarp.VariSym(QStringLiteral("F_TYP")), QStringLiteral("gross"));
    EXPECT_EQ(zarp.VariSym(QStringLiteral("zarpnum")), QStringLiteral("4711"));

    // Without a symbol list reading gives empty strings, but writing a value or asking for a
    // column's place raises an error.
    Zarp bare;
    EXPECT_EQ(bare.SymString(), QString());
    EXPECT_EQ(bare.VariSym(QStringLiteral("a")), QString());
    EXPECT_THROW(bare.SetVariSym(QStringLiteral("x"), QStringLiteral("a")), vb::VbError);
    EXPECT_THROW(bare.SymPosi(QStringLiteral("a")), vb::VbError);
}

// True means that all columns from the first symbol to the last are empty or "nein". A symbol not
// in the list gives false even when all values are empty. When the last lies before the first
// there is no column to look at, so the answer is true although each value is "ja".
TEST_F(ZarpReport, CheckVda23Leer)
{
    struct Case {
        const char* name;
        const char* values;
        const char* first;
        const char* last;
        bool expected;
    } cases[] = {
        {"empty or nein", "nein^^nein^", "a", "c", true},
        {"a yes inside", "nein^ja^^", "a", "c", false},
        {"first missing", "^^^", "x", "c", false},
        {"last missing", "^^^", "a", "x", false},
        {"last before first", "ja^ja^ja^", "c", "a", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zarp.setDataString(QString::fromUtf8(c.values));
        EXPECT_EQ(zarp.CheckVda23Leer(QString::fromUtf8(c.first), QString::fromUtf8(c.last)), c.expected);
    }
}

TEST_F(ZarpReport, PartReportsGrowInStepsOfFive)
{
    EXPECT_EQ(zarp.capacity(), 5);
    for (int16_t n = 1; n <= 5; ++n)
        zarp.AddTeilbericht(n, QStringLiteral("Teil %1").arg(n));
    // The fifth part report already brings the next step, so the capacity is 10 while only five
    // are in use.
    EXPECT_EQ(zarp.capacity(), 10);
    EXPECT_EQ(zarp.m_nAnzTeilberichte, 5);
    EXPECT_EQ(zarp.teilBericht(3)->Name(), QStringLiteral("Teil 3"));
    // Place 7 lies within the ten places but is empty and gives null, while 11 lies beyond them
    // and raises an error. Number 17 is refused when adding; one more step of five would only
    // reach 15.
    EXPECT_EQ(zarp.teilBericht(7), nullptr);
    EXPECT_THROW(zarp.teilBericht(11), vb::VbError);
    EXPECT_THROW(zarp.AddTeilbericht(17, QStringLiteral("zu weit")), vb::VbError);
}

// An entry such as ist1^Material^merkbez^Härte names the column to show, the part report, and the
// column and value that pick the line. Part report 2, "material", is the one found, so case does
// not count in the name and the first match is taken ahead of number 3.
TEST_F(ZarpReport, HeaderShowsCoverValuesAndGridValues)
{
    auto display = std::make_shared<CoverDisplay>();
    symbols->setQuellstring(QStringLiteral("l_b_nr^arbeitsweise^"));
    zarp.setDataString(QStringLiteral("12345^^"));
    zarp.AddTeilbericht(1, QStringLiteral("Masse"));
    zarp.AddTeilbericht(2, QStringLiteral("material"));
    zarp.AddTeilbericht(3, QStringLiteral("Material"));
    TeilBericht* masse = zarp.teilBericht(1);
    // This line has the same merkbez in another part report; its value 1 must not turn up in the
    // header.
    fillOneLine(*masse, {{QStringLiteral("merkbez"), QStringLiteral("H\u00e4rte")}, {QStringLiteral("ist1"), QStringLiteral("1")}});
    TeilBericht* material = zarp.teilBericht(2);
    material->setSymbols(kSymbols);
    material->AddMerkStr(1, lineData({{QStringLiteral("merkbez"), QStringLiteral("Zugfestigkeit")}, {QStringLiteral("ist1"), QStringLiteral("500")}}));
    // With 60 and the tolerances +3 and -3 the range is 57 to 63, so 58 is shown plain and 64 in
    // brackets.
    material->AddMerkStr(2, lineData({{QStringLiteral("merkbez"), QStringLiteral("H\u00e4rte")},
                                      {QStringLiteral("sollwert"), QStringLiteral("60")},
                                      {QStringLiteral("ot"), QStringLiteral("3")},
                                      {QStringLiteral("ut"), QStringLiteral("-3")},
                                      {QStringLiteral("ist1"), QStringLiteral("58;64")}}));
    zarp.AddKopf(QStringLiteral("l_b_nr"), QStringLiteral("Report number"));
    zarp.AddKopf(QStringLiteral("ist1^Material^merkbez^H\u00e4rte"), QStringLiteral("Hardness"));
    // No line has this merkbez, so the entry keeps its caption and shows nothing after the colon.
    zarp.AddKopf(QStringLiteral("ist1^Material^merkbez^Dichte"), QStringLiteral("Density"));
    // With no value to look for, the entry takes the first line of the part report.
    zarp.AddKopf(QStringLiteral("merkbez^Material^pos"), QStringLiteral("First"));
    // The display is attached only now, so the set-up above draws nothing and the count after
    // DisKopf is exactly 1.
    zarp.m_disKopf = display;
    zarp.DisKopf();
    EXPECT_EQ(display->entries, (QStringList{QStringLiteral("Report number:12345"), QStringLiteral("Hardness:58;[64]"),
                                             QStringLiteral("Density:"), QStringLiteral("First:Zugfestigkeit")}));
    EXPECT_EQ(display->colours, (QList<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(display->drawn, 1);

    // A cover value that is a header entry redraws the header.
    EXPECT_TRUE(zarp.SetVariSym(QStringLiteral("999"), QStringLiteral("l_b_nr")));
    EXPECT_EQ(display->entries.first(), QStringLiteral("Report number:999"));
    EXPECT_EQ(display->drawn, 2);

    // A grid change in any part report with a header column redraws it.
    zarp.InGridSpec(1, 1, QString());
    EXPECT_EQ(display->drawn, 3);
    // With 0 as its first argument the call leaves the header alone, so the count stays at 3.
    zarp.InGridSpec(0, 1, QString());
    EXPECT_EQ(display->drawn, 3);
}

// The mode line appears without any header entry being added. A filled arbeitsweise value decides
// alone: "intern" wins over mode 0, and "Intern" in another spelling shows nothing although mode 1
// would give Buyer. Only an empty value falls back to the host's mode, where 3 has no text.
TEST_F(ZarpReport, HeaderNamesTheWorkingMode)
{
    auto display = std::make_shared<CoverDisplay>();
    symbols->setQuellstring(QStringLiteral("arbeitsweise^"));
    zarp.m_disKopf = display;
    auto& mm = foundation::lib<foundation::HostModes>();
    struct Case {
        const char* value;
        int16_t mode;
        bool flag;
        const char* last;
    } cases[] = {
        {"", 1, true, "Operating Mode:Buyer"},
        {"", 0, true, "Operating Mode:Supplier"},
        {"intern", 0, true, "Operating Mode:Internal"},
        {"abnehmer", 2, true, "Operating Mode:Buyer"},
        {"Intern", 1, true, nullptr},
        {"", 3, true, nullptr},
        {"", 1, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(c.value)).arg(c.mode).arg(c.flag).toStdString());
        // Mode and flag must be set before the data string, because setting that string is what
        // redraws the header here.
        mm.ArbeitsModus = c.mode;
        mm.ArbeitsModusKopf = c.flag;
        zarp.setDataString(QString::fromUtf8(c.value) + u'^');
        if (c.last)
            EXPECT_EQ(display->entries, QStringList{QString::fromUtf8(c.last)});
        else
            EXPECT_TRUE(display->entries.isEmpty());
    }
}

TEST_F(ZarpReport, AtMostTwentyOneHeaderEntries)
{
    // Equal entries are not merged; each call uses up a place, so the same one can fill the list.
    for (int i = 0; i < Zarp::kMaxKopf; ++i)
        zarp.AddKopf(QStringLiteral("a"), QStringLiteral("A"));
    // One entry beyond the limit raises an error and is not kept, as the check for b below shows.
    EXPECT_THROW(zarp.AddKopf(QStringLiteral("b"), QStringLiteral("B")), vb::VbError);
    EXPECT_TRUE(zarp.InKopfSpec(QStringLiteral("a")));
    EXPECT_FALSE(zarp.InKopfSpec(QStringLiteral("b")));
    // "A" is the caption given above; only the symbol of an entry is compared, and its case
    // counts.
    EXPECT_FALSE(zarp.InKopfSpec(QStringLiteral("A")));
}
