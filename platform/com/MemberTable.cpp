/*
 * Turns the member list of one interface into two indexes, so that a late-bound call can go from a
 * name in any case to a dispatch id, and from that id and the kinds asked for to one entry. Both
 * public constructors end in the vector one, which fills the indexes; the lookups only read them.
 * The id index holds positions in m_members, so that list must keep its order once built.
 */
#include "platform/com/MemberTable.h"

#include <utility>

namespace zarp::com {

size_t CaseInsensitiveHash::operator()(QStringView s) const noexcept
{
    // FNV-1a over the case-folded UTF-16 units.
    size_t h = 14695981039346656037ull;
    for (QChar c : s) {
        // ASCII is folded by hand, so 'A' (65) hashes as 97. Names that CaseInsensitiveEqual calls
        // equal must hash alike, or m_byName would miss them.
        const char16_t u = c.unicode() < 128 ? char16_t(c.unicode() >= 'A' && c.unicode() <= 'Z' ? c.unicode() + 32 : c.unicode())
                                              : c.toCaseFolded().unicode();
        h = (h ^ u) * 1099511628211ull;
    }
    return h;
}

namespace {
int kindSlot(MemberKind k)
{
    switch (k) {
    case MemberKind::Method: return 0;
    case MemberKind::PropertyGet: return 1;
    case MemberKind::PropertyLet: return 2;
    case MemberKind::PropertySet: return 3;
    }
    return -1;
}
}  // namespace

MemberTable::MemberTable(std::initializer_list<Member> members, std::initializer_list<EventInfo> events)
    : MemberTable(std::vector<Member>(members), std::vector<EventInfo>(events))
{
}

MemberTable::MemberTable(std::vector<Member> members, std::vector<EventInfo> events) : m_members(std::move(members)), m_events(std::move(events))
{
    for (int i = 0; i < int(m_members.size()); ++i) {
        const Member& m = m_members[size_t(i)];
        // emplace keeps the first id given for a name, so a property's get and let share one name
        // entry.
        m_byName.emplace(m.name, m.dispId);
        const int slot = kindSlot(m.kind);
        Q_ASSERT(slot >= 0 && m.invoke);
        m_byId[m.dispId].index[slot] = i;
    }
}

MemberTable MemberTable::fromRows(const RowList& rows, std::vector<EventInfo> events)
{
    constexpr int firstSlot = 7;  // QueryInterface .. Invoke come first
    std::vector<Member> members;
    for (const MemberRow& row : rows)
        for (const Member& m : row.entries) {
            members.push_back(m);
            // The new entry is already counted in size(), hence the - 1: the first gets 7 + 1 - 1
            // = 7.
            members.back().slot = firstSlot + int(members.size()) - 1;
        }
    return MemberTable(std::move(members), std::move(events));
}

DispId MemberTable::dispIdOf(QStringView name) const
{
    // Heterogeneous lookup: no folded or converted copy of the name.
    const auto it = m_byName.find(name);
    return it == m_byName.end() ? DispIdUnknown : it->second;
}

const Member* MemberTable::find(DispId id, MemberKind kinds) const
{
    const auto it = m_byId.find(id);
    if (it == m_byId.end())
        return nullptr;
    for (int k = 0; k < 4; ++k) {
        // Bit k of the flags belongs to index k, so kinds 3 tries Method, then PropertyGet.
        if ((uint8_t(kinds) & (1u << k)) && it->second.index[k] >= 0)
            return &m_members[size_t(it->second.index[k])];
    }
    return nullptr;
}

const EventInfo* MemberTable::event(DispId id) const
{
    for (const EventInfo& e : m_events)
        if (e.dispId == id)
            return &e;
    return nullptr;
}

}  // namespace zarp::com
