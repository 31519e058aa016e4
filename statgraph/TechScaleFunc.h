#pragma once

#include "platform/vb/Variant.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

/// Technical class boundaries and scale marks: equally spaced decimal texts
/// on a step of 1, 2 or 5 times a power of ten, and the resolution of
/// measured values. Pure functions of their arguments and of the user's
/// number format (QLocale()). Texts of one result share one number of
/// decimals. Overflow raises vb::VbError 6.
namespace zarp::statgraph::TechScaleFunc {

/// Closure codes: whether the lower and the upper end of a range are closed.
enum Closure : int16_t {
    BothOpen = 0,
    LowerClosedUpperOpen = 1,
    LowerOpenUpperClosed = 2,  ///< the default: a value on a boundary counts in the class below
    BothClosed = 3,
};

/// Boundaries b(0) < b(1) < ... that enclose the range [low, high]: at
/// least `count` classes for count >= 0, at most |count| for count < 0.
/// Missing ends (nullopt) take the other's value; none at all gives 0..1.
QStringList techBoundaries(int32_t count, std::optional<double> low, std::optional<double> high, int closure = LowerOpenUpperClosed);
/// Exactly max(count, 2) marks around [low, high] (low and high as above).
QStringList techScaleMarks(int32_t count, double step, std::optional<double> low, std::optional<double> high);

/// The late-bound forms: Low and High count only when they are not Empty
/// and numeric; the results are text arrays with lower bound 0.
vb::Variant TechBoundaries(int32_t count, const vb::Variant& low, const vb::Variant& high, const vb::Variant& closure = vb::Variant::missing());
vb::Variant TechScaleMarks(int32_t count, double step, const vb::Variant& low, const vb::Variant& high);
/// The resolution (smallest digit step) of one value, or the common one of
/// two: Empty when a value is not usable, Null when the only value is 0.
vb::Variant Resolution(const vb::Variant& first, const vb::Variant& second = vb::Variant::missing());

/// text + k x 10^e, exact, written with max(0, -e) decimals.
QString TechAdd(const QString& text, int32_t k, int e);
/// A multiple of 10^(e+L) at or just below x, with max(0, -e) decimals.
QString TechStart(double x, int e, int L);
bool LowerBoundOk(double min, double b, int closure);
bool UpperBoundOk(double max, double b, int closure);

/// A text array (lower bound 0) as the charts pass boundaries and marks.
vb::Variant toTextArray(const QStringList& texts);

}  // namespace zarp::statgraph::TechScaleFunc
