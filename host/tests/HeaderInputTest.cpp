// Typing into the cover sheet of the desktop window: dates and the
// mandatory-field check, with real message boxes where their focus matters.
#include "host/tests/DeskTestEnv.h"

#include "platform/testsupport/EachModalDialog.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/ui/QtPrompter.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QTabBar>

using zarp::host::MainWindow;
using zarp::testing::TestPrompter;

namespace {

class HeaderInputTest : public DeskWindowTest {
protected:
    void openShown(MainWindow& w)
    {
        DeskWindowTest::openShown(w, sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr")));
        w.resize(1200, 900);
        QApplication::processEvents();
    }
    static QTabBar* maskTabs(MainWindow& w)
    {
        for (QTabBar* t : w.reportContainer()->findChildren<QTabBar*>())
            if (t->objectName() != u"TabGraf" && t->isVisibleTo(&w))
                return t;
        return nullptr;
    }
    /// The text box of the shown header field whose caption reads
    /// `caption` (the caption stands above its box; of several equal
    /// captions the top one).
    static QWidget* fieldBox(MainWindow& w, const QString& caption)
    {
        QLabel* label = nullptr;
        for (QLabel* l : w.reportContainer()->findChildren<QLabel*>())
            if (l->isVisibleTo(&w) && l->text().remove(u'&').trimmed() == caption && (!label || l->mapTo(&w, QPoint()).y() < label->mapTo(&w, QPoint()).y()))
                label = l;
        if (!label)
            return nullptr;
        const QPoint under = label->mapTo(&w, QPoint(0, label->height()));
        QWidget* best = nullptr;
        int nearest = 1 << 30;
        for (QWidget* box : w.reportContainer()->findChildren<QWidget*>()) {
            if (!box->isVisibleTo(&w) || QLatin1String(box->metaObject()->className()) != "zarp::mask::CtrlTextbox")
                continue;
            const QPoint at = box->mapTo(&w, QPoint());
            const int distance = std::abs(at.x() - under.x()) + std::abs(at.y() - under.y());
            if (distance < nearest) {
                nearest = distance;
                best = box;
            }
        }
        return nearest < 40 ? best : nullptr;
    }
    /// Clicks into a field's box; its edit box, which has the focus then.
    static QLineEdit* clickInto(QWidget* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QApplication::processEvents();
        return qobject_cast<QLineEdit*>(QApplication::focusWidget());
    }
    static void typeText(const QString& text)
    {
        for (const QChar ch : text) {
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
            QApplication::processEvents();
        }
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, m);
        QApplication::processEvents();
    }
};

}  // namespace

TEST_F(HeaderInputTest, ADateTypedAsTheMessageAsksIsTakenAndAWrongOneIsToldOnce)
{
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w));
    QWidget* dateBox = fieldBox(w, QStringLiteral("Berichtsdatum"));
    ASSERT_NE(dateBox, nullptr);
    // Real message boxes: they take the focus from the field while shown.
    zarp::platform::QtPrompter boxes;
    zarp::platform::PrompterScope scope(boxes);
    QStringList told;
    zarp::testing::EachModalDialog answer([&](QDialog& d) {
        if (auto* box = qobject_cast<QMessageBox*>(&d)) {
            told << box->text();
            // Keys typed while the message is up belong to it, not to the field.
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
        } else {
            d.reject();
        }
    });

    QLineEdit* date = clickInto(dateBox);
    ASSERT_NE(date, nullptr);
    press(Qt::Key_F3);
    EXPECT_EQ(date->text(), QString());
    typeText(QStringLiteral("15.12.26"));
    EXPECT_EQ(date->text(), QStringLiteral("15.12.26"));
    press(Qt::Key_Tab);
    QTest::qWait(100);
    EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
    EXPECT_FALSE(dateBox->isAncestorOf(QApplication::focusWidget()));

    // An impossible date: one message, and the field has the focus again,
    // so that what is typed next goes into it.
    date = clickInto(dateBox);
    ASSERT_NE(date, nullptr);
    press(Qt::Key_F3);
    typeText(QStringLiteral("31.04.26"));
    press(Qt::Key_Tab);
    QTest::qWait(200);
    ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("Wrong date format"))) << told[0].toStdString();
    // The window is active again once the message is gone.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(dateBox->isAncestorOf(QApplication::focusWidget()))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none") << " "
        << (QApplication::focusWidget() && QApplication::focusWidget()->parentWidget() ? QApplication::focusWidget()->parentWidget()->metaObject()->className() : "");
    date = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(date, nullptr);
    press(Qt::Key_F3);
    typeText(QStringLiteral("30.04.26"));
    EXPECT_EQ(date->text(), QStringLiteral("30.04.26"));
    press(Qt::Key_Tab);
    QTest::qWait(100);
    EXPECT_EQ(told.size(), 1) << told.join(u'|').toStdString();
}

