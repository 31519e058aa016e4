// Filling grids from row strings, reading rows back, row labels and the
// trailing entry row.
#include "maskctl/grid/GridEditor.h"

#include "maskctl/mask/Platzhalter.h"
#include "maskctl/grid/IGridHost.h"
#include "maskctl/mask/MaskBuilderState.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Step.h"
#include "platform/text/ResourceModule.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <QStringList>

#include <algorithm>
#include <exception>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zarp::mask {

using com::Args;
using platform::ResourceModule::ResText;
using vb::Variant;

namespace {

const QString kTemplate = QStringLiteral("*3/5*::::;::::;::::;::::;::::");

// The host's line break becomes a real one and "^" the cell separator.
// Both keep the length: one pass into one string of the same size, from a
// text (char16_t) or from the Latin-1 bytes of a kept line (char).
// Written into out, whose room serves line after line.
template <typename Unit>
void rowTextInto(const Unit* in, qsizetype n, QString& out)
{
    out.resize(n);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    qsizetype i = 0;
#if defined(__SSE2__)
    if constexpr (sizeof(Unit) == 1) {
        // Sixteen bytes a step until a line break comes: widened, each "^"
        // turned into a tab.
        const __m128i caret = _mm_set1_epi8('^'), mark = _mm_set1_epi8('\x0b'), zero = _mm_setzero_si128();
        const __m128i caretToTab = _mm_set1_epi8('^' ^ '\t');
        for (; i + 16 <= n; i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, mark)) != 0)
                break;
            const __m128i cells = _mm_xor_si128(bytes, _mm_and_si128(_mm_cmpeq_epi8(bytes, caret), caretToTab));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_unpacklo_epi8(cells, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 8), _mm_unpackhi_epi8(cells, zero));
        }
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = char16_t(static_cast<std::make_unsigned_t<Unit>>(in[i]));
        if (c == u'\x0b' && i + 1 < n && in[i + 1] == Unit('\x0c')) {
            to[i] = u'\r';
            to[++i] = u'\n';
        } else {
            to[i] = c == u'^' ? u'\t' : c;
        }
    }
}

template <typename Unit>
QString rowText(const Unit* in, qsizetype n)
{
    QString out;
    rowTextInto(in, n, out);
    return out;
}

QString rowText(const QString& s)
{
    return s.isEmpty() ? s : rowText(s.utf16(), s.size());
}

// Whether a line holds a line break, a placeholder or a tab: every line of
// a report is looked at, a block at a time where the CPU can. Kept as text
// (char16_t) or as Latin-1 bytes (char), as the line comes.
template <typename Unit>
bool needsRowText(const Unit* p, qsizetype n)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    constexpr qsizetype kBlock = qsizetype(16 / sizeof(Unit));
    const auto set = [](char c) { return sizeof(Unit) == 1 ? _mm_set1_epi8(c) : _mm_set1_epi16(short(c)); };
    const auto equal = [](__m128i a, __m128i b) { return sizeof(Unit) == 1 ? _mm_cmpeq_epi8(a, b) : _mm_cmpeq_epi16(a, b); };
    // The tab (9) and the line break (11) are the two codes that read 11
    // with bit 1 set: one comparison finds both.
    const __m128i bit1 = set('\x02'), breaksOrTabs = set('\x0b'), tildes = set('~');
    const auto hits = [&](qsizetype at) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        return _mm_or_si128(equal(_mm_or_si128(units, bit1), breaksOrTabs), equal(units, tildes));
    };
    for (; i + 2 * kBlock <= n; i += 2 * kBlock)
        if (_mm_movemask_epi8(_mm_or_si128(hits(i), hits(i + kBlock))) != 0)
            return true;
    for (; i + kBlock <= n; i += kBlock)
        if (_mm_movemask_epi8(hits(i)) != 0)
            return true;
    // The rest as the last block of the line, which overlaps the ones
    // searched already.
    if (i < n && n >= kBlock)
        return _mm_movemask_epi8(hits(n - kBlock)) != 0;
#endif
    for (; i < n; ++i)
        if (p[i] == Unit('\x0b') || p[i] == Unit('~') || p[i] == Unit('\t'))
            return true;
    return false;
}

bool needsRowText(QStringView s) { return needsRowText(s.utf16(), s.size()); }

// The grid row of a row text: its placeholders named, its cells between tabs.
platform::FlexGrid::SharedItem rowOfText(QString text, int r, int blanks)
{
    GridEditor::TextPlatzhalter(text);
    return {r, blanks, platform::CompactText(text), u'\t'};
}

}  // namespace

