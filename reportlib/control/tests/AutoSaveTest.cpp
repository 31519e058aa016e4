/*
 * Drives the control's auto-save by calling its timer handler directly: the hundredth counted tick
 * writes the open report to a file named after the report type, and a later start or an explicit
 * restore offers that file, renames it or leaves it alone. The fixture supplies a fixed clock, a
 * started control and the auto-save folder; a test that needs content to save opens the example
 * report itself. Files planted with AtomicFile play what an earlier run or another program left
 * behind. The later tests cover a kill in mid-write, an unwritable folder and two controls sharing
 * one file.
 */
#include "ControlTestEnv.h"

#include "platform/testsupport/TestPrompter.h"
#include "platform/text/AtomicFile.h"
#include "reportlib/control/AutoSaveFiles.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "common/SystemClock.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/control/values/AutoSave.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using zarp::testing::TestPrompter;

namespace {

class ControlAutoSave : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;
    QString folder;

    void SetUp() override
    {
        ControlTest::SetUp();
        // Fixed so that names and entries can be compared literally: 5 March 2026, 09:07:02
        // becomes 05.03.26^09:07:02 in the report's history (day first), but _030526_0907 in a
        // kept file's name (month first, no seconds).
        common::SystemClock::setForTesting([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2)); });
        c = makeControl();
        desktopStart(*c);
        folder = AutoSaveFiles::folder();
        // The tests write and delete files in this folder, so it must lie below the test's own
        // directory; if it doesn't, the failure here keeps the test body from running.
        ASSERT_TRUE(folder.startsWith(dir.path()));
    }
    void TearDown() override
    {
        // The control goes first, while the fixed clock and the base fixture's environment still
        // stand.
        c.reset();
        common::SystemClock::setForTesting({});
        ControlTest::TearDown();
    }
    // A failed ASSERT in here only leaves this helper; the calling test carries on.
    void openExample()
    {
        c->AddInst(QStringLiteral("^1^10^"));
        c->DoWork();
        ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
    }
    // No event loop and no real time are involved, so a test can stop exactly one tick short of a
    // save.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            c->autoSave().Timer1_Timer();
    }
    // Writes the open report through SendMessWerte, as the reference an auto-save is compared with
    // byte for byte.
    QString sent()
    {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("sent.bfr"));
        c->SendMessWerte(path);
        return path;
    }
};

}  // namespace

TEST_F(ControlAutoSave, HundredTicksWriteTheReportAsSendMessWerteDoes)
{
    openExample();
    const QString file = c->autoSave().AutoSaveFile();
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("autosave.vda25"));
    EXPECT_TRUE(file.startsWith(foundation::lib<foundation::LibraryPaths>().LogPfad));
    // One tick short: nothing may be on disk until the hundredth.
    ticks(99);
    EXPECT_FALSE(QFile::exists(file));
    ticks(1);
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(readAll(file), readAll(sent()));
    EXPECT_EQ(c->autoSave().ticks(), 0);
}

TEST_F(ControlAutoSave, TicksDuringAWaitDoNotCountAndALockedHundredthTickStartsAgain)
{
    openExample();
    const QString file = c->autoSave().AutoSaveFile();
    c->m_bSync = true;
    // More than a hundred on purpose: if these ticks counted, a save would have happened and 50
    // would be left on the counter.
    ticks(150);
    EXPECT_EQ(c->autoSave().ticks(), 0);
    c->m_bSync = false;
    ticks(99);
    // Locked with 99 ticks counted, so the next tick is the one that would save. It must drop the
    // count to 0 instead of holding it at 99 until the lock is gone.
    c->SetEditLock(true);
    ticks(1);
    EXPECT_EQ(c->autoSave().ticks(), 0);
    EXPECT_FALSE(QFile::exists(file));
    c->SetEditLock(false);
    ticks(100);
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(ControlAutoSave, AKillDuringAnAutoSaveLeavesThePreviousFileWhole)
{
    openExample();
    const QString file = c->autoSave().AutoSaveFile();
    ticks(100);
    const QByteArray before = readAll(file);
    ASSERT_FALSE(before.isEmpty());
    // Makes the second save differ from the first; otherwise the final comparison would hold even
    // if the file had been replaced.
    c->bericht()->setProps(QStringLiteral("changed^by^"));

    // The child gets its own copy of the control and the changed report, so the replaced rename
    // function and the kill don't touch the test process.
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        // The writer dies with the new content written but not yet in place.
        platform::AtomicFile::setRenameFunctionForTesting([](const char*, const char*) -> int {
            ::kill(::getpid(), SIGKILL);
            return -1;
        });
        // If the save never reaches the rename, the loop ends and the child exits with 0, which
        // the parent's WIFSIGNALED check reports as a failure.
        for (int i = 0; i < 100; ++i)
            c->autoSave().Timer1_Timer();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(readAll(file), before);
}

TEST_F(ControlAutoSave, TheRestoreQuestionLoadsTheFileOnYes)
{
    openExample();
    ticks(100);
    const QString file = c->autoSave().AutoSaveFile();
    const QString id = c->bericht()->Id();
    c->Clear();
    c->setBerichtstyp(QStringLiteral("vda25"));  // a new report of the same type
    events.clear();
    TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Yes, QStringLiteral("clipboard"));
    c->DoWork();
    EXPECT_TRUE(events.contains(QStringLiteral("VarCommand(205, )")));
    ASSERT_NE(c->bericht(), nullptr);
    // The Id was taken before Clear, so a match shows that the saved report was loaded and not the
    // fresh one kept.
    EXPECT_EQ(c->bericht()->Id(), id);
    auto& hist = c->bericht()->hist();
    // History items count from 1, so the item at Count() is the newest one, added by the restore.
    EXPECT_TRUE(hist.HistItem(hist.Count()).startsWith(QStringLiteral("11^05.03.26^09:07:02^")));
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("setChangeMode(true)")));
    // Kept under a new name, never offered again.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QDir(folder).entryList().filter(QStringLiteral("_030526_0907")).size() == 1);
}

