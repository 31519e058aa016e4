// The board form's engine on a generated two-sided board picture: placing
// components, zoom, scrolling, calibration, the selection frame, the
// detail view, the search and the defect list.
#include "maskctl/defects/frmPlatine.h"

#include "platform/registry/RegistryStore.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/ReplaceCounter.h"
#include "platform/testsupport/StoreObstacles.h"
#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLocale>

#include <cmath>
#include <functional>
#include <memory>

using zarp::mask::defects::frmPlatine;
using zarp::testing::TestPrompter;
using Answer = zarp::platform::Prompter::Answer;

namespace {

/// A board of 1000 x 600 pixels at 254 dpi (one pixel is 1/10 mm), so its
/// natural size is 100 x 60 mm: half of it in 1/100 mm is 5000 x 3000.
/// The component side is light grey, the solder side light blue.
void writeBoard(const QString& folder, const QString& name)
{
    for (const auto& [suffix, colour] : {std::pair{"_b", QColor(220, 220, 220)}, std::pair{"_l", QColor(200, 220, 255)}}) {
        QImage img(1000, 600, QImage::Format_RGB32);
        img.fill(colour);
        img.setDotsPerMeterX(10000);
        img.setDotsPerMeterY(10000);
        ASSERT_TRUE(img.save(QDir(folder).filePath(name + QLatin1String(suffix) + QStringLiteral(".png"))));
    }
}

class FrmPlatine : public zarp::testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        folder = path(QStringLiteral("boards"));
        QDir().mkpath(folder);
        writeBoard(folder, QStringLiteral("B1"));
    }
    /// The form loaded with board B1, laid out with a 2895 x 2295 twips view.
    void load(frmPlatine& form)
    {
        form.LoadBild(folder, QStringLiteral("B1"), QStringLiteral(".png"));
        form.resize(kInnerWidth, 2295 + 450 + 255);
    }
    /// Calibration that puts a component at its board coordinates in the
    /// view: px = x, py = 3000 - (-1) * y - 3000 = y.
    static void identity(frmPlatine& form) { form.setKalStr(QStringLiteral("1^-1^0^-3000^65280^0^1^")); }
    /// The loaded form with component R12, which the user picked on the
    /// board and took into the defect list.
    void pickR12(frmPlatine& form)
    {
        form.AddPunkt(QStringLiteral("A^R12^300^300^90^4711^10k^0^X3"));
        identity(form);
        load(form);
        form.mouseRelease(true, 0, 0);
        form.lstBoxDblClick(0);
    }
    static bool hasRed(const QImage& img)
    {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == QColor(255, 0, 0))
                    return true;
        return false;
    }
    static zarp::platform::UserSettings settings() { return zarp::platform::UserSettings(); }

    // fraBedien 2895 + picVoll 2895 + frame margins 150 + a scroll bar of 255.
    static constexpr int32_t kInnerWidth = 2895 + 2895 + 150 + 255;
    QString folder;
};

TEST_F(FrmPlatine, ThePictureSizeComesFromItsResolution)
{
    const struct {
        const char* name;
        int width, height, dotsPerMetre;
        int32_t bildX, bildY;
    } cases[] = {
        {"254 dpi", 1000, 600, 10000, 5000, 3000},
        // 192 px at 96 dpi are 2 inches, 5080 hundredths of a millimetre.
        {"96 dpi", 192, 96, 3780, 2540, 1270},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage img(c.width, c.height, QImage::Format_RGB32);
        img.fill(Qt::white);
        img.setDotsPerMeterX(c.dotsPerMetre);
        img.setDotsPerMeterY(c.dotsPerMetre);
        ASSERT_TRUE(img.save(QDir(folder).filePath(QStringLiteral("S_b.png"))));
        frmPlatine form{zarp::platform::Prompter::installed()};
        form.LoadBild(folder, QStringLiteral("S"), QStringLiteral(".png"));
        EXPECT_EQ(form.bildX(), c.bildX);
        EXPECT_EQ(form.bildY(), c.bildY);
        EXPECT_EQ(form.txtBildX(), QString::number(c.bildX));
        EXPECT_FALSE(form.btnSeiteEnabled()) << "no solder side";
    }
}

