// The grid editor of the mask control.
#include "maskctl/grid/GridEditor.h"

#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "platform/com/MemberRows.h"
#include "maskctl/mask/Step.h"
#include "platform/registry/UserSettings.h"

namespace zarp::mask {

using com::Args;
using vb::Variant;
using vb::VarType;

namespace {
GridEditor& gridOf(com::ComObject& o) { return static_cast<Menue&>(o).grid(); }
GridHostFields& gridFieldsOf(com::ComObject& o) { return static_cast<Menue&>(o).grid().fields(); }
}  // namespace

com::RowList GridEditor::memberRows()
{
    const com::Rows<&gridOf> rows;
    const com::Rows<&gridFieldsOf> fields;
    using namespace com::rowNames;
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
        unavailable("AddScrollEin", 0x60030302, Method, {byRef("nIndex", VarType::Integer), byRef("sStr", VarType::String)}),
        unavailable("AddScrollData", 0x60030303, Method, {byRef("nIndex", VarType::Integer), byRef("sStr", VarType::String), byRef("bLast", VarType::Boolean)}),
        unavailable("AddNorm", 0x60030312, Method, {byRef("sStr", VarType::String)}),
        unavailable("RestoreOrgGrid", 0x60030306, Method, {byRef("nIndex", VarType::Integer)}),
        unavailable("SaveGridSettings", 0x60030307, Method, {byRef("nIndex", VarType::Integer)}),
        unavailable("GridEnable", 0x600302ef, Method, {byRef("nIndex", VarType::Integer), byRef("bVisi", VarType::Boolean)}),
        unavailable("GridLock", 0x6803020f, Let, {byRef("nIndex", VarType::Integer), byVal("value", VarType::Boolean)}),
        unavailable("grdScrollAusblenden", 0x68030213, Let, {byVal("value", VarType::Integer)}),
        unavailable("grdscroll_col0_width", 0x68030225, Let, {byVal("value", VarType::Boolean)}),
        unavailable("grdscroll_colx_width", 0x68030224, Get, {}, VarType::Integer),
        unavailable("grdscroll_row0_high", 0x68030223, Get, {}, VarType::Integer),
        unavailable("grdscroll_columns", 0x68030222, Get, {}, VarType::Integer),
        unavailable("GetGridScrollName", 0x6803022f, Get, {byRef("nGirdNr", VarType::Integer)}, VarType::String),
        unavailable("AddScroll", 0x600302f3, Method, {byRef("nIndex", VarType::Integer), byRef("sStr", VarType::String), optional(byRef("sSym", VarType::String))}),
        unavailable("AddMerkmal", 0x600302f0, Method, {byRef("nIndex", VarType::Integer), byRef("nRow", VarType::Integer), byRef("sStr", VarType::String)}),
        unavailable("SetScrollRow", 0x600302f2, Method, {byRef("nIndex", VarType::Integer), byRef("sStr", VarType::String), byRef("nRow", VarType::Integer)}),
        unavailable("RemoveLostScrollRow", 0x600302f1, Method, {byRef("nIndex", VarType::Integer)}),
        unavailable("ClearGrid", 0x600302bc, Method, {byRef("nIndex", VarType::Integer)}),
        unavailable("DeleteGridRow", 0x60030323, Method, {byRef("nGrid", VarType::Integer), byRef("nRow", VarType::Integer)}),
        unavailable("CheckOtherGridAutoValue", 0x600302f4, Method, {byRef("sValue", VarType::String), byRef("sSuchSym", VarType::String), byRef("nRow", VarType::Integer), byRef("naktRow", VarType::Integer)}),
        unavailable("GetScrollCell", 0x60030273, Method, {byRef("nnr", VarType::Integer), byRef("nRow", VarType::Integer), byRef("nCol", VarType::Integer)}, VarType::String),
        unavailable("SetScrollCell", 0x60030276, Method, {byRef("nnr", VarType::Integer), byRef("nRow", VarType::Integer), byRef("nCol", VarType::Integer), byRef("sStr", VarType::String)}),
        unavailable("FillScrollCell", 0x60030277, Method, {byRef("nnr", VarType::Integer), byRef("nRow", VarType::Integer), byRef("nCol", VarType::Integer), byRef("sStr", VarType::String)}),
        unavailable("SetCellText", 0x60030268, Method, {byRef("nnr", VarType::Integer), byRef("nRow", VarType::Integer), byRef("nCol", VarType::Integer), byRef("sText", VarType::String), byRef("typ", VarType::Boolean)}),
        unavailable("GetGridDataMatrix", 0x6003030e, Method, {byRef("nGrid", VarType::Integer), byRef("nRow", VarType::Integer), byRef("nCol", VarType::Integer)}, VarType::String),
        unavailable("GetGridData", 0x60030310, Method, {byRef("nGrid", VarType::Integer), byRef("nRow", VarType::Integer)}, VarType::String),
        unavailable("GetColName", 0x60030269, Method, {byRef("nnr", VarType::Integer), byRef("nCol", VarType::Integer)}, VarType::String),
        unavailable("GetColLenth", 0x600302cd, Method, {byRef("nnr", VarType::Integer), byRef("nCol", VarType::Integer)}, VarType::Variant),
        unavailable("AnzRows", 0x68030208, Get, {byRef("nBereich", VarType::Integer)}, VarType::Integer),
        unavailable("AnzRowsAlle", 0x68030209, Get, {byRef("nBereich", VarType::Integer)}, VarType::Integer),
        unavailable("MakeNummer", 0x60030329, Method, {byRef("bFull", VarType::Boolean)}),
        unavailable("MakeNummerGrid", 0x6003032b, Method, {byRef("bFull", VarType::Boolean), byRef("nGrid", VarType::Integer)}),
        unavailable("MarkLine", 0x60030311, Method, {byRef("nGrid", VarType::Integer), byRef("nRow", VarType::Integer), byRef("lngCol", VarType::Long)}),
        unavailable("RefreshGrid", 0x60030322, Method),
        unavailable("anzahl_merkmal", 0x68030226, Let, {byVal("value", VarType::Integer)}),
        unavailable("Toleranzen_Sichern", 0x60030240, Method, {byVal("sStr", VarType::String)}),
        unavailable("MessWert_AutoVergleich", 0x60030267, Method, {byRef("strSchwellWert", VarType::String)}),
        unavailable("btnButt_Click", 0x6003031b, Method),
        unavailable("SetCellFocus", 0x60030274, Method, {byRef("nnr", VarType::Integer), byRef("nRow", VarType::Integer), byRef("nCol", VarType::Integer)}, VarType::Variant),
        unavailable("SetScrollCellFocus", 0x60030275, Method, {byRef("nnr", VarType::Integer), byRef("nRow", VarType::Integer), byRef("nCol", VarType::Integer)}, VarType::Variant),
        unavailable("SetGridRow", 0x6003026a, Method, {byRef("nnr", VarType::Integer), byRef("nRow", VarType::Integer)}),
        unavailable("GetAktGrid", 0x6803022d, Get, {}, VarType::Integer),
        unavailable("grdscrollsetfocus", 0x68030228, Let, {byVal("value", VarType::Integer)}),
        unavailable("setnav", 0x68030227, Let, {byVal("value", VarType::Integer)}),
        unavailable("grdScroll_GotFocus", 0x6003029a, Method, {byRef("Index", VarType::Integer)}),
        unavailable("grdScroll_KeyDown", 0x600302a1, Method, {byRef("Index", VarType::Integer), byRef("KeyCode", VarType::Integer), byRef("Shift", VarType::Integer)}),
    };
}

