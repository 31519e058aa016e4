/*
 * Shows the explorer, a toolbar above a tree and a list, from the state that ZarpWahl holds. Its
 * listChanged and looksChanged signals run showList() and showLooks(), while the tree is copied
 * node by node through observer calls, with m_toView and m_fromView linking each engine node to
 * its copy. Mouse, key and button input goes back to the engine, which decides what happens.
 * m_filling and m_resizing keep the widget's own writes from returning as user input. Engine
 * measures are in twips; px() and twips() convert them.
 */
#include "reportlib/settings/ui/ZarpWahlWidget.h"

#include "platform/ui/SurfaceWidget.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"
#include "reportlib/foundation/ui/CtrlTreeView.h"
#include "reportlib/foundation/ui/ImageList.h"
#include "reportlib/settings/ZarpWahl.h"
#include "reportlib/settings/ui/SucheDialog.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace zarp::settings {

using foundation::TreeNode;
using foundation::TreeRelationship;

namespace {

/// The splitter handle: its drag in twips from its own left edge.
class SplitterHandle : public QWidget {
public:
    // Passes the mouse on to the control's splitter methods. The control is kept by reference and
    // has to outlive the handle.
    SplitterHandle(ZarpWahl& control, std::function<double(int)> toTwips, QWidget* parent)
        : QWidget(parent), m_control(control), m_twips(std::move(toTwips))
    {
        setCursor(Qt::SizeHorCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            m_control.imgSplitter_MouseDown();
    }
    // Mouse tracking is off, so moves arrive only while a button is held. A drag to the left of
    // the handle gives negative values.
    void mouseMoveEvent(QMouseEvent* e) override { m_control.imgSplitter_MouseMove(float(m_twips(int(e->position().x())))); }
    void mouseReleaseEvent(QMouseEvent*) override { m_control.imgSplitter_MouseUp(); }

private:
    ZarpWahl& m_control;
    std::function<double(int)> m_twips;
};

// The pictures of the toolbar and the tree, by their numbers 1 to 7:
// find, part, report type, buyer, supplier, the root's page, quit.
QPixmap picture(int n)
{
    // The entries stand in the order of the numbers, so n must be 1 to 7; any other value would
    // read outside the array.
    const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_FileDialogContentsView, QStyle::SP_ArrowDown,        QStyle::SP_FileDialogDetailedView,
                                              QStyle::SP_ComputerIcon,           QStyle::SP_DriveNetIcon,     QStyle::SP_FileIcon,
                                              QStyle::SP_DialogCloseButton};
    return QApplication::style()->standardIcon(pixmaps[n - 1]).pixmap(16, 16);
}

// The system's highlight colours (&H8000000D, &H8000000E).
constexpr int32_t kSelBack = int32_t(0x8000000D);
constexpr int32_t kSelFore = int32_t(0x8000000E);

// Runs parallel to kButtonImages: M1 shows picture 3, Find picture 1 and CANCEL picture 7. The
// keys are also what ButtonClick() receives.
const char* const kButtons[] = {"M1", "M2", "M3", "M4", "Find", "CANCEL"};
const int kButtonImages[] = {3, 5, 4, 2, 1, 7};

}  // namespace

void ZarpWahlWidget::install()
{
    // The text measure below belongs to the class and not to one control. A caption 40 pixels wide
    // counts as 600 twips.
    platform::installSurfaceWidget<ZarpWahl, ZarpWahlWidget>();
    // Column widths come from the captions in the control's font on the
    // 96-dpi grid the layout uses (15 twips a pixel).
    ZarpWahl::setTextWidth([](const QString& text) { return int32_t(std::lround(QFontMetricsF(QApplication::font()).horizontalAdvance(text) * 15)); });
    SucheDialog::install();
}

// The widgets are built before the signals are connected, because every slot uses them. The
// existing nodes are then copied in the engine's order, counted from 1; a parent has to come
// before its children, or they would land at the top level.
ZarpWahlWidget::ZarpWahlWidget(ZarpWahl& control, QWidget* parent) : QWidget(parent), m_control(&control), m_grid(1, 1)
{
    setObjectName(QStringLiteral("ZarpWahl"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));  // the system's menu colour
    setPalette(pal);
    build();
    connect(m_control, &ZarpWahl::listChanged, this, &ZarpWahlWidget::showList);
    connect(m_control, &ZarpWahl::looksChanged, this, &ZarpWahlWidget::showLooks);
    connect(m_control, &ZarpWahl::focusTree, this, [this] { m_tree->treeView()->setFocus(); });
    connect(m_control, &ZarpWahl::focusList, this, [this] { m_view->setFocus(); });
    // The tree as the engine holds it now, then every change.
    for (int i = 1; i <= m_control->tree().Count(); ++i)
        nodeInserted(m_control->tree().Item(i));
    // Set only after the copy; from here on the tree itself reports what changes.
    m_control->tree().setObserver(this);
    resize(px(m_control->layout().width()), px(m_control->layout().height()));
    // Both are called once by hand, since nothing announces the state that was there before the
    // signals were connected.
    showList();
    showLooks();
}

