/*
 * Pins down how number texts are read, rounded and formatted, how a deviation becomes a percentage
 * of its tolerance, and how stored words are read as pass, fail, yes or no. Many tests walk a
 * table of inputs, with a SCOPED_TRACE that names the failing row. The results depend on shared
 * state, namely the default locale, the common state and the language of the string table, so
 * tests set these before they call. The verdict words have a fixture of their own, which points
 * the string table at small files in a temporary folder.
 */
#include <gtest/gtest.h>

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "common/CommonState.h"
#include "common/MessModuleValues.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <limits>

using namespace zarp::common;
using namespace zarp::common::MessModule;

namespace {
// The default locale belongs to the whole process, so a German one set in a test would change the
// numbers of the next test if TearDown did not put the C locale back.
struct ValuesTest : ::testing::Test {
    void SetUp() override { resetCommonState(); }
    void TearDown() override
    {
        resetCommonState();
        QLocale::setDefault(QLocale::c());
    }
};
}  // namespace

// Reading stops at the first character that cannot continue the number, so "1,5" gives 1 and
// "12abc" gives 12. Blanks are skipped even between digits ("1 2" is 12), "d" marks an exponent
// like "e" (-2.5d1 is -25), and "&H" starts a hexadecimal number.
TEST_F(ValuesTest, ZahlWertReadsTheLeadingNumberWithAPoint)
{
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"1.5", 1.5}, {"1,5", 1}, {"1 2", 12}, {"12abc", 12}, {"abc", 0}, {"", 0},
        {"1e3", 1000}, {"-2.5d1", -25}, {"&H10", 16}, {" \t-0.25\n", -0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ZahlWert(QString::fromUtf8(c.text)), c.expected);
    }
}

// An exponent too large for a double must end in a finite value, neither infinity nor an
// exception, so callers need no error handling around ZahlWert.
TEST_F(ValuesTest, ZahlWertOutOfRangeNeverFails)
{
    EXPECT_EQ(ZahlWert(QStringLiteral("1e999x")), 0);  // not numeric in the locale
    // Numeric in the user's locale: the part before the exponent counts.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(ZahlWert(QStringLiteral("1e999")), 0);    // beyond range there too
    EXPECT_DOUBLE_EQ(ZahlWert(QStringLiteral("2,5e999")), 2);  // "," ends the number before the exponent
    EXPECT_DOUBLE_EQ(ZahlWert(QStringLiteral("1,5")), 1);
}

// Negative places round to the left of the point: 1250 to -2 is 12.5 hundreds, which becomes 13
// and so 1300. The row 1.005 to 2 gives 1 because the stored double lies just below 1.005, and
// times 100 it is 100.49999999999999, no half at all.
TEST_F(ValuesTest, RundenRoundsHalvesAwayFromZero)
{
    struct Case {
        double value;
        int16_t places;
        double expected;
    } cases[] = {
        {2.5, 0, 3}, {-2.5, 0, -3}, {1.005, 2, 1}, {1234, -2, 1200}, {1250, -2, 1300},
        {0.125, 2, 0.13}, {-0.125, 2, -0.13}, {0, 3, 0}, {2.4999, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.places);
        EXPECT_DOUBLE_EQ(Runden(c.value, c.places), c.expected);
    }
    // The other rule of the library: CInt/CLng round halves to even.
    EXPECT_EQ(zarp::vb::roundHalfEven(2.5), 2);
    EXPECT_EQ(zarp::vb::roundHalfEven(-2.5), -2);
}

TEST_F(ValuesTest, RundenOverflowFails)
{
    // The largest double leaves the range once it is scaled by 100. In the next line the factor
    // for 400 places is itself beyond a double, so even the value 1 fails.
    EXPECT_THROW(Runden(std::numeric_limits<double>::max(), 2), zarp::vb::VbError);
    EXPECT_THROW(Runden(1, 400), zarp::vb::VbError);
}

