/*
 * Uploads local files by running curl as a child process. upload() puts a job in a queue,
 * startNext() takes the front job, gives it a fresh remote name and starts curl, and the process
 * signals lead to finish(), which informs the caller and goes on to the next job. Server, user and
 * password are read when a job starts, not when it is queued, so a changed setting also applies to
 * jobs still waiting. Everything runs through signals of the event loop, without blocking the
 * caller.
 */
#include "maskctl/transfer/RivoFtp.h"

#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"

#include <QDateTime>
#include <QMutex>
#include <QRandomGenerator>

namespace zarp::mask::transfer {

using platform::Prompter;
using platform::ResourceModule::ResText;

namespace {

constexpr int kTextUploadFailed = 1931;
constexpr int kTextControlCharacters = 1933;

// Covers the Unicode category Cc, which includes tab, CR, LF and NUL. The credentials become one
// line of curl's configuration, where a line break would end the value early; curlQuoted() does
// not escape these characters and relies on this test.
bool hasControlCharacter(const QString& s)
{
    for (QChar c : s)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// A value inside double quotes of a curl configuration line.
QByteArray curlQuoted(const QString& s)
{
    QByteArray out = "\"";
    // Working byte by byte is right for UTF-8, because the bytes of a multi-byte character are
    // never equal to a backslash or a quote. The text a"b\c becomes "a\"b\\c" with its outer
    // quotes.
    for (char c : s.toUtf8()) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + '"';
}

}  // namespace

RivoFtp::RivoFtp(Prompter& prompter, QObject* parent) : QObject(parent), m_prompter(prompter) {}

RivoFtp::~RivoFtp()
{
    if (m_process) {
        // The signals are cut before kill(), as the end of the process would otherwise call
        // finish() on an object being destroyed. Jobs still waiting are dropped without their
        // callbacks.
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(2000);
        delete m_process;
    }
}

bool RivoFtp::accept(QString& field, const QString& value)
{
    if (hasControlCharacter(value)) {
        m_prompter.message(ResText(kTextControlCharacters), m_title, Prompter::Buttons::OkOnly,
                           Prompter::Icon::Warning);
        return false;
    }
    field = value;
    return true;
}

bool RivoFtp::setServer(const QString& value) { return accept(m_server, value); }
bool RivoFtp::setUser(const QString& value) { return accept(m_user, value); }
bool RivoFtp::setPass(const QString& value) { return accept(m_pass, value); }

QString RivoFtp::newRemoteName()
{
    static QMutex mutex;
    static qint64 last = 0;
    qint64 ms;
    {
        QMutexLocker lock(&mutex);
        // The number rises even when the clock does not: with last at 1000, a clock at 1000 or set
        // back to 990 gives 1001. The static values serve all instances, hence the mutex.
        ms = std::max(QDateTime::currentMSecsSinceEpoch(), last + 1);
        last = ms;
    }
    const auto random = QRandomGenerator::system()->bounded(1000000);
    // The random part is padded to six digits, so 42 becomes "000042" and the border between the
    // two numbers stays fixed.
    return QStringLiteral("/tmp/hxmenue_%1%2").arg(ms).arg(random, 6, 10, QLatin1Char('0'));
}

QString RivoFtp::uploadUrl(const QString& server, const QString& remote)
{
    // Plain FTP, the protocol of the servers the files go to.
    QString base = server;
    if (!base.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive))
        base.prepend(QLatin1String("ftp://"));
    const qsizetype afterScheme = base.indexOf(QLatin1String("://")) + 3;
    // The setting "host//" loses both slashes, since one is added again on return. The bound keeps
    // the slashes of the scheme itself when the setting is empty.
    while (base.size() > afterScheme && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // "%2F" makes the remote name absolute rather than relative to the
    // login folder.
    QString path = remote;
    if (path.startsWith(QLatin1Char('/')))
        path.replace(0, 1, QLatin1String("%2F"));
    return base + QLatin1Char('/') + path;
}

void RivoFtp::upload(const QString& localPath, std::function<void(const QString&)> onSuccess, std::function<void()> onFailure)
{
    m_queue.push_back({localPath, std::move(onSuccess), std::move(onFailure)});
    if (!m_running)
        startNext();
}

bool RivoFtp::isPending(const QString& localPath) const
{
    if (m_running && m_current.localPath == localPath)
        return true;
    for (const Job& j : m_queue)
        if (j.localPath == localPath)
            return true;
    return false;
}

void RivoFtp::startNext()
{
    if (m_queue.empty())
        return;
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    m_running = true;
    m_currentRemote = newRemoteName();

    auto* process = new QProcess(this);
    m_process = process;
    process->setProcessChannelMode(QProcess::SeparateChannels);
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // Only a failed start is handled here, because QProcess emits no finished() after it.
        // Other errors, such as a crash, are left to the finished() handler, so that a job does
        // not end twice.
        if (error == QProcess::FailedToStart && m_process == process)
            finish(false, process->errorString());
    });
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
        if (m_process != process)
            return;
        if (status == QProcess::NormalExit && code == 0) {
            finish(true, {});
            return;
        }
        QString why = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
        if (why.isEmpty())
            why = process->errorString();
        finish(false, ResText(kTextUploadFailed).replace(QLatin1String("%s"), why));
    });

    // "--disable" (first) keeps a .curlrc out of it; the credentials come
    // through standard input only. A plain put: the server's folders are the
    // server's, none is made.
    const QStringList arguments{QStringLiteral("--disable"),     QStringLiteral("--silent"), QStringLiteral("--show-error"),
                                QStringLiteral("--config"),      QStringLiteral("-"),        QStringLiteral("--upload-file"),
                                m_current.localPath,             QStringLiteral("--url"),    uploadUrl(m_server, m_currentRemote)};
    static Starter plainStart;
    (m_starter ? *m_starter : plainStart).start(*process, QStringLiteral("curl"), arguments);
    // A start failure can be signalled inside start() itself. finish() has then cleared m_process,
    // or a following job has replaced it, and nothing may be written to this process.
    if (m_process != process)
        return;  // failed at once and already went on
    QByteArray config = "user = " + curlQuoted(m_user + QLatin1Char(':') + m_pass) + "\n";
    process->write(config);
    config.fill('\0');
    // curl reads the configuration up to the end of its input, so it would wait forever if the
    // channel stayed open. Data still buffered is written before the channel closes.
    process->closeWriteChannel();
}

void RivoFtp::finish(bool ok, const QString& why)
{
    QProcess* process = m_process;
    m_process = nullptr;
    if (process)
        process->deleteLater();
    // Job and remote name are taken into locals before the callbacks run: a callback may ask for
    // another upload, which overwrites the members. isPending() also no longer counts the ended
    // job by then.
    Job job = std::move(m_current);
    m_current = {};
    const QString remote = m_currentRemote;
    m_running = false;
    if (ok) {
        if (job.onSuccess)
            job.onSuccess(remote);
    } else {
        m_prompter.message(why, m_title, Prompter::Buttons::OkOnly, Prompter::Icon::Critical);
        if (job.onFailure)
            job.onFailure();
    }
    emit uploadEnded();
    startNext();
}

}  // namespace zarp::mask::transfer
