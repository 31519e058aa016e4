// The FTP upload of exchange files against a real FTP server on 127.0.0.1
// that the test starts (pyftpdlib): the file arrives unchanged, only a
// successful upload tells the host, the password stays out of files and
// process arguments, and uploads never run side by side.
#include "maskctl/transfer/RivoAustausch.h"

#include "platform/registry/Installation.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/text/ResourceModule.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using zarp::mask::transfer::RivoAustausch;
using zarp::mask::transfer::RivoFtp;
using zarp::platform::Prompter;
using zarp::platform::PrompterScope;
using zarp::platform::ResourceModule::ResText;
using zarp::testing::TestPrompter;

namespace {

const QString kUser = QStringLiteral("hans");
// Quotes, a backslash, a blank and a colon: all must reach the server as they are.
const QString kPass = QStringLiteral("ge\"h\\eim 7:x");

// Polls done while running the event loop of this thread, because the end of an upload reaches the
// code through QProcess signals that are delivered there. Returns false if ms milliseconds pass
// first, so callers wrap it in ASSERT_TRUE.
bool waitFor(const std::function<bool()>& done, int ms = 30000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, because the last round of events may have met the condition just as the
    // time ran out.
    return done();
}

// Records every process start and checks that no other upload still runs.
struct RecordingStarter : RivoFtp::Starter {
    // One entry per start: the program first, then its arguments.
    QList<QStringList> calls;
    // A QPointer turns null when its QProcess is destroyed, so an ended upload can be asked about
    // later without a dangling pointer.
    QList<QPointer<QProcess>> processes;
    // Counts the running processes found at each start, so one start beside two running uploads
    // adds 2.
    int overlapping = 0;
    void start(QProcess& process, const QString& program, const QStringList& arguments) override
    {
        // Checked before the new process joins the list, so that it does not count itself.
        for (const auto& p : processes)
            if (p && p->state() != QProcess::NotRunning)
                ++overlapping;
        calls << (QStringList{program} + arguments);
        processes << &process;
        Starter::start(process, program, arguments);
    }
};

// Text 1931 up to its first %s, the fixed part of the failure message. What curl says in place of
// the %s varies, so the tests match this start.
QString failedPrefix() { return ResText(1931).section(QLatin1String("%s"), 0, 0); }

// Gives each test a server process with its own folder and a port picked at run time.
class RivoFtpTest : public zarp::testing::IsolatedTest {
protected:
    RivoFtpTest() : IsolatedTest(true) {}

