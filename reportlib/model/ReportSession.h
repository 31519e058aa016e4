#pragma once

#include <QString>

#include <array>

namespace zarp::model {

/// What the host and the open report have told the report library, kept
/// once for all its layers. The report control is its one writer (host
/// flags, edit lock, the cover fields that mark the printed report); the
/// desktop mode has its own, setStandAlone. The model, the print forms,
/// the measured values and the exchange code only read it. One per
/// library, shared by all its controls: a host flag, once set, stays set
/// across reports and controls.
struct ReportSession {
    // --- host flags ---
    bool SonderQS9000te = false;         ///< flag 3: stamps and texts of the "qs9000te" forms
    bool KeinIstwertTauschHost = false;  ///< flag 10: the buyer copy keeps measured values and addresses in place
    QString Mandant;                     ///< flag 22: client identifier (logo rule of the calibration files)
    bool OtStattSoll = false;            ///< flag 25: tolerance frames show the "ot" value, not "sollwert"
    /// Signature entries ("sign^picture file^second sign"); [0] is the
    /// host's (flag 34, replaced by each call), [1] is never searched.
    std::array<QString, 2> Unterschriften;

    // --- how the control runs ---
    /// Stand-alone desktop mode: no type question, no buyer-copy layout.
    /// Written only by setStandAlone.
    bool StandAlone = false;
    bool EditLocked = false;  ///< editing is locked: long paginations show no progress

    // --- print flags of the open report, from its cover fields ---
    bool Ungueltig = false;   ///< "ungueltig" is "ja": the pages carry the invalid stamp
    bool ZiziGrafik = false;  ///< "gr_zizi" is "ja": the second logo is drawn
};

/// The session of this library, for its readers.
const ReportSession& session();
/// Write access for the report control, the session's one writer (and for
/// tests that stand in for it).
ReportSession& controlSession();
/// The host's zarpwinapp, given to the report control or to the settings
/// control: the one writer of the stand-alone mode.
void setStandAlone(bool standAlone);
/// Back to the session of a freshly loaded library (tests).
void resetReportSession();

}  // namespace zarp::model
