/*
 * Wraps a QTreeView whose nodes live in m_nodes. Requests from the nodes reach the view through
 * the model's signals, and the user's selecting and expanding goes back to the nodes; m_syncing
 * keeps the first path from setting off the second. An event filter on the viewport tracks the hot
 * node and turns mouse events into the control's own signals, with positions in twips. While
 * subclassing is on, labels are edited in a line edit laid over the tree, which writes its text
 * back when it closes.
 */
#include "reportlib/foundation/ui/CtrlTreeView.h"
#include "common/UserLocale.h"

#include "platform/text/StringTable.h"
#include "platform/ui/Twips.h"
#include "reportlib/foundation/MSubclass.h"
#include "reportlib/foundation/ui/TreeNodeItemModel.h"
#include "reportlib/foundation/ui/UnicodeTreeDelegate.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QStyleOption>
#include <QTreeView>
#include <QVBoxLayout>

namespace zarp::foundation {

namespace {

// Adds up 1 for Shift, 2 for Ctrl and 4 for Alt, so Shift with Alt gives 5.
int16_t shiftOf(Qt::KeyboardModifiers m)
{
    return int16_t(((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0));
}

// The right button is 2 and the middle one 4. It takes a set, so it serves for a single button as
// well as for all held ones: left and right together give 3, none gives 0.
int16_t buttonsOf(Qt::MouseButtons b)
{
    return int16_t(((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0) | ((b & Qt::MiddleButton) ? 4 : 0));
}

}  // namespace

/// The branch area of the tree as the control's style asks for it: dotted
/// lines joining each node to its parent and siblings, and the expand signs
/// (boxed plus and minus beside lines, the platform's own sign without).
class TreeBranchStyle : public QProxyStyle {
public:
    // Plain switches set by CtrlTreeView::setStyle(), which also asks for the repaint.
    bool lines = true;
    bool signs = true;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        if (element != PE_IndicatorBranch) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QRect r = option->rect;
        const QPoint mid = r.center();
        // State_Children marks a node that has children, open or closed.
        const bool hasSign = signs && (option->state & State_Children);
        if (lines) {
            painter->save();
            painter->setPen(QPen(option->palette.color(QPalette::Dark), 1, Qt::DotLine));
            // Down through a level whose node has a sibling below; the node's
            // own level turns right to it.
            if (option->state & (State_Item | State_Sibling))
                painter->drawLine(mid.x(), r.top(), mid.x(), (option->state & State_Sibling) ? r.bottom() : mid.y());
            if (option->state & State_Item)
                painter->drawLine(mid.x(), mid.y(), r.right(), mid.y());
            if (hasSign) {
                const QRect box(mid.x() - 4, mid.y() - 4, 8, 8);
                painter->setPen(QPen(option->palette.color(QPalette::Dark), 1, Qt::SolidLine));
                // The fill hides the dotted lines crossing under the sign, so it has to come after
                // them.
                painter->fillRect(box, option->palette.color(QPalette::Base));
                painter->drawRect(box);
                painter->setPen(option->palette.color(QPalette::Text));
                painter->drawLine(box.left() + 2, mid.y(), box.right() - 2, mid.y());
                // The upright stroke turns the minus of an open node into the plus of a closed
                // one.
                if (!(option->state & State_Open))
                    painter->drawLine(mid.x(), box.top() + 2, mid.x(), box.bottom() - 2);
            }
            painter->restore();
            // The boxed sign is already drawn, so the platform's own must not be added. Without
            // lines and signs the branch area stays empty.
            return;
        }
        if (hasSign)
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

CtrlTreeView::CtrlTreeView(QWidget* parent) : QWidget(parent)
{
    // The library speaks the user's language from here on, even where a
    // host chose another one before.
    platform::ownStringTable().LangNr = common::userLanguageId();

    resize(320, 266);  // 4800 x 3990 twips at 96 dpi
    m_model = new TreeNodeItemModel(m_nodes, this);
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setModel(m_model);
    m_delegate = new UnicodeTreeDelegate(*m_model, this);
    m_tree->setItemDelegate(m_delegate);
    // Follows the application's style in everything but the branch area.
    m_branchStyle = new TreeBranchStyle;
    // setStyle() does not take ownership, so the control becomes the parent that deletes the
    // style.
    m_branchStyle->setParent(this);
    m_tree->setStyle(m_branchStyle);
    // Label editing starts only when asked.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // The hot node needs mouse moves while no button is held.
    m_tree->setMouseTracking(true);
    // A scroll area receives its mouse events on the viewport, so the filter goes there and not on
    // the tree.
    m_tree->viewport()->installEventFilter(this);

    // A child of the control and not of the tree, so it can lie over the tree and is placed in the
    // control's coordinates.
    m_picEdit = new QFrame(this);
    m_picEdit->setObjectName(QStringLiteral("picEdit"));
    m_picEdit->setFrameShape(QFrame::NoFrame);
    m_picEdit->setAutoFillBackground(true);
    m_picEdit->setBackgroundRole(QPalette::Base);
    auto* layout = new QVBoxLayout(m_picEdit);
    layout->setContentsMargins(0, 0, 0, 0);
    m_txtEdit = new QLineEdit(m_picEdit);
    m_txtEdit->setObjectName(QStringLiteral("txtEdit"));
    m_txtEdit->setFrame(false);
    layout->addWidget(m_txtEdit);
    m_txtEdit->installEventFilter(this);
    m_picEdit->hide();

    connect(m_model, &TreeNodeItemModel::selectionRequested, this, [this](const QModelIndex& i) {
        // Changing the current index emits currentChanged before the call returns. With m_syncing
        // set the handler below ignores it, so a node's request is not sent back to m_nodes. The
        // guard restores the old value on leaving.
        const QScopedValueRollback guard(m_syncing, true);
        if (i.isValid())
            m_tree->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
        else
            m_tree->selectionModel()->clear();
    });
    connect(m_model, &TreeNodeItemModel::expansionRequested, this, [this](const QModelIndex& i, bool expanded) {
        // Keeps the expanded and collapsed handlers below from calling setExpanded() on the node
        // that asked.
        const QScopedValueRollback guard(m_syncing, true);
        m_tree->setExpanded(i, expanded);
    });
    connect(m_model, &TreeNodeItemModel::scrollRequested, this, [this](const QModelIndex& i) { m_tree->scrollTo(i); });
    // Must follow setModel(), which gives the view a new selection model; a connection made
    // earlier would stay with the old one.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!m_syncing)
            m_nodes.select(m_model->nodeOf(current));
    });
    connect(m_tree, &QTreeView::expanded, this, [this](const QModelIndex& i) {
        if (TreeNode* n = m_model->nodeOf(i); n && !m_syncing)
            n->setExpanded(true);
    });
    connect(m_tree, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
        if (TreeNode* n = m_model->nodeOf(i); n && !m_syncing)
            n->setExpanded(false);
    });
    // The view reports double clicks on rows only, so one on the empty area raises no DblClick.
    connect(m_tree, &QTreeView::doubleClicked, this, [this] { emit DblClick(); });
}

CtrlTreeView::~CtrlTreeView()
{
    // An edit still open when the control ends is dropped.
    m_editNode = nullptr;
    // Without this a late focus or mouse event from a child could start EndLabelEdit() or a node
    // lookup during teardown.
    m_txtEdit->removeEventFilter(this);
    m_tree->viewport()->removeEventFilter(this);
    setSubclass(false);
}

void CtrlTreeView::setStyle(int32_t style)
{
    // A set of bits: 1 shows pictures, 2 expand signs, 4 lines, so 6 means signs and lines without
    // pictures. Bit 2 also decides whether top-level nodes get a branch area at all.
    m_style = style;
    m_model->setShowImages(style & 1);
    m_tree->setRootIsDecorated(style & 2);
    m_branchStyle->signs = style & 2;
    m_branchStyle->lines = style & 4;
    m_tree->viewport()->update();
}

const ImageList* CtrlTreeView::imageList() const { return m_model->imageList(); }
void CtrlTreeView::setImageList(const ImageList* images) { m_model->setImageList(images); }

void CtrlTreeView::setSubclass(bool on)
{
    // Repeated calls change nothing, so the destructor can switch off without asking first.
    if (m_subclass == on)
        return;
    m_subclass = on;
    m_delegate->setActive(on);
    // Goes straight to the delegate: setHotNode() does nothing once m_subclass is false, and the
    // old node would stay hot.
    if (!on)
        m_delegate->setHotNode(nullptr);
    m_tree->viewport()->update();
}

bool CtrlTreeView::isEditing() const { return m_picEdit->isVisible(); }

void CtrlTreeView::StartLabelEdit()
{
    TreeNode* node = m_nodes.SelectedItem();
    // Without subclassing the view opens its own editor. NoEditTriggers stops only edits begun by
    // the user, not this direct call.
    if (!m_subclass) {
        if (node)
            m_tree->edit(m_model->indexOf(node));
        return;
    }
    if (!node)
        return;
    // Only a painted row has a label box, so the node is scrolled into view before the repaint.
    node->EnsureVisible();
    // The label box is known once the node has been painted.
    if (m_tree->isVisible())
        m_tree->viewport()->repaint();
    // An empty box means there is no place for the editor, and none is opened.
    const QRect box = m_delegate->labelRect();
    if (box.isEmpty() || !m_tree->isVisible())
        return;
    const QPoint topLeft = m_tree->viewport()->mapTo(this, box.topLeft());
    // bottomRight() is the last pixel inside, so one is added to get the edge: a label over pixels
    // 40 to 99 gives x1 = 40, x2 = 100 and a width of 60.
    const QPoint bottomRight = m_tree->viewport()->mapTo(this, box.bottomRight() + QPoint(1, 1));
    const int x1 = topLeft.x(), y1 = topLeft.y(), x2 = bottomRight.x(), y2 = bottomRight.y();
    if (!(y1 < y2 && x1 < x2))
        return;

    // Set only after all checks have passed, so a refused start leaves no node waiting for a text.
    m_editNode = node;
    // At least the label's box, and on to the right edge of the control.
    m_picEdit->setGeometry(x1, y1, MSubclass::MaxVariant(x2 - x1, width() - x1), y2 - y1);
    m_picEdit->show();
    m_picEdit->raise();
    m_txtEdit->setText(node->Text());
    m_txtEdit->show();
    m_txtEdit->setCursorPosition(int(node->Text().size()));
    m_txtEdit->deselect();
    // Once the box has the focus, losing it ends the edit through eventFilter().
    m_txtEdit->setFocus(Qt::OtherFocusReason);
}

// Compares pointers and never looks into the node, so it may be asked about one that has already
// been deleted. The collection counts from 1.
bool CtrlTreeView::nodeExists(const TreeNode* node) const
{
    for (int i = 1; i <= m_nodes.Count(); ++i)
        if (m_nodes.Item(i) == node)
            return true;
    return false;
}

void CtrlTreeView::EndLabelEdit()
{
    if (m_editNode) {
        TreeNode* node = m_editNode;
        // Cleared before anything else: hiding the editor takes its focus, and that FocusOut calls
        // this method again. The second call then finds no node and writes nothing.
        m_editNode = nullptr;
        // The node may have been removed while the editor was open.
        if (nodeExists(node))
            node->setText(m_txtEdit->text());
    }
    m_picEdit->hide();
}

TreeNode* CtrlTreeView::nodeAtViewport(const QPoint& p) const { return m_model->nodeOf(m_tree->indexAt(p)); }

TreeNode* CtrlTreeView::HitTest(double x, double y) const
{
    // Takes twips relative to the control: at 96 dpi 1500 twips are 100 pixels. indexAt() wants
    // viewport coordinates, hence the mapping afterwards.
    const QPoint p(qRound(platform::Twips::toPixels(x, logicalDpiX())), qRound(platform::Twips::toPixels(y, logicalDpiY())));
    return nodeAtViewport(m_tree->viewport()->mapFrom(this, p));
}

void CtrlTreeView::setHotNode(TreeNode* node)
{
    // Moves within one row end here, so the tree is repainted only when the hot node changes.
    if (!m_subclass || m_delegate->hotNode() == node)
        return;
    m_delegate->setHotNode(node);
    // Shown at once rather than at the next repaint of the row.
    m_tree->viewport()->update();
}

void CtrlTreeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The control has no layout, so the tree is fitted to it by hand.
    m_tree->setGeometry(0, 0, width(), height());
}

