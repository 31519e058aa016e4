#pragma once

#include "maskctl/mask/DatagridEin.h"
#include "maskctl/mask/Rek.h"
#include "platform/com/MemberTable.h"
#include "platform/gauge/GaugeServer.h"
#include "platform/ui/FlexGrid.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <algorithm>
#include <vector>

namespace zarp::com {
class ComObject;
}

namespace zarp::mask {

class IGridHost;
class IMaskDialogs;

/// Colours the grid editor gives grids and cells (&H00BBGGRR, or system colours).
namespace GridColors {
inline constexpr int32_t ButtonFace = int32_t(0x8000000F);
inline constexpr int32_t Highlight = int32_t(0x8000000D);
inline constexpr int32_t White = 0xFFFFFF;
inline constexpr int32_t AltRow = 0xF6F6F6;  ///< every second data row, and the selection of even rows
}  // namespace GridColors

/// Picture numbers of grid cells: 1 and 2 are the ticked and the empty check
/// box; a range picture k of the range image list is RangeBase + k.
namespace GridPictures {
inline constexpr int16_t Ticked = 1;
inline constexpr int16_t Empty = 2;
inline constexpr int16_t RangeBase = 1000;
}  // namespace GridPictures

/// Values of the grid editor that a host reads and writes directly (each a
/// property pair of the control). They start at 0, false or "" except the
/// two gauge-server settings, which start-up reads.
struct GridHostFields {
    QString m_sStecker;
    QString m_sKanal;
    bool m_bNav = false;
    int16_t m_iAnzahlMerkmal = 0;
    int16_t m_iNavTyp = 0;
    int16_t m_iCheckMode = 0;
    bool m_bSevenMode = false;
    bool m_bVollBild = false;
    bool m_bGridChange = false;
    int16_t nCol = 0;
    bool m_bMessWertErfassung = false;
    int16_t m_iGridSpalteNr = 0;  ///< the host's answer to GridSpalteSym
    QString m_sNormTrans;
    bool m_bNormSpalte = false;
    bool m_bBewertungSpalte = false;
    bool m_bCADMode = false;
    bool m_bMUX = false;
    bool m_bGridEditBoxFocus = false;
    /// A grid cell is current (set by row and column changes, cleared when a grid loses the focus).
    bool changef7grid = false;
};

/// A box laid over the grid (the cell editor and its two buttons), in the
/// control's twips; the widget layer places the real controls from it.
struct OverlayBox {
    bool visible = false;
    bool enabled = true;
    int32_t left = 0, top = 0, width = 0, height = 0;
};

/// The cell editor: the picture box with its text box.
struct CellEditorBox : OverlayBox {
    QString text;
    int32_t selStart = 0;
    int32_t selLength = 0;  ///< selected characters from selStart, as the widget reported them last
    int32_t maxLength = 0;
    int32_t backColor = 0x80000005, foreColor = 0x80000008;
};

/// One entry of the norm-tolerance popup: a submenu (children) or a
/// command entry, which sends its codes (code 1 to code 5, in order).
struct NormMenuEntry {
    QString caption;
    std::vector<NormMenuEntry> children;
    QStringList codes;
    bool angle = false;  ///< an angle class: the leg length is asked for each row
};

/// Which control the grid editor knows to hold the focus.
enum class GridFocus { None, Grid, Editor, EvaluationButton, TabStrip, Other };

/// The popup menus a grid opens on a right click.
enum class GridPopup { None, Norm, AutoVergleich, Kontext };

/// The row menu mnuKontext(1): items 1..15, index 0 unused.
struct RowMenuState {
    std::array<bool, 16> enabled{};
    std::array<bool, 16> visible{};
    RowMenuState()
    {
        enabled.fill(true);
        visible.fill(true);
    }
};

/// What the grid editor keeps: the grids and their definitions, the cell
/// entered last, the cell editor, the undo buffer, the column transfer
/// mappings, tolerance lines and the gauge server.
struct GridEditorState {
    GridEditorState() { m_aColWidthSum.fill(-1); }

    /// grdScroll(1..200); element 0 stays empty (the design template).
    std::array<std::unique_ptr<platform::FlexGrid>, 201> grids;
    /// Per grid: its last row is the trailing entry row. Kept explicitly,
    /// so that a grid with a row limit never takes a data row for it.
    std::array<bool, 201> entryRow{};
    std::array<std::shared_ptr<DatagridEin>, 201> m_aGridDef;
    int16_t m_nAnzGrid = 0;
    /// Per grid the column-width sum seen at the last mouse move; -1 until then.
    std::array<int16_t, 201> m_aColWidthSum{};
    std::vector<QString> m_aTolZeilen;

