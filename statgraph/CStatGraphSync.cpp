/*
 * Keeps a group of charts on common class boundaries and scales. A change of membership through
 * Add or Remove ends in Synchronize, which pools the specification limits and sample ranges of the
 * members, derives boundaries and scale marks from them and writes these back to the charts. The
 * member collection holds the charts, while each chart state holds a link back to the group; both
 * sides have to be changed together. Painting, synchronizing and teardown work on the snapshot
 * from members(), so the collection may change under them. Automation callers reach the same
 * methods through the member table.
 */
#include "statgraph/CStatGraphSync.h"

#include "platform/com/ClassFactory.h"
#include "platform/vb/Conversions.h"
#include "statgraph/CStatGraph.h"
#include "statgraph/DecimalText.h"
#include "statgraph/StatGraphIds.h"
#include "statgraph/StatGraphMembers.h"
#include "statgraph/TechScaleFunc.h"
#include "statsample/IBoundaries.h"
#include "statsample/IOrderedSample.h"

#include <optional>

namespace zarp::statgraph {

using com::CallArgs;
using com::ComObject;
using vb::Variant;
using vb::VarType;
using namespace TechScaleFunc;

namespace {
// Anything but an object becomes a null reference, which Add ignores without an error.
Variant::ObjectRef objectArgument(const Variant& v) { return v.isObject() ? v.toObject() : nullptr; }

// Built once, on the first call; class info keeps its address, so it has to be a static. The
// numbers are dispatch ids that clients may have bound to, so existing ones must not change.
const com::MemberTable& table()
{
    static const com::MemberTable t = [] {
        const com::Rows<> rows(com::byVal("newVal"));
        using com::byRef;
        using com::optional;
        return com::MemberTable::fromRows(joinRows({
            {
                rows.method(
                    "Add", 1, VarType::Empty,
                    [](CStatGraphSync& group, CallArgs& a) {
                        // An omitted key turns into an empty text, which Add takes as no key.
                        const QString key = a.isMissing(1) ? QString() : a[1].toString();
                        group.Add(objectArgument(a[0]), key);
                    },
                    byRef("NewGraph"), optional(byRef("sKey"))),
                rows.property<&CStatGraphSync::Item>("Item", com::DispIdValue, byRef("vntIndexKey")),
                rows.property<&CStatGraphSync::Count>("Count", 2),
                rows.method<&CStatGraphSync::Remove>("Remove", 3, byRef("vntIndexKey")),
                rows.property<&CStatGraphSync::NewEnum>("NewEnum", 4),
                statGraphRow(StatGraphMember::Paint, 5),
            },
            chartMemberRows(6)}),
            statGraphEvents<CStatGraphSync>());
    }();
    return t;
}

// Counts a run in and out by scope, so the depth also drops back when Synchronize leaves by an
// exception; otherwise every later run would return at once.
struct Reentry {
    explicit Reentry(int& d) : depth(d) { ++depth; }
    ~Reentry() { --depth; }
    int& depth;
};
}  // namespace

const com::ClassInfo& CStatGraphSync::staticClassInfo()
{
    static const com::ClassInfo info{QStringLiteral("CStatGraphSync"),
                                     QStringLiteral("HxStatGraph.CStatGraphSync.1"),
                                     QStringLiteral("HxStatGraph.CStatGraphSync"),
                                     QStringLiteral("CStatGraphSync"),
                                     ids::CLSID_CStatGraphSync,
                                     ids::IID__CStatGraphSync,
                                     ids::DIID___CStatGraphSync,
                                     &table(),
                                     [] { return std::shared_ptr<ComObject>(std::make_shared<CStatGraphSync>()); }};
    return info;
}

CStatGraphSync::CStatGraphSync() { statGraph().setOwner(this); }

CStatGraphSync::~CStatGraphSync()
{
    // The collection is cleared last because members() reads it, and the snapshot keeps each chart
    // alive until the loop has ended.
    statGraph().setOwner(nullptr);
    // Members that outlive the group go back to their own data and keep
    // no link to it; the collection then lets go of them.
    for (const Member& member : members())
        member.state->setStatGraphSync(nullptr);
    m_members.clear();
}

IStatGraph& CStatGraphSync::groupSettings() { return statGraph(); }

Variant::ObjectRef CStatGraphSync::groupActiveClassedSample() { return statGraph().ActiveClassedSample(); }

// The chart and state pointers are plain ones and stay valid through the object reference stored
// beside them. No null check is needed on the cast, since Add lets in only charts that have a
// member state.
std::vector<CStatGraphSync::Member> CStatGraphSync::members() const
{
    std::vector<Member> out;
    out.reserve(size_t(m_members.count()));
    for (int i = 1; i <= m_members.count(); ++i) {
        Variant::ObjectRef object = m_members.item(i).toObject();
        auto* chart = qobject_cast<IStatGraph*>(object.get());
        out.push_back({std::move(object), chart, chart->memberState()});
    }
    return out;
}

// A group passed as the new chart is ignored too, because its memberState() is null.
void CStatGraphSync::Add(const Variant::ObjectRef& newGraph, const QString& key)
{
    auto* chart = qobject_cast<IStatGraph*>(newGraph.get());
    CStatGraph* state = chart ? chart->memberState() : nullptr;
    if (!state || state->StatGraphSync())
        return;
    // An empty text means no key; a key in use fails here, before anything changed.
    m_members.add(Variant(newGraph), key.isEmpty() ? QString() : key);
    // Linked only after the collection has accepted the chart, so a failing key leaves it free to
    // join another group.
    state->setStatGraphSync(this);
    Synchronize();
}

Variant::ObjectRef CStatGraphSync::Item(const Variant& indexKey)
{
    // The type decides, not the content: the text "2" is looked up as a key, the number 2 as the
    // second position.
    return (indexKey.isString() ? m_members.item(indexKey.toString()) : m_members.item(indexKey.toLong())).toObject();
}

int32_t CStatGraphSync::Count() { return m_members.count(); }

void CStatGraphSync::Remove(const Variant& indexKey)
{
    // Held here: leaving may raise the member's events, and the collection
    // lets go of it below. A position or key not in use fails here.
    const Variant::ObjectRef object = Item(indexKey);
    const int index = indexKey.isString() ? m_members.indexOf(indexKey.toString()) : indexKey.toLong();
    qobject_cast<IStatGraph*>(object.get())->memberState()->setStatGraphSync(nullptr);
    m_members.remove(index);
    Synchronize();
}

Variant CStatGraphSync::NewEnum()
{
    const int n = m_members.count();
    // An empty group gives the bounds 0 To -1, an array without elements.
    vb::VariantArray out(0, n - 1);
    for (int i = 0; i < n; ++i)
        out[i] = m_members.item(i + 1);
    return Variant(std::move(out));
}

void CStatGraphSync::Paint()
{
    for (const Member& member : members())
        member.chart->Paint();
}

// Runs in three steps: pool the ranges, choose a class count and boundaries, then hand out
// boundaries and, with AutoScale on, scales. An empty group passes through as well, with no lower
// or upper value.
void CStatGraphSync::Synchronize()
{
    // The boundaries and scales written below make the members and the
    // group's own classed sample recount, and their recalculation comes
    // back here: that nested run would write the same values again.
    if (m_synchronizing > 0)
        return;
    Reentry guard(m_synchronizing);
    // One snapshot serves all the loops below, so they treat the same charts even if a handler
    // changes the group meanwhile.
    const std::vector<Member> all = members();

    std::optional<double> res, lo, hi;
    std::optional<int32_t> nmax;
    for (const Member& member : all) {
        IStatGraph& c = *member.chart;
        // A chart that hides its specification limits adds neither its limits nor its sample to
        // the pool, yet still receives the results.
        if (!c.ShowSpecLimits().toBool())
            continue;
        for (const Variant& limit : {c.LSpecLimit(), c.USpecLimit()}) {
            if (limit.isNull())
                continue;
            const Variant r = res ? Resolution(limit, Variant(*res)) : Resolution(limit);
            // The resolution is carried from limit to limit; a result that is not a Double clears
            // it, and the next limit starts afresh.
            res = r.type() == vb::VarType::Double ? std::optional<double>(r.toDouble()) : std::nullopt;
            const double value = limit.toDouble();
            if (!lo || *lo > value)
                lo = value;
            if (!hi || *hi < value)
                hi = value;
        }
        auto* sample = qobject_cast<statsample::IOrderedSample*>(c.OrderedSample().get());
        const int32_t n = sample ? sample->Count() : 0;
        if (n > 0) {
            if (!nmax || *nmax < n)
                nmax = n;
            // The order statistics count from 0, so these two are the ends of the sample.
            const double first = sample->OrderStatistic(0), last = sample->OrderStatistic(n - 1);
            if (!lo || *lo > first)
                lo = first;
            if (!hi || *hi < last)
                hi = last;
        }
    }

    // Ten classes stand when no pooled sample has values. Otherwise a nonzero ClassLimit wins,
    // then one class per resolution step, then 10 or 13 by the size of the largest sample. With a
    // range of 1 to 3 and a resolution of 0.5 that gives 4 classes, provided MaxGridClasses allows
    // them. A set nmax implies that lo and hi are set, and the lower bound of 1 covers a range of
    // zero.
    int32_t k = 10;
    if (nmax) {
        const int32_t classLimit = ClassLimit().toLong();
        const int32_t automatic = *nmax <= 100 ? 10 : 13;
        if (classLimit != 0)
            k = classLimit;
        else if (!res || (*hi - *lo) / *res > CStatGraph::MaxGridClasses)
            k = automatic;
        else
            k = std::max<int32_t>(1, vb::CLng((*hi - *lo) / *res));
    }
    const QStringList b = techBoundaries(k, lo, hi);
    // From here on res is the width of the first class, no longer the resolution of the limits;
    // the scale marks below are computed from it. The subtraction is done on the decimal texts,
    // before the conversion to double.
    res = (*DecimalText::parse(b[1]) - *DecimalText::parse(b[0])).toDouble();

    const Variant values = toTextArray(b);
    for (const Member& member : all) {
        if (auto* bounds = qobject_cast<statsample::IBoundaries*>(member.chart->Boundaries().get())) {
            bounds->letValue(Variant::missing(), values);
        } else if (!statGraph().Boundaries()) {
            // A member without classes of its own: the group's own classes
            // hold the common boundaries, which members that show the
            // group's sample read; the others classify at their next
            // recalculation.
            Variant::ObjectRef created = com::createObject(QStringLiteral("HxStatSample.Boundaries"));
            auto* fresh = qobject_cast<statsample::IBoundaries*>(created.get());
            // Throwing here leaves charts earlier in the loop with the new boundaries already
            // written.
            if (!fresh)
                throw com::ComError(com::hr::E_NOINTERFACE, QStringLiteral("CStatGraphSync - The statistics sample library is not usable"));
            fresh->letValue(Variant::missing(), values);
            statGraph().adoptBoundaries(created);
        }
    }
    if (statGraph().Boundaries())
        statGraph().switchClassifyingOn();
    // Without automatic scaling the boundaries are shared all the same, but the scales of the
    // group and its charts are left alone.
    if (!AutoScale().toBool())
        return;
    // Set on the group first and read back, so the members get the scales as the group reports
    // them.
    letScales(toTextArray(techScaleMarks(ScaleMarks().toLong(), *res, lo, hi)));
    const Variant scales = Scales();
    for (const Member& member : all)
        member.chart->letScales(scales);
}

}  // namespace zarp::statgraph
