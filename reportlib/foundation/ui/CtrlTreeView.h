#pragma once

#include "reportlib/foundation/TreeNodes.h"

#include <QWidget>

#include <cstdint>

class QFrame;
class QLineEdit;
class QTreeView;

namespace zarp::foundation {

class ImageList;
class TreeBranchStyle;
class TreeNodeItemModel;
class UnicodeTreeDelegate;

/// The library's tree view control: a tree over a TreeNodes collection that
/// fills the control. With Subclass on, node labels are drawn in its own
/// colours (selected node bold white on navy, node under the mouse red) and
/// StartLabelEdit edits the selected node in an editor of its own laid over
/// the label; with Subclass off, the view's own drawing and label editing
/// apply. Mouse positions are in twips of the control.
class CtrlTreeView : public QWidget {
    Q_OBJECT
public:
    /// The tree view's styles: bit 0 pictures, bit 1 plus/minus signs, bit 2 lines.
    enum Style { tvwTextOnly = 0, tvwPictureText = 1, tvwPlusMinusText = 2, tvwTreelinesPlusMinusPictureText = 7 };

    explicit CtrlTreeView(QWidget* parent = nullptr);
    ~CtrlTreeView() override;

    /// Node by 1-based index or key; errors as TreeNodes::Item.
    TreeNode* Node(int index) const { return m_nodes.Item(index); }
    TreeNode* Node(const QString& key) const { return m_nodes.Item(key); }
    TreeNodes& Nodes() { return m_nodes; }
    TreeNode* SelectedItem() const { return m_nodes.SelectedItem(); }

    int32_t Style() const { return m_style; }
    void setStyle(int32_t style);
    bool HotTracking() const { return m_hotTracking; }
    void setHotTracking(bool on) { m_hotTracking = on; }
    /// Not owned; must outlive the control or be unset.
    const ImageList* imageList() const;
    void setImageList(const ImageList* images);

    bool Subclass() const { return m_subclass; }
    void setSubclass(bool on);

    /// Starts editing the selected node's text.
    void StartLabelEdit();
    /// Ends an edit: the editor's text becomes the node's text.
    void EndLabelEdit();
    bool isEditing() const;

    /// The node at a point of the control in twips, or none.
    TreeNode* HitTest(double x, double y) const;

    /// The parts, for tests and for callers that need the view.
    QTreeView* treeView() const { return m_tree; }
    QLineEdit* labelEditor() const { return m_txtEdit; }
    const UnicodeTreeDelegate& delegate() const { return *m_delegate; }

signals:
    void Click();
    void DblClick();
    /// button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt added; x, y in twips.
    void MouseDown(int16_t button, int16_t shift, float x, float y);
    /// Raised after the node under the mouse has been recorded.
    void MouseMove(int16_t button, int16_t shift, float x, float y);
    void MouseUp(int16_t button, int16_t shift, float x, float y);
    void NodeClick(zarp::foundation::TreeNode* node);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TreeNode* nodeAtViewport(const QPoint& p) const;
    void setHotNode(TreeNode* node);
    bool editorKey(QKeyEvent* e);
    bool nodeExists(const TreeNode* node) const;

    TreeNodes m_nodes;
    TreeNodeItemModel* m_model;
    UnicodeTreeDelegate* m_delegate;
    QTreeView* m_tree;
    TreeBranchStyle* m_branchStyle;
    QFrame* m_picEdit;
    QLineEdit* m_txtEdit;
    TreeNode* m_editNode = nullptr;
    int32_t m_style = tvwTreelinesPlusMinusPictureText;
    bool m_hotTracking = false;
    bool m_subclass = false;
    bool m_syncing = false;  // while the view follows the nodes, its signals are not echoed
};

}  // namespace zarp::foundation
