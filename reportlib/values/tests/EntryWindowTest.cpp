#include "ValuesTestEnv.h"

#include "platform/com/ComObject.h"
#include "platform/ui/Prompter.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/values/WerteMask.h"
#include "reportlib/values/ZarpWerteModel.h"
#include "reportlib/values/ui/frmZarpWerte.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QApplication>
#include <QTest>

using namespace zarp;
using namespace zarp::values;

namespace {

/// The window over a model for one characteristic, created in the order the
/// report control uses: the model, the window, then the inputs.
class EntryWindow : public values::testenv::RegisteredValues {
protected:
    void make(int16_t mode, int16_t n, const QString& text, ZarpWerteModel::Options o = {})
    {
        valuesState().AnzahlNester = n;
        model = std::make_unique<ZarpWerteModel>(o, zarp::platform::Prompter::installed());
        window = std::make_unique<frmZarpWerte>(*model);
        testenv::prepareOne(*model, mode, text);
    }
    void TearDown() override
    {
        window.reset();
        model.reset();
        values::testenv::RegisteredValues::TearDown();
    }
    std::unique_ptr<ZarpWerteModel> model;
    std::unique_ptr<frmZarpWerte> window;
};

}  // namespace

TEST_F(EntryWindow, TheWidgetsShowTheModelAndHandTheUsersChangesToIt)
{
    make(2, 3, QString());
    frmZarpWerte& w = *window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Acquisition of measured values"));
    EXPECT_TRUE(w.optXQuer()->isChecked());
    EXPECT_TRUE(w.Optionnav(0)->isVisibleTo(&w));
    EXPECT_FALSE(w.LastWert()->isVisibleTo(&w));
    EXPECT_TRUE(w.Optionnav(1)->isChecked());
    EXPECT_EQ(w.txtStp()->text(), QStringLiteral("3"));
    EXPECT_TRUE(w.frmStp()->isEnabled());  // no data rows yet

    // Typing: a refused size goes back, a good one reaches the model.
    w.txtStp()->setText(QStringLiteral("1"));
    EXPECT_EQ(w.txtStp()->text(), QStringLiteral("3"));
    w.txtStp()->setText(QStringLiteral("7"));
    EXPECT_EQ(model->sampleSize(), 7);

    QTest::mouseClick(w.Optionnav(0), Qt::LeftButton);
    EXPECT_EQ(model->navChoice(), 0);
    EXPECT_FALSE(w.Optionnav(1)->isChecked());
    w.optNest()->click();
    EXPECT_EQ(model->mode(), 3);
    EXPECT_TRUE(w.LastWert()->isHidden());

    // The report control may clear option 0 alone.
    model->setOptionnav0(false);
    EXPECT_FALSE(w.Optionnav(0)->isChecked());
    EXPECT_FALSE(w.Optionnav(1)->isChecked());
}

TEST_F(EntryWindow, TheChartsAndTheRawValueDrawWhatTheModelHolds)
{
    make(3, 2, QStringLiteral("*3/2*10.02:9;10.04;x"));
    auto tb = std::make_unique<model::TeilBericht>();
    tb->setSymbols(QStringLiteral("pos^merkbez^sollwert^ot^ut^"));
    tb->AddMerkStr(1, QStringLiteral("1^a^10^0.1^^"));
    model->InitMerkMal(*tb, 1);
    frmZarpWerte& w = *window;
    EXPECT_EQ(w.txtOt()->text(), QStringLiteral("0.1"));
    EXPECT_EQ(w.txtUt()->text(), QStringLiteral("Open"));
    EXPECT_EQ(w.regel().count(), 2);
    EXPECT_EQ(w.histo().count(), 2);
    EXPECT_FALSE(w.frmStp()->isEnabled());  // the grid has data rows
    auto chartValue = [](ChartDisplay& d, const char16_t* m) { return d.chart().invoke(QStringView(m), com::MemberKind::PropertyGet); };
    EXPECT_DOUBLE_EQ(chartValue(w.regel(), u"USpecLimit").toDouble(), 10.1);
    EXPECT_TRUE(w.regel().utoffen());
    EXPECT_DOUBLE_EQ(chartValue(w.regel(), u"MeanLine").toDouble(), 10.0);

    model->SendScrollStr(1, 1, QStringLiteral("10.2^"));
    EXPECT_EQ(w.urwert().Urwert(), QStringLiteral("10.2"));
    EXPECT_TRUE(w.urwert().isot());
    EXPECT_FALSE(w.urwert().isut());
}

