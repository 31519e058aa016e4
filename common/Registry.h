#pragma once

#include "platform/vb/Variant.h"

#include <QString>

#include <cstdint>

namespace zarp::platform {
class RegistryStore;
}

/// Single reads from the machine and user registry stores. Only string and
/// 32-bit number values are handled; other types read as nothing.
namespace zarp::common::Registry {

/// The two roots the library reads, with the system's handle values.
enum class Root : uint32_t {
    CurrentUser = 0x80000001,
    LocalMachine = 0x80000002,
};

/// Status codes of a read.
inline constexpr int32_t ERROR_SUCCESS = 0;
inline constexpr int32_t ERROR_FILE_NOT_FOUND = 2;  ///< no such value
inline constexpr int32_t ERROR_INVALID_HANDLE = 6;  ///< the key could not be opened
inline constexpr int32_t TYPE_NOT_HANDLED = -1;

/// An opened key: a store and a key path. Invalid when the key does not exist.
struct Key {
    platform::RegistryStore* store = nullptr;
    QString path;
    bool isValid() const { return store != nullptr; }
};

/// The store behind a root (RegistryStore::user() or machine()).
platform::RegistryStore& store(Root root);
/// Opens sSubKey under hRoot for reading; invalid when it does not exist.
Key open(Root hRoot, const QString& sSubKey);

/// Reads value sName of an open key into vWert: a string as text, a 32-bit
/// number as Long. Returns 0, ERROR_FILE_NOT_FOUND / ERROR_INVALID_HANDLE
/// with vWert untouched, or -1 (vWert untouched) for another value type.
int32_t RegWertLesen(const Key& hKey, const QString& sName, vb::Variant& vWert);

/// The value sName of key sSubKey: text, Long, or Empty when the key or the
/// value is missing or of another type. Never fails.
vb::Variant RegLesen(Root hRoot, const QString& sSubKey, const QString& sName);

/// The suite's installation folder in slash form, as every library and
/// control finds it: "Path" of the machine key
/// "Software\Tarvenwerk\Quellwerk\Main", else of
/// "Software\Tarvenwerk\ZARP Varir-Edition\Install", else this system's
/// bundled installation. Read at each call, so no control's start changes
/// what another one finds.
QString suiteInstallFolder();

}  // namespace zarp::common::Registry
