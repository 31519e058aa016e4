#pragma once

#include "platform/com/MemberTable.h"

#include <QString>

namespace zarp::control {

class ControlContext;

/// Printing the open report: the print command (the print dialog, or its
/// run for PDF pages) and the PDF file a host or an export asks for, which
/// that run writes while the PDF switch is on.
class ReportPrinting {
public:
    explicit ReportPrinting(ControlContext& control);


    /// The print command (mask event PrintData).
    void PrintReport();
    bool CreatePDFFile(const QString& strFilename);

private:
    ControlContext& m_control;
    /// On while CreatePDFFile runs the print command.
    bool m_bPdfSwitch = false;
};

}  // namespace zarp::control
