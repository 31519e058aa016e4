/*
 * These tests check how modHook hands typed text to registered text boxes instead of leaving it to
 * the widgets. The boxes register themselves on construction and unregister on destruction, so the
 * lifetime of a test window drives the box count and the log. Key and input method events are sent
 * through QApplication, and the tests then compare the text of the box, the shift states it
 * recorded and the box that modHook reports as current. The last two tests look at the files left
 * in the fixture's folder, with and without a log file setting.
 */
#include <gtest/gtest.h>

#include "reportlib/foundation/ui/tests/HookTestFixture.h"

#include "platform/registry/RegistryStore.h"
#include "platform/registry/UserSettings.h"
#include "reportlib/foundation/ui/modHook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace zarp::foundation;

namespace {

// A Unicode text box as the mask library builds it: it inserts what the
// router hands it and remembers the shift states.
class Box : public QLineEdit, public HookTextBox {
public:
    explicit Box(QWidget* parent) : QLineEdit(parent) { modHook::AddHookControl(this); }
    // Unregistering in the destructor body matters: the object is still a whole Box here, so
    // hookWidget() can still be called on it.
    ~Box() override { modHook::RemoveHookControl(this); }
    QWidget* hookWidget() const override { return const_cast<Box*>(this); }
    void InsertHookChar(const QString& text, int32_t shift) override
    {
        insert(text);
        // One entry is added per call, not per character, so the list length counts the
        // deliveries.
        shifts.append(shift);
    }
    QList<int32_t> shifts;
};

class ModHookTest : public testenv::HookTestFixture {
protected:
    // A window with two boxes and a plain line edit; box1 has the focus.
    struct Window {
        // The order of members is needed: w must exist before the boxes take it as their parent.
        // The parent owns and deletes them, which is why the other pointers are raw.
        std::unique_ptr<QWidget> w = std::make_unique<QWidget>();
        Box* box1 = new Box(w.get());
        Box* box2 = new Box(w.get());
        QLineEdit* plain = new QLineEdit(w.get());
        Window()
        {
            auto* l = new QVBoxLayout(w.get());
            l->addWidget(box1);
            l->addWidget(box2);
            l->addWidget(plain);
            w->show();
            w->activateWindow();
            // Keyboard focus only takes effect in an active window and activation is asynchronous,
            // so this waits before box1 gets the focus.
            EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
            box1->setFocus();
        }
    };

    static void key(QWidget* to, Qt::Key k, Qt::KeyboardModifiers m, const QString& text)
    {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and its effect can be checked on return.
        QKeyEvent press(QEvent::KeyPress, k, m, text);
        QApplication::sendEvent(to, &press);
    }

};

}  // namespace

