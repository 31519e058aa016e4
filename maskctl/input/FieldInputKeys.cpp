// Header field input: focus, change and key handling of the input fields
// and memos, navigation between fields, pages and grids, previous entries
// and the special-character dialog.
#include "maskctl/input/FieldInput.h"
#include "maskctl/input/InputConstants.h"

#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Module1.h"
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


/// Date fields take digits, "." and Backspace; "," and "-" become ".".
bool dateKey(int16_t& key)
{
    if (key == ',' || key == '-')
        key = '.';
    return key == '.' || key == 8 || (key >= '0' && key <= '9');
}

// Two digits each for day, month and year, so 5 March 2024 gives "05.03.24". The points stand at
// the places where EingabeChange puts them in while the user types.
QString today() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yy")); }

bool isCatalogClass(const Feld& f) { return f.EingabeKlasse == EinModes::Katalog || f.EingabeKlasse == EinModes::MemoKatalog; }

}  // namespace

// The text in the box wins over the stored one, because in a change event the Feld still holds the
// text from before. Without a box, or with a box that has no text to give, the stored content is
// the answer; an unknown field gives an empty string.
QString FieldInput::boxText(int16_t nField) const
{
    const Feld* f = m_surface->field(nField);
    if (!f)
        return {};
    if (const MaskControl* box = f->InpObj())
        if (auto t = box->text())
            return *t;
    return f->inhalt();
}

void FieldInput::SetGridListItem(int16_t nList, int16_t nItem, const QString& sText)
{
    // Empty text is not taken over, so clearing a field keeps its last entry in the list. With
    // "ABC" in the field, F3 clears the box and F2 then brings "ABC" back from list 0.
    if (sText.isEmpty() || nList < 0 || size_t(nList) >= m_st.m_aGridList.size())
        return;
    m_st.m_aGridList[size_t(nList)].setVaris(nItem, sText);
}

void FieldInput::EingabeGotFocus(int16_t n)
{
    Module1::WriteStartLog(Variant(QStringLiteral("txtEingabeU_GotFocus ") + QString::number(n)));
    m_fields.m_bEditBoxFocus = true;
    // Focus that arrives while the cell editor is moving down only sets the focus flag. The active
    // field number, the colour and the CellClick event are left alone, and the cell editor is not
    // hidden.
    if (m_surface->cellEditorMovingDown())
        return;
    // One of the two numbers names the active box and the other is -1; MemoGotFocus sets them the
    // other way round.
    m_fields.changecell = n;
    m_fields.changecellMEMO = -1;
    step([&] { m_surface->hideCellEditor(); });
    m_st.m_bMemoFocus = false;
    step([&] { m_surface->scrollFieldIntoView(n); });
    if (Feld* f = m_surface->field(n))
        if (MaskControl* box = f->InpObj())
            box->setBackColor(inputconst::kPaleYellow);
    step([&] { m_surface->setCaret(n, 0); });
    Args a{Variant(m_surface->currentPage()), Variant(int16_t(0)), Variant(n), Variant(int16_t(0))};
    m_control.raise(events::CellClick, a);
    // In this mode the box takes up to 256 characters whatever the field's own length is.
    // ShowSonderzeichen uses the same limit for its dialog.
    if (m_st.m_bNoFeld)
        if (Feld* f = m_surface->field(n))
            if (MaskControl* box = f->InpObj())
                box->setMaxLength(256);
}

