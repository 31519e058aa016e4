#pragma once

#include "reportlib/foundation/DialogControl.h"

#include <utility>
#include <vector>

class QWidget;

namespace zarp::foundation {

/// Shows a headless dialog's control on its widget: enabled, visible and,
/// by the kind of widget, caption, text, check state or list entries. A
/// combo box is refilled only when its entries changed.
void showControl(QWidget* widget, const DialogControl& control);

/// The widgets of a dialog window, each with the headless control it shows.
class DialogControls {
public:
    /// Names the widget after its control and keeps the pair.
    QWidget* add(QWidget* widget, DialogControl& control, const char* name);
    /// Shows every control on its widget again.
    void show() const;

private:
    std::vector<std::pair<QWidget*, DialogControl*>> m_pairs;
};

}  // namespace zarp::foundation