GridEditor::GridEditor(Menue& control) : m_control(control) {}

void GridEditor::initialize()
{
    m_st.m_aTolZeilen.assign(1, QString());
    // No gauge server is installed with this system; the control works without it.
    m_st.m_Valdex.reset();
    step([this] {
        platform::UserSettings settings;
        m_fields.m_sKanal = settings.get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("Valdex_Kanal"), QStringLiteral("1"));
        m_fields.m_sStecker = settings.get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("Valdex_Stecker"), QStringLiteral("M"));
    });
}

int32_t GridEditor::unloadGrids()
{
    m_st.m_bEditBoxVisible = false;
    m_st.m_nEnterRow = -1;
    int32_t unloaded = 0;
    // Only grids that were loaded: never beyond the 200 the mask holds.
    for (int i = 1; i <= std::min<int>(m_st.m_nAnzGrid, 200); ++i) {
        if (m_st.m_aGridDef[size_t(i)]) {
            ++unloaded;
            m_st.m_aGridDef[size_t(i)].reset();
        }
    }
    m_st.m_nAnzGrid = 0;
    return unloaded;
}

int16_t GridEditor::addGridDefinition()
{
    if (m_st.m_nAnzGrid >= 200)
        return 0;
    const int16_t n = ++m_st.m_nAnzGrid;
    m_st.m_aGridDef[size_t(n)] = std::make_shared<DatagridEin>();
    return n;
}

void GridEditor::release()
{
    m_st.m_aTolZeilen.clear();
    m_st.m_Valdex.reset();
}

void GridEditor::vollbild()
{
    m_st.m_bEditBoxVisible = false;
    m_st.m_bEditBoxOff = true;
}

int16_t GridEditor::askGridSpalteSym(int16_t col, int16_t grid, const QString& sym, int16_t mode)
{
    // -1 stays when no host answers: the grid has no such column.
    m_fields.m_iGridSpalteNr = -1;
    Args a{Variant(col), Variant(grid), Variant(sym), Variant(mode)};
    m_control.raise(events::GridSpalteSym, a);
    return m_fields.m_iGridSpalteNr;
}

}  // namespace zarp::mask
