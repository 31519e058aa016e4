#include "platform/vb/Conversions.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <limits>

namespace zarp::vb {

int32_t QBColor(int32_t n)
{
    static constexpr int32_t palette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                            0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    if (n < 0 || n > 15)
        throw VbError::invalidCall();
    return palette[n];
}

double roundHalfEven(double v)
{
    if (!std::isfinite(v))
        return v;
    const double fl = std::floor(v);
    const double diff = v - fl;
    if (diff > 0.5)
        return fl + 1;
    if (diff < 0.5)
        return fl;
    return std::fmod(fl, 2.0) == 0 ? fl : fl + 1;
}

int16_t CInt(double v)
{
    const double r = roundHalfEven(v);
    if (!(r >= -32768.0 && r <= 32767.0))
        throw VbError::overflow();
    return static_cast<int16_t>(r);
}

int32_t CLng(double v)
{
    const double r = roundHalfEven(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw VbError::overflow();
    return static_cast<int32_t>(r);
}

double Int(double v) { return std::floor(v); }

QString Trim(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == u' ')
        ++from;
    while (to > from && text.at(to - 1) == u' ')
        --to;
    return text.mid(from, to - from).toString();
}

QString Trim(const QString& text)
{
    if (text.isEmpty() || (!text.startsWith(u' ') && !text.endsWith(u' ')))
        return text;
    return Trim(QStringView(text));
}

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// "&H.." / "&O.." (the "&" and the letter already known to be there).
// Values that fit 16 bits are signed 16-bit, those that fit 32 bits signed 32-bit.
std::optional<double> radixValue(QStringView digits, int base, bool requireAll)
{
    quint64 v = 0;
    qsizetype n = 0;
    for (QChar c : digits) {
        int d;
        if (c >= u'0' && c <= u'9')
            d = c.unicode() - '0';
        else if (base == 16 && c.toUpper() >= u'A' && c.toUpper() <= u'F')
            d = c.toUpper().unicode() - 'A' + 10;
        else if (requireAll)
            return std::nullopt;
        else
            break;
        if (d >= base) {
            if (requireAll)
                return std::nullopt;
            break;
        }
        v = v * base + d;
        if (v > 0xFFFFFFFFull)
            return std::nullopt;  // overflow
        ++n;
    }
    if (n == 0)
        return requireAll ? std::nullopt : std::optional<double>(0.0);
    if (v <= 0xFFFF)
        return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(v)));
    return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
}

}  // namespace

double general::Val(const QString& text)
{
    // Blanks are ignored anywhere, so strip them first.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c))
            s += c;
    if (s.size() >= 2 && s[0] == u'&') {
        const QChar k = s[1].toUpper();
        if (k == u'H')
            return radixValue(QStringView(s).mid(2), 16, false).value_or(0);
        if (k == u'O')
            return radixValue(QStringView(s).mid(2), 8, false).value_or(0);
        return 0;
    }
    qsizetype i = 0;
    QString num;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        num += s[i++];
    bool digits = false;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        num += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == u'.') {
        num += s[i++];
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            num += s[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        qsizetype j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            exp += s[j++];
        const qsizetype start = j;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128)
            exp += s[j++];
        if (j > start)
            num += exp;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok ? v : 0;
}