    int16_t m_nAktGrid = 0, m_nAktRow = 0, m_nAktCol = 0;
    int16_t m_nEnterGrid = 0, m_nEnterRow = -1, m_nEnterCol = 0;
    int16_t m_nSelRow = 1, m_nSelCol = 1;
    QString m_sAktHxTyp, m_sAktSym;
    QString m_sUndoText;
    int16_t m_nUndoRow = 0, m_nUndoCol = 0;
    /// The cell the cell editor last began to edit, with the text it had
    /// then: Escape in the editor gives it back.
    struct EditStart {
        int16_t grid = 0, row = -1, col = -1;
        QString text;
    } m_editStart;
    bool m_bGridFocused = false;
    bool m_bGridClicked = false;
    bool m_bMultiLineFocus = false;
    bool m_bRowsCopied = false;
    bool m_bAutoVergleich = false;
    QString m_sSchwellWert;       ///< threshold of the automatic comparison, as the host gave it
    bool m_bWinkelNorm = false;   ///< an angle-class tolerance request runs
    bool m_bNormRequestRunning = false;  ///< a tolerance request command runs
    bool m_bAutoVergleichMenu = false;  ///< the comparison popup is visible and its entry enabled
    int16_t m_iDecimalKey = 0;    ///< 110 after the keypad decimal key in the cell editor
    bool m_bDownKey = false;
    int16_t m_nEditRow = 0, m_nEditCol = 0;
    int16_t m_nLeaveGrid = 0, m_nLeaveRow = 0, m_nLeaveCol = 0;
    QString m_sLeaveTyp, m_sLeaveSym;
    bool m_bInMouseMove = false;
    bool m_bEditorDown = false;
    bool m_bVertScrollAktiv = false;
    /// The toolbar runs in a report mode: a double click does not save.
    bool m_bBerichtModus = false;
    /// The whole mask is being handed to the host: check cells send "ja"/"nein".
    int32_t m_lUpdateCount = 0;

    std::array<Normal, 31> m_aNormal{};
    int16_t m_nAnzNormal = 0;

    int16_t m_nGridMinColWidth = 0;
    bool m_bEditBoxOff = false;
    CellEditorBox editor;
    OverlayBox btnButt, btnKalender;
    RowMenuState rowMenu;
    GridPopup lastPopup = GridPopup::None;
    GridFocus focus = GridFocus::None;
    int16_t focusGrid = 0;  ///< with GridFocus::Grid
    std::shared_ptr<platform::gauge::IGaugeServer> m_Valdex;  ///< gauge server; null without one
    /// The request the gauge server is expected to answer (plug, 0-based channel).
    std::optional<std::pair<QString, int16_t>> m_gaugePending;
};

/// Where a grid sits on the control, in twips: what the editor placement
/// adds to the cell's own position (grid, page frame and page container),
/// and the bottom of the visible page area.
struct GridPlacement {
    int32_t left = 0, top = 0;
    int32_t pageLeft = 0, pageTop = 0, pageHeight = 0;  ///< frmPage; 0 height: no limit
};

/// The grid editor's ties to the rest of the control and to the widget
/// layer. Each may be left empty: the editor then does the headless thing
/// named beside it.
struct GridEditorHooks {
    /// Enter in a grid and a double click on a data row: the field input's
    /// save. Empty: nothing is saved.
    std::function<void()> save;
    /// Esc in a grid. Empty: nothing.
    std::function<void()> quit;
    /// A Ctrl shortcut with its key code; true when it ran a command.
    /// Empty: nothing.
    std::function<bool(int16_t keyCode)> ctrlKeyCommand;
    /// PageUp (+1) and PageDown (-1): the focus goes to the next field.
    std::function<void(int16_t grid, int16_t direction)> focusNextPosi;
    /// F8: the special characters and text blocks dialog for the cell editor.
    std::function<void()> showSonderzeichen;
    /// F7 and the evaluation button of a cell.
    std::function<void()> evaluationButton;
    /// Double click on a column caption.
    std::function<void(int16_t grid, int16_t col)> sortDialog;
    /// Range evaluation of one row for the range report types.
    std::function<void(int16_t row, int16_t grid)> rangeCheck;
    /// The vertical page scroll bar is pushed down by 100 twips.
    std::function<void()> scrollPageDown;
    /// A popup menu is to be shown at the mouse.
    std::function<void(GridPopup, int16_t grid)> popup;
    /// Focus requests; the widget layer reports focus changes back through
    /// grdScroll_GotFocus and grdScroll_LostFocus. Empty: the editor keeps
    /// track of the focus itself and runs those handlers in order.
    std::function<void(GridFocus, int16_t grid)> setFocus;
    /// The Unicode clipboard. Empty: a clipboard of the editor's own.
    std::function<void(const QString&)> setClipboard;
    std::function<QString()> clipboard;
    /// Where grid n sits. Empty: at the control's origin, no page limit.
    std::function<GridPlacement(int16_t grid)> placement;
    /// Text width in twips in the mask's font. Empty: 90 twips a character.
    std::function<int32_t(const QString&)> textWidth;
    /// Text height of one line in the mask's font. Empty: 195 twips.
    std::function<int32_t()> textHeight;
};

/// The grid editor of the mask control: the characteristic grids, their
/// definitions, rows and cells, the row events to the host, keys, mouse and
/// focus, numbering and column transfer. The handlers are plain members:
/// the widget layer (MaskGridView) calls them from the grids' Qt events,
/// tests call them directly.
class GridEditor {
public:
    explicit GridEditor(IGridHost& control);
    ~GridEditor();

