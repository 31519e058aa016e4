#pragma once

#include "reportlib/cad/window/CadWindowHost.h"

#include <QString>

namespace zarp::control {

/// The drawing window as the report control sees it: its values come from
/// the control's state (the one copy), and "Full Screen View" of a drawing
/// attachment opens it view-only.
class ControlCadWindowHost : public cad::CadWindowHost {
public:
    QString stampFolder() const override;
    bool viewInverse() const override;
    // The control raises and lowers its "full view open" flag around the
    // modal window itself, so the window's unload has nothing to add here.
};

namespace DrawingWindow {
/// Lets the report control open its drawing attachments in the drawing window.
void install();
/// Shows `path` view-only in a modal drawing window and returns when it closes.
void openViewOnly(const QString& path);
}  // namespace DrawingWindow

}  // namespace zarp::control
