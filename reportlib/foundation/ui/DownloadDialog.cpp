/*
 * Shows a running download and passes the user's cancel back to its model. The model calls the
 * hook set in the constructor, and follow then reads label, total and received from it afresh.
 * Control goes the other way through reject, which tells the model to cancel. install registers
 * the factory that opens the window, and the handle it returns decides when the window goes.
 */
#include "reportlib/foundation/ui/DownloadDialog.h"

#include "common/CommonState.h"
#include "platform/text/ResourceModule.h"
#include "reportlib/foundation/MessModuleDownload.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zarp::foundation {

namespace {
constexpr int kTextCancel = 1017;  // "Cancel"
// The bar counts in KiB, so that files beyond 2 GB still fit its range.
constexpr qint64 kUnit = 1024;
}  // namespace

DownloadDialog::DownloadDialog(MessModule::DownloadProgress& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_model(model),
      m_label(new QLabel(this)),
      m_bar(new QProgressBar(this)),
      m_cancel(new QPushButton(platform::ResourceModule::ResText(kTextCancel), this))
{
    setObjectName(QStringLiteral("frmDownload"));
    setWindowTitle(model.title().isEmpty() ? common::commonState().AppTitle : model.title());
    setWindowModality(Qt::ApplicationModal);
    m_label->setObjectName(QStringLiteral("lblDatei"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_bar->setObjectName(QStringLiteral("prgDownload"));
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &DownloadDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(buttons);
    setMinimumWidth(420);
    // The hook captures this, so the destructor has to clear it; the model must therefore outlive
    // the window.
    m_model.changed = [this] { follow(); };
    follow();
}

DownloadDialog::~DownloadDialog() { m_model.changed = nullptr; }

// The base class's reject is not called: the window stays up with Cancel greyed until it is
// deleted.
void DownloadDialog::reject()
{
    m_cancel->setEnabled(false);
    m_model.Cancel();
}

void DownloadDialog::follow()
{
    m_label->setText(m_model.label());
    if (m_model.total() < 0) {
        m_bar->setRange(0, 0);
    } else {
        // At least 1, because a range of 0 to 0 means the endless bar: 500 bytes give 0 KiB and so
        // a range of 0 to 1.
        m_bar->setRange(0, int(std::max<qint64>(1, m_model.total() / kUnit)));
        // Capped at the total, since the bar ignores values outside its range; 1,500,000 of
        // 3,000,000 bytes show as 1464 of 2929.
        m_bar->setValue(int(std::min(m_model.received(), m_model.total()) / kUnit));
    }
}

void DownloadDialog::install()
{
    MessModule::DownloadProgress::setShower([](MessModule::DownloadProgress& model) -> std::shared_ptr<void> {
        auto* dialog = new DownloadDialog(model, QApplication::activeWindow());
        dialog->show();
        // The window the dialog sits on may go first and take it along.
        return std::shared_ptr<void>(dialog, [window = QPointer<DownloadDialog>(dialog)](void*) { delete window.data(); });
    });
}

}  // namespace zarp::foundation
