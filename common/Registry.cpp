/*
 * Reads single values by pairing a store with a key path, fetching the value and converting it by
 * type. Nothing stays open between calls. RegLesen drops the status code, so a failed read shows
 * only as an empty variant, and the folder search relies on that to fall through its candidates.
 */
#include "common/Registry.h"

#include "platform/registry/Installation.h"
#include "platform/registry/RegistryStore.h"
#include "platform/text/PathHelper.h"

namespace zarp::common::Registry {

using platform::RegistryStore;
using platform::RegType;

RegistryStore& store(Root root) { return root == Root::CurrentUser ? RegistryStore::user() : RegistryStore::machine(); }

Key open(Root hRoot, const QString& sSubKey)
{
    RegistryStore& s = store(hRoot);
    if (!s.keyExists(sSubKey))
        return {};
    // The key borrows the store's address and does not own it.
    return {&s, sSubKey};
}

int32_t RegWertLesen(const Key& hKey, const QString& sName, vb::Variant& vWert)
{
    if (!hKey.isValid())
        return ERROR_INVALID_HANDLE;
    const auto value = hKey.store->value(hKey.path, sName);
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    switch (value->type) {
    case RegType::String:
        // The store keeps whole texts, so no terminating character has to
        // be cut off.
        vWert = value->text;
        return ERROR_SUCCESS;
    case RegType::Dword:
        // Numbers from 0x80000000 up turn negative: 0xFFFFFFFF reads as -1.
        vWert = int32_t(value->number);
        return ERROR_SUCCESS;
    default:
        return TYPE_NOT_HANDLED;
    }
}

vb::Variant RegLesen(Root hRoot, const QString& sSubKey, const QString& sName)
{
    vb::Variant holder;
    RegWertLesen(open(hRoot, sSubKey), sName, holder);
    return holder;
}

QString suiteInstallFolder()
{
    for (const QString& key : {QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Main"), QStringLiteral("Software\\Tarvenwerk\\ZARP Varir-Edition\\Install")}) {
        const QString path = RegLesen(Root::LocalMachine, key, QStringLiteral("Path")).toString();
        // An empty "Path" counts like a missing one, so the next key is tried.
        if (!path.isEmpty())
            return platform::PathHelper::toSlashes(path);
    }
    return platform::Installation::root();
}

}  // namespace zarp::common::Registry
