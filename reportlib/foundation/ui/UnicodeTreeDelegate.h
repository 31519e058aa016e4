#pragma once

#include <QColor>
#include <QRect>
#include <QStyledItemDelegate>

namespace zarp::foundation {

class TreeNode;
class TreeNodeItemModel;

/// Draws the node labels of a tree view in colours of its own: the selected
/// node bold, white on navy; the node under the mouse red; a node whose
/// text and back colours are equal black on white. The text stands on a box
/// of its back colour one pixel in from the item's text position and two
/// pixels beyond the text's extent. Remembers the box of the selected node,
/// where the tree control lays its label editor. Inactive, it draws as the
/// style does.
class UnicodeTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct LabelColors {
        QColor text;
        QColor back;
        bool bold = false;
    };
    /// The colours of a label from the node's own colours and state.
    static LabelColors labelColors(const QColor& fore, const QColor& back, bool selected, bool hot);

    UnicodeTreeDelegate(const TreeNodeItemModel& model, QObject* parent = nullptr);

    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }
    void setHotNode(const TreeNode* node) { m_hot = node; }
    const TreeNode* hotNode() const { return m_hot; }
    /// The box last painted behind the selected node's text, in viewport
    /// pixels; empty until one was painted.
    QRect labelRect() const { return m_labelRect; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// Rows are high enough for the box around a bold label.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const TreeNodeItemModel& m_model;
    bool m_active = false;
    const TreeNode* m_hot = nullptr;
    mutable QRect m_labelRect;
};

}  // namespace zarp::foundation
