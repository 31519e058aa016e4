/*
 * Paints a sheet page on a printer or PDF by lending the sheet a temporary view. paintSheetPage
 * saves the view's state, sets up a scratch picture box with print settings and lets DisplayOn
 * draw on a surface over the painter; a local guard restores the state. ensureSheetLoaded borrows
 * a scratch box in the same way for a sheet that has no picture yet.
 */
#include "reportlib/printform/print/SheetPagePainter.h"

#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/output/DrawingSurface.h"
#include "reportlib/printform/view/PictureBox.h"

#include <QPainter>

#include <utility>

namespace zarp::printform {

void paintSheetPage(PrintForm& sheet, QPainter& painter, double dpiX, double dpiY, bool withForm)
{
    // The view's state that a paint reads or moves, kept and given back so
    // that the form view shows what it showed before.
    const model::FormViewControls controls = sheet.m_controls;
    const int32_t scroll = sheet.m_lngScrollOffset, xOffset = sheet.m_lngXOffset;
    const bool scrolling = sheet.m_bScrolling, active = sheet.m_bActive, testText = sheet.m_bTestText;
    const bool allForms = sheet.m_bAlleFormenPrint;
    const double size = sheet.m_dblSizePrint, zoom = sheet.m_dblZoom;
    struct Restore {
        PrintForm& s;
        model::FormViewControls c;
        int32_t scroll, x;
        bool scrolling, active, testText, allForms;
        double size, zoom;
        QImage picture;
        bool swapped = false;
        // Runs on every way out, so an exception from the drawing also leaves the view's state
        // restored.
        ~Restore()
        {
            s.m_controls = c;
            s.m_lngScrollOffset = scroll;
            s.m_lngXOffset = x;
            s.m_bScrolling = scrolling;
            s.m_bActive = active;
            s.m_bTestText = testText;
            s.m_bAlleFormenPrint = allForms;
            s.m_dblSizePrint = size;
            s.m_dblZoom = zoom;
            // Without the flag, a picture that was never taken out would be replaced by the
            // guard's null image.
            if (swapped)
                std::swap(s.m_picForm, picture);
        }
    } restore{sheet, controls, scroll, xOffset, scrolling, active, testText, allForms, size, zoom, {}};

    // A sheet never shown loads its picture on a box of its own; a box no
    // wider than the page keeps the page at the left edge.
    PictureBox scratch;
    scratch.resize(1, 1);
    sheet.m_controls = model::FormViewControls{};
    sheet.m_controls.m_picBox = &scratch;
    sheet.m_lngScrollOffset = 0;
    sheet.m_lngXOffset = 0;
    sheet.m_bScrolling = true;
    sheet.m_bActive = true;
    sheet.m_bTestText = false;
    sheet.m_bAlleFormenPrint = true;
    sheet.m_dblSizePrint = 1.0;
    if (!withForm && sheet.FormLoad()) {
        // The swap moves the form picture into the guard without copying it and leaves the sheet a
        // null image to draw.
        std::swap(sheet.m_picForm, restore.picture);
        restore.swapped = true;
    }
    DrawingSurface surface(painter, dpiX, dpiY);
    surface.Font = QFont(sheet.m_sFont);
    sheet.DisplayOn(surface);
}

void ensureSheetLoaded(PrintForm& sheet)
{
    if (sheet.FormLoad())
        return;
    // A sheet with a view is loaded by displaying it there; the scratch box is used only if that
    // did not load it.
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
    // The controls must be put back before the scratch box they point to goes out of scope.
    sheet.m_controls = controls;
    sheet.m_lngXOffset = xOffset;
}

}  // namespace zarp::printform