ZarpWahlWidget::~ZarpWahlWidget()
{
    // The engine's tree would otherwise go on calling this widget after its end, so the control
    // must still be alive here.
    m_control->tree().setObserver(nullptr);
    m_grid.removeObserver(this);
}

// Rounds to the nearest pixel: at 15 twips a pixel, 390 twips are 26 pixels.
int ZarpWahlWidget::px(double tw) const { return int(std::lround(platform::Twips::toPixelsX(tw, *this))); }
double ZarpWahlWidget::twips(int pixels) const { return platform::Twips::fromPixelsX(pixels, *this); }

QWidget* ZarpWahlWidget::part(const QString& name) const
{
    const auto it = m_parts.find(name);
    return it == m_parts.end() ? nullptr : it->second;
}

// Creates the parts and wires their input without placing them; showLooks() does that. The names
// match the parts of the engine's layout, which place() looks up.
void ZarpWahlWidget::build()
{
    // The pictures go in by number from 1 to 7, because nodeChanged() copies the engine's image
    // values to the view unchanged.
    m_images = std::make_unique<foundation::ImageList>();
    for (int n = 1; n <= 7; ++n)
        m_images->Add(QString(), picture(n));

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("sbStatusBar"));
    m_toolbar->setIconSize(QSize(16, 16));
    // An action group is exclusive by default, so of M1 to M4 one at most is pressed. Find and
    // CANCEL stay outside it as plain buttons.
    auto* group = new QActionGroup(this);
    for (int i = 0; i < 6; ++i) {
        const QString key = QString::fromLatin1(kButtons[i]);
        if (i == 4)
            m_toolbar->addSeparator();
        QAction* a = m_toolbar->addAction(QIcon(picture(kButtonImages[i])), QString());
        a->setObjectName(key);
        if (i < 4) {
            a->setCheckable(true);
            group->addAction(a);
        }
        // The tool button gets the same name as its action, so either can be found by it.
        m_toolbar->widgetForAction(a)->setObjectName(key);
        // triggered comes from the user; the setChecked() in showLooks() does not raise it and so
        // cannot start a second ButtonClick().
        connect(a, &QAction::triggered, this, [this, key] { m_control->ButtonClick(key); });
        m_actions[key] = a;
    }
    m_parts[QStringLiteral("sbStatusBar")] = m_toolbar;

    for (int i = 0; i < 2; ++i) {
        auto* title = new QLabel(this);
        title->setFrameShape(QFrame::Box);
        m_parts[QStringLiteral("lblTitle(%1)").arg(i)] = title;
        title->setObjectName(QStringLiteral("lblTitle(%1)").arg(i));
    }

    m_tree = new foundation::CtrlTreeView(this);
    m_tree->setObjectName(QStringLiteral("tvTreeView"));
    m_tree->setImageList(m_images.get());
    // The filter sits on the inner view, because that is where focusTree puts the keyboard focus.
    m_tree->treeView()->installEventFilter(this);
    // The button is kept because NodeClick does not say which one was used. This relies on
    // MouseDown arriving first.
    connect(m_tree, &foundation::CtrlTreeView::MouseDown, this, [this](int16_t button, int16_t, float, float) {
        m_treeButton = button;
        m_control->TreeMouseDown(button);
    });
    // Only button 1 counts as a node click. The signal carries the view's copy, which is turned
    // back into the engine's own node.
    connect(m_tree, &foundation::CtrlTreeView::NodeClick, this, [this](TreeNode* node) {
        if (m_treeButton == 1)
            m_control->NodeClick(const_cast<TreeNode*>(m_fromView.value(node)));
    });
    m_parts[QStringLiteral("tvTreeView")] = m_tree;

    // Row 0 holds the headings, so list index n is always grid row n + 1.
    m_grid.setFixedCols(0);
    m_grid.setFixedRows(1);
    m_grid.addObserver(this);
    m_view = new platform::FlexGridView(m_grid, this, this);
    m_view->setObjectName(QStringLiteral("lvListView"));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->horizontalHeader()->setSectionsClickable(true);
    // Header sections count from 0, the engine's columns from 1.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) { m_control->ColumnClick(section + 1); });
    m_parts[QStringLiteral("lvListView")] = m_view;

    m_handle = new SplitterHandle(*m_control, [this](int p) { return twips(p); }, this);
    m_handle->setObjectName(QStringLiteral("imgSplitter"));
    m_parts[QStringLiteral("imgSplitter")] = m_handle;
    m_dragBar = new QWidget(this);
    m_dragBar->setObjectName(QStringLiteral("picSplitter"));
    m_dragBar->setAutoFillBackground(true);
    QPalette grey = m_dragBar->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    m_dragBar->setPalette(grey);
    m_parts[QStringLiteral("picSplitter")] = m_dragBar;

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pgProgressbar"));
    // progressValue() has to stay within 0 to 10, since the bar ignores values outside its range.
    m_progress->setRange(0, 10);
    m_progress->setTextVisible(false);
    m_parts[QStringLiteral("pgProgressbar")] = m_progress;
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblToDo"));
    m_parts[QStringLiteral("lblToDo")] = m_count;
    m_enter = new QPushButton(this);
    m_enter->setObjectName(QStringLiteral("cmdEnter"));
    connect(m_enter, &QPushButton::clicked, this, [this] { m_control->ChooseRow(); });
    m_parts[QStringLiteral("cmdEnter")] = m_enter;
}

