/*
 * Checks two logs against real files in a test folder: the call log of ClsLogging, which writes
 * member calls as script lines, and the start log written by MessModule::Protokoll. The call log
 * takes its file name from the user registry store, so each test sets that value before
 * StartLogging. The start log takes its folder from LibraryPaths. Clock and locale are fixed in
 * SetUp, which makes time stamps and dated file names comparable as exact text.
 */
#include "FoundationTestEnv.h"

#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/MessModuleProtokoll.h"
#include "common/modTextFile.h"
#include "reportlib/foundation/CallLog.h"
#include "reportlib/foundation/LibraryPaths.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace zarp::foundation;
using zarp::platform::RegistryStore;
using zarp::platform::TextFile;

namespace {

const QString kLogKey = QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\HXZARP");

class ClsLoggingTest : public testenv::FoundationTest {
protected:
    void SetUp() override
    {
        FoundationTest::SetUp();
        // The default locale is process-wide and would otherwise come from the machine running the
        // tests.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // This instant reappears below as "12.12.2009 14:05:09" in the log header and as
        // "12-12-2009_14-05-09" in the dated file name.
        stopClock(QDateTime(QDate(2009, 12, 12), QTime(14, 5, 9)));
    }

    void configure(const QString& logFile) { ASSERT_TRUE(RegistryStore::user().setString(kLogKey, QStringLiteral("LogFile"), logFile)); }

    static QByteArray expected(const char* name)
    {
        // The reference files hold @VERSION@ in place of the version, so a version change does not
        // touch them. The emptiness check reports a missing file by name instead of leaving only a
        // puzzling mismatch.
        QByteArray bytes = bytesOf(QStringLiteral(ZARP_FOUNDATION_TESTDATA "/") + QLatin1String(name));
        EXPECT_FALSE(bytes.isEmpty()) << name;
        return bytes.replace("@VERSION@", ZARP_TEST_VERSION);
    }
};

using StartLogTest = ClsLoggingTest;

}  // namespace

