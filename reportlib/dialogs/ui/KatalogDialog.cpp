/*
 * Shows a frmKatalog pick list and hands the outcome back to the model. Caption, entries,
 * preselection and the state of OK are read once in the constructor; done writes back either the
 * chosen row or a cancellation when the window closes.
 */
#include "reportlib/dialogs/ui/KatalogDialog.h"

#include "platform/text/StringTable.h"
#include "reportlib/dialogs/frmKatalog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarp::dialogs {

KatalogDialog::KatalogDialog(frmKatalog& list, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_model(list),
      m_list(new QListWidget(this)),
      m_ok(new QPushButton(platform::ownStringTable().ResText(1002), this)),
      m_cancel(new QPushButton(platform::ownStringTable().ResText(1017), this))
{
    setWindowTitle(list.caption());
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->addItems(list.entries());
    // A negative index means that nothing is preselected.
    if (list.selected() >= 0)
        m_list->setCurrentRow(list.selected());
    m_ok->setEnabled(list.okEnabled());
    m_ok->setDefault(true);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(420, 260);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click takes the same path through done as the OK button.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

void KatalogDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        const auto chosen = m_list->selectedItems();
        // -1 tells the model that nothing is selected. select must come before choose, which takes
        // no row itself.
        m_model.select(chosen.isEmpty() ? int16_t(-1) : int16_t(m_list->row(chosen.first())));
        m_model.choose();
    } else {
        m_model.cancel();
    }
    QDialog::done(result);
}

// exec blocks, so the model has its result when the callback returns.
void KatalogDialog::install()
{
    frmKatalog::setShower([](frmKatalog& list) {
        KatalogDialog dialog(list, QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace zarp::dialogs
