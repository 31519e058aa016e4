/*
 * Declares the bridge between a TreeNodes collection and Qt views. Views read and edit through the
 * public model overrides, while the collection reports its changes through the privately inherited
 * Observer, so other code cannot call those methods on the model. Expansion, selection and
 * scrolling are states of a view, which a model cannot set, so they leave as signals for the
 * view's side to carry out.
 */
#pragma once

#include "reportlib/foundation/TreeNodes.h"

#include <QAbstractItemModel>

namespace zarp::foundation {

class ImageList;

/// Shows a TreeNodes collection in Qt views. Only translates: every rule
/// lives in TreeNodes. Editing the display text writes the node's Text.
class TreeNodeItemModel : public QAbstractItemModel, private TreeNodes::Observer {
    Q_OBJECT
public:
    TreeNodeItemModel(TreeNodes& nodes, QObject* parent = nullptr);
    ~TreeNodeItemModel() override;

    void setImageList(const ImageList* images);
    const ImageList* imageList() const { return m_images; }
    void setShowImages(bool show);

    // Gives null for an invalid index, which stands for the root level.
    TreeNode* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(const TreeNode* node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void expansionRequested(const QModelIndex& index, bool expanded);
    void selectionRequested(const QModelIndex& index);
    void scrollRequested(const QModelIndex& index);

private:
    void nodeAboutToBeInserted(TreeNode* parent, int row) override;
    void nodeInserted(TreeNode* node) override;
    void nodeAboutToBeRemoved(TreeNode* node) override;
    void nodeRemoved() override;
    void aboutToBeCleared() override;
    void cleared() override;
    void nodeChanged(TreeNode* node) override;
    void expandedChanged(TreeNode* node) override;
    void selectionChanged(TreeNode* node) override;
    void ensureVisibleRequested(TreeNode* node) override;

    // Not owned; it is still used in the destructor.
    TreeNodes& m_nodes;
    // Not owned; while it is null, data() returns no picture.
    const ImageList* m_images = nullptr;
    bool m_showImages = true;
};

}  // namespace zarp::foundation
