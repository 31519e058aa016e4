/*
 * Carries requests from the report-type and report-file engines out to the control, its dialogs
 * and the host program. Data for the host is packed into Variant arguments and raised as control
 * events, while questions to the user open a dialog whose answer goes back to the engine as the
 * return value. The adapters keep nothing between calls here; what has to last is written to the
 * shared session or held by the control.
 */
#include "common/CommonState.h"
#include "reportlib/settings/SettingsDialogs.h"
#include "reportlib/control/ControlParts.h"
#include "reportlib/control/ZarpMessHosts.h"
#include "reportlib/dialogs/frmZarpKopie.h"

#include "reportlib/control/ControlState.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IPrintForm.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/printform/layout/PrintForm.h"

#include "platform/com/ComError.h"
#include "platform/ui/Prompter.h"
#include "reportlib/foundation/ClsLogging.h"

#include <QCoreApplication>

namespace zarp::control {

std::shared_ptr<model::IPrintForm> ZarpMess::BerichtHost::createPrintForm() { return std::make_shared<printform::PrintForm>(m_c.m_prompter); }

void ZarpMess::BerichtHost::clearFormGeometrien() { printform::PrintForm::ResetFormGeometrien(); }

bool ZarpMess::BerichtHost::formViewClosed() const { return controlState().FormGeschlossen; }

bool ZarpMess::BerichtHost::showUpdateNotice(const QString& sBerTyp, const QString& sAlt, const QString& sNeu)
{
    // The report control always shows the warning form; without the notice
    // the update waits ("transfer later").
    const auto& notice = settings::settingsDialogs().update;
    if (!notice)
        return false;
    // A named object, because the answer is read back from m_bNeu after the notice has run.
    settings::UpdateNoticeCall call{sBerTyp, sAlt, sNeu, true, false};
    notice(call);
    return call.m_bNeu;
}

void ZarpMess::FileHost::SendData(const QString& sLine)
{
    com::Args args{vb::Variant(sLine)};
    m_c.raise(events::SendData, args);
}

void ZarpMess::FileHost::VarCommand(int16_t nNr, const QString& sStr)
{
    com::Args args{vb::Variant(nNr), vb::Variant(sStr)};
    m_c.raise(events::VarCommand, args);
}

bool ZarpMess::FileHost::waitForHost(int16_t nNr)
{
    // The command number picks the kind of wait; the result is true whichever wait was used.
    m_c.m_wait.wait(waitFormOf(nNr));
    return true;
}

// Pending events run inside this call, so other slots can change the control before it returns.
void ZarpMess::FileHost::DoEvents() { QCoreApplication::processEvents(); }

void ZarpMess::FileHost::DisplayForm() {}

int ZarpMess::FileHost::KopierDialog(const QStringList& quelle)
{
    model::Bericht* b = m_c.bericht();
    if (!b)
        return 0;
    dialogs::frmZarpKopie dialog(m_c.m_prompter);
    dialog.m_colQuell = quelle;
    dialog.m_berBericht = b;
    dialog.Work();
    dialog.Show();
    // Result 3 is tested first and wins over m_bOk. Otherwise 1 means confirmed and 0 not
    // confirmed, which is also the answer without an open report.
    if (dialog.result == 3)
        return 3;
    return dialog.m_bOk ? 1 : 0;
}

void ZarpMess::FileHost::LocFormular(int16_t) {}

void ZarpMess::FileHost::setCoverPrintFlags(bool bUngueltig, bool bZiziGrafik)
{
    auto& session = model::controlSession();
    session.Ungueltig = bUngueltig;
    session.ZiziGrafik = bZiziGrafik;
}

vb::Variant ZarpMess::SendFileStr(const QString& sStr)
{
    foundation::callLog().AddLog(QStringLiteral("x = .SendFileStr (\"") + sStr + QStringLiteral("\")"));
    m_parts->formServer.SendFileStr(sStr);
    return {};
}

void ZarpMess::FileHost::TestplanAnfrage(const QString& sKopfDaten)
{
    // Only E_NOTIMPL becomes a message; other COM errors go on to the caller unchanged.
    try {
        m_c.m_parts->testplan.run(sKopfDaten);
    } catch (const com::ComError& e) {
        // A step that is not there yet says so instead of doing nothing.
        if (e.code() != com::hr::E_NOTIMPL)
            throw;
        m_c.m_prompter.message(e.description(), common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
                               platform::Prompter::Icon::Warning);
    }
}

}  // namespace zarp::control
