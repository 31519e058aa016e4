#include "reportlib/control/ui/DrawingWindow.h"

#include "reportlib/formats/cad/window/CadUserSettings.h"
#include "reportlib/formats/cad/window/frmCAD.h"
#include "reportlib/formats/cad/window/ui/CadWindowWidget.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/formats/cad/import/CadImport.h"
#include "reportlib/control/attachments/Attachments.h"

#include <QApplication>
#include <QScreen>

#include <memory>

namespace zarp::control {

void DrawingWindow::openViewOnly(const QString& path, platform::Prompter& prompter)
{
    ControlCadWindowHost host;
    auto engine = std::make_shared<cadimport::frmCAD>(prompter);
    engine->setHost(&host);
    cadimport::CadWindowWidget window(*engine, QApplication::activeWindow());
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

namespace {

/// The drawing window of the CAD imports on screen: made before the window
/// loads (its tree becomes the widget's), shown modally, gone with the import.
class StampingWindow : public cadimport::CadWindowPresenter {
public:
    void prepare(cadimport::frmCAD& engine) override { m_window = std::make_unique<cadimport::CadWindowWidget>(engine, QApplication::activeWindow()); }
    void show(cadimport::frmCAD&) override
    {
        if (!m_window)
            return;
        m_window->attachView();
        m_window->resize(1200, 820);
        m_window->exec();
    }
    void close(cadimport::frmCAD&) override { m_window.reset(); }

private:
    std::unique_ptr<cadimport::CadWindowWidget> m_window;
};

}  // namespace

void DrawingWindow::install()
{
    Attachments::setDrawingWindowOpener(&DrawingWindow::openViewOnly);
    cadimport::CadImport::setPresenter(std::make_shared<StampingWindow>());
}

}  // namespace zarp::control
