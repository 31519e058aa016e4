#include "common/MessModuleValues.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "common/CommonState.h"
#include "platform/text/ResourceModule.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace zarp::common::MessModule {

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
        const int keep = pointPos + p.maxDec;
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

// The exponent after "e" in a text of to_chars.
int exponentAfter(const char* e, const char* end)
{
    int exp10 = 0;
    std::from_chars(e + 2, end, exp10);
    return e[1] == '-' ? -exp10 : exp10;
}

// The 15 significant digits of a > 0 as Qt's text number gives them
// ("e", 14), and the power of ten of the first. False where they could differ.
bool fifteenDigits(double a, char (&digits)[16], int& exp10)
{
    char sci[40];
    if (std::fpclassify(a) == FP_NORMAL) {
        // The shortest digits that read back as a: with at most 15 of them
        // (DBL_DIG), they padded with zeros are the 15-digit rounding of a.
        const auto [end, ec] = std::to_chars(sci, sci + sizeof sci, a, std::chars_format::scientific);
        if (ec != std::errc())
            return false;
        const char* e = std::find(sci, end, 'e');
        int count = 0;
        for (const char* q = sci; q < e; ++q)
            if (*q != '.' && count < 16)
                digits[count++] = *q;
        if (count <= 15) {
            std::fill(digits + count, digits + 15, '0');
            exp10 = exponentAfter(e, end);
            return true;
        }
    }
    // 16 correctly rounded digits, rounded to 15 here; a 16th digit of 5 may
    // be a tie or a value just below one, which only the full formatter
    // settles as Qt does.
    const auto [end, ec] = std::to_chars(sci, sci + sizeof sci, a, std::chars_format::scientific, 15);
    if (ec != std::errc())
        return false;
    digits[0] = sci[0];
    for (int i = 0; i < 15; ++i)
        digits[1 + i] = sci[2 + i];
    if (digits[15] == '5')
        return false;
    exp10 = exponentAfter(sci + 17, end);
    if (digits[15] > '5') {
        int i = 14;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';  // 9.99..9 became 10.0..0: the zeros follow
            ++exp10;
        }
    }
    return true;
}

// formatWithPattern from 15 significant digits made by std::to_chars instead
// of Qt's text number, in one character buffer. Declines (false) where the
// digits could differ (see fifteenDigits), for values that are not finite
// and for very long results.
bool formatWithPatternFast(double v, const NumberPattern& p, QString& result)
{
    if (!std::isfinite(v))
        return false;
    constexpr int kMaxOut = 400;
    char digits[16];
    int count = 0;     // digits in use
    int pointPos = 1;  // value = 0.<digits> * 10^pointPos
    if (v != 0) {
        int exp10 = 0;
        if (!fifteenDigits(std::fabs(v), digits, exp10))
            return false;
        pointPos = exp10 + 1;
        count = 15;
        // The pattern's own rounding, halves away from zero on the digits.
        const int keep = pointPos + p.maxDec;
        if (keep < 0) {
            count = 0;
        } else if (keep < count) {
            const bool up = digits[keep] >= '5';
            count = keep;
            if (up) {
                int i = keep - 1;
                while (i >= 0 && digits[i] == '9')
                    digits[i--] = '0';
                if (i >= 0) {
                    ++digits[i];
                } else {
                    // All nines: a leading 1, the rest zeros.
                    for (int k = count; k > 0; --k)
                        digits[k] = digits[k - 1];
                    digits[0] = '1';
                    ++count;
                    ++pointPos;
                }
            }
        }
    }
    if (pointPos + p.maxDec + p.minInt + 2 > kMaxOut || pointPos < -kMaxOut)
        return false;
    auto digitAt = [&](int index) { return index >= 0 && index < count ? digits[index] : '0'; };
    char out[kMaxOut];
    int len = 0;
    if (v < 0)
        out[len++] = '-';
    // Integer digits without leading zeros, padded to the pattern's minimum.
    int firstInt = 0;
    while (firstInt < pointPos && digitAt(firstInt) == '0')
        ++firstInt;
    for (int pad = std::max(0, pointPos - firstInt); pad < p.minInt; ++pad)
        out[len++] = '0';
    for (int i = firstInt; i < pointPos; ++i)
        out[len++] = digitAt(i);
    int fracLen = p.maxDec;
    while (fracLen > p.minDec && digitAt(pointPos + fracLen - 1) == '0')
        --fracLen;
    if (fracLen > 0) {
        out[len++] = '.';
        for (int i = 0; i < fracLen; ++i)
            out[len++] = digitAt(pointPos + i);
    }
    result = QString::fromLatin1(out, len);
    return true;
}

