/*
 * Checks the file dialog wrapper and its text helpers without opening a window. Each dialog test
 * creates a TestPrompter, queues the answers the user would give, and hands the installed prompter
 * to a ClsDialog. ShowOpen or ShowSave then consumes one answer, after which the test compares the
 * request the prompter received and the properties the dialog holds. The helper tests call
 * modDialog directly and need no prompter.
 */
#include <gtest/gtest.h>

#include "platform/testsupport/TestPrompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/ClsDialog.h"

using namespace zarp::foundation;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;

TEST(ClsDialog, ConvertsFilterPairs)
{
    // The input alternates description and pattern, separated by bars. Letters in a pattern become
    // classes of both cases, so "*.JPG" turns into "*.[jJ][pP][gG]" and matches regardless of
    // case. "*.*" becomes "*", which also takes names without a dot, and a last description
    // without a pattern is dropped.
    struct Case {
        const char* name;
        const char* filter;
        QStringList expected;
    } cases[] = {
        {"two pairs with trailing bar", "HTML-Datei (*.htm)| *.htm|HTML-Datei (*.html)| *.html|",
         {"HTML-Datei (*.htm) (*.[hH][tT][mM])", "HTML-Datei (*.html) (*.[hH][tT][mM][lL])"}},
        {"pattern list", "Bilder|*.bmp;*.JPG", {"Bilder (*.[bB][mM][pP] *.[jJ][pP][gG])"}},
        {"all files", "Alle Dateien (*.*)|*.*|", {"Alle Dateien (*.*) (*)"}},
        {"unpaired last description", "Berichte|*.bfr|Rest", {"Berichte (*.[bB][fF][rR])"}},
        {"digits and wildcards stay", "Sicherung|*.b?1", {"Sicherung (*.[bB]?1)"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modDialog::NameFilters(QString::fromUtf8(c.filter)), c.expected);
    }
}

TEST(ClsDialog, JoinsSelectionAsFolderAndNames)
{
    // Several paths come back as the first one's folder followed by names. A single path stays
    // whole, and a path from another folder keeps its full form, since the leading folder would be
    // wrong for it.
    EXPECT_EQ(modDialog::JoinSelection({"/x/a.txt", "/x/b.txt"}), QStringLiteral("/x;a.txt;b.txt"));
    EXPECT_EQ(modDialog::JoinSelection({"/x/a.txt"}), QStringLiteral("/x/a.txt"));
    EXPECT_EQ(modDialog::JoinSelection({"/x/a.txt", "/y/b.txt"}), QStringLiteral("/x;a.txt;/y/b.txt"));
    // The text ends at the first null character, as a C string would; a text without one comes
    // back unchanged.
    EXPECT_EQ(modDialog::TrimNull(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")), QStringLiteral("ab"));
    EXPECT_EQ(modDialog::TrimNull(QStringLiteral("abc")), QStringLiteral("abc"));
}

TEST(ClsDialog, OpenKeepsPropertiesOnCancelAndFillsThemOnConfirm)
{
    TestPrompter prompts;
    // Answers are used in the order queued: the first ShowOpen is cancelled, the second returns
    // one file and filter 2.
    prompts.answerFileDialog(std::nullopt).answerFileDialog(Prompter::FileResult{{"/data/a.ini"}, 2});
    ClsDialog dlg{zarp::platform::Prompter::installed()};
    dlg.setFileName(QStringLiteral("*.ini"));
    dlg.setFilter(QStringLiteral("INI (*.ini)|*.ini|Alle|*.*|"));
    dlg.setFilterIndex(1);
    dlg.setInitDir(QStringLiteral("C:\\daten\\"));
    dlg.setDialogTitle(QStringLiteral("Öffnen"));
    dlg.setDefaultExt(QStringLiteral("ini"));

    dlg.ShowOpen();
    // A cancel without CancelError must leave no trace: the preset name stays and no error is
    // recorded.
    EXPECT_EQ(dlg.FileName(), QStringLiteral("*.ini"));
    EXPECT_EQ(dlg.LastError(), 0);
    const auto& req = prompts.lastFileRequest();
    EXPECT_FALSE(req.save);
    EXPECT_TRUE(req.proposedName.isEmpty());  // an open dialog never proposes FileName
    EXPECT_EQ(req.title, QStringLiteral("Öffnen"));
    // Backslashes become slashes while the drive letter and the trailing separator stay.
    EXPECT_EQ(req.folder, QStringLiteral("C:/daten/"));
    EXPECT_EQ(req.filters.size(), 2);
    EXPECT_EQ(req.filterIndex, 1);
    EXPECT_EQ(req.defaultSuffix, QStringLiteral("ini"));

    dlg.ShowOpen();
    EXPECT_EQ(dlg.FileName(), QStringLiteral("/data/a.ini"));
    EXPECT_EQ(dlg.Filetitle(), QStringLiteral("a.ini"));
    // The filter chosen in the dialog replaces the 1 set above.
    EXPECT_EQ(dlg.FilterIndex(), 2);
    EXPECT_EQ(dlg.LastError(), 0);
}

TEST(ClsDialog, MultiSelectionComesBackAsFolderAndNames)
{
    TestPrompter prompts;
    prompts.answerFileDialog(Prompter::FileResult{{"/x/a.txt", "/x/b.txt"}, 1});
    ClsDialog dlg{zarp::platform::Prompter::installed()};
    dlg.setAllowMultiSelect(true);
    // A marker value: with several files there is no single title, so the property must still hold
    // this text afterwards.
    dlg.setFiletitle(QStringLiteral("untouched"));
    dlg.ShowOpen();
    EXPECT_TRUE(prompts.lastFileRequest().multiSelect);
    EXPECT_EQ(dlg.FileName(), QStringLiteral("/x;a.txt;b.txt"));
    EXPECT_EQ(dlg.Filetitle(), QStringLiteral("untouched"));
}

TEST(ClsDialog, CancelErrorRaisesTheResultCode)
{
    TestPrompter prompts;
    // One cancel for each pass of the loop below, which runs open and save on the same dialog
    // object.
    prompts.answerFileDialog(std::nullopt).answerFileDialog(std::nullopt);
    ClsDialog dlg{zarp::platform::Prompter::installed()};
    dlg.setCancelError(true);
    dlg.setFileName(QStringLiteral("report.bfr"));
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        try {
            save ? dlg.ShowSave() : dlg.ShowOpen();
            ADD_FAILURE() << "no error raised";
        } catch (const zarp::vb::VbError& e) {
            // The code must arrive both ways, in the raised error and in LastError, and the file
            // name must survive the failure.
            EXPECT_EQ(e.number(), modDialog::kCancelled);
        }
        EXPECT_EQ(dlg.LastError(), modDialog::kCancelled);
        EXPECT_EQ(dlg.FileName(), QStringLiteral("report.bfr"));
    }
}

TEST(ClsDialog, SaveProposesNameAndAsksBeforeOverwriting)
{
    // Each row pairs the flags and the OverwritePrompt property with the expected question. Either
    // source is enough: flags 2 asks although the property is false, and flags 0 asks when it is
    // true. Flag 4 alone does not ask, and in 6 it does not suppress the question.
    struct Case {
        int32_t flags;
        bool overwritePrompt;
        bool asks;
    } cases[] = {{0, false, false}, {0, true, true}, {2, false, true}, {2, true, true}, {6, true, true}, {4, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " prompt " << c.overwritePrompt);
        // A fresh prompter and dialog for each row keep flags and queued answers of one case out
        // of the next.
        TestPrompter prompts;
        prompts.answerFileDialog(Prompter::FileResult{{"/r/neu.bfr"}, 1});
        ClsDialog dlg{zarp::platform::Prompter::installed()};
        dlg.setFlags(c.flags);
        dlg.setOverwritePrompt(c.overwritePrompt);
        dlg.setFileName(QStringLiteral("report.bfr"));
        dlg.ShowSave();
        EXPECT_TRUE(prompts.lastFileRequest().save);
        EXPECT_EQ(prompts.lastFileRequest().proposedName, QStringLiteral("report.bfr"));
        EXPECT_EQ(prompts.lastFileRequest().overwritePrompt, c.asks);
        EXPECT_EQ(dlg.FileName(), QStringLiteral("/r/neu.bfr"));
        EXPECT_EQ(dlg.Filetitle(), QStringLiteral("neu.bfr"));
    }
}

TEST(ClsDialog, PropertiesReadBackAsSetAndReachTheDialogRequest)
{
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        TestPrompter prompts;
        prompts.answerFileDialog(std::nullopt);
        ClsDialog dlg{zarp::platform::Prompter::installed()};
        // The handle has its top bit set and is negative as int32_t. The request must carry
        // 0x80000123 in the wider type, not the sign-extended 0xFFFFFFFF80000123 of a 64-bit
        // build.
        dlg.setOwnerform(int32_t(0x80000123u));
        dlg.setFilter(QStringLiteral("Berichte|*.bfr|"));
        dlg.setFiletitle(QStringLiteral("alt.bfr"));
        dlg.setFilterIndex(1);
        dlg.setFileName(QStringLiteral("neu.bfr"));
        // The leading dot stays in the property but is taken off in the request, which expects a
        // bare suffix.
        dlg.setDefaultExt(QStringLiteral(".bfr"));
        dlg.setOverwritePrompt(true);
        dlg.setAllowMultiSelect(true);
        dlg.setInitDir(QStringLiteral("C:\\daten\\berichte"));
        dlg.setDialogTitle(QStringLiteral("Bericht speichern"));
        dlg.setFlags(4);
        dlg.setCancelError(false);
        save ? dlg.ShowSave() : dlg.ShowOpen();

        // A cancel leaves every property as it was set.
        EXPECT_EQ(dlg.Ownerform(), int32_t(0x80000123u));
        EXPECT_EQ(dlg.Filter(), QStringLiteral("Berichte|*.bfr|"));
        EXPECT_EQ(dlg.Filetitle(), QStringLiteral("alt.bfr"));
        EXPECT_EQ(dlg.FilterIndex(), 1);
        EXPECT_EQ(dlg.FileName(), QStringLiteral("neu.bfr"));
        EXPECT_EQ(dlg.DefaultExt(), QStringLiteral(".bfr"));
        EXPECT_TRUE(dlg.OverwritePrompt());
        EXPECT_TRUE(dlg.AllowMultiSelect());
        EXPECT_EQ(dlg.InitDir(), QStringLiteral("C:\\daten\\berichte"));
        EXPECT_EQ(dlg.DialogTitle(), QStringLiteral("Bericht speichern"));
        EXPECT_EQ(dlg.Flags(), 4);
        EXPECT_FALSE(dlg.CancelError());
        // With CancelError off, a cancel is no error, in contrast to
        // CancelErrorRaisesTheResultCode.
        EXPECT_EQ(dlg.LastError(), 0);

        const auto& req = prompts.lastFileRequest();
        EXPECT_EQ(req.owner, quintptr(0x80000123u));
        EXPECT_EQ(req.title, QStringLiteral("Bericht speichern"));
        EXPECT_EQ(req.folder, QStringLiteral("C:/daten/berichte"));
        EXPECT_EQ(req.defaultSuffix, QStringLiteral("bfr"));
        // Only a save asks before replacing, and only a save proposes the name.
        EXPECT_EQ(req.overwritePrompt, save);
        EXPECT_EQ(req.proposedName, save ? QStringLiteral("neu.bfr") : QString());
        // AllowMultiSelect is set in both passes but reaches only the open request, because a save
        // has one target.
        EXPECT_EQ(req.multiSelect, !save);
    }
}

TEST(ClsDialog, WithoutOwnerTheRequestNamesNone)
{
    TestPrompter prompts;
    prompts.answerFileDialog(std::nullopt);
    ClsDialog dlg{zarp::platform::Prompter::installed()};
    // 0 is the default owner and must pass through unchanged as "no owner".
    EXPECT_EQ(dlg.Ownerform(), 0);
    dlg.ShowOpen();
    EXPECT_EQ(prompts.lastFileRequest().owner, quintptr(0));
}
