#pragma once

#include <QString>

#include <cstdint>

namespace zarp::model {
class ZarpPosi;
}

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

/// The lines of a characteristic that runs over further pages, as seen
/// from one page: on this page, on later pages, on earlier pages, and all
/// the further-page lines together.
struct RowPageLines {
    int here = 0, later = 0, earlier = 0, further = 0;
    bool onFurtherPage = false;  ///< this page is one of the row's further pages
};
RowPageLines rowPageLines(model::ZarpPosi* posi, int16_t page);

}  // namespace zarp::printform
