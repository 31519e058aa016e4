/*
 * Diverts typed characters from the focus widget to the HookTextBox registered for it. The first
 * box installs an event filter on the application, and what it sees goes to KeyHook::route, which
 * picks the focus box at key-down, checks that the focus has not moved and hands printable text to
 * InsertHookChar. The counts of boxes and mask controls decide when the filter is removed. Routing
 * data and log state live together in State. The modHook functions forward to one shared KeyHook.
 */
#include "reportlib/foundation/ui/modHook.h"

#include "platform/registry/UserSettings.h"
#include "platform/text/TextFile.h"
#include "common/SystemClock.h"

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace zarp::foundation {

namespace {

// Bits are combined with OR, so AltGr reported together with Ctrl stays 6 and does not become 8.
// Shift with Alt gives 1 + 4 = 5.
int32_t shiftOf(Qt::KeyboardModifiers m)
{
    int32_t shift = 0;
    if (m & Qt::ShiftModifier)
        shift |= 1;
    if (m & Qt::ControlModifier)
        shift |= 2;
    if (m & Qt::AltModifier)
        shift |= 4;
    // AltGr is Ctrl + Alt on the systems the boxes were made for.
    if (m & Qt::GroupSwitchModifier)
        shift |= 6;
    return shift;
}

// Drops control characters. Enter or Tab becomes an empty text, which route() takes as the sign to
// leave the key with the widget.
QString printable(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (c.category() != QChar::Other_Control)
            out += c;
    return out;
}

}  // namespace

// Qt accepts only a QObject as an event filter; this small one spares KeyHook from being one.
class KeyHook::Router : public QObject {
public:
    explicit Router(KeyHook& hook) : m_hook(hook) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return m_hook.route(watched, event); }

private:
    KeyHook& m_hook;
};

struct KeyHook::State {
    std::unique_ptr<Router> hook;
    int32_t boxCount = 0;
    int32_t maskCount = 0;
    QList<HookTextBox*> boxes;
    HookTextBox* focusBox = nullptr;
    // Guarded: the focus widget may go away while routing is on.
    QPointer<QWidget> focusWindow;
    // Time of the last routed key press; 0 is no time (a key press made by
    // a program carries none).
    quint64 lastTime = 0;
    QString logPath;
    bool logStarted = false;

    // Compares with the inner widget, not the box, because that is the object the key events are
    // sent to. Null means that the receiver belongs to no registered box.
    HookTextBox* boxOf(QObject* receiver) const
    {
        for (HookTextBox* b : boxes)
            if (b->hookWidget() == receiver)
                return b;
        return nullptr;
    }
};

KeyHook::KeyHook(Config config) : m_config(std::move(config)), m_state(std::make_unique<State>()) {}

KeyHook::~KeyHook()
{
    if (m_state->hook && qApp)
        qApp->removeEventFilter(m_state->hook.get());
}

