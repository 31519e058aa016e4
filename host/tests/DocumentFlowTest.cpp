/*
 * Runs the desktop window through whole report sessions (new, open, edit, save, print, close,
 * quit) on sample files copied into the test's folder. Answers are queued in a TestPrompter before
 * a handler is called, so the queue spells out which dialogs are expected and in what order. Edits
 * reach the report control by name through invoke or as typed keys, and results are read back from
 * the control, the menu items, the recent-file list and the bytes on disk. A report can be loaded
 * without docOpen being true, as with a new one, and many expectations rest on that difference.
 * Leaving a report goes through its mask, which asks its own questions after any the program asks.
 */
#include "host/tests/DeskTestEnv.h"

#include "platform/testsupport/EachModalDialog.h"
#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QPrinterInfo>

using zarp::com::MemberKind;
using zarp::host::MainWindow;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;
using zarp::vb::Variant;

namespace {

// Asks the loaded control, not the file, so it also sees edits that are not saved yet. The control
// is used unchecked: a test has to make sure that reportControl() is not null first.
QString headerValue(MainWindow& w, const char* sym)
{
    return w.reportControl()->invoke(u"ZarpSymValue", MemberKind::PropertyGet, {Variant(QString::fromLatin1(sym))}).toString();
}

// Reads as Latin-1, which maps each byte to one character, and splits at CRLF. An unreadable file
// gives an empty list; the callers' value(0) then yields an empty string, so a check for expected
// text fails instead of crashing.
QStringList linesOf(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
}

// The item is used without a null check, so the name has to be one the window knows.
bool enabled(const MainWindow& w, const char* name) { return w.item(QString::fromLatin1(name))->isEnabled(); }

/// Types `text` over a header field's text as a user does; the field's box,
/// which keeps the focus, or none when the field takes no focus.
QLineEdit* typeIntoField(MainWindow& w, const QString& sym, const QString& text)
{
    // The focus can only land in the box when the window is active, which is why the callers start
    // with openShown. Events are processed before the focus widget is read so that a queued focus
    // change has taken place.
    w.reportControl()->invoke(u"SetFeldFocus", MemberKind::Method, {Variant(sym)});
    QApplication::processEvents();
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!box)
        return nullptr;
    // Emptied in code, then filled by real key events, so the new text replaces the old one and
    // the box sees typing rather than a single assignment.
    box->setText(QString());
    QTest::keyClicks(box, text);
    return box;
}

}  // namespace

TEST_F(DeskWindowTest, OpenEditSaveAndReopenKeepsAHeaderAndAGridEdit)
{
    // Works on a copy, since the test saves over the file it opened.
    const QString file = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr"));
    MainWindow w;
    openThroughFileMenu(w, file);
    ASSERT_NE(w.reportControl(), nullptr);
    EXPECT_TRUE(w.docOpen());
    EXPECT_EQ(w.fileName(), file);
    EXPECT_EQ(headerValue(w, "l_b_nr"), QStringLiteral("EMPB-2026-1142"));
    // The window is never shown in this test, so isVisible() would be false for everything inside
    // it. isVisibleTo asks whether the container would show if the window did.
    EXPECT_TRUE(w.reportContainer()->isVisibleTo(&w));
    // Menu state of an opened report.
    EXPECT_FALSE(enabled(w, "mnuFileNew"));
    EXPECT_FALSE(enabled(w, "mnuFileOpen"));
    EXPECT_TRUE(enabled(w, "mnuFileSave"));
    EXPECT_TRUE(enabled(w, "mnuFileClose"));

    auto* c = w.reportControl();
    // Two kinds of edit before one save: a header field by its name and a grid cell by numbers.
    // Both have to survive the way to disk and back.
    c->invoke(u"SetFeldValue", MemberKind::Method, {Variant(QStringLiteral("l_benennung")), Variant(QStringLiteral("Deckel Getriebe"))});
    c->invoke(u"SetScrollCell", MemberKind::Method,
              {Variant(int16_t(2)), Variant(int16_t(3)), Variant(int16_t(12)), Variant(QStringLiteral("nachgemessen"))});
    w.mnuFileSave_Click();  // no dialog: the report has its file
    const QStringList saved = linesOf(file);
    // Header values stand in one KOPFDATA= line, separated by carets. With a caret on both sides
    // the search matches the complete value, not a longer one that merely contains it.
    EXPECT_TRUE(saved.filter(QStringLiteral("KOPFDATA=")).value(0).contains(QStringLiteral("^Deckel Getriebe^")));

    // Closing goes through the mask's quit question; the save took the
    // edits, so the mask does not offer to save them again.
    {
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Yes, QStringLiteral("Cancel processing?"));
        w.mnuFileClose_Click();
    }
    EXPECT_EQ(w.reportControl(), nullptr);
    EXPECT_FALSE(w.docOpen());
    EXPECT_TRUE(enabled(w, "mnuFileOpen"));

    // Reopened from the recent-file list: both edits are there.
    ASSERT_EQ(w.recentFiles().captions().value(0), QStringLiteral("1 ") + file);
    // Entries are counted from 1, like the number in the caption, while the captions list itself
    // starts at 0: entry 1 is captions().value(0).
    w.zuletztdatei_Click(1);
    ASSERT_NE(w.reportControl(), nullptr);
    EXPECT_EQ(headerValue(w, "l_benennung"), QStringLiteral("Deckel Getriebe"));
    // The characteristic line as the control holds it (the file keeps the
    // program's column order).
    const QString line = w.reportControl()->invoke(u"get_merkmal_wert", MemberKind::Method, {Variant(int16_t(2)), Variant(int16_t(3))}).toString();
    // The cell was set as column 12 counted from 1, and section() counts from 0, so its text is
    // section 11. Section 1, checked next, is a neighbour in the same line that the edit must
    // leave alone.
    EXPECT_EQ(line.section(u'^', 11, 11), QStringLiteral("nachgemessen")) << line.toStdString();
    EXPECT_EQ(line.section(u'^', 1, 1), QStringLiteral("Gesamthöhe"));
    {
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Yes);
        w.mnuFileClose_Click();
    }
}

