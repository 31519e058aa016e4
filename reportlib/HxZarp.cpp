#include "reportlib/HxZarp.h"

#include "platform/com/ComModule.h"
#include "reportlib/control/ZarpMess.h"

namespace zarp::report {

QString libraryVersion() { return QStringLiteral("2.2.0"); }

}  // namespace zarp::report

// The classes of the library: the report control.
ZARP_COM_EXPORT_MODULE(zarp::control::module)
