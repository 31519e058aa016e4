// The print dialog's set-up, print order, key filters and print run on the
// sample report's real form sheets, with a recording page output.
#include "reportlib/printform/print/tests/PrintTestEnv.h"

#include "platform/registry/UserSettings.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/print/ui/QtPrintDialogs.h"
#include "reportlib/printform/print/ui/frmPrint.h"
#include "reportlib/printform/print/ui/frmPrintAnwahl.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace zarp::printform {
namespace {

using printtest::SampleReportTest;
using Run = PrintDialogModel::RunResult;

// The order is stored under a key that ends in the report type, as sheet indexes each followed by
// "^": "3^1^" is the fourth sheet, then the second.
QString storedOrder()
{
    return platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("DruckReihenfolge_vda25"));
}

class PrintOrder : public SampleReportTest {};

// With no order stored for the type, the dialog starts with the whole list, in whole-report mode.
// The page range field is disabled there.
TEST_F(PrintOrder, ANewTypeOffersEveryPartReportInSheetOrder)
{
    const auto d = dialog();
    ASSERT_GE(d->lstQuell.size(), 4);
    EXPECT_EQ(d->lstReihenfolge, d->lstQuell);
    EXPECT_EQ(d->lstTeilBericht, d->lstQuell);
    EXPECT_TRUE(d->chkFormDruck.checked);
    EXPECT_TRUE(d->optAlles);
    EXPECT_FALSE(d->txtVon.enabled);
}

// Add appends the selected sheet to the order and returns 0 when there is nothing to report.
// Selecting 3, 1 and 3 again gives the order 3, 1, because a sheet already in it is left out
// without an error. OK stores that order and a second dialog reads it back.
TEST_F(PrintOrder, TheOrderIsKeptAsArrangedAcrossDialogs)
{
    auto d = dialog();
    const QStringList all = d->lstQuell;
    d->btnNeu_Click();
    d->lstQuellIndex = 3;
    EXPECT_FALSE(d->btnAdd_Click());
    d->lstQuellIndex = 1;
    EXPECT_FALSE(d->btnAdd_Click());
    d->lstQuellIndex = 3;
    EXPECT_FALSE(d->btnAdd_Click());  // already in the order: nothing
    EXPECT_EQ(d->lstReihenfolge, (QStringList{all[3], all[1]}));
    EXPECT_TRUE(d->btnOK_Click());
    EXPECT_EQ(storedOrder(), QStringLiteral("3^1^"));

    const auto next = dialog();
    EXPECT_EQ(next->lstReihenfolge, (QStringList{all[3], all[1]}));
}

TEST_F(PrintOrder, AddWithoutSelectionAsksForOneAndUnknownIndexesGiveEverything)
{
    auto d = dialog();
    d->lstQuellIndex = -1;
    // A result other than 0 is the number of the message to show.
    EXPECT_EQ(d->btnAdd_Click(), 1610);
    // The sample report has no sheet 77, and x is no number, so no usable entry is left and the
    // next dialog falls back to every sheet.
    platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("DruckReihenfolge_vda25"),
                                  QStringLiteral("77^x^"));
    const auto next = dialog();
    EXPECT_EQ(next->lstReihenfolge, next->lstQuell);
    // An order emptied with New is stored as empty text, which replaces the unusable entries
    // written above.
    d->btnNeu_Click();
    EXPECT_TRUE(d->btnOK_Click());
    EXPECT_EQ(storedOrder(), QString());
}

