// The cell editor laid over the current cell: every change goes straight
// into the cell, keys are filtered and interpreted (evaluation words,
// previous entry, clipboard, moves to the next cell), and leaving it checks
// catalog and date cells. Also the evaluation button of button columns.
#include "maskctl/grid/GridEditor.h"

#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/grid/IGridHost.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Module1.h"
#include "maskctl/mask/Step.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"

namespace zarp::mask {

using platform::ResourceModule::ResText;

using com::Args;
using vb::Variant;

namespace {
// HxMode holds a character code; this one marks the columns that show a check picture.
constexpr int16_t kCheckKind = 'C';
// Turns the code in HxMode into a one-letter text for the ButClick event, 67 into "C" for example.
// A missing definition or a code outside 0 to 255 gives an empty text.
QString kindOf(const std::shared_ptr<EinPosi>& def)
{
    if (!def || def->HxMode < 0 || def->HxMode > 255)
        return QString();
    return QString(QChar(ushort(def->HxMode)));
}
}  // namespace

// Decides between two ways of evaluating. Here plus and minus become OK and NOK as they are
// entered; otherwise EditBoxKeyDown swaps marks such as "#" for words at the next key. A mask with
// pages does not use the OK/NOK way, whatever its report type.
bool GridEditor::isOkNokMode() const
{
    const QString typ = berichtstyp();
    return (typ == QLatin1String("marquel") || typ == QLatin1String("psa") || m_control.fieldInput().okNok()) && !hasPages();
}

// Gives the check columns of one row their centred picture number 2. Column 0 is left out, and an
// unknown grid is ignored.
void GridEditor::emptyCheckPictures(int16_t n, int row)
{
    platform::FlexGrid* g = grid(n);
    if (!g)
        return;
    for (int c = 1; c < g->cols(); ++c) {
        const auto def = columnDef(n, c);
        if (def && def->HxMode == kCheckKind) {
            BeginUpdate();
            g->setCellPictureAlignment(row, c, platform::PictureAlignment::CenterCenter);
            g->setCellPicture(row, c, 2);
            EndUpdate();
        }
    }
}

// Calls for a new entry row when the current cell is in the last one, provided the grid has an
// append row and its entryRow flag is set. In other rows it does nothing, so callers need not test
// first.
void GridEditor::extendEntryRow(bool withPictures)
{
    const int16_t n = m_st.m_nAktGrid;
    platform::FlexGrid* g = grid(n);
    if (!g || g->row() != g->rows() - 1 || !HasAppendRow(n) || !m_st.entryRow[size_t(n)])
        return;
    // Taken before newEntryRow runs, so the pictures go to the row being filled even when the row
    // count has changed: with 5 rows that is row 4.
    const int former = g->rows() - 1;
    newEntryRow(n, false);
    if (withPictures)
        emptyCheckPictures(n, former);
}

// Only negative values are cut here. EditBoxChange later limits the caret to the new text, and
// EditBoxKeyDown clamps both values before it cuts or copies.
void GridEditor::setEditorSelection(int32_t selStart, int32_t selLength)
{
    // Set before the change it belongs to, so the new text is not known yet.
    m_st.editor.selStart = std::max<int32_t>(selStart, 0);
    m_st.editor.selLength = std::max<int32_t>(selLength, 0);
}

// Notes the opened cell for three uses: m_nEditRow and m_nEditCol say where typed text goes, the
// m_nLeave values what EditBoxClose checks, and m_editStart what Escape brings back. They are
// copies, so they still name this cell after the grid's current cell has moved.
void GridEditor::EditBoxOpen()
{
    m_fields.m_bGridEditBoxFocus = true;
    const int16_t n = m_st.m_nAktGrid;
    platform::FlexGrid* g = grid(n);
    step([&] {
        m_st.editor.backColor = 0xADF0FD;
        m_st.editor.foreColor = maskLib().g_bModernDesign ? 0xEDE5DD : 0;
    });
    if (!g)
        return;
    m_st.m_nEditRow = m_st.m_nLeaveRow = int16_t(g->row());
    m_st.m_nEditCol = m_st.m_nLeaveCol = int16_t(g->col());
    // Opened on a cell without a key (a click, a move): its text is the one
    // to go back to. A key typed on the grid noted the cell before it wrote.
    const GridEditorState::EditStart& started = m_st.m_editStart;
    if (started.grid != n || started.row != g->row() || started.col != g->col())
        m_st.m_editStart = {n, int16_t(g->row()), int16_t(g->col()), g->textMatrix(g->row(), g->col())};
    m_st.m_nLeaveGrid = n;
    // Type and symbol are kept as well, because the current ones may belong to another column by
    // the time EditBoxClose runs.
    m_st.m_sLeaveTyp = m_st.m_sAktHxTyp;
    m_st.m_sLeaveSym = m_st.m_sAktSym;
    // Opening the editor in the last row is enough to extend the grid; nothing has to be typed.
    step([&] { extendEntryRow(true); });
}

// Passes the editor's text and its length limit to askSonderzeichen. No result leaves everything
// as it was, whereas an empty text is a result and empties the cell.
void GridEditor::ShowSonderzeichen()
{
    const int16_t n = m_st.m_nAktGrid;
    const std::optional<QString> text = m_control.fieldInput().askSonderzeichen(m_st.editor.text, int16_t(m_st.editor.maxLength));
    if (!text)
        return;
    platform::FlexGrid* g = grid(n);
    if (g && g->row() == g->rows() - 1) {
        step([&] { extendEntryRow(false); });
        // With the editor disabled the chosen text is dropped, since the cell may not be edited.
        if (!m_st.editor.enabled)
            return;
        m_st.editor.visible = true;
    }
    // The editor's text changes as if typed, caret at its end: the cell
    // takes it at once.
    m_st.editor.selStart = int32_t(text->size());
    EditBoxChange(*text);
}

// Takes new text from typing, paste, F2, F3 and the evaluation keys, and writes it to the noted
// edit cell. Where it alters the text itself, it calls itself with the altered text and returns at
// once; going on would write the older text over the newer.
void GridEditor::EditBoxChange(const QString& text)
{
    m_st.editor.text = text;
    // The caret may have been set for another text: 5 on a text of three characters becomes 3.
    m_st.editor.selStart = std::min<int32_t>(m_st.editor.selStart, int32_t(text.size()));
    m_st.editor.selLength = 0;
    const int16_t n = m_st.m_nAktGrid;
    platform::FlexGrid* g = grid(n);
    if (!g)
        return;
    const auto def = columnDef(n, m_st.m_nEditCol);
    if ((m_st.m_sAktHxTyp == QLatin1String("D") || (def && def->EinMode == 68)) && !m_control.fieldInput().noFeld()) {
        const int32_t at = m_st.editor.selStart;
        // Acts only with the caret at the end of the text. "12" becomes "12." with caret 3, and
        // "12.05" becomes "12.05." with caret 6; a length of 3 or 6 ends the recursion. "1." has
        // length 2 but already ends in a point and gets no second one.
        if ((at == 2 || at == 5) && text.size() == at && !text.endsWith(QLatin1Char('.'))) {
            // "DD.MM.YY": the point comes by itself after day and month.
            m_st.editor.selStart = at + 1;
            EditBoxChange(text + QLatin1Char('.'));
            return;
        }
    }
    if (berichtstyp() == QLatin1String("dvi_new") && def && def->sym == QLatin1String("v14a") &&
        (text == QLatin1String("t") || text == QLatin1String("T"))) {
        // An upper-case T in some row ends the change here, before the cell is touched.
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, m_st.m_nEditCol) == QLatin1String("T"))
                return;
        setChanged();
        g->setTextMatrix(m_st.m_nEditRow, m_st.m_nEditCol, QStringLiteral("T"));
        // The cell takes the upper-case mark; the editor text is written too.
    }
    setChanged();
    // The inner call gets a whole word, which is neither sign, so it does not recurse again and
    // writes the word to the cell.
    if (isOkNokMode() && (text == QLatin1String("+") || text == QLatin1String("-"))) {
        EditBoxChange(text == QLatin1String("+") ? QStringLiteral("OK") : QStringLiteral("NOK"));
        return;
    }
    // Goes to the cell noted on opening, not to the grid's current cell, which may be a different
    // one.
    step([&] { g->setTextMatrix(m_st.m_nEditRow, m_st.m_nEditCol, m_st.editor.text); });
    if (berichtstyp() == QLatin1String("dvi_new") && def && def->sym == QLatin1String("v22b"))
        step([&] { CheckOtherGridAutoValue(m_st.editor.text, QStringLiteral("v22b_cpy"), m_st.m_nEditRow, m_st.m_nAktRow); });
}

