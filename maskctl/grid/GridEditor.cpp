// The grid editor of the mask control: its member rows, its life and the
// helpers its concerns share. The concerns live beside it: GridCells.cpp
// (cell access), GridEvents.cpp (row/column change, focus, clicks),
// GridKeys.cpp, GridMouse.cpp, GridTransfer.cpp, GridSetup.cpp and GridRows.cpp.
#include "maskctl/grid/GridEditor.h"

#include "maskctl/grid/IGridHost.h"
#include "maskctl/mask/MaskBuilderState.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Step.h"
#include "platform/com/MemberRows.h"
#include "platform/registry/UserSettings.h"
#include "platform/vb/VbError.h"

#include <algorithm>

namespace zarp::mask {

using com::Args;
using vb::Variant;
using vb::VarType;

namespace {
// Reaches the editor through the host interface of a COM object. The cast is to a reference, so an
// object that does not implement IGridHost raises std::bad_cast here instead of yielding a null
// editor.
GridEditor& gridOf(com::ComObject& o) { return dynamic_cast<IGridHost&>(o).grid(); }
// The same route as gridOf, ending at the plain value struct, so that field rows can name its data
// members directly.
GridHostFields& gridFieldsOf(com::ComObject& o) { return dynamic_cast<IGridHost&>(o).grid().fields(); }
}  // namespace

/// Tells the editor which grid moved its cell, selection or scroll position.
struct GridEditor::Watch : platform::FlexGridObserver {
    // The grid number is fixed when the watch is made and is handed to each handler, because the
    // callbacks themselves do not say which grid moved.
    Watch(GridEditor& e, int16_t i) : editor(e), index(i) {}
    void rowColChanged() override { editor.grdScroll_RowColChange(index); }
    void selChanged() override { editor.grdScroll_SelChange(index); }
    void scrolled() override { editor.grdScroll_Scroll(index); }
    GridEditor& editor;
    int16_t index;
};

// Static, because the rows name members and not an instance: gridOf or gridFieldsOf finds the
// editor from the COM object a row is used on.
com::RowList GridEditor::memberRows()
{
    // Two row builders with different targets: rows goes through the editor's own methods, fields
    // goes straight to GridHostFields. A value listed through fields is a bare data member, so no
    // editor method runs when it is written; one that needs a side effect has to be listed through
    // rows with a setter.
    const com::Rows<&gridOf> rows;
    const com::Rows<&gridFieldsOf> fields;
    using namespace com::rowNames;
    // A property row offers just the accessors named in it: GridMinColWidth lists a getter and a
    // setter, GridModeSeven a setter alone. Argument names are given in the order of the method's
    // parameters, so a changed signature has to be changed here too.
    return {
        rows.property<&GridEditor::GridMinColWidth, &GridEditor::setGridMinColWidth>("GridMinColWidth", 0x6803021c),
        rows.property<&GridEditor::setGridModeSeven>("GridModeSeven", 0x6803022c),
        rows.property<&GridEditor::setGridModeAlle>("GridModeAlle", 0x6803022b),
        rows.method<&GridEditor::vollbild>("vollbild", 0x60030318),
        fields.field<&GridHostFields::changef7grid>("changef7grid", 0x6803021f),
        fields.field<&GridHostFields::m_sStecker>("m_sStecker", 0x40030207),
        fields.field<&GridHostFields::m_sKanal>("m_sKanal", 0x40030208),
        fields.field<&GridHostFields::m_bNav>("m_bNav", 0x40030219),
        fields.field<&GridHostFields::m_iAnzahlMerkmal>("m_iAnzahlMerkmal", 0x4003021a),
        fields.field<&GridHostFields::m_iNavTyp>("m_iNavTyp", 0x4003021b),
        fields.field<&GridHostFields::m_iCheckMode>("m_iCheckMode", 0x4003021d),
        fields.field<&GridHostFields::m_bSevenMode>("m_bSevenMode", 0x4003021e),
        fields.field<&GridHostFields::m_bVollBild>("m_bVollBild", 0x40030220),
        fields.field<&GridHostFields::m_bGridChange>("m_bGridChange", 0x40030275),
        fields.field<&GridHostFields::nCol>("nCol", 0x40030276),
        fields.field<&GridHostFields::m_bMessWertErfassung>("m_bMessWertErfassung", 0x40030282),
        fields.field<&GridHostFields::m_iGridSpalteNr>("m_iGridSpalteNr", 0x40030285),
        fields.field<&GridHostFields::m_sNormTrans>("m_sNormTrans", 0x40030286),
        fields.field<&GridHostFields::m_bNormSpalte>("m_bNormSpalte", 0x40030287),
        fields.field<&GridHostFields::m_bBewertungSpalte>("m_bBewertungSpalte", 0x40030289),
        fields.field<&GridHostFields::m_bCADMode>("m_bCADMode", 0x4003028f),
        fields.field<&GridHostFields::m_bMUX>("m_bMUX", 0x40030293),
        fields.field<&GridHostFields::m_bGridEditBoxFocus>("m_bGridEditBoxFocus", 0x400302a4),
        rows.method<&GridEditor::AddScrollEin>("AddScrollEin", 0x60030302, byRef("nIndex"), byRef("sStr")),
        rows.method<&GridEditor::AddScrollData>("AddScrollData", 0x60030303, byRef("nIndex"), byRef("sStr"), byRef("bLast")),
        rows.method<&GridEditor::AddNorm>("AddNorm", 0x60030312, byRef("sStr")),
        rows.method<&GridEditor::RestoreOrgGrid>("RestoreOrgGrid", 0x60030306, byRef("nIndex")),
        rows.method<&GridEditor::SaveGridSettings>("SaveGridSettings", 0x60030307, byRef("nIndex")),
        rows.method<&GridEditor::GridEnable>("GridEnable", 0x600302ef, byRef("nIndex"), byRef("bVisi")),
        rows.property<&GridEditor::setGridLock>("GridLock", 0x6803020f, byRef("nIndex"), byVal("value")),
        rows.property<&GridEditor::setGrdScrollAusblenden>("grdScrollAusblenden", 0x68030213),
        rows.property<&GridEditor::setGrdscrollCol0Width>("grdscroll_col0_width", 0x68030225),
        rows.property<&GridEditor::grdscrollColxWidth>("grdscroll_colx_width", 0x68030224),
        rows.property<&GridEditor::grdscrollRow0High>("grdscroll_row0_high", 0x68030223),
        rows.property<&GridEditor::grdscrollColumns>("grdscroll_columns", 0x68030222),
        rows.property<&GridEditor::GetGridScrollName>("GetGridScrollName", 0x6803022f, byRef("nGirdNr")),
        rows.method<&GridEditor::AddScroll>("AddScroll", 0x600302f3, byRef("nIndex"), byRef("sStr"), optional(byRef("sSym"))),
        rows.method<&GridEditor::AddMerkmal>("AddMerkmal", 0x600302f0, byRef("nIndex"), byRef("nRow"), byRef("sStr")),
        rows.method<&GridEditor::SetScrollRow>("SetScrollRow", 0x600302f2, byRef("nIndex"), byRef("sStr"), byRef("nRow")),
        rows.method<&GridEditor::RemoveLostScrollRow>("RemoveLostScrollRow", 0x600302f1, byRef("nIndex")),
        rows.method<&GridEditor::ClearGrid>("ClearGrid", 0x600302bc, byRef("nIndex")),
        rows.method<&GridEditor::DeleteGridRow>("DeleteGridRow", 0x60030323, byRef("nGrid"), byRef("nRow")),
        rows.method<&GridEditor::CheckOtherGridAutoValue>("CheckOtherGridAutoValue", 0x600302f4, byRef("sValue"), byRef("sSuchSym"), byRef("nRow"),
                                                            byRef("naktRow")),
        rows.method<&GridEditor::GetScrollCell>("GetScrollCell", 0x60030273, byRef("nnr"), byRef("nRow"), byRef("nCol")),
        rows.method<&GridEditor::SetScrollCell>("SetScrollCell", 0x60030276, byRef("nnr"), byRef("nRow"), byRef("nCol"), byRef("sStr")),
        rows.method<&GridEditor::FillScrollCell>("FillScrollCell", 0x60030277, byRef("nnr"), byRef("nRow"), byRef("nCol"), byRef("sStr")),
        rows.method<&GridEditor::SetCellText>("SetCellText", 0x60030268, byRef("nnr"), byRef("nRow"), byRef("nCol"), byRef("sText"), byRef("typ")),
        rows.method<&GridEditor::GetGridDataMatrix>("GetGridDataMatrix", 0x6003030e, byRef("nGrid"), byRef("nRow"), byRef("nCol")),
        rows.method<&GridEditor::GetGridData>("GetGridData", 0x60030310, byRef("nGrid"), byRef("nRow")),
        rows.method<&GridEditor::GetColName>("GetColName", 0x60030269, byRef("nnr"), byRef("nCol")),
        rows.method<&GridEditor::GetColLenth>("GetColLenth", 0x600302cd, byRef("nnr"), byRef("nCol")),
        rows.property<&GridEditor::AnzRows>("AnzRows", 0x68030208, byRef("nBereich")),
        rows.property<&GridEditor::AnzRowsAlle>("AnzRowsAlle", 0x68030209, byRef("nBereich")),
        rows.method<&GridEditor::MakeNummer>("MakeNummer", 0x60030329, byRef("bFull")),
        rows.method<&GridEditor::MakeNummerGrid>("MakeNummerGrid", 0x6003032b, byRef("bFull"), byRef("nGrid")),
        rows.method<&GridEditor::MarkLine>("MarkLine", 0x60030311, byRef("nGrid"), byRef("nRow"), byRef("lngCol")),
        rows.method<&GridEditor::RefreshGrid>("RefreshGrid", 0x60030322),
        rows.property<&GridEditor::setAnzahlMerkmal>("anzahl_merkmal", 0x68030226),
        rows.method<&GridEditor::Toleranzen_Sichern>("Toleranzen_Sichern", 0x60030240, byVal("sStr")),
        rows.method<&GridEditor::MessWert_AutoVergleich>("MessWert_AutoVergleich", 0x60030267, byRef("strSchwellWert")),
        rows.method<&GridEditor::btnButt_Click>("btnButt_Click", 0x6003031b),
        rows.method<&GridEditor::SetCellFocus>("SetCellFocus", 0x60030274, byRef("nnr"), byRef("nRow"), byRef("nCol")),
        rows.method<&GridEditor::SetScrollCellFocus>("SetScrollCellFocus", 0x60030275, byRef("nnr"), byRef("nRow"), byRef("nCol")),
        rows.method<&GridEditor::SetGridRow>("SetGridRow", 0x6003026a, byRef("nnr"), byRef("nRow")),
        rows.property<&GridEditor::GetAktGrid>("GetAktGrid", 0x6803022d),
        rows.property<&GridEditor::setGrdscrollsetfocus>("grdscrollsetfocus", 0x68030228),
        rows.property<&GridEditor::setnav>("setnav", 0x68030227),
        rows.method<&GridEditor::grdScroll_GotFocus>("grdScroll_GotFocus", 0x6003029a, byRef("Index")),
        rows.method<&GridEditor::grdScroll_KeyDown>("grdScroll_KeyDown", 0x600302a1, byRef("Index"), byRef("KeyCode"), byRef("Shift")),
    };
}

// The control is kept as a reference, so it has to outlive the editor.
GridEditor::GridEditor(IGridHost& control) : m_control(control) {}

GridEditor::~GridEditor()
{
    // Grids know their watches by raw pointer. m_watch is declared after m_st and is therefore
    // destroyed before it, so without this loop the grids would briefly hold pointers to watches
    // that are gone.
    for (size_t i = 0; i < m_st.grids.size(); ++i)
        if (m_st.grids[i] && m_watch[i])
            m_st.grids[i]->removeObserver(m_watch[i].get());
}

void GridEditor::initialize()
{
    // Start-up leaves exactly one empty tolerance line, at index 0; release() empties the list
    // altogether.
    m_st.m_aTolZeilen.assign(1, QString());
    // The gauge interface on the serial port of the user's settings; without
    // one the null server stands in and the MUX key says so.
    CreateValdex();
    // Both values land in m_fields, where the host can read and replace them later through their
    // field rows.
    step([this] {
        platform::UserSettings settings;
        m_fields.m_sKanal = settings.get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("Valdex_Kanal"), QStringLiteral("1"));
        m_fields.m_sStecker = settings.get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("Valdex_Stecker"), QStringLiteral("M"));
    });
}

