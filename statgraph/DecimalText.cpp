/*
 * Does exact decimal arithmetic on a 128-bit coefficient and a power of ten. Values come in from
 * text, doubles or scaled integers; sums and comparisons first bring both operands to the smaller
 * exponent, which loses no digits. Limits are tested before multiplying or adding, because signed
 * overflow is undefined in C++. Rounding and flooring go to a coarser exponent, and toText builds
 * on roundTo.
 */
#include "statgraph/DecimalText.h"

#include "platform/vb/VbError.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zarp::statgraph {

namespace {
using i128 = __int128;
// Added up from two halves because shifting 1 by 127 would overflow the signed type. Coefficients
// stay between -kMax and kMax, so negating one cannot overflow.
constexpr i128 kMax = (i128(1) << 126) - 1 + (i128(1) << 126);  // 2^127 - 1

i128 pow10(int n)
{
    // 10^38 is the largest power of ten that fits 127 bits.
    if (n < 0 || n > 38)
        throw vb::VbError::overflow();
    i128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

i128 abs128(i128 v) { return v < 0 ? -v : v; }

// Drops the sign; callers add it themselves.
QString digitsOf(i128 v)
{
    v = abs128(v);
    if (v == 0)
        return QStringLiteral("0");
    QString out;
    while (v > 0) {
        out.prepend(QChar(u'0' + int(v % 10)));
        v /= 10;
    }
    return out;
}
}  // namespace

DecimalText DecimalText::fromScaled(long long k, int e) { return DecimalText(i128(k), e); }

// Collects all digits in one coefficient and counts those after the decimal sign: "-1.50" gives
// -150 and exponent -2.
std::optional<DecimalText> DecimalText::parse(QStringView text, const QLocale& locale)
{
    text = text.trimmed();
    const QString point = locale.decimalPoint();
    bool negative = false;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    i128 coeff = 0;
    int exp = 0;
    int digits = 0;
    bool afterPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            // Leaves room for one more digit of up to 9, so the next line cannot overflow.
            if (coeff > (kMax - 9) / 10)
                return std::nullopt;  // more digits than the type holds
            coeff = coeff * 10 + (c.unicode() - u'0');
            ++digits;
            if (afterPoint)
                --exp;
        } else if (!afterPoint && text.mid(i).startsWith(point)) {
            afterPoint = true;
            // The loop itself steps over one more character, hence the minus one.
            i += point.size() - 1;
        } else {
            return std::nullopt;
        }
    }
    // Rejects a sign or decimal sign standing alone.
    if (digits == 0)
        return std::nullopt;
    return DecimalText(negative ? -coeff : coeff, exp);
}

DecimalText DecimalText::fromDouble(double v)
{
    if (!std::isfinite(v))
        throw vb::VbError::overflow();
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string_view s(buf, size_t(res.ptr - buf));
    const size_t ePos = s.find('e');
    const std::string_view mantissa = s.substr(0, ePos);
    // Each digit after the point lowers the exponent again: 12.5 is written as 1.25e+01 and ends
    // as 125 with exponent -1.
    int exp = std::atoi(std::string(s.substr(ePos + 1)).c_str());
    i128 coeff = 0;
    bool negative = false;
    bool afterPoint = false;
    for (char c : mantissa) {
        if (c == '-')
            negative = true;
        else if (c == '.')
            afterPoint = true;
        else {
            coeff = coeff * 10 + (c - '0');
            if (afterPoint)
                --exp;
        }
    }
    return DecimalText(negative ? -coeff : coeff, exp);
}

DecimalText DecimalText::rescaled(int exp) const
{
    if (exp == m_exp)
        return *this;
    // A finer exponent multiplies the coefficient, a coarser one cuts digits towards zero: 1.59 at
    // exponent -1 becomes 1.5.
    if (exp < m_exp) {
        const int shift = m_exp - exp;
        // Zero fits at any exponent, while pow10 would refuse a shift above 38.
        if (m_coeff == 0)
            return DecimalText(0, exp);
        const i128 p = pow10(shift);
        if (abs128(m_coeff) > kMax / p)
            throw vb::VbError::overflow();
        return DecimalText(m_coeff * p, exp);
    }
    const int shift = exp - m_exp;
    if (shift > 38)
        return DecimalText(0, exp);
    return DecimalText(m_coeff / pow10(shift), exp);
}