TEST_F(HeaderInputTest, AWrongDateInAReportThatGoesAwayIsNotChecked)
{
    // Real message boxes; after each the window has the focus again, as
    // the window system gives it back. File > Open names another copy of
    // the sample.
    class Boxes : public zarp::platform::QtPrompter {
    public:
        QString next;
        QStringList openFiles(const QString&, const QString&, const QString&, bool) override { return {next}; }
    };
    const struct {
        const char* name;
        void (*leave)(MainWindow&);
        bool save;  ///< the answer to "Save changes?"
        const char* question;  ///< what the leaving asks
    } cases[] = {
        {"File > Close, not saved", [](MainWindow& w) { w.mnuFileClose_Click(); }, false, "Save changes"},
        {"File > Close, saved", [](MainWindow& w) { w.mnuFileClose_Click(); }, true, "Save changes"},
        {"File > Open of another report", [](MainWindow& w) { w.mnuFileOpen_Click(); }, true, "Quit the document?"},
        {"closing the window, saved", [](MainWindow& w) { w.close(); }, true, "Save changes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        ASSERT_NO_FATAL_FAILURE(openShown(w));
        QWidget* dateBox = fieldBox(w, QStringLiteral("Berichtsdatum"));
        ASSERT_NE(dateBox, nullptr);
        Boxes boxes;
        boxes.next = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("other.bfr"));
        zarp::platform::PrompterScope scope(boxes);
        QStringList told;
        zarp::testing::EachModalDialog answer([&](QDialog& d) {
            auto* box = qobject_cast<QMessageBox*>(&d);
            if (!box) {
                d.reject();
                return;
            }
            told << box->text();
            const bool no = box->text().contains(QStringLiteral("Save changes")) && !c.save;
            if (QAbstractButton* b = box->button(no ? QMessageBox::No : QMessageBox::Yes))
                b->click();
            else
                box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
            w.activateWindow();
            QApplication::processEvents();
        });
        QLineEdit* date = clickInto(dateBox);
        ASSERT_NE(date, nullptr);
        press(Qt::Key_F3);
        typeText(QStringLiteral("31.04.26"));
        ASSERT_EQ(date->text(), QStringLiteral("31.04.26"));
        c.leave(w);
        QTest::qWait(200);
        EXPECT_EQ(told.filter(QString::fromLatin1(c.question)).size(), 1) << told.join(u'|').toStdString();
        EXPECT_TRUE(told.filter(QStringLiteral("Wrong date format")).isEmpty()) << told.join(u'|').toStdString();
    }
}

TEST_F(HeaderInputTest, TheMandatoryMessageNamesTheTabAndTheCursorGoesIntoTheField)
{
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w));
    QTabBar* tabs = maskTabs(w);
    ASSERT_NE(tabs, nullptr);
    // The supplier's name on the decision page is mandatory: emptied there,
    // then the toolbar's Save on the cover page runs the mask's check.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QApplication::processEvents();
    QWidget* nameBox = fieldBox(w, QStringLiteral("Name"));
    ASSERT_NE(nameBox, nullptr);
    ASSERT_NE(clickInto(nameBox), nullptr);
    press(Qt::Key_F3);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QApplication::processEvents();
    ASSERT_EQ(tabs->currentIndex(), 0);
    TestPrompter prompter;
    prompter.answerMessage(zarp::platform::Prompter::Ok, QStringLiteral("Fill in all mandatory fields"));
    w.Toolbar_ButtonClick(QStringLiteral("SAVE1"));
    QApplication::processEvents();
    ASSERT_EQ(prompter.seen().size(), 1);
    EXPECT_TRUE(prompter.seen()[0].text.contains(QStringLiteral("Name (Entscheidung)"))) << prompter.seen()[0].text.toStdString();
    EXPECT_EQ(tabs->currentIndex(), 1);
    // The cursor stands in the empty field: what the user types fills it,
    // and the next Save finds nothing missing.
    auto* name = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(nameBox->isAncestorOf(name));
    EXPECT_EQ(name->text(), QString());
    typeText(QStringLiteral("Bauer"));
    prompter.answerMessage(zarp::platform::Prompter::No, QStringLiteral("Save"));
    w.Toolbar_ButtonClick(QStringLiteral("SAVE1"));
    QApplication::processEvents();
    ASSERT_EQ(prompter.seen().size(), 2);
    EXPECT_FALSE(prompter.seen()[1].text.contains(QStringLiteral("mandatory"))) << prompter.seen()[1].text.toStdString();
}
