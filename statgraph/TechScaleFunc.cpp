/*
 * Computes evenly spaced class boundaries and axis marks as decimal texts, and the resolution of
 * measured numbers. Steps are tried in rising order; for each one a start multiple is fixed at or
 * below the range, and the step is taken if n of them reach the upper end. Boundaries are the
 * start plus an integer times the step in DecimalText, so no rounding error builds up along the
 * scale. Axis marks reuse this search with a limit on the intervals and pad the result on both
 * sides.
 */
#include "statgraph/TechScaleFunc.h"

#include "platform/vb/Conversions.h"
#include "statgraph/DecimalText.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace zarp::statgraph::TechScaleFunc {

using vb::Variant;

namespace {

bool lowerClosed(int closure) { return closure == LowerClosedUpperOpen || closure == BothClosed; }
// Codes outside 0 to 3 fail the test above and pass this one, so they act like
// LowerOpenUpperClosed.
bool upperClosed(int closure) { return closure != BothOpen && closure != LowerClosedUpperOpen; }

int32_t checkedMul(int64_t a, int64_t b)
{
    const int64_t r = a * b;
    if (r > std::numeric_limits<int32_t>::max() || r < std::numeric_limits<int32_t>::min())
        throw vb::VbError::overflow();
    return int32_t(r);
}

int decimalsOf(int e) { return std::max(0, -e); }

// TechStart as an exact value.
DecimalText techStartValue(double x, int e, int L)
{
    const DecimalText rounded = DecimalText::fromDouble(std::fabs(x)).roundTo(decimalsOf(e));
    // The digits of |x| at the scale 10^e (for e >= 0 the last e digits dropped).
    long long digits = rounded.floorTo(e).scaled(e);
    long long p = 1;
    for (int i = 0; i < L; ++i)
        p *= 10;
    const long long t = digits % p;
    // Goes down on both sides of zero: with p = 10, digits 37 become 30 for x >= 0, but 40 and so
    // -40 for x < 0. A negative multiple drops a full p (-40 gives -50); seed() climbs back from
    // there.
    digits = x >= 0 ? digits - t : digits + (p - t);
    return DecimalText::fromScaled(x >= 0 ? digits : -digits, e);
}

std::optional<double> usable(const Variant& v)
{
    // VB's IsNumeric accepts Empty, so without a test of its own an Empty end would count as 0.
    if (v.isError() || v.isEmpty() || !vb::IsNumeric(v))
        return std::nullopt;
    return v.toDouble();
}

void fillRange(std::optional<double> low, std::optional<double> high, double& lo, double& hi)
{
    if (!low && !high) {
        lo = 0;
        hi = 1;
        return;
    }
    lo = low ? *low : *high;
    hi = high ? *high : *low;
}

struct Step {
    int m;
    int e;
};
Step finer(Step s)
{
    if (s.m == 1)
        return {5, s.e - 1};
    return {s.m == 2 ? 1 : 2, s.e};
}

// The largest multiple of the step strictly below min (at or below it when
// the lower end is closed).
DecimalText seed(double min, Step st, int closure)
{
    const DecimalText w = DecimalText::fromScaled(st.m, st.e);
    // Starts on a multiple of 10 x 10^e, which suits the factors 1, 2 and 5 alike. For min 1.2 and
    // step 1 it climbs from 0 to 2, then steps back to 1.
    DecimalText s = techStartValue(min, st.e, 1);
    while (s.toDouble() < min)
        s = s + w;
    while (!LowerBoundOk(min, s.toDouble(), closure))
        s = s - w;
    return s;
}

DecimalText plusSteps(const DecimalText& s, Step st, int64_t count)
{
    return s + DecimalText::fromScaled(checkedMul(count, st.m), st.e);
}

}  // namespace

bool LowerBoundOk(double min, double b, int closure) { return lowerClosed(closure) ? min >= b : min > b; }
bool UpperBoundOk(double max, double b, int closure) { return upperClosed(closure) ? max <= b : max < b; }

