// The report control finds the drawing viewer (the component library
// hxcadview) when it starts, whether or not the maker's drawing control is
// installed.
#include "ControlTestEnv.h"
#include "HostedLibrary.h"

#include "platform/com/ClassFactory.h"
#include "reportlib/control/AttachmentBar.h"
#include "common/MessModuleDocuments.h"
#include "platform/ui/DocumentOpener.h"

#include <QUrl>

#include <algorithm>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;

namespace {

class DrawingViewerProbe : public HxZarpLibrary {};

TEST_F(DrawingViewerProbe, TheReportControlCreatedByProgIdLoadsTheRegisteredViewer)
{
    auto& factory = com::ClassFactory::instance();
    const QString viewer = QStringLiteral(HXCADVIEW_LIBRARY);
    ASSERT_FALSE(factory.isLoaded(viewer));
    // Without the viewer registered the control starts without it.
    auto without = factory.create(QStringLiteral("HxZarp.ZarpMess"));
    EXPECT_FALSE(factory.isLoaded(viewer));
    without.reset();
    registerLibrary(viewer);
    // Registering loaded it; the control's start has to load it again.
    ASSERT_TRUE(factory.unloadLibrary(viewer));
    ASSERT_FALSE(factory.isLoaded(viewer));
    auto with = factory.create(QStringLiteral("HxZarp.ZarpMess"));
    EXPECT_TRUE(factory.isLoaded(viewer));
    with.reset();
    factory.freeUnusedLibraries();
}

class DrawingViewerMenu : public ControlTest {
protected:
    /// The view menu of a DXF attachment of the opened sample report.
    AttachmentBar::ViewMenu menuOfADrawing()
    {
        auto c = makeControl();
        testenv::desktopStart(*c);
        c->DoWork();
        EXPECT_TRUE(testenv::loadAsTheDesktop(*c, QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr")));
        const QString dxf = path(QStringLiteral("plan.dxf"));
        writeBytes(dxf, "0\nSECTION\n");
        c->OLE_Event();
        c->attachments().HxCAD_OCX_ObjectEvent(QStringLiteral("SendCADFile"), {dxf + u'^'});
        for (const auto& e : c->attachments().bar().entries())
            if (e.key.endsWith(dxf))
                c->attachments().toolbarAnhang_ButtonMenuClick(e.key, e.text);
        return c->attachments().viewMenu();
    }
};

// Without the viewer a drawing opens with its own program; with it the view
// menu offers the views, print and the CAD import.
TEST_F(DrawingViewerMenu, ADrawingIsOfferedInTheViewMenuOnlyWithTheViewerInstalled)
{
    QStringList opened;
    auto previous = zarp::platform::DocumentOpener::replace([&](const QUrl& u) {
        opened << u.toLocalFile();
        return true;
    });
    const auto without = menuOfADrawing();
    EXPECT_FALSE(std::any_of(without.visible.begin(), without.visible.end(), [](bool v) { return v; }));
    EXPECT_EQ(opened, QStringList{path(QStringLiteral("plan.dxf"))});
    registerLibrary(QStringLiteral(HXCADVIEW_LIBRARY));
    const auto with = menuOfADrawing();
    EXPECT_TRUE(with.visible[0] && with.visible[1] && with.visible[2] && with.visible[3]);
    EXPECT_FALSE(with.visible[4] || with.visible[5]);
    // Also where no part report of the report names the drawing: the import
    // itself says so.
    EXPECT_TRUE(with.enabled[3]);
    zarp::platform::DocumentOpener::replace(previous);
}

}  // namespace