// The zeros after the point set the number of decimals, and "0." shows no point at all. Halves
// round away from zero on the decimal digits as one reads them: 1.005 with "0.00" gives "1.01",
// where Runden gives 1. A carry may lengthen the number, as 9.99 with "0.0" becomes "10.0".
TEST_F(ValuesTest, FormatWertUsesPatternOrStandardFormat)
{
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {1234.56789, "0.0000", "1234.5679"}, {1.005, "0.00", "1.01"}, {-2.5, "0.", "-3"},
        {0.05, "0.0", "0.1"}, {-0.05, "0.0", "-0.1"}, {9.99, "0.0", "10.0"}, {0.00004, "0.0000", "0.0000"},
        {12, "0.000", "12.000"}, {123456789012.5, "0.0", "123456789012.5"}, {1.25, "0", "1"}, {2.5, "0", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatWert(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected));
    }
}

TEST_F(ValuesTest, FormatWertFallsBackToStdFormatThenGeneralForm)
{
    EXPECT_EQ(FormatWert(1234.56789), QStringLiteral("1234.56789"));  // before a report control exists
    // Without a pattern argument, FormatWert takes StdFormat from the common state. Once that is
    // empty again, the number appears with just the digits it needs.
    commonState().StdFormat = QStringLiteral("0.0000");
    EXPECT_EQ(FormatWert(1234.56789), QStringLiteral("1234.5679"));
    // Whatever the user's decimal sign, number texts use ".".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatWert(0.5), QStringLiteral("0.5000"));
    commonState().StdFormat.clear();
    EXPECT_EQ(FormatWert(0.5), QStringLiteral("0.5"));
    // The comma proves that the German locale really was in force, so the points in the texts
    // above come from FormatWert and not from a locale that failed to change.
    EXPECT_EQ(LocaleInfo(14), QStringLiteral(","));
}

TEST_F(ValuesTest, AbweichungProzentIsLimitedTo101)
{
    struct Case {
        double soll, ot, ut, wert, expected;
    } cases[] = {
        {10, 0.5, -0.5, 10.25, 50}, {10, 0.5, -0.5, 11, 101}, {10, 0.5, -0.5, 9, -101},
        {10, 0.5, -0.5, 10.5, 100}, {10, 0, -0.5, 10, 100}, {10, 0.5, 0, 10, -100}, {10, 0.5, -0.5, 10, 0},
        {10, 0, -0.5, 10.1, 101}, {10, 0.5, 0, 9.9, -101}, {10, 0.5, -0.25, 9.9, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wert << " ot " << c.ot << " ut " << c.ut);
        // Values such as 9.9 have no exact binary form, so the quotient misses -40 by a tiny
        // amount and an exact comparison would fail.
        EXPECT_NEAR(AbweichungProzent(c.soll, c.ot, c.ut, c.wert), c.expected, 1e-9);
    }
}

// IstJa and IstNein are not opposites: an empty text and "Q" are neither yes nor no, so a caller
// must not derive one answer from the other. Signs before the first letter do not count, as "§°ja"
// shows.
TEST_F(ValuesTest, YesAndNoWords)
{
    zarp::platform::ownStringTable().LangNr = 1031;
    struct Case {
        const char* text;
        bool ja;
        bool nein;
    } cases[] = {
        {"§°ja", true, false}, {"Abc", true, false}, {"x", true, false}, {"yes", true, false}, {"i.o.", true, false},
        {"", false, false}, {"n.i.O.", false, true}, {"nein", false, true}, {"-", false, true}, {"rej.", false, true},
        {"Q", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IstJa(QString::fromUtf8(c.text)), c.ja);
        EXPECT_EQ(IstNein(QString::fromUtf8(c.text)), c.nein);
    }
    // Visual Basic stores True as -1, so a test for 1 would miss it.
    EXPECT_TRUE(IstWahr(-1));
    EXPECT_FALSE(IstWahr(0));
}

