#pragma once

#include "maskctl/mask/CtrlTextbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace zarp::mask::testing {

/// A shown, active window holding a text box and, below it, a line edit
/// that has the focus, so that the box can be entered and left.
struct TextboxWindow {
    QWidget window;
    CtrlTextbox* box = new CtrlTextbox(&window);
    QLineEdit* other = new QLineEdit(&window);

    /// False when the window never became active.
    [[nodiscard]] bool show(int boxHeight)
    {
        auto* layout = new QVBoxLayout(&window);
        box->setMinimumSize(200, boxHeight);
        layout->addWidget(box);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        other->setFocus();
        QApplication::processEvents();
        return true;
    }
};

}  // namespace zarp::mask::testing
