/*
 * Reads and writes single values of the machine-wide store, turning its stored types into variants
 * and back. Any other root handle is refused before the store is touched: a read then gives an
 * empty variant, a write gives code 6.
 */
#include "host/HostRegistry.h"

#include "platform/registry/RegistryStore.h"

namespace zarp::host::Registry {

namespace {
constexpr int32_t kErrorInvalidHandle = 6;
constexpr int32_t kErrorWriteFault = 29;
}  // namespace

vb::Variant QueryValue(uint32_t hKey, const QString& sKeyName, const QString& sValueName)
{
    if (hKey != HKEY_LOCAL_MACHINE)
        return {};
    const auto v = platform::RegistryStore::machine().value(sKeyName, sValueName);
    if (!v)
        return {};
    if (v->type == platform::RegType::String)
        return vb::Variant(v->text);
    // The cast to a signed Long makes a stored 0xFFFFFFFF read as -1.
    if (v->type == platform::RegType::Dword)
        return vb::Variant(int32_t(v->number));
    return {};
}

int32_t SetValue(uint32_t hKey, const QString& sKeyName, const QString& sValueName, const vb::Variant& vValueSetting, int32_t lValueType)
{
    if (hKey != HKEY_LOCAL_MACHINE)
        return kErrorInvalidHandle;
    auto& store = platform::RegistryStore::machine();
    bool ok = true;
    if (lValueType == REG_SZ)
        ok = store.setString(sKeyName, sValueName, vValueSetting.toString());
    else if (lValueType == REG_DWORD)
        ok = store.setDword(sKeyName, sValueName, vValueSetting.toLong());
    return ok ? 0 : kErrorWriteFault;
}

}  // namespace zarp::host::Registry
