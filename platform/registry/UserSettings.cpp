/*
 * Maps application, section and key names onto one registry key per section and passes the work to
 * a RegistryStore, keeping no values itself. Reads go through find, which turns the store's typed
 * values into text; get adds the caller's default to it, and all repeats the lookup for each name
 * in the section. Writes store strings, one at a time or as one grouped change.
 */
#include "platform/registry/UserSettings.h"

#include "platform/registry/RegistryStore.h"

namespace zarp::platform {

UserSettings::UserSettings(RegistryStore* store) : m_store(store) {}

// Without a given store the user store is looked up on each call, so an object made before
// RegistryStore::resetDefaults does not hold on to the forgotten one.
RegistryStore& UserSettings::store() const { return m_store ? *m_store : RegistryStore::user(); }

QString UserSettings::keyPath(const QString& app, const QString& section)
{
    return QStringLiteral("Software\\VB and VBA Program Settings\\%1\\%2").arg(app, section);
}

QString UserSettings::get(const QString& app, const QString& section, const QString& key, const QString& defaultValue) const
{
    return find(app, section, key).value_or(defaultValue);
}

std::optional<QString> UserSettings::find(const QString& app, const QString& section, const QString& key) const
{
    const auto v = store().value(keyPath(app, section), key);
    // A line the store cannot read is no setting.
    if (!v || v->type == RegType::Unreadable)
        return std::nullopt;
    if (v->type == RegType::Dword)
        return QString::number(v->number);
    return v->text;
}

bool UserSettings::save(const QString& app, const QString& section, const QString& key, const QString& value)
{
    return store().setString(keyPath(app, section), key, value);
}

SaveOutcome UserSettings::save(const QString& app, const QString& section, const QList<QPair<QString, QString>>& values,
                               std::chrono::milliseconds lockWait)
{
    const QString path = keyPath(app, section);
    bool each = true;
    SaveOutcome outcome = store().changeTogether(
        [&] {
            // setString stands before "&& each", so a key that fails does not keep the later ones
            // from being set.
            for (const auto& [key, value] : values)
                each = store().setString(path, key, value) && each;
        },
        lockWait);
    // changeTogether answers for the write of the file as a whole; a call that failed inside it
    // shows in each alone.
    if (outcome && !each)
        outcome = {SaveOutcome::Kind::NotWritten, store().filePath(), store().lastError()};
    return outcome;
}

bool UserSettings::remove(const QString& app, const QString& section, const QString& key)
{
    // The store knows the empty name as a key's default value, so that value cannot be removed on
    // its own through here.
    if (key.isEmpty())
        return store().deleteKey(keyPath(app, section));
    return store().deleteValue(keyPath(app, section), key);
}

QList<QPair<QString, QString>> UserSettings::all(const QString& app, const QString& section) const
{
    QList<QPair<QString, QString>> out;
    const QString path = keyPath(app, section);
    for (const QString& name : store().valueNames(path))
        out.append({name, get(app, section, name)});
    return out;
}

}  // namespace zarp::platform