// Filters a character before it enters the text: KeyAscii set to 0 drops it, another value
// replaces it. EditBoxKeyDown must have run for the same key, because m_iDecimalKey comes from
// there.
void GridEditor::EditBoxKeyPress(int16_t& KeyAscii)
{
    // The move for Enter belongs to EditBoxKeyDown; the character itself must not get into the
    // text.
    if (KeyAscii == 13) {
        KeyAscii = 0;
        return;
    }
    // Key 110 is the decimal key of the number pad. Its comma becomes a point in columns of every
    // type, while a comma from another key goes on to the rules by type.
    if (KeyAscii == ',' && m_st.m_iDecimalKey == 110) {
        KeyAscii = '.';
        return;
    }
    // The caret ends the fields in strings sent to the host, as in btnButt_Click, so typed into a
    // cell it would split a field.
    if (KeyAscii == '^') {
        KeyAscii = 0;
        return;
    }
    if (m_st.m_sAktHxTyp == QLatin1String("D")) {
        if (!m_control.fieldInput().noFeld() && KeyAscii == '.' && (m_st.editor.selStart == 3 || m_st.editor.selStart == 6))
            return;
        // Codes below 32 are control characters such as Backspace and have to pass. 48 to 57 are
        // the digits, 58 is the colon.
        if (KeyAscii < 32 || (KeyAscii >= 48 && KeyAscii <= 58))
            return;
        KeyAscii = 0;
        return;
    }
    if (m_st.m_sAktHxTyp == QLatin1String("G")) {
        if (KeyAscii < 32)
            return;
        // A true result means the key is refused. A comma that gets through is turned into a point
        // below, so the cell holds one decimal sign.
        if (Module1::FilterNumericKey(KeyAscii)) {
            KeyAscii = 0;
            return;
        }
        if (KeyAscii == ',')
            KeyAscii = '.';
    }
}

