/*
 * Checks a text box that holds an inner editor only while it has the focus, or while KeepAlive is
 * set, and otherwise keeps and draws the text itself. The fixture plays the host: its KeyPress
 * handler records each code and may change it, and its Change handler counts. Most tests call
 * enter() to get the inner editor, send keys or input method text to that widget, and move the
 * focus to the second widget to make the box take its text back. The records run on through a
 * test, so a test clears them before the step it measures.
 */
#include "maskctl/mask/CtrlTextbox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace zarp::mask;

namespace {

/// A window with the text box and a second widget to move the focus to;
/// records what the box raises.
class CtrlTextboxTest : public ::testing::Test {
protected:
    // The handlers are connected last, so nothing raised while the window is being set up is
    // recorded.
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        box = new CtrlTextbox(&window);
        box->setMinimumSize(200, 24);
        other = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        // Focus arrives only in an active window; without this wait enter() could find no inner
        // box, and the tests would fail for a reason outside the box.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Starting with the focus in the second widget makes sure the box is idle when a test
        // begins.
        other->setFocus();
        QApplication::processEvents();
        // The code comes by reference, so what the handler writes goes back to the box. The text
        // is noted at the same moment, which shows whether the character was already inserted.
        QObject::connect(box, &CtrlTextbox::KeyPress, box, [this](int16_t& code) {
            seen << code;
            textAtKeyPress << box->Text();
            if (replace.contains(code))
                code = replace.value(code);
        });
        QObject::connect(box, &CtrlTextbox::Change, box, [this] { ++changes; });
    }

    /// Focus into the box: the inner box is made and takes the focus.
    QWidget* enter()
    {
        // Pending events are run before the inner box is read, so work posted by the focus change
        // is done. The result can be null, which is why callers assert on it.
        box->setFocus();
        QApplication::processEvents();
        return box->innerBox();
    }

    // Delivers finished text as an input method does, without any key event. The event goes
    // straight to the inner box, so enter() must come first.
    void commit(const QString& text)
    {
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(box->innerBox(), &e);
    }

    QWidget window;
    CtrlTextbox* box = nullptr;
    QLineEdit* other = nullptr;
    QList<int16_t> seen;
    QStringList textAtKeyPress;
    // Codes the host swaps at KeyPress: a code without an entry stays as it is, and the value 0
    // drops the character.
    QHash<int16_t, int16_t> replace;
    int changes = 0;
};

}  // namespace

