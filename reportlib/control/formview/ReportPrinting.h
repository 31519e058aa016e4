#pragma once

#include "platform/com/MemberTable.h"
#include "reportlib/control/ControlRoles.h"

#include <QString>

namespace zarp::control {

/// Printing the open report: the print command (the print dialog, or its
/// run for PDF pages) and the PDF file a host or an export asks for, which
/// that run writes while the PDF switch is on.
class ReportPrinting {
public:
    ReportPrinting(OpenReport& report, MaskRole& maskRole, HostEvents& host, platform::Prompter& prompter);


    /// The print command (mask event PrintData).
    void PrintReport();
    bool CreatePDFFile(const QString& strFilename);

private:
    /// The roles the printing reads, under the one name its members call.
    struct Roles {
        OpenReport& report;
        MaskRole& maskRole;
        HostEvents& host;
        platform::Prompter& user;
        model::Bericht* bericht() const { return report.bericht(); }
        model::BerichtstypEngine& typeEngine() const { return report.typeEngine(); }
        QStringList outputLanguages() const { return report.outputLanguages(); }
        int outputLanguage() const { return report.outputLanguage(); }
        IMenueControl* menue() const { return maskRole.menue(); }
        const HostSettings& hostSettings() const { return host.hostSettings(); }
        platform::Prompter& prompter() const { return user; }
    };
    Roles m_control;
    /// On while CreatePDFFile runs the print command.
    bool m_bPdfSwitch = false;
};

}  // namespace zarp::control
