// The form view of the report control: the picture the open report's form
// sheet draws on, its scroll bars, the graph tabs and the position designer.

#include "reportlib/control/formview/FormView.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Step.h"
#include "reportlib/control/ControlLayout.h"
#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/commands/ControlCommands.h"
#include "reportlib/control/formview/FullPageView.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/view/PictureBox.h"
#include "reportlib/printform/view/ScrollStepsForZoom.h"

namespace zarp::control {

namespace {

// Null when there is no report, when it has no sheet, or when its sheet is not a PrintForm, so
// callers test the result before using it.
printform::PrintForm* shownSheet(model::Bericht* b) { return b ? dynamic_cast<printform::PrintForm*>(b->frdFormular().get()) : nullptr; }

/// A scroll bar whose Tag is -1 is being set by the form sheet itself.
bool sheetIsSetting(QObject* bar)
{
    // The scroll handlers return early on this mark; otherwise a position the sheet writes into
    // its bar would come back as a user's scroll and move the sheet again.
    return bar && vb::Val(bar->property("Tag").toString()) == -1;
}

}  // namespace

FormView::FormView(OpenReport& report, MaskRole& maskRole, HostEvents& host, FormViewRole& view, ControlLayout& layout, ControlCommands& commands,
                   FullPageView& fullPage)
    : m_report(report), m_maskRole(maskRole), m_host(host), m_view(view), m_layout(layout), m_commands(commands), m_fullPage(fullPage)
{
}

void FormView::setFormView(const model::FormViewControls& controls)
{
    m_picBox = controls.m_picBox;
    m_scrFormScroll = controls.m_scrFormScroll;
    m_scrFormHor = controls.m_scrFormHor;
    // The type engine and the open report get the same set as this view, so setting new controls
    // means updating all three places. Without an open report only the first two are set.
    m_report.typeEngine().m_controls = controls;
    if (model::Bericht* b = m_report.bericht())
        b->setViewControls(controls);
}

void FormView::onTabClick(int16_t nIndex)
{
    model::Bericht* b = m_report.bericht();
    // While a new report is being created or a report type is loading, a tab click leaves the view
    // as it is.
    if (m_commands.neuAnlage() || m_report.reportTypeLoading() || !b)
        return;
    // The picture is cleared without a repaint in between.
    vb::step([&] {
        // The former value is put back rather than false, so a caller that had already suppressed
        // drawing keeps it suppressed.
        const bool before = m_bNichtZeichnen;
        m_bNichtZeichnen = true;
        if (auto* box = qobject_cast<printform::PictureBox*>(m_picBox))
            box->Cls();
        m_bNichtZeichnen = before;
    });
    // Characteristics of all part reports together, not just the chosen one; part reports count
    // from 1 and missing ones are skipped.
    int16_t total = 0;
    vb::step([&] {
        model::Zarp* z = m_report.openZarp();
        for (int16_t i = 1; i <= z->m_nAnzTeilberichte; ++i)
            if (model::TeilBericht* tb = z->teilBericht(i))
                total = int16_t(total + tb->anzmerk());
    });
    b->m_bAlleFormenBericht = m_view.allForms();
    // The field holds ten times the zoom: 7 becomes 0.7 for the report.
    b->m_dblSizeBericht = m_dblZoom10 / 10;
    // An index of 0 or below selects the first part report. The sheet is fetched only after this,
    // so that it is the one shown for the new page.
    vb::step([&] { b->setActivePage(nIndex > 0 ? nIndex : int16_t(1)); });
    vb::step([&] {
        auto* sheet = shownSheet(b);
        if (!sheet)
            return;
        vb::step([&] { sheet->setMerkGes(total); });
        vb::step([&] { sheet->setFormPage(1); });
        sheet->setMode(m_nGrafMode);
        // The sheet's own size replaces the view's zoom, so the scroll steps below and the next
        // tab click work with it.
        m_dblZoom10 = sheet->Size();
    });
    vb::step([&] {
        // The bar the surface handed in; a sheet may carry its own.
        QObject* bar = m_scrFormScroll;
        if (auto* sheet = bar ? nullptr : shownSheet(b))
            bar = sheet->controls().m_scrFormScroll;
        // The splitter position goes in as hundreds of twips: 6000 becomes 60.
        if (bar)
            printform::applyScrollStepsForZoom(bar, m_dblZoom10, vb::CInt(m_dblPicSplitterTop / 100));
    });
    m_view.notifyFormPictureChanged();
}

void FormView::picFormular_Paint()
{
    // Suppressed drawing also skips the notification below, whereas a paint that fails still sends
    // it.
    if (m_bNichtZeichnen)
        return;
    try {
        if (model::Bericht* b = m_report.bericht(); b && b->frdFormular())
            b->frdFormular()->Display();
    } catch (...) {
        // A failing paint ends quietly.
    }
    m_view.notifyFormPictureChanged();
}

void FormView::picFormular_DblClick()
{
    if (m_host.syncing())
        return;
    // The full view of all pages belongs to the form sheets' view.
    vb::step([this] { m_fullPage.DisplayVollbild(); });
}

void FormView::scrFormHor_Change(int value, int event)
{
    if (sheetIsSetting(m_scrFormHor))
        return;
    auto* sheet = shownSheet(m_report.bericht());
    auto* box = qobject_cast<printform::PictureBox*>(m_picBox);
    // A changed value moves the sheet before the picture is cleared and painted, so that paint
    // already uses the new position; a drag (event 2) moves it only after the paint.
    if (event == 1)
        vb::step([&] {
            if (sheet)
                sheet->HorScroll(int16_t(value));
        });
    vb::step([&] {
        if (box)
            box->Cls();
    });
    vb::step([&] { picFormular_Paint(); });
    // While the thumb is dragged the view follows it.
    if (event == 2)
        vb::step([&] {
            if (sheet)
                sheet->HorScroll(int16_t(value));
        });
}

void FormView::scrFormScroll_Change(int value, int event)
{
    if (sheetIsSetting(m_scrFormScroll))
        return;
    if (auto* sheet = shownSheet(m_report.bericht()))
        sheet->Scroll(int16_t(value));
    // A drag repaints here, and the paint sends the notification itself; a changed value only
    // notifies, after the sheet has scrolled.
    if (event == 2)
        picFormular_Paint();
    else
        m_view.notifyFormPictureChanged();
}

void FormView::TabGraf_Click(int tab)
{
    m_nGrafTab = int16_t(tab);
    auto* sheet = shownSheet(m_report.bericht());
    TwipsRect graf = m_layout.rect(QStringLiteral("picGraf"));
    TwipsRect skizze = m_layout.rect(QStringLiteral("picSkizze"));
    // Tabs 1 and 2 share the graph picture and differ in the graph mode; tab 3 swaps in the sketch
    // and leaves the mode alone, so sheets shown later still get the last one chosen. Any other
    // number changes neither picture nor mode.
    if (tab == 1 || tab == 2) {
        graf.visible = true;
        skizze.visible = false;
        m_nGrafMode = int16_t(tab);
        if (sheet)
            sheet->setMode(m_nGrafMode);
    } else if (tab == 3) {
        graf.visible = false;
        skizze.visible = true;
    }
    m_layout.setRect(QStringLiteral("picGraf"), graf);
    m_layout.setRect(QStringLiteral("picSkizze"), skizze);
    vb::step([&] {
        if (sheet)
            sheet->Display();
    });
    m_view.notifyFormPictureChanged();
    m_view.notifySurfaceChanged();
}

void FormView::picFormular_MouseUp(int32_t x, int32_t y, bool leftButton, bool modifier, bool sizingPointer)
{
    if (model::session().StandAlone)
        return;
    try {
        TwipsRect bar = m_layout.rect(QStringLiteral("picSplitter"));
        // The splitter bar's visibility is set on every mouse up, whether or not the designer is
        // on.
        bar.visible = sizingPointer;
        m_layout.setRect(QStringLiteral("picSplitter"), bar);
        auto* sheet = shownSheet(m_report.bericht());
        const int32_t scroll = sheet ? sheet->ScrollOffset() : 0;
        const int32_t xOffset = sheet ? sheet->XOffset() : 0;
        // A held modifier switches the designer and takes precedence over the left button, so that
        // click records no position.
        if (modifier) {
            m_bDesigner = !m_bDesigner;
            TwipsRect designer = m_layout.rect(QStringLiteral("frmDesigner"));
            designer.visible = m_bDesigner;
            m_layout.setRect(QStringLiteral("frmDesigner"), designer);
            if (m_bDesigner) {
                // Each opening starts a fresh list at number 1. Closing keeps the recorded rows,
                // which stay readable until the designer is opened again.
                m_nDesignNr = 1;
                m_designRows.clear();
            } else {
                m_bTestText = false;
            }
        } else if (leftButton && m_bDesigner) {
            // The reference point for the distances shown on mouse move keeps x as clicked but y
            // without the scroll offset, while the row takes both offsets off. A click at x 500, y
            // 300 with XOffset 100 and ScrollOffset -200 records 400 and 500, and the reference
            // becomes 500, 500.
            m_nDesignX = x;
            m_nDesignY = y - scroll;
            m_designRows.append({QString::number(m_nDesignNr), QString::number(x - xOffset), QString::number(y - scroll), m_maskRole.aktFeldSym()});
            ++m_nDesignNr;
        }
    } catch (...) {
        // The designer's mouse-up ends quietly.
    }
    m_view.notifySurfaceChanged();
}

void FormView::picFormular_MouseMove(int32_t x, int32_t y)
{
    if (!m_bDesigner)
        return;
    auto* sheet = shownSheet(m_report.bericht());
    const int32_t scroll = sheet ? sheet->ScrollOffset() : 0;
    const int32_t xOffset = sheet ? sheet->XOffset() : 0;
    // X and Y are positions on the sheet, Xm and Ym distances from the last recorded click. After
    // a click at 500, 300 with XOffset 100 and ScrollOffset -200, moving to 650, 350 shows X=550
    // Xm=150 and Y=550 Ym=50.
    m_sDesignXLabel = QStringLiteral("X=") + QString::number(x - xOffset) + QStringLiteral(" Xm=") + QString::number(x - m_nDesignX);
    m_sDesignYLabel = QStringLiteral("Y=") + QString::number(y - scroll) + QStringLiteral(" Ym=") + QString::number(y - scroll - m_nDesignY);
    // The test text gets the raw mouse position, without the offsets taken off for the labels.
    if (m_bTestText && sheet)
        vb::step([&] { sheet->SetTestMode(QStringLiteral("X "), float(x), float(y)); });
    m_view.notifySurfaceChanged();
}

void FormView::frmDesigner_MouseDown()
{
    TwipsRect designer = m_layout.rect(QStringLiteral("frmDesigner"));
    // Any left other than 0 goes to the left edge, and 0 goes to the right: a frame 3000 wide in a
    // control of 9000 moves to 6000, and the next press brings it back to 0.
    designer.left = designer.left != 0 ? 0 : m_layout.controlWidth() - designer.width;
    m_layout.setRect(QStringLiteral("frmDesigner"), designer);
    m_view.notifySurfaceChanged();
}

void FormView::txtNoDesigner_Click()
{
    // Test text ends together with the designer, as when a modifier click closes it; otherwise it
    // would still be on at the next opening.
    m_bTestText = false;
    m_bDesigner = false;
    TwipsRect designer = m_layout.rect(QStringLiteral("frmDesigner"));
    designer.visible = false;
    m_layout.setRect(QStringLiteral("frmDesigner"), designer);
    m_view.notifySurfaceChanged();
}

}  // namespace zarp::control
