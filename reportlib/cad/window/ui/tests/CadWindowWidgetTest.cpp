// The drawing window on screen with the real viewer library, driven as the
// CAD imports will drive it: a DXF drawing opened for stamping, balloons
// added by name, one deleted, accepted and saved, the result opened view-only.
#include "reportlib/cad/window/ui/CadWindowWidget.h"

#include "platform/com/ClassFactory.h"
#include "platform/testsupport/IsolatedTest.h"
#include "reportlib/cad/dxf/clsDXF.h"
#include "reportlib/foundation/ui/CtrlTreeView.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace zarp::cad {
namespace {

using com::MemberKind;
using vb::Variant;

// The build passes the source folder in as a string literal, so the path is joined at compile time
// and the drawing is read straight from the source tree.
const QString kDrawing = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/cad/dxf/tests/fixtures/r2000.dxf");

class CadWindowOnScreen : public testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // Numbers formatted or parsed through a default QLocale use a decimal point from here on,
        // whatever language the machine is set to.
        QLocale::setDefault(QLocale::c());
        registerLibrary(QStringLiteral(HXCADVIEW_LIBRARY));
    }
    void TearDown() override
    {
        // The locals of the test body are gone by now, windows and engines included, so nothing in
        // the test itself still holds the viewer library when unused libraries are freed.
        com::ClassFactory::instance().freeUnusedLibraries();
        IsolatedTest::TearDown();
    }
};

TEST_F(CadWindowOnScreen, StampAcceptSaveAndViewTheResult)
{
    auto reader = std::make_shared<clsDXF>();
    ASSERT_TRUE(reader->DXF_Import(kDrawing));
    auto engine = std::make_shared<frmCAD>();
    // Declared outside the block so that the saved file's path reaches the view-only half of the
    // test.
    QString smf;
    {
        // The window takes the engine by reference. The engine is declared outside the block and
        // so outlives it.
        CadWindowWidget window(*engine);
        // Path and reader go in before Work, and attachView and show come after it. The view-only
        // half keeps this order but sets no reader.
        engine->invoke(u"m_sFilePath", MemberKind::PropertyLet, {Variant(kDrawing)});
        engine->invoke(u"clsCAD", MemberKind::PropertySet, {Variant(Variant::ObjectRef(reader))});
        engine->invoke(u"Work", MemberKind::Method);
        window.attachView();
        window.resize(1000, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(window.treeView()->isVisible());
        EXPECT_TRUE(window.okButton()->isVisible());
        // Asserted rather than expected, because the next line dereferences the pointer.
        ASSERT_TRUE(window.viewWidget());
        EXPECT_TRUE(window.viewWidget()->isVisible());
        EXPECT_EQ(window.windowTitle(), u"Import");

        // Each record holds its fields separated by "^". Two calls bring the count label to 2, and
        // the deletion below takes it to 1.
        for (const char* line : {"12^Bore^20^0.1^-0.1^mm^r2000.dxf^105^53^", "13^Slot^8^0.1^-0.2^mm^r2000.dxf^104^92^"})
            engine->invoke(u"AddStempelExtern", MemberKind::Method, {Variant(QString::fromLatin1(line)), Variant(int16_t(0))});
        EXPECT_EQ(window.countLabel()->text(), u"2");
        // The second balloon (selected last) is deleted.
        engine->mnu_delete_Click();
        EXPECT_EQ(window.countLabel()->text(), u"1");
        // Accepting only hides the window. The engine keeps the result 1 and can still save
        // afterwards.
        QTest::mouseClick(window.okButton(), Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(engine->m_iResult, 1);

        const QString folder = path(QStringLiteral("out"));
        QDir().mkpath(folder);
        for (const char* type : {"smf", "tif"}) {
            // Save builds the file name from base name, number and type: "r2000_stempel", 1 and
            // "smf" give "r2000_stempel_1.smf".
            Variant name(folder + QStringLiteral("/r2000_stempel"));
            Variant count(int16_t(1));
            com::Args args{name, count, Variant(QString::fromLatin1(type))};
            const QString written = engine->invoke(u"Save", MemberKind::Method, args).toString();
            SCOPED_TRACE(type);
            EXPECT_EQ(written, folder + QStringLiteral("/r2000_stempel_1.") + QLatin1String(type));
            EXPECT_GT(QFileInfo(written).size(), 0);
            // Only the smf file is opened again below; the tif is checked just for its name and
            // for not being empty.
            if (QLatin1String(type) == QLatin1String("smf"))
                smf = written;
        }
        // Unloaded while the window still exists, as the block destroys it right after.
        engine->Form_Unload();
    }

    // The stamped drawing opens view-only: the page alone.
    auto viewer = std::make_shared<frmCAD>();
    CadWindowWidget preview(*viewer);
    // This switch is set before Work. The title then reads "Preview", and tree, toolbar and OK
    // button stay hidden while the page shows.
    viewer->invoke(u"bCADVollBild", MemberKind::PropertyLet, {Variant(true)});
    viewer->invoke(u"m_sFilePath", MemberKind::PropertyLet, {Variant(smf)});
    viewer->invoke(u"Work", MemberKind::Method);
    preview.attachView();
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    EXPECT_EQ(preview.windowTitle(), u"Preview");
    EXPECT_FALSE(preview.treeView()->isVisible());
    EXPECT_FALSE(preview.toolBar()->isVisible());
    EXPECT_FALSE(preview.okButton()->isVisible());
    ASSERT_TRUE(preview.viewWidget());
    EXPECT_TRUE(preview.viewWidget()->isVisible());
    viewer->Form_Unload();
}

}  // namespace
}  // namespace zarp::cad
