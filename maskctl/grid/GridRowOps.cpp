// The grid's context menu and the row operations behind it: cut, copy and
// paste of whole rows through the clipboard, select all, insert and delete
// lines, new page marks, and the check pictures of a row.
//
// Clipboard form of rows: cells separated by a tab, rows by CR; a check
// cell travels as "ja" or "nein". A cell that holds a tab, a line break or
// begins with a double quote travels quoted ("..." with "" for a quote), so
// multi-line cells come back whole. Paste makes one row per clipboard line
// (CR, CR LF or LF outside quotes); parts beyond the last column are dropped.
#include "maskctl/grid/GridEditor.h"

#include "maskctl/grid/IGridHost.h"
#include "maskctl/mask/MaskBuilderState.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Step.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"

#include <QStringList>

namespace zarp::mask {

using platform::ResourceModule::ResText;

using com::Args;
using vb::Variant;

namespace {
// Carries menu commands into changes of the active grid's rows, and rows to and from clipboard
// text. mnuCut_Click picks the operation; CopyGridRows writes cells through quoteCell, and
// PasteGridRows reads them back through splitRows, so those two helpers must agree on the quoting.
// Operations that change rows share an ending: renumber, then raise ReBind and mark the data as
// changed. Cut, delete and paste also report rows through DeleteRow. The trailing entry row is
// kept out of copying and removal by lastDataRow, and out of select all by HasAppendRow.
constexpr int16_t kCheckCol = 'C';

// A quote inside a cell needs no quoting by itself, because splitRows takes it as an opening mark
// only at the start of a cell: 5" pipe travels unchanged, while "a" becomes """a""".
QString quoteCell(const QString& text)
{
    if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')) &&
        !text.startsWith(QLatin1Char('"')))
        return text;
    QString q = text;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

/// Rows of cells from clipboard text (the inverse of the copy form).
std::vector<QStringList> splitRows(const QString& text)
{
    std::vector<QStringList> rows;
    QStringList cells;
    QString cell;
    // cellStart holds only until the first character of a cell is read; a quote after that is
    // plain text.
    bool quoted = false, cellStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    cell += ch;
                    ++i;
                } else {
                    // The cell is not finished yet: text between the closing quote and the next
                    // separator is still appended to it, so "a"b reads as ab.
                    quoted = false;
                }
            } else {
                cell += ch;
            }
            continue;
        }
        if (cellStart && ch == QLatin1Char('"')) {
            quoted = true;
            // Cleared here too, so that a quoted empty cell at the very end of the text still
            // counts as a cell.
            cellStart = false;
            continue;
        }
        cellStart = false;
        if (ch == QLatin1Char('\t')) {
            cells << cell;
            cell.clear();
            cellStart = true;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            cells << cell;
            rows.push_back(cells);
            cells.clear();
            cell.clear();
            cellStart = true;
        } else {
            cell += ch;
        }
    }
    // A line break at the very end closes the last row; nothing follows it.
    if (!cellStart || !cells.isEmpty() || !cell.isEmpty() || rows.empty()) {
        // Empty text also gets here and gives one row with one empty cell. The result is thus
        // never empty, which PasteGridRows relies on when it calls rows.front(). A trailing tab
        // likewise yields its empty last cell.
        cells << cell;
        rows.push_back(cells);
    }
    return rows;
}
}  // namespace

// Falls back to the editor's own buffer when the host sets no hook. takeClipboard tests its hook
// separately, so the two hooks must be set together for a paste to find what was copied.
void GridEditor::putClipboard(const QString& text)
{
    if (m_hooks.setClipboard)
        m_hooks.setClipboard(text);
    else
        m_ownClipboard = text;
}

QString GridEditor::takeClipboard() const { return m_hooks.clipboard ? m_hooks.clipboard() : m_ownClipboard; }

void GridEditor::raiseReBind(int16_t n)
{
    Args a{Variant(n)};
    m_control.raise(events::ReBind, a);
}

// mode is true for a row that was removed and false for one that was pasted; posNr carries the
// first cell of a pasted row and is empty for a removed one.
void GridEditor::raiseDeleteRow(int16_t row, bool mode, const QString& posNr)
{
    Args a{Variant(row), Variant(mode), Variant(posNr)};
    m_control.raise(events::DeleteRow, a);
}

void GridEditor::mnuCut_Click(int16_t Index)
{
    const int16_t n = m_st.m_nAktGrid;
    switch (Index) {
    case 1: CopyGridRows(true); break;
    case 2: CopyGridRows(false); break;
    case 3: PasteGridRows(); break;
    case 4: SelectAllRows(); break;
    case 6:
        InsertGridRow();
        AbgleichAlleNormal();
        break;
    case 7:
        DeleteGridRows();
        AbgleichAlleNormal();
        break;
    case 9: SaveGridSettings(n); break;
    case 10: RestoreOrgGrid(n); break;
    case 11:
        PresetGrid(n);
        AbgleichAlleNormal();
        break;
    case 12: SortGrid(n, 0); break;
    case 14: ToggleNewPage(n); break;
    default: break;
    }
}

