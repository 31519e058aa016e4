// Presetting a column over a range of rows (a text or running numbers) and
// sorting all rows of a grid by one column, through the mask's dialogs.
#include "maskctl/grid/GridEditor.h"

#include "maskctl/grid/IGridHost.h"
#include "maskctl/mask/Step.h"
#include "maskctl/mask/dialogs/IMaskDialogs.h"
#include "platform/vb/Conversions.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace zarp::mask {

namespace {
/// "yyyymmdd" of a cell written as "dd.mm.yy" (or "dd.mm.yyyy"); nullopt for
/// any text that is no such date. Two-digit years 00-29 are 20xx.
std::optional<QString> dateKey(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d\\d)\\.(\\d\\d)\\.(\\d\\d|\\d\\d\\d\\d)$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d.toString(QStringLiteral("yyyyMMdd"));
}

/// The number at the start of a dialog field, rounded to a whole number.
int wholeOf(const QString& field) { return int(vb::roundHalfEven(vb::Val(field))); }
}  // namespace

void GridEditor::PresetGrid(int16_t nGrid)
{
    platform::FlexGrid& g = gridOrThrow(nGrid);
    if (g.cols() < 2)
        return;
    IMaskDialogs* d = dialogs();
    if (!d)
        return;
    IMaskDialogs::PresetRequest request;
    request.bisMax = int16_t(std::max(g.rows() - 2, 1));
    if (g.rowSel() != 0) {
        request.von = int16_t(std::min(g.row(), g.rowSel()));
        request.bis = int16_t(std::max(g.row(), g.rowSel()));
    }
    for (int c = 1; c < g.cols(); ++c) {
        const auto def = columnDef(nGrid, c);
        if (!g.textMatrix(0, c).isEmpty() && !(def && def->ReadOnly))
            request.columns << g.textMatrix(0, c);
    }
    request.allowAdd = HasAppendRow(nGrid);
    const IMaskDialogs::PresetResult answer = d->showPreset(request);
    if (!answer.ok)
        return;
    step([&] {
        // Blank lines follow the "Preset" tab's to-line, also while the
        // "Number" tab is the active one; the range is the active tab's.
        const int blankTo = wholeOf(answer.bis[0]);
        if (answer.leer && request.allowAdd && blankTo >= g.rows()) {
            // The to-row exists afterwards and the empty entry row follows it.
            if (m_st.entryRow[size_t(nGrid)])
                g.setTextMatrix(g.rows() - 1, 0, QString());
            g.setRows(blankTo + 2);
            m_st.entryRow[size_t(nGrid)] = true;
            MakeNummerGrid(true, nGrid);
            if (answer.mode == 1 && answer.vor.isEmpty())
                return;
        }
        int a = 0;
        for (int c = 1; c < g.cols(); ++c)
            if (g.textMatrix(0, c) == answer.column)
                a = c;
        if (a == 0)
            return;
        const size_t tab = answer.mode == 2 ? 1 : 0;
        int from = wholeOf(answer.von[tab]), to = wholeOf(answer.bis[tab]);
        if (to >= g.rows())
            to = g.rows() - 1;
        if (from >= g.rows())
            from = g.rows() - 1;
        from = std::max(from, 1);
        // The entry row is for the user's next line, not for preset values.
        to = std::min(to, lastDataRow(nGrid));
        if (berichtstyp() == QLatin1String("dvi_new") && m_st.m_nAktGrid == 5 && answer.mode == 1 && answer.vor == QLatin1String("T")) {
            for (int r = 1; r < g.rows(); ++r)
                if (g.textMatrix(r, 1) == QLatin1String("T"))
                    return;
            to = std::min(to, from);
        }
        const int16_t current = m_st.m_nAktGrid;
        m_st.m_nAktGrid = nGrid;
        double v = vb::Val(answer.start);
        const double inc = vb::Val(answer.inc);
        for (int r = from; r <= to; ++r) {
            if (answer.mode == 1) {
                g.setTextMatrix(r, a, answer.vor);
            } else {
                g.setTextMatrix(r, a, vb::formatNumber(v, QLocale::c()));
                v += inc;
            }
            SetCheckPictures(int16_t(r));
        }
        m_st.m_nAktGrid = current;
        if (from <= to)
            setChanged();
    });
    raiseReBind(nGrid);
}

void GridEditor::SortGrid(int16_t nGrid, int16_t nCol)
{
    platform::FlexGrid& g = gridOrThrow(nGrid);
    if (g.cols() < 2)
        return;
    IMaskDialogs* d = dialogs();
    if (!d)
        return;
    IMaskDialogs::SortRequest request;
    for (int c = 1; c < g.cols(); ++c)
        if (!g.textMatrix(0, c).isEmpty())
            request.columns << g.textMatrix(0, c);
    request.column = nCol > 0 ? nCol : 0;
    const IMaskDialogs::SortResult answer = d->showSort(request);
    if (!answer.ok)
        return;
    int a = 0;
    for (int c = 1; c < g.cols(); ++c)
        if (g.textMatrix(0, c) == answer.column)
            a = c;
    if (a == 0)
        return;
    const bool wasVisible = g.visible();
    g.setVisible(false);
    try {
        if (m_st.entryRow[size_t(nGrid)])
            dropEntryRow(nGrid);
        const bool descending = answer.mode == 2;
        m_sortDescending = descending;
        BeginUpdate();
        try {
            if (g.rows() > 1)
                g.select(1, a, g.rows() - 1, a);
            if (answer.art == 2) {
                g.sort(platform::GridSort::Custom, [this, nGrid](const QString& x, const QString& y) { return grdScroll_Compare(nGrid, x, y); });
            } else {
                // Dates compare by year, month and day; the cells keep their
                // texts, so a cell that holds no date is never rewritten.
                const bool byDate = answer.art == 3;
                g.sort(platform::GridSort::Custom, [byDate, descending](const QString& x, const QString& y) {
                    const QString kx = byDate ? dateKey(x).value_or(x) : x;
                    const QString ky = byDate ? dateKey(y).value_or(y) : y;
                    const int cmp = kx.compare(ky, Qt::CaseInsensitive);
                    return descending ? -cmp : cmp;
                });
            }
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        if (HasAppendRow(nGrid))
            appendEntryRow(nGrid);
        MakeNummerGrid(true, nGrid);
    } catch (...) {
        g.setVisible(wasVisible);
        return;
    }
    g.setVisible(wasVisible);
    setChanged();
    raiseReBind(nGrid);
}

}  // namespace zarp::mask
