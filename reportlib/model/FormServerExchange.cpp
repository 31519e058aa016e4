#include "reportlib/model/FormServerExchange.h"

#include "platform/text/ResourceModule.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/LibraryState.h"
#include "common/modTextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace zarp::model {

namespace {

constexpr int kTextTransferError = 2480;  // "Transmission error: %s1 Error: %s2 in the directory %s3."
constexpr qsizetype kMaxDataChars = 32766;

/// Folder of a path as the library writes it, with "/" and a closing "/".
QString folderWithSlash(QString s)
{
    s.replace(u'\\', u'/');
    if (!s.isEmpty() && !s.endsWith(u'/'))
        s += u'/';
    return s;
}

}  // namespace

FormServerExchange::FormServerExchange(Host& host, Fetch fetch) : m_host(host), m_fetch(std::move(fetch))
{
    if (!m_fetch)
        m_fetch = [](const QString& url) { return foundation::MessModule::UrlHolen(url); };
}

FormServerExchange::~FormServerExchange()
{
    closeBinary();
    if (m_text)
        m_text->Close();
}

QString FormServerExchange::baseFolder() const
{
    const QString data = foundation::lib().MessModule.DatenPfad;
    if (!data.isEmpty())
        return folderWithSlash(data);
    return folderWithSlash(QFileInfo(QString(m_sPathName).replace(u'\\', u'/')).path());
}

std::optional<QString> FormServerExchange::localPath(const QString& sServerPath) const
{
    QString mapped = sServerPath;
    mapped.replace(u'/', u'\\');
    if (!foundation::lib().MessModule.DatenPfad.isEmpty()) {
        if (const qsizetype i = mapped.indexOf(QStringLiteral("\\data\\")); i >= 0)
            mapped.replace(i, 6, QStringLiteral("daten\\"));
        if (const qsizetype i = mapped.indexOf(QStringLiteral("\\pcx\\")); i >= 0)
            mapped.replace(i, 5, QStringLiteral("vorlagen\\"));
    }
    // Relative below the base folder only: no "..", no drive, no absolute name.
    QString rel = mapped;
    rel.replace(u'\\', u'/');
    while (rel.startsWith(u'/'))
        rel.remove(0, 1);
    if (rel.isEmpty() || rel.contains(u':'))
        return std::nullopt;
    for (const QString& part : rel.split(u'/'))
        if (part == u"..")
            return std::nullopt;
    const QString base = baseFolder();
    if (base.isEmpty())
        return std::nullopt;
    const QString full = QDir::cleanPath(base + rel);
    if (!full.startsWith(QDir::cleanPath(base) + u'/'))
        return std::nullopt;
    return full;
}

void FormServerExchange::closeBinary()
{
    if (m_binary) {
        m_binary->close();
        m_binary.reset();
    }
}

void FormServerExchange::SendFileStr(const QString& sStr)
{
    m_bTransfer = false;
    m_sCurrentLocal.clear();
    QString failure;
    try {
        if (sStr.startsWith(u"HTTP_HOST_PORT")) {
            const QStringList parts = (sStr.mid(15) + u'^').split(u'^');
            if (parts.size() >= 3) {
                m_sHost = parts[0];
                m_sPort = parts[1];
            }
        } else if (sStr.startsWith(u"HTTP_START")) {
            m_bTransfer = true;
            m_files = QStringList();
        } else if (sStr.startsWith(u"HTTP_FILE=")) {
            m_bTransfer = true;
            if (!m_files)
                throw vb::VbError::subscript();
            m_files->append(sStr.mid(10));
        } else if (sStr.startsWith(u"HTTP_ENDE")) {
            if (m_sHost.isEmpty() || m_sPort.isEmpty()) {
                fail(sStr, QStringLiteral("0="));
                return;
            }
            m_bTransfer = true;
            httpTransfer();
        } else if (sStr.startsWith(u"DATA")) {
            if (!m_binary)
                return;
            const QString v = sStr.mid(5);
            if (v.size() > kMaxDataChars)
                throw vb::VbError(6, QStringLiteral("Overflow"));
            QByteArray bytes;
            for (qsizetype i = 0; i < v.size(); i += 2) {
                const QString pair = v.mid(i, 2);
                int value = 0;
                for (QChar ch : pair) {
                    const int d = QStringLiteral("0123456789abcdef").indexOf(ch.toLower());
                    if (d < 0)
                        break;
                    value = value * 16 + d;
                }
                bytes.append(char(value));
            }
            if (m_binary->write(bytes) != bytes.size() || !m_binary->flush())
                throw vb::VbError(75, QStringLiteral("Path/File access error"));
        } else if (sStr.startsWith(u"LINE")) {
            if (m_text)
                m_text->WriteLine(sStr.mid(5));
        } else if (sStr.startsWith(u"FILE")) {
            closeBinary();
            const auto local = localPath(sStr.mid(5));
            if (!local)
                throw vb::VbError(75, QStringLiteral("Path/File access error"));
            m_sCurrentLocal = *local;
            QDir().mkpath(QFileInfo(*local).path());
            auto file = std::make_unique<QFile>(*local);
            if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw vb::VbError(75, QStringLiteral("Path/File access error"));
            m_binary = std::move(file);
            m_host.setFileLabel(*local);
            m_host.setProgress(++m_nProgress);
        } else if (sStr.startsWith(u"AFILE")) {
            const auto local = localPath(sStr.mid(6));
            if (!local)
                throw vb::VbError(75, QStringLiteral("Path/File access error"));
            m_sCurrentLocal = *local;
            m_host.setFileLabel(*local);
            if (m_text)
                m_text->Close();
            m_text.reset();
            QDir().mkpath(QFileInfo(*local).path());
            m_text = foundation::modTextFile::CreateTextFile(*local);
            m_host.setProgress(++m_nProgress);
        } else if (sStr.startsWith(u"ENDE")) {
            if (m_text)
                m_text->Close();
            m_text.reset();
        } else if (sStr.startsWith(u"UPDATE")) {
            bool ok = false;
            const int n = sStr.mid(6).trimmed().toInt(&ok);
            m_nProgress = 1;
            m_host.showPanel(m_sCaption, (ok ? n : 0) + 2);
            m_host.setProgress(m_nProgress);
        } else if (sStr.startsWith(u"CLOSE")) {
            // The pushed binary file is complete once the panel closes.
            closeBinary();
            m_host.hidePanel();
        }
        return;
    } catch (const vb::VbError& e) {
        failure = QString::number(e.number()) + u'=' + e.description();
    } catch (const std::exception& e) {
        failure = QStringLiteral("5=") + QString::fromLocal8Bit(e.what());
    }
    fail(sStr, failure);
}

