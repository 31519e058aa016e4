#pragma once

#include "reportlib/control/ZarpMessIds.h"

#include <QString>

#include <chrono>
#include <functional>
#include <vector>

class QEventLoop;

namespace zarp::platform {
class Prompter;
}

namespace zarp::control {

/// The wait handshake with the host: after a host command with a wait the
/// raising operation keeps processing window messages in a nested event
/// loop until the host calls ServerFinish_Event. Waits started inside a
/// wait end on the same finish as the outer one.
///
/// A host that never answers would keep the operation waiting for ever:
/// after `patience` the user is asked whether to keep waiting; "No"
/// abandons the step (the wait returns false) instead of going on as if the
/// host had answered.
class HostWait {
public:
    /// What a wait touches on the control.
    struct Surface {
        std::function<void(bool)> setEditLock;  ///< SetEditLock
        std::function<void(bool)> setSync;      ///< the public variable m_bSync
        std::function<void(bool)> showBar;      ///< the progress bar, range 0 to 1000
        std::function<void(int)> setBar;
    };

    /// prompter asks the user whether to keep waiting.
    HostWait(Surface surface, platform::Prompter& prompter) : m_surface(std::move(surface)), m_prompter(prompter) {}
    ~HostWait();
    HostWait(const HostWait&) = delete;
    HostWait& operator=(const HostWait&) = delete;

    /// ServerVersion_Event: waits happen from now on.
    void switchOn() { m_bServerWait = true; }
    bool isOn() const { return m_bServerWait; }
    /// ServerFinish_Event: ends the running waits, or the next one at once.
    void finish();
    bool finishPending() const { return m_bServerFinish; }

    /// Waits in the given form. True when the host finished (or nothing was
    /// to wait for); false when the user abandoned the wait.
    bool wait(WaitForm form);
    /// Number of waits running (nested ones included).
    int depth() const { return int(m_loops.size()); }

    /// Time without an answer after which the user is asked; zero never asks.
    void setPatience(std::chrono::milliseconds patience) { m_patience = patience; }
    std::chrono::milliseconds patience() const { return m_patience; }
    /// The patience from the per-user setting "HostWaitSeconds" of "Zarp",
    /// section "Settings" (default 300; 0 never asks).
    static std::chrono::milliseconds configuredPatience();

private:
    Surface m_surface;
    platform::Prompter& m_prompter;
    bool m_bServerWait = false;
    bool m_bServerFinish = false;
    unsigned m_finishes = 0;  // finishes so far: a nested wait's finish ends the outer too
    std::vector<QEventLoop*> m_loops;
    std::chrono::milliseconds m_patience{300000};
};

}  // namespace zarp::control
