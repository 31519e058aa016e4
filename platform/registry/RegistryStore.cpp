#include "platform/registry/RegistryStore.h"

#include "platform/registry/Installation.h"
#include "platform/text/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

namespace zarp::platform {

namespace {

QString fold(const QString& s) { return s.toCaseFolded(); }

QString quote(const QString& s)
{
    QString out;
    out.reserve(s.size() + 2);
    out += u'"';
    for (QChar c : s) {
        if (c == u'\\' || c == u'"')
            out += u'\\';
        if (c == u'\n') {
            out += QStringLiteral("\\n");
            continue;
        }
        if (c == u'\r') {
            out += QStringLiteral("\\r");
            continue;
        }
        out += c;
    }
    out += u'"';
    return out;
}

// Reads a quoted string starting at pos (which points at the opening quote);
// pos ends after the closing quote. Returns nullopt on a malformed string.
std::optional<QString> unquote(QStringView line, qsizetype& pos)
{
    if (pos >= line.size() || line[pos] != u'"')
        return std::nullopt;
    QString out;
    for (++pos; pos < line.size(); ++pos) {
        QChar c = line[pos];
        if (c == u'"') {
            ++pos;
            return out;
        }
        if (c == u'\\' && pos + 1 < line.size()) {
            QChar n = line[++pos];
            out += n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : n;
            continue;
        }
        out += c;
    }
    return std::nullopt;
}

QString hexBytes(const QByteArray& raw)
{
    QStringList parts;
    parts.reserve(raw.size());
    for (char b : raw)
        parts << QStringLiteral("%1").arg(uchar(b), 2, 16, QChar(u'0'));
    return parts.join(u',');
}

std::unique_ptr<RegistryStore>& machineSlot()
{
    static std::unique_ptr<RegistryStore> s;
    return s;
}

std::unique_ptr<RegistryStore>& userSlot()
{
    static std::unique_ptr<RegistryStore> s;
    return s;
}

}  // namespace

QString normalizeRegistryKey(const QString& key)
{
    QString k = key;
    k.replace(u'/', u'\\');
    const QStringList parts = k.split(u'\\', Qt::SkipEmptyParts);
    return parts.join(u'\\');
}

RegistryStore::RegistryStore(QString filePath) : m_path(std::move(filePath)) {}

RegistryStore& RegistryStore::machine()
{
    auto& slot = machineSlot();
    if (!slot) {
        QString path = qEnvironmentVariable("ZARP_MACHINE_CONFIG");
        if (path.isEmpty())
            path = Installation::root() + QStringLiteral("/machine.reg");
        slot = std::make_unique<RegistryStore>(path);
    }
    return *slot;
}

RegistryStore& RegistryStore::user()
{
    auto& slot = userSlot();
    if (!slot) {
        QString path = qEnvironmentVariable("ZARP_USER_CONFIG");
        if (path.isEmpty())
            path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/zarp/user.reg");
        slot = std::make_unique<RegistryStore>(path);
    }
    return *slot;
}

void RegistryStore::resetDefaults()
{
    machineSlot().reset();
    userSlot().reset();
}

RegistryStore::KeyMap RegistryStore::parse(const QString& text)
{
    KeyMap keys;
    Key* current = nullptr;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView l = QStringView(line).trimmed();
        if (l.isEmpty() || l.startsWith(u';') || l.startsWith(u"REGEDIT") || l.startsWith(u"Windows Registry"))
            continue;
        if (l.startsWith(u'[') && l.endsWith(u']')) {
            const QString name = normalizeRegistryKey(l.mid(1, l.size() - 2).toString());
            Key& k = keys[fold(name)];
            if (k.name.isEmpty())
                k.name = name;
            current = &k;
            continue;
        }
        if (!current)
            continue;
        qsizetype pos = 0;
        QString name;
        if (l.startsWith(u'@')) {
            pos = 1;
        } else {
            auto n = unquote(l, pos);
            if (!n)
                continue;
            name = *n;
        }
        if (pos >= l.size() || l[pos] != u'=')
            continue;
        ++pos;
        const QStringView rest = l.mid(pos);
        RegValue v;
        if (rest.startsWith(u'"')) {
            qsizetype p = 0;
            auto s = unquote(rest, p);
            if (!s)
                continue;
            v = RegValue::fromString(*s);
        } else if (rest.startsWith(u"dword:")) {
            bool ok = false;
            const quint32 n = rest.mid(6).toUInt(&ok, 16);
            if (!ok)
                continue;
            v = RegValue::fromDword(qint32(n));
        } else if (rest.startsWith(u"hex")) {
            // hex:..  (binary) or hex(N):..
            int type = int(RegType::Binary);
            qsizetype colon = rest.indexOf(u':');
            if (colon < 0)
                continue;
            if (rest.startsWith(u"hex(")) {
                bool ok = false;
                type = rest.mid(4, rest.indexOf(u')') - 4).toInt(&ok, 16);
                if (!ok)
                    continue;
            }
            v.type = RegType(type);
            for (QStringView b : rest.mid(colon + 1).split(u',', Qt::SkipEmptyParts))
                v.raw.append(char(b.trimmed().toUInt(nullptr, 16)));
        } else {
            continue;
        }
        current->values[fold(name)] = {name, v};
    }
    return keys;
}