std::optional<double> general::parseLocaleNumber(const QString& text, const QLocale& locale)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t.size() >= 2 && t[0] == u'&') {
        const QChar k = t[1].toUpper();
        if (k == u'H')
            return radixValue(QStringView(t).mid(2), 16, true);
        if (k == u'O')
            return radixValue(QStringView(t).mid(2), 8, true);
        return std::nullopt;
    }
    const QString dec = locale.decimalPoint();
    // The C locale writes numbers without grouping, so it reads none either.
    const bool groupsAllowed = locale.language() != QLocale::C && !(locale.numberOptions() & QLocale::RejectGroupSeparator);
    const QString group = locale.groupSeparator();
    QString num;
    qsizetype i = 0;
    if (t[i] == u'+' || t[i] == u'-')
        num += t[i++];
    bool digits = false;
    bool seenDecimal = false;
    while (i < t.size()) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            num += c;
            digits = true;
            ++i;
        } else if (!seenDecimal && QStringView(t).mid(i).startsWith(dec)) {
            num += u'.';
            seenDecimal = true;
            i += dec.size();
        } else if (!seenDecimal && groupsAllowed && !group.isEmpty() && QStringView(t).mid(i).startsWith(group)) {
            i += group.size();
        } else {
            break;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        ++i;
        num += u'e';
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            num += t[i++];
        const qsizetype start = i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
            num += t[i++];
        if (i == start)
            return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;
    bool ok = false;
    const double v = num.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

namespace {

// The fast path reads the forms that measured values are written in (blanks,
// a sign, digits with one decimal sign, an exponent) straight from the UTF-16
// text, and hands every other form to the general reader: it either gives
// the general reader's result or declines.

bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isBlank16(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Longer numbers are rare; the general reader takes them.
constexpr qsizetype kFastMaxChars = 64;

// The number collected as ASCII ("-", digits, ".", "e", sign, digits), read
// with correct rounding. Declines values beyond the double range, values
// that underflow and subnormal values, where readers differ in what they
// report.
bool readCollected(const char* first, const char* last, bool nonZeroDigit, double& out)
{
    double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec != std::errc() || end != last || !std::isfinite(v))
        return false;
    if (v == 0 ? nonZeroDigit : std::fpclassify(v) != FP_NORMAL)
        return false;
    out = v;
    return true;
}

// The number as ASCII; `full` once a character did not fit.
struct Collector {
    char buf[kFastMaxChars];
    qsizetype len = 0;
    bool full = false;
    void put(char16_t c)
    {
        if (len == kFastMaxChars)
            full = true;
        else
            buf[len++] = char(c);
    }
    // Reads the collected number (see readCollected).
    bool read(bool nonZeroDigit, double& out) const { return !full && readCollected(buf, buf + len, nonZeroDigit, out); }
};

/// Exact powers of ten up to 1E15.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

/// The commonest form alone: an optional "-", digits with at most one ".",
/// nothing else, fifteen digits at most. Its digits as an integer are exact
/// in a double and so is the power of ten, so their quotient is the
/// correctly rounded value.
template <class Ch>
bool valShortDecimal(const Ch* p, qsizetype n, double& out)
{
    qsizetype i = n > 0 && p[0] == '-' ? 1 : 0;
    std::int64_t m = 0;
    int digits = 0;
    int decimals = -1;
    for (; i < n; ++i) {
        const unsigned d = unsigned(p[i]) - unsigned('0');
        if (d <= 9) {
            // More digits than a double holds exactly: the general reader,
            // before they overflow the integer.
            if (++digits > 15)
                return false;
            m = m * 10 + d;
            decimals += decimals >= 0;
        } else if (p[i] == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    const double v = double(m) / kPowersOfTen[std::max(decimals, 0)];
    out = p[0] == '-' ? -v : v;
    return true;
}

template <class Ch>
bool valFast(const Ch* p, qsizetype n, double& out)
{
    if (valShortDecimal(p, n, out))
        return true;
    qsizetype i = 0;
    while (i < n && isBlank16(p[i]))
        ++i;
    if (i < n && p[i] == u'&')
        return false;
    Collector num;
    if (i < n && (p[i] == u'+' || p[i] == u'-')) {
        if (p[i] == u'-')
            num.put(u'-');
        ++i;
    }
    bool digits = false;
    bool nonZero = false;
    while (i < n && isAsciiDigit(p[i])) {
        num.put(p[i]);
        nonZero = nonZero || p[i] != u'0';
        digits = true;
        ++i;
    }
    if (i < n && p[i] == u'.') {
        num.put(u'.');
        ++i;
        while (i < n && isAsciiDigit(p[i])) {
            num.put(p[i]);
            nonZero = nonZero || p[i] != u'0';
            digits = true;
            ++i;
        }
    }
    if (digits && i < n && (p[i] == u'e' || p[i] == u'E' || p[i] == u'd' || p[i] == u'D')) {
        qsizetype j = i + 1;
        const qsizetype mark = num.len;
        num.put(u'e');
        if (j < n && (p[j] == u'+' || p[j] == u'-'))
            num.put(p[j++]);
        const qsizetype start = j;
        while (j < n && isAsciiDigit(p[j]))
            num.put(p[j++]);
        if (j == start)
            num.len = mark;  // "e" without digits is not part of the number
        i = j;
    }
    // The general reader skips blanks anywhere, so a blank where this scan
    // stopped may continue the number ("1 2" is 12): decline unless only
    // blanks follow.
    if (i < n && isBlank16(p[i])) {
        for (qsizetype k = i; k < n; ++k)
            if (!isBlank16(p[k]))
                return false;
    }
    if (!digits) {
        out = 0;
        return true;
    }
    return num.read(nonZero, out);
}

// Decided: out holds the general reader's result. Declined: the caller asks it.
bool localeFast(QStringView text, const NumberSigns& signs, std::optional<double>& out)
{
    if (signs.decimal.size() != 1)
        return false;
    const char16_t dec = signs.decimal.at(0).unicode();
    const char16_t groupFirst = signs.groupsAllowed && !signs.group.isEmpty() ? signs.group.at(0).unicode() : 0;
    const char16_t* p = text.utf16();
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && QChar::isSpace(p[first]))
        ++first;
    while (last > first && QChar::isSpace(p[last - 1]))
        --last;
    if (first == last) {
        out.reset();
        return true;
    }
    if (last - first >= 2 && p[first] == u'&')
        return false;
    Collector num;
    qsizetype i = first;
    if (p[i] == u'+' || p[i] == u'-') {
        if (p[i] == u'-')
            num.put(u'-');
        ++i;
    }
    bool digits = false;
    bool nonZero = false;
    bool seenDecimal = false;
    for (; i < last; ++i) {
        const char16_t c = p[i];
        if (isAsciiDigit(c)) {
            num.put(c);
            nonZero = nonZero || c != u'0';
            digits = true;
        } else if (c == dec && !seenDecimal) {
            num.put(u'.');
            seenDecimal = true;
        } else if (c == groupFirst && groupFirst != 0 && !seenDecimal) {
            return false;  // group separators: the general reader
        } else {
            break;
        }
    }
    out.reset();
    if (!digits)
        return true;
    if (i < last && (p[i] == u'e' || p[i] == u'E' || p[i] == u'd' || p[i] == u'D')) {
        ++i;
        num.put(u'e');
        if (i < last && (p[i] == u'+' || p[i] == u'-'))
            num.put(p[i++]);
        const qsizetype start = i;
        while (i < last && isAsciiDigit(p[i]))
            num.put(p[i++]);
        if (i == start)
            return true;
    }
    if (i != last)
        return true;
    double v = 0;
    if (!num.read(nonZero, v))
        return false;
    out = v;
    return true;
}

}  // namespace

double Val(const QString& text)
{
    double v = 0;
    if (valFast(text.utf16(), text.size(), v))
        return v;
    return general::Val(text);
}

std::optional<double> valPlain(QStringView text)
{
    double v = 0;
    if (valFast(text.utf16(), text.size(), v))
        return v;
    return std::nullopt;
}

std::optional<double> valPlain(std::string_view ascii)
{
    double v = 0;
    if (valFast(ascii.data(), qsizetype(ascii.size()), v))
        return v;
    return std::nullopt;
}

const NumberSigns& numberSigns(const QLocale& locale)
{
    struct Entry {
        QLocale locale;
        NumberSigns signs;
    };
    // Asking a locale for its signs builds texts (and for the system locale
    // queries it); readers ask for every number, and often in turn for two
    // locales (the user's, and the same rejecting digit groups). The two
    // asked last are kept; an entry stays where it is until a third locale
    // takes the place of the one asked for less recently.
    thread_local std::optional<Entry> kept[2];
    thread_local int newest = 0;
    for (int i : {newest, 1 - newest}) {
        if (kept[i] && kept[i]->locale == locale) {
            newest = i;
            return kept[i]->signs;
        }
    }
    NumberSigns s;
    s.decimal = locale.decimalPoint();
    s.group = locale.groupSeparator();
    // The C locale writes numbers without grouping, so it reads none either.
    s.groupsAllowed = locale.language() != QLocale::C && !(locale.numberOptions() & QLocale::RejectGroupSeparator);
    newest = 1 - newest;
    kept[newest] = Entry{locale, std::move(s)};
    return kept[newest]->signs;
}

std::optional<double> parseLocaleNumber(const QString& text, const QLocale& locale)
{
    std::optional<double> v;
    if (localeFast(text, numberSigns(locale), v))
        return v;
    return general::parseLocaleNumber(text, locale);
}

bool IsNumeric(const QString& text, const QLocale& locale) { return parseLocaleNumber(text, locale).has_value(); }

bool IsNumeric(const Variant& value, const QLocale& locale)
{
    if (value.isNumeric() || value.isEmpty())
        return true;
    if (value.isString())
        return IsNumeric(value.toString(), locale);
    return false;
}

namespace {

/// Whether v lies exactly halfway between two numbers of `digits` decimals:
/// a binary fraction of m bits has exactly m decimals, the last a 5.
bool isDecimalTie(double v, int digits)
{
    int exp2 = 0;
    const double mant = std::frexp(v, &exp2);
    auto bits = static_cast<std::int64_t>(std::ldexp(std::fabs(mant), 53));
    int fractionBits = 53 - exp2;
    while (fractionBits > 0 && (bits & 1) == 0) {
        bits >>= 1;
        --fractionBits;
    }
    return fractionBits == digits + 1;
}

/// The shortest fixed text that reads back as v (into buf), when it is
/// what rounding to fifteen digits gives: it has no more decimals than
/// those, so v lies within half a unit in its last bit of it, far less than
/// half a unit in the fifteenth digit (and is no tie either). Its length;
/// 0 when it may not be. Most numbers written (a coordinate moved by a
/// placement) are short, and this spares the logarithm.
qsizetype shortFixed(double v, char (&buf)[64])
{
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ec != std::errc())
        return 0;
    const char* digits = buf + (buf[0] == '-' ? 1 : 0);
    const char* dot = static_cast<const char*>(std::memchr(digits, '.', size_t(r.ptr - digits)));
    const char* intEnd = dot ? dot : r.ptr;
    // The decimal exponent of the text; the rounded logarithm the digits
    // are counted from below may lie a step to either side of it, so the
    // text keeps one decimal to spare.
    int exp10 = 0;
    if (*digits != '0') {
        exp10 = int(intEnd - digits) - 1;
    } else {
        if (!dot)
            return 0;
        const char* first = dot + 1;
        while (first < r.ptr && *first == '0')
            ++first;
        exp10 = -int(first - dot);
    }
    const qsizetype decimals = dot ? r.ptr - dot - 1 : 0;
    if (exp10 < -3 || exp10 > 13 || decimals > 13 - exp10)
        return 0;
    return r.ptr - buf;
}

QString formatPlain(double v)
{
    if (v == 0)
        return QStringLiteral("0");
    if (char shortest[64]; const qsizetype n = shortFixed(v, shortest))
        return QString::fromLatin1(shortest, n);
    const double a = std::fabs(v);
    const int exp10 = static_cast<int>(std::floor(std::log10(a)));
    QString out;
    if (exp10 < -4 || exp10 >= 15) {
        QString m = QString::number(v, 'e', 14);  // d.dddddddddddddde+XX
        const qsizetype e = m.indexOf(u'e');
        QString mant = m.left(e);
        int ex = m.mid(e + 1).toInt();
        if (mant.contains(u'.')) {
            while (mant.endsWith(u'0'))
                mant.chop(1);
            if (mant.endsWith(u'.'))
                mant.chop(1);
        }
        out = mant + (ex < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + QStringLiteral("%1").arg(std::abs(ex), 2, 10, QChar(u'0'));
    } else if (const int digits = std::max(0, 14 - exp10); !isDecimalTie(v, digits)) {
        // Correctly rounded like QString::number; a tie, which that rounds
        // away from zero, takes the branch below.
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
        const char* end = r.ptr;
        if (digits > 0) {
            while (end[-1] == '0')
                --end;
            if (end[-1] == '.')
                --end;
        }
        out = QString::fromLatin1(buf, end - buf);
    } else {
        out = QString::number(v, 'f', digits);
        if (out.contains(u'.')) {
            while (out.endsWith(u'0'))
                out.chop(1);
            if (out.endsWith(u'.'))
                out.chop(1);
        }
    }
    return out;
}

}  // namespace

QString formatNumber(double v, const QLocale& locale)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf");
    QString out = formatPlain(v);
    const QString dec = locale.decimalPoint();
    if (dec != u".")
        out.replace(u'.', dec);
    return out;
}

QString Str(double v)
{
    const QString s = formatNumber(v, QLocale::c());
    return v >= 0 ? u' ' + s : s;
}

}  // namespace zarp::vb
