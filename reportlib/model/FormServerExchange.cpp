#include "reportlib/model/FormServerExchange.h"

#include "platform/registry/RegistryStore.h"
#include "platform/text/ResourceModule.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "platform/text/AtomicFile.h"
#include "platform/text/PathHelper.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/MessModulePaths.h"
#include "platform/text/TextFile.h"
#include "common/modTextFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace zarp::model {

namespace {

constexpr int kTextTransferError = 2480;  // "Transmission error: %s1 Error: %s2 in the directory %s3."
constexpr int kTextNotAFormFile = 2785;    // "... %s does not lie in a report-type folder ..."
constexpr int kTextTooLarge = 2972;        // "... %s1 is larger than %s2 MB ..."
constexpr int kTextTooSlow = 2982;         // "... %s1 did not arrive within %s2 seconds ..."
constexpr qsizetype kMaxDataChars = 32766;
// Server paths longer than this are cut in messages.
constexpr qsizetype kMaxShownPath = 260;
qint64 g_fileSeconds = FormServerExchange::kFileSeconds;

/// Folder of a path as the library writes it, with "/" and a closing "/".
QString folderWithSlash(QString s)
{
    s.replace(u'\\', u'/');
    if (!s.isEmpty() && !s.endsWith(u'/'))
        s += u'/';
    return s;
}

/// The folders a report type owns, relative to the base folder: the local
/// forms of the server's "data" and "pcx" folders, mapped as every server
/// path is.
QStringList reportTypeFolders()
{
    QStringList folders;
    for (QString folder : {QStringLiteral("\\data\\"), QStringLiteral("\\pcx\\")}) {
        foundation::MessModule::PfadAnpassen(folder);
        folders << platform::PathHelper::toSlashes(folder).split(u'/', Qt::SkipEmptyParts).value(0);
    }
    return folders;
}

/// The path is a settings store the system reads as its own (the machine
/// or the user store), wherever it lies: a type folder may hold one, and a
/// server that replaced it would set the installation's paths and the
/// users' settings.
bool isSettingsStore(const QString& path)
{
    for (const platform::RegistryStore* store : {&platform::RegistryStore::machine(), &platform::RegistryStore::user()})
        if (platform::PathHelper::isInside(store->filePath(), path))
            return true;
    return false;
}

}  // namespace

FormServerExchange::FormServerExchange(Host& host) : m_host(host) {}

FormServerExchange::~FormServerExchange()
{
    // A push the host broke off (no "ENDE" or "CLOSE" before the control
    // ended) leaves the installed files as they were.
    if (m_binary)
        m_binary->abandon();
    if (m_text)
        m_text->Abandon();
}

QString FormServerExchange::baseFolder() const
{
    const QString data = foundation::lib<foundation::LibraryPaths>().DatenPfad;
    if (!data.isEmpty())
        return folderWithSlash(data);
    return folderWithSlash(QFileInfo(QString(m_sPathName).replace(u'\\', u'/')).path());
}

std::optional<QString> FormServerExchange::localPath(const QString& sServerPath) const
{
    const QString base = baseFolder();
    if (base.isEmpty())
        return std::nullopt;
    QString mapped = sServerPath;
    foundation::MessModule::PfadAnpassen(mapped);
    QString rel = platform::PathHelper::toSlashes(mapped);
    while (rel.startsWith(u'/'))
        rel.remove(0, 1);
    // A file in one of the type's folders or in a subfolder of it: the
    // server has no business anywhere else in the installation. Below the
    // folder any name is a name.
    const QStringList parts = rel.split(u'/', Qt::SkipEmptyParts);
    if (parts.size() < 2 || !reportTypeFolders().contains(parts[0]))
        return std::nullopt;
    // Resolved inside the folder itself and checked against the base
    // folder, so that neither ".." nor a link leads out of either.
    const auto target = platform::PathHelper::resolveInside(base + parts[0], parts.mid(1).join(u'/'));
    if (!target || !platform::PathHelper::isInside(base, *target) || isSettingsStore(*target))
        return std::nullopt;
    return target;
}

void FormServerExchange::setFileSecondsForTesting(qint64 seconds) { g_fileSeconds = seconds > 0 ? seconds : kFileSeconds; }

void FormServerExchange::advance()
{
    if (m_nProgress >= m_nProgressMax)
        throw vb::VbError(380, QStringLiteral("Invalid property value"));
    m_host.setProgress(++m_nProgress);
}

