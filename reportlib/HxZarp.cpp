#include "reportlib/HxZarp.h"

#include "platform/com/ComModule.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/printform/print/ui/QtPrintDialogs.h"

namespace zarp::report {

QString libraryVersion() { return QStringLiteral("2.2.0"); }

namespace {
// The print command shows its dialogs and prints through Qt in this library.
const bool printDialogsInstalled = (printform::installQtPrintDialogs(), true);
}  // namespace

}  // namespace zarp::report

// The classes of the library: the report control.
ZARP_COM_EXPORT_MODULE(zarp::control::module)
