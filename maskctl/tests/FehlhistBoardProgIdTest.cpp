// The board defect entry as a host runs it: the defect history made by
// ProgID, given a board picture and component lines by name, opens the
// board form modally on AddCadData(""); the user's clicks in the form
// become corrective actions in the real mask control.
#include "FehlhistHost.h"

#include "platform/registry/UserSettings.h"
#include "platform/testsupport/EachModalDialog.h"
#include "platform/testsupport/StoreObstacles.h"
#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

// A named namespace: the test files are compiled as one unit.
namespace fehlhist_board_tests {

using zarp::com::Args;
using zarp::testing::EachModalDialog;
using zarp::testing::TestPrompter;
using zarp::vb::Variant;
using Answer = zarp::platform::Prompter::Answer;

const char* const kTaken = "CAD Fehlercodes in Historie übernommen!";
const char* const kAbort = "Abbruch. Es wurden keine Daten in Historie übernommen!";

/// The mask of the corrective actions with the fields a board defect fills.
const char* const kFields[][2] = {{"Inspection", "prf_lfdnr"}, {"Action", "prf_fehl_lfdnr"}, {"Component", "erguser3"}, {"Designation", "erguser4"},
                                  {"Part no", "erguser1"},     {"Use", "erguser2"},           {"Defect", "fehl_fo"}};

class BoardByProgId : public maskctl_testenv::FehlhistHost {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_NO_FATAL_FAILURE(FehlhistHost::SetUp());
        writeBoard();
        let(u"PpMode", Variant(int16_t(0)));
        addMask(kFields);
        call(u"Work");
        QApplication::processEvents();
        call(u"SetCadGrafik", {Variant(QStringLiteral("B1")), Variant(path(QStringLiteral("boards"))), Variant(QStringLiteral(".png"))});
        events.clear();
    }
    void TearDown() override
    {
        prompter.reset();
        FehlhistHost::TearDown();
        QLocale::setDefault(QLocale::c());
    }
    QString eventLine(const QString& name, const Args& args) const override
    {
        QString line = FehlhistHost::eventLine(name, args);
        // Where the event came among the messages the user saw.
        if (prompter)
            line += QStringLiteral(" after %1 messages").arg(prompter->seen().size());
        return line;
    }
    /// A two-sided board of 100 x 60 mm (1000 x 600 pixels at 254 dpi).
    void writeBoard()
    {
        QDir().mkpath(path(QStringLiteral("boards")));
        for (const char* side : {"_b", "_l"}) {
            QImage img(1000, 600, QImage::Format_RGB32);
            img.fill(QColor(0, 90, 40));
            img.setDotsPerMeterX(10000);
            img.setDotsPerMeterY(10000);
            ASSERT_TRUE(img.save(path(QStringLiteral("boards/B1%1.png").arg(QLatin1String(side)))));
        }
    }
    void cad(const QString& line) { call(u"AddCadData", {Variant(line)}); }
    /// The test's answers to the messages from here on; events tell how many
    /// messages the user had seen when they came.
    TestPrompter& prompts()
    {
        prompter = std::make_unique<TestPrompter>();
        return *prompter;
    }
    /// The board sent for a run the user leaves without taking defects over.
    void sendBoardForAbort()
    {
        prompts().answerMessage(Answer::Ok, QString::fromUtf8(kAbort));
        sendBoard();
    }
    /// Component lines placed by a calibration that puts a component at its
    /// board coordinates in the view.
    void sendBoard()
    {
        cad(QStringLiteral("<KAL>"));
        cad(QStringLiteral("<KALDATA>1^-1^0^-3000^65280^0^1^"));
        cad(QStringLiteral("A^R12^300^400^90^4711^10k^0^X3"));
        cad(QStringLiteral("A^C1^500^400^0^0815^100n^0^Y1"));
    }
    /// The records the host received with SendData, in order.
    QStringList sent() const
    {
        QStringList out = FehlhistHost::sent();
        for (QString& record : out)
            record = record.section(QStringLiteral(" after "), 0, 0);
        return out;
    }

