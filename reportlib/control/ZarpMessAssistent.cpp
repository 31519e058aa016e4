// The import and export wizard: its start page and the branch chosen there.

#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/import/wizard/frmAssistent.h"
#include "reportlib/model/IMaskControl.h"
#include "common/CommonState.h"
#include "platform/com/ComError.h"
#include "platform/ui/Prompter.h"

namespace zarp::control {

void ZarpMess::vmsDialog_Assistent()
{
    foundation::callLog().AddLog(QStringLiteral(".vmsDialog_Assistent"));
    int16_t wahl = 0;
    {
        import::frmAssistent frm;
        frm.result = m_iAssistentWahl;
        frm.Show(reportLocked());
        wahl = frm.result;
    }
    // Kept before the branch runs: its Back step shows the page again with
    // this choice selected.
    m_iAssistentWahl = wahl;
    try {
        runAssistentWahl(wahl);
    } catch (const com::ComError& e) {
        // The mask's events swallow errors; a branch that is not there yet
        // says so instead of doing nothing.
        if (e.code() != com::hr::E_NOTIMPL)
            throw;
        platform::Prompter::current().message(e.description(), foundation::commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
                                              platform::Prompter::Icon::Warning);
    }
}

void ZarpMess::runAssistentWahl(int16_t wahl)
{
    switch (wahl) {
    case 1:
        // The mask answers with SaveMerk, whose handler asks the host for
        // the report to copy from (VarCommand 500).
        if (m_menue)
            m_menue->MerkSave();
        break;
    case 2:
        AssistentTestplaene(m_mask ? m_mask->MakeDataString() : QString());
        break;
    case 3:
        ImportExterneDaten();
        break;
    case 4:
        AssistentExport();
        break;
    default:
        break;
    }
}

void ZarpMess::AssistentExport() { ExportBericht(); }

}  // namespace zarp::control
