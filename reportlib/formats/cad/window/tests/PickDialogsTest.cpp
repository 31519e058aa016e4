// The pick list and the free balloon's questions without their windows.
#include "platform/text/ResourceModule.h"
#include "reportlib/formats/cad/window/frmCADFreiStempeln.h"
#include "reportlib/formats/cad/window/frmListView.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace zarp::cadimport::pickdialogs {
namespace {

// Collects 1-based positions as texts, the same counting as m_iSelected, so a failed comparison
// prints which rows were ticked.
QStringList ticked(const frmListView& l)
{
    QStringList out;
    for (size_t i = 0; i < l.ListView1.rows.size(); ++i)
        if (l.ListView1.rows[i].checked)
            out << QString::number(i + 1);
    return out;
}

/// A list of five rows "R1" .. "R5" whose second value sorts them backwards.
void fill(frmListView& l)
{
    // The second value is 'f' - i, so R1 gets "e" and R5 gets "a". Sorting by the first value
    // keeps this order and sorting by the second reverses it.
    for (int i = 1; i <= 5; ++i)
        l.AddValues(QStringLiteral("R%1^§%2").arg(i).arg(QChar(u'f' - i)));
}

// The empty text must add no row, which is why one row is expected after two calls. Asking for
// sub-item 4 of a row with three values gives an empty text instead of failing.
TEST(frmListView, AddValuesAddsOneRowWithItsValuesAndTheirCount)
{
    frmListView l;
    l.AddValues(QStringLiteral("A^§1.5^§2"));
    l.AddValues(QString());
    ASSERT_EQ(l.ListView1.rows.size(), 1u);
    const frmListView::Row& r = l.ListView1.rows[0];
    EXPECT_EQ(r.subItem(1), u"A");
    EXPECT_EQ(r.subItem(2), u"1.5");
    EXPECT_EQ(r.subItem(3), u"2");
    EXPECT_EQ(r.subItem(4), u"");
    EXPECT_EQ(r.tag, u"3");
    EXPECT_FALSE(r.checked);
    EXPECT_EQ(l.caption(), u"CAD Merkmale");  // in every language
}

// The second click on row 5 shows that the box does not toggle: a repeated click neither clears
// the tick nor changes the position.
TEST(frmListView, AtMostOneRowIsTickedAndATickedRowStaysTicked)
{
    frmListView l;
    fill(l);
    l.ListView1_ItemCheck(3);
    l.ListView1_ItemCheck(5);
    EXPECT_EQ(ticked(l), QStringList{QStringLiteral("5")});
    EXPECT_EQ(l.m_iSelected, 5);
    EXPECT_TRUE(l.ListView1.rows[4].selected);
    l.ListView1_ItemCheck(5);
    EXPECT_EQ(ticked(l), QStringList{QStringLiteral("5")});
    EXPECT_EQ(l.m_iSelected, 5);
}

// Follows one ticked row through three sorts, checking the tick and the stored position together,
// since the flag moves inside the row while the number has to be recomputed.
TEST(frmListView, SortingKeepsTheChoiceWithItsRow)
{
    frmListView l;
    fill(l);
    l.ListView1_ItemCheck(2);
    // The second value runs e, d, c, b, a: sorting by it reverses the rows.
    l.ListView1_ColumnClick(3);
    // Heading 3 is sub-item 2, because the first heading belongs to the check box column, which
    // has key 0.
    EXPECT_EQ(l.ListView1.sortKey, 2);
    EXPECT_TRUE(l.ListView1.sorted);
    EXPECT_EQ(l.ListView1.rows[0].subItem(1), u"R5");
    // R2 was at index 1 of five rows and lands at index 3 after the reversal, so its 1-based
    // position becomes 4.
    EXPECT_EQ(l.m_iSelected, 4);
    EXPECT_EQ(l.ListView1.rows[3].subItem(1), u"R2");
    EXPECT_EQ(ticked(l), QStringList{QStringLiteral("4")});
    // Clicking the same heading again sorts ascending again.
    l.ListView1_ColumnClick(3);
    EXPECT_EQ(l.ListView1.rows[0].subItem(1), u"R5");
    l.SortCol(1);
    EXPECT_EQ(l.ListView1.rows[0].subItem(1), u"R1");
    EXPECT_EQ(l.m_iSelected, 2);
}

// Row 1 is ticked but row 4 is selected, so the double click has to move the tick and not just
// confirm the old one.
TEST(frmListView, DoubleClickTicksTheSelectedRow)
{
    frmListView l;
    fill(l);
    l.ListView1_ItemCheck(1);
    l.selectRow(4);
    l.ListView1_DblClick();
    EXPECT_EQ(ticked(l), QStringList{QStringLiteral("4")});
    EXPECT_EQ(l.m_iSelected, 4);
    // Nothing selected: every row unticked, the position kept.
    l.selectRow(0);
    l.ListView1_DblClick();
    EXPECT_TRUE(ticked(l).isEmpty());
    EXPECT_EQ(l.m_iSelected, 4);
}

// Each case ticks row 2 from inside the presenter and then ends the dialog its own way. The
// position is 2 in all three, even after Cancel, so a caller has to look at m_iResult before using
// m_iSelected.
TEST(frmListView, TheButtonsSetTheResultAndClosingOtherwiseLeavesIt)
{
    const struct {
        const char* name;
        std::function<void(frmListView&)> answer;
        int16_t result;
    } cases[] = {
        {"OK", [](frmListView& l) { l.btnOK_Click(); }, 1},
        {"Cancel", [](frmListView& l) { l.btnCancel_Click(); }, -1},
        {"close box", [](frmListView&) {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The presenter captures the case by reference, which holds because showModal runs it
        // within the same pass of the loop.
        frmListView::setPresenter([&](frmListView& l) {
            EXPECT_TRUE(l.visible());
            l.ListView1_ItemCheck(2);
            c.answer(l);
        });
        frmListView l;
        fill(l);
        l.showModal();
        // For the close box no button handler has run, so it is showModal itself that clears the
        // visible flag.
        EXPECT_FALSE(l.visible());
        EXPECT_EQ(l.m_iResult, c.result);
        EXPECT_EQ(l.m_iSelected, 2);
    }
    // The presenter is static and would outlive this test with its captured references. Removing
    // it also sets up the last check, where the list cancels itself.
    frmListView::setPresenter({});
    frmListView l;
    l.showModal();
    EXPECT_EQ(l.m_iResult, -1);
}

// The filter changes the key in place: a refused key becomes 0 and a comma becomes a point, so the
// boxes hold a point whichever of the two was typed. All three number boxes must treat each key
// alike.
TEST(frmCADFreiStempeln, DecimalBoxesTakeDigitsPointMinusAndBackspace)
{
    const struct {
        char16_t key;
        int16_t result;
    } cases[] = {{u'1', '1'}, {u'0', '0'}, {u'9', '9'}, {u',', '.'}, {u'.', '.'}, {u'-', '-'}, {8, 8}, {u'a', 0}, {u'+', 0}, {u' ', 0}, {u'e', 0}};
    frmCADFreiStempeln d;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.key)));
        for (auto filter : {&frmCADFreiStempeln::txtSollwert_KeyPress, &frmCADFreiStempeln::txtOT_KeyPress, &frmCADFreiStempeln::txtUT_KeyPress}) {
            int16_t key = int16_t(c.key);
            (d.*filter)(key);
            EXPECT_EQ(key, c.result);
        }
    }
}