bool FormServerExchange::closeBinary()
{
    if (!m_binary)
        return true;
    const bool ok = m_binary->commit();
    m_binary.reset();
    return ok;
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
            m_files.emplace();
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
            if (!m_binary->append(bytes))
                throw vb::VbError(75, QStringLiteral("Path/File access error"));
        } else if (sStr.startsWith(u"LINE")) {
            if (m_text)
                m_text->WriteLine(sStr.mid(5));
        } else if (sStr.startsWith(u"FILE")) {
            if (!closeBinary())
                throw vb::VbError(75, QStringLiteral("Path/File access error"));
            const auto local = localPath(sStr.mid(5));
            if (!local) {
                refuse(kTextNotAFormFile, sStr.mid(5), sStr);
                return;
            }
            m_sCurrentLocal = *local;
            // The pushed bytes replace the old file only once it is complete.
            auto file = std::make_unique<platform::AtomicFile::Writer>(*local);
            if (!file->ok())
                throw vb::VbError(75, QStringLiteral("Path/File access error"));
            m_binary = std::move(file);
            m_host.setFileLabel(*local);
            advance();
        } else if (sStr.startsWith(u"AFILE")) {
            // The file before is complete; the lines that follow belong to
            // this one, or to none when it is refused.
            if (m_text)
                m_text->Close();
            m_text.reset();
            const auto local = localPath(sStr.mid(6));
            if (!local) {
                refuse(kTextNotAFormFile, sStr.mid(6), sStr);
                return;
            }
            m_sCurrentLocal = *local;
            m_host.setFileLabel(*local);
            m_text = common::modTextFile::CreateTextFile(*local);
            advance();
        } else if (sStr.startsWith(u"ENDE")) {
            const bool stored = closeBinary();
            if (m_text)
                m_text->Close();
            m_text.reset();
            if (!stored)
                throw vb::VbError(75, QStringLiteral("Path/File access error"));
        } else if (sStr.startsWith(u"UPDATE")) {
            // The number from the seventh character on, as Val reads it:
            // "UPDATE 12" and "UPDATE12" announce 12, "UPDATE=12" none.
            // Any number of files; only a count beyond what the bar's int
            // holds stops at its largest value.
            const double n = vb::Val(sStr.mid(6));
            m_nProgress = 1;
            m_nProgressMax = (n > 0 ? int(std::min(n, double(std::numeric_limits<int>::max() - 2))) : 0) + 2;
            m_host.showPanel(m_sCaption, m_nProgressMax);
            m_host.setProgress(m_nProgress);
        } else if (sStr.startsWith(u"CLOSE")) {
            // The pushed binary file is complete once the panel closes.
            const bool stored = closeBinary();
            m_host.hidePanel();
            if (!stored)
                throw vb::VbError(75, QStringLiteral("Path/File access error"));
        }
        return;
    } catch (const vb::VbError& e) {
        failure = QString::number(e.number()) + u'=' + e.description();
    } catch (const std::exception& e) {
        failure = QStringLiteral("5=") + QString::fromLocal8Bit(e.what());
    }
    fail(sStr, failure);
}

void FormServerExchange::refuse(int nText, const QString& sServerPath, const QString& sLine)
{
    m_host.hourglass(false);
    QString text = platform::ResourceModule::ResText(nText);
    if (nText == kTextTooLarge)
        text.replace(QStringLiteral("%s2"), QString::number(kMaxFileMB)).replace(QStringLiteral("%s1"), sServerPath.left(kMaxShownPath));
    else if (nText == kTextTooSlow)
        text.replace(QStringLiteral("%s2"), QString::number(g_fileSeconds)).replace(QStringLiteral("%s1"), sServerPath.left(kMaxShownPath));
    else
        text.replace(QStringLiteral("%s"), sServerPath.left(kMaxShownPath));
    m_host.message(text, true);
    // The refusal says all there is to say: no transfer error follows it.
    fail(sLine, QString(), false);
}

