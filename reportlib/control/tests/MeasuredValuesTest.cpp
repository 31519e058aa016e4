#include "platform/com/ComObject.h"
#include "platform/registry/Installation.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/values/ValuesState.h"
#include "reportlib/values/ZarpWerteModel.h"
#include "reportlib/values/WerteMask.h"
#include "reportlib/values/frmZarpWerte.h"

#include <QLineEdit>

#include "ControlStart.h"

#include <gtest/gtest.h>

namespace zarp::control {
/// Opens the entry window as the evaluation button of a grid cell does.
struct MeasuredValuesAccess {
    static QString show(ZarpMess& c, int16_t grid, int16_t row, int16_t col, const QString& text)
    {
        return c.ShowMeasuredValues(grid, row, col, text);
    }
    static void setCheckAll(ZarpMess& c, QStringList texts, QStringList names, int16_t column)
    {
        c.m_nPruefAnzahl = int16_t(texts.size());
        c.m_vPruefTexte = texts;
        c.m_vMerkmalTexte = names;
        c.m_nPruefSpalte = column;
    }
    static const QString& autoSaveValues(ZarpMess& c) { return c.m_sAutoSaveWerte; }
};
}  // namespace zarp::control

using namespace zarp;
using control::MeasuredValuesAccess;
using values::frmZarpWerte;
using zarp::testing::TestPrompter;

namespace {

/// The report control with the real mask control and the chart libraries,
/// on the sample report whose part report 2 holds measured values.
class MeasuredValues : public zarp::testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        for (const char* lib : {HXMENUE_LIBRARY, HXSTATGRAPH_LIBRARY, HXSTATSAMPLE_LIBRARY})
            registerLibrary(QString::fromUtf8(lib));
        platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"),
                                                     QStringLiteral("zarp_formspath"), path(QStringLiteral("data/")));
        control::testenv::resetStates();
        c = std::make_unique<control::ZarpMess>();
        control::testenv::desktopStart(*c);
        c->AddInst(QStringLiteral("^1^5^^^^^^^5^"));  // auto-save every 5 minutes, 5 cavities
        c->DoWork();
        c->Clear();
        ASSERT_TRUE(control::testenv::loadAsTheDesktop(*c, QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr")));
    }
    void TearDown() override
    {
        frmZarpWerte::setShowHook({});
        c->UserControl_Terminate();
        c.reset();
        control::testenv::resetStates();
        IsolatedTest::TearDown();
    }
    std::unique_ptr<control::ZarpMess> c;
};

}  // namespace

TEST_F(MeasuredValues, TheWindowShowsTheRowsValuesAndTypedValuesComeBackAsTheValueString)
{
    platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("OptNest"), QStringLiteral("3"));
    const QString cell = QStringLiteral("*3/2*95.93:95.98;95.93:95.88;96.06:95.91");
    frmZarpWerte::setShowHook([](frmZarpWerte& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Acquisition of measured values"));
        EXPECT_EQ(w.txtBez()->text(), QStringLiteral("Gesamtbreite"));
        EXPECT_EQ(w.txtSoll()->text(), QStringLiteral("96"));
        EXPECT_EQ(w.txtOt()->text(), QStringLiteral("+0.2"));
        EXPECT_EQ(w.model().timerInterval(), 1500);  // 5 minutes x 300 ms
        EXPECT_EQ(w.model().mode(), 3);
        EXPECT_EQ(w.model().sampleSize(), 2);
        EXPECT_EQ(w.regel().count(), 3);  // column 1 of the three rows
        auto chartValue = [](values::ChartDisplay& d, const char16_t* m) { return d.chart().invoke(QStringView(m), com::MemberKind::PropertyGet); };
        EXPECT_DOUBLE_EQ(chartValue(w.regel(), u"USpecLimit").toDouble(), 96.2);
        EXPECT_DOUBLE_EQ(chartValue(w.regel(), u"LSpecLimit").toDouble(), 95.8);
        EXPECT_DOUBLE_EQ(chartValue(w.regel(), u"MeanLine").toDouble(), 96.0);
        EXPECT_DOUBLE_EQ(chartValue(w.histo(), u"USpecLimit").toDouble(), 96.2);
        EXPECT_TRUE(w.model().inTolerance(QStringLiteral("96.2")));
        EXPECT_TRUE(w.model().inTolerance(QStringLiteral("96.200000001")));  // within 1e-8
        EXPECT_FALSE(w.model().inTolerance(QStringLiteral("96.21")));
        EXPECT_FALSE(w.model().inTolerance(QStringLiteral("95.7x")));
        EXPECT_TRUE(values::valuesState().MessErfassungAktiv);
        // The values again along the rows, then a new row, then accept.
        w.model().Optionnav_Click(0);
        for (const char* v : {"95.93", "95.98", "95.93", "95.88", "96.06", "95.91"})
            w.model().enterValue(QString::fromLatin1(v));
        w.model().enterValue(QStringLiteral("96.01"));
        w.model().enterValue(QStringLiteral("95.99"));
        w.model().btnOK_Click();
    });
    EXPECT_EQ(MeasuredValuesAccess::show(*c, 2, 2, 8, cell), cell + QStringLiteral(";96.01:95.99"));
    EXPECT_FALSE(values::valuesState().MessErfassungAktiv);
    EXPECT_FALSE(control::controlState().WerteDialogOffen);
}