// Returning true ends the event here, false lets it travel on to its receiver. The filter sits on
// the application, so events of unrelated widgets pass through as well and have to leave early.
bool KeyHook::route(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::InputMethod)
        return false;
    State& s = *m_state;
    // A key press in a box is its key-down; input methods send no key
    // presses, so their text starts routing as well.
    if (HookTextBox* b = s.boxOf(watched)) {
        // Done at each key press in a box, so routing starts again after a focus change or a
        // repeated character has ended it.
        SetHookFocus(b);
        if (type == QEvent::KeyPress) {
            switch (b->HookKeyDown(static_cast<QKeyEvent*>(event))) {
            case HookTextBox::KeyDownResult::Swallow: return true;
            case HookTextBox::KeyDownResult::PassOn: return false;
            case HookTextBox::KeyDownResult::Route: break;
            }
        }
    }
    if (!s.focusBox)
        return false;
    // The guarded pointer turns null when the widget is deleted, so a focus that has moved
    // elsewhere no longer matches and the box is forgotten.
    if (QApplication::focusWidget() != s.focusWindow.data()) {
        s.focusBox = nullptr;  // the focus moved on: routing ends
        return false;
    }
    if (watched != s.focusWindow.data())
        return false;  // the same event passing on to a parent

    if (type == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        const QString text = printable(e->text());
        if (text.isEmpty())
            return false;
        const quint64 time = e->timestamp();
        // An empty function counts as false; calling it without the check would throw.
        const bool routeAll = m_config.routeAll && m_config.routeAll();
        // After a press with time 5000 was routed, another one with 5000 is swallowed, while 5001
        // goes through. Time 0 skips the comparison, otherwise keys sent by a program would block
        // one another.
        if (!routeAll && time != 0 && time == s.lastTime) {
            // The same character a second time: nobody gets it, and
            // routing waits for the next key-down.
            s.focusBox = nullptr;
            return true;
        }
        // An exception must not pass through Qt's event handling. After a failure lastTime keeps
        // its old value, so the failed press does not count as routed.
        try {
            s.focusBox->InsertHookChar(text, shiftOf(e->modifiers()));
        } catch (...) {
            return false;  // the widget keeps its character
        }
        s.lastTime = time;
        return true;
    }
    auto* e = static_cast<QInputMethodEvent*>(event);
    const QString text = printable(e->commitString());
    if (text.isEmpty())
        return false;
    try {
        // An input method event carries no modifiers, so the present keyboard state is asked
        // instead.
        s.focusBox->InsertHookChar(text, shiftOf(QGuiApplication::queryKeyboardModifiers()));
    } catch (...) {
        return false;
    }
    // The pre-edit part still goes to the widget, the committed text not.
    e->setCommitString(QString());
    return false;
}

void KeyHook::AddHookControl(HookTextBox* box)
{
    State& s = *m_state;
    // Counts calls, not distinct boxes: a null or already listed box raises the count too, while
    // the list holds a box once.
    ++s.boxCount;
    if (box && !s.boxes.contains(box))
        s.boxes.append(box);
    if (m_config.logBoxCounts)
        WriteDebugLog(QStringLiteral("AddHookControl: ") + QString::number(s.boxCount));
    if (s.boxCount == 1)
        InstallHook();
}

void KeyHook::RemoveHookControl(HookTextBox* box)
{
    State& s = *m_state;
    // RemoveMaskControl may have set the count to 0 while boxes still exist. Without the limit
    // their removal would lead to -1, and the next box would reach 0 instead of the 1 that
    // installs the filter.
    s.boxCount = std::max(0, s.boxCount - 1);
    s.boxes.removeAll(box);
    if (m_config.logBoxCounts)
        WriteDebugLog(QStringLiteral("RemoveHookControl: ") + QString::number(s.boxCount));
    if (s.focusBox == box)
        s.focusBox = nullptr;
    if (s.boxCount == 0) {
        s.focusBox = nullptr;
        RemoveHook();
    }
}

void KeyHook::SetHookFocus(HookTextBox* box)
{
    m_state->focusBox = box;
    // Takes the widget that has the focus now, not the box's hookWidget(), because route()
    // compares with the application's focus widget.
    m_state->focusWindow = QApplication::focusWidget();
}

bool KeyHook::ClearHookFocus(HookTextBox* box)
{
    if (m_state->focusBox == box)
        m_state->focusBox = nullptr;
    return false;
}

void KeyHook::ForgetHookFocus() { m_state->focusBox = nullptr; }

HookTextBox* KeyHook::HookTextbox() const { return m_state->focusBox; }
int32_t KeyHook::boxCount() const { return m_state->boxCount; }

void KeyHook::AddMaskControl() { ++m_state->maskCount; }

void KeyHook::RemoveMaskControl()
{
    State& s = *m_state;
    s.maskCount = std::max(0, s.maskCount - 1);
    if (s.maskCount == 0) {
        s.focusBox = nullptr;
        s.boxCount = 0;
        RemoveHook();
    }
}