    template <class W>
    static W* child(QDialog& d, const char* name)
    {
        W* w = d.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void click(QDialog& d, const char* name)
    {
        if (auto* w = child<QAbstractButton>(d, name))
            QTest::mouseClick(w, Qt::LeftButton);
        QApplication::processEvents();
    }
    /// Types a name into the name field, replacing what it held.
    static void typeName(QDialog& d, const QString& name)
    {
        auto* edit = child<QLineEdit>(d, "txtSelNr");
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, name);
    }
    /// Searches a component and adds it by a double click on the list.
    static void searchAndAdd(QDialog& d, const QString& name)
    {
        typeName(d, name);
        click(d, "btnSuche");
        addListed(d);
    }
    static void addListed(QDialog& d)
    {
        auto* list = child<QListWidget>(d, "lstBox");
        ASSERT_EQ(list->count(), 1);
        // A list that was just filled places its items later.
        list->doItemsLayout();
        const QPoint at = list->visualItemRect(list->item(0)).center();
        // The user picks the entry, then double-clicks it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    static void tickChangeAllPositions(QDialog& d)
    {
        click(d, "btnKal");
        auto* all = child<QCheckBox>(d, "chkAll");
        QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(5, all->height() / 2));
        EXPECT_TRUE(all->isChecked());
        click(d, "btnKalOk");
    }

    std::unique_ptr<TestPrompter> prompter;
};

TEST_F(BoardByProgId, ChosenDefectsBecomeActionsInListOrderAndAnUnknownOneIsNamed)
{
    TestPrompter& p = prompts();
    p.answerMessage(Answer::Ok, QString::fromUtf8(kTaken));
    p.answerMessage(Answer::Ok, QStringLiteral("X9"));
    sendBoard();
    QStringList defects;
    EachModalDialog user([&](QDialog& d) {
        searchAndAdd(d, QStringLiteral("R12"));
        // A name typed and added by a click on the detail view's background.
        typeName(d, QStringLiteral("X9"));
        QTest::mouseClick(child<QWidget>(d, "picDetail"), Qt::LeftButton, {}, QPoint(2, 2));
        addListed(d);
        searchAndAdd(d, QStringLiteral("C1"));
        auto* list = child<QListWidget>(d, "lstFehler");
        for (int i = 0; i < list->count(); ++i)
            defects << list->item(i)->text();
        click(d, "btnOk");
    });
    cad(QString());
    EXPECT_EQ(defects, (QStringList{"R12\t10k", "X9", "R12\t10k", "C1\t100n"}));
    EXPECT_TRUE(p.allAnswered());
    p.answerMessage(Answer::Yes, QStringLiteral("Save changes?"));
    press("_MSKOK");
    EXPECT_EQ(sent(), (QStringList{"1^1^R12^10k^4711^^X3^", "1^2^R12^10k^4711^^X3^", "1^3^C1^100n^0815^^Y1^"}));
}

