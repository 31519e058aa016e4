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

namespace zarp::foundation::modHook {

namespace {

class KeyRouter;

struct HookState {
    std::unique_ptr<KeyRouter> hook;
    int32_t boxCount = 0;
    QList<HookTextBox*> boxes;
    HookTextBox* focusBox = nullptr;
    // Guarded: the focus widget may go away while routing is on.
    QPointer<QWidget> focusWindow;
    QString logPath;
    bool logStarted = false;
};

HookState& state()
{
    static HookState s;
    return s;
}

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

QString printable(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (c.category() != QChar::Other_Control)
            out += c;
    return out;
}

HookTextBox* boxOf(QObject* receiver)
{
    for (HookTextBox* b : state().boxes)
        if (b->hookWidget() == receiver)
            return b;
    return nullptr;
}

class KeyRouter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::InputMethod)
            return false;
        // A key press in a box is its key-down; input methods send no key
        // presses, so their text starts routing as well.
        if (HookTextBox* b = boxOf(watched))
            SetHookFocus(b);
        HookState& s = state();
        if (!s.focusBox)
            return false;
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
            try {
                s.focusBox->InsertHookChar(text, shiftOf(e->modifiers()));
            } catch (...) {
                return false;  // the widget keeps its character
            }
            return true;
        }
        auto* e = static_cast<QInputMethodEvent*>(event);
        const QString text = printable(e->commitString());
        if (text.isEmpty())
            return false;
        try {
            s.focusBox->InsertHookChar(text, shiftOf(QGuiApplication::queryKeyboardModifiers()));
        } catch (...) {
            return false;
        }
        // The pre-edit part still goes to the widget, the committed text not.
        e->setCommitString(QString());
        return false;
    }
};

}  // namespace

void AddHookControl(HookTextBox* box)
{
    HookState& s = state();
    ++s.boxCount;
    if (box && !s.boxes.contains(box))
        s.boxes.append(box);
    WriteDebugLog(QStringLiteral("AddHookControl: ") + QString::number(s.boxCount));
    if (s.boxCount == 1)
        InstallHook();
}

void RemoveHookControl(HookTextBox* box)
{
    HookState& s = state();
    s.boxCount = std::max(0, s.boxCount - 1);
    s.boxes.removeAll(box);
    WriteDebugLog(QStringLiteral("RemoveHookControl: ") + QString::number(s.boxCount));
    if (s.focusBox == box)
        s.focusBox = nullptr;
    if (s.boxCount == 0) {
        s.focusBox = nullptr;
        RemoveHook();
    }
}

void SetHookFocus(HookTextBox* box)
{
    state().focusBox = box;
    state().focusWindow = QApplication::focusWidget();
}

bool ClearHookFocus(HookTextBox* box)
{
    if (state().focusBox == box)
        state().focusBox = nullptr;
    return false;
}

HookTextBox* HookTextbox() { return state().focusBox; }
int32_t boxCount() { return state().boxCount; }

void InstallHook()
{
    HookState& s = state();
    if (s.hook || !qApp)
        return;
    s.hook = std::make_unique<KeyRouter>();
    qApp->installEventFilter(s.hook.get());
}

void RemoveHook()
{
    HookState& s = state();
    if (!s.hook)
        return;
    s.focusBox = nullptr;
    if (qApp)
        qApp->removeEventFilter(s.hook.get());
    s.hook.reset();
}

bool isHookInstalled() { return state().hook != nullptr; }

void WriteDebugLog(const QString& text)
{
    HookState& s = state();
    bool first = false;
    if (!s.logStarted) {
        s.logStarted = true;
        first = true;
        s.logPath = platform::UserSettings().get(QStringLiteral("HXZARP"), QStringLiteral("Log"), QStringLiteral("File"), QStringLiteral("###"));
        if (s.logPath != QLatin1String("###"))
            QFile::remove(s.logPath);
    }
    if (s.logPath == QLatin1String("###"))
        return;
    QFile f(s.logPath);
    // Created user-only in one step: no moment where others may open it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return;
    QString lines;
    if (first) {
        const QDateTime now = common::SystemClock::now();
        lines += QStringLiteral("'HXZARP %1.%2.%3; %4 - %5\r\n")
                     .arg(ZARP_VERSION_MAJOR)
                     .arg(ZARP_VERSION_MINOR)
                     .arg(ZARP_VERSION_PATCH)
                     .arg(common::SystemClock::shortDate(now.date()), common::SystemClock::longTime(now.time()));
    }
    lines += text + QStringLiteral("\r\n");
    f.write(platform::TextFile::encodeRaw(lines, platform::TextEncoding::Ansi));
}

void resetForTesting()
{
    RemoveHook();
    state() = HookState();
}

}  // namespace zarp::foundation::modHook