int16_t GridEditor::addGrid(int16_t posiIndex)
{
    // The per-grid arrays have 201 elements with index 0 unused, so 200 is the last valid number.
    // The 0 returned here is no grid number: grid(0) gives null.
    if (m_st.m_nAnzGrid >= 200)
        return 0;
    // Counting up first makes the first grid number 1, and the count is at the same time the
    // highest number in use.
    const int16_t n = ++m_st.m_nAnzGrid;
    auto g = std::make_unique<platform::FlexGrid>(2, 2);
    // The selection is drawn in the normal colours.
    g->setForeColorSel(g->foreColor());
    g->setBackColorSel(g->backColor());
    g->setVisible(false);
    g->setTag(QString::number(posiIndex));
    // The watch gets the number the grid is about to be stored under. The observer is added after
    // the colours, visibility and tag are set, so none of that set-up can reach the handlers while
    // the slot is still empty.
    m_watch[size_t(n)] = std::make_unique<Watch>(*this, n);
    g->addObserver(m_watch[size_t(n)].get());
    // Moving the unique_ptr hands over ownership without moving the grid itself, so the observer
    // registration made above stays valid.
    m_st.grids[size_t(n)] = std::move(g);
    m_st.entryRow[size_t(n)] = false;
    // An empty definition, not a null one, so that columnDef has an object to ask before any
    // column has been defined.
    m_st.m_aGridDef[size_t(n)] = std::make_shared<DatagridEin>();
    return n;
}

