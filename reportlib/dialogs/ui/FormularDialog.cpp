/*
 * Shows the form types of a frmFormular model with check boxes, and the languages released and
 * available for the current one. Handlers pass row numbers to the model and then call showModel,
 * which redraws the lists from the model's state. Rows of the form list must keep the order of
 * formulare(), since the row number is the key on both sides. m_filling keeps the redraw's own
 * signals from acting as user input, and done ends the exchange with accept or cancel.
 */
#include "reportlib/dialogs/ui/FormularDialog.h"

#include "common/ui/FormSprache.h"
#include "reportlib/dialogs/frmFormular.h"

#include "platform/ui/Twips.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zarp::dialogs {

using common::ResourceModule::tagged;

namespace {

QLabel* bold(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

/// Headers with fixed captions carry the text number 0, which the
/// translation of the window leaves alone.
void untagged(QTreeWidget* list)
{
    for (int c = 0; c < list->columnCount(); ++c)
        list->headerItem()->setData(c, Qt::UserRole, QStringLiteral("0"));
}

// Both language lists allow one selected row, on which selectedRow relies when it takes the first
// selected item.
QTreeWidget* languageList(const QString& name, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("Sprache")});
    untagged(list);
    list->header()->setDefaultAlignment(Qt::AlignCenter);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// Auto-default is off so that Enter reaches the one button made default, not whichever button has
// the focus.
QPushButton* formularButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

FormularDialog::FormularDialog(frmFormular& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_model(model),
      m_forms(new QTreeWidget(this)),
      m_released(languageList(QStringLiteral("ListView2"), this)),
      m_available(languageList(QStringLiteral("ListView3"), this)),
      m_current(bold(QString(), this))
{
    // The German captions are fixed; only the two bottom buttons translate.
    setObjectName(QStringLiteral("frmFormular"));
    setWindowTitle(QStringLiteral("Formular Einrichtung"));
    m_forms->setObjectName(QStringLiteral("ListView1"));
    m_forms->setRootIsDecorated(false);
    m_forms->setSelectionMode(QAbstractItemView::SingleSelection);
    m_forms->setHeaderLabels({QString(), QStringLiteral("Formular"), QStringLiteral("Beschreibung")});
    m_forms->header()->setDefaultAlignment(Qt::AlignCenter);
    untagged(m_forms);
    // At 96 dpi a pixel is 15 twips, so 300 twips give 20 pixels and the check box column becomes
    // 28 wide.
    m_forms->setColumnWidth(0, qRound(platform::Twips::toPixelsX(300, *this)) + 8);
    m_forms->setColumnWidth(1, qRound(platform::Twips::toPixelsX(1850, *this)));
    m_current->setObjectName(QStringLiteral("Label5"));

    auto* take = formularButton(QStringLiteral("Command1"), QStringLiteral("<<"), this);
    auto* drop = formularButton(QStringLiteral("Command3"), QStringLiteral(">>"), this);
    auto* all = formularButton(QStringLiteral("Command4"), QStringLiteral("Alle"), this);
    auto* clear = formularButton(QStringLiteral("Command2"), QStringLiteral("Neu"), this);
    auto* ok = tagged(formularButton(QStringLiteral("cmdOK"), QStringLiteral("1048"), this), 1048);
    ok->setDefault(true);
    auto* cancel = tagged(formularButton(QStringLiteral("cmdCancel"), QStringLiteral("1017"), this), 1017);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* head = new QHBoxLayout;
    head->addWidget(bold(QStringLiteral("Druck Formulare für"), this));
    head->addWidget(m_current, 1);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton* b : {take, drop, all, clear})
        middle->addWidget(b);
    middle->addStretch();
    auto* languages = new QGridLayout;
    languages->addWidget(new QLabel(QStringLiteral("Freigegebene:"), this), 0, 0);
    languages->addWidget(new QLabel(QStringLiteral("Vorhandene:"), this), 0, 2);
    languages->addWidget(m_released, 1, 0);
    languages->addLayout(middle, 1, 1);
    languages->addWidget(m_available, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bold(QStringLiteral("Eingabe Formulare"), this));
    layout->addWidget(m_forms, 1);
    layout->addWidget(line);
    layout->addLayout(head);
    layout->addLayout(languages, 1);
    layout->addLayout(bottom);
    // At 96 dpi this is 450 by 536 pixels.
    setFixedSize(qRound(platform::Twips::toPixelsX(6750, *this)), qRound(platform::Twips::toPixelsX(8040, *this)));
    // This has to run after the two bottom buttons are tagged, or they would keep their text
    // numbers as captions.
    common::ResourceModule::FormSprache(this);

    // The rows are created once, here; showModel later updates only their checks and selection.
    // The handlers are not connected yet, so nothing reaches the model during the first fill.
    for (const frmFormular::Formular& f : model.formulare()) {
        auto* item = new QTreeWidgetItem(m_forms, {QString(), f.name, f.beschreibung});
        item->setData(0, Qt::UserRole, f.nr);
    }
    showModel();

    // itemChanged reports changes made by the program as well as clicks, hence the m_filling test;
    // the check box is in column 0. The redraw makes the box show what the model holds, even if
    // that differs from the click.
    connect(m_forms, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (m_filling || column != 0)
            return;
        m_model.zeileHaken(m_forms->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
        showModel();
    });
    connect(m_forms, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (m_filling)
            return;
        m_model.zeileKlick(m_forms->indexOfTopLevelItem(item));
        showModel();
    });
    // Wraps a model call into a slot that redraws afterwards. fn is copied into the slot because
    // the parameter is gone by the time of the click.
    const auto act = [this](auto fn) {
        return [this, fn] {
            fn();
            showModel();
        };
    };
    // The row is read at click time; it is -1 when nothing is selected, and the model gets that
    // value as it is.
    connect(take, &QPushButton::clicked, this, act([this] { m_model.uebernehmen(selectedRow(m_available)); }));
    connect(m_available, &QTreeWidget::itemDoubleClicked, this, act([this] { m_model.uebernehmen(selectedRow(m_available)); }));
    connect(drop, &QPushButton::clicked, this, act([this] { m_model.entfernen(selectedRow(m_released)); }));
    connect(m_released, &QTreeWidget::itemDoubleClicked, this, act([this] { m_model.entfernen(selectedRow(m_released)); }));
    connect(all, &QPushButton::clicked, this, act([this] { m_model.alle(); }));
    connect(clear, &QPushButton::clicked, this, act([this] { m_model.neu(); }));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int FormularDialog::selectedRow(const QTreeWidget* list) const
{
    const auto chosen = list->selectedItems();
    return chosen.isEmpty() ? -1 : list->indexOfTopLevelItem(chosen.first());
}

void FormularDialog::showModel()
{
    // Setting check states below emits itemChanged, so the flag stays up until the last widget is
    // updated.
    m_filling = true;
    const auto& forms = m_model.formulare();
    // Bounded by both counts, because the rows were made once while the model's list is read anew.
    for (int i = 0; i < forms.size() && i < m_forms->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_forms->topLevelItem(i);
        item->setCheckState(0, forms[i].checked ? Qt::Checked : Qt::Unchecked);
        item->setSelected(i == m_model.aktuell());
    }
    const int current = m_model.aktuell();
    // An index of -1 or past the end means there is no current form type: both language lists are
    // emptied and hidden.
    const bool shown = current >= 0 && current < forms.size();
    const auto fill = [](QTreeWidget* list, const QList<frmFormular::Sprache>& rows) {
        // clear() drops the selection, so its row number is kept and applied again. If row 1 of
        // three is selected and removed, the third language moves up to row 1 and becomes the
        // selection; if the last row goes, nothing is selected.
        const int selected = list->selectedItems().isEmpty() ? -1 : list->indexOfTopLevelItem(list->selectedItems().first());
        list->clear();
        for (const frmFormular::Sprache& s : rows) {
            auto* item = new QTreeWidgetItem(list, {s.name});
            item->setData(0, Qt::UserRole, s.code);
        }
        if (selected >= 0 && selected < list->topLevelItemCount())
            list->topLevelItem(selected)->setSelected(true);
    };
    fill(m_released, shown ? forms[current].freigegeben : QList<frmFormular::Sprache>{});
    fill(m_available, shown ? forms[current].vorhanden : QList<frmFormular::Sprache>{});
    m_released->setVisible(shown);
    m_available->setVisible(shown);
    m_released->setEnabled(m_model.listenAktiv());
    m_available->setEnabled(m_model.listenAktiv());
    m_current->setText(m_model.aktuellerName());
    m_filling = false;
}

// Accept, Cancel, Escape and the close box all come through here, so each of these ways of closing
// reports to the model.
void FormularDialog::done(int result)
{
    if (result == QDialog::Accepted)
        m_model.accept();
    else
        m_model.cancel();
    QDialog::done(result);
}

// The window lives on the stack and holds only a reference, so the model must outlive it. exec
// returns after done has told the model the result.
void FormularDialog::install()
{
    frmFormular::setShower([](frmFormular& model) {
        FormularDialog dialog(model, QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace zarp::dialogs
