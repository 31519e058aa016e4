#pragma once

#include "reportlib/foundation/TreeNodes.h"

#include <QString>

namespace zarp::mask::defects {

/// Adds a child that keeps its parent's children in the order of their
/// texts, as the trees of the defect history show them. A text equal to
/// one already there goes after it, so equal nodes stay in the order added.
foundation::TreeNode* addSortedChild(foundation::TreeNodes& nodes, foundation::TreeNode* parent, const QString& text);

}  // namespace zarp::mask::defects
