// Start-up benchmarks end a program here: the desktop program and its bare
// floor must stop at the same point for the comparison to hold.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

namespace zarp::platform {

/// Installed on a main window: ends the process once the window's whole
/// first frame is painted.
class FirstPaintExit : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window paints first and its children after it in the same
        // pass: the process ends once the whole first frame is painted.
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                ::_exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};

}  // namespace zarp::platform