void DecimalText::align(DecimalText& a, DecimalText& b)
{
    const int e = std::min(a.m_exp, b.m_exp);
    a = a.rescaled(e);
    b = b.rescaled(e);
}

DecimalText DecimalText::operator+(const DecimalText& other) const
{
    DecimalText a = *this, b = other;
    align(a, b);
    if ((b.m_coeff > 0 && a.m_coeff > kMax - b.m_coeff) || (b.m_coeff < 0 && a.m_coeff < -kMax - b.m_coeff))
        throw vb::VbError::overflow();
    return DecimalText(a.m_coeff + b.m_coeff, a.m_exp);
}

DecimalText DecimalText::operator-() const { return DecimalText(-m_coeff, m_exp); }

DecimalText DecimalText::operator-(const DecimalText& other) const { return *this + (-other); }

// Works through a subtraction, so comparing numbers whose exponents lie too far apart can raise an
// overflow, and so can == and <.
int DecimalText::compare(const DecimalText& other) const
{
    const DecimalText d = *this - other;
    return d.m_coeff < 0 ? -1 : (d.m_coeff > 0 ? 1 : 0);
}

double DecimalText::toDouble() const
{
    // Through the shortest exact text, so that the double is the correctly
    // rounded one.
    const QByteArray text = (digitsOf(m_coeff) + QStringLiteral("e%1").arg(m_exp)).toLatin1();
    // The text holds no decimal sign, so the C locale cannot affect the reading.
    const double v = std::strtod(text.constData(), nullptr);
    return m_coeff < 0 ? -v : v;
}

DecimalText DecimalText::floorTo(int e) const
{
    if (e <= m_exp)
        return *this;
    const int shift = e - m_exp;
    // The coefficient is below 10^39, so the value lies strictly between -1 and 1 grid steps.
    if (shift > 38)
        return DecimalText(m_coeff < 0 ? -1 : 0, e);
    const i128 p = pow10(shift);
    i128 q = m_coeff / p;
    // Integer division cuts towards zero, so a negative value with a remainder goes one step
    // lower: -1.25 on a grid of 0.1 gives -12, then -13, which is -1.3.
    if (m_coeff < 0 && q * p != m_coeff)
        --q;
    return DecimalText(q, e);
}

// A remainder of half a step or more moves away from zero: 2.25 to one place leaves 22 and
// remainder 5, giving 2.3, and -2.25 gives -2.3. Values with no more places than asked for come
// back unchanged.
DecimalText DecimalText::roundTo(int decimals) const
{
    const int e = -decimals;
    if (e <= m_exp)
        return *this;
    const int shift = e - m_exp;
    if (shift > 38)
        return DecimalText(0, e);
    const i128 p = pow10(shift);
    i128 q = m_coeff / p;
    const i128 r = m_coeff - q * p;
    if (abs128(r) * 2 >= p)
        q += m_coeff < 0 ? -1 : 1;
    return DecimalText(q, e);
}

long long DecimalText::scaled(int e) const
{
    const DecimalText v = rescaled(e);
    // A coefficient beyond 64 bits raises an overflow instead of being cut by the cast.
    if (v.m_exp != e || abs128(v.m_coeff) > i128(std::numeric_limits<long long>::max()))
        throw vb::VbError::overflow();
    return static_cast<long long>(v.m_coeff);
}

QString DecimalText::toText(int decimals, const QLocale& locale) const
{
    decimals = std::max(0, decimals);
    // Rounding leaves shorter values alone; rescaled then pads them with zeros to the full number
    // of places.
    const DecimalText v = roundTo(decimals).rescaled(-decimals);
    QString digits = digitsOf(v.m_coeff);
    // Ensures one digit before the decimal sign: 0.05 with two places has the digits "5", padded
    // to "005" and written as 0.05.
    if (digits.size() <= decimals)
        digits = QString(decimals + 1 - digits.size(), u'0') + digits;
    if (decimals > 0)
        digits.insert(digits.size() - decimals, locale.decimalPoint());
    // The sign comes from the rounded value, so -0.004 with two places has no minus.
    return v.m_coeff < 0 ? QStringLiteral("-") + digits : digits;
}

}  // namespace zarp::statgraph