TEST_F(DeskWindowTest, FileSaveTakesTheHeaderTextBeingTyped)
{
    const QString file = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr"));
    MainWindow w;
    // A failed ASSERT inside the helper only returns from the helper. The wrapper ends this test
    // as well, so that nothing is typed into a window that is not active.
    ASSERT_NO_FATAL_FAILURE(openShown(w, file));
    ASSERT_NE(typeIntoField(w, QStringLiteral("l_benennung"), QStringLiteral("Deckel X")), nullptr);
    // Ctrl+S moves no focus: the field still holds the text alone.
    w.mnuFileSave_Click();
    EXPECT_TRUE(linesOf(file).filter(QStringLiteral("KOPFDATA=")).value(0).contains(QStringLiteral("^Deckel X^")));
    EXPECT_TRUE(w.reportContainer()->isAncestorOf(QApplication::focusWidget())) << "the focus is back in the mask";

    // Saved: closing asks only the mask's quit question.
    {
        TestPrompter prompter;
        // A single queued answer is the check that the typed text counted as saved: with a pending
        // edit the mask would go on to "Save changes?", as it does after a failed save.
        prompter.answerMessage(Prompter::Yes, QStringLiteral("Cancel processing?"));
        w.mnuFileClose_Click();
    }
    EXPECT_FALSE(w.docOpen());
}

TEST_F(DeskWindowTest, AFailedFileSaveLeavesTheEditsUnsaved)
{
    // The report gets a subfolder of its own, which can be removed later without touching the rest
    // of the test's folder.
    QDir().mkpath(path(QStringLiteral("weg")));
    const QString file = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("weg/bericht.bfr"));
    MainWindow w;
    openThroughFileMenu(w, file);
    ASSERT_TRUE(w.docOpen());
    w.reportControl()->invoke(u"SetFeldValue", MemberKind::Method, {Variant(QStringLiteral("l_benennung")), Variant(QStringLiteral("Deckel"))});
    // With its folder gone the file cannot be created again, so the save has to fail, while the
    // edit lives on in the loaded control.
    QDir(path(QStringLiteral("weg"))).removeRecursively();
    {
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Ok, QStringLiteral("Cannot write the file"));
        w.mnuFileSave_Click();
    }
    // The edit is not on disk: closing still offers to save it.
    {
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Yes, QStringLiteral("Cancel processing?"));
        // The mask first asks whether to leave and only then about the changes. No lets the close
        // go on without another attempt to write.
        prompter.answerMessage(Prompter::No, QStringLiteral("Save changes?"));
        w.mnuFileClose_Click();
    }
    EXPECT_FALSE(w.docOpen());
}

