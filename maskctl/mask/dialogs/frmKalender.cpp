/*
 * Wraps a calendar widget in a fixed-size dialog and passes dates between it and the model.
 * setDatum() gives the text to the model, then takes the allowed range and the day to show from
 * it; pick() stores the chosen day and closes the dialog. Form_Load runs once, from whichever of
 * setDatum() and showModal() comes first.
 */
#include "maskctl/mask/dialogs/frmKalender.h"

#include "maskctl/mask/MaskLibraryState.h"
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
    // The dialog always takes the size its layout asks for, so it follows the calendar when the
    // locale changes its width.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

namespace {

// Month and day names in the library's language (a Windows language number).
QLocale localeOf(int32_t lcid)
{
    // The low ten bits are the primary language; the region above them is dropped. Both 0x0407 and
    // 0x0807 give 0x07, hence German with Germany's conventions.
    switch (lcid & 0x3FF) {
    case 0x02: return QLocale(QLocale::Bulgarian);
    case 0x04: return QLocale(QLocale::Chinese, QLocale::China);
    case 0x05: return QLocale(QLocale::Czech);
    case 0x07: return QLocale(QLocale::German, QLocale::Germany);
    case 0x0A: return QLocale(QLocale::Spanish, QLocale::Spain);
    case 0x0C: return QLocale(QLocale::French, QLocale::France);
    case 0x0E: return QLocale(QLocale::Hungarian);
    case 0x10: return QLocale(QLocale::Italian, QLocale::Italy);
    case 0x14: return QLocale(QLocale::NorwegianBokmal);
    case 0x15: return QLocale(QLocale::Polish);
    case 0x16: return QLocale(QLocale::Portuguese, QLocale::Portugal);
    case 0x1F: return QLocale(QLocale::Turkish);
    // Languages without a case fall back to US English.
    default: return QLocale(QLocale::English, QLocale::UnitedStates);
    }
}

}  // namespace

void frmKalender::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    Module1::LoadFormLanguage(this);
    calKalender->setLocale(localeOf(g_nSprache()));
    calKalender->setFirstDayOfWeek(Qt::Monday);
    m_model.load();
}

void frmKalender::setDatum(const QString& sText)
{
    Form_Load();
    m_model.setDatum(sText);
    // The range is set before the day, because the calendar keeps its selected date within the
    // range in force. An invalid minimum leaves the range as it was.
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