void FormServerExchange::httpTransfer()
{
    if (!m_files)
        throw vb::VbError::subscript();
    const QStringList files = *m_files;
    // Whatever way the transfer ends, the pointer is the arrow again.
    struct Hourglass {
        Host& host;
        explicit Hourglass(Host& h) : host(h) { host.hourglass(true); }
        ~Hourglass() { host.hourglass(false); }
    } hourglass{m_host};
    m_nProgress = 1;
    m_nProgressMax = int(files.size()) + 2;
    m_host.showPanel(m_sCaption, m_nProgressMax);
    m_host.setProgress(m_nProgress);
    if (files.isEmpty()) {
        finishTransfer();
        return;
    }

    const QString line = QStringLiteral("HTTP_ENDE");
    const qint64 maxBytes = kMaxFileMB * 1024 * 1024;
    const qint64 fileMs = g_fileSeconds * 1000;
    for (const QString& serverPath : files) {
        const auto local = localPath(serverPath);
        if (!local) {
            refuse(kTextNotAFormFile, serverPath, line);
            return;
        }
        m_sCurrentLocal = *local;
        m_host.setFileLabel(baseFolder() + QString(serverPath.mid(1)).replace(u'/', u'\\'));
        const QString name = serverPath.mid(serverPath.lastIndexOf(u'/') + 1);
        // The server is asked by name; a name is one segment of the path.
        const auto urlOf = [&](const char* folder) {
            return QStringLiteral("http://") + m_sHost + u':' + m_sPort + QLatin1String(folder) +
                   QString::fromLatin1(QUrl::toPercentEncoding(name));
        };
        std::unique_ptr<platform::AtomicFile::Writer> writer;
        // One deadline for the file, over both folders asked.
        const QDeadlineTimer due(fileMs);
        const auto fetch = [&](const QString& url) {
            // Each try starts a new temporary file; the old file stays
            // until the body has arrived whole.
            writer = std::make_unique<platform::AtomicFile::Writer>(*local);
            // A body that begins with "error" is the server's failure, not
            // the file: it is kept whole to be shown.
            QByteArray start;
            foundation::MessModule::UrlZiel ziel;
            ziel.maxBytes = maxBytes;
            ziel.deadlineMs = std::max<qint64>(1, due.remainingTime());
            ziel.schreiben = [&](QByteArrayView piece) {
                if (start.size() < 5 || start.startsWith("error"))
                    start.append(piece);
                return writer->append(piece);
            };
            foundation::MessModule::UrlAntwort answer = foundation::MessModule::UrlSpeichern(url, ziel);
            if (answer.ok() && start.startsWith("error"))
                answer.error = platform::TextFile::decodeAnsi(start);
            return answer;
        };
        QString used = urlOf("/zrp_kunde/");
        foundation::MessModule::UrlAntwort answer = fetch(used);
        if (!answer.ok() && !answer.zuGross && !answer.zuSpaet && writer->ok()) {
            used = urlOf("/zrp_install/");
            answer = fetch(used);
        }
        if (answer.zuGross) {
            refuse(kTextTooLarge, serverPath, line);
            return;
        }
        if (answer.zuSpaet) {
            refuse(kTextTooSlow, serverPath, line);
            return;
        }
        if (!writer->ok())
            throw vb::VbError(75, QStringLiteral("Path/File access error"));
        if (!answer.ok()) {
            m_host.hourglass(false);
            m_host.message(answer.error + QStringLiteral(" --> ") + used, true);
            fail(line, QStringLiteral("0="));
            return;
        }
        if (!writer->commit())
            throw vb::VbError(75, QStringLiteral("Path/File access error"));
        m_host.setProgress(++m_nProgress);
    }
    finishTransfer();
}

void FormServerExchange::finishTransfer()
{
    m_files.reset();
    m_host.hidePanel();
    m_sHost.clear();
    m_sPort.clear();
    m_host.MessEnd();
    m_host.ende();
}

void FormServerExchange::fail(const QString& sLine, const QString& sFailure, bool tell)
{
    if (m_bTransfer) {
        m_host.hourglass(false);
        m_sHost.clear();
        m_sPort.clear();
        m_host.VarCommand(299, QString());
        m_host.MessEnd();
        m_host.ende();
    }
    // A pushed file cut short by the failure is dropped; the old one stays.
    m_binary.reset();
    if (!tell)
        return;
    QString folder = m_sCurrentLocal;
    if (folder.isEmpty())
        folder = baseFolder();
    QString text = platform::ResourceModule::ResText(kTextTransferError);
    text.replace(QStringLiteral("%s1"), sLine.left(40)).replace(QStringLiteral("%s2"), sFailure).replace(QStringLiteral("%s3"), folder);
    m_host.message(text, false);
}

}  // namespace zarp::model
