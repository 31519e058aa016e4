#pragma once

#include "platform/com/MemberTable.h"
#include "reportlib/control/ControlRoles.h"

#include <QString>

namespace zarp::printform {
class IPdfDocument;
}

namespace zarp::control {

/// Printing the open report: the print command (the print dialog) and the
/// PDF file a host or an export asks for.
class ReportPrinting {
public:
    ReportPrinting(OpenReport& report, MaskRole& maskRole, HostEvents& host, platform::Prompter& prompter);


    /// The print command (mask event PrintData).
    void PrintReport();
    bool CreatePDFFile(const QString& strFilename);

private:
    /// The print command; with a document (CreatePDFFile) and PDF output
    /// on, the pages go into it without the dialog being shown.
    void printReport(printform::IPdfDocument* document);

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
};

}  // namespace zarp::control