TEST_F(EntryWindow, TheEvaluationButtonsRateTheCurrentCellWhileTheGridHoldsValues)
{
    // Flag 38 shows the rating buttons in cavity entry. The values loaded
    // lock the frame of mode and sample size, but neither the buttons nor
    // the navigation choice: they serve the entry of values.
    ZarpWerteModel::Options ratings;
    ratings.ioButtons = true;
    make(3, 2, QStringLiteral("*3/2*10.02:9;10.04"), ratings);
    frmZarpWerte& w = *window;
    w.show();
    // Activating the window re-arms the grid on its first cell.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(w.SSTabHisto()->count(), 2);
    EXPECT_FALSE(w.frmStp()->isEnabled());
    for (QWidget* usable : {static_cast<QWidget*>(w.btnIO()), static_cast<QWidget*>(w.btnNIO()), static_cast<QWidget*>(w.Optionnav(0))}) {
        EXPECT_TRUE(usable->isVisible());
        EXPECT_TRUE(usable->isEnabled());
    }
    EXPECT_EQ(w.btnIO()->text(), QStringLiteral("appr."));
    EXPECT_EQ(w.btnNIO()->text(), QStringLiteral("rej."));
    // The user clicks the cell to rate: the second cavity of the second row.
    auto* grid = w.findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
    ASSERT_EQ(model->currentRow(), 2);
    ASSERT_EQ(model->currentCol(), 2);
    struct Case {
        QPushButton* button;
        const char* written;
    } const cases[] = {{w.btnNIO(), "rej."}, {w.btnIO(), "appr."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(model->mask()->GetScrollCell(1, 2, 2), QString::fromLatin1(c.written));
        EXPECT_EQ(model->mask()->GetScrollCell(1, 1, 2), QStringLiteral("9")) << "the row above keeps its value";
        EXPECT_EQ(model->currentRow(), 2);
        EXPECT_EQ(model->currentCol(), 2);
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1));
    }
    // On its round button: the option's wide box takes a click only there and on its caption.
    QTest::mouseClick(w.Optionnav(0), Qt::LeftButton, {}, QPoint(8, w.Optionnav(0)->height() / 2));
    EXPECT_EQ(model->navChoice(), 0);
}

TEST_F(EntryWindow, AcceptAndCancelHideTheWindowButATickDoesNot)
{
    make(3, 2, QStringLiteral("*3/2*1:2"));
    frmZarpWerte& w = *window;
    w.show();
    model->TimerAutoSave_Timer();
    EXPECT_TRUE(w.isVisible());
    w.btnOK()->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(model->accepted());

    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(model->accepted());
    EXPECT_EQ(model->WerteStr(), QStringLiteral("*3/2*1:2"));
}

TEST_F(EntryWindow, TheDesktopModeDisablesTheGaugeArea)
{
    ZarpWerteModel::Options desktop;
    desktop.standAlone = true;
    make(3, 2, QString(), desktop);
    EXPECT_FALSE(window->frmMux()->isEnabled());
    EXPECT_FALSE(window->txtKanal()->isEnabled());
    EXPECT_EQ(window->txtStatus()->text(), QStringLiteral("No Valdex available"));
}

TEST_F(EntryWindow, TheGridEditorsWidgetSitsInTheWindow)
{
    make(3, 2, QStringLiteral("*3/2*1:2"));
    QWidget* grid = model->mask()->object().surfaceWidget(nullptr);
    ASSERT_TRUE(grid);
    EXPECT_TRUE(window->isAncestorOf(grid));
    window.reset();
    EXPECT_EQ(grid->parentWidget(), nullptr);  // handed back to the mask control
}

TEST_F(EntryWindow, FillingFiveHundredValuesRaisesNoRowEventsAUserMoveOne)
{
    // One value per row and five values per row: the rows the fill adds go
    // in before the grid's entry row, where the cursor sits.
    const struct {
        const char* name;
        int16_t mode, size;
        bool shown;  ///< the window already open while the grid fills
    } cases[] = {
        {"single values", 1, 5, false},
        {"single values, window open", 1, 5, true},
        {"samples of five, window open", 3, 5, true},
    };
    const QStringList rowEvents{QStringLiteral("CellClick"), QStringLiteral("SendScrollStr"), QStringLiteral("EnterRow"),
                                QStringLiteral("rowcolmove"), QStringLiteral("AktCol")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        valuesState().AnzahlNester = c.size;
        model = std::make_unique<ZarpWerteModel>(ZarpWerteModel::Options{}, zarp::platform::Prompter::installed());
        window = std::make_unique<frmZarpWerte>(*model);
        QStringList heard;
        QObject::connect(&model->mask()->object(), &com::ComObject::eventRaised, window.get(),
                         [&](int, const QString& name, com::Args&) {
                             if (rowEvents.contains(name))
                                 heard << name;
                         });
        if (c.shown) {
            window->show();
            QApplication::processEvents();
        }
        QStringList groups;
        for (int i = 0; i < 500 / (c.mode == 1 ? 1 : c.size); ++i) {
            QStringList cells;
            for (int k = 0; k < (c.mode == 1 ? 1 : c.size); ++k)
                cells << QString::number(10.0 + (i * c.size + k) % 7 / 100.0);
            groups << cells.join(u':');
        }
        heard.clear();
        testenv::prepareOne(*model, c.mode, QStringLiteral("*%1/%2*").arg(c.mode).arg(c.size) + groups.join(u';'));
        QApplication::processEvents();
        EXPECT_EQ(heard.size(), 0) << heard.mid(0, 6).join(u' ').toStdString();
        window->show();

        // The user's move down the grid is one row change.
        auto* view = window->findChild<QTableView*>();
        ASSERT_NE(view, nullptr);
        ASSERT_GE(view->model()->rowCount(), 500 / (c.mode == 1 ? 1 : c.size));
        view->setCurrentIndex(view->model()->index(0, 0));
        view->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        heard.clear();
        QTest::keyClick(view, Qt::Key_Down);
        EXPECT_EQ(heard.count(QStringLiteral("EnterRow")), 1) << heard.join(u' ').toStdString();
        EXPECT_EQ(heard.count(QStringLiteral("SendScrollStr")), 1) << heard.join(u' ').toStdString();
        window.reset();
        model.reset();
    }
}
