/*
 * Shows a FlexGrid in a QTableView and carries the user's actions back to it. The model observes
 * the grid, turns its notifications into Qt model signals and looks up texts, colours and pictures
 * in it on request. Scrollable cells become model cells, while grid row 0 and column 0 feed the
 * headers, so coordinates shift by the fixed rows and columns at the border. The current cell
 * travels both ways: followGrid takes it from the grid, pushSelection hands it over. m_syncing
 * keeps one direction from answering the other, and m_reshaping holds pushes back while the shape
 * changes.
 */
#include "platform/ui/FlexGridView.h"

#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <cmath>

namespace zarp::platform {

namespace {

/// Puts a cell's picture where the grid says: on the right for the right
/// alignments, at the top or bottom for those.
class PictureDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant a = index.data(FlexGridItemModel::PictureAlignmentRole);
        // A cell without a picture has no value for this role and keeps the option's defaults.
        if (!a.isValid())
            return;
        const auto alignment = Qt::Alignment(a.toInt());
        option->decorationAlignment = alignment;
        if (alignment & Qt::AlignRight)
            option->decorationPosition = QStyleOptionViewItem::Right;
    }
};

/// &H00BBGGRR, or a system colour (&H800000nn) from the palette.
QColor toQColor(int32_t c, const QPalette& pal)
{
    // kNoColor (-1) has the top bit set too and would come out as the Window colour, so callers
    // that can meet it test for it first.
    if (uint32_t(c) & 0x80000000u) {
        switch (c & 0xFF) {
        case 0x05: return pal.color(QPalette::Base);
        case 0x08: return pal.color(QPalette::Text);
        case 0x0D: return pal.color(QPalette::Highlight);
        case 0x0E: return pal.color(QPalette::HighlightedText);
        case 0x0F: return pal.color(QPalette::Button);
        default: return pal.color(QPalette::Window);
        }
    }
    // Red sits in the lowest byte: 0x00FF0000 gives blue 255, not red.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QString shownText(QString s)
{
    // The pair goes first: replacing lone carriage returns before it would turn one CR LF into two
    // line breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

}  // namespace

// --- model -----------------------------------------------------------------------------

FlexGridItemModel::FlexGridItemModel(FlexGrid& grid, QObject* parent) : QAbstractTableModel(parent), m_grid(grid)
{
    m_grid.addObserver(this);
}

FlexGridItemModel::~FlexGridItemModel()
{
    // After gridDestroyed the reference points to a grid that is going away and must not be used.
    if (m_alive)
        m_grid.removeObserver(this);
}

void FlexGridItemModel::gridDestroyed()
{
    beginResetModel();
    // Cleared inside the reset, so that whoever asks for the new shape at its end gets 0 rows and
    // 0 columns without a call to the grid.
    m_alive = false;
    endResetModel();
    emit gridGone();
}

int FlexGridItemModel::rowCount(const QModelIndex& parent) const
{
    // The fixed rows belong to the header: 10 rows with 1 fixed make 9 here. A valid parent gets 0
    // because table cells have no children.
    return parent.isValid() || !m_alive ? 0 : std::max(m_grid.rows() - m_grid.fixedRows(), 0);
}

int FlexGridItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_alive ? 0 : std::max(m_grid.cols() - m_grid.fixedCols(), 0);
}

