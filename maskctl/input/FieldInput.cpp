// Field input, commands, data exchange, rights and locks of the mask control.
#include "maskctl/input/FieldInput.h"

#include "maskctl/grid/GridEditor.h"

#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Module1.h"
#include "platform/com/MemberRows.h"
#include "platform/text/TextFile.h"

#include <QCoreApplication>

namespace zarp::mask {

using com::Args;
using vb::Variant;
using vb::VarType;

namespace {
FieldInput& inputOf(com::ComObject& o) { return static_cast<Menue&>(o).input(); }
InputHostFields& inputFieldsOf(com::ComObject& o) { return static_cast<Menue&>(o).input().fields(); }
}  // namespace

com::RowList FieldInput::memberRows()
{
    const com::Rows<&inputOf> rows;
    const com::Rows<&inputFieldsOf> fields;
    using namespace com::rowNames;
    return {
        rows.property<&FieldInput::setChangeMode>("ChangeMode", 0x6803021d),
        fields.field<&InputHostFields::changecell>("changecell", 0x6803021e),
        fields.field<&InputHostFields::changecellMEMO>("changecellMEMO", 0x68030331),
        fields.field<&InputHostFields::winstart>("winstart", 0x68030220),
        fields.field<&InputHostFields::rechtevariable>("rechtevariable", 0x40030216),
        fields.field<&InputHostFields::sperrvariable>("sperrvariable", 0x40030217),
        fields.field<&InputHostFields::m_bReadOnly>("m_bReadOnly", 0x40030257),
        fields.field<&InputHostFields::m_bChange>("m_bChange", 0x40030274),
        fields.field<&InputHostFields::m_bIQS>("m_bIQS", 0x4003027b),
        fields.field<&InputHostFields::m_bRUF>("m_bRUF", 0x4003027c),
        fields.field<&InputHostFields::m_bOLE>("m_bOLE", 0x4003027d),
        fields.field<&InputHostFields::m_sBerichtstyp>("m_sBerichtstyp", 0x4003027f),
        fields.field<&InputHostFields::m_sF2pfad>("m_sF2pfad", 0x40030280),
        fields.field<&InputHostFields::m_bBerichtOpen>("m_bBerichtOpen", 0x4003028d),
        fields.field<&InputHostFields::m_blbnrAendern>("m_blbnrAendern", 0x4003028e),
        fields.field<&InputHostFields::m_bRUFAnlegen>("m_bRUFAnlegen", 0x40030291),
        fields.field<&InputHostFields::m_bRUFSave>("m_bRUFSave", 0x40030292),
        fields.field<&InputHostFields::m_bSourceUngueltig>("m_bSourceUngueltig", 0x40030296),
        fields.field<&InputHostFields::m_bRightsFlag>("m_bRightsFlag", 0x40030299),
        fields.field<&InputHostFields::m_bRightValue>("m_bRightValue", 0x4003029a),
        fields.field<&InputHostFields::m_bSaveBar>("m_bSaveBar", 0x4003029e),
        fields.field<&InputHostFields::m_bBlock>("m_bBlock", 0x4003029f),
        fields.field<&InputHostFields::m_bEditBoxFocus>("m_bEditBoxFocus", 0x400302a3),
        rows.property<&FieldInput::setControl_Enabled>("Control_Enabled", 0x6803022e),
        rows.property<&FieldInput::setSetOKNOK>("SetOKNOK", 0x68030234),
        rows.property<&FieldInput::setSetMerkMode>("SetMerkMode", 0x68030211),
        rows.property<&FieldInput::ScrollSymString>("ScrollSymString", 0x68030214, byRef("nnr")),
        rows.method<&FieldInput::SetFeldFocus>("SetFeldFocus", 0x60030288, byRef("sSym")),
        rows.method<&FieldInput::txtEingabe_KeyDown>("txtEingabe_KeyDown", 0x600302f9, byRef("Index"), byRef("KeyCode"), byRef("Shift")),
        rows.method<&FieldInput::txtEingabe_KeyPress>("txtEingabe_KeyPress", 0x600302e4, byRef("Index"), byRef("KeyAscii")),
        rows.property<&FieldInput::setDoNotFeldFocus>("DoNotFeldFocus", 0x68030206),
        rows.method<&FieldInput::AddData>("AddData", 0x600302ee, byVal("sStr"), optional(byRef("sSym"))),
        rows.method<&FieldInput::SetFeld>("SetFeld", 0x60030286, byRef("sSym"), byRef("sInhalt")),
        rows.method<&FieldInput::SetFeldNoFocus>("SetFeldNoFocus", 0x60030287, byRef("sSym"), byRef("sInhalt")),
        rows.property<&FieldInput::GetFeld>("GetFeld", 0x68030210, byRef("sSym")),
        rows.method<&FieldInput::MakeDataString>("MakeDataString", 0x6003027b),
        rows.property<&FieldInput::DataString>("DataString", 0x68030216),
        rows.property<&FieldInput::SymString>("SymString", 0x68030215),
        rows.method<&FieldInput::CheckPflicht>("CheckPflicht", 0x6003027e),
        rows.method<&FieldInput::SendeAlleDaten>("SendeAlleDaten", 0x60030282),
        rows.method<&FieldInput::ReadDataFromFile>("ReadDataFromFile", 0x60030283, byRef("sFile")),
        rows.method<&FieldInput::SaveDataToFile>("SaveDataToFile", 0x60030284, byRef("sFile")),
        rows.method<&FieldInput::SetF2Feld>("SetF2Feld", 0x6003030f),
        rows.method<&FieldInput::MerkSave>("MerkSave", 0x6003032e),
        rows.method<&FieldInput::Work>("Work", 0x600302f5),
        rows.method<&FieldInput::setReadOnlyRow>("setReadOnly", 0x60030334, byRef("strSym"), byRef("nMode")),
        rows.method<&FieldInput::Clear>("Clear", 0x600302bd),
        rows.method<&FieldInput::Clear_ev>("Clear_ev", 0x600302be, byRef("bEv")),
        rows.method<&FieldInput::Clear_new>("Clear_new", 0x600302bf),
        rows.method<&FieldInput::Clear_noev>("Clear_noev", 0x600302c0),
        rows.property<&FieldInput::setToolmode>("Toolmode", 0x68030219),
        rows.property<&FieldInput::setToolbar>("Toolbar", 0x68030218),
        rows.property<&FieldInput::setToolVisible>("ToolVisible", 0x6803020e, byRef("sTool"), byVal("value")),
        rows.property<&FieldInput::setToolEnable>("ToolEnable", 0x6803020d, byRef("sTool"), byVal("value")),
        rows.method<&FieldInput::Kommando>("Kommando", 0x6003030a, byRef("sKey")),
        rows.method<&FieldInput::DoToolNormal>("DoToolNormal", 0x60030308, byRef("bMode")),
        rows.property<&FieldInput::setZugriffMode>("ZugriffMode", 0x6803020b),
        rows.property<&FieldInput::setSaveGridNr>("SaveGridNr", 0x6803021a),
        rows.property<&FieldInput::setSetID>("SetID", 0x68030233),
        rows.property<&FieldInput::setSetMandant>("SetMandant", 0x68030232),
        rows.property<&FieldInput::setSetMandantNull>("SetMandantNull", 0x68030231),
        rows.method<&FieldInput::SetStartBatchFileRow>("SetStartBatchFile", 0x60030236, byRef("strFile")),
        rows.method<&FieldInput::CheckFieldRights>("CheckFieldRights", 0x60030238),
        rows.method<&FieldInput::GetKatFelder>("GetKatFelder", 0x60030239),
        rows.method<&FieldInput::CheckBlockFelder>("CheckBlockFelder", 0x6003023a, byRef("sSym")),
        rows.method<&FieldInput::CheckAutoFelder>("CheckAutoFelder", 0x6003023b, byRef("sSym"), byRef("strBereich")),
        rows.method<&FieldInput::SetSperre>("SetSperre", 0x6003023c, byRef("bMode")),
        rows.method<&FieldInput::SetSecurityToolBar>("SetSecurityToolBar", 0x6003023d, byRef("bEnabled"), byRef("iIndex")),
        rows.method<&FieldInput::CheckSecurityToolBar>("CheckSecurityToolBar", 0x6003023e, byRef("iIndex")),
        rows.method<&FieldInput::AddSecurityToolBar>("AddSecurityToolBar", 0x6003023f, byRef("sStr"), byRef("sKey")),
        rows.method<&FieldInput::TeilSperrung>("TeilSperrung", 0x600302d8, byRef("iIndex")),
        rows.property<&FieldInput::setSetToolbarSperr>("SetToolbarSperr", 0x6803022a),
        rows.property<&FieldInput::setGesperrt>("Gesperrt", 0x68030229),
    };
}

namespace {

/// The surface of the control itself: header fields and definitions from
/// the mask builder, grid definitions from the grid editor. Grid rows, the
/// cell editor and the page focus join here as their parts arrive; until
/// then a grid has no rows.
class ControlSurface final : public InputSurface {
public:
    explicit ControlSurface(Menue& control) : m_control(control) {}

