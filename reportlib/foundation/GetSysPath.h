#pragma once

#include <QString>

#include <cstdint>

/// The system's special folders, mapped onto their XDG counterparts, and the
/// suite's application-data folder.
namespace zarp::foundation::GetSysPath {

/// Special folder identifiers as the system numbers them.
inline constexpr int32_t CSIDL_DESKTOP = 0x00;
inline constexpr int32_t CSIDL_PROGRAMS = 0x02;
inline constexpr int32_t CSIDL_PERSONAL = 0x05;
inline constexpr int32_t CSIDL_MYMUSIC = 0x0D;
inline constexpr int32_t CSIDL_MYVIDEO = 0x0E;
inline constexpr int32_t CSIDL_DESKTOPDIRECTORY = 0x10;
inline constexpr int32_t CSIDL_FONTS = 0x14;
inline constexpr int32_t CSIDL_APPDATA = 0x1A;
inline constexpr int32_t CSIDL_LOCAL_APPDATA = 0x1C;
inline constexpr int32_t CSIDL_INTERNET_CACHE = 0x20;
inline constexpr int32_t CSIDL_MYPICTURES = 0x27;
inline constexpr int32_t CSIDL_PROFILE = 0x28;

/// The folder nCsidl of the current user, without a closing separator.
/// bErzeugen creates it when missing; bPruefen requires it to exist.
/// Empty for an identifier without a counterpart here and on failure.
QString SpezialOrdner(int32_t nCsidl, bool bErzeugen, bool bPruefen);

/// The suite's application-data folder: the user's application-data folder
/// (else the temporary folder) followed by "\tessaro\"; empty when neither
/// is known. The folder is not created.
QString AppDatenPfad();

}  // namespace zarp::foundation::GetSysPath
