/*
 * Holds the display settings of a value chart and checks them on the way in, leaving the drawing
 * to a separate painter. The setters for the centre line and the gap list ignore unusable input
 * and keep the earlier value, so the painter finds only normalized data. For the gaps that means
 * positions above 0, ascending and unique, each with a mark of 0 or 1. Paint passes the chart
 * itself to the painter, which reads the settings from there.
 */
#include "statgraph/CValueChart.h"

#include "platform/vb/Conversions.h"
#include "statgraph/CValueChartPicture.h"
#include "statgraph/StatGraphIds.h"
#include "statgraph/StatGraphMembers.h"

#include <optional>

namespace zarp::statgraph {

using com::ComObject;
using vb::Variant;

namespace {
// Shared chart rows are numbered from 6 and the chart's own rows resume at 21, so the shared block
// has to fit between the two. Clients may have bound to these ids.
const com::MemberTable& table()
{
    static const com::MemberTable t = [] {
        const com::Rows<> rows(com::byVal("newVal"));
        using com::byRef;
        return com::MemberTable::fromRows(joinRows({
            {
                rows.property<&CValueChart::DisplayStart, &CValueChart::letDisplayStart>("DisplayStart", 1),
                rows.property<&CValueChart::Columns, &CValueChart::letColumns>("Columns", 2),
                rows.property<&CValueChart::DisplayLength, &CValueChart::letDisplayLength>("DisplayLength", 3),
                rows.property<&CValueChart::MeanLine, &CValueChart::letMeanLine>("MeanLine", 4),
                statGraphRow(StatGraphMember::Paint, 5),
            },
            chartMemberRows(6),
            {
                rows.property<&CValueChart::DisplayList, &CValueChart::letDisplayList>("DisplayList", 21),
                rows.field<&CValueChart::fontBold>("fontBold", 22, byRef("newVal")),
                rows.field<&CValueChart::FontSize>("FontSize", 23, byRef("newVal")),
                rows.field<&CValueChart::GrafWidth>("GrafWidth", 24, byRef("newVal")),
            }}),
            statGraphEvents<CValueChart>());
    }();
    return t;
}
}  // namespace

const com::ClassInfo& CValueChart::staticClassInfo()
{
    static const com::ClassInfo info{QStringLiteral("CValueChart"),
                                     QStringLiteral("HxStatGraph.CValueChart.1"),
                                     QStringLiteral("HxStatGraph.CValueChart"),
                                     QStringLiteral("CValueChart"),
                                     ids::CLSID_CValueChart,
                                     ids::IID__CValueChart,
                                     ids::DIID___CValueChart,
                                     &table(),
                                     [] { return std::shared_ptr<ComObject>(std::make_shared<CValueChart>()); }};
    return info;
}

// The two additional ids let clients built against the earlier interfaces still get error
// information.
bool CValueChart::supportsErrorInfo(const QUuid& iid) const
{
    return iid == ids::IID_CValueChart___v0 || iid == ids::IID_CValueChart___v1 || StatGraphForwarder::supportsErrorInfo(iid);
}

CValueChart::CValueChart() : m_picture(std::make_unique<CValueChartPicture>()) {}

// Defined here because the header only declares CValueChartPicture, and unique_ptr needs the
// complete type to delete it.
CValueChart::~CValueChart() = default;

void CValueChart::Paint() { m_picture->PaintChart(*this); }

// Null and Empty are stored as they come, since they select different kinds of centre line.
// Numeric input is stored as a Double, so a Long 3 becomes 3.0.
void CValueChart::letMeanLine(const Variant& v)
{
    if (v.isNull() || v.isEmpty()) {
        m_meanLine = v;
        return;
    }
    if (v.isArray() || v.isObject() || !vb::IsNumeric(v))
        return;
    // The conversion comes before the assignment, so a failing one leaves the earlier line in
    // place.
    try {
        m_meanLine = Variant(v.toDouble());
    } catch (const vb::VbError&) {
    }
}

Variant CValueChart::DisplayList() const
{
    if (m_gaps.empty())
        return {};
    const int n = int(m_gaps.size());
    // Entry k sits in column k: the gaps (3, 1) and (7, 0) give row 0 as 3, 7 and row 1 as 1, 0.
    vb::VariantArray a({{0, 1}, {0, n - 1}});
    for (int k = 0; k < n; ++k) {
        a.at({0, k}) = Variant(m_gaps[size_t(k)].position);
        a.at({1, k}) = Variant(m_gaps[size_t(k)].mark);
    }
    return Variant(std::move(a));
}

namespace {
// An element of the gap list as a Long; Empty counts as 0, a value that is
// not numeric makes the entry invalid, one beyond the Long range fails.
std::optional<int32_t> longElement(const Variant& e)
{
    // In effect an Empty mark reads as mark 0, while an Empty position drops its entry, as
    // positions start at 1.
    if (e.isEmpty())
        return 0;
    if (e.isArray() || e.isObject() || e.isNull() || !vb::IsNumeric(e))
        return std::nullopt;
    // An overflow here throws and makes letDisplayList reject the whole list, whereas nullopt
    // above costs just the one entry.
    return e.toLong();
}
}  // namespace

// Empty clears the list; other input replaces it only if at least one entry is valid. The new list
// is built aside and moved in at the end, so a failure midway changes nothing.
void CValueChart::letDisplayList(const Variant& v)
{
    if (v.isEmpty()) {
        m_gaps.clear();
        return;
    }
    if (!v.isArray())
        return;
    std::vector<Gap> entries;
    try {
        const vb::VariantArray& a = v.array();
        // The first dimension must cover the indexes 0 and 1 read below; the second may have any
        // bounds.
        if (a.dimensions() != 2 || a.lbound(1) > 0 || a.ubound(1) < 1)
            return;
        for (int k = a.lbound(2); k <= a.ubound(2); ++k) {
            const auto position = longElement(a.at({0, k}));
            const auto mark = longElement(a.at({1, k}));
            if (position && mark && *position > 0 && (*mark == 0 || *mark == 1))
                entries.push_back({*position, *mark});
        }
    } catch (const vb::VbError&) {
        return;  // the list held before stays
    }
    // Needed by the sort as well: for an empty list, size() - 1 would wrap around to a huge
    // unsigned number.
    if (entries.empty())
        return;
    // Stable exchange sort by position.
    for (size_t last = entries.size() - 1; last > 0; --last)
        for (size_t i = 0; i < last; ++i)
            if (entries[i].position > entries[i + 1].position)
                std::swap(entries[i], entries[i + 1]);
    // Equal positions merge; the mark of the last of them wins.
    std::vector<Gap> kept;
    // Relies on the sort keeping equal positions in input order. The input (7, 0), (3, 1), (7, 1)
    // is sorted to (3, 1), (7, 0), (7, 1) and merges to (3, 1), (7, 1).
    for (const Gap& g : entries) {
        if (kept.empty() || g.position > kept.back().position)
            kept.push_back(g);
        else
            kept.back().mark = g.mark;
    }
    m_gaps = std::move(kept);
}

}  // namespace zarp::statgraph
