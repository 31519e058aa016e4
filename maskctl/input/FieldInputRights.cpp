// Field rights, lock areas of the SECURITY button, the locked state of the
// report and switching the whole control on or off.
#include "maskctl/input/FieldInput.h"
#include "maskctl/input/InputConstants.h"

#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Step.h"
#include "platform/vb/VbError.h"

namespace zarp::mask {

using com::Args;
using vb::Variant;

namespace {
// This mark before an entry's caption shows a locked area. It is taken off again with remove(0,
// 3), so a mark of another length needs those calls changed too.
const QString kLockMark = QStringLiteral("!=!");

// A memo with a catalog counts only among the header fields; in a grid column the same kind is
// left out.
bool isCatalogKind(int16_t kind, bool header)
{
    switch (kind) {
    case HxModes::Katalog:
    case HxModes::KatalogAufruf:
    case 91:
    case 107:
    case 125:
    case 126:
        return true;
    case HxModes::MemoKatalog:
        return header;
    default:
        return false;
    }
}

bool isInputOrGrid(int16_t kind) { return IstEingabeFeld(kind) || kind == HxModes::Grid; }
}  // namespace

void FieldInput::setReadOnly(const QString& strSym, bool nMode)
{
    // Only the first definition with this symbol is changed, and an unknown symbol changes
    // nothing.
    for (int16_t d = 0; d < m_surface->definitionCount(); ++d)
        if (EinPosi* p = m_surface->definition(d); p && p->sym == strSym) {
            p->ReadOnly = nMode;
            return;
        }
}

void FieldInput::CheckFieldRights()
{
    // One input field that is not blocked and that the user may write is enough for saving, so the
    // search stops there. A mask without input fields ends in tool mode 5 just like one where
    // every field is closed.
    m_fields.m_bSaveBar = false;
    for (int16_t d = 0; d < m_surface->definitionCount(); ++d) {
        const EinPosi* p = m_surface->definition(d);
        if (!p || !IstEingabeFeld(p->HxMode))
            continue;
        const bool right = askCheckRight(p->sym, QStringLiteral("write"));
        if (!p->Block && right) {
            m_fields.m_bSaveBar = true;
            break;
        }
    }
    if (!m_fields.m_bSaveBar)
        setToolmode(5);
}

QString FieldInput::GetKatFelder()
{
    // A header field gives symbol:catalog:kind:content^, for example "A:K:91:x^". A grid cell adds
    // grid, row and column, so "x" in the first column of row 3 of grid 2 gives "A:K:91:x:2:3:1^".
    // Rows start at 1 because row 0 holds no data, and the trailing entry row is included.
    QString s;
    for (int16_t d = 0; d < m_surface->definitionCount(); ++d) {
        const EinPosi* p = m_surface->definition(d);
        if (!p || p->HxMode == HxModes::Grid || !isCatalogKind(p->HxMode, true))
            continue;
        const Feld* f = m_surface->field(p->Feld);
        s += p->sym + u':' + p->katname + u':' + QString::number(p->HxMode) + u':' + (f ? f->inhalt() : QString()) + u'^';
    }
    for (int16_t g = 1; g <= m_surface->gridCount(); ++g) {
        const auto def = m_surface->gridDefinition(g);
        if (!def)
            continue;
        for (int32_t r = 1; r < m_surface->rows(g); ++r)
            for (int16_t k = 0; k < def->AnzEin(); ++k) {
                const auto c = def->Posi(k);
                if (!c || !isCatalogKind(c->HxMode, false))
                    continue;
                s += c->sym + u':' + c->katname + u':' + QString::number(c->HxMode) + u':' + m_surface->cellText(g, r, k + 1) + u':' +
                     QString::number(g) + u':' + QString::number(r) + u':' + QString::number(k + 1) + u'^';
            }
    }
    return s;
}

bool FieldInput::CheckBlockFelder(const QString& sSym)
{
    // The argument is either a field's symbol or the running number of a grid, so "2" asks for the
    // second grid in the definitions. A field whose symbol is that same number wins if it comes
    // before the grid. If nothing matches, the answer is not blocked.
    bool numeric = false;
    const int wanted = sSym.trimmed().toInt(&numeric);
    int grids = 0;
    for (int16_t d = 0; d < m_surface->definitionCount(); ++d) {
        const EinPosi* p = m_surface->definition(d);
        if (!p)
            continue;
        if (IstEingabeFeld(p->HxMode) && p->sym == sSym)
            return p->Block;
        // The counter must stay last in the condition, so that it moves on for grids only.
        if (p->HxMode == HxModes::Grid && numeric && ++grids == wanted)
            return p->Block;
    }
    return false;
}

bool FieldInput::CheckAutoFelder(const QString& sSym, const QString& strBereich)
{
    for (int16_t d = 0; d < m_surface->definitionCount(); ++d)
        if (const EinPosi* p = m_surface->definition(d); p && IstEingabeFeld(p->HxMode) && p->sym == sSym && p->BlockBereich == strBereich)
            return true;
    return false;
}

void FieldInput::SetSecurityToolBar(bool bEnabled, int16_t iIndex)
{
    // Indexes count from 1. One below that is an error, while one beyond the last entry is
    // ignored; CheckSecurityToolBar raises the error for both.
    if (iIndex < 1)
        throw vb::VbError(9, QStringLiteral("Subscript out of range"));
    ToolButton* sec = toolButton(inputconst::kSecurityButton);
    if (!sec || size_t(iIndex) > sec->entries.size())
        return;
    sec->entries[size_t(iIndex - 1)].enabled = bEnabled;
    toolbarChanged();
}

bool FieldInput::CheckSecurityToolBar(int16_t iIndex)
{
    ToolButton* sec = toolButton(inputconst::kSecurityButton);
    if (!sec || iIndex < 1 || size_t(iIndex) > sec->entries.size())
        throw vb::VbError(9, QStringLiteral("Subscript out of range"));
    ToolEntry& e = sec->entries[size_t(iIndex - 1)];
    const bool result = e.enabled;
    // Asking also has an effect: an entry that is switched off loses its lock mark here.
    if (!result && e.text.startsWith(kLockMark)) {
        e.text.remove(0, 3);
        toolbarChanged();
    }
    return result;
}

void FieldInput::AddSecurityToolBar(const QString& sStr, const QString& sKey)
{
    ToolButton* sec = toolButton(inputconst::kSecurityButton);
    if (!sec)
        return;
    bool ok = false;
    const int n = sKey.trimmed().toInt(&ok);
    // Areas must be added in order, which keeps area n at position n - 1 for the methods that take
    // an index. With two entries, key "2" is ignored, "3" is added and "4" raises the error.
    if (ok && n >= 1 && size_t(n) <= sec->entries.size())
        return;  // each area once
    if (!ok || n < 1 || size_t(n) > sec->entries.size() + 1)
        throw vb::VbError(35600, QStringLiteral("Index out of bounds"));
    sec->style = ToolStyle::DropDown;
    // The prefix is six characters long, and Toolbar2_ButtonMenuClick and TeilSperrung get the
    // area back with mid(6): "BLOCK_3" gives "3". The drop-down style set above is also what
    // rightsWithLockAreas looks for.
    sec->entries.push_back({QStringLiteral("BLOCK_") + QString::number(n), sStr, QString(), false, true});
    toolbarChanged();
}

void FieldInput::Toolbar2_ButtonMenuClick(int16_t nButton, int16_t nEntry)
{
    ToolButton* b = toolButton(nButton);
    if (!b || nEntry < 1 || size_t(nEntry) > b->entries.size())
        return;
    ToolEntry& e = b->entries[size_t(nEntry - 1)];
    if (!e.visible || !e.enabled)
        return;
    // Entries without the area prefix are ordinary commands, so one button can hold both kinds.
    if (!e.key.contains(QLatin1String("BLOCK_"))) {
        Kommando(e.key);
        return;
    }
    // The caption shows the area's state once the host has answered (and
    // so stays as it was when the host switched nothing).
    const bool locked = SetBlockBereich(e.key.mid(6));
    const bool marked = e.text.startsWith(kLockMark);
    if (locked && !marked)
        e.text.prepend(kLockMark);
    else if (!locked && marked)
        e.text.remove(0, 3);
    toolbarChanged();
}

bool FieldInput::SetBlockBereich(const QString& sIndex)
{
    const int16_t area = int16_t(sIndex.toInt());
    // The host answers GetSperrMode through this flag. It is cleared first, so that an answer from
    // an earlier area is not taken for this one.
    m_st.m_bSperre = false;
    Args ask{Variant(area)};
    m_control.raise(events::GetSperrMode, ask);
    // A host that answers nothing to Block leaves the area as it was: its
    // fields' own flags, or the host's lock answer for an area without
    // fields. A refused lock never opens a locked area.
    bool previous = m_st.m_bSperre;
    for (int16_t d = 0; d < m_surface->definitionCount(); ++d)
        if (const EinPosi* p = m_surface->definition(d); p && isInputOrGrid(p->HxMode) && p->BlockBereich == sIndex) {
            previous = p->Block;
            break;
        }
    m_fields.m_bBlock = previous;
    // The second argument asks for the opposite of the host's present state: 0 when it reported a
    // lock, 1 when it did not. The host's answer comes back in m_bBlock, which must therefore be
    // set before the event and read after it.
    Args a{Variant(area), Variant(int16_t(m_st.m_bSperre ? 0 : 1))};
    m_control.raise(events::Block, a);
    const bool locked = m_fields.m_bBlock;
    // Every input field and grid of the area takes the same state. Areas are compared as text, so
    // a definition with "03" does not belong to area "3".
    for (int16_t d = 0; d < m_surface->definitionCount(); ++d)
        if (EinPosi* p = m_surface->definition(d); p && isInputOrGrid(p->HxMode) && p->BlockBereich == sIndex)
            p->Block = locked;
    step([&] { m_surface->rearrangeCurrentPage(); });
    return locked;
}

// Locks an area directly, without the GetSperrMode and Block events that SetBlockBereich raises.
// An index without an entry is an error here.
void FieldInput::TeilSperrung(int16_t iIndex)
{
    ToolButton* sec = toolButton(inputconst::kSecurityButton);
    if (!sec || iIndex < 1 || size_t(iIndex) > sec->entries.size())
        throw vb::VbError(35600, QStringLiteral("Index out of bounds"));
    ToolEntry& e = sec->entries[size_t(iIndex - 1)];
    const QString area = e.key.mid(6);
    e.text.prepend(kLockMark);
    for (int16_t d = 0; d < m_surface->definitionCount(); ++d)
        if (EinPosi* p = m_surface->definition(d); p && isInputOrGrid(p->HxMode) && p->BlockBereich == area)
            p->Block = true;
    step([&] { m_surface->rearrangeCurrentPage(); });
    toolbarChanged();
}

bool FieldInput::rightsWithLockAreas()
{
    const ToolButton* sec = toolButton(inputconst::kSecurityButton);
    // The style becomes drop-down when AddSecurityToolBar adds an area. Until then, or without the
    // rights flag, the change handlers do not raise CheckFeld.
    return m_fields.m_bRightsFlag && sec && sec->style == ToolStyle::DropDown;
}

void FieldInput::setControl_Enabled(bool value)
{
    m_st.m_bControlEnabled = value;
    step([&] { m_surface->setControlsEnabled(value); });
    toolbarChanged();
}

void FieldInput::setSetToolbarSperr(bool value)
{
    if (ToolButton* sec = toolButton(inputconst::kSecurityButton)) {
        sec->image = value ? 23 : 24;
        sec->pressed = value;
        toolbarChanged();
    }
}

void FieldInput::setGesperrt(bool value)
{
    m_st.m_bGesperrt = value;
    ShowSperrStatus();
}

void FieldInput::ShowSperrStatus()
{
    const bool locked = m_st.m_bGesperrt;
    setSetToolbarSperr(locked);
    // The state is written in both directions, so unlocking switches these buttons on whatever
    // they were before. A toolbar that lacks one of them is simply passed over.
    for (const char* key : {"FELD", "ERA", "NoFeld", "LETZTE", "SONDER", "SAVE"})
        if (ToolButton* b = toolButtonExact(QString::fromLatin1(key)))
            b->enabled = !locked;
    // Only these three entries follow the lock; the button itself and its other entries stay
    // usable in a locked report.
    if (ToolButton* edit = toolButton(6))
        for (ToolEntry& e : edit->entries)
            if (e.key == QLatin1String("Merke") || e.key == QLatin1String("Lese") || e.key == QLatin1String("Teilkill"))
                e.enabled = !locked;
    toolbarChanged();
}

}  // namespace zarp::mask
