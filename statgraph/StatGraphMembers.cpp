#include "statgraph/StatGraphMembers.h"

#include "platform/com/ComObject.h"
#include "statgraph/IStatGraph.h"
#include "statgraph/StatGraphIds.h"

namespace zarp::statgraph {

using com::CallArgs;
using com::ComObject;
using com::Member;
using com::MemberKind;
using vb::Variant;
using vb::VarType;

namespace {
IStatGraph& chart(ComObject& o) { return *dynamic_cast<IStatGraph*>(&o); }

using Getter = Variant (*)(ComObject&, CallArgs&);
using Setter = Variant (*)(ComObject&, CallArgs&);

struct VariantProperty {
    const char* name;
    bool getFirst;  // the accessor order of the interface's table
    Getter get;
    Setter let;
};

#define ZARP_VARIANT_PROPERTY(Name, GetFirst)                                                                          \
    VariantProperty                                                                                                    \
    {                                                                                                                  \
        #Name, GetFirst, [](ComObject& o, CallArgs&) { return chart(o).Name(); }, [](ComObject& o, CallArgs& a) {       \
            chart(o).let##Name(a[0]);                                                                                  \
            return Variant();                                                                                          \
        }                                                                                                              \
    }

const VariantProperty* variantProperty(StatGraphMember m)
{
    static const VariantProperty props[] = {
        ZARP_VARIANT_PROPERTY(Fontname, false),   ZARP_VARIANT_PROPERTY(Height, false),     ZARP_VARIANT_PROPERTY(Width, false),
        ZARP_VARIANT_PROPERTY(Left, false),       ZARP_VARIANT_PROPERTY(Top, false),        ZARP_VARIANT_PROPERTY(LSpecLimit, false),
        ZARP_VARIANT_PROPERTY(USpecLimit, false), ZARP_VARIANT_PROPERTY(ClassLimit, true),  ZARP_VARIANT_PROPERTY(Scales, true),
        ZARP_VARIANT_PROPERTY(ScaleMarks, true),  ZARP_VARIANT_PROPERTY(ShowSpecLimits, true), ZARP_VARIANT_PROPERTY(AutoScale, true),
    };
    switch (m) {
    case StatGraphMember::Fontname: return &props[0];
    case StatGraphMember::Height: return &props[1];
    case StatGraphMember::Width: return &props[2];
    case StatGraphMember::Left: return &props[3];
    case StatGraphMember::Top: return &props[4];
    case StatGraphMember::LSpecLimit: return &props[5];
    case StatGraphMember::USpecLimit: return &props[6];
    case StatGraphMember::ClassLimit: return &props[7];
    case StatGraphMember::Scales: return &props[8];
    case StatGraphMember::ScaleMarks: return &props[9];
    case StatGraphMember::ShowSpecLimits: return &props[10];
    case StatGraphMember::AutoScale: return &props[11];
    default: return nullptr;
    }
}
#undef ZARP_VARIANT_PROPERTY

const com::ParamInfo kNewValue{QStringLiteral("newVal"), VarType::Variant};
}  // namespace

void appendStatGraphMember(std::vector<Member>& out, StatGraphMember member, com::DispId id, int& slot)
{
    switch (member) {
    case StatGraphMember::Paint:
        out.push_back({QStringLiteral("Paint"), MemberKind::Method, id, slot++, {}, VarType::Empty, [](ComObject& o, CallArgs&) {
                           chart(o).Paint();
                           return Variant();
                       }});
        return;
    case StatGraphMember::Boundaries:
        out.push_back({QStringLiteral("Boundaries"), MemberKind::PropertySet, id, slot++, {{QStringLiteral("newVal"), VarType::Object}}, VarType::Empty,
                       [](ComObject& o, CallArgs& a) {
                           chart(o).setBoundaries(a[0].toObject());
                           return Variant();
                       }});
        out.push_back({QStringLiteral("Boundaries"), MemberKind::PropertyGet, id, slot++, {}, VarType::Object,
                       [](ComObject& o, CallArgs&) { return Variant(chart(o).Boundaries()); }});
        return;
    case StatGraphMember::OrderedSample:
        out.push_back({QStringLiteral("OrderedSample"), MemberKind::PropertySet, id, slot++, {{QStringLiteral("newVal"), VarType::Object}}, VarType::Empty,
                       [](ComObject& o, CallArgs& a) {
                           chart(o).setOrderedSample(a[0].toObject());
                           return Variant();
                       }});
        out.push_back({QStringLiteral("OrderedSample"), MemberKind::PropertyGet, id, slot++, {}, VarType::Object,
                       [](ComObject& o, CallArgs&) { return Variant(chart(o).OrderedSample()); }});
        return;
    case StatGraphMember::hdc:
        out.push_back({QStringLiteral("hdc"), MemberKind::PropertyLet, id, slot++, {{QStringLiteral("newVal"), VarType::Long}}, VarType::Empty,
                       [](ComObject& o, CallArgs& a) {
                           chart(o).letHdc(a[0].toLong());
                           return Variant();
                       }});
        out.push_back({QStringLiteral("hdc"), MemberKind::PropertyGet, id, slot++, {}, VarType::Long,
                       [](ComObject& o, CallArgs&) { return Variant(chart(o).hdc()); }});
        return;
    default:
        break;
    }
    const VariantProperty* p = variantProperty(member);
    const Member get{QString::fromLatin1(p->name), MemberKind::PropertyGet, id, 0, {}, VarType::Variant, p->get};
    const Member let{QString::fromLatin1(p->name), MemberKind::PropertyLet, id, 0, {kNewValue}, VarType::Empty, p->let};
    for (Member m : p->getFirst ? std::vector<Member>{get, let} : std::vector<Member>{let, get}) {
        m.slot = slot++;
        out.push_back(std::move(m));
    }
}

std::vector<com::EventInfo> statGraphEvents(EventEmitter classedSampleChanged, EventEmitter scalesChanged)
{
    return {{QStringLiteral("ClassedSampleChanged"), events::ClassedSampleChanged, {}, classedSampleChanged},
            {QStringLiteral("ScalesChanged"), events::ScalesChanged, {}, scalesChanged}};
}

}  // namespace zarp::statgraph
