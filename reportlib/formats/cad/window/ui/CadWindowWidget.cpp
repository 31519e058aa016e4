/*
 * Shows a frmCAD engine as a modal window with toolbar, tree, drawing and buttons. User actions
 * are handed to the engine, which answers with signals; on stateChanged, showState copies its
 * state back into the widgets. The map m_actions joins the two sides, since its keys are looked up
 * among the engine's commands. The drawing is not there at construction: attachView adds it beside
 * the tree once the engine has a view, and from then on the view's events are passed to the
 * engine. Closing by OK or Cancel waits for the engine's hideRequested.
 */
#include "reportlib/formats/cad/window/ui/CadWindowWidget.h"

#include "platform/registry/UserSettings.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Prompter.h"
#include "reportlib/formats/cad/window/ui/PickDialogs.h"
#include "reportlib/foundation/ui/CtrlTreeView.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

namespace zarp::cadimport {

using platform::ResourceModule::ResText;
namespace Twips = platform::Twips;

// The order of the steps matters: the file box is added after the toolbar keys to stand behind
// them, setUpPicking counts on the filled bottom row, and buildToolsMenu needs the window's
// layout. The engine is held by reference and must outlive the window, whose destructor still
// calls it.
CadWindowWidget::CadWindowWidget(frmCAD& engine, QWidget* parent)
    : QDialog(parent), m_engine(engine), m_tree(new foundation::CtrlTreeView(this)), m_splitter(new QSplitter(this)),
      m_toolbar(new QToolBar(this)), m_file(new QLineEdit(this)), m_countCaption(new QLabel(ResText(2358), this)),
      m_count(new QLabel(QStringLiteral("0"), this)), m_back(new QPushButton(ResText(2111), this)),
      m_ok(new QPushButton(ResText(1048), this)), m_cancel(new QPushButton(ResText(1017), this)), m_menu(new QMenu(this))
{
    setModal(true);
    // Named as the window and its controls are, for hosts and their tests.
    setObjectName(QStringLiteral("frmCAD"));
    m_tree->setObjectName(QStringLiteral("treeMerkmale"));
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_back->setObjectName(QStringLiteral("cmdZurueck"));
    // The engine works directly on the nodes owned by m_tree; the destructor takes this pointer
    // back.
    m_engine.setTreeNodes(&m_tree->Nodes());
    m_file->setReadOnly(true);
    m_count->setToolTip(QStringLiteral("Anzahl der gestempelten Merkmale."));
    m_ok->setDefault(true);

    // Toolbar keys and pop-up entries that run the engine's balloon commands.
    const struct {
        const char* key;
        int text;
        // A pointer to the engine's method, so that one loop can connect the whole table.
        void (frmCAD::*run)();
        bool toolbar;
        bool menu;
        bool checkable;
    } commands[] = {
        {"mnu_delete", 2341, &frmCAD::mnu_delete_Click, false, true, false},
        {"mnu_restore", 2339, &frmCAD::mnu_restore_Click, false, true, false},
        {"mnu_edit", 2340, &frmCAD::mnu_edit_Click, false, true, false},
        {"mnu_verschieben", 2342, &frmCAD::mnu_verschieben_Click, false, true, true},
        {"mnu_drehen_mittext", 2343, &frmCAD::mnu_drehen_mittext_Click, false, true, true},
        {"mnu_drehen_ohnetext", 2344, &frmCAD::mnu_drehen_ohnetext_Click, false, true, true},
    };
    for (const auto& c : commands) {
        auto* a = new QAction(ResText(c.text), this);
        a->setObjectName(QString::fromLatin1(c.key));
        a->setCheckable(c.checkable);
        // run is copied into the lambda because the table is a local that is gone once the
        // constructor returns.
        connect(a, &QAction::triggered, this, [this, run = c.run] { std::invoke(run, m_engine); });
        if (c.toolbar)
            m_toolbar->addAction(a);
        if (c.menu)
            m_menu->addAction(a);
        // Registered under its key, the action gets its enabled and checked state from showState
        // if the engine has a command of that name.
        m_actions.insert(QString::fromLatin1(c.key), a);
    }
    buildToolbar();
    m_toolbar->addWidget(m_file);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toolbar);
    m_splitter->addWidget(m_tree);
    layout->addWidget(m_splitter, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_countCaption);
    bottom->addWidget(m_count);
    bottom->addStretch(1);
    bottom->addWidget(m_back);
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);
    layout->addLayout(bottom);
    setUpPicking(bottom);

    // The bar follows the mouse and the panes change on release, so the
    // position is stored once per drag; neither pane gets narrower than
    // 500 twips.
    m_splitter->setOpaqueResize(false);
    // Without this a pane could be dragged shut in spite of its minimum width.
    m_splitter->setChildrenCollapsible(false);
    // 500 twips come to 33 pixels at 96 dpi.
    m_tree->setMinimumWidth(qRound(Twips::toPixelsX(500, *this)));
    connect(m_splitter, &QSplitter::splitterMoved, this, [this](int position, int) { storeSplitter(position); });

    // The buttons do not close the window; the engine may refuse or ask first.
    connect(m_ok, &QPushButton::clicked, &m_engine, &frmCAD::btnOK_Click);
    connect(m_cancel, &QPushButton::clicked, &m_engine, &frmCAD::btnCancel_Click);
    connect(m_back, &QPushButton::clicked, &m_engine, &frmCAD::cmdZurueck_Click);
    connect(m_tree, &foundation::CtrlTreeView::NodeClick, &m_engine, &frmCAD::treeMerkmale_NodeClick);
    connect(m_tree, &foundation::CtrlTreeView::MouseUp, this, [this](int16_t button, int16_t, float, float) { openBalloonMenu(button); });
    // Only a result of 1 counts as accepted; any other value closes the window as rejected.
    connect(&m_engine, &frmCAD::hideRequested, this, [this] { done(m_engine.m_iResult == 1 ? QDialog::Accepted : QDialog::Rejected); });
    connect(&m_engine, &frmCAD::stateChanged, this, &CadWindowWidget::showState);
    connect(&m_engine, &frmCAD::labelEditRequested, m_tree, &foundation::CtrlTreeView::StartLabelEdit);
    connect(&m_engine, &frmCAD::treeFocusRequested, this, [this] { m_tree->treeView()->setFocus(); });
    buildToolsMenu();
}

