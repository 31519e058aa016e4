// The CAD options on screen: the drawing window's Tools menu, and the
// options dialog it opens, driven with the mouse and the keyboard over the
// real viewer library.
#include "reportlib/formats/cad/window/ui/CadOptionsDialog.h"

#include "platform/cad/viewer/ViewerSettings.h"
#include "platform/com/ClassFactory.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/text/ResourceModule.h"
#include "reportlib/formats/cad/dxf/clsDXF.h"
#include "reportlib/formats/cad/window/ui/tests/CadWindowOnScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace zarp::cadimport {
namespace {

using com::MemberKind;
using platform::ResourceModule::ResText;
using vb::Variant;

const QString kOptionsDrawing = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/cad/dxf/tests/fixtures/r2000.dxf");

// Opens a DXF drawing in the real window and plays the user in the modal options dialog. The
// dialog's presenter is static, so it is installed for each test and removed afterwards.
class CadOptionsOnScreen : public test::CadWindowOnScreen {
protected:
    void SetUp() override
    {
        CadWindowOnScreen::SetUp();
        CadOptionsDialog::install();
    }
    void TearDown() override
    {
        frmCADSkalierung::setPresenter(nullptr);
        CadWindowOnScreen::TearDown();
    }

    void open(bool viewOnly = false) { CadWindowOnScreen::open(kOptionsDrawing, QSize(1000, 700), viewOnly); }

    /// Chooses Tools > Options; `user` runs on the dialog once it shows and must close it.
    bool runOptions(const std::function<void(CadOptionsDialog&)>& user)
    {
        bool shown = false;
        auto* poll = new QTimer;
        auto tries = std::make_shared<int>(0);
        // Started before the menu entry is triggered, because trigger() does not return while the
        // dialog is open and only events such as this timer still run. It looks every 10 ms and
        // gives up at the 300th try, after about three seconds.
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll, tries] {
            auto* d = qobject_cast<CadOptionsDialog*>(QApplication::activeModalWidget());
            if (!d && ++*tries < 300)
                return;
            // Stopped before `user` runs, so that events handled in there cannot start it a second
            // time. deleteLater is needed because the timer's own signal is still being delivered.
            poll->stop();
            poll->deleteLater();
            if (!d)
                return;
            shown = true;
            user(*d);
            // If `user` left the dialog open, for instance after a failed assertion, it is closed
            // here; otherwise trigger() would never return.
            if (d->isVisible())
                d->reject();
        });
        poll->start(10);
        window->toolsAction(QStringLiteral("mnu_scalefaktor"))->trigger();
        return shown;
    }
    static QString stored(const char* key)
    {
        return platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    static void retype(QLineEdit* box, const QString& keys)
    {
        // Real key presses, since setText would go past the filtering of typed keys.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, keys);
    }

};

TEST_F(CadOptionsOnScreen, ToolsMenuOffersNewOriginPrintAndOptionsOnlyWhileStamping)
{
    open();
    ASSERT_TRUE(window->menuBar());
    EXPECT_TRUE(window->menuBar()->isVisible());
    EXPECT_EQ(window->toolsMenu()->title(), ResText(2335));
    QStringList shown;
    // Hidden entries stay in the menu's action list, so only the visible ones are compared, in
    // their order.
    for (QAction* a : window->toolsMenu()->actions())
        if (a->isVisible())
            shown << a->text();
    EXPECT_EQ(shown, (QStringList{ResText(2336), ResText(2348), ResText(2338)}));
    EXPECT_FALSE(window->toolsAction(QStringLiteral("mnu_ersetzen"))->isVisible());
    // New origin asks for a click in the drawing and arms the choice.
    {
        testing::TestPrompter prompter;
        // The answer is scripted first because the message appears while trigger() is running.
        prompter.answerMessage(platform::Prompter::Ok, ResText(2365));
        window->toolsAction(QStringLiteral("mnu_nullpunkt"))->trigger();
        EXPECT_TRUE(engine->m_bNullpunktWahl);
    }
    // Takes the first window down by hand so that open() can build a second one; TearDown does the
    // same for the last pair.
    engine->Form_Unload();
    window.reset();  // the window refers to its engine, so it goes first
    engine.reset();

    open(true);
    EXPECT_FALSE(window->menuBar()->isVisible());
}

TEST_F(CadOptionsOnScreen, OptionsShowTheViewersFileAndVersionAndFilterTheTypedKeys)
{
    open();
    const bool shown = runOptions([&](CadOptionsDialog& d) {
        EXPECT_EQ(d.windowTitle(), ResText(2364));
        EXPECT_EQ(d.iniBox()->text(), cad::ViewerSettings().path());
        EXPECT_EQ(d.versionLabel()->text(), u"8.1.0");
        EXPECT_TRUE(d.versionLabel()->font().bold());
        EXPECT_EQ(d.igsBox()->text(), u"1");
        EXPECT_TRUE(d.blockRefBox()->isChecked());
        // One, comma, five; then a comma and a minus that are dropped.
        retype(d.igsBox(), QStringLiteral("1,5,-"));
        EXPECT_EQ(d.igsBox()->text(), u"1.5");
        // The x is dropped, the first point stays and the second is dropped, which leaves 2,
        // point, 5, 0.
        retype(d.dxfBox(), QStringLiteral("2x.5.0"));
        EXPECT_EQ(d.dxfBox()->text(), u"2.50");
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(cad::ViewerSettings().scaleText(QStringLiteral("igs")), u"1.5");
    // The scale is kept as the typed text, so the trailing zero of "2.50" survives.
    EXPECT_EQ(cad::ViewerSettings().scaleText(QStringLiteral("dxf")), u"2.50");
}

// Cancel and the block reference box are independent: the unticked state is stored as "0" although
// the dialog is cancelled, while the scales are not saved.
TEST_F(CadOptionsOnScreen, UntickingBlockReferencesAndCancelKeepsZero)
{
    open();
    const bool shown = runOptions([&](CadOptionsDialog& d) {
        EXPECT_EQ(d.blockRefBox()->text(), ResText(2404));
        d.blockRefBox()->click();
        EXPECT_FALSE(d.blockRefBox()->isChecked());
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(stored("CADBlockRef"), u"0");
    // No scale was saved, so the viewer's settings file has not even been created.
    EXPECT_FALSE(QFileInfo::exists(cad::ViewerSettings().path()));
    // The next showing starts from the stored value.
    EXPECT_TRUE(runOptions([&](CadOptionsDialog& d) {
        EXPECT_FALSE(d.blockRefBox()->isChecked());
        // Escape leaves the stored value alone as well, which the last check confirms.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    }));
    EXPECT_EQ(stored("CADBlockRef"), u"0");
}

}  // namespace
}  // namespace zarp::cadimport
