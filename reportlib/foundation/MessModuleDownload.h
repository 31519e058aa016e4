#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

namespace zarp::foundation::MessModule {

/// Fetches sUrl with HTTP GET and returns the body as text (read in the ANSI
/// code page); "" for an empty body. Failures never raise; they give texts
/// beginning with "error":
/// - "error " + status for a status of 300 or more (the body is not read),
/// - "error (wininet.dll," + code + ")" when the server cannot be reached or
///   the transfer breaks off (codes as the system's internet library numbers
///   them, e.g. 12029 cannot connect, 12007 name not resolved, 12002 timeout),
/// - "error" when there is no status or the body cannot be read.
/// Success is decided by the status code alone. Only http and https URLs are
/// fetched. The call waits in a local event loop that runs no user input.
QString UrlLesen(const QString& sUrl);

/// The answer of an HTTP GET as it came: the status (0 when the server was
/// not reached or gave none), the body's bytes (read only for a status
/// below 300) and, for a failure, the text UrlLesen would have returned.
struct UrlAntwort {
    int status = 0;
    QByteArray body;
    QString error;  ///< empty on success
    bool zuGross = false;  ///< the body was larger than allowed
    bool zuSpaet = false;  ///< the body had not arrived by the deadline
    bool ok() const { return error.isEmpty(); }
};
/// As UrlLesen, with the body kept as bytes (files are fetched unchanged).
UrlAntwort UrlHolen(const QString& sUrl);

/// Where UrlSpeichern puts a body, piece by piece as it arrives, so that
/// no more than a small buffer of it is ever held in memory.
struct UrlZiel {
    /// Takes the next piece of the body; false stops the transfer.
    std::function<bool(QByteArrayView)> schreiben;
    /// A body larger than this (in bytes; 0: no limit) is refused as soon
    /// as its announced size or the bytes received pass it.
    qint64 maxBytes = 0;
    /// The whole transfer ends after this many milliseconds (0: no
    /// deadline): a server that keeps the line alive with a trickle of
    /// bytes, which the transfer timeout never ends, cannot hold it longer.
    qint64 deadlineMs = 0;
};
/// As UrlHolen, with the body handed to ziel instead of kept (answer.body
/// stays empty). A refused, late or unwritten body is a failure ("error",
/// with zuGross or zuSpaet set where that was the cause).
UrlAntwort UrlSpeichern(const QString& sUrl, const UrlZiel& ziel);

/// The transfer timeout of UrlLesen in milliseconds (60 s unless changed).
void setUrlLesenTimeout(int milliseconds);

}  // namespace zarp::foundation::MessModule