void FieldInput::EingabeChange(int16_t n)
{
    Feld* f = m_surface->field(n);
    if (!f)
        return;
    const QString text = boxText(n);
    // The new length must be stored before a point is inserted, because the insertion raises
    // Change again. Typing the 2 of "12" gives length 2 after 1 with the caret at 2, so the point
    // goes in. The nested call sees "12." with the caret at 3, inserts nothing and does the
    // storing and the events for both.
    const qsizetype lastLength = m_st.m_nLastLength.count(n) ? m_st.m_nLastLength[n] : 0;
    m_st.m_nLastLength[n] = text.size();
    if (f->typ == HxModes::Datum && !m_st.m_bNoFeld) {
        const auto caret = m_surface->caret(n);
        // Only while typing forward: deleting the point back to that place
        // must not put it in again, or it could never be removed. A point
        // the user typed there himself is the one the field would insert.
        if (caret && (*caret == 2 || *caret == 5) && text.size() > lastLength && text.at(*caret - 1) != u'.') {
            m_surface->insertAtCaret(n, QStringLiteral("."));
            return;  // the box raises Change again for the new text
        }
    }
    if (f->sym == QLatin1String("l_b_nr")) {
        Args a{Variant(text)};
        m_control.raise(events::ChangeLbnr, a);
    }
    // The host is asked on each change only when lock areas exist. It gets the text trimmed, while
    // the stored content keeps its blanks.
    if (rightsWithLockAreas()) {
        Args a{Variant(text.trimmed()), Variant(f->sym), Variant(int16_t(0))};
        m_control.raise(events::CheckFeld, a);
    }
    m_fields.m_bChange = true;
    if (f->inhalt() != text)
        f->setInhalt(text);
    SetGridListItem(0, n, text);
}

void FieldInput::EingabeLostFocus(int16_t n)
{
    Feld* f = m_surface->field(n);
    if (!f)
        return;
    if (MaskControl* box = f->InpObj())
        box->setBackColor(inputconst::kWhite);
    // The check reads the stored content, which EingabeChange has kept equal to the box. A wrong
    // date brings the focus back and shows the message, but ChangeFeld is still raised below with
    // the text as it stands.
    if (f->typ == HxModes::Datum) {
        if (!Module1::CheckDatum(f->inhalt()) && !m_st.m_bNoFeld) {
            m_surface->focusField(n);
            m_control.prompter().message(maskText(m_control.mask().state().m_sTxtDatumFalsch, 1221), m_st.m_sMsgTitel,
                                         Prompter::Buttons::OkOnly, Prompter::Icon::Warning);
        }
    } else if (!f->inhalt().isEmpty() && (f->typ == HxModes::MemoKatalog || f->typ == 91 || f->typ == HxModes::KatalogAufruf)) {
        // The third argument is the field's type here, while the change handlers pass 0. Empty
        // content is not sent for checking.
        Args a{Variant(f->inhalt()), Variant(f->sym), Variant(f->typ)};
        m_control.raise(events::CheckFeld, a);
    }
    Args a{Variant(f->inhalt()), Variant(f->sym)};
    m_control.raise(events::ChangeFeld, a);
    m_fields.m_bEditBoxFocus = false;
}

// The whole shift state is compared, so Ctrl together with Shift or Alt does not start a drag.
bool FieldInput::startsDrag(int16_t Shift) { return Shift == inputconst::kCtrl; }

void FieldInput::noteDragStart(int16_t Shift, float X, float Y)
{
    if (!startsDrag(Shift))
        return;
    m_st.m_nDragX = int32_t(std::lround(X));
    m_st.m_nDragY = int32_t(std::lround(Y));
}

void FieldInput::EingabeMouseDown(int16_t, int16_t Shift, float X, float Y)
{
    m_st.m_bGridClicked = false;
    noteDragStart(Shift, X, Y);
}

void FieldInput::DisplayMouseDown(int16_t, int16_t Shift, float X, float Y) { noteDragStart(Shift, X, Y); }

void FieldInput::EingabeKeyFilter(int16_t nField, int16_t& KeyAscii)
{
    // The caret sign ends each entry in the strings that GetKatFelder and exchangeContent build.
    // Typed into a field it would split the value in two there, so it is refused for every field
    // type.
    if (KeyAscii == '^') {
        KeyAscii = 0;
        return;
    }
    const Feld* f = m_surface->field(nField);
    if (!f)
        return;
    // Codes below 32 pass untouched so that Backspace and the other editing keys work. The filter
    // sees the comma before it is changed, so a comma becomes a point only if the filter lets it
    // through.
    if (f->typ == HxModes::Numerisch && KeyAscii >= 32) {
        if (Module1::FilterNumericKey(KeyAscii))
            KeyAscii = 0;
        else if (KeyAscii == ',')
            KeyAscii = '.';
    }
    if (f->Gross && KeyAscii > 0)
        KeyAscii = int16_t(QChar(char16_t(KeyAscii)).toUpper().unicode());
    if (f->typ == HxModes::Datum && KeyAscii != 0) {
        // Control characters are the box's editing keys (Ctrl+A, Ctrl+C,
        // Ctrl+V, Ctrl+X), not characters of the date.
        if (KeyAscii < 32 && KeyAscii != 8)
            return;
        // dateKey must be called first because it also rewrites the key. With "12." in the box and
        // the caret at 3, a typed comma becomes a point there, the next branch finds the point
        // before the caret, and the key is dropped, leaving "12.". With m_bNoFeld set the comma
        // still becomes a point, but no key is dropped.
        if (!dateKey(KeyAscii) && !m_st.m_bNoFeld)
            KeyAscii = 0;
        // The point the field put in after the day or month already stands
        // where a point typed now would go: the typed one is that point.
        else if (KeyAscii == '.' && !m_st.m_bNoFeld && pointBeforeCaret(nField))
            KeyAscii = 0;
    }
}

