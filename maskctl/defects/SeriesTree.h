#pragma once

#include "common/csvSep.h"
#include "reportlib/foundation/TreeNodes.h"

#include <QString>

#include <QColor>

#include <array>
#include <functional>
#include <cstdint>
#include <vector>

namespace zarp::mask::defects {

class HistoryRecords;

/// The series tree of the defect history, headless: the symbol list of
/// each area, the links between areas and one node per record under its
/// area's header. The records live in the control's record store; this
/// object keeps each record's area and own node beside it.
class SeriesTree {
public:
    static constexpr int kAreas = 11;          ///< areas 0..10
    static constexpr int kMaxLinks = 11;       ///< links 0..10
    static constexpr int kMaxTreeRecords = 3000;
    /// Links that match widely nest copies in every order of the records:
    /// each record gets at most this many copies below its node, nearest
    /// levels first, and the tree no more than about kMaxNodes nodes. A
    /// record's direct links are shown whatever the budgets; a branch they
    /// stop gets a node saying that more links are not shown.
    static constexpr int kMaxCopiesPerRecord = 1000;
    static constexpr int kMaxNodes = 100000;
    /// Node colours: blue for inspections and checked characteristics, red for error characteristics.
    static QColor areaColor(int area);

    explicit SeriesTree(HistoryRecords& store) : m_store(store) {}

    void setSymbols(int16_t area, const QString& list);
    /// Position of a symbol in an area's list (exact case), -1 when missing.
    int symIndex(int area, const QString& sym) const;
    int symbolCount(int area) const;
    QString symbol(int area, int pos) const;

    /// Declares a link from one area to another; keys "src=dst" or "$merknull", "^" after each.
    void addLink(int16_t from, int16_t to, const QString& keys);

    /// Stores a record of an area and makes its node; header names are read
    /// through headerText(area). Nothing is stored once the store holds 3000.
    void addRecord(const QString& record, const QString& kopf, int16_t area, bool makeNode, const std::function<QString(int)>& headerText);

    /// Nests copies of the matching records under every record's own node.
    /// The copies of an earlier run are removed first, so running it twice
    /// gives the same tree; a record already on the path is not nested
    /// again, so links forming a cycle give finite trees. cutText names the
    /// node put where a budget stops a branch (it has no tag).
    void expandLinks(const QString& cutText);

    /// Forgets every node and every record (the host sends the series again).
    void clear();

    foundation::TreeNodes& nodes() { return m_nodes; }
    const foundation::TreeNodes& nodes() const { return m_nodes; }
    /// Area of a stored record, -1 for a record the tree did not store.
    int area(int record) const;
    /// Area told by a node tag's first character ("X" 0, "A".."F" 1..6, otherwise 0).
    static int16_t areaOfTag(const QString& tag);
    /// The top node, shared by the area view and the task view; none before the first.
    foundation::TreeNode* root() const { return m_root; }
    void setRoot(foundation::TreeNode* root) { m_root = root; }

private:
    struct Link {
        int16_t from = 0, to = 0;
        std::vector<std::pair<int, int>> pairs;
        int merkNull = -1;  ///< position of "merknummer" in the target list, -1: no test
    };
    bool matches(int source, int target, const Link& link) const;
    /// Calls add(target) for each record linked from record that has a
    /// node of its own and is not on path; add returns false to stop.
    void forEachLinked(int record, const std::vector<int>& path, const std::function<bool(int)>& add) const;
    void expand(int record, foundation::TreeNode* own, const QString& cutText);
    foundation::TreeNode* ownNode(int record) const;

    HistoryRecords& m_store;
    foundation::TreeNodes m_nodes;
    std::array<common::csvSep, kAreas> m_symbols;
    std::vector<Link> m_links;
    std::vector<int16_t> m_area;                  ///< per store slot
    std::vector<foundation::TreeNode*> m_ownNode;  ///< per store slot
    foundation::TreeNode* m_root = nullptr;
    std::array<foundation::TreeNode*, kAreas> m_header{};
    std::vector<foundation::TreeNode*> m_copies;  ///< copies nested directly under own nodes
};

}  // namespace zarp::mask::defects