// --- the entry row -------------------------------------------------------------------

std::optional<QString> GridEditor::maxRows(int16_t nGrid) const
{
    const platform::FlexGrid* g = grid(nGrid);
    if (!g || g->tag().isEmpty())
        return QString();
    const auto& posi = m_control.maskState().m_aPosi;
    const int index = g->tag().toInt();
    if (index < 0 || index >= int(posi.size()) || !posi[size_t(index)])
        return std::nullopt;
    return posi[size_t(index)]->MaxRows;
}

bool GridEditor::HasAppendRow(int16_t nGrid) const
{
    try {
        if (m_fields.m_bSevenMode)
            return false;
        if (!grid(nGrid))
            return false;
        const std::optional<QString> limit = maxRows(nGrid);
        if (!limit)
            return false;
        // The limit counts data rows: a full grid takes no entry row,
        // whatever its row count says.
        if (!limit->isEmpty() && lastDataRow(nGrid) >= int(vb::Val(*limit)))
            return false;
        for (int i = 0; i < m_st.m_nAnzNormal && i < int(m_st.m_aNormal.size()); ++i)
            if (m_st.m_aNormal[size_t(i)].ZielGrid == nGrid)
                return false;
        return true;
    } catch (...) {
        return false;
    }
}

void GridEditor::appendEntryRow(int16_t n)
{
    platform::FlexGrid& g = *grid(n);
    g.setRows(g.rows() + 1);
    m_st.entryRow[size_t(n)] = true;
    const int last = g.rows() - 1;
    g.setTextMatrix(last, 0, QStringLiteral("*"));
    for (int c = 1; c < g.cols(); ++c) {
        const auto def = columnDef(n, c);
        if (def && def->HxMode == HxModes::Check) {
            g.setCellPictureAlignment(last, c, platform::PictureAlignment::CenterCenter);
            g.setCellPicture(last, c, 2);
        }
    }
}

void GridEditor::dropEntryRow(int16_t n)
{
    // The entry row never held data: it goes without a DeleteRow.
    platform::FlexGrid& g = *grid(n);
    m_st.entryRow[size_t(n)] = false;
    g.setRows(g.rows() - 1);
}

// --- filling -------------------------------------------------------------------------

void GridEditor::ClearGrid(int16_t nIndex)
{
    if (nIndex > m_st.m_nAnzGrid)
        return;
    platform::FlexGrid* gp = grid(nIndex);
    if (!gp)
        return;
    platform::FlexGrid& g = *gp;
    step([&] {
        g.setRows(1);
        m_st.entryRow[size_t(nIndex)] = false;
    });
    if (HasAppendRow(nIndex)) {
        step([&] { g.setForeColorSel(0); });
        step([&] { g.setBackColorSel(0xFFFFFF); });
        step([&] { appendEntryRow(nIndex); });
    }
    m_st.btnButt.visible = false;
}

platform::FlexGrid::SharedItem GridEditor::scrollItem(const QString& sStr, int r) const
{
    // The row number, in seven mode two empty cells after it.
    const int blanks = m_fields.m_bSevenMode ? 2 : 0;
    // A line shown as it is is kept as it is (sharing the report's buffer
    // when the report just stored the same line): the grid reads its cells
    // between the "^". Only a line with line breaks, placeholders or tabs
    // is made anew.
    if (!needsRowText(sStr))
        return {r, blanks, platform::CompactText(sStr), u'^'};
    return rowOfText(rowText(sStr), r, blanks);
}

platform::FlexGrid::SharedItem GridEditor::scrollItem(platform::CompactText&& line, int r, RowScratch& scratch) const
{
    // A line shown as it is keeps the report's own buffer: nothing is
    // decoded or copied for it.
    const QLatin1StringView bytes = line.latin1();
    if (bytes.isNull())
        return scrollItem(line.toString(), r);
    const int blanks = m_fields.m_bSevenMode ? 2 : 0;
    if (!needsRowText(bytes.data(), bytes.size()))
        return {r, blanks, std::move(line), u'^'};
    // Made in the scratch texts' room, which the next row takes again;
    // kept on its own: the stored line differs from it, so there is
    // nothing to share.
    rowTextInto(bytes.data(), bytes.size(), scratch.row);
    const bool named = Platzhalter::toNamesInto(scratch.row, scratch.named);
    return {r, blanks, platform::CompactText::unshared(named ? scratch.named : scratch.row), u'\t'};
}

