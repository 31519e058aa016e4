/*
 * Drives the two analysis dialogs of the report control against a real sample report and a real
 * mask control. Each test installs a show hook that plays the user: the hook gets the dialog,
 * reads its grid, sets marks and closes it with OK or cancel, all inside the call that opens the
 * analysis. Afterwards the test checks what came back, in the mask's grid cells or in the saved
 * report, compared line by line and field by field. The hook is static and refers to locals of the
 * test, so it is cleared on teardown.
 */
#include "platform/com/ComObject.h"
#include "platform/registry/Installation.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/control/exchange/ImportExchange.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/IPrintForm.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/values/ValuesState.h"
#include "reportlib/values/frmAnalyse.h"

#include <QFile>
#include <QTemporaryDir>

#include "ControlStart.h"
#include "reportlib/control/values/CharacteristicAnalysis.h"

#include <gtest/gtest.h>

namespace zarp::control {
/// Runs the analyses as the full-page view's button does.
struct AnalysisAccess {
    static void button(ZarpMess& c) { c.analysis().frmvoll_nesteranalyse(); }
    static void merkmalAnalyse(ZarpMess& c) { c.analysis().MerkmalAnalyse(); }
    static int16_t part(const ZarpMess& c) { return c.analysis().analysisPart(); }
    static int16_t option(const ZarpMess& c) { return c.analysis().option(); }
};
}  // namespace zarp::control

using namespace zarp;
using control::AnalysisAccess;
using values::frmAnalyse;
using zarp::testing::TestPrompter;

namespace {

// ZARP_SOURCE_DIR must be a string literal from the build, as it is joined to the rest of the path
// at compile time.
const QString kSample = QStringLiteral(ZARP_SOURCE_DIR "/examples/tulvor_neu_nester.bfr");

/// The report control with the real mask control on the cavity sample
/// (report type tulvor_neu: cavity mode).
class Analysis : public zarp::testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        for (const char* lib : {HXMENUE_LIBRARY, HXSTATGRAPH_LIBRARY, HXSTATSAMPLE_LIBRARY})
            registerLibrary(QString::fromUtf8(lib));
        // Reset before the control exists and again after it is gone, so that no shared state
        // passes from one test to the next.
        control::testenv::resetStates();
        c = std::make_unique<control::ZarpMess>();
        control::testenv::desktopStart(*c);
        c->DoWork();
        c->Clear();
        // The sample holds its lines in the desktop's column list; saved
        // without a list, they are in the part report's order, in which the
        // tests count fields.
        ASSERT_TRUE(control::testenv::loadAsTheDesktop(*c, kSample));
        c->setSetMerkSym(QString());
        // Notes each catalog request as "first argument/second argument", for example
        // "fehlerart/FUKata". The list grows over the whole test, so a request too many shows up
        // as well.
        QObject::connect(c.get(), &com::ComObject::eventRaised, [this](int, const QString& name, com::Args& args) {
            if (name == u"KatAufruf")
                catalogCalls << args[0].toString() + u'/' + args[1].toString();
        });
    }
    void TearDown() override
    {
        // Goes first: the hook's lambda holds references to locals of the test body, which no
        // longer exist at this point.
        frmAnalyse::setShowHook({});
        c->UserControl_Terminate();
        c.reset();
        control::testenv::resetStates();
        IsolatedTest::TearDown();
    }
    /// The form view shows part report n.
    void showPart(int16_t n)
    {
        // Pages count one above the part reports: part report 1 is shown by page 2. The assertion
        // confirms that the analysis derives the same part from the page; it leaves only this
        // helper, not the calling test.
        c->bericht()->setActivePage(int16_t(n + 1));
        ASSERT_EQ(AnalysisAccess::part(*c), n);
    }
    QString cell(int16_t grid, int16_t row, int16_t col)
    {
        // Asks the mask itself for the cell, so a test sees what the user's grid holds and not the
        // report's own data.
        return c->maskObject()->invoke(u"GetGridDataMatrix", com::MemberKind::Method, {vb::Variant(grid), vb::Variant(row), vb::Variant(col)}).toString();
    }
    // Saves the report to a new file on each call (r1.bfr, r2.bfr and so on), so a later save
    // cannot overwrite an earlier one. Latin-1 turns each byte into one character, which keeps the
    // "°" separators comparable.
    QStringList saved()
    {
        const QString file = dir.filePath(QStringLiteral("r%1.bfr").arg(++saves));
        c->SendMessWerte(file);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    }
    /// The fields that differ between two saved reports: "line:field".
    static QStringList changedFields(const QStringList& before, const QStringList& after)
    {
        QStringList out;
        EXPECT_EQ(before.size(), after.size());
        for (qsizetype l = 0; l < std::min(before.size(), after.size()); ++l) {
            if (before[l] == after[l])
                continue;
            const QStringList a = before[l].split(u'^'), b = after[l].split(u'^');
            for (qsizetype f = 0; f < std::max(a.size(), b.size()); ++f)
                if (a.value(f) != b.value(f))
                    out << QStringLiteral("%1:%2").arg(l).arg(f);
        }
        return out;
    }
    static QStringList gridColumn(const frmAnalyse& d, int col)
    {
        // Row 0 holds the headers, so entry i of the result belongs to grid row i + 1.
        QStringList out;
        for (int r = 1; r < d.grid().rows(); ++r)
            out << d.grid().textMatrix(r, col);
        return out;
    }
    static int rowOf(const frmAnalyse& d, const QString& nr, const QString& cavity)
    {
        // Column 0 is the line number and column 2 the cavity number of the cavity analysis; the
        // characteristic analysis has other columns, so this lookup does not fit there. Returns -1
        // when no row matches.
        for (int r = 1; r < d.grid().rows(); ++r)
            if (d.grid().textMatrix(r, 0) == nr && d.grid().textMatrix(r, 2) == cavity)
                return r;
        return -1;
    }

    std::unique_ptr<control::ZarpMess> c;
    QTemporaryDir dir;
    int saves = 0;
    QStringList catalogCalls;
};

}  // namespace

