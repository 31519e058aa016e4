#include "platform/com/ComObject.h"
#include "platform/registry/Installation.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/values/ValuesState.h"
#include "reportlib/values/ZarpWerteModel.h"
#include "reportlib/values/WerteMask.h"
#include "reportlib/values/ui/frmZarpWerte.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>

#include "ControlStart.h"
#include "reportlib/control/values/MeasuredValues.h"
#include "reportlib/control/values/AutoSave.h"

#include <gtest/gtest.h>

namespace zarp::control {
/// Opens the entry window as the evaluation button of a grid cell does.
struct MeasuredValuesAccess {
    static QString show(ZarpMess& c, int16_t grid, int16_t row, int16_t col, const QString& text)
    {
        return c.measuredValues().ShowMeasuredValues(grid, row, col, text);
    }
    static void setCheckAll(ZarpMess& c, QStringList texts, QStringList names, int16_t column)
    {
        MeasuredValues& m = c.measuredValues();
        m.m_nPruefAnzahl = int16_t(texts.size());
        m.m_vPruefTexte = texts;
        m.m_vMerkmalTexte = names;
        m.m_nPruefSpalte = column;
    }
    static const QString& autoSaveValues(ZarpMess& c) { return c.autoSave().werte(); }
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
        // The control opens the window the widget library installs.
        frmZarpWerte::install();
        for (const char* lib : {HXMENUE_LIBRARY, HXSTATGRAPH_LIBRARY, HXSTATSAMPLE_LIBRARY})
            registerLibrary(QString::fromUtf8(lib));
        platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"),
                                                     QStringLiteral("zarp_formspath"), path(QStringLiteral("data/")));
        ASSERT_NO_FATAL_FAILURE(start(1033));
    }
    /// A new control in the program's language `langNr` (a control takes
    /// the first language it is given for good).
    void start(int32_t langNr)
    {
        if (c)
            c->UserControl_Terminate();
        c.reset();
        control::testenv::resetStates();
        c = std::make_unique<control::ZarpMess>();
        control::testenv::desktopStart(*c, langNr);
        c->AddInst(QStringLiteral("^1^5^^^^^^^5^"));  // auto-save every 5 minutes, 5 cavities
        c->DoWork();
        c->Clear();
        ASSERT_TRUE(control::testenv::loadAsTheDesktop(*c, QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr")));
    }
    void TearDown() override
    {
        frmZarpWerte::setShowHook({});
        values::IEntryWindow::install({});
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
        // The values again along the rows, then a new row, then accept.
        w.model().Optionnav_Click(0);
        for (const char* v : {"95.93", "95.98", "95.93", "95.88", "96.06", "95.91"})
            w.model().enterValue(QString::fromLatin1(v));
        w.model().enterValue(QStringLiteral("96.01"));
        w.model().enterValue(QStringLiteral("95.99"));
        w.model().btnOK_Click();
    });
    EXPECT_EQ(MeasuredValuesAccess::show(*c, 2, 2, 8, cell), cell + QStringLiteral(";96.01:95.99"));
}

// The cell and the report keep what the grid shows; the ticked values the
// auto-save holds stay with it (they went into its file already).
TEST_F(MeasuredValues, CancelReturnsTheCellTextAndKeepsTheReportAsTheGridShowsIt)
{
    const QString cell = QStringLiteral("0.0041;0.0038");
    model::TeilBericht* tb = c->bericht()->zrpZarp()->teilBericht(2);
    const QString line = tb->MerkStr(5);
    frmZarpWerte::setShowHook([&](frmZarpWerte& w) {
        w.model().enterValue(QStringLiteral("0.0050"));
        w.model().TimerAutoSave_Timer();
        EXPECT_TRUE(MeasuredValuesAccess::autoSaveValues(*c).endsWith(QStringLiteral("^5")));
        for (int i = 0; i < 100; ++i)
            c->autoSave().Timer1_Timer();  // the control's own auto-save writes the ticked values in
        w.model().btnCancel_Click();
    });
    EXPECT_EQ(MeasuredValuesAccess::show(*c, 2, 5, 8, cell), cell);
    EXPECT_TRUE(MeasuredValuesAccess::autoSaveValues(*c).endsWith(QStringLiteral("^5")));
    EXPECT_EQ(tb->MerkStr(5), line);
}

TEST_F(MeasuredValues, TicksWhileTheWindowIsOpenSaveItsValuesWithTheReport)
{
    model::TeilBericht* masse = c->bericht()->zrpZarp()->teilBericht(2);
    const int16_t ist1 = masse->SymPosi(QStringLiteral("ist1"));
    const QString third = masse->MerkStr(3);
    const auto ist1Of = [&](int16_t merkmal) { return masse->MerkStr(merkmal).section(u'^', ist1, ist1); };
    const auto ticks = [&] {
        for (int i = 0; i < 100; ++i)
            c->autoSave().Timer1_Timer();
    };
    frmZarpWerte::setShowHook([&](frmZarpWerte& w) {
        // One characteristic: the values, "^" and its number.
        c->autoSave().setWerte(QStringLiteral("9.9;9.8^4"));
        ticks();
        EXPECT_EQ(ist1Of(4), QStringLiteral("9.9;9.8"));
        EXPECT_EQ(masse->MerkStr(3), third);
        EXPECT_TRUE(bytesOf(c->autoSave().AutoSaveFile()).contains("^9.9;9.8^"));
        EXPECT_FALSE(c->autoSave().labelBold());
        // All characteristics: one value string per characteristic.
        control::controlState().AlleMerkmale = 1;
        c->autoSave().setWerte(QStringLiteral("1.1^2.2^"));
        ticks();
        EXPECT_EQ(ist1Of(1), QStringLiteral("1.1"));
        EXPECT_EQ(ist1Of(2), QStringLiteral("2.2"));
        EXPECT_EQ(ist1Of(4), QStringLiteral("9.9;9.8"));
        w.model().btnCancel_Click();
    });
    MeasuredValuesAccess::show(*c, 2, 4, 8, QString());
    // Closed, the window hands nothing over any more.
    c->autoSave().setWerte(QStringLiteral("7.7^3"));
    ticks();
    EXPECT_EQ(masse->MerkStr(3), third);
}