TEST_F(ControlAutoSave, NoOrTheHostsReleaseOnlyRenamesTheFile)
{
    for (const bool released : {false, true}) {
        SCOPED_TRACE(released);
        controlState().AutoSaveFreigabe = released;
        const QString file = folder + QStringLiteral("autosave.vda25");
        ASSERT_TRUE(platform::AtomicFile::write(file, "TYP=VDA25\r\n"));
        c->setBerichtstyp(QStringLiteral("vda25"));
        events.clear();
        TestPrompter prompter;
        // An answer is queued only for the round that asks; with the release set, the file is
        // renamed without a question.
        if (!released)
            prompter.answerMessage(platform::Prompter::No, QStringLiteral("clipboard"));
        EXPECT_TRUE(c->autoSave().RestoreAutoSave());
        EXPECT_FALSE(events.contains(QStringLiteral("VarCommand(205, )")));
        EXPECT_FALSE(QFile::exists(file));
        // The clock is fixed, so both rounds would produce the same kept name; the folder is
        // emptied for the next one.
        for (const QString& kept : QDir(folder).entryList({QStringLiteral("autosave.vda25_*")}))
            QFile::remove(folder + kept);
    }
}

TEST_F(ControlAutoSave, OnlyTheFileOfTheTypeItselfIsOffered)
{
    c->setBerichtstyp(QStringLiteral("vda25"));
    // Another type's file, and names the type's own file never has.
    for (const char* other : {"autosave.vda25eng", "autosave.vda25.111", "autosave.vda25_kvogt_030426_0815"})
        ASSERT_TRUE(platform::AtomicFile::write(folder + QString::fromLatin1(other), "TYP=VDA25\r\n"));
    TestPrompter prompter;
    // Having nothing to offer also counts as success.
    EXPECT_TRUE(c->autoSave().RestoreAutoSave());
    EXPECT_TRUE(prompter.seen().isEmpty());
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("autosave.*")}).size(), 3);
}

TEST_F(ControlAutoSave, FileNamesComeFromCheckedKeysAndKeepTheUserAsWritten)
{
    EXPECT_EQ(AutoSaveFiles::fileName(QStringLiteral("VDA25")), QStringLiteral("autosave.vda25"));
    // A key that could lead out of the folder yields no name at all.
    EXPECT_TRUE(AutoSaveFiles::fileName(QStringLiteral("../etc")).isEmpty());
    // Only the slash is replaced, since it would split the path; spaces, dots, umlauts and the
    // backslash stay. An empty user leaves two underscores in a row: /t/autosave.a__030526_0907.
    const struct {
        const char* user;
        const char* kept;
    } cases[] = {
        {"kvogt", "kvogt"},
        {"K. Vogt (QS)", "K. Vogt (QS)"},
        {"Jörg.Maß", "Jörg.Maß"},
        {"DOMAIN\\kvogt", "DOMAIN\\kvogt"},
        {"an/na", "an-na"},
        {"..", ".."},
        {"", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.user);
        EXPECT_EQ(AutoSaveFiles::keptName(QStringLiteral("/t/autosave.a"), QString::fromUtf8(k.user), QDateTime(QDate(2026, 3, 5), QTime(9, 7))),
                  QStringLiteral("/t/autosave.a_") + QString::fromUtf8(k.kept) + QStringLiteral("_030526_0907"));
    }
}

