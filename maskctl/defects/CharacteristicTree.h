#pragma once

#include "reportlib/foundation/TreeNodes.h"

#include <QString>

namespace zarp::mask::defects {

/// The characteristic tree (the test plan) beside the history grid,
/// headless: a root named by the first characteristic, one node per
/// operation ("F" and its number) and under it one node per characteristic
/// ("M" and its number). Nodes are only ever added.
class CharacteristicTree {
public:
    /// Adds a characteristic "operation^number^text^test plan"; missing
    /// items read as empty. operationCaption names an operation node
    /// before its number.
    void add(const QString& record, const QString& operationCaption);

    /// Whether the operation holds a characteristic of this number: the
    /// group filter of the history grid.
    bool inOperation(const QString& operation, const QString& merkNr) const;

    /// What a click on a node asks of the history grid: the filters and
    /// the label that names them.
    struct Filter {
        QString gruppe;  ///< operation number, empty: any
        QString merk;    ///< characteristic number, empty: any
        enum class Kind { WholeOrder, Operation, Characteristic } kind = Kind::WholeOrder;
        QString number;  ///< the operation or characteristic number named by the label
    };
    /// The filter of a node; none (or the root) shows every record.
    static Filter filterOf(const foundation::TreeNode* node);

    foundation::TreeNodes& nodes() { return m_nodes; }
    const foundation::TreeNodes& nodes() const { return m_nodes; }

private:
    foundation::TreeNode* operationNode(const QString& operation) const;

    foundation::TreeNodes m_nodes;
    foundation::TreeNode* m_root = nullptr;
};

}  // namespace zarp::mask::defects