int32_t GridEditor::unloadGrids()
{
    m_st.editor.visible = false;
    // Row -1 means that no cell has been entered, the same value the state starts with, so a row
    // number of the old mask is not carried into the next one.
    m_st.m_nEnterRow = -1;
    int32_t unloaded = 0;
    // addGrid fills slots 1 up to the count without gaps, so this range covers every grid. The
    // upper bound of 200 keeps the index inside the arrays.
    for (int i = 1; i <= std::min<int>(m_st.m_nAnzGrid, 200); ++i) {
        if (m_st.grids[size_t(i)]) {
            ++unloaded;
            // The order matters: the observer is taken off while the grid and its watch both
            // exist, then the grid goes, and the watch last.
            m_st.grids[size_t(i)]->removeObserver(m_watch[size_t(i)].get());
            m_st.grids[size_t(i)].reset();
            m_watch[size_t(i)].reset();
        }
        // Definitions are shared pointers, so this gives up the editor's share only; a definition
        // held elsewhere lives on.
        m_st.m_aGridDef[size_t(i)].reset();
        m_st.entryRow[size_t(i)] = false;
    }
    // The new mask numbers its grids from 1 again. If grid 1 were still noted as focused,
    // takeFocus for the new grid 1 would take it for a repeat and skip its GotFocus.
    if (m_st.focus == GridFocus::Grid)
        m_st.focus = GridFocus::None;
    // Reset after the loop, which needs the old count as its bound; the next addGrid then returns
    // 1.
    m_st.m_nAnzGrid = 0;
    // Mappings belong to the mask they were defined for: a new mask brings
    // its own, and stale ones would strip the entry row from its grids.
    m_st.m_nAnzNormal = 0;
    m_st.m_aNormal = {};
    return unloaded;
}

