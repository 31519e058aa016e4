#pragma once

#include "platform/text/StringTable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

/// The string tables as shipped in resources/strings, for tests that hold
/// a library's lookup or the tables themselves to them.
namespace zarp::testsupport {

/// Set once every language of every library is in: from then on a missing
/// language fails the table checks instead of being left out.
inline constexpr bool kEveryLanguageShipped = true;

/// The languages a library's table ships in.
std::vector<int> shippedLanguages(const QString& library);

/// One language of a library's shipped table; nothing when its file is not
/// there or does not parse.
std::optional<platform::StringTableLanguage> shippedTable(const QString& library, int lang);

/// Expects lookup(language, number) to give each shipped language's own
/// text for every number (none of them empty). Returns the languages left
/// out because their file is not there yet (a failure once
/// kEveryLanguageShipped is set).
QStringList expectShippedTexts(const QString& library, const std::vector<int>& numbers,
                               const std::function<QString(int32_t, int32_t)>& lookup);

}  // namespace zarp::testsupport
