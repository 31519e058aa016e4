/*
 * Checks EmMerkmal, a characteristic record that holds a "^"-separated data line matched by
 * position to a symbol list, together with the raw values collected for it. One group of tests
 * reads printed values from the line; the other adds, removes or skips raw values and watches the
 * status and result. Adding and removing through the record evaluates it again, under a fault
 * limit (stip_d) or a quality index limit (stip_k), whereas replacing the whole list does not.
 * Symbols and data have to be set before symbols are read, otherwise the read throws.
 */
#include "ModelTestEnv.h"

#include "platform/vb/VbError.h"
#include "reportlib/model/EmMerkmal.h"

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;

namespace {

class EmMerkmalTest : public ModelTest {
protected:
    /// A record with the symbols of a short characteristic line.
    static void setUp(EmMerkmal& m, const QString& data)
    {
        auto symbols = std::make_shared<common::csvSep>();
        symbols->setQuellstring(QStringLiteral("nr^sollwert^ot^ut^format^ist1^eh^"));
        m.setSymbols(symbols);
        auto d = std::make_shared<common::csvSep>();
        d->setQuellstring(data);
        m.setDaten(d);
    }

    // Makes a new object on each call, as the record keeps numbers and results in it. The second
    // argument is the number of faults found in the sample.
    static std::shared_ptr<PrMesswert> raw(const QString& wert, int32_t anzahl = 0)
    {
        auto u = std::make_shared<PrMesswert>();
        u->wert = wert;
        u->anzahl = anzahl;
        return u;
    }
};

}  // namespace

