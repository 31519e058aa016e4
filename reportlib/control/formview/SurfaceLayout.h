#pragma once

#include "platform/com/MemberTable.h"
#include "reportlib/control/ControlRoles.h"

#include <cstdint>

namespace zarp::control {

class ControlLayout;
class Attachments;
class FormView;

/// The arrangement of the report control's surface: the layout pass on a
/// resize, the splitter between form view and mask, the close button of
/// the form view and the heights kept in the user's settings. The geometry
/// itself is the control's ControlLayout, which the attachment view places
/// its frames in too.
class SurfaceLayout {
public:
    /// The form view takes the splitter; the attachments' preview takes the form view's place.
    SurfaceLayout(OpenReport& report, ControlSteps& steps, HostEvents& host, FormViewRole& view, ControlLayout& layout, FormView& formView,
                  Attachments& attachments);


    void UserControl_Resize();
    /// The host resized the control (twips); runs the layout pass.
    void resizeTwips(int32_t width, int32_t height);
    /// Places the surface's children and redraws the form view.
    void LayoutPass();
    /// The header block drew itself on the strip and gave it the height of
    /// its lines (twips): bar, form view, mask and splitter follow below it.
    /// The layout pass keeps that height. Answers whether anything moved.
    bool stripDrawn(int32_t heightTwips);

    void imgSplitter_MouseDown();
    void imgSplitter_MouseMove(int32_t y);
    void imgSplitter_MouseUp();
    void btnClose_Click();
    /// The public variable m_bFormClose: the library-wide flag of the closed
    /// form view itself, so that the host, the close button and the
    /// splitter change one flag. Clearing it reopens the view at the next
    /// layout pass and remembers that in the setting "FormClose".
    bool formClose() const;
    void setFormClose(bool value);
    void setFormminhoehe(int16_t value);
    void setFormhoehe(bool value);

private:
    void SaveFormHeight(double t);
    void raiseFormularsicht(bool typ);

    OpenReport& m_report;
    ControlSteps& m_steps;
    HostEvents& m_host;
    FormViewRole& m_view;
    FormView& m_formView;
    Attachments& m_attachments;
    ControlLayout& m_layout;
};

}  // namespace zarp::control
