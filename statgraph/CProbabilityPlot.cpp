#include "statgraph/CProbabilityPlot.h"

#include "statgraph/CProbabilityPlotPicture.h"
#include "statgraph/StatGraphIds.h"
#include "statgraph/StatGraphMembers.h"

namespace zarp::statgraph {

using com::ComObject;
using vb::Variant;

namespace {
const com::MemberTable& table()
{
    static const com::MemberTable t = [] {
        const com::Rows<> rows(com::byVal("newVal"));
        return com::MemberTable::fromRows(
            {
                rows.method<&CProbabilityPlot::Paint>("Paint", 1),
                rows.property<&CProbabilityPlot::letSingleValued, &CProbabilityPlot::SingleValued>("SingleValued", 2),
                rows.property<&CProbabilityPlot::Frequencies>("Frequencies", 3),
                rows.property<&CProbabilityPlot::Distribution>("Distribution", 4, com::byRef("PQuantil")),
                rows.property<&CProbabilityPlot::Orientation, &CProbabilityPlot::letOrientation>("Orientation", 5),
                statGraphRow(StatGraphMember::Boundaries, 6),
                statGraphRow(StatGraphMember::hdc, 7),
                statGraphRow(StatGraphMember::Fontname, 8),
                statGraphRow(StatGraphMember::Height, 9),
                statGraphRow(StatGraphMember::Left, 10),
                statGraphRow(StatGraphMember::LSpecLimit, 11),
                statGraphRow(StatGraphMember::OrderedSample, 12),
                statGraphRow(StatGraphMember::Top, 13),
                statGraphRow(StatGraphMember::USpecLimit, 14),
                statGraphRow(StatGraphMember::Width, 15),
                statGraphRow(StatGraphMember::ClassLimit, 16),
                statGraphRow(StatGraphMember::ShowSpecLimits, 17),
                statGraphRow(StatGraphMember::Scales, 18),
                statGraphRow(StatGraphMember::ScaleMarks, 19),
                statGraphRow(StatGraphMember::AutoScale, 20),
            },
            statGraphEvents<CProbabilityPlot>());
    }();
    return t;
}
}  // namespace

const com::ClassInfo& CProbabilityPlot::staticClassInfo()
{
    static const com::ClassInfo info{QStringLiteral("CProbabilityPlot"),
                                     QStringLiteral("HxStatGraph.CProbabilityPlot.1"),
                                     QStringLiteral("HxStatGraph.CProbabilityPlot"),
                                     QStringLiteral("CProbabilityPlot"),
                                     ids::CLSID_CProbabilityPlot,
                                     ids::IID__CProbabilityPlot,
                                     ids::DIID___CProbabilityPlot,
                                     &table(),
                                     [] { return std::shared_ptr<ComObject>(std::make_shared<CProbabilityPlot>()); }};
    return info;
}

CProbabilityPlot::CProbabilityPlot() : m_picture(std::make_unique<CProbabilityPlotPicture>()) {}

CProbabilityPlot::~CProbabilityPlot() = default;

void CProbabilityPlot::Paint() { m_picture->PaintChart(*this); }

}  // namespace zarp::statgraph
