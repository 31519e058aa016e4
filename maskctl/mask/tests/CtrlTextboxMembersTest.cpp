// The Unicode text box's members and events beyond text and keys: what they
// read idle and while editing, what reaches the inner box, the frame, the
// scale, and the drag and drop-button events.
#include "maskctl/mask/CtrlTextbox.h"
#include "maskctl/mask/tests/TextboxWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTest>

#include <functional>

using namespace zarp::mask;
using zarp::platform::ControlScale;

namespace {

// Shows the window without entering the box, so a test starts with the placeholder. The inner box
// comes with enter(), or without focus through setKeepAlive(true).
class CtrlTextboxMembers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ui.show(40));
        box = ui.box;
        other = ui.other;
    }
    // Returns whichever kind of inner box was made, so callers cast it to QLineEdit or
    // QPlainTextEdit and thereby check the kind too. The pending events are run first so that work
    // queued by the focus change is done.
    QWidget* enter()
    {
        box->setFocus();
        QApplication::processEvents();
        return box->innerBox();
    }

    zarp::mask::testing::TextboxWindow ui;
    CtrlTextbox* box = nullptr;
    QLineEdit* other = nullptr;
};

}  // namespace

TEST_F(CtrlTextboxMembers, BoxPropertiesReadNothingIdleAndTheStoredValueWhileEditing)
{
    // Wraps each property as a setter and a reader returning int, so that flags and numbers share
    // one loop: a flag set to true reads 1, and the idle value is 0 for every row.
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<int()> read;
        int set_to;
    };
    const Case cases[] = {
        {"AutoSize", [&] { box->setAutoSize(true); }, [&] { return int(box->AutoSize()); }, 1},
        {"AutoTab", [&] { box->setAutoTab(true); }, [&] { return int(box->AutoTab()); }, 1},
        {"AutoWordSelect", [&] { box->setAutoWordSelect(true); }, [&] { return int(box->AutoWordSelect()); }, 1},
        {"WordWrap", [&] { box->setWordWrap(true); }, [&] { return int(box->WordWrap()); }, 1},
        {"TextAlign", [&] { box->setTextAlign(3); }, [&] { return box->TextAlign(); }, 3},
        {"TabKeyBehavior", [&] { box->setTabKeyBehavior(true); }, [&] { return int(box->TabKeyBehavior()); }, 1},
        {"SelectionMargin", [&] { box->setSelectionMargin(true); }, [&] { return int(box->SelectionMargin()); }, 1},
        {"ScrollBars", [&] { box->setScrollBars(3); }, [&] { return box->ScrollBars(); }, 3},
        {"EnterKeyBehavior", [&] { box->setEnterKeyBehavior(true); }, [&] { return int(box->EnterKeyBehavior()); }, 1},
        {"EnterFieldBehavior", [&] { box->setEnterFieldBehavior(1); }, [&] { return box->EnterFieldBehavior(); }, 1},
        {"BorderColor", [&] { box->setBorderColor(0x123456); }, [&] { return box->BorderColor(); }, 0x123456},
        {"BackStyle", [&] { box->setBackStyle(1); }, [&] { return box->BackStyle(); }, 1},
    };
    // Everything is set before an inner box exists. The control therefore has to keep the values
    // itself and hand them on when the box is made, although its getters read 0 until then.
    for (const Case& c : cases)
        c.set();
    box->setToolTipText(QStringLiteral("hint"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(), 0);
    }
    EXPECT_EQ(box->ToolTipText(), QString());
    EXPECT_EQ(box->toolTip(), QStringLiteral("hint")) << "the placeholder shows the tip";
    EXPECT_FALSE(box->FontUnderline());

    auto* inner = qobject_cast<QLineEdit*>(enter());
    ASSERT_NE(inner, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(), c.set_to);
    }
    EXPECT_EQ(box->ToolTipText(), QStringLiteral("hint"));
    EXPECT_EQ(inner->toolTip(), QStringLiteral("hint"));
    // TextAlign 3 is right and 2 is centred. The bit test is used because alignment() may carry a
    // vertical flag as well.
    EXPECT_TRUE(inner->alignment() & Qt::AlignRight);
    box->setTextAlign(2);
    EXPECT_TRUE(inner->alignment() & Qt::AlignHCenter) << "a set reaches the box there is";
}