TEST_F(FrmPlatine, ComponentsArePlacedByTheCalibrationOnBothSides)
{
    // References worked by hand from the calibration formulas with
    // m_lngBildX 5000 and m_lngBildY 3000.
    const struct {
        const char* name;
        int side;
        const char* kal;  // XFak^YFak^XOff^YOff^colour^XOff2^XFak2^
        int32_t scrollH, zoomSlider;
        float px, py;
    } cases[] = {
        // 100 + 10 * 1.5 = 115; 3000 - 2 * 20 + 50 = 3010
        {"component side", 0, "1,5^2^100^50^255^0^1^", 1, 10, 114.0f, 3010.0f},
        // (100 + 10 * 1.5 - 1) * 2
        {"component side zoomed", 0, "1,5^2^100^50^255^0^1^", 1, 20, 228.0f, 6020.0f},
        // 100 + ((5000 - 100 - 200) / 2 + 10) * -1 - 1 = -2261
        {"solder side mirrored", 1, "2^2^100^50^255^200^-1^", 1, 10, -2261.0f, 3010.0f},
        // 0 + ((5000 - 0 - 0) / 4 + 10) * 0.5 - 1 = 629
        {"solder side scaled", 1, "4^1^0^0^255^0^0.5^", 1, 10, 629.0f, 2980.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmPlatine form{zarp::platform::Prompter::installed()};
        form.AddPunkt(QStringLiteral("A^R12^10^20^0^^^%1^").arg(c.side));
        form.setKalStr(QString::fromLatin1(c.kal));
        load(form);
        if (c.side == 1)
            form.btnSeite();
        ASSERT_EQ(form.side(), c.side);
        // The scroll bar starts at its minimum 1: the picture is shifted by it
        // only once the user moves it.
        form.scrollHorizontal(c.scrollH);
        form.zoomClicked(c.zoomSlider);
        EXPECT_FLOAT_EQ(form.GetPixelX(0), c.px);
        EXPECT_FLOAT_EQ(form.GetPixelY(0), c.py);
    }
}

TEST_F(FrmPlatine, AZeroFactorOnTheSolderSideIsReportedAndNothingIsMarked)
{
    frmPlatine form{zarp::platform::Prompter::installed()};
    form.AddPunkt(QStringLiteral("A^R12^10^20^0^^^1^"));
    load(form);
    form.btnSeite();
    EXPECT_THROW(form.GetPixelX(0), std::exception);
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("Division by zero"));
    form.btnTest();
    EXPECT_FALSE(hasRed(form.canvas()));
}

TEST_F(FrmPlatine, TheScrollBarsFollowThePictureTheViewAndTheZoom)
{
    frmPlatine form{zarp::platform::Prompter::installed()};
    load(form);
    ASSERT_EQ(form.layout().picVoll.width(), 2895);
    EXPECT_EQ(form.scrHori().min, 1);
    EXPECT_EQ(form.scrHori().max, 2105);
    EXPECT_EQ(form.scrHori().smallChange, 210);
    EXPECT_EQ(form.scrHori().largeChange, 702);
    EXPECT_EQ(form.scrVert().max, 3000 - 2295);
    form.zoomClicked(20);
    EXPECT_EQ(form.scrHori().max, 10000 - 2895);
    EXPECT_EQ(settings().get(QStringLiteral("HXMESS"), QStringLiteral("B1"), QStringLiteral("ZOOM")), QStringLiteral("2"));
}

TEST_F(FrmPlatine, ZoomMovesTheFrameAndKeepsItsSize)
{
    frmPlatine form{zarp::platform::Prompter::installed()};
    form.AddPunkt(QStringLiteral("A^R1^0^0^0^"));
    load(form);
    // The frame (855 x 735) follows the mouse with its centre.
    form.mouseMove(400 + 427, 300 + 367);
    ASSERT_EQ(form.shape().topLeft(), QPoint(400, 300));
    form.zoomClicked(20);
    EXPECT_EQ(form.shape(), QRect(800, 600, 855, 735));
}