int32_t KeyHook::maskControlCount() const { return m_state->maskCount; }

void KeyHook::InstallHook()
{
    State& s = *m_state;
    // A second call keeps the existing filter, so characters are not routed twice.
    if (s.hook || !qApp)
        return;
    s.hook = std::make_unique<Router>(*this);
    qApp->installEventFilter(s.hook.get());
}

void KeyHook::RemoveHook()
{
    State& s = *m_state;
    if (!s.hook)
        return;
    s.focusBox = nullptr;
    if (qApp)
        qApp->removeEventFilter(s.hook.get());
    s.hook.reset();
}

bool KeyHook::isHookInstalled() const { return m_state->hook != nullptr; }

void KeyHook::WriteDebugLog(const QString& text)
{
    State& s = *m_state;
    bool first = false;
    if (!s.logStarted) {
        s.logStarted = true;
        first = true;
        // The path is read once, at the first line; a later change of the setting has no effect
        // until the state is reset. A missing setting yields the off mark.
        s.logPath = platform::UserSettings().get(m_config.logApplication, QStringLiteral("Log"), QStringLiteral("File"), QStringLiteral("###"));
        if (s.logPath != QLatin1String("###"))
            QFile::remove(s.logPath);
    }
    if (s.logPath == QLatin1String("###"))
        return;
    QFile f(s.logPath);
    QString lines;
    if (first) {
        const QDateTime now = common::SystemClock::now();
        // With version 2.5.1 the line begins "'HXZARP 2.5.1; " for the report library, followed by
        // date and time.
        lines += QStringLiteral("'%1 %2.%3.%4; %5 - %6\r\n")
                     .arg(m_config.logName)
                     .arg(ZARP_VERSION_MAJOR)
                     .arg(ZARP_VERSION_MINOR)
                     .arg(ZARP_VERSION_PATCH)
                     .arg(common::SystemClock::shortDate(now.date()), common::SystemClock::longTime(now.time()));
    }
    lines += text + QStringLiteral("\r\n");
    const QByteArray bytes = platform::TextFile::encodeRaw(lines, platform::TextEncoding::Ansi);
    // Created user-only in one step: no moment where others may open it.
    const bool written = f.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                         && f.write(bytes) == bytes.size() && f.flush();
    // The off mark makes later calls return early. Without this option the next line tries the
    // file again.
    if (!written && m_config.logOffAfterFailure)
        s.logPath = QStringLiteral("###");
}

void KeyHook::resetForTesting()
{
    // The filter must leave the application before the State that owns it is replaced.
    RemoveHook();
    *m_state = State();
}

namespace modHook {

KeyHook& hook()
{
    // Created at the first use. The values follow the order of Config: settings application, log
    // name, counts logged, log kept on after a failure, no routeAll.
    static KeyHook h({QStringLiteral("HXZARP"), QStringLiteral("HXZARP"), true, false, {}});
    return h;
}

void AddHookControl(HookTextBox* box) { hook().AddHookControl(box); }
void RemoveHookControl(HookTextBox* box) { hook().RemoveHookControl(box); }
void SetHookFocus(HookTextBox* box) { hook().SetHookFocus(box); }
bool ClearHookFocus(HookTextBox* box) { return hook().ClearHookFocus(box); }
HookTextBox* HookTextbox() { return hook().HookTextbox(); }
int32_t boxCount() { return hook().boxCount(); }
void InstallHook() { hook().InstallHook(); }
void RemoveHook() { hook().RemoveHook(); }
bool isHookInstalled() { return hook().isHookInstalled(); }
void WriteDebugLog(const QString& text) { hook().WriteDebugLog(text); }
void resetForTesting() { hook().resetForTesting(); }

}  // namespace modHook

}  // namespace zarp::foundation
