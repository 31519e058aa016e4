#pragma once

#include <QString>

namespace zarp::control {

class ControlContext;

/// The evaluation fields of the report types with an evaluation logic, a
/// part of the report control: exclusive yes/no groups, the case twins of
/// a field and the supplier address copied into the material data sheet.
class Evaluation {
public:
    explicit Evaluation(ControlContext& control) : m_c(control) {}

    /// A field of a logic-1 (VDA 2.3) or logic-2 (VDA 2.2) report type changed.
    void BewertungsFelderVDA23(const QString& sWert, const QString& sSym);
    void BewertungsFelderVDA22(const QString& sWert, const QString& sSym);

private:
    void SetFeldPaar(const QString& sSym, const QString& sWert, bool bNurZwilling);
    bool MaterialblattFrei();

    ControlContext& m_c;
};

}  // namespace zarp::control
