// The characteristic rows of the screen page: which lines show on the
// current page, their colour, their cell texts, and where each wrapped line
// of a cell goes.
#include "reportlib/printform/layout/SheetText.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/output/DrawingSurface.h"
#include "reportlib/printform/output/ToleranceImageList.h"

#include "platform/text/StringTable.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/MessModuleValues.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ZarpPosi.h"
#include "reportlib/model/ReportSession.h"

#include <functional>

namespace zarp::printform {

namespace {

const QString kRowSep = QStringLiteral("§°");

void rowStep(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

/// The row was ended by a message (a value that cannot be rounded).
struct RowEnded {};

}  // namespace

void PrintForm::drawRows(DrawingSurface& box, bool buyer)
{
    const auto& lib = foundation::lib();
    const QString type = lib.MessModule.AktBerTyp.toLower();
    const double zoom = m_dblZoom;
    const int16_t saved = m_nTeilNr;
    const bool allParts = allPartReportsOnPage(type, saved);
    int16_t first = saved, last = saved;
    if (allParts && m_zrpAktZarp) {
        first = 1;
        last = m_zrpAktZarp->m_nAnzTeilberichte;
    }
    m_rowPlaced = false;
    for (int16_t t = first; t <= last; ++t) {
        try {
            setTeilNr(t);
        } catch (const std::exception&) {
            continue;
        }
        model::TeilBericht* tb = m_tbTeilBericht;
        if (!tb)
            continue;
        if (allParts) {
            if (!sharesGridColumns(*tb))
                continue;
            rowStep([&] {
                if (tb->Posi(1) && tb->Posi(1)->Page() == 0)
                    LocFormular(1);
            });
        }
        if (!lib.g_bFolgeblatt)
            rowStep([&] { SetAktGridGeom(m_pVmsDialog ? m_pVmsDialog->GetGridScrollName(t) : QString()); });
        if (partReportWithoutRows(tb->Name(), t))
            continue;
        m_rowLineCounter = 0;
        const int16_t count = tb->anzmerk();
        for (int16_t k = 1; k <= count; ++k) {
            model::ZarpPosi* posi = tb->Posi(k);
            if (!posi)
                continue;
            m_nWertZaehler = 0;
            m_nWertOffset = 0;
            if (lib.g_bOhneSeitenumbruch && posi->Page() == 0)
                rowStep([&] { LocFormular(1); });
            // c. The current page.
            if (posi->Page() > m_nAktPage)
                break;
            bool continued = false;
            if (posi->Page() < m_nAktPage) {
                if (posi->Page() + posi->PageAd() < m_nAktPage)
                    continue;
                continued = true;
            }
            try {
                drawRow(box, buyer, t, k, continued, zoom, type);
            } catch (const RowEnded&) {
            }
        }
    }
}

void PrintForm::drawRow(DrawingSurface& box, bool buyer, int16_t t, int16_t k, bool continued, double zoom, const QString& type)
{
    const auto& lib = foundation::lib();
    model::TeilBericht* tb = m_tbTeilBericht;
    rowStep([&] { tb->MathInit(k); });
    tb->m_bNio = tb->GetSymString(k, QStringLiteral("ok")).toLower() == u"n.i.o.";
    // e. Colour by evaluation.
    box.ForeColor = QColor(0, 0, 0);
    const QString format = tb->GetSymString(k, QStringLiteral("format"));
    m_bTextZeile = format == u"#text";
    bool red = false;
    if (!m_bTextZeile) {
        for (int16_t j = 0; j < m_nAnzScrollPos; ++j) {
            const auto& pos = m_aScrollPos.at(size_t(j));
            if (!pos)
                continue;
            const QString& sym = pos->sSym;
            if (!sym.contains(QStringLiteral("ist1")) && !sym.contains(QStringLiteral("stp")) && !sym.contains(QStringLiteral("ist2")))
                continue;
            const QString v = tb->GetVari(k, sym);
            if (v.contains(QStringLiteral("n.i.O.")) || v.contains(u'[')) {
                red = true;
                break;
            }
        }
    }
    if (red)
        box.ForeColor = QColor(255, 0, 0);
    // f. The automatic evaluation of "vda24prenth" is written when it
    // changes, not by the paint (see setAutomaticEvaluation).
    if (type == u"vda24prenth")
        setAutomaticEvaluation(*tb, k, red);
    // g. Filters.
    if (!red && m_bNurToleranzFail)
        return;
    if (m_bDruckMerkmalAuswahl && !selectedForPrinting(*tb, k))
        return;
    // h. The mask's current line.
    if (k == m_lngAktRow && t == m_nPaintTeilNr)
        box.ForeColor = QColor(0, 0, 255);
    // i.-j. Values and nest lines.
    const int16_t n = rowValueCount(tb->GetSymString(k, QStringLiteral("ist1")), m_bTextZeile);
    const int16_t l = nestLinesPerValue(n, type);
    rowStep([&] { GetDecimals(k); });
    // l. The cells.
    CellPlacement row;
    row.continued = continued;
    row.values = n;
    row.nestLines = l;
    for (int16_t j = 0; j < m_nAnzScrollPos; ++j) {
        const auto& posPtr = m_aScrollPos.at(size_t(j));
        if (!posPtr)
            continue;
        const FrmPosi& pos = *posPtr;
        if (type == u"dvi_new" && t != 5)
            rowStep([&] { setViewFont(box, box.Font.family(), zoom * m_dblScreenSize, box.Font.bold()); });
        bool inMode = false;
        rowStep([&] { inMode = PosInMode(j, 1); });
        if (!inMode)
            continue;
        int32_t w = 0;
        rowStep([&] { w = vb::CLng(pos.lngWidth * zoom); });
        const QString& sym = pos.sSym;
        QString sep = pos.sDel;
        QString text;
        if (!computedCell(box, pos, tb, k, sym, zoom, type, row, text))
            rowStep([&] { text = tb->GetVari(k, sym); });
        const bool pagePer = (t == 1 && lib.g_bSeiteJeMerkmalTeil1) || (t == 2 && lib.g_bSeiteJeMerkmalTeil2);
        if (pagePer) {
            text = pageCellText(
                text, sym,
                [&](const QString& t) {
                    const QString key = QStringLiteral("%1:%2").arg(m_nTeilNr).arg(t);
                    // Shown once per failing text, not on every paint.
                    if (!m_reportedPaintFailures.contains(key)) {
                        m_reportedPaintFailures.insert(key);
                        platform::Prompter::current().message(platform::ownStringTable().ResText(2093) + u' ' + t, QString(),
                                                              platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
                    }
                    throw RowEnded{};
                },
                false);
        }
        // g. Cross marks by separator.
        if (sep.startsWith(QStringLiteral("#ja")) || sep.startsWith(QStringLiteral("#nein"))) {
            text = crossMarkText(sep, text);
            sep.clear();
        }
        drawGridCell(box, buyer, j, pos, w, text, t, k, sep, row, zoom, type);
    }
    // m. The line counter. A row never takes fewer lines than pagination
    // gave it on this page: multi-value rows whose cells report no extra
    // lines would otherwise be overdrawn by the next row.
    int lines = row.largest + (m_rowPlaced ? 1 : 0);
    if (const model::ZarpPosi* posi = tb->Posi(k); posi && !continued && posi->PageAd() == 0 && posi->Lines() > lines)
        lines = posi->Lines();
    m_rowLineCounter = int16_t(m_rowLineCounter + lines);
}

bool PrintForm::computedCell(DrawingSurface& box, const FrmPosi& pos, model::TeilBericht* tb, int16_t k, const QString& sym, double zoom,
                             const QString& type, CellPlacement& row, QString& text)
{
    const ProcessCell cell = processCell(*tb, k, sym, type, row.process, true, false);
    if (!cell.handled)
        return false;
    text = cell.text;
    const auto& images = foundation::lib().g_imlToleranz;
    if (cell.picture > 0 && images) {
        // The cell's place: the column's x and the row's first line; the
        // picture's offsets are not scaled.
        const double x = pos.lngPos * zoom + XOffset();
        const double y = m_lngScrollTop * zoom + ScrollOffset() + double(m_rowLineCounter) * m_lngDeltaY * zoom + pos.lngYDIFF;
        rowStep([&] { box.PaintPicture(images->ListImages(cell.picture), x + cell.dx, y + cell.dy, cell.width * zoom, cell.height * zoom); });
    }
    return true;
}

void PrintForm::setAutomaticEvaluation(model::TeilBericht& tb, int16_t k, bool red)
{
    const QString ok = tb.GetSymString(k, QStringLiteral("ok"));
    QString target;
    if (red)
        target = platform::ownStringTable().ResText(1637);
    else if (ok.toLower() == u"n.i.o.")
        target = platform::ownStringTable().ResText(1636);
    // Written only when it changes the line, so a repaint never changes
    // data; a change reaches the mask's grid and marks the report changed.
    if (target.isEmpty() || ok == target)
        return;
    rowStep([&] { tb.SetSymString(k, QStringLiteral("ok"), target); });
    if (!m_pVmsDialog)
        return;
    rowStep([&] { m_pVmsDialog->FillScrollCell(m_nTeilNr, k, int16_t(tb.SymPosi(QStringLiteral("ok")) + 1), target); });
    rowStep([&] { m_pVmsDialog->setChangeMode(true); });
}

void PrintForm::drawGridCell(DrawingSurface& box, bool buyer, int16_t j, const FrmPosi& pos, int32_t w, const QString& cellText,
                             int16_t t, int16_t k, const QString& sep, CellPlacement& row, double zoom, const QString& type)
{
    const auto& lib = foundation::lib();
    QString text = cellText;
    int16_t i = 0;
    int16_t q = 0;
    box.Font.setUnderline(false);
    // 2. Measuring text.
    const QString measure = cellMeasureText(text, sep);
    double width = std::round(box.TextWidth(measure));
    if (const int32_t marker = SymbolMarkerWidth(measure); marker >= 0)
        width = marker;
    // 3.
    if (type == u"dvi_new" && t != 5) {
        double size = box.FontSize();
        while (width > w && size >= 3) {
            size -= 1;
            setViewFont(box, box.Font.family(), size, box.Font.bold());
            width = std::round(box.TextWidth(measure));
        }
    }
    // 4.
    if (type == u"psa" && pos.sSym.contains(QStringLiteral("stp"))) {
        text.replace(QStringLiteral("ja"), QStringLiteral("*"));
        text.remove(QStringLiteral("nein"));
    }
    const double base = m_lngScrollTop * zoom + ScrollOffset();
    auto columnX = [&] {
        int16_t other = 0;
        if (buyer && !lib.g_bKeinIstwertTausch && !model::session().KeinIstwertTauschHost)
            other = IstColumnIndex(pos.sSym);
        const FrmPosi& p = other > 0 && other < m_nAnzScrollPos && m_aScrollPos.at(size_t(other)) ? *m_aScrollPos.at(size_t(other)) : pos;
        return p.lngPos * zoom + XOffset();
    };
    auto drawLine = [&](double x, double y, const QString& line) {
        rowStep([&] { DrawCellScreen(box, vb::CInt(x), vb::CInt(y), line, t, k, pos.sSym, sep); });
    };
    const bool singleLine = !text.contains(u'\r') && !text.contains(u'\n') && !text.contains(u'\x0c') && !text.contains(u'\x0b') &&
                            width <= w;
    if (singleLine) {
        if (row.continued)
            return;
        const double x = columnX();
        const double y = base + m_rowLineCounter * m_lngDeltaY * zoom + pos.lngYDIFF;
        if (y < 0) {
            m_rowPlaced = true;
        } else if (text == m_sKreuz) {
            const bool bold = box.Font.bold();
            box.CurrentX = x;
            box.CurrentY = y;
            box.Font.setBold(true);
            box.Print(text);
            box.Font.setBold(bold);
        } else {
            drawLine(x, y, text);
            m_rowPlaced = true;
        }
    } else {
        model::ZarpPosi* posi = m_tbTeilBericht ? m_tbTeilBericht->Posi(k) : nullptr;
        const bool pagePer = (t == 1 && lib.g_bSeiteJeMerkmalTeil1) || (t == 2 && lib.g_bSeiteJeMerkmalTeil2);
        // Line sums of a line over further pages.
        const RowPageLines sums = rowPageLines(posi, m_nAktPage);
        const int16_t pageAd = posi ? posi->PageAd() : 0;
        const int c = sums.here, l2 = sums.later, e = sums.earlier, tSum = sums.further;
        const bool furtherPage = sums.onFurtherPage;
        const int f = (posi ? posi->Lines() : 0) - tSum;
        QString remaining = text;
        while (!remaining.isEmpty()) {
            QString line = remaining;
            QString rest;
            WrapText(line, rest, w, 0);
            if (rest == kRowSep)
                rest.clear();
            if (pos.sSym == u"ist1" || pos.sSym == u"ist2") {
                balanceValueBrackets(line);
            }
            const double x = columnX();
            const int16_t lNest = row.nestLines;
            if (pagePer) {
                const int16_t start = j > m_nAnzScrollPos - 5 ? int16_t(m_rowLineCounter + lNest - 1) : m_rowLineCounter;
                int16_t offset = NestColumn(j, row.values, i, start, pos.sSym);
                if (offset == -1) {
                    const QString key = QStringLiteral("nest:%1:%2:%3").arg(t).arg(k).arg(j);
                    if (!m_reportedPaintFailures.contains(key)) {
                        m_reportedPaintFailures.insert(key);
                        platform::Prompter::current().message(platform::ownStringTable().ResText(2094), QString(),
                                                              platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
                    }
                }
                const double y = base + offset * zoom + pos.lngYDIFF;
                auto draw = [&] {
                    if (y >= 0 && !line.isEmpty()) {
                        box.CurrentX = x;
                        box.CurrentY = y;
                        QString copy = line;
                        rowStep([&] { PrintUnderlined(box, copy); });
                        return true;
                    }
                    return false;
                };
                if (pageAd == 0) {
                    if (draw())
                        m_rowPlaced = true;
                    if (!rest.isEmpty()) {
                        ++i;
                        row.slot = std::max<int>(row.slot, (i + 1) * lNest - 1);
                    }
                } else if (furtherPage) {
                    const int total = posi->Lines();
                    const int at = (i + 1) * lNest;
                    if (at >= total - c - l2 && at <= c + e + total - tSum)
                        draw();
                    else
                        q = -1;
                    if (!rest.isEmpty()) {
                        ++q;
                        ++i;
                    }
                    row.slot = (q + 1) * lNest;
                } else {
                    if ((i + 1) * lNest < f && !(offset / std::max(m_lngDeltaY, 1) - (i + 1) + lNest >= m_nAnzLines) && draw())
                        m_rowPlaced = true;
                    if (!rest.isEmpty()) {
                        ++i;
                        row.slot = std::max<int>(row.slot, (i + 1) * lNest - 1);
                    }
                }
            } else if (pageAd > 0) {
                // The rows before stand in whole grid lines; only this row's
                // own lines take the nest height.
                const int32_t d = row.values >= 1 && m_lngDeltaYNest >= 1 ? m_lngDeltaYNest : m_lngDeltaY;
                if (furtherPage) {
                    if (i >= f + e && i <= f + e + c - 1) {
                        const double y = base + (double(m_rowLineCounter) * m_lngDeltaY + double(row.slot) * d) * zoom + pos.lngYDIFF;
                        if (y >= 0) {
                            drawLine(x, y, line);
                            m_rowPlaced = true;
                        }
                    } else {
                        row.slot = -1;
                    }
                } else if (i < f) {
                    const double y = base + (double(m_rowLineCounter) * m_lngDeltaY + double(i) * d) * zoom + pos.lngYDIFF;
                    if (y < 0) {
                        row.slot = 0;
                    } else {
                        drawLine(x, y, line);
                        m_rowPlaced = true;
                    }
                }
                if (!rest.isEmpty()) {
                    ++row.slot;
                    ++i;
                }
            } else {
                double y = 0;
                if ((row.values > 0 && m_lngDeltaYNest > 0) || (type == u"psa" && pos.sSym == u"merkbez"))
                    y = base + (m_rowLineCounter * m_lngDeltaY + i * m_lngDeltaYNest) * zoom + pos.lngYDIFF;
                else
                    y = base + (m_rowLineCounter + i) * m_lngDeltaY * zoom + pos.lngYDIFF;
                if (y >= 0) {
                    drawLine(x, y, line);
                    m_rowPlaced = true;
                }
                if (!rest.isEmpty()) {
                    ++i;
                    row.slot = std::max<int>(row.slot, i);
                }
            }
            remaining = rest;
        }
        // 7.
        if ((type == u"psa" && pos.sSym == u"merkbez") || (row.values > 0 && m_lngDeltaYNest > 0))
            row.slot = 0;
    }
    box.Font.setUnderline(false);
    row.largest = std::max(row.largest, row.slot);
}

}  // namespace zarp::printform
