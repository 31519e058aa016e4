#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <map>
#include <memory>

namespace zarp::model::testenv {

/// A small HTTP server on 127.0.0.1: GET of a known path answers 200 with
/// its bytes, anything else 404; a connection that does not speak HTTP
/// (such as a TLS handshake) is dropped. It runs in the caller's event loop.
class LocalFormServer {
public:
    std::map<QString, QByteArray> files;
    QStringList requests;
    /// Called with the path of each request before it is answered, while
    /// the client waits for the answer.
    std::function<void(const QString&)> onRequest;

    LocalFormServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    if (buffer->size() >= 4 && !buffer->startsWith("GET ")) {
                        socket->abort();
                        return;
                    }
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    const QString path = QString::fromLatin1(buffer->split(' ').value(1));
                    requests << path;
                    if (onRequest)
                        onRequest(path);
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
    QString hostPort(const QString& host = QStringLiteral("127.0.0.1")) const
    {
        return QStringLiteral("HTTP_HOST_PORT=") + host + u'^' + QString::number(m_server.serverPort());
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
};

}  // namespace zarp::model::testenv