// dy moves the part down and dh takes height away, both in pixels. A part at 20 with height 200
// and 10 for both ends up at 30 with height 190, so its lower edge stays at 220. Negative sizes
// become 0.
void ZarpWahlWidget::place(QWidget* w, const QString& name, int dy, int dh)
{
    const auto& r = m_control->layout().part(name);
    w->setGeometry(px(r.left), px(r.top) + dy, std::max(px(r.width), 0), std::max(px(r.height) - dh, 0));
}

// Brings texts, button states and places up to date in one go, so it can run after any change of
// looks.
void ZarpWahlWidget::showLooks()
{
    ZarpWahl& c = *m_control;
    // Texts in the current language.
    for (int i = 0; i < 2; ++i)
        static_cast<QLabel*>(part(QStringLiteral("lblTitle(%1)").arg(i)))->setText(c.titleText(i));
    for (const auto& [key, action] : m_actions)
        action->setToolTip(c.toolTip(key));
    // pressedButton() has to give 1 to 4: with another number, operator[] would add an empty
    // action and the call would go to a null pointer. The group releases the other buttons.
    m_actions[QStringLiteral("M%1").arg(c.pressedButton())]->setChecked(true);
    m_actions[QStringLiteral("M3")]->setEnabled(c.buttonEnabled(3));

    // Places: the titles sit below the toolbar, tree and list below the
    // titles; what they lose on top they lose in height.
    const int toolbar = c.toolbarVisible() ? px(390) : 0;
    m_toolbar->setVisible(c.toolbarVisible());
    // The bar spans the widget's present width at a fixed height, the same 390 twips by which the
    // parts below move down.
    m_toolbar->setGeometry(0, 0, width(), px(390));
    place(part(QStringLiteral("lblTitle(0)")), QStringLiteral("lblTitle(0)"), toolbar);
    place(part(QStringLiteral("lblTitle(1)")), QStringLiteral("lblTitle(1)"), toolbar);
    // Tree and list also end above the busy bar and the count label, which
    // their own height rule would let them reach into.
    const int titleBottom = toolbar + px(270);
    const auto& treeRect = c.layout().part(QStringLiteral("tvTreeView"));
    // With the toolbar at 26 pixels and the titles at 18, the titles end at 44; a tree that starts
    // at 18 moves down by 26. Without the toolbar it moves by 0.
    const int down = std::max(0, titleBottom - px(treeRect.top));
    // Keeps a gap of 50 twips above the busy bar.
    const int bottom = px(c.layout().part(QStringLiteral("pgProgressbar")).top - 50);
    // Adds what would reach below that limit. With top 18, height 400, limit 410 and down 26,
    // shorter is 26 + 8 = 34: the tree runs from 44 for 366 pixels and ends at 410.
    const int shorter = down + std::max(0, px(treeRect.top) + px(treeRect.height) - bottom);
    place(m_tree, QStringLiteral("tvTreeView"), down, shorter);
    place(m_view, QStringLiteral("lvListView"), down, shorter);
    place(m_handle, QStringLiteral("imgSplitter"), down, shorter);
    // Only the gap between tree and list takes the drag.
    m_handle->setGeometry(m_handle->x(), m_handle->y(), std::max(1, m_view->x() - m_handle->x()), m_handle->height());
    // Loses exactly what it moves down, so its lower edge stays where the layout puts it.
    place(m_dragBar, QStringLiteral("picSplitter"), down, down);
    m_dragBar->setVisible(c.layout().dragBarVisible());
    // The bar has to lie over the tree and the list to be seen during a drag.
    m_dragBar->raise();
    place(m_progress, QStringLiteral("pgProgressbar"));
    place(m_count, QStringLiteral("lblToDo"));
    place(m_enter, QStringLiteral("cmdEnter"));
    m_enter->lower();  // the default button lies behind the tree, as designed
    m_progress->setVisible(c.busy());
    m_progress->setValue(c.progressValue());
    // Widens the widget when the engine's layout needs more room, but never narrows it. m_resizing
    // keeps resizeEvent() from reporting this size back to the engine and starting the round
    // again.
    if (!m_resizing && px(c.layout().width()) > width()) {
        m_resizing = true;
        resize(px(c.layout().width()), height());
        m_resizing = false;
    }
}

