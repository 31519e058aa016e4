#pragma once

#include <cstdint>

namespace zarp::mask::inputconst {

/// Shift state of Ctrl alone.
inline constexpr int16_t kCtrl = 2;
/// Positions of toolbar buttons that several parts name.
inline constexpr int16_t kEditButton = 6;
inline constexpr int16_t kSecurityButton = 20;
inline constexpr int16_t kBatchButton = 35;
inline constexpr int16_t kMandantButton = 36;
/// Back colours of focused boxes (&H00BBGGRR).
inline constexpr int32_t kPaleYellow = 0xADF0FD;
inline constexpr int32_t kWhite = 0xFFFFFF;
inline constexpr int32_t kFocusBlue = 0xFF0000;

}  // namespace zarp::mask::inputconst