// True means the key is swallowed. Arrow keys are stopped only where the caret cannot go further:
// in "abc" Right is swallowed at position 3 but not at 2.
bool CtrlTreeView::editorKey(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // Writes the text back and closes the editor; the key itself still goes on to the line
        // edit.
        EndLabelEdit();
        return false;
    case Qt::Key_Right: return m_txtEdit->cursorPosition() == m_txtEdit->text().size();
    case Qt::Key_Left: return m_txtEdit->cursorPosition() == 0;
    default: return false;
    }
}

bool CtrlTreeView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtEdit) {
        if (event->type() == QEvent::KeyPress)
            return editorKey(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::FocusOut)
            EndLabelEdit();
        return false;
    }
    if (watched != m_tree->viewport())
        return false;
    // Events bring viewport pixels, while the signals report twips relative to the control. Each
    // axis uses its own resolution.
    const auto twips = [this](const QPointF& viewportPos, float& x, float& y) {
        const QPoint p = m_tree->viewport()->mapTo(this, viewportPos.toPoint());
        x = float(platform::Twips::fromPixels(p.x(), logicalDpiX()));
        y = float(platform::Twips::fromPixels(p.y(), logicalDpiY()));
    };
    float x = 0, y = 0;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        twips(e->position(), x, y);
        emit MouseDown(buttonsOf(e->button()), shiftOf(e->modifiers()), x, y);
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        twips(e->position(), x, y);
        // Done before the signal, so a handler of MouseMove already finds the new hot node.
        setHotNode(nodeAtViewport(e->position().toPoint()));
        // Reports all held buttons, 0 for none, whereas press and release report the one that
        // changed.
        emit MouseMove(buttonsOf(e->buttons()), shiftOf(e->modifiers()), x, y);
        break;
    }
    case QEvent::Leave: setHotNode(nullptr); break;
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        twips(e->position(), x, y);
        // The node is the one under the pointer at release. NodeClick comes first and is left out
        // over the empty area; Click and MouseUp follow in either case.
        if (TreeNode* n = nodeAtViewport(e->position().toPoint()))
            emit NodeClick(n);
        emit Click();
        emit MouseUp(buttonsOf(e->button()), shiftOf(e->modifiers()), x, y);
        break;
    }
    default: break;
    }
    // The view handles the event after this filter, so during MouseDown the selection is still the
    // one from before the press.
    return false;
}

}  // namespace zarp::foundation
