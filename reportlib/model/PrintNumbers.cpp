#include "reportlib/model/PrintNumbers.h"

#include "platform/vb/Conversions.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/MessModuleValues.h"

#include <algorithm>

namespace zarp::model::PrintNumbers {

namespace {
// Doubles carry no more digits; larger counts would only pad with zeros
// and can overflow the rounding.
constexpr int32_t kMaxDecimals = 20;

QString toLocaleText(const QString& text)
{
    QString s = text;
    return s.replace(u'.', foundation::MessModule::LocaleInfo(14));
}
}  // namespace

int32_t decimals() { return foundation::lib().MessModule.WertNachkomma; }

QString decimalsPattern(int32_t d)
{
    d = std::clamp(d, 0, kMaxDecimals);
    return d == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(d, u'0');
}

bool isNumber(const QString& text) { return vb::IsNumeric(toLocaleText(text)); }

double numberValue(const QString& text) { return vb::parseLocaleNumber(toLocaleText(text)).value_or(0.0); }

QString withDecimals(double v, int32_t d)
{
    d = std::clamp(d, 0, kMaxDecimals);
    const double rounded = foundation::MessModule::Runden(v, static_cast<int16_t>(d));
    return foundation::MessModule::FormatWert(rounded, decimalsPattern(d));
}

QString fitToDecimals(const QString& text)
{
    const int32_t d = decimals();
    if (d < 0 || !isNumber(text))
        return text;
    return withDecimals(numberValue(text), d);
}

}  // namespace zarp::model::PrintNumbers