// Takes grid coordinates, fixed rows and columns included, so that cells and headers share one
// look-up.
QVariant FlexGridItemModel::cellRole(int row, int col, int role) const
{
    static const QPalette pal = QApplication::palette();
    switch (role) {
    case Qt::DisplayRole:
        return shownText(m_grid.textMatrix(row, col));
    case Qt::EditRole:
        return m_grid.textMatrix(row, col);
    case Qt::DecorationRole: {
        const int16_t pic = m_grid.cellPicture(row, col);
        if (pic != 0 && m_pictures)
            return m_pictures(pic);
        return {};
    }
    case PictureAlignmentRole: {
        if (m_grid.cellPicture(row, col) == 0)
            return {};
        const auto a = int(m_grid.cellPictureAlignment(row, col));
        static constexpr Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        static constexpr Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
        // The numbering runs top, centre, bottom within left, centre, right: RightCenter is 7, 7 /
        // 3 = 2 picks AlignRight and 7 % 3 = 1 picks AlignVCenter.
        return int(horizontal[a / 3] | vertical[a % 3]);
    }
    case Qt::BackgroundRole: {
        const int32_t c = m_grid.cellBackColor(row, col);
        return c == FlexGrid::kNoColor ? QVariant() : QVariant(toQColor(c, pal));
    }
    case Qt::ForegroundRole: {
        const int32_t c = m_grid.cellForeColor(row, col);
        return c == FlexGrid::kNoColor ? QVariant() : QVariant(toQColor(c, pal));
    }
    case Qt::FontRole: {
        const bool bold = m_grid.cellFontBold(row, col);
        const QString name = m_grid.cellFontName(row, col);
        if (!bold && name.isEmpty())
            return {};
        // Starts from the application's default font, so a cell that is merely bold keeps that
        // family.
        QFont f;
        if (!name.isEmpty())
            f.setFamily(name);
        f.setBold(bold);
        return f;
    }
    case Qt::TextAlignmentRole: {
        // A centred picture takes the text to the centre with it, whatever the column's alignment.
        if (m_grid.cellPicture(row, col) != 0 && m_grid.cellPictureAlignment(row, col) == PictureAlignment::CenterCenter)
            return int(Qt::AlignCenter);
        const auto a = int(m_grid.colAlignment(col));
        // General is 9, and 9 / 3 would index past the three entries of the table below.
        if (a > int(CellAlignment::RightBottom))
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        static constexpr Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        static constexpr Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
        return int(horizontal[a / 3] | vertical[a % 3]);
    }
    default:
        return {};
    }
}

QVariant FlexGridItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_alive)
        return {};
    // With one fixed row and column, model cell (0, 0) is grid cell (1, 1).
    return cellRole(index.row() + m_grid.fixedRows(), index.column() + m_grid.fixedCols(), role);
}

QVariant FlexGridItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The row labels follow the alignment of column 0 once it is set; the
    // captions keep the header's own.
    const bool labelAlignment = role == Qt::TextAlignmentRole && orientation == Qt::Vertical && m_alive && m_grid.cols() > 0 &&
                                m_grid.colAlignment(0) != CellAlignment::General;
    if ((role != Qt::DisplayRole && role != Qt::FontRole && !labelAlignment) || !m_alive)
        return {};
    if (orientation == Qt::Horizontal) {
        // The section is checked against the grid first, because coordinates outside it throw.
        // Captions come from row 0 alone, even when more rows are fixed.
        if (m_grid.fixedRows() < 1 || section + m_grid.fixedCols() >= m_grid.cols())
            return {};
        return cellRole(0, section + m_grid.fixedCols(), role);
    }
    if (m_grid.fixedCols() < 1 || section + m_grid.fixedRows() >= m_grid.rows())
        return {};
    return cellRole(section + m_grid.fixedRows(), 0, role);
}

void FlexGridItemModel::gridReset()
{
    // A reset makes the view drop its current index. The two shape signals around it keep that
    // loss from reaching the grid and then bring the grid's cell back.
    emit shapeAboutToChange();
    beginResetModel();
    endResetModel();
    emit shapeChanged();
}

void FlexGridItemModel::rowsAboutToBeInserted(int first, int count)
{
    emit shapeAboutToChange();
    // Grid rows become model rows: two rows inserted at grid row 5 under one fixed row are
    // announced as 4..5.
    const int f = std::max(first - m_grid.fixedRows(), 0);
    beginInsertRows({}, f, f + count - 1);
}

void FlexGridItemModel::rowsInserted(int, int)
{
    // Qt's own bookkeeping ends first, since shapeChanged makes the view set its current index in
    // the new shape.
    endInsertRows();
    emit shapeChanged();
}

void FlexGridItemModel::rowsAboutToBeRemoved(int first, int count)
{
    emit shapeAboutToChange();
    const int f = std::max(first - m_grid.fixedRows(), 0);
    beginRemoveRows({}, f, f + count - 1);
}

void FlexGridItemModel::rowsRemoved(int, int)
{
    endRemoveRows();
    emit shapeChanged();
}

// One block can touch captions, labels and cells, so it is split into up to three signals. With
// one fixed row and column, (0, 0)..(3, 2) reports captions 0..1, labels 0..2 and model cells (0,
// 0)..(2, 1).
void FlexGridItemModel::cellsChanged(int row1, int col1, int row2, int col2)
{
    const int fr = m_grid.fixedRows(), fc = m_grid.fixedCols();
    if (row1 < fr)
        emit headerDataChanged(Qt::Horizontal, std::max(col1 - fc, 0), std::max(col2 - fc, 0));
    if (col1 < fc)
        emit headerDataChanged(Qt::Vertical, std::max(row1 - fr, 0), std::max(row2 - fr, 0));
    if (row2 >= fr && col2 >= fc)
        emit dataChanged(index(std::max(row1 - fr, 0), std::max(col1 - fc, 0)), index(row2 - fr, col2 - fc));
}

