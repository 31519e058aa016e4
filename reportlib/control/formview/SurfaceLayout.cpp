// The arrangement of the report control's surface: layout pass, splitter,
// close button and the form view's height kept in the user's settings.

#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/formview/SurfaceLayout.h"

#include "platform/com/MemberRows.h"
#include "platform/registry/UserSettings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Step.h"
#include "reportlib/control/ControlLayout.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/attachments/Attachments.h"
#include "reportlib/control/formview/FormView.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/IPrintForm.h"
#include "reportlib/model/ReportSession.h"

namespace zarp::control {

using foundation::callLog;

namespace {

const QString kApp = QStringLiteral("ZARP");
const QString kSection = QStringLiteral("Settings");
const QString kFormClose = QStringLiteral("FormClose");
const QString kFormHeight = QStringLiteral("FormHeight");

}  // namespace

SurfaceLayout::SurfaceLayout(OpenReport& report, ControlSteps& steps, HostEvents& host, FormViewRole& view, ControlLayout& layout,
                             FormView& formView, Attachments& attachments)
    : m_report(report), m_steps(steps), m_host(host), m_view(view), m_formView(formView), m_attachments(attachments), m_layout(layout)
{
}

void SurfaceLayout::UserControl_Resize()
{
    callLog().Comment(QStringLiteral(".UserControl_Resize"));
    // A resize can arrive before the control is initialised, so the syntax files are loaded ahead
    // of that layout pass.
    if (!m_steps.initialised())
        m_steps.LoadSyntaxFiles();
    LayoutPass();
}

void SurfaceLayout::resizeTwips(int32_t width, int32_t height)
{
    // The size goes into the shared geometry first, because the pass takes no size of its own and
    // works on what m_layout holds.
    m_layout.setControlSize(width, height);
    UserControl_Resize();
}

// Copies the current state of the control into m_layout, lets it compute the rectangles and then
// redraws. The flags are taken afresh on each pass, so whoever changes one, such as
// FormGeschlossen, has to run a pass before the surface follows.
void SurfaceLayout::LayoutPass()
{
    ControlState& cs = controlState();
    m_layout.formClosed = cs.FormGeschlossen;
    m_layout.formControls = m_view.formControlsShown();
    m_layout.grafikAn = m_view.graphicsOn();
    m_layout.vorschau = m_attachments.vorschau();
    m_layout.standAlone = model::session().StandAlone;
    m_layout.pass();
    // Read after the pass, since only then does the rectangle hold the splitter's new place.
    m_formView.setPicSplitterTop(m_layout.rect(QStringLiteral("picSplitter")).top);
    model::Bericht* b = m_report.bericht();
    // The form view changed its size: paginate again, draw, repaint.
    if (!cs.FormGeschlossen)
        vb::step([&] {
            // Runs ahead of Display, so that the drawing uses the new pagination. It is left out
            // while the form view is closed, but Display is called in both cases.
            if (b && b->frdFormular())
                b->frdFormular()->LocFormular(0);
        });
    vb::step([&] {
        if (b && b->frdFormular())
            b->frdFormular()->Display();
    });
    m_view.notifyFormPictureChanged();
    m_view.notifySurfaceChanged();
}

bool SurfaceLayout::stripDrawn(int32_t heightTwips)
{
    TwipsRect strip = m_layout.rect(QStringLiteral("PaSpec"));
    // A height of zero or less, or the one the strip already has, moves nothing. With a strip of
    // 600, a call with 600 answers false and a call with 750 goes on to place the parts below.
    if (heightTwips <= 0 || heightTwips == strip.height)
        return false;
    strip.height = heightTwips;
    m_layout.setRect(QStringLiteral("PaSpec"), strip);
    // Comes after setRect, because it is given no height and relies on the stored strip rectangle.
    m_layout.placeBelowStrip();
    return true;
}

void SurfaceLayout::raiseFormularsicht(bool typ)
{
    // The event goes out only in stand-alone mode; otherwise the call does nothing.
    if (!model::session().StandAlone)
        return;
    com::Args args{vb::Variant(typ)};
    m_host.raise(events::formularsicht, args);
}

void SurfaceLayout::SaveFormHeight(double t)
{
    platform::UserSettings settings;
    const int32_t h = m_layout.formHeightFor(t);
    // A drag that leaves no height counts as closing the form view. FormHeight is not written
    // here, so the last usable height stays in the settings for setFormhoehe.
    if (h <= 0) {
        settings.save(kApp, kSection, kFormClose, QStringLiteral("1"));
        controlState().FormGeschlossen = true;
        return;
    }
    m_layout.setFormHeight(h);
    settings.save(kApp, kSection, kFormClose, QStringLiteral("0"));
    settings.save(kApp, kSection, kFormHeight, QString::number(h));
    controlState().FormGeschlossen = false;
}

void SurfaceLayout::imgSplitter_MouseDown() { m_layout.splitterDown(); }

void SurfaceLayout::imgSplitter_MouseMove(int32_t y) { m_layout.splitterMove(y); }

void SurfaceLayout::imgSplitter_MouseUp()
{
    // The height and the closed flag have to be settled before the pass, which copies the flag
    // into the layout.
    SaveFormHeight(m_layout.splitterUp());
    LayoutPass();
    raiseFormularsicht(true);
}

void SurfaceLayout::btnClose_Click()
{
    callLog().AddLog(QStringLiteral(".btnClose_Click"));
    controlState().FormGeschlossen = true;
    // rect() is read into a local copy, so hiding the label means changing that copy and storing
    // it back whole.
    m_layout.setRect(QStringLiteral("lblCADZeichnung"), [&] {
        TwipsRect r = m_layout.rect(QStringLiteral("lblCADZeichnung"));
        r.visible = false;
        return r;
    }());
    raiseFormularsicht(false);
    platform::UserSettings().save(kApp, kSection, kFormClose, QStringLiteral("1"));
    // Runs after the flag is set and the label hidden, so that this pass already lays the surface
    // out without the form view.
    UserControl_Resize();
}

bool SurfaceLayout::formClose() const { return controlState().FormGeschlossen; }

void SurfaceLayout::setFormClose(bool value)
{
    callLog().Let(u"m_bFormClose", value);
    controlState().FormGeschlossen = value;
    // Stores "1" for closed and "0" for open, the same values that SaveFormHeight and
    // btnClose_Click write. No layout pass is started here.
    platform::UserSettings().save(kApp, kSection, kFormClose, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SurfaceLayout::setFormminhoehe(int16_t value)
{
    callLog().AddLog(QStringLiteral(".formminhoehe = ") + QString::number(value));
    // A finished drag to y, without the drag's margins.
    m_layout.setSplitterTop(value);
    imgSplitter_MouseUp();
}

void SurfaceLayout::setFormhoehe(bool value)
{
    callLog().Let(u"formhoehe", value);
    // "2500" is used while no height has been saved. Val reads the leading number of the stored
    // text and gives 0 when there is none.
    const QString h = platform::UserSettings().get(kApp, kSection, kFormHeight, QStringLiteral("2500"));
    m_layout.setFormHeight(int32_t(vb::Val(h)));
}

}  // namespace zarp::control
