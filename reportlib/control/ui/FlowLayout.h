#pragma once

#include <QLayout>
#include <QList>

namespace zarp::control {

/// A layout that lines its widgets up left to right and starts a new line
/// when the next one no longer fits, so a narrow bar grows a line instead
/// of cutting its captions. A trailing widget keeps to the right end of the
/// last line (or of a line of its own when it does not fit there).
class FlowLayout : public QLayout {
public:
    /// hSpacing between the widgets of a line, vSpacing between lines.
    explicit FlowLayout(QWidget* parent, int hSpacing = 6, int vSpacing = 6);
    ~FlowLayout() override;

    /// The widget that keeps to the right end; it comes after all others.
    void addTrailingWidget(QWidget* w);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    /// Places the items inside rect (when apply) and answers the height used.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    QLayoutItem* m_trailing = nullptr;
    int m_hSpacing;
    int m_vSpacing;
};

}  // namespace zarp::control
