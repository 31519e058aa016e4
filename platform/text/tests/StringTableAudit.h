#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <set>

namespace zarp::platform::testing {

/// What a folder of string tables (resources/strings: one folder per
/// library, one "<lcid>.txt" per language) must satisfy.
struct StringTableRules {
    /// Languages each library must have; a library not listed needs the
    /// default set.
    std::map<QString, std::set<int>> languages;
    std::set<int> defaultLanguages{1031, 1033};
    /// When set, a library has exactly its languages and every language
    /// present is held to English; otherwise only the required ones are and
    /// further files need only be well-formed.
    bool exactLanguages = false;
};

/// Checks every table below root against its library's English table and
/// the special-character marker names of the report and mask libraries
/// against each other. Returns one line per problem, empty when all is well.
QStringList auditStringTables(const QString& root, const StringTableRules& rules);

/// The placeholders of a text ("%s", "%s1", "%1", a lone "%"), sorted.
QStringList placeholdersOf(const QString& text);
/// The accelerator marks of a text: each "&" that is not part of "&&".
int acceleratorsOf(const QString& text);

}  // namespace zarp::platform::testing
