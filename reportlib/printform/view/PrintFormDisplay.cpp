// The screen page: form picture, head fields, characteristic rows, test
// text and logos of the current page on the form view's picture box.
#include "reportlib/printform/layout/SheetText.h"
#include "reportlib/printform/layout/FormViewAccess.h"
#include "reportlib/printform/layout/HeadFieldLayout.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/output/CellRenderer.h"
#include "reportlib/printform/output/DrawingSurface.h"
#include "reportlib/printform/view/PictureBox.h"

#include "platform/text/StringTable.h"
#include "platform/vb/Conversions.h"
#include "reportlib/foundation/PageSwitches.h"
#include "common/MessModuleDocuments.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ReportSession.h"

#include <QPainter>

namespace zarp::printform {

namespace {

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kButtonFace(240, 240, 240);

/// Each statement of the paint stands alone: a failing step leaves its
/// target as it was and the paint goes on. A template, as the paint runs
/// thousands of them and a std::function would allocate for each.
template <class F>
void step(F&& f)
{
    try {
        // Only exceptions derived from std::exception are swallowed; anything else leaves the
        // paint.
        f();
    } catch (const std::exception&) {
    }
}

}  // namespace

void PrintForm::DrawCellScreen(DrawingSurface& box, int16_t x, int16_t y, const QString& sText, int16_t nTeil, int16_t nRow,
                               const QString& sSym, const QString& sDel)
{
    // The renderer lives for one cell only, so it carries nothing over to the next; the target is
    // the only difference from the printer variant.
    CellRenderer(*this, box, CellRenderer::Target::Screen).DrawCell(x, y, sText, nTeil, nRow, sSym, sDel);
}

void PrintForm::DrawCellPrinter(DrawingSurface& printer, int16_t x, int16_t y, const QString& sText, int16_t nTeil, int16_t nRow,
                                const QString& sSym, const QString& sDel)
{
    CellRenderer(*this, printer, CellRenderer::Target::Printer).DrawCell(x, y, sText, nTeil, nRow, sSym, sDel);
}

// Brings form, line count and scroll state in line with the current page, for both Display() and
// DisplayOn(). Returns false when there is nothing to draw: the view is inactive or no form is
// loaded.
bool PrintForm::prepareDisplay()
{
    const auto& lib = foundation::lib<foundation::PageSwitches>();
    // Done before the active check, so the print zoom is taken over even when the view is
    // inactive.
    if (m_view.m_bAlleFormenPrint)
        m_view.m_dblZoom = m_view.m_dblSizePrint;
    if (!m_view.m_bActive)
        return false;
    step([&] { numberedByReport(); });
    // Continuation sheets: later pages show their own picture and grid.
    if (lib.g_bFolgeblatt) {
        // m_bZusatzFormGeladen makes the swap happen once per crossing: going from page 1 to 2
        // loads the second form, going from 2 to 3 finds the flag set and does nothing.
        if (m_pag.m_nAktPage > 1 && !m_pag.m_bZusatzFormGeladen) {
            step([&] {
                // The first page's values are saved before they are changed, as the way back to
                // page 1 restores them. With a height of 9000 and an offset of 500, 9000 is kept
                // and 9500 is used.
                m_pag.m_dblSaveScrollHeight = m_pag.m_lngScrollHeight;
                m_pag.m_dblSaveScrollTop = m_pag.m_lngScrollTop;
                m_pag.m_lngScrollHeight = vb::CLng(m_pag.m_dblSaveScrollHeight + m_def.m_dblDsYOffset);
                m_pag.m_lngScrollTop = vb::CLng(m_pag.m_dblSaveScrollTop - m_def.m_dblDsXOffset);
            });
            m_view.m_sFormName = m_def.m_sZusatzForm;
            step([&] { Cls(); });
            // Keeps the check further down from calling LoadForm(), which would follow the picture
            // loaded right here.
            m_formLoad = true;
            step([&] { m_view.m_picForm = common::MessModule::BildLaden(m_view.m_sFormName); });
            // Set even if loading the picture threw; m_picForm then still holds the previous
            // picture.
            m_view.m_bFormGeladen = true;
            step([&] { FormViewAccess::set(m_view.m_controls.m_picBox, "BackColor", kButtonFace); });
            m_pag.m_bZusatzFormGeladen = true;
            // Has to follow the height change above. Dividing as double keeps the fraction for
            // vb::CInt: 9150 / 200 arrives as 45.75, where integer division would already have cut
            // it to 45.
            step([&] { m_pag.m_nAnzLines = vb::CInt(double(m_pag.m_lngScrollHeight) / double(m_pag.m_lngDeltaY)); });
            step([&] { LocFormular(int16_t(m_pag.m_iMerkmalZweiteSeite + 1)); });
        } else if (m_pag.m_nAktPage <= 1 && m_pag.m_bZusatzFormGeladen) {
            m_view.m_sFormName = m_def.m_sErstForm;
            step([&] {
                // Restored before the line count below is worked out from the height.
                m_pag.m_lngScrollHeight = vb::CLng(m_pag.m_dblSaveScrollHeight);
                m_pag.m_lngScrollTop = vb::CLng(m_pag.m_dblSaveScrollTop);
            });
            step([&] { m_pag.m_nAnzLines = vb::CInt(double(m_pag.m_lngScrollHeight) / double(m_pag.m_lngDeltaY)); });
            m_pag.m_bZusatzFormGeladen = false;
            step([&] { LoadForm(); });
        }
    }
    if (!m_formLoad)
        step([&] { LoadForm(); });
    if (!m_view.m_bFormGeladen)
        return false;
    // Scroll bars; an offset beyond the maximum is pulled back.
    step([&] { SetupScrollbars(); });
    QObject* bar = m_view.m_controls.m_scrFormScroll;
    // The tag is -1 while the value is set from code, so a reaction to the change can tell it from
    // a user's scrolling. Three separate steps make sure the tag goes back to 0 even when setting
    // the value fails.
    auto setBarValue = [&](int value) {
        step([&] { FormViewAccess::set(bar, "tag", -1); });
        step([&] { FormViewAccess::set(bar, "value", value); });
        step([&] { FormViewAccess::set(bar, "tag", 0); });
    };
    // Offsets are zero or negative, as the page moves up when scrolled down; a positive one would
    // leave a gap above the page.
    if (m_view.m_lngScrollOffset > 0)
        m_view.m_lngScrollOffset = 0;
    // With a maximum of 3000, an offset of -4500 becomes -3000 and the bar goes to 100. A maximum
    // of 0 skips this.
    if (m_view.m_lngMaxScroll > 0 && m_view.m_lngMaxScroll < std::abs(m_view.m_lngScrollOffset)) {
        m_view.m_lngScrollOffset = -m_view.m_lngMaxScroll;
        setBarValue(100);
    }
    // During scrolling the bar keeps its position; otherwise it follows Proz(), but never drops
    // below 1.
    if (!m_view.m_bScrolling)
        setBarValue(std::max<int>(Proz(), 1));
    return true;
}

void PrintForm::Display()
{
    // A sheet that no view shows (print runs, a report opened without its
    // form view) has nothing to paint on and loads nothing for it.
    if (!m_view.m_controls.m_picBox)
        return;
    if (!prepareDisplay())
        return;
    // The cast gives null for any other kind of object, and the image is null until the first
    // resize().
    auto* box = qobject_cast<PictureBox*>(m_view.m_controls.m_picBox);
    if (!box || box->image().isNull())
        return;
    {
        // The block ends the painter before notifyChanged(), so receivers find the image finished
        // and no longer being painted on.
        QPainter painter(&box->image());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        DrawingSurface surface(painter, PictureBox::kDpi, PictureBox::kDpi);
        surface.Font = box->font;
        surface.ForeColor = box->foreColor;
        drawPage(surface);
        // Font and colour go back to the box, so the next paint starts with what this one left.
        box->font = surface.Font;
        box->foreColor = surface.ForeColor;
    }
    box->notifyChanged();
}

// Draws the same page on a surface the caller supplies: no picture box is required and no change
// is announced.
void PrintForm::DisplayOn(DrawingSurface& box)
{
    if (prepareDisplay())
        drawPage(box);
}

void PrintForm::setViewFont(DrawingSurface& box, const QString& name, double size, bool bold)
{
    QFont f(name);
    // Qt rejects point sizes of zero or less, so a zoom of 0 falls back to 1 point.
    f.setPointSizeF(size > 0 ? size : 1);
    f.setBold(bold);
    box.Font = f;
    setBoxFont(name, size, bold);
}

// Paints from back to front: white page, form picture, head fields, test text, rows, then logos.
// Later items cover earlier ones, so the order matters.
void PrintForm::drawPage(DrawingSurface& box)
{
    const double zoom = m_view.m_dblZoom;
    // An empty or Courier form font shows in Arial.
    if (m_view.m_sFont.isEmpty() || m_view.m_sFont.toUpper() == u"COURIER")
        m_view.m_sFont = QStringLiteral("Arial");
    // The font scales with the page: a screen size of 8 at zoom 1.5 gives 12 points.
    step([&] { setViewFont(box, m_view.m_sFont, zoom * m_def.m_dblScreenSize); });
    box.ForeColor = kBlue;
    // A white page under the form picture.
    step([&] {
        // The filled box takes its colour from ForeColor, so white is set for this call only and
        // the former colour is put back.
        const QColor kept = box.ForeColor;
        box.ForeColor = kWhite;
        box.Line(DrawingSurface::kFilledBox, XOffset(), ScrollOffset(), XOffset() + m_def.m_lngWidth * zoom, m_def.m_lngFormHeight * zoom);
        box.ForeColor = kept;
    });
    step([&] { box.PaintPicture(m_view.m_picForm, XOffset(), ScrollOffset(), m_def.m_lngWidth * zoom, m_def.m_lngFormHeight * zoom); });
    step([&] { ShowCounts(); });
    step([&] { FormViewAccess::set(m_view.m_controls.m_lblFormName, "text", m_def.m_sTitel); });
    bool buyer = false;
    step([&] {
        // If this throws, buyer stays false and the page is drawn with that.
        buyer = buyerView();
    });
    box.ForeColor = kBlue;
    drawHeadFields(box, buyer);
    if (m_view.m_bTestText) {
        step([&] {
            // The text starts 200 units left of its stored position, before zooming: 1200 at zoom
            // 2 gives (1200 - 200) * 2 = 2000.
            box.CurrentX = (m_view.m_lngTestX - 200) * zoom;
            box.CurrentY = m_view.m_lngTestY * zoom;
            if (box.CurrentX > XOffset() && box.CurrentX < XOffset() + m_def.m_lngWidth - box.TextWidth(m_view.m_sTestText))
                box.Print(m_view.m_sTestText);
        });
    }
    // Stays 0 when no part is selected; then no rows are drawn and the final step sets 0 again.
    int16_t remembered = 0;
    if (m_pag.m_nTeilNr != 0) {
        remembered = m_pag.m_nTeilNr;
        m_nPaintTeilNr = m_pag.m_nTeilNr;
        drawRows(box, buyer);
    }
    if (m_def.m_bLogo)
        step([&] {
            // Form positions are zoomed first and then shifted: x 1000 at zoom 1.5 with an offset
            // of 200 lands at 1700.
            box.PaintPicture(m_def.m_picLogo, m_def.m_sngLogoX * zoom + XOffset(), m_def.m_sngLogoY * zoom + ScrollOffset(), m_def.m_sngLogoWidth * zoom,
                             m_def.m_sngLogoHeight * zoom);
        });
    // Needs both the form's own flag and the session's setting.
    if (m_def.m_bZiziLogo && model::session().ZiziGrafik)
        step([&] {
            box.PaintPicture(m_def.m_picZiziLogo, m_def.m_sngZiziX * zoom + XOffset(), m_def.m_sngZiziY * zoom + ScrollOffset(), m_def.m_sngZiziWidth * zoom,
                             m_def.m_sngZiziHeight * zoom);
        });
    // Puts back the part number the page started with, whatever the row drawing did to it.
    step([&] { setTeilNr(remembered); });
}

// --- head fields ----------------------------------------------------------------------------

void PrintForm::drawHeadFields(DrawingSurface& box, bool buyer)
{
    const double zoom = m_view.m_dblZoom;
    std::vector<HeadFieldItem> items;
    // If the layout throws, the list stays empty and the page simply has no head fields. Positions
    // and font sizes come unzoomed and are scaled below.
    step([&] { items = HeadFieldLayout::layout(*this, buyer, {}); });
    for (const HeadFieldItem& item : items) {
        const double x = item.x * zoom + XOffset();
        const double y = item.y * zoom + ScrollOffset();
        step([&] {
            switch (item.kind) {
            case HeadFieldItem::Kind::Signature:
                box.CurrentX = x;
                box.CurrentY = y;
                DrawSignatureField(item.field->sSym, kSignScreen, box);
                // Leaves only the lambda, so the font reset after the step still runs.
                return;
            case HeadFieldItem::Kind::Fitted: {
                setViewFont(box, item.fontName, zoom * item.fontSize, item.bold);
                QString text = item.text;
                FitFieldText(item.field->sSym, *item.field, text, kFitScreen, &box);
                break;
            }
            case HeadFieldItem::Kind::Text:
                // A text that starts above the top edge is left out whole: y 300 at zoom 1 with an
                // offset of -500 gives -200.
                if (y < 0)
                    break;
                setViewFont(box, item.fontName, zoom * item.fontSize, item.bold);
                box.CurrentX = x;
                box.CurrentY = y;
                if (item.red) {
                    // The colour is put back because the following fields print in whatever
                    // ForeColor is set.
                    const QColor kept = box.ForeColor;
                    box.ForeColor = kRed;
                    box.Print(item.text);
                    box.ForeColor = kept;
                } else {
                    box.Print(item.text);
                }
                break;
            }
        });
        // A step of its own, so the standard font returns for the next field and the rows even
        // when drawing this item failed.
        step([&] { setViewFont(box, m_view.m_sFont, zoom * m_def.m_dblScreenSize); });
    }
}

}  // namespace zarp::printform
