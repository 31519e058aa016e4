#pragma once

#include "platform/com/MemberTable.h"
#include "reportlib/control/ControlRoles.h"

#include <QString>

#include <memory>

namespace zarp::dialogs {
class frmWaiting;
}

namespace zarp::control {

namespace exchange {

/// The report control's IMDS hand-over: the lines of an IMDS material-data
/// file (reportlib/formats/imds) go to the host, which interprets them,
/// while the waiting window shows the host's progress.
class ImdsExchange {
public:
    ImdsExchange(HostEvents& host, platform::Prompter& prompter);
    ~ImdsExchange();


    /// Hands the IMDS material-data file sPfad to the host: its kind line
    /// and its lines as SendData, then VarCommand 600; waits in the waiting
    /// window until ProgressBar_Event reports the last line processed.
    void ImportEDS(const QString& sPfad);
    /// The host's progress through the lines handed over.
    void ProgressBar_Event(const QString& wert);

private:
    HostEvents& m_host;
    platform::Prompter& m_prompter;
    /// The waiting window while a hand-over runs.
    std::unique_ptr<dialogs::frmWaiting> m_frmWarten;
    /// The hand-over is over (or the host reported its last line).
    bool m_bWartenFertig = false;
};

}  // namespace exchange
}  // namespace zarp::control
