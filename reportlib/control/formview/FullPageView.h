#pragma once

#include "platform/com/MemberTable.h"
#include "reportlib/control/ControlRoles.h"

namespace zarp::printform {
class frmVollBild;
}

namespace zarp::control {

class FormView;
class CharacteristicAnalysis;

/// The full-page view of the form sheets (DisplayVollbild): opened modally
/// on the form view's sheet, or on all sheets of the print language when
/// pages are numbered over the whole report; the zoom chosen there goes
/// back into the form view. The host hears DisplayMode 2 and 1 around it.
class FullPageView {
public:
    /// The analysis button runs the cavity analysis.
    FullPageView(OpenReport& report, HostEvents& host, FormViewRole& view, platform::Prompter& prompter, FormView& formView,
                 CharacteristicAnalysis& analysis);


    void DisplayVollbild();
    /// The view while DisplayVollbild shows it, else null.
    printform::frmVollBild* frmvoll() const { return m_frmvoll; }

private:
    OpenReport& m_report;
    HostEvents& m_host;
    FormViewRole& m_view;
    platform::Prompter& m_prompter;
    CharacteristicAnalysis& m_analysis;
    FormView& m_formView;
    printform::frmVollBild* m_frmvoll = nullptr;
};

}  // namespace zarp::control
