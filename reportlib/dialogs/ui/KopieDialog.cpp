/*
 * Shows the source and target trees of a frmZarpKopie model side by side and passes clicks and
 * buttons to it. fill rebuilds a tree widget from the model's nodes and records which item stands
 * for which node; the click handlers use these maps to get from item to node. After an action
 * showTrees redraws both trees and showState sets the hints and arrows. The window ends through
 * copy, back or cancel, with m_backPressed separating the last two.
 */
#include "reportlib/dialogs/ui/KopieDialog.h"

#include "common/ui/FormSprache.h"
#include "platform/text/StringTable.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace zarp::dialogs {

using common::ResourceModule::tagged;
using KopieFarbe = frmZarpKopie::Farbe;
using KopieNode = frmZarpKopie::Node;

namespace {

// The resolution is fixed at 96 dpi, where 15 twips make a pixel: 9150 by 8400 twips become 610 by
// 560.
int windowPx(double twips) { return int(platform::Twips::toPixels(twips, 96.0)); }

// Index 0 is the source and 1 the target. It picks the values from the model's arrays and ends the
// field names, as in txtNummer0 and txtNummer1.
QGroupBox* side(QWidget* parent, const char* frameName, int caption, int index, QTreeWidget* tree, const frmZarpKopie& model)
{
    auto* frame = tagged(new QGroupBox(QString::number(caption), parent), caption);
    frame->setObjectName(QLatin1String(frameName));
    auto* grid = new QGridLayout(frame);
    auto field = [&](const char* name, int tag, const QString& value, int row) {
        auto* l = tagged(new QLabel(QString::number(tag), frame), tag);
        auto* e = new QLineEdit(value, frame);
        e->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(index));
        e->setReadOnly(true);
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row, 1);
    };
    field("txtNummer", 1009, model.txtNummer[index], 0);
    field("txtArt", 1010, model.txtArt[index], 1);
    tree->setHeaderHidden(true);
    // A header without a text number: the form translation passes it by.
    tree->headerItem()->setData(0, Qt::UserRole, QStringLiteral("0"));
    grid->addWidget(tree, 2, 0, 1, 2);
    return frame;
}

}  // namespace

