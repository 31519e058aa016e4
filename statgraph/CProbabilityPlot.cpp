/*
 * Publishes the probability plot to COM callers and passes painting on to its painter. The class
 * record leads to the member table and to a factory for new plots; both are built once, on first
 * use. Paint gives the painter the plot itself, which is then queried for its mode, data and size.
 */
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
        // The plot's own members take the numbers 1 to 5 and the shared chart rows are numbered
        // from 6, so another own row must not reuse a number from that block.
        return com::MemberTable::fromRows(joinRows({
            {
                rows.method<&CProbabilityPlot::Paint>("Paint", 1),
                rows.property<&CProbabilityPlot::letSingleValued, &CProbabilityPlot::SingleValued>("SingleValued", 2),
                rows.property<&CProbabilityPlot::Frequencies>("Frequencies", 3),
                rows.property<&CProbabilityPlot::Distribution>("Distribution", 4, com::byRef("PQuantil")),
                rows.property<&CProbabilityPlot::Orientation, &CProbabilityPlot::letOrientation>("Orientation", 5),
            },
            chartMemberRows(6)}),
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

// The painter is only forward-declared in the header, so its deletion has to be compiled here,
// where the type is complete.
CProbabilityPlot::~CProbabilityPlot() = default;

void CProbabilityPlot::Paint() { m_picture->PaintChart(*this); }

}  // namespace zarp::statgraph