// --- view ------------------------------------------------------------------------------

FlexGridView::FlexGridView(FlexGrid& grid, FlexGridInput* input, QWidget* parent)
    : QTableView(parent), m_grid(grid), m_input(input), m_model(new FlexGridItemModel(grid, this))
{
    setModel(m_model);
    setItemDelegate(new PictureDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid knows a single rectangle, from Row/Col to RowSel/ColSel, so the view must not offer
    // scattered selections.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(true);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    // Moves without a pressed button must arrive as well, or the grid's mouse cell would stand
    // still while the pointer hovers.
    setMouseTracking(true);
    connect(m_model, &FlexGridItemModel::currentMoved, this, [this] { followGrid(); });
    // Qt moves the view's current index and selection along with inserted
    // and removed rows; the grid keeps its Row and Col as numbers and
    // reports no move. So nothing the view does meanwhile goes back to the
    // grid, and afterwards the view shows the grid's cell again.
    connect(m_model, &FlexGridItemModel::shapeAboutToChange, this, [this] { ++m_reshaping; });
    connect(m_model, &FlexGridItemModel::shapeChanged, this, &FlexGridView::shapeDone);
    // A view whose grid went away stays empty and quiet until its owner drops it.
    connect(m_model, &FlexGridItemModel::gridGone, this, [this] {
        // Events that still arrive no longer reach the handlers. hide() goes through setVisible,
        // so m_held falls too.
        m_input = nullptr;
        hide();
    });
    // Widths and colours change in bursts while a grid is filled: one
    // look-up after the burst is enough.
    connect(m_model, &FlexGridItemModel::looksChanged, this, [this] { QTimer::singleShot(0, this, [this] { syncLook(); }); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { QTimer::singleShot(0, this, [this] { syncLook(); }); });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
        // Captions are not model cells and indexAt cannot find them, so row 0 is noted here before
        // the handler asks where the mouse is.
        m_grid.setMouseCell(0, section + m_grid.fixedCols());
        if (m_input)
            m_input->dblClick();
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int newSize) {
        // syncLook resizes sections too. Writing those sizes back would round the grid's widths:
        // at 15 twips per pixel, 970 twips show as 65 pixels and would return as 975.
        if (m_syncing)
            return;
        const int c = section + m_grid.fixedCols();
        if (c < m_grid.cols())
            m_grid.setColWidth(c, int32_t(std::lround(newSize * twipsPerPixel())));
    });
    syncLook();
    followGrid();
}

// The horizontal resolution serves both directions: row heights and vertical mouse positions are
// converted with it as well.
double FlexGridView::twipsPerPixel() const { return Twips::perPixel(logicalDpiX()); }

