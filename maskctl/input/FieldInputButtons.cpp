// Buttons beside the header fields (catalog, today, calendar, command) and
// the yes/no boxes.
#include "maskctl/input/FieldInput.h"
#include "maskctl/input/InputConstants.h"

#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Step.h"
#include "maskctl/mask/dialogs/IMaskDialogs.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"

#include <QDate>

namespace zarp::mask {

using com::Args;
using platform::Prompter;
using platform::ResourceModule::ResText;
using vb::Variant;

namespace {
}  // namespace

// Finds the field that owns button k and raises the catalog event that fits the field's typ. A typ
// without a case raises nothing, yet the focus still returns to the field at the end.
void FieldInput::btnKata_Click(int16_t k)
{
    // The stand-alone desktop program has no catalogs.
    if (m_fields.winstart)
        return;
    // Fields count from 1, so n = 0 stands for "not found yet". The loop ends at the first match,
    // because !n then turns false.
    int16_t n = 0;
    for (int16_t i = 1; i <= m_surface->fieldCount() && !n; ++i)
        if (const Feld* f = m_surface->field(i); f && f->btnIndex == k && (f->EingabeKlasse == EinModes::Katalog || f->EingabeKlasse == EinModes::MemoKatalog))
            n = i;
    Feld* f = m_surface->field(n);
    if (!f)
        return;
    // The definition's symbol goes before the field's own. Without a definition the catalog name
    // goes out empty.
    const EinPosi* p = m_surface->definition(f->element);
    const QString katname = p ? p->katname : QString();
    const QString sym = p ? p->sym : f->sym;
    switch (f->typ) {
    case HxModes::KatalogAufruf: {
        Args a{Variant(katname), Variant(sym), Variant(f->inhalt())};
        m_control.raise(events::KataAufruf, a);
        break;
    }
    case 91:
    case 107: {
        Args a{Variant(katname), Variant(sym), Variant(f->inhalt())};
        m_control.raise(events::KataFest, a);
        break;
    }
    case HxModes::Katalog: {
        Args a{Variant(katname), Variant(sym), Variant(f->inhalt()), Variant(int16_t(43))};
        m_control.raise(events::KataAdd, a);
        break;
    }
    case HxModes::MemoKatalog: {
        Args a{Variant(katname), Variant(sym), Variant(f->inhalt())};
        m_control.raise(events::KataAufrufMemo, a);
        break;
    }
    case 125: {
        // The text in the box goes into the field before MakeDataString() runs, so the field
        // already holds it when the data string is built.
        f->setInhalt(boxText(n));
        Args a{Variant(katname), Variant(sym), Variant(MakeDataString())};
        m_control.raise(events::KataDB, a);
        break;
    }
    case 126: {
        f->setInhalt(boxText(n));
        // The symbol argument has two parts joined by '^': this field's symbol, then the result of
        // MakeSymString().
        Args a{Variant(katname), Variant(sym + u'^' + MakeSymString()), Variant(MakeDataString())};
        m_control.raise(events::KataDBTeileSuch, a);
        break;
    }
    default:
        break;
    }
    m_surface->processEvents();
    SetFeldFocusIntern(n);
}

void FieldInput::btnComm_Click(int16_t k)
{
    // Definitions count from 0, unlike fields and grids, which count from 1. The first Button
    // definition with ObjIndex k raises the event and ends the search; without one nothing is
    // raised.
    for (int16_t d = 0; d < m_surface->definitionCount(); ++d) {
        const EinPosi* p = m_surface->definition(d);
        if (!p || p->HxMode != HxModes::Button || p->ObjIndex != k)
            continue;
        const int16_t grid = m_surface->currentGrid();
        const QString row = grid > 0 ? GetScrollRowString(grid, m_surface->editRow()) : QString();
        Args a{Variant(p->katname), Variant(MakeDataString()), Variant(grid), Variant(row)};
        m_control.raise(events::CommClick, a);
        return;
    }
}

void FieldInput::btnTagesdatum_Click(int16_t k)
{
    // The date buttons test what the field itself would allow, in every
    // mode: a read-only or locked report, a field without the write right
    // or in a locked area keeps its date.
    if (m_st.m_bGesperrt || m_fields.m_bReadOnly)
        return;
    const int16_t i = dateFieldOfButton(k);
    if (i == 0 || !dateFieldWritable(i))
        return;
    // The year has two digits: 5 March 2024 is entered as "05.03.24".
    SetEingabeText(i, QDate::currentDate().toString(QStringLiteral("dd.MM.yy")));
    m_surface->focusField(i);
}

// Returns 0 when no date field has button k. btnTagesdatum_Click then stops, while
// btnKalender_Click takes 0 as the sign to look at the current grid cell.
int16_t FieldInput::dateFieldOfButton(int16_t k) const
{
    for (int16_t i = 1; i <= m_surface->fieldCount(); ++i)
        if (const Feld* f = m_surface->field(i); f && f->btnIndex == k && f->typ == HxModes::Datum)
            return i;
    return 0;
}

// The rights question comes last, so a read-only or blocked field is refused without asking. A
// field without a definition skips the first test and depends on the right alone; with
// m_bRightsFlag off it counts as writable.
bool FieldInput::dateFieldWritable(int16_t nField)
{
    const Feld* f = m_surface->field(nField);
    if (!f)
        return false;
    const EinPosi* p = m_surface->definition(f->element);
    if (p && (p->ReadOnly || p->Block))
        return false;
    if (m_fields.m_bRightsFlag && !askCheckRight(f->sym, QStringLiteral("write")))
        return false;
    return true;
}

void FieldInput::btnKalender_Click(int16_t k)
{
    if (m_st.m_bGesperrt || m_fields.m_bReadOnly || !m_dialogs)
        return;
    // A button that belongs to a date field is finished in this block, even when the field may not
    // be written. The grid part below is for buttons without such a field.
    if (const int16_t i = dateFieldOfButton(k)) {
        if (!dateFieldWritable(i))
            return;
        try {
            const QString datum = m_dialogs->showKalender(boxText(i), m_surface->fieldScreenPos(i));
            if (!datum.isEmpty())
                SetEingabeText(i, datum);
        } catch (...) {
            m_control.prompter().message(maskText(m_control.mask().state().m_sTxtDatumFormat, 1169), m_st.m_sMsgTitel);
        }
        return;
    }
    // A calendar button of a grid column: the current cell.
    const int16_t grid = m_surface->currentGrid();
    const auto def = m_surface->gridDefinition(grid);
    if (!def)
        return;
    // The grid's column number is one ahead of the index Posi() takes: current column 3 gives
    // Posi(2).
    const auto col = def->Posi(int16_t(m_surface->currentCol(grid) - 1));
    if (!col || col->EinMode != HxModes::Datum)
        return;
    // Row and column are read before the dialog opens, so the chosen date goes into the cell whose
    // text was shown, even if the edit position moves meanwhile.
    const int32_t row = m_surface->editRow();
    const int32_t c = m_surface->editCol();
    const QString datum = m_dialogs->showKalender(m_surface->cellText(grid, row, c), std::nullopt);
    if (!datum.isEmpty())
        m_surface->setCellText(grid, row, c, datum);
}

// Shows the value, picks the picture by value, focus and design, and returns its number. Only the
// exact text "ja" counts as yes; "nein" and an empty value share the other pictures. In the modern
// design "ja" gives 7 with focus and 6 without; in the other design it gives 6 and 5.
int16_t FieldInput::ShowJaNeinBox(int16_t nField, const QString& sValue, bool bFocus)
{
    const bool yes = sValue == QLatin1String("ja");
    int16_t picture = 0;
    if (maskLib().g_bModernDesign)
        picture = yes ? (bFocus ? 7 : 6) : (bFocus ? 5 : 8);
    else
        picture = yes ? (bFocus ? 6 : 5) : 0;
    step([&] { m_surface->showJaNeinBox(nField, sValue); });
    step([&] { m_surface->setBoxPicture(nField, picture); });
    if (m_fields.winstart && m_st.m_bGesperrt)
        step([&] { m_surface->setBoxEnabled(nField, false); });
    // The event carries the field's stored content, not sValue, so a caller with a new value must
    // store it first, as toggleJaNein does. Focus changes can raise it too, since both focus
    // handlers come through here.
    if (rightsWithLockAreas())
        if (const Feld* f = m_surface->field(nField)) {
            Args a{Variant(f->inhalt()), Variant(f->sym), Variant(int16_t(0))};
            m_control.raise(events::CheckFeld, a);
        }
    return picture;
}

void FieldInput::toggleJaNein(int16_t n, bool fromDoubleClick)
{
    Feld* f = m_surface->field(n);
    if (!f)
        return;
    if (fromDoubleClick) {
        step([&] { m_surface->hideCellEditor(); });
        // The flag stays set through the ChangeFeld event and the redraw, and is taken back at the
        // end.
        m_st.m_bJaNeinDblClick = true;
    }
    // Whatever is not "ja" turns into "ja", so an empty box becomes "ja" at its first toggle.
    const QString now = f->inhalt() == QLatin1String("ja") ? QStringLiteral("nein") : QStringLiteral("ja");
    f->setInhalt(now);
    Args a{Variant(now), Variant(f->sym)};
    m_control.raise(events::ChangeFeld, a);
    ShowJaNeinBox(n, now, true);
    m_fields.m_bChange = true;
    if (fromDoubleClick)
        m_st.m_bJaNeinDblClick = false;
}

void FieldInput::picBox_Click(int16_t n)
{
    // In the other design a single click leaves the value alone and a double click is needed.
    if (maskLib().g_bModernDesign)
        toggleJaNein(n, true);
}

void FieldInput::picBox_DblClick(int16_t n) { toggleJaNein(n, true); }

void FieldInput::picBox_GotFocus(int16_t n)
{
    step([&] { m_surface->scrollFieldIntoView(n); });
    step([&] { m_surface->setBoxBackColor(n, inputconst::kFocusBlue); });
    const Feld* f = m_surface->field(n);
    ShowJaNeinBox(n, f ? f->inhalt() : QString(), true);
    Args a{Variant(m_surface->currentPage()), Variant(int16_t(0)), Variant(n), Variant(int16_t(0))};
    m_control.raise(events::CellClick, a);
    // The FELD command reads this number to send its key to the box. The value -1, set when the
    // focus leaves, sends the key to the input field instead.
    m_st.m_nAktPicBox = n;
}

void FieldInput::picBox_LostFocus(int16_t n)
{
    const Feld* f = m_surface->field(n);
    step([&] { m_surface->setBoxBackColor(n, f ? f->BackColor : 0xFFFFFF); });
    ShowJaNeinBox(n, f ? f->inhalt() : QString(), false);
    m_st.m_nAktPicBox = -1;
}

void FieldInput::picBox_MouseDown(int16_t, int16_t, int16_t Shift, float X, float Y) { noteDragStart(Shift, X, Y); }

void FieldInput::picBox_KeyDown(int16_t n, int16_t& KeyCode, int16_t Shift)
{
    if (KeyCode == 32) {
        toggleJaNein(n, false);
        return;
    }
    if (quitOrShortcutKey(KeyCode, Shift, false, [&] { m_surface->focusBox(n); }))
        return;
    // The FELD command sends this code as well. The field becomes empty rather than "nein", though
    // ShowJaNeinBox picks the same picture for both.
    if (KeyCode == 114) {
        Feld* f = m_surface->field(n);
        if (!f)
            return;
        f->setInhalt(QString());
        Args a{Variant(QString()), Variant(f->sym)};
        m_control.raise(events::ChangeFeld, a);
        ShowJaNeinBox(n, QString(), true);
        m_fields.m_bChange = true;
        return;
    }
    // The flag covers just the navigation and must be taken back afterwards, or it would stay set
    // once the key is handled.
    setDoNotFeldFocus(true);
    FeldKeyNavigation(n, KeyCode, Shift);
    setDoNotFeldFocus(false);
}

}  // namespace zarp::mask