void GridEditor::setNumberColumnWidth(platform::FlexGrid& g, int r)
{
    // Made in one piece: every row of a report passes here.
    const QString number = QString::number(r);
    QString widest(number.size() + 2, u'X');
    std::copy(number.cbegin(), number.cend(), widest.begin() + 1);
    g.setColWidth(0, textWidth(widest));
}

void GridEditor::finishScrollRow(platform::FlexGrid& g, int r, bool beforeEntryRow, bool complaints, const std::vector<int>& checkColumns,
                                 std::optional<int> pageColumn)
{
    if (beforeEntryRow) {
        // A check column shows its value as a picture; the complaint row
        // shows every column so. Other cells keep their text: a row of a
        // long report without check columns is not walked cell by cell.
        auto showAsPicture = [&](int c) {
            step([&] {
                g.setCellPictureAlignment(r, c, platform::PictureAlignment::CenterCenter);
                g.setCellPicture(r, c, g.textMatrix(r, c) == QLatin1String("ja") ? 1 : 2);
                g.setTextMatrix(r, c, QString());
            });
        };
        if (complaints) {
            for (int c = 1; c < g.cols(); ++c)
                showAsPicture(c);
        } else {
            // In column order, as checkColumns lists them.
            for (const int c : checkColumns)
                if (c >= 1 && c < g.cols())
                    showAsPicture(c);
        }
    }
    if (pageColumn) {
        step([&] {
            // The label is the row's number already; a page break shows "__".
            if (g.textIs(r, *pageColumn, QLatin1StringView("X")))
                g.setTextMatrix(r, 0, QStringLiteral("__"));
        });
    }
}

std::optional<int> GridEditor::pageMarkColumn(int16_t nIndex) const
{
    if (!hasPages())
        return std::nullopt;
    std::optional<int> column;
    step([&] { column = m_st.m_aGridDef[size_t(nIndex)] ? m_st.m_aGridDef[size_t(nIndex)]->Layout() : 0; });
    return column;
}

std::vector<int> GridEditor::checkColumns(int16_t nIndex, const platform::FlexGrid& g) const
{
    std::vector<int> columns;
    for (int c = 1; c < g.cols(); ++c) {
        step([&] {
            const auto def = columnDef(nIndex, c);
            if (def && def->HxMode == HxModes::Check)
                columns.push_back(c);
        });
    }
    return columns;
}

platform::FlexGrid* GridEditor::scrollGrid(int16_t nIndex)
{
    return nIndex > m_st.m_nAnzGrid ? nullptr : grid(nIndex);
}

void GridEditor::AddScroll(int16_t nIndex, const QString& sStr, const std::optional<QString>&)
{
    platform::FlexGrid* gp = scrollGrid(nIndex);
    if (!gp)
        return;
    platform::FlexGrid& g = *gp;
    // Explicitly before the entry row when there is one.
    const bool beforeEntryRow = m_st.entryRow[size_t(nIndex)];
    const int r = beforeEntryRow ? g.rows() - 1 : g.rows();
    step([&] { g.setForeColorSel(g.foreColor()); });
    platform::FlexGrid::SharedItem item = scrollItem(sStr, r);
    step([&] { g.addSharedItems(1, [&](int) { return std::move(item); }, r); });

    const bool complaints = nIndex == 1 && r == 5 && isTyp(QLatin1StringView("psa")) && !hasPages();
    step([&] {
        if (complaints) {
            g.setTextMatrix(r, 0, ResText(1275));
            g.setColWidth(0, textWidth(u'X' + ResText(1275) + u'X'));
            for (int c = 1; c < g.cols(); ++c) {
                g.setCellPictureAlignment(r, c, platform::PictureAlignment::CenterCenter);
                g.setCellPicture(r, c, 2);
            }
        } else {
            setNumberColumnWidth(g, r);
        }
    });
    finishScrollRow(g, r, beforeEntryRow, complaints, beforeEntryRow ? checkColumns(nIndex, g) : std::vector<int>(), pageMarkColumn(nIndex));
    if (isTyp(QLatin1StringView("vda24range")) || isTyp(QLatin1StringView("vda24prenth")))
        step([&] { m_hooks.rangeCheck ? m_hooks.rangeCheck(int16_t(r), nIndex) : BereichsPruefung(int16_t(r), nIndex); });
    // A grid that just reached its row limit has no room for an entry row.
    if (m_st.entryRow[size_t(nIndex)] && !HasAppendRow(nIndex))
        step([&] { dropEntryRow(nIndex); });
}