    void SetUp() override
    {
        IsolatedTest::SetUp();
        // An exit code other than 0 skips the test, also when python3 itself cannot be started,
        // for which execute returns -2. The skip leaves SetUp at this point, with server still
        // null.
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")}) != 0)
            GTEST_SKIP() << "python3-pyftpdlib is not installed (scripts/setup.sh installs it); no FTP server to test against";
        // Home folder of the FTP account: the remote name /tmp/x is the file ftproot/tmp/x here.
        root = path(QStringLiteral("ftproot"));
        // The server's folder the files go to is the server's own.
        QDir().mkpath(root + QStringLiteral("/tmp"));
        // The server reads its password from standard input, so it is in
        // no argument list either.
        const QString script = QStringLiteral(
            "import sys\n"
            "from pyftpdlib.authorizers import DummyAuthorizer\n"
            "from pyftpdlib.handlers import FTPHandler\n"
            "from pyftpdlib.servers import FTPServer\n"
            "import logging\n"
            "logging.disable(logging.CRITICAL)\n"
            "pw = sys.stdin.readline().rstrip('\\n')\n"
            "a = DummyAuthorizer()\n"
            "a.add_user(sys.argv[1], pw, sys.argv[2], perm='elradfmwMT')\n"
            "FTPHandler.authorizer = a\n"
            "s = FTPServer(('127.0.0.1', 0), FTPHandler)\n"
            "print(s.address[1], flush=True)\n"
            "s.serve_forever()\n");
        server = std::make_unique<QProcess>();
        // The user and root become sys.argv[1] and sys.argv[2] of the script. It binds to port 0,
        // so the system picks a free port and no fixed one can be in use already.
        server->start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, kUser, root});
        ASSERT_TRUE(server->waitForStarted(10000));
        // The script waits in readline for this line and prints its port later, so the write has
        // to come before the wait below. It strips just the newline; the blank, quote and
        // backslash of the password stay.
        server->write(kPass.toUtf8() + "\n");
        // The port is printed once the socket is bound, so a line here also means that clients can
        // connect. If the script dies instead, its error output goes into the failure text.
        ASSERT_TRUE(server->waitForReadyRead(20000)) << server->readAllStandardError().toStdString();
        // toInt gives 0 for text that is no number, which the next check catches.
        port = server->readLine().trimmed().toInt();
        ASSERT_GT(port, 0);
    }

    void TearDown() override
    {
        // Null when SetUp skipped the test before it made the server.
        if (server) {
            // serve_forever does not return by itself, so the process is killed. Waiting for its
            // end keeps the QProcess from being destroyed while the server still runs.
            server->kill();
            server->waitForFinished(5000);
        }
        IsolatedTest::TearDown();
    }

    // A store with events logged in order and credentials for the server.
    struct Control {
        // The callbacks set in the constructor hold this, so a Control has to stay at its address
        // while the store can still call them.
        RivoAustausch store{zarp::platform::Prompter::installed()};
        QStringList log;
        RecordingStarter starter;
        // Takes another password for tests in which the login must fail; the user and the server
        // stay right, so the password is the sole cause.
        explicit Control(int port, const QString& pass = kPass)
        {
            // Each log entry is the event's name, a colon and the value. Tests split at the first
            // colon to get the value back.
            store.setEvents({[this](const QString& s) { log << QStringLiteral("SendData:") + s; },
                             [this](const QString& s) { log << QStringLiteral("SendFileName:") + s; },
                             [this](int16_t n) { log << QStringLiteral("VarKommand:%1").arg(n); }, {}, {}, {}});
            // Set before the first upload, so that the recorder sees each process start.
            store.ftp().setStarter(&starter);
            store.ftp().setServer(QStringLiteral("127.0.0.1:%1").arg(port));
            store.ftp().setUser(kUser);
            store.ftp().setPass(pass);
        }
    };

    QString localFile(const QString& name, const QByteArray& bytes)
    {
        const QString file = path(name);
        writeBytes(file, bytes);
        return file;
    }
    // remote starts with a slash, so joining the two texts gives a path below root.
    QString served(const QString& remote) const { return root + remote; }
    // Reads file through c: the upload fails with curl's own words after
    // text 1931, and nothing is raised or remembered.
    void expectUploadFails(Control& c, const QString& file)
    {
        TestPrompter prompter;
        PrompterScope scope(prompter);
        // Queued before the upload, because the message comes up on its own and must find its
        // answer waiting.
        prompter.answerMessage(Prompter::Ok, failedPrefix());
        ASSERT_TRUE(c.store.readTransferFile(file));
        ASSERT_TRUE(waitFor([&] { return !c.store.ftp().busy(); }));
        EXPECT_TRUE(prompter.allAnswered());
        ASSERT_FALSE(prompter.seen().isEmpty());
        // A longer text than the fixed part proves that something was filled in for the %s,
        // whatever the curl version calls the error.
        EXPECT_GT(prompter.seen().last().text.size(), failedPrefix().size()) << "curl's own words follow";
        EXPECT_TRUE(c.log.isEmpty()) << c.log.join(QLatin1Char('|')).toStdString();
        // A failed path must stay free for another try, as a remembered one would be refused.
        EXPECT_FALSE(c.store.wasTransferred(file));
    }

    QString root;
    int port = 0;
    std::unique_ptr<QProcess> server;
};

}  // namespace

