#pragma once

#include <QString>
#include <QStringView>

namespace zarp::mask {

/// The numbered symbol placeholders of grid data ("~2266~") and the symbol
/// names they stand for in the current language: hosts send and receive the
/// numbers, grids show the names between tildes.
namespace Platzhalter {

/// Replaces every placeholder by "~" + its name + "~", in table order;
/// a text without placeholders comes back unchanged.
QString toNames(const QString& text);
/// toNames in out's room, for a caller that names many texts in turn:
/// true with the named text in out; false when the text holds no
/// placeholder (it is its own named text then, out holds nothing of use).
bool toNamesInto(QStringView text, QString& out);
/// The way back: splits at "~", turns each part that is exactly a symbol
/// name into its placeholder number, and joins with "~" again.
QString toNumbers(const QString& text);

}  // namespace Platzhalter

}  // namespace zarp::mask
