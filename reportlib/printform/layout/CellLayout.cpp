// Where the lines of a grid cell go on a form page, shared by the screen,
// printer and PDF pages so that all three show the same lines at the same
// places as pagination counted them.
#include "reportlib/printform/layout/CellLayout.h"

#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/ZarpPosi.h"
#include "reportlib/printform/layout/PrintForm.h"

#include <algorithm>

namespace zarp::printform {

bool hasLineBreak(const QString& text)
{
    // CR, LF, vertical tab and form feed, in one pass.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 10 && c.unicode() <= 13; });
}

std::vector<PlacedLine> CellLayout::layout(PrintForm& s, const Cell& cell, RowCells& row, bool& placed, const Visible& visible,
                                           const NestFailed& nestFailed)
{
    std::vector<PlacedLine> out;
    layout(s, cell, row, placed, visible, nestFailed, out);
    return out;
}

void CellLayout::layout(PrintForm& s, const Cell& cell, RowCells& row, bool& placed, const Visible& visible, const NestFailed& nestFailed,
                        std::vector<PlacedLine>& out)
{
    const auto& lib = foundation::lib<foundation::PageSwitches>();
    const FrmPosi& pos = *cell.pos;
    out.clear();
    QString text = cell.text;
    QString scratch;
    const bool wider = s.widerThanColumn(cellMeasureView(text, cell.sep, scratch), cell.width);
    if (cell.type == QLatin1StringView("psa") && pos.sSym.contains(QStringLiteral("stp"))) {
        text.replace(QStringLiteral("ja"), QStringLiteral("*"));
        text.remove(QStringLiteral("nein"));
    }
    // On the buyer copy a measured-value column may show in another
    // column's place.
    double x = pos.lngPos;
    if (cell.buyer && !lib.g_bKeinIstwertTausch && !model::session().KeinIstwertTauschHost) {
        const int16_t other = s.IstColumnIndex(pos.sSym);
        if (other > 0 && other < s.m_def.m_nAnzScrollPos && s.m_def.m_aScrollPos.at(size_t(other)))
            x = s.m_def.m_aScrollPos.at(size_t(other))->lngPos;
    }
    const double yDiff = pos.lngYDIFF;
    const double deltaY = s.m_pag.m_lngDeltaY;
    auto place = [&](PlacedLine::Kind kind, const QString& line, double gridY) { out.push_back({kind, line, x, gridY, yDiff}); };

    if (!hasLineBreak(text) && !wider) {
        // A continued row's single-line cells were drawn on its first page.
        if (row.continued)
            return;
        const double gridY = cell.lineCounter * deltaY;
        if (!visible(gridY, yDiff)) {
            placed = true;
        } else if (text == s.m_def.m_sKreuz) {
            place(PlacedLine::Kind::CrossMark, text, gridY);
        } else {
            place(PlacedLine::Kind::Cell, text, gridY);
            placed = true;
        }
        row.largest = std::max(row.largest, row.slot);
        return;
    }

    model::ZarpPosi* posi = s.m_pag.m_tbTeilBericht ? s.m_pag.m_tbTeilBericht->Posi(cell.row) : nullptr;
    const bool pagePer = (cell.part == 1 && lib.g_bSeiteJeMerkmalTeil1) || (cell.part == 2 && lib.g_bSeiteJeMerkmalTeil2);
    const RowPageLines sums = rowPageLines(posi, s.m_pag.m_nAktPage);
    const int16_t pageAd = posi ? posi->PageAd() : 0;
    const int16_t m = row.nestLines;
    const bool nestRow =
        (cell.type == QLatin1StringView("psa") && pos.sSym == QLatin1StringView("merkbez")) || (row.values > 0 && s.m_pag.m_lngDeltaYNest > 0);
    const bool valueList = pos.sSym == QLatin1StringView("ist1") || pos.sSym == QLatin1StringView("ist2");
    int16_t i = 0;  // index of the wrapped line
    int q = 0;      // lines drawn on a further page of a page-per-characteristic row
    QString rest = text;
    while (!rest.isEmpty()) {
        QString line = rest;
        s.WrapText(line, rest, cell.width, 0);
        // A word cut after its last letter leaves only the end mark: it
        // stays with the word, as on every last line, since a bare word
        // that names a tolerance symbol would print as that symbol.
        if (rest == kValueSeparator) {
            line += rest;
            rest.clear();
        }
        if (valueList)
            balanceValueBrackets(line);
        if (pagePer) {
            // Each value line has its own place in the characteristic's
            // layout; the last four columns sit at the bottom of the row.
            const int16_t start = cell.column > s.m_def.m_nAnzScrollPos - 5 ? int16_t(cell.lineCounter + m - 1) : cell.lineCounter;
            auto offsetOf = [&](int index) {
                const int16_t offset = s.NestColumn(cell.column, row.values, int16_t(index), start, pos.sSym);
                if (offset == -1 && nestFailed)
                    nestFailed();
                return offset;
            };
            // Offsets are computed only for the lines this page shows: a
            // line further down a long row lies beyond the offsets' range.
            if (pageAd < 1) {
                const int16_t offset = offsetOf(i);
                if (!line.isEmpty() && visible(offset, yDiff)) {
                    place(PlacedLine::Kind::Underlined, line, offset);
                    placed = true;
                }
                if (!rest.isEmpty())
                    ++i;
                row.slot = std::max<int>(row.slot, (i + 1) * m - 1);
            } else if (sums.onFurtherPage) {
                // The lines that belong to this page stand from the top of
                // the grid, counted on their own.
                if (sums.holds((i + 1) * m)) {
                    if (!line.isEmpty()) {
                        place(PlacedLine::Kind::Underlined, line, offsetOf(q));
                        placed = true;
                    }
                    ++q;
                }
                if (!rest.isEmpty())
                    ++i;
                row.slot = std::max<int>(row.slot, q * m);
            } else {
                if (sums.holds((i + 1) * m)) {
                    const int16_t offset = offsetOf(i);
                    const bool inGrid = offset / std::max<int32_t>(s.m_pag.m_lngDeltaY, 1) - (i + 1) + m < s.m_pag.m_nAnzLines;
                    if (inGrid && !line.isEmpty() && visible(offset, yDiff)) {
                        place(PlacedLine::Kind::Underlined, line, offset);
                        placed = true;
                    }
                }
                if (!rest.isEmpty())
                    ++i;
                row.slot = std::max<int>(row.slot, (i + 1) * m - 1);
            }
        } else if (pageAd > 0) {
            // The rows before stand in whole grid lines; only this row's own
            // lines take the nest height.
            const double h = row.values >= 1 && s.m_pag.m_lngDeltaYNest >= 1 ? s.m_pag.m_lngDeltaYNest : s.m_pag.m_lngDeltaY;
            if (sums.onFurtherPage) {
                if (sums.holds(i + 1)) {
                    const double gridY = cell.lineCounter * deltaY + double(row.slot) * h;
                    if (visible(gridY, yDiff)) {
                        place(PlacedLine::Kind::Cell, line, gridY);
                        placed = true;
                    }
                } else {
                    row.slot = -1;
                }
            } else if (sums.holds(i + 1)) {
                const double gridY = cell.lineCounter * deltaY + double(i) * h;
                if (!visible(gridY, yDiff)) {
                    row.slot = 0;
                } else {
                    place(PlacedLine::Kind::Cell, line, gridY);
                    placed = true;
                }
            }
            if (!rest.isEmpty()) {
                ++row.slot;
                ++i;
            }
        } else {
            const double gridY = nestRow ? cell.lineCounter * deltaY + double(i) * s.m_pag.m_lngDeltaYNest : double(cell.lineCounter + i) * deltaY;
            if (visible(gridY, yDiff)) {
                place(PlacedLine::Kind::Cell, line, gridY);
                placed = true;
            }
            if (!rest.isEmpty()) {
                ++i;
                row.slot = std::max<int>(row.slot, i);
            }
        }
    }
    // The extra lines of a nest row's cells do not make the row taller.
    if (nestRow)
        row.slot = 0;
    row.largest = std::max(row.largest, row.slot);
}

int CellLayout::rowLines(const RowCells& row, bool placed, model::ZarpPosi* posi, int16_t page)
{
    const int used = row.largest + (placed ? 1 : 0);
    if (!posi || (row.continued && posi->PageAd() == 0))
        return used;
    return std::max(used, rowPageLines(posi, page).onThisPage());
}

}  // namespace zarp::printform