    int16_t fieldCount() const override { return m_control.mask().state().m_nAnzFeld; }
    Feld* field(int16_t k) const override
    {
        const auto& all = m_control.mask().state().m_aFeld;
        return k >= 0 && size_t(k) < all.size() ? all[size_t(k)].get() : nullptr;
    }
    int16_t definitionCount() const override { return m_control.mask().state().m_nAnzPosi; }
    EinPosi* definition(int16_t d) const override
    {
        const auto& all = m_control.mask().state().m_aPosi;
        return d >= 0 && size_t(d) < all.size() ? all[size_t(d)].get() : nullptr;
    }
    int16_t currentPage() const override { return m_control.mask().state().m_nAktSeite; }

    int16_t gridCount() const override { return m_control.grid().state().m_nAnzGrid; }
    std::shared_ptr<DatagridEin> gridDefinition(int16_t grid) const override
    {
        const auto& all = m_control.grid().state().m_aGridDef;
        return grid >= 0 && size_t(grid) < all.size() ? all[size_t(grid)] : nullptr;
    }
    QString gridMaxRows(int16_t grid) const override
    {
        for (int16_t d = 0; d < definitionCount(); ++d)
            if (const EinPosi* p = definition(d); p && p->HxMode == HxModes::Grid && p->ObjIndex == grid)
                return p->MaxRows;
        return {};
    }
    // The grids are the grid editor's.
    platform::FlexGrid* flex(int16_t grid) const { return m_control.grid().grid(grid); }
    int32_t rows(int16_t grid) const override { return flex(grid) ? flex(grid)->rows() : 0; }
    int32_t cols(int16_t grid) const override { return flex(grid) ? flex(grid)->cols() : 0; }
    QString cellText(int16_t grid, int32_t row, int32_t col) const override
    {
        return flex(grid) ? flex(grid)->textMatrix(row, col) : QString();
    }
    std::optional<bool> cellShowsYes(int16_t grid, int32_t row, int32_t col) const override
    {
        // Picture 1 is the tick, 2 the empty box; anything else is unreadable.
        const int16_t pic = flex(grid) ? flex(grid)->cellPicture(row, col) : 0;
        if (pic == 1 || pic == 2)
            return pic == 1;
        return std::nullopt;
    }
    bool hasAppendRow(int16_t grid) const override { return m_control.grid().HasAppendRow(grid); }
    void clearGrid(int16_t grid) override { m_control.grid().ClearGrid(grid); }
    void addScroll(int16_t grid, const QString& row, const QString& sym) override
    {
        m_control.grid().AddScroll(grid, row, sym.isEmpty() ? std::nullopt : std::optional<QString>(sym));
    }
    void numberRows(int16_t grid) override
    {
        platform::FlexGrid* g = flex(grid);
        const bool shown = g && g->visible();
        if (g)
            g->setVisible(false);
        m_control.grid().MakeNummerGrid(true, grid);
        if (g)
            g->setVisible(shown);
    }
    void beginUpdate() override { m_control.grid().BeginUpdate(); }
    void endUpdate() override { m_control.grid().EndUpdate(); }
    void hideCellEditor() override { m_control.grid().hideEditor(); }
    int16_t currentGrid() const override { return m_control.grid().state().m_nAktGrid; }
    void setCurrentGrid(int16_t grid) override { m_control.grid().setCurrentGrid(grid); }
    int16_t lastRowGrid() const override { return m_control.grid().state().m_nAktGrid; }
    int32_t lastRow() const override { return m_control.grid().state().m_nAktRow; }
    bool autoVergleich() const override { return m_control.grid().state().m_bAutoVergleich; }
    void focusCurrentGrid() override
    {
        if (auto& focus = m_control.grid().hooks().setFocus)
            focus(GridFocus::Grid, currentGrid());
    }
    void setScrollCellFocus(int16_t grid, int32_t row, int32_t col) override
    {
        m_control.grid().SetScrollCellFocus(grid, int16_t(row), int16_t(col));
    }
    bool gridTakesFocus(int16_t grid) const override
    {
        // Only a grid shown on the current page; one on a later page leaves
        // the key to the page move.
        const MaskControl* g = m_control.mask().control(MaskArray::grdScroll, grid);
        return g && g->visible().value_or(false);
    }

