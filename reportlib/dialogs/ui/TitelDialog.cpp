/*
 * Lets the user move titles between a source list and an ordered target list, both held by a
 * frmTitel model. Buttons and double clicks pass the selected row to the model, and showModel()
 * then rebuilds both lists from it, so the widgets hold no state of their own beyond the
 * selection. OK closes only if the model accepts, and any other ending reaches the model as
 * cancel() through done().
 */
#include "reportlib/dialogs/ui/TitelDialog.h"

#include "common/ui/FormSprache.h"
#include "reportlib/dialogs/frmTitel.h"

#include "platform/ui/Twips.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zarp::dialogs {

using common::ResourceModule::tagged;

namespace {

// With auto-default off for every button made here, and none set as default, Return in a list does
// not press OK or any other button.
QPushButton* titelButton(const char* name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QLabel* heading(const char* name, int tag, QWidget* parent)
{
    auto* l = tagged(new QLabel(QString::number(tag), parent), tag);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignHCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Gives the row of the selected entry, or -1 when there is none. It asks for the selection and not
// the current row, since a list can have a current row that is not selected. The -1 is passed on
// to the model as it is.
int selected(const QListWidget* list)
{
    const auto chosen = list->selectedItems();
    return chosen.isEmpty() ? -1 : list->row(chosen.first());
}

}  // namespace

TitelDialog::TitelDialog(frmTitel& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_model(model),
      m_quell(new QListWidget(this)),
      m_ziel(new QListWidget(this))
{
    setObjectName(QStringLiteral("frmTitel"));
    tagged(this, 1250);
    m_quell->setObjectName(QStringLiteral("lstQuell"));
    m_ziel->setObjectName(QStringLiteral("lstReihenfolge"));
    auto* add = titelButton("btnAdd", QStringLiteral(">>"), this);
    auto* sub = titelButton("btnSub", QStringLiteral("<<"), this);
    auto* def = tagged(titelButton("btnDef", QStringLiteral("1253"), this), 1253);
    auto* neu = tagged(titelButton("btnNeu", QStringLiteral("1254"), this), 1254);
    auto* ok = tagged(titelButton("btnOK", QStringLiteral("1048"), this), 1048);
    auto* cancel = tagged(titelButton("btnCancel", QStringLiteral("1017"), this), 1017);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton* b : {add, sub, def, neu})
        middle->addWidget(b);
    middle->addStretch();
    auto* lists = new QGridLayout;
    lists->addWidget(heading("lblQuell", 1251, this), 0, 0);
    lists->addWidget(heading("lblZiel", 1252, this), 0, 2);
    lists->addWidget(m_quell, 1, 0);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(m_ziel, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);
    // At 96 dpi, with 15 twips to the pixel, this makes 767 by 367 pixels. The size must be fixed
    // before the window is centred below, because rect() enters into that position.
    setFixedSize(qRound(platform::Twips::toPixelsX(11505, *this)), qRound(platform::Twips::toPixelsX(5505, *this)));
    common::ResourceModule::FormSprache(this);
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    showModel();
    // Wraps an action so that the lists are redrawn after it. The result takes no arguments, which
    // lets it serve clicked and itemDoubleClicked alike; the row comes from selected() at the time
    // of the call.
    const auto act = [this](auto fn) {
        return [this, fn] {
            fn();
            showModel();
        };
    };
    connect(add, &QPushButton::clicked, this, act([this] { m_model.hinzufuegen(selected(m_quell)); }));
    connect(m_quell, &QListWidget::itemDoubleClicked, this, act([this] { m_model.hinzufuegen(selected(m_quell)); }));
    connect(sub, &QPushButton::clicked, this, act([this] { m_model.entfernen(selected(m_ziel)); }));
    connect(m_ziel, &QListWidget::itemDoubleClicked, this, act([this] { m_model.entfernen(selected(m_ziel)); }));
    connect(def, &QPushButton::clicked, this, act([this] { m_model.standard(); }));
    connect(neu, &QPushButton::clicked, this, act([this] { m_model.neu(); }));
    // A refusal by the model leaves the window open with its lists unchanged on screen. Otherwise
    // QDialog::accept() leads to done() with Accepted, which skips cancel().
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_model.accept())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TitelDialog::showModel()
{
    // Read before clear(), which drops the selection. Restoring the row number selects the entry
    // that moved up: if row 2 of 5 goes away, the former row 3 is selected next, so repeated
    // adding works down the list. If the last row, 4, goes away, only 4 entries remain, the check
    // fails and nothing is selected.
    const int quell = selected(m_quell);
    m_quell->clear();
    m_quell->addItems(m_model.quellListe());
    if (quell >= 0 && quell < m_quell->count())
        m_quell->item(quell)->setSelected(true);
    // The target's selection is not restored, so after each action the user has to pick a row
    // again before removing one.
    m_ziel->clear();
    m_ziel->addItems(m_model.reihenfolge());
}

void TitelDialog::done(int result)
{
    // Cancel, Escape and the close box: the caller keeps its list, also
    // after an Accept that the mandatory check refused.
    if (result != QDialog::Accepted)
        m_model.cancel();
    QDialog::done(result);
}

void TitelDialog::install()
{
    frmTitel::setShower([](frmTitel& model) {
        TitelDialog dialog(model, QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace zarp::dialogs
