#pragma once

#include "platform/ui/FlexGrid.h"

#include <QAbstractTableModel>
#include <QPixmap>
#include <QTableView>

#include <cstdint>
#include <functional>

namespace zarp::platform {

/// What a grid view hands to the code behind it, in the handlers' terms:
/// key codes and characters by reference (0 swallows them), mouse buttons
/// 1 left, 2 right, positions in twips.
class FlexGridInput {
public:
    virtual ~FlexGridInput() = default;
    virtual void keyDown(int16_t& keyCode, int16_t shift) { (void)keyCode, (void)shift; }
    virtual void keyPress(int16_t& keyAscii) { (void)keyAscii; }
    virtual void mouseDown(int16_t button, int16_t shift, float x, float y) { (void)button, (void)shift, (void)x, (void)y; }
    virtual void mouseMove(int16_t button, int16_t shift, float x, float y) { (void)button, (void)shift, (void)x, (void)y; }
    virtual void click() {}
    virtual void dblClick() {}
    virtual void gotFocus() {}
    virtual void lostFocus() {}
};

/// The item model over a FlexGrid: the scrollable cells are the model's
/// cells, row 0 and column 0 its headers. A thin adapter: it turns the
/// grid's notifications into model signals and holds no data of its own.
class FlexGridItemModel : public QAbstractTableModel, private FlexGridObserver {
    Q_OBJECT
public:
    explicit FlexGridItemModel(FlexGrid& grid, QObject* parent = nullptr);
    /// The Qt alignment of a cell's picture (data role).
    static constexpr int PictureAlignmentRole = Qt::UserRole + 1;
    ~FlexGridItemModel() override;

    /// The picture shown for a cell's picture index.
    void setPictures(std::function<QPixmap(int16_t)> pictures) { m_pictures = std::move(pictures); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    FlexGrid& grid() const { return m_grid; }
    /// False once the grid went away; the model is empty from then on.
    bool hasGrid() const { return m_alive; }

signals:
    void gridGone();
    void currentMoved();
    void looksChanged();
    /// Rows are about to be inserted or removed, or the model to be reset:
    /// whatever the view's selection does until shapeChanged follows the
    /// data, not the user.
    void shapeAboutToChange();
    void shapeChanged();

private:
    void gridReset() override;
    void rowsAboutToBeInserted(int first, int count) override;
    void rowsInserted(int first, int count) override;
    void rowsAboutToBeRemoved(int first, int count) override;
    void rowsRemoved(int first, int count) override;
    void cellsChanged(int row1, int col1, int row2, int col2) override;
    void lookChanged() override { emit looksChanged(); }
    void rowColChanged() override { emit currentMoved(); }
    void selChanged() override { emit currentMoved(); }
    void gridDestroyed() override;
    QVariant cellRole(int row, int col, int role) const;

    FlexGrid& m_grid;
    bool m_alive = true;
    std::function<QPixmap(int16_t)> m_pictures;
};

/// A QTableView showing a FlexGrid: widths and heights from its twips,
/// colours, pictures and multi-line captions; the user's moves go into the
/// grid's current cell and selection, keys, clicks and focus to the input.
/// The view itself never edits a cell.
class FlexGridView : public QTableView {
    Q_OBJECT
public:
    FlexGridView(FlexGrid& grid, FlexGridInput* input, QWidget* parent = nullptr);

    FlexGridItemModel& gridModel() { return *m_model; }
    /// Pixels per twip on this widget's screen.
    double twipsPerPixel() const;
    /// Applies the grid's widths, heights, visibility and colours.
    void syncLook();
    /// Shown or hidden by whoever holds the view (a mask places the grid on
    /// its page); the grid's own Visible only hides it for a while.
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyboardSearch(const QString&) override {}
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    /// Shows the grid's current cell and selection; scrolls to the cell
    /// unless the grid only changed shape under it.
    void followGrid(bool scroll = true);
    void noteMouseCell(const QPoint& pos);
    void pushSelection();
    void shapeDone();

    FlexGrid& m_grid;
    FlexGridInput* m_input;
    FlexGridItemModel* m_model;
    bool m_syncing = false;
    /// What the view's holder last asked for: the grid never shows a view its
    /// holder has hidden (a grid of a page not shown stays off the one shown).
    bool m_held = true;
    /// Inside a row insert, removal or reset: the view's own index updates
    /// are no moves of the user.
    int m_reshaping = 0;
    /// A reshape ended while the view was pushing a move: follow afterwards.
    bool m_followPending = false;
};

}  // namespace zarp::platform