bool FieldInput::pointBeforeCaret(int16_t nField) const
{
    const auto caret = m_surface->caret(nField);
    const QString text = boxText(nField);
    // At caret 0 there is no character to look at, and a caret beyond the text would read outside
    // the string; both count as no point.
    return caret && *caret > 0 && *caret <= text.size() && text.at(*caret - 1) == u'.';
}

bool FieldInput::quitOrShortcutKey(int16_t& KeyCode, int16_t Shift, bool escBeforeCtrl, const std::function<void()>& focusBack)
{
    // Key 17 is Ctrl itself going down, which is not a command yet. Ctrl+Esc depends on the
    // caller: with escBeforeCtrl it quits, as in the header fields, otherwise it goes to
    // CtrlKeyCommand, as in the memos. A return of true tells the caller to do nothing more with
    // the key.
    const bool shortcut = Shift == inputconst::kCtrl && KeyCode != 17;
    if (KeyCode == 27 && (escBeforeCtrl || !shortcut)) {
        DoQuit();
        KeyCode = 0;
        return true;
    }
    if (!shortcut)
        return false;
    CtrlKeyCommand(KeyCode);
    focusBack();
    // Copy, paste and cut are the box's own; any other Ctrl key is the
    // mask's, also one without a command: the box must not undo (Ctrl+Z)
    // behind the mask's back.
    if (KeyCode != 67 && KeyCode != 86 && KeyCode != 88)
        KeyCode = 0;
    return true;
}

void FieldInput::EingabeKeyDown(int16_t nField, int16_t& KeyCode, int16_t Shift)
{
    if (quitOrShortcutKey(KeyCode, Shift, true, [&] { m_surface->focusField(nField); }))
        return;
    const Feld* f = m_surface->field(nField);
    if (!f)
        return;
    // The catalog test comes before the date test for F7, so a date field with a catalog opens the
    // catalog and only a date field without one gets today's date. Enter and the function keys
    // handled here keep their code, which is harmless because FeldKeyNavigation ignores them.
    const bool catalog = isCatalogClass(*f);
    if (KeyCode == 13 && catalog)
        btnKata_Click(f->btnIndex);
    else if (KeyCode == 114)
        SetEingabeText(nField, QString());
    else if (KeyCode == 113)
        SetEingabeText(nField, m_st.m_aGridList[0].varis(nField));
    else if (KeyCode == 119)
        ShowSonderzeichen(nField, false);
    else if (KeyCode == 118 && catalog)
        btnKata_Click(f->btnIndex);
    else if (KeyCode == 118 && f->typ == HxModes::Datum)
        SetEingabeText(nField, today());
    // FeldKeyNavigation returns from many places, so the flag is set and taken back around the
    // call and not inside it.
    setDoNotFeldFocus(true);
    FeldKeyNavigation(nField, KeyCode, Shift);
    setDoNotFeldFocus(false);
}

void FieldInput::MemoKeyDown(int16_t nField, int16_t& KeyCode, int16_t Shift)
{
    if (quitOrShortcutKey(KeyCode, Shift, false, [&] { m_surface->focusField(nField); }))
        return;
    if (KeyCode == 119) {
        ShowSonderzeichen(nField, true);
        return;
    }
    setDoNotFeldFocus(true);
    FeldKeyNavigation(nField, KeyCode, Shift);
    setDoNotFeldFocus(false);
}

