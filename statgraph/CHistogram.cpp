#include "statgraph/CHistogram.h"

#include "statgraph/CHistogramPicture.h"
#include "statgraph/StatGraphIds.h"
#include "statgraph/StatGraphMembers.h"

#include <vector>

namespace zarp::statgraph {

using com::CallArgs;
using com::ComObject;
using com::MemberKind;
using vb::Variant;
using vb::VarType;

namespace {
CHistogram& self(ComObject& o) { return static_cast<CHistogram&>(o); }

// The look properties: get and let under one id.
void appendLook(std::vector<com::Member>& out, const char* name, com::DispId id, int& slot, Variant (*get)(ComObject&, CallArgs&),
                Variant (*let)(ComObject&, CallArgs&))
{
    out.push_back({QString::fromLatin1(name), MemberKind::PropertyGet, id, slot++, {}, VarType::Variant, get});
    out.push_back({QString::fromLatin1(name), MemberKind::PropertyLet, id, slot++, {{QStringLiteral("newVal"), VarType::Variant}}, VarType::Empty, let});
}

const com::MemberTable& table()
{
    static const com::MemberTable t = [] {
        std::vector<com::Member> m;
        int slot = 7;  // after the entries of the dispatch interface itself
        m.push_back({QStringLiteral("Frequencies"), MemberKind::PropertyGet, 1, slot++, {}, VarType::Variant,
                     [](ComObject& o, CallArgs&) { return self(o).Frequencies(); }});
        m.push_back({QStringLiteral("Distribution"), MemberKind::PropertyGet, 2, slot++,
                     {{QStringLiteral("PQuantil"), VarType::Variant, false, true}}, VarType::Double,
                     [](ComObject& o, CallArgs& a) { return Variant(self(o).Distribution(a[0])); }});
        com::DispId id = 3;
        for (StatGraphMember f : {StatGraphMember::Paint, StatGraphMember::Boundaries, StatGraphMember::hdc, StatGraphMember::Fontname,
                                  StatGraphMember::Height, StatGraphMember::Left, StatGraphMember::LSpecLimit, StatGraphMember::OrderedSample,
                                  StatGraphMember::Top, StatGraphMember::USpecLimit, StatGraphMember::Width, StatGraphMember::ClassLimit,
                                  StatGraphMember::ShowSpecLimits, StatGraphMember::Scales, StatGraphMember::ScaleMarks, StatGraphMember::AutoScale})
            appendStatGraphMember(m, f, id++, slot);
        appendLook(m, "Orientation", id++, slot, [](ComObject& o, CallArgs&) { return self(o).Orientation(); },
                   [](ComObject& o, CallArgs& a) {
                       self(o).letOrientation(a[0]);
                       return Variant();
                   });
        appendLook(m, "Appearance", id++, slot, [](ComObject& o, CallArgs&) { return self(o).Appearance(); },
                   [](ComObject& o, CallArgs& a) {
                       self(o).letAppearance(a[0]);
                       return Variant();
                   });
        appendLook(m, "BackplaneStyle", id++, slot, [](ComObject& o, CallArgs&) { return self(o).BackplaneStyle(); },
                   [](ComObject& o, CallArgs& a) {
                       self(o).letBackplaneStyle(a[0]);
                       return Variant();
                   });
        return com::MemberTable(std::move(m), statGraphEvents([](ComObject& o, com::Args&) { emit self(o).ClassedSampleChanged(); },
                                                              [](ComObject& o, com::Args&) { emit self(o).ScalesChanged(); }));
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

CHistogram::~CHistogram() = default;

void CHistogram::Paint() { m_picture->PaintChart(*this); }


}  // namespace zarp::statgraph
