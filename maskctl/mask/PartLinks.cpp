// How the control's parts reach each other: field input works on the
// control's surface (mask builder and grid editor), the grid editor asks
// field input through its role.
#include "maskctl/mask/PartLinks.h"

#include "maskctl/grid/GridEditor.h"
#include "maskctl/input/FieldInput.h"
#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/Menue.h"

#include <QCoreApplication>

namespace zarp::mask {

namespace {

/// The surface of the control itself: header fields and definitions from
/// the mask builder, grid definitions from the grid editor. Grid rows, the
/// cell editor and the page focus join here as their parts arrive; until
/// then a grid has no rows.
class ControlSurface final : public InputSurface {
public:
    // Keeps no copy of what it reports: the methods ask the mask builder and the grid editor at
    // the time of the call, so a rebuilt mask or a changed current row shows at once.
    explicit ControlSurface(Menue& control) : m_control(control) {}

    int16_t fieldCount() const override { return m_control.mask().state().m_nAnzFeld; }
    Feld* field(int16_t k) const override
    {
        // The result is null for an index outside the array and also for an empty slot. The box
        // methods below rely on this and test the pointer instead of checking k themselves.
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
        // Hands out a shared pointer, unlike field() and definition(), so a caller can hold on to
        // the definition even if the editor's array lets go of it.
        const auto& all = m_control.grid().state().m_aGridDef;
        return grid >= 0 && size_t(grid) < all.size() ? all[size_t(grid)] : nullptr;
    }
    QString gridMaxRows(int16_t grid) const override
    {
        // A grid's number is not the index of its definition, so the definitions are searched. If
        // definition 4 is of mode Grid with ObjIndex 1, gridMaxRows(1) returns the MaxRows of
        // definition 4. The first match wins; without one the text is empty.
        for (int16_t d = 0; d < definitionCount(); ++d)
            if (const EinPosi* p = definition(d); p && p->HxMode == HxModes::Grid && p->ObjIndex == grid)
                return p->MaxRows;
        return {};
    }
    // The grids are the grid editor's.
    platform::FlexGrid* flex(int16_t grid) const { return m_control.grid().grid(grid); }
    // A grid that does not exist reads as 0 rows, 0 columns and empty texts, so loops over its
    // cells simply do not run.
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
        // A missing grid gives picture 0 and so ends in "nothing" too. Callers must keep that
        // apart from false, which means a box that is there and empty.
        if (pic == 1 || pic == 2)
            return pic == 1;
        return std::nullopt;
    }
    bool hasAppendRow(int16_t grid) const override { return m_control.grid().HasAppendRow(grid); }
    void clearGrid(int16_t grid) override { m_control.grid().ClearGrid(grid); }
    void addScroll(int16_t grid, const QString& row, const QString& sym) override
    {
        // Here the empty symbol stands for "no symbol", which the grid editor expects as an empty
        // optional and not as an empty text.
        m_control.grid().AddScroll(grid, row, sym.isEmpty() ? std::nullopt : std::optional<QString>(sym));
    }
    void numberRows(int16_t grid) override
    {
        platform::FlexGrid* g = flex(grid);
        // The grid is hidden while its rows are numbered, and the earlier state is remembered so
        // that a grid that was already hidden does not appear afterwards.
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
    // Gives the same value as currentGrid(): the row returned by lastRow() is kept for the current
    // grid, so the two belong together.
    int16_t lastRowGrid() const override { return m_control.grid().state().m_nAktGrid; }
    int32_t lastRow() const override { return m_control.grid().state().m_nAktRow; }
    bool autoVergleich() const override { return m_control.grid().state().m_bAutoVergleich; }
    void focusCurrentGrid() override
    {
        // The hook is optional; as long as none is set, the request for the focus has no effect.
        if (auto& focus = m_control.grid().hooks().setFocus)
            focus(GridFocus::Grid, currentGrid());
    }
    void setScrollCellFocus(int16_t grid, int32_t row, int32_t col) override
    {
        // The grid editor takes 16-bit positions, so row and col must not exceed 32767.
        m_control.grid().SetScrollCellFocus(grid, int16_t(row), int16_t(col));
    }
    bool gridTakesFocus(int16_t grid) const override
    {
        // Only a grid shown on the current page; one on a later page leaves
        // the key to the page move.
        const MaskControl* g = m_control.mask().control(MaskArray::grdScroll, grid);
        // A control that is missing, or whose visibility is not known, counts as not shown, and
        // the grid does not take the focus.
        return g && g->visible().value_or(false);
    }

    // The cell editor and the gauge server are the grid editor's.
    bool cellEditorMovingDown() const override { return m_control.grid().state().m_bDownKey; }
    int32_t editRow() const override { return m_control.grid().state().m_nEditRow; }
    int32_t editCol() const override { return m_control.grid().state().m_nEditCol; }
    void requestValdexValue() override { m_control.grid().RequestValdexValue(); }
    bool messWertErfassung() const override { return m_control.grid().fields().m_bMessWertErfassung; }

    // Pages and focus are the mask builder's.
    void focusFirstField() override { m_control.mask().FocusFirstField(-1); }
    void selectFirstTab() override { m_control.mask().SelectPage(1); }
    void selectPage(int16_t page) override { m_control.mask().SelectPage(page); }
    QString pageCaption(int16_t page) const override
    {
        const auto& st = m_control.mask().state();
        // Pages count from 1, so page 1 is tabs[0]. A mask with fewer than two tabs has no
        // captions to report, and the test against tabs.size() also protects the access to tabs
        // below.
        if (!st.m_bHasPages || st.tabs.size() < 2 || page < 1 || size_t(page) > st.tabs.size())
            return {};
        // The full caption also when the tab shows only its first letters.
        QString caption = page <= st.m_aTabCaption.size() ? st.m_aTabCaption[page - 1] : st.tabs[size_t(page - 1)].caption;
        // A doubled "&" stands for a real one, a single "&" only marks the access key. The doubled
        // ones are parked as \x01 first, since the removal would otherwise take them too: "Ma&sse
        // && Lage" becomes "Masse & Lage".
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
    // Pending events are handled before this returns, so their handlers may change fields, page or
    // focus. A caller should read such values again afterwards.
    void processEvents() override { QCoreApplication::processEvents(); }
    void showJaNeinBox(int16_t k, const QString& value) override
    {
        if (Feld* f = field(k))
            f->setInhalt(value);
    }
    // Field, input control and caret position may each be absent, and any gap gives "nothing", so
    // that 0 remains a real position before the first character.
    std::optional<int> caret(int16_t k) const override
    {
        if (Feld* f = field(k))
            if (MaskControl* c = f->InpObj())
                if (const auto at = c->caretPosition())
                    return int(*at);
        return std::nullopt;
    }
    // Like the other box methods, this passes silently over a field that does not exist or has no
    // input control.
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
    // Fields count from 1 here, so with a fieldCount() of 3 the loop visits 1, 2 and 3. A control
    // without a tag reads as "" and is switched; one tagged "disable" is left alone in both
    // directions, so releasing the mask does not unlock it.
    void setControlsEnabled(bool enabled) override
    {
        // Controls the arrangement marked as locked stay as they are.
        for (int16_t k = 1; k <= fieldCount(); ++k)
            if (Feld* f = field(k))
                if (MaskControl* c = f->InpObj(); c && c->tag().value_or(QString()) != QLatin1String("disable"))
                    c->setEnabled(enabled);
    }
    // Does not look at the tag, unlike setControlsEnabled, so it also switches a control marked
    // "disable".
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
        // The number only decides between ticked and empty. The image itself is the field's own
        // m_picObj, so with the modern look 6 and 7 show the same tick, while 5 clears the box.
        if (Feld* f = field(k))
            if (MaskControl* box = f->InpObj())
                box->setPicture(ticked ? f->m_picObj : MaskPicture());
    }
    void refreshTexts() override { m_control.SetLanguage(g_nSprache()); }

private:
    Menue& m_control;
};

}  // namespace

// The caller owns the surface, but the surface holds only a reference to control, which must
// therefore outlive it.
std::unique_ptr<InputSurface> makeControlSurface(Menue& control) { return std::make_unique<ControlSurface>(control); }

// From here on the calls run the other way: the grid editor's questions are passed to field input
// and answered from its present state, with nothing stored in between.
bool GridFieldInput::noFeld() const { return m_input.state().m_bNoFeld; }
bool GridFieldInput::okNok() const { return m_input.state().m_bOKNOK; }
QString GridFieldInput::msgTitel() const { return m_input.state().m_sMsgTitel; }
// n must be a valid index of m_aGridList; unlike the lookups of the surface above, this one has no
// range test.
QString GridFieldInput::gridListItem(int16_t n, int16_t p) const { return m_input.state().m_aGridList[size_t(n)].varis(p); }
QString GridFieldInput::berichtstyp() const { return m_input.fields().m_sBerichtstyp; }
bool GridFieldInput::winstart() const { return m_input.fields().winstart; }
bool GridFieldInput::editBoxFocus() const { return m_input.fields().m_bEditBoxFocus; }
void GridFieldInput::setChangeMode(bool value) { m_input.setChangeMode(value); }
// sInhalt is handed on by reference, so a change made by field input reaches the grid editor's own
// text.
void GridFieldInput::SetFeld(const QString& sSym, QString& sInhalt) { m_input.SetFeld(sSym, sInhalt); }
QString GridFieldInput::GetScrollRowString(int16_t nGrid, int32_t nRow) { return m_input.GetScrollRowString(nGrid, nRow); }
IMaskDialogs* GridFieldInput::dialogs() const { return m_input.dialogs(); }
std::optional<QString> GridFieldInput::askSonderzeichen(const QString& text, int16_t maxLength)
{
    return m_input.askSonderzeichen(text, maxLength);
}

}  // namespace zarp::mask
