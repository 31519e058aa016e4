/*
 * Files records under one root, then by operation and characteristic, and answers the history
 * grid's group filter from the same nodes. Tags carry the identity, one kind letter and then the
 * number, so lookups cut the letter and don't depend on captions. m_root is set by the first add
 * and stays; until then lookups find nothing. filterOf turns a clicked node's tag back into a
 * filter.
 */
#include "maskctl/defects/CharacteristicTree.h"

#include "common/csvSep.h"
#include "maskctl/defects/SortedNodes.h"

namespace zarp::mask::defects {

using foundation::TreeNode;

void CharacteristicTree::add(const QString& record, const QString& operationCaption)
{
    common::csvSep items;
    items.setQuellstring(record);
    const QString operation = items.varis(0), number = items.varis(1);
    // The test plan's name comes with the first characteristic only.
    if (!m_root) {
        m_root = m_nodes.Add(QString(), items.varis(3));
        m_root->setTag(QStringLiteral("P"));
        m_root->setExpanded(true);
    }
    // The node is looked up before it is made, so the records "10^1" and "10^2" share the node
    // tagged "F10". A characteristic sent twice, by contrast, gets two nodes.
    TreeNode* op = operationNode(operation);
    if (!op) {
        op = addSortedChild(m_nodes, m_root, operationCaption + u' ' + operation);
        op->setTag(u'F' + operation);
    }
    TreeNode* merk = addSortedChild(m_nodes, op, number + u' ' + items.varis(2));
    merk->setTag(u'M' + number);
    merk->setExpanded(true);
}

TreeNode* CharacteristicTree::operationNode(const QString& operation) const
{
    if (!m_root)
        return nullptr;
    for (TreeNode* child : m_root->childList())
        if (child->Tag().mid(1) == operation)
            return child;
    return nullptr;
}

bool CharacteristicTree::inOperation(const QString& operation, const QString& merkNr) const
{
    const TreeNode* op = operationNode(operation);
    if (!op)
        return false;
    for (const TreeNode* merk : op->childList())
        if (merk->Tag().mid(1) == merkNr)
            return true;
    return false;
}

CharacteristicTree::Filter CharacteristicTree::filterOf(const TreeNode* node)
{
    Filter f;
    const QString tag = node ? node->Tag() : QString();
    if (!node || tag == QLatin1String("P"))
        return f;
    f.number = tag.mid(1);
    if (tag.startsWith(u'F')) {
        f.kind = Filter::Kind::Operation;
        f.gruppe = f.number;
    } else {
        f.kind = Filter::Kind::Characteristic;
        f.merk = f.number;
    }
    return f;
}

}  // namespace zarp::mask::defects
