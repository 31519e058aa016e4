/*
 * Paints tree labels in the nodes' own colours while the delegate is active. The style first draws
 * the item with text and state removed, then the label goes on top in the colours labelColors
 * picks. The model supplies the node behind an index, and painting the selected node records its
 * box for labelRect.
 */
#include "reportlib/foundation/ui/UnicodeTreeDelegate.h"

#include "reportlib/foundation/TreeNodes.h"
#include "reportlib/foundation/ui/TreeNodeItemModel.h"
#include "reportlib/foundation/modHelpUnicode.h"

#include <QApplication>
#include <QPainter>

namespace zarp::foundation {

UnicodeTreeDelegate::LabelColors UnicodeTreeDelegate::labelColors(const QColor& fore, const QColor& back, bool selected, bool hot)
{
    // Selection comes first, so neither the mouse nor the node's own colours change a selected
    // label.
    if (selected)
        return {QColor(255, 255, 255), QColor(0, 0, 128), true};
    LabelColors c{fore, back, false};
    // Text in its own background colour would be invisible.
    if (c.text == c.back) {
        c.text = QColor(0, 0, 0);
        c.back = QColor(255, 255, 255);
    }
    // Comes after the equal-colour swap, so a hot node with grey on grey ends as red on white.
    if (hot)
        c.text = QColor(255, 0, 0);
    return c;
}

UnicodeTreeDelegate::UnicodeTreeDelegate(const TreeNodeItemModel& model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

QSize UnicodeTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QFont bold = option.font;
    bold.setBold(true);
    // Measured in bold for unselected rows too, so a row does not grow when it is selected. A bold
    // height of 15 asks for at least 17.
    size.setHeight(std::max(size.height(), QFontMetrics(bold).height() + 2));
    return size;
}

void UnicodeTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TreeNode* node = m_model.nodeOf(index);
    if (!m_active || !node) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Asked before the text is cleared below, so the style sees the complete item.
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);

    // The style draws picture and frame; the label is ours.
    const QString text = opt.text;
    const QFont font = opt.font;
    opt.text.clear();
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    opt.backgroundBrush = QBrush();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QColor fore = node->ForeColor().isValid() ? node->ForeColor() : opt.palette.color(QPalette::Text);
    const QColor back = node->BackColor().isValid() ? node->BackColor() : opt.palette.color(QPalette::Base);
    const bool selected = node->Selected();
    const LabelColors c = labelColors(fore, back, selected, node == m_hot);

    painter->save();
    QFont f = font;
    if (c.bold)
        f.setBold(true);
    painter->setFont(f);
    painter->setPen(c.text);
    painter->setBackground(c.back);
    painter->setBackgroundMode(Qt::TransparentMode);
    const int textHeight = QFontMetrics(f, painter->device()).height();
    // Centres the text with its two box pixels: in a height of 21, a text of 15 starts (21 - 15 -
    // 2) / 2 = 2 pixels down. The lower limit of 0 keeps a tall font from starting above the
    // rectangle.
    const int top = textRect.top() + std::max(0, (textRect.height() - textHeight - 2) / 2);
    WinRect rc{textRect.left(), top, textRect.right() + 1, textRect.bottom() + 1};
    modHelpUnicode::DrawTextUnicode(*painter, text, int32_t(text.size()), rc, 0, true, 1, 1);
    painter->restore();

    if (selected)
        m_labelRect = QRect(QPoint(rc.left - 1, rc.top - 1), QPoint(rc.right + 1, rc.bottom + 1));
}

}  // namespace zarp::foundation
