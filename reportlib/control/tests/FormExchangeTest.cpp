/*
 * Drives the control's exchange of form files line by line through SendFileStr and checks the
 * files on disk, the messages shown and the events the host hears. A fetch sends host and port,
 * HTTP_START, the HTTP_FILE lines and HTTP_ENDE; it ends with MessEnd and ende, and a failed one
 * normally puts VarCommand(299, ) in front. A push sends UPDATE, then FILE with DATA lines or
 * AFILE with LINE lines and ENDE, then CLOSE. One fixture makes the control directly, the other by
 * ProgID on an installation laid out in a temporary folder. Both collect events in a list that a
 * test clears between steps.
 */
#include "ControlTestEnv.h"

#include "platform/com/ClassFactory.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/text/AtomicFile.h"
#include "reportlib/control/tests/HostedLibrary.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/model/FormServerExchange.h"
#include "reportlib/model/tests/LocalFormServer.h"
#include "reportlib/control/exchange/FormServerPanel.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <string_view>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using zarp::testing::TestPrompter;

namespace {

using FormServer = zarp::model::testenv::LocalFormServer;

/// Serves one large file for every path on 127.0.0.1 without ever holding
/// it: the next chunk goes out only when the one before has left, so what
/// the client received can never exceed `sent` (plus the kernel's buffers).
class StreamingServer {
public:
    // Length of the body in bytes. Set it, announceSize and trickleMs before the request arrives,
    // because the header and pump() read them from then on. Left at 0, the answer is a header with
    // an empty body.
    qint64 size = 0;
    bool announceSize = true;  ///< send a Content-Length
    /// Milliseconds between single bytes, for a server that trickles (0: as fast as it goes).
    int trickleMs = 0;
    // Counts what was handed to the socket, not what the client read. In trickle mode a byte
    // counts as soon as its timer is set, so the value can be one ahead of what was written.
    qint64 sent = 0;
    /// Called after each chunk with the bytes sent so far.
    std::function<void()> onChunk;

    // The server has no thread of its own: its sockets are served by the event loop of the test's
    // thread, which runs while SendFileStr waits for the transfer. The server must therefore
    // outlive the call that uses it.
    StreamingServer()
    {
        // Port 0 lets the system pick a free port, so that tests running side by side do not
        // collide. hostPort() reads the chosen number back.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request can arrive in several pieces, so the bytes are gathered until the
                    // blank line that ends an HTTP header. What the request asks for is not looked
                    // at.
                    m_request += socket->readAll();
                    if (!m_request.contains("\r\n\r\n") || m_started)
                        return;
                    // One answer per server object: the flag and the gathered request belong to
                    // the server and not to the connection, so a second request would get no
                    // reply. A test that transfers twice needs a second server.
                    m_started = true;
                    QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
                    // Without a Content-Length the closing of the connection marks the end of the
                    // body, so the client cannot tell the size before it has read that far.
                    if (announceSize)
                        head += "Content-Length: " + QByteArray::number(size) + "\r\n";
                    socket->write(head + "\r\n");
                    // Connected before the first pump() call, because the header just written may
                    // still be waiting in the socket. In that case pump() returns at once, and
                    // this signal starts the body when the header has left.
                    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { pump(socket); });
                    pump(socket);
                });
                // Deleting the socket also drops a trickle timer that is still waiting, since the
                // timer has the socket as its context object.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString hostPort() const { return QStringLiteral("HTTP_HOST_PORT=127.0.0.1^") + QString::number(m_server.serverPort()); }

private:
    static constexpr qint64 kChunk = 64 * 1024;
    // Sends the next piece of the body and then returns; bytesWritten calls it again when that
    // piece has left, which makes the loop. The check of bytesToWrite keeps at most one piece in
    // the socket, and a closed connection ends the loop because nothing is written any more.
    void pump(QTcpSocket* socket)
    {
        if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() > 0)
            return;
        if (sent >= size) {
            socket->disconnectFromHost();
            return;
        }
        // The timer writes one byte, whose bytesWritten leads back here and sets the next timer.
        // The state is checked again inside the timer, because the client may have hung up during
        // the wait.
        if (trickleMs > 0) {
            QTimer::singleShot(trickleMs, socket, [socket] {
                if (socket->state() == QAbstractSocket::ConnectedState)
                    socket->write("z", 1);
            });
            ++sent;
            return;
        }
        // The last chunk is cut to what remains: with a size of 100000 the first chunk has 65536
        // bytes and the second 34464, after which sent equals size and the next call disconnects.
        const qint64 n = std::min(kChunk, size - sent);
        socket->write(QByteArray(n, 'z'));
        sent += n;
        if (onChunk)
            onChunk();
    }

    QTcpServer m_server;
    QByteArray m_request;
    bool m_started = false;
};

// Runs the exchange on a control made in the test's own process, against a form server that
// answers from the map files and lists what it was asked for in requests. Files land below
// DatenPfad, where the server's data folder becomes daten and its pcx folder vorlagen.
class FormExchange : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;
    FormServer server;

    void SetUp() override
    {
        ControlTest::SetUp();
        c = makeControl();
        // Making the control may raise events of its own; the lists the tests compare start after
        // it.
        events.clear();
    }
    void TearDown() override
    {
        c.reset();
        ControlTest::TearDown();
    }
    // The two parts are joined without a separator, so rel has no leading slash and DatenPfad has
    // to end in one.
    QString dataFile(const QString& rel) const { return foundation::lib<foundation::LibraryPaths>().DatenPfad + rel; }
    // A file that cannot be opened gives the text "<missing>", so that a comparison tells an
    // absent file from an empty one.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    /// Temporary files a transfer left behind in folder.
    static QStringList temporaryFiles(const QString& folder)
    {
        // Hidden files are listed too, because the temporary name of a hidden target would begin
        // with a dot. A folder that does not exist gives an empty list as well, so the result
        // means something only where the folder is there.
        return QDir(folder).entryList({QStringLiteral("*.zarp-tmp.*")}, QDir::Files | QDir::Hidden);
    }
    // Makes the folders on the way first. A failed open ends this helper but not the calling test,
    // since an ASSERT returns only from the function it stands in.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // One whole fetch from the fixture's server. When the last line returns, the transfer has
    // succeeded or failed and its events have been raised, so the caller can check files and
    // events at once without waiting.
    void transfer(const QStringList& serverPaths)
    {
        c->SendFileStr(server.hostPort());
        c->SendFileStr(QStringLiteral("HTTP_START"));
        for (const QString& p : serverPaths)
            c->SendFileStr(QStringLiteral("HTTP_FILE=") + p);
        c->SendFileStr(QStringLiteral("HTTP_ENDE"));
    }
};

}  // namespace