TEST_F(PrintOrder, ClickingPartReportsAndTheArrowsArrangesTheOrderInTheWindow)
{
    auto d = dialog();
    frmPrint window(*d);
    window.show();
    window.tabPrint()->setCurrentIndex(1);
    // The list's viewport receives the mouse events, and visualItemRect() gives the row's place in
    // the viewport's coordinates.
    auto click = [](QListWidget* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    QPushButton* neu = nullptr;
    QPushButton* right = nullptr;
    QPushButton* left = nullptr;
    // These buttons are told apart by what the user sees: the two arrows by their captions, the
    // one that empties the order by its tool tip.
    for (auto* b : window.findChildren<QPushButton*>()) {
        if (b->text() == u">>")
            right = b;
        else if (b->text() == u"<<")
            left = b;
        else if (b->toolTip() == u"Deletes the existing print order")
            neu = b;
    }
    ASSERT_TRUE(neu && right && left);
    neu->click();
    // The rows run backwards so that an order sorted by sheet would not pass. The arrow is checked
    // after each click because it needs a selected row.
    for (const int row : {4, 2, 0}) {
        click(window.lstQuell(), row);
        EXPECT_TRUE(right->isEnabled());
        right->click();
    }
    EXPECT_EQ(d->lstReihenfolge, (QStringList{d->lstQuell[4], d->lstQuell[2], d->lstQuell[0]}));
    // Row 1 of the order 4, 2, 0 is sheet 2, and taking it out leaves 4, 0.
    click(window.lstReihenfolge(), 1);
    EXPECT_TRUE(left->isEnabled());
    left->click();
    EXPECT_EQ(d->lstReihenfolge, (QStringList{d->lstQuell[4], d->lstQuell[0]}));
}

// --- key filters -----------------------------------------------------------------------

TEST(PrintDialogKeys, FieldsAcceptTheirKeys)
{
    using K = PrintDialogModel::KeyField;
    // The filter is asked with the text already in the field and the key about to be typed. That
    // is why '0' is accepted after "1" or "2" but refused in an empty copies field, and why a
    // minus is accepted only while a shift has none.
    struct Case {
        const char* name;
        K field;
        const char* text;
        char key;
        bool accepted;
    } const cases[] = {
        {"copies: ten", K::Kopie, "1", '0', true},
        {"copies: twenty", K::Kopie, "2", '0', true},
        {"copies: no leading zero", K::Kopie, "", '0', false},
        {"copies: digit", K::Kopie, "", '7', true},
        {"copies: letter", K::Kopie, "", 'a', false},
        {"page: digit", K::Page, "1", '2', true},
        {"page: minus", K::Page, "", '-', false},
        {"shift: minus first", K::Shift, "", '-', true},
        {"shift: second minus", K::Shift, "-1", '-', false},
        {"count: letter", K::Anzahl, "", 'x', false},
        {"free text", K::Free, "", '%', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrintDialogModel::acceptsKey(c.field, QString::fromLatin1(c.text), QChar::fromLatin1(c.key)), c.accepted);
    }
}

// Checks the same filter through real key events. In "05" the leading 0 is refused and the 5 is
// then typed into a field that is still empty, so "5" remains.
TEST_F(PrintOrder, TheCopiesFieldTakesTenAndTwentyFromTheKeyboard)
{
    auto d = dialog();
    frmPrint window(*d);
    for (const char* typed : {"10", "20"}) {
        window.txtKopie()->clear();
        QTest::keyClicks(window.txtKopie(), QString::fromLatin1(typed));
        EXPECT_EQ(window.txtKopie()->text(), QString::fromLatin1(typed));
    }
    window.txtKopie()->clear();
    QTest::keyClicks(window.txtKopie(), QStringLiteral("05"));
    EXPECT_EQ(window.txtKopie()->text(), QStringLiteral("5"));
}

// --- the print run -----------------------------------------------------------------------

class PrintRun : public SampleReportTest {};

// Prints sheet 2 before sheet 0 to show that the arranged order decides, not the sheet order. In
// the sample these are five pages of dimensions and the cover, so the pages are numbered 1 to 6,
// and with two enclosure pages the total reads 8.
TEST_F(PrintRun, TheWholeReportGoesOutInTheArrangedOrderWithRunningNumbers)
{
    auto d = dialog();
    const QStringList all = d->lstQuell;
    d->lstReihenfolge = {all[2], all[0]};
    d->chkRel.checked = false;
    d->btnPrint_Click();
    ASSERT_EQ(d->lastResult(), Run::Finished);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.front().title, all[2]);
    EXPECT_EQ(pages.back().title, all[0]);
    // Numbers run over the printed entries: 1..n of the total, which
    // counts the enclosure pages too.
    for (size_t k = 0; k < pages.size(); ++k) {
        EXPECT_EQ(pages[k].aktb.toInt(), int(k + 1)) << k;
        EXPECT_EQ(pages[k].anzb.toInt(), int(pages.size()) + report().Anlagen());
    }
    EXPECT_EQ(calls, (QStringList{QStringLiteral("begin"), QStringLiteral("end"), QStringLiteral("finish ok")}));
    EXPECT_EQ(d->lblProgress, QStringLiteral("Print finished."));
    // History entries count from 1, so Count() is the index of the newest one. Its text ends with
    // the user and the printer the run went to.
    EXPECT_EQ(report().hist().HistItem(report().hist().Count()), QStringLiteral("1^05.03.26^09:07:02^") + report().User() +
                                                                     QStringLiteral("^Werk 2 Laser^"));
    EXPECT_EQ(platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("RelativeSeitennummern")),
              QStringLiteral("0"));
}