    // The cell editor and the gauge server are the grid editor's.
    bool cellEditorMovingDown() const override { return m_control.grid().state().m_bDownKey; }
    int32_t editRow() const override { return m_control.grid().state().m_nEditRow; }
    int32_t editCol() const override { return m_control.grid().state().m_nEditCol; }
    void requestValdexValue() override { m_control.grid().RequestValdexValue(); }

    // Pages and focus are the mask builder's.
    void focusFirstField() override { m_control.mask().FocusFirstField(-1); }
    void selectFirstTab() override { m_control.mask().SelectPage(1); }
    void selectPage(int16_t page) override { m_control.mask().SelectPage(page); }
    QString pageCaption(int16_t page) const override
    {
        const auto& st = m_control.mask().state();
        if (!st.m_bHasPages || st.tabs.size() < 2 || page < 1 || size_t(page) > st.tabs.size())
            return {};
        // The full caption also when the tab shows only its first letters.
        QString caption = page <= st.m_aTabCaption.size() ? st.m_aTabCaption[page - 1] : st.tabs[size_t(page - 1)].caption;
        caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        caption.remove(u'&');
        caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        return caption.trimmed();
    }
    bool isFocusable(int16_t element) const override { return m_control.mask().IstFokusPosi(element); }
    void selectNextPage() override { m_control.mask().SelectNextPage(); }
    void selectPrevPage() override { m_control.mask().SelectPrevPage(); }
    void focusFirstFieldOfPage(int16_t from) override { m_control.mask().FocusFirstField(from); }
    void focusLastFieldOfPage(int16_t from) override { m_control.mask().FocusLastField(from); }
    void scrollFieldIntoView(int16_t k) override { m_control.mask().ScrollFieldIntoView(k); }
    void processEvents() override { QCoreApplication::processEvents(); }
    void showJaNeinBox(int16_t k, const QString& value) override
    {
        if (Feld* f = field(k))
            f->setInhalt(value);
    }
    std::optional<int> caret(int16_t k) const override
    {
        if (Feld* f = field(k))
            if (MaskControl* c = f->InpObj())
                if (const auto at = c->caretPosition())
                    return int(*at);
        return std::nullopt;
    }
    void insertAtCaret(int16_t k, const QString& text) override
    {
        if (Feld* f = field(k))
            if (MaskControl* c = f->InpObj())
                c->insertAtCaret(text);
    }
    void setCaret(int16_t k, int at) override
    {
        if (Feld* f = field(k))
            if (MaskControl* c = f->InpObj())
                c->setCaretPosition(at);
    }
    void setControlsEnabled(bool enabled) override
    {
        // Controls the arrangement marked as locked stay as they are.
        for (int16_t k = 1; k <= fieldCount(); ++k)
            if (Feld* f = field(k))
                if (MaskControl* c = f->InpObj(); c && c->tag().value_or(QString()) != QLatin1String("disable"))
                    c->setEnabled(enabled);
    }
    void setBoxEnabled(int16_t k, bool enabled) override
    {
        if (Feld* f = field(k))
            if (MaskControl* c = f->InpObj())
                c->setEnabled(enabled);
    }
    void setBoxBackColor(int16_t k, int32_t colour) override
    {
        if (Feld* f = field(k))
            if (MaskControl* c = f->InpObj())
                c->setBackColor(colour);
    }
    void focusBox(int16_t k) override
    {
        if (Feld* f = field(k))
            if (MaskControl* c = f->InpObj())
                c->setFocus();
    }
    void setBoxPicture(int16_t k, int16_t picture) override
    {
        // Pictures of the image list: with the modern look 6 and 7 are the
        // ticked box (7 with the focus), otherwise 5 and 6; the others show
        // an empty box.
        const bool ticked = maskLib().g_bModernDesign ? (picture == 6 || picture == 7) : (picture == 5 || picture == 6);
        if (Feld* f = field(k))
            if (MaskControl* box = f->InpObj())
                box->setPicture(ticked ? f->m_picObj : MaskPicture());
    }
    void refreshTexts() override { m_control.SetLanguage(g_nSprache()); }

private:
    Menue& m_control;
};

}  // namespace

FieldInput::FieldInput(Menue& control)
    : m_control(control), m_ownSurface(std::make_unique<ControlSurface>(control)), m_surface(m_ownSurface.get())
{
    initToolbar();
}

void FieldInput::setSurface(InputSurface* surface) { m_surface = surface ? surface : m_ownSurface.get(); }

void FieldInput::writePreviousEntries()
{
    // The file name comes from the report-type key: only plain names, and
    // only inside <m_sF2pfad>\tmp; without a folder nothing is written.
    const auto path = Module1::PreviousEntryFile(m_fields.m_sF2pfad, m_fields.m_sBerichtstyp);
    if (!path)
        return;
    QStringList lines{m_fields.m_sBerichtstyp};
    const common::csvSep& previous = m_st.m_aGridList[0];
    for (int i = 1; i <= previous.Count(); ++i)
        lines << previous.varis(int16_t(i));
    platform::TextFile::writeLines(*path, lines, platform::TextEncoding::Utf16Le);
}

void FieldInput::releaseValueLists()
{
    for (common::csvSep& list : m_st.m_aGridList)
        list = common::csvSep();
}

bool FieldInput::askCheckRight(const QString& field, const QString& right)
{
    // False stays when no host answers: no right.
    m_fields.m_bRightValue = false;
    Args a{Variant(field), Variant(right)};
    m_control.raise(events::CheckRight, a);
    return m_fields.m_bRightValue;
}

}  // namespace zarp::mask