QString TechAdd(const QString& text, int32_t k, int e)
{
    const auto v = DecimalText::parse(text);
    if (!v)
        throw vb::VbError::typeMismatch();
    return (*v + DecimalText::fromScaled(k, e)).toText(decimalsOf(e));
}

QString TechStart(double x, int e, int L) { return techStartValue(x, e, L).toText(decimalsOf(e)); }

QStringList techBoundaries(int32_t count, std::optional<double> low, std::optional<double> high, int closure)
{
    const bool refine = count >= 0;
    int64_t n = std::abs(int64_t(count));
    if (n < 1)
        n = 1;
    double lo, hi;
    fillRange(low, high, lo, hi);
    if (!std::isfinite(lo) || !std::isfinite(hi))
        throw vb::VbError::overflow();
    double min = std::min(lo, hi);
    double max = std::max(lo, hi);

    if (min == max) {
        // A unit interval around the value, closed at both ends.
        const double v = min;
        // 5.3 becomes 5 to 6. A whole 5 with an open lower end becomes 4 to 5, and that end is
        // then closed so that 4 itself can be the first boundary.
        if (lowerClosed(closure))
            min = std::floor(v);
        else
            min = std::floor(v) == v ? v - 1 : std::floor(v);
        max = min + 1;
        if (min < v && !lowerClosed(closure))
            closure = closure == BothOpen ? LowerClosedUpperOpen : BothClosed;
    }

    const bool positiveSide = min > 0 || (min == 0 && lowerClosed(closure));
    const bool negativeSide = max < 0 || (max == 0 && upperClosed(closure));
    // A single class between neighbouring multiples of the step never has 0 inside, so for -3 to 4
    // no step, however large, would fit.
    if (n == 1 && !positiveSide && !negativeSide)
        n = 2;

    // The power of ten at or below the ideal width, so the first step that fits is the smallest.
    Step step{1, int(std::floor(std::log10((max - min) / double(n))))};
    DecimalText s;
    for (bool found = false; !found; ++step.e) {
        if (step.e > 400)
            throw vb::VbError::overflow();
        for (int m : {1, 2, 5}) {
            step.m = m;
            s = seed(min, step, closure);
            if (UpperBoundOk(max, plusSteps(s, step, n).toDouble(), closure)) {
                found = true;
                break;
            }
        }
        // Leaves before the loop's increment, which would raise the exponent of the step just
        // found.
        if (found)
            break;
    }

    // If n - 1 classes would do, the step is too coarse for the count. For 13 classes over 3.21 to
    // 3.87, step 0.1 gives way to 0.05, and n grows to 14 to get from 3.20 to 3.90.
    if (refine && UpperBoundOk(max, plusSteps(s, step, n - 1).toDouble(), closure)) {
        step = finer(step);
        s = seed(min, step, closure);
        while (!UpperBoundOk(max, plusSteps(s, step, n).toDouble(), closure)) {
            if (++n > std::numeric_limits<int32_t>::max())
                throw vb::VbError::overflow();
        }
    }

    QStringList out;
    const int decimals = decimalsOf(step.e);
    // At most 5 classes over 1.1 to 7.7 stop early, with 0, 2, 4, 6, 8.
    for (int64_t i = 0; i <= n; ++i) {
        const DecimalText b = plusSteps(s, step, i);
        out << b.toText(decimals);
        if (b.toDouble() >= max)
            break;
    }
    // n was raised to 2 for a range across 0. Dropping the middle boundary keeps to one class: -3
    // to 4 gives -5 and 5.
    if (count == -1 && n == 2 && out.size() > 2)
        out = QStringList{out.first(), out.last()};
    return out;
}

