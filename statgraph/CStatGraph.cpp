/*
 * Holds one chart's settings and decides which classed sample the chart shows: its own, made in
 * the constructor, or its group's. The shown one's events arrive in onActiveEvent, which reruns
 * AutoClassify and passes changes on to this object's listeners. The getters fall back to the
 * group's settings, some when the own value is Empty and others only while chart and group share
 * one Boundaries object. Setters mostly drop unusable input without an error, and many of them end
 * in a new automatic classification.
 */
#include "statgraph/CStatGraph.h"

#include "platform/com/ClassFactory.h"
#include "platform/vb/Conversions.h"
#include "statgraph/HxStatGraph.h"
#include "statgraph/StatGraphIds.h"
#include "statgraph/StatGraphMembers.h"
#include "statsample/IClassedSample.h"
#include "statsample/IClassification.h"

#include <utility>
#include <vector>

namespace zarp::statgraph {

using com::ComObject;
using vb::Variant;

namespace {
const com::MemberTable& table()
{
    static const com::MemberTable t = com::MemberTable::fromRows(
        {
            statGraphRow(StatGraphMember::Paint, 1),
            statGraphRow(StatGraphMember::Boundaries, 2),
            statGraphRow(StatGraphMember::OrderedSample, 3),
            statGraphRow(StatGraphMember::hdc, 4),
            statGraphRow(StatGraphMember::Fontname, 5),
            statGraphRow(StatGraphMember::Height, 6),
            statGraphRow(StatGraphMember::Width, 7),
            statGraphRow(StatGraphMember::Left, 8),
            statGraphRow(StatGraphMember::Top, 9),
            statGraphRow(StatGraphMember::LSpecLimit, 10),
            statGraphRow(StatGraphMember::USpecLimit, 11),
            statGraphRow(StatGraphMember::ClassLimit, 12),
            statGraphRow(StatGraphMember::Scales, 13),
            statGraphRow(StatGraphMember::ScaleMarks, 14),
            statGraphRow(StatGraphMember::ShowSpecLimits, 15),
            statGraphRow(StatGraphMember::AutoScale, 16),
        },
        statGraphEvents<CStatGraph>());
    return t;
}

// Swallows the two library error types only; other exceptions pass through. Whatever f changed
// before it threw stays changed.
template <typename F>
void ignoringErrors(F&& f)
{
    try {
        f();
    } catch (const com::ComError&) {
    } catch (const vb::VbError&) {
    }
}
}  // namespace

const com::ClassInfo& CStatGraph::staticClassInfo()
{
    // Not creatable: no factory function, and the module does not register it.
    static const com::ClassInfo info{QStringLiteral("CStatGraph"),
                                     QStringLiteral("HxStatGraph.CStatGraph.1"),
                                     QStringLiteral("HxStatGraph.CStatGraph"),
                                     QStringLiteral("CStatGraph"),
                                     ids::CLSID_CStatGraph,
                                     ids::IID__CStatGraph,
                                     ids::DIID___CStatGraph,
                                     &table(),
                                     nullptr};
    return info;
}

// The interface pointers are borrowed from the two object references, which keep their targets
// alive as long as this object. The own sample is activated last, so attaching the classification
// raises no event that this half-built state would have to handle.
CStatGraph::CStatGraph() : ComObject(&module())
{
    m_classedSampleObject = com::createObject(QStringLiteral("HxStatSample.ClassedSample"));
    m_classedSample = qobject_cast<statsample::IClassedSample*>(m_classedSampleObject.get());
    m_classificationObject = com::createObject(QStringLiteral("HxStatSample.Classification"));
    m_classification = qobject_cast<statsample::IClassification*>(m_classificationObject.get());
    if (!m_classedSample || !m_classification)
        throw com::ComError(com::hr::E_NOINTERFACE, QStringLiteral("CStatGraph - The statistics sample library is not usable"));
    m_classedSample->setClassification(m_classificationObject);
    activate(m_classedSampleObject);
}

CStatGraph::~CStatGraph()
{
    // The connection is cut before the reference is released, so that nothing the sample raises on
    // its way out can reach this object.
    QObject::disconnect(m_activeConnection);
    m_activeObject.reset();
}

// --- the shown classed sample and its events -------------------------------

void CStatGraph::activate(Variant::ObjectRef classedSample)
{
    if (classedSample == m_activeObject)
        return;
    // Only one sample at a time may drive onActiveEvent, so the old connection goes before the new
    // one is made. If the new reference is null or no ComObject, no events are heard.
    QObject::disconnect(m_activeConnection);
    m_activeObject = std::move(classedSample);
    if (auto* source = qobject_cast<ComObject*>(m_activeObject.get()))
        m_activeConnection = connect(source, &ComObject::eventRaised, this, [this](int dispId, const QString&, com::Args&) { onActiveEvent(dispId); });
}

void CStatGraph::onActiveEvent(int dispId)
{
    // Event sources ignore what their sinks throw; so does this handler,
    // which must not throw through the sample library's signal emission.
    constexpr int classedSampleChanged = 1;
    constexpr int invalidClassification = 2;
    if (dispId == classedSampleChanged) {
        // The classes are renewed before listeners are told, so they read the new state. The event
        // fires even when the classification failed with one of the ignored errors.
        ignoringErrors([&] {
            if (autoScaleOn())
                AutoClassify();
        });
        fireEvent(events::ClassedSampleChanged);
    } else if (dispId == invalidClassification) {
        // A run that switched classifying on for boundaries that do not take
        // the sample is told so at once; running it again inside itself
        // would repeat that for ever.
        if (m_classifyDepth == 0)
            ignoringErrors([&] { AutoClassify(); });
    }
}

bool CStatGraph::ownIsEmpty() const
{
    return !m_classification->Boundaries() && !m_classedSample->OrderedSample();
}

// On joining, the group's sample is taken over only if the own state holds neither boundaries nor
// a sample; otherwise the shown one stays. Leaving a group goes back to the own sample. Listeners
// hear of it only if the shown object really changed.
void CStatGraph::setStatGraphSync(IStatGraphGroup* group)
{
    const Variant::ObjectRef before = m_activeObject;
    m_group = group;
    if (group) {
        if (ownIsEmpty())
            activate(group->groupActiveClassedSample());
    } else {
        activate(m_classedSampleObject);
    }
    if (m_activeObject != before)
        fireEvent(events::ClassedSampleChanged);
}

bool CStatGraph::IsSynchronized() const
{
    if (!m_group)
        return false;
    // Identity of the objects counts, not equal contents. Missing boundaries never count as
    // shared, even if the group has none either.
    const Variant::ObjectRef own = Boundaries();
    return own && own == m_group->groupSettings().Boundaries();
}

// --- objects ---------------------------------------------------------------

namespace {
// Gives null when the object is null, is no classed sample or carries no usable classification, so
// callers need one check only.
statsample::IClassification* classificationOf(const Variant::ObjectRef& classedSample)
{
    auto* cs = qobject_cast<statsample::IClassedSample*>(classedSample.get());
    return cs ? qobject_cast<statsample::IClassification*>(cs->Classification().get()) : nullptr;
}
}  // namespace

Variant::ObjectRef CStatGraph::Boundaries() const
{
    auto* c = classificationOf(m_activeObject);
    return c ? c->Boundaries() : nullptr;
}

void CStatGraph::setBoundaries(Variant::ObjectRef boundaries)
{
    // Under automatic scaling the boundaries come from AutoClassify, so a set from outside is
    // dropped; adoptBoundaries goes round this check.
    if (autoScaleOn())
        return;
    // Clearing the boundaries while there is no own sample leaves the own state empty, and then
    // the group's sample is shown. In all other cases the own one comes to the front before it is
    // changed.
    if (m_group && !boundaries && !m_classedSample->OrderedSample())
        activate(m_group->groupActiveClassedSample());
    else
        activate(m_classedSampleObject);
    m_classification->setBoundaries(std::move(boundaries));
}

void CStatGraph::adoptBoundaries(Variant::ObjectRef boundaries) { m_classification->setBoundaries(std::move(boundaries)); }

void CStatGraph::switchClassifyingOn()
{
    if (auto* c = classificationOf(m_activeObject))
        c->letClassifying(1);
}

Variant::ObjectRef CStatGraph::OrderedSample() const
{
    auto* cs = qobject_cast<statsample::IClassedSample*>(m_activeObject.get());
    return cs ? cs->OrderedSample() : nullptr;
}

void CStatGraph::setOrderedSample(Variant::ObjectRef sample)
{
    // The counterpart of setBoundaries: the group's sample is shown once neither a sample nor
    // boundaries are left here.
    if (m_group && !sample && !m_classification->Boundaries())
        activate(m_group->groupActiveClassedSample());
    else
        activate(m_classedSampleObject);
    m_classedSample->setOrderedSample(std::move(sample));
    m_classification->letClassifying(1);
}

// --- settings --------------------------------------------------------------

Variant CStatGraph::ownOrGroup(const Variant& own, Variant (IStatGraph::*get)() const, const Variant& fallback) const
{
    // Empty means "not set here", while Null is a value of its own: a specification limit set to
    // Null hides the group's limit. The fallback serves only charts without a group; inside one,
    // the group's answer is returned even if it is Empty.
    if (!own.isEmpty())
        return own;
    if (m_group)
        return (m_group->groupSettings().*get)();
    return fallback;
}

int32_t CStatGraph::hdc() const
{
    if (m_hdc != 0)
        return m_hdc;
    return m_group ? m_group->groupSettings().hdc() : 0;
}

Variant CStatGraph::Fontname() const { return ownOrGroup(m_fontname, &IStatGraph::Fontname, Variant(QString())); }

void CStatGraph::letSize(Variant& field, const Variant& v)
{
    if (!vb::IsNumeric(v))
        return;
    // Empty clears the own value, so that the getter asks the group again.
    if (v.isEmpty()) {
        field = Variant();
        return;
    }
    // A negative or unconvertible size leaves the old value in place.
    ignoringErrors([&] {
        const double d = v.toDouble();
        if (d >= 0)
            field = Variant(d);
    });
}

void CStatGraph::letPosition(Variant& field, const Variant& v)
{
    if (vb::IsNumeric(v))
        field = v;
}

void CStatGraph::letSpecLimit(Variant& field, const Variant& v)
{
    // Empty hands the limit back to the group and Null states that there is none, so both are
    // stored unconverted. Other non-numeric input leaves the limit alone, but the classification
    // below still runs, and its errors reach the caller.
    if (v.isNull() || v.isEmpty())
        field = v;
    else if (vb::IsNumeric(v))
        field = Variant(v.toDouble());
    if (autoScaleOn())
        AutoClassify();
}

bool CStatGraph::autoScaleOn() const { return AutoScale().toBool(); }

void CStatGraph::recalculateQuietly()
{
    ignoringErrors([&] { AutoClassify(); });
}

Variant CStatGraph::ClassLimit() const
{
    if (IsSynchronized())
        return m_group->groupSettings().ClassLimit();
    return m_classLimit.isEmpty() ? Variant(int16_t(0)) : m_classLimit;
}

void CStatGraph::letClassLimit(const Variant& v)
{
    // While synchronized the group's limit rules and the value is dropped, yet the recalculation
    // still runs. Input that is no Long ends the call without one.
    if (!IsSynchronized()) {
        try {
            m_classLimit = Variant(v.toLong());
        } catch (const vb::VbError&) {
            return;
        }
    }
    recalculateQuietly();
}

Variant CStatGraph::ScaleMarks() const
{
    if (IsSynchronized())
        return m_group->groupSettings().ScaleMarks();
    return m_scaleMarks.isEmpty() ? Variant(int16_t(0)) : m_scaleMarks;
}

void CStatGraph::letScaleMarks(const Variant& v)
{
    if (!autoScaleOn())
        return;
    int32_t marks = 0;
    try {
        marks = v.toLong();
    } catch (const vb::VbError&) {
        return;
    }
    // One mark cannot span a scale, so 1 is refused like negative numbers; 0, also the default,
    // and 2 or more are kept. After a refused 1 the old count stays and the scale is recalculated
    // with it.
    if (marks != 1 && marks >= 0 && !IsSynchronized())
        m_scaleMarks = Variant(marks);
    recalculateQuietly();
}

Variant CStatGraph::ShowSpecLimits() const
{
    // An unset value defers to the group here whether or not the boundaries are shared, unlike
    // ClassLimit and ScaleMarks.
    if (m_group && m_showSpecLimits.isEmpty())
        return m_group->groupSettings().ShowSpecLimits();
    return m_showSpecLimits.isEmpty() ? Variant(true) : m_showSpecLimits;
}

void CStatGraph::letShowSpecLimits(const Variant& v)
{
    try {
        m_showSpecLimits = Variant(v.toBool());
    } catch (const vb::VbError&) {
        return;
    }
    if (autoScaleOn())
        recalculateQuietly();
}

Variant CStatGraph::AutoScale() const
{
    if (IsSynchronized())
        return m_group->groupSettings().AutoScale();
    return m_autoScale.isEmpty() ? Variant(true) : m_autoScale;
}

void CStatGraph::letAutoScale(const Variant& v)
{
    // The shared boundaries follow the group's setting, so a synchronized chart cannot change it
    // alone.
    if (IsSynchronized())
        return;
    try {
        m_autoScale = Variant(v.toBool());
    } catch (const vb::VbError&) {
        return;
    }
    recalculateQuietly();
}

Variant CStatGraph::Scales() const
{
    if (!m_group || !m_scales.isEmpty())
        return m_scales;
    return m_group->groupSettings().Scales();
}

void CStatGraph::letScales(const Variant& v)
{
    if (!v.isArray())
        return;
    const vb::VariantArray& a = v.array();
    if (a.dimensions() != 1)
        return;
    // An array with a single element, such as 0 To 0, leaves the stored scales as they are but
    // still tells the listeners.
    if (a.ubound() <= a.lbound()) {
        fireEvent(events::ScalesChanged);
        return;
    }
    std::vector<double> work;
    for (const Variant& e : a.values()) {
        // The marks must be strings that parse as numbers in the locale's format. One bad element
        // rejects the whole array, without an event.
        if (!e.isString())
            return;
        const auto d = vb::parseLocaleNumber(e.toString());
        if (!d)
            return;
        work.push_back(*d);
    }
    // Marks must be distinct: the bubble sort meets every pair of equal
    // values as neighbours.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 0; i + 1 < work.size(); ++i) {
            // For 3, 1, 3 the first step swaps to 1, 3, 3 and the next finds the equal neighbours,
            // so the array is refused.
            if (work[i] == work[i + 1])
                return;
            if (work[i] > work[i + 1]) {
                std::swap(work[i], work[i + 1]);
                swapped = true;
            }
        }
    }
    // The array is kept as given, in the caller's order; the sorted copy served only the check for
    // duplicates.
    m_scales = v;
    fireEvent(events::ScalesChanged);
}

}  // namespace zarp::statgraph
