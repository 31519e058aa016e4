#pragma once

#include <QString>

#include <cstdint>

/// Texts by number: every user-visible text of the library is a number in its
/// string table, which holds each text once per language.
namespace zarp::foundation::ResourceModule {

/// Language used when a language has no block for a number.
inline constexpr int32_t kDefaultLanguage = 1033;

/// Text nId in the current language (lib().ResourceModule.LangNr).
QString ResText(int32_t nId);

/// Text nId in language nLang; only the low 16 bits of nLang select the
/// language. A listed block answers with its entry (possibly the empty
/// text); when the language lacks the block the default language answers,
/// then the other languages of the table. Throws vb::VbError 326 when no
/// table has the number.
QString LadeResText(int32_t nLang, int32_t nId);

}  // namespace zarp::foundation::ResourceModule