QString RegistryStore::serialize(const KeyMap& keys)
{
    QString out = QStringLiteral("REGEDIT4\n");
    for (const auto& [folded, key] : keys) {
        out += QStringLiteral("\n[%1]\n").arg(key.name);
        for (const auto& [vf, entry] : key.values) {
            const auto& [name, v] = entry;
            out += name.isEmpty() ? QStringLiteral("@") : quote(name);
            out += u'=';
            switch (v.type) {
            case RegType::String:
                out += quote(v.text);
                break;
            case RegType::Dword:
                out += QStringLiteral("dword:%1").arg(quint32(v.number), 8, 16, QChar(u'0'));
                break;
            case RegType::Binary:
                out += QStringLiteral("hex:") + hexBytes(v.raw);
                break;
            default:
                out += QStringLiteral("hex(%1):").arg(int(v.type), 0, 16) + hexBytes(v.raw);
                break;
            }
            out += u'\n';
        }
    }
    return out;
}

void RegistryStore::refresh() const
{
    const QFileInfo fi(m_path);
    if (!fi.exists()) {
        if (m_loadedSize != -1 || !m_keys.empty()) {
            m_keys.clear();
            m_loadedSize = -1;
        }
        return;
    }
    if (fi.lastModified() == m_loadedStamp && fi.size() == m_loadedSize)
        return;
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    m_keys = parse(QString::fromUtf8(f.readAll()));
    m_loadedStamp = fi.lastModified();
    m_loadedSize = fi.size();
}

bool RegistryStore::save()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const QByteArray data = serialize(m_keys).toUtf8();
    QString error;
    if (!AtomicFile::write(m_path, data, &error)) {
        m_error = error;
        // Drop the unsaved change so that reads reflect the file again.
        m_loadedSize = -2;
        refresh();
        return false;
    }
    m_error.clear();
    const QFileInfo fi(m_path);
    m_loadedStamp = fi.lastModified();
    m_loadedSize = fi.size();
    return true;
}

RegistryStore::Key* RegistryStore::ensureKey(const QString& key)
{
    const QString name = normalizeRegistryKey(key);
    if (name.isEmpty())
        return nullptr;
    // Parents exist implicitly as in the registry: create each level.
    const QStringList parts = name.split(u'\\');
    QString path;
    Key* k = nullptr;
    for (const QString& p : parts) {
        path = path.isEmpty() ? p : path + u'\\' + p;
        Key& entry = m_keys[fold(path)];
        if (entry.name.isEmpty())
            entry.name = path;
        k = &entry;
    }
    return k;
}