// Works in stages: decimal key, evaluation marks, keys such as F3 and Escape, Ctrl commands, then
// moves. KeyCode set to 0 marks the key as used up; left unchanged, it goes on to its normal
// handling.
void GridEditor::EditBoxKeyDown(int16_t& KeyCode, int16_t Shift)
{
    const int16_t n = m_st.m_nAktGrid;
    platform::FlexGrid* g = grid(n);
    if (!g)
        return;
    // Every key sets this anew, so a 110 does not affect a comma typed later.
    m_st.m_iDecimalKey = KeyCode == 110 ? 110 : 0;
    if (!hasPages())
        m_fields.m_bGridChange = true;
    const bool okNok = isOkNokMode();
    // Reads the grid on each call, because the events and moves in between can change both the
    // cell and its text.
    auto cell = [&] { return g->textMatrix(g->row(), g->col()); };
    auto raiseBewertung = [&] {
        Args a{Variant(n), Variant(int16_t(g->col()))};
        m_control.raise(events::Bewertung, a);
    };
    if (okNok) {
        // 109 and 107 are minus and plus on the number pad. If the cell already has the word, no
        // event is raised, but the key is still used up.
        if (KeyCode == 109 || KeyCode == 107) {
            const QString word = KeyCode == 109 ? QStringLiteral("NOK") : QStringLiteral("OK");
            if (cell() != word) {
                raiseBewertung();
                // Looked at after the event, so the value the flag has once the host's handler is
                // done decides whether the word is written.
                if (m_fields.m_bMessWertErfassung)
                    EditBoxChange(word);
            }
            KeyCode = 0;
        }
    } else {
        static const char* const marks[] = {"-", "+", "#", "/"};
        static const char* const words[] = {"n.i.O.", "i.O.", "n.M.", "n.gep."};
        // The mark was written by the key before and is found at this one: "+" followed by Enter
        // leaves "i.O.". The whole cell must equal the mark, so longer texts stay as they are.
        for (int i = 0; i < 4; ++i) {
            if (cell() == QLatin1String(marks[i])) {
                raiseBewertung();
                if (m_fields.m_bMessWertErfassung) {
                    // Cell and editor both take the word, so that the next key
                    // does not write the mark back over it.
                    m_st.editor.text = QLatin1String(words[i]);
                    m_st.editor.selStart = int32_t(m_st.editor.text.size());
                    step([&] { g->setTextMatrix(g->row(), g->col(), m_st.editor.text); });
                }
                break;
            }
        }
    }
    auto toGrid = [&] { takeFocus(GridFocus::Grid, n); };
    // Read after the marks are replaced: once "+" has become "i.O." the caret is 4, the end of the
    // text, and the right arrow leaves the cell at once.
    const int32_t selStart = m_st.editor.selStart;
    switch (KeyCode) {
    case 119:  // F8
        if (m_hooks.showSonderzeichen)
            m_hooks.showSonderzeichen();
        toGrid();
        KeyCode = 0;
        break;
    case 27:
        // An edit in progress is undone first: the cell gets its text back
        // and the grid the focus. Only Escape on an unchanged cell leaves.
        if (const GridEditorState::EditStart& started = m_st.m_editStart;
            started.grid == n && started.row == g->row() && started.col == g->col() && cell() != started.text) {
            // A copy, because started refers to live state that could change during the cell write
            // and the focus move.
            const QString before = started.text;
            step([&] { g->setTextMatrix(g->row(), g->col(), before); });
            m_st.editor.text = before;
            m_st.editor.selStart = int32_t(before.size());
            toGrid();
        } else if (m_hooks.quit) {
            m_hooks.quit();
        }
        KeyCode = 0;
        break;
    case 114:  // F3
        m_st.editor.selStart = 0;
        EditBoxChange(QString());
        KeyCode = 0;
        break;
    default:
        // 2 is Ctrl alone. Key 17 is Ctrl itself and must be let by, or merely pressing it would
        // count as a command and take the focus from the editor.
        if (Shift == 2 && KeyCode != 17) {
            // Copy, paste and cut work on the selected text. An empty
            // selection copies nothing: the clipboard keeps what it holds.
            const int32_t start = std::min<int32_t>(selStart, int32_t(m_st.editor.text.size()));
            // Keeps the selection inside the text: with 4 characters, start 3 and length 5, only
            // one character is left.
            const int32_t length = std::clamp<int32_t>(m_st.editor.selLength, 0, int32_t(m_st.editor.text.size()) - start);
            const QString selected = m_st.editor.text.mid(start, length);
            if (KeyCode == 'C') {
                if (!selected.isEmpty())
                    putClipboard(selected);
            } else if (KeyCode == 'V') {
                QString t = m_st.editor.text;
                const QString clip = takeClipboard();
                // Replaces the selection: "abcd" with start 1, length 2 and clipboard "X" gives
                // "aXd" and caret 2. The caret is set first because EditBoxChange only limits it.
                t.replace(start, length, clip);
                m_st.editor.selStart = start + int32_t(clip.size());
                EditBoxChange(t);
            } else if (KeyCode == 'X') {
                if (!selected.isEmpty()) {
                    putClipboard(selected);
                    QString t = m_st.editor.text;
                    t.remove(start, length);
                    m_st.editor.selStart = start;
                    EditBoxChange(t);
                }
            } else {
                // Also a key without a command is the mask's: the editor
                // must not undo (Ctrl+Z) behind its back.
                if (m_hooks.ctrlKeyCommand)
                    m_hooks.ctrlKeyCommand(KeyCode);
                toGrid();
            }
            KeyCode = 0;
            return;
        }
        switch (KeyCode) {
        case 113:  // F2: the previous entry of the column
            step([&] {
                const QString prev = GetGridListItem(n, int16_t(g->col()));
                g->setTextMatrix(g->row(), g->col(), prev);
                m_st.editor.selStart = int32_t(prev.size());
                EditBoxChange(prev);
            });
            KeyCode = 0;
            break;
        case 118:  // F7
            if (m_st.btnButt.visible) {
                // The cell gets the editor's text before the click, so a host that reads the cell
                // during ButClick finds the current entry.
                g->setTextMatrix(g->row(), g->col(), m_st.editor.text);
                btnButt_Click();
                KeyCode = 0;
            }
            break;
        case 38:
            // Row 0 is the heading. In row 1 the key is left unused and the editor stays open.
            if (g->row() > 1) {
                m_fields.m_bGridChange = true;
                g->setRow(g->row() - 1);
                toGrid();
                KeyCode = 0;
            }
            break;
        case 40:
            m_st.m_bDownKey = true;
            m_fields.m_bGridChange = true;
            // Unlike Up, Down gives the focus to the grid and uses up the key even in the last
            // row.
            if (g->row() < g->rows() - 1)
                g->setRow(g->row() + 1);
            toGrid();
            KeyCode = 0;
            break;
        case 37:
            // Leaves the cell only with the caret at the very start; elsewhere the key moves the
            // caret within the text. The right arrow mirrors this at the end.
            if (selStart == 0 && g->col() > 1) {
                g->setCol(g->col() - 1);
                toGrid();
                KeyCode = 0;
            }
            break;
        case 39:
            if (selStart == m_st.editor.text.size() && g->col() < g->cols() - 1) {
                g->setCol(g->col() + 1);
                toGrid();
                KeyCode = 0;
            }
            break;
        case 9:
            // Tab and Shift+Tab leave the cell as the arrow keys do: the
            // grid takes the focus (which commits the editor to its own
            // cell) and then moves on by its own Tab handling.
            m_fields.m_bGridChange = true;
            toGrid();
            break;
        case 13:
            m_fields.m_bGridChange = true;
            // Type 0 fills row by row, other types column by column. With 3 rows and 4 columns,
            // type 0 goes from row 1, column 3 to row 2, column 1; another type goes from row 2,
            // column 1 to row 1, column 2. From the last cell there is no further move.
            if (m_fields.m_iNavTyp == 0) {
                if (g->col() < g->cols() - 1) {
                    g->setCol(g->col() + 1);
                } else if (g->row() < g->rows() - 1) {
                    {
                    // In seven mode a new row starts at column 3, or at the last column of a
                    // narrower grid.
                    const int r = g->row() + 1, c = m_fields.m_bSevenMode ? std::min(3, g->cols() - 1) : 1;
                    g->select(r, c, r, c);
                }
                }
            } else {
                const auto def = columnDef(n, g->col());
                if (def && def->EinMode == 6 && m_fields.m_iNavTyp == 2) {
                    btnButt_Click();
                    return;
                }
                if (g->row() < g->rows() - 1)
                    g->setRow(g->row() + 1);
                else if (g->col() < g->cols() - 1)
                    g->select(1, g->col() + 1, 1, g->col() + 1);
            }
            toGrid();
            KeyCode = 0;
            break;
        default:
            break;
        }
    }
    // A finished word takes no more typing, or a letter would be added to "OK". After a move this
    // looks at the new cell.
    if (okNok && (cell() == QLatin1String("NOK") || cell() == QLatin1String("OK")))
        KeyCode = 0;
}