// Runs all six pairs of a stored value (none, 0, 1) and a choice in the dialog. The choice has to
// be written even where it equals the stored value or the value was missing.
TEST_F(PrintRun, EachRunLeavesTheNumberingChoiceStoredWhateverWasStoredBefore)
{
    const QString app = QStringLiteral("Zarp"), section = QStringLiteral("Settings"), key = QStringLiteral("RelativeSeitennummern");
    for (const char* before : {"", "0", "1"}) {
        for (const bool relative : {false, true}) {
            platform::UserSettings settings;
            if (*before)
                settings.save(app, section, key, QString::fromLatin1(before));
            else
                settings.remove(app, section, key);
            // The dialog is made after the stored value is in place, and the check box is set
            // after that, so the choice under test is the one the run sees.
            auto d = dialog();
            d->chkRel.checked = relative;
            d->btnPrint_Click();
            EXPECT_EQ(settings.find(app, section, key), relative ? QStringLiteral("1") : QStringLiteral("0"))
                << "stored before: \"" << before << "\", relative: " << relative;
        }
    }
}

// The copy designation goes from the window's field through the run into the printed sheets, and
// the dialog stays usable for another run.
TEST_F(PrintRun, ThePrintButtonRunsThePrintWithTheCopyDesignationAndTheDialogStaysOpen)
{
    auto d = dialog();
    d->m_bAusfertigung = true;
    // The flag is set first so that this set-up runs with it. The window is built last, on the
    // finished model.
    d->Init();
    d->lstReihenfolge = {d->lstQuell[0], d->lstQuell[2]};
    frmPrint window(*d);
    window.show();
    // The print tab's parts by their names.
    ASSERT_EQ(window.findChild<QPushButton*>(QStringLiteral("btnPrint")), window.btnPrint());
    ASSERT_EQ(window.findChild<QProgressBar*>(QStringLiteral("pgsBar")), window.pgsBar());
    EXPECT_FALSE(window.pgsBar()->isVisible());
    ASSERT_TRUE(window.btnPrint()->isEnabled());

    // The designation field is found by its traits: visible, enabled and two characters long. The
    // copies field shares them and has to be excluded by name.
    QLineEdit* copy = nullptr;
    for (auto* e : window.findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled() && e->maxLength() == 2 && e != window.txtKopie())
            copy = e;
    ASSERT_TRUE(copy);
    QTest::keyClicks(copy, QStringLiteral("2"));
    window.btnPrint()->click();

    ASSERT_EQ(d->lastResult(), Run::Finished);
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.pgsBar()->isVisible());
    EXPECT_EQ(window.lblProgress()->text(), QStringLiteral("Print finished."));
    // Each printed sheet keeps the copy designation it printed with.
    for (const QString& title : d->lstReihenfolge) {
        SCOPED_TRACE(title.toStdString());
        PrintForm* sheet = d->GetFormular(title);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->ausfertigungproperty(), QStringLiteral("2"));
        EXPECT_EQ(sheet->GetFieldText(QStringLiteral("ausfertigung"), {}), QStringLiteral("2"));
    }
    // A second run from the same open dialog.
    pages.clear();
    // The result is still Finished from the first run, so only the emptied page list proves that
    // this click printed again.
    window.btnPrint()->click();
    EXPECT_EQ(d->lastResult(), Run::Finished);
    EXPECT_FALSE(pages.empty());
}

// Page 1 goes out and page 2 fails, so one page is recorded, the job is aborted, and neither a
// history entry nor the progress display remains.
TEST_F(PrintRun, AFailedPageEndsTheRunWithItsDescriptionWithoutHistoryOrFinishedMessage)
{
    failOnPage = 2;
    testing::TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("paper jam"));
    auto d = dialog();
    const int16_t before = report().hist().Count();
    frmPrint window(*d);
    window.show();
    window.btnPrint()->click();
    EXPECT_EQ(d->lastResult(), Run::Failed);
    EXPECT_EQ(pages.size(), 1u);
    // The user reads the failure's own description, nothing else.
    ASSERT_EQ(prompter.seen().size(), 1);
    EXPECT_EQ(prompter.seen().front().text, QStringLiteral("paper jam"));
    EXPECT_FALSE(window.lblProgress()->isVisible()) << window.lblProgress()->text().toStdString();
    EXPECT_FALSE(window.pgsBar()->isVisible());
    EXPECT_EQ(report().hist().Count(), before);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("begin"), QStringLiteral("abort"), QStringLiteral("finish failed")}));
}

// A missing printer ends as Failed, not as Cancelled, and the history keeps its length.
TEST_F(PrintRun, WithoutAPrinterNothingIsRecorded)
{
    printOutputs().printer = nullptr;
    auto d = dialog();
    const int16_t before = report().hist().Count();
    d->btnPrint_Click();
    EXPECT_EQ(d->lastResult(), Run::Failed);
    EXPECT_EQ(report().hist().Count(), before);
}