// --- Tools menu ---
void CadWindowWidget::buildToolsMenu()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("mnu_Extras_bar"));
    m_tools = m_menuBar->addMenu(ResText(2335));
    m_tools->setObjectName(QStringLiteral("mnu_Extras"));
    const struct {
        const char* key;
        int text;
        void (frmCAD::*run)();
    } entries[] = {
        {"mnu_nullpunkt", 2336, &frmCAD::mnu_nullpunkt_Click},
        {"mnu_ersetzen", 2337, nullptr},
        {"mnu_print", 2348, &frmCAD::mnu_print_Click},
        {"mnu_scalefaktor", 2338, &frmCAD::mnu_scalefaktor_Click},
    };
    for (const auto& e : entries) {
        QAction* a = m_tools->addAction(ResText(e.text));
        a->setObjectName(QString::fromLatin1(e.key));
        // An entry without a method is still created and registered, but stays invisible.
        if (e.run)
            connect(a, &QAction::triggered, this, [this, run = e.run] { std::invoke(run, m_engine); });
        else
            a->setVisible(false);  // replacing the drawing is not offered
        // These actions have a map of their own, so the loop in showState over m_actions does not
        // touch them.
        m_toolsActions.insert(QString::fromLatin1(e.key), a);
    }
    // The layout reserves the bar's space above its rows, so it must already be installed on the
    // window.
    layout()->setMenuBar(m_menuBar);
    // The view-only window shows the page alone.
    connect(&m_engine, &frmCAD::stateChanged, this, [this] { m_menuBar->setVisible(!m_engine.bCADVollBild); });
    // Applied once by hand, since the connection above acts only from the next stateChanged on.
    m_menuBar->setVisible(!m_engine.bCADVollBild);
}