// The key is turned into a target field t and a direction d: 1 and -1 step to a neighbour, 2 and
// -2 are the page keys. A grid that follows directly is tried first, then a usable field on the
// current page, then the page is changed. KeyCode becomes 0 when the target is a different,
// existing field, so that the box does not act on the key as well.
void FieldInput::FeldKeyNavigation(int16_t nField, int16_t& KeyCode, int16_t Shift)
{
    const int16_t count = m_surface->fieldCount();
    int16_t t = 0;
    int16_t d = 0;
    switch (KeyCode) {
    case 9:
        // Shift+Tab goes back as Up does.
        t = int16_t(Shift & 1 ? nField - 1 : nField + 1);
        d = Shift & 1 ? -1 : 1;
        break;
    case 40:
        t = int16_t(nField + 1);
        d = 1;
        break;
    case 38:
        t = int16_t(nField - 1);
        d = -1;
        break;
    case 33:
        t = 1;
        d = -2;
        break;
    case 34:
        t = count;
        d = 2;
        break;
    case 27:
        DoQuit();
        KeyCode = 0;
        return;
    case 112:
        if (const Feld* f = m_surface->field(nField)) {
            Args a{Variant(f->sym), Variant(int16_t(0))};
            m_control.raise(events::GetHelp, a);
        }
        return;
    default:
        return;
    }
    // Fields are numbered without the grids, so a grid between two fields shows only in the
    // definitions. From element 4, a line at 5 is stepped over and a grid at 6 gets the focus in
    // its first cell. Only one line is skipped, and there is no such look when going back.
    if (d == 1) {
        if (const Feld* f = m_surface->field(nField)) {
            int16_t e = int16_t(f->element + 1);
            const int16_t posis = m_surface->definitionCount();
            if (e < posis && m_surface->definition(e) && m_surface->definition(e)->HxMode == HxModes::Strich)
                ++e;
            if (e < posis)
                if (const EinPosi* p = m_surface->definition(e); p && p->HxMode == HxModes::Grid && m_surface->gridTakesFocus(p->ObjIndex)) {
                    m_surface->setScrollCellFocus(p->ObjIndex, 1, 1);
                    return;
                }
        }
    }
    if (t != nField && t >= 1 && t <= count) {
        int16_t found = 0;
        const int16_t page = m_surface->currentPage();
        // A field counts only if it lies on the page shown now and can take the focus, so hidden
        // or blocked fields are passed over and the search never leaves the page.
        auto usable = [&](int16_t k) {
            const Feld* f = m_surface->field(k);
            return f && f->Seite == page && m_surface->isFocusable(f->element);
        };
        if (d == 1) {
            for (int16_t k = t; k <= count && !found; ++k)
                if (usable(k))
                    found = k;
        } else if (d == -1) {
            for (int16_t k = t; k >= 1 && !found; --k)
                if (usable(k))
                    found = k;
        }
        KeyCode = 0;
        if (found) {
            SetFeldFocusIntern(found);
            return;
        }
        // The page keys run neither search, so they arrive here with nothing found and go to the
        // first or last field. A step arrives here when the page has no usable field left. With
        // fields 1 to 3 on this page and 4 on the next, Down in field 3 turns the page and then
        // asks for field 4.
        switch (d) {
        case -2:
            m_surface->focusFirstFieldOfPage(nField);
            break;
        case 2:
            m_surface->focusLastFieldOfPage(nField);
            break;
        case -1:
            m_surface->selectPrevPage();
            m_surface->focusLastFieldOfPage(nField);
            SetFeldFocusIntern(t);
            break;
        case 1:
            m_surface->selectNextPage();
            m_surface->focusFirstFieldOfPage(nField);
            SetFeldFocusIntern(t);
            break;
        default:
            break;
        }
        return;
    }
    // Page Up in the first field and Page Down in the last have no other field as target, so they
    // turn the page instead.
    if (t == nField) {
        if (KeyCode == 33 && nField == 1)
            m_surface->selectPrevPage();
        else if (KeyCode == 34 && nField == count)
            m_surface->selectNextPage();
    }
}

