#pragma once

#include <QByteArray>
#include <QString>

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
    bool ok() const { return error.isEmpty(); }
};
/// As UrlLesen, with the body kept as bytes (files are fetched unchanged).
UrlAntwort UrlHolen(const QString& sUrl);

/// The transfer timeout of UrlLesen in milliseconds (60 s unless changed).
void setUrlLesenTimeout(int milliseconds);

}  // namespace zarp::foundation::MessModule