// The wait cursor belongs to the whole application and would outlast the window if it were still
// set. The engine must drop the nodes here, because m_tree is destroyed with the window's children
// after this body.
CadWindowWidget::~CadWindowWidget()
{
    showBusy(false);
    m_engine.setTreeNodes(nullptr);
}

// --- toolbar ---

namespace {

// A small picture of a glyph, for the commands without a fitting standard icon.
QIcon glyphIcon(const QString& glyph)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    // Longer glyph texts get a smaller font to fit 24 pixels: "100" is drawn at 10, a
    // two-character glyph at 13 and "+" at 18.
    font.setPixelSize(glyph.size() > 2 ? 10 : glyph.size() > 1 ? 13 : 18);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 90));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

}  // namespace

// Builds the keys from a table in display order. The kind decides the treatment: Check keys can
// stay pressed, DropDown gets a menu, and Separator carries no key or action.
void CadWindowWidget::buildToolbar()
{
    enum Kind { Button, Check, Separator, DropDown };
    const struct {
        const char* key;
        int tip;
        Kind kind;
        QStyle::StandardPixmap standard;
        // If set, the glyph is drawn and the standard icon ignored; SP_CustomBase merely fills the
        // column in those rows.
        const char16_t* glyph;
    } buttons[] = {
        {"read_all", 2345, Button, QStyle::SP_FileDialogListView, nullptr},
        {"delete", 2346, Button, QStyle::SP_TrashIcon, nullptr},
        {"newnum", 2347, Button, QStyle::SP_BrowserReload, nullptr},
        {"read_select", 2425, Check, QStyle::SP_FileDialogContentsView, nullptr},
        {"print", 2348, Button, QStyle::SP_CustomBase, u"\u2399"},
        {nullptr, 0, Separator, QStyle::SP_CustomBase, nullptr},
        {"mdelete", 2349, Button, QStyle::SP_CustomBase, u"\u2715"},
        {"mrestore", 2350, Button, QStyle::SP_CustomBase, u"\u21BA"},
        {"move", 2351, Check, QStyle::SP_CustomBase, u"\u2725"},
        {"rotate_mit", 2352, Check, QStyle::SP_CustomBase, u"\u21BB1"},
        {"rotate_ohne", 2353, Check, QStyle::SP_CustomBase, u"\u21BB"},
        {nullptr, 0, Separator, QStyle::SP_CustomBase, nullptr},
        {"layer", 2424, DropDown, QStyle::SP_CustomBase, u"\u2261"},
        {nullptr, 0, Separator, QStyle::SP_CustomBase, nullptr},
        {"fit", 2354, Button, QStyle::SP_CustomBase, u"100"},
        {"zoom_plus", 2355, Button, QStyle::SP_CustomBase, u"+"},
        {"zoom_minus", 2356, Button, QStyle::SP_CustomBase, u"\u2212"},
    };
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    for (const auto& b : buttons) {
        // Separators must leave the loop here, as their key is null and has no text to look up.
        if (b.kind == Separator) {
            m_toolbar->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(b.key);
        auto* a = new QAction(b.glyph ? glyphIcon(QString::fromUtf16(b.glyph)) : style()->standardIcon(b.standard), ResText(b.tip), this);
        a->setObjectName(key);
        a->setToolTip(ResText(b.tip));
        a->setCheckable(b.kind == Check);
        connect(a, &QAction::triggered, this, [this, key](bool checked) {
            // Qt has already toggled a check key when this runs, so pressing "move" sends 1 and
            // releasing it sends 0. A plain key is not checkable and sends 0.
            m_engine.Toolbar1_ButtonClick(key, checked ? 1 : 0);
            // The engine decides whether a check button stays pressed.
            showState();
        });
        m_toolbar->addAction(a);
        m_actions.insert(key, a);
        if (b.kind != DropDown)
            continue;
        auto* menu = new QMenu(this);
        // The entries report through Toolbar1_ButtonMenuClick with their own keys, while a press
        // on the key itself goes through Toolbar1_ButtonClick as "layer".
        for (const auto& [entry, text] : {std::pair{"layer1", 2426}, std::pair{"layer2", 2427}, std::pair{"layer3", 2428}}) {
            const QString entryKey = QString::fromLatin1(entry);
            QAction* e = menu->addAction(ResText(text));
            e->setObjectName(entryKey);
            connect(e, &QAction::triggered, this, [this, entryKey] {
                m_engine.Toolbar1_ButtonMenuClick(entryKey);
                showState();
            });
            m_actions.insert(entryKey, e);
        }
        a->setMenu(menu);
        // The tool button exists only after addAction has made it. This mode splits it: the main
        // part triggers the action, and the arrow opens the menu.
        if (auto* button = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(a)))
            button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    connect(&m_engine, &frmCAD::busyChanged, this, &CadWindowWidget::showBusy);
}

// Override cursors form a stack, so each set needs exactly one restore. The comparison with m_busy
// ensures this: the calls true, true, false push once and pop once.
void CadWindowWidget::showBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void CadWindowWidget::storeSplitter(int position)
{
    // Where the bar was let go, in twips from the window's left edge. Kept
    // for the user; the window lays itself out without it.
    const int x = m_splitter->mapTo(this, QPoint(position, 0)).x();
    // The splitter reports positions relative to itself, hence the mapping to the window above. At
    // 96 dpi a bar at 200 pixels is stored as 3000.
    platform::UserSettings().save(QStringLiteral("ZARP"), QStringLiteral("Settings"), QStringLiteral("CADImport"),
                                  QString::number(qRound(Twips::fromPixelsX(x, *this))));
}

// May be called repeatedly: it does nothing without an engine view or once the drawing is
// attached. If the view yields no widget, m_view stays null and a later call can try again.
void CadWindowWidget::attachView()
{
    if (m_view || !m_engine.spicerView())
        return;
    m_view = m_engine.spicerView()->surfaceWidget(this);
    if (!m_view)
        return;
    m_splitter->addWidget(m_view);
    // Index 1 is the drawing, as the tree was added first; the drawing takes the extra width when
    // the window grows.
    m_splitter->setStretchFactor(1, 1);
    m_view->setMinimumWidth(qRound(Twips::toPixelsX(500, *this)));
    m_view->show();
    // Reached once per window thanks to the guard at the top; a second connection would hand each
    // event to the engine twice.
    connectViewEvents();
    showState();
}

// Copies the engine's state into the widgets and writes nothing back, so it may be run at any time
// after construction. Besides stateChanged, it follows toolbar presses and the attaching of the
// view.
void CadWindowWidget::showState()
{
    setWindowTitle(m_engine.caption());
    m_file->setText(m_engine.m_sFilePath);
    m_count->setText(QString::number(m_engine.lblAnzahl));
    const bool stamping = !m_engine.bCADVollBild;
    m_toolbar->setVisible(stamping);
    m_tree->setVisible(stamping);
    for (QWidget* w : {static_cast<QWidget*>(m_back), static_cast<QWidget*>(m_ok), static_cast<QWidget*>(m_cancel),
                       static_cast<QWidget*>(m_count), static_cast<QWidget*>(m_countCaption)})
        w->setVisible(stamping);
    m_back->setEnabled(!m_engine.m_bStempelExtra);
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        const auto& commands = m_engine.commands();
        // Actions the engine keeps no command for are left as they are.
        if (!commands.contains(it.key()))
            continue;
        const frmCAD::Command& c = commands.value(it.key());
        // A toolbar key the window hides keeps its place, greyed, so that
        // no key moves under the mouse when a characteristic is selected.
        const bool onToolbar = m_toolbar->actions().contains(it.value());
        // With enabled true and visible false, a toolbar key is greyed, whereas a pop-up entry
        // stays usable because visible does not count for it.
        it.value()->setEnabled(c.enabled && (c.visible || !onToolbar));
        if (it.value()->isCheckable())
            it.value()->setChecked(c.value != 0);
    }
    showPickState();
}

