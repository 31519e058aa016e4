/*
 * Builds the Qt surface of the defect history control and keeps it in step with the control's
 * state. The constructor makes the widgets, sends their clicks to the control's methods and lastly
 * registers sync() as the control's surface callback. From then on input flows into the control,
 * and sync() copies its layout, captions and button states back to the widgets, which hold no
 * state of their own that the control would need. The control measures in twips, Qt in pixels, so
 * sizes are converted at this border. Record and document lists are refilled only when their
 * revision number differs from the last one shown.
 */
#include "maskctl/defects/FehlhistWidget.h"

#include "maskctl/defects/Fehlhist.h"
#include "maskctl/defects/FehlhistIds.h"
#include "maskctl/defects/TaskFrameWidget.h"
#include "maskctl/defects/PlatineDialog.h"
#include "maskctl/mask/MaskWidgets.h"
#include "platform/ui/FlexGridView.h"
#include "reportlib/foundation/ui/TreeNodeItemModel.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolBar>
#include <QHeaderView>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>

namespace zarp::mask::defects {

using Part = SurfaceLayout::Part;

namespace {
// A twip is 1/1440 inch, so at 96 dots per inch a pixel is 15 of them: a widget 800 pixels wide is
// reported to the control as 12000.
constexpr int32_t kTwipsPerPixel = 15;

/// Keeps right presses from selecting: the tree's menu works on the node
/// picked last with the left button, so the highlight must stay there.
class RightPressFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The second of two quick right presses arrives as a double click event and not as a
        // press, so both types are held back. Returning true ends the event before the tree sees
        // it; the context menu request is an event of its own and still gets through.
        if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
            return true;
        return QObject::eventFilter(watched, e);
    }
};
}  // namespace

/// Mouse presses in the history grid, with the column under the mouse.
struct FehlhistWidget::GridInput : platform::FlexGridInput {
    explicit GridInput(Fehlhist& c) : control(c) {}
    // None of the four arguments is used: a press with whatever button acts on the column the grid
    // reports under the mouse.
    void mouseDown(int16_t, int16_t, float, float) override { control.gridMouseDown(control.grid().mouseCol()); }
    Fehlhist& control;
};

