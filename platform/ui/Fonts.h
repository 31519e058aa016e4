#pragma once

#include <QFont>
#include <QString>

namespace zarp::platform {

/// The faces that stand in for the fonts the forms name.
namespace Fonts {

/// The geometric tolerance symbols need two Noto faces between them.
QFont symbolFont(qreal pointSize = 10);
/// True when one of the font's families draws the character itself.
bool hasGlyph(const QFont& font, char32_t ucs4);
/// The family that actually draws text requested in family (after substitution).
QString resolvedFamily(const QString& family);

}  // namespace Fonts

}  // namespace zarp::platform
