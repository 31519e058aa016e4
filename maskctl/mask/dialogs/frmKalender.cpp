#include "maskctl/mask/dialogs/frmKalender.h"

#include "maskctl/mask/dialogs/FormHelpers.h"
#include "maskctl/mask/dialogs/LoadFormLanguage.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

namespace zarp::mask {

using forms::tagged;

frmKalender::frmKalender(QWidget* parent, QDate today)
    : QDialog(parent), calKalender(new QCalendarWidget(this)), m_model(today)
{
    tagged(this, 1102);
    setObjectName(QStringLiteral("frmKalender"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    calKalender->setGridVisible(true);
    connect(calKalender, &QCalendarWidget::activated, this, &frmKalender::pick);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(calKalender);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmKalender::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    Module1::LoadFormLanguage(this);
    m_model.load();
}

void frmKalender::setDatum(const QString& sText)
{
    Form_Load();
    m_model.setDatum(sText);
    if (m_model.minimum().isValid())
        calKalender->setDateRange(m_model.minimum(), m_model.maximum());
    if (m_model.shown().isValid())
        calKalender->setSelectedDate(m_model.shown());
}

int frmKalender::showModal()
{
    Form_Load();
    return exec();
}

void frmKalender::pick(const QDate& day)
{
    // The calendar offers only the days of its range.
    m_model.pick(day);
    QDialog::accept();
}

}  // namespace zarp::mask