TEST_F(FormExchange, FetchesFromTheCustomerFolderElseTheInstallFolderAndKeepsTheBytes)
{
    ASSERT_FALSE(foundation::lib<foundation::LibraryPaths>().DatenPfad.isEmpty());
    // All 256 byte values, among them NUL, CR and LF. A transfer that handled the picture as text
    // would change or cut it, and the comparison with the stored file would fail.
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary.append(char(i));
    server.files[QStringLiteral("/zrp_kunde/typ1.zrp")] = "TYP=typ1\r\nkunde\r\n";
    server.files[QStringLiteral("/zrp_install/typ1.zrp")] = "TYP=typ1\r\ninstall\r\n";
    server.files[QStringLiteral("/zrp_install/typ1.svg")] = binary;
    // An answer whose body begins with "error" is a failed request, even
    // with status 200: the install folder is asked next.
    server.files[QStringLiteral("/zrp_kunde/fehler.txt")] = "error codes of the gauge list\r\n";
    server.files[QStringLiteral("/zrp_install/fehler.txt")] = "codes of the gauge list\r\n";
    transfer({QStringLiteral("/data/typ1.zrp"), QStringLiteral("/pcx/typ1.svg"),
              QStringLiteral("/data/fehler.txt")});

    EXPECT_EQ(read(dataFile(QStringLiteral("daten/typ1.zrp"))), QByteArray("TYP=typ1\r\nkunde\r\n"));
    EXPECT_EQ(read(dataFile(QStringLiteral("vorlagen/typ1.svg"))), binary);
    EXPECT_EQ(read(dataFile(QStringLiteral("daten/fehler.txt"))), QByteArray("codes of the gauge list\r\n"));
    // Only the file's name goes into the request, behind the folder of the server. typ1.zrp is
    // found in the customer folder and needs one request; typ1.svg is missing there and fehler.txt
    // is answered with an error body, so both are asked for a second time in the install folder.
    // That makes five requests for three files.
    EXPECT_EQ(server.requests, (QStringList{QStringLiteral("/zrp_kunde/typ1.zrp"), QStringLiteral("/zrp_kunde/typ1.svg"),
                                            QStringLiteral("/zrp_install/typ1.svg"), QStringLiteral("/zrp_kunde/fehler.txt"),
                                            QStringLiteral("/zrp_install/fehler.txt")}));
    EXPECT_EQ(events, (QStringList{QStringLiteral("MessEnd()"), QStringLiteral("ende()")}));
    // After a success the panel closes by itself; after a failure it stays until the host sends
    // CLOSE.
    EXPECT_FALSE(c->formServer().shown());
    EXPECT_TRUE(temporaryFiles(dataFile(QStringLiteral("daten"))).isEmpty());
}

// When both folders fail, two messages follow each other: the answer of the last request with its
// address, then the transmission error. The text shown is the one from the install folder, because
// that was asked last. The local file must still have its old content, so nothing may touch it
// before a good answer is complete.
TEST_F(FormExchange, AnErrorBodyInBothFoldersFailsTheTransferAndShowsTheAnswer)
{
    write(dataFile(QStringLiteral("daten/typ1.zrp")), "old");
    server.files[QStringLiteral("/zrp_kunde/typ1.zrp")] = "error: no such type";
    server.files[QStringLiteral("/zrp_install/typ1.zrp")] = "error: no such type either";
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("error: no such type either --> http://127.0.0.1:"));
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Error: 0= in the directory"));
        transfer({QStringLiteral("/data/typ1.zrp")});
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_TRUE(prompter.seen()[0].text.endsWith(QStringLiteral("/zrp_install/typ1.zrp")));
    }
    EXPECT_EQ(read(dataFile(QStringLiteral("daten/typ1.zrp"))), QByteArray("old"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("VarCommand(299, )"), QStringLiteral("MessEnd()"), QStringLiteral("ende()")}));
    EXPECT_TRUE(temporaryFiles(dataFile(QStringLiteral("daten"))).isEmpty());
}

TEST_F(FormExchange, AFileThatTricklesIsRefusedWhenItsTimeIsUp)
{
    // A byte every tenth of a second keeps the line alive for ever; the
    // file's deadline ends it.
    model::FormServerExchange::setFileSecondsForTesting(1);
    // The folder is made so that the later look for temporary files searches a folder that exists.
    // An absent one would list as empty and prove nothing.
    ASSERT_TRUE(QDir().mkpath(dataFile(QStringLiteral("daten"))));
    StreamingServer stream;
    // At a byte every 100 ms the 1000 bytes would take about 100 seconds, against a limit of one.
    // About ten bytes can arrive before the deadline, so the transfer ends in the middle of the
    // body.
    stream.size = 1000;
    stream.trickleMs = 100;
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("/data/typ1.zrp did not arrive within 1 seconds"));
        c->SendFileStr(stream.hostPort());
        c->SendFileStr(QStringLiteral("HTTP_START"));
        c->SendFileStr(QStringLiteral("HTTP_FILE=/data/typ1.zrp"));
        c->SendFileStr(QStringLiteral("HTTP_ENDE"));
        EXPECT_TRUE(prompter.allAnswered());
    }
    // The limit belongs to the class and not to this control, so it is set back here; otherwise
    // the one second would also apply to later tests.
    model::FormServerExchange::setFileSecondsForTesting(0);
    EXPECT_EQ(events, (QStringList{QStringLiteral("VarCommand(299, )"), QStringLiteral("MessEnd()"), QStringLiteral("ende()")}));
    EXPECT_FALSE(QFile::exists(dataFile(QStringLiteral("daten/typ1.zrp"))));
    EXPECT_TRUE(temporaryFiles(dataFile(QStringLiteral("daten"))).isEmpty());
    // More than one byte means that the deadline struck while data was still flowing, not that the
    // connection failed at the start. The upper bound shows that the client gave up before the
    // end.
    EXPECT_GT(stream.sent, 1);
    EXPECT_LT(stream.sent, stream.size);
}

