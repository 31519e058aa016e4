/*
 * Runs MessModule::UrlLesen against real loopback sockets and compares the returned text with the
 * expected one. The first test loads the server with raw replies and covers status codes, an empty
 * and a large body, a redirect and a body cut short. The second covers the cases with no usable
 * reply: a closed port, a refused address and a silent server.
 */
#include "FoundationTestEnv.h"

#include "reportlib/foundation/MessModuleDownload.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <map>

using namespace zarp::foundation;

namespace {

/// A small HTTP server on 127.0.0.1 answering each path with canned bytes.
/// It runs in the test's thread: the download's local event loop serves it.
class CannedHttpServer {
public:
    CannedHttpServer()
    {
        // One newConnection signal may stand for several waiting sockets, so the queue is drained.
        // The sockets are children of m_server and end with it.
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { serve(socket); });
        });
        // No port is given, so the system picks a free one; url() asks for it afterwards.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
    }

    QString url(const char* pathPart) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(pathPart)); }

    void answer(const QByteArray& pathPart, const QByteArray& raw) { m_answers[pathPart] = raw; }
    static QByteArray response(const QByteArray& status, const QByteArray& body, const QByteArray& extra = {})
    {
        // The blank line follows extra directly, so each header line passed in must bring its own
        // line end.
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extra + "\r\n" +
               body;
    }

    QByteArray lastRequest;

private:
    void serve(QTcpSocket* socket)
    {
        // A request can arrive in pieces, so bytes are gathered per socket until the blank line
        // that ends the header.
        m_pending[socket] += socket->readAll();
        const QByteArray& request = m_pending[socket];
        if (!request.contains("\r\n\r\n"))
            return;
        lastRequest = request;
        // "GET /ok.txt HTTP/1.1" splits at the spaces, and element 1 is "/ok.txt".
        const QByteArray target = request.split(' ').value(1);
        const auto it = m_answers.find(target);
        if (it == m_answers.end())
            return;  // never answered: the client waits
        socket->write(it->second);
        // The close waits until the written bytes have gone out, so even the large body is sent
        // whole.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    std::map<QByteArray, QByteArray> m_answers;
    std::map<QTcpSocket*, QByteArray> m_pending;
};

using UrlLesen = testenv::FoundationTest;

}  // namespace

TEST_F(UrlLesen, DecidesByTheStatusCode)
{
    CannedHttpServer server;
    QByteArray big(100000, 'x');
    // The odd last byte shows that the end of the body arrived and was decoded.
    big[99999] = '\xDF';
    server.answer("/ok.txt", CannedHttpServer::response("200 OK", "Zeile 1\r\nMa\xDF"));
    server.answer("/leer.txt", CannedHttpServer::response("200 OK", ""));
    server.answer("/gross.txt", CannedHttpServer::response("200 OK", big));
    server.answer("/fehlt.txt", CannedHttpServer::response("404 Not Found", "<html>not here</html>"));
    server.answer("/kaputt.txt", CannedHttpServer::response("500 Internal Server Error", "oops"));
    // A relative target: the expected text is that of /ok.txt, so the redirect has to be followed.
    server.answer("/alt.txt", CannedHttpServer::response("302 Found", "", "Location: /ok.txt\r\n"));
    // Promises 100 bytes and sends 5.
    server.answer("/abgebrochen.txt", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nhallo");

    struct Case {
        const char* path;
        QString result;
    };
    // Byte 0xDF must come back as ß. An empty 200 reply is empty text, not an error, and the five
    // bytes of the broken reply are dropped.
    const Case cases[] = {
        {"/ok.txt", QStringLiteral("Zeile 1\r\nMaß")},
        {"/leer.txt", QString()},
        {"/gross.txt", QString(99999, u'x') + QStringLiteral("ß")},
        {"/fehlt.txt", QStringLiteral("error 404")},
        {"/kaputt.txt", QStringLiteral("error 500")},
        {"/alt.txt", QStringLiteral("Zeile 1\r\nMaß")},
        {"/abgebrochen.txt", QStringLiteral("error")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MessModule::UrlLesen(server.url(c.path)), c.result);
    }
    // Holds only while /abgebrochen.txt is the last case in the table.
    EXPECT_TRUE(server.lastRequest.startsWith("GET /abgebrochen.txt HTTP/1.1\r\n"));
    EXPECT_TRUE(server.lastRequest.contains("User-Agent: Mozilla/4.0 (compatible; MSIE 5.0; Windows NT 5.1)\r\n"));
}

TEST_F(UrlLesen, FailuresBecomeErrorTexts)
{
    // A port nobody listens on any more.
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    EXPECT_EQ(MessModule::UrlLesen(QStringLiteral("http://127.0.0.1:%1/x").arg(port)), QStringLiteral("error (wininet.dll,12029)"));

    // Local files and other schemes are not fetched.
    writeBytes(path(QStringLiteral("geheim.txt")), "geheim");
    // The file exists, so the error comes from the scheme and not from a missing file.
    EXPECT_EQ(MessModule::UrlLesen(QStringLiteral("file://") + path(QStringLiteral("geheim.txt"))), QStringLiteral("error (wininet.dll,12006)"));
    EXPECT_EQ(MessModule::UrlLesen(QStringLiteral("kein url")), QStringLiteral("error (wininet.dll,12006)"));

    // A server that never answers does not hold the caller for ever.
    CannedHttpServer silent;
    // The limit is static and outlives this test, so it is raised again below.
    MessModule::setUrlLesenTimeout(300);
    EXPECT_EQ(MessModule::UrlLesen(silent.url("/still")), QStringLiteral("error (wininet.dll,12002)"));
    MessModule::setUrlLesenTimeout(60000);
}
