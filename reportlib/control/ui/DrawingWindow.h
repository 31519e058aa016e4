#pragma once

#include "reportlib/control/CadWindowSettings.h"

#include <QString>

namespace zarp::platform {
class Prompter;
}

namespace zarp::control {

namespace DrawingWindow {
/// Lets the report control open its drawing attachments in the drawing window.
void install();
/// Shows `path` view-only in a modal drawing window, which asks through
/// prompter, and returns when it closes.
void openViewOnly(const QString& path, platform::Prompter& prompter);
}  // namespace DrawingWindow

}  // namespace zarp::control
