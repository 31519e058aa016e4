#include "reportlib/printform/print/SheetLoading.h"

#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/view/PictureBox.h"

namespace zarp::printform {

void ensureSheetLoaded(PrintForm& sheet)
{
    if (sheet.FormLoad())
        return;
    if (sheet.m_controls.m_picBox) {
        sheet.setActive(true);
        sheet.Display();
        if (sheet.FormLoad())
            return;
    }
    const model::FormViewControls controls = sheet.m_controls;
    const int32_t xOffset = sheet.m_lngXOffset;
    PictureBox scratch;
    scratch.resize(1, 1);
    sheet.m_controls = model::FormViewControls{};
    sheet.m_controls.m_picBox = &scratch;
    sheet.LoadForm();
    sheet.m_controls = controls;
    sheet.m_lngXOffset = xOffset;
}

}  // namespace zarp::printform
