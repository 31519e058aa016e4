/*
 * Runs a Word table import by handing path and part report name to the Word format engine,
 * together with the open report's two engines and file host.
 */
#include "reportlib/control/exchange/WordExchange.h"

#include "platform/com/MemberRows.h"
#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/HostWait.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/formats/word/WordTabellenImport.h"

namespace zarp::control::exchange {

void WordExchange::ImportWordTabelle(const QString& sPfad, const QString& sTeilbericht)
{
    // The importer is a temporary that ends with this statement; it keeps no state here between
    // imports.
    wordimport::WordTabellenImport(m_report.fileEngine(), m_report.typeEngine(), m_report.fileHost()).ImportWordTabelle(sPfad, sTeilbericht);
}

}  // namespace zarp::control::exchange
