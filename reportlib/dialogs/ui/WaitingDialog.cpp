/*
 * Mirrors a frmWaiting model in a modal progress window: the model's changed callback runs
 * follow(), which copies range, value and visibility to the bar and ends the dialog once the model
 * is hidden.
 */
#include "reportlib/dialogs/ui/WaitingDialog.h"

#include "reportlib/dialogs/frmWaiting.h"

#include <QApplication>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace zarp::dialogs {

WaitingDialog::WaitingDialog(frmWaiting& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_model(model),
      m_bar(new QProgressBar(this))
{
    setWindowTitle(frmWaiting::caption());
    setObjectName(QStringLiteral("frmWaiting"));
    m_bar->setObjectName(QStringLiteral("prgBarAllgemein"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    setFixedSize(360, 70);
    m_model.changed = [this] { follow(); };
    follow();
}

// The callback captures this window; left in place, a later change of the model would call a
// destroyed object.
WaitingDialog::~WaitingDialog() { m_model.changed = nullptr; }

void WaitingDialog::follow()
{
    // QProgressBar needs min <= max; a reversed range shows as empty.
    m_bar->setRange(m_model.min(), std::max(m_model.min(), m_model.max()));
    m_bar->setValue(m_model.value());
    m_bar->setVisible(m_model.barVisible());
    if (m_model.hidden() && isVisible())
        done(QDialog::Accepted);
}

void WaitingDialog::install()
{
    frmWaiting::setShower([](frmWaiting& model) {
        // follow() cannot end a window that is not visible yet, so exec() is skipped for a model
        // already hidden.
        WaitingDialog dialog(model, QApplication::activeWindow());
        if (!model.hidden())
            dialog.exec();
    });
}

}  // namespace zarp::dialogs