TEST_F(MeasuredValues, CancelReturnsTheCellTextAndForgetsWhatTheTicksHandedOver)
{
    const QString cell = QStringLiteral("0.0041;0.0038");
    model::TeilBericht* tb = c->bericht()->zrpZarp()->teilBericht(2);
    const QString line = tb->MerkStr(5);
    frmZarpWerte::setShowHook([&](frmZarpWerte& w) {
        w.model().enterValue(QStringLiteral("0.0050"));
        w.model().TimerAutoSave_Timer();
        EXPECT_TRUE(MeasuredValuesAccess::autoSaveValues(*c).endsWith(QStringLiteral("^5")));
        for (int i = 0; i < 100; ++i)
            c->Timer1_Timer();  // the control's own auto-save writes the ticked values in
        w.model().btnCancel_Click();
    });
    EXPECT_EQ(MeasuredValuesAccess::show(*c, 2, 5, 8, cell), cell);
    EXPECT_TRUE(MeasuredValuesAccess::autoSaveValues(*c).isEmpty());
    EXPECT_EQ(tb->MerkStr(5), line);
}

TEST_F(MeasuredValues, AllCharacteristicsWriteEveryRowBackWithItsRatings)
{
    foundation::lib().MessModule.GridModeAlle = 1;
    const QString r = QString::fromUtf8("°a°b°c°d°e°f°g°h");
    MeasuredValuesAccess::setCheckAll(*c, {QStringLiteral("*3/2*1") + r + QStringLiteral(":2:"), QStringLiteral("*3/12*")},
                                      {QStringLiteral("1^a^"), QStringLiteral("2^b^")}, 8);
    int16_t sampleSize = 0;
    QString movedTo;
    frmZarpWerte::setShowHook([&](frmZarpWerte& w) {
        sampleSize = w.model().sampleSize();
        // A move to row 2 of the grid loads that characteristic's header.
        int16_t row = 2;
        emit w.model().InitMerk(row);
        movedTo = w.txtBez()->text();
        w.model().btnOK_Click();
    });
    TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Number of cavities"));  // 12 cavities, the first row has 2
    EXPECT_EQ(MeasuredValuesAccess::show(*c, 2, 1, 8, QString()), QString());
    EXPECT_EQ(sampleSize, 0);  // never shown

    MeasuredValuesAccess::setCheckAll(*c, {QStringLiteral("*3/2*1") + r + QStringLiteral(":2:"), QStringLiteral("*3/2*")},
                                      {QStringLiteral("1^a^"), QStringLiteral("2^b^")}, 8);
    MeasuredValuesAccess::show(*c, 2, 1, 8, QString());
    EXPECT_EQ(sampleSize, 2);
    EXPECT_EQ(movedTo, QStringLiteral("Gesamtbreite"));
    com::ComObject* mask = c->maskObject();
    ASSERT_TRUE(mask);
    auto cellOf = [&](int row, int col) {
        return mask->invoke(u"GetGridDataMatrix", com::MemberKind::Method, {vb::Variant(int16_t(2)), vb::Variant(int16_t(row)), vb::Variant(int16_t(col))}).toString();
    };
    EXPECT_EQ(cellOf(1, 8), QStringLiteral("*3/2*1") + r + QString::fromUtf8(":2°°°°°°°°:"));
    EXPECT_EQ(cellOf(1, 11), QStringLiteral("a"));
    EXPECT_EQ(cellOf(1, 12), QStringLiteral("b"));  // the grid ends at column 12
    EXPECT_EQ(cellOf(2, 8), QStringLiteral("*3/2*"));
}

TEST_F(MeasuredValues, TheSampleMasksValueColumnTakesFiveHundredValues)
{
    // 500 values of ten characters: the supplier's actual values of one
    // characteristic open, and come back unchanged, without any message.
    QStringList values;
    for (int i = 0; i < 500; ++i)
        values << QString::number(95.0 + i * 0.0001, 'f', 7);
    const QString cell = values.join(u';');
    TestPrompter prompter;
    int16_t rows = 0;
    frmZarpWerte::setShowHook([&](frmZarpWerte& w) {
        rows = w.model().mask()->AnzRows(1);
        w.model().btnOK_Click();
    });
    EXPECT_EQ(MeasuredValuesAccess::show(*c, 2, 2, 8, cell), cell);
    EXPECT_EQ(rows, 500);
    EXPECT_TRUE(prompter.seen().isEmpty()) << prompter.seen().size() << " prompts, first: " << prompter.seen().value(0).text.toStdString();
}
