#pragma once

#include "platform/vb/Variant.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace zarp::vb {

/// Rounds halves to the even neighbour, as CInt, CLng and Round do.
double roundHalfEven(double v);

/// CInt/CLng of a number: halves to even, overflow (error 6) outside the width.
int16_t CInt(double v);
int32_t CLng(double v);

/// Colour n of the BASIC 16-colour palette (&H00BBGGRR: 0 black, 1 dark
/// blue ... 12 red ... 15 white); error 5 outside 0..15.
int32_t QBColor(int32_t n);

/// Fix truncates toward zero, Int rounds toward minus infinity.
inline double Fix(double v) { return v < 0 ? -static_cast<double>(static_cast<long long>(-v)) : static_cast<double>(static_cast<long long>(v)); }
double Int(double v);

/// Boolean as the runtime stores it in numbers: True = -1, False = 0.
inline int16_t boolValue(bool b) { return b ? -1 : 0; }

/// Val: the number at the start of the text, read with "." as the decimal
/// sign whatever the locale; blanks, tabs and line feeds are skipped
/// anywhere in the number; "&H" and "&O" read hexadecimal and octal
/// (values of up to 16 bits are signed 16-bit). 0 when nothing is read.
double Val(const QString& text);
/// Val of the plain forms alone (blanks, a sign, digits with ".", an
/// exponent, anything after the number): nothing for the forms only the full
/// rules read, and nothing where the value is out of the double's normal
/// range (overflow, underflow, subnormal), which callers may treat apart.
std::optional<double> valPlain(QStringView text);
/// valPlain of a text of ASCII characters given as its bytes.
std::optional<double> valPlain(std::string_view ascii);

/// A number written in the user's locale (as CDbl and IsNumeric read it):
/// blanks around it, a sign, group separators inside the integer part
/// (where the locale has them), the locale's decimal sign, an exponent,
/// or "&H"/"&O" forms. Nothing when the text is not such a number.
std::optional<double> parseLocaleNumber(const QString& text, const QLocale& locale = QLocale());

/// The signs a locale writes numbers with, as the readers above use them:
/// its decimal sign, its group separator and whether groups are read at all
/// (the C locale and RejectGroupSeparator read none). Looked up once for the
/// last locale asked on each thread; a different locale is looked up anew, so
/// the reference holds until the thread asks for another locale.
struct NumberSigns {
    QString decimal;
    QString group;
    bool groupsAllowed = false;
};
const NumberSigns& numberSigns(const QLocale& locale = QLocale());

/// IsNumeric in the user's locale.
bool IsNumeric(const QString& text, const QLocale& locale = QLocale());
bool IsNumeric(const Variant& value, const QLocale& locale = QLocale());

/// CStr of a number: up to 15 significant digits, the locale's decimal
/// sign, exponent form ("1E-05", "1.5E+15") outside 1E-4 .. 1E15.
QString formatNumber(double v, const QLocale& locale = QLocale());
/// Str: like CStr with "." always and a leading blank for numbers >= 0.
QString Str(double v);
/// VB's Trim: blanks (" ") off both ends; tabs and line breaks stay.
QString Trim(QStringView text);
/// The same for a string, which comes back shared when it has no blank at
/// either end (most texts have none).
QString Trim(const QString& text);

namespace general {
/// Val and parseLocaleNumber without the fast path for plain decimals: the
/// full rules, which the fast path hands every other form to. The tests
/// check both against each other.
double Val(const QString& text);
/// Val of the plain forms alone (blanks, a sign, digits with ".", an
/// exponent, anything after the number): nothing for the forms only the full
/// rules read, and nothing where the value is out of the double's normal
/// range (overflow, underflow, subnormal), which callers may treat apart.
std::optional<double> valPlain(QStringView text);
std::optional<double> parseLocaleNumber(const QString& text, const QLocale& locale);
}  // namespace general

}  // namespace zarp::vb
