/*
 * Holds a sorted list of class boundaries, each with a flag, and offers it to COM clients. Value
 * reads one cell or the whole table; letValue writes one cell, or passes the whole list to
 * replaceAll when the index is missing. A write is checked completely before a member changes, so
 * a refused one leaves the old list standing. BoundariesChanged follows only when something
 * differs, and after the new state is stored, so handlers read the new list.
 */
#include "statsample/CBoundaries.h"

#include "statsample/HxStatSample.h"
#include "statsample/SampleConversions.h"
#include "statsample/StatSampleIds.h"

#include "platform/com/MemberRows.h"

#include <algorithm>

namespace zarp::statsample {

using com::ComObject;
using vb::Variant;
using vb::VarType;

const com::ClassInfo& CBoundaries::staticClassInfo()
{
    // Both statics are built on the first call and then shared. info keeps the address of table,
    // so table has to be static as well.
    static const com::MemberTable table = [] {
        const com::Rows<> rows(com::byVal("newVal"));
        using com::byVal;
        using com::optional;
        return com::MemberTable::fromRows(
            {
                rows.property<&CBoundaries::Value, &CBoundaries::letValue>("Value", 0, optional(byVal("Index")), byVal("newVal")),
                rows.property<&CBoundaries::Count>("Count", 1),
            },
            {rows.event<&CBoundaries::BoundariesChanged>("BoundariesChanged", events::BoundariesChanged)});
    }();
    static const com::ClassInfo info{QStringLiteral("Boundaries"),
                                     QStringLiteral("HxStatSample.Boundaries.1"),
                                     QStringLiteral("HxStatSample.Boundaries"),
                                     QStringLiteral("Boundaries Class"),
                                     ids::CLSID_Boundaries,
                                     ids::IID_IBoundaries,
                                     ids::DIID_IBoundariesEvents,
                                     &table,
                                     [] { return std::shared_ptr<ComObject>(std::make_shared<CBoundaries>()); }};
    return info;
}

CBoundaries::CBoundaries() : ComObject(&module()) {}

Variant CBoundaries::Value(const Variant& index) const
{
    const int32_t n = Count();
    if (isMissing(index)) {
        // n rows of (value, flag), column by column: the flag of row i lies n cells after its value.
        vb::VariantArray table({{0, n - 1}, {0, 1}});
        for (int32_t i = 0; i < n; ++i) {
            table.at({i, 0}) = Variant(m_values[size_t(i)]);
            table.at({i, 1}) = Variant(m_flags[size_t(i)] != 0);
        }
        return Variant(std::move(table));
    }
    const auto i = toLong(index);
    if (!i)
        fail(QStringLiteral("CBoundaries::Value - Error in index type"));
    // One index runs through both columns: with 3 boundaries, 0 to 2 give the values and 3 to 5
    // the flags, so 4 is the flag of boundary 1.
    if (*i >= 0 && *i < n)
        return Variant(m_values[size_t(*i)]);
    if (*i >= n && *i < 2 * n)
        return Variant(m_flags[size_t(*i - n)] != 0);
    fail(QStringLiteral("CBoundaries::Value - Index out of range"));
}

void CBoundaries::replaceAll(const Variant& value)
{
    if (!value.isArray())
        fail(QStringLiteral("CBoundaries::Boundaries - Missing array"));
    const vb::VariantArray& a = value.array();
    const int dims = a.dimensions();
    if ((dims != 1 && dims != 2) || (dims == 2 && a.ubound(2) - a.lbound(2) + 1 != 2))
        fail(QStringLiteral("CBoundaries::Boundaries - Error in array parameter"));
    const auto& cells = a.values();
    // Only the shape matters, not the lower bounds, because the cells are read in storage order. A
    // table of 3 rows has 6 cells, so n is 3 and the flag of row 1 is cells[4].
    const size_t n = dims == 1 ? cells.size() : cells.size() / 2;

    std::vector<double> values;
    std::vector<int32_t> flags;
    for (size_t i = 0; i < n; ++i) {
        const auto v = toNumber(cells[i]);
        // A one-dimensional array brings no flags, so its boundaries all get false.
        std::optional<bool> flag = false;
        if (dims == 2)
            flag = toFlag(cells[n + i]);
        if (!v || !flag)
            fail(QStringLiteral("CBoundaries::Boundaries - Error reading data"));
        // The input may come in any order. The place found here serves both lists, which keeps
        // each flag beside its value.
        const auto at = std::lower_bound(values.begin(), values.end(), *v);
        const size_t pos = size_t(at - values.begin());
        if (at != values.end() && *at == *v) {
            // A repeated boundary is one boundary, but only with the same flag.
            if (flags[pos] != int32_t(*flag))
                fail(QStringLiteral("CBoundaries::Boundaries - Error reading data"));
            continue;
        }
        values.insert(at, *v);
        flags.insert(flags.begin() + ptrdiff_t(pos), int32_t(*flag));
    }
    if (values == m_values && flags == m_flags)
        return;
    m_values = std::move(values);
    m_flags = std::move(flags);
    fireEvent(events::BoundariesChanged);
}

void CBoundaries::letValue(const Variant& index, const Variant& value)
{
    if (isMissing(index)) {
        replaceAll(value);
        return;
    }
    const auto i = toLong(index);
    if (!i)
        fail(QStringLiteral("CBoundaries::Value - Error in index type"));
    const int32_t n = Count();
    // The type of the value chooses the column: a Boolean sets the flag, anything else is tried as
    // a number, so a numeric 1 moves the boundary. The flag is written under the index of its
    // boundary, not under index + n as in reading.
    if (value.type() == VarType::Boolean) {
        if (*i < 0 || *i >= n)
            fail(QStringLiteral("CBoundaries:: Value - Index out of range"));
        const int32_t flag = value.toBool() ? 1 : 0;
        if (m_flags[size_t(*i)] != flag) {
            m_flags[size_t(*i)] = flag;
            fireEvent(events::BoundariesChanged);
        }
        return;
    }
    const auto v = toNumber(value);
    if (!v)
        fail(QStringLiteral("CBoundaries::Value - Error in value type"));
    if (*i < 0 || *i >= n)
        fail(QStringLiteral("CBoundaries:: Value - Index out of range"));
    // The list must stay strictly ascending: with 1, 2, 3 the middle value may become 2.5 but not
    // 3. The negated comparisons also refuse a NaN wherever there is a neighbour.
    if ((*i > 0 && !(*v > m_values[size_t(*i - 1)])) || (*i < n - 1 && !(*v < m_values[size_t(*i + 1)])))
        fail(QStringLiteral("CBoundaries:: Value - Illegal Value"));
    if (m_values[size_t(*i)] != *v) {
        m_values[size_t(*i)] = *v;
        fireEvent(events::BoundariesChanged);
    }
}

}  // namespace zarp::statsample