    /// The rows of the members it implements, for the control's table.
    static com::RowList memberRows();

    GridHostFields& fields() { return m_fields; }
    const GridHostFields& fields() const { return m_fields; }
    const GridEditorState& state() const { return m_st; }
    GridEditorHooks& hooks() { return m_hooks; }

    /// Its share of the control's start-up: the gauge-server settings.
    void initialize();
    /// Drops every grid and grid definition before a new mask and hides the
    /// cell editor; returns how many grid controls went with them.
    int32_t unloadGrids();
    /// Its share of the shutdown.
    void release();

    /// The grid step of field creation: up to 200, counts one more grid
    /// definition and makes grid n (hidden, Tag = posiIndex) with an empty
    /// definition. Definitions beyond 200 are ignored: 0, and the count
    /// stays at 200.
    int16_t addGrid(int16_t posiIndex);
    /// Grid n (1..200) or null.
    platform::FlexGrid* grid(int16_t n) const;
    /// The column definition shown in column col of grid n; null when none.
    std::shared_ptr<EinPosi> columnDef(int16_t n, int col) const;

    // --- busy counter: while it is above 0, tab clicks, focus moves to
    // fields and the grids' row handling do nothing ---
    void BeginUpdate() { ++m_st.m_lUpdateCount; }
    void EndUpdate() { m_st.m_lUpdateCount = std::max<int32_t>(m_st.m_lUpdateCount - 1, 0); }
    bool IsUpdating() const { return m_st.m_lUpdateCount > 0; }

    /// Switches the cell editor off for the rest of the instance's life.
    void vollbild();
    int16_t GridMinColWidth() const { return m_st.m_nGridMinColWidth; }
    void setGridMinColWidth(int16_t value) { m_st.m_nGridMinColWidth = value; }
    void setGridModeSeven(bool value) { m_fields.m_bSevenMode = value; }
    void setGridModeAlle(int16_t value) { m_fields.m_iCheckMode = value; }
    void setBerichtModus(bool value) { m_st.m_bBerichtModus = value; }
    /// The automatic comparison is offered (its set-up belongs to the comparison itself).
    void setAutoVergleich(bool value) { m_st.m_bAutoVergleich = value; }

    int16_t gridCount() const { return m_st.m_nAnzGrid; }
    /// Hides the cell editor and the evaluation button (a rebuild or a load).
    void hideEditor() { m_st.editor.visible = m_st.btnButt.visible = false; }
    void setCurrentGrid(int16_t n) { m_st.m_nAktGrid = n; }

    /// Asks the host for the column of a symbol: -1 when no host answers.
    int16_t askGridSpalteSym(int16_t col, int16_t grid, const QString& sym, int16_t mode);