TEST_F(ClsLoggingTest, WritesEachMemberCallAsAScriptLine)
{
    const QString file = path(QStringLiteral("call.log"));
    // Content from before the start; the comparison with the reference file covers the whole file
    // and so also settles what becomes of this line.
    writeBytes(file, "from an earlier start\r\n");
    configure(file);
    // The logger is shared library state, so it is replaced to keep an earlier test's file or
    // switch from leaking in.
    lib<CallLog>().Logger = ClsLogging();
    ClsLogging& log = callLog();
    log.StartLogging();
    ASSERT_TRUE(log.IsLogging());

    using Paren = ClsLogging::Paren;
    log.Sub(u"SetLanguage", {int32_t(1031)});
    log.Let(u"User", QStringLiteral("Müller"));
    log.Let(u"SetModernDesign", true);
    log.Sub(u"Clear");
    log.Func(u"DoWork");
    log.Func(u"LoadMessWerte", {QStringLiteral("C:\\berichte\\a.bfr")});
    log.Func(u"ErzeugeStr", {int32_t(3), QStringLiteral("MERK=1^x")}, Paren::Spaced);
    log.Sub(u"SendImportData", {QStringLiteral("ENDE")}, Paren::Spaced);
    log.Comment(QStringLiteral(".berichtstyp = \"vda\""));
    // 600 characters in runs of 250, 250 and 100: each run has its own letter, so a cut at the
    // wrong place shows in the output.
    log.LongArg(QStringLiteral("x = .TransData"), QString(250, u'a') + QString(250, u'b') + QString(100, u'c'), true);
    // A quote inside the argument has to be written so that the script line stays well formed.
    log.LongArg(QStringLiteral(".AddInst"), QStringLiteral("a\"b"), false);
    // An empty argument is tried in both modes, since splitting it yields no piece of text to
    // write.
    log.LongArg(QStringLiteral(".SetMerkSym ="), QString(), false);
    log.LongArg(QStringLiteral("x = .TransData"), QString(), true);

    EXPECT_EQ(bytesOf(file), expected("call_session.log"));
    // Only the owner may read and write the log. Qt reports the rights of the current user as
    // well, who is the owner here, hence the doubled flags.
    EXPECT_EQ(QFile::permissions(file), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    log.StopLogging();
    // A call after StopLogging must leave the file byte for byte as it was.
    log.Sub(u"Clear");
    EXPECT_EQ(bytesOf(file), expected("call_session.log"));
}

TEST_F(ClsLoggingTest, SplitsAtExactly250Characters)
{
    const QString file = path(QStringLiteral("call.log"));
    configure(file);
    ClsLogging log;
    log.StartLogging();
    // The lengths sit on the border: 250 fills one piece exactly, 251 leaves a single "z" over,
    // and the last call repeats 250 with the other flag value.
    log.AddSplitString(QString(250, u'x'), false);
    log.AddSplitString(QString(250, u'y') + u'z', false);
    log.AddSplitString(QString(250, u'w'), true);
    EXPECT_EQ(bytesOf(file), expected("call_split_edges.log"));
}

TEST_F(ClsLoggingTest, StaysOffWithoutAFileName)
{
    // "unset" is only a label for the case where the value is deleted; the empty text is stored as
    // an empty file name.
    for (const QString& value : {QString(), QStringLiteral("unset")}) {
        SCOPED_TRACE(value.toStdString());
        if (!value.isEmpty())
            RegistryStore::user().deleteValue(kLogKey, QStringLiteral("LogFile"));
        else
            configure(QString());
        ClsLogging log;
        log.StartLogging();
        log.AddLog(QStringLiteral(".Clear"));
        EXPECT_FALSE(log.IsLogging());
    }
    // The registry file is the only one in the folder, so neither the start nor AddLog created a
    // log.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("user.reg")});
}

TEST_F(ClsLoggingTest, SaveLogFileStartsANewDatedFileEachTime)
{
    const QString file = path(QStringLiteral("call.log"));
    writeBytes(file, "keep\r\n");
    configure(file);
    // A number, or a text holding one.
    ASSERT_TRUE(RegistryStore::user().setString(kLogKey, QStringLiteral("SaveLogFile"), QStringLiteral("1")));
    ClsLogging log;
    log.StartLogging();
    ASSERT_TRUE(log.IsLogging());
    const QString dated = path(QStringLiteral("call_12-12-2009_14-05-09.log"));
    // Canonical paths are compared because logFile() may spell the path differently from the test.
    EXPECT_EQ(QFileInfo(zarp::common::modTextFile::nativePath(log.logFile())).canonicalFilePath(), QFileInfo(dated).canonicalFilePath());
    EXPECT_EQ(TextFile::readLines(dated), QStringList{QStringLiteral("HxZarp " ZARP_TEST_VERSION " - 12.12.2009 14:05:09")});
    // The configured file only lends its name to the dated one and keeps its content.
    EXPECT_EQ(bytesOf(file), QByteArray("keep\r\n"));

    // A text that is no number ends the start quietly.
    ASSERT_TRUE(RegistryStore::user().setString(kLogKey, QStringLiteral("SaveLogFile"), QStringLiteral("ja")));
    ClsLogging other;
    other.StartLogging();
    EXPECT_FALSE(other.IsLogging());
    EXPECT_EQ(bytesOf(file), QByteArray("keep\r\n"));
}

TEST_F(ClsLoggingTest, AFailedLineSwitchesTheLogOffForGood)
{
    // The folder "nix" does not exist yet, so the first line of the start cannot be written.
    configure(path(QStringLiteral("nix/call.log")));
    ClsLogging log;
    log.StartLogging();
    EXPECT_FALSE(log.IsLogging());
    EXPECT_EQ(log.logFile(), QString());
    // Now the path would work. The log must still stay off, which shows that a failure is final
    // for this logger and not retried with each line.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("nix")));
    log.AddLog(QStringLiteral(".Clear"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("nix/call.log"))));
}

TEST_F(ClsLoggingTest, ALogNameThatIsNoFileOfOursTakesNoLine)
{
    // A pipe planted at the name in a shared folder: the start neither
    // waits for a reader nor writes; the log stays off.
    const QString pipe = path(QStringLiteral("call.log"));
    // Opening a pipe for writing normally blocks until somebody reads, so a plain open would hang
    // this test rather than fail it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    configure(pipe);
    ClsLogging log;
    log.StartLogging();
    EXPECT_FALSE(log.IsLogging());
    log.AddLog(QStringLiteral(".Clear"));
    EXPECT_EQ(log.logFile(), QString());
}

