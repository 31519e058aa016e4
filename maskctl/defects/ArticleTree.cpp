/*
 * Builds a one-root tree from article lines, finding each parent by the number in its tag and not
 * by its text. A parent's line has to come before those of its children, since addLine searches
 * only nodes already in the tree, and articleMode has to stay the same between two roots, because
 * it decides whether a tag's first letter is cut before comparing.
 */
#include "maskctl/defects/ArticleTree.h"

#include "maskctl/defects/SortedNodes.h"
#include "platform/vb/VbError.h"

#include <QStringList>

namespace zarp::mask::defects {

using foundation::TreeNode;

void ArticleTree::addLine(const QString& line, bool articleMode)
{
    // Every item counts, empty ones too: "4711^^" is a root without a name.
    const QStringList items = line.split(u'^');
    if (items.size() < 3)
        throw vb::VbError::subscript();
    const QString& number = items[0];
    // "4711^Housing^" reads as "4711 (Housing)", and "4711^^" as plain "4711".
    const QString text = items[1].isEmpty() ? number : number + QStringLiteral(" (") + items[1] + u')';
    if (items[2].isEmpty()) {
        m_nodes.Clear();
        TreeNode* root = m_nodes.Add(QString(), text);
        root->setTag(articleMode ? u'Y' + number : number);
        root->setExpanded(true);
        return;
    }
    // The latest article of a number is the parent, when a number comes twice.
    for (int i = m_nodes.Count(); i >= 1; --i) {
        TreeNode* parent = m_nodes.Item(i);
        const QString tag = articleMode ? parent->Tag().mid(1) : parent->Tag();
        if (tag != items[2])
            continue;
        TreeNode* child = addSortedChild(m_nodes, parent, text);
        child->setTag(articleMode ? u'X' + number : number);
        parent->setExpanded(true);
        return;
    }
}

QString ArticleTree::commandWord(int16_t mode)
{
    switch (mode) {
    case 5:
        return QStringLiteral("$refreshchild");
    case 6:
        return QStringLiteral("$refreshchild2");
    default:
        return QStringLiteral("$refresh");
    }
}

}  // namespace zarp::mask::defects
