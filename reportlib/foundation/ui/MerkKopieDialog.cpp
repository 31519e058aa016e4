/*
 * Shows a check list model in a modal window and reports the user's choice back to it. The
 * constructor copies captions, columns, rows and selection from the model into the widgets, and
 * ordnen places them by hand, as there is no layout. Every way of closing ends in done, which
 * tells the model whether the list was accepted, left by Back or cancelled. Nothing is written to
 * the model before that.
 */
#include "reportlib/foundation/ui/MerkKopieDialog.h"

#include "reportlib/foundation/frmMerkKopie.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTreeWidget>

#include <cmath>

namespace zarp::foundation {

namespace {
// The form's measures are twips; the screen has 96 pixels per inch.
constexpr double kTwipsJePixel = 15.0;
// Rounds to the nearest pixel: 1000 twips are 66.67 and become 67.
int pixel(int twips) { return int(std::lround(twips / kTwipsJePixel)); }
}  // namespace

MerkKopieDialog::MerkKopieDialog(frmMerkKopie& liste, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_model(liste),
      m_list(new QTreeWidget(this)),
      m_back(new QPushButton(liste.beschriftung().zurueck, this)),
      m_ok(new QPushButton(liste.okText(), this)),
      m_cancel(new QPushButton(liste.beschriftung().abbrechen, this))
{
    setWindowTitle(liste.beschriftung().form);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionsClickable(false);
    QStringList koepfe;
    for (const auto& s : liste.spalten())
        koepfe << s.kopf;
    m_list->setColumnCount(int(koepfe.size()));
    m_list->setHeaderLabels(koepfe);
    for (int i = 0; i < liste.spalten().size(); ++i) {
        const int breite = liste.spalten().at(i).breite;
        m_list->setColumnWidth(i, pixel(breite));
        // A column of width 0 only holds what the caller sorts by.
        m_list->setColumnHidden(i, breite == 0);
    }
    QList<QTreeWidgetItem*> items;
    for (const auto& z : liste.zeilen()) {
        auto* item = new QTreeWidgetItem(z.texte);
        item->setData(0, Qt::UserRole, z.tag);
        items << item;
    }
    m_list->addTopLevelItems(items);
    // Selection is kept by the view, so it can be set only once the items are in the tree.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setSelected(liste.zeilen().at(i).gewaehlt);

    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel->setAutoDefault(false);
    m_back->setAutoDefault(false);
    // Without a layout nobody else sizes the buttons, and ordnen takes their sizes as given and
    // just moves them.
    for (QPushButton* b : {m_back, m_ok, m_cancel})
        b->resize(b->sizeHint());
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_back, &QPushButton::clicked, this, [this] {
        // Must be set before reject, because reject runs done at once and done reads the flag to
        // tell Back from Cancel.
        m_zurueck = true;
        reject();
    });

    resize(pixel(frmMerkKopie::kGroesse.width()), pixel(frmMerkKopie::kGroesse.height()));
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Qt holds back the resize event of a hidden window until it is shown, so the first
    // arrangement is made here.
    ordnen();
}

void MerkKopieDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ordnen();
}

void MerkKopieDialog::ordnen()
{
    const auto a = frmMerkKopie::anordnen(size(), m_ok->size(), m_cancel->size(), m_back->size(), kTwipsJePixel);
    // When the arrangement yields no valid list area, the list keeps its previous geometry while
    // the buttons still move.
    if (a.listeGueltig)
        m_list->setGeometry(a.liste);
    m_cancel->move(a.abbrechen.topLeft());
    m_ok->move(a.ok.topLeft());
    m_back->move(a.zurueck.topLeft());
    m_list->setFocus();
}

void MerkKopieDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        // Row i of the tree is row i of the model, as the rows were added in that order and
        // sorting is not switched on.
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            m_model.setGewaehlt(i, m_list->topLevelItem(i)->isSelected());
        m_model.annehmen();
    } else if (m_zurueck) {
        m_model.zurueck();
    } else {
        m_model.abbrechen();
    }
    // Comes last, so the model already has its outcome when the dialog's finished signals go out
    // and exec returns.
    QDialog::done(result);
}

void MerkKopieDialog::install()
{
    frmMerkKopie::setShower([](frmMerkKopie& liste) {
        // The dialog lives on the stack and exec blocks, so the result reaches the caller through
        // the model, not through a return value.
        MerkKopieDialog dialog(liste, QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace zarp::foundation