// A transfer of several files is not all or nothing. Each file is put in place as it arrives, the
// first failure ends the run, and what was stored before it stays.
TEST_F(FormExchange, AFailedThirdFileKeepsTheFilesStoredBeforeIt)
{
    QStringList paths;
    for (int i = 1; i <= 5; ++i) {
        const QString name = QStringLiteral("form%1.frm").arg(i);
        // Each file starts with an old content that carries its name, so the final check can tell
        // replaced files from untouched ones. form3.frm is left out of both server folders and
        // gets a 404 from each.
        write(dataFile(QStringLiteral("daten/") + name), "old " + name.toLatin1());
        if (i != 3)
            server.files[QStringLiteral("/zrp_install/") + name] = "new " + name.toLatin1();
        paths << QStringLiteral("/data/") + name;
    }
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("error 404 --> http://127.0.0.1:"));
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Error: 0= in the directory"));
        transfer(paths);
        ASSERT_EQ(prompter.seen().size(), 2);
        EXPECT_TRUE(prompter.seen()[0].text.endsWith(QStringLiteral("/zrp_install/form3.frm")));
    }
    for (int i = 1; i <= 5; ++i) {
        const QByteArray name = QStringLiteral("form%1.frm").arg(i).toLatin1();
        // Files 1 and 2 came before the failure and are new. File 3 failed, and 4 and 5 were never
        // fetched although the server has them, so these three keep the old content.
        EXPECT_EQ(read(dataFile(QStringLiteral("daten/") + QString::fromLatin1(name))), (i < 3 ? "new " : "old ") + name);
    }
    EXPECT_EQ(server.requests.filter(QStringLiteral("form4")), QStringList{}) << "nothing after the failure is asked for";
    EXPECT_EQ(events, (QStringList{QStringLiteral("VarCommand(299, )"), QStringLiteral("MessEnd()"), QStringLiteral("ende()")}));
    EXPECT_TRUE(temporaryFiles(dataFile(QStringLiteral("daten"))).isEmpty());
    // The panel stays until the host closes it.
    EXPECT_TRUE(c->formServer().shown());
    c->SendFileStr(QStringLiteral("CLOSE"));
    EXPECT_FALSE(c->formServer().shown());
}

TEST_F(FormExchange, TargetsOutsideTheDataFolderAreRefused)
{
    // The server does hold the file, so a fetch that got past the check would succeed. The empty
    // request list at the end shows that the path is refused before the server is asked.
    server.files[QStringLiteral("/zrp_kunde/evil.txt")] = "x";
    const QString outside = QFileInfo(foundation::lib<foundation::LibraryPaths>().DatenPfad + QStringLiteral("../evil.txt")).absoluteFilePath();
    // Both paths lead to the same place. The first goes from daten up to the data folder and one
    // step further, the second leaves the data folder directly; either would end at evil.txt
    // beside the data folder.
    for (const QString& bad : {QStringLiteral("/data/../../evil.txt"), QStringLiteral("/../evil.txt")}) {
        SCOPED_TRACE(bad.toStdString());
        events.clear();
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("does not lie in a report-type folder"));
        transfer({bad});
        EXPECT_EQ(events, (QStringList{QStringLiteral("VarCommand(299, )"), QStringLiteral("MessEnd()"), QStringLiteral("ende()")}));
    }
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_TRUE(server.requests.isEmpty());

    // The push form is confined the same way.
    TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("does not lie in a report-type folder"));
    c->SendFileStr(QStringLiteral("FILE /../evil.bin"));
    // The refused FILE line has opened nothing, so this data has no file to go to.
    c->SendFileStr(QStringLiteral("DATA 0aFF"));
    EXPECT_FALSE(QFile::exists(QFileInfo(foundation::lib<foundation::LibraryPaths>().DatenPfad + QStringLiteral("../evil.bin")).absoluteFilePath()));
}

// The steps share one control and run in order, so they also show that a failure leaves nothing
// behind that spoils the next step: the empty transfer succeeds after two failures.
TEST_F(FormExchange, ProtocolEdgesOfTheHttpLines)
{
    {
        // Host without a port: the end fails at once, with the message only.
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Error: 0="));
        c->SendFileStr(QStringLiteral("HTTP_HOST_PORT=127.0.0.1"));
        c->SendFileStr(QStringLiteral("HTTP_ENDE"));
        EXPECT_TRUE(events.isEmpty());
    }
    {
        // A file before any start fails and, being part of a transfer, tells the host.
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Transmission error: HTTP_FILE=/data/x"));
        c->SendFileStr(QStringLiteral("HTTP_FILE=/data/x"));
        EXPECT_EQ(events, (QStringList{QStringLiteral("VarCommand(299, )"), QStringLiteral("MessEnd()"), QStringLiteral("ende()")}));
    }
    events.clear();
    transfer({});  // nothing listed: a successful, empty transfer
    EXPECT_EQ(events, (QStringList{QStringLiteral("MessEnd()"), QStringLiteral("ende()")}));
    events.clear();
    c->SendFileStr(QStringLiteral("http_ende"));  // keywords are case-sensitive
    EXPECT_TRUE(events.isEmpty());
}

