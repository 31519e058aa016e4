#pragma once

#include <QString>

namespace zarp::mask {

/// The numbered symbol placeholders of grid data ("~2266~") and the symbol
/// names they stand for in the current language: hosts send and receive the
/// numbers, grids show the names between tildes.
namespace Platzhalter {

/// Replaces every placeholder by "~" + its name + "~", in table order;
/// a text without placeholders comes back unchanged.
QString toNames(const QString& text);
/// The way back: splits at "~", turns each part that is exactly a symbol
/// name into its placeholder number, and joins with "~" again.
QString toNumbers(const QString& text);

}  // namespace Platzhalter

}  // namespace zarp::mask