TEST_F(DeskWindowTest, NewFromTheVda25TypeSetsUpAnUnsavedReport)
{
    MainWindow w;
    // New starts from a type file (.zrp) of the installation, not from a report, so there is no
    // report file behind the result.
    newThroughFileMenu(w, QStringLiteral("vda25.zrp"));
    ASSERT_NE(w.reportControl(), nullptr);
    EXPECT_EQ(w.reportControl()->invoke(u"InitState", MemberKind::PropertyGet).toLong(), 0);
    EXPECT_TRUE(w.reportContainer()->isVisibleTo(&w));
    EXPECT_TRUE(w.fileName().isEmpty());
    // The control is loaded and shown, yet docOpen is false and the file name empty. Code that
    // wants to know whether any report is present has to look at reportControl(), not at docOpen.
    EXPECT_FALSE(w.docOpen());
    // Save and Close belong to an opened report. A new one offers Save as and leaves Open enabled,
    // the reverse of the menu after File > Open.
    EXPECT_FALSE(enabled(w, "mnuFileSave"));
    EXPECT_TRUE(enabled(w, "mnuFileSaveAs"));
    EXPECT_TRUE(enabled(w, "mnuFileOpen"));
    EXPECT_FALSE(enabled(w, "mnuFileClose"));

    // The first save asks for a name; the report stays a new one: its menu
    // state and the recent files do not change, the mask's next save
    // writes to the same file without asking.
    const QString target = path(QStringLiteral("neu.bfr"));
    {
        TestPrompter prompter;
        prompter.answerFileDialog(Prompter::FileResult{{target}, 1});
        EXPECT_TRUE(w.mnuFileSaveAs_Click());
    }
    // The window now knows the file name although the report still does not count as opened, so a
    // file name alone is no sign of docOpen either.
    EXPECT_EQ(w.fileName(), target);
    EXPECT_TRUE(linesOf(target).value(0).startsWith(QStringLiteral("TYP=")));
    EXPECT_FALSE(enabled(w, "mnuFileSave"));
    EXPECT_FALSE(enabled(w, "mnuFileClose"));
    EXPECT_TRUE(enabled(w, "mnuFileSaveAs"));
    EXPECT_TRUE(w.recentFiles().captions().isEmpty());
    // The file is deleted so that the next check means something: it can exist again only if the
    // following save wrote it.
    QFile::remove(target);
    {
        TestPrompter prompter;  // no dialog
        // Command 2 is the mask's save. It has to find the name given to Save as, since no answer
        // for a file dialog is queued.
        w.reportControl()->invoke(u"vmsDialog_VarCommand", MemberKind::Method, {Variant(int16_t(2))});
    }
    EXPECT_TRUE(QFile::exists(target));
}

// Walks one window through the ways of losing a report: opening another one, refused and then
// agreed to, and closing the window, again refused and then agreed to.
TEST_F(DeskWindowTest, UnsavedWorkIsNeverDroppedWithoutAsking)
{
    const QString first = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("a.bfr"));
    const QString second = sample(QStringLiteral("vda25eng_bearing_housing.bfr"), QStringLiteral("b.bfr"));
    MainWindow w;
    w.Form_Load();
    {
        TestPrompter prompter;
        prompter.answerOpen({first});
        w.mnuFileOpen_Click();
    }
    ASSERT_TRUE(w.docOpen());

    // Opening another report asks first; No keeps the open one, shown,
    // without a file dialog.
    {
        TestPrompter prompter;
        // Only one answer is queued: No to the program's question has to end the command before
        // the mask or the file dialog gets a turn.
        prompter.answerMessage(Prompter::No, QStringLiteral("Quit the document?"));
        w.mnuFileOpen_Click();
    }
    EXPECT_TRUE(w.docOpen());
    EXPECT_EQ(w.fileName(), first);
    ASSERT_NE(w.reportControl(), nullptr);
    EXPECT_TRUE(w.reportContainer()->isVisibleTo(&w));
    EXPECT_FALSE(headerValue(w, "l_b_nr").isEmpty());

    // The window's close box asks too; No keeps the window and the report.
    w.show();
    {
        TestPrompter prompter;
        prompter.answerMessage(Prompter::No);
        // close() returns false when the window refuses the close event, so this checks the
        // refusal itself and the visibility check confirms its effect.
        EXPECT_FALSE(w.close());
    }
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.fileName(), first);

    // Yes to the other report: it replaces the first one.
    {
        TestPrompter prompter;
        // The order is fixed: the program's question, then the mask's, then the file dialog. The
        // old report is therefore gone before the new file is chosen.
        prompter.answerMessage(Prompter::Yes, QStringLiteral("Quit the document?"))
            .answerMessage(Prompter::Yes, QStringLiteral("Cancel processing?"))
            .answerOpen({second});
        w.mnuFileOpen_Click();
    }
    EXPECT_EQ(w.fileName(), second);
    // The latest file comes first and the numbers are given anew: the first report was entry 1 and
    // moves to 2 when the second one opens.
    EXPECT_EQ(w.recentFiles().captions(), (QStringList{QStringLiteral("1 ") + second, QStringLiteral("2 ") + first}));
    {
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Yes);
        EXPECT_TRUE(w.close());
    }
}

