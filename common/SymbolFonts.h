#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

/// The two symbol fonts that masks, reports and forms name but that Linux
/// does not have: the Windows "Symbol" font and the maker's tolerance font
/// "Hx Form- und Lagetoleranzen". Texts written for them hold byte codes
/// whose glyphs differ from the code page's characters; every part of the
/// system that shows or prints such a text maps the codes through this one
/// table to Unicode characters that the bundled fonts draw (see
/// platform::Fonts::symbolFont()).
namespace zarp::common::SymbolFonts {

/// The character the Windows "Symbol" font draws for a byte code (the
/// Adobe Symbol encoding); 0 for the codes that font leaves empty. Adobe's
/// corporate-use glyphs (bracket pieces, sans and serif trade marks) give
/// their standard Unicode characters, which ordinary fonts draw.
char32_t symbolCharacter(uint8_t code);
/// Byte codes of the Symbol font as Unicode text; empty codes are dropped.
QString fromSymbolFont(const QByteArray& codes);

/// The geometric tolerance symbol the tolerance font draws for a byte code,
/// 0 for a code it draws as the code page's own character.
char32_t toleranceCharacter(uint8_t code);
/// The character that stands for a byte code in the ANSI code page in use:
/// what a text for the tolerance font holds. Codes the code page leaves
/// empty give the C1 control character of the same number (as Windows does).
QChar ansiCharacter(uint8_t code);
/// A text held for the tolerance font (code page characters) as Unicode
/// text: the tolerance symbols become their Unicode characters, everything
/// else stays.
QString fromToleranceFont(const QString& text);
/// The reverse of fromToleranceFont: Unicode tolerance symbols become the
/// code page characters of their tolerance-font codes.
QString toToleranceFont(const QString& text);

/// The three circled letters of tolerance callouts (envelope, maximum
/// material condition, projected zone) sit in the private-use area of the
/// maker's fonts; this gives the Unicode circled capitals E, M, P for them
/// and the character itself for any other.
char32_t circledLetter(char32_t privateUse);

/// The character of a special-character marker number: 2266 to 2278 (signs
/// and Greek letters, through their Symbol-font codes) and 2150 to 2163 (the
/// tolerance symbols); 0 for any other number.
char32_t markerCharacter(int nr);
/// The sign a reader sees for a marker number: the signs and Greek letters
/// 2266 to 2278 as a page shows them (2278, the average, as "\u00f8") and
/// the tolerance symbols 2150 to 2163 as their Unicode symbols; 0 for any
/// other number.
char32_t markerSign(int nr);
/// A text as a reader reads it, wherever it is shown as plain text (grid
/// cells, exported cells): every "~...~" whose inner text numberOf maps to a
/// marker number becomes its sign, "~EKreis~", "~MKreis~" and "~PKreis~" the
/// circled E, M and P, a datum reference "~Bezug$<order>$<letters>~" its
/// letters (joined by "|" when their order counts). Any other "~" stays, and
/// the second tilde of an unknown pair may open the next marker.
QString markersAsSigns(const QString& text, const std::function<int(const QString&)>& numberOf);
/// The Symbol-font code of a marker number 2266 to 2278, 0 for any other.
uint8_t markerSymbolCode(int nr);
/// The tolerance-font code of a marker number 2150 to 2163, 0 for any other.
uint8_t markerToleranceCode(int nr);

}  // namespace zarp::common::SymbolFonts
