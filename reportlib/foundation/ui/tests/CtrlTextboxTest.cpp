// The report library's Unicode text box: members on its fixed edit box,
// and its side of the key router's contract.
#include "reportlib/foundation/ui/CtrlTextbox.h"

#include "platform/registry/RegistryStore.h"
#include "platform/registry/UserSettings.h"

#include <gtest/gtest.h>

#include "reportlib/foundation/ui/tests/HookTestFixture.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace zarp::foundation;

namespace {

/// Notes what the router hands the box.
class NotingBox : public CtrlTextbox {
public:
    using CtrlTextbox::CtrlTextbox;
    // Notes the text before the base class inserts it, so the test can tell routed text from text
    // the edit box took on its own.
    void InsertHookChar(const QString& text, int32_t shift) override
    {
        routed << text;
        CtrlTextbox::InsertHookChar(text, shift);
    }
    QStringList routed;
};

class ReportTextbox : public testenv::HookTestFixture {};

}  // namespace

// Sets members on the box and checks them on the inner QLineEdit where that has a matching
// property; otherwise the box has to hand the value back itself.
TEST_F(ReportTextbox, MembersWorkOnTheEditBoxItself)
{
    CtrlTextbox box;
    QLineEdit* inner = box.TextBox1();
    EXPECT_EQ(box.font().family(), QStringLiteral("Arial"));
    // Creating the box is enough to register it with the router; no focus or key is needed.
    EXPECT_EQ(modHook::boxCount(), 1);

    box.setMaxLength(5);
    // Eight characters against a limit of 5 leave the first five.
    box.setText(QStringLiteral("12345678"));
    EXPECT_EQ(box.Text(), QStringLiteral("12345"));
    EXPECT_EQ(box.value(), QStringLiteral("12345"));
    EXPECT_EQ(box.MaxLength(), 5);
    box.setMaxLength(0);
    EXPECT_EQ(box.MaxLength(), 0);

    box.setFontBold(true);
    box.setForeColor(0xFF0000);  // blue as &H00BBGGRR
    box.setTextAlign(3);
    // One character counts, so "*x" reads back as "*".
    box.setPasswordChar(QStringLiteral("*x"));
    box.setLocked(true);
    EXPECT_TRUE(inner->font().bold());
    EXPECT_EQ(inner->palette().color(QPalette::Text), QColor(Qt::blue));
    EXPECT_EQ(box.ForeColor(), 0xFF0000);
    EXPECT_EQ(box.TextAlign(), 3);
    EXPECT_EQ(inner->echoMode(), QLineEdit::Password);
    EXPECT_EQ(box.PasswordChar(), QStringLiteral("*"));
    EXPECT_TRUE(inner->isReadOnly());

    // What the edit box has no property of its own for is kept on it.
    box.setAutoTab(true);
    box.setScrollBars(2);
    box.setBorderColor(0x00FF00);
    EXPECT_TRUE(box.AutoTab());
    EXPECT_EQ(box.ScrollBars(), 2);
    EXPECT_EQ(box.BorderColor(), 0x00FF00);
    box.setBackStyle(0);
    EXPECT_EQ(box.BackStyle(), 0);
    box.setBackColor(0x0000FF);
    EXPECT_EQ(box.BackStyle(), 0) << "a new colour keeps the box transparent";
    EXPECT_EQ(box.BackColor(), 0x0000FF);

    // The control's own device context, with or without a box being edited.
    EXPECT_NE(box.hDC(), 0);
    EXPECT_TRUE(box.HasDC());
    EXPECT_EQ(box.scale().ScaleMode(), zarp::platform::ControlScale::Twips);
    // The expected height is in twips: at 96 dots per inch one pixel is 1440 / 96 = 15 twips,
    // hence the factor below.
    const QFontMetricsF fm(inner->font());
    EXPECT_FLOAT_EQ(box.TextHeight(QStringLiteral("a")), float(15 * fm.height()));
}

// Follows characters from the key event through the router into the box, then checks the log lines
// that the box's life leaves behind.
TEST_F(ReportTextbox, KeyDownRegistersAndTypedTextComesThroughTheRouter)
{
    // The setting has to be saved before the first box exists, because the router reads the log
    // path once, when it writes its first line.
    const QString log = dir.filePath(QStringLiteral("hook.log"));
    zarp::platform::UserSettings().save(QStringLiteral("HXZARP"), QStringLiteral("Log"), QStringLiteral("File"), log);
    {
        // The window lives in an inner scope so that the box is destroyed, and its removal logged,
        // before the file is read.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new NotingBox(&window);
        auto* other = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        // Built by hand because the letter has no key code to click. Such an event carries no
        // time, so the router's check for a repeated character does not apply to it.
        QKeyEvent omega(QEvent::KeyPress, Qt::Key_unknown, Qt::ShiftModifier, QStringLiteral("Ω"));
        QApplication::sendEvent(box->TextBox1(), &omega);
        QTest::keyClick(box->TextBox1(), Qt::Key_A);
        EXPECT_EQ(modHook::HookTextbox(), box);
        // One entry per key press: a character routed twice, or kept by the edit box, would show
        // here.
        EXPECT_EQ(box->routed, (QStringList{QStringLiteral("Ω"), QStringLiteral("a")}));
        EXPECT_EQ(box->Text(), QStringLiteral("Ωa"));

        // Leaving the box ends the routing; so does hiding it.
        other->setFocus();
        EXPECT_EQ(modHook::HookTextbox(), nullptr);
        box->setFocus();
        // Makes the box the focus box again; otherwise the check after hiding would pass without
        // hiding having done a thing.
        QTest::keyClick(box->TextBox1(), Qt::Key_B);
        box->hide();
        EXPECT_EQ(modHook::HookTextbox(), nullptr);
    }
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Header, one registration and one removal. The plain QLineEdit does not register, and typed
    // keys write no lines.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("'HXZARP ")));
    EXPECT_EQ(lines[1], QStringLiteral("AddHookControl: 1"));
    EXPECT_EQ(lines[2], QStringLiteral("RemoveHookControl: 0"));
}