TEST_F(DeskWindowTest, FileOpenOverAReportAsksOnlyForAnOpenedOne)
{
    const QString first = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("a.bfr"));
    {
        SCOPED_TRACE("opened report, Yes, then the dialog is cancelled");
        MainWindow w;
        openThroughFileMenu(w, first);
        ASSERT_TRUE(w.docOpen());
        TestPrompter prompter;
        // An empty file list stands for a cancelled dialog. By then both questions were answered
        // with Yes and the report has been closed, so cancelling does not bring it back: the
        // window ends up without control or file name.
        prompter.answerMessage(Prompter::Yes, QStringLiteral("Quit the document?"))
            .answerMessage(Prompter::Yes, QStringLiteral("Cancel processing?"))
            .answerOpen({});
        w.mnuFileOpen_Click();
        EXPECT_FALSE(w.docOpen());
        EXPECT_EQ(w.reportControl(), nullptr);
        EXPECT_TRUE(w.fileName().isEmpty());
        EXPECT_TRUE(w.toolbar()->isVisibleTo(&w));
        EXPECT_TRUE(enabled(w, "mnuFileOpen"));
    }
    {
        // A new report is not asked about by the program; it leaves through
        // the mask, which asks its own question.
        SCOPED_TRACE("new report: replaced after the mask's question");
        MainWindow w;
        newThroughFileMenu(w, QStringLiteral("vda25.zrp"));
        ASSERT_NE(w.reportControl(), nullptr);
        {
            TestPrompter prompter;
            // No at the mask has to stop the whole command, so the new report stays and no file
            // dialog is expected.
            prompter.answerMessage(Prompter::No, QStringLiteral("Cancel processing?"));
            w.mnuFileOpen_Click();
        }
        EXPECT_NE(w.reportControl(), nullptr);
        EXPECT_TRUE(w.reportContainer()->isVisibleTo(&w));
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Yes, QStringLiteral("Cancel processing?")).answerOpen({first});
        w.mnuFileOpen_Click();
        EXPECT_TRUE(w.docOpen());
        EXPECT_EQ(w.fileName(), first);
    }
    {
        SCOPED_TRACE("new report, the dialog is cancelled");
        MainWindow w;
        newThroughFileMenu(w, QStringLiteral("vda25.zrp"));
        TestPrompter prompter;
        // As with an opened report, the old one leaves before the dialog appears, so the cancelled
        // dialog leaves an empty window even though the new report was never saved.
        prompter.answerMessage(Prompter::Yes, QStringLiteral("Cancel processing?")).answerOpen({});
        w.mnuFileOpen_Click();
        EXPECT_EQ(w.reportControl(), nullptr);
        EXPECT_FALSE(w.docOpen());
    }
}

namespace {

/// The mask's keys as a user sees them: the shown keys of its toolbar with
/// their shortcuts.
QStringList maskKeys(MainWindow& w)
{
    QStringList keys;
    // Without the toolbar the list stays empty. The caller asserts that it is not, as two empty
    // lists would compare equal and hide a lost toolbar.
    if (auto* bar = w.reportContainer()->findChild<QToolBar*>(QStringLiteral("Toolbar2")))
        for (QAction* a : bar->actions())
            if (a->isVisible() && !a->isSeparator())
                keys << a->text() + u' ' + a->shortcut().toString();
    return keys;
}

QString enclosureCount(MainWindow& w)
{
    const auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtAnlagen"));
    // The marker keeps a missing box apart from a box that is there but empty, and shows up as
    // such in a failure message.
    return box ? box->text() : QStringLiteral("<no box>");
}

}  // namespace

