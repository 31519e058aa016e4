#include "reportlib/model/PrintNumbers.h"

#include "platform/vb/Conversions.h"
#include "reportlib/foundation/ValueFormat.h"
#include "common/MessModuleValues.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace zarp::model::PrintNumbers {

namespace {
// Doubles carry no more digits; larger counts would only pad with zeros
// and can overflow the rounding.
constexpr int32_t kMaxDecimals = 20;
// Exact powers of ten for the decimals written from an integer.
constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A decimal written with a comma for its point: blanks around it, a sign,
// digits with one ",". The grid's number columns turn a typed "," into "."
// in every locale; where a text column kept it, it means the same.
std::optional<double> commaDecimal(QStringView text)
{
    const QStringView t = text.trimmed();
    const qsizetype comma = t.indexOf(u',');
    if (comma < 0 || t.size() > 40)
        return std::nullopt;
    QString plain = t.toString();
    plain[comma] = u'.';
    if (!isPlainDecimal(plain))
        return std::nullopt;
    return vb::valPlain(plain);
}

// The user's locale reading no digit groups, made again only when the user's
// locale changes: setting the option copies the locale's data.
const QLocale& withoutGroups()
{
    thread_local std::optional<std::pair<QLocale, QLocale>> made;  // the user's, and it without groups
    const QLocale user;
    if (!made || !(made->first == user)) {
        QLocale strict = user;
        strict.setNumberOptions(strict.numberOptions() | QLocale::RejectGroupSeparator);
        made.emplace(user, strict);
    }
    return made->second;
}

// The text with "." read as the user's decimal sign, as a number of the
// user's locale (nothing when it is none); a decimal comma reads as such
// in every locale.
std::optional<double> readNumber(const QString& text)
{
    if (const std::optional<double> v = commaDecimal(text))
        return v;
    // A plain decimal (a sign, digits, one ".") reads as itself wherever the
    // decimal sign is "." or ",": the "." stands for that sign. Nearly every
    // limit and value of a report is one.
    if (isPlainDecimal(text) && plainReadsAsWritten())
        if (const std::optional<double> v = vb::valPlain(QStringView(text)))
            return v;
    // Values are written without digit groups; a group sign inside one is
    // no group ("12,5,5" is no 1255).
    const QLocale& locale = withoutGroups();
    const QString& decimal = vb::numberSigns(locale).decimal;
    if ((decimal.size() == 1 && decimal.at(0) == u'.') || !text.contains(u'.'))
        return vb::parseLocaleNumber(text, locale);
    QString s = text;
    return vb::parseLocaleNumber(s.replace(u'.', decimal.left(9)), locale);
}

}  // namespace

// Such a decimal reads as the double nearest to it, which rounds back to the
// same integer multiple of 10^-d and whose 15 significant digits are its own.
bool isWrittenWithDecimals(QStringView text, int32_t d)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    const bool negative = n > 0 && p[0] == u'-';
    if (negative)
        ++i;
    const qsizetype intStart = i;
    bool nonZero = false;
    while (i < n && p[i] >= u'0' && p[i] <= u'9') {
        nonZero = nonZero || p[i] != u'0';
        ++i;
    }
    const qsizetype intDigits = i - intStart;
    if (intDigits == 0 || (intDigits > 1 && p[intStart] == u'0'))
        return false;
    if (d > 0) {
        if (i == n || p[i] != u'.')
            return false;
        ++i;
        const qsizetype fracStart = i;
        while (i < n && p[i] >= u'0' && p[i] <= u'9') {
            nonZero = nonZero || p[i] != u'0';
            ++i;
        }
        if (i - fracStart != d)
            return false;
    }
    return i == n && intDigits + d <= 15 && (nonZero || !negative);
}

int32_t decimals() { return foundation::lib<foundation::ValueFormat>().WertNachkomma; }

QString decimalsPattern(int32_t d)
{
    d = std::clamp(d, 0, kMaxDecimals);
    return d == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(d, u'0');
}

bool isNumber(const QString& text) { return readNumber(text).has_value(); }

double numberValue(const QString& text) { return readNumber(text).value_or(0.0); }

std::optional<double> numberOf(const QString& text) { return readNumber(text); }

double valueOf(const QString& text)
{
    if (const std::optional<double> v = readNumber(text))
        return *v;
    return common::MessModule::ZahlWert(text);
}