TEST_F(RivoFtpTest, UploadArrivesUnchangedAndThenNamesItAndReportsDone)
{
    Control c(port);
    // The length 10 is given because the zero bytes would otherwise end the text early. The
    // literal is split after \xFE, since the a that follows would be read as one more hex digit.
    QByteArray bytes("\xFF\xFE" "a\0^\0\r\0\n\0", 10);
    bytes += QByteArray(70000, '\x5a');
    const QString file = localFile(QStringLiteral("mit blank.hxp"), bytes);

    ASSERT_TRUE(c.store.readTransferFile(file));
    EXPECT_TRUE(c.log.isEmpty()) << "nothing is reported before curl has ended";
    ASSERT_TRUE(waitFor([&] { return !c.store.ftp().busy(); }));
    ASSERT_EQ(c.log.size(), 2) << c.log.join(QLatin1Char('|')).toStdString();
    // section from field 1 on keeps all that follows the first colon, which is the remote name.
    const QString remote = c.log[0].section(QLatin1Char(':'), 1);
    EXPECT_TRUE(c.log[0].startsWith(QLatin1String("SendFileName:/tmp/hxmenue_")));
    EXPECT_EQ(c.log[1], QStringLiteral("VarKommand:1"));
    EXPECT_EQ(bytesOf(served(remote)), bytes);

    // A second try with the path just sent is turned down with text 1026 and false.
    TestPrompter prompter;
    PrompterScope scope(prompter);
    prompter.answerMessage(Prompter::Ok, ResText(1026));
    EXPECT_FALSE(c.store.readTransferFile(file));
}

TEST_F(RivoFtpTest, WrongPasswordShowsCurlsMessageAndRaisesNothing)
{
    Control c(port, QStringLiteral("falsch"));
    const QString file = localFile(QStringLiteral("w.hxp"), "x\r\n");
    expectUploadFails(c, file);
    // The refused login left no partial file behind.
    EXPECT_TRUE(QDir(root + QStringLiteral("/tmp")).isEmpty());

    // Not remembered: with the right password the same path goes up.
    c.store.ftp().setPass(kPass);
    ASSERT_TRUE(c.store.readTransferFile(file));
    ASSERT_TRUE(waitFor([&] { return !c.store.ftp().busy(); }));
    // The log was empty after the failure, so both entries, the name and the done report, belong
    // to the second try.
    EXPECT_EQ(c.log.size(), 2);
}

TEST_F(RivoFtpTest, TwoInstancesAndQueuedUploadsGetNamesOfTheirOwnAndNeverOverlap)
{
    Control first(port);
    Control second(port);
    // 3 MiB each, so that the first upload is likely still running when the next is asked for. The
    // letter put in front differs per file, so swapped contents would show.
    const QByteArray big(3 * 1024 * 1024, 'q');
    const QStringList files{localFile(QStringLiteral("a.hxp"), "A" + big), localFile(QStringLiteral("b.hxp"), "B" + big),
                            localFile(QStringLiteral("c.hxp"), "C" + big)};
    ASSERT_TRUE(first.store.readTransferFile(files[0]));
    ASSERT_TRUE(first.store.readTransferFile(files[1]));  // waits for the first
    // Another store with its own starter: it does not wait for the first, and its process is not
    // counted in first.starter.
    ASSERT_TRUE(second.store.readTransferFile(files[2]));
    {
        TestPrompter prompter;
        PrompterScope scope(prompter);
        prompter.answerMessage(Prompter::Ok, ResText(1026));
        EXPECT_FALSE(first.store.readTransferFile(files[1])) << "a waiting path counts as transferred";
    }
    ASSERT_TRUE(waitFor([&] { return !first.store.ftp().busy() && !second.store.ftp().busy(); }));
    EXPECT_EQ(first.starter.overlapping, 0);
    ASSERT_EQ(first.log.size(), 4);
    ASSERT_EQ(second.log.size(), 2);
    // A store reports the name and then the end of one upload before the next one starts, so the
    // two names of first are entries 0 and 2.
    const QStringList remotes{first.log[0].section(QLatin1Char(':'), 1), first.log[2].section(QLatin1Char(':'), 1),
                              second.log[0].section(QLatin1Char(':'), 1)};
    EXPECT_EQ(QSet<QString>(remotes.begin(), remotes.end()).size(), 3);
    // The remotes are listed in the order of files, which holds because a store sends its waiting
    // files in the order they were given.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bytesOf(served(remotes[i])), bytesOf(files[i])) << i;
}

