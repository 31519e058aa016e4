#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sys/types.h>

namespace zarp::platform {

/// Who may read a file the system creates.
enum class FileAccess {
    /// Reports, exports, backups, settings: a new file gets 0666 less the
    /// user's umask (and the folder's default ACL), a replaced file keeps
    /// its mode, so that a report saved into a shared folder is readable
    /// as the user set things up.
    Data,
    /// Logs, call logs and private temporary files: readable and writable
    /// by the user only (0600), whatever the umask.
    Private,
};

/// Writes whole files so that a failure never destroys the old content:
/// the data goes to a temporary file beside the target, is flushed to disk
/// and then renamed over the target, and the folder is flushed so that the
/// new name survives a power loss.
///
/// The temporary file is named ".<name>.zarp-tmp.<host>.<pid>.<random>". A
/// writer killed half-way leaves it behind; every write removes such
/// leftovers from its folder once they are certainly dead (their process is
/// gone from this host, or they are older than kLeftoverAgeMinutes), never
/// one another live process is still writing.
class AtomicFile {
public:
    /// The whole of data as the new content of path (through a Writer).
    static bool write(const QString& path, const QByteArray& data, QString* error = nullptr,
                      FileAccess access = FileAccess::Data);

    /// Writes a file in pieces, so that a large file never has to stand in
    /// memory as a whole: the temporary file is created at once, each
    /// append goes to it, and commit puts it in place. A writer destroyed
    /// without a successful commit removes its temporary file and leaves
    /// the old file as it was.
    class Writer {
    public:
        explicit Writer(const QString& path, FileAccess access = FileAccess::Data);
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;

        /// False once anything failed (errorString says what); appends and
        /// the commit then do nothing.
        bool ok() const { return m_error.isEmpty() && !m_done; }
        const QString& errorString() const { return m_error; }

        bool append(QByteArrayView bytes);
        /// Flushes the data to disk, renames it over the target and
        /// flushes the folder. False when the file could not be put in
        /// place: the old file stays.
        bool commit();
        /// Drops what was written; the old file stays.
        void abandon();

    private:
        bool fail(const QString& why);

        QString m_path;
        QString m_dir;
        QByteArray m_to;    // target, encoded
        QByteArray m_from;  // temporary file, encoded
        int m_fd = -1;
        FileAccess m_access;
        bool m_replacing = false;
        mode_t m_oldMode = 0;
        gid_t m_oldGid = 0;
        bool m_done = false;  // committed or abandoned
        QString m_error;
    };

    /// A temporary file untouched this long belongs to no live writer,
    /// whichever host it came from.
    static constexpr int kLeftoverAgeMinutes = 60;

    /// The name of a temporary file of the writer pid on host (this host
    /// when empty) for target, with a random part; for tests and tools.
    static QString temporaryPath(const QString& target, qint64 pid, const QString& host = {});
    /// Removes the dead temporary files of this naming in folder; returns
    /// how many went.
    static int removeLeftovers(const QString& folder);

    /// Test seam: replaces rename(2) so that tests can make the last step fail.
    using RenameFunction = int (*)(const char* from, const char* to);
    static void setRenameFunctionForTesting(RenameFunction fn);
    /// Test seam: replaces the fsync(2) of the target's folder after the rename.
    using FolderSyncFunction = int (*)(int fd);
    static void setFolderSyncFunctionForTesting(FolderSyncFunction fn);
};

}  // namespace zarp::platform