void FormServerExchange::httpTransfer()
{
    const QStringList files = m_files.value_or(QStringList());
    if (!m_files)
        throw vb::VbError::subscript();
    m_nProgress = 1;
    m_host.showPanel(m_sCaption, int(files.size()) + 2);
    m_host.setProgress(m_nProgress);

    // Every file goes to a staging file first; the installed files are
    // replaced only when all of them arrived.
    struct Staged {
        QString local, staging;
    };
    std::vector<Staged> staged;
    auto discard = [&] {
        for (const Staged& s : staged)
            QFile::remove(s.staging);
    };
    for (const QString& serverPath : files) {
        const auto local = localPath(serverPath);
        if (!local) {
            discard();
            throw vb::VbError(75, QStringLiteral("Path/File access error"));
        }
        m_sCurrentLocal = *local;
        m_host.setFileLabel(baseFolder() + QString(serverPath.mid(1)).replace(u'/', u'\\'));
        const QString name = serverPath.mid(serverPath.lastIndexOf(u'/') + 1);
        auto urlOf = [&](const char* folder) {
            QUrl url;
            url.setScheme(QStringLiteral("http"));
            url.setHost(m_sHost);
            url.setPort(m_sPort.toInt());
            url.setPath(QString::fromLatin1(folder) + name);
            return url.toString(QUrl::FullyEncoded);
        };
        bool portOk = false;
        const int port = m_sPort.toInt(&portOk);
        if (!portOk || port <= 0 || port > 65535) {
            discard();
            throw vb::VbError(6, QStringLiteral("Overflow"));
        }
        const QString first = urlOf("/zrp_kunde/");
        foundation::MessModule::UrlAntwort answer = m_fetch(first);
        QString used = first;
        if (!answer.ok()) {
            used = urlOf("/zrp_install/");
            answer = m_fetch(used);
        }
        if (!answer.ok()) {
            discard();
            m_host.message(answer.error + QStringLiteral(" --> ") + used, true);
            fail(QStringLiteral("HTTP_ENDE"), QStringLiteral("0="));
            return;
        }
        const QString staging = *local + QStringLiteral(".staging");
        QDir().mkpath(QFileInfo(*local).path());
        QFile out(staging);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(answer.body) != answer.body.size() || !out.flush()) {
            out.close();
            QFile::remove(staging);
            discard();
            throw vb::VbError(75, QStringLiteral("Path/File access error"));
        }
        out.close();
        staged.push_back({*local, staging});
        m_host.setProgress(++m_nProgress);
    }
    for (const Staged& s : staged) {
        QFile::remove(s.local);
        if (!QFile::rename(s.staging, s.local)) {
            discard();
            throw vb::VbError(75, QStringLiteral("Path/File access error"));
        }
    }
    m_files.reset();
    m_host.hidePanel();
    m_sHost.clear();
    m_sPort.clear();
    m_host.MessEnd();
    m_host.ende();
}

void FormServerExchange::fail(const QString& sLine, const QString& sFailure)
{
    if (m_bTransfer) {
        m_sHost.clear();
        m_sPort.clear();
        m_host.VarCommand(299, QString());
        m_host.MessEnd();
        m_host.ende();
        // The panel does not stay over the control after a failed transfer.
        m_host.hidePanel();
    }
    closeBinary();
    QString folder = m_sCurrentLocal;
    if (folder.isEmpty())
        folder = baseFolder();
    QString text = platform::ResourceModule::ResText(kTextTransferError);
    text.replace(QStringLiteral("%s1"), sLine.left(40)).replace(QStringLiteral("%s2"), sFailure).replace(QStringLiteral("%s3"), folder);
    m_host.message(text, false);
}

}  // namespace zarp::model