void GridEditor::release()
{
    m_st.m_aTolZeilen.clear();
    // Gives up the editor's share of the gauge server. The grids stay as they are here;
    // unloadGrids or the destructor deals with them.
    m_st.m_Valdex.reset();
}

void GridEditor::vollbild()
{
    m_st.editor.visible = false;
    // unloadGrids leaves this flag alone, so the cell editor stays off for the masks loaded
    // afterwards as well.
    m_st.m_bEditBoxOff = true;
}

// The host does not answer through the arguments but by writing the field m_iGridSpalteNr, which
// it reaches through its field row. The answer therefore has to be there when raise returns, and
// it stays readable in that field until the next question.
int16_t GridEditor::askGridSpalteSym(int16_t col, int16_t grid, const QString& sym, int16_t mode)
{
    // -1 stays when no host answers: the grid has no such column.
    m_fields.m_iGridSpalteNr = -1;
    Args a{Variant(col), Variant(grid), Variant(sym), Variant(mode)};
    m_control.raise(events::GridSpalteSym, a);
    return m_fields.m_iGridSpalteNr;
}

// --- shared helpers --------------------------------------------------------------

platform::FlexGrid* GridEditor::grid(int16_t n) const
{
    // Callers may pass a number they have not checked: one outside 1 to 200 and one whose slot is
    // empty both give null.
    if (n < 1 || n > 200)
        return nullptr;
    return m_st.grids[size_t(n)].get();
}

platform::FlexGrid& GridEditor::gridOrThrow(int16_t n) const
{
    platform::FlexGrid* g = grid(n);
    // For callers that cannot go on without the grid: a missing one becomes Visual Basic's
    // run-time error 340, with the requested number in its text, so the reference returned is
    // always to an existing grid.
    if (!g)
        throw vb::VbError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(n));
    return *g;
}