FehlhistWidget::FehlhistWidget(Fehlhist& control, QWidget* parent) : QWidget(parent), m_control(control)
{
    // Files the widget under its part number. sync() walks through all numbers below PartCount and
    // uses each widget without a null test, so a new layout part needs a make() call in this
    // constructor.
    auto make = [this](Part p, QWidget* w) {
        w->setObjectName(QString::fromLatin1(SurfaceLayout::partName(p)));
        m_parts[size_t(p)] = w;
        return w;
    };
    auto frame = [&](Part p, bool border) {
        auto* f = new QFrame(this);
        f->setFrameShape(border ? QFrame::Box : QFrame::NoFrame);
        // A frame covers whatever lies below it.
        f->setAutoFillBackground(true);
        return make(p, f);
    };
    // The trees show the control's own nodes; clicks go back by node.
    using NodeHandler = std::function<void(foundation::TreeNode*)>;
    // The model belongs to the view and the view to its parent, so Qt deletes both with the frame.
    // On a double click Qt reports the first click beforehand, so the click handler has already
    // run when dblClick is called.
    auto nodeTree = [this](QWidget* parent, foundation::TreeNodes& nodes, NodeHandler click, NodeHandler dblClick) {
        auto* view = new QTreeView(parent);
        view->setHeaderHidden(true);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        auto* model = new foundation::TreeNodeItemModel(nodes, view);
        view->setModel(model);
        // Whether a node is open is a state of the view, not of the model, so the model can only
        // ask for it by signal.
        connect(model, &foundation::TreeNodeItemModel::expansionRequested, view, [view](const QModelIndex& i, bool on) { view->setExpanded(i, on); });
        connect(view, &QTreeView::clicked, this, [model, click](const QModelIndex& i) { click(model->nodeOf(i)); });
        connect(view, &QTreeView::doubleClicked, this, [model, dblClick](const QModelIndex& i) { dblClick(model->nodeOf(i)); });
        return view;
    };
    // The tree frames lie lowest: where the history view leaves them at
    // their design places, the header, record and history frames cover them.
    QWidget* ereig = frame(Part::frmEreig, true);
    make(Part::lblEreig, new QLabel(ereig));
    auto* serie = nodeTree(
        ereig, control.serieNodes(),
        [this](foundation::TreeNode* n) {
            // The task commands work on the node the user picked last.
            if (n)
                m_control.serieNodes().select(n);
            // A click that yields no node reaches the control as an empty tag and leaves the
            // selected node as it was.
            m_control.serieNodeClick(n ? n->Tag() : QString());
        },
        [this](const foundation::TreeNode* n) { m_control.serieDblClick(n); });
    // A scroll area's mouse events go to its viewport, so a filter on the tree itself would miss
    // them. The tree is the filter's parent and deletes it.
    serie->viewport()->installEventFilter(new RightPressFilter(serie));
    serie->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is given in viewport coordinates, hence the mapping
    // through the viewport.
    connect(serie, &QTreeView::customContextMenuRequested, this, [this, serie](const QPoint& at) { showTaskMenu(serie->viewport()->mapToGlobal(at)); });
    make(Part::tvSerie, serie);
    QWidget* art = frame(Part::frmTreeArt, true);
    make(Part::lblArtikel, new QLabel(art));
    make(Part::tvArtikel, nodeTree(
                              art, control.articleNodes(), [this](const foundation::TreeNode* n) { m_control.articleNodeClick(n); },
                              [this](const foundation::TreeNode* n) { m_control.articleDblClick(n); }));
    // Sibling widgets stack in the order they are made, later ones on top, so moving this block
    // above the tree frames would change what covers what.
    QWidget* kopf = frame(Part::frmKopf, false);
    auto* pic = new QLabel(kopf);
    pic->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pic->setAutoFillBackground(true);
    make(Part::picKopf, pic);
    QWidget* data = frame(Part::frmData, false);
    make(Part::lblDetail, new QLabel(data));
    m_lstView = new QTreeWidget(data);
    m_lstView->setRootIsDecorated(false);
    make(Part::lstView, m_lstView);
    // The mask object may have no surface to give. An empty widget then fills the part, because
    // sync() places it and the document list copies its geometry.
    QWidget* mask = control.maskObject().surfaceWidget(data);
    if (!mask)
        mask = new QWidget(data);
    make(Part::vmsDialog, mask);
    m_lstDoku = new QListWidget(data);
    m_lstDoku->setObjectName(QStringLiteral("lstDoku"));
    m_lstDoku->hide();
    connect(m_lstDoku, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { m_control.openDocument(item->text()); });
    QWidget* hist = frame(Part::frmHist, false);
    // A click in the test plan filters the grid; a double click does nothing more.
    make(Part::tvMerk, nodeTree(
                           hist, control.merkNodes(), [this](const foundation::TreeNode* n) { m_control.merkNodeClick(n); },
                           [](const foundation::TreeNode*) {}));
    // The grid view gets only a raw pointer to this handler; the member keeps the ownership.
    m_gridInput = std::make_unique<GridInput>(control);
    m_gridView = new platform::FlexGridView(control.grid(), m_gridInput.get(), hist);
    make(Part::grdHist, m_gridView);
    QWidget* auf = frame(Part::frmAufgabe, false);
    new TaskFrameWidget(control, auf);
    make(Part::lblDetailAuf, new QLabel(auf));
    m_lblFilter = new QLabel(this);
    m_lblFilter->setObjectName(QStringLiteral("lblFilter"));
    makeTaskMenu();
    m_toolbar = new QToolBar(this);
    make(Part::tbToolbar, m_toolbar);
    for (const QString& key : SurfaceLayout::buttonKeys()) {
        QAction* a = m_toolbar->addAction(key);
        a->setObjectName(key);
        // The key is captured by value, as the handler runs long after the loop. The action's text
        // is at first the bare key; sync() replaces it.
        connect(a, &QAction::triggered, this, [this, key] { m_control.toolbarClick(key); });
        m_actions[key] = a;
    }
    // The hidden command buttons: the toolbar keys stand for them.
    const std::tuple<const char*, int, Fehlhist::Command> buttons[] = {
        {"btnDoku", texts::Documents, Fehlhist::Command::Documents}, {"btnRefresh", texts::Refresh, Fehlhist::Command::Refresh},
        {"btnInsert", texts::Apply, Fehlhist::Command::Apply},       {"btnEra", texts::DeleteAction, Fehlhist::Command::Delete},
        {"btnNew", texts::NewAction, Fehlhist::Command::New},        {"btnSave", texts::Save, Fehlhist::Command::Save},
        {"btnCancel", texts::Cancel, Fehlhist::Command::Cancel},     {"btnLeft", 0, Fehlhist::Command::Previous},
        {"btnRight", 0, Fehlhist::Command::Next},
    };
    for (const auto& [name, text, command] : buttons) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->hide();
        // The command is copied into the handler under a new name, since the loop's own binding is
        // gone when the button is clicked.
        connect(b, &QPushButton::clicked, this, [this, c = command] { m_control.run(c); });
        // Text number 0 means no caption from the string table. The map is keyed by text number,
        // so two buttons sharing one text would leave only the later one captioned.
        if (text)
            m_captioned[text] = b;
    }
    // The lookup goes by object name, so it has to follow the loop that sets the names.
    m_btnEra = findChild<QPushButton*>(QStringLiteral("btnEra"));
    m_btnLeft = findChild<QPushButton*>(QStringLiteral("btnLeft"));
    m_btnRight = findChild<QPushButton*>(QStringLiteral("btnRight"));
    m_btnLeft->setText(QStringLiteral("<"));
    m_btnRight->setText(QStringLiteral(">"));
    findChild<QPushButton*>(QStringLiteral("btnSave"))->setDefault(true);
    // Registered only now because sync() uses the parts, the toolbar actions and the buttons made
    // above.
    control.setSurfaceChanged([this] { sync(); });
    resize(SurfaceLayout::kDesignWidth / kTwipsPerPixel, SurfaceLayout::kDesignHeight / kTwipsPerPixel);
    sync();
}