TEST_F(DeskWindowTest, ARecentFileOverAnEditedReportKeepsItOrOffersItsChanges)
{
    // Each row is one path through the questions, with its answers in the order they are asked. A
    // No to either of the first two keeps the report; the third question is reached only after two
    // Yes and decides just whether the edit goes to disk.
    const struct {
        const char* name;
        std::vector<std::pair<Prompter::Answer, const char*>> answers;
        bool replaced;  ///< the recent file is open afterwards
        bool saved;     ///< the edit is in the first report's file
    } cases[] = {
        {"No: the report stays as it was", {{Prompter::No, "Quit the document?"}}, false, false},
        {"Yes, then No to the mask's question: it stays", {{Prompter::Yes, "Quit the document?"}, {Prompter::No, "Cancel processing?"}}, false, false},
        {"Yes, the changes saved",
         {{Prompter::Yes, "Quit the document?"}, {Prompter::Yes, "Cancel processing?"}, {Prompter::Yes, "Save changes?"}},
         true,
         true},
        {"Yes, the changes dropped by the user",
         {{Prompter::Yes, "Quit the document?"}, {Prompter::Yes, "Cancel processing?"}, {Prompter::No, "Save changes?"}},
         true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The report to go to has an enclosure count of its own.
        const QString other = sample(QStringLiteral("vda25_deckblatt.bfr"), QStringLiteral("anderer.bfr"));
        QFile source(other);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        source.close();
        // Both samples show a count of 2, so a count left over from the first report would go
        // unnoticed. Changing this file to 7 makes the two distinguishable. The line breaks around
        // ANL=2 tie the match to a whole line, and the assertion stops the test if the sample no
        // longer has it.
        ASSERT_TRUE(bytes.contains("\r\nANL=2\r\n"));
        writeBytes(other, bytes.replace("\r\nANL=2\r\n", "\r\nANL=7\r\n"));
        const QString edited = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr"));
        {
            // Opened once before: a recent file of the next start.
            MainWindow before;
            // This window only fills the recent-file list and is gone before the next one starts,
            // so the entry has to reach the second window through stored settings.
            openThroughFileMenu(before, other);
            ASSERT_TRUE(before.docOpen());
            TestPrompter prompter;
            prompter.answerMessage(Prompter::Yes, QStringLiteral("Cancel processing?"));
            before.mnuFileClose_Click();
        }
        MainWindow w;
        ASSERT_NO_FATAL_FAILURE(openShown(w, edited));
        // Opening the edited report made it entry 1 and pushed the other file to 2, which is the
        // entry triggered below.
        ASSERT_EQ(w.recentFiles().captions().value(1), QStringLiteral("2 ") + other);
        const QStringList keys = maskKeys(w);
        ASSERT_FALSE(keys.isEmpty());
        EXPECT_EQ(enclosureCount(w), QStringLiteral("2"));

        // An edit typed into a header field, as a user makes it.
        QLineEdit* box = typeIntoField(w, QStringLiteral("l_benennung"), QStringLiteral("Deckel X"));
        ASSERT_NE(box, nullptr);
        // Tab leaves the field, so the edit is handed over before the recent file is chosen. The
        // File > Save test covers the other case, text still in the box.
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();

        {
            TestPrompter prompter;
            for (const auto& [answer, question] : c.answers)
                prompter.answerMessage(answer, QString::fromLatin1(question));
            QAction* recent = w.item(QStringLiteral("zuletztdatei2"));
            // A disabled action ignores trigger(), which would look like a report that was kept.
            // Checking the state first rules that out.
            ASSERT_TRUE(recent->isVisible() && recent->isEnabled());
            recent->trigger();
            // Catches a question that was expected but never asked. Without it a row could pass
            // although its last answer was not used.
            EXPECT_TRUE(prompter.allAnswered());
        }
        QApplication::processEvents();
        // Read before the closing steps below, so it shows what the switch itself wrote. Only the
        // row that answers Yes to "Save changes?" may have the edit on disk.
        EXPECT_EQ(linesOf(edited).filter(QStringLiteral("KOPFDATA=")).value(0).contains(QStringLiteral("^Deckel X^")), c.saved);
        ASSERT_TRUE(w.docOpen());
        ASSERT_NE(w.reportControl(), nullptr);
        EXPECT_TRUE(w.reportContainer()->isVisibleTo(&w));
        if (c.replaced) {
            EXPECT_EQ(w.fileName(), other);
            EXPECT_EQ(enclosureCount(w), QStringLiteral("7"));
        } else {
            EXPECT_EQ(w.fileName(), edited);
            EXPECT_EQ(headerValue(w, "l_benennung"), QStringLiteral("Deckel X"));
            EXPECT_EQ(enclosureCount(w), QStringLiteral("2"));
            // A refused switch must not leave the mask half taken down: its visible keys, with
            // their shortcuts, have to equal the list taken before the edit.
            EXPECT_EQ(maskKeys(w), keys) << maskKeys(w).join(u'|').toStdString();
        }
        // Left unedited: only the mask's quit question.
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Yes, QStringLiteral("Cancel processing?"));
        // A report that was kept still holds the unsaved edit, so its mask asks a second question;
        // the one that replaced it was not touched.
        if (!c.replaced)
            prompter.answerMessage(Prompter::No, QStringLiteral("Save changes?"));
        w.mnuFileClose_Click();
        EXPECT_FALSE(w.docOpen());
    }
}