TEST_F(RivoFtpTest, PasswordIsInNoFileAndInNoArgumentList)
{
    Control good(port);
    // Differs from the right password by one character at the end, so one search text finds either
    // of them. The two uploads cover both the successful and the failing way through the code.
    Control bad(port, kPass + QStringLiteral("!"));
    const QString file = localFile(QStringLiteral("p.hxp"), "p\r\n");
    TestPrompter prompter;
    PrompterScope scope(prompter);
    prompter.answerMessage(Prompter::Ok, failedPrefix());
    ASSERT_TRUE(good.store.readTransferFile(file));
    ASSERT_TRUE(bad.store.readTransferFile(file));
    ASSERT_TRUE(waitFor([&] { return !good.store.ftp().busy() && !bad.store.ftp().busy(); }));
    ASSERT_EQ(good.log.size(), 2);

    // One start each, so a refused login is not tried again.
    ASSERT_EQ(good.starter.calls.size(), 1);
    ASSERT_EQ(bad.starter.calls.size(), 1);
    for (const QStringList& call : good.starter.calls + bad.starter.calls) {
        EXPECT_EQ(call.first(), QStringLiteral("curl"));
        for (const QString& arg : call) {
            // This piece is part of both passwords.
            EXPECT_FALSE(arg.contains(QStringLiteral("h\\eim"))) << arg.toStdString();
            // The form user:password is how curl takes a login on its command line.
            EXPECT_FALSE(arg.contains(kUser + QLatin1Char(':'))) << arg.toStdString();
        }
    }
    const QStringList folders{zarp::platform::Installation::root(), zarp::platform::Installation::userDir()};
    const QByteArray utf8 = QByteArray("h\\eim");
    // The same five characters as UTF-16, two bytes each, hence 10. The bytes are copied within
    // this statement, while the temporary string still lives.
    const QByteArray utf16(reinterpret_cast<const char*>(QStringLiteral("h\\eim").utf16()), 10);
    int scanned = 0;
    for (const QString& folder : folders) {
        // An empty name would not point at the folder meant, and the scan would prove nothing.
        ASSERT_FALSE(folder.isEmpty());
        // Hidden files count too, since a settings file may start with a dot.
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const QByteArray content = bytesOf(f);
            ++scanned;
            EXPECT_FALSE(content.contains(utf8) || content.contains(utf16)) << f.toStdString();
        }
    }
    SUCCEED() << scanned << " files scanned";
}