    // --- cell access ---
    QString GetScrollCell(int16_t nnr, int16_t nRow, int16_t nCol) const;
    void FillScrollCell(int16_t nnr, int16_t nRow, int16_t nCol, const QString& sStr);
    void SetCellText(int16_t nnr, int16_t nRow, int16_t nCol, const QString& sText, bool typ);
    void SetScrollCell(int16_t nnr, int16_t nRow, int16_t nCol, const QString& sStr);
    void SetCellFocus(int16_t nnr, int16_t nRow, int16_t nCol);
    void SetScrollCellFocus(int16_t nnr, int16_t nRow, int16_t nCol);
    void SetGridRow(int16_t nnr, int16_t nRow);
    QString GetColName(int16_t nnr, int16_t nCol) const;
    int16_t GetAktGrid() const { return m_st.m_nAktGrid; }
    QString GetGridScrollName(int16_t nGirdNr) const;
    void setnav(int16_t value);
    void setGrdscrollsetfocus(int16_t value);
    void setAnzahlMerkmal(int16_t value);
    void setGrdscrollCol0Width(bool value);
    int16_t grdscrollColxWidth() const;
    int16_t grdscrollRow0High() const;
    int16_t grdscrollColumns() const;
    void setGrdScrollAusblenden(int16_t value);
    QString GetGridListItem(int16_t n, int16_t p) const;
    static QString TextPlatzhalter(QString& vText);

    // --- grid events ---
    void grdScroll_RowColChange(int16_t Index);
    void grdScroll_GotFocus(int16_t Index);
    void grdScroll_Click(int16_t Index);
    void grdScroll_DblClick(int16_t Index);
    /// The comparison of a sort by value: negative, 0 or positive.
    int grdScroll_Compare(int16_t Index, const QString& text1, const QString& text2) const;
    void grdScroll_SelChange(int16_t Index);
    void grdScroll_Scroll(int16_t Index);
    /// The mask's hidden default button, which takes an Enter that no
    /// control of the mask takes itself: the cell editor's Enter.
    void cmdEnter_Click();
    /// The widget layer names the control that takes the focus before it
    /// reports a grid's focus loss.
    void setActiveControl(GridFocus what, int16_t gridIndex = 0);
    /// The descending flag the sort dialog leaves for the comparison.
    void setSortAbsteigend(bool value) { m_sortDescending = value; }

