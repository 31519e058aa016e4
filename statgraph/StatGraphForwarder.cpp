/*
 * Puts the shared chart interface in front of a chart state that each shell creates for itself.
 * Property calls go straight to that state, so the shell keeps no copy of a value. In the other
 * direction, the state's two change events are caught and raised again under the same ids.
 * Frequencies and Distribution instead look up the classification behind the state's active
 * classed sample on every call, so they follow a change of sample without any refresh.
 */
#include "statgraph/StatGraphForwarder.h"

#include "platform/vb/Conversions.h"
#include "statgraph/CStatGraph.h"
#include "statgraph/HxStatGraph.h"
#include "statgraph/StatGraphIds.h"
#include "statsample/IClassedSample.h"
#include "statsample/IClassification.h"

namespace zarp::statgraph {

using vb::Variant;

StatGraphForwarder::StatGraphForwarder() : ComObject(&module()), m_statGraph(std::make_shared<CStatGraph>())
{
    // The relay forwards only the dispatch id, not the arguments. Naming this as the context
    // object also ties the connection's life to the shell.
    m_stateConnection = connect(m_statGraph.get(), &ComObject::eventRaised, this, [this](int dispId, const QString&, com::Args&) {
        // Any other event of the state stops here and does not reach the shell's listeners.
        if (dispId == events::ClassedSampleChanged || dispId == events::ScalesChanged)
            fireEvent(dispId);
    });
}

StatGraphForwarder::~StatGraphForwarder()
{
    // The relay is cut before the state is released, so an event raised while the state goes down
    // cannot enter a shell that is being destroyed.
    QObject::disconnect(m_stateConnection);
    m_statGraph.reset();
}

void StatGraphForwarder::letLook(Variant& field, const Variant& v, int32_t maximum)
{
    // Empty needs its own test because VB's IsNumeric accepts it; without it, assigning Empty
    // would store 0.
    if (v.isEmpty() || !vb::IsNumeric(v))
        return;
    // Rounding comes before the range test: with maximum 3, a value of 2.6 is stored as 3, while 4
    // leaves the field as it was.
    const int32_t value = v.toLong();
    if (value >= 0 && value <= maximum)
        field = Variant(value);
}

Variant StatGraphForwarder::look(const Variant& field) { return field.isEmpty() ? Variant(int16_t(0)) : field; }

namespace {
// The reference carries no ownership, so callers use it within a single expression and do not keep
// it.
statsample::IClassification& shownClassification(const CStatGraph& state)
{
    // qobject_cast passes null through, so a missing sample, a missing classification and an
    // object of the wrong type all end in the same "object required" error.
    auto* cs = qobject_cast<statsample::IClassedSample*>(state.ActiveClassedSample().get());
    auto* c = cs ? qobject_cast<statsample::IClassification*>(cs->Classification().get()) : nullptr;
    if (!c)
        throw vb::VbError::objectRequired();
    return *c;
}
}  // namespace

Variant StatGraphForwarder::Frequencies() const
{
    const Variant f = shownClassification(*m_statGraph).Frequencies();
    // A multi-dimensional array is refused because the copy below walks a single run of values.
    if (!f.isArray() || f.array().dimensions() > 1)
        throw vb::VbError::typeMismatch();
    const vb::VariantArray& in = f.array();
    // Five classes give the bounds 0 to 4, and each value is converted to Long separately, so one
    // that cannot be converted fails the whole call.
    vb::VariantArray out(0, int(in.size()) - 1);
    for (int i = 0; i < in.size(); ++i)
        out[i] = Variant(in.values()[size_t(i)].toLong());
    return Variant(std::move(out));
}

double StatGraphForwarder::Distribution(const Variant& pQuantil) const
{
    // The classification is looked up first, so its absence is reported before pQuantil is
    // converted.
    return shownClassification(*m_statGraph).Distribution(pQuantil.toDouble());
}

Variant::ObjectRef StatGraphForwarder::Boundaries() const { return m_statGraph->Boundaries(); }
void StatGraphForwarder::setBoundaries(Variant::ObjectRef b) { m_statGraph->setBoundaries(std::move(b)); }
Variant::ObjectRef StatGraphForwarder::OrderedSample() const { return m_statGraph->OrderedSample(); }
void StatGraphForwarder::setOrderedSample(Variant::ObjectRef s) { m_statGraph->setOrderedSample(std::move(s)); }
int32_t StatGraphForwarder::hdc() const { return m_statGraph->hdc(); }
void StatGraphForwarder::letHdc(int32_t h) { m_statGraph->letHdc(h); }
// These Variants pass on as given: letLook is not applied here, so Empty and non-numeric values
// reach the state too.
Variant StatGraphForwarder::Fontname() const { return m_statGraph->Fontname(); }
void StatGraphForwarder::letFontname(const Variant& v) { m_statGraph->letFontname(v); }
Variant StatGraphForwarder::Height() const { return m_statGraph->Height(); }
void StatGraphForwarder::letHeight(const Variant& v) { m_statGraph->letHeight(v); }
Variant StatGraphForwarder::Width() const { return m_statGraph->Width(); }
void StatGraphForwarder::letWidth(const Variant& v) { m_statGraph->letWidth(v); }
Variant StatGraphForwarder::Left() const { return m_statGraph->Left(); }
void StatGraphForwarder::letLeft(const Variant& v) { m_statGraph->letLeft(v); }
Variant StatGraphForwarder::Top() const { return m_statGraph->Top(); }
void StatGraphForwarder::letTop(const Variant& v) { m_statGraph->letTop(v); }
Variant StatGraphForwarder::LSpecLimit() const { return m_statGraph->LSpecLimit(); }
void StatGraphForwarder::letLSpecLimit(const Variant& v) { m_statGraph->letLSpecLimit(v); }
Variant StatGraphForwarder::USpecLimit() const { return m_statGraph->USpecLimit(); }
void StatGraphForwarder::letUSpecLimit(const Variant& v) { m_statGraph->letUSpecLimit(v); }
Variant StatGraphForwarder::ClassLimit() const { return m_statGraph->ClassLimit(); }
void StatGraphForwarder::letClassLimit(const Variant& v) { m_statGraph->letClassLimit(v); }
Variant StatGraphForwarder::Scales() const { return m_statGraph->Scales(); }
void StatGraphForwarder::letScales(const Variant& v) { m_statGraph->letScales(v); }
Variant StatGraphForwarder::ScaleMarks() const { return m_statGraph->ScaleMarks(); }
void StatGraphForwarder::letScaleMarks(const Variant& v) { m_statGraph->letScaleMarks(v); }
Variant StatGraphForwarder::ShowSpecLimits() const { return m_statGraph->ShowSpecLimits(); }
void StatGraphForwarder::letShowSpecLimits(const Variant& v) { m_statGraph->letShowSpecLimits(v); }
Variant StatGraphForwarder::AutoScale() const { return m_statGraph->AutoScale(); }
void StatGraphForwarder::letAutoScale(const Variant& v) { m_statGraph->letAutoScale(v); }

}  // namespace zarp::statgraph
