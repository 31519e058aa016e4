// Saving through the desktop window: the name the user gives, what the
// window shows while and after a save, and what it says when nothing was
// written.
#include "host/tests/DeskTestEnv.h"

#include "platform/testsupport/TestPrompter.h"
#include "platform/text/TextFile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

#include <functional>

using zarp::com::MemberKind;
using zarp::host::MainWindow;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;
using zarp::vb::Variant;

class DeskSaveTest : public DeskWindowTest {
protected:
    /// A new report of the sample installation's VDA type, not yet saved.
    void newReport(MainWindow& w)
    {
        newThroughFileMenu(w, QStringLiteral("vda25.zrp"));
        ASSERT_NE(w.reportControl(), nullptr);
    }

    static QString fieldValue(MainWindow& w, const char* sym)
    {
        return w.reportControl()->invoke(u"ZarpSymValue", MemberKind::PropertyGet, {Variant(QString::fromLatin1(sym))}).toString();
    }

    static QProgressBar* progressBar(MainWindow& w) { return w.reportContainer()->findChild<QProgressBar*>(QStringLiteral("prgBar")); }
};

TEST_F(DeskSaveTest, SaveAsWritesOnlyNamesOfReportFiles)
{
    const struct {
        const char* name;
        const char* given;
        bool written;
    } cases[] = {
        {"a name with the extension", "bericht.bfr", true},
        {"the proposed report number", "PPAP-2027-0001", false},
        {"the extension in capitals", "bericht.BFR", false},
        {"another extension", "bericht.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        newReport(w);
        const QString given = path(QString::fromLatin1(c.given));
        {
            // Nothing is said either way.
            TestPrompter prompter;
            prompter.answerFileDialog(Prompter::FileResult{{given}, 1});
            EXPECT_EQ(w.mnuFileSaveAs_Click(), c.written);
            EXPECT_TRUE(prompter.allAnswered());
        }
        EXPECT_EQ(QFile::exists(given), c.written);
        EXPECT_EQ(w.fileName(), c.written ? given : QString());
        QFile::remove(given);
    }
}

TEST_F(DeskSaveTest, SaveAsProposesTheReportsFileOrItsNumberInTheDataFolder)
{
    // An opened report: its own file, in whatever folder it is.
    QDir(dir.path()).mkpath(QStringLiteral("reports/2027"));
    const QString opened = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("reports/2027/lager.bfr"));
    MainWindow w;
    openThroughFileMenu(w, opened);
    ASSERT_TRUE(w.docOpen());
    {
        TestPrompter prompter;
        prompter.answerFileDialog(std::nullopt);
        EXPECT_FALSE(w.mnuFileSaveAs_Click());
        const Prompter::FileRequest& r = prompter.lastFileRequest();
        EXPECT_TRUE(r.save);
        EXPECT_EQ(r.title, QStringLiteral("Save ZARP"));
        EXPECT_EQ(r.proposedName, opened);
        EXPECT_EQ(r.folder, install() + QStringLiteral("/daten"));
        // An existing name is taken without a question.
        EXPECT_FALSE(r.overwritePrompt);
    }
    // A new report: its report number, in the installation's data folder.
    MainWindow fresh;
    newReport(fresh);
    fresh.reportControl()->invoke(u"SetFeldValue", MemberKind::Method, {Variant(QStringLiteral("l_b_nr")), Variant(QStringLiteral("PPAP-2027-0001"))});
    TestPrompter prompter;
    prompter.answerFileDialog(std::nullopt);
    EXPECT_FALSE(fresh.mnuFileSaveAs_Click());
    EXPECT_EQ(prompter.lastFileRequest().proposedName, QStringLiteral("PPAP-2027-0001"));
    EXPECT_EQ(prompter.lastFileRequest().folder, install() + QStringLiteral("/daten"));
}

