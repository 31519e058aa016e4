#pragma once

#include "reportlib/foundation/MessModuleDownload.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace zarp::foundation {
class TextStream;
}

namespace zarp::model {

/// The report control's side of the form-server exchange: the host hands
/// it one protocol line at a time (SendFileStr) and it fetches the listed
/// report-form files over HTTP ("HTTP_..." lines) or writes what the host
/// pushes ("FILE"/"DATA", "AFILE"/"LINE"/"ENDE").
///
/// Every local path stays inside the base folder (the data folder, else the
/// control's PathName folder): a server path leading out of it is refused.
/// An HTTP transfer downloads into staging files first and replaces the
/// installed files only when every file arrived, so a failed transfer
/// leaves the installation as it was.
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
    };
    using Fetch = std::function<foundation::MessModule::UrlAntwort(const QString& sUrl)>;

    explicit FormServerExchange(Host& host, Fetch fetch = {});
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
    /// when it would lead out of the base folder.
    std::optional<QString> localPath(const QString& sServerPath) const;
    QString baseFolder() const;

private:
    void httpTransfer();
    void fail(const QString& sLine, const QString& sFailure);
    void closeBinary();

    Host& m_host;
    Fetch m_fetch;
    QString m_sPathName;
    QString m_sCaption;
    QString m_sHost, m_sPort;
    std::optional<QStringList> m_files;
    std::unique_ptr<QFile> m_binary;
    std::unique_ptr<foundation::TextStream> m_text;
    int m_nProgress = 0;
    bool m_bTransfer = false;   // this call runs an HTTP transfer
    QString m_sCurrentLocal;    // local path the transfer was handling
};

}  // namespace zarp::model
