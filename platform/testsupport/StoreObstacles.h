#pragma once

#include "platform/text/AtomicFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zarp::testing {

/// Another program that takes a settings store's lock (the hidden
/// ".<store>.lock" beside it) and keeps it until released or destroyed.
class StoreLockHolder {
public:
    explicit StoreLockHolder(const QString& storePath)
    {
        const QFileInfo store(storePath);
        QDir().mkpath(store.absolutePath());
        const QByteArray lockFile = QFile::encodeName(store.absolutePath() + QStringLiteral("/.") + store.fileName() + QStringLiteral(".lock"));
        int ready[2], hold[2];
        if (::pipe(ready) != 0 || ::pipe(hold) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // The other program: only calls that are safe after a fork.
            ::close(ready[0]);
            ::close(hold[1]);
            const int fd = ::open(lockFile.constData(), O_RDWR | O_CREAT, 0600);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                ::_exit(1);
            if (::write(ready[1], "l", 1) != 1)
                ::_exit(1);
            char c;
            while (::read(hold[0], &c, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        m_release = hold[1];
        char c = 0;
        m_holding = m_pid > 0 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~StoreLockHolder() { release(); }
    StoreLockHolder(const StoreLockHolder&) = delete;
    StoreLockHolder& operator=(const StoreLockHolder&) = delete;

    /// The other program holds the lock.
    bool holding() const { return m_holding; }
    /// The other program ends; the kernel frees its lock.
    void release()
    {
        if (m_release >= 0)
            ::close(m_release);
        m_release = -1;
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        m_holding = false;
    }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_holding = false;
};

/// Makes a folder take no files until restored: it is moved aside and a
/// plain file takes its name. A folder's mode would not stop root, whom
/// the tests may run as; this stops every user.
class BlockedFolder {
public:
    explicit BlockedFolder(const QString& folder) : m_folder(QDir::cleanPath(folder)), m_aside(m_folder + QStringLiteral(".aside"))
    {
        m_moved = QFileInfo(m_folder).isDir() && QDir().rename(m_folder, m_aside);
        QFile f(m_folder);
        m_blocked = f.open(QIODevice::WriteOnly);
    }
    ~BlockedFolder() { restore(); }
    BlockedFolder(const BlockedFolder&) = delete;
    BlockedFolder& operator=(const BlockedFolder&) = delete;

    bool blocked() const { return m_blocked; }
    /// The folder is back as it was.
    void restore()
    {
        if (m_blocked)
            QFile::remove(m_folder);
        if (m_moved)
            QDir().rename(m_aside, m_folder);
        m_blocked = m_moved = false;
    }

private:
    QString m_folder, m_aside;
    bool m_moved = false;
    bool m_blocked = false;
};

/// While it lives, every file the system replaces fails at the last step,
/// as on a file system that turned read-only: its old content stays.
class FailingReplace {
public:
    FailingReplace()
    {
        platform::AtomicFile::setRenameFunctionForTesting([](const char*, const char*) {
            errno = EROFS;
            return -1;
        });
    }
    ~FailingReplace() { platform::AtomicFile::setRenameFunctionForTesting(nullptr); }
    FailingReplace(const FailingReplace&) = delete;
    FailingReplace& operator=(const FailingReplace&) = delete;
};

/// One way a settings save can be refused: what stands in the way while
/// the returned object lives, and the words the user is told.
struct StoreObstacle {
    const char* name;
    std::function<std::shared_ptr<void>()> obstruct;
    const char* why;
};

/// Another program holding the store's lock, and a folder that takes no
/// files, for the store at storeFile in folder.
inline std::vector<StoreObstacle> storeObstacles(const QString& storeFile, const QString& folder)
{
    return {
        {"another program holds the lock",
         [storeFile] {
             auto holder = std::make_shared<StoreLockHolder>(storeFile);
             EXPECT_TRUE(holder->holding());
             return std::shared_ptr<void>(holder);
         },
         "keeps the settings file"},
        {"the folder takes no files",
         [folder] {
             auto blocked = std::make_shared<BlockedFolder>(folder);
             EXPECT_TRUE(blocked->blocked());
             return std::shared_ptr<void>(blocked);
         },
         "cannot be written"},
    };
}

}  // namespace zarp::testing
