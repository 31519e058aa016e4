#pragma once

#include "reportlib/control/ControlRoles.h"

#include <QString>

namespace zarp::control {

/// The evaluation fields of the report types with an evaluation logic, a
/// part of the report control: exclusive yes/no groups, the case twins of
/// a field and the supplier address copied into the material data sheet.
class Evaluation {
public:
    Evaluation(OpenReport& report, MaskRole& maskRole, platform::Prompter& prompter)
        : m_report(report), m_maskRole(maskRole), m_prompter(prompter)
    {
    }

    /// A field of a logic-1 (VDA 2.3) or logic-2 (VDA 2.2) report type changed.
    void BewertungsFelderVDA23(const QString& sWert, const QString& sSym);
    void BewertungsFelderVDA22(const QString& sWert, const QString& sSym);

private:
    void SetFeldPaar(const QString& sSym, const QString& sWert, bool bNurZwilling);
    bool MaterialblattFrei();

    OpenReport& m_report;
    MaskRole& m_maskRole;
    platform::Prompter& m_prompter;
};

}  // namespace zarp::control