// The push form: the host sends the content itself and no server is involved. The files go through
// the same folder mapping as fetched ones, and the host hears no event, since it knows when it has
// finished.
TEST_F(FormExchange, PushedFilesAreWrittenByteForByteAndLineByLine)
{
    c->SendFileStr(QStringLiteral("DATA 0aFF"));  // no file open: nothing
    c->SendFileStr(QStringLiteral("UPDATE 2"));
    EXPECT_TRUE(c->formServer().shown());
    c->SendFileStr(QStringLiteral("FILE /pcx/logo.bin"));
    c->SendFileStr(QStringLiteral("DATA 0aFF"));
    // A DATA line holds hex digits, two to a byte and in either case, so 0aFF gives the bytes 0A
    // and FF. A single digit left over counts as a byte of its own: 0 gives 00, and the file ends
    // up with three bytes.
    c->SendFileStr(QStringLiteral("DATA 0"));
    c->SendFileStr(QStringLiteral("AFILE /data/typ2.zrp"));
    c->SendFileStr(QStringLiteral("LINE TYP=typ2"));
    c->SendFileStr(QStringLiteral("LINE NAME=Zwei"));
    c->SendFileStr(QStringLiteral("ENDE"));
    c->SendFileStr(QStringLiteral("CLOSE"));
    EXPECT_FALSE(c->formServer().shown());
    // The length is given explicitly because the content ends in a NUL byte, at which a plain C
    // string would stop.
    EXPECT_EQ(read(dataFile(QStringLiteral("vorlagen/logo.bin"))), QByteArray("\x0a\xff\x00", 3));
    EXPECT_EQ(read(dataFile(QStringLiteral("daten/typ2.zrp"))), QByteArray("TYP=typ2\r\nNAME=Zwei\r\n"));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(FormExchange, APushPastTheAnnouncedCountAndTwoFails)
{
    // One file announced: the bar runs from 1 to 3, so the third file is one too many.
    c->SendFileStr(QStringLiteral("UPDATE 1"));
    c->SendFileStr(QStringLiteral("FILE /pcx/a.bin"));
    c->SendFileStr(QStringLiteral("DATA 41"));
    c->SendFileStr(QStringLiteral("AFILE /data/b.zrp"));
    c->SendFileStr(QStringLiteral("LINE B"));
    c->SendFileStr(QStringLiteral("ENDE"));
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Transmission error: FILE /pcx/c.bin Error: 380="));
        c->SendFileStr(QStringLiteral("FILE /pcx/c.bin"));
        // The file was refused when its FILE line came, so this byte is dropped without a further
        // message, and c.bin must not exist afterwards.
        c->SendFileStr(QStringLiteral("DATA 43"));
        EXPECT_TRUE(prompter.allAnswered());
    }
    c->SendFileStr(QStringLiteral("CLOSE"));
    EXPECT_EQ(read(dataFile(QStringLiteral("vorlagen/a.bin"))), QByteArray("A"));
    EXPECT_EQ(read(dataFile(QStringLiteral("daten/b.zrp"))), QByteArray("B\r\n"));
    EXPECT_FALSE(QFile::exists(dataFile(QStringLiteral("vorlagen/c.bin"))));
    EXPECT_TRUE(events.isEmpty());
}

// Checks that a large count is accepted and files still follow. 40000 lies above 32767, the
// largest value of a signed 16-bit number, so a count or a bar limit held in that width would
// overflow here.
TEST_F(FormExchange, AnyAnnouncedCountTakesThatManyFiles)
{
    c->SendFileStr(QStringLiteral("UPDATE 40000"));
    for (const char* name : {"a", "b", "c"}) {
        c->SendFileStr(QStringLiteral("AFILE /data/%1.zrp").arg(QLatin1String(name)));
        c->SendFileStr(QStringLiteral("LINE ") + QLatin1String(name));
        c->SendFileStr(QStringLiteral("ENDE"));
    }
    c->SendFileStr(QStringLiteral("CLOSE"));
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(read(dataFile(QStringLiteral("daten/%1.zrp").arg(QLatin1String(name)))), QByteArray(name) + "\r\n");
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(FormExchange, LinesAfterARefusedTextFileReachNoFile)
{
    // The text file before a refused one is complete: the refused file's
    // lines do not run on into it.
    c->SendFileStr(QStringLiteral("UPDATE 2"));
    c->SendFileStr(QStringLiteral("AFILE /data/typ2.zrp"));
    c->SendFileStr(QStringLiteral("LINE TYP=typ2"));
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("does not lie in a report-type folder"));
        // No ENDE has been sent for typ2.zrp, so it is still open at this point. The refused AFILE
        // has to finish it all the same, or the next LINE would be appended to it.
        c->SendFileStr(QStringLiteral("AFILE /etc/machine.reg"));
        c->SendFileStr(QStringLiteral("LINE planted"));
        c->SendFileStr(QStringLiteral("ENDE"));
    }
    EXPECT_EQ(read(dataFile(QStringLiteral("daten/typ2.zrp"))), QByteArray("TYP=typ2\r\n"));
}

TEST_F(FormExchange, WithoutADataFolderFilesGoBelowThePathNameFolderUnmapped)
{
    // With an empty data folder the target is built from the folder of the path name instead, and
    // the server's folder name is kept: /data/x.bin goes to install/data, not to install/daten.
    foundation::lib<foundation::LibraryPaths>().DatenPfad.clear();
    c->setPathName(path(QStringLiteral("install/report.bfr")));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("install/data"))));
    c->SendFileStr(QStringLiteral("FILE /data/x.bin"));
    c->SendFileStr(QStringLiteral("DATA 41"));
    c->SendFileStr(QStringLiteral("CLOSE"));
    EXPECT_EQ(read(path(QStringLiteral("install/data/x.bin"))), QByteArray("A"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("install/daten/x.bin"))));
}