TEST_F(DeskWindowTest, WithoutASystemPrinterTheReportPrintsOnThePdfFilePrinter)
{
    // The outcome depends on the machine: with a system printer installed the message expected
    // below has no reason to appear, so the test is skipped there.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a system printer";
    MainWindow w;
    w.Form_Load();
    {
        SCOPED_TRACE("no report: no printer at all");
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Ok, QStringLiteral("No printer installed."));
        w.mnuFilePageSetup_Click();
    }
    openThroughFileMenu(w, sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("a.bfr")));
    ASSERT_TRUE(w.docOpen());
    QStringList shown;
    // A modal dialog blocks the call that opened it, so it has to be dealt with from inside. Its
    // class name is noted and it is rejected, which lets trigger() return.
    zarp::testing::EachModalDialog answer([&](QDialog& d) {
        shown << QString::fromLatin1(d.metaObject()->className());
        d.reject();
    });
    TestPrompter prompter;  // no "No printer installed."
    w.item(QStringLiteral("mnuFilePrint"))->trigger();
    EXPECT_TRUE(prompter.allAnswered());
    // Compares the whole list: exactly one dialog, and it is the print form. An additional dialog
    // would fail the test too.
    EXPECT_EQ(shown, QStringList{QStringLiteral("zarp::printform::frmPrint")});
}

TEST_F(DeskWindowTest, ACommandLinePathKeepsItsCaseAndBadFilesAreRefused)
{
    QDir().mkpath(path(QStringLiteral("Berichte")));
    const QString upper = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("Berichte/Lager.BFR"));
    {
        MainWindow w;
        // The path is passed in quotes, as on a command line. The file name is expected without
        // them and with the upper-case ending unchanged.
        w.Form_Load(u'"' + upper + u'"');
        EXPECT_TRUE(w.docOpen());
        EXPECT_EQ(w.fileName(), upper);
        EXPECT_EQ(w.recentFiles().captions().value(0), QStringLiteral("1 ") + upper);
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Yes);
        w.mnuFileClose_Click();
    }
    {
        // The same name picked in the dialog is no report file name.
        MainWindow w;
        w.Form_Load();
        TestPrompter prompter;
        prompter.answerOpen({upper}).answerMessage(Prompter::Ok, QStringLiteral("Wrong file type"));
        w.mnuFileOpen_Click();
        EXPECT_FALSE(w.docOpen());
        EXPECT_EQ(w.reportControl(), nullptr);
    }
    {
        // A file without a TYP= line.
        const QString bad = path(QStringLiteral("leer.bfr"));
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is readable and has a line of the usual form, so it is refused for its content,
        // not for a failed read.
        f.write("ID=1\r\n");
        f.close();
        MainWindow w;
        w.Form_Load();
        TestPrompter prompter;
        prompter.answerOpen({bad}).answerMessage(Prompter::Ok, QStringLiteral("incorrect BFR format"));
        w.mnuFileOpen_Click();
        EXPECT_FALSE(w.docOpen());
        EXPECT_TRUE(w.toolbar()->isVisibleTo(&w));
    }
    {
        // A 1 MB type key: a type that is not installed, named by its start
        // in the message and its caption.
        const QString longType = path(QStringLiteral("langtyp.bfr"));
        QFile f(longType);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The key is 1024 * 1024 = 1,048,576 characters long, while the first message is expected
        // to quote just 40 of them followed by an ellipsis.
        f.write("TYP=" + QByteArray(1024 * 1024, 'x') + "\r\nEND\r\n");
        f.close();
        MainWindow w;
        w.Form_Load();
        TestPrompter prompter;
        prompter.answerOpen({longType})
            .answerMessage(Prompter::Ok, QStringLiteral("'") + QString(40, u'x') + QStringLiteral("…' Report type not installed."))
            .answerMessage(Prompter::Ok, QStringLiteral("Cannot load the file = "));
        w.mnuFileOpen_Click();
        EXPECT_TRUE(prompter.allAnswered());
        // Goes through the text and title of each message seen, since the key could slip uncut
        // into either. The limit of 1000 leaves room for ordinary wording and a path but not for
        // the key.
        for (const TestPrompter::Seen& seen : prompter.seen()) {
            EXPECT_LT(seen.text.size(), 1000);
            EXPECT_LT(seen.title.size(), 1000);
        }
        EXPECT_FALSE(w.docOpen());
        EXPECT_TRUE(w.fileName().isEmpty());
        EXPECT_TRUE(w.toolbar()->isVisibleTo(&w));
    }
    {
        // A file that is gone.
        MainWindow w;
        w.Form_Load();
        TestPrompter prompter;
        prompter.answerOpen({path(QStringLiteral("fehlt.bfr"))}).answerMessage(Prompter::Ok, QStringLiteral("not available any more"));
        w.mnuFileOpen_Click();
        EXPECT_FALSE(w.docOpen());
    }
}

