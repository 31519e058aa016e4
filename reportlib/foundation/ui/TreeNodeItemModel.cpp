/*
 * Presents a TreeNodes collection to Qt views as a one-column model. An index carries the pointer
 * of its TreeNode, so nodeOf and indexOf translate both ways without a table to keep up to date.
 * Changes come back through the observer methods, which turn them into row, reset and data signals
 * or into requests to the view. The before and after calls must come in pairs around the real
 * change, because Qt reads the model between them.
 */
#include "reportlib/foundation/ui/TreeNodeItemModel.h"

#include "reportlib/foundation/ui/ImageList.h"

#include <QFont>
#include <QIcon>

namespace zarp::foundation {

TreeNodeItemModel::TreeNodeItemModel(TreeNodes& nodes, QObject* parent) : QAbstractItemModel(parent), m_nodes(nodes)
{
    // The collection holds a plain pointer to this model until the destructor clears it, so the
    // collection has to outlive the model.
    m_nodes.setObserver(this);
}

TreeNodeItemModel::~TreeNodeItemModel() { m_nodes.setObserver(nullptr); }

void TreeNodeItemModel::setImageList(const ImageList* images)
{
    m_images = images;
    if (rowCount() > 0)
        emit layoutChanged();
}

void TreeNodeItemModel::setShowImages(bool show)
{
    if (m_showImages == show)
        return;
    m_showImages = show;
    if (rowCount() > 0)
        emit layoutChanged();
}

TreeNode* TreeNodeItemModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex TreeNodeItemModel::indexOf(const TreeNode* node) const
{
    // The row is taken from the node at the moment of the call, so an index kept across an
    // insertion or removal can be stale. A null node gives the invalid index, which Qt reads as
    // the root level; parent() relies on this for top-level nodes.
    return node ? createIndex(node->row(), 0, const_cast<TreeNode*>(node)) : QModelIndex();
}

QModelIndex TreeNodeItemModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const TreeNode* p = nodeOf(parent);
    const auto& list = p ? p->childList() : m_nodes.roots();
    // With three entries, row 2 still resolves and row 3 gives an invalid index.
    return row < int(list.size()) ? createIndex(row, 0, list[size_t(row)]) : QModelIndex();
}

QModelIndex TreeNodeItemModel::parent(const QModelIndex& child) const
{
    const TreeNode* n = nodeOf(child);
    return n ? indexOf(n->Parent()) : QModelIndex();
}

int TreeNodeItemModel::rowCount(const QModelIndex& parent) const
{
    // The invalid root index has column -1 and therefore passes this test.
    if (parent.column() > 0)
        return 0;
    const TreeNode* p = nodeOf(parent);
    return p ? p->Children() : int(m_nodes.roots().size());
}

int TreeNodeItemModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TreeNodeItemModel::data(const QModelIndex& index, int role) const
{
    const TreeNode* n = nodeOf(index);
    if (!n)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return n->Text();
    // An empty variant leaves the colour to the view's palette.
    case Qt::ForegroundRole: return n->ForeColor().isValid() ? QVariant(n->ForeColor()) : QVariant();
    case Qt::BackgroundRole: return n->BackColor().isValid() ? QVariant(n->BackColor()) : QVariant();
    case Qt::FontRole:
        if (n->Bold()) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::DecorationRole:
        if (m_showImages && m_images) {
            const QPixmap pm = m_images->picture(n->currentImage());
            if (!pm.isNull())
                return QIcon(pm);
        }
        return {};
    default: return {};
    }
}

bool TreeNodeItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TreeNode* n = nodeOf(index);
    if (!n || role != Qt::EditRole)
        return false;
    n->setText(value.toString());
    return true;
}

Qt::ItemFlags TreeNodeItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void TreeNodeItemModel::nodeAboutToBeInserted(TreeNode* parent, int row) { beginInsertRows(indexOf(parent), row, row); }
void TreeNodeItemModel::nodeInserted(TreeNode*) { endInsertRows(); }

void TreeNodeItemModel::nodeAboutToBeRemoved(TreeNode* node)
{
    // The node must still be in its place here, since its parent and row are read from it.
    beginRemoveRows(indexOf(node->Parent()), node->row(), node->row());
}

void TreeNodeItemModel::nodeRemoved() { endRemoveRows(); }
void TreeNodeItemModel::aboutToBeCleared() { beginResetModel(); }
void TreeNodeItemModel::cleared() { endResetModel(); }

void TreeNodeItemModel::nodeChanged(TreeNode* node)
{
    const QModelIndex i = indexOf(node);
    emit dataChanged(i, i);
}

void TreeNodeItemModel::expandedChanged(TreeNode* node)
{
    const QModelIndex i = indexOf(node);
    emit expansionRequested(i, node->Expanded());
    emit dataChanged(i, i, {Qt::DecorationRole});
}

void TreeNodeItemModel::selectionChanged(TreeNode* node) { emit selectionRequested(indexOf(node)); }
void TreeNodeItemModel::ensureVisibleRequested(TreeNode* node) { emit scrollRequested(indexOf(node)); }

}  // namespace zarp::foundation