TEST_F(ValuesTest, StoredWordsAreReadInEveryLanguageTheLibraryShips)
{
    zarp::platform::ownStringTable().LangNr = 1033;
    EXPECT_TRUE(reportLanguageText(1636).isEmpty());  // no report type read
    // reportLanguageText follows the report type's language and not the session's: the session
    // stays at 1033, yet the German word comes back.
    commonState().reportLanguage = 1031;
    EXPECT_EQ(reportLanguageText(1636), QStringLiteral("i.O."));
    // Whichever language the session and the report type have: a word
    // another session wrote keeps its meaning.
    for (const int32_t reportLanguage : {0, 1031}) {
        commonState().reportLanguage = reportLanguage;
        const struct {
            const char* word;
            Verdict verdict;
        } cases[] = {
            {"i.O.", Verdict::Pass},   {"appr.", Verdict::Pass}, {"OK", Verdict::Pass},    {"zatw.", Verdict::Pass},
            {"rej.", Verdict::Fail},   {"n.i.O.", Verdict::Fail}, {"odrz.", Verdict::Fail}, {"avv.", Verdict::Fail},
            {"b.i.O.", Verdict::None}, {"", Verdict::None},       {"ok", Verdict::None},
        };
        // Whole words are compared, and by default their case counts: "OK" passes but "ok" has no
        // verdict, and "b.i.O." is not taken for the "i.O." it contains.
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << reportLanguage << ' ' << c.word);
            EXPECT_EQ(verdictOf(QString::fromUtf8(c.word)), c.verdict);
        }
        EXPECT_EQ(verdictOf(QStringLiteral("N.I.O."), Qt::CaseInsensitive), Verdict::Fail);
        // Yes and no words beyond their first letters.
        EXPECT_TRUE(IstJa(QStringLiteral("ok")));
        EXPECT_FALSE(IstNein(QStringLiteral("ok")));
        EXPECT_TRUE(IstJa(QStringLiteral("zatw.")));
        EXPECT_TRUE(IstNein(QStringLiteral("odrz.")));
        EXPECT_FALSE(IstJa(QStringLiteral("odrz.")));
        // The Norwegian fail word is no yes for its first letter.
        EXPECT_TRUE(IstNein(QStringLiteral("avv.")));
        EXPECT_FALSE(IstJa(QStringLiteral("avv.")));
        // Excluding "avv." concerns that word alone; other words that begin with "a" still mean
        // yes.
        EXPECT_TRUE(IstJa(QStringLiteral("Abc")));
    }
}

namespace {
/// A table of four languages in which "avv." fails in one and passes in
/// another.
class VerdictWordsTest : public ValuesTest {
protected:
    QTemporaryDir dir;
    // Hold the string table's earlier source, which TearDown needs because the table outlives the
    // test.
    QString m_library, m_folder;