TEST_F(CtrlTextboxMembers, StoredPropertiesReadTheSameIdleAndMultiLineChoosesScrollBars)
{
    box->setMousePointer(11);
    box->setIntegralHeight(false);
    box->setHideSelection(false);
    EXPECT_EQ(box->MousePointer(), 11);
    EXPECT_FALSE(box->IntegralHeight());
    EXPECT_FALSE(box->HideSelection());
    EXPECT_TRUE(box->MouseIcon().isNull());

    box->setTextValue(QStringLiteral("one"));
    box->setMultiLine(true);
    QWidget* inner = enter();
    // ScrollBars was never set here: the change to multi-line brings 2, and the change back below
    // brings 0.
    EXPECT_EQ(box->ScrollBars(), 2) << "a multi-line box scrolls vertically";
    ASSERT_NE(qobject_cast<QPlainTextEdit*>(inner), nullptr);
    // It wraps only when told to: WordWrap starts False.
    EXPECT_FALSE(box->WordWrap());
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(inner)->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Pointer 11 was set while idle and reaches the inner box as the wait cursor when that box is
    // made.
    EXPECT_EQ(inner->cursor().shape(), Qt::WaitCursor);
    // Switched while editing, the box is made anew of the other kind.
    box->setMultiLine(false);
    EXPECT_EQ(box->ScrollBars(), 0);
    auto* line = qobject_cast<QLineEdit*>(box->innerBox());
    ASSERT_NE(line, nullptr);
    // The text has to be carried from the old inner box to the new one, or switching the kind
    // would lose what is being edited.
    EXPECT_EQ(line->text(), QStringLiteral("one"));
}

TEST_F(CtrlTextboxMembers, AMultiLineBoxAlignsItsTextAsSetAlsoInASpareInnerBox)
{
    // Kept alive, as the mask keeps a memo's box: made at once, no focus needed.
    box->setMultiLine(true);
    box->setTextAlign(3);
    box->setKeepAlive(true);
    auto* plain = qobject_cast<QPlainTextEdit*>(box->innerBox());
    ASSERT_NE(plain, nullptr);
    // QPlainTextEdit has no alignment of its own; it is read from the document's default text
    // option. That option also holds the wrap mode, so code that changes wrapping must keep the
    // alignment already in it.
    const auto alignment = [&] { return plain->document()->defaultTextOption().alignment(); };
    EXPECT_EQ(alignment(), Qt::AlignRight);
    box->setTextAlign(2);
    EXPECT_EQ(alignment(), Qt::AlignHCenter) << "a set reaches the box there is";
    box->setWordWrap(true);
    EXPECT_EQ(alignment(), Qt::AlignHCenter) << "another property leaves the alignment";

    // Started as new, the box takes its centred inner box again: aligned
    // left as a new one is.
    box->resetToNew();
    box->setMultiLine(true);
    box->setKeepAlive(true);
    // The same pointer proves that the inner box was reused. Without that, the check for left
    // alignment would say nothing about clearing what the earlier use had set.
    ASSERT_EQ(box->innerBox(), plain);
    EXPECT_EQ(alignment(), Qt::AlignLeft);
}

