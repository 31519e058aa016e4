#pragma once

#include "platform/text/AtomicFile.h"
#include "reportlib/foundation/MessModuleDownload.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace zarp::common {
class TextStream;
}

namespace zarp::model {

/// The report control's side of the form-server exchange: the host hands
/// it one protocol line at a time (SendFileStr) and it fetches the listed
/// report-form files from a plain HTTP server ("HTTP_..." lines) or writes
/// what the host pushes ("FILE"/"DATA", "AFILE"/"LINE"/"ENDE").
///
/// Targets are confined to the folders a report type owns: the local forms
/// of the server's "data" and "pcx" folders (daten/ and vorlagen/ below the
/// data folder, else data/ and pcx/ below the PathName folder), a file in
/// one of them or in a subfolder of it. Stores (*.reg), libraries and programs are
/// never written, nor anything reached through "..", an absolute name or a
/// symbolic link leading out of the folder. A refused name ends the
/// transfer with one message naming it.
///
/// An HTTP transfer stores each file as soon as it has arrived whole (it
/// streams into a temporary file beside its target, which then replaces
/// the old file), so a failure keeps the files stored before it and leaves
/// the failing one and those after it as they were. A file larger than
/// kMaxFileMB is refused as soon as its size shows, and one that has not
/// arrived within kFileSeconds when its time is up. A failed transfer leaves
/// the update panel shown until the host sends "CLOSE". A pushed binary
/// file replaces the old one only when it is complete (at the next "FILE",
/// at "ENDE" or at "CLOSE"); a failure drops it.
class FormServerExchange {
public:
    /// What the exchange shows and tells the host.
    class Host {
    public:
        virtual ~Host() = default;
        virtual void VarCommand(int16_t nNr, const QString& sStr) = 0;
        virtual void MessEnd() = 0;
        virtual void ende() = 0;
        /// The update panel: shown with the caption and a progress range 1..max.
        virtual void showPanel(const QString& sCaption, int nMax) = 0;
        virtual void setProgress(int nValue) = 0;
        virtual void setFileLabel(const QString& sText) = 0;
        virtual void hidePanel() = 0;
        /// A message box (OK only); critical or plain.
        virtual void message(const QString& sText, bool bCritical) = 0;
        /// The hourglass pointer while an HTTP transfer fetches its files,
        /// back to the arrow before any message and at its end; a host
        /// without one ignores it.
        virtual void hourglass(bool /*bOn*/) {}
    };
    explicit FormServerExchange(Host& host);
    ~FormServerExchange();
    FormServerExchange(const FormServerExchange&) = delete;
    FormServerExchange& operator=(const FormServerExchange&) = delete;

    /// One line of the protocol.
    void SendFileStr(const QString& sStr);

    /// PathName of the control: the base folder when there is no data folder.
    void setPathName(const QString& s) { m_sPathName = s; }
    /// Caption of the update panel (the type-version check prepares it).
    void setUpdateCaption(const QString& s) { m_sCaption = s; }

    /// The local path of a server path (mapping of "data"/"pcx"); nothing
    /// when it is not a file of a report-type folder.
    std::optional<QString> localPath(const QString& sServerPath) const;
    QString baseFolder() const;

    /// The largest file a transfer takes, in MB: form files are small, and
    /// drawings and templates stay well below it; a server cannot fill the
    /// disk with one answer.
    static constexpr qint64 kMaxFileMB = 64;
    /// The longest a transfer waits for one file, in seconds: a server that
    /// trickles a file holds the update no longer, and a file of the size
    /// cap still arrives over a line of 2 Mbit/s.
    static constexpr qint64 kFileSeconds = 300;
    /// Tests shorten the wait for one file (0: back to kFileSeconds).
    static void setFileSecondsForTesting(qint64 seconds);
private:
    void httpTransfer();
    void finishTransfer();
    /// The refusal text nText about sServerPath as the one message, then
    /// the failure path of sLine.
    void refuse(int nText, const QString& sServerPath, const QString& sLine);
    /// The failure path; tell shows the transfer error (not after a Cancel
    /// or a refusal, which has said all).
    void fail(const QString& sLine, const QString& sFailure, bool tell = true);
    /// Puts the pushed binary file in place; false when that failed.
    bool closeBinary();
    /// One more file on the progress bar, which takes no value past its
    /// maximum.
    void advance();

    Host& m_host;
    QString m_sPathName;
    QString m_sCaption;
    QString m_sHost, m_sPort;
    std::optional<QStringList> m_files;
    std::unique_ptr<platform::AtomicFile::Writer> m_binary;
    std::unique_ptr<common::TextStream> m_text;
    int m_nProgress = 0;
    int m_nProgressMax = 100;  // a progress bar's maximum until a panel sets it
    bool m_bTransfer = false;   // this call runs an HTTP transfer
    QString m_sCurrentLocal;    // local path the transfer was handling
};

}  // namespace zarp::model