// The callback holds this widget's pointer; a control that outlives the widget would otherwise
// call into a deleted object.
FehlhistWidget::~FehlhistWidget() { m_control.setSurfaceChanged({}); }

void FehlhistWidget::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int bar = m_toolbar->sizeHint().height();
    // Nothing is placed here: the control gets the new size in twips, and widgets move when sync()
    // reads its layout. The toolbar's height is its size hint, as its present geometry is itself a
    // result of the layout.
    m_control.resized(width() * kTwipsPerPixel, height() * kTwipsPerPixel, bar * kTwipsPerPixel);
}

// Runs on every surface change, so it must stay repeatable and only read from the control; a call
// here that changed the surface could lead back into it.
void FehlhistWidget::sync()
{
    const SurfaceLayout& layout = m_control.layout();
    for (int p = 0; p < SurfaceLayout::PartCount; ++p) {
        const SurfaceLayout::Rect& r = layout[Part(p)];
        QWidget* w = part(p);
        w->setGeometry(twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width), twipsToPixels(r.height));
        w->setVisible(r.visible);
    }
    // The keys show the captions of the commands they stand for.
    static const std::map<QString, int> keyTexts{{QStringLiteral("Open"), texts::Refresh},    {QStringLiteral("NEWMASS"), texts::NewAction},
                                                 {QStringLiteral("ERAMASS"), texts::DeleteAction}, {QStringLiteral("Delete"), texts::DeleteAction},
                                                 {QStringLiteral("Doku"), texts::Documents}, {QStringLiteral("Insert"), texts::Apply},
                                                 {QStringLiteral("_MSKOK"), texts::Save},    {QStringLiteral("_MSKNIO"), texts::Cancel}};
    // A key without an entry in keyTexts keeps its present text. Both delete keys share one
    // caption.
    for (auto& [key, action] : m_actions) {
        action->setVisible(layout.buttonVisible(key));
        action->setToolTip(layout.buttonTip(key));
        if (auto it = keyTexts.find(key); it != keyTexts.end())
            action->setText(m_control.caption(it->second));
    }
    // The subscript would insert a null action for an unknown key, so the keys named directly in
    // this method must be among buttonKeys().
    m_actions[QStringLiteral("Back")]->setText(QStringLiteral("<"));
    m_actions[QStringLiteral("Forward")]->setText(QStringLiteral(">"));
    for (auto& [text, button] : m_captioned)
        button->setText(m_control.caption(text));
    // Has to follow the loop above, which sets this tip from the layout.
    m_actions[QStringLiteral("Doku")]->setToolTip(m_control.caption(texts::Documents));
    for (const Part label : {Part::lblDetail, Part::lblDetailAuf, Part::lblEreig})
        static_cast<QLabel*>(part(label))->setText(m_control.labelCaption(label));
    const QString article = layout.articleLabel();
    static_cast<QLabel*>(part(Part::lblArtikel))->setText(article.isEmpty() ? m_control.caption(texts::PartName) + QStringLiteral("  ") : article);
    static_cast<QLabel*>(part(Part::picKopf))->setPixmap(QPixmap::fromImage(m_control.kopf().image()));
    const Fehlhist::ButtonStates& b = m_control.buttons();
    m_btnEra->setEnabled(b.eraEnabled);
    findChild<QPushButton*>(QStringLiteral("btnSave"))->setEnabled(b.saveEnabled);
    m_actions[QStringLiteral("_MSKOK")]->setEnabled(b.saveEnabled);
    syncRecordList();
    // Follows the placing of the parts, because the document list takes over the mask's fresh
    // geometry.
    syncDocuments();
    // The filter label stands over the test plan's top edge while the plan shows.
    const SurfaceLayout::Rect& hr = layout[Part::frmHist];
    const int labelHeight = m_lblFilter->sizeHint().height();
    m_lblFilter->setText(m_control.filterLabel());
    // With the history frame's top at pixel 300 and a label 16 high, the label starts at 284 and
    // ends where the frame begins.
    m_lblFilter->setGeometry(twipsToPixels(hr.left), twipsToPixels(hr.top) - labelHeight, twipsToPixels(hr.width), labelHeight);
    m_lblFilter->setVisible(hr.visible && layout[Part::tvMerk].visible);
    m_lblFilter->raise();
    m_btnLeft->setEnabled(b.leftEnabled);
    m_btnRight->setEnabled(b.rightEnabled);
    m_gridView->syncLook();
}