namespace {

using com::MemberKind;
using vb::Variant;

/// The built report library's control, created by ProgID and driven by name
/// as a host drives the exchange, on an installation laid out as under the
/// desktop: the data folder is the installation folder, which also holds
/// the machine store.
class FormExchangeHosted : public control::testenv::HxZarpLibrary {
protected:
    std::shared_ptr<com::ComObject> c;
    FormServer server;
    // Each event becomes one string of its name and arguments, as in "VarCommand(299, )", where
    // the second argument turns into empty text.
    QStringList events;
    QString root;

    void SetUp() override
    {
        HxZarpLibrary::SetUp();
        root = dir.path() + u'/';
        // The tests rely on the machine store lying directly in this folder: snapshot() then
        // covers it, and the path /machine.reg names the real store.
        ASSERT_EQ(QFileInfo(qEnvironmentVariable("ZARP_MACHINE_CONFIG")).absolutePath() + u'/', root);
        // Stored before the control is created, so that the value is there whenever the control
        // first reads it.
        platform::RegistryStore::machine().setString(kSettings, QStringLiteral("zarp_formspath"), root);
        c = com::ClassFactory::instance().create(QStringLiteral("HxZarp.ZarpMess"));
        ASSERT_TRUE(c);
        c->findConnectionPoint(c->classInfo().eventsIid)->advise(com::EventSink::fromFunction([this](com::DispId, const QString& name, com::Args& args) {
            QStringList a;
            for (const auto& v : args)
                a << v.toString();
            events << name + u'(' + a.join(QStringLiteral(", ")) + u')';
        }));
        control::testenv::setUpLikeTheDesktop(*c);
        c->invoke(u"ClientInstallPath", MemberKind::PropertyLet, {Variant(root)});
        put(root + QStringLiteral("daten/typ1.zrp"), "old zrp");
        put(root + QStringLiteral("vorlagen/typ1.svg"), "old svg");
        server.files[QStringLiteral("/zrp_kunde/typ1.zrp")] = "new zrp";
        server.files[QStringLiteral("/zrp_kunde/typ1.svg")] = "new svg";
        events.clear();
    }
    void TearDown() override
    {
        // The control goes first, while the library fixture it was created under is still set up
        // and while the list its event sink writes to still exists.
        c.reset();
        HxZarpLibrary::TearDown();
    }
    static void put(const QString& file, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(file).path());
        writeBytes(file, bytes);
    }
    void send(const QString& line) { c->invoke(u"SendFileStr", MemberKind::Method, {Variant(line)}); }
    // The same line sequence as in the other fixture, sent by name. A hostPort that is not empty
    // leads to another server, such as the StreamingServer of the size test.
    void transfer(const QStringList& fileLines, const QString& hostPort = {})
    {
        send(hostPort.isEmpty() ? server.hostPort() : hostPort);
        send(QStringLiteral("HTTP_START"));
        for (const QString& line : fileLines)
            send(QStringLiteral("HTTP_FILE=") + line);
        send(QStringLiteral("HTTP_ENDE"));
    }
    /// Every file of the test's folder with its content, the machine store
    /// included; the call log, which every call extends, left out.
    std::map<QString, QByteArray> snapshot() const
    {
        std::map<QString, QByteArray> files;
        // Two snapshots are equal only if no file was added, removed or changed. Folders
        // themselves are not recorded, and linked folders are not entered, so a test that cares
        // about either must check it separately.
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (!file.endsWith(QStringLiteral("/calls.log")))
                files[file] = bytesOf(file);
        }
        return files;
    }
    static QStringList failed()
    {
        return {QStringLiteral("VarCommand(299, )"), QStringLiteral("MessEnd()"), QStringLiteral("ende()")};
    }
    static QStringList succeeded() { return {QStringLiteral("MessEnd()"), QStringLiteral("ende()")}; }

    static inline const QString kSettings = QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings");
};

}  // namespace

// Each path is tried as a fetch, as a binary push and as a text push. One snapshot from before the
// loop is compared after it, so a change made by any attempt shows at the end.
TEST_F(FormExchangeHosted, TargetsOutsideTheReportTypeFoldersChangeNothing)
{
    struct Case {
        const char* what;
        const char* serverPath;
    };
    const Case cases[] = {
        {"the machine store", "/machine.reg"},
        {"a library of the installation", "/libhxzarp.so"},
        {"the temporary folder", "/tmp/typ1.zrp"},
        {"a step up from a type folder", "/data/../machine.reg"},
        {"a step up from a subfolder", "/data/neu/../../machine.reg"},
        {"a step out of the installation", "/../typ1.zrp"},
        {"steps out with backslashes", "/data\\..\\..\\typ1.zrp"},
        {"a step out with backslashes only", "\\..\\typ1.zrp"},
        {"a network share", "\\\\server\\share\\typ1.zrp"},
        {"a drive path", "C:/zarp/daten/typ1.zrp"},
        {"a drive path with backslashes", "C:\\zarp\\daten\\typ1.zrp"},
        {"a drive inside a type folder", "/data/C:/typ1.zrp"},
        {"an absolute path", "//home/typ1.zrp"},
    };
    for (const Case& k : cases) {
        const QString serverPath = QString::fromLatin1(k.serverPath);
        // The server offers something for every case under the part after the last slash:
        // /data/neu/../../machine.reg gives machine.reg. A path of backslashes alone has no slash,
        // lastIndexOf gives -1, and mid(0) keeps the whole text. A file that was wrongly asked for
        // would thus be found.
        server.files[QStringLiteral("/zrp_kunde/") + serverPath.mid(serverPath.lastIndexOf(u'/') + 1)] = "replaced";
    }
    const auto before = snapshot();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const QString serverPath = QString::fromLatin1(k.serverPath);
        events.clear();
        {
            TestPrompter prompter;
            prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("does not lie in a report-type folder"));
            transfer({serverPath});
        }
        EXPECT_EQ(events, failed());
        // Pushed by the host, the same file is refused the same way.
        {
            TestPrompter prompter;
            prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("does not lie in a report-type folder"));
            send(QStringLiteral("FILE ") + serverPath);
            send(QStringLiteral("DATA 41"));
            send(QStringLiteral("CLOSE"));
        }
        {
            TestPrompter prompter;
            prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("does not lie in a report-type folder"));
            send(QStringLiteral("AFILE ") + serverPath);
            send(QStringLiteral("LINE x"));
            send(QStringLiteral("ENDE"));
        }
    }
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_EQ(snapshot(), before);
}