TEST_F(MeasuredValues, AllCharacteristicsWriteEveryRowBackWithItsRatings)
{
    foundation::lib<foundation::HostModes>().GridModeAlle = 1;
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

    // Cancelled after an auto-save tick: what the tick built comes into the grid all the same.
    MeasuredValuesAccess::setCheckAll(*c, {QStringLiteral("*3/2*1:2:"), QStringLiteral("*3/2*")}, {QStringLiteral("1^a^"), QStringLiteral("2^b^")}, 8);
    frmZarpWerte::setShowHook([&](frmZarpWerte& w) {
        w.model().TimerAutoSave_Timer();
        w.model().btnCancel_Click();
    });
    MeasuredValuesAccess::show(*c, 2, 1, 8, QString());
    EXPECT_EQ(cellOf(1, 8), QString::fromUtf8("*3/2*1°°°°°°°°:2°°°°°°°°:"));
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

namespace {

/// What a window shows as captions: label texts, button, frame and tab
/// captions and tool tips, each with its accelerator marks taken out where
/// the widget draws them as accelerators. A label draws "&" as an
/// accelerator only when it has a buddy; elsewhere it shows the "&".
struct ShownCaptions {
    QStringList texts;
    QStringList literalAmpersands;
};

QString withoutAccelerator(QString s)
{
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(u'&');
    return s.replace(u'\x01', u'&');
}

ShownCaptions captionsOf(QWidget& window, QWidget* skip)
{
    ShownCaptions out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (skip && (w == skip || skip->isAncestorOf(w)))
            continue;  // the grid editor is the mask control's own
        if (!w->toolTip().isEmpty())
            out.texts << w->toolTip();
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->buddy())
                out.texts << withoutAccelerator(l->text());
            else if (l->text().contains(u'&'))
                out.literalAmpersands << l->text();
            else
                out.texts << l->text();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            out.texts << withoutAccelerator(b->text());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            out.texts << withoutAccelerator(g->title());
        } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                out.texts << withoutAccelerator(t->tabText(i));
        }
    }
    return out;
}

/// The caption of the label whose buddy is `box`, without its colon.
QString captionOf(QWidget& window, QWidget* box)
{
    for (QLabel* l : window.findChildren<QLabel*>())
        if (l->buddy() == box)
            return withoutAccelerator(l->text()).remove(u':');
    return QStringLiteral("<no caption>");
}

}  // namespace

TEST_F(MeasuredValues, TheWindowSpeaksTheProgramsLanguageAndTheScaleItsFixedAbbreviations)
{
    const struct {
        const char* name;
        int32_t langNr;
        const char* upper;
        const char* lower;
        std::vector<const char*> foreign;
    } cases[] = {
        {"English", 1033, "UT", "LT", {"Werteverlauf", "Histogramm", "SOLL", "Kanal", "Stecker", "Abbruch", "Übernehmen"}},
        {"German", 1031, "OT", "UT", {"Value chart", "Histogram", "Channel", "Plug", "Cancel", "Accept"}},
    };
    // Single values: the raw-value display is shown.
    platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("OptNest"), QStringLiteral("1"));
    for (const auto& c0 : cases) {
        SCOPED_TRACE(c0.name);
        ASSERT_NO_FATAL_FAILURE(start(c0.langNr));
        ShownCaptions shown;
        QString upperBox, lowerBox;
        QStringList scale;
        frmZarpWerte::setShowHook([&](frmZarpWerte& w) {
            // A value the grid hands over draws the scale of the raw-value display.
            w.model().SendScrollStr(1, 1, QStringLiteral("96.05^"));
            shown = captionsOf(w, w.findChild<QWidget*>(QStringLiteral("vmsMess")));
            upperBox = captionOf(w, w.txtOt());
            lowerBox = captionOf(w, w.txtUt());
            scale = w.urwert().lastScaleCaptions();
            w.model().btnCancel_Click();
        });
        MeasuredValuesAccess::show(*c, 2, 2, 8, QString());
        ASSERT_FALSE(shown.texts.isEmpty());
        EXPECT_TRUE(shown.literalAmpersands.isEmpty()) << shown.literalAmpersands.join(u'|').toStdString();
        for (const char* word : c0.foreign) {
            const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(QString::fromUtf8(word))));
            EXPECT_TRUE(shown.texts.filter(whole).isEmpty()) << word << " in " << shown.texts.filter(whole).join(u'|').toStdString();
        }
        // The navigation label and the channel's tool tip are German in every language.
        EXPECT_TRUE(shown.texts.contains(QStringLiteral("Navigation:")));
        EXPECT_TRUE(shown.texts.contains(QStringLiteral("Eingabe des MUX Kanals")));
        // The header boxes speak the language; the scale runs from "UT"
        // through "SOLL" to "OT" in every language.
        EXPECT_EQ(upperBox, QString::fromLatin1(c0.upper));
        EXPECT_EQ(lowerBox, QString::fromLatin1(c0.lower));
        EXPECT_EQ(scale, (QStringList{"UT", "SOLL", "OT"}));
    }
}