void GridEditor::CopyGridRows(bool bCut)
{
    const int16_t n = m_st.m_nAktGrid;
    platform::FlexGrid& g = gridOrThrow(n);
    // The selection may have been dragged upwards, so its ends are sorted first: row 5 with rowSel
    // 2 gives 2 to 5. The lower bound of 1 keeps the header row out.
    const int first = std::max(std::min(g.row(), g.rowSel()), 1);
    // The trailing entry row is no data: it is neither copied nor cut.
    const int last = std::min(std::max(g.row(), g.rowSel()), lastDataRow(n));
    const int c1 = std::max(std::min(g.col(), g.colSel()), 1), c2 = std::max(g.col(), g.colSel());
    QString text;
    // With only the entry row selected, last is below first: nothing is collected, the clipboard
    // gets an empty text, and a cut ends before it removes anything.
    for (int r = first; r <= last; ++r) {
        if (r > first)
            text += QLatin1Char('\r');
        for (int c = c1; c <= c2; ++c) {
            if (c > c1)
                text += QLatin1Char('\t');
            const auto def = columnDef(n, c);
            const int16_t pic = g.cellPicture(r, c);
            // A check cell keeps its value in the picture, not in its text; without picture 1 or 2
            // its text is copied like any other.
            if (def && def->HxMode == kCheckCol && (pic == 1 || pic == 2))
                text += pic == 1 ? QStringLiteral("ja") : QStringLiteral("nein");
            else
                text += quoteCell(g.textMatrix(r, c));
        }
    }
    putClipboard(text);
    m_st.m_bRowsCopied = true;
    if (!bCut || last < first)
        return;
    const int count = last - first + 1;
    const bool hide = g.rows() < 100 && g.visible();
    if (hide)
        g.setVisible(false);
    for (int i = 1; i <= count; ++i) {
        // The rows below move up after each removal, so the same index is removed every time,
        // while the event gives the number the row had before: cutting 3 to 5 removes row 3 three
        // times and reports 3, 4 and 5.
        step([&] { g.removeItem(first); });
        raiseDeleteRow(int16_t(first + i - 1), true, QString());
    }
    step([&] { AbgleichAlleNormal(); });
    step([&] { MakeNummer(true); });
    raiseReBind(n);
    setChanged();
    if (hide)
        g.setVisible(true);
}

void GridEditor::PasteGridRows()
{
    const int16_t n = m_st.m_nAktGrid;
    platform::FlexGrid& g = gridOrThrow(n);
    const QString text = takeClipboard();
    const std::vector<QStringList> rows = splitRows(text);
    // A grid at its row limit takes no pasted row: the limit would push a
    // data row out of the grid.
    const QString maxRows = [&] {
        const auto& posi = m_control.maskState().m_aPosi;
        // The tag is the grid's index into m_aPosi. An empty tag or an index without an entry
        // gives an empty text, which counts as no limit.
        const int index = g.tag().isEmpty() ? -1 : g.tag().toInt();
        return index >= 0 && index < int(posi.size()) && posi[size_t(index)] ? posi[size_t(index)]->MaxRows : QString();
    }();
    // All or nothing: with a limit of 10 and 8 data rows, two rows fit, but three are refused as a
    // whole.
    if (!maxRows.isEmpty() && lastDataRow(n) + int(rows.size()) > int(vb::Val(maxRows))) {
        m_control.prompter().message(ResText(1871), m_control.fieldInput().msgTitel(), platform::Prompter::Buttons::OkOnly,
                                     platform::Prompter::Icon::Information);
        return;
    }
    // In this grid a paste that begins with a "T" row is dropped without a message when column 1
    // already holds a "T".
    if (berichtstyp() == QLatin1String("dvi_new") && n == 5 && !rows.front().isEmpty() && rows.front().front() == QLatin1String("T")) {
        for (int r = 1; r < g.rows(); ++r)
            if (g.textMatrix(r, 1) == QLatin1String("T"))
                return;
    }
    const bool wasVisible = g.visible();
    g.setVisible(false);
    const int at = std::max(g.row(), 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = at + int(i);
        step([&] {
            g.addItem(QString(), r);
            const QStringList& cells = rows[i];
            // Column 0 is the row label and never travels, so cell 0 belongs to column 1,
            // whichever column the copy began at.
            for (int c = 1; c < g.cols() && c <= cells.size(); ++c) {
                const auto def = columnDef(n, c);
                if (def && def->HxMode == kCheckCol) {
                    g.setCellPictureAlignment(r, c, platform::PictureAlignment::CenterCenter);
                    g.setCellPicture(r, c, cells[c - 1] == QLatin1String("ja") ? 1 : 2);
                } else {
                    g.setTextMatrix(r, c, cells[c - 1]);
                }
            }
            // Check columns the clipboard row did not reach still need the "no" picture, since
            // CopyGridRows recognises a check value only by its picture.
            for (int c = int(cells.size()) + 1; c < g.cols(); ++c) {
                const auto def = columnDef(n, c);
                if (def && def->HxMode == kCheckCol) {
                    g.setCellPictureAlignment(r, c, platform::PictureAlignment::CenterCenter);
                    g.setCellPicture(r, c, 2);
                }
            }
        });
    }
    step([&] { MakeNummer(true); });
    g.setVisible(wasVisible);
    // Raised only after the loop has inserted all rows, so the reported numbers already fit the
    // finished order. Rows of a single cell are not reported.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].size() > 1)
            raiseDeleteRow(int16_t(at + int(i)), false, rows[i].front());
    step([&] { AbgleichAlleNormal(); });
    raiseReBind(n);
    setChanged();
}

