#include "maskctl/defects/FehlhistWidget.h"

#include "maskctl/defects/Fehlhist.h"
#include "maskctl/defects/FehlhistIds.h"
#include "maskctl/defects/PlatineDialog.h"
#include "maskctl/mask/MaskWidgets.h"
#include "platform/ui/FlexGridView.h"
#include "reportlib/foundation/ui/TreeNodeItemModel.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolBar>
#include <QHeaderView>
#include <QTreeView>
#include <QTreeWidget>

namespace zarp::mask::defects {

using Part = SurfaceLayout::Part;

namespace {
constexpr int32_t kTwipsPerPixel = 15;
}  // namespace

/// Mouse presses in the history grid, with the column under the mouse.
struct FehlhistWidget::GridInput : platform::FlexGridInput {
    explicit GridInput(Fehlhist& c) : control(c) {}
    void mouseDown(int16_t, int16_t, float, float) override { control.gridMouseDown(control.grid().mouseCol()); }
    Fehlhist& control;
};

FehlhistWidget::FehlhistWidget(Fehlhist& control, QWidget* parent) : QWidget(parent), m_control(control)
{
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
    // The trees are empty places until the trees themselves come.
    auto tree = [](QWidget* parent) {
        auto* t = new QTreeWidget(parent);
        t->setHeaderHidden(true);
        return t;
    };
    // The tree frames lie lowest: where the history view leaves them at
    // their design places, the header, record and history frames cover them.
    // The series tree shows the control's own nodes; clicks go back by node.
    auto serieTree = [this, &control](QWidget* parent) {
        auto* view = new QTreeView(parent);
        view->setHeaderHidden(true);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        auto* model = new foundation::TreeNodeItemModel(control.serieNodes(), view);
        view->setModel(model);
        connect(model, &foundation::TreeNodeItemModel::expansionRequested, view, [view](const QModelIndex& i, bool on) { view->setExpanded(i, on); });
        connect(view, &QTreeView::clicked, this, [this, model](const QModelIndex& i) {
            if (const foundation::TreeNode* node = model->nodeOf(i))
                m_control.serieNodeClick(node->Tag());
        });
        connect(view, &QTreeView::doubleClicked, this, [this, model](const QModelIndex& i) { m_control.serieDblClick(model->nodeOf(i)); });
        return view;
    };
    QWidget* ereig = frame(Part::frmEreig, true);
    make(Part::lblEreig, new QLabel(ereig));
    make(Part::tvSerie, serieTree(ereig));
    QWidget* art = frame(Part::frmTreeArt, true);
    make(Part::lblArtikel, new QLabel(art));
    make(Part::tvArtikel, tree(art));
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
    QWidget* mask = control.maskObject().surfaceWidget(data);
    if (!mask)
        mask = new QWidget(data);
    make(Part::vmsDialog, mask);
    QWidget* hist = frame(Part::frmHist, false);
    make(Part::tvMerk, tree(hist));
    m_gridInput = std::make_unique<GridInput>(control);
    m_gridView = new platform::FlexGridView(control.grid(), m_gridInput.get(), hist);
    make(Part::grdHist, m_gridView);
    QWidget* auf = frame(Part::frmAufgabe, false);
    make(Part::lblDetailAuf, new QLabel(auf));
    m_toolbar = new QToolBar(this);
    make(Part::tbToolbar, m_toolbar);
    for (const QString& key : SurfaceLayout::buttonKeys()) {
        QAction* a = m_toolbar->addAction(key);
        a->setObjectName(key);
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
        connect(b, &QPushButton::clicked, this, [this, c = command] { m_control.run(c); });
        if (text)
            m_captioned[text] = b;
    }
    m_btnEra = findChild<QPushButton*>(QStringLiteral("btnEra"));
    m_btnLeft = findChild<QPushButton*>(QStringLiteral("btnLeft"));
    m_btnRight = findChild<QPushButton*>(QStringLiteral("btnRight"));
    m_btnLeft->setText(QStringLiteral("<"));
    m_btnRight->setText(QStringLiteral(">"));
    findChild<QPushButton*>(QStringLiteral("btnSave"))->setDefault(true);
    control.setSurfaceChanged([this] { sync(); });
    resize(SurfaceLayout::kDesignWidth / kTwipsPerPixel, SurfaceLayout::kDesignHeight / kTwipsPerPixel);
    sync();
}

FehlhistWidget::~FehlhistWidget() { m_control.setSurfaceChanged({}); }

void FehlhistWidget::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int bar = m_toolbar->sizeHint().height();
    m_control.resized(width() * kTwipsPerPixel, height() * kTwipsPerPixel, bar * kTwipsPerPixel);
}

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
    for (auto& [key, action] : m_actions) {
        action->setVisible(layout.buttonVisible(key));
        action->setToolTip(layout.buttonTip(key));
        if (auto it = keyTexts.find(key); it != keyTexts.end())
            action->setText(m_control.caption(it->second));
    }
    m_actions[QStringLiteral("Back")]->setText(QStringLiteral("<"));
    m_actions[QStringLiteral("Forward")]->setText(QStringLiteral(">"));
    for (auto& [text, button] : m_captioned)
        button->setText(m_control.caption(text));
    m_actions[QStringLiteral("Doku")]->setToolTip(m_control.caption(texts::Documents));
    static_cast<QLabel*>(part(Part::lblDetail))->setText(m_control.caption(texts::Details) + QStringLiteral("  "));
    static_cast<QLabel*>(part(Part::lblDetailAuf))->setText(m_control.caption(texts::Details) + QStringLiteral("  "));
    static_cast<QLabel*>(part(Part::lblEreig))->setText(m_control.caption(texts::Events) + QStringLiteral("  "));
    const QString article = layout.articleLabel();
    static_cast<QLabel*>(part(Part::lblArtikel))->setText(article.isEmpty() ? m_control.caption(texts::PartName) + QStringLiteral("  ") : article);
    static_cast<QLabel*>(part(Part::picKopf))->setPixmap(QPixmap::fromImage(m_control.kopf().image()));
    const Fehlhist::ButtonStates& b = m_control.buttons();
    m_btnEra->setEnabled(b.eraEnabled);
    findChild<QPushButton*>(QStringLiteral("btnSave"))->setEnabled(b.saveEnabled);
    m_actions[QStringLiteral("_MSKOK")]->setEnabled(b.saveEnabled);
    syncRecordList();
    m_btnLeft->setEnabled(b.leftEnabled);
    m_btnRight->setEnabled(b.rightEnabled);
    m_gridView->syncLook();
}

void FehlhistWidget::syncRecordList()
{
    const Fehlhist::RecordList& list = m_control.recordList();
    if (m_lstView->isVisible())
        m_lstView->raise();
    if (list.revision == m_listRevision)
        return;
    m_listRevision = list.revision;
    m_lstView->clear();
    m_lstView->setColumnCount(int(list.columns.size()));
    m_lstView->setHeaderLabels(list.columns);
    for (const QStringList& row : list.rows)
        m_lstView->addTopLevelItem(new QTreeWidgetItem(row));
    for (size_t j = 0; j < list.widths.size(); ++j)
        m_lstView->setColumnWidth(int(j), twipsToPixels(list.widths[j]));
}

void installFehlhistWidget()
{
    Fehlhist::setWidgetFactory([](Fehlhist& control, QWidget* parent) -> QWidget* { return new FehlhistWidget(control, parent); });
    installPlatineDialog();
}

}  // namespace zarp::mask::defects