// Only the right button opens a menu. Norm comes first when both column flags are set, and
// lastPopup is noted even without a popup hook.
void GridEditor::EditBoxMouseDown(int16_t Button)
{
    if (Button != 2)
        return;
    GridPopup which = GridPopup::None;
    if (m_fields.m_bNormSpalte)
        which = GridPopup::Norm;
    else if (m_fields.m_bBewertungSpalte && m_st.m_bAutoVergleich)
        which = GridPopup::AutoVergleich;
    if (which == GridPopup::None)
        return;
    m_st.lastPopup = which;
    if (m_hooks.popup)
        m_hooks.popup(which, m_st.m_nAktGrid);
}

// Checks the cell noted by EditBoxOpen, as the grid may already stand on the next one. The focus
// flag is cleared on both ways out.
void GridEditor::EditBoxClose()
{
    m_st.editor.visible = false;
    if (!hasPages())
        m_fields.m_bGridChange = true;
    const int16_t n = m_st.m_nLeaveGrid;
    platform::FlexGrid* g = grid(n);
    // Rows or columns may have gone since the editor opened; a cell that no longer exists is not
    // checked.
    if (g && m_st.m_nLeaveRow < g->rows() && m_st.m_nLeaveCol < g->cols()) {
        const QString text = g->textMatrix(m_st.m_nLeaveRow, m_st.m_nLeaveCol);
        if (m_st.m_sLeaveTyp == QLatin1String("[") || m_st.m_sLeaveTyp == QLatin1String("K")) {
            Args a{Variant(n), Variant(m_st.m_nLeaveRow), Variant(m_st.m_nLeaveCol), Variant(text), Variant(m_st.m_sLeaveSym),
                   Variant(m_st.m_sLeaveTyp)};
            m_control.raise(events::CheckScrollFeld, a);
        }
        const auto def = columnDef(n, m_st.m_nLeaveCol);
        if ((m_st.m_sLeaveTyp == QLatin1String("D") || (def && def->EinMode == 68)) && !Module1::CheckDatum(text) &&
            !m_control.fieldInput().noFeld()) {
            m_control.prompter().message(ResText(1221), m_control.fieldInput().msgTitel(), platform::Prompter::Buttons::OkOnly,
                                         platform::Prompter::Icon::Warning);
            // Cleared before the queued messages run, so they do not find the editor still marked
            // as focused.
            m_fields.m_bGridEditBoxFocus = false;
            // What queued up behind the message runs before the cell is
            // cleared; the user's input waits (SetScrollCell checks the grid).
            processHostMessages();
            SetScrollCell(n, m_st.m_nLeaveRow, m_st.m_nLeaveCol, QString());
            return;
        }
    }
    m_fields.m_bGridEditBoxFocus = false;
}