TEST_F(Analysis, CavityAnalysisListsEveryCavityOfTheCustomerLayout)
{
    showPart(1);
    QStringList marks;
    frmAnalyse::setShowHook([&](frmAnalyse& d) {
        EXPECT_FALSE(d.m_bAlleFormulare);
        // A failed ASSERT leaves only the lambda. The marks then stay empty and the comparison
        // after the button call fails as well.
        ASSERT_EQ(d.grid().cols(), 14);
        QStringList headers;
        for (int col = 0; col < 14; ++col)
            headers << d.grid().textMatrix(0, col);
        EXPECT_EQ(headers, (QStringList{"Nr.", "Merk/Pos", "Nest-Nr", "Istmass", "Sollmass", "OT", "UT", "FA", "ZA", "nQr.", "Mn", "Mn.n.",
                                        "Sk", "KE"}));
        // Lines 1 to 3 three cavities each, line 4 a single value, line 5
        // the cavity header alone (three empty cavities), line 6 "n.M.".
        EXPECT_EQ(gridColumn(d, 0), (QStringList{"1", "1", "1", "2", "2", "2", "3", "3", "3", "4", "5", "5", "5", "6"}));
        EXPECT_EQ(gridColumn(d, 2), (QStringList{"1", "2", "3", "1", "2", "3", "1", "2", "3", "1", "1", "2", "3", "1"}));
        EXPECT_EQ(gridColumn(d, 3), (QStringList{"148.05", "147.98", "148.12", "95.93", "95.70", "96.05", "54.51", "54.49", "54.55", "62.012",
                                                 "", "", "", "n.M."}));
        for (int r = 1; r < d.grid().rows(); ++r)
            marks << d.rowMark(r);
        const int oxid = rowOf(d, QStringLiteral("3"), QStringLiteral("1"));
        EXPECT_EQ(d.grid().textMatrix(oxid, 7), QStringLiteral("Oxidation"));
        EXPECT_EQ(d.grid().textMatrix(oxid, 8), QStringLiteral("X"));
        d.ButtonAbbrechen_Click();
    });
    const QStringList before = saved();
    AnalysisAccess::button(*c);
    EXPECT_EQ(marks, (QStringList{"", "", "", "x", "nx", "x", "", "", "", "", "", "", "", "nm"}));
    EXPECT_EQ(saved(), before);  // cancel: nothing written
}

