/*
 * Breaks a row of items into lines that fit the width and can keep one item at the right end.
 * arrange() serves both heightForWidth(), which only measures, and setGeometry(), which also
 * places, so both follow the same line breaks. The list owns its items, and the trailing one, if
 * set, is last in it.
 */
#include "reportlib/control/ui/FlowLayout.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>

namespace zarp::control {

FlowLayout::FlowLayout(QWidget* parent, int hSpacing, int vSpacing) : QLayout(parent), m_hSpacing(hSpacing), m_vSpacing(vSpacing) {}

FlowLayout::~FlowLayout()
{
    // takeAt() answers null once the list is empty, which ends the loop. Deleting a widget's item
    // leaves the widget to its parent.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addTrailingWidget(QWidget* w)
{
    addChildWidget(w);
    m_trailing = new QWidgetItem(w);
    m_items.append(m_trailing);
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item)
{
    // Everything else stays before the trailing widget.
    if (m_trailing)
        m_items.insert(m_items.size() - 1, item);
    else
        m_items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    // Without this, addItem() would keep inserting before the last item and arrange() would
    // compare with an item that may be deleted.
    if (item == m_trailing)
        m_trailing = nullptr;
    return item;
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    // The widest and the tallest item set the minimum, since each item can have a line to itself.
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // One line of everything.
    int width = 0, height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? m_hSpacing : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // Lines of items; each item centred on its line's height.
    QList<QList<QLayoutItem*>> lines(1);
    int x = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const int w = std::min(item->sizeHint().width(), area.width());
        // The first item of a line never breaks it, however wide. With a width of 100 and a
        // spacing of 6, items of 40 and 50 reach 96; a third of 30 would reach 132 and starts a
        // new line.
        if (x > 0 && x + m_hSpacing + w > area.width()) {
            lines.append(QList<QLayoutItem*>());
            x = 0;
        }
        x += (x > 0 ? m_hSpacing : 0) + w;
        lines.last().append(item);
    }
    int y = area.top();
    int used = 0;
    for (const QList<QLayoutItem*>& line : lines) {
        if (line.isEmpty())
            continue;
        int lineHeight = 0;
        for (const QLayoutItem* item : line)
            lineHeight = std::max(lineHeight, item->sizeHint().height());
        if (apply) {
            int left = area.left();
            for (QLayoutItem* item : line) {
                const QSize hint(std::min(item->sizeHint().width(), area.width()), item->sizeHint().height());
                // QRect::right() is one less than left plus width, hence the + 1: in an area from
                // 0 to 99 an item 30 wide starts at 70.
                const int itemLeft = item == m_trailing ? area.right() + 1 - hint.width() : left;
                item->setGeometry(QRect(QPoint(itemLeft, y + (lineHeight - hint.height()) / 2), hint));
                left += hint.width() + m_hSpacing;
            }
        }
        // Spacing counts only between lines: heights of 24 and 20 with a spacing of 6 use 50.
        used += (used > 0 ? m_vSpacing : 0) + lineHeight;
        y = area.top() + used + m_vSpacing;
    }
    const QMargins m = contentsMargins();
    return used + m.top() + m.bottom();
}

}  // namespace zarp::control