KopieDialog::KopieDialog(frmZarpKopie& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_model(model),
      m_quelle(new QTreeWidget(this)),
      m_ziel(new QTreeWidget(this)),
      m_phase1(tagged(new QLabel(QStringLiteral("1018"), this), 1018)),
      m_phase2(tagged(new QLabel(QStringLiteral("1015"), this), 1015)),
      m_add(new QPushButton(QStringLiteral(">>"), this)),
      m_sub(new QPushButton(QStringLiteral("<<"), this))
{
    setObjectName(QStringLiteral("frmZarpKopie"));
    tagged(this, 1014);
    resize(windowPx(9150), windowPx(8400));
    m_quelle->setObjectName(QStringLiteral("tvTreeQuell"));
    // Mouse presses arrive at the viewport, not at the tree widget itself, so the filter has to
    // sit there.
    m_quelle->viewport()->installEventFilter(this);
    m_ziel->setObjectName(QStringLiteral("tvTreeZiel"));
    m_add->setObjectName(QStringLiteral("btnAdd"));
    m_sub->setObjectName(QStringLiteral("btnSub"));
    auto* neu = tagged(new QPushButton(QStringLiteral("1011"), this), 1011, 1019);
    neu->setObjectName(QStringLiteral("btnNeu"));
    auto* back = tagged(new QPushButton(QStringLiteral("2111"), this), 2111);
    back->setObjectName(QStringLiteral("cmdZurueck"));
    auto* ok = tagged(new QPushButton(QStringLiteral("1016"), this), 1016);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = tagged(new QPushButton(QStringLiteral("1017"), this), 1017);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    m_phase1->setObjectName(QStringLiteral("lblPhase1"));
    m_phase2->setObjectName(QStringLiteral("lblPhase2"));
    for (QLabel* l : {m_phase1, m_phase2})
        l->setWordWrap(true);
    for (QPushButton* b : {m_add, m_sub, neu, back, cancel})
        b->setAutoDefault(false);
    ok->setDefault(true);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(m_add);
    middle->addWidget(m_sub);
    middle->addWidget(neu);
    middle->addStretch();
    auto* trees = new QHBoxLayout;
    trees->addWidget(side(this, "fraQuell", 1007, 0, m_quelle, model), 1);
    trees->addLayout(middle);
    trees->addWidget(side(this, "Frame1", 1008, 1, m_ziel, model), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(trees, 1);
    layout->addWidget(m_phase1);
    layout->addWidget(m_phase2);
    layout->addLayout(buttons);
    // The tagged controls must exist by now, as their captions are still text numbers.
    common::ResourceModule::FormSprache(this);
    // The arrows carry no text number of their own, only their tool tips.
    m_add->setToolTip(platform::ownStringTable().ResText(1021));
    m_sub->setToolTip(platform::ownStringTable().ResText(1022));

    // itemClicked carries no modifiers, so the Ctrl state comes from the press noted in
    // eventFilter. showTrees deletes the items, so item must not be used after it.
    connect(m_quelle, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        m_model.clickQuelle(m_quellNodes.value(item), m_bStrg);
        showTrees();
    });
    // Only the state is refreshed here: the tree keeps its items, and its own highlight marks the
    // clicked target.
    connect(m_ziel, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        m_model.clickZiel(m_zielNodes.value(item));
        showState();
    });
    connect(m_add, &QPushButton::clicked, this, [this] { act(&frmZarpKopie::add); });
    connect(m_sub, &QPushButton::clicked, this, [this] { act(&frmZarpKopie::sub); });
    connect(neu, &QPushButton::clicked, this, [this] { act(&frmZarpKopie::neu); });
    // The window stays open unless m_bOk is set after copy(). The qualified call goes straight to
    // the base class, past the override below.
    connect(ok, &QPushButton::clicked, this, [this] {
        m_model.copy();
        if (m_model.m_bOk)
            QDialog::done(QDialog::Accepted);
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The flag is set first, so that done does not report a cancel on top of back().
    connect(back, &QPushButton::clicked, this, [this] {
        m_backPressed = true;
        m_model.back();
        QDialog::done(QDialog::Rejected);
    });

    // findChildren also returns nested widgets such as the trees. showState returns early in this
    // mode, or it would enable the arrows again.
    if (m_model.standAlone()) {
        // Only Back and Cancel react in the desktop program.
        for (QWidget* w : findChildren<QWidget*>())
            if (w != back && w != cancel)
                w->setEnabled(false);
    }
    showTrees();
}

// Looks a button up by object name, such as btnAdd; an unknown name gives null.
QPushButton* KopieDialog::button(const char* name) const { return findChild<QPushButton*>(QLatin1String(name)); }

void KopieDialog::act(void (frmZarpKopie::*action)())
{
    std::invoke(action, m_model);
    showTrees();
}

// The map is cleared with the tree because its keys are the deleted items. Its values point at the
// model's own nodes, so the tree has to be filled again once the model replaces any of them.
void KopieDialog::fill(QTreeWidget* tree, KopieNode& root, QHash<QTreeWidgetItem*, KopieNode*>& map)
{
    map.clear();
    tree->clear();
    const QColor blue(0, 0, 255);
    // A std::function, so that the lambda can call itself for the children.
    std::function<void(QTreeWidgetItem*, KopieNode&)> add = [&](QTreeWidgetItem* item, KopieNode& n) {
        item->setText(0, n.text);
        switch (n.farbe) {
        case KopieFarbe::Blau: item->setForeground(0, blue); break;
        case KopieFarbe::Markiert:
            item->setForeground(0, Qt::white);
            item->setBackground(0, blue);
            break;
        case KopieFarbe::Schwarz: item->setForeground(0, Qt::black); break;
        case KopieFarbe::Standard: break;
        }
        map.insert(item, &n);
        for (auto& c : n.children)
            add(new QTreeWidgetItem(item), *c);
        // Each rebuild opens the nodes, so branches the user had closed open again.
        item->setExpanded(true);
    };
    add(new QTreeWidgetItem(tree), root);
}

void KopieDialog::showTrees()
{
    KopieNode* selected = m_model.selectedTarget();
    fill(m_quelle, m_model.quelle(), m_quellNodes);
    fill(m_ziel, m_model.ziel(), m_zielNodes);
    // The source marks show by colour, not by the tree's own highlight.
    m_quelle->clearSelection();
    // The old items are gone after fill, so the selected target is found again by its node. If it
    // is null no entry matches and no item is made current. setCurrentItem does not emit
    // itemClicked, so the model is not called back.
    for (auto it = m_zielNodes.cbegin(); it != m_zielNodes.cend(); ++it)
        if (it.value() == selected)
            m_ziel->setCurrentItem(it.key());
    showState();
}

// A phase other than 1 or 2 hides both hints.
void KopieDialog::showState()
{
    m_phase1->setVisible(m_model.phase == 1);
    m_phase2->setVisible(m_model.phase == 2);
    if (m_model.standAlone())
        return;
    m_add->setEnabled(m_model.addEnabled);
    m_sub->setEnabled(m_model.subEnabled);
}

bool KopieDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The modifiers must be Ctrl alone; Ctrl with Shift counts as a plain click. Each press
    // overwrites the flag before its click is reported, and the event still goes on to the tree.
    if (watched == m_quelle->viewport() && event->type() == QEvent::MouseButtonPress)
        m_bStrg = static_cast<QMouseEvent*>(event)->modifiers() == Qt::ControlModifier;
    return QDialog::eventFilter(watched, event);
}

void KopieDialog::done(int result)
{
    // The close box and Escape count as Cancel.
    if (result != QDialog::Accepted && !m_backPressed)
        m_model.cancel();
    QDialog::done(result);
}

void KopieDialog::install()
{
    frmZarpKopie::setShower([](frmZarpKopie& model) {
        KopieDialog dialog(model, QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace zarp::dialogs