// Inside the type folders a name is a name: nothing here runs a file a
// server sends, and a hidden name or a control character harms no one.
TEST_F(FormExchangeHosted, AnyNameInsideTheTypeFoldersIsWritten)
{
    // The subfolders have to exist beforehand, because the exchange does not make folders that the
    // installation lacks.
    for (const char* folder : {"daten/.git", "daten/neu", "vorlagen/.git", "vorlagen/neu"})
        ASSERT_TRUE(QDir().mkpath(root + QLatin1String(folder)));
    // The last name is written as two literals because a hex escape takes every hex digit that
    // follows: in one literal, \x01b would be read as a single escape and the letter b would be
    // lost.
    const char* const names[] = {".typ1.zrp", ".git/typ1.zrp", "machine.reg", "neu/machine.reg", "libhxzarp.so",
                                 "libhxzarp.so.1", "update.sh", "neu/libhxzarp.so", "a\x01" "b\x7f.zrp"};
    for (const char* folder : {"data", "pcx"}) {
        for (const char* name : names) {
            const QString serverPath = QStringLiteral("/%1/%2").arg(QLatin1String(folder), QString::fromLatin1(name));
            // The string_view makes this a comparison of the text; two plain char pointers would
            // be compared by address.
            const QString local = root + (folder == std::string_view("data") ? QStringLiteral("daten/") : QStringLiteral("vorlagen/")) +
                                  QString::fromLatin1(name);
            SCOPED_TRACE(serverPath.toStdString());
            // A new announcement for every name starts the count again. Within one UPDATE 1 the
            // third file would already be refused.
            send(QStringLiteral("UPDATE 1"));
            send(QStringLiteral("AFILE ") + serverPath);
            send(QStringLiteral("LINE pushed"));
            send(QStringLiteral("ENDE"));
            send(QStringLiteral("CLOSE"));
            EXPECT_EQ(bytesOf(local), QByteArray("pushed\r\n"));
        }
    }
    // Fetched from the server the same way.
    server.files[QStringLiteral("/zrp_kunde/.typ1.zrp")] = "fetched";
    events.clear();
    transfer({QStringLiteral("/data/.typ1.zrp")});
    EXPECT_EQ(events, succeeded());
    EXPECT_EQ(bytesOf(root + QStringLiteral("daten/.typ1.zrp")), QByteArray("fetched"));
}

// A type folder may hold the machine store: a server that replaced it
// would set the installation's folders and every setting of the machine.
TEST_F(FormExchangeHosted, TheMachineStoreIsNotReplacedWhereverItLies)
{
    const QString inTypeFolder = root + QStringLiteral("daten/zarp.reg");
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("ZARP_MACHINE_CONFIG"), inTypeFolder));
    const QByteArray before = qgetenv("ZARP_MACHINE_CONFIG");
    // The environment variable moves the store and resetDefaults() makes the program pick up the
    // new place. Both act on the whole process. Up to the lines that put them back there are only
    // EXPECT checks, which do not return early, so later tests find the old store again.
    qputenv("ZARP_MACHINE_CONFIG", inTypeFolder.toLocal8Bit());
    platform::RegistryStore::resetDefaults();
    const QByteArray store = bytesOf(inTypeFolder);
    // The name differs from the real zarp.reg in case only. The store has to be recognised
    // whatever the spelling, because names in the installation folders are found regardless of
    // case.
    server.files[QStringLiteral("/zrp_kunde/ZARP.REG")] = "replaced";
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("does not lie in a report-type folder or is not a form file"));
        transfer({QStringLiteral("/data/ZARP.REG")});
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_EQ(events, failed());
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("does not lie in a report-type folder or is not a form file"));
        send(QStringLiteral("AFILE /data/zarp.reg"));
        send(QStringLiteral("LINE replaced"));
        send(QStringLiteral("ENDE"));
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_EQ(bytesOf(inTypeFolder), store);
    qputenv("ZARP_MACHINE_CONFIG", before);
    platform::RegistryStore::resetDefaults();
}

