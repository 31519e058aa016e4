// The Unicode text box under a Czech or German user interface: a new inner
// box stays empty for a moment and then gets the text, without Change.
#include "maskctl/mask/CtrlTextbox.h"
#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/tests/TextboxWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>

using namespace zarp::mask;

namespace {

const QString kStored = QStringLiteral("Prüfmaß ≤ 3");

/// A window with the text box and a second widget to move the focus to, in
/// a chosen interface language; counts Change and notes the text each paint
/// of the placeholder showed.
class CtrlTextboxDeferredText : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedLanguage = g_nSprache();
        ASSERT_TRUE(ui.show(24));
        box = ui.box;
        other = ui.other;
        box->setTextValue(kStored);
        QObject::connect(box, &CtrlTextbox::Change, box, [this] { ++changes; });
        box->installEventFilter(&paints);
        paints.box = box;
    }
    void TearDown() override { g_nSprache() = savedLanguage; }

    // Focus moves at once in an active window: nothing else runs in between,
    // so the wait cannot end unseen.
    QLineEdit* enter()
    {
        box->setFocus();
        return qobject_cast<QLineEdit*>(box->innerBox());
    }
    void leave() { other->setFocus(); }
    bool waitForStored(const QString& text)
    {
        return QTest::qWaitFor([&] { return box->Text() == text; }, 2000);
    }

    struct PaintSpy : QObject {
        CtrlTextbox* box = nullptr;
        QStringList shown;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && !box->hasInnerBox())
                shown << box->Text();
            return false;
        }
    };

    int32_t savedLanguage = 0;
    PaintSpy paints;
    zarp::mask::testing::TextboxWindow ui;
    CtrlTextbox* box = nullptr;
    QLineEdit* other = nullptr;
    int changes = 0;
};

}  // namespace

TEST_F(CtrlTextboxDeferredText, CzechAndGermanShowTheTextAfterTheWaitOthersAtOnce)
{
    struct Case {
        int32_t language;
        bool waits;
    };
    for (const Case c : {Case{1031, true}, Case{1029, true}, Case{1033, false}, Case{1036, false}}) {
        SCOPED_TRACE(c.language);
        g_nSprache() = c.language;
        QLineEdit* inner = enter();
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->text(), c.waits ? QString() : kStored);
        EXPECT_TRUE(QTest::qWaitFor([&] { return inner->text() == kStored; }, 2000));
        EXPECT_EQ(box->Text(), kStored);
        EXPECT_EQ(changes, 0);
        leave();
        QApplication::processEvents();
        EXPECT_EQ(box->Text(), kStored);
    }
}

TEST_F(CtrlTextboxDeferredText, FocusLeavingWithinTheWaitStillGetsTheTextBack)
{
    g_nSprache() = 1031;
    ASSERT_NE(enter(), nullptr);
    leave();
    EXPECT_FALSE(box->hasInnerBox());
    EXPECT_EQ(box->Text(), QString()) << "the stored text is the empty box's until the wait ends";
    EXPECT_TRUE(waitForStored(kStored));
    QApplication::processEvents();
    ASSERT_FALSE(paints.shown.isEmpty());
    EXPECT_EQ(paints.shown.last(), kStored) << "the placeholder shows the text back";
    EXPECT_EQ(changes, 0);
}

TEST_F(CtrlTextboxDeferredText, BoxMadeAgainWithinTheWaitKeepsTheTextHeldBack)
{
    g_nSprache() = 1029;
    ASSERT_NE(enter(), nullptr);
    leave();
    QLineEdit* again = enter();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return again->text() == kStored; }, 2000));
    EXPECT_EQ(box->Text(), kStored);
    EXPECT_EQ(changes, 0);
}

// What is typed or written during the wait is newer than the text held
// back: the end of the wait must not put the old text over it.
TEST_F(CtrlTextboxDeferredText, TextWrittenWithinTheWaitStays)
{
    struct Case {
        const char* name;
        std::function<void(QLineEdit*)> write;
        QString expected;
        int changes;
    };
    const Case cases[] = {
        {"typed", [](QLineEdit* inner) { QTest::keyClick(inner, Qt::Key_X); }, QStringLiteral("x"), 1},
        {"set while editing", [&](QLineEdit*) { box->setTextValue(QStringLiteral("neu")); }, QStringLiteral("neu"), 1},
        {"set after leaving", [&](QLineEdit*) { leave(); box->setTextValue(QStringLiteral("neu")); }, QStringLiteral("neu"), 1},
        {"value after leaving", [&](QLineEdit*) { leave(); box->setValue(QStringLiteral("neu")); }, QStringLiteral("neu"), 0},
        // A box kept alive is made without the focus, and the text loaded next.
        {"set into a kept box", [&](QLineEdit*) {
             leave();
             box->setKeepAlive(true);
             box->setTextValue(QStringLiteral("neu"));
         },
         QStringLiteral("neu"), 1},
    };
    g_nSprache() = 1031;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leave();
        box->setValue(kStored);
        changes = 0;
        QLineEdit* inner = enter();
        ASSERT_NE(inner, nullptr);
        c.write(inner);
        QTest::qWait(60);
        EXPECT_EQ(box->Text(), c.expected);
        if (auto* now = qobject_cast<QLineEdit*>(box->innerBox())) {
            EXPECT_EQ(now->text(), c.expected);
        }
        EXPECT_EQ(changes, c.changes);
    }
}
