#pragma once

#include "reportlib/control/ZarpMessIds.h"

#include <QString>

#include <functional>
#include <vector>

class QEventLoop;

namespace zarp::control {

/// The wait handshake with the host: after a host command with a wait the
/// raising operation keeps processing window messages in a nested event
/// loop until the host calls ServerFinish_Event. Waits started inside a
/// wait end on the same finish as the outer one.
class HostWait {
public:
    /// What a wait touches on the control.
    struct Surface {
        std::function<void(bool)> setEditLock;  ///< SetEditLock
        std::function<void(bool)> setSync;      ///< the public variable m_bSync
        std::function<void(bool)> showBar;      ///< the progress bar, range 0 to 1000
        std::function<void(int)> setBar;
    };

    explicit HostWait(Surface surface) : m_surface(std::move(surface)) {}
    ~HostWait();
    HostWait(const HostWait&) = delete;
    HostWait& operator=(const HostWait&) = delete;

    /// ServerVersion_Event: waits happen from now on.
    void switchOn() { m_bServerWait = true; }
    bool isOn() const { return m_bServerWait; }
    /// ServerFinish_Event: ends the running waits, or the next one at once.
    void finish();
    bool finishPending() const { return m_bServerFinish; }

    /// Waits in the given form until the host has finished.
    void wait(WaitForm form);
    /// Number of waits running (nested ones included).
    int depth() const { return int(m_loops.size()); }

private:
    Surface m_surface;
    bool m_bServerWait = false;
    bool m_bServerFinish = false;
    unsigned m_finishes = 0;  // finishes so far: a nested wait's finish ends the outer too
    std::vector<QEventLoop*> m_loops;
};

}  // namespace zarp::control