void FehlhistWidget::syncRecordList()
{
    const Fehlhist::RecordList& list = m_control.recordList();
    // Done before the revision test, since the list can come into view again with unchanged rows
    // and must still lie above the mask made after it.
    if (m_lstView->isVisible())
        m_lstView->raise();
    // Refilling would drop the user's selection and scroll position, so unchanged rows are left
    // alone.
    if (list.revision == m_listRevision)
        return;
    m_listRevision = list.revision;
    m_lstView->clear();
    m_lstView->setColumnCount(int(list.columns.size()));
    m_lstView->setHeaderLabels(list.columns);
    for (const QStringList& row : list.rows)
        m_lstView->addTopLevelItem(new QTreeWidgetItem(row));
    // Widths come in twips. Columns beyond the end of the list of widths keep the width they have.
    for (size_t j = 0; j < list.widths.size(); ++j)
        m_lstView->setColumnWidth(int(j), twipsToPixels(list.widths[j]));
}

void FehlhistWidget::syncDocuments()
{
    const DocumentList& docs = m_control.documents();
    if (docs.revision() != m_docRevision) {
        m_docRevision = docs.revision();
        m_lstDoku->clear();
        m_lstDoku->addItems(docs.entries());
    }
    // The list lies over the record it was read from.
    m_lstDoku->setGeometry(part(Part::vmsDialog)->geometry());
    // Set on each call, outside the revision test, because the list can be shown or hidden without
    // its entries changing.
    m_lstDoku->setVisible(docs.visible());
    if (docs.visible())
        m_lstDoku->raise();
}

void FehlhistWidget::makeTaskMenu()
{
    m_taskMenu = new QMenu(QStringLiteral("Baummenu"), this);
    m_taskMenu->setObjectName(QStringLiteral("mnuTree"));
    const std::pair<const char*, Fehlhist::TaskCommand> entries[] = {{"mnuNeu", Fehlhist::TaskCommand::New},
                                                                     {"mnuWork", Fehlhist::TaskCommand::Edit},
                                                                     {"mnuEra", Fehlhist::TaskCommand::Delete},
                                                                     {"mnuCopy", Fehlhist::TaskCommand::Copy}};
    const char* const captions[] = {"Neue Aufgabe", "Bearbeiten", "Löschen", "Aufgabe kopieren"};
    // Captions and entries are paired by index, so both arrays must keep the same order and
    // length.
    for (size_t i = 0; i < std::size(entries); ++i) {
        QAction* a = m_taskMenu->addAction(QString::fromUtf8(captions[i]));
        a->setObjectName(QString::fromLatin1(entries[i].first));
        connect(a, &QAction::triggered, this, [this, c = entries[i].second] { m_control.runTaskCommand(c); });
    }
}

void FehlhistWidget::showTaskMenu(const QPoint& globalPos)
{
    // An empty result means that no menu is to appear at all; otherwise the state says entry by
    // entry what is allowed.
    const std::optional<NotificationTasks::MenuState> state = m_control.taskMenu();
    if (!state)
        return;
    const std::pair<const char*, bool> enabled[] = {{"mnuNeu", state->neu}, {"mnuWork", state->work}, {"mnuEra", state->era}, {"mnuCopy", state->copy}};
    for (const auto& [name, on] : enabled)
        m_taskMenu->findChild<QAction*>(QString::fromLatin1(name))->setEnabled(on);
    // popup() returns at once; the chosen entry arrives later through the connections made in
    // makeTaskMenu().
    m_taskMenu->popup(globalPos);
}

void installFehlhistWidget()
{
    // The control makes its widget through this factory and so needs no knowledge of this class;
    // the factory has to be set before a widget is asked for.
    Fehlhist::setWidgetFactory([](Fehlhist& control, QWidget* parent) -> QWidget* { return new FehlhistWidget(control, parent); });
    installPlatineDialog();
}

}  // namespace zarp::mask::defects
