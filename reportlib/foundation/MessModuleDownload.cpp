/*
 * Fetches an http or https address while the caller waits, and reports the outcome as an answer
 * record instead of throwing. The central routine checks the address, starts the request and runs
 * a local event loop until the reply has finished; body pieces go to the caller's write function
 * as they arrive. One stop reason, set at most once, decides whether size, time, status or a
 * failed write ended the transfer, and it is judged before the network layer's own error. The
 * other two readers build on this routine, one collecting the body in memory, the other turning
 * the outcome into text.
 */
#include "reportlib/foundation/MessModuleDownload.h"

#include "platform/text/TextFile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <chrono>

namespace zarp::foundation::MessModule {

namespace {

// Read when a request is built, so a change affects later downloads, not one already running. It
// limits the time without any transfer; the limit on the whole download is the target's
// deadlineMs.
int g_timeoutMs = 60000;
// What the network layer may hold of a body before it is handed on.
constexpr qint64 kReadBuffer = 256 * 1024;

// Codes of the system's internet library, so that logs read as before.
constexpr int ERROR_INTERNET_TIMEOUT = 12002;
constexpr int ERROR_INTERNET_INTERNAL_ERROR = 12004;
constexpr int ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006;
constexpr int ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr int ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr int ERROR_INTERNET_CONNECTION_ABORTED = 12030;
constexpr int ERROR_HTTP_REDIRECT_FAILED = 12156;
constexpr int ERROR_INTERNET_SECURITY_CHANNEL_ERROR = 12157;

QString systemError(int code) { return QStringLiteral("error (wininet.dll,%1)").arg(code); }

// Asked only when no HTTP status came back. An unknown host, for example, gives 12007, which the
// caller reports as "error (wininet.dll,12007)".
int internetErrorOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::UnknownProxyError: return ERROR_INTERNET_CANNOT_CONNECT;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    // The transfer timeout ends a reply as cancelled.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::OperationCanceledError: return ERROR_INTERNET_TIMEOUT;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError: return ERROR_INTERNET_CONNECTION_ABORTED;
    case QNetworkReply::SslHandshakeFailedError: return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError: return ERROR_HTTP_REDIRECT_FAILED;
    case QNetworkReply::ProtocolUnknownError: return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    default: return ERROR_INTERNET_INTERNAL_ERROR;
    }
}

// The system's proxy settings, so downloads work behind the company proxy.
class SystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override { return systemProxyForQuery(query); }
};

bool isLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

}  // namespace

void setUrlLesenTimeout(int milliseconds) { g_timeoutMs = milliseconds; }

