#include "reportlib/control/ui/DrawingWindow.h"

#include "reportlib/cad/window/CadUserSettings.h"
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

void ControlCadWindowHost::setStampFolder(const QString& folder)
{
    controlState().CADStempelPfad = folder;
    cad::CadUserSettings::saveStampFolder(folder);
}

bool ControlCadWindowHost::allTexts() const { return controlState().CADAlleTexteAn; }

void ControlCadWindowHost::setAllTexts(bool on)
{
    controlState().CADAlleTexteAn = on;
    cad::CadUserSettings::saveAllTexts(on);
}

bool ControlCadWindowHost::blockRefs() const { return controlState().CADBlockRefAn; }

void ControlCadWindowHost::setBlockRefs(bool on)
{
    controlState().CADBlockRefAn = on;
    cad::CadUserSettings::saveBlockRefs(on);
}

bool ControlCadWindowHost::blockAllTexts() const { return controlState().CADStempelBlockAlleTexteAn; }

void ControlCadWindowHost::setBlockAllTexts(bool on)
{
    controlState().CADStempelBlockAlleTexteAn = on;
    cad::CadUserSettings::saveBlockAllTexts(on);
}

QString ControlCadWindowHost::workingFolder() const { return controlState().ArbeitsPfad; }

cad::DxfSwitches dxfReaderSwitches()
{
    const ControlState& cs = controlState();
    return cad::DxfSwitches{cs.CADBlockRefAn, cs.CADStempelBlockAlleTexteAn};
}

cad::IgesImportOptions igesReaderOptions() { return cad::IgesImportOptions{controlState().CADAlleTexteAn}; }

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
