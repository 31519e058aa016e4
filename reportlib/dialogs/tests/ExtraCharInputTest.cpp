// The report library's special characters and text blocks dialog: the text
// cut to the cell's length, the special characters, the ".ztb" text blocks
// in the data folder, and what OK, Cancel and Delete leave to the caller.
#include "reportlib/dialogs/frmExtraCharInput.h"
#include "reportlib/dialogs/ui/ExtraCharInputDialog.h"

#include "common/CommonState.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/LibraryState.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using zarp::dialogs::frmExtraCharInput;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;

namespace {

// Gives each test its own data folder with a text subfolder and a prompter whose answers are
// queued in advance. Messages and file dialogs thus run without a user.
class ExtraCharInput : public zarp::testing::IsolatedTest {
protected:
    TestPrompter prompter;

    void SetUp() override
    {
        // The base comes first because it prepares the isolated surroundings; the library state is
        // reset before the data path is set, so that the reset cannot undo the path.
        IsolatedTest::SetUp();
        zarp::foundation::resetLibraryState();
        zarp::foundation::setDatenPfad(path(QStringLiteral("data")));
        QDir().mkpath(path(QStringLiteral("data/text")));
    }
    void TearDown() override
    {
        // The shower is static and outlives the test. One of them captures the fixture, which is
        // gone afterwards, so it has to be removed here.
        frmExtraCharInput::setShower({});
        zarp::foundation::resetLibraryState();
        IsolatedTest::TearDown();
    }
    // With an empty name this is the text block folder itself, which the check of the file
    // dialog's start folder uses.
    QString block(const QString& name) const { return path(QStringLiteral("data/text/") + name); }
    void chooseFile(const QString& file) { prompter.answerFileDialog(Prompter::FileResult{{file}, 1}); }
};

TEST_F(ExtraCharInput, LoadCutsTheTextToTheCellsLengthAndFillsTheList)
{
    // A limit of 0 means no limit. The length counts characters, not bytes: "Maß" takes four bytes
    // in UTF-8 but fits a limit of 3. The tolerance font offers 29 entries instead of the ordinary
    // 4.
    const struct {
        const char* name;
        bool formLage;
        int16_t maxLength;
        const char* text;
        const char* loaded;
        size_t entries;
    } cases[] = {
        {"cut", false, 5, "123456789", "12345", 4},
        {"no limit", false, 0, "123456789", "123456789", 4},
        {"tolerance font", true, 3, "Maß", "Maß", 29},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        frmExtraCharInput d(prompter);
        d.m_bFormLage = k.formLage;
        d.m_nMaxLength = k.maxLength;
        d.m_strText = QString::fromUtf8(k.text);
        d.Load();
        EXPECT_EQ(d.text(), QString::fromUtf8(k.loaded));
        EXPECT_EQ(d.m_strText, QString::fromUtf8(k.loaded)) << "the cut text is the result at once";
        // Cancelled is the state from the start, so a dialog that ends without OK counts as
        // cancelled.
        EXPECT_TRUE(d.m_bWasCancel);
        EXPECT_EQ(d.entries().size(), k.entries);
    }
    // The order is part of the contract, because insertEntry takes the index in this list: 0 is µ,
    // 1 is ø, 2 is ±.
    frmExtraCharInput ordinary(prompter);
    ordinary.Load();
    QStringList shown;
    for (const auto& e : ordinary.entries())
        shown << e.shown;
    EXPECT_EQ(shown, (QStringList{QStringLiteral("µ Mü"), QStringLiteral("ø Diameter"), QStringLiteral("± Plus/Minus"), QStringLiteral("° Degree")}));
}

TEST_F(ExtraCharInput, AnEntryPutsItsSignAtTheCaretInPlaceOfTheSelectionEvenIntoAFullBox)
{
    frmExtraCharInput d(prompter);
    d.m_nMaxLength = 3;
    d.m_strText = QStringLiteral("abc");
    d.Load();
    EXPECT_FALSE(d.hasRoom());
    // The last two arguments are the start and the length of the selection.
    d.setBox(d.text(), 1, 1);  // "b" selected
    d.insertEntry(1);
    EXPECT_EQ(d.text(), QStringLiteral("aøc"));
    // The first insert replaced "b" and left the caret behind ø at 2 with nothing selected. This
    // one therefore adds a character: the text grows to four although the limit is 3, and the
    // caret moves to 3.
    d.insertEntry(2);
    EXPECT_EQ(d.text(), QStringLiteral("aø±c"));
    EXPECT_EQ(d.selStart(), 3);
}

TEST_F(ExtraCharInput, SaveAsWritesOneLineAndInsertJoinsTheLinesBehindTheText)
{
    // Save as: the text and a line end, ANSI or UTF-16 by the library's
    // setting (UTF-16 anyway for characters the code page lacks).
    const struct {
        const char* name;
        bool unicode;
        const char* text;
        // Held as a byte array with an explicit length for UTF-16, since its zero bytes would
        // otherwise end the literal. Ten bytes are the two of the byte order mark plus four
        // characters of two bytes; eight are the mark plus three characters.
        QByteArray bytes;
    } saves[] = {
        {"ansi", false, "Maß 5", QByteArray("Ma\xdf 5\r\n")},
        {"unicode setting", true, "ab", QByteArray("\xff\xfe" "a\0b\0\r\0\n\0", 10)},
        {"beyond the code page", false, "≤", QByteArray("\xff\xfe" "\x64\x22\r\0\n\0", 8)},
    };
    for (const auto& k : saves) {
        SCOPED_TRACE(k.name);
        // Shared state, so it is set anew for each case; otherwise the Unicode setting of one
        // round would carry over into the next.
        zarp::common::commonState().UnicodeDateien = k.unicode;
        frmExtraCharInput d(prompter);
        d.m_strText = QString::fromUtf8(k.text);
        d.Load();
        chooseFile(block(QString::fromLatin1(k.name) + QStringLiteral(".ztb")));
        d.saveTextBlock();
        EXPECT_EQ(bytesOf(block(QString::fromLatin1(k.name) + QStringLiteral(".ztb"))), k.bytes);
        EXPECT_TRUE(prompter.lastFileRequest().save);
        EXPECT_TRUE(prompter.lastFileRequest().overwritePrompt);
    }
    // Looks at the request of the last save: it starts in the text block folder, and the filter
    // accepts the extension in capital or small letters.
    EXPECT_EQ(QDir::cleanPath(prompter.lastFileRequest().folder), QDir::cleanPath(block(QString())));
    EXPECT_EQ(prompter.lastFileRequest().filters, QStringList{QStringLiteral("ZARP text blocks (*.[zZ][tT][bB])")});
    EXPECT_EQ(prompter.lastFileRequest().title, QStringLiteral("Insert text block"));

    // Insert: the lines joined by CR LF, behind the box's text, cut to the
    // cell's length and at once the result.
    writeBytes(block(QStringLiteral("zwei.ztb")), QByteArray("erste\r\nzweite\r\n"));
    // The line end that closes the file is dropped, and a line break is put in front when the box
    // already holds text. Cut to 8 means "alt" (3), CR LF (2) and "ers" (3). The last two cases
    // read files written by the save loop above, so that loop has to run first.
    const struct {
        const char* name;
        const char* file;
        int16_t maxLength;
        const char* before;
        const char* after;
    } inserts[] = {
        {"into an empty box", "zwei.ztb", 0, "", "erste\r\nzweite"},
        {"behind text", "zwei.ztb", 0, "alt", "alt\r\nerste\r\nzweite"},
        {"cut to the length", "zwei.ztb", 8, "alt", "alt\r\ners"},
        {"what Save as wrote", "ansi.ztb", 0, "", "Maß 5"},
        {"a block beyond the code page", "beyond the code page.ztb", 0, "", "≤"},
    };
    for (const auto& k : inserts) {
        SCOPED_TRACE(k.name);
        frmExtraCharInput d(prompter);
        d.m_nMaxLength = k.maxLength;
        d.m_strText = QString::fromUtf8(k.before);
        d.Load();
        chooseFile(block(QString::fromUtf8(k.file)));
        d.insertTextBlock();
        EXPECT_EQ(d.text(), QString::fromUtf8(k.after));
        EXPECT_EQ(d.m_strText, QString::fromUtf8(k.after));
        EXPECT_FALSE(prompter.lastFileRequest().save);
    }
}

TEST_F(ExtraCharInput, AFailedOrCancelledInsertLeavesTheText)
{
    frmExtraCharInput d(prompter);
    d.m_strText = QStringLiteral("alt");
    d.Load();
    // No result stands for a file dialog the user cancelled; no message is expected then.
    prompter.answerFileDialog(std::nullopt);
    d.insertTextBlock();
    chooseFile(block(QStringLiteral("fehlt.ztb")));
    prompter.answerMessage(Prompter::Ok, QStringLiteral("Cannot import text block"));
    d.insertTextBlock();
    EXPECT_EQ(d.text(), QStringLiteral("alt"));
    // The unchanged text alone would not show whether the second insert reported its failure; this
    // proves that the message came up.
    EXPECT_TRUE(prompter.allAnswered());
}

TEST_F(ExtraCharInput, OkGivesTheTextCancelAndDeleteDoNot)
{
    const struct {
        const char* name;
        bool installed;
        // Plays the user: Show calls it in place of a window, and what it did to the form by its
        // return decides the outcome.
        std::function<void(frmExtraCharInput&)> user;
        bool wasCancel;
        const char* result;
    } cases[] = {
        {"no window", false, {}, true, "alt"},
        {"typed and OK", true, [](frmExtraCharInput& d) { d.setBox(QStringLiteral("neu"), 3, 0); d.ok(); }, false, "neu"},
        {"typed and cancelled", true, [](frmExtraCharInput& d) { d.setBox(QStringLiteral("neu"), 3, 0); }, true, "alt"},
        {"deleted and OK", true,
         [this](frmExtraCharInput& d) {
             // Answering No has to leave the text alone. After Yes the box is empty, and ok then
             // hands the empty text to the caller as a valid result.
             prompter.answerMessage(Prompter::No, QStringLiteral("Delete text block"));
             d.deleteText();
             EXPECT_EQ(d.text(), QStringLiteral("alt"));
             prompter.answerMessage(Prompter::Yes, QStringLiteral("Delete text block"));
             d.deleteText();
             d.ok();
         },
         false, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // An empty shower removes the one of the previous round, so Show has no dialog layer and
        // ends as cancelled.
        frmExtraCharInput::setShower(k.installed ? frmExtraCharInput::Shower(k.user) : frmExtraCharInput::Shower());
        frmExtraCharInput d(prompter);
        d.m_strText = QStringLiteral("alt");
        d.Show();
        EXPECT_EQ(d.m_bWasCancel, k.wasCancel);
        // Text put in by setBox reaches the caller through ok; without it the original "alt"
        // remains.
        EXPECT_EQ(d.m_strText, QString::fromUtf8(k.result));
    }
}

// The window: typing stops at the cell's length and never takes "^"; a
// double-click on the list and OK go through the dialog.
TEST_F(ExtraCharInput, TheWindowRefusesCaretsAndTypingPastTheLength)
{
    frmExtraCharInput d(prompter);
    d.m_nMaxLength = 4;
    d.m_strText = QStringLiteral("ab");
    d.Load();
    zarp::dialogs::ExtraCharInputDialog window(d);
    // The "^" is refused, "c" and "d" fill the box to its limit of 4, and "e" no longer fits.
    QTest::keyClicks(window.textBox(), QStringLiteral("^cde"));
    EXPECT_EQ(window.textBox()->text(), QStringLiteral("abcd"));
    window.list()->setCurrentRow(0);
    // The signal is sent directly, which spares the test a mouse position. The sign is inserted
    // although the box is full, so the text becomes five characters long.
    emit window.list()->itemDoubleClicked(window.list()->currentItem());
    EXPECT_EQ(window.textBox()->text(), QStringLiteral("abcd\u00b5"));
    // OK is found by being the default button, so the test does not depend on its name or caption.
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->isDefault())
            b->click();
    EXPECT_FALSE(d.m_bWasCancel);
    EXPECT_EQ(d.m_strText, QStringLiteral("abcd\u00b5"));
}

}  // namespace