TEST_F(EmMerkmalTest, ToleranceAndTemplateDisplay)
{
    EmMerkmal m;
    setUp(m, QStringLiteral("7^10^0.2^-0.1^#amws #pmws^9.8,10.1,10.3^mm^"));
    m.setAnzNachKomma(2);
    // Unlike the report's tolerance text, this one names the lower limit first and drops the zero
    // before the point.
    EXPECT_EQ(m.GetSymValue(QStringLiteral("tol")), QStringLiteral("(-.1, .2)"));
    // The limits are 9.9 and 10.2. Of 9.8, 10.1 and 10.3 two lie outside, hence 2 and 66.67
    // percent.
    EXPECT_EQ(m.GetSymValue(QStringLiteral("ist1")), QStringLiteral("2 66.67"));
    EXPECT_EQ(m.GetSymValue(QStringLiteral("eh")), QStringLiteral("mm"));
    EXPECT_EQ(m.typ(), 0);
    EXPECT_DOUBLE_EQ(m.soll(), 10);

    // An empty format acts like "#pmws", and "#anz" counts the empty value between two commas. For
    // "#cmk" the mean is 10.0667 and s, taken over n - 1, is 0.2517; the nearer limit is 10.2, so
    // 0.1333 / (3 * 0.2517) = 0.1766, printed with four decimals despite the setting of 2.
    struct Case {
        const char* format;
        const char* values;
        const char* expected;
    } cases[] = {
        {"", "9.8,10.1,10.3", "66.67"},
        {"#xq #xmin #xmax", "9.8,10.1,10.3", "10.07 9.80 10.30"},
        {"#anz", "9.8,,10.3", "3"},
        {"#cmk", "9.8,10.1,10.3", "0.1766"},
        {"#attr Ist: #einheit", "10", "Ist: mm"},
        {"#amws", "11,11,11,11,11,11,11,11,11,11,11,11", "12"},
        {"#wert", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The same record serves all cases, so tolerances, unit and decimals stay as set above.
        m.SetSymString(QStringLiteral("format"), QString::fromUtf8(c.format));
        m.SetSymString(QStringLiteral("ist1"), QString::fromUtf8(c.values));
        EXPECT_EQ(m.GetSymValue(QStringLiteral("ist1")), QString::fromUtf8(c.expected));
    }
}

TEST_F(EmMerkmalTest, OpenTolerances)
{
    EmMerkmal m;
    setUp(m, QStringLiteral("7^10^0.2^^#cmk^9.8,10.1^^"));
    EXPECT_TRUE(m.utoffen());
    EXPECT_FALSE(m.otoffen());
    EXPECT_EQ(m.GetSymValue(QStringLiteral("tol")), QStringLiteral("(, .2)"));
    // With one side open "#cmk" prints nothing, although there are values and an upper limit.
    EXPECT_EQ(m.GetSymValue(QStringLiteral("ist1")), QString());
    m.SetSymString(QStringLiteral("ot"), QString());
    EXPECT_EQ(m.GetSymValue(QStringLiteral("tol")), QString());
}

TEST_F(EmMerkmalTest, AttributivePlan)
{
    EmMerkmal m;
    setUp(m, QStringLiteral("7^^^^^^^"));
    m.stip_n = 5;
    m.stip_d = 1;
    // The number goes in and comes back: 0 asks for the next free one, which AddUrwert writes into
    // the variable. It has to be reset to 0 before the next new value.
    int32_t nr = 0;
    m.AddUrwert(raw(QStringLiteral("1")), nr);
    EXPECT_EQ(nr, 1);
    EXPECT_EQ(m.Status(), QStringLiteral("1"));
    // One good value of the five planned already gives "not rejected"; the result does not wait
    // for the full sample.
    EXPECT_EQ(m.Ergebnis, EmMerkmal::kNichtAbgelehnt);
    nr = 0;
    m.AddUrwert(raw(QStringLiteral("0"), 1), nr);
    EXPECT_EQ(nr, 2);
    EXPECT_EQ(m.Fehler, 1);
    EXPECT_EQ(m.Status(), QStringLiteral("2"));
    // One fault reaches stip_d = 1 and rejects.
    EXPECT_EQ(m.Ergebnis, EmMerkmal::kAbgelehnt);
    EXPECT_EQ(m.UrErg(2), 1);
    EXPECT_EQ(m.anzwerte(), 2);
    m.RemoveUrwert(1);
    // Removing the good value leaves the fault, so the rejection stands. The remaining value keeps
    // its number 2 and is removed by it below.
    EXPECT_EQ(m.Ergebnis, EmMerkmal::kAbgelehnt);
    m.RemoveUrwert(2);
    EXPECT_EQ(m.Status(), QStringLiteral("0"));
    EXPECT_EQ(m.Ergebnis, EmMerkmal::kKeinErgebnis);

    EmMerkmal noLimit;
    setUp(noLimit, QStringLiteral("7^^^^^^^"));
    nr = 0;
    noLimit.AddUrwert(raw(QStringLiteral("1")), nr);
    // stip_d is not set on this record, and even a good value ends as rejected.
    EXPECT_EQ(noLimit.Status(), QStringLiteral("2"));
    EXPECT_EQ(noLimit.Ergebnis, EmMerkmal::kAbgelehnt);
}

TEST_F(EmMerkmalTest, SkippedSamples)
{
    EmMerkmal m;
    setUp(m, QStringLiteral("7^^^^^^^"));
    m.stip_n = 3;
    m.stip_d = 1;
    int32_t nr = 2;
    m.AddUrwert(raw(QStringLiteral("1")), nr);
    m.Skip();
    // Skip fills the free numbers up to stip_n, here 1 and 3 around the value at 2. UnSetSkip
    // takes out just these fillers and leaves the status at 4.
    EXPECT_EQ(m.urwerte().size(), 3);
    EXPECT_EQ(m.GetUrwert(1), QStringLiteral("Skip"));
    EXPECT_EQ(m.GetUrwert(3), QStringLiteral("Skip"));
    EXPECT_EQ(m.UrErg(3), 4);
    EXPECT_EQ(m.Status(), QStringLiteral("4"));
    m.UnSetSkip();
    EXPECT_EQ(m.urwerte().size(), 1);
    EXPECT_EQ(m.Status(), QStringLiteral("4"));
}

TEST_F(EmMerkmalTest, ReplacedValueMovesToTheEnd)
{
    EmMerkmal m;
    setUp(m, QStringLiteral("7^^^^^^^"));
    for (int32_t i = 1; i <= 3; ++i) {
        int32_t nr = i;
        m.AddUrwert(raw(QString::number(i)), nr);
    }
    int32_t nr = 1;
    // Number 1 is taken, so the old value is dropped and the new one appended. List position and
    // number therefore differ afterwards: the first entry is number 2.
    m.AddUrwert(raw(QStringLiteral("neu")), nr);
    ASSERT_EQ(m.urwerte().size(), 3);
    EXPECT_EQ(m.urwerte().last()->wert, QStringLiteral("neu"));
    EXPECT_EQ(m.urwerte().first()->nr, 2);
}

TEST_F(EmMerkmalTest, VariablePlanUsesTheLowerQualityIndex)
{
    EmMerkmal m;
    setUp(m, QStringLiteral("7^10^0.3^-0.3^^^^"));
    m.stip_n = 3;
    m.stip_k = 2.0;
    int32_t nr = 0;
    m.AddUrwert(raw(QStringLiteral("10.0")), nr);
    EXPECT_EQ(m.Ergebnis, EmMerkmal::kKeinErgebnis);
    // A single value has no spread to judge, so there is no result until more values arrive.
    EXPECT_FALSE(m.isoloc());
    nr = 0;
    m.AddUrwert(raw(QStringLiteral("10.1")), nr);
    nr = 0;
    m.AddUrwert(raw(QStringLiteral("9.9")), nr);
    // Mean 10, s over n = 0.0816: both indices 3.67, above k.
    EXPECT_TRUE(m.isoloc());
    EXPECT_EQ(m.Status(), QStringLiteral("2"));
    EXPECT_EQ(m.Ergebnis, EmMerkmal::kNichtAbgelehnt);
    EXPECT_NEAR(m.QualitaetUnten(), 0.3 / std::sqrt(0.02 / 3), 1e-9);
}

// Upper index (nominal + upper tol - mean) / s, lower index (mean - nominal
// - lower tol) / s, s over n; only the lower one is compared with k.
TEST_F(EmMerkmalTest, QualityIndicesOfTheVariableEvaluation)
{
    // The divisor is n, not n - 1 as in "#cmk". The values 10.1, 10.2 and 10.0 have the same
    // spread, so this s serves them too. It is about 0.0816: a distance of 0.1 gives 1.22, below k
    // = 2, and 0.2 gives 2.45, above it.
    const double s = std::sqrt(0.02 / 3);  // of 10.0, 10.1, 9.9
    const struct {
        const char* name;
        const char* data;
        std::vector<const char*> values;
        double upper, lower;
        uint8_t result;
    } cases[] = {
        {"symmetric", "7^10^0.3^-0.3^^^^", {"10.0", "10.1", "9.9"}, 0.3 / s, 0.3 / s, EmMerkmal::kNichtAbgelehnt},
        {"upper below k decides nothing", "7^10^0.1^-0.5^^^^", {"10.0", "10.1", "9.9"}, 0.1 / s, 0.5 / s, EmMerkmal::kNichtAbgelehnt},
        {"lower below k rejects", "7^10^0.5^-0.1^^^^", {"10.0", "10.1", "9.9"}, 0.5 / s, 0.1 / s, EmMerkmal::kAbgelehnt},
        {"mean off the nominal", "7^10^0.3^-0.3^^^^", {"10.1", "10.2", "10.0"}, 0.2 / s, 0.4 / s, EmMerkmal::kNichtAbgelehnt},
        {"zero spread gives 100 each", "7^10^0.1^-0.1^^^^", {"10.05", "10.05", "10.05"}, 100, 100, EmMerkmal::kNichtAbgelehnt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmMerkmal m;
        setUp(m, QString::fromLatin1(c.data));
        m.stip_n = int32_t(c.values.size());
        m.stip_k = 2.0;
        for (const char* v : c.values) {
            int32_t nr = 0;
            m.AddUrwert(raw(QString::fromLatin1(v)), nr);
        }
        EXPECT_NEAR(m.QualitaetOben(), c.upper, 1e-9);
        EXPECT_NEAR(m.QualitaetUnten(), c.lower, 1e-9);
        EXPECT_EQ(m.Ergebnis, c.result);
    }
}

// urwerte is replaced as it is given; anzwerte counts whatever was written.
TEST_F(EmMerkmalTest, RawValuesAreWritableAndTheCountFollowsThem)
{
    EmMerkmal m;
    setUp(m, QStringLiteral("7^^^^^^^"));
    m.stip_n = 5;
    m.stip_d = 1;
    m.setAnzwerte(9);
    // The count written is ignored, because anzwerte follows the list.
    EXPECT_EQ(m.anzwerte(), 0);
    EmMerkmal::Urwerte values{raw(QStringLiteral("1")), raw(QStringLiteral("0"), 2)};
    values[0]->nr = 4;
    values[1]->nr = 5;
    m.setUrwerte(values);
    EXPECT_EQ(m.anzwerte(), 2);
    // GetUrwert looks up by number, not by position: 5 is the second entry.
    EXPECT_EQ(m.GetUrwert(5), QStringLiteral("0"));
    EXPECT_EQ(m.Status(), QStringLiteral("0")) << "writing the values judges nothing";
    EXPECT_EQ(m.Ergebnis, EmMerkmal::kKeinErgebnis);
    m.setAnzwerte(7);
    EXPECT_EQ(m.anzwerte(), 2);
    // The next change judges the values written.
    int32_t nr = 1;
    m.AddUrwert(raw(QStringLiteral("1")), nr);
    EXPECT_EQ(m.anzwerte(), 3);
    EXPECT_EQ(m.Status(), QStringLiteral("1"));
    // The value "0" came in with two faults, but its erg was never set by AddUrwert, so it adds
    // nothing to the sum.
    EXPECT_EQ(m.Fehler, 0) << "values written directly keep their own erg";
    m.Clear();
    EXPECT_EQ(m.anzwerte(), 0);
}

TEST_F(EmMerkmalTest, DataStringsInGridAndNormOrder)
{
    EmMerkmal m;
    auto symbols = std::make_shared<common::csvSep>();
    symbols->setQuellstring(QStringLiteral("nr^sollwert^ot^"));
    auto grid = std::make_shared<common::csvSep>();
    grid->setQuellstring(QStringLiteral("ot^nr^sollwert^"));
    m.setSymbols(symbols);
    m.setGridSymbols(grid);
    // Read in grid order: 0.1 goes to "ot", 12 to "nr" and 10 to "sollwert". NormString returns
    // the same items in symbol order. Both outputs end in one more "^" than the input.
    m.setDatenString(QStringLiteral("0.1^12^10^"));
    EXPECT_EQ(m.nummer, QStringLiteral("12"));
    EXPECT_EQ(m.NormString(), QStringLiteral("12^10^0.1^^"));
    EXPECT_EQ(m.DatenString(), QStringLiteral("0.1^12^10^^"));
    // Empty parts are left out together with their separator, unlike in GetVari of the report,
    // which keeps them.
    EXPECT_EQ(m.GetSymStr(QStringLiteral("eh+nr+eh"), QStringLiteral("/")), QStringLiteral("12/"));
    EXPECT_EQ(m.GetSymStr(QStringLiteral("eh+eh"), QStringLiteral("/")), QString());
}

TEST_F(EmMerkmalTest, FailuresReachTheCaller)
{
    EmMerkmal m;
    EXPECT_THROW(m.GetSymString(QStringLiteral("nr")), vb::VbError);
    EXPECT_THROW(m.setStatus(QStringLiteral("x")), vb::VbError);
    m.setStatus(QStringLiteral("4"));
    EXPECT_EQ(m.statusCode(), 4);
    // 255 is the largest value that fits a byte; 256 throws instead of wrapping to 0.
    EXPECT_THROW(m.setNachkomma(256), vb::VbError);
    m.setNachkomma(3);
    EXPECT_EQ(m.nachkomma(), 3);
    // The comparison with zero has a small margin: -1e-8 still counts as above zero.
    EXPECT_TRUE(EmMerkmal::CheckUeberNull(-1e-8));
    EXPECT_FALSE(EmMerkmal::CheckUnterNull(1e-6));
}