TEST_F(ModHookTest, RoutesTypedCharactersWithTheirShiftState)
{
    Window win;
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString text;
        // Shift gives 1, Ctrl together with Alt gives 6, and AltGr on its own gives the same 6.
        int32_t shift;
    } cases[] = {
        {"plain", Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), 0},
        {"shift", Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), 1},
        {"ctrl and alt", Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@"), 6},
        {"altgr", Qt::Key_E, Qt::GroupSwitchModifier, QStringLiteral("€"), 6},
        {"greek", Qt::Key_unknown, Qt::ShiftModifier, QStringLiteral("Ω"), 1},
    };
    // All cases type into the same box, so the expected text grows: "a", "aA", "aA@" and so on.
    QString expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        key(win.box1, c.key, c.mods, c.text);
        expected += c.text;
        // takeLast() must not run on an empty list, hence the assertion. Taking the entry out also
        // leaves the list empty for the check after the loop.
        ASSERT_FALSE(win.box1->shifts.isEmpty());
        EXPECT_EQ(win.box1->shifts.takeLast(), c.shift);
        // Inserted once: the widget's own handling did not see the character.
        EXPECT_EQ(win.box1->text(), expected);
        EXPECT_EQ(modHook::HookTextbox(), win.box1);
    }
    // Control characters and keys without text stay with the widget.
    key(win.box1, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    key(win.box1, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(win.box1->shifts.isEmpty());
    // Backspace handled by the line edit removes the final "Ω", and Return adds nothing, so
    // exactly one character is missing.
    EXPECT_EQ(win.box1->text(), expected.chopped(1));
}

TEST_F(ModHookTest, RoutesInputMethodText)
{
    Window win;
    QInputMethodEvent im;
    im.setCommitString(QStringLiteral("Ωμέγα"));
    QApplication::sendEvent(win.box1, &im);
    EXPECT_EQ(win.box1->text(), QStringLiteral("Ωμέγα"));
    // The five letters of the commit string arrive in a single call, so there is one shift entry
    // and not five.
    EXPECT_EQ(win.box1->shifts.size(), 1);
}

TEST_F(ModHookTest, RoutingFollowsTheFocus)
{
    Window win;
    modHook::SetHookFocus(win.box1);
    win.plain->setFocus();
    // The focus moved away: the plain edit types for itself, routing ends.
    key(win.plain, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    EXPECT_EQ(win.plain->text(), QStringLiteral("x"));
    EXPECT_TRUE(win.box1->shifts.isEmpty());
    // The key press in the unregistered edit has ended the routing, so no box is current any more.
    EXPECT_EQ(modHook::HookTextbox(), nullptr);
    // A key-down in the other box routes there.
    win.box2->setFocus();
    key(win.box2, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
    EXPECT_EQ(win.box2->shifts, QList<int32_t>{0});
    EXPECT_EQ(win.box2->text(), QStringLiteral("y"));
    // box1 is no longer the current box, so clearing it reports false and leaves box2 in place.
    EXPECT_FALSE(modHook::ClearHookFocus(win.box1));
    EXPECT_EQ(modHook::HookTextbox(), win.box2);
    modHook::ClearHookFocus(win.box2);
    EXPECT_EQ(modHook::HookTextbox(), nullptr);
}

TEST_F(ModHookTest, CountsBoxesAndLogs)
{
    const QString log = dir.filePath(QStringLiteral("hook.log"));
    {
        // The file gets content first so that the line count below proves that the log starts
        // afresh. The inner scope closes it before the hook writes.
        QFile old(log);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content\r\n");
    }
    // The setting has to be saved before the window exists, because the first box already logs its
    // registration.
    zarp::platform::UserSettings().save(QStringLiteral("HXZARP"), QStringLiteral("Log"), QStringLiteral("File"), log);
    {
        // Leaving this scope destroys the window and with it both boxes, which brings the count
        // back to 0.
        Window win;
        EXPECT_EQ(modHook::boxCount(), 2);
        EXPECT_TRUE(modHook::isHookInstalled());
    }
    EXPECT_EQ(modHook::boxCount(), 0);
    EXPECT_FALSE(modHook::isHookInstalled());
    // Removing a null box does not lower the count, but it is still logged. This is the second
    // "RemoveHookControl: 0" expected below.
    modHook::RemoveHookControl(nullptr);
    EXPECT_EQ(modHook::boxCount(), 0);

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One header line, two additions, two removals and the removal of the null box make six.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("'HXZARP 2.2.0; "))) << lines[0].toStdString();
    EXPECT_EQ(lines.mid(1), (QStringList{"AddHookControl: 1", "AddHookControl: 2", "RemoveHookControl: 1", "RemoveHookControl: 0",
                                         "RemoveHookControl: 0"}));
    // Neither the group nor other users may have read permission on the log.
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
}

TEST_F(ModHookTest, NoLogWithoutAFileSetting)
{
    const QString stray = dir.filePath(QStringLiteral("###"));
    {
        Window win;
    }
    EXPECT_FALSE(QFile::exists(stray));
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    // The registry file is the one file that may remain; any other name in the folder fails the
    // test.
    files.removeAll(QStringLiteral("user.reg"));
    EXPECT_EQ(files, QStringList());
}
