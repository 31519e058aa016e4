#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace zarp::platform {

/// Value types as the system registry numbers them; only strings and 32-bit
/// numbers are read by the report library, the others are kept so that a
/// reader can tell "unhandled type" from "missing".
enum class RegType : int {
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

    static RegValue fromString(const QString& s) { return {RegType::String, s, 0, {}}; }
    static RegValue fromDword(qint32 n) { return {RegType::Dword, {}, n, {}}; }
    bool operator==(const RegValue&) const = default;
};

/// A hierarchical key/value store with the registry's rules: key paths use
/// "\", keys and value names compare case-insensitively but keep the case
/// they were created with, and the empty value name is the key's default.
///
/// Each store lives in one file in the text form of a registry export
/// ("[Key\Path]" headers, "name"="text" and "name"=dword:0000002a lines).
/// The file is re-read when another process changed it and rewritten
/// atomically after every change.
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

    /// The reason of the last failed write, empty after a success.
    QString lastError() const { return m_error; }

    // The file form, exposed for tests and tools.
    struct Key {
        QString name;                                  // as created
        std::map<QString, std::pair<QString, RegValue>> values;  // folded name -> (name, value)
    };
    using KeyMap = std::map<QString, Key>;             // folded full path -> key
    static KeyMap parse(const QString& text);
    static QString serialize(const KeyMap& keys);

private:
    void refresh() const;
    bool save();
    Key* ensureKey(const QString& key);

    QString m_path;
    mutable KeyMap m_keys;
    mutable QDateTime m_loadedStamp;
    mutable qint64 m_loadedSize = -1;
    QString m_error;
};

/// Normalises a key path: "/" and repeated "\" collapse, no leading or trailing "\".
QString normalizeRegistryKey(const QString& key);

}  // namespace zarp::platform
