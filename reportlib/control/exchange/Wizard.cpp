#include "reportlib/control/exchange/Wizard.h"

#include "common/CommonState.h"
#include "platform/com/ComError.h"
#include "platform/ui/Prompter.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/HostWait.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/control/exchange/ExportExchange.h"
#include "reportlib/control/exchange/ImportExchange.h"
#include "reportlib/control/exchange/TestplanExchange.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/import/wizard/frmAssistent.h"
#include "reportlib/model/IMaskControl.h"

namespace zarp::control::exchange {

void Wizard::run()
{
    foundation::callLog().AddLog(QStringLiteral(".vmsDialog_Assistent"));
    int16_t wahl = 0;
    {
        import::frmAssistent frm;
        frm.result = m_wahl;
        frm.Show(m_report.reportLocked());
        wahl = frm.result;
    }
    // Kept before the branch runs: its Back step shows the page again with
    // this choice selected.
    m_wahl = wahl;
    try {
        runChoice(wahl);
    } catch (const com::ComError& e) {
        // The mask's events swallow errors; a branch that is not there yet
        // says so instead of doing nothing.
        if (e.code() != com::hr::E_NOTIMPL)
            throw;
        m_prompter.message(e.description(), common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
                               platform::Prompter::Icon::Warning);
    }
}

void Wizard::runChoice(int16_t wahl)
{
    switch (wahl) {
    case 1:
        // The mask answers with SaveMerk, whose handler asks the host for
        // the report to copy from (VarCommand 500).
        if (m_maskRole.menue())
            m_maskRole.menue()->MerkSave();
        break;
    case 2:
        m_testplan.run(m_maskRole.mask() ? m_maskRole.mask()->MakeDataString() : QString());
        break;
    case 3:
        m_imports.ImportExterneDaten();
        break;
    case 4:
        m_exports.ExportBericht();
        break;
    default:
        break;
    }
}

}  // namespace zarp::control::exchange
