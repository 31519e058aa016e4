/*
 * Publishes the histogram to COM callers and passes painting on to its painter. The class record
 * points at a table that ties member names and numbers to the chart's accessors, and it ends with
 * a factory that makes a new chart. Record and table are function-local statics, built on first
 * use and shared by the instances. Paint hands over the chart itself, and the painter reads what
 * it needs back through the chart's properties.
 */
#include "statgraph/CHistogram.h"

#include "statgraph/CHistogramPicture.h"
#include "statgraph/StatGraphIds.h"
#include "statgraph/StatGraphMembers.h"

#include <vector>

namespace zarp::statgraph {

using com::ComObject;
using vb::Variant;

namespace {
const com::MemberTable& table()
{
    static const com::MemberTable t = [] {
        const com::Rows<> rows(com::byVal("newVal"));
        // The shared chart rows start at 4 and the look properties resume at 19, which leaves 4 to
        // 18 for the shared rows.
        return com::MemberTable::fromRows(joinRows({
            {
                rows.property<&CHistogram::Frequencies>("Frequencies", 1),
                rows.property<&CHistogram::Distribution>("Distribution", 2, com::byRef("PQuantil")),
                statGraphRow(StatGraphMember::Paint, 3),
            },
            chartMemberRows(4),
            {
                rows.property<&CHistogram::Orientation, &CHistogram::letOrientation>("Orientation", 19),
                rows.property<&CHistogram::Appearance, &CHistogram::letAppearance>("Appearance", 20),
                rows.property<&CHistogram::BackplaneStyle, &CHistogram::letBackplaneStyle>("BackplaneStyle", 21),
            }}),
            statGraphEvents<CHistogram>());
    }();
    return t;
}
}  // namespace

const com::ClassInfo& CHistogram::staticClassInfo()
{
    static const com::ClassInfo info{QStringLiteral("CHistogram"),
                                     QStringLiteral("HxStatGraph.CHistogram.1"),
                                     QStringLiteral("HxStatGraph.CHistogram"),
                                     QStringLiteral("CHistogram"),
                                     ids::CLSID_CHistogram,
                                     ids::IID__CHistogram,
                                     ids::DIID___CHistogram,
                                     &table(),
                                     [] { return std::shared_ptr<ComObject>(std::make_shared<CHistogram>()); }};
    return info;
}

CHistogram::CHistogram() : m_picture(std::make_unique<CHistogramPicture>()) {}

// Defined here because deleting the painter needs its complete type, which the header only
// forward-declares.
CHistogram::~CHistogram() = default;

void CHistogram::Paint() { m_picture->PaintChart(*this); }


}  // namespace zarp::statgraph
