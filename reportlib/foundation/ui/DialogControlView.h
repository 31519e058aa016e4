#pragma once

#include "reportlib/foundation/DialogControl.h"

class QWidget;

namespace zarp::foundation {

/// Shows a headless dialog's control on its widget: enabled, visible and,
/// by the kind of widget, caption, text, check state or list entries. A
/// combo box is refilled only when its entries changed.
void showControl(QWidget* widget, const DialogControl& control);

}  // namespace zarp::foundation