QStringList techScaleMarks(int32_t count, double step, std::optional<double> low, std::optional<double> high)
{
    double lo, hi;
    fillRange(low, high, lo, hi);
    if (count <= 1) {
        if (step == 0)
            throw vb::VbError(11, QStringLiteral("Division by zero"));
        count = vb::CLng((hi - lo) / step);
        if (count <= 1)
            count = 2;
    }
    // Written as a negation to catch NaN too. From here on the step matters only if low equals
    // high.
    if (!(step > 0))
        step = 1;

    if (lo == hi) {
        const double k = std::floor(lo / step);
        return {vb::formatNumber(step * k), vb::formatNumber(step * (k + 1))};
    }

    // At most count - 1 intervals make at most count marks.
    QStringList marks = techBoundaries(1 - count, lo, hi, BothClosed);
    const int d = int(marks.size());
    if (d >= count)
        return marks;

    const DecimalText b0 = *DecimalText::parse(marks[0]);
    const double diff = (*DecimalText::parse(marks[1]) - b0).toDouble();
    // Splits the step into power and factor, 0.05 into f = -2 and g = 5; rounding absorbs the
    // error of the division.
    const int f = int(std::floor(std::log10(diff)));
    const int g = int(vb::roundHalfEven(diff / std::pow(10.0, f)));
    // An odd missing mark goes to the end. With 0, 2 to 10 found and ten marks wanted, h is 2: -4
    // and -2 come before, 12 and 14 after.
    const int h = (count - d) / 2;
    QStringList out;
    for (int p = 0; p < count; ++p) {
        if (p >= h && p < h + d)
            out << marks[p - h];
        else
            out << (b0 + DecimalText::fromScaled(checkedMul(p - h, g), f)).toText(decimalsOf(f));
    }
    return out;
}

Variant toTextArray(const QStringList& texts)
{
    vb::VariantArray a(0, int(texts.size()) - 1);
    for (int i = 0; i < texts.size(); ++i)
        a[i] = Variant(texts[i]);
    return Variant(std::move(a));
}

Variant TechBoundaries(int32_t count, const Variant& low, const Variant& high, const Variant& closure)
{
    const int c = closure.isError() ? int(LowerOpenUpperClosed) : int(closure.toInteger());
    return toTextArray(techBoundaries(count, usable(low), usable(high), c));
}

Variant TechScaleMarks(int32_t count, double step, const Variant& low, const Variant& high)
{
    return toTextArray(techScaleMarks(count, step, usable(low), usable(high)));
}

namespace {
// The step of the last significant digit of a non-zero value.
double resolutionOf(double v)
{
    // Fifteen digits hide binary noise: 0.1 + 0.2 reads as 0.3.
    QString text = QString::number(std::fabs(v), 'g', 15);
    int exp = 0;
    if (const qsizetype ePos = text.indexOf(u'e'); ePos >= 0) {
        exp = text.mid(ePos + 1).toInt();
        text.truncate(ePos);
    }
    if (const qsizetype dot = text.indexOf(u'.'); dot >= 0) {
        exp -= int(text.size() - dot - 1);
    } else {
        while (text.size() > 1 && text.endsWith(u'0')) {
            text.chop(1);
            ++exp;
        }
    }
    // 9.8 gives 0.2, 9.75 gives 0.05, and 1200, cut to 12 with exp 2, gives 200.
    const QChar last = text.back();
    const double unit = std::pow(10.0, exp);
    if (last == u'5')
        return 5 * unit;
    if ((last.unicode() - u'0') % 2 == 0)
        return 2 * unit;
    return unit;
}
}  // namespace

Variant Resolution(const Variant& first, const Variant& second)
{
    if (first.isError() || first.isEmpty() || !vb::IsNumeric(first))
        return Variant();
    const double v1 = first.toDouble();
    Variant result = v1 == 0 ? Variant::null() : Variant(resolutionOf(v1));
    if (second.isMissing())
        return result;
    if (second.isError() || second.isEmpty() || !vb::IsNumeric(second))
        return Variant();
    const double v2 = second.toDouble();
    if (v2 == 0)
        return result;
    const double r2 = resolutionOf(v2);
    if (result.isNull())
        return Variant(r2);
    const double r1 = result.toDouble();
    const double small = std::min(r1, r2);
    const double large = std::max(r1, r2);
    const double ratio = large / small;
    // 0.2 and 0.5 (ratio 2.5) have no common step above 0.1, half the smaller. In other cases the
    // larger is a multiple of the smaller.
    return Variant(ratio > 2 && ratio < 3 ? small / 2 : small);
}

}  // namespace zarp::statgraph::TechScaleFunc
