/*
 * Gets a sheet ready to be counted and printed. PrintedSize switches it to zoom 1.0 and back,
 * paginating after each change, and ensureSheetLoaded loads it on the view's picture box or,
 * failing that, on a scratch one.
 */
#include "reportlib/printform/print/SheetLoading.h"

#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/view/PictureBox.h"

#include <exception>

namespace zarp::printform {

namespace {

/// A pagination that fails leaves the sheet as it is.
void paginate(PrintForm& sheet)
{
    try {
        sheet.LocFormular(0);
    } catch (const std::exception&) {
    }
}

}  // namespace

PrintedSize::PrintedSize(PrintForm& sheet) : m_sheet(sheet), m_zoom(sheet.view().m_dblZoom)
{
    if (m_zoom == 1.0)
        return;
    m_sheet.set_m_dblZoom(1.0);
    paginate(m_sheet);
}

PrintedSize::~PrintedSize()
{
    if (giveBack())
        paginate(m_sheet);
}

bool PrintedSize::giveBack()
{
    if (m_zoom == 1.0 || m_givenBack)
        return false;
    // Makes the return a one-time step: after an explicit call the destructor gets false and does
    // not paginate again.
    m_givenBack = true;
    m_sheet.set_m_dblZoom(m_zoom);
    return true;
}

void ensureSheetLoaded(PrintForm& sheet)
{
    if (sheet.FormLoad())
        return;
    if (sheet.view().m_controls.m_picBox) {
        sheet.setActive(true);
        sheet.Display();
        if (sheet.FormLoad())
            return;
    }
    const model::FormViewControls controls = sheet.view().m_controls;
    const int32_t xOffset = sheet.view().m_lngXOffset;
    PictureBox scratch;
    scratch.resize(1, 1);
    sheet.setControls(model::FormViewControls{});
    sheet.setPictureBox(&scratch);
    sheet.LoadForm();
    // The scratch box ends with this function, so the sheet must have its own controls back by
    // then.
    sheet.setControls(controls);
    sheet.setXOffset(xOffset);
}

}  // namespace zarp::printform
