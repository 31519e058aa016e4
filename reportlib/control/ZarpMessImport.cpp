// The measuring-machine protocol import and the line helpers that the
// imports share, forwarded to the import and report-file engines.

#include "reportlib/control/ControlState.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/control/ZarpMessHosts.h"
#include "reportlib/import/MessProtokollImport.h"
#include "reportlib/model/ReportFileEngine.h"

namespace zarp::control {

void ZarpMess::ImportMessProtokoll(const QString& sPfad, const QString& sTeilbericht)
{
    import::ImportOptionen optionen;
    // FormatImport is raised by flag mode 9 or FormattedImport_Event and read at each import, so
    // it must be set before this call.
    optionen.formatVorgabe = controlState().FormatImport;
    // Only the address is handed over, so the control's protocol list must stay in place until the
    // import returns.
    optionen.definitionen = &messProtokolle();
    import::MessProtokollImport(*m_file, *m_typ, *m_fileHost).ImportMessProtokoll(sPfad, sTeilbericht, optionen);
}

QString ZarpMess::WinkelDezimal(const QString& sWinkel) { return import::WinkelDezimal(sWinkel); }

QString ZarpMess::MapSymOrder(const QString& sWerte, const QString& sSymbole) { return model::ReportFileEngine::MapSymOrder(sWerte, sSymbole); }

bool ZarpMess::MergeIstWerte(const QString& sZeile, const QString& sSuchSpalten, int16_t nTeilbericht, const QString& sModus)
{
    auto& imp = m_file->import();
    // The engine's own m_sImportZeilen is passed in, so the result depends on the lines the engine
    // holds at that moment.
    return imp.MergeIstWerte(imp.m_sImportZeilen, sZeile, sSuchSpalten, nTeilbericht, sModus);
}

}  // namespace zarp::control
