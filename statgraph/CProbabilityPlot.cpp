#include "statgraph/CProbabilityPlot.h"

#include "statgraph/CProbabilityPlotPicture.h"
#include "statgraph/StatGraphIds.h"
#include "statgraph/StatGraphMembers.h"

namespace zarp::statgraph {

using com::CallArgs;
using com::ComObject;
using com::MemberKind;
using vb::Variant;
using vb::VarType;

namespace {
CProbabilityPlot& self(ComObject& o) { return static_cast<CProbabilityPlot&>(o); }

const com::MemberTable& table()
{
    static const com::MemberTable t = [] {
        std::vector<com::Member> m;
        int slot = 7;  // after the entries of the dispatch interface itself
        m.push_back({QStringLiteral("Paint"), MemberKind::Method, 1, slot++, {}, VarType::Empty, [](ComObject& o, CallArgs&) {
                         self(o).Paint();
                         return Variant();
                     }});
        m.push_back({QStringLiteral("SingleValued"), MemberKind::PropertyLet, 2, slot++, {{QStringLiteral("newVal"), VarType::Boolean}}, VarType::Empty,
                     [](ComObject& o, CallArgs& a) {
                         self(o).letSingleValued(a[0].toBool());
                         return Variant();
                     }});
        m.push_back({QStringLiteral("SingleValued"), MemberKind::PropertyGet, 2, slot++, {}, VarType::Boolean,
                     [](ComObject& o, CallArgs&) { return Variant(self(o).SingleValued()); }});
        m.push_back({QStringLiteral("Frequencies"), MemberKind::PropertyGet, 3, slot++, {}, VarType::Variant,
                     [](ComObject& o, CallArgs&) { return self(o).Frequencies(); }});
        m.push_back({QStringLiteral("Distribution"), MemberKind::PropertyGet, 4, slot++,
                     {{QStringLiteral("PQuantil"), VarType::Variant, false, true}}, VarType::Double,
                     [](ComObject& o, CallArgs& a) { return Variant(self(o).Distribution(a[0])); }});
        m.push_back({QStringLiteral("Orientation"), MemberKind::PropertyGet, 5, slot++, {}, VarType::Variant,
                     [](ComObject& o, CallArgs&) { return self(o).Orientation(); }});
        m.push_back({QStringLiteral("Orientation"), MemberKind::PropertyLet, 5, slot++, {{QStringLiteral("newVal"), VarType::Variant}}, VarType::Empty,
                     [](ComObject& o, CallArgs& a) {
                         self(o).letOrientation(a[0]);
                         return Variant();
                     }});
        com::DispId id = 6;
        for (StatGraphMember f : {StatGraphMember::Boundaries, StatGraphMember::hdc, StatGraphMember::Fontname, StatGraphMember::Height,
                                  StatGraphMember::Left, StatGraphMember::LSpecLimit, StatGraphMember::OrderedSample, StatGraphMember::Top,
                                  StatGraphMember::USpecLimit, StatGraphMember::Width, StatGraphMember::ClassLimit, StatGraphMember::ShowSpecLimits,
                                  StatGraphMember::Scales, StatGraphMember::ScaleMarks, StatGraphMember::AutoScale})
            appendStatGraphMember(m, f, id++, slot);
        return com::MemberTable(std::move(m), statGraphEvents([](ComObject& o, com::Args&) { emit self(o).ClassedSampleChanged(); },
                                                              [](ComObject& o, com::Args&) { emit self(o).ScalesChanged(); }));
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