QString formatWithPatternFastOrFull(double v, const NumberPattern& p)
{
    QString s;
    if (formatWithPatternFast(v, p, s))
        return s;
    return formatWithPattern(v, p);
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
    return errno == ERANGE && std::isinf(v);
}

}  // namespace

QString LocaleInfo(int32_t nTyp)
{
    const vb::NumberSigns& signs = vb::numberSigns();
    QString s;
    if (nTyp == kLocaleDecimal)
        s = signs.decimal;
    else if (nTyp == kLocaleThousand)
        s = signs.group;
    else
        throw vb::VbError::invalidCall();
    return s.left(9);
}

namespace {
QString formatWert(double dWert, const QString& sFormat, bool fastPath)
{
    const QString pattern = sFormat.isEmpty() ? commonState().StdFormat : sFormat;
    NumberPattern p;
    if (pattern.isEmpty() || !parsePattern(pattern, p))
        return KommaZuPunkt(vb::formatNumber(dWert, QLocale()));
    return fastPath ? formatWithPatternFastOrFull(dWert, p) : formatWithPattern(dWert, p);
}
}  // namespace

QString FormatWert(double dWert, const QString& sFormat) { return formatWert(dWert, sFormat, true); }

QString general::FormatWert(double dWert, const QString& sFormat) { return formatWert(dWert, sFormat, false); }

QString formatFixed(double value, int32_t decimals)
{
    NumberPattern p;
    p.minInt = 1;
    p.minDec = p.maxDec = std::max(decimals, 0);
    return formatWithPatternFastOrFull(value, p);
}

QString KommaZuPunkt(const QString& sText)
{
    QString s = sText;
    return s.replace(u',', u'.');
}

std::optional<double> eitherDecimal(const QString& text)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double ZahlWert(const QString& sText)
{
    // A plain number in the double's range reads the same in either branch below.
    if (const std::optional<double> v = vb::valPlain(sText))
        return *v;
    return general::ZahlWert(sText);
}

double general::ZahlWert(const QString& sText)
{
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
    // Powers of ten up to 1e22 are exact doubles, as pow gives them.
    static constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double f = nStellen >= 0 && nStellen <= 22 ? kExactPowers[nStellen] : std::pow(10.0, double(nStellen));
    const long double sign = dWert > 0 ? 1.0L : (dWert < 0 ? -1.0L : 0.0L);
    const long double scaled = static_cast<long double>(dWert) * f + sign * 0.5L;
    const long double maxDouble = std::numeric_limits<double>::max();
    if (!std::isfinite(f) || !(std::fabs(scaled) <= maxDouble))
        throw vb::VbError::overflow();
    const double result = static_cast<double>(std::trunc(scaled)) / f;
    if (!std::isfinite(result))
        throw vb::VbError::overflow();
    return result;
}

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
QString prepareWord(const QString& sText) { return Ersetzen(sText, QStringLiteral("§°"), QString()).toUpper(); }
}  // namespace

bool IstJa(const QString& sText)
{
    const QString s = prepareWord(sText);
    if (s == u"JA" || s == u"X")
        return true;
    // A verdict word reads as its verdict: a fail word that begins with
    // one of the letters below (Norwegian "avv.") is no yes.
    if (const Verdict v = verdictOf(s, Qt::CaseInsensitive); v != Verdict::None)
        return v == Verdict::Pass;
    return s.startsWith(u'J') || s.startsWith(u'Y') || s.startsWith(u'A') || s.startsWith(u'I');
}

bool IstNein(const QString& sText)
{
    const QString s = prepareWord(sText);
    if (s == u"NEIN" || s == u"-")
        return true;
    if (const Verdict v = verdictOf(s, Qt::CaseInsensitive); v != Verdict::None)
        return v == Verdict::Fail;
    return s.startsWith(u'R') || s.startsWith(u'N');
}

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
    if (KeyAscii == ',')
        KeyAscii = '.';
    return KeyAscii == '.' || KeyAscii == 8 || (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '-';
}

QString DatumDrehen(const QString& sDatum)
{
    return sDatum.right(2) + u'.' + sDatum.mid(3, 2) + u'.' + sDatum.left(2);
}

QString Ersetzen(const QString& sText, const QString& sFind, const QString& sRepl)
{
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

}  // namespace zarp::common::MessModule
