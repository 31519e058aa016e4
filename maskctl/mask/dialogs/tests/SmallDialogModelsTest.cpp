/*
 * Drives the models behind five small mask dialogs directly: a test sets public fields or calls
 * the methods that stand for a user's action, then reads back the result text, the flags or the
 * date. The interface language and the sort choice live outside the models, in g_nSprache() and
 * maskLib(), so a model made later sees what an earlier step left there. Key filters and cleaning
 * functions are called without a model object, and the calendar is handed its current day instead
 * of asking the clock.
 */
#include "maskctl/mask/dialogs/KalenderModel.h"
#include "maskctl/mask/dialogs/LagetoleranzModel.h"
#include "maskctl/mask/dialogs/SortModel.h"
#include "maskctl/mask/dialogs/VorModel.h"
#include "maskctl/mask/dialogs/WinkelmassModel.h"
#include "maskctl/mask/dialogs/tests/DialogTestEnv.h"

using namespace zarp::mask;
using zarp::mask::dialogtest::DialogTest;

namespace {
struct SmallDialogsTest : DialogTest {};

const QDate kToday(2026, 12, 13);
}  // namespace

TEST_F(SmallDialogsTest, ToleranceCalloutFollowsTheMarkerGrammar)
{
    // The index selected counts from 0 and ticked holds E, M and P in that order. Index 9 with the
    // second tick, "ABC" and a significant order gives "~Position~", then "~MKreis~", then
    // "~Bezug$1$ABC~"; the digit is the order flag. Without a reference the whole Bezug part is
    // left out, so the flag then has no effect, and index -1 gives an empty text whatever else is
    // set.
    struct Case {
        const char* name;
        int selected;
        std::array<bool, 3> ticked;
        QString reference;
        bool order;
        QString result;
    } cases[] = {
        {"defaults", 0, {}, {}, false, QStringLiteral("~Straightness~")},
        {"position, MMC, datums in order", 9, {false, true, false}, QStringLiteral("ABC"), true, QStringLiteral("~Position~~MKreis~~Bezug$1$ABC~")},
        {"modifiers in row order", 13, {true, false, true}, {}, false, QStringLiteral("~Total run-out~~EKreis~~PKreis~")},
        {"order not significant", 6, {}, QStringLiteral("A"), false, QStringLiteral("~Parallelism~~Bezug$0$A~")},
        {"order without a reference", 1, {}, {}, true, QStringLiteral("~Flatness~")},
        {"no characteristic", -1, {true, true, true}, QStringLiteral("A"), true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LagetoleranzModel m;
        m.selected = c.selected;
        m.ticked = c.ticked;
        m.reference = c.reference;
        m.orderSignificant = c.order;
        EXPECT_EQ(m.apply(), c.result);
        EXPECT_EQ(m.m_strResult, c.result);
    }
}

TEST_F(SmallDialogsTest, ToleranceListAndNamesFollowTheLanguage)
{
    const QStringList en = LagetoleranzModel::characteristicEntries();
    ASSERT_EQ(en.size(), 14);
    EXPECT_EQ(en[0], QStringLiteral("⏤ Straightness"));
    EXPECT_EQ(en[9], QStringLiteral("⌖ Position"));
    EXPECT_EQ(LagetoleranzModel::modifierText(1), QStringLiteral("Ⓜ Maximum Material Condition (MMC)"));
    // The callout carries the characteristic's name in the current language, not a neutral key:
    // index 1 gives "~Flatness~" in English and "~Ebenheit~" under 1031.
    g_nSprache() = 1031;
    LagetoleranzModel m;
    m.selected = 1;
    EXPECT_EQ(m.apply(), QStringLiteral("~Ebenheit~"));
    EXPECT_EQ(LagetoleranzModel::modifierText(0), QStringLiteral("Ⓔ Hüllbedingung"));
}

TEST_F(SmallDialogsTest, ToleranceModifiersToggleAndCancelEmpties)
{
    LagetoleranzModel m;
    m.toggle(2);
    m.toggle(1);
    m.toggle(1);  // twice: as before
    m.toggle(7);  // no such row
    // Row 1 was toggled twice and is off again, row 2 once and is on. Index 7 lies outside the
    // three-element array and must be dropped before it is used as an index.
    EXPECT_EQ(m.ticked, (std::array<bool, 3>{false, false, true}));
    m.apply();
    m.cancel();
    EXPECT_TRUE(m.m_strResult.isEmpty());
}

TEST_F(SmallDialogsTest, DatumReferenceRefusesMarkerCharacters)
{
    // "~", "$" and "^" would end the callout's marker early or split the data string.
    EXPECT_EQ(LagetoleranzModel::cleanReference(QStringLiteral("A~B$C^D")), QStringLiteral("ABC"));
    LagetoleranzModel m;
    m.selected = 9;
    m.reference = QStringLiteral("~$^");
    // The field is set directly, so apply() has to clean it itself. Nothing remains of "~$^", and
    // an empty reference writes no Bezug part.
    EXPECT_EQ(m.apply(), QStringLiteral("~Position~"));
}

TEST_F(SmallDialogsTest, SortChoiceIsRememberedEvenAfterCancel)
{
    SortModel first;
    first.load();
    EXPECT_EQ(first.m_nArt, 1);
    EXPECT_EQ(first.m_nMode, 1);
    first.chooseArt(3);
    first.setAscending(false);
    // Both choices have already gone to the library state when they were made, so cancelling only
    // leaves m_bOK false and takes nothing back.
    first.cancel();
    EXPECT_FALSE(first.m_bOK);

    SortModel next;
    next.load();
    EXPECT_EQ(next.m_nArt, 3);
    // Mode 2 is descending, the counterpart of g_bSortAbsteigend; mode 1 is the ascending default.
    EXPECT_EQ(next.m_nMode, 2);
    EXPECT_TRUE(maskLib().g_bSortAbsteigend);

    next.columns = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    next.SelectList(3);
    EXPECT_EQ(next.chosenColumn(), QStringLiteral("C"));
    // A value out of range leaves alphabetical chosen.
    maskLib().g_nSortArt = 9;
    SortModel odd;
    odd.load();
    EXPECT_EQ(odd.m_nArt, 1);
}

TEST_F(SmallDialogsTest, PresetRangeAndBlankLines)
{
    VorModel m;
    m.m_nBisMax = 12;
    m.bisChanged(0, QStringLiteral("15"));  // before the caller allows adding: no change
    EXPECT_FALSE(m.chkLeer);
    EXPECT_TRUE(m.chkLeerEnabled);
    m.m_bAllowAdd = true;
    // Fills both tabs with the full range, from 1 to m_nBisMax.
    m.everywhere();
    for (size_t tab = 0; tab < 2; ++tab) {
        EXPECT_EQ(m.txtVon[tab], QStringLiteral("1"));
        EXPECT_EQ(m.txtBis[tab], QStringLiteral("12"));
    }
    // 15 lies beyond the maximum of 12, so lines have to be added and the blank-lines box is
    // ticked. At 12 nothing is added, and the box is both cleared and disabled.
    m.bisChanged(0, QStringLiteral("15"));
    EXPECT_TRUE(m.chkLeer);
    EXPECT_TRUE(m.chkLeerEnabled);
    m.bisChanged(1, QStringLiteral("12"));
    EXPECT_FALSE(m.chkLeer);
    EXPECT_FALSE(m.chkLeerEnabled);
    m.tabChanged(1);
    EXPECT_EQ(m.m_nMode, 2);
}

TEST_F(SmallDialogsTest, KeyFiltersOfTheNumberBoxes)
{
    // The key is passed by reference and may be replaced, as a comma is by a point. The field
    // arrives is compared only for keys that are taken.
    struct Case {
        char16_t key;
        bool taken;
        char16_t arrives;
    } valueKeys[] = {{u'a', false, u'a'}, {u',', true, u'.'}, {u'7', true, u'7'}, {u'-', true, u'-'},
                     {u'#', true, u'#'}, {8, true, 8}, {u' ', false, u' '}};
    for (const Case& c : valueKeys) {
        SCOPED_TRACE(int(c.key));
        QChar key(c.key);
        EXPECT_EQ(VorModel::acceptValueKey(key), c.taken);
        if (c.taken) {
            EXPECT_EQ(key, QChar(c.arrives));
        }
    }
    // Angle box: 1, 2, comma, 5 gives 12.5; a second point, "-" and letters are refused.
    QString text;
    for (char16_t typed : {u'1', u'2', u',', u'5'}) {
        QChar key(typed);
        ASSERT_TRUE(WinkelmassModel::acceptKey(text, key));
        // Appending must follow acceptKey(), because only then does key hold the point that
        // replaced the comma.
        text += key;
    }
    EXPECT_EQ(text, QStringLiteral("12.5"));
    for (char16_t refused : {u'.', u',', u'-', u'x'}) {
        QChar key(refused);
        EXPECT_FALSE(WinkelmassModel::acceptKey(text, key)) << char(refused);
    }
    QChar backspace(char16_t(8));
    EXPECT_TRUE(WinkelmassModel::acceptKey(text, backspace));
}

TEST_F(SmallDialogsTest, CalendarTakesAndReturnsDateTexts)
{
    KalenderModel k(kToday);
    k.load();
    k.setDatum(QStringLiteral("24.12.25"));
    EXPECT_EQ(k.shown(), QDate(2025, 12, 24));
    EXPECT_EQ(k.minimum(), QDate(1980, 1, 1));
    EXPECT_EQ(k.maximum(), QDate(2040, 12, 31));
    EXPECT_EQ(k.Datum(), QStringLiteral("24.12.25"));
    k.pick(QDate(2026, 1, 3));
    EXPECT_EQ(k.Datum(), QStringLiteral("03.01.26"));
    // One day before the minimum and one day after the maximum: both picks are ignored and the
    // earlier date stays.
    k.pick(QDate(1979, 12, 31));
    k.pick(QDate(2041, 1, 1));
    EXPECT_EQ(k.Datum(), QStringLiteral("03.01.26"));

    KalenderModel empty(kToday);
    empty.setDatum(QString());
    EXPECT_EQ(empty.shown(), QDate(2026, 12, 13));
    // An empty text opens the calendar at the current day, but that day is not returned as a date
    // until one is picked.
    EXPECT_TRUE(empty.Datum().isEmpty());

    KalenderModel noDate(kToday);
    noDate.setDatum(QStringLiteral("__.__.__"));
    // A text that is no date comes back unchanged, so an unfilled input mask is not overwritten by
    // closing the calendar.
    EXPECT_EQ(noDate.Datum(), QStringLiteral("__.__.__"));
    EXPECT_FALSE(noDate.shown().isValid());
}

TEST_F(SmallDialogsTest, CalendarReadsDataDatesWhateverTheSystemForm)
{
    // Two-digit years turn at 30: "31.12.29" is 2029 and "01.01.30" is 1930. "29.02.01" fails
    // because 2001 has no 29 February, and a three-digit year or slashes are refused.
    struct Case {
        const char* text;
        QDate day;
    } cases[] = {
        {"24.12.25", QDate(2025, 12, 24)}, {"05.04.26", QDate(2026, 4, 5)}, {"1.2.1999", QDate(1999, 2, 1)},
        {"31.12.29", QDate(2029, 12, 31)}, {"01.01.30", QDate(1930, 1, 1)}, {"29.02.01", QDate()},
        {"24/12/25", QDate()},             {"__.__.__", QDate()},           {"24.12.025", QDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KalenderModel::readDate(QString::fromUtf8(c.text)), c.day);
    }
}
