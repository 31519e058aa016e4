#include "statgraph/CHistogram.h"

#include "platform/vb/Conversions.h"
#include "statgraph/CHistogramPicture.h"
#include "statgraph/CStatGraph.h"
#include "statgraph/HxStatGraph.h"
#include "statgraph/StatGraphIds.h"
#include "statgraph/StatGraphMembers.h"
#include "statsample/IClassedSample.h"
#include "statsample/IClassification.h"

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

CHistogram::CHistogram() : ComObject(&module()), m_statGraph(std::make_shared<CStatGraph>())
{
    m_stateConnection = connect(m_statGraph.get(), &ComObject::eventRaised, this, [this](int dispId, const QString&, com::Args&) {
        if (dispId == events::ClassedSampleChanged || dispId == events::ScalesChanged)
            fireEvent(dispId);
    });
    m_picture = std::make_unique<CHistogramPicture>();
}

CHistogram::~CHistogram()
{
    QObject::disconnect(m_stateConnection);
    m_statGraph.reset();
    m_picture.reset();
}

void CHistogram::letLook(Variant& field, const Variant& v, int32_t maximum)
{
    if (v.isEmpty() || !vb::IsNumeric(v))
        return;
    const int32_t value = v.toLong();  // beyond the Long range: overflow to the caller
    if (value >= 0 && value <= maximum)
        field = Variant(value);
}

namespace {
statsample::IClassification& shownClassification(const CStatGraph& state)
{
    auto* cs = qobject_cast<statsample::IClassedSample*>(state.ActiveClassedSample().get());
    auto* c = cs ? qobject_cast<statsample::IClassification*>(cs->Classification().get()) : nullptr;
    if (!c)
        throw vb::VbError::objectRequired();
    return *c;
}
}  // namespace

Variant CHistogram::Frequencies() const
{
    const Variant f = shownClassification(*m_statGraph).Frequencies();
    if (!f.isArray() || f.array().dimensions() > 1)
        throw vb::VbError::typeMismatch();
    const vb::VariantArray& in = f.array();
    vb::VariantArray out(0, int(in.size()) - 1);
    for (int i = 0; i < in.size(); ++i)
        out[i] = Variant(in.values()[size_t(i)].toLong());
    return Variant(std::move(out));
}

double CHistogram::Distribution(const Variant& pQuantil) const
{
    return shownClassification(*m_statGraph).Distribution(pQuantil.toDouble());
}

void CHistogram::Paint() { m_picture->PaintChart(*this); }

Variant::ObjectRef CHistogram::Boundaries() const { return m_statGraph->Boundaries(); }
void CHistogram::setBoundaries(Variant::ObjectRef b) { m_statGraph->setBoundaries(std::move(b)); }
Variant::ObjectRef CHistogram::OrderedSample() const { return m_statGraph->OrderedSample(); }
void CHistogram::setOrderedSample(Variant::ObjectRef s) { m_statGraph->setOrderedSample(std::move(s)); }
int32_t CHistogram::hdc() const { return m_statGraph->hdc(); }
void CHistogram::letHdc(int32_t h) { m_statGraph->letHdc(h); }
Variant CHistogram::Fontname() const { return m_statGraph->Fontname(); }
void CHistogram::letFontname(const Variant& v) { m_statGraph->letFontname(v); }
Variant CHistogram::Height() const { return m_statGraph->Height(); }
void CHistogram::letHeight(const Variant& v) { m_statGraph->letHeight(v); }
Variant CHistogram::Width() const { return m_statGraph->Width(); }
void CHistogram::letWidth(const Variant& v) { m_statGraph->letWidth(v); }
Variant CHistogram::Left() const { return m_statGraph->Left(); }
void CHistogram::letLeft(const Variant& v) { m_statGraph->letLeft(v); }
Variant CHistogram::Top() const { return m_statGraph->Top(); }
void CHistogram::letTop(const Variant& v) { m_statGraph->letTop(v); }
Variant CHistogram::LSpecLimit() const { return m_statGraph->LSpecLimit(); }
void CHistogram::letLSpecLimit(const Variant& v) { m_statGraph->letLSpecLimit(v); }
Variant CHistogram::USpecLimit() const { return m_statGraph->USpecLimit(); }
void CHistogram::letUSpecLimit(const Variant& v) { m_statGraph->letUSpecLimit(v); }
Variant CHistogram::ClassLimit() const { return m_statGraph->ClassLimit(); }
void CHistogram::letClassLimit(const Variant& v) { m_statGraph->letClassLimit(v); }
Variant CHistogram::Scales() const { return m_statGraph->Scales(); }
void CHistogram::letScales(const Variant& v) { m_statGraph->letScales(v); }
Variant CHistogram::ScaleMarks() const { return m_statGraph->ScaleMarks(); }
void CHistogram::letScaleMarks(const Variant& v) { m_statGraph->letScaleMarks(v); }
Variant CHistogram::ShowSpecLimits() const { return m_statGraph->ShowSpecLimits(); }
void CHistogram::letShowSpecLimits(const Variant& v) { m_statGraph->letShowSpecLimits(v); }
Variant CHistogram::AutoScale() const { return m_statGraph->AutoScale(); }
void CHistogram::letAutoScale(const Variant& v) { m_statGraph->letAutoScale(v); }

}  // namespace zarp::statgraph