std::shared_ptr<EinPosi> GridEditor::columnDef(int16_t n, int col) const
{
    // The range of n is tested before it is used as an index, so the order of these conditions has
    // to stay.
    if (n < 1 || n > 200 || !m_st.m_aGridDef[size_t(n)] || col < 1 || col > DatagridEin::kMaxColumns)
        return nullptr;
    // Grid column 0 holds the row number and has no definition, so the definitions start one
    // column later: grid column 1 is Posi(0), column 3 is Posi(2).
    return m_st.m_aGridDef[size_t(n)]->Posi(int16_t(col - 1));
}

int GridEditor::lastDataRow(int16_t n) const
{
    const platform::FlexGrid* g = grid(n);
    if (!g)
        return 0;
    // Gives a row index, not a count. With rows() at 6 the last index is 5; if that row is the
    // entry row, the last data row is 4. A result of 0 means there is no data row below the
    // caption row, or no such grid.
    return g->rows() - 1 - (m_st.entryRow[size_t(n)] ? 1 : 0);
}

void GridEditor::takeFocus(GridFocus what, int16_t gridIndex)
{
    // Two ways to run. With a hook the widget layer moves the real focus and calls the grid's
    // focus handlers itself; without one this method updates the state and runs the handlers in
    // order.
    if (m_hooks.setFocus) {
        // The widget reports the grid's focus events itself; what is to
        // have the focus is known from here on.
        const bool again = m_st.focus == what && (what != GridFocus::Grid || m_st.focusGrid == gridIndex);
        // Worked out after the repeat test above, which would otherwise compare the new state with
        // itself. A move to a grid is not noted here, since it becomes known through the grid's
        // own focus event.
        if (what != GridFocus::Grid) {
            m_st.focus = what;
            m_st.focusGrid = 0;
        }
        if (!again)
            m_hooks.setFocus(what, gridIndex);
        return;
    }
    // Headless: a control that already has the focus gets no second
    // GotFocus; one that loses it runs its LostFocus first.
    if (m_st.focus == what && (what != GridFocus::Grid || m_st.focusGrid == gridIndex))
        return;
    // The old holder is saved before the state changes, because the handlers below already run
    // with the new focus in m_st: closing the editor on a move to grid 2 sees Grid and 2, not
    // Editor.
    const GridFocus before = m_st.focus;
    const int16_t beforeGrid = m_st.focusGrid;
    m_st.focus = what;
    // The grid number counts only together with GridFocus::Grid and is 0 for everything else.
    m_st.focusGrid = what == GridFocus::Grid ? gridIndex : int16_t(0);
    // The side that loses the focus finishes first, so closing the editor or leaving the old grid
    // is done before the new holder's handler starts. Moving from grid 1 to grid 2 runs
    // LostFocus(1), then GotFocus(2).
    if (before == GridFocus::Editor)
        EditBoxClose();
    if (before == GridFocus::Grid)
        grdScroll_LostFocus(beforeGrid);
    if (what == GridFocus::Editor)
        EditBoxOpen();
    if (what == GridFocus::Grid) {
        // Without a grid view the mask's own control for the grid takes it.
        if (MaskControl* c = m_control.maskControl(MaskArray::grdScroll, gridIndex))
            c->setFocus();
        grdScroll_GotFocus(gridIndex);
    }
}

QString GridEditor::berichtstyp() const { return m_control.fieldInput().berichtstyp().toLower(); }

bool GridEditor::isTyp(QLatin1StringView typ) const
{
    const QString key = m_control.fieldInput().berichtstyp();
    // The length is compared first, so a key of another length is turned down without making a
    // lowered copy. "PSA" matches "psa", but an upper-case typ would never match.
    return key.size() == typ.size() && key.toLower() == typ;
}

bool GridEditor::hasPages() const { return m_control.maskState().m_bHasPages; }

bool GridEditor::isPsaCheckRow(int16_t index, int row) const
{
    // The rule is tied to one fixed cell row: row 5 of grid 1 in a "psa" report, and it lapses as
    // soon as the mask has pages.
    return isTyp(QLatin1StringView("psa")) && index == 1 && row == 5 && !hasPages();
}

int32_t GridEditor::textWidth(const QString& s) const
{
    if (m_hooks.textWidth)
        return m_hooks.textWidth(s);
    // size() counts UTF-16 units, so "abc" gives 270 twips and a character outside the basic plane
    // counts twice. This is an estimate that ignores the font.
    return int32_t(s.size()) * 90;
}

QString GridEditor::settingsApp() const { return m_control.maskState().m_sMaskenName; }

}  // namespace zarp::mask
