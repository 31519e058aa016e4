#pragma once

#include "platform/com/MemberTable.h"

#include <QString>

namespace zarp::printform {
class IPdfDocument;
}

namespace zarp::control {

class ControlContext;

/// Printing the open report: the print command (the print dialog) and the
/// PDF file a host or an export asks for.
class ReportPrinting {
public:
    explicit ReportPrinting(ControlContext& control);


    /// The print command (mask event PrintData).
    void PrintReport();
    bool CreatePDFFile(const QString& strFilename);

private:
    /// The print command; with a document (CreatePDFFile) and PDF output
    /// on, the pages go into it without the dialog being shown.
    void printReport(printform::IPdfDocument* document);

    ControlContext& m_control;
};

}  // namespace zarp::control
