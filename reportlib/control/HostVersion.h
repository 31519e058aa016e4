#pragma once

#include <QString>

namespace zarp::control {

/// The version gates a host passes with ServerVersionValue_Event.
struct HostVersionGate {
    bool newHost = false;   ///< m_bHostVersionNeu: passed the new-host test
    bool oldHost = false;   ///< m_bHostVersionAlt: from "4.30e" up to below "6.02k"
    bool accepted = false;  ///< m_bHostVersion: at least "4.30e"
    QString minVersion;     ///< m_sMinHostVersion: the threshold compared last
    int endeEvents = 0;     ///< how many `ende` events the gate raises
    bool refused = false;   ///< below "4.30e": message, host command 299, MessEnd

    /// Applies strVersion to the current gate values (a second call can set
    /// newHost but never clears it).
    void apply(const QString& strVersion);

    /// Orders two version texts: the leading whole numbers (major
    /// versions) by value, then the rest by character codes; texts without
    /// a leading number by character codes only. So "10.0" lies above
    /// "6.02k", where a plain text comparison puts it below "4.30e".
    static int compare(const QString& a, const QString& b);
};

}  // namespace zarp::control