// A first full run measures how many pages the report has. The second is cancelled while it is
// printing and has to reach the same count, because Cancel only hides the window.
TEST_F(PrintRun, CancelDuringARunHidesTheDialogAndThePrintGoesOn)
{
    auto d = dialog();
    d->btnPrint_Click();
    const size_t whole = pages.size();
    ASSERT_GT(whole, 1u);
    pages.clear();
    calls.clear();
    frmPrint window(*d);
    window.show();
    int pumped = 0;
    // The run calls this hook while it works, which lets the test press Cancel in the middle of
    // it. Comparing with exactly 3 makes it press once.
    d->processEvents = [&] {
        if (++pumped == 3)
            window.btnCancel()->click();
    };
    // Taken after the measuring run, so the cancelled run alone has to add the one entry.
    const int16_t before = report().hist().Count();
    window.btnPrint()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(d->lastResult(), Run::Finished);
    EXPECT_EQ(d->lblProgress, QStringLiteral("Print finished."));
    EXPECT_EQ(pages.size(), whole);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("begin"), QStringLiteral("end"), QStringLiteral("finish ok")}));
    EXPECT_EQ(report().hist().Count(), before + 1);
}

// Three copies are three jobs, each with its own begin and end. The page number does not run on
// from copy to copy, so page k carries the same number as page k % perCopy of the first copy.
TEST_F(PrintRun, EachCopyIsAJobWithTheSameNumbers)
{
    auto d = dialog();
    d->txtKopie.text = QStringLiteral("3");
    d->lstReihenfolge = {d->lstQuell[0]};
    d->btnPrint_Click();
    ASSERT_EQ(d->lastResult(), Run::Finished);
    EXPECT_EQ(calls.count(QStringLiteral("begin")), 3);
    EXPECT_EQ(calls.count(QStringLiteral("end")), 3);
    ASSERT_EQ(pages.size() % 3, 0u);
    const size_t perCopy = pages.size() / 3;
    for (size_t k = 0; k < pages.size(); ++k)
        EXPECT_EQ(pages[k].aktb, pages[k % perCopy].aktb);
}

// In part-report mode only ticked sheets are printed, but every sheet of the order still takes up
// its page numbers. With a cover of one page, the ticked second sheet starts at number 2.
TEST_F(PrintRun, AnUnselectedPartReportPrintsNothingButCountsItsPages)
{
    auto d = dialog();
    const QStringList all = d->lstQuell;
    d->chkRel.checked = false;
    d->optBericht_Click();
    d->lstReihenfolge = {all[0], all[1]};
    d->lstTeilBerichtChecked[1] = true;
    const int16_t coverPages = d->GetFormular(all[0])->GetAnzPages();
    d->btnPrint_Click();
    ASSERT_EQ(d->lastResult(), Run::Finished);
    ASSERT_FALSE(pages.empty());
    for (const auto& p : pages)
        EXPECT_EQ(p.title, all[1]);
    EXPECT_EQ(pages.front().aktb.toInt(), coverPages + 1);
}

// The export takes the same settings as a print but writes into a document. The save flag is on
// and the save hook counts its calls, so 0 shows that an export skips the save. The history keeps
// its length as well.
TEST_F(PrintRun, PdfPagesGoIntoTheDocumentWithoutSaveOrHistory)
{
    printtest::RecordingOutput pdf;
    // The output records into the fixture's own lists, so a begin, end or finish call on either
    // side would show up in calls.
    pdf.pages = &pages;
    pdf.calls = &calls;
    auto d = dialog();
    d->m_bSpeichernBeimDruck = true;
    int saves = 0;
    d->vmsDialogSave = [&] { ++saves; };
    d->m_bPDF = true;
    d->m_bPDFAusgabe = true;
    // The document of the PDF file, not the printer.
    class Document : public IPdfDocument {
    public:
        // The document passes each page on to the recording output and has no count of its own:
        // pagesWritten() returns 0. The number in the result therefore has to come from the
        // exporter.
        IPageOutput* inner = nullptr;
        bool open_file(const QString&) override { return true; }
        void set_info(const QString&, const QString&) override {}
        void Close() override {}
        void discard() override {}
        int pagesWritten() const override { return 0; }
        bool pageFailed() const override { return false; }
        void outputPage(PrintForm& s, bool f) override { inner->outputPage(s, f); }
    } document;
    document.inner = &pdf;
    const int16_t before = report().hist().Count();
    ExportProgress progress;
    const ExportResult result = PageExporter(&report(), platform::Prompter::installed()).toDocument(document, d->gatherSettings(), progress);
    EXPECT_EQ(result.outcome, ExportResult::Outcome::Finished);
    EXPECT_FALSE(pages.empty());
    EXPECT_EQ(result.pagesWritten, int(pages.size()));
    EXPECT_TRUE(calls.isEmpty());  // no printer job calls
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(report().hist().Count(), before);
}