// A path can look right and still lead elsewhere through a link. Four kinds are tried: a linked
// file, a linked type folder, a linked subfolder, also with a missing folder below it, and a
// linked file in a real subfolder.
TEST_F(FormExchangeHosted, LinksLeadingOutOfTheInstallationAreRefused)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    put(elsewhere.filePath(QStringLiteral("typ2.zrp")), "elsewhere");
    server.files[QStringLiteral("/zrp_kunde/typ2.zrp")] = "replaced";
    server.files[QStringLiteral("/zrp_kunde/typ3.svg")] = "replaced";
    // A form file that is a link to a file elsewhere, and a picture folder
    // that is a link to a folder elsewhere.
    put(elsewhere.filePath(QStringLiteral("typ5.zrp")), "elsewhere");
    server.files[QStringLiteral("/zrp_kunde/typ4.zrp")] = "replaced";
    server.files[QStringLiteral("/zrp_kunde/typ5.zrp")] = "replaced";
    // A form file that is a link to a file elsewhere, a picture folder that
    // is a link to a folder elsewhere, a subfolder of the forms that is one
    // and a linked file in a real subfolder.
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("typ2.zrp")), root + QStringLiteral("daten/typ2.zrp")));
    // SetUp has filled the real picture folder, and a link cannot be made under a name that is
    // taken, so the folder is removed first.
    ASSERT_TRUE(QDir(root + QStringLiteral("vorlagen")).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path(), root + QStringLiteral("vorlagen")));
    ASSERT_TRUE(QFile::link(elsewhere.path(), root + QStringLiteral("daten/ext")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("daten/sub")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("typ5.zrp")), root + QStringLiteral("daten/sub/typ5.zrp")));
    const auto before = snapshot();
    for (const char* serverPath : {"/data/typ2.zrp", "/pcx/typ3.svg", "/data/ext/typ4.zrp", "/data/ext/deeper/typ4.zrp", "/data/sub/typ5.zrp"}) {
        SCOPED_TRACE(serverPath);
        events.clear();
        {
            TestPrompter prompter;
            prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("does not lie in a report-type folder"));
            transfer({QString::fromLatin1(serverPath)});
        }
        EXPECT_EQ(events, failed());
        // Pushed by the host, the same file is refused the same way.
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("does not lie in a report-type folder"));
        send(QStringLiteral("FILE ") + QString::fromLatin1(serverPath));
        send(QStringLiteral("DATA 41"));
        send(QStringLiteral("CLOSE"));
    }
    EXPECT_EQ(bytesOf(elsewhere.filePath(QStringLiteral("typ2.zrp"))), QByteArray("elsewhere"));
    EXPECT_EQ(bytesOf(elsewhere.filePath(QStringLiteral("typ5.zrp"))), QByteArray("elsewhere"));
    EXPECT_FALSE(QFile::exists(elsewhere.filePath(QStringLiteral("typ3.svg"))));
    EXPECT_FALSE(QFile::exists(elsewhere.filePath(QStringLiteral("typ4.zrp"))));
    EXPECT_FALSE(QFile::exists(elsewhere.filePath(QStringLiteral("deeper"))));
    // snapshot() does not enter linked folders, so the target folder is listed here itself. It
    // must hold just the two files put there at the start.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("typ2.zrp"), QStringLiteral("typ5.zrp")}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(FormExchangeHosted, FilesOfSubfoldersLandInTheSameSubfoldersOfTheTypeFolders)
{
    // An existing subfolder is found whatever the case of its name, as
    // every name inside the installation folders is.
    put(root + QStringLiteral("daten/Kunde/alt.txt"), "kept");
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("daten/sub")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("vorlagen/sub/deeper")));
    struct Case {
        const char* serverPath;
        const char* local;
        const char* request;
    };
    // The subfolder counts only for the local side; the request carries the bare file name. The
    // third case asks for kunde and must land in the existing Kunde, without a second folder that
    // differs in case.
    const Case cases[] = {
        {"/data/sub/x.zrp", "daten/sub/x.zrp", "/zrp_kunde/x.zrp"},
        {"/pcx/sub/deeper/logo.svg", "vorlagen/sub/deeper/logo.svg", "/zrp_kunde/logo.svg"},
        {"/data/kunde/typ7.zrp", "daten/Kunde/typ7.zrp", "/zrp_kunde/typ7.zrp"},
    };
    QStringList lines, requests;
    for (const Case& k : cases) {
        // The content repeats the server path, so a file stored in the wrong place would be
        // noticed by its text.
        server.files[QString::fromLatin1(k.request)] = QByteArray("content of ") + k.serverPath;
        lines << QString::fromLatin1(k.serverPath);
        requests << QString::fromLatin1(k.request);
    }
    transfer(lines);
    EXPECT_EQ(events, succeeded());
    EXPECT_EQ(server.requests, requests);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.serverPath);
        EXPECT_EQ(bytesOf(root + QString::fromLatin1(k.local)), QByteArray("content of ") + k.serverPath);
    }
    EXPECT_EQ(bytesOf(root + QStringLiteral("daten/Kunde/alt.txt")), QByteArray("kept"));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("daten/kunde")));

    // A subfolder the installation lacks is not made: the file fails.
    server.files[QStringLiteral("/zrp_kunde/y.zrp")] = "y";
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Transmission error"));
        transfer({QStringLiteral("/data/fehlt/y.zrp")});
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("daten/fehlt")));

    // The push route, binary and text.
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("daten/neu")));
    events.clear();
    send(QStringLiteral("UPDATE 2"));
    send(QStringLiteral("FILE /pcx/sub/p.bin"));
    send(QStringLiteral("DATA 4142"));
    send(QStringLiteral("AFILE /data/neu/q.zrp"));
    send(QStringLiteral("LINE TYP=q"));
    send(QStringLiteral("ENDE"));
    send(QStringLiteral("CLOSE"));
    EXPECT_EQ(bytesOf(root + QStringLiteral("vorlagen/sub/p.bin")), QByteArray("AB"));
    EXPECT_EQ(bytesOf(root + QStringLiteral("daten/neu/q.zrp")), QByteArray("TYP=q\r\n"));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(FormExchangeHosted, APlainHttpServerUpdatesTheFormsOfAType)
{
    // The line protocol alone: host and port, the paths, the end. Each file
    // is asked for by name in the customer folder, else in the install
    // folder.
    server.files.erase(QStringLiteral("/zrp_kunde/typ1.svg"));
    server.files[QStringLiteral("/zrp_install/typ1.svg")] = "new svg";
    transfer({QStringLiteral("/data/typ1.zrp"), QStringLiteral("/pcx/typ1.svg")});
    EXPECT_EQ(events, succeeded());
    EXPECT_EQ(server.requests, (QStringList{QStringLiteral("/zrp_kunde/typ1.zrp"), QStringLiteral("/zrp_kunde/typ1.svg"),
                                            QStringLiteral("/zrp_install/typ1.svg")}));
    EXPECT_EQ(bytesOf(root + QStringLiteral("daten/typ1.zrp")), QByteArray("new zrp"));
    EXPECT_EQ(bytesOf(root + QStringLiteral("vorlagen/typ1.svg")), QByteArray("new svg"));
    // The folder holds nothing but the form itself, so no temporary file is left beside it.
    EXPECT_EQ(QDir(root + QStringLiteral("daten")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("typ1.zrp")});
}

