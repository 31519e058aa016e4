#pragma once

#include <QString>

namespace zarp::printform {

/// The separator that pagination puts between the values of a wrapped cell.
inline const QString kValueSeparator = QStringLiteral("§°");

/// The buyer-copy partner of a head field ("l_ben" and "a_ben", ...): the
/// two change places when supplier and customer are exchanged. A field
/// without a partner is its own.
QString exchangePartner(const QString& sym);

/// A wrapped piece of a measured-value list keeps its brackets paired: a
/// piece that opens "[" without closing it gets "]" at the end, one that
/// closes without opening gets "[" in front.
void balanceValueBrackets(QString& line);

/// The report type being shown, in lower case (the sheets compare it so).
QString lowerType();

/// A head field that a continuation sheet prints too.
bool continuationField(const QString& sym);

/// A cell text that reads as a number in the user's locale.
bool isNumeric(const QString& s);

/// The text without its trailing blanks.
QString withoutTrailingBlanks(QString s);

}  // namespace zarp::printform
