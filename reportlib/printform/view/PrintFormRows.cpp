// The characteristic rows of the screen page: which lines show on the
// current page, their colour, their cell texts, and where each wrapped line
// of a cell goes.
#include "reportlib/printform/layout/SheetText.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/output/CellRenderer.h"
#include "reportlib/printform/output/DrawingSurface.h"
#include "reportlib/printform/output/ToleranceImageList.h"

#include "platform/text/StringTable.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/foundation/ValueFormat.h"
#include "common/MessModuleValues.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ZarpPosi.h"

#include <QVarLengthArray>

#include <functional>

namespace zarp::printform {

namespace {

/// A step of a row that may fail alone (a template: it runs for every cell).
template <class F>
void rowStep(F&& f)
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
    const auto& lib = foundation::lib<foundation::PageSwitches>();
    const QString type = foundation::lib<foundation::ReportTypeSettings>().AktBerTyp.toLower();
    const double zoom = m_view.m_dblZoom;
    const int16_t saved = m_pag.m_nTeilNr;
    const bool allParts = allPartReportsOnPage(type, saved);
    int16_t first = saved, last = saved;
    if (allParts && m_pag.m_zrpAktZarp) {
        first = 1;
        last = m_pag.m_zrpAktZarp->m_nAnzTeilberichte;
    }
    m_rowPlaced = false;
    RowPaint paint;
    for (int16_t t = first; t <= last; ++t) {
        try {
            setTeilNr(t);
        } catch (const std::exception&) {
            continue;
        }
        model::TeilBericht* tb = m_pag.m_tbTeilBericht;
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
            rowStep([&] { SetAktGridGeom(m_view.m_pVmsDialog ? m_view.m_pVmsDialog->GetGridScrollName(t) : QString()); });
        if (partReportWithoutRows(tb->Name(), t))
            continue;
        // The part report's grid is set: the columns that colour its rows.
        paint.judgedColumns.clear();
        for (int16_t j = 0; j < m_def.m_nAnzScrollPos; ++j) {
            const auto& pos = m_def.m_aScrollPos.at(size_t(j));
            if (pos && (pos->sSym.contains(QStringLiteral("ist1")) || pos->sSym.contains(QStringLiteral("stp")) ||
                        pos->sSym.contains(QStringLiteral("ist2"))))
                paint.judgedColumns.push_back(j);
        }
        m_rowLineCounter = 0;
        const int16_t count = tb->anzmerk();
        for (int16_t k = 1; k <= count; ++k) {
            model::ZarpPosi* posi = tb->Posi(k);
            if (!posi)
                continue;
            m_view.m_nWertZaehler = 0;
            m_view.m_nWertOffset = 0;
            if (lib.g_bOhneSeitenumbruch && posi->Page() == 0)
                rowStep([&] { LocFormular(1); });
            // Rows of later pages end the page; a row of an earlier page shows only when it runs on to this one.
            if (posi->Page() > m_pag.m_nAktPage)
                break;
            bool continued = false;
            if (posi->Page() < m_pag.m_nAktPage) {
                if (posi->Page() + posi->PageAd() < m_pag.m_nAktPage)
                    continue;
                continued = true;
            }
            try {
                drawRow(box, paint, buyer, t, k, continued, zoom, type);
            } catch (const RowEnded&) {
            }
        }
    }
}

void PrintForm::drawRow(DrawingSurface& box, RowPaint& paint, bool buyer, int16_t t, int16_t k, bool continued, double zoom,
                        const QString& type)
{
    const auto& lib = foundation::lib<foundation::PageSwitches>();
    model::TeilBericht* tb = m_pag.m_tbTeilBericht;
    rowStep([&] { tb->MathInit(k); });
    tb->m_bNio = model::TeilBericht::isRejected(tb->GetSymString(k, QStringLiteral("ok")));
    // A row with a value out of tolerance shows in red.
    box.ForeColor = QColor(0, 0, 0);
    const QString format = tb->GetSymString(k, QStringLiteral("format"));
    m_view.m_bTextZeile = format == u"#text";
    bool red = false;
    // The texts judged here are those the cells show, unless the row's own
    // decimals (set below) or its evaluation judge them otherwise.
    QVarLengthArray<std::pair<int16_t, QString>, 4> judged;
    const auto& valueFormat = foundation::lib<foundation::ValueFormat>();
    const int32_t judgedDecimals = valueFormat.WertNachkomma;
    const bool judgedNio = tb->m_bNio;
    if (!m_view.m_bTextZeile) {
        for (const int16_t j : paint.judgedColumns) {
            const QString& v = judged.emplace_back(j, tb->GetVari(k, m_def.m_aScrollPos.at(size_t(j))->sSym)).second;
            if (v.contains(QStringLiteral("n.i.O.")) || v.contains(u'[')) {
                red = true;
                break;
            }
        }
    }
    auto judgedText = [&](int16_t j) -> const QString* {
        if (valueFormat.WertNachkomma != judgedDecimals || tb->m_bNio != judgedNio)
            return nullptr;
        for (const auto& [column, text] : judged)
            if (column == j)
                return &text;
        return nullptr;
    };
    if (red)
        box.ForeColor = QColor(255, 0, 0);
    // The automatic evaluation of "vda24prenth" is written when it
    // changes, not by the paint (see setAutomaticEvaluation).
    if (type == u"vda24prenth")
        setAutomaticEvaluation(*tb, k, red);
    if (!red && m_pag.m_bNurToleranzFail)
        return;
    if (m_pag.m_bDruckMerkmalAuswahl && !selectedForPrinting(*tb, k))
        return;
    // The mask's current line shows in blue.
    if (k == m_view.m_lngAktRow && t == m_nPaintTeilNr)
        box.ForeColor = QColor(0, 0, 255);
    const int16_t n = rowValueCount(tb->GetSymString(k, QStringLiteral("ist1")), m_view.m_bTextZeile);
    const int16_t l = nestLinesPerValue(n, type);
    rowStep([&] { GetDecimals(k); });
    // The texts of the row's columns are looked up before its cells are
    // drawn: the look-ups in the report then run one after another instead
    // of between the drawings, which keeps both in the processor's caches.
    paint.texts.assign(size_t(std::max<int16_t>(m_def.m_nAnzScrollPos, 0)), QString());
    for (int16_t j = 0; j < m_def.m_nAnzScrollPos; ++j) {
        const auto& pos = m_def.m_aScrollPos.at(size_t(j));
        bool inMode = false;
        if (pos)
            rowStep([&] { inMode = PosInMode(j, 1); });
        if (!inMode)
            continue;
        QString& text = paint.texts[size_t(j)];
        if (const QString* kept = judgedText(j))
            text = *kept;
        else
            rowStep([&] { text = tb->GetVari(k, pos->sSym); });
    }
    CellPlacement row;
    row.continued = continued;
    row.values = n;
    row.nestLines = l;
    for (int16_t j = 0; j < m_def.m_nAnzScrollPos; ++j) {
        const auto& posPtr = m_def.m_aScrollPos.at(size_t(j));
        if (!posPtr)
            continue;
        const FrmPosi& pos = *posPtr;
        if (type == u"dvi_new" && t != 5)
            rowStep([&] { setViewFont(box, box.Font.family(), zoom * m_def.m_dblScreenSize, box.Font.bold()); });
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
            text = std::move(paint.texts[size_t(j)]);
        const bool pagePer = (t == 1 && lib.g_bSeiteJeMerkmalTeil1) || (t == 2 && lib.g_bSeiteJeMerkmalTeil2);
        if (pagePer) {
            text = pageCellText(
                text, sym,
                [&](const QString& t) {
                    const QString key = QStringLiteral("%1:%2").arg(m_pag.m_nTeilNr).arg(t);
                    // Shown once per failing text, not on every paint.
                    if (!m_reportedPaintFailures.contains(key)) {
                        m_reportedPaintFailures.insert(key);
                        m_prompter.message(platform::ownStringTable().ResText(2093) + u' ' + t, QString(),
                                           platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
                    }
                    throw RowEnded{};
                },
                false);
        }
        // A cross-mark separator turns the value into its mark.
        if (sep.startsWith(QStringLiteral("#ja")) || sep.startsWith(QStringLiteral("#nein"))) {
            text = crossMarkText(sep, text);
            sep.clear();
        }
        drawGridCell(box, paint, buyer, j, pos, w, text, t, k, sep, row, zoom, type);
    }
    m_rowLineCounter = int16_t(m_rowLineCounter + CellLayout::rowLines(row, m_rowPlaced, tb->Posi(k), m_pag.m_nAktPage));
}

bool PrintForm::computedCell(DrawingSurface& box, const FrmPosi& pos, model::TeilBericht* tb, int16_t k, const QString& sym, double zoom,
                             const QString& type, CellPlacement& row, QString& text)
{
    const ProcessCell cell = processCell(*tb, k, sym, type, row.process, true, false);
    if (!cell.handled)
        return false;
    text = cell.text;
    const auto& images = foundation::lib<foundation::FormSheetState>().g_imlToleranz;
    if (cell.picture > 0 && images) {
        // The cell's place: the column's x and the row's first line; the
        // picture's offsets are not scaled.
        const double x = pos.lngPos * zoom + XOffset();
        const double y = m_pag.m_lngScrollTop * zoom + ScrollOffset() + double(m_rowLineCounter) * m_pag.m_lngDeltaY * zoom + pos.lngYDIFF;
        rowStep([&] { box.PaintPicture(images->ListImages(cell.picture), x + cell.dx, y + cell.dy, cell.width * zoom, cell.height * zoom); });
    }
    return true;
}

void PrintForm::setAutomaticEvaluation(model::TeilBericht& tb, int16_t k, bool red)
{
    const QString ok = tb.GetSymString(k, QStringLiteral("ok"));
    QString target;
    if (red)
        target = platform::ownStringTable().ResText(model::TeilBericht::kTextNotInOrder);
    else if (model::TeilBericht::isRejected(ok))
        target = platform::ownStringTable().ResText(model::TeilBericht::kTextInOrder);
    // Written only when it changes the line, so a repaint never changes
    // data; a change reaches the mask's grid and marks the report changed.
    if (target.isEmpty() || ok == target)
        return;
    rowStep([&] { tb.SetSymString(k, QStringLiteral("ok"), target); });
    if (!m_view.m_pVmsDialog)
        return;
    rowStep([&] { m_view.m_pVmsDialog->FillScrollCell(m_pag.m_nTeilNr, k, int16_t(tb.SymPosi(QStringLiteral("ok")) + 1), target); });
    rowStep([&] { m_view.m_pVmsDialog->setChangeMode(true); });
}

void PrintForm::drawGridCell(DrawingSurface& box, RowPaint& paint, bool buyer, int16_t j, const FrmPosi& pos, int32_t w,
                             const QString& cellText, int16_t t, int16_t k, const QString& sep, CellPlacement& row, double zoom,
                             const QString& type)
{
    box.Font.setUnderline(false);
    // "dvi_new" fits a text that is too wide by its font size, down to the
    // smallest readable one.
    if (type == u"dvi_new" && t != 5) {
        const QString measure = cellMeasureText(cellText, sep);
        double size = box.FontSize();
        while (widerThanColumn(measure, w) && size >= 3) {
            size -= 1;
            setViewFont(box, box.Font.family(), size, box.Font.bold());
        }
    }
    const double base = m_pag.m_lngScrollTop * zoom + ScrollOffset();
    auto screenY = [&](double gridY, double yDiff) { return base + gridY * zoom + yDiff; };
    const CellLayout::Cell cell{j, &pos, w, cellText, sep, t, k, buyer, type, m_rowLineCounter};
    const auto reportNestFailure = [&] {
        // Shown once per cell, not on every paint.
        const QString key = QStringLiteral("nest:%1:%2:%3").arg(t).arg(k).arg(j);
        if (m_reportedPaintFailures.contains(key))
            return;
        m_reportedPaintFailures.insert(key);
        m_prompter.message(platform::ownStringTable().ResText(2094), QString(), platform::Prompter::Buttons::OkOnly,
                           platform::Prompter::Icon::Critical);
    };
    // The callbacks hold one reference each, small enough not to be
    // allocated for every cell.
    std::vector<PlacedLine>& lines = paint.lines;
    CellLayout::layout(
        *this, cell, row, m_rowPlaced, [&screenY](double gridY, double yDiff) { return screenY(gridY, yDiff) >= 0; },
        [&reportNestFailure] { reportNestFailure(); }, lines);
    for (const PlacedLine& line : lines) {
        const double x = line.x * zoom + XOffset();
        const double y = screenY(line.gridY, line.yDiff);
        switch (line.kind) {
        case PlacedLine::Kind::CrossMark: {
            const bool bold = box.Font.bold();
            box.CurrentX = x;
            box.CurrentY = y;
            box.Font.setBold(true);
            box.Print(line.text);
            box.Font.setBold(bold);
            break;
        }
        case PlacedLine::Kind::Underlined: {
            box.CurrentX = x;
            box.CurrentY = y;
            QString copy = line.text;
            rowStep([&] { PrintUnderlined(box, copy); });
            break;
        }
        case PlacedLine::Kind::Cell:
            rowStep([&] {
                // Each line of a cell places the pen anew.
                CellRenderer renderer(*this, box, CellRenderer::Target::Screen);
                renderer.setPenMovesPastCell(false);
                renderer.DrawCell(vb::CInt(x), vb::CInt(y), line.text, t, k, pos.sSym, sep);
            });
            break;
        }
    }
    box.Font.setUnderline(false);
}

}  // namespace zarp::printform
