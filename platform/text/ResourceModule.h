#pragma once

#include "platform/text/StringTable.h"

/// Texts by number: every user-visible text of a library is a number in its
/// own string table, which holds each text once per language.
namespace zarp::platform::ResourceModule {

#pragma GCC visibility push(hidden)

/// Language used when a language has no block for a number.
inline constexpr int32_t kDefaultLanguage = StringTable::kDefaultLanguage;

/// Text nId of this library's table in its current language
/// (ownStringTable().LangNr).
inline QString ResText(int32_t nId) { return ownStringTable().ResText(nId); }

/// Text nId of this library's table in language nLang (see
/// StringTable::LadeResText); throws vb::VbError 326 for an unknown number.
inline QString LadeResText(int32_t nLang, int32_t nId) { return ownStringTable().LadeResText(nLang, nId); }

#pragma GCC visibility pop

}  // namespace zarp::platform::ResourceModule