TEST_F(DeskWindowTest, MenuStatesFollowTheTable)
{
    MainWindow w;
    w.Form_Load();
    struct Row {
        int state;
        const char* name;
        bool on;
    };
    // State 1 matches the menu of a new report and state 2 that of an opened one, as the tests
    // above see them; state 0 has New and Open on but nothing to save, close or print. Items a
    // state does not list are not checked for it.
    const Row rows[] = {
        {1, "mnuFileNew", false}, {1, "mnuFileOpen", true},  {1, "mnuFileClose", false}, {1, "mnuFileSave", false}, {1, "mnuFileSaveAs", true},
        {1, "mnuFilePrint", true}, {1, "mnuViewVoll", true}, {2, "mnuFileNew", false},   {2, "mnuFileOpen", false},  {2, "mnuFileSave", true},
        {2, "mnuFileClose", true}, {0, "mnuFileNew", true},  {0, "mnuFileOpen", true},   {0, "mnuFileClose", false}, {0, "mnuFileSave", false},
        {0, "mnuFilePrint", false}, {0, "mnuViewBild", false},
    };
    for (const Row& r : rows) {
        w.SetMenuState(r.state);
        EXPECT_EQ(enabled(w, r.name), r.on) << r.state << ' ' << r.name;
    }
    // Another value changes nothing.
    w.SetMenuState(0);
    // State 0 is set first as a known start. It is the only one of the three with New enabled, so
    // if 7 were taken for 1 or 2, the next check would fail.
    w.SetMenuState(7);
    EXPECT_TRUE(enabled(w, "mnuFileNew"));
    EXPECT_FALSE(enabled(w, "mnuFileSave"));
    // Only New and Open show on the toolbar; keys differing in case do nothing.
    EXPECT_TRUE(w.item(QStringLiteral("tb:New"))->isVisible());
    EXPECT_TRUE(w.item(QStringLiteral("tb:Open"))->isVisible());
    EXPECT_FALSE(w.item(QStringLiteral("tb:Save"))->isVisible());
    EXPECT_FALSE(w.item(QStringLiteral("tb:Explorer"))->isVisible());
    // The menu holds the program's items and no others.
    QStringList fileItems;
    // Takes the first menu of the bar and skips hidden items and separators, so the list is what a
    // user reads from top to bottom. A new, renamed or moved entry has to be changed here as well.
    for (QAction* a : w.menuBar()->actions().value(0)->menu()->actions())
        if (a->isVisible() && !a->isSeparator())
            fileItems << a->text();
    EXPECT_EQ(fileItems, (QStringList{QStringLiteral("&New"), QStringLiteral("&Open"), QStringLiteral("&Close"), QStringLiteral("&Save"),
                                      QStringLiteral("Save &as"), QStringLiteral("&Properties"), QStringLiteral("Select printer"),
                                      QStringLiteral("&Print..."), QStringLiteral("&Quit")}));
    // The key differs from "Open" only in case. No file dialog is answered here, and no report may
    // be loaded.
    w.Toolbar_ButtonClick(QStringLiteral("open"));
    EXPECT_EQ(w.reportControl(), nullptr);
}

TEST_F(DeskWindowTest, AQuitWhoseSaveFailedAsksBeforeDroppingTheReport)
{
    QDir().mkpath(path(QStringLiteral("weg")));
    const QString file = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("weg/bericht.bfr"));
    MainWindow w;
    openThroughFileMenu(w, file);
    ASSERT_TRUE(w.docOpen());
    // The pointer is kept to show later that the refused quit left this very control in place
    // instead of loading the report again.
    auto* c = w.reportControl();
    // The customer's name is mandatory and empty in the sample.
    c->invoke(u"SetFeldValue", MemberKind::Method, {Variant(QStringLiteral("l_name_kd")), Variant(QStringLiteral("Bauer"))});
    c->invoke(u"SetFeldValue", MemberKind::Method, {Variant(QStringLiteral("l_benennung")), Variant(QStringLiteral("Deckel"))});
    // The report's folder goes away: the save the mask's save command asks
    // the program for fails.
    QDir(path(QStringLiteral("weg"))).removeRecursively();
    {
        SCOPED_TRACE("save");
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Ok, QStringLiteral("Cannot write the file"));  // the control's own message
        // The same save command as for a new report, but its target folder is gone. One message is
        // expected, so the failure must not be reported twice.
        c->invoke(u"vmsDialog_VarCommand", MemberKind::Method, {Variant(int16_t(2))});
    }
    // The mask then leaves: the program asks before dropping the report.
    {
        SCOPED_TRACE("quit, No");
        TestPrompter prompter;
        prompter.answerMessage(Prompter::No, QStringLiteral("was not saved"));
        // Tells the program directly that the mask is leaving, so the mask's own questions do not
        // come up and the program's question is the last chance to keep the edits.
        c->invoke(u"vmsdialog_zarpwinappquit", MemberKind::Method);
    }
    EXPECT_TRUE(w.docOpen());
    // The same control, not just some control: a reloaded one could not hold the unsaved edit that
    // is read next.
    ASSERT_EQ(w.reportControl(), c);
    EXPECT_EQ(headerValue(w, "l_benennung"), QStringLiteral("Deckel"));
    {
        SCOPED_TRACE("quit, Yes");
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Yes, QStringLiteral("was not saved"));
        // After Yes the window lets go of the control, so c must not be used from here on.
        c->invoke(u"vmsdialog_zarpwinappquit", MemberKind::Method);
    }
    EXPECT_FALSE(w.docOpen());
    EXPECT_EQ(w.reportControl(), nullptr);
}

