#pragma once

#include <Qt>

#include <cstdint>

class QKeyEvent;

namespace zarp::platform {

/// Qt key events as the control handlers take them: a key code for KeyDown
/// (65 for A, 13 Enter, 46 Delete, 112..123 F1..F12, ...), a shift state
/// (1 Shift, 2 Ctrl, 4 Alt) and the character for KeyPress (0 for none;
/// Ctrl with a letter gives its control character, Ctrl+C 3). The one
/// place where keys are translated.
namespace KeyCodes {

int16_t keyCode(const QKeyEvent& e);
int16_t shiftState(Qt::KeyboardModifiers m);
/// The same for a key event: pressing Ctrl alone reports Ctrl as held.
int16_t shiftState(const QKeyEvent& e);
int16_t keyAscii(const QKeyEvent& e);

}  // namespace KeyCodes

}  // namespace zarp::platform
