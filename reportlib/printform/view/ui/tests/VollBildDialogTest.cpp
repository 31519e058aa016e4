// The full-page view's window over the sample report: it shows the view's
// state and hands the user's actions to it. ZARP_VIEW_DUMP=<folder> saves
// the window; ZARP_VIEW_SHOW_MS=<ms> keeps it on screen that long.
#include "reportlib/printform/view/tests/SampleReportFixture.h"
#include "reportlib/printform/layout/tests/SheetParts.h"
#include "reportlib/printform/view/frmVollBild.h"
#include "reportlib/printform/view/ui/VollBildDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

namespace zarp::printform {
namespace {

class FullPageWindowTest : public testenv::SampleReportFixture {
protected:
    frmVollBild view;

    PrintForm& openOnDimensions()
    {
        for (int16_t i = 0; i < 5; ++i)
            bind(i);
        PrintForm& dims = sheet(2);
        SheetParts::view(dims).m_bAlleFormenPrint = false;
        dims.Display();  // the form view showed it before
        view.m_frdFormular = &dims;
        view.setFehlerhaftenmerkmale(true);
        view.setAnalysebutton_visible(true);
        SheetParts::view(dims).m_controls.m_picBox = &view.picZarp();
        dims.Display();
        view.cmbAktPageText = QStringLiteral("1");
        view.notresize = true;
        return dims;
    }

    static void keepOnScreen()
    {
        const int ms = qEnvironmentVariableIntValue("ZARP_VIEW_SHOW_MS");
        QElapsedTimer t;
        t.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        while (t.elapsed() < ms);
    }
};

TEST_F(FullPageWindowTest, ShowsTheViewAndHandsTheUsersActionsToIt)
{
    PrintForm& dims = openOnDimensions();
    VollBildDialog dialog(view);
    dialog.resize(1400, 1000);
    dialog.show();
    QCoreApplication::processEvents();

    // Layout from the view: picture left, panel right, captions by number.
    EXPECT_EQ(dialog.picZarp()->geometry().left(), 0);
    EXPECT_EQ(dialog.fraVollbild()->geometry().left(), (255 + view.picZarpRect.width() + 100) / 15);
    EXPECT_EQ(dialog.fraVollbild()->title(), QStringLiteral("Full Screen View/Display"));
    EXPECT_EQ(dialog.Abbruch()->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(dialog.Abbruch()->isDefault());
    EXPECT_TRUE(dialog.chkFehlerhafte()->isVisible());
    EXPECT_TRUE(dialog.cmdNesterAnalyse()->isVisible());
    EXPECT_EQ(dialog.cmbAktPage()->count(), dims.AnzPages());
    EXPECT_EQ(dialog.lblSlider()->text(), QStringLiteral("100 %"));
    // The page on the picture: not one colour.
    const QImage shown = dialog.picZarp()->grab().toImage();
    EXPECT_GT(shown.width(), 600);
    bool varied = false;
    for (int y = 0; y < shown.height() && !varied; y += 7)
        for (int x = 0; x < shown.width() && !varied; x += 7)
            varied = shown.pixel(x, y) != shown.pixel(0, 0);
    EXPECT_TRUE(varied);

    if (qEnvironmentVariableIsSet("ZARP_VIEW_DUMP"))
        dialog.grab().save(QStringLiteral("%1/fullpage.png").arg(qEnvironmentVariable("ZARP_VIEW_DUMP")));
    keepOnScreen();

    // Next page by its button; the zoom applies on the slider's release.
    QTest::mouseClick(dialog.pagedown(), Qt::LeftButton);
    EXPECT_EQ(dims.FormPage(), 2);
    EXPECT_EQ(dialog.cmbAktPage()->currentText(), QStringLiteral("2"));
    dialog.sldSize()->setValue(8);
    EXPECT_DOUBLE_EQ(dims.Size(), 10);  // moved, not released
    QTest::mouseRelease(dialog.sldSize(), Qt::LeftButton, {}, dialog.sldSize()->rect().center());
    EXPECT_EQ(view.m_iMerkSizeZarp, dialog.sldSize()->value());
    EXPECT_DOUBLE_EQ(dims.Size(), dialog.sldSize()->value());
    EXPECT_EQ(dialog.lblSlider()->text(), QString::number(dialog.sldSize()->value() * 10) + QStringLiteral(" %"));
    EXPECT_TRUE(dialog.scrFormVert()->isVisible());
    EXPECT_EQ(dialog.scrFormVert()->maximum(), view.scrFormVert.maximum());

    if (qEnvironmentVariableIsSet("ZARP_VIEW_DUMP"))
        dialog.grab().save(QStringLiteral("%1/fullpage-zoomed.png").arg(qEnvironmentVariable("ZARP_VIEW_DUMP")));
    keepOnScreen();

    // Esc is Cancel: the zoom of set-up comes back and the window closes.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(view.visible());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_DOUBLE_EQ(dims.Size(), 10);
    view.Form_Unload();
}

}  // namespace
}  // namespace zarp::printform
