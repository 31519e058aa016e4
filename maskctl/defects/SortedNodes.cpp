/*
 * Inserts a new child before the first sibling whose text sorts after it in the locale's order, or
 * at the end; this relies on the siblings being in order already.
 */
#include "maskctl/defects/SortedNodes.h"

namespace zarp::mask::defects {

using foundation::TreeNode;
using foundation::TreeRelationship;

TreeNode* addSortedChild(foundation::TreeNodes& nodes, TreeNode* parent, const QString& text)
{
    // Texts compare as texts: "Operation 10" comes before "Operation 5".
    for (TreeNode* child : parent->childList())
        if (QString::localeAwareCompare(child->Text(), text) > 0)
            return nodes.Add(child, TreeRelationship::Previous, QString(), text);
    return nodes.Add(parent, TreeRelationship::Child, QString(), text);
}

}  // namespace zarp::mask::defects
