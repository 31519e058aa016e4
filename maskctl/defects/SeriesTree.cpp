/*
 * Builds a tree of records grouped by area and nests copies of linked records under them. A
 * record's slot in the store is also its index in m_area and m_ownNode, and the tags of record
 * nodes carry that slot. Symbol lists turn field names into positions, so setSymbols must have run
 * for both areas before addLink names them. The first area 0 record that asks for a node makes the
 * root and the headers under which later records hang. expandLinks then works on whatever records
 * and links are present.
 */
#include "maskctl/defects/SeriesTree.h"

#include "maskctl/defects/HistoryRecords.h"
#include "maskctl/defects/SortedNodes.h"
#include "platform/vb/Conversions.h"

#include <QColor>

#include <algorithm>
#include <deque>

namespace zarp::mask::defects {

using foundation::TreeNode;
using foundation::TreeRelationship;

// An invalid colour means the area has none of its own; callers test isValid() and otherwise leave
// the node as it is.
QColor SeriesTree::areaColor(int area)
{
    if (area == 2 || area == 3)
        return QColor(0, 0, 255);
    if (area == 4)
        return QColor(255, 0, 0);
    return QColor();
}

void SeriesTree::setSymbols(int16_t area, const QString& list)
{
    if (area < 0 || area >= kAreas)
        return;
    m_symbols[size_t(area)].setQuellstring(list + u'^');
}

int SeriesTree::symIndex(int area, const QString& sym) const
{
    if (area < 0 || area >= kAreas)
        return -1;
    const common::csvSep& list = m_symbols[size_t(area)];
    for (int16_t i = 0; i < list.Count(); ++i)
        if (list.varis(i) == sym)
            return i;
    return -1;
}

int SeriesTree::symbolCount(int area) const { return area < 0 || area >= kAreas ? 0 : m_symbols[size_t(area)].Count(); }

QString SeriesTree::symbol(int area, int pos) const { return area < 0 || area >= kAreas ? QString() : m_symbols[size_t(area)].varis(int16_t(pos)); }

// The link keeps positions, not names, so a later setSymbols does not change links already added.
void SeriesTree::addLink(int16_t from, int16_t to, const QString& keys)
{
    // Links past the eleventh are counted by the host but not kept.
    if (int(m_links.size()) >= kMaxLinks)
        return;
    Link link;
    link.from = from;
    link.to = to;
    common::csvSep items;
    items.setQuellstring(keys);
    for (int16_t i = 0; i < items.Count(); ++i) {
        const QString key = items.varis(i);
        if (key == QLatin1String("$merknull")) {
            link.merkNull = symIndex(to, QStringLiteral("merknummer"));
            continue;
        }
        const int eq = key.indexOf(u'=');
        // "NR=ID=X" gives src "NR" and dst "ID"; what follows a second "=" is dropped.
        const QString src = eq < 0 ? key : key.left(eq);
        const QString dst = eq < 0 ? QString() : key.mid(eq + 1).section(u'=', 0, 0);
        const int p = symIndex(from, src), q = symIndex(to, dst);
        // A key naming a symbol its area lacks is left out; the others still count.
        if (p >= 0 && q >= 0)
            link.pairs.emplace_back(p, q);
    }
    m_links.push_back(std::move(link));
}

void SeriesTree::addRecord(const QString& record, const QString& kopf, int16_t area, bool makeNode, const std::function<QString(int)>& headerText)
{
    if (m_store.count() >= kMaxTreeRecords)
        return;
    const int slot = m_store.count();
    m_store.add(record);
    // Records that reached the store by another way have no entry here yet, and padding keeps
    // index and slot equal. With 3 entries and slot 5, entries 3 and 4 become -1 and the new
    // record lands at 5.
    m_area.resize(size_t(slot), -1);
    m_ownNode.resize(size_t(slot), nullptr);
    m_area.push_back(area >= 0 && area < kAreas ? area : -1);
    m_ownNode.push_back(nullptr);
    if (!makeNode)
        return;
    // Headers exist for areas 1 to 6, and only once the root is made. A record that comes earlier,
    // or belongs to areas 7 to 10, is stored without a node, so expandLinks neither expands nor
    // copies it.
    if (area >= 1 && area < kAreas && m_header[size_t(area)]) {
        TreeNode* node = addSortedChild(m_nodes, m_header[size_t(area)], kopf);
        // Area 3 in slot 12 gives "C12"; areaOfTag turns the letter back into 3.
        node->setTag(QChar(64 + area) + QString::number(slot));
        if (area == 1 && kopf.contains(QLatin1String("=>")))
            node->setBold(true);
        if (const QColor c = areaColor(area); c.isValid())
            node->setForeColor(c);
        m_ownNode.back() = node;
    } else if (area == 0 && !m_root) {
        m_root = m_nodes.Add(QString(), HistoryRecords::valueAt(record, 1));
        m_root->setTag(u'X' + QString::number(slot));
        m_ownNode.back() = m_root;
        for (int k = 1; k <= 6; ++k) {
            TreeNode* header = addSortedChild(m_nodes, m_root, headerText(k));
            header->setTag(QStringLiteral("Y ") + QString::number(k));
            if (const QColor c = areaColor(k); c.isValid())
                header->setForeColor(c);
            m_header[size_t(k)] = header;
        }
        m_root->setExpanded(true);
    }
}

int SeriesTree::area(int record) const { return record >= 0 && record < int(m_area.size()) ? m_area[size_t(record)] : -1; }

TreeNode* SeriesTree::ownNode(int record) const { return record >= 0 && record < int(m_ownNode.size()) ? m_ownNode[size_t(record)] : nullptr; }

int16_t SeriesTree::areaOfTag(const QString& tag)
{
    const QChar c = tag.isEmpty() ? QChar() : tag.front();
    if (c >= u'A' && c <= u'F')
        return int16_t(c.unicode() - u'A' + 1);
    return 0;
}

bool SeriesTree::matches(int source, int target, const Link& link) const
{
    const QString src = m_store.record(source), dst = m_store.record(target);
    // Val reads a text without a leading number as 0, so an empty field passes while "12" rules
    // the target out.
    if (link.merkNull >= 0 && vb::Val(HistoryRecords::valueAt(dst, link.merkNull)) != 0)
        return false;
    // Values must be the same text: "07" does not match "7". A link without pairs accepts each
    // target that passed the test above.
    return std::all_of(link.pairs.begin(), link.pairs.end(),
                       [&](const auto& pq) { return HistoryRecords::valueAt(src, pq.first) == HistoryRecords::valueAt(dst, pq.second); });
}

void SeriesTree::forEachLinked(int record, const std::vector<int>& path, const std::function<bool(int)>& add) const
{
    const int sourceArea = area(record);
    for (const Link& link : m_links) {
        if (link.from != sourceArea)
            continue;
        for (int b = 0; b < int(m_area.size()); ++b) {
            if (m_area[size_t(b)] != link.to || !matches(record, b, link))
                continue;
            // A record without a node of its own has no text to copy; one
            // already on the path would repeat the path without end.
            if (!ownNode(b) || std::find(path.begin(), path.end(), b) != path.end())
                continue;
            if (!add(b))
                return;
        }
    }
}

// Each queue entry carries its own path from the record, so a record may appear on several
// branches but not twice along one. If 3 and 7 link to each other, 7 is copied under 3 and 3 is
// not nested again below it.
void SeriesTree::expand(int record, TreeNode* own, const QString& cutText)
{
    // Level by level, so that a budget cut leaves the nearest links shown.
    struct Pending {
        int record;
        TreeNode* node;
        std::vector<int> path;
    };
    std::deque<Pending> pending{{record, own, {record}}};
    int copies = 0;
    const auto cut = [&](TreeNode* node) { m_nodes.Add(node, TreeRelationship::Child, QString(), cutText)->setForeColor(QColor(128, 128, 128)); };
    while (!pending.empty()) {
        // Moved out before pop_front, because p is still read while the callback appends to the
        // queue.
        Pending p = std::move(pending.front());
        pending.pop_front();
        // The record's own links are always shown; the budgets stop the
        // levels below them.
        const bool direct = p.node == own;
        bool stopped = false;
        forEachLinked(p.record, p.path, [&](int b) {
            // Direct copies count towards the budget without being stopped by it: after 1200 of
            // them, the first link on the next level ends the expansion.
            if (!direct && (copies >= kMaxCopiesPerRecord || m_nodes.Count() >= kMaxNodes)) {
                stopped = true;
                return false;
            }
            TreeNode* target = ownNode(b);
            TreeNode* copy = m_nodes.Add(p.node, TreeRelationship::Child, QString(), target->Text());
            ++copies;
            // With the own node's tag, the copy leads to the same record slot.
            copy->setTag(target->Tag());
            if (const QColor c = areaColor(area(b)); c.isValid())
                copy->setForeColor(c);
            // Only the topmost copies are remembered, so their removal in expandLinks has to take
            // everything nested below with them.
            if (direct)
                m_copies.push_back(copy);
            std::vector<int> path = p.path;
            path.push_back(b);
            pending.push_back({b, copy, std::move(path)});
            return true;
        });
        if (!stopped)
            continue;
        // Said where it stopped, and on every branch still waiting that has
        // links of its own.
        cut(p.node);
        for (const Pending& q : pending) {
            bool more = false;
            // One link is enough to show that the branch is incomplete, so the search stops at the
            // first.
            forEachLinked(q.record, q.path, [&](int) {
                more = true;
                return false;
            });
            if (more)
                cut(q.node);
        }
        return;
    }
}

void SeriesTree::expandLinks(const QString& cutText)
{
    for (TreeNode* copy : m_copies)
        m_nodes.Remove(copy);
    m_copies.clear();
    for (int i = 0; i < int(m_ownNode.size()); ++i) {
        if (TreeNode* own = m_ownNode[size_t(i)])
            expand(i, own, cutText);
    }
}

// Pointers into m_nodes are dropped along with the nodes, and the store is emptied together with
// the per-slot lists so that both count from the same start. Symbol lists and links stay.
void SeriesTree::clear()
{
    m_nodes.Clear();
    m_root = nullptr;
    m_header.fill(nullptr);
    m_copies.clear();
    m_area.clear();
    m_ownNode.clear();
    m_store.clear();
}

}  // namespace zarp::mask::defects
