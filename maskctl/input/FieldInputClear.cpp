// Clearing the mask and the plain properties that only store a value.
#include "maskctl/input/FieldInput.h"

#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Module1.h"
#include "maskctl/mask/Step.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"

#include <exception>

namespace zarp::mask {

using com::Args;
using vb::Variant;

namespace {
// Writes one progress mark to the start log. Clear_ev sets the marks between its steps, so after a
// failure the last one shows how far it came.
void trace(const char* text) { Module1::WriteStartLog(Variant(QString::fromLatin1(text))); }
}  // namespace

// Resets flags, locks, SECURITY entries, field contents and grids, in this order. bEv = false
// leaves out both processEvents() calls. Steps finished before a failure are not undone: if
// clearing a grid fails, the fields are already empty and commands 300 and 3 are not raised.
void FieldInput::Clear_ev(bool bEv)
{
    // The first failure ends the clearing with its description.
    try {
        trace("clear");
        if (m_st.m_bBerichtModus)
            m_control.raise(events::OLEClear);
        trace("c01");
        m_surface->focusFirstField();
        trace("c02");
        if (bEv)
            m_surface->processEvents();
        m_fields.m_bChange = false;
        trace("c03");
        // With m_bRightsFlag on, DoSave refuses to save while this is false, so it has to be set
        // again after a clearing.
        m_fields.m_bSaveBar = false;
        m_st.m_bSperre = false;
        trace("c04");
        // Takes the lock off the input definitions; dateFieldWritable refuses a field as long as
        // Block is set.
        for (int16_t d = 0; d < m_surface->definitionCount(); ++d)
            if (EinPosi* p = m_surface->definition(d); p && IstEingabeFeld(p->HxMode))
                p->Block = false;
        if (ToolButton* security = m_control.mask().texts().button(QStringLiteral("SECURITY")))
            for (ToolEntry& e : security->entries) {
                e.enabled = false;
                // The mark is cut only at the start of the text: "!=!Name" becomes "Name".
                if (e.text.startsWith(QLatin1String("!=!")))
                    e.text.remove(0, 3);
            }
        trace("c2");
        m_fields.m_bBerichtOpen = false;
        m_fields.m_blbnrAendern = false;
        m_surface->hideCellEditor();
        trace("c3");
        for (int16_t k = 1; k <= m_surface->fieldCount(); ++k)
            if (Feld* f = m_surface->field(k))
                f->setInhalt(QString());
        trace("c4");
        for (int16_t n = 1; n <= m_surface->gridCount(); ++n)
            m_surface->clearGrid(n);
        trace("c5");
        raiseVarCommand(300);
        raiseVarCommand(3);
        trace("c6");
        m_surface->selectFirstTab();
        if (bEv)
            m_surface->processEvents();
    } catch (const vb::VbError& e) {
        m_control.prompter().message(e.description(), {});
    } catch (const std::exception& e) {
        m_control.prompter().message(QString::fromUtf8(e.what()), {});
    }
}

namespace {
/// The values and grids as Clear_new and Clear_noev empty them, inside the busy bracket.
void emptyValuesAndGrids(InputSurface& surface)
{
    // The editor closes first, so it is not left open over a cell that is about to be emptied.
    step([&] { surface.hideCellEditor(); });
    for (int16_t k = 1; k <= surface.fieldCount(); ++k)
        step([&] {
            if (Feld* f = surface.field(k))
                f->setInhalt(QString());
        });
    for (int16_t n = 1; n <= surface.gridCount(); ++n)
        step([&] { surface.clearGrid(n); });
}
}  // namespace

// Empties fields and grids but leaves locks, SECURITY entries and the report flags as they are.
// Unlike Clear_ev it marks the mask as changed, so QUIT can ask about saving.
void FieldInput::Clear_new()
{
    step([&] { m_surface->beginUpdate(); });
    m_fields.m_bChange = true;
    emptyValuesAndGrids(*m_surface);
    step([&] { m_surface->processEvents(); });
    // This command goes out after the values are gone but before endUpdate().
    step([&] { raiseVarCommand(3); });
    step([&] { m_surface->endUpdate(); });
    step([&] { m_surface->focusFirstField(); });
    step([&] { m_surface->processEvents(); });
}

// Empties the same things as Clear_new, but without processEvents() and without command 3.
void FieldInput::Clear_noev()
{
    step([&] { m_surface->beginUpdate(); });
    m_fields.m_bChange = true;
    emptyValuesAndGrids(*m_surface);
    step([&] { m_surface->endUpdate(); });
    step([&] { m_surface->focusFirstField(); });
}

// Empties the fields and then the grids whose Seite is the current page; those of other pages keep
// their content.
void FieldInput::DoTeilKill()
{
    m_fields.m_bChange = true;
    const int16_t page = m_surface->currentPage();
    for (int16_t k = 1; k <= m_surface->fieldCount(); ++k) {
        Feld* f = m_surface->field(k);
        if (!f || f->Seite != page)
            continue;
        // The field is emptied before raiseSetFeld() reports it, so the stored value and the
        // reported one agree.
        f->setInhalt(QString());
        raiseSetFeld(QString(), f->sym);
    }
    for (int16_t d = 0; d < m_surface->definitionCount(); ++d) {
        const EinPosi* p = m_surface->definition(d);
        if (!p || p->Seite != page || p->HxMode != HxModes::Grid)
            continue;
        // For a Grid definition, ObjIndex is the grid number that clearGrid() takes, and the event
        // carries the same number.
        m_surface->clearGrid(p->ObjIndex);
        Args a{Variant(p->ObjIndex)};
        m_control.raise(events::ClearTeilbericht, a);
    }
    m_surface->hideCellEditor();
}

// Stored for the whole library, not for this control alone; runBatch passes it on as the fourth
// argument.
void FieldInput::setSetMandant(const QString& value) { maskLib().g_sMandant = value; }
void FieldInput::setSetMandantNull(const QString& value) { maskLib().g_sMandantNull = value; }

void FieldInput::setSaveGridNr(int16_t value)
{
    // Outside report mode the MERKSAV command compares the current grid with this number and
    // raises nothing for another grid.
    m_st.m_nSaveGridNr = value;
    m_st.m_bMerkSaveVisible = true;
    // The thirteenth button, MERKSAV, shows from now on.
    if (ToolButton* b = toolButton(13)) {
        b->visible = true;
        toolbarChanged();
    }
}

}  // namespace zarp::mask