// Copies measures, colours, pointer, enabled state and visibility from the grid to the widgets. It
// reads the whole state afresh, so one run covers any number of earlier changes.
void FlexGridView::syncLook()
{
    if (!m_model->hasGrid())
        return;
    m_syncing = true;
    const double tpp = twipsPerPixel();
    auto px = [tpp](int32_t twips) { return int(std::lround(twips / tpp)); };
    const int fc = m_grid.fixedCols();
    for (int c = fc; c < m_grid.cols(); ++c) {
        const int32_t w = m_grid.colWidth(c);
        // Width 0 is how the grid hides a column; a later positive width shows it again.
        setColumnHidden(c - fc, w == 0);
        if (w > 0 && columnWidth(c - fc) != px(w))
            setColumnWidth(c - fc, px(w));
    }
    if (fc > 0)
        verticalHeader()->setFixedWidth(std::max(px(m_grid.colWidth(0)), 8));
    verticalHeader()->setVisible(fc > 0);
    if (m_grid.fixedRows() > 0)
        horizontalHeader()->setFixedHeight(std::max(px(m_grid.rowHeight(0)), 8));
    horizontalHeader()->setVisible(m_grid.fixedRows() > 0);
    if (m_grid.rows() > m_grid.fixedRows()) {
        // The first scrollable row's height stands for all of them, and no row gets less than 8
        // pixels.
        const int rowPx = std::max(px(m_grid.rowHeight(m_grid.fixedRows())), 8);
        verticalHeader()->setDefaultSectionSize(rowPx);
        // A cell reads as a spreadsheet's does: one line from its start,
        // cut at the right edge. Only rows tall enough for a second line
        // wrap, or a long value would show a later piece of itself.
        setWordWrap(rowPx >= 2 * fontMetrics().lineSpacing());
    }
    QPalette pal = palette();
    // System colours are looked up in the application's palette, because the view's own already
    // holds the results of the previous run.
    const QPalette app = QApplication::palette();
    pal.setColor(QPalette::Base, toQColor(m_grid.backColor(), app));
    pal.setColor(QPalette::Text, toQColor(m_grid.foreColor(), app));
    pal.setColor(QPalette::Highlight, toQColor(m_grid.backColorSel(), app));
    pal.setColor(QPalette::HighlightedText, toQColor(m_grid.foreColorSel(), app));
    setPalette(pal);
    setEnabled(m_grid.enabled());
    // Alignments are read while painting.
    viewport()->update();
    verticalHeader()->viewport()->update();
    if (m_grid.mousePointer() == 99)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    // The view shows when both its owner and the grid want it. The base class is called below so
    // that m_held keeps the owner's wish while the grid is hidden.
    const bool shown = m_held && m_grid.visible();
    if (isVisible() != shown && (parentWidget() == nullptr || parentWidget()->isVisible() || !shown))
        QTableView::setVisible(shown);
    m_syncing = false;
}

void FlexGridView::setVisible(bool visible)
{
    m_held = visible;
    QTableView::setVisible(visible);
}

// Brings the grid's current cell and selection into the view. During pushSelection it returns at
// once, and pushSelection compares both sides itself afterwards.
void FlexGridView::followGrid(bool scroll)
{
    if (!m_model->hasGrid())
        return;
    if (m_syncing)
        return;
    m_syncing = true;
    const int fr = m_grid.fixedRows(), fc = m_grid.fixedCols();
    // A current cell in the fixed area gives a negative row or column and thus an invalid index;
    // the view's selection then stays as it is.
    const QModelIndex cur = m_model->index(m_grid.row() - fr, m_grid.col() - fc);
    if (cur.isValid()) {
        // Moves the current index without touching the selection, which the next step replaces as
        // a whole.
        selectionModel()->setCurrentIndex(cur, QItemSelectionModel::NoUpdate);
        const QModelIndex other = m_model->index(std::max(m_grid.rowSel() - fr, 0), std::max(m_grid.colSel() - fc, 0));
        selectionModel()->select(QItemSelection(cur, other.isValid() ? other : cur), QItemSelectionModel::ClearAndSelect);
        if (scroll)
            scrollTo(cur);
    }
    m_syncing = false;
}

// Shape changes can nest when a handler makes another one, so only the last to end acts. If a push
// is running, the follow is left to pushSelection through m_followPending. Nothing scrolls here,
// so inserting rows does not make the view jump.
void FlexGridView::shapeDone()
{
    if (--m_reshaping > 0)
        return;
    if (m_syncing) {
        m_followPending = true;
        return;
    }
    followGrid(false);
}

// Hands the view's current cell and selection to the grid in one select call. It runs after both
// current and selection changes, since Qt reports the two separately.
void FlexGridView::pushSelection()
{
    if (!m_model->hasGrid())
        return;
    if (m_syncing || m_reshaping > 0)
        return;
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return;
    int rowSel = cur.row(), colSel = cur.column();
    for (const QItemSelectionRange& r : selectionModel()->selection()) {
        if (r.contains(cur)) {
            // The current cell is taken as one corner and the grid wants the opposite one: in rows
            // 2..5, current row 2 gives 5 and current row 5 gives 2.
            rowSel = r.top() == cur.row() ? r.bottom() : r.top();
            colSel = r.left() == cur.column() ? r.right() : r.left();
            break;
        }
    }
    const int fr = m_grid.fixedRows(), fc = m_grid.fixedCols();
    m_syncing = true;
    m_followPending = false;
    try {
        // Observers run inside this call. An exception must not pass through Qt's event handling,
        // and m_syncing has to be reset whatever happens.
        m_grid.select(cur.row() + fr, cur.column() + fc, rowSel + fr, colSel + fc);
    } catch (...) {
    }
    m_syncing = false;
    // The handlers behind the grid may have moved the cell again, or
    // inserted or removed rows under it.
    const bool moved = m_grid.row() != cur.row() + fr || m_grid.col() != cur.column() + fc || m_grid.rowSel() != rowSel + fr ||
                       m_grid.colSel() != colSel + fc;
    if (moved || m_followPending) {
        m_followPending = false;
        followGrid();
    }
}

void FlexGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    pushSelection();
}

void FlexGridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    pushSelection();
}

void FlexGridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (!m_model->hasGrid())
        return;
    // The grid keeps its first visible row also when the view scrolls to follow it.
    if (dy != 0) {
        // rowAt gives -1 when no row lies at the top edge, as in an empty grid.
        const int top = rowAt(0);
        if (top >= 0) {
            try {
                m_grid.setTopRow(top + m_grid.fixedRows());
            } catch (...) {
            }
        }
    }
}

void FlexGridView::keyPressEvent(QKeyEvent* e)
{
    if (m_input) {
        int16_t code = KeyCodes::keyCode(*e);
        if (code != 0) {
            // The handler can set the code to 0 to swallow the key; neither keyPress nor the table
            // then sees it.
            m_input->keyDown(code, KeyCodes::shiftState(*e));
            if (code == 0) {
                e->accept();
                return;
            }
        }
        int16_t ascii = KeyCodes::keyAscii(*e);
        if (ascii != 0) {
            m_input->keyPress(ascii);
            // Characters never move the cursor: only keys do.
            const bool navigation = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
            // A character passed on would start the table's keyboard search and move the current
            // cell. Tab and Backtab go on unless the handler zeroed them, because they step
            // through the cells.
            if (ascii == 0 || !navigation) {
                e->accept();
                return;
            }
        }
    }
    QTableView::keyPressEvent(e);
}

void FlexGridView::noteMouseCell(const QPoint& pos)
{
    if (!m_model->hasGrid())
        return;
    const QModelIndex idx = indexAt(pos);
    // A position outside the scrollable cells is noted as (0, 0).
    if (idx.isValid())
        m_grid.setMouseCell(idx.row() + m_grid.fixedRows(), idx.column() + m_grid.fixedCols());
    else
        m_grid.setMouseCell(0, 0);
}

void FlexGridView::mousePressEvent(QMouseEvent* e)
{
    // The mouse cell is noted before the base class moves the current cell, because that move
    // already runs grid observers that may read it. m_input is tested after the base call, since
    // the grid may go away during it.
    noteMouseCell(e->position().toPoint());
    QTableView::mousePressEvent(e);
    if (!m_input)
        return;
    // Buttons are numbered 1 left, 2 right and 4 middle; any other counts as left.
    const int16_t button = e->button() == Qt::RightButton ? 2 : (e->button() == Qt::MiddleButton ? 4 : 1);
    const double tpp = twipsPerPixel();
    m_input->mouseDown(button, KeyCodes::shiftState(e->modifiers()), float(e->position().x() * tpp), float(e->position().y() * tpp));
    if (e->button() == Qt::LeftButton)
        m_input->click();
}

void FlexGridView::mouseMoveEvent(QMouseEvent* e)
{
    noteMouseCell(e->position().toPoint());
    QTableView::mouseMoveEvent(e);
    if (!m_input)
        return;
    const double tpp = twipsPerPixel();
    // Held buttons add up: left and right together give 3.
    const int16_t buttons = int16_t((e->buttons() & Qt::LeftButton ? 1 : 0) | (e->buttons() & Qt::RightButton ? 2 : 0));
    m_input->mouseMove(buttons, KeyCodes::shiftState(e->modifiers()), float(e->position().x() * tpp), float(e->position().y() * tpp));
}

void FlexGridView::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Noted first, so that the handler can tell which cell was double-clicked.
    noteMouseCell(e->position().toPoint());
    QTableView::mouseDoubleClickEvent(e);
    if (m_input)
        m_input->dblClick();
}

void FlexGridView::focusInEvent(QFocusEvent* e)
{
    QTableView::focusInEvent(e);
    if (m_input)
        m_input->gotFocus();
}

void FlexGridView::focusOutEvent(QFocusEvent* e)
{
    // The table finishes its own focus handling before the handler runs.
    QTableView::focusOutEvent(e);
    if (m_input)
        m_input->lostFocus();
}

}  // namespace zarp::platform
