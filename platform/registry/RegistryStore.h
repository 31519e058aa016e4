#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <map>
#include <optional>

namespace zarp::platform {

/// Value types as the system registry numbers them; only strings and 32-bit
/// numbers are read by the report library, the others are kept so that a
/// reader can tell "unhandled type" from "missing".
enum class RegType : int {
    /// A value line the store cannot read (a malformed hex list, a number
    /// that does not fit, bytes that are no text): kept as its stored text.
    Unreadable = -1,
    String = 1,
    ExpandString = 2,
    Binary = 3,
    Dword = 4,
    MultiString = 7,
    Qword = 11,
};

struct RegValue {
    RegType type = RegType::String;
    QString text;       // String
    qint32 number = 0;  // Dword
    QByteArray raw;     // every other type, as stored
    /// The value's text as read from the file ("dword:2a", a hex list over
    /// several lines, ...); written back unchanged as long as the value is
    /// not replaced. Empty for values set by a program.
    QString stored;

    static RegValue fromString(const QString& s) { return {RegType::String, s, 0, {}, {}}; }
    static RegValue fromDword(qint32 n) { return {RegType::Dword, {}, n, {}, {}}; }
    bool operator==(const RegValue&) const = default;
};

/// A line of a store file that could not be read; it is kept in the file.
struct RegProblem {
    int line = 0;   // 1-based, in the file as read
    QString text;   // the line (the first one of a continued value)
    QString reason;
    bool operator==(const RegProblem&) const = default;
};

/// What became of a save into a store: all of it is in the file, or none.
struct SaveOutcome {
    enum class Kind {
        Saved,
        /// Another program held the store's lock longer than the save waits.
        Locked,
        /// The store's file could not be read or written (a folder that
        /// takes no files, a full disk, a file the user may not read).
        NotWritten,
    };
    Kind kind = Kind::Saved;
    /// The store's file.
    QString file;
    /// Why it was not saved, in the system's words; empty when saved.
    QString reason;
    explicit operator bool() const { return kind == Kind::Saved; }
    /// What a user is told of it when it failed: what was not saved, then
    /// why (locked or notWritten, texts with %1 for the store's file), and
    /// for a file that cannot be written the system's reason.
    QString message(const QString& what, const QString& locked, const QString& notWritten) const;
};

/// A hierarchical key/value store with the registry's rules: key paths use
/// "\", keys and value names compare case-insensitively but keep the case
/// they were created with, and the empty value name is the key's default.
///
/// Each store lives in one file in the text form of a registry export
/// ("[Key\Path]" headers, "name"="text" and "name"=dword:0000002a lines,
/// hex lists continued with "\"). The file is re-read when another process
/// changed it and rewritten atomically after every change. Each change is
/// a read-modify-write under an exclusive lock on ".<file>.lock" beside
/// it, so that
/// programs writing the same store at once lose none of each other's
/// values. Values are
/// written back in the form they were read; lines the store cannot read
/// (and comments) stay in their key's section (after its values) and are
/// reported in problems().
class RegistryStore {
public:
    explicit RegistryStore(QString filePath);

    /// Machine scope: ZARP_MACHINE_CONFIG, else "machine.reg" in the installation.
    static RegistryStore& machine();
    /// User scope: ZARP_USER_CONFIG, else "zarp/user.reg" in the XDG config folder.
    static RegistryStore& user();
    /// Forget the cached machine and user stores (tests change the environment).
    static void resetDefaults();

    QString filePath() const { return m_path; }

    std::optional<RegValue> value(const QString& key, const QString& name) const;
    std::optional<QString> stringValue(const QString& key, const QString& name) const;
    std::optional<qint32> dwordValue(const QString& key, const QString& name) const;

    bool keyExists(const QString& key) const;
    QStringList subKeys(const QString& key) const;
    QStringList valueNames(const QString& key) const;

    bool setValue(const QString& key, const QString& name, const RegValue& value);
    bool setString(const QString& key, const QString& name, const QString& text) { return setValue(key, name, RegValue::fromString(text)); }
    bool setDword(const QString& key, const QString& name, qint32 number) { return setValue(key, name, RegValue::fromDword(number)); }
    bool createKey(const QString& key);
    /// Removes the key with all its subkeys.
    bool deleteKey(const QString& key);
    bool deleteValue(const QString& key, const QString& name);

    /// How long a change waits for the lock before it fails: a holder keeps
    /// it for one write of a small file, so one that has not let go after
    /// this long is stuck.
    static constexpr std::chrono::milliseconds kLockWait{10000};
    /// The wait of a save that a user sits through in front of a window
    /// that does not answer meanwhile; the user is told and may save again.
    static constexpr std::chrono::milliseconds kUserLockWait{3000};

    /// Makes the set, create and delete calls inside changes as one change:
    /// the file is read once under the lock and replaced once at the end, so
    /// that it holds either none or all of them, even when the program is
    /// killed half-way. A call inside changes that fails (an empty key)
    /// leaves the others; a nested call joins the outer one. Not saved when
    /// the lock stayed taken for lockWait or the file could not be read or
    /// written: then none of the changes stays.
    SaveOutcome changeTogether(const std::function<void()>& changes, std::chrono::milliseconds lockWait = kLockWait);

    /// The reason of the last failed write, empty after a success.
    QString lastError() const { return m_error; }

    /// The lines of the file as last read that could not be read (each also
    /// reported through qWarning when read).
    QList<RegProblem> problems() const;

    // The file form, exposed for tests, tools and the fuzz targets.
    struct Key {
        QString name;                                  // as created
        std::map<QString, std::pair<QString, RegValue>> values;  // folded name -> (name, value)
        QStringList kept;                              // comments and unreadable lines, in order
        bool operator==(const Key&) const = default;
    };
    using KeyMap = std::map<QString, Key>;             // folded full path -> key
    struct Document {
        QString header = QStringLiteral("REGEDIT4");  // first line
        QStringList preamble;                          // lines before the first key
        KeyMap keys;
        QList<RegProblem> problems;                    // not part of the content
        /// Equal content; problems (and their line numbers) do not count.
        bool operator==(const Document& o) const { return header == o.header && preamble == o.preamble && keys == o.keys; }
    };
    static Document parse(const QString& text);
    static QString serialize(const Document& doc);
    /// The file's bytes (UTF-8, a leading byte order mark skipped).
    static Document parseBytes(const QByteArray& bytes);
    static QByteArray serializeBytes(const Document& doc);

private:
    /// Re-reads the file when it changed; false when it exists but cannot be read.
    bool refresh() const;
    bool readForChange();
    bool save();
    /// Runs one change under the lock and saves it, or adds it to the
    /// changeTogether in progress; change returns false when it changed nothing.
    bool apply(const std::function<bool()>& change);
    Key* ensureKey(const QString& key);

    struct Stamp {
        qint64 inode = -1, size = -1, mtimeNs = 0, ctimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    static std::optional<Stamp> stampOf(const QString& path);

    QString m_path;
    mutable Document m_doc;
    mutable std::optional<Stamp> m_loaded;  // of the file m_doc came from
    mutable bool m_current = false;          // m_doc is the file's content
    QString m_error;
    bool m_together = false;  // inside changeTogether: locked and read
    bool m_changedTogether = false;
};

/// Normalises a key path: "/" and repeated "\" collapse, no leading or trailing "\".
QString normalizeRegistryKey(const QString& key);

}  // namespace zarp::platform