TEST_F(DeskSaveTest, TheProgressBarIsGoneWhenASaveFailed)
{
    /// Notes whether the bar shows while each message is up.
    struct BarWatch : TestPrompter {
        QProgressBar* bar = nullptr;
        QList<bool> shownAtMessage;
        Answer message(const QString& text, const QString& title, Buttons buttons, Icon icon, int defaultButton) override
        {
            shownAtMessage << (bar && bar->isVisible());
            return TestPrompter::message(text, title, buttons, icon, defaultButton);
        }
    };
    // The ways a user saves; each ends in the control's failure message.
    const struct {
        const char* name;
        std::function<void(MainWindow&, BarWatch&)> save;
    } ways[] = {
        {"File > Save",
         [](MainWindow& w, BarWatch& p) {
             p.answerMessage(Prompter::Ok, QStringLiteral("Cannot write the file"));
             w.mnuFileSave_Click();
         }},
        {"the mask's save button",
         [](MainWindow& w, BarWatch& p) {
             p.answerMessage(Prompter::Yes, QStringLiteral("Save changes?")).answerMessage(Prompter::Ok, QStringLiteral("Cannot write the file"));
             w.Toolbar_ButtonClick(QStringLiteral("SAVE1"));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QDir().mkpath(path(QStringLiteral("weg")));
        const QString file = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("weg/bericht.bfr"));
        MainWindow w;
        openThroughFileMenu(w, file);
        ASSERT_TRUE(w.docOpen());
        w.show();
        QProgressBar* bar = progressBar(w);
        ASSERT_NE(bar, nullptr);
        w.reportControl()->invoke(u"SetFeldValue", MemberKind::Method, {Variant(QStringLiteral("l_benennung")), Variant(QStringLiteral("Deckel"))});
        QDir(path(QStringLiteral("weg"))).removeRecursively();
        BarWatch prompter;
        prompter.bar = bar;
        way.save(w, prompter);
        ASSERT_FALSE(prompter.shownAtMessage.isEmpty());
        EXPECT_FALSE(prompter.shownAtMessage.last()) << "the failure is told without a bar that looks busy";
        QApplication::processEvents();
        EXPECT_FALSE(bar->isVisible());
    }
}

TEST_F(DeskSaveTest, CharactersTheCodePageLacksAreNeverSavedAsQuestionMarks)
{
    const QString file = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("kunde.bfr"));
    const QByteArray before = bytesOf(file);
    MainWindow w;
    openThroughFileMenu(w, file);
    ASSERT_TRUE(w.docOpen());
    w.reportControl()->invoke(u"SetFeldValue", MemberKind::Method, {Variant(QStringLiteral("l_kunde")), Variant(QStringLiteral("Kunde ≤ 5"))});
    {
        // The control names what the file could not hold and writes nothing.
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Ok, QStringLiteral("≤"));
        w.mnuFileSave_Click();
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_EQ(bytesOf(file), before);
    // The edit is still the report's: leaving offers to save it.
    TestPrompter prompter;
    prompter.answerMessage(Prompter::Yes, QStringLiteral("Cancel processing?")).answerMessage(Prompter::No, QStringLiteral("Save changes?"));
    w.mnuFileClose_Click();
    EXPECT_FALSE(w.docOpen());
}

TEST_F(DeskSaveTest, AUnicodeReportOpenedAndSavedStaysUnicode)
{
    // The sample as a UTF-16 report file whose customer is written in Chinese.
    const QString file = path(QStringLiteral("cjk.bfr"));
    QString text = zarp::platform::TextFile::decodeAnsi(bytesOf(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr")));
    ASSERT_TRUE(text.contains(QStringLiteral("^Musterwerke AG^")));
    text.replace(QStringLiteral("^Musterwerke AG^"), QStringLiteral("^上海汽车^"));
    writeBytes(file, zarp::platform::TextFile::encode(text, zarp::platform::TextEncoding::Utf16Le));

    MainWindow w;
    openThroughFileMenu(w, file);
    ASSERT_TRUE(w.docOpen());
    EXPECT_EQ(fieldValue(w, "l_kunde"), QStringLiteral("上海汽车"));
    w.reportControl()->invoke(u"SetFeldValue", MemberKind::Method, {Variant(QStringLiteral("l_benennung")), Variant(QStringLiteral("Deckel"))});
    w.mnuFileSave_Click();  // nothing to ask: the report stays UTF-16
    zarp::platform::TextEncoding encoding = zarp::platform::TextEncoding::Ansi;
    const QString saved = zarp::platform::TextFile::read(file, nullptr, &encoding).value_or(QString());
    EXPECT_EQ(encoding, zarp::platform::TextEncoding::Utf16Le);
    EXPECT_TRUE(saved.contains(QStringLiteral("^上海汽车^")));
    EXPECT_TRUE(saved.contains(QStringLiteral("^Deckel^")));
}

TEST_F(DeskSaveTest, TheMandatoryCheckNamesTheEmptyFieldsAndFocusesTheFirst)
{
    const QString file = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr"));
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w, file));
    auto* c = w.reportControl();
    const QByteArray before = bytesOf(file);

    // The sample as it comes: the customer's decision is not the supplier's
    // to fill, so the mask's save goes through.
    {
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Yes, QStringLiteral("Save"));
        w.Toolbar_ButtonClick(QStringLiteral("SAVE1"));
    }
    EXPECT_NE(bytesOf(file), before);

    // Two of the supplier's fields emptied: both are named, the first has the focus.
    c->invoke(u"SetFeldValue", MemberKind::Method, {Variant(QStringLiteral("l_zeichnr")), Variant(QString())});
    c->invoke(u"SetFeldValue", MemberKind::Method, {Variant(QStringLiteral("l_sach_nr")), Variant(QString())});
    c->invoke(u"SetFeldFocus", MemberKind::Method, {Variant(QStringLiteral("l_benennung"))});
    QApplication::processEvents();
    const QByteArray saved = bytesOf(file);
    {
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Ok, QStringLiteral("Fill in all mandatory fields:\nSachnummer (Deckblatt)\nZeichnungs-Nr. (Deckblatt)"));
        w.Toolbar_ButtonClick(QStringLiteral("SAVE1"));
    }
    QApplication::processEvents();
    EXPECT_EQ(bytesOf(file), saved) << "nothing is written";
    // What the user types now goes into the part number.
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, QStringLiteral("4711-A"));
    c->invoke(u"SetFeldFocus", MemberKind::Method, {Variant(QStringLiteral("l_benennung"))});
    QApplication::processEvents();
    EXPECT_EQ(fieldValue(w, "l_sach_nr"), QStringLiteral("4711-A"));
    EXPECT_EQ(fieldValue(w, "l_zeichnr"), QString());
}