void GridEditor::AddScrollRows(int16_t nIndex, std::vector<platform::CompactText> rows)
{
    platform::FlexGrid* gp = scrollGrid(nIndex);
    if (!gp || rows.empty())
        return;
    // Rows that do more than show their line go one by one: the complaint
    // row and the range check of each row.
    if ((nIndex == 1 && isTyp(QLatin1StringView("psa")) && !hasPages()) || isTyp(QLatin1StringView("vda24range")) ||
        isTyp(QLatin1StringView("vda24prenth"))) {
        for (const platform::CompactText& row : rows)
            AddScroll(nIndex, row.toString());
        return;
    }
    // Before an entry row, as many rows as the grid's row limit leaves room
    // for: the limit then ends the entry row, as it does after AddScroll,
    // and the rest go below the last one.
    size_t from = 0;
    while (from < rows.size()) {
        size_t count = rows.size() - from;
        if (m_st.entryRow[size_t(nIndex)]) {
            if (!HasAppendRow(nIndex))
                count = 1;
            else if (const std::optional<int> room = roomBelowLimit(nIndex))
                count = std::min(count, size_t(std::max(*room, 1)));
        }
        addScrollBatch(nIndex, *gp, rows, from, count);
        from += count;
        if (m_st.entryRow[size_t(nIndex)] && !HasAppendRow(nIndex))
            step([&] { dropEntryRow(nIndex); });
    }
}

std::optional<int> GridEditor::roomBelowLimit(int16_t nGrid) const
{
    try {
        const std::optional<QString> limit = maxRows(nGrid);
        if (!limit || limit->isEmpty())
            return std::nullopt;
        return int(vb::Val(*limit)) - lastDataRow(nGrid);
    } catch (...) {
        // Row by row, as the limit cannot be read.
        return 1;
    }
}

void GridEditor::addScrollBatch(int16_t nIndex, platform::FlexGrid& g, std::vector<platform::CompactText>& rows, size_t from, size_t count)
{
    const bool beforeEntryRow = m_st.entryRow[size_t(nIndex)];
    const int first = beforeEntryRow ? g.rows() - 1 : g.rows();
    step([&] { g.setForeColorSel(g.foreColor()); });
    // Each row is made as the grid takes it: the batch is held nowhere else.
    // A line that cannot be made fails the batch for the caller (the grid
    // keeps none of it); what fails in the grid itself is the step's.
    RowScratch scratch;
    std::exception_ptr lineFailed;
    step([&] {
        g.addSharedItems(
            int(count),
            [&](int i) {
                try {
                    return scrollItem(std::move(rows[from + size_t(i)]), first + i, scratch);
                } catch (...) {
                    lineFailed = std::current_exception();
                    throw;
                }
            },
            first);
    });
    if (lineFailed)
        std::rethrow_exception(lineFailed);
    const int last = first + int(count) - 1;
    // Each row sets the width for its number: the last one's stays.
    step([&] { setNumberColumnWidth(g, last); });
    const std::vector<int> checks = beforeEntryRow ? checkColumns(nIndex, g) : std::vector<int>();
    std::optional<int> pageColumn = pageMarkColumn(nIndex);
    // Without a yes/no column the mark is looked for in the label column,
    // and a new row's label is its number, never the mark.
    if (pageColumn == 0)
        pageColumn.reset();
    // Nothing else to do for a row without a check column or a page mark.
    if (!checks.empty() || pageColumn)
        for (int r = first; r <= last; ++r)
            finishScrollRow(g, r, beforeEntryRow, false, checks, pageColumn);
}

void GridEditor::SetScrollRow(int16_t nIndex, const QString& sStr, int16_t nRow)
{
    if (nIndex > m_st.m_nAnzGrid)
        return;
    platform::FlexGrid* gp = grid(nIndex);
    if (!gp)
        return;
    const QString text = rowText(sStr);
    step([&] { gp->removeItem(nRow); });
    step([&] {
        Args a{Variant(nRow), Variant(true), Variant(QString())};
        m_control.raise(events::DeleteRow, a);
    });
    step([&] { gp->addItem(QString::number(nRow) + u'\t' + text, nRow); });
}