TEST_F(DeskWindowTest, FieldDefaultsOfTheInstallationFillANewReport)
{
    // An installation of the test's own, named by the installation key.
    const QString own = path(QStringLiteral("install"));
    // Copies the folders file by file, one level deep, so the defaults file can be replaced
    // without changing the shared installation.
    for (const char* sub : {"daten", "vorlagen", "pcx", "tmp"}) {
        const QString from = install() + u'/' + QLatin1String(sub);
        QDir().mkpath(own + u'/' + QLatin1String(sub));
        for (const QString& name : QDir(from).entryList(QDir::Files))
            QFile::copy(from + u'/' + name, own + u'/' + QLatin1String(sub) + u'/' + name);
    }
    // Overrides the path stored by SetUp. It has to happen before Form_Load, after which the
    // window is expected to know its installation path.
    zarp::platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\ZARP Varir-Edition\\Install"),
                                                       QStringLiteral("Path"), own);
    // Despite its ending the file holds plain name=value lines. Two of them are ordinary, one has
    // no value, and l_werk=Tor=5 has a second equals sign, which makes the line invalid rather
    // than giving the value "Tor=5".
    writeBytes(own + QStringLiteral("/vorlagen/vda.emf"),
               "l_lieferant=Hallberg Druckguss GmbH\r\nl_kunde=\r\nl_werk=Tor=5\r\nl_standort=Halle 4\r\n");
    MainWindow w;
    w.Form_Load();
    EXPECT_EQ(w.installPath(), own);
    {
        TestPrompter prompter;
        prompter.answerOpen({own + QStringLiteral("/daten/vda25.zrp")});
        w.mnuFileNew_Click();
    }
    ASSERT_NE(w.reportControl(), nullptr);
    EXPECT_EQ(headerValue(w, "l_lieferant"), QStringLiteral("Hallberg Druckguss GmbH"));
    EXPECT_EQ(headerValue(w, "l_standort"), QStringLiteral("Halle 4"));
    EXPECT_EQ(headerValue(w, "l_kunde"), QString());  // read-only, unchanged
    EXPECT_EQ(headerValue(w, "l_werk"), QString());   // two "=": ignored
}

TEST_F(DeskWindowTest, TheInstallationKeyAloneNamesTheInstallation)
{
    // The suite's key is the report library's; the program reads its own.
    zarp::platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Main"), QStringLiteral("Path"),
                                                       path(QStringLiteral("suite")));
    {
        // Both keys now exist with different paths, so the result shows which one the program
        // reads.
        MainWindow w;
        w.Form_Load();
        EXPECT_EQ(w.installPath(), install());
    }
    // Without the program's key the path is empty and the dialogs start in "/daten".
    zarp::platform::RegistryStore::machine().deleteKey(QStringLiteral("Software\\Tarvenwerk\\ZARP Varir-Edition\\Install"));
    MainWindow w;
    w.Form_Load();
    EXPECT_TRUE(w.installPath().isEmpty());
    TestPrompter prompter;
    prompter.answerOpen({});
    w.mnuFileOpen_Click();
    // Makes sure that exactly one dialog was recorded before the first entry is used. Its start
    // folder is the installation path plus "/daten", and with an empty path only "/daten" is left.
    ASSERT_EQ(prompter.seen().size(), 1);
    EXPECT_EQ(prompter.seen()[0].start, QStringLiteral("/daten"));
}
