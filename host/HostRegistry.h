#pragma once

#include "platform/vb/Variant.h"

#include <QString>

#include <cstdint>

/// The program's registry module: single reads and writes of the machine
/// store, the one root the program uses.
namespace zarp::host::Registry {

inline constexpr uint32_t HKEY_LOCAL_MACHINE = 0x80000002;
inline constexpr int32_t REG_SZ = 1;
inline constexpr int32_t REG_DWORD = 4;

/// The value sValueName of key sKeyName: text, Long, or Empty when the key
/// or the value is missing or of another type.
vb::Variant QueryValue(uint32_t hKey, const QString& sKeyName, const QString& sValueName);

/// Writes a text (REG_SZ) or a 32-bit number (REG_DWORD), creating the key;
/// any other type writes nothing. 0 on success, else a non-zero code.
int32_t SetValue(uint32_t hKey, const QString& sKeyName, const QString& sValueName, const vb::Variant& vValueSetting, int32_t lValueType);

}  // namespace zarp::host::Registry