TEST_F(CtrlTextboxMembers, FrameDeviceContextAndScale)
{
    EXPECT_EQ(box->Appearance(), 0);
    EXPECT_EQ(box->BorderStyle(), 1);
    EXPECT_EQ(box->hDC(), 0);
    EXPECT_FALSE(box->HasDC());
    // The handle is that of the surrounding window, not one made for the control.
    EXPECT_EQ(box->hwnd(), int32_t(ui.window.winId()));
    EXPECT_EQ(box->scale().ScaleMode(), ControlScale::Pixels);
    // The scale covers the inside of the frame: one pixel is taken off at the left and one at the
    // right.
    EXPECT_DOUBLE_EQ(box->scale().ScaleWidth(), box->width() - 2);

    QWidget* inner = enter();
    EXPECT_NE(box->hDC(), 0);
    EXPECT_TRUE(box->HasDC());
    // The frame's width decides the inner box's place, and a change of Appearance or BorderStyle
    // must move a box that already exists: inset by 1 pixel, then 2, then 0.
    EXPECT_EQ(inner->geometry(), box->rect().adjusted(1, 1, -1, -1));
    box->setAppearance(1);
    EXPECT_EQ(inner->geometry(), box->rect().adjusted(2, 2, -2, -2)) << "a sunken frame is two pixels";
    box->setBorderStyle(0);
    EXPECT_EQ(inner->geometry(), box->rect()) << "without a frame the box fills the control";

    const QFontMetricsF fm(box->QWidget::font());
    // A text of two lines is as wide as "Wide", not as both lines together, and the line break
    // adds no width. Its height is the number of lines times the font height.
    EXPECT_FLOAT_EQ(box->TextWidth(QStringLiteral("Wide\r\nW")), float(fm.horizontalAdvance(QStringLiteral("Wide"))));
    EXPECT_FLOAT_EQ(box->TextHeight(QStringLiteral("a\r\nb")), float(2 * fm.height()));
    box->scale().setScaleMode(ControlScale::Twips);
    // An inch has 1440 twips and 96 pixels here, so one pixel is 15 twips and the measured height
    // grows by that factor.
    EXPECT_FLOAT_EQ(box->TextHeight(QStringLiteral("a")), float(15 * fm.height()));
    EXPECT_FLOAT_EQ(box->ScaleX(1, ControlScale::Inches, ControlScale::Pixels), 96.0f);
    // Giving the scale its own coordinates switches the mode to User, whatever it was before.
    box->DoScale(0, 0, 100, 10);
    EXPECT_EQ(box->scale().ScaleMode(), ControlScale::User);
}

TEST_F(CtrlTextboxMembers, DragsAndTheDropButtonReachTheHost)
{
    QStringList seen;
    QObject::connect(box, &CtrlTextbox::DoDragOver, box, [&](QObject*&, float& x, float&, int16_t& state) {
        seen << QStringLiteral("over %1 at %2").arg(state).arg(x);
    });
    QObject::connect(box, &CtrlTextbox::DoDragDrop, box, [&](QObject*&, float& x, float&) { seen << QStringLiteral("drop at %1").arg(x); });
    QObject::connect(box, &CtrlTextbox::DropButtonClick, box, [&] { seen << QStringLiteral("drop button"); });

    QMimeData data;
    data.setText(QStringLiteral("dragged"));
    // The source offers both move and copy. The control has to choose copy, as checked below,
    // because a source that believes its text was moved would delete it.
    QDragEnterEvent enterEvent(QPoint(5, 5), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &enterEvent);
    QDropEvent drop(QPointF(7, 5), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &drop);
    // Entering is reported as a drag over with state 0, at the event's own x, and the drop follows
    // with its x of 7.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("over 0 at 5"), QStringLiteral("drop at 7")}));
    EXPECT_FALSE(drop.isAccepted()) << "the placeholder takes nothing, so a moving source keeps its text";
    EXPECT_EQ(enterEvent.dropAction(), Qt::CopyAction);

    seen.clear();
    QWidget* inner = enter();
    QDragEnterEvent enterBox(QPoint(3, 3), Qt::CopyAction, &data, Qt::LeftButton, {});
    // Sent to the inner box this time, so the control has to watch that widget's events as well.
    // The reported x is the inner box's 3, with nothing added for the frame.
    QApplication::sendEvent(inner, &enterBox);
    // F4 stands for the drop button; F5 follows to show that another function key raises no such
    // event.
    QTest::keyClick(inner, Qt::Key_F4);
    QTest::keyClick(inner, Qt::Key_F5);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("over 0 at 3"), QStringLiteral("drop button")}));
}