void GridEditor::AddMerkmal(int16_t nIndex, int16_t nRow, const QString& sStr)
{
    platform::FlexGrid& g = gridOrThrow(nIndex);
    if (!sStr.contains(u'^')) {
        g.setTextMatrix(nRow, 1, sStr);
        return;
    }
    const QStringList parts = sStr.split(u'^');
    if (parts.size() >= 3) {
        g.setTextMatrix(nRow, 1, parts[0]);
        g.setTextMatrix(nRow, 2, parts[1]);
    }
}

void GridEditor::DeleteGridRow(int16_t nGrid, int16_t nRow)
{
    try {
        m_st.m_nAktGrid = nGrid;
        platform::FlexGrid& g = gridOrThrow(nGrid);
        g.setVisible(false);
        g.removeItem(nRow);
        Args a{Variant(nRow), Variant(true), Variant(QString())};
        m_control.raise(events::DeleteRow, a);
        m_control.fieldInput().setChangeMode(true);
    } catch (...) {
    }
}

void GridEditor::RefreshGrid()
{
    AbgleichAlleNormal();
    MakeNummer(true);
    Args a{Variant(m_st.m_nAktGrid)};
    m_control.raise(events::ReBind, a);
    gridOrThrow(m_st.m_nAktGrid).setVisible(true);
}

void GridEditor::RemoveLostScrollRow(int16_t nIndex)
{
    // The row one past the last does not exist: the call reports that.
    platform::FlexGrid& g = gridOrThrow(nIndex);
    g.removeItem(g.rows());
}

void GridEditor::CheckOtherGridAutoValue(const QString& sValue, const QString& sSuchSym, int16_t nRow, int16_t naktRow)
{
    for (int16_t n = 1; n <= std::min<int16_t>(m_st.m_nAnzGrid, 200); ++n) {
        const std::shared_ptr<DatagridEin> def = m_st.m_aGridDef[size_t(n)];
        if (!def || !grid(n))
            continue;
        for (int16_t k = 0; k < def->AnzEin(); ++k) {
            const auto p = def->Posi(k);
            if (!p || p->sym != sSuchSym)
                continue;
            platform::FlexGrid& g = *grid(n);
            if (naktRow == g.rows() - 1) {
                AddScroll(n, QString());
                FormatGridRows(true, n);
            }
            g.setTextMatrix(nRow, k + 1, sValue);
            return;
        }
    }
}

// --- reading -------------------------------------------------------------------------

QString GridEditor::GetScrollRowString(int16_t nGrid, int16_t nRow) const
{
    // The row string is the field input's: the same for the row events, the
    // hand-over to the host and the exchange file.
    return m_control.fieldInput().GetScrollRowString(nGrid, nRow);
}

QString GridEditor::GetGridDataMatrix(int16_t nGrid, int16_t nRow, int16_t nCol) const { return gridOrThrow(nGrid).textMatrix(nRow, nCol); }

int16_t GridEditor::GetColLenth(int16_t nnr, int16_t nCol) const
{
    gridOrThrow(nnr);
    const std::shared_ptr<DatagridEin> def = m_st.m_aGridDef[size_t(nnr)];
    const std::shared_ptr<EinPosi> p = def ? def->Posi(nCol) : nullptr;
    if (!p)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return p->Anz;
}

int16_t GridEditor::AnzRows(int16_t nBereich) const
{
    gridOrThrow(nBereich);
    return int16_t(lastDataRow(nBereich));
}

int16_t GridEditor::AnzRowsAlle(int16_t nBereich) const { return int16_t(gridOrThrow(nBereich).rows() - 1); }

void GridEditor::MarkLine(int16_t nGrid, int16_t nRow, int32_t lngCol)
{
    try {
        if (nRow == 0)
            return;
        gridOrThrow(nGrid).setTextMatrix(nRow, 0, lngCol != 0 ? QStringLiteral(">>") : QString::number(nRow));
    } catch (...) {
    }
}

void GridEditor::GridEnable(int16_t nIndex, bool bVisi)
{
    try {
        gridOrThrow(nIndex).setVisible(bVisi);
        if (bVisi)
            FormatGridRows(true, nIndex);
    } catch (...) {
    }
}

void GridEditor::setGridLock(int16_t nIndex, bool value) { gridOrThrow(nIndex).setEnabled(value); }

// --- numbering and row formatting --------------------------------------------------------

