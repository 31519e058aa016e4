#pragma once

#include <QString>

#include <cstdint>
#include <optional>

/// Value helpers shared by the whole report library: locale-independent
/// number texts ("." as decimal sign), rounding, deviations, yes/no words,
/// key filters for numeric boxes and small text helpers.
namespace zarp::common::MessModule {

/// Locale information item nTyp of the user's locale (14 = decimal sign),
/// at most 9 characters.
QString LocaleInfo(int32_t nTyp);

/// dWert with the pattern sFormat ("0.0000", "0.00", ...; commonState().StdFormat
/// when empty; the general number form when that is empty too), always with
/// "." as the decimal sign. Halves round away from zero at the last place.
QString FormatWert(double dWert, const QString& sFormat = QString());

/// FormatWert with the pattern "0" (decimals 0) or "0." and that many zeros,
/// without building the pattern.
QString formatFixed(double value, int32_t decimals);

/// Every "," becomes ".".
QString KommaZuPunkt(const QString& sText);

/// The whole text as a number in which "." and "," both stand for the
/// decimal sign ("54,5", "+0.15", " -2 "); nothing for any other text and
/// for values beyond the double range. The rule every exchange of report
/// numbers reads them by.
std::optional<double> eitherDecimal(const QString& text);

/// The number at the start of the text, "." as decimal sign ("1,5" gives 1,
/// blanks anywhere are skipped, "&H"/"&O" read); 0 without a leading number.
/// A number beyond the double range is read again in the user's locale when
/// the text is numeric there. Never fails.
double ZahlWert(const QString& sText);

/// Rounds halves away from zero to nStellen decimal places (negative values
/// round to tens, hundreds ...). The value times the power of ten is formed
/// in extended precision, so 1.005 rounds to 1.0 (the stored double lies below
/// 1.005). The half-to-even rule of CInt/CLng is vb::roundHalfEven.
/// Throws vb::VbError 6 when an intermediate overflows.
double roundHalfAwayFromZero(double dWert, int16_t nStellen);
/// The library's name for roundHalfAwayFromZero.
inline double Runden(double dWert, int16_t nStellen) { return roundHalfAwayFromZero(dWert, nStellen); }

/// Deviation of dWert from dSoll in percent of the tolerance on its side,
/// limited to -101 .. 101 (101/-101 also when that tolerance is 0).
double AbweichungProzent(double dSoll, double dOT, double dUT, double dWert);

/// Yes and no words in German, English and the current language (texts
/// 1636, 1637); the words of the report type's language count as well, so
/// that a French report's "OK" stays a yes word in an English session.
bool IstJa(const QString& sText);
bool IstNein(const QString& sText);
inline bool IstWahr(int16_t n) { return n != 0; }

/// Key filter of integer boxes: true = reject the key.
bool TasteGanzzahl(int16_t KeyAscii);
/// Key filter of decimal boxes: turns "," into "." in place; true = accept the key.
bool TasteDezimal(int16_t& KeyAscii);

/// "dd.mm.yy" <-> "yy.mm.dd": last two characters, ".", the two from
/// position 4, ".", the first two.
QString DatumDrehen(const QString& sDatum);
/// Every occurrence of sFind replaced by sRepl (exact comparison).
QString Ersetzen(const QString& sText, const QString& sFind, const QString& sRepl);
/// Every "^" replaced by "$".
QString DollarStattCaret(const QString& sText);

namespace general {
/// ZahlWert and the pattern formatting of FormatWert without their fast paths
/// for plain numbers: the full rules, which the tests check the fast paths
/// against.
double ZahlWert(const QString& sText);
QString FormatWert(double dWert, const QString& sFormat);
}  // namespace general

}  // namespace zarp::common::MessModule
