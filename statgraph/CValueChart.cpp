#include "statgraph/CValueChart.h"

#include "platform/vb/Conversions.h"
#include "statgraph/CValueChartPicture.h"
#include "statgraph/StatGraphIds.h"
#include "statgraph/StatGraphMembers.h"

#include <optional>

namespace zarp::statgraph {

using com::CallArgs;
using com::ComObject;
using com::MemberKind;
using vb::Variant;
using vb::VarType;

namespace {
CValueChart& self(ComObject& o) { return static_cast<CValueChart&>(o); }

using Accessor = Variant (*)(ComObject&, CallArgs&);

void appendGetLet(std::vector<com::Member>& out, const char* name, com::DispId id, int& slot, VarType type, Accessor get, Accessor let,
                  bool byRef = false)
{
    out.push_back({QString::fromLatin1(name), MemberKind::PropertyGet, id, slot++, {}, type, get});
    out.push_back({QString::fromLatin1(name), MemberKind::PropertyLet, id, slot++, {{QStringLiteral("newVal"), type, false, byRef}}, VarType::Empty, let});
}

#define ZARP_LONG_PROPERTY(Name)                                                                                                        \
    [](ComObject& o, CallArgs&) { return Variant(self(o).Name()); }, [](ComObject& o, CallArgs& a) {                                   \
        self(o).let##Name(a[0].toLong());                                                                                               \
        return Variant();                                                                                                               \
    }

const com::MemberTable& table()
{
    static const com::MemberTable t = [] {
        std::vector<com::Member> m;
        int slot = 7;  // after the entries of the dispatch interface itself
        com::DispId id = 1;
        appendGetLet(m, "DisplayStart", id++, slot, VarType::Long, ZARP_LONG_PROPERTY(DisplayStart));
        appendGetLet(m, "Columns", id++, slot, VarType::Long, ZARP_LONG_PROPERTY(Columns));
        appendGetLet(m, "DisplayLength", id++, slot, VarType::Long, ZARP_LONG_PROPERTY(DisplayLength));
        appendGetLet(m, "MeanLine", id++, slot, VarType::Variant, [](ComObject& o, CallArgs&) { return self(o).MeanLine(); },
                     [](ComObject& o, CallArgs& a) {
                         self(o).letMeanLine(a[0]);
                         return Variant();
                     });
        for (StatGraphMember f : {StatGraphMember::Paint, StatGraphMember::Boundaries, StatGraphMember::hdc, StatGraphMember::Fontname,
                                  StatGraphMember::Height, StatGraphMember::Left, StatGraphMember::LSpecLimit, StatGraphMember::OrderedSample,
                                  StatGraphMember::Top, StatGraphMember::USpecLimit, StatGraphMember::Width, StatGraphMember::ClassLimit,
                                  StatGraphMember::ShowSpecLimits, StatGraphMember::Scales, StatGraphMember::ScaleMarks, StatGraphMember::AutoScale})
            appendStatGraphMember(m, f, id++, slot);
        appendGetLet(m, "DisplayList", id++, slot, VarType::Variant, [](ComObject& o, CallArgs&) { return self(o).DisplayList(); },
                     [](ComObject& o, CallArgs& a) {
                         self(o).letDisplayList(a[0]);
                         return Variant();
                     });
        appendGetLet(
            m, "fontBold", id++, slot, VarType::Boolean, [](ComObject& o, CallArgs&) { return Variant(self(o).fontBold); },
            [](ComObject& o, CallArgs& a) {
                self(o).fontBold = a[0].toBool();
                return Variant();
            },
            true);
        appendGetLet(
            m, "FontSize", id++, slot, VarType::Long, [](ComObject& o, CallArgs&) { return Variant(self(o).FontSize); },
            [](ComObject& o, CallArgs& a) {
                self(o).FontSize = a[0].toLong();
                return Variant();
            },
            true);
        appendGetLet(
            m, "GrafWidth", id++, slot, VarType::Integer, [](ComObject& o, CallArgs&) { return Variant(self(o).GrafWidth); },
            [](ComObject& o, CallArgs& a) {
                self(o).GrafWidth = a[0].toInteger();
                return Variant();
            },
            true);
        return com::MemberTable(std::move(m), statGraphEvents([](ComObject& o, com::Args&) { emit self(o).ClassedSampleChanged(); },
                                                              [](ComObject& o, com::Args&) { emit self(o).ScalesChanged(); }));
    }();
    return t;
}
#undef ZARP_LONG_PROPERTY
}  // namespace

const com::ClassInfo& CValueChart::staticClassInfo()
{
    static const com::ClassInfo info{QStringLiteral("CValueChart"),
                                     QStringLiteral("HxStatGraph.CValueChart.1"),
                                     QStringLiteral("HxStatGraph.CValueChart"),
                                     QStringLiteral("CValueChart"),
                                     ids::CLSID_CValueChart,
                                     ids::IID__CValueChart,
                                     ids::DIID___CValueChart,
                                     &table(),
                                     [] { return std::shared_ptr<ComObject>(std::make_shared<CValueChart>()); }};
    return info;
}

bool CValueChart::supportsErrorInfo(const QUuid& iid) const
{
    return iid == ids::IID_CValueChart___v0 || iid == ids::IID_CValueChart___v1 || StatGraphForwarder::supportsErrorInfo(iid);
}

CValueChart::CValueChart() : m_picture(std::make_unique<CValueChartPicture>()) {}

CValueChart::~CValueChart() = default;

void CValueChart::Paint() { m_picture->PaintChart(*this); }

void CValueChart::letMeanLine(const Variant& v)
{
    if (v.isNull() || v.isEmpty()) {
        m_meanLine = v;
        return;
    }
    if (v.isArray() || v.isObject() || !vb::IsNumeric(v))
        return;
    try {
        m_meanLine = Variant(v.toDouble());
    } catch (const vb::VbError&) {
    }
}

Variant CValueChart::DisplayList() const
{
    if (m_gaps.empty())
        return {};
    const int n = int(m_gaps.size());
    vb::VariantArray a({{0, 1}, {0, n - 1}});
    for (int k = 0; k < n; ++k) {
        a.at({0, k}) = Variant(m_gaps[size_t(k)].position);
        a.at({1, k}) = Variant(m_gaps[size_t(k)].mark);
    }
    return Variant(std::move(a));
}

namespace {
// An element of the gap list as a Long; Empty counts as 0, a value that is
// not numeric makes the entry invalid, one beyond the Long range fails.
std::optional<int32_t> longElement(const Variant& e)
{
    if (e.isEmpty())
        return 0;
    if (e.isArray() || e.isObject() || e.isNull() || !vb::IsNumeric(e))
        return std::nullopt;
    return e.toLong();
}
}  // namespace

void CValueChart::letDisplayList(const Variant& v)
{
    if (v.isEmpty()) {
        m_gaps.clear();
        return;
    }
    if (!v.isArray())
        return;
    std::vector<Gap> entries;
    try {
        const vb::VariantArray& a = v.array();
        if (a.dimensions() != 2 || a.lbound(1) > 0 || a.ubound(1) < 1)
            return;
        for (int k = a.lbound(2); k <= a.ubound(2); ++k) {
            const auto position = longElement(a.at({0, k}));
            const auto mark = longElement(a.at({1, k}));
            if (position && mark && *position > 0 && (*mark == 0 || *mark == 1))
                entries.push_back({*position, *mark});
        }
    } catch (const vb::VbError&) {
        return;  // the list held before stays
    }
    if (entries.empty())
        return;
    // Stable exchange sort by position.
    for (size_t last = entries.size() - 1; last > 0; --last)
        for (size_t i = 0; i < last; ++i)
            if (entries[i].position > entries[i + 1].position)
                std::swap(entries[i], entries[i + 1]);
    // Equal positions merge; the mark of the last of them wins.
    std::vector<Gap> kept;
    for (const Gap& g : entries) {
        if (kept.empty() || g.position > kept.back().position)
            kept.push_back(g);
        else
            kept.back().mark = g.mark;
    }
    m_gaps = std::move(kept);
}

}  // namespace zarp::statgraph