    void SetUp() override
    {
        ValuesTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        const struct {
            const char* language;
            const char* pass;
            const char* fail;
        } tables[] = {{"1033", "appr.", "rej."}, {"1044", "godkj.", "avv."}, {"1040", "avv.", "NOK"}, {"1031", "i.O.", "n.i.O."}};
        for (const auto& t : tables) {
            QFile f(dir.filePath(QString::fromLatin1(t.language) + QStringLiteral(".txt")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // A line holds the text number, a tab and the text; 1636 is the pass word and 1637 the
            // fail word of that language.
            f.write(QByteArray("1636\t") + t.pass + "\n1637\t" + t.fail + "\n");
        }
        auto& table = zarp::platform::ownStringTable();
        m_library = table.library();
        m_folder = table.folder();
        table.setSource(QStringLiteral("verdicts"), dir.path());
    }
    void TearDown() override
    {
        // The source goes back while the temporary folder still exists, since the folder is
        // removed only when the fixture object is destroyed.
        zarp::platform::ownStringTable().setSource(m_library, m_folder);
        zarp::platform::ownStringTable().LangNr = 0;
        ValuesTest::TearDown();
    }
};
}  // namespace

// With session 1033 and no report type, "avv." fails in 1044 and passes in 1040, so verdictOf
// gives None; IstJa still says yes because of the leading "a". With report type 1040 the pass
// reading wins, but session 1044 overrules that same report type.
TEST_F(VerdictWordsTest, AWordTwoLanguagesReadBothWaysIsReadByTheSessionThenTheReportType)
{
    const struct {
        int32_t session, report;
        const char* word;
        Verdict verdict;
        bool ja, nein;
    } cases[] = {
        // The session's language decides, then the report type's.
        {1044, 0, "avv.", Verdict::Fail, false, true},
        {1040, 0, "avv.", Verdict::Pass, true, false},
        {1044, 1040, "avv.", Verdict::Fail, false, true},
        {1033, 1044, "avv.", Verdict::Fail, false, true},
        {1033, 1040, "avv.", Verdict::Pass, true, false},
        // Neither names it and the others disagree: no verdict, so only
        // the first-letter rule reads it.
        {1033, 0, "avv.", Verdict::None, true, false},
        {1033, 1031, "AVV.", Verdict::None, true, false},
        // Words the other languages agree on keep their meaning.
        {1033, 0, "godkj.", Verdict::Pass, true, false},
        {1033, 1031, "NOK", Verdict::Fail, false, true},
        {1040, 0, "n.i.O.", Verdict::Fail, false, true},
        {1033, 0, "appr.", Verdict::Pass, true, false},
        {1033, 0, "b.i.O.", Verdict::None, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.session << ' ' << c.report << ' ' << c.word);
        zarp::platform::ownStringTable().LangNr = c.session;
        commonState().reportLanguage = c.report;
        EXPECT_EQ(verdictOf(QString::fromUtf8(c.word), Qt::CaseInsensitive), c.verdict);
        EXPECT_EQ(IstJa(QString::fromUtf8(c.word)), c.ja);
        EXPECT_EQ(IstNein(QString::fromUtf8(c.word)), c.nein);
    }
}

// The two filters answer with opposite meanings, so swapping one for the other in a key handler
// would let through just the wrong keys.
TEST_F(ValuesTest, KeyFiltersHaveOppositeSenses)
{
    // TasteGanzzahl: true = reject.
    for (int k : {9, 13, int('a'), int('.'), int(',')})
        EXPECT_TRUE(TasteGanzzahl(int16_t(k))) << k;
    for (int k : {8, int('-'), int('0'), int('9')})
        EXPECT_FALSE(TasteGanzzahl(int16_t(k))) << k;
    // TasteDezimal: true = accept, "," typed becomes ".".
    int16_t key = ',';
    EXPECT_TRUE(TasteDezimal(key));
    EXPECT_EQ(key, '.');
    for (int k : {8, int('-'), int('5')}) {
        // TasteDezimal may rewrite the key it is given, so it needs a variable of its own and not
        // the loop counter.
        int16_t kk = int16_t(k);
        EXPECT_TRUE(TasteDezimal(kk)) << k;
    }
    for (int k : {9, int('e'), int(' ')}) {
        int16_t kk = int16_t(k);
        EXPECT_FALSE(TasteDezimal(kk)) << k;
    }
}

TEST_F(ValuesTest, TextHelpers)
{
    // The first and last parts change places, so a second call restores the text; the function
    // cannot tell which of the two orders it was given.
    EXPECT_EQ(DatumDrehen(QStringLiteral("24.12.09")), QStringLiteral("09.12.24"));
    EXPECT_EQ(DatumDrehen(QStringLiteral("09.12.24")), QStringLiteral("24.12.09"));
    // The search minds the case and does not look again at what it inserted. An empty search text,
    // as in the next line, leaves the text unchanged.
    EXPECT_EQ(Ersetzen(QStringLiteral("aAaa"), QStringLiteral("a"), QStringLiteral("bb")), QStringLiteral("bbAbbbb"));
    EXPECT_EQ(Ersetzen(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
    EXPECT_EQ(DollarStattCaret(QStringLiteral("a^b^")), QStringLiteral("a$b$"));
    EXPECT_EQ(KommaZuPunkt(QStringLiteral("1,2,3")), QStringLiteral("1.2.3"));
}