TEST_F(FormExchangeHosted, AFileOverTheSizeCapIsRefusedWithoutBeingHeld)
{
    constexpr qint64 kMB = 1024 * 1024;
    for (bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "size announced" : "size not announced");
        // A new server in each round, since one server object answers a single request and its
        // count of sent bytes would carry over.
        StreamingServer stream;
        // 4096 MB is 4294967296 bytes, too much for 32 bits; kMB is a qint64, so the product is
        // calculated in 64 bits.
        stream.size = 4096 * kMB;
        stream.announceSize = announced;
        const auto before = snapshot();
        events.clear();
        {
            TestPrompter prompter;
            prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("/data/typ1.zrp is larger than 64 MB"));
            transfer({QStringLiteral("/data/typ1.zrp")}, stream.hostPort());
            EXPECT_TRUE(prompter.allAnswered());
        }
        EXPECT_EQ(events, failed());
        EXPECT_EQ(snapshot(), before) << "no file changed, no temporary file left";
        // The transfer stopped at the cap: what was ever sent bounds what
        // the program could hold.
        EXPECT_LT(stream.sent, 96 * kMB);
        // An announced size can be refused from the header, with hardly any body sent. Without it
        // the client learns that the file is too large only by receiving more than 64 MB, so at
        // least that much must have left the server.
        if (!announced) {
            EXPECT_GT(stream.sent, 64 * kMB);
        }
    }
}

TEST_F(FormExchangeHosted, ASecondFileMissingOnTheServerKeepsTheFirstStored)
{
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("error 404 --> http://127.0.0.1:%1/zrp_install/typ9.svg").arg(server.port()));
        // The second message names the line that failed, HTTP_ENDE, and the local target of the
        // file that could not be fetched. The third file on the list is not reached and keeps its
        // old content.
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Transmission error: HTTP_ENDE Error: 0= in the directory ") + root +
                                                           QStringLiteral("vorlagen/typ9.svg"));
        transfer({QStringLiteral("/data/typ1.zrp"), QStringLiteral("/pcx/typ9.svg"), QStringLiteral("/pcx/typ1.svg")});
    }
    EXPECT_EQ(events, failed());
    EXPECT_EQ(bytesOf(root + QStringLiteral("daten/typ1.zrp")), QByteArray("new zrp"));
    EXPECT_EQ(bytesOf(root + QStringLiteral("vorlagen/typ1.svg")), QByteArray("old svg"));
    // No temporary file stays behind.
    EXPECT_EQ(QDir(root + QStringLiteral("daten")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("typ1.zrp")});
    EXPECT_EQ(QDir(root + QStringLiteral("vorlagen")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("typ1.svg")});
}

// A pushed file replaces the old one only when it is complete. The first DATA line is accepted,
// yet its byte must not show up in typ1.zrp after the second line has failed.
TEST_F(FormExchangeHosted, APushCutShortLeavesTheOldFile)
{
    TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Transmission error: DATA"));
    send(QStringLiteral("UPDATE 1"));
    send(QStringLiteral("FILE /data/typ1.zrp"));
    send(QStringLiteral("DATA 41"));
    // The digits are valid hex, so the length alone makes this line fail.
    send(QStringLiteral("DATA ") + QString(32768, u'4'));  // longer than a DATA line may be
    send(QStringLiteral("DATA 42"));                      // the file is gone: nothing
    send(QStringLiteral("CLOSE"));
    EXPECT_EQ(bytesOf(root + QStringLiteral("daten/typ1.zrp")), QByteArray("old zrp"));
    EXPECT_EQ(QDir(root + QStringLiteral("daten")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("typ1.zrp")});
    EXPECT_TRUE(events.isEmpty());
}

namespace {

// Counts the calls across all files put in place while the hook is set, so a test has to set it to
// 0 before installing the hook.
int g_renames = 0;
// The second file put in place fails, as on a disk that fills up.
int failTheSecondRename(const char* from, const char* to)
{
    // Call 1 is passed on to the real rename and call 2 fails, with errno set as the real function
    // would leave it. Calls from the third on would go through again.
    if (++g_renames == 2) {
        errno = ENOSPC;
        return -1;
    }
    return std::rename(from, to);
}

}  // namespace

TEST_F(FormExchangeHosted, AFileThatCannotBePutInPlaceFailsAndKeepsTheOnesBefore)
{
    g_renames = 0;
    // The hook is static and applies to every AtomicFile in the process. It is taken out right
    // after the transfer, before the checks, so that neither they nor later tests run with it.
    platform::AtomicFile::setRenameFunctionForTesting(&failTheSecondRename);
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Error: 75="));
        transfer({QStringLiteral("/data/typ1.zrp"), QStringLiteral("/pcx/typ1.svg")});
    }
    platform::AtomicFile::setRenameFunctionForTesting(nullptr);
    EXPECT_EQ(events, failed());
    EXPECT_EQ(bytesOf(root + QStringLiteral("daten/typ1.zrp")), QByteArray("new zrp"));
    // The picture had arrived in full when its rename failed. The old file is still there because
    // the rename is the step that replaces it, and the listing below shows that the temporary file
    // was removed.
    EXPECT_EQ(bytesOf(root + QStringLiteral("vorlagen/typ1.svg")), QByteArray("old svg"));
    EXPECT_EQ(QDir(root + QStringLiteral("vorlagen")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("typ1.svg")});
}
