/*
 * Checks the report properties shown by a model and its window: the identification, who created
 * and changed the report and when, whether it is closed, and its history. setBericht splits the
 * report's texts into fields and decides whether there is a history to offer. The history table
 * with its rows, column widths and scroll position is made only when it is asked for, by the
 * button or by showHistory.
 */
#include "reportlib/dialogs/frmProp.h"
#include "reportlib/dialogs/ui/PropDialog.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/model/Bericht.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using zarp::dialogs::frmProp;
using zarp::dialogs::PropDialog;

namespace {

class PropTest : public ::testing::Test {
protected:
    void SetUp() override { zarp::foundation::resetLibraryState(); }
    void TearDown() override { zarp::foundation::resetLibraryState(); }
    // The test framework builds the fixture anew for each test, so history entries added in one do
    // not reach the next.
    zarp::model::Bericht report{nullptr};
};

TEST_F(PropTest, FieldsShowTheReportOrUnknown)
{
    // The properties hold creation and then change, each as "date/user" ended by "^". In
    // "01.02.26^" the slash is missing, so the user is unknown, and so is the whole change. A
    // filled lock text is enough to show the report as closed.
    const struct {
        const char* name;
        QString id, props, sperre;
        QStringList expected;  // id, created on, by, modified on, by
        bool closed;
    } cases[] = {
        {"nothing known", {}, {}, {}, {"unknown", "unknown", "unknown", "unknown", "unknown"}, false},
        {"creation without user", "R1", "01.02.26^", {}, {"R1", "01.02.26", "unknown", "unknown", "unknown"}, false},
        {"both and closed", "R2", "01.02.26/Vogt^03.04.26/Kern^", "Kern^03.04.26", {"R2", "01.02.26", "Vogt", "03.04.26", "Kern"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zarp::model::Bericht r(nullptr);
        r.setId(c.id);
        r.setProps(c.props);
        r.setSperre(c.sperre);
        frmProp p;
        p.setBericht(&r);
        EXPECT_EQ((QStringList{p.txtId, p.txtMakDat, p.txtMakVon, p.txtChgDat, p.txtChgVon}), c.expected);
        EXPECT_EQ(p.sperreShown, c.closed);
        EXPECT_FALSE(p.moreEnabled);  // no history
        PropDialog w(p);
        EXPECT_EQ(w.field("txtMakVon")->text(), c.expected[2]);
        // Asked relative to the window, because the window itself is not shown in this test.
        EXPECT_EQ(w.sperreLabel()->isVisibleTo(&w), c.closed);
        EXPECT_EQ(w.sperreLabel()->text(), QStringLiteral("Closed"));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Report Properties"));
        EXPECT_EQ(w.moreButton()->text(), QStringLiteral("Advanced..."));
        EXPECT_EQ(w.cancelButton()->text(), QStringLiteral("Cancel"));
    }
}

TEST_F(PropTest, HistoryTableNamesActionsAndWidensColumnsByTheirTexts)
{
    // An entry is action number, date, time, user and text, each ended by "^". Numbers 6 and 12
    // put "Generated from: " before the text; 13 has no name in the table and keeps its text as it
    // is.
    report.hist().AddHist(QStringLiteral("6^01.02.26^10:00:00^Vogt^") + QString(30, u'd') + u'^');
    report.hist().AddHist(QStringLiteral("13^02.02.26^11:00:00^Kern^short text^"));
    report.hist().AddHist(QStringLiteral("12^03.02.26^12:00:00^Kern^Werk 2^"));
    frmProp p;
    p.setBericht(&report);
    ASSERT_TRUE(p.moreEnabled);
    PropDialog w(p);
    w.moreButton()->click();
    // The rows are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(p.rows.size(), 3);
    // The prefix does not count for the column width: the 30 characters of the raw text give 30 *
    // 100 = 3000 twips, although the cell shows 46 characters. The action column follows the same
    // rule with 38 * 100 = 3800.
    EXPECT_EQ(p.rows[0], (QStringList{"Copied", "01.02.26", "10:00:00", "Vogt", "Generated from: " + QString(30, u'd')}));
    EXPECT_EQ(p.rows[1][0], QStringLiteral("unknown"));
    EXPECT_EQ(p.rows[1][4], QStringLiteral("short text"));
    EXPECT_EQ(p.rows[2][4], QStringLiteral("Generated from: Werk 2"));
    // 30 characters of description: 3000 twips; "Transfer data record to
    // another client" (38) widens the action column; the others keep their start.
    EXPECT_EQ(p.widths, (std::array<int, 5>{3800, 1000, 900, 1200, 3000}));
    // Rows of copied and handed-over reports are not scrolled to.
    EXPECT_EQ(p.scrolledRow, 1);
    EXPECT_TRUE(w.history()->isVisibleTo(&w));
    EXPECT_FALSE(w.moreButton()->isVisibleTo(&w));
    EXPECT_EQ(w.history()->topLevelItemCount(), 3);
    EXPECT_EQ(w.history()->headerItem()->text(4), QStringLiteral("Description"));
}

TEST_F(PropTest, AVeryLongTextCapsItsColumnAtTheSixteenBitRange)
{
    // At 100 twips a character this text would need 400 * 100 = 40000, more than the 32767 a
    // signed 16-bit number can hold, so the width stops at the limit.
    report.hist().AddHist(QStringLiteral("2^01.02.26^10:00:00^Vogt^") + QString(400, u'x') + u'^');
    frmProp p;
    p.setBericht(&report);
    // Called without a window: the widths are worked out in the model, so they can be checked
    // there.
    p.showHistory();
    EXPECT_EQ(p.widths[4], frmProp::kMaxWidth);
}

}  // namespace
