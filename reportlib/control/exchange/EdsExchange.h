#pragma once

#include <QString>

#include <memory>

namespace zarp::dialogs {
class frmWaiting;
}
namespace zarp::control {
class ZarpMess;
}

namespace zarp::control::exchange {

/// The IMDS hand-over: the control passes an IMDS file's lines to its host,
/// which interprets them, and waits in the waiting window for the host's
/// progress.
class EdsExchange {
public:
    explicit EdsExchange(ZarpMess& control);
    ~EdsExchange();

    /// Hands the IMDS material-data file sPfad to the host: its kind line
    /// and its lines as SendData, then VarCommand 600; waits in the waiting
    /// window until ProgressBar_Event reports the last line processed.
    void ImportEDS(const QString& sPfad);
    /// The host's progress through the lines.
    void ProgressBar_Event(const QString& wert);

private:
    ZarpMess& m_c;
    /// The waiting window while a hand-over runs.
    std::unique_ptr<dialogs::frmWaiting> m_frmWarten;
    bool m_bWartenFertig = false;
};

}  // namespace zarp::control::exchange
