#include "reportlib/HxZarp.h"

#include "platform/com/ComModule.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/control/ui/ZarpMessSurface.h"

namespace zarp::report {

QString libraryVersion() { return QStringLiteral("2.2.0"); }

namespace {
// A report control made from this library hands its host the surface widget.
const bool surfaceInstalled = (control::ZarpMessSurface::install(), true);
}  // namespace

}  // namespace zarp::report

// The classes of the library: the report control.
ZARP_COM_EXPORT_MODULE(zarp::control::module)