void FieldInput::SetEingabeText(int16_t nField, const QString& sText)
{
    Feld* f = m_surface->field(nField);
    if (!f)
        return;
    // Without a box the text goes straight into the field, where boxText finds it when
    // EingabeChange asks for it.
    if (MaskControl* box = f->InpObj())
        box->setText(sText);
    else
        f->setInhalt(sText);
    // The change handling runs for the new text as on typing (no date
    // points: the caret is not at the typing position).
    const bool noFeld = m_st.m_bNoFeld;
    // The flag is borrowed to keep the date points out. The old value is put back and not simply
    // false, because the mode may be on already.
    m_st.m_bNoFeld = true;
    EingabeChange(nField);
    m_st.m_bNoFeld = noFeld;
}

void FieldInput::MemoGotFocus(int16_t n)
{
    m_st.m_bMemoFocus = true;
    m_fields.changecellMEMO = n;
    m_fields.changecell = -1;
    step([&] { m_surface->hideCellEditor(); });
    Args a{Variant(m_surface->currentPage()), Variant(int16_t(0)), Variant(n), Variant(int16_t(0))};
    m_control.raise(events::CellClick, a);
}

void FieldInput::MemoChange(int16_t n)
{
    Feld* f = m_surface->field(n);
    if (!f)
        return;
    step([&] { m_surface->scrollFieldIntoView(n); });
    m_fields.m_bChange = true;
    const QString text = boxText(n);
    if (f->inhalt() != text)
        f->setInhalt(text);
    // Here the text goes to the host untrimmed, unlike in EingabeChange. Memo changes are also not
    // noted in list 0.
    if (rightsWithLockAreas()) {
        Args a{Variant(text), Variant(f->sym), Variant(int16_t(0))};
        m_control.raise(events::CheckFeld, a);
    }
}

void FieldInput::MemoLostFocus(int16_t n)
{
    if (const Feld* f = m_surface->field(n)) {
        Args a{Variant(f->inhalt()), Variant(f->sym)};
        m_control.raise(events::ChangeFeld, a);
    }
}

void FieldInput::ShowSonderzeichen(int16_t nField, bool memo)
{
    Feld* f = m_surface->field(nField);
    if (!f || !m_dialogs)
        return;
    IMaskDialogs::SonderzeichenRequest r = sonderzeichenRequest(boxText(nField), m_st.m_bNoFeld ? int16_t(256) : fieldLength(*f));
    // The request takes multiLine from the focus flag alone. A call for a memo must allow several
    // lines even when that flag is not set.
    r.multiLine = memo || m_st.m_bMemoFocus;
    r.at = m_surface->fieldScreenPos(nField);
    const IMaskDialogs::SonderzeichenResult answer = m_dialogs->showSonderzeichen(r);
    if (!answer.wasCancel) {
        // A memo needs MemoChange as its change handling. SetEingabeText would run EingabeChange,
        // which also keeps the typing length and the list of entries for header fields.
        if (memo) {
            if (MaskControl* box = f->InpObj())
                box->setText(answer.text);
            else
                f->setInhalt(answer.text);
            MemoChange(nField);
        } else {
            SetEingabeText(nField, answer.text);
        }
    }
    // The dialog took the focus, so it goes back to the field after a cancel too.
    m_surface->focusField(nField);
}

IMaskDialogs::SonderzeichenRequest FieldInput::sonderzeichenRequest(const QString& text, int16_t maxLength) const
{
    IMaskDialogs::SonderzeichenRequest r;
    r.text = text;
    r.maxLength = maxLength;
    r.multiLine = m_st.m_bMemoFocus;
    // The tolerance symbols are offered where the mask can show them.
    r.formLage = m_control.mask().state().m_sDisplayFont.compare(QLatin1String("Hx Form- und Lagetoleranzen"), Qt::CaseInsensitive) == 0 ||
                 m_st.m_bFormLageFont;
    return r;
}

// No value means that there is no dialog or that the user cancelled. An empty string is a real
// answer, so callers must test for the value and not for empty text.
std::optional<QString> FieldInput::askSonderzeichen(const QString& text, int16_t maxLength)
{
    if (!m_dialogs)
        return std::nullopt;
    const IMaskDialogs::SonderzeichenResult answer = m_dialogs->showSonderzeichen(sonderzeichenRequest(text, maxLength));
    if (answer.wasCancel)
        return std::nullopt;
    return answer.text;
}

}  // namespace zarp::mask