// Raises one ButClick for the cell, or in a "mess" column with check mode 1 reports the whole grid
// row by row. An unknown grid raises an error here, whereas the key handlers just return.
void GridEditor::btnButt_Click()
{
    const int16_t n = m_st.m_nAktGrid;
    platform::FlexGrid& g = gridOrThrow(n);
    const auto def = columnDef(n, g.col());
    const QString kat = def ? def->katname : QString();
    const QString kind = kindOf(def);
    step([&] { extendEntryRow(false); });
    if (!(kat == QLatin1String("mess") && m_fields.m_iCheckMode == 1)) {
        Args a{Variant(n), Variant(int16_t(g.row())), Variant(int16_t(g.col())), Variant(m_st.editor.text), Variant(kind), Variant(kat)};
        m_control.raise(events::ButClick, a);
    } else {
        // Each data row sends its value and then its key, and CheckModeAlle follows once at the
        // end, so the host has all rows before it.
        for (int i = 1; i < g.rows(); ++i) {
            Args a{Variant(g.textMatrix(i, m_fields.m_bVollBild ? 8 : g.col()))};
            m_control.raise(events::CheckModeAlleArray, a);
            // Columns 1 and 2, each closed by a caret: "10" and "Length" become "10^Length^".
            Args b{Variant(g.textMatrix(i, 1) + QLatin1Char('^') + g.textMatrix(i, 2) + QLatin1Char('^'))};
            m_control.raise(events::MerkmalArray, b);
        }
        Args a{Variant(n), Variant(int16_t(g.row())), Variant(int16_t(m_fields.m_bVollBild ? 8 : g.col()))};
        m_control.raise(events::CheckModeAlle, a);
    }
    takeFocus(GridFocus::Grid, n);
}

}  // namespace zarp::mask