TEST_F(RivoFtpTest, ControlCharactersInTheSettingsAreRefused)
{
    // One object goes through all the cases, so a refused value that was stored after all would
    // show in hasCredentials.
    RivoFtp ftp{zarp::platform::Prompter::installed()};
    const struct {
        const char* name;
        // A pointer to the setter under test, so that one loop can drive all three.
        bool (RivoFtp::*set)(const QString&);
        QString value;
    } cases[] = {
        {"CR in the server", &RivoFtp::setServer, QStringLiteral("h\rx")},
        {"LF in the user", &RivoFtp::setUser, QStringLiteral("u\nurl = file:///etc/passwd")},
        {"tab in the password", &RivoFtp::setPass, QStringLiteral("p\tq")},
        {"escape in the password", &RivoFtp::setPass, QStringLiteral("p\x1bq")},
        {"DEL in the user", &RivoFtp::setUser, QStringLiteral("u\x7f")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPrompter prompter;
        PrompterScope scope(prompter);
        prompter.answerMessage(Prompter::Ok, ResText(1933));
        EXPECT_FALSE((ftp.*c.set)(c.value));
        EXPECT_FALSE(ftp.hasCredentials());
    }
    // Printable characters pass, also the blank, the quote and the backslash. hasCredentials asks
    // for user and password alone: no server has been accepted by now.
    EXPECT_TRUE(ftp.setUser(QStringLiteral("u")));
    EXPECT_TRUE(ftp.setPass(QStringLiteral("p q\"\\")));
    EXPECT_TRUE(ftp.hasCredentials());
}

TEST_F(RivoFtpTest, UrlIsPlainFtpWithTheRemoteNameAbsolute)
{
    // The server setting is a host for plain FTP; no other protocol is
    // taken from it.
    const struct {
        const char* server;
        const char* url;
    } cases[] = {
        {"127.0.0.1:2121", "ftp://127.0.0.1:2121/%2Ftmp/hxmenue_5"},
        {"ftp://host/", "ftp://host/%2Ftmp/hxmenue_5"},
        {"ftps://host", "ftp://ftps://host/%2Ftmp/hxmenue_5"},
        {"", "ftp:///%2Ftmp/hxmenue_5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RivoFtp::uploadUrl(QString::fromLatin1(c.server), QStringLiteral("/tmp/hxmenue_5")), QLatin1String(c.url))
            << c.server;
}

TEST_F(RivoFtpTest, RemoteNamesAreNumbersThatDoNotRepeat)
{
    QSet<QString> names;
    const QRegularExpression form(QStringLiteral("^/tmp/hxmenue_[0-9]+$"));
    // 2000 names in quick succession would repeat if they hung on a coarse clock alone.
    for (int i = 0; i < 2000; ++i) {
        const QString n = RivoFtp::newRemoteName();
        EXPECT_TRUE(form.match(n).hasMatch()) << n.toStdString();
        names.insert(n);
    }
    EXPECT_EQ(names.size(), 2000);
}

TEST_F(RivoFtpTest, MissingUploadProgramShowsTheStartFailureAsItIsAndRaisesNothing)
{
    Control c(port);
    // An empty folder as the whole PATH, so that curl cannot be found.
    QDir().mkpath(path(QStringLiteral("nobin")));
    setEnv("PATH", path(QStringLiteral("nobin")));
    // The description the platform gives for this failed start.
    QProcess probe;
    // Must run after PATH is changed, so that it fails for the same reason as the upload. Taking
    // the text from here keeps the test free of the system's language.
    probe.start(QStringLiteral("curl"), {});
    ASSERT_FALSE(probe.waitForStarted());
    const QString description = probe.errorString();
    ASSERT_FALSE(description.isEmpty());

    TestPrompter prompter;
    PrompterScope scope(prompter);
    prompter.answerMessage(Prompter::Ok, description);
    c.store.readTransferFile(localFile(QStringLiteral("n.hxp"), "n\r\n"));
    // Covers a start failure reported at once as well as one that comes through the event loop.
    ASSERT_TRUE(waitFor([&] { return !c.store.ftp().busy(); }));
    EXPECT_TRUE(prompter.allAnswered());
    ASSERT_EQ(prompter.seen().size(), 1);
    EXPECT_EQ(prompter.seen()[0].text, description) << "the description alone, in no text of our own";
    EXPECT_TRUE(c.log.isEmpty());
    EXPECT_FALSE(c.store.wasTransferred(path(QStringLiteral("n.hxp"))));
}

TEST_F(RivoFtpTest, TheUploadMakesNoFolderOnTheServer)
{
    // A server without the folder refuses the put, and the upload failed:
    // the control makes no folder there.
    QDir(root + QStringLiteral("/tmp")).removeRecursively();
    Control c(port);
    expectUploadFails(c, localFile(QStringLiteral("f.hxp"), "f\r\n"));
    // An empty root proves that neither the folder nor a file was made.
    EXPECT_TRUE(QDir(root).isEmpty());
}