void GridEditor::InsertGridRow()
{
    const int16_t n = m_st.m_nAktGrid;
    // HasAppendRow is false for a missing grid, in seven mode, at the row limit and for a grid
    // that is the target of an m_aNormal entry; none of these takes an inserted line.
    if (!HasAppendRow(n))
        return;
    platform::FlexGrid& g = gridOrThrow(n);
    const bool wasVisible = g.visible();
    g.setVisible(false);
    const int at = std::max(g.row(), 1);
    step([&] { g.addItem(QString(), at); });
    step([&] { MakeNummer(true); });
    g.setVisible(wasVisible);
    raiseReBind(n);
    emptyCheckPictures(n, at);
    setChanged();
}

void GridEditor::DeleteGridRows()
{
    const int16_t n = m_st.m_nAktGrid;
    if (!HasAppendRow(n))
        return;
    platform::FlexGrid& g = gridOrThrow(n);
    const int first = std::max(std::min(g.row(), g.rowSel()), 1);
    // The entry row stays, also when the selection reaches it.
    const int last = std::min(std::max(g.row(), g.rowSel()), lastDataRow(n));
    const bool wasVisible = g.visible();
    g.setVisible(false);
    for (int i = 1; i <= last - first + 1; ++i) {
        step([&] { g.removeItem(first); });
        raiseDeleteRow(int16_t(first + i - 1), true, QString());
    }
    step([&] { AbgleichAlleNormal(); });
    step([&] { MakeNummer(true); });
    raiseReBind(n);
    setChanged();
    g.setVisible(wasVisible);
    raiseReBind(n);
}

void GridEditor::SelectAllRows()
{
    const int16_t n = m_st.m_nAktGrid;
    platform::FlexGrid& g = gridOrThrow(n);
    BeginUpdate();
    step([&] {
        // With 6 rows including the entry row, rows 1 to 4 are selected: row 0 is the header and
        // row 5 the entry row.
        g.select(1, 1, HasAppendRow(n) ? g.rows() - 2 : g.rows() - 1, g.cols() - 1);
    });
    EndUpdate();
}

void GridEditor::ToggleNewPage(int16_t nGrid)
{
    platform::FlexGrid* g = grid(nGrid);
    if (!g || !m_st.m_aGridDef[size_t(nGrid)])
        return;
    const int layout = m_st.m_aGridDef[size_t(nGrid)]->Layout();
    const int r = g->row();
    if (layout <= 0 || r <= 0 || layout >= g->cols())
        return;
    g->setTextMatrix(r, layout, g->textMatrix(r, layout).isEmpty() ? QStringLiteral("X") : QString());
    // The row label depends on the mark: with pages, MakeNummerGrid shows "__" instead of the
    // number for a row marked "X", so the labels must be made again after each toggle.
    step([&] { MakeNummer(true); });
    setChanged();
    raiseReBind(nGrid);
}

// Meant for a row whose check cells still hold text. The text is emptied once the picture is set,
// so a second call on the same row would find no "ja" and turn every check to "no".
void GridEditor::SetCheckPictures(int16_t nRow)
{
    const int16_t n = m_st.m_nAktGrid;
    platform::FlexGrid* g = grid(n);
    if (!g || nRow < 1 || nRow >= g->rows())
        return;
    for (int c = 1; c < g->cols(); ++c) {
        const auto def = columnDef(n, c);
        if (!def || def->HxMode != kCheckCol)
            continue;
        BeginUpdate();
        g->setCellPictureAlignment(nRow, c, platform::PictureAlignment::CenterCenter);
        g->setCellPicture(nRow, c, g->textMatrix(nRow, c) == QLatin1String("ja") ? 1 : 2);
        g->setTextMatrix(nRow, c, QString());
        EndUpdate();
    }
}

}  // namespace zarp::mask
