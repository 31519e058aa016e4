#pragma once

#include <QString>

namespace zarp::cadimport::nominal {

/// A nominal text that reads as a number in the user's locale; a number in
/// parentheses counts too (it reads as a negative value).
bool isNumber(const QString& text);
/// Without "#" and "^": they separate the fields of a characteristic line
/// and the parts of a node tag.
QString withoutSeparators(QString text);
/// Every "," turned into "." (lines carry numbers with a point).
QString pointDecimal(QString text);

}  // namespace zarp::cadimport::nominal
