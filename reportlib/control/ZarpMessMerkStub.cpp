// The characteristic take-over comes with the check list.

#include "reportlib/control/ZarpMess.h"
#include "reportlib/foundation/ClsLogging.h"

namespace zarp::control {

void ZarpMess::MerkmalUebernahme(const QString& sKopf)
{
    foundation::callLog().AddLog(QStringLiteral(".MerkmalUebernahme \"") + sKopf + u'"');
    notAvailable("MerkmalUebernahme");
}

}  // namespace zarp::control
