/*
 * Shows the languages offered by frmLanguage as a plain list and keeps the user in the window
 * until one is picked. A double click writes the row to the model, calls choose() and accepts,
 * while closeEvent and keyPressEvent block the other ways out. install() registers the window as
 * the model's shower.
 */
#include "reportlib/dialogs/ui/LanguageDialog.h"

#include "reportlib/dialogs/frmLanguage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace zarp::dialogs {

LanguageDialog::LanguageDialog(frmLanguage& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_model(model), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("frmLanguage"));
    setWindowTitle(frmLanguage::caption());
    m_list->setObjectName(QStringLiteral("lstSprache"));
    m_list->addItems(frmLanguage::entries());  // already in sorted order
    m_list->setCurrentRow(model.selected);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        m_model.selected = m_list->currentRow();
        m_model.choose();
        // Set before accept(), because closeEvent refuses a close for as long as this flag is
        // false.
        m_chosen = true;
        accept();
    });
}

void LanguageDialog::closeEvent(QCloseEvent* event)
{
    if (!m_chosen)
        event->ignore();
}

void LanguageDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close it either.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void LanguageDialog::install()
{
    frmLanguage::setShower([](frmLanguage& model) {
        LanguageDialog dialog(model, QApplication::activeWindow());
        // exec() blocks, so the choice is in the model when the shower returns.
        dialog.exec();
    });
}

}  // namespace zarp::dialogs
