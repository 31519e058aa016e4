// The focus keys of the header fields.
#include "maskctl/input/FieldInput.h"

#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"

namespace zarp::mask {

namespace {
// The codes are Windows virtual-key codes. Shift is a bit mask, so it is tested with &, and other
// modifiers held together with Shift do not change the result.
constexpr int16_t kTab = 9, kEsc = 27, kPageUp = 33, kPageDown = 34, kUp = 38, kDown = 40, kF1 = 112;
constexpr int16_t kShiftMask = 1;
}  // namespace

// Turns the key into a target field t and a direction d: 1 and -1 are single steps, 2 and -2 ask
// for the last and first field. KeyCode works both ways: 0 on return marks the key as used up,
// while a key without a case here keeps its code.
void FieldInput::FeldKeyNavigation(int16_t nField, int16_t& KeyCode, int16_t Shift)
{
    MaskBuilder& mask = m_control.mask();
    const MaskBuilderState& st = mask.state();
    int t = 0, d = 0;
    switch (KeyCode) {
    case kTab:
        // Shift+Tab goes back as Up does.
        if (Shift & kShiftMask)
            t = nField - 1, d = -1;
        else
            t = nField + 1, d = 1;
        break;
    case kDown:
        t = nField + 1, d = 1;
        break;
    case kUp:
        t = nField - 1, d = -1;
        break;
    case kPageUp:
        t = 1, d = -2;
        break;
    case kPageDown:
        t = st.m_nAnzFeld, d = 2;
        break;
    case kEsc:
        mask.quitGesture();
        KeyCode = 0;
        return;
    case kF1: {
        com::Args a{vb::Variant(mask.feld(nField) ? mask.feld(nField)->sym : QString()), vb::Variant(int16_t(0))};
        m_control.raise(events::GetHelp, a);
        return;
    }
    default:
        return;
    }

    if (d == 1 && nField >= 1 && nField <= st.m_nAnzFeld && mask.feld(nField)) {
        // Leaving the field before a grid goes into the grid.
        int e = mask.feld(nField)->element + 1;
        // One separator line between the field and the grid is stepped over; a second one in a row
        // would hide the grid from this check.
        if (e < st.m_nAnzPosi && mask.posi(int16_t(e))->HxMode == HxModes::Strich)
            ++e;
        // Only a grid shown on this page can take the focus; a grid on a
        // later page leaves the key to the page move below.
        if (e < st.m_nAnzPosi && mask.posi(int16_t(e))->HxMode == HxModes::Grid) {
            MaskControl* g = mask.control(MaskArray::grdScroll, mask.posi(int16_t(e))->ObjIndex);
            if (g && mask.posi(int16_t(e))->Seite == st.m_nAktSeite && g->visible().value_or(false)) {
                g->setFocus();
                return;
            }
        }
    }
    // A target outside 1..m_nAnzFeld skips this block, so Tab on the last field, say 5 of 5 with t
    // = 6, keeps its code.
    if (t != nField && t >= 1 && t <= st.m_nAnzFeld) {
        auto focusable = [&](int f) {
            const auto& feld = mask.feld(int16_t(f));
            return feld && feld->Seite == st.m_nAktSeite && mask.IstFokusPosi(feld->element);
        };
        // Scans onward from t past fields that cannot take the focus: with Tab on field 3, field 4
        // on another page and field 5 focusable, found is 5. For d = 2 or -2 nothing is scanned,
        // found stays 0 and the switch below acts.
        int found = 0;
        if (d == 1) {
            for (int f = t; f <= st.m_nAnzFeld && !found; ++f)
                if (focusable(f))
                    found = f;
        } else if (d == -1) {
            for (int f = t; f >= 1 && !found; --f)
                if (focusable(f))
                    found = f;
        }
        KeyCode = 0;
        if (found) {
            mask.feld(int16_t(found))->SetFocus();
            return;
        }
        switch (d) {
        case -2:
            mask.FocusFirstField(nField);
            break;
        case 2:
            mask.FocusLastField(nField);
            break;
        case -1:
            mask.SelectPrevPage();
            mask.FocusLastField(nField);
            // Tested after the page turn, because only then can t lie on the current page. If it
            // does, it takes the focus over from the field chosen by FocusLastField.
            if (mask.feld(int16_t(t))->Seite == st.m_nAktSeite && mask.IstFokusPosi(mask.feld(int16_t(t))->element))
                mask.feld(int16_t(t))->SetFocus();
            break;
        case 1:
            mask.SelectNextPage();
            mask.FocusFirstField(nField);
            if (mask.feld(int16_t(t))->Seite == st.m_nAktSeite && mask.IstFokusPosi(mask.feld(int16_t(t))->element))
                mask.feld(int16_t(t))->SetFocus();
            break;
        default:
            break;
        }
        return;
    }
    // Page Up on the first field and Page Down on the last have no field left to jump to, so they
    // turn the page instead.
    if (t == nField) {
        if (KeyCode == kPageUp && nField == 1)
            mask.SelectPrevPage();
        else if (KeyCode == kPageDown && nField == st.m_nAnzFeld)
            mask.SelectNextPage();
    }
}

}  // namespace zarp::mask
