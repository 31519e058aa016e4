#include "ControlTestEnv.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/foundation/LibraryState.h"

#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>

#include <map>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using zarp::testing::TestPrompter;

namespace {

/// A small HTTP server on 127.0.0.1: GET of a known path answers 200 with
/// its bytes, anything else 404. It runs in the caller's event loop.
class FormServer {
public:
    std::map<QString, QByteArray> files;
    QStringList requests;

    FormServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    const QString path = QString::fromLatin1(buffer->split(' ').value(1));
                    requests << path;
                    const auto it = files.find(path);
                    QByteArray reply;
                    if (it != files.end())
                        reply = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(it->second.size()) +
                                "\r\nConnection: close\r\n\r\n" + it->second;
                    else
                        reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                    socket->write(reply);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString hostPort() const { return QStringLiteral("HTTP_HOST_PORT=127.0.0.1^") + QString::number(m_server.serverPort()); }

private:
    QTcpServer m_server;
};

class FormExchange : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;
    FormServer server;

    void SetUp() override
    {
        ControlTest::SetUp();
        c = makeControl();
        events.clear();
    }
    void TearDown() override
    {
        c.reset();
        ControlTest::TearDown();
    }
    QString dataFile(const QString& rel) const { return foundation::lib().MessModule.DatenPfad + rel; }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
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
    ASSERT_FALSE(foundation::lib().MessModule.DatenPfad.isEmpty());
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary.append(char(i));
    server.files[QStringLiteral("/zrp_kunde/typ1.zrp")] = "TYP=typ1\r\nkunde\r\n";
    server.files[QStringLiteral("/zrp_install/typ1.zrp")] = "TYP=typ1\r\ninstall\r\n";
    server.files[QStringLiteral("/zrp_install/typ1.svg")] = binary;
    // A file whose content begins with "error" is still a file (status 200).
    server.files[QStringLiteral("/zrp_kunde/fehler.txt")] = "error codes of the gauge list\r\n";
    transfer({QStringLiteral("/data/typ1.zrp"), QStringLiteral("/pcx/typ1.svg"), QStringLiteral("/data/fehler.txt")});

    EXPECT_EQ(read(dataFile(QStringLiteral("daten/typ1.zrp"))), QByteArray("TYP=typ1\r\nkunde\r\n"));
    EXPECT_EQ(read(dataFile(QStringLiteral("vorlagen/typ1.svg"))), binary);
    EXPECT_EQ(read(dataFile(QStringLiteral("daten/fehler.txt"))), QByteArray("error codes of the gauge list\r\n"));
    EXPECT_EQ(server.requests, (QStringList{QStringLiteral("/zrp_kunde/typ1.zrp"), QStringLiteral("/zrp_kunde/typ1.svg"),
                                            QStringLiteral("/zrp_install/typ1.svg"), QStringLiteral("/zrp_kunde/fehler.txt")}));
    EXPECT_EQ(events, (QStringList{QStringLiteral("MessEnd()"), QStringLiteral("ende()")}));
    EXPECT_FALSE(c->updatePanelShown());
    EXPECT_TRUE(QDir(dataFile(QStringLiteral("daten"))).entryList({QStringLiteral("*.staging")}).isEmpty());
}

TEST_F(FormExchange, AFailedThirdFileLeavesEveryInstalledFileAsItWas)
{
    QStringList paths;
    for (int i = 1; i <= 5; ++i) {
        const QString name = QStringLiteral("form%1.frm").arg(i);
        paths << QStringLiteral("/data/") + name;
        write(dataFile(QStringLiteral("daten/") + name), "old " + name.toLatin1());
        if (i != 3)
            server.files[QStringLiteral("/zrp_install/") + name] = "new " + name.toLatin1();
    }
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("error 404 --> http://127.0.0.1:"));
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Error: 0= in the directory"));
        transfer(paths);
        ASSERT_EQ(prompter.seen().size(), 2);
        EXPECT_TRUE(prompter.seen()[0].text.endsWith(QStringLiteral("/zrp_install/form3.frm")));
    }
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(read(dataFile(QStringLiteral("daten/form%1.frm").arg(i))), "old " + QStringLiteral("form%1.frm").arg(i).toLatin1());
    EXPECT_EQ(events, (QStringList{QStringLiteral("VarCommand(299, )"), QStringLiteral("MessEnd()"), QStringLiteral("ende()")}));
    EXPECT_FALSE(c->updatePanelShown());
    EXPECT_TRUE(QDir(dataFile(QStringLiteral("daten"))).entryList({QStringLiteral("*.staging")}).isEmpty());
}

TEST_F(FormExchange, TargetsOutsideTheDataFolderAreRefused)
{
    server.files[QStringLiteral("/zrp_kunde/evil.txt")] = "x";
    const QString outside = QFileInfo(foundation::lib().MessModule.DatenPfad + QStringLiteral("../evil.txt")).absoluteFilePath();
    for (const QString& bad : {QStringLiteral("/data/../../evil.txt"), QStringLiteral("/../evil.txt")}) {
        SCOPED_TRACE(bad.toStdString());
        events.clear();
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Transmission error"));
        transfer({bad});
        EXPECT_EQ(events, (QStringList{QStringLiteral("VarCommand(299, )"), QStringLiteral("MessEnd()"), QStringLiteral("ende()")}));
    }
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_TRUE(server.requests.isEmpty());

    // The push form is confined the same way.
    TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Transmission error"));
    c->SendFileStr(QStringLiteral("FILE /../evil.bin"));
    c->SendFileStr(QStringLiteral("DATA 0aFF"));
    EXPECT_FALSE(QFile::exists(QFileInfo(foundation::lib().MessModule.DatenPfad + QStringLiteral("../evil.bin")).absoluteFilePath()));
}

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

TEST_F(FormExchange, PushedFilesAreWrittenByteForByteAndLineByLine)
{
    c->SendFileStr(QStringLiteral("DATA 0aFF"));  // no file open: nothing
    c->SendFileStr(QStringLiteral("UPDATE 2"));
    EXPECT_TRUE(c->updatePanelShown());
    c->SendFileStr(QStringLiteral("FILE /pcx/logo.bin"));
    c->SendFileStr(QStringLiteral("DATA 0aFF"));
    c->SendFileStr(QStringLiteral("DATA 0"));
    c->SendFileStr(QStringLiteral("AFILE /data/typ2.zrp"));
    c->SendFileStr(QStringLiteral("LINE TYP=typ2"));
    c->SendFileStr(QStringLiteral("LINE NAME=Zwei"));
    c->SendFileStr(QStringLiteral("ENDE"));
    c->SendFileStr(QStringLiteral("CLOSE"));
    EXPECT_FALSE(c->updatePanelShown());
    EXPECT_EQ(read(dataFile(QStringLiteral("vorlagen/logo.bin"))), QByteArray("\x0a\xff\x00", 3));
    EXPECT_EQ(read(dataFile(QStringLiteral("daten/typ2.zrp"))), QByteArray("TYP=typ2\r\nNAME=Zwei\r\n"));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(FormExchange, WithoutADataFolderFilesGoBelowThePathNameFolderUnmapped)
{
    foundation::lib().MessModule.DatenPfad.clear();
    c->setPathName(path(QStringLiteral("install/report.bfr")));
    c->SendFileStr(QStringLiteral("FILE /data/x.bin"));
    c->SendFileStr(QStringLiteral("DATA 41"));
    c->SendFileStr(QStringLiteral("CLOSE"));
    EXPECT_EQ(read(path(QStringLiteral("install/data/x.bin"))), QByteArray("A"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("install/daten/x.bin"))));
}