// The boxes and the public m_str texts are separate copies. The same typing is done twice, ended
// once by Cancel and once by OK, so that only the button decides whether the public texts change.
TEST(frmCADFreiStempeln, OkCopiesTheBoxesAndCancelKeepsThePublicTexts)
{
    auto typeAll = [](frmCADFreiStempeln& d) {
        // Runs while the dialog is shown, so it proves that showModal filled the box from
        // m_strStempelNr before calling the presenter.
        EXPECT_EQ(d.txtStempelNr, u"7");
        d.txtStempelNr = QStringLiteral("8");
        d.txtSollwert = QStringLiteral("12.5");
        d.txtOT = QStringLiteral("0.1");
        d.txtUT = QStringLiteral("-0.1");
        d.txtEinheit = QStringLiteral("mm");
        d.txtMerkBez = QStringLiteral("Bore");
    };
    frmCADFreiStempeln::setPresenter([&](frmCADFreiStempeln& d) {
        typeAll(d);
        d.btnCancel_Click();
    });
    frmCADFreiStempeln cancelled;
    cancelled.m_strStempelNr = QStringLiteral("7");
    cancelled.m_strMerkBez = QStringLiteral("before");
    cancelled.showModal();
    EXPECT_EQ(cancelled.m_iResult, -1);
    EXPECT_EQ(cancelled.m_strStempelNr, u"7");
    EXPECT_EQ(cancelled.m_strMerkBez, u"before");
    // This text was not set beforehand, so it must still be empty although "12.5" was typed into
    // its box.
    EXPECT_EQ(cancelled.m_strSollwert, u"");

    frmCADFreiStempeln::setPresenter([&](frmCADFreiStempeln& d) {
        typeAll(d);
        d.btnOK_Click();
    });
    frmCADFreiStempeln accepted;
    accepted.m_strStempelNr = QStringLiteral("7");
    accepted.showModal();
    // Removed as soon as the dialog has returned, since the presenter refers to the local typeAll
    // and would otherwise stay installed for later tests.
    frmCADFreiStempeln::setPresenter({});
    EXPECT_EQ(accepted.m_iResult, 1);
    EXPECT_EQ(accepted.m_strStempelNr, u"8");
    EXPECT_EQ(accepted.m_strSollwert, u"12.5");
    EXPECT_EQ(accepted.m_strOT, u"0.1");
    EXPECT_EQ(accepted.m_strUT, u"-0.1");
    EXPECT_EQ(accepted.m_strEinheit, u"mm");
    EXPECT_EQ(accepted.m_strMerkBez, u"Bore");
    EXPECT_FALSE(accepted.visible());
}

}  // namespace
}  // namespace zarp::cadimport::pickdialogs
