#include "reportlib/control/ui/DrawingWindow.h"

#include "reportlib/cad/window/frmCAD.h"
#include "reportlib/cad/window/ui/CadWindowWidget.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/ZarpMess.h"

#include <QApplication>
#include <QScreen>

#include <memory>

namespace zarp::control {

QString ControlCadWindowHost::stampFolder() const { return controlState().CADStempelPfad; }

bool ControlCadWindowHost::viewInverse() const { return controlState().CADViewInverse; }

void DrawingWindow::openViewOnly(const QString& path)
{
    ControlCadWindowHost host;
    auto engine = std::make_shared<cad::frmCAD>();
    engine->setHost(&host);
    cad::CadWindowWidget window(*engine, QApplication::activeWindow());
    engine->bCADVollBild = true;
    engine->m_sFilePath = path;
    try {
        engine->Work();
    } catch (const std::exception&) {
        // A drawing the viewer cannot open shows an empty page, as the
        // viewer does for a missing file.
    }
    window.attachView();
    // The whole screen also where no window manager maximizes windows.
    if (const QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.exec();
    // Closing by the title bar has unloaded it already; Esc has not.
    if (engine->spicerDoc())
        engine->Form_Unload();
}

void DrawingWindow::install() { ZarpMess::setDrawingWindowOpener(&DrawingWindow::openViewOnly); }

}  // namespace zarp::control