TEST_F(ControlAutoSave, ARestoreKeepsTheFileUnderTheUserNameAsWritten)
{
    const QString file = folder + QStringLiteral("autosave.vda25");
    ASSERT_TRUE(platform::AtomicFile::write(file, "TYP=VDA25\r\n"));
    c->setBerichtstyp(QStringLiteral("vda25"));
    c->bericht()->setUser(QStringLiteral("K. Vogt (QS)"));
    // With the release set no question comes up, so this test needs no prompter.
    controlState().AutoSaveFreigabe = true;
    EXPECT_TRUE(c->autoSave().RestoreAutoSave());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(file + QStringLiteral("_K. Vogt (QS)_030526_0907")));
}

TEST_F(ControlAutoSave, AnUnwritableTemporaryFolderOnlyMakesTheAutoSaveFail)
{
    openExample();
    // A folder below a plain file: nobody can create or write it.
    const QString blocked = path(QStringLiteral("plain"));
    ASSERT_TRUE(platform::AtomicFile::write(blocked, "x"));
    // Changed after the report is open: AutoSaveFile follows the new path, while the fixture's
    // folder still names the old one, which is checked at the end.
    foundation::lib<foundation::LibraryPaths>().LogPfad = blocked + QStringLiteral("/tmp/");
    const QString file = c->autoSave().AutoSaveFile();
    EXPECT_EQ(file, blocked + QStringLiteral("/tmp/autosave.vda25"));
    // Hidden entries are included so that a leftover temporary file would show up too.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_NO_THROW(ticks(100));
    EXPECT_EQ(c->autoSave().ticks(), 0);
    EXPECT_FALSE(QFile::exists(file));
    // Nothing went to another folder instead.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("autosave.*")}).isEmpty());
}

TEST_F(ControlAutoSave, AClosingReportDeletesTheFileOnlyWhileItHoldsItsOwnReport)
{
    // Two programs on reports of one type share one auto-save file; the
    // second started before the first wrote it.
    auto other = makeControl();
    desktopStart(*other);
    other->AddInst(QStringLiteral("^1^10^"));
    other->DoWork();
    ASSERT_TRUE(testenv::loadAsTheDesktop(*other, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
    // Both controls load the same example; this text makes their files differ and later tells who
    // wrote the shared one.
    other->bericht()->setProps(QStringLiteral("other^report^"));
    openExample();
    const QString file = c->autoSave().AutoSaveFile();
    ASSERT_EQ(other->autoSave().AutoSaveFile(), file);

    struct Case {
        const char* name;
        // Runs between the control's own save and its closing.
        std::function<void()> afterOwnSave;
        bool deleted;
    };
    const Case cases[] = {
        {"nobody wrote after it", [] {}, true},
        {"the other control saved its report", [&] {
             for (int i = 0; i < 100; ++i)
                 other->autoSave().Timer1_Timer();
         },
         false},
        {"another program saved its report", [&] { ASSERT_TRUE(platform::AtomicFile::write(file, "TYP=VDA25\r\nANL=1\r\n")); }, false},
        {"the file is gone", [&] { QFile::remove(file); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QFile::remove(file);
        ticks(100);
        ASSERT_TRUE(QFile::exists(file));
        k.afterOwnSave();
        // Empty when the file is gone, which the check below relies on: the file must exist
        // afterwards only if it wasn't due for deletion and held something. In the last case
        // nothing is held, so no file is expected although deleted is false.
        const QByteArray held = readAll(file);
        c->autoSave().stop();
        c->autoSave().removeFiles();
        EXPECT_EQ(QFile::exists(file), !k.deleted && !held.isEmpty());
        if (!k.deleted)
            EXPECT_EQ(readAll(file), held);
    }
    // Closed through the mask's end: the file the other control wrote
    // stays for it, and goes when that control closes its own report.
    com::Args none;
    QFile::remove(file);
    // This control saves first and the other overwrites the file, so at its close the file no
    // longer holds its own report.
    ticks(100);
    for (int i = 0; i < 100; ++i)
        other->autoSave().Timer1_Timer();
    c->maskEvent(QStringLiteral("ende"), none);
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(readAll(file).contains("other^report^"));
    other->maskEvent(QStringLiteral("ende"), none);
    EXPECT_FALSE(QFile::exists(file));
}
