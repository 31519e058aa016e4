#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QKeyEvent;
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

    /// What becomes of a key press after the box's own key-down.
    enum class KeyDownResult {
        Route,   ///< its characters go through the router
        PassOn,  ///< the hook widget gets the key itself, nothing is routed
        Swallow  ///< the key ends here
    };
    /// A key press reached the hook widget: the box raises its own key-down
    /// before the characters are routed (a platform key press carries both).
    virtual KeyDownResult HookKeyDown(QKeyEvent*) { return KeyDownResult::Route; }
};

/// Routes typed characters, from keys and from input methods, to the Unicode
/// text box that has the keyboard focus. An application event filter (the
/// "hook") lives while at least one box exists. Control characters (Enter,
/// Tab, Backspace, Escape, Ctrl combinations) stay with the widget. Each
/// library keeps one router of its own: the report library's (`modHook`
/// below) and the mask library's, which differs as its Config says.
class KeyHook {
public:
    struct Config {
        /// Per-user settings application of the debug log path ("Log", "File").
        QString logApplication;
        /// Name in the log's header line.
        QString logName;
        /// "AddHookControl: <count>" and "RemoveHookControl: <count>" lines.
        bool logBoxCounts = true;
        /// A failed write turns the log off for the rest of the library's life.
        bool logOffAfterFailure = false;
        /// While it answers true every character is routed, also one whose
        /// time equals the last routed one's; none: never.
        std::function<bool()> routeAll;
    };
    explicit KeyHook(Config config);
    ~KeyHook();
    KeyHook(const KeyHook&) = delete;
    KeyHook& operator=(const KeyHook&) = delete;

    /// A box is created: counts it, logs the count when the config says so
    /// and installs the filter with the first box. Key presses and
    /// input-method text in its hook widget then start routing to it.
    void AddHookControl(HookTextBox* box);
    /// A box ends: count less 1 (not below 0), logged when the config says
    /// so; forgets it as focus box; with the count at 0 the filter goes.
    void RemoveHookControl(HookTextBox* box);
    /// The box becomes the focus box; the widget that has the focus now is the
    /// one whose characters are routed to it.
    void SetHookFocus(HookTextBox* box);
    /// Forgets the focus box when it is box; always false.
    bool ClearHookFocus(HookTextBox* box);
    /// Forgets the focus box, whichever box it is (before a modal dialog).
    void ForgetHookFocus();
    /// The focus box, or none.
    HookTextBox* HookTextbox() const;
    int32_t boxCount() const;

    /// Mask controls alive; when the last one ends the focus box is
    /// forgotten, the box count set to 0 and the filter removed.
    void AddMaskControl();
    void RemoveMaskControl();
    int32_t maskControlCount() const;

    void InstallHook();
    void RemoveHook();
    bool isHookInstalled() const;

    /// Appends a line to the debug log named in the user settings
    /// (<logApplication>, Log, File; "###" = off). The first line of the
    /// library's life deletes the old file and writes a header. Failures
    /// are ignored.
    void WriteDebugLog(const QString& text);

    /// Back to the state of a freshly loaded library (tests).
    void resetForTesting();

private:
    class Router;
    struct State;
    bool route(QObject* watched, QEvent* event);
    Config m_config;
    std::unique_ptr<State> m_state;
};

/// The report library's key router (application "HXZARP").
namespace modHook {

KeyHook& hook();

void AddHookControl(HookTextBox* box);
void RemoveHookControl(HookTextBox* box);
void SetHookFocus(HookTextBox* box);
bool ClearHookFocus(HookTextBox* box);
HookTextBox* HookTextbox();
int32_t boxCount();
void InstallHook();
void RemoveHook();
bool isHookInstalled();
void WriteDebugLog(const QString& text);
void resetForTesting();

}  // namespace modHook

}  // namespace zarp::foundation
