#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

namespace zarp::statgraph {

/// An exact decimal number (coefficient x 10^exponent, 38 significant
/// digits) for boundary and scale texts: class boundaries must be exact
/// multiples of their step, which binary doubles cannot hold. Operations
/// that leave the range raise vb::VbError 6 (overflow).
class DecimalText {
public:
    DecimalText() = default;
    /// k x 10^e.
    static DecimalText fromScaled(long long k, int e);
    /// Reads "[-]digits[<decimal sign>digits]" in the locale's form (no
    /// grouping, no exponent); nothing for any other text.
    static std::optional<DecimalText> parse(QStringView text, const QLocale& locale = QLocale());
    /// The decimal value of a double as its shortest round-trip text (up to
    /// 17 significant digits); vb::VbError 6 for a value that is not finite.
    static DecimalText fromDouble(double v);

    DecimalText operator+(const DecimalText& other) const;
    DecimalText operator-(const DecimalText& other) const;
    DecimalText operator-() const;
    /// -1, 0 or 1.
    int compare(const DecimalText& other) const;
    bool operator==(const DecimalText& other) const { return compare(other) == 0; }
    bool operator<(const DecimalText& other) const { return compare(other) < 0; }

    double toDouble() const;

    /// The largest multiple of 10^e at or below the value (floor to a grid).
    DecimalText floorTo(int e) const;
    /// The value rounded to `decimals` places (halves away from zero).
    DecimalText roundTo(int decimals) const;
    /// The value as digits at scale 10^e (value / 10^e), which must be whole
    /// and fit 64 bits.
    long long scaled(int e) const;

    /// Written with exactly `decimals` digits after the locale's decimal
    /// sign (rounded half away from zero when the value has more), no
    /// grouping, a leading zero for |v| < 1 and a minus sign when negative.
    QString toText(int decimals, const QLocale& locale = QLocale()) const;

private:
    DecimalText(__int128 coeff, int exp) : m_coeff(coeff), m_exp(exp) {}
    static void align(DecimalText& a, DecimalText& b);
    DecimalText rescaled(int exp) const;  // exp <= m_exp: exact; else truncating

    __int128 m_coeff = 0;
    int m_exp = 0;
};

}  // namespace zarp::statgraph
