// The print dialog's page orientation tab (its sample drawing, the stretch
// and shift fields), the test print and the about box of its Info button.
#include "reportlib/printform/print/tests/PrintTestEnv.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/dialogs/ui/frmAbout.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/printform/print/ui/frmPrint.h"
#include "reportlib/foundation/LibraryPaths.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace zarp::printform {
namespace {

// Runs DrawMuster on a bare model, without a report or a window, and compares the geometry it
// returns with fixed figures. The shadow starts an eighth in from the left and the top and ends at
// seven times that eighth: 2400 by 1600 gives 300, 200 to 2100, 1400. The sheet is the same
// rectangle moved 50 units left and up.
TEST(OrientationSample, TheDashesFollowShiftAndStretchOnTheShadowedSheet)
{
    struct Case {
        const char* name;
        int width, height;
        const char *xAdd, *yAdd, *xFak, *yFak;
        QRect shadow, sheet;
        QLine first, last;
    };
    // A shift moves the dashes ten units per step, and a stretch scales the distance from the
    // first dash. In the second case the last dash starts at x = 600 + 600 * 150 % - 50 = 1450 and
    // y = 400 + 1000 * 50 % + 30 = 930, while its length stays 100. At width 2420 the eighth,
    // 302.5, becomes 302, and the far edge is 7 * 302 = 2114.
    const Case cases[] = {
        {"defaults", 2400, 1600, "0", "0", "100", "100", QRect(QPoint(300, 200), QPoint(2100, 1400)),
         QRect(QPoint(250, 150), QPoint(2050, 1350)), QLine(600, 400, 700, 400), QLine(1200, 1400, 1300, 1400)},
        {"shifted and stretched", 2400, 1600, "-5", "3", "150", "50", QRect(QPoint(300, 200), QPoint(2100, 1400)),
         QRect(QPoint(250, 150), QPoint(2050, 1350)), QLine(550, 430, 650, 430), QLine(1450, 930, 1550, 930)},
        // Eighths and quarters round halves to the even number.
        {"halves", 2420, 1620, "0", "0", "100", "100", QRect(QPoint(302, 202), QPoint(2114, 1414)),
         QRect(QPoint(252, 152), QPoint(2064, 1364)), QLine(605, 405, 705, 405), QLine(1205, 1405, 1305, 1405)},
    };
    for (const Case& c : cases) {
        PrintDialogModel m{zarp::platform::Prompter::installed()};
        m.txtXAdd.text = QString::fromLatin1(c.xAdd);
        m.txtYadd.text = QString::fromLatin1(c.yAdd);
        m.txtXFak.text = QString::fromLatin1(c.xFak);
        m.txtYFak.text = QString::fromLatin1(c.yFak);
        const auto muster = m.DrawMuster(c.width, c.height);
        EXPECT_EQ(muster.shadow, c.shadow) << c.name;
        EXPECT_EQ(muster.sheet, c.sheet) << c.name;
        // Has to hold before first() and last() are read, since both need a list with entries.
        ASSERT_EQ(muster.dashes.size(), 44) << c.name;
        EXPECT_EQ(muster.dashes.first(), c.first) << c.name;
        EXPECT_EQ(muster.dashes.last(), c.last) << c.name;
    }
}

class OrientationTab : public printtest::SampleReportTest {
protected:
    /// The window with its page orientation tab on show (the dialog itself
    /// keeps it hidden).
    void openTab(frmPrint& window)
    {
        // The tab is shown before it is made current, so that its fields are visible and can take
        // the keyboard focus.
        window.tabPrint()->setTabVisible(2, true);
        window.tabPrint()->setCurrentIndex(2);
    }
};

TEST_F(OrientationTab, TheFieldsShowTheChosenSheetAndCheckTheirRangeWhenLeft)
{
    auto d = dialog();
    frmPrint window(*d);
    window.show();
    openTab(window);
    EXPECT_EQ(window.comBericht()->count(), d->comBericht.size());
    EXPECT_EQ(window.txtXFak()->text(), QStringLiteral("100"));
    EXPECT_TRUE(window.btnTest()->isVisible());
    EXPECT_TRUE(window.btnOK()->isVisible());

    testing::TestPrompter prompter;
    platform::PrompterScope scope(prompter);
    struct Case {
        QLineEdit* box;
        const char* typed;
        const char* after;
        const char* message;  // empty: none
    };
    // Shifts end at 50 and stretches run from 50 to 150. A refused entry falls back to the field's
    // default, 0 or 100, not to the value before it. The text "5-" can be typed, so it is caught
    // only when the field is left.
    const Case cases[] = {
        {window.txtXAdd(), "-12", "-12", ""},
        {window.txtXAdd(), "5-", "0", "Wrong entry."},
        {window.txtYadd(), "51", "0", "Number has to be <= 50 ."},
        {window.txtXFak(), "49", "100", "Number has to be >= 50."},
        {window.txtYFak(), "151", "100", "Number has to be <= 150."},
    };
    for (const Case& c : cases) {
        c.box->setFocus();
        c.box->clear();
        QTest::keyClicks(c.box, QString::fromLatin1(c.typed));
        // An answer is queued only where a message is due, so allAnswered() below fails if the
        // expected message never came.
        if (*c.message)
            prompter.answerMessage(platform::Prompter::Answer::Ok, QString::fromLatin1(c.message));
        // The range check hangs on this signal, which is sent by hand because the test does not
        // move the focus out of the field here.
        emit c.box->editingFinished();
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.after)) << c.typed;
        EXPECT_TRUE(prompter.allAnswered()) << c.typed;
    }
    window.Standard()->click();
    EXPECT_EQ(window.txtXAdd()->text(), QStringLiteral("0"));
    EXPECT_EQ(window.txtYFak()->text(), QStringLiteral("100"));

    // The picture draws the sheet on the window colour and the dashes in black.
    const QImage shot = window.picMuster()->grab().toImage();
    // The point has to lie on the sheet but between the dashes, as a dash would make it black.
    const QPoint inSheet(shot.width() / 2, shot.height() * 3 / 4 + 4);
    EXPECT_EQ(QColor(shot.pixel(inSheet)), QColor(Qt::white));
    // The sheet and its shadow begin about a tenth of the width and height in, so this corner
    // shows plain background.
    const QPoint corner(2, 2);
    EXPECT_EQ(QColor(shot.pixel(corner)), window.picMuster()->palette().color(QPalette::Window));
    // The dashes begin at a quarter of the width, so a column two pixels further right cuts
    // through the first ones. The loop counts black pixels, not dashes, over the second quarter of
    // the height.
    int black = 0;
    for (int y = shot.height() / 4; y < shot.height() / 2; ++y)
        black += QColor(shot.pixel(shot.width() / 4 + 2, y)) == QColor(Qt::black) ? 1 : 0;
    EXPECT_GE(black, 3);
}

