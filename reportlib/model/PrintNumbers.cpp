#include "reportlib/model/PrintNumbers.h"

#include "platform/vb/Conversions.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/MessModuleValues.h"

#include <QLocale>

#include <algorithm>
#include <optional>

namespace zarp::model::PrintNumbers {

namespace {
// Doubles carry no more digits; larger counts would only pad with zeros
// and can overflow the rounding.
constexpr int32_t kMaxDecimals = 20;

// The text with "." read as the user's decimal sign, as a number of the
// user's locale (nothing when it is none).
std::optional<double> readNumber(const QString& text)
{
    const QLocale locale;
    const QString& decimal = vb::numberSigns(locale).decimal;
    if ((decimal.size() == 1 && decimal.at(0) == u'.') || !text.contains(u'.'))
        return vb::parseLocaleNumber(text, locale);
    QString s = text;
    return vb::parseLocaleNumber(s.replace(u'.', decimal.left(9)), locale);
}

}  // namespace

// Such a decimal reads as the double nearest to it, which rounds back to the
// same integer multiple of 10^-d and whose 15 significant digits are its own.
bool isWrittenWithDecimals(const QString& text, int32_t d)
{
    const QChar* p = text.constData();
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

int32_t decimals() { return foundation::lib().MessModule.WertNachkomma; }

QString decimalsPattern(int32_t d)
{
    d = std::clamp(d, 0, kMaxDecimals);
    return d == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(d, u'0');
}

bool isNumber(const QString& text) { return readNumber(text).has_value(); }

double numberValue(const QString& text) { return readNumber(text).value_or(0.0); }

QString withDecimals(double v, int32_t d)
{
    d = std::clamp(d, 0, kMaxDecimals);
    const double rounded = foundation::MessModule::Runden(v, static_cast<int16_t>(d));
    return foundation::MessModule::formatFixed(rounded, d);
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
        return text;
    const std::optional<double> v = readNumber(text);
    return v ? withDecimals(text, *v, d) : text;
}

}  // namespace zarp::model::PrintNumbers
