#pragma once

#include "platform/registry/RegistryStore.h"

#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <optional>

namespace zarp::platform {

/// The per-user settings store by application, section and key, with the
/// rules of GetSetting/SaveSetting: a missing key yields the caller's
/// default, names compare case-insensitively. Kept in the user store under
/// "Software\VB and VBA Program Settings\<app>\<section>".
class UserSettings {
public:
    /// Uses RegistryStore::user() unless a store is given (tests).
    explicit UserSettings(RegistryStore* store = nullptr);

    QString get(const QString& app, const QString& section, const QString& key, const QString& defaultValue = {}) const;
    /// The setting, or nothing when it is not stored (an empty value is a setting).
    std::optional<QString> find(const QString& app, const QString& section, const QString& key) const;
    bool save(const QString& app, const QString& section, const QString& key, const QString& value);
    /// Saves several keys of a section as one change: the store holds all
    /// of them or none, even when the program dies while saving. lockWait:
    /// how long it waits while another program saves into the store.
    [[nodiscard]] SaveOutcome save(const QString& app, const QString& section, const QList<QPair<QString, QString>>& values,
                                   std::chrono::milliseconds lockWait = RegistryStore::kLockWait);
    /// Deletes one key, or the whole section when key is empty.
    bool remove(const QString& app, const QString& section, const QString& key = {});
    /// All key/value pairs of a section, in stored order.
    QList<QPair<QString, QString>> all(const QString& app, const QString& section) const;

    static QString keyPath(const QString& app, const QString& section);

private:
    RegistryStore& store() const;
    RegistryStore* m_store;
};

}  // namespace zarp::platform
