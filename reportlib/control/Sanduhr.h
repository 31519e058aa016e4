#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace zarp::control {

/// The hourglass while the control works through many rows; nothing
/// without a window system (headless hosts and tests).
struct Sanduhr {
    bool an = false;
    Sanduhr()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            an = true;
        }
    }
    ~Sanduhr()
    {
        if (an)
            QGuiApplication::restoreOverrideCursor();
    }
    Sanduhr(const Sanduhr&) = delete;
    Sanduhr& operator=(const Sanduhr&) = delete;
};

}  // namespace zarp::control