void CadWindowWidget::openBalloonMenu(int16_t button)
{
    // The menu belongs to the selected characteristic, wherever the mouse is.
    foundation::TreeNode* node = m_tree->SelectedItem();
    // Both tests must come before the image is read, which needs a node of the right kind.
    if (button != 2 || !frmCAD::isCharacteristicNode(node))
        return;
    const int image = node->Image().index;
    // The node's image decides what is offered: 8 allows deleting, 7 allows restoring, and any
    // other index allows neither.
    m_actions.value(QStringLiteral("mnu_delete"))->setEnabled(image == 8);
    m_actions.value(QStringLiteral("mnu_restore"))->setEnabled(image == 7);
    // --- toolbar --- the menu of a live balloon offers "newnum" again.
    if (image == 8) {
        frmCAD::Command& newnum = m_engine.command(QStringLiteral("newnum"));
        // newnum refers to the engine's own command, so the change is made there and showState
        // carries it over to the toolbar key.
        newnum.visible = newnum.enabled = true;
        showState();
    }
    // popup returns at once; the chosen entry arrives later through its action's triggered signal.
    m_menu->popup(QCursor::pos());
}

// --- picking ---------------------------------------------------------------------------------

void CadWindowWidget::setUpPicking(QBoxLayout* bottom)
{
    installPickDialogs();
    // The row is a widget of its own, so that captions and values can be hidden together.
    m_zeroRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_zeroRow);
    row->setContentsMargins(0, 0, 0, 0);
    m_zeroX = new QLabel(m_engine.lblX, m_zeroRow);
    m_zeroY = new QLabel(m_engine.lblY, m_zeroRow);
    m_zeroX->setObjectName(QStringLiteral("lblX"));
    m_zeroY->setObjectName(QStringLiteral("lblY"));
    for (QLabel* value : {m_zeroX, m_zeroY})
        value->setMinimumWidth(qRound(Twips::toPixelsX(900, *this)));
    row->addWidget(new QLabel(ResText(2357), m_zeroRow));
    row->addWidget(new QLabel(QStringLiteral("X="), m_zeroRow));
    row->addWidget(m_zeroX);
    row->addWidget(new QLabel(QStringLiteral("Y="), m_zeroRow));
    row->addWidget(m_zeroY);
    // Position 2 lies behind the count's caption and value and before the stretch, so the row
    // stays at the left.
    bottom->insertWidget(2, m_zeroRow);
}

