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
Variant::ObjectRef objectArgument(const Variant& v) { return v.isObject() ? v.toObject() : nullptr; }

const com::MemberTable& table()
{
    static const com::MemberTable t = [] {
        const com::Rows<> rows(com::byVal("newVal"));
        using com::byRef;
        using com::optional;
        return com::MemberTable::fromRows(
            {
                rows.method(
                    "Add", 1, VarType::Empty,
                    [](CStatGraphSync& group, CallArgs& a) {
                        const QString key = a.isMissing(1) ? QString() : a[1].toString();
                        group.Add(objectArgument(a[0]), key);
                    },
                    byRef("NewGraph"), optional(byRef("sKey"))),
                rows.property<&CStatGraphSync::Item>("Item", com::DispIdValue, byRef("vntIndexKey")),
                rows.property<&CStatGraphSync::Count>("Count", 2),
                rows.method<&CStatGraphSync::Remove>("Remove", 3, byRef("vntIndexKey")),
                rows.property<&CStatGraphSync::NewEnum>("NewEnum", 4),
                statGraphRow(StatGraphMember::Paint, 5),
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
            statGraphEvents<CStatGraphSync>());
    }();
    return t;
}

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
    statGraph().setOwner(nullptr);
    // Members that outlive the group go back to their own data and keep
    // no link to it.
    for (const Live& member : liveMembers())
        member.state->setStatGraphSync(nullptr);
    m_entries.clear();
}

IStatGraph& CStatGraphSync::groupSettings() { return statGraph(); }

Variant::ObjectRef CStatGraphSync::groupActiveClassedSample() { return statGraph().ActiveClassedSample(); }

std::vector<CStatGraphSync::Live> CStatGraphSync::liveMembers()
{
    std::vector<Live> live;
    for (int i = 1; i <= m_members.count();) {
        const int32_t id = m_members.item(i).toLong();
        const Entry& e = m_entries.at(id);
        if (auto object = e.object.lock()) {
            live.push_back({std::move(object), e.chart, e.state});
            ++i;
        } else {
            m_members.remove(i);
            m_entries.erase(id);
        }
    }
    return live;
}

int32_t CStatGraphSync::entryId(const Variant& indexKey) const
{
    if (indexKey.isString())
        return m_members.item(indexKey.toString()).toLong();
    return m_members.item(indexKey.toLong()).toLong();
}

void CStatGraphSync::Add(const Variant::ObjectRef& newGraph, const QString& key)
{
    auto* chart = qobject_cast<IStatGraph*>(newGraph.get());
    CStatGraph* state = chart ? chart->memberState() : nullptr;
    if (!state || state->StatGraphSync())
        return;
    liveMembers();
    const int32_t id = m_nextId++;
    // An empty text means no key; a key in use fails here, before anything changed.
    m_members.add(Variant(id), key.isEmpty() ? QString() : key);
    m_entries[id] = Entry{newGraph, chart, state};
    state->setStatGraphSync(this);
    Synchronize();
}

Variant::ObjectRef CStatGraphSync::Item(const Variant& indexKey)
{
    liveMembers();
    return m_entries.at(entryId(indexKey)).object.lock();
}

int32_t CStatGraphSync::Count() { return int32_t(liveMembers().size()); }

void CStatGraphSync::Remove(const Variant& indexKey)
{
    liveMembers();
    const int32_t id = entryId(indexKey);
    const Entry e = m_entries.at(id);
    if (auto object = e.object.lock())
        e.state->setStatGraphSync(nullptr);
    for (int i = 1; i <= m_members.count(); ++i) {
        if (m_members.item(i).toLong() == id) {
            m_members.remove(i);
            break;
        }
    }
    m_entries.erase(id);
    Synchronize();
}

Variant CStatGraphSync::NewEnum()
{
    const std::vector<Live> live = liveMembers();
    vb::VariantArray out(0, int(live.size()) - 1);
    for (size_t i = 0; i < live.size(); ++i)
        out[int(i)] = Variant(live[i].object);
    return Variant(std::move(out));
}

void CStatGraphSync::Paint()
{
    for (const Live& member : liveMembers())
        member.chart->Paint();
}

void CStatGraphSync::Synchronize()
{
    // The boundaries and scales written below make the members and the
    // group's own classed sample recount, and their recalculation comes
    // back here: that nested run would write the same values again.
    if (m_synchronizing > 0)
        return;
    Reentry guard(m_synchronizing);
    const std::vector<Live> members = liveMembers();

    std::optional<double> res, lo, hi;
    std::optional<int32_t> nmax;
    for (const Live& member : members) {
        IStatGraph& c = *member.chart;
        if (!c.ShowSpecLimits().toBool())
            continue;
        for (const Variant& limit : {c.LSpecLimit(), c.USpecLimit()}) {
            if (limit.isNull())
                continue;
            const Variant r = res ? Resolution(limit, Variant(*res)) : Resolution(limit);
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
            const double first = sample->OrderStatistic(0), last = sample->OrderStatistic(n - 1);
            if (!lo || *lo > first)
                lo = first;
            if (!hi || *hi < last)
                hi = last;
        }
    }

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
    res = (*DecimalText::parse(b[1]) - *DecimalText::parse(b[0])).toDouble();

    const Variant values = toTextArray(b);
    for (const Live& member : members) {
        if (auto* bounds = qobject_cast<statsample::IBoundaries*>(member.chart->Boundaries().get())) {
            bounds->letValue(Variant::missing(), values);
        } else if (!statGraph().Boundaries()) {
            // A member without classes of its own: the group's own classes
            // hold the common boundaries, which members that show the
            // group's sample read; the others classify at their next
            // recalculation.
            Variant::ObjectRef created = com::createObject(QStringLiteral("HxStatSample.Boundaries"));
            auto* fresh = qobject_cast<statsample::IBoundaries*>(created.get());
            if (!fresh)
                throw com::ComError(com::hr::E_NOINTERFACE, QStringLiteral("CStatGraphSync - The statistics sample library is not usable"));
            fresh->letValue(Variant::missing(), values);
            statGraph().adoptBoundaries(created);
        }
    }
    if (statGraph().Boundaries())
        statGraph().switchClassifyingOn();
    if (!AutoScale().toBool())
        return;
    letScales(toTextArray(techScaleMarks(ScaleMarks().toLong(), *res, lo, hi)));
    const Variant scales = Scales();
    for (const Live& member : members)
        member.chart->letScales(scales);
}

}  // namespace zarp::statgraph
