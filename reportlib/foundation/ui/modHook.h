#pragma once

#include <QString>

#include <cstdint>

class QWidget;

namespace zarp::foundation {

/// A Unicode text box that takes its typed characters from the key router
/// instead of from its own key handling.
class HookTextBox {
public:
    virtual ~HookTextBox() = default;
    /// The widget whose keys are routed (the box's inner editor).
    virtual QWidget* hookWidget() const = 0;
    /// Inserts the typed text at the caret (replacing the selection); shift
    /// is the sum of 1 Shift, 2 Ctrl and 4 Alt (a character typed with AltGr
    /// counts as Ctrl + Alt, 6).
    virtual void InsertHookChar(const QString& text, int32_t shift) = 0;
};

/// Routes typed characters, from keys and from input methods, to the Unicode
/// text box that has the keyboard focus. An application event filter (the
/// "hook") lives while at least one box exists. Control characters (Enter,
/// Tab, Backspace, Escape, Ctrl combinations) stay with the widget.
namespace modHook {

/// A box is created: counts it, logs "AddHookControl: <count>" and installs
/// the filter with the first box. Key presses and input-method text in its
/// hook widget then start routing to it.
void AddHookControl(HookTextBox* box);
/// A box ends: count less 1 (not below 0), logs "RemoveHookControl: <count>",
/// forgets it as focus box; with the count at 0 the filter goes.
void RemoveHookControl(HookTextBox* box);
/// The box becomes the focus box; the widget that has the focus now is the
/// one whose characters are routed to it.
void SetHookFocus(HookTextBox* box);
/// Forgets the focus box when it is box; always false.
bool ClearHookFocus(HookTextBox* box);
/// The focus box, or none.
HookTextBox* HookTextbox();
int32_t boxCount();

void InstallHook();
void RemoveHook();
bool isHookInstalled();

/// Appends a line to the debug log named in the user settings (HXZARP, Log,
/// File; "###" = off). The first line of the library's life deletes the old
/// file and writes a header. Failures are ignored.
void WriteDebugLog(const QString& text);

/// Back to the state of a freshly loaded library (tests).
void resetForTesting();

}  // namespace modHook

}  // namespace zarp::foundation