// Prints one page of the sheet chosen in comBericht, and the cleared check box reaches the print
// as m_bMitForm = false. The recorded calls show the job's order: begin, then end or abort, then
// finish with the outcome.
TEST_F(OrientationTab, TheTestPrintSendsTheChosenSheetsCurrentPageAsOneJob)
{
    auto d = dialog();
    ASSERT_GE(d->comBericht.size(), 2);
    d->comBerichtIndex = 1;
    d->chkFormDruck.checked = false;
    EXPECT_TRUE(d->btnTest_Click());
    EXPECT_FALSE(d->m_bMitForm);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages.front().title, d->comBericht.at(1));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("begin"), QStringLiteral("end"), QStringLiteral("finish ok")}));

    // A page that fails drops the job and says why.
    pages.clear();
    calls.clear();
    // The one page of the test print is the one that fails, so abort takes the place of end and no
    // page is left to print.
    failOnPage = 1;
    EXPECT_FALSE(d->btnTest_Click());
    EXPECT_EQ(d->lastError(), QStringLiteral("paper jam"));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("begin"), QStringLiteral("abort"), QStringLiteral("finish failed")}));
}

TEST_F(OrientationTab, InfoShowsTheReportTypeAndTheDataFolderInTheAboutBox)
{
    // Set before the box opens. The ampersand has to come out in the label text as it stands,
    // neither doubled nor dropped.
    foundation::lib<foundation::LibraryPaths>().DatenPfad = QStringLiteral("/srv/Q&S/zarp/");
    auto d = dialog();
    frmPrint window(*d);
    QString shownReport, path, caption;
    // Starts as true so that the check for false below fails if the timer's code never reaches the
    // box.
    bool system = true;
    // The click on Info returns only when the modal box is closed. The timer is therefore queued
    // first and fires in the box's own event loop, where it reads the labels and ends the box with
    // OK. The captured locals outlive it because the click is still waiting.
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<dialogs::frmAbout*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        caption = about->windowTitle();
        shownReport = about->lblBericht()->text();
        path = about->lblInstPath()->text();
        system = about->lblBericht()->isHidden();
        about->cmdOK()->click();
    });
    window.cmInfo()->click();
    EXPECT_EQ(caption, QStringLiteral("About ZARP"));
    EXPECT_FALSE(system);
    EXPECT_EQ(shownReport, QStringLiteral("Data of the installed report type\n\nName: ") + report().m_sName + QStringLiteral("\nVersion: ") +
                          report().m_sIndex);
    EXPECT_EQ(path, QStringLiteral("Installation path client\n\n/srv/Q&S/zarp/"));
}

TEST(AboutBox, ASystemBoxHidesTheReportAreasAndNamesTheLibraryVersion)
{
    dialogs::frmAbout about;
    about.setTitel(QStringLiteral("x"));
    about.setSystem(true);
    // The box is never shown, so isVisible() would be false for every label. isHidden() is true
    // only for a child that was hidden explicitly.
    EXPECT_TRUE(about.lblBericht()->isHidden());
    EXPECT_TRUE(about.lblInstPath()->isHidden());
    EXPECT_TRUE(about.lblVersion()->text().contains(QRegularExpression(QStringLiteral("^OCX Version \\d+\\.\\d+\\.\\d+$"))))
        << about.lblVersion()->text().toStdString();
    EXPECT_EQ(about.lblTitle()->text(), QStringLiteral("Initial Sample Report"));
}

}  // namespace
}  // namespace zarp::printform
