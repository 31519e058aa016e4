#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace zarp::platform {
class Prompter;
}

namespace zarp::mask::transfer {

/// Uploads exchange files to the host's FTP server with curl. curl gets its
/// arguments as a list (no shell) and reads the user and password as
/// configuration from its standard input, so the password is written to no
/// file and shows in no process listing. The surface keeps running while
/// curl works; only an upload that curl reports as done counts. Uploads
/// asked for while one runs wait for it, one after the other.
class RivoFtp : public QObject {
    Q_OBJECT
public:
    /// Starts a prepared process; replaceable so that a caller can watch
    /// which program runs with which arguments.
    class Starter {
    public:
        virtual ~Starter() = default;
        virtual void start(QProcess& process, const QString& program, const QStringList& arguments)
        {
            process.start(program, arguments, QIODevice::ReadWrite);
        }
    };

    /// prompter: what refused names and failed uploads are shown through.
    explicit RivoFtp(platform::Prompter& prompter, QObject* parent = nullptr);
    ~RivoFtp() override;

    /// The settings refuse CR, LF and other control characters with a
    /// message and then keep the value they had.
    bool setServer(const QString& value);
    bool setUser(const QString& value);
    bool setPass(const QString& value);
    /// An upload takes the place of reading when both are given.
    bool hasCredentials() const { return !m_user.isEmpty() && !m_pass.isEmpty(); }

    /// Message box title.
    void setTitle(const QString& title) { m_title = title; }
    /// Not owned; null means the plain process start.
    void setStarter(Starter* starter) { m_starter = starter; }

    /// Queues the upload of localPath; onSuccess gets the remote name once
    /// curl has ended successfully. A failure shows curl's message (or,
    /// when curl cannot be started, the start failure's own description),
    /// then onFailure runs.
    void upload(const QString& localPath, std::function<void(const QString& remote)> onSuccess, std::function<void()> onFailure = {});
    /// True while localPath waits or is being uploaded.
    bool isPending(const QString& localPath) const;
    bool busy() const { return m_running || !m_queue.empty(); }

    /// "/tmp/hxmenue_" and a number that no other instance, run or machine
    /// picks: the milliseconds since 1970 (rising within this process)
    /// followed by six random digits.
    static QString newRemoteName();
    /// The plain FTP URL curl uploads to for the server setting and a remote name.
    static QString uploadUrl(const QString& server, const QString& remote);

signals:
    /// Emitted when an upload has ended, successful or not.
    void uploadEnded();

private:
    platform::Prompter& m_prompter;
    struct Job {
        QString localPath;
        std::function<void(const QString&)> onSuccess;
        std::function<void()> onFailure;
    };
    bool accept(QString& field, const QString& value);
    void startNext();
    void finish(bool ok, const QString& why);

    QString m_server;
    QString m_user;
    QString m_pass;
    QString m_title;
    Starter* m_starter = nullptr;
    std::deque<Job> m_queue;
    bool m_running = false;
    Job m_current;
    QString m_currentRemote;
    QPointer<QProcess> m_process;
};

}  // namespace zarp::mask::transfer
