// The automatic classification and scaling of a chart state.
#include "statgraph/CStatGraph.h"

#include "platform/com/ClassFactory.h"
#include "platform/vb/Conversions.h"
#include "statgraph/DecimalText.h"
#include "statgraph/TechScaleFunc.h"
#include "statsample/IBoundaries.h"
#include "statsample/IClassification.h"
#include "statsample/IOrderedSample.h"

#include <cmath>
#include <optional>

namespace zarp::statgraph {

using vb::Variant;
using namespace TechScaleFunc;

namespace {
// Turns a limit into a number; null and empty both mean that there is no limit.
std::optional<double> limitValue(const Variant& v)
{
    if (v.isNull() || v.isEmpty())
        return std::nullopt;
    return v.toDouble();
}

// Boundaries as the Boundaries object takes them: one row per value, with
// a clear flag except for an opened lower end.
Variant boundaryTable(const QStringList& b, bool openLowerEnd)
{
    // With an opened lower end the table has two columns, boundary and flag, and the flag is true
    // in row 0 alone.
    if (!openLowerEnd)
        return toTextArray(b);
    const int n = int(b.size());
    vb::VariantArray table({{0, n - 1}, {0, 1}});
    for (int i = 0; i < n; ++i) {
        table.at({i, 0}) = Variant(b[i]);
        table.at({i, 1}) = Variant(i == 0);
    }
    return Variant(std::move(table));
}

// Counts the depth up for the length of a scope and down again on every way out, exceptions
// included.
struct DepthGuard {
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
    int& depth;
};
}  // namespace

// Finds class boundaries for the sample, then the scale marks that cover them. A synchronized
// chart leaves the work to its group and a chart with an owner leaves it to the owner; both return
// before the depth is counted.
void CStatGraph::AutoClassify()
{
    if (IsSynchronized()) {
        m_group->Synchronize();
        return;
    }
    if (m_owner) {
        m_owner->Synchronize();
        return;
    }
    DepthGuard guard(m_classifyDepth);

    // Resolution of the spec limits.
    std::optional<double> res;
    const Variant lLimit = LSpecLimit();
    const Variant uLimit = USpecLimit();
    if (ShowSpecLimits().toBool()) {
        Variant r;
        if (!lLimit.isNull() && !uLimit.isNull())
            r = Resolution(lLimit, uLimit);
        else if (!lLimit.isNull())
            r = Resolution(lLimit);
        else if (!uLimit.isNull())
            r = Resolution(uLimit);
        // r stays empty when there is no limit, and then res stays unset.
        if (r.type() == vb::VarType::Double)
            res = r.toDouble();
    }

    std::optional<double> lo, hi;
    auto* sample = qobject_cast<statsample::IOrderedSample*>(OrderedSample().get());
    const int32_t n = sample ? sample->Count() : 0;
    if (n > 0) {
        lo = sample->OrderStatistic(0);
        hi = sample->OrderStatistic(n - 1);
        // With all values at 5 and limits 4 and 7 the span becomes 4 to 7. The limits only widen
        // it: values at 8 give 4 to 8.
        if (*hi == *lo && !lLimit.isNull() && !uLimit.isNull()) {
            // All values equal: classify the span between the limits instead.
            if (const auto l = limitValue(lLimit); l && *l < *lo)
                lo = l;
            if (const auto u = limitValue(uLimit); u && *u > *hi)
                hi = u;
        }

        QStringList b;
        bool openLowerEnd = false;
        const int32_t classLimit = ClassLimit().toLong();
        const int32_t automaticCount = n <= 100 ? 10 : 13;
        // A class limit other than 0 decides the count. Otherwise the resolution sets the grid,
        // unless it is missing or would give more than MaxGridClasses classes; then 10 classes are
        // asked for up to 100 values and 13 above.
        if (classLimit != 0) {
            b = techBoundaries(classLimit, lo, hi);
        } else if (!res || (*hi - *lo) / *res > MaxGridClasses) {
            b = techBoundaries(automaticCount, lo, hi);
        } else {
            // Values from 1 to 3 at a resolution of 0.5 give 4 classes and so 5 marks. A span of 0
            // is raised to one class, which still has two boundaries.
            const int32_t c = std::max<int32_t>(1, vb::CLng((*hi - *lo) / *res));
            b = techScaleMarks(c + 1, *res, lo, hi);
            // The grid may start exactly at the smallest value, which a clear
            // flag would leave outside every class: that end is made closed.
            openLowerEnd = !b.isEmpty() && DecimalText::parse(b.first())->toDouble() >= *lo;
        }

        const Variant values = boundaryTable(b, openLowerEnd);
        // An existing boundaries object is refilled; a new one is attached to the classification
        // only once it holds its values.
        if (auto* bounds = qobject_cast<statsample::IBoundaries*>(Boundaries().get())) {
            bounds->letValue(Variant::missing(), values);
        } else {
            Variant::ObjectRef created = com::createObject(QStringLiteral("HxStatSample.Boundaries"));
            auto* fresh = qobject_cast<statsample::IBoundaries*>(created.get());
            if (!fresh)
                throw com::ComError(com::hr::E_NOINTERFACE, QStringLiteral("CStatGraph - The statistics sample library is not usable"));
            fresh->letValue(Variant::missing(), values);
            m_classification->setBoundaries(created);
        }
        // The width of the first class becomes the step of the scale, replacing the limits'
        // resolution. The texts are subtracted as decimals and converted afterwards, which avoids
        // binary rounding in the difference.
        res = (*DecimalText::parse(b[1]) - *DecimalText::parse(b[0])).toDouble();
    } else if (!res) {
        res = 1;
    }

    // Fetched again, because the object may have been created just above.
    auto* bounds = qobject_cast<statsample::IBoundaries*>(Boundaries().get());
    if (!autoScaleOn()) {
        if (bounds)
            m_classification->letClassifying(1);
        return;
    }

    // The scale runs from the first boundary to the last instead of over the bare values. Shown
    // limits can only widen it: boundaries 1 to 2 with limits 0.8 and 1.9 give 0.8 to 2.
    if (bounds && bounds->Count() > 0) {
        lo = bounds->Value(Variant(0)).toDouble();
        hi = bounds->Value(Variant(bounds->Count() - 1)).toDouble();
    }
    if (ShowSpecLimits().toBool()) {
        if (const auto l = limitValue(lLimit); l && (!lo || *lo > *l))
            lo = l;
        if (const auto u = limitValue(uLimit); u && (!hi || *hi < *u))
            hi = u;
    }
    // res is set on every path to this point: by the classes, by the limits or to 1.
    letScales(toTextArray(techScaleMarks(ScaleMarks().toLong(), *res, lo, hi)));
}

}  // namespace zarp::statgraph