UrlAntwort UrlSpeichern(const QString& sUrl, const UrlZiel& ziel)
{
    UrlAntwort answer;
    const QUrl url(sUrl);
    const QString scheme = url.scheme().toLower();
    // Only the web: a file: or other URL must not read local files.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        answer.error = systemError(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
        return answer;
    }
    // The wait below runs an event loop, which needs the application object.
    if (!QCoreApplication::instance()) {
        answer.error = systemError(ERROR_INTERNET_INTERNAL_ERROR);
        return answer;
    }

    QNetworkAccessManager manager;
    if (isLoopback(url.host()))
        manager.setProxy(QNetworkProxy::NoProxy);
    else
        manager.setProxyFactory(new SystemProxyFactory);

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/4.0 (compatible; MSIE 5.0; Windows NT 5.1)"));
    request.setTransferTimeout(g_timeoutMs);

    // Declared after the manager and therefore destroyed before it, so the manager, being the
    // reply's parent, does not delete it a second time.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // The network layer stops reading from the server while this much waits.
    reply->setReadBufferSize(kReadBuffer);
    enum class Stop { None, TooLarge, Late, WriteFailed, Status };
    Stop stop = Stop::None;
    int stoppedStatus = 0;
    qint64 received = 0;
    // Aborted from the event loop, not from inside the reply's own signal.
    const auto halt = [&](Stop why) {
        // Set before the abort is queued: the abort finishes the reply as cancelled, which would
        // otherwise read as a timeout.
        stop = why;
        QMetaObject::invokeMethod(reply.get(), &QNetworkReply::abort, Qt::QueuedConnection);
    };
    // Runs on new headers, on new data and once more after the end. Each run drains what is
    // buffered, so repeated calls are harmless, and once a stop reason is set nothing more is
    // written.
    const auto take = [&] {
        if (stop != Stop::None)
            return;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return;
        // A redirect is followed by the network layer; a failure's body is
        // not read.
        if (status.toInt() >= 300 && status.toInt() < 400)
            return;
        if (status.toInt() >= 400) {
            stoppedStatus = status.toInt();
            halt(Stop::Status);
            return;
        }
        bool known = false;
        // Without a usable length header known stays false, and only the running count below
        // enforces the limit.
        const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (ziel.maxBytes > 0 && known && total > ziel.maxBytes) {
            halt(Stop::TooLarge);
            return;
        }
        while (reply->bytesAvailable() > 0) {
            const QByteArray piece = reply->read(kReadBuffer);
            // Counted before writing, so the piece that crosses the limit is not handed on, but
            // earlier ones were. With maxBytes 300000 and two pieces of 262144 bytes, the first is
            // written and the second stops the download at 524288. Exactly maxBytes is still
            // allowed; 0 means no limit.
            received += piece.size();
            if (ziel.maxBytes > 0 && received > ziel.maxBytes) {
                halt(Stop::TooLarge);
                return;
            }
            if (!ziel.schreiben(piece)) {
                halt(Stop::WriteFailed);
                return;
            }
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, take);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, take);
    QTimer deadline;
    if (ziel.deadlineMs > 0) {
        deadline.setSingleShot(true);
        // An earlier stop reason is kept, so a download already refused is not reported as late.
        QObject::connect(&deadline, &QTimer::timeout, [&] {
            if (stop == Stop::None)
                halt(Stop::Late);
        });
        deadline.start(std::chrono::milliseconds(ziel.deadlineMs));
    }
    // A reply that has already finished would not signal again, and the loop would never quit.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The callers expect a blocking call: no user input meanwhile.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    deadline.stop();
    // Collects data still buffered when the reply finished. A stop found here still decides the
    // answer, though its queued abort no longer matters.
    take();
    // The handlers refer to locals that are destroyed before the reply, so no signal may reach
    // them from here on.
    QObject::disconnect(reply.get(), nullptr, nullptr, nullptr);

    if (stop == Stop::Status) {
        answer.status = stoppedStatus;
        answer.error = QStringLiteral("error %1").arg(stoppedStatus);
        return answer;
    }
    if (stop != Stop::None) {
        // Stays 0 when the deadline passed before any status arrived. A failed write sets neither
        // flag below and shows only as "error".
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.error = QStringLiteral("error");
        answer.zuGross = stop == Stop::TooLarge;
        answer.zuSpaet = stop == Stop::Late;
        return answer;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A status means the server answered, so its code decides first: a 304 gives "error 304",
    // while a 200 whose transfer failed gives plain "error".
    if (status.isValid()) {
        bool ok = false;
        const int code = status.toInt(&ok);
        answer.status = ok ? code : 0;
        if (!ok || code <= 0)
            answer.error = QStringLiteral("error");
        else if (code >= 300)
            answer.error = QStringLiteral("error %1").arg(code);
        // A body that broke off is a failed read, not a short file.
        else if (reply->error() != QNetworkReply::NoError)
            answer.error = QStringLiteral("error");
        return answer;
    }
    answer.error = reply->error() != QNetworkReply::NoError ? systemError(internetErrorOf(reply->error())) : QStringLiteral("error");
    return answer;
}

UrlAntwort UrlHolen(const QString& sUrl)
{
    QByteArray body;
    UrlZiel ziel;
    ziel.schreiben = [&](QByteArrayView piece) {
        body.append(piece);
        return true;
    };
    UrlAntwort answer = UrlSpeichern(sUrl, ziel);
    // After a failure the pieces gathered so far are dropped, so a partial body never reaches the
    // caller.
    if (answer.ok())
        answer.body = std::move(body);
    return answer;
}

QString UrlLesen(const QString& sUrl)
{
    const UrlAntwort answer = UrlHolen(sUrl);
    // Body and error text share the return value, so a caller can tell them apart only by content.
    // The body is decoded as ANSI whatever character set the server names.
    return answer.ok() ? platform::TextFile::decodeAnsi(answer.body) : answer.error;
}

}  // namespace zarp::foundation::MessModule
