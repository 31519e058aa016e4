/*
 * Feeds the host's transfer lines to a form-server exchange and serves as that exchange's Host:
 * its callbacks come back here and leave as host events, progress notices or messages. The
 * exchange is made on the first SendFileStr and then kept for later lines.
 */
#include "reportlib/control/exchange/FormServerPanel.h"

#include "common/CommonState.h"
#include "platform/ui/Prompter.h"
#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/model/BerichtstypEngine.h"

namespace zarp::control::exchange {

FormServerPanel::~FormServerPanel() = default;

void FormServerPanel::SendFileStr(const QString& sStr)
{
    if (!m_exchange)
        m_exchange = std::make_unique<model::FormServerExchange>(static_cast<Host&>(*this));
    // Path and caption are set again before each line, so a change between two lines reaches the
    // kept exchange.
    m_exchange->setPathName(m_host.hostSettings().sPathName);
    // The note of an accepted type update heads the transfer panel.
    m_exchange->setUpdateCaption(m_report.typeEngine().m_sUpdateNote);
    m_exchange->SendFileStr(sStr);
}

void FormServerPanel::VarCommand(int16_t nNr, const QString& sStr) { m_host.raiseCommand(nNr, sStr, WaitForm::None); }

void FormServerPanel::MessEnd() { m_host.raise(events::MessEnd); }

void FormServerPanel::ende() { m_host.raise(events::ende); }

void FormServerPanel::showPanel(const QString& sCaption, int)
{
    // Flag and caption are set before the view is notified, so a repaint reads the new state.
    m_bUpdatePanel = true;
    m_sUpdateCaption = sCaption;
    m_view.notifyProgress(true, 1);
    m_view.notifySurfaceChanged();
}

void FormServerPanel::setProgress(int nValue) { m_view.notifyProgress(true, nValue); }

void FormServerPanel::hidePanel()
{
    // The caption keeps its old text; shown() tells whether it counts.
    m_bUpdatePanel = false;
    m_view.notifyProgress(false, 0);
    m_view.notifySurfaceChanged();
}

void FormServerPanel::message(const QString& sText, bool bCritical)
{
    m_prompter.message(sText, common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
                           bCritical ? platform::Prompter::Icon::Critical : platform::Prompter::Icon::None);
}

}  // namespace zarp::control::exchange