// The cavity values of a measuring machine's ".wrt" protocol reach the
// analysis as values: each cavity item carries its rating fields.
TEST_F(Analysis, CavityValuesImportedFromAWrtProtocolShowInTheAnalysis)
{
    const QString wrt = dir.filePath(QStringLiteral("lauf.wrt"));
    {
        // The inner block closes the file, so that its content is on disk before the import reads
        // it.
        QFile f(wrt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Counted from 0, item 6 is the position "7" and items 12 and 13 are the two cavity
        // values. The test later finds them by that position in column 1 of the analysis.
        f.write("a^b^c^d^e^f^7^h^i^j^k^l^3.3^3.7^\r\n");
    }
    {
        TestPrompter prompter;
        // The answer must be waiting before the import runs, since the message appears during the
        // call; allAnswered() then proves that it did appear.
        prompter.answerMessage(platform::Prompter::Answer::Ok, QStringLiteral("Data imported successfully."));
        c->imports().ImportMessProtokoll(wrt, c->bericht()->zrpZarp()->teilBericht(1)->Name());
        EXPECT_TRUE(prompter.allAnswered());
    }
    showPart(1);
    QStringList values;
    frmAnalyse::setShowHook([&](frmAnalyse& d) {
        for (int r = 1; r < d.grid().rows(); ++r)
            if (d.grid().textMatrix(r, 1) == u"7")
                values << d.grid().textMatrix(r, 3);
        d.ButtonAbbrechen_Click();
    });
    AnalysisAccess::button(*c);
    // Stops here on fewer than two values. Position 7 may have further rows, so only the first two
    // are compared.
    ASSERT_GE(values.size(), 2);
    EXPECT_EQ(values.mid(0, 2), (QStringList{"3.3", "3.7"}));
}

TEST_F(Analysis, AcceptedRatingsGoIntoTheCavityCellAndTheSummaryAndNothingElse)
{
    // The line is the index from 0 into the list saved() returns. Both cases rate cavity 2 of the
    // part report's first line.
    struct Case {
        const char* name;
        int16_t part;
        int line;            // the line of the file that changes
        QString cavityCell;  // its cavity cell afterwards
        QStringList summary; // its summary columns afterwards
    };
    // Separates the rating fields behind a value. In the customer layout each value has seven:
    // "147.98°Lunker°X" followed by five more. The standard layout has eight, and the mark after
    // the eighth belongs to KE. Grid column 6 + n of the dialog is rating field n, so column 8 is
    // field 2 and column 14 is field 8.
    const QString d = QString::fromUtf8("°");
    const Case cases[] = {
        {"customer layout: a defect type from the catalog and a mark", 1, 11,
         QStringLiteral("*3/3*148.05") + d.repeated(7) + QStringLiteral(":147.98") + d + QStringLiteral("Lunker") + d + QStringLiteral("X") +
             d.repeated(5) + QStringLiteral(":148.12") + d.repeated(7) + u':',
         {"Lunker", "x", "", "", "", "", ""}},
        {"standard layout: a second mark beside the one the cell held", 3, 23,
         QStringLiteral("*2/3*148.01") + d.repeated(8) + QStringLiteral(":148.22") + d + d + QStringLiteral("X") + d.repeated(6) +
             QStringLiteral("X") + QStringLiteral(":147.95") + d.repeated(8) + u':',
         {"", "x", "", "", "", "", "", "x"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        showPart(k.part);
        frmAnalyse::setShowHook([&](frmAnalyse& dlg) {
            const int row = rowOf(dlg, QStringLiteral("1"), QStringLiteral("2"));
            ASSERT_GT(row, 0);
            dlg.grid().setRow(row);
            // The order matters: the mouse move puts the pointer on the cell's picture, the click
            // raises the catalog request, and only then can SetFeld bring the answer for "FUKata".
            // A mark needs no request, just a double click on its cell.
            if (k.part == 1) {
                // The defect type: a click on its picture asks the host, whose answer lands in the cell.
                dlg.grid().setCol(7);
                dlg.FlexGridAnalyse_MouseMove(row, 7);
                dlg.FlexGridAnalyse_Click();
                c->SetFeld(QStringLiteral("FUKata"), QStringLiteral("Lunker"));
                dlg.grid().setCol(8);  // ZA
            } else {
                dlg.grid().setCol(14);  // KE
            }
            dlg.FlexGridAnalyse_DblClick();
            dlg.ButtonOk_Click();
        });
        const QStringList before = saved();
        AnalysisAccess::button(*c);
        const QStringList after = saved();
        const int summaryStart = 10, count = int(k.summary.size());
        // The cavity cell, field 7, changes in both cases. A summary column is expected only where
        // the old content differs from the new, so one that already held its "x" is not listed.
        // The entries are built in ascending field order, the order in which changedFields reports
        // them.
        QStringList expected{QStringLiteral("%1:7").arg(k.line)};
        const QStringList old = before.value(k.line).split(u'^');
        for (int j = 0; j < count; ++j)
            if (old.value(summaryStart + j) != k.summary[j])
                expected << QStringLiteral("%1:%2").arg(k.line).arg(summaryStart + j);
        EXPECT_EQ(changedFields(before, after), expected);
        const QStringList line = after.value(k.line).split(u'^');
        EXPECT_EQ(line.value(7), k.cavityCell);
        EXPECT_EQ(line.mid(summaryStart, count), k.summary);
        // A field of the saved line sits one column further in the mask's grid: field 7 is column
        // 8.
        EXPECT_EQ(cell(k.part, 1, 8), k.cavityCell);  // the grid holds it too
    }
    // Exactly one request over both cases: the second case sets only a mark and must not call the
    // catalog.
    EXPECT_EQ(catalogCalls, QStringList{"fehlerart/FUKata"});
}

// One button call shows the dialog twice. The first showing sets a mark and changes the filter,
// which asks whether to save; after the Yes the analysis opens again with filter 3, and the second
// showing is cancelled. The mark must survive that cancel, since it was written before.
TEST_F(Analysis, KeptMarksAtAFilterChangeAreWrittenAndTheAnalysisOpensAgainFiltered)
{
    showPart(2);
    TestPrompter prompter;
    int shown = 0;
    QStringList secondRows;
    frmAnalyse::setShowHook([&](frmAnalyse& d) {
        if (++shown == 1) {
            d.grid().setRow(rowOf(d, QStringLiteral("2"), QStringLiteral("3")));
            d.grid().setCol(9);  // nQr.
            d.FlexGridAnalyse_DblClick();
            // Set before the option click, because the question is asked inside that click.
            prompter.answerMessage(platform::Prompter::Yes, QStringLiteral("Save changes?"));
            d.OptionButton_Click(3);
        } else {
            EXPECT_EQ(d.checkedOption(), 3);
            for (int r = 1; r < d.grid().rows(); ++r)
                secondRows << d.grid().textMatrix(r, 0) + u'/' + d.grid().textMatrix(r, 2);
            d.ButtonAbbrechen_Click();
        }
    });
    AnalysisAccess::button(*c);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(secondRows, QStringList{"2/3"});  // 8.68 lies above 8.65
    // Column 9 is rating field 3, so the "X" stands behind the third "°" of the cavity value. The
    // summary holds the same mark as a small "x" in column 13.
    EXPECT_TRUE(cell(2, 2, 8).endsWith(QString::fromUtf8(":8.68°°°X°°°°:")));
    EXPECT_EQ(cell(2, 2, 13), QStringLiteral("x"));
    EXPECT_EQ(AnalysisAccess::option(*c), 0);  // cancel resets the filter
}

TEST_F(Analysis, CharacteristicAnalysisListsEachValueAndWritesTheChosenMarks)
{
    showPart(1);
    TestPrompter prompter;
    frmAnalyse::setShowHook([&](frmAnalyse& d) {
        EXPECT_TRUE(d.m_bAlleFormulare);
        QStringList headers;
        for (int col = 0; col < d.grid().cols(); ++col)
            headers << d.grid().textMatrix(0, col);
        // The cover values name the measured-value columns of "Anlage01/V".
        EXPECT_EQ(headers, (QStringList{"Char/Pos", QString::fromUtf8("Istmaße Lieferant (3 Nester)"), QString::fromUtf8("Istmaße Kunde"),
                                        "Nom. Dim.", "UT", "LT", "appr.", "qual. acc.", "rej."}));
        EXPECT_EQ(gridColumn(d, 0), (QStringList{"1", "1", "1", "2", "2", "2", "3", "3", "3", "4", "5", "6"}));
        // Each value as the cell holds it, its rating marks behind it.
        const QString ratings = QString(7, QChar(0x00B0));
        EXPECT_EQ(gridColumn(d, 1).mid(3, 3), (QStringList{"95.93" + ratings, "95.70" + ratings, "96.05" + ratings}));
        QStringList marks;
        for (int r = 1; r < d.grid().rows(); ++r)
            marks << d.rowMark(r);
        EXPECT_EQ(marks, (QStringList{"", "", "", "x", "nx", "x", "", "", "", "", "", ""}));
        // The comparison rejects the cavity below its limit and approves the
        // others; the unreadable "n.M." counts as 0 and is rejected too.
        EXPECT_EQ(gridColumn(d, 3).mid(6, 3), (QStringList{"54.5", "54.5", "54.5"}));  // the line's own decimals
        d.btnErgebnis_Click();
        EXPECT_EQ(gridColumn(d, 8).mid(3, 3), (QStringList{"", "x", ""}));
        EXPECT_EQ(gridColumn(d, 8).mid(10, 2), (QStringList{"x", "x"}));
        // Line 6 by hand: qualified acceptance.
        d.grid().setRow(12);
        // Column 7 is "qual. acc."; the mark set by hand replaces the rejection that the
        // comparison gave this row.
        d.grid().setCol(7);
        d.FlexGridAnalyse_DblClick();
        d.ButtonOk_Click();
    });
    AnalysisAccess::merkmalAnalyse(*c);
    // The last row of a line decides: line 2's third cavity is approved.
    const QStringList expected[] = {{"x", "", ""}, {"x", "", ""}, {"x", "", ""}, {"x", "", ""}, {"", "", "x"}, {"", "x", ""}};
    for (int16_t line = 1; line <= 6; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ((QStringList{cell(1, line, 10), cell(1, line, 18), cell(1, line, 19)}), expected[line - 1]);
    }
}