TEST_F(FrmPlatine, TheStoredZoomIsReadWithEitherDecimalSign)
{
    const struct {
        const char* stored;
        double zoom;
        int slider;
    } cases[] = {
        {"0,5", 0.5, 5},
        {"0.5", 0.5, 5},
        {"0", 1.0, 10},
        // Beyond the slider's range: the board still loads, at full size.
        {"2.5", 1.0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        settings().save(QStringLiteral("HXMESS"), QStringLiteral("B1"), QStringLiteral("ZOOM"), QString::fromLatin1(c.stored));
        frmPlatine form{zarp::platform::Prompter::installed()};
        load(form);
        EXPECT_DOUBLE_EQ(form.zoom(), c.zoom);
        EXPECT_EQ(form.sldZoom().value, c.slider);
        EXPECT_TRUE(form.hasPicture(0));
        EXPECT_EQ(form.canvas().pixelColor(10, 10), QColor(220, 220, 220));
    }
}

TEST_F(FrmPlatine, TheHostsCalibrationStringSetsFieldsAndValues)
{
    frmPlatine form{zarp::platform::Prompter::installed()};
    form.setKalStr(QStringLiteral("1,5^2^0^0^255^0^1,5^"));
    EXPECT_FLOAT_EQ(form.kalValue(frmPlatine::XFak), 1.5f);
    EXPECT_FLOAT_EQ(form.kalValue(frmPlatine::YFak), 2.0f);
    EXPECT_FLOAT_EQ(form.kalValue(frmPlatine::XFak2), 1.5f);
    EXPECT_EQ(form.farbe(), 255u);
    EXPECT_EQ(frmPlatine::colourOf(form.farbe()), QColor(255, 0, 0));
    EXPECT_EQ(form.kalText(frmPlatine::XFak), QStringLiteral("1.5"));
    // The host's calibration wins over the stored one.
    settings().save(QStringLiteral("HXMESS"), QStringLiteral("B1"), QStringLiteral("XFAK"), QStringLiteral("9"));
    load(form);
    EXPECT_FLOAT_EQ(form.kalValue(frmPlatine::XFak), 1.5f);
    // Handed back only when marked for all positions, in the user's number format.
    EXPECT_EQ(form.KalStr(), QString());
    form.setChkAll(true);
    const struct {
        QLocale locale;
        const char* expected;
    } formats[] = {{QLocale(QLocale::English, QLocale::UnitedStates), "1.5^2^0^0^255^0^1.5^"}, {QLocale(QLocale::German, QLocale::Germany), "1,5^2^0^0^255^0^1,5^"}};
    const QLocale before;
    for (const auto& f : formats) {
        QLocale::setDefault(f.locale);
        EXPECT_EQ(form.KalStr(), QString::fromLatin1(f.expected));
    }
    QLocale::setDefault(before);
}

TEST_F(FrmPlatine, ACalibrationTypedWithACommaReadsBackWithItsFraction)
{
    frmPlatine form{zarp::platform::Prompter::installed()};
    load(form);
    form.setKalText(frmPlatine::XFak, QStringLiteral("1,5"));
    form.btnTest();
    EXPECT_FLOAT_EQ(form.kalValue(frmPlatine::XFak), 1.5f);
    // Stored as typed, all six values in one replace of the store, and read
    // back the same way the next time.
    {
        const zarp::testing::ReplaceCounter saves(zarp::platform::RegistryStore::user().filePath());
        form.btnKalOk();
        EXPECT_EQ(saves.count(), 1);
    }
    EXPECT_EQ(settings().get(QStringLiteral("HXMESS"), QStringLiteral("B1"), QStringLiteral("XFAK")), QStringLiteral("1,5"));
    frmPlatine next{zarp::platform::Prompter::installed()};
    load(next);
    EXPECT_EQ(next.kalText(frmPlatine::XFak), QStringLiteral("1,5"));
    EXPECT_FLOAT_EQ(next.kalValue(frmPlatine::XFak), 1.5f);
}

// An OK in the calibration frame that the store does not take names the
// board whose calibration was not saved and why, and keeps the frame open
// with the fields as typed; the next OK saves them and closes it.
TEST_F(FrmPlatine, ACalibrationTheStoreDoesNotTakeIsReportedAndTheFrameStaysOpen)
{
    setEnv("ZARP_USER_CONFIG", path(QStringLiteral("config/user.reg")));
    zarp::platform::RegistryStore::resetDefaults();
    const QString store = zarp::platform::RegistryStore::user().filePath();
    const auto xfak = [] { return settings().get(QStringLiteral("HXMESS"), QStringLiteral("B1"), QStringLiteral("XFAK")); };
    using Case = zarp::testing::StoreObstacle;
    std::vector<Case> cases = zarp::testing::storeObstacles(store, path(QStringLiteral("config")));
    cases.push_back({"the file cannot be replaced", [] { return std::shared_ptr<void>(std::make_shared<zarp::testing::FailingReplace>()); },
                     "cannot be written"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(settings().save(QStringLiteral("HXMESS"), QStringLiteral("B1"), QStringLiteral("XFAK"), QStringLiteral("2")));
        frmPlatine form{zarp::platform::Prompter::installed()};
        form.setKalMenue(true);
        load(form);
        form.btnKal();
        ASSERT_TRUE(form.calibrating());
        form.setKalText(frmPlatine::XFak, QStringLiteral("1,5"));
        {
            const auto obstacle = c.obstruct();
            TestPrompter prompter;
            prompter.answerMessage(Answer::Ok, QStringLiteral("The calibration of the board B1 was not saved."));
            form.btnKalOk();
            ASSERT_EQ(prompter.seen().size(), 1);
            EXPECT_TRUE(prompter.seen()[0].text.contains(QString::fromLatin1(c.why))) << prompter.seen()[0].text.toStdString();
            EXPECT_TRUE(form.calibrating());
            EXPECT_EQ(form.kalText(frmPlatine::XFak), QStringLiteral("1,5"));
        }
        EXPECT_EQ(xfak(), QStringLiteral("2"));
        form.btnKalOk();
        EXPECT_FALSE(form.calibrating());
        EXPECT_EQ(xfak(), QStringLiteral("1,5"));
    }
}

TEST_F(FrmPlatine, TheFrameTakesOnlyPointsStrictlyInsideIt)
{
    // The frame stands at (240, 240), 855 x 735: inside is 240 < x < 1095
    // and 240 < y < 975.
    const struct {
        const char* name;
        int x, y;
        bool taken;
    } cases[] = {
        {"left edge", 240, 500, false},   {"just inside left", 241, 500, true},  {"right edge", 1095, 500, false},
        {"top edge", 500, 240, false},    {"bottom edge", 500, 975, false},      {"inside corner", 1094, 974, true},
    };
    frmPlatine form{zarp::platform::Prompter::installed()};
    for (const auto& c : cases)
        form.AddPunkt(QStringLiteral("A^%1^%2^%3^0^").arg(QLatin1String(c.name)).arg(c.x).arg(c.y));
    form.AddPunkt(QStringLiteral("A^other side^500^500^0^^^1^"));
    identity(form);
    load(form);
    form.mouseRelease(true, 600, 600);
    QStringList expected;
    for (const auto& c : cases)
        if (c.taken)
            expected << QString::fromLatin1(c.name);
    EXPECT_EQ(form.lstBox(), expected);
    EXPECT_FALSE(form.tracking());
    EXPECT_TRUE(hasRed(form.canvas()));
    // The next release lets the frame follow the mouse again.
    form.mouseRelease(true, 600, 600);
    EXPECT_TRUE(form.tracking());
}

TEST_F(FrmPlatine, DetailBoxesTakeColourAndShapeFromNameAndRotation)
{
    const struct {
        const char* line;
        QColor colour;
        int width, height;
    } cases[] = {
        {"A^R12^10^20^90^4711^10k^0^X3", QColor(0, 128, 0), 100, 200},
        {"A^C1^10^20^0^", QColor(0, 128, 128), 200, 100},
        {"A^IC4^10^20^180^", QColor(0, 0, 128), 200, 100},
        {"A^D2^10^20^270^", QColor(128, 0, 0), 100, 200},
        {"A^r5^10^20^45^", QColor(192, 192, 192), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        frmPlatine form{zarp::platform::Prompter::installed()};
        form.AddPunkt(QString::fromLatin1(c.line));
        identity(form);
        load(form);
        // The frame (855 x 735) centred on (100, 100) holds the point (10, 20).
        form.mouseMove(100, 100);
        form.mouseRelease(true, 100, 100);
        ASSERT_EQ(form.details().size(), 1u);
        const auto& box = form.details().front();
        EXPECT_EQ(box.colour, c.colour);
        EXPECT_EQ(box.rect.size(), QSize(c.width, c.height));
        // 2.5 times the offset (337, 287) from the frame's corner (-327, -267).
        EXPECT_EQ(box.rect.topLeft(), QPoint(843, 718));
    }
}

TEST_F(FrmPlatine, AComponentLineFillsItsPoint)
{
    frmPlatine form{zarp::platform::Prompter::installed()};
    form.AddPunkt(QStringLiteral("A^R12^10^20^90^4711^10k^0^X3"));
    form.AddPunkt(QStringLiteral("^C1"));
    ASSERT_EQ(form.count(), 2);
    const auto& r = form.punkt(0);
    EXPECT_EQ(r.sBauteil, QStringLiteral("R12"));
    EXPECT_FLOAT_EQ(r.sngX, 10.0f);
    EXPECT_FLOAT_EQ(r.sngY, 20.0f);
    EXPECT_EQ(r.iWinkel, 90);
    EXPECT_EQ(r.sMrp, QStringLiteral("4711"));
    EXPECT_EQ(r.sBez, QStringLiteral("10k"));
    EXPECT_EQ(r.iSeite, 0);
    EXPECT_EQ(r.sFehlFo, QStringLiteral("X3"));
    EXPECT_EQ(form.punkt(1).sBauteil, QStringLiteral("C1"));
    EXPECT_EQ(form.punkt(1).sMrp, QString());
    for (int i = 2; i < 4000; ++i)
        form.AddPunkt(QStringLiteral("A^P%1^").arg(i));
    EXPECT_EQ(form.count(), frmPlatine::kMaxPunkte);
}

TEST_F(FrmPlatine, TheSearchIsExactAndShowsTheComponent)
{
    frmPlatine form{zarp::platform::Prompter::installed()};
    form.AddPunkt(QStringLiteral("A^R12^10^20^90^4711^10k^0^X3"));
    identity(form);
    load(form);
    form.setSelNr(QStringLiteral("r12"));
    form.btnSuche();
    EXPECT_EQ(form.txtMrp(), QStringLiteral("No components!"));
    EXPECT_TRUE(form.lstBox().isEmpty());

    form.setSelNr(QStringLiteral("R12"));
    form.btnSuche();
    EXPECT_EQ(form.txtMrp(), QStringLiteral("4711"));
    EXPECT_EQ(form.txtSelBez(), QStringLiteral("10k"));
    EXPECT_EQ(form.lstBox(), QStringList{QStringLiteral("R12")});
    // The frame is centred on the component and stays there.
    EXPECT_EQ(form.shape().center(), QPoint(10, 20));
    EXPECT_FALSE(form.tracking());
    // Its detail box stands at 2.5 times its board coordinates.
    ASSERT_EQ(form.details().size(), 1u);
    EXPECT_EQ(form.details().front().rect.topLeft(), QPoint(25, 50));
}

TEST_F(FrmPlatine, TheSearchScrollsToAComponentOutsideTheView)
{
    frmPlatine form{zarp::platform::Prompter::installed()};
    form.AddPunkt(QStringLiteral("A^far right^4000^200^0^^^0^"));
    form.AddPunkt(QStringLiteral("A^far left^-100^200^0^^^0^"));
    identity(form);
    load(form);
    EXPECT_EQ(form.FindPunkt(QStringLiteral("far right")), -1);
    EXPECT_EQ(form.scrHori().value, 2001);
    EXPECT_FLOAT_EQ(form.GetPixelX(0), 1999.0f);
    // To the left the bar would go below its minimum: the search gives up.
    form.scrollHorizontal(1);
    form.setSelNr(QStringLiteral("far left"));
    form.btnSuche();
    EXPECT_EQ(form.txtMrp(), QStringLiteral("No components!"));
}

TEST_F(FrmPlatine, TheDefectListHandsBackWhatTheUserCollected)
{
    frmPlatine form{zarp::platform::Prompter::installed()};
    pickR12(form);
    form.setSelNr(QStringLiteral("Q7"));
    form.detailBackgroundClick();
    EXPECT_EQ(form.lstFehler(), (QStringList{QStringLiteral("R12\t10k"), QStringLiteral("Q7")}));
    EXPECT_EQ(form.lblZahl(), QStringLiteral("2"));
    EXPECT_EQ(form.GetFehlerDaten(0), QStringLiteral("R12^10k^4711^^X3^"));
    EXPECT_EQ(form.GetFehlerDaten(1), QString());
    EXPECT_EQ(form.GetFehlerDaten(2), QString());
    // Undo takes back the last entry, which is selected.
    form.btnRueck();
    EXPECT_EQ(form.lstFehler(), QStringList{QStringLiteral("R12\t10k")});
}

TEST_F(FrmPlatine, CancelKeepsTheCalibrationForTheHostAndTheCloseBoxDoesNot)
{
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "cancel");
        frmPlatine form{zarp::platform::Prompter::installed()};
        pickR12(form);
        form.setChkAll(true);
        if (closeBox)
            form.closeBox();
        else
            form.btnCancel();
        EXPECT_TRUE(form.lstFehler().isEmpty());
        EXPECT_EQ(form.KalStr().isEmpty(), closeBox);
    }
}

}  // namespace