void CadWindowWidget::connectViewEvents()
{
    // Every event of the view goes to the engine as it comes, so that the
    // engine has read it before the view goes on (the order of one gesture).
    connect(m_engine.spicerView().get(), &com::ComObject::eventRaised, this, [this](int, const QString& name, com::Args& args) {
        // An exception must not escape into Qt's signal delivery, so errors from the engine end
        // here as a message and the window carries on.
        try {
            m_engine.SpicerView_ObjectEvent(name, args);
        } catch (const std::exception& e) {
            m_engine.prompter().message(QString::fromLocal8Bit(e.what()), QString(), platform::Prompter::Buttons::OkOnly,
                                        platform::Prompter::Icon::Critical);
        }
        // The pick pointer: a cross over the drawing.
        if (name == u"MouseMove" && m_engine.m_iMausZeiger != 0 && m_view) {
            m_view->setCursor(Qt::CrossCursor);
            // A scroll area shows its content in a separate viewport widget, which may have a
            // cursor of its own, so the cross is set on both.
            if (auto* area = qobject_cast<QAbstractScrollArea*>(m_view))
                area->viewport()->setCursor(Qt::CrossCursor);
        }
    });
}

void CadWindowWidget::showPickState()
{
    // The row does not exist until setUpPicking has run.
    if (!m_zeroRow)
        return;
    m_zeroRow->setVisible(!m_engine.bCADVollBild);
    m_zeroX->setText(m_engine.lblX);
    m_zeroY->setText(m_engine.lblY);
}

void CadWindowWidget::closeEvent(QCloseEvent* event)
{
    // The engine unloads first, while the window and the tree nodes lent to it still exist;
    // QDialog's handler then rejects a dialog that is still visible.
    m_engine.Form_Unload();
    QDialog::closeEvent(event);
}

}  // namespace zarp::cadimport