TEST_F(BoardByProgId, CancelWithChangeAllPositionsHandsTheCalibrationOverAfterTheMessage)
{
    sendBoardForAbort();
    EachModalDialog user([&](QDialog& d) {
        searchAndAdd(d, QStringLiteral("R12"));
        tickChangeAllPositions(d);
        click(d, "btnCancel");
    });
    cad(QString());
    EXPECT_EQ(events, QStringList{QStringLiteral("SendKalData 1^-1^0^-3000^65280^0^1^ after 1 messages")});
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(BoardByProgId, TheColourChosenInTheColourDialogIsHandedOverWithTheCalibration)
{
    sendBoardForAbort();
    EachModalDialog user([&](QDialog& d) {
        // The colour dialog opens inside this handler: a watcher of its own answers it.
        EachModalDialog colours([](QDialog& c) {
            auto* dialog = qobject_cast<QColorDialog*>(&c);
            ASSERT_NE(dialog, nullptr);
            dialog->setCurrentColor(QColor(255, 0, 0));
            dialog->accept();
        });
        click(d, "btnKal");
        click(d, "btnCol");
        tickChangeAllPositions(d);
        click(d, "btnCancel");
    });
    cad(QString());
    EXPECT_EQ(events, QStringList{QStringLiteral("SendKalData 1^-1^0^-3000^255^0^1^ after 1 messages")});
}

// The calibration frame's OK while another program holds the settings
// store's lock: the user is told the board's calibration was not saved, the
// frame stays open with the typed factor, and the OK after the lock is free
// saves it and closes the frame.
TEST_F(BoardByProgId, ACalibrationTheStoreDoesNotTakeIsReportedAndTheFrameStaysOpen)
{
    TestPrompter& p = prompts();
    p.answerMessage(Answer::Ok, QStringLiteral("The calibration of the board B1 was not saved."));
    p.answerMessage(Answer::Ok, QString::fromUtf8(kAbort));
    sendBoard();
    const auto xfak = [] { return zarp::platform::UserSettings().get(QStringLiteral("HXMESS"), QStringLiteral("B1"), QStringLiteral("XFAK")); };
    bool openAfterFailure = false, openAfterSave = true;
    QString typed;
    EachModalDialog user([&](QDialog& d) {
        click(d, "btnKal");
        auto* factor = child<QLineEdit>(d, "txtXFak");
        factor->selectAll();
        QTest::keyClicks(factor, QStringLiteral("1.5"));
        {
            zarp::testing::StoreLockHolder other(zarp::platform::RegistryStore::user().filePath());
            EXPECT_TRUE(other.holding());
            click(d, "btnKalOk");
        }
        openAfterFailure = child<QGroupBox>(d, "fraKal")->isVisible();
        typed = factor->text();
        EXPECT_TRUE(xfak().isEmpty());
        click(d, "btnKalOk");
        openAfterSave = child<QGroupBox>(d, "fraKal")->isVisible();
        click(d, "btnCancel");
    });
    cad(QString());
    EXPECT_TRUE(p.allAnswered());
    EXPECT_TRUE(p.seen().value(0).text.contains(QStringLiteral("keeps the settings file"))) << p.seen().value(0).text.toStdString();
    EXPECT_TRUE(openAfterFailure);
    EXPECT_EQ(typed, QStringLiteral("1.5"));
    EXPECT_FALSE(openAfterSave);
    EXPECT_EQ(xfak(), QStringLiteral("1.5"));
}

TEST_F(BoardByProgId, TheCloseBoxHandsNothingOver)
{
    sendBoardForAbort();
    EachModalDialog user([&](QDialog& d) {
        searchAndAdd(d, QStringLiteral("R12"));
        tickChangeAllPositions(d);
        d.close();
    });
    cad(QString());
    EXPECT_TRUE(events.isEmpty()) << events.join(u'|').toStdString();
}

TEST_F(BoardByProgId, ASecondRunAskedForWhileTheFormIsOpenReturnsAtOnce)
{
    sendBoardForAbort();
    int opened = 0;
    bool returned = false;
    EachModalDialog user([&](QDialog& d) {
        ++opened;
        cad(QString());
        returned = true;
        EXPECT_EQ(QApplication::activeModalWidget(), &d);
        click(d, "btnCancel");
    });
    cad(QString());
    QTest::qWait(100);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(returned);
}

TEST_F(BoardByProgId, TheComponentOfTheShownActionIsSearchedWhenTheFormOpens)
{
    sendBoardForAbort();
    call(u"SetFeld", {Variant(QStringLiteral("erguser3")), Variant(QStringLiteral("C1"))});
    QStringList listed;
    QString name, designation;
    EachModalDialog user([&](QDialog& d) {
        auto* list = child<QListWidget>(d, "lstBox");
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        name = child<QLineEdit>(d, "txtSelNr")->text();
        designation = child<QLineEdit>(d, "txtSelBez")->text();
        click(d, "btnCancel");
    });
    cad(QString());
    EXPECT_EQ(listed, QStringList{QStringLiteral("C1")});
    EXPECT_EQ(name, QStringLiteral("C1"));
    EXPECT_EQ(designation, QStringLiteral("100n"));
}

TEST_F(BoardByProgId, TheFormsScrollBarsAndZoomFollowThePicture)
{
    sendBoardForAbort();
    struct {
        int max = 0, single = 0, page = 0, zoomedMax = 0;
    } seen;
    EachModalDialog user([&](QDialog& d) {
        // A view of 2895 twips: the form less the entry frame, the margins and the bar.
        auto* bar = child<QScrollBar>(d, "scrHori");
        const int barTwips = bar->sizeHint().height() * 15;
        d.resize((2895 + 2895 + 150 + barTwips) / 15, 624);
        QApplication::processEvents();
        seen.max = bar->maximum();
        seen.single = bar->singleStep();
        seen.page = bar->pageStep();
        child<QSlider>(d, "sldZoom")->setValue(20);
        seen.zoomedMax = bar->maximum();
        click(d, "btnCancel");
    });
    cad(QString());
    EXPECT_EQ(seen.max, 2105);
    EXPECT_EQ(seen.single, 210);
    EXPECT_EQ(seen.page, 702);
    EXPECT_EQ(seen.zoomedMax, 10000 - 2895);
}

}  // namespace fehlhist_board_tests
