#include "reportlib/HxZarp.h"

#include "platform/com/ComModule.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/control/ui/ZarpMessSurface.h"

namespace zarp::report {

QString libraryVersion() { return QStringLiteral("2.2.0"); }

}  // namespace zarp::report

namespace {

// A host in the same process shows the report control's surface widget.
QWidget* makeSurface(zarp::control::ZarpMess& control, QWidget* parent, QObject*& asObject)
{
    // The surface does not own the control: the host does, and the control
    // deletes its surface when it goes.
    auto* surface = new zarp::control::ZarpMessSurface(std::shared_ptr<zarp::control::ZarpMess>(std::shared_ptr<void>(), &control), parent);
    asObject = surface;
    return surface;
}

const bool surfaceMakerInstalled = (zarp::control::ZarpMess::setSurfaceMaker(&makeSurface), true);

}  // namespace

// The classes of the library: the report control.
ZARP_COM_EXPORT_MODULE(zarp::control::module)