    // --- keys, mouse and focus loss ---
    void grdScroll_KeyDown(int16_t Index, int16_t& KeyCode, int16_t Shift);
    void grdScroll_KeyPress(int16_t Index, int16_t& KeyAscii);
    void grdScroll_MouseDown(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void grdScroll_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void grdScroll_LostFocus(int16_t Index);

    // --- column transfer ---
    void AddNorm(const QString& sStr);
    void AbgleichAlleNormal();
    void AbgleichNormal(int16_t nQuellGrid, int16_t nZielGrid, int16_t nQuellSpalte, int16_t nZielSpalte);

    // --- grid definitions and column settings ---
    void AddScrollData(int16_t nIndex, const QString& sStr, bool bLast);
    void AddScrollEin(int16_t nIndex, const QString& sStr);
    void RestoreOrgGrid(int16_t nIndex);
    void SaveGridSettings(int16_t nIndex);
    void SetupGridColumns(int16_t nIndex);
    static QString MakeHeaderText(const QString& sText, int16_t& nLines);

    // --- filling and row access ---
    void ClearGrid(int16_t nIndex);
    void AddScroll(int16_t nIndex, const QString& sStr, const std::optional<QString>& sSym = std::nullopt);
    /// The rows of AddScroll for each line of rows in their order, the grid
    /// left as those calls leave it; the rows are inserted at once.
    void AddScrollRows(int16_t nIndex, std::vector<platform::CompactText> rows);
    void SetScrollRow(int16_t nIndex, const QString& sStr, int16_t nRow);
    void AddMerkmal(int16_t nIndex, int16_t nRow, const QString& sStr);
    void DeleteGridRow(int16_t nGrid, int16_t nRow);
    void RefreshGrid();
    void RemoveLostScrollRow(int16_t nIndex);
    void CheckOtherGridAutoValue(const QString& sValue, const QString& sSuchSym, int16_t nRow, int16_t naktRow);
    QString GetGridData(int16_t nGrid, int16_t nRow) const { return GetScrollRowString(nGrid, nRow); }
    QString GetGridDataMatrix(int16_t nGrid, int16_t nRow, int16_t nCol) const;
    int16_t GetColLenth(int16_t nnr, int16_t nCol) const;
    int16_t AnzRows(int16_t nBereich) const;
    int16_t AnzRowsAlle(int16_t nBereich) const;
    void MarkLine(int16_t nGrid, int16_t nRow, int32_t lngCol);
    void GridEnable(int16_t nIndex, bool bVisi);
    void setGridLock(int16_t nIndex, bool value);
    /// The row string of a grid row: every cell "^"-free, symbol names back
    /// to placeholders, each followed by "^".
    QString GetScrollRowString(int16_t nGrid, int16_t nRow) const;

    // --- numbering and the entry row ---
    void MakeNummer(bool bFull) { MakeNummerGrid(bFull, m_st.m_nAktGrid); }
    void MakeNummerGrid(bool bFull, int16_t nGrid);
    /// The grid keeps (or should keep) a trailing entry row.
    bool HasAppendRow(int16_t nGrid) const;
    /// Colours, alignment, the entry row and the row limit of a grid's rows.
    void FormatGridRows(bool bFull, int16_t nGrid);

    // --- norm tolerance requests, tolerance lines, automatic comparison ---
    /// Requests the tolerances of the selected rows of the current grid,
    /// codes 1..5 in decimal ("" for an unused code).
    void NormToleranzSetzen(const QString& c1, const QString& c2, const QString& c3, const QString& c4, const QString& c5);
    /// Angle-class items of DIN 2768 / DIN 6930 (Index 1..4: fine .. very coarse).
    void mnuNormDinWinkelMasseKlasse2_Click(int16_t Index);
    void mnuNormDinWinkelMasseKlasse3_Click(int16_t Index);
    void Toleranzen_Sichern(const QString& sStr);
    void MessWert_AutoVergleich(const QString& strSchwellWert);
    void MesswertVergleich();
    /// The norm-tolerance popup in the current language.
    static std::vector<NormMenuEntry> normMenu();
    /// A command entry of that popup was chosen.
    void normMenuChosen(const NormMenuEntry& entry);

    // --- cell editor and evaluation button ---
    void EditBoxOpen();
    /// The editor's text changed to text (the Change event).
    void EditBoxChange(const QString& text);
    void EditBoxKeyPress(int16_t& KeyAscii);
    void EditBoxKeyDown(int16_t& KeyCode, int16_t Shift);
    void EditBoxMouseDown(int16_t Button);
    void EditBoxClose();
    void btnButt_Click();
    /// F8 in a cell or its editor: the special-character dialog for the
    /// editor's text; after OK the text goes into the editor and its cell,
    /// and the last row of a grid with an entry row gets a new entry row.
    void ShowSonderzeichen();
    /// The editor's caret (the widget layer keeps it in step).
    void setEditorSelection(int32_t selStart, int32_t selLength = 0);

    // --- range evaluation ---
    void BereichsPruefung(int16_t nRow, int16_t nGrid);
    static double BereichsProzent(double soll, double ot, double ut, double ist);
    /// The range picture of the current cell of grid nGrid (below 1: the
    /// current grid) for the percentage wert in mode nModus; nFlag 0 or 4
    /// (or mode 4) removes the picture.
    void SetBereichsBild(double wert, int16_t nModus, int16_t nFlag, int16_t nGrid);
    /// The same for cell (row, col) of grid n, without moving the current cell.
    void setRangePicture(int16_t n, int row, int col, double wert, int16_t nModus, int16_t nFlag);
    /// The range image index for a percentage in a mode (0 leaves the picture).
    static int16_t rangeImage(double wert, int16_t nModus);

    // --- context menu and row operations ---
    void mnuCut_Click(int16_t Index);
    void CopyGridRows(bool bCut);
    void PasteGridRows();
    void InsertGridRow();
    void DeleteGridRows();
    void SelectAllRows();
    void ToggleNewPage(int16_t nGrid);
    void SetCheckPictures(int16_t nRow);

    // --- gauge server ---
    /// Makes the gauge server (none installed: the null server) and opens it.
    void CreateValdex(std::shared_ptr<platform::gauge::IGaugeServer> server = nullptr);
    void RequestValdexValue();
    void m_Valdex_EventMessage(int32_t nEventID, const QString& strEvent, const QString& strStecker, int16_t nKanal);

    // --- presetting and sorting ---
    void PresetGrid(int16_t nGrid);
    void SortGrid(int16_t nGrid, int16_t nCol);

private:
    // Each grid reports its own moves through a watch of its own.
    struct Watch;

    platform::FlexGrid& gridOrThrow(int16_t n) const;
    bool validGrid(int16_t n) const { return n >= 1 && n <= m_st.m_nAnzGrid && grid(n); }
    int16_t indexOf(const platform::FlexGrid* g) const;
    int lastDataRow(int16_t n) const;
    void takeFocus(GridFocus what, int16_t grid = 0);
    void raiseSendScrollStr();
    void raiseFocusCell(int16_t index, int16_t row, int16_t col);
    void raiseAktCol(int16_t col);
    void placeEditor(int16_t index, const EinPosi& s);
    void newEntryRow(int16_t index, bool checksNo);
    void toggleCheckPicture(platform::FlexGrid& g);
    void appendEntryRow(int16_t n);
    /// Grid n when the mask has that many grids and it exists, else null.
    platform::FlexGrid* scrollGrid(int16_t n);
    /// What AddScroll inserts for line sStr as row r: the row number, then
    /// the line's cells.
    platform::FlexGrid::SharedItem scrollItem(const QString& sStr, int r) const;
    /// The texts a batch of rows is made in, one row after the other: the
    /// row's text and its text with the placeholders named.
    struct RowScratch {
        QString row, named;
    };
    /// scrollItem of a line as the report keeps it; a line made anew for
    /// the grid is made in scratch's room first.
    platform::FlexGrid::SharedItem scrollItem(platform::CompactText&& line, int r, RowScratch& scratch) const;
    /// Column 0 as wide as row r's number needs.
    void setNumberColumnWidth(platform::FlexGrid& g, int r);
    /// The columns of grid n shown as check boxes.
    std::vector<int> checkColumns(int16_t n, const platform::FlexGrid& g) const;
    /// The steps of AddScroll after row r is inserted: check boxes for a
    /// row before the entry row, the page mark in column 0 of a mask with
    /// pages (pageColumn: the column that marks a page break, see
    /// pageMarkColumn).
    void finishScrollRow(platform::FlexGrid& g, int r, bool beforeEntryRow, bool complaints, const std::vector<int>& checkColumns,
                         std::optional<int> pageColumn);
    /// The column of grid n whose "X" starts a page, when the mask has pages.
    std::optional<int> pageMarkColumn(int16_t n) const;
    /// The row limit of grid n as its mask line gives it (empty: none);
    /// nothing when the grid's mask line is missing.
    std::optional<QString> maxRows(int16_t n) const;
    /// How many data rows grid n takes before its row limit is reached;
    /// nothing without a limit.
    std::optional<int> roomBelowLimit(int16_t n) const;
    /// AddScrollRows of count rows from from on, all before the entry row
    /// or all without one.
    void addScrollBatch(int16_t n, platform::FlexGrid& g, std::vector<platform::CompactText>& rows, size_t from, size_t count);
    void dropEntryRow(int16_t n);
    bool isPsaCheckRow(int16_t index, int row) const;
    QString berichtstyp() const;
    /// Whether the report type is typ (given in lower case), without
    /// lowering the type key of a different length.
    bool isTyp(QLatin1StringView typ) const;
    bool hasPages() const;
    int32_t textWidth(const QString& s) const;
    QString settingsApp() const;
    IMaskDialogs* dialogs() const;
    void message(const QString& text, int icon) const;
    void setChanged();
    void putClipboard(const QString& text);
    QString takeClipboard() const;
    void raiseReBind(int16_t n);
    void raiseDeleteRow(int16_t row, bool mode, const QString& posNr);
    bool isOkNokMode() const;
    void extendEntryRow(bool withPictures);
    void emptyCheckPictures(int16_t n, int row);
    /// The unit cell (`mass`) of the current line, empty when its grid has
    /// no such column.
    QString currentLineUnit() const;
    /// Lets pending host messages run (not the user's input).
    void processHostMessages();

    IGridHost& m_control;
    GridHostFields m_fields;
    GridEditorState m_st;
    GridEditorHooks m_hooks;
    std::array<std::unique_ptr<Watch>, 201> m_watch;
    QString m_ownClipboard;
    bool m_sortDescending = false;
};

}  // namespace zarp::mask