// Fills the grid anew from the engine's list. m_filling is on throughout, so the moves of the
// current cell that this causes do not change the engine's selection.
void ZarpWahlWidget::showList()
{
    const ExplorerList& list = m_control->list();
    m_filling = true;
    const auto& columns = list.columns();
    // The grid keeps at least one column, even when the list has none.
    const int cols = std::max<int>(1, int(columns.size()));
    // Cutting back to the heading row drops all old values before the new ones are added.
    m_grid.setRows(1);
    if (m_grid.cols() != cols)
        m_grid.setCols(cols);
    for (int c = 0; c < int(columns.size()); ++c) {
        m_grid.setTextMatrix(0, c, columns[size_t(c)].caption);
        m_grid.setColWidth(c, columns[size_t(c)].width);
    }
    std::vector<QString> items;
    items.reserve(list.rows().size());
    std::vector<int> withTabs;
    for (const ExplorerRow& row : list.rows()) {
        // A tab inside a value would split it over two cells when the joined row is added, so such
        // rows are noted for a second pass. List row 2 is then written again cell by cell as grid
        // row 3.
        if (std::any_of(row.cells.begin(), row.cells.end(), [](const QString& v) { return v.contains(u'\t'); }))
            withTabs.push_back(int(items.size()));
        items.push_back(row.cells.join(u'\t'));
    }
    // Adds all rows below the heading in one call instead of one call a row.
    m_grid.addItems(items);
    // A value with a tab in it goes into its cells one by one.
    for (int r : withTabs)
        for (int c = 0; c < int(columns.size()); ++c)
            m_grid.setTextMatrix(r + 1, c, list.rows()[size_t(r)].cells.value(c));
    // Without a selection the grid's current cell stays where it is, and showSelection() makes it
    // look like the rest.
    if (list.selected() >= 0)
        m_grid.select(list.selected() + 1, 0, list.selected() + 1, cols - 1);
    showSelection();
    m_view->syncLook();
    m_count->setText(list.countLabel);
    m_filling = false;
}

// Reports the new size in twips; the parts move when the engine answers with looksChanged.
void ZarpWahlWidget::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (m_resizing)
        return;
    m_control->UserControl_Resize(int32_t(std::lround(twips(width()))), int32_t(std::lround(twips(height()))));
}

void ZarpWahlWidget::mousePressEvent(QMouseEvent* e)
{
    // The engine's button numbers are 1 for left, 2 for right and 4 for middle; any other button
    // counts as 1.
    m_control->UserControl_MouseDown(e->button() == Qt::RightButton ? 2 : e->button() == Qt::MiddleButton ? 4 : 1);
}

bool ZarpWahlWidget::eventFilter(QObject* watched, QEvent* e)
{
    // The engine hears of each key before the tree does. With a shift state of exactly 2 the key
    // ends here; otherwise the tree still handles it, for example to move with the arrows.
    if (watched == m_tree->treeView() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int16_t shift = platform::KeyCodes::shiftState(*k);
        m_control->TreeKeyDown(platform::KeyCodes::keyCode(*k), shift);
        return shift == 2;
    }
    return QWidget::eventFilter(watched, e);
}

// --- tree mirror --------------------------------------------------------------------