std::optional<double> leadingNumber(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text.at(i) == u' ')
        ++i;
    // The number is read where it stands: a sign and the digits and point after it.
    const qsizetype start = i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9') {
            digits = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A number cut short by a second sign or a digit group is none.
    if (!digits || (i < n && (text.at(i) == u'.' || text.at(i) == u',')))
        return std::nullopt;
    return vb::valPlain(QStringView(text).sliced(start, i - start));
}

bool readsAlike(const QString& text) { return text.isEmpty() || isPlainDecimal(text) || commaDecimal(text).has_value(); }

bool plainReadsAsWritten()
{
    const QString& decimal = vb::numberSigns().decimal;
    return decimal.size() == 1 && (decimal.at(0) == u'.' || decimal.at(0) == u',');
}

bool printsAsWritten(QStringView text)
{
    return decimals() < 0 && isPlainDecimal(text) && plainReadsAsWritten() && vb::valPlain(text);
}

QString printed(const QString& text)
{
    if (printsAsWritten(text))
        return text;
    return isNumber(text) ? withPointSign(fitToDecimals(text)) : text;
}

QString withPointSign(const QString& text)
{
    if (commaDecimal(text))
        return QString(text).replace(u',', u'.');
    // A text without the locale's sign comes back shared.
    const QString sign = common::MessModule::LocaleInfo(14);
    if (sign.isEmpty() || sign == u"." || !text.contains(sign))
        return text;
    QString s = text;
    return s.replace(sign, QStringLiteral("."));
}

namespace {
// Writes v rounded to d decimals (0..kMaxDecimals) into out (40 chars) and
// gives the length; -1 where only the general formatting can write it.
int writeWithDecimals(char* out, double v, int32_t d)
{
    const double rounded = common::MessModule::Runden(v, static_cast<int16_t>(d));
    // The rounded value is the double nearest to n * 10^-d. With at most 15
    // digits in n, its 15 significant digits are those of n, so the pattern
    // writes n with the point set d places from the right.
    constexpr double kExactLimit = 1e15;
    if (d > 15 || !(std::fabs(rounded) * kPowers[d] < kExactLimit))
        return -1;
    const long long n = std::llround(rounded * kPowers[d]);
    char digits[24];
    const int count = int(std::to_chars(digits, digits + sizeof digits, n < 0 ? -n : n).ptr - digits);
    int len = 0;
    if (n < 0)
        out[len++] = '-';
    if (count > d) {
        for (int i = 0; i < count - d; ++i)
            out[len++] = digits[i];
    } else {
        out[len++] = '0';
    }
    if (d > 0) {
        out[len++] = '.';
        for (int i = count - d; i < count; ++i)
            out[len++] = i < 0 ? '0' : digits[i];
    }
    return len;
}
}  // namespace

QString withDecimals(double v, int32_t d)
{
    d = std::clamp(d, 0, kMaxDecimals);
    char out[40];
    const int len = writeWithDecimals(out, v, d);
    if (len >= 0)
        return QString::fromLatin1(out, len);
    return common::MessModule::formatFixed(common::MessModule::Runden(v, static_cast<int16_t>(d)), d);
}

void appendWithDecimals(QString& out, double v, int32_t d)
{
    d = std::clamp(d, 0, kMaxDecimals);
    char buf[40];
    const int len = writeWithDecimals(buf, v, d);
    if (len < 0) {
        out += withDecimals(v, d);
        return;
    }
    // Latin-1 digits widen one to one; no intermediate text.
    const qsizetype at = out.size();
    out.resize(at + len);
    char16_t* p = reinterpret_cast<char16_t*>(out.data()) + at;
    for (int i = 0; i < len; ++i)
        p[i] = char16_t(buf[i]);
}

bool isPlainDecimal(QStringView text)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    // Longer texts may leave the double's range, and so be no number.
    if (n > 20)
        return false;
    qsizetype i = n > 0 && (p[0] == u'-' || p[0] == u'+') ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; i < n; ++i) {
        if (p[i] >= u'0' && p[i] <= u'9')
            digits = true;
        else if (p[i] == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

QString withDecimals(const QString& text, double v, int32_t d)
{
    if (d >= 0 && d <= kMaxDecimals && isWrittenWithDecimals(text, d))
        return text;
    return withDecimals(v, d);
}

QString fitToDecimals(const QString& text)
{
    const int32_t d = decimals();
    if (d < 0)
        return commaDecimal(text) ? QString(text).replace(u',', u'.') : text;
    const std::optional<double> v = readNumber(text);
    return v ? withDecimals(text, *v, d) : text;
}

}  // namespace zarp::model::PrintNumbers