TEST_F(StartLogTest, TheTextOneStartsANewLogOthersAppend)
{
    lib<LibraryPaths>().LogPfad = dir.path() + u'/';
    const QString file = path(QStringLiteral("hxzarp.log"));
    writeBytes(file, "alt\r\n");
    // The second pass starts on the file the first one left, so "1" must also replace a log in the
    // other encoding.
    for (bool unicode : {false, true}) {
        SCOPED_TRACE(unicode);
        zarp::common::commonState().UnicodeDateien = unicode;
        {
            zarp::testing::TestPrompter prompter;
            // Only the text "1" brings up a message; the fake prompter's scope ends before the two
            // appending calls.
            prompter.answerMessage(zarp::platform::Prompter::Ok, QStringLiteral("hxzarp.log"));
            MessModule::Protokoll(QStringLiteral("1"), zarp::platform::Prompter::installed());
        }
        // "10" and "1.05" begin like "1" but must append, so the comparison has to be on the whole
        // text, neither a prefix nor a rounded number.
        MessModule::Protokoll(QStringLiteral("10"), zarp::platform::Prompter::installed());
        MessModule::Protokoll(QStringLiteral("1.05"), zarp::platform::Prompter::installed());
        EXPECT_EQ(TextFile::readLines(file), (QStringList{QStringLiteral("Startprotokoll HXZARP am 12:12:09 14:05:09"), QStringLiteral("HxZarp: 1"),
                                                          QStringLiteral("HxZarp: 10"), QStringLiteral("HxZarp: 1.05")}));
        // FF FE is the byte order mark of UTF-16 little endian; it must appear in Unicode mode and
        // be absent otherwise.
        EXPECT_EQ(bytesOf(file).startsWith("\xFF\xFE"), unicode);
    }
}

TEST_F(StartLogTest, WithoutALogFolderTheLogStaysInTheUsersFolder)
{
    MessModule::Protokoll(QStringLiteral("addZarp=x"), zarp::platform::Prompter::installed());
    EXPECT_EQ(TextFile::readLines(path(QStringLiteral("state/hxzarp.log"))), QStringList{QStringLiteral("HxZarp: addZarp=x")});
    // Nothing is lost loudly when the folder cannot be written.
    lib<LibraryPaths>().LogPfad = path(QStringLiteral("nix/"));
    // There is no result to compare: the call just has to return without raising an error, though
    // "nix/" does not exist.
    MessModule::Protokoll(QStringLiteral("weg"), zarp::platform::Prompter::installed());
}

TEST_F(StartLogTest, ASecondNamePlantedAtTheLogChangesNothing)
{
    // A hard link to somebody's file is a regular file, but not ours alone.
    lib<LibraryPaths>().LogPfad = dir.path() + u'/';
    const QString victim = path(QStringLiteral("fremd.txt"));
    writeBytes(victim, "fremd\n");
    // Both names now lead to the same file content, so an append through the log name would show
    // up in fremd.txt.
    ASSERT_EQ(::link(QFile::encodeName(victim).constData(), QFile::encodeName(path(QStringLiteral("hxzarp.log"))).constData()), 0);
    MessModule::Protokoll(QStringLiteral("addZarp=x"), zarp::platform::Prompter::installed());
    EXPECT_EQ(bytesOf(victim), QByteArray("fremd\n"));
}

TEST_F(StartLogTest, ALinkPlantedAtTheLogChangesNothing)
{
    lib<LibraryPaths>().LogPfad = dir.path() + u'/';
    const QString victim = path(QStringLiteral("fremd.txt"));
    writeBytes(victim, "fremd\n");
    // On Unix QFile::link makes a symbolic link, which an ordinary open would follow to the other
    // file.
    ASSERT_TRUE(QFile::link(victim, path(QStringLiteral("hxzarp.log"))));
    MessModule::Protokoll(QStringLiteral("addZarp=x"), zarp::platform::Prompter::installed());
    EXPECT_EQ(bytesOf(victim), QByteArray("fremd\n"));
    // The link must still be there, so the refused line neither wrote through it nor replaced it.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("hxzarp.log"))).symLinkTarget(), victim);
    // A new start log replaces the link itself, never the file it names.
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(zarp::platform::Prompter::Ok, QStringLiteral("hxzarp.log"));
        MessModule::Protokoll(QStringLiteral("1"), zarp::platform::Prompter::installed());
    }
    EXPECT_EQ(bytesOf(victim), QByteArray("fremd\n"));
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("hxzarp.log"))).isSymLink());
    MessModule::Protokoll(QStringLiteral("10"), zarp::platform::Prompter::installed());
    // Index 2 is the third line, after the start header and "HxZarp: 1"; value_or turns an
    // unreadable file into a failed comparison.
    EXPECT_EQ(TextFile::readLines(path(QStringLiteral("hxzarp.log"))).value_or(QStringList()).value(2), QStringLiteral("HxZarp: 10"));
    EXPECT_EQ(bytesOf(victim), QByteArray("fremd\n"));
}
