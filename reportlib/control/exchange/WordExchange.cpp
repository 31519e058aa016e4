#include "reportlib/control/exchange/WordExchange.h"

#include "platform/com/MemberRows.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/control/ZarpMessHosts.h"
#include "reportlib/formats/word/WordTabellenImport.h"

namespace zarp::control::exchange {

namespace {

WordExchange& wordOf(com::ComObject& o) { return static_cast<ZarpMess&>(o).word(); }

}  // namespace

com::RowList WordExchange::memberRows()
{
    using namespace com::rowNames;
    const com::Rows<&wordOf> rows;
    return {
        rows.method<&WordExchange::ImportWordTabelle>("ImportWordTabelle", met(155), byRef("sPfad"), byRef("sTeilbericht")),
    };
}

void WordExchange::ImportWordTabelle(const QString& sPfad, const QString& sTeilbericht)
{
    import::WordTabellenImport(*m_c.m_file, *m_c.m_typ, *m_c.m_fileHost).ImportWordTabelle(sPfad, sTeilbericht);
}

}  // namespace zarp::control::exchange
