/*
 * Converts between numbers, dates, yes/no words and their text forms, and filters typed keys.
 * Number output uses "." as the decimal sign: FormatWert either builds the digits from a parsed
 * pattern or takes the locale's form and turns its commas into points. Reading goes the other way
 * through ZahlWert, which hands the text to Val and tries a second reading only for numbers beyond
 * the double range. The functions keep no state of their own; the default pattern comes from the
 * library state and the translated yes/no words from the string resources.
 */
#include "reportlib/foundation/MessModuleValues.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/LibraryState.h"
#include "platform/text/ResourceModule.h"

#include <QLocale>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace zarp::foundation::MessModule {

namespace {

constexpr int32_t kLocaleDecimal = 14;   // LOCALE_SDECIMAL
constexpr int32_t kLocaleThousand = 15;  // LOCALE_STHOUSAND

// The pattern forms in use: integer zeros, "." and decimal zeros ("0.0000"),
// "#" for optional digits.
struct NumberPattern {
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
};

// Counts the zeros and "#" on each side of the point; "0.0##" gives minInt 1, minDec 1 and maxDec
// 3. A second point or any other character makes it return false with p partly filled, so p may be
// used only after true.
bool parsePattern(const QString& pattern, NumberPattern& p)
{
    bool afterPoint = false;
    for (QChar c : pattern) {
        if (c == u'.' && !afterPoint) {
            afterPoint = true;
        } else if (c == u'0') {
            if (afterPoint) {
                if (p.maxDec != p.minDec)
                    return false;  // "0" after "#" in the decimals
                ++p.minDec;
                ++p.maxDec;
            } else {
                ++p.minInt;
            }
        } else if (c == u'#') {
            if (afterPoint)
                ++p.maxDec;
        } else {
            return false;
        }
    }
    return true;
}

// Formats |v| with the pattern. Rounding works on the 15 significant digits
// that the runtime's formatter sees, halves away from zero, so 1.005 with
// two decimals gives 1.01 as the user reads the value.
QString formatWithPattern(double v, const NumberPattern& p)
{
    std::string digits;
    int pointPos = 1;  // value = 0.<digits> * 10^pointPos
    if (v != 0) {
        const QString e = QString::number(std::fabs(v), 'e', 14);  // d.dddddddddddddde+XX
        const qsizetype ePos = e.indexOf(u'e');
        digits = e.left(1).toStdString() + e.mid(2, ePos - 2).toStdString();
        pointPos = e.mid(ePos + 1).toInt() + 1;
        // The number of significant digits that survive. For 1.005 with two decimals the digits
        // are 1005 and zeros, keep is 3, the digit at index 3 is "5", and "100" is raised to
        // "101", read as 1.01.
        const int keep = pointPos + p.maxDec;
        // The value lies more than one place below the last decimal, as 0.0006 does with two
        // decimals, so it cannot round up and becomes zero.
        if (keep < 0) {
            digits.clear();
        } else if (keep < int(digits.size())) {
            const bool up = digits[size_t(keep)] >= '5';
            digits.resize(size_t(keep));
            if (up) {
                int i = keep - 1;
                while (i >= 0 && digits[size_t(i)] == '9')
                    digits[size_t(i--)] = '0';
                if (i >= 0) {
                    ++digits[size_t(i)];
                } else {
                    // The carry ran off the front, so the number gains a digit: 9.996 with two
                    // decimals goes from "999" to "1000" and pointPos from 1 to 2, giving 10.00.
                    // With keep 0 the digits are empty here, and 0.006 becomes 0.01.
                    digits.insert(digits.begin(), '1');
                    ++pointPos;
                }
            }
        }
    }
    auto digitAt = [&](int index) { return index >= 0 && index < int(digits.size()) ? digits[size_t(index)] : '0'; };
    QString intPart;
    for (int i = 0; i < pointPos; ++i)
        intPart += QLatin1Char(digitAt(i));
    // Leading zeros go first so that the pattern alone decides how many return: 0.5 gives "0.5"
    // with "0.0" but ".5" with "#.0".
    while (intPart.startsWith(u'0'))
        intPart.remove(0, 1);
    while (intPart.size() < p.minInt)
        intPart.prepend(u'0');
    QString frac;
    for (int i = 0; i < p.maxDec; ++i)
        frac += QLatin1Char(digitAt(pointPos + i));
    while (frac.size() > p.minDec && frac.endsWith(u'0'))
        frac.chop(1);
    QString out = (v < 0 ? QStringLiteral("-") : QString()) + intPart;
    if (!frac.isEmpty())
        out += u'.' + frac;
    return out;
}

// True when the decimal reader would fail on the leading number of the text
// because it lies beyond the double range.
bool leadingNumberOverflows(const QString& text)
{
    QString s;
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            s += c;
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(s);
    if (!m.hasMatch())
        return false;
    std::string n = m.captured(0).toStdString();
    for (char& c : n)
        if (c == 'd' || c == 'D')
            c = 'e';
    errno = 0;
    const double v = std::strtod(n.c_str(), nullptr);
    // strtod reports ERANGE for numbers too small as well; the infinity test lets "1e-400" pass
    // and catches "1e400". errno is cleared beforehand because a successful call leaves an old
    // value standing.
    return errno == ERANGE && std::isinf(v);
}

}  // namespace

QString LocaleInfo(int32_t nTyp)
{
    const QLocale locale;
    QString s;
    if (nTyp == kLocaleDecimal)
        s = locale.decimalPoint();
    else if (nTyp == kLocaleThousand)
        s = locale.groupSeparator();
    else
        throw vb::VbError::invalidCall();
    return s.left(9);
}