TEST_F(PrintRun, ThePrinterRunSavesFirstWhenAskedTo)
{
    auto d = dialog();
    d->m_bSpeichernBeimDruck = true;
    d->chkRel.checked = true;
    int saves = 0;
    QString numberingAtSave;
    // The hook runs in the middle of the print and notes what is true at that moment: no page has
    // gone out yet, and the numbering choice can already be read from the settings.
    d->vmsDialogSave = [&] {
        ++saves;
        numberingAtSave = platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("RelativeSeitennummern"));
        EXPECT_TRUE(pages.empty());
    };
    d->btnPrint_Click();
    EXPECT_EQ(saves, 1);
    // The numbering choice is stored before the save.
    EXPECT_EQ(numberingAtSave, QStringLiteral("1"));
}

// The run leaves the progress display visible and the timer switched on. The test calls the
// timer's handler itself instead of waiting for it.
TEST_F(PrintRun, TheTimerHidesTheProgressDisplay)
{
    auto d = dialog();
    d->btnPrint_Click();
    EXPECT_TRUE(d->Timer1Enabled);
    EXPECT_TRUE(d->pgsVisible);
    d->Timer1_Timer();
    EXPECT_FALSE(d->pgsVisible);
    EXPECT_FALSE(d->lblProgressVisible);
}

}  // namespace
}  // namespace zarp::printform

namespace zarp::printform {
namespace {

class PrintToFile : public printtest::SampleReportTest {};

// Follows a print on the "pdf-File" printer into a real file and reads back its pages and document
// information. One file answer is queued for two copies, so the name has to be asked for once and
// kept.
TEST_F(PrintToFile, AllCopiesGoIntoTheOneFileAskedForOnce)
{
    installQtPrintDialogs();
    printOutputs().currentPrinter = frmPrintAnwahl::pdfFilePrinter();
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    testing::TestPrompter prompter;
    platform::PrompterScope scope(prompter);
    prompter.answerSave(file);
    auto d = dialog();
    d->m_sAutor = QStringLiteral("kvogt");
    d->lstReihenfolge = {d->lstQuell[0]};
    d->txtKopie.text = QStringLiteral("2");
    d->btnPrint_Click();
    ASSERT_EQ(d->lastResult(), Run::Finished) << d->lblProgress.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    // A line break or a blank after the word keeps the page tree's "/Type /Pages" out of the
    // count. One cover page in two copies makes 2.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 2);
    EXPECT_TRUE(report().hist().HistItem(report().hist().Count()).endsWith(QStringLiteral("^pdf-File^")));
    // The same document information as the host's PDF file of the report.
    QProcess info;
    // pdfinfo is a separate program that has to be installed. If it cannot be started,
    // waitForFinished() returns false and the test stops here.
    info.start(QStringLiteral("pdfinfo"), {file});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const QString number = report().zrpZarp()->VariSym(QStringLiteral("l_b_nr"));
    // An empty number would let the title check pass on a bare pair of brackets.
    ASSERT_FALSE(number.isEmpty());
    // The number is escaped because it may hold characters with a meaning in a pattern, and \s+
    // takes up the blanks with which pdfinfo lines up its columns.
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Title:\\s+ZARP \\(") + QRegularExpression::escape(number) + QStringLiteral("\\)"))))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Author:\\s+kvogt")))) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Creator:\\s+Tarvenwerk")))) << out.toStdString();
}

TEST_F(PrintToFile, ACancelledFileChoicePrintsNothing)
{
    installQtPrintDialogs();
    printOutputs().currentPrinter = frmPrintAnwahl::pdfFilePrinter();
    testing::TestPrompter prompter;
    platform::PrompterScope scope(prompter);
    // The empty name stands for a file dialog closed without a choice. The run then ends as
    // Cancelled, which is kept apart from Failed, and adds nothing to the history.
    prompter.answerSave(QString());
    auto d = dialog();
    const int16_t before = report().hist().Count();
    d->btnPrint_Click();
    EXPECT_EQ(d->lastResult(), Run::Cancelled) << d->lblProgress.toStdString();
    EXPECT_EQ(report().hist().Count(), before);
}

}  // namespace
}  // namespace zarp::printform