void ZarpWahlWidget::nodeInserted(TreeNode* node)
{
    foundation::TreeNodes& view = m_tree->Nodes();
    // A node without a parent, or with one that has no copy, finds null here and is added at the
    // top level.
    TreeNode* parent = m_toView.value(node->Parent());
    TreeNode* made = nullptr;
    if (!parent) {
        made = view.Add(QString(), node->Text());
    } else {
        // The node's place among its engine siblings decides where the copy goes. With copies A
        // and B and a new node at row 1, it is put before B; a row past the end appends it.
        const int row = node->row();
        const auto& kids = parent->childList();
        made = row < int(kids.size()) ? view.Add(kids[size_t(row)], TreeRelationship::Previous, QString(), node->Text())
                                      : view.Add(parent, TreeRelationship::Child, QString(), node->Text());
    }
    // Both maps must be filled before the two calls below, which look the copy up in them.
    m_toView.insert(node, made);
    m_fromView.insert(made, node);
    nodeChanged(node);
    expandedChanged(node);
}

void ZarpWahlWidget::forget(const TreeNode* node)
{
    // Works through the whole branch from the bottom up, so no descendant keeps an entry.
    for (const TreeNode* child : node->childList())
        forget(child);
    // The order matters: the first line needs the entry that the second one removes.
    m_fromView.remove(m_toView.value(node));
    m_toView.remove(node);
}

void ZarpWahlWidget::nodeAboutToBeRemoved(TreeNode* node)
{
    // The copy has to be looked up before forget() erases its entry.
    TreeNode* shown = m_toView.value(node);
    forget(node);
    if (shown)
        m_tree->Nodes().Remove(shown);
}

void ZarpWahlWidget::cleared()
{
    // The maps are emptied first, so no entry points to a node that the view has already deleted.
    m_toView.clear();
    m_fromView.clear();
    m_tree->Nodes().Clear();
}

void ZarpWahlWidget::nodeChanged(TreeNode* node)
{
    // A node without a copy is passed over.
    TreeNode* shown = m_toView.value(node);
    if (!shown)
        return;
    // Each change repaints the view's row: only what differs is set.
    if (shown->Text() != node->Text())
        shown->setText(node->Text());
    shown->setTag(node->Tag());
    if (!(shown->Image() == node->Image()))
        shown->setImage(node->Image());
    if (!(shown->ExpandedImage() == node->ExpandedImage()))
        shown->setExpandedImage(node->ExpandedImage());
}

void ZarpWahlWidget::expandedChanged(TreeNode* node)
{
    // Sets the state only when it differs, which avoids needless work in the view.
    TreeNode* shown = m_toView.value(node);
    if (shown && shown->Expanded() != node->Expanded())
        shown->setExpanded(node->Expanded());
}

// --- list input ---------------------------------------------------------------------

void ZarpWahlWidget::keyDown(int16_t& keyCode, int16_t shift)
{
    // The original code is kept because the engine still needs it after keyCode has been cleared.
    const int16_t key = keyCode;
    // A key code of 0 stops the grid from acting on the key itself. This concerns a shift state of
    // 2, the space bar (32) and Enter (13).
    if (shift == 2 || key == 32 || key == 13)
        keyCode = 0;
    m_control->ListKeyDown(key, shift);
}

void ZarpWahlWidget::mouseDown(int16_t button, int16_t, float, float) { m_control->ListMouseDown(button); }

// A double click chooses the row just as the cmdEnter button does.
void ZarpWahlWidget::dblClick() { m_control->ChooseRow(); }

void ZarpWahlWidget::rowColChanged()
{
    // While showList() fills the grid, its cell moves are not the user's choice.
    if (m_filling)
        return;
    // Takes off the heading row: grid row 3 is list index 2. A grid with only the heading has
    // nothing to select and gives -1.
    m_control->list().setSelected(m_grid.rows() > 1 ? m_grid.row() - 1 : -1);
    showSelection();
}

void ZarpWahlWidget::showSelection()
{
    // The grid always has a current cell; until the user picks a row it is
    // drawn like the others, since Enter would choose nothing.
    const bool chosen = m_control->list().selected() >= 0;
    // With nothing chosen, the selection takes the grid's normal colours and cannot be seen;
    // otherwise it has the system's highlight.
    m_grid.setBackColorSel(chosen ? kSelBack : m_grid.backColor());
    m_grid.setForeColorSel(chosen ? kSelFore : m_grid.foreColor());
}

}  // namespace zarp::settings
