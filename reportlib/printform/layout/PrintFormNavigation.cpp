// Which page of the part report the view shows, following the line or head
// field the user works on in the mask, and the count labels under the view.
#include "reportlib/printform/layout/PrintForm.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Int16.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ZarpPosi.h"
#include "reportlib/printform/layout/FormViewAccess.h"

#include <cstdlib>

namespace zarp::printform {

namespace {

// One step of a member whose steps each go on after a failure.
template <typename F>
void navigationStep(F&& f)
{
    // An exception ends only the rest of this one step. Whatever the step assigned before the
    // throw stays, and variables it had not reached keep their earlier values for the steps that
    // follow.
    try {
        f();
    } catch (const std::exception&) {
    }
}

// Turns a missing report or part report into error 91, so that the navigationStep around the call
// is abandoned instead of a null pointer being followed. The reference points into the report and
// is not owned here.
model::TeilBericht& partReportOf(const std::shared_ptr<model::Zarp>& zarp, int16_t n)
{
    if (!zarp)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    model::TeilBericht* tb = zarp->teilBericht(n);
    if (!tb)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *tb;
}

model::ZarpPosi& lineOf(const model::TeilBericht& tb, int n)
{
    model::ZarpPosi* posi = tb.Posi(n);
    if (!posi)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *posi;
}

}  // namespace

// A page outside the limits leaves the current page as it was. The upper limit is dropped while
// g_bFolgeblatt is set, the lower limit of 1 is not. numberedByReport comes first because
// m_nAnzPage is read after it.
void PrintForm::setFormPage(int16_t p)
{
    numberedByReport();
    if ((p > m_pag.m_nAnzPage && !foundation::lib<foundation::PageSwitches>().g_bFolgeblatt) || p < 1)
        return;
    m_pag.m_nAktPage = p;
}

// Unlike setFormPage this keeps the upper limit even while g_bFolgeblatt is set.
void PrintForm::setFormPrintPage(int16_t p)
{
    numberedByReport();
    if (p > m_pag.m_nAnzPage || p < 1)
        return;
    m_pag.m_nAktPage = p;
}

// Finds the page of line n, paginating first if the line has none, then adds up the rows above the
// line on that page and turns the sum into the scroll offset. The stages are separate steps, so a
// failure in one still lets the later ones run, down to paint.
void PrintForm::setFormLine(int16_t n)
{
    int64_t sum = 0;
    if (m_pag.m_nTeilNr == 0)
        return;
    numberedByReport();
    const bool folgeblatt = foundation::lib<foundation::PageSwitches>().g_bFolgeblatt;
    int16_t last = 0;
    int16_t page = 0;
    navigationStep([&] {
        const model::TeilBericht& tb = partReportOf(m_pag.m_zrpAktZarp, m_pag.m_nTeilNr);
        const int16_t count = tb.anzmerk();
        if (n > count) {
            last = count;
            page = count <= 0 ? int16_t(1) : lineOf(tb, count).Page();
        } else {
            last = n;
            page = lineOf(tb, n).Page();
        }
    });
    if (page == 0 && folgeblatt) {
        // The line is not placed yet: paginate the continuation pages with
        // their taller grid, then go back to the first page's grid.
        navigationStep([&] {
            // The old height has to be saved before it is changed, because the restoring step
            // below reads it back. The same holds for the top in the next step.
            m_pag.m_dblSaveScrollHeight = m_pag.m_lngScrollHeight;
            m_pag.m_lngScrollHeight = vb::CLng(m_pag.m_lngScrollHeight + m_def.m_dblDsYOffset);
        });
        navigationStep([&] {
            m_pag.m_dblSaveScrollTop = m_pag.m_lngScrollTop;
            m_pag.m_lngScrollTop = vb::CLng(m_pag.m_lngScrollTop - m_def.m_dblDsXOffset);
        });
        navigationStep([&] {
            // A floating-point division by zero would not throw by itself. The explicit error
            // leaves m_nAnzLines unchanged when there is no row height.
            if (m_pag.m_lngDeltaY == 0)
                throw vb::VbError(11, QStringLiteral("Division by zero"));
            m_pag.m_nAnzLines = vb::CInt(double(m_pag.m_lngScrollHeight) / double(m_pag.m_lngDeltaY));
        });
        navigationStep([&] { LocFormular(vb::addInteger(m_pag.m_iMerkmalZweiteSeite, 1)); });
        // The page is read again only after LocFormular has run, since it was 0 before.
        navigationStep([&] { page = lineOf(partReportOf(m_pag.m_zrpAktZarp, m_pag.m_nTeilNr), n).Page(); });
        navigationStep([&] {
            // Being a step of its own, this puts height and top back even when LocFormular or the
            // second look at the line failed.
            m_pag.m_lngScrollHeight = vb::CLng(m_pag.m_dblSaveScrollHeight);
            m_pag.m_lngScrollTop = vb::CLng(m_pag.m_dblSaveScrollTop);
        });
    }
    m_pag.m_nAktPage = page;
    setLngAktRow(n);
    navigationStep([&] {
        const model::TeilBericht& tb = partReportOf(m_pag.m_zrpAktZarp, m_pag.m_nTeilNr);
        for (int i = 1; i <= last - 1; ++i) {
            const model::ZarpPosi& line = lineOf(tb, i);
            if (line.Page() + line.PageAd() != page)
                continue;
            // A PageAdStartRow other than 0 replaces the line's own row count in the sum.
            const int16_t rows = line.PageAdStartRow() == 0 ? line.Lines() : line.PageAdStartRow();
            sum = vb::toLong(sum + int64_t(rows) * m_pag.m_lngDeltaY);
        }
    });
    navigationStep([&] {
        // Taking off two row heights keeps two rows in view above the line. With sum 900, a grid
        // top of 1500 and rows of 300, top is 1800, which at zoom 0.5 gives a scroll offset of
        // -900.
        double top = double(sum) + m_pag.m_lngScrollTop - 2.0 * m_pag.m_lngDeltaY;
        // The grid top has to suit the page shown, not the form that is loaded. Where the two
        // differ, a later page moves up by m_dblDsXOffset and the first page takes the saved top.
        if (folgeblatt && m_pag.m_nAktPage > 1 && !m_pag.m_bZusatzFormGeladen)
            top -= m_def.m_dblDsXOffset;
        else if (folgeblatt && m_pag.m_nAktPage <= 1 && m_pag.m_bZusatzFormGeladen)
            top = double(sum) + m_pag.m_dblSaveScrollTop - 2.0 * m_pag.m_lngDeltaY;
        m_view.m_lngScrollOffset = vb::CLng(-top * m_view.m_dblZoom);
    });
    navigationStep([&] { paint(); });
}

// The search does not stop at the first match: if several head fields carry the symbol, each is
// brought into view in turn and the last one decides the final position. Empty places in m_aPos
// are skipped.
void PrintForm::setFormSym(const QString& s)
{
    for (int i = 0; i < m_def.m_nAnzPos; ++i) {
        const auto& pos = m_def.m_aPos[size_t(i)];
        if (!pos || pos->sSym != s)
            continue;
        int32_t above = 0;
        bool changed = false;
        int32_t y = 0, x = 0;
        navigationStep([&] { above = std::abs(m_view.m_lngScrollOffset); });
        navigationStep([&] {
            y = vb::CLng(pos->lngYp * m_view.m_dblZoom);
            x = vb::CLng(pos->lngPos * m_view.m_dblZoom);
        });
        navigationStep([&] {
            QObject* bar = m_view.m_controls.m_scrFormHor;
            // This return leaves only the horizontal step; the vertical one below still runs.
            if (!FormViewAccess::get(bar, "visible").toBool())
                return;
            // The visible strip in sheet coordinates: with an x offset of -2000 and a box 9000
            // wide it runs from 2000 to 11000, and only a field outside it moves the bar.
            const int32_t left = -m_view.m_lngXOffset;
            const int32_t right = vb::CLng(boxWidth() + left);
            if (x >= left && x <= right)
                return;
            // The control's scroll handler ignores the move while the tag
            // says the sheet moves the bar itself.
            FormViewAccess::set(bar, "tag", -1);
            const int max = FormViewAccess::getInt(bar, "maximum");
            FormViewAccess::set(bar, "value", x > max ? max : x);
            FormViewAccess::set(bar, "tag", 0);
            changed = true;
        });
        navigationStep([&] {
            // The field must lie below the upper edge and at least 500 above the lower one,
            // otherwise it is scrolled to the top. With a box height of 6000 and 1000 scrolled
            // away, y = 6400 stays and y = 6600 sets the offset to -6600.
            if (y < above || boxHeight() - 500 < double(y) - above) {
                m_view.m_lngScrollOffset = -y;
                changed = true;
            }
        });
        if (changed)
            navigationStep([&] { paint(); });
    }
}

// Without a part report the labels show m_nMerkGes and page 1 of 1. The labels are written one
// after the other, so a failure leaves the remaining ones with their old text.
void PrintForm::ShowCounts()
{
    try {
        numberedByReport();
        if (m_pag.m_nTeilNr <= 0) {
            FormViewAccess::set(m_view.m_controls.m_lblAnzMerk, "text", QString::number(m_pag.m_nMerkGes));
            FormViewAccess::set(m_view.m_controls.m_lblAktPage, "text", QStringLiteral(" 1"));
            FormViewAccess::set(m_view.m_controls.m_lblAnzPage, "text", QStringLiteral(" 1"));
            return;
        }
        const model::TeilBericht& tb = partReportOf(m_pag.m_zrpAktZarp, m_pag.m_nTeilNr);
        FormViewAccess::set(m_view.m_controls.m_lblAnzMerk, "text", u' ' + QString::number(tb.anzmerk()));
        FormViewAccess::set(m_view.m_controls.m_lblAktPage, "text", u' ' + QString::number(m_pag.m_nAktPage));
        FormViewAccess::set(m_view.m_controls.m_lblAnzPage, "text", u' ' + QString::number(m_pag.m_nAnzPage));
    } catch (const std::exception&) {
    }
}

void PrintForm::Cls() { FormViewAccess::clear(m_view.m_controls.m_picBox); }

}  // namespace zarp::printform