QString FormatWert(double dWert, const QString& sFormat)
{
    const QString pattern = sFormat.isEmpty() ? lib().MessModule.StdFormat : sFormat;
    NumberPattern p;
    if (pattern.isEmpty() || !parsePattern(pattern, p))
        return KommaZuPunkt(vb::formatNumber(dWert, QLocale()));
    return formatWithPattern(dWert, p);
}

QString KommaZuPunkt(const QString& sText)
{
    QString s = sText;
    return s.replace(u',', u'.');
}

double ZahlWert(const QString& sText)
{
    // The text goes to Val unchanged here; a comma is taken as the decimal sign only in the
    // fallback below.
    if (!leadingNumberOverflows(sText))
        return vb::Val(sText);
    if (!vb::IsNumeric(sText))
        return 0;
    // Numeric in the user's locale: read the part before any exponent,
    // percent or radix sign again with "," taken as the decimal sign.
    static const QRegularExpression cut(QStringLiteral("[eEdD%&]"));
    const qsizetype end = sText.indexOf(cut);
    const QString head = end < 0 ? sText : sText.left(end);
    return vb::Val(KommaZuPunkt(head));
}

double roundHalfAwayFromZero(double dWert, int16_t nStellen)
{
    const double f = std::pow(10.0, double(nStellen));
    const long double sign = dWert > 0 ? 1.0L : (dWert < 0 ? -1.0L : 0.0L);
    // Adding half a unit with the value's sign and then truncating rounds halves outwards: 2.5
    // with no decimals gives 3, and -2.5 gives -3.
    const long double scaled = static_cast<long double>(dWert) * f + sign * 0.5L;
    const long double maxDouble = std::numeric_limits<double>::max();
    // The comparison is negated so that a NaN, which fails every comparison, also ends as an
    // overflow.
    if (!std::isfinite(f) || !(std::fabs(scaled) <= maxDouble))
        throw vb::VbError::overflow();
    const double result = static_cast<double>(std::trunc(scaled)) / f;
    if (!std::isfinite(result))
        throw vb::VbError::overflow();
    return result;
}

// Gives the deviation as a percentage of the tolerance on its side: nominal 10, dOT 0.2 and value
// 10.1 give about 50. Anything beyond the limit is held at 101 or -101. An exact hit counts as 100
// or -100 when a tolerance is zero, dOT being checked first.
double AbweichungProzent(double dSoll, double dOT, double dUT, double dWert)
{
    const double d = dWert - dSoll;
    double r;
    if (d > 0)
        r = dOT == 0 ? 101 : d * 100 / std::fabs(dOT);
    else if (d < 0)
        r = dUT == 0 ? -101 : d * 100 / std::fabs(dUT);
    else
        r = dOT == 0 ? 100 : (dUT == 0 ? -100 : 0);
    if (r > 100)
        return 101;
    if (r < -100)
        return -101;
    return r;
}

namespace {
// Removes only the two signs standing together in this order; either one alone stays.
QString prepareWord(const QString& sText) { return Ersetzen(sText, QStringLiteral("§°"), QString()).toUpper(); }
}  // namespace

bool IstJa(const QString& sText)
{
    const QString s = prepareWord(sText);
    if (s == u"JA" || s == u"X" || s == platform::ResourceModule::ResText(1636).toUpper())
        return true;
    // The first letter is enough, so any word beginning with one of these counts as yes. A text
    // can fail both IstJa and IstNein.
    return s.startsWith(u'J') || s.startsWith(u'Y') || s.startsWith(u'A') || s.startsWith(u'I');
}

bool IstNein(const QString& sText)
{
    const QString s = prepareWord(sText);
    if (s == u"NEIN" || s == u"-" || s == platform::ResourceModule::ResText(1637).toUpper())
        return true;
    return s.startsWith(u'R') || s.startsWith(u'N');
}

// True marks a key that does not belong in a whole number, the reverse of TasteDezimal, where true
// means accepted.
bool TasteGanzzahl(int16_t KeyAscii)
{
    constexpr int16_t backspace = 8;
    if (KeyAscii < 32 && KeyAscii != backspace)
        return true;
    if (KeyAscii == '-')
        return false;
    return !(KeyAscii == backspace || (KeyAscii >= '0' && KeyAscii <= '9'));
}

bool TasteDezimal(int16_t& KeyAscii)
{
    // The key is changed in the caller's variable, so a typed comma arrives as a point.
    if (KeyAscii == ',')
        KeyAscii = '.';
    return KeyAscii == '.' || KeyAscii == 8 || (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '-';
}

QString DatumDrehen(const QString& sDatum)
{
    // Works by position and needs two-digit groups with one separator between them: "24-03-15"
    // gives "15.03.24".
    return sDatum.right(2) + u'.' + sDatum.mid(3, 2) + u'.' + sDatum.left(2);
}

QString Ersetzen(const QString& sText, const QString& sFind, const QString& sRepl)
{
    // QString::replace finds an empty search text at every position and would insert sRepl
    // throughout.
    if (sFind.isEmpty())
        return sText;
    QString s = sText;
    return s.replace(sFind, sRepl, Qt::CaseSensitive);
}

QString DollarStattCaret(const QString& sText)
{
    QString s = sText;
    return s.replace(u'^', u'$');
}

}  // namespace zarp::foundation::MessModule