void GridEditor::MakeNummerGrid(bool bFull, int16_t nGrid)
{
    platform::FlexGrid* gp = grid(nGrid);
    if (!gp)
        return;
    platform::FlexGrid& g = *gp;
    const QString typ = berichtstyp();
    const bool templ = (typ == QLatin1String("psa") && nGrid == 1) || (typ == QLatin1String("marquel") && nGrid == 3);
    const int16_t remembered = m_fields.m_iGridSpalteNr;
    if (templ)
        step([&] { askGridSpalteSym(0, m_st.m_nAktGrid, QStringLiteral("ist1"), 2); });
    const int layout = m_st.m_aGridDef[size_t(nGrid)] ? m_st.m_aGridDef[size_t(nGrid)]->Layout() : 0;
    const int f = bFull ? 1 : std::max(g.row() - 2, 1);
    const int t = lastDataRow(nGrid);
    const int next = f <= t ? t + 1 : f;
    if (hasPages()) {
        for (int i = f; i <= t; ++i) {
            step([&] { g.setTextMatrix(i, 0, g.textMatrix(i, layout) == QLatin1String("X") ? QStringLiteral("__") : QString::number(i)); });
            step([&] {
                const int c = m_fields.m_iGridSpalteNr;
                if (templ && c >= 0 && g.textMatrix(i, c).isEmpty())
                    g.setTextMatrix(i, c, kTemplate);
            });
        }
        step([&] { g.setColWidth(0, textWidth(u'X' + QString::number(next) + u'X')); });
    } else {
        for (int i = f; i <= t; ++i)
            step([&] { g.setTextMatrix(i, 0, QString::number(i)); });
        if (templ) {
            m_fields.m_iGridSpalteNr = remembered;
            step([&] { g.setColWidth(0, textWidth(u'X' + g.textMatrix(g.rows() - 1, 0) + u'X')); });
        } else {
            step([&] { g.setColWidth(0, textWidth(u'X' + QString::number(next) + u'X')); });
        }
    }
    step([&] { FormatGridRows(bFull, nGrid); });
}

void GridEditor::FormatGridRows(bool bFull, int16_t nGrid)
{
    platform::FlexGrid* gp = grid(nGrid);
    if (!gp)
        return;
    platform::FlexGrid& g = *gp;
    // Hidden while it is recoloured, so that it is drawn once.
    const bool wasVisible = g.visible();
    if (wasVisible)
        g.setVisible(false);
    // Row labels centred at the top of their row; data left and centred vertically.
    step([&] {
        g.setColAlignment(0, platform::CellAlignment::CenterTop);
        for (int c = 1; c < g.cols(); ++c)
            g.setColAlignment(c, platform::CellAlignment::LeftCenter);
    });
    const int row = g.row(), col = g.col();
    const int first = bFull ? 1 : std::max(g.row() - 2, 1);
    // Alternating rows; the last row of the grid is left alone.
    step([&] { g.setAlternatingRowColors(first, g.rows() - 2, 1, g.cols() - 1, 0, GridColors::White, GridColors::AltRow); });
    for (int c = 1; c < g.cols(); ++c) {
        const auto def = columnDef(nGrid, c);
        if (!def || !def->ReadOnly)
            continue;
        BeginUpdate();
        step([&] {
            for (int r = 1; r < g.rows(); ++r)
                g.setCellBackColor(r, c, GridColors::ButtonFace);
        });
        EndUpdate();
    }
    // The entry row follows the rule. A row limit only stops the user's
    // additions: rows a report brings beyond it stay, or the next save
    // would lose them.
    const bool wanted = HasAppendRow(nGrid);
    step([&] {
        bool& entry = m_st.entryRow[size_t(nGrid)];
        if (entry && !wanted)
            dropEntryRow(nGrid);
        else if (!entry && wanted)
            appendEntryRow(nGrid);
        else if (entry)
            g.setTextMatrix(g.rows() - 1, 0, QStringLiteral("*"));
    });
    if (!wanted)
        step([&] { g.setForeColor(0); });
    // The cell stays where it was, as far as the grid still has it; the
    // restore raises nothing while it is where the grid left it.
    BeginUpdate();
    step([&] {
        if (row < g.rows() && (g.row() != row || g.col() != col)) {
            g.setRow(row);
            g.setCol(col);
        }
    });
    EndUpdate();
    if (m_fields.m_bSevenMode && g.fixedRows() == 0)
        step([&] { g.setFixedRows(1); });
    if (wasVisible)
        g.setVisible(true);
}

}  // namespace zarp::mask
