/*
 * Maps Qt's key values to the handlers' numbers, without keeping any state between calls.
 * keyCode() names the key, through ranges for digits, letters and function keys and a switch for
 * the rest; keyAscii() instead works from the text the event carries, after a few keys it settles
 * itself. Both give 0 where they have nothing to report, and shiftState() combines the modifiers
 * as bits.
 */
#include "platform/ui/KeyCodes.h"

#include <QKeyEvent>

namespace zarp::platform::KeyCodes {

int16_t keyCode(const QKeyEvent& e)
{
    const int k = e.key();
    const bool keypad = e.modifiers() & Qt::KeypadModifier;
    // Has to come before the plain digit range, which would match keypad digits too: keypad 5
    // gives 101, the 5 of the main row 53.
    if (keypad && k >= Qt::Key_0 && k <= Qt::Key_9)
        return int16_t(96 + (k - Qt::Key_0));
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return int16_t(65 + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return int16_t(48 + (k - Qt::Key_0));
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return int16_t(112 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // Operators have a code of their own on the keypad; elsewhere plus and asterisk share 187 with
    // the equals key.
    case Qt::Key_Asterisk: return keypad ? 106 : 187;
    case Qt::Key_Plus: return keypad ? 107 : 187;
    case Qt::Key_Minus: return keypad ? 109 : 189;
    case Qt::Key_Period: return keypad ? 110 : 190;
    case Qt::Key_Slash: return keypad ? 111 : 191;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Comma: return keypad ? 110 : 188;  // some layouts send the keypad decimal as a comma
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    default: return 0;
    }
}

int16_t shiftState(Qt::KeyboardModifiers m)
{
    return int16_t((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0));
}

int16_t shiftState(const QKeyEvent& e)
{
    int16_t s = shiftState(e.modifiers());
    // A press sets its own modifier's bit even if modifiers() lacks it; a release reports
    // modifiers() as it stands.
    if (e.type() == QEvent::KeyPress) {
        if (e.key() == Qt::Key_Shift)
            s |= 1;
        else if (e.key() == Qt::Key_Control)
            s |= 2;
        else if (e.key() == Qt::Key_Alt)
            s |= 4;
    }
    return s;
}

int16_t keyAscii(const QKeyEvent& e)
{
    const int k = e.key();
    if ((e.modifiers() & Qt::ControlModifier) && k >= Qt::Key_A && k <= Qt::Key_Z)
        return int16_t(1 + (k - Qt::Key_A));
    // These keys are answered by key, because their control characters lie below 32 and the text
    // test further down would turn them into 0.
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return 9;
    default: break;
    }
    const QString text = e.text();
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127)
        return 0;
    // The value is a UTF-16 unit, not limited to ASCII: é gives 233.
    return int16_t(text.at(0).unicode());
}

}  // namespace zarp::platform::KeyCodes
