#pragma once

#include "platform/com/MemberTable.h"
#include "reportlib/control/ControlRoles.h"

#include <QString>

namespace zarp::control {

namespace exchange {

/// The report control's Word table import: the host's call (or the import
/// dialog's choice) handed to the Word format engine (reportlib/formats/word)
/// with the control's report-file engine and host.
class WordExchange {
public:
    explicit WordExchange(OpenReport& report) : m_report(report) {}


    /// Appends the characteristics of a Word document's tables to the part
    /// report named sTeilbericht.
    void ImportWordTabelle(const QString& sPfad, const QString& sTeilbericht);

private:
    OpenReport& m_report;
};

}  // namespace exchange
}  // namespace zarp::control