std::optional<RegValue> RegistryStore::value(const QString& key, const QString& name) const
{
    refresh();
    const auto k = m_keys.find(fold(normalizeRegistryKey(key)));
    if (k == m_keys.end())
        return std::nullopt;
    const auto v = k->second.values.find(fold(name));
    if (v == k->second.values.end())
        return std::nullopt;
    return v->second.second;
}

std::optional<QString> RegistryStore::stringValue(const QString& key, const QString& name) const
{
    const auto v = value(key, name);
    if (!v || v->type != RegType::String)
        return std::nullopt;
    return v->text;
}

std::optional<qint32> RegistryStore::dwordValue(const QString& key, const QString& name) const
{
    const auto v = value(key, name);
    if (!v || v->type != RegType::Dword)
        return std::nullopt;
    return v->number;
}

bool RegistryStore::keyExists(const QString& key) const
{
    refresh();
    const QString k = fold(normalizeRegistryKey(key));
    if (m_keys.count(k))
        return true;
    // A key also exists when only its subkeys were written to the file.
    const QString prefix = k + u'\\';
    const auto it = m_keys.lower_bound(prefix);
    return it != m_keys.end() && it->first.startsWith(prefix);
}

QStringList RegistryStore::subKeys(const QString& key) const
{
    refresh();
    const QString k = fold(normalizeRegistryKey(key));
    const QString prefix = k.isEmpty() ? QString() : k + u'\\';
    QStringList out;
    QString lastFolded;
    for (auto it = m_keys.lower_bound(prefix); it != m_keys.end() && it->first.startsWith(prefix); ++it) {
        const qsizetype end = it->first.indexOf(u'\\', prefix.size());
        const QString childFolded = it->first.mid(prefix.size(), end < 0 ? -1 : end - prefix.size());
        if (childFolded == lastFolded || childFolded.isEmpty())
            continue;
        lastFolded = childFolded;
        out << it->second.name.section(u'\\', k.isEmpty() ? 0 : k.count(u'\\') + 1, k.isEmpty() ? 0 : k.count(u'\\') + 1);
    }
    return out;
}

QStringList RegistryStore::valueNames(const QString& key) const
{
    refresh();
    QStringList out;
    const auto k = m_keys.find(fold(normalizeRegistryKey(key)));
    if (k != m_keys.end())
        for (const auto& [f, entry] : k->second.values)
            out << entry.first;
    return out;
}

bool RegistryStore::setValue(const QString& key, const QString& name, const RegValue& v)
{
    refresh();
    Key* k = ensureKey(key);
    if (!k) {
        m_error = QStringLiteral("empty key path");
        return false;
    }
    auto& slot = k->values[fold(name)];
    if (slot.first.isEmpty())
        slot.first = name;
    slot.second = v;
    return save();
}

bool RegistryStore::createKey(const QString& key)
{
    refresh();
    if (!ensureKey(key)) {
        m_error = QStringLiteral("empty key path");
        return false;
    }
    return save();
}

bool RegistryStore::deleteKey(const QString& key)
{
    refresh();
    const QString k = fold(normalizeRegistryKey(key));
    if (k.isEmpty())
        return false;
    bool found = m_keys.erase(k) > 0;
    const QString prefix = k + u'\\';
    for (auto it = m_keys.lower_bound(prefix); it != m_keys.end() && it->first.startsWith(prefix);) {
        it = m_keys.erase(it);
        found = true;
    }
    return found && save();
}

bool RegistryStore::deleteValue(const QString& key, const QString& name)
{
    refresh();
    const auto k = m_keys.find(fold(normalizeRegistryKey(key)));
    if (k == m_keys.end() || k->second.values.erase(fold(name)) == 0)
        return false;
    return save();
}

}  // namespace zarp::platform