TEST_F(CtrlTextboxTest, FocusMakesTheInnerBoxAndLeavingTakesTheTextBack)
{
    box->setTextValue(QStringLiteral("start"));
    // Storing "start" counted as a change; from here only what happens during editing counts.
    changes = 0;
    EXPECT_FALSE(box->hasInnerBox());
    QWidget* inner = enter();
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->hasFocus());
    EXPECT_EQ(changes, 0) << "copying the stored text into the box is no change";
    QTest::keyClicks(inner, QStringLiteral("!"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(box->hasInnerBox());
    EXPECT_EQ(box->Text(), QStringLiteral("start!"));
    // The one change is the typed "!"; handing the text back when the focus leaves must not add a
    // second.
    EXPECT_EQ(changes, 1);
}

TEST_F(CtrlTextboxTest, KeyPressComesBeforeTheCharacterIsInserted)
{
    QWidget* inner = enter();
    ASSERT_NE(inner, nullptr);
    replace.insert('b', 'B');
    replace.insert('x', 0);
    QTest::keyClicks(inner, QStringLiteral("abxc"));
    EXPECT_EQ(seen, (QList<int16_t>{'a', 'b', 'x', 'c'}));
    // Each entry is the text before its key: nothing before a, "a" before b, "aB" before x, and
    // still "aB" before c because x was dropped.
    EXPECT_EQ(textAtKeyPress, (QStringList{QString(), QStringLiteral("a"), QStringLiteral("aB"), QStringLiteral("aB")}));
    EXPECT_EQ(box->Text(), QStringLiteral("aBc")) << "a code changed by the host goes in, a code set to 0 is dropped";
    // Four keys were offered but only a, B and c went in, so Change came three times.
    EXPECT_EQ(changes, 3);

    // Escape is offered and inserts nothing; the keypad decimal key types "." whatever the layout gives.
    seen.clear();
    QTest::keyClick(inner, Qt::Key_Escape);
    QTest::keyClick(inner, Qt::Key_Comma, Qt::KeypadModifier);
    EXPECT_EQ(seen, (QList<int16_t>{27, 46}));
    EXPECT_EQ(box->Text(), QStringLiteral("aBc."));
}

TEST_F(CtrlTextboxTest, KeyDownCanCancelAKeyAndKeyUpSeesTheRealCode)
{
    QWidget* inner = enter();
    ASSERT_NE(inner, nullptr);
    QList<int16_t> up;
    // Setting the code to 0 cancels only the key press. The release is a separate event with its
    // own code, so KeyUp still reports Q. Both events carry key codes, here capital letters,
    // although the typed text is "w".
    QObject::connect(box, &CtrlTextbox::KeyDown, box, [](int16_t& code, int16_t&) {
        if (code == 'Q')
            code = 0;
    });
    QObject::connect(box, &CtrlTextbox::KeyUp, box, [&](int16_t& code, int16_t&) { up << code; });
    QTest::keyClick(inner, Qt::Key_Q, Qt::NoModifier);
    QTest::keyClick(inner, Qt::Key_W, Qt::NoModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("w"));
    EXPECT_EQ(up, (QList<int16_t>{'Q', 'W'}));
}

TEST_F(CtrlTextboxTest, MaxLengthDropsWithoutAnEventButASelectionIsReplaced)
{
    box->setMaxLength(3);
    box->setTextValue(QStringLiteral("12345678"));
    EXPECT_EQ(box->Text(), QStringLiteral("123"));
    QWidget* inner = enter();
    ASSERT_NE(inner, nullptr);
    changes = 0;
    // With the caret at the end and nothing selected, the 4 has nothing to replace in a full box
    // of 3.
    QTest::keyClick(inner, Qt::Key_End);
    QTest::keyClicks(inner, QStringLiteral("4"));
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(box->Text(), QStringLiteral("123"));
    EXPECT_EQ(changes, 0);
    // Selecting the 2 frees one place: 3 - 1 + 1 = 3 still fits, so the key is offered and the
    // replacement counts as a single change.
    box->setSelStart(1);
    box->setSelLength(1);
    QTest::keyClicks(inner, QStringLiteral("x"));
    EXPECT_EQ(seen, QList<int16_t>{'x'});
    EXPECT_EQ(box->Text(), QStringLiteral("1x3"));
    EXPECT_EQ(changes, 1);
}

TEST_F(CtrlTextboxTest, ChangeOnlyOnARealChange)
{
    box->setTextValue(QStringLiteral("same"));
    EXPECT_EQ(changes, 1);
    box->setTextValue(QStringLiteral("same"));
    EXPECT_EQ(changes, 1);
    box->setValue(QStringLiteral("value set quietly"));
    EXPECT_EQ(changes, 1) << "Value raises no Change while idle";
    EXPECT_EQ(box->Text(), QStringLiteral("value set quietly"));
    // From here the inner box holds the text, and the same rule must hold: equal text raises
    // nothing, different text raises one Change.
    enter();
    box->setTextValue(QStringLiteral("value set quietly"));
    EXPECT_EQ(changes, 1);
    box->setTextValue(QStringLiteral("other"));
    EXPECT_EQ(changes, 2);
}

TEST_F(CtrlTextboxTest, GreekAndChineseArriveThroughTheInputMethodIntact)
{
    const struct {
        const char* name;
        QString text;
    } cases[] = {{"Greek", QStringLiteral("Ζωή αβγ")}, {"Chinese", QStringLiteral("齿轮箱检验")}, {"beyond the BMP", QStringLiteral("𠀋a")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before left the focus in the other widget, so the text is cleared on an idle
        // box and enter() makes a new inner box.
        box->setTextValue(QString());
        seen.clear();
        ASSERT_NE(enter(), nullptr);
        commit(c.text);
        EXPECT_EQ(box->Text(), c.text);
        // One KeyPress per character; a character beyond 16 bits travels as its first unit.
        qsizetype chars = 0;
        // Counts characters, not 16-bit units, by stepping over the second half of a surrogate
        // pair: the last case has 3 units but 2 characters.
        for (qsizetype i = 0; i < c.text.size(); ++i, ++chars)
            if (c.text.at(i).isHighSurrogate())
                ++i;
        EXPECT_EQ(seen.size(), chars);
        // Units from 0x8000 up turn negative in int16_t, so the code is cast back before
        // comparing.
        EXPECT_EQ(uint16_t(seen.first()), c.text.at(0).unicode());
        other->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(box->Text(), c.text);
    }
}

TEST_F(CtrlTextboxTest, InputMethodCharactersObeyTheHostAndMaxLength)
{
    box->setMaxLength(2);
    ASSERT_NE(enter(), nullptr);
    // The dropped β takes no room: α and γ fill the two places, and only then is δ refused without
    // a KeyPress.
    replace.insert(int16_t(u'β'), 0);
    commit(QStringLiteral("αβγδ"));
    EXPECT_EQ(box->Text(), QStringLiteral("αγ"));
    EXPECT_EQ(seen.size(), 3) << "δ no longer fits and raises nothing";
}

TEST_F(CtrlTextboxTest, PasswordBoxNeverPaintsItsText)
{
    CtrlTextbox masked;
    CtrlTextbox plain;
    masked.resize(120, 24);
    plain.resize(120, 24);
    masked.setTextValue(QStringLiteral("secret"));
    masked.setPasswordChar(QStringLiteral("*"));
    // Six asterisks for the six letters of "secret": the masked box must give exactly the same
    // picture as a plain box holding the mask characters.
    plain.setTextValue(QStringLiteral("******"));
    const QImage shown = masked.grab().toImage();
    EXPECT_EQ(shown, plain.grab().toImage());
    masked.setPasswordChar(QString());
    // Without this counter-check two blank pictures would pass the comparison above.
    EXPECT_NE(shown, masked.grab().toImage()) << "the comparison sees text";
}

TEST_F(CtrlTextboxTest, MultiLinePasswordBoxNeverShowsItsTextWhileEditing)
{
    const struct {
        const char* name;
        bool setWhileEditing;
    } cases[] = {{"set before editing", false}, {"set while editing", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the mask left by the round before, so that the second case really starts as a
        // clear multi-line box.
        box->setPasswordChar(QString());
        box->setMultiLine(true);
        box->setTextValue(QStringLiteral("top"));
        if (!c.setWhileEditing)
            box->setPasswordChar(QStringLiteral("*"));
        ASSERT_NE(enter(), nullptr);
        if (c.setWhileEditing)
            box->setPasswordChar(QStringLiteral("*"));
        // The inner box is fetched again instead of using what enter() returned, because setting
        // the password character while editing may exchange the editor.
        QWidget* inner = box->innerBox();
        ASSERT_NE(inner, nullptr);
        EXPECT_TRUE(inner->isVisible());
        EXPECT_TRUE(inner->hasFocus());
        // Whatever edits the text must mask it on screen.
        auto* line = qobject_cast<QLineEdit*>(inner);
        // Masking wins over MultiLine: the editor must be a QLineEdit, whose echo mode can hide
        // the text.
        ASSERT_NE(line, nullptr) << "a clear-text editor is showing";
        EXPECT_EQ(line->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(line->displayText().contains(QStringLiteral("top")));
        QTest::keyClick(inner, Qt::Key_End);
        QTest::keyClicks(inner, QStringLiteral("secret"));
        EXPECT_FALSE(line->displayText().contains(QStringLiteral("secret")));
        EXPECT_EQ(box->Text(), QStringLiteral("topsecret"));
        other->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(box->Text(), QStringLiteral("topsecret"));
    }
}

TEST_F(CtrlTextboxTest, IdleBoxReadsStoredValuesButNoBoxValues)
{
    box->setMaxLength(5);
    // Locked does not stop the program itself: setTextValue still stores the text, cut to 5
    // characters.
    box->setLocked(true);
    box->setPasswordChar(QStringLiteral("#"));
    box->setTextValue(QStringLiteral("12345678"));
    EXPECT_EQ(box->Text(), QStringLiteral("12345"));
    // With no inner box to ask, colours, selection and font answer 0 or false, while the values
    // checked further down are kept by the box itself.
    EXPECT_EQ(box->BackColor(), 0);
    EXPECT_EQ(box->ForeColor(), 0);
    EXPECT_EQ(box->SelStart(), 0);
    EXPECT_FALSE(box->Bold());
    EXPECT_EQ(box->MaxLength(), 5);
    EXPECT_TRUE(box->Locked());
    EXPECT_EQ(box->PasswordChar(), QStringLiteral("#"));
}

// Cut, Paste and SelText are the inner box's own: idle they touch neither
// the text nor the clipboard, editing they go through Change and MaxLength.
TEST_F(CtrlTextboxTest, SelTextCutAndPasteWorkOnTheInnerBoxOnly)
{
    box->setTextValue(QStringLiteral("Hello world"));
    // A known clipboard text shows whether the idle Cut wrote anything to it.
    modClpBoard::SetClipboardUnicode(QStringLiteral("clip"));
    changes = 0;
    box->Cut();
    box->Paste();
    EXPECT_EQ(box->SelText(), QString());
    EXPECT_EQ(box->Text(), QStringLiteral("Hello world"));
    EXPECT_EQ(modClpBoard::GetClipboardUnicode(), QStringLiteral("clip"));
    EXPECT_EQ(changes, 0);

    ASSERT_NE(enter(), nullptr);
    // Positions count from 0, so start 6 and length 5 cover "world" in "Hello world".
    box->setSelStart(6);
    box->setSelLength(5);
    EXPECT_EQ(box->SelText(), QStringLiteral("world"));
    box->Cut();
    EXPECT_EQ(modClpBoard::GetClipboardUnicode(), QStringLiteral("world"));
    EXPECT_EQ(box->Text(), QStringLiteral("Hello "));
    EXPECT_EQ(box->SelText(), QString());
    EXPECT_EQ(changes, 1);
    box->setSelStart(0);
    box->Paste();
    EXPECT_EQ(box->Text(), QStringLiteral("worldHello "));
    EXPECT_EQ(changes, 2);
    // A paste beyond MaxLength is cut like any other change of the box.
    box->setMaxLength(13);
    box->setSelStart(11);
    box->Paste();
    EXPECT_EQ(box->Text(), QStringLiteral("worldHello wo"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box->Text(), QStringLiteral("worldHello wo"));
}

TEST_F(CtrlTextboxTest, SelTextOfAMultiLineBoxKeepsItsLineBreaks)
{
    box->setMultiLine(true);
    box->setTextValue(QStringLiteral("ab\r\ncd"));
    ASSERT_NE(enter(), nullptr);
    box->setSelStart(1);
    // A line break counts as one position here: length 3 covers b, the break and c, although
    // SelText returns it as two characters.
    box->setSelLength(3);
    EXPECT_EQ(box->SelText(), QStringLiteral("b\r\nc"));
    box->Cut();
    // Carriage returns are removed before comparing, so the check accepts either form of line end
    // on the clipboard.
    EXPECT_EQ(modClpBoard::GetClipboardUnicode().remove(u'\r'), QStringLiteral("b\nc"));
    EXPECT_EQ(box->Text(), QStringLiteral("ad"));
    box->Paste();
    EXPECT_EQ(box->Text(), QStringLiteral("ab\r\ncd"));
}

TEST_F(CtrlTextboxTest, KeepAliveKeepsTheBoxAfterTheFocusLeaves)
{
    box->setKeepAlive(true);
    EXPECT_TRUE(box->hasInnerBox()) << "KeepAlive makes the box at once";
    enter();
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(box->hasInnerBox());
    box->setKeepAlive(false);
    EXPECT_TRUE(box->hasInnerBox()) << "until the next time the focus leaves";
    // The focus is already elsewhere, so the box must be entered once more for there to be a
    // leaving that removes the inner box.
    enter();
    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(box->hasInnerBox());
}

TEST_F(CtrlTextboxTest, PlaceholderDrawsLinesAndDropsLoneCarriageReturns)
{
    // Each call uses a fresh box that never gets the focus, so the picture shows the box's own
    // drawing and not an editor's.
    const auto render = [](const QString& text) {
        CtrlTextbox b;
        b.resize(120, 40);
        b.setTextValue(text);
        return b.grab().toImage();
    };
    EXPECT_EQ(render(QStringLiteral("ab\r\ncd")), render(QStringLiteral("ab\ncd")));
    EXPECT_EQ(render(QStringLiteral("a\rb")), render(QStringLiteral("ab")));
    // Shows that the break is really drawn; if all breaks were ignored, the first comparison would
    // pass too.
    EXPECT_NE(render(QStringLiteral("ab\ncd")), render(QStringLiteral("abcd")));
}

TEST(ClipboardUnicode, KeepsUnicodeTextAndEmptiesOnAnEmptyText)
{
    modClpBoard::SetClipboardUnicode(QStringLiteral("abc Ζ 齿"));
    EXPECT_EQ(modClpBoard::GetClipboardUnicode(), QStringLiteral("abc Ζ 齿"));
    modClpBoard::SetClipboardUnicode(QString());
    EXPECT_EQ(modClpBoard::GetClipboardUnicode(), QString());
}
