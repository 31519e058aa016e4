// The drawing window on screen with the real viewer library, driven as the
// CAD imports will drive it: a DXF drawing opened for stamping, balloons
// added by name, one deleted, accepted and saved, the result opened view-only.
#include "reportlib/formats/cad/window/ui/tests/CadWindowOnScreen.h"

#include "platform/com/ClassFactory.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"
#include "reportlib/formats/cad/dxf/clsDXF.h"
#include "reportlib/formats/cad/dxf/tests/DxfTestFiles.h"
#include "reportlib/foundation/ui/CtrlTreeView.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace zarp::cadimport {
namespace {

using com::MemberKind;
using vb::Variant;

const QString kDrawing = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/cad/dxf/tests/fixtures/r2000.dxf");

/// Opens a stamped drawing in a window of its own, view-only, as the
/// report control's full-screen view of a drawing attachment does.
void showViewOnly(frmCAD& viewer, CadWindowWidget& preview, const QString& smf, QSize size = {})
{
    viewer.invoke(u"bCADVollBild", MemberKind::PropertyLet, {Variant(true)});
    viewer.invoke(u"m_sFilePath", MemberKind::PropertyLet, {Variant(smf)});
    viewer.invoke(u"Work", MemberKind::Method);
    preview.attachView();
    if (size.isValid())
        preview.resize(size);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
}

class CadWindowOnScreen : public test::CadWindowOnScreen {
protected:
    /// The window opened for stamping on the DXF drawing, shown (at `size`
    /// when one is given).
    void openForStamping(QSize size = {}) { open(kDrawing, size); }
};

TEST_F(CadWindowOnScreen, StampAcceptSaveAndViewTheResult)
{
    auto reader = std::make_shared<clsDXF>(zarp::platform::Prompter::installed());
    ASSERT_TRUE(reader->DXF_Import(kDrawing));
    auto engine = std::make_shared<frmCAD>(zarp::platform::Prompter::installed());
    QString smf;
    {
        CadWindowWidget window(*engine);
        engine->invoke(u"m_sFilePath", MemberKind::PropertyLet, {Variant(kDrawing)});
        engine->invoke(u"clsCAD", MemberKind::PropertySet, {Variant(Variant::ObjectRef(reader))});
        engine->invoke(u"Work", MemberKind::Method);
        window.attachView();
        window.resize(1000, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(window.treeView()->isVisible());
        EXPECT_TRUE(window.okButton()->isVisible());
        ASSERT_TRUE(window.viewWidget());
        EXPECT_TRUE(window.viewWidget()->isVisible());
        EXPECT_EQ(window.windowTitle(), u"Import");

        for (const char* line : {"12^Bore^20^0.1^-0.1^mm^r2000.dxf^105^53^", "13^Slot^8^0.1^-0.2^mm^r2000.dxf^104^92^"})
            engine->invoke(u"AddStempelExtern", MemberKind::Method, {Variant(QString::fromLatin1(line)), Variant(int16_t(0))});
        EXPECT_EQ(window.countLabel()->text(), u"2");
        // The second balloon (selected last) is deleted.
        engine->mnu_delete_Click();
        EXPECT_EQ(window.countLabel()->text(), u"1");
        QTest::mouseClick(window.okButton(), Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(engine->m_iResult, 1);

        const QString folder = path(QStringLiteral("out"));
        QDir().mkpath(folder);
        for (const char* type : {"smf", "tif"}) {
            Variant name(folder + QStringLiteral("/r2000_stempel"));
            Variant count(int16_t(1));
            com::Args args{name, count, Variant(QString::fromLatin1(type))};
            const QString written = engine->invoke(u"Save", MemberKind::Method, args).toString();
            SCOPED_TRACE(type);
            EXPECT_EQ(written, folder + QStringLiteral("/r2000_stempel_1.") + QLatin1String(type));
            EXPECT_GT(QFileInfo(written).size(), 0);
            if (QLatin1String(type) == QLatin1String("smf"))
                smf = written;
        }
        engine->Form_Unload();
    }

    // The stamped drawing opens view-only: the page alone.
    auto viewer = std::make_shared<frmCAD>(zarp::platform::Prompter::installed());
    CadWindowWidget preview(*viewer);
    showViewOnly(*viewer, preview, smf);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(preview.windowTitle(), u"Preview");
    EXPECT_FALSE(preview.treeView()->isVisible());
    EXPECT_FALSE(preview.toolBar()->isVisible());
    EXPECT_FALSE(preview.okButton()->isVisible());
    ASSERT_TRUE(preview.viewWidget());
    EXPECT_TRUE(preview.viewWidget()->isVisible());
    viewer->Form_Unload();
}

// Editing a balloon's node label in the tree (the pop-up's Edit) changes
// the node's text, the position number the caller takes over; the balloon
// on the drawing keeps its number text. An edit left with Escape changes
// nothing.
TEST_F(CadWindowOnScreen, AnEditedNodeLabelLeavesTheBalloonsNumber)
{
    openForStamping();
    if (HasFatalFailure())
        return;
    for (const char* line : {"12^Bore^20^0.1^-0.1^mm^r2000.dxf^105^53^", "13^Slot^8^0.1^-0.2^mm^r2000.dxf^104^92^"})
        engine->invoke(u"AddStempelExtern", MemberKind::Method, {Variant(QString::fromLatin1(line)), Variant(int16_t(0))});
    const Variant layer2 =
        engine->spicerDoc()->invoke(u"layerID", MemberKind::PropertyGet, {Variant(int32_t(1)), Variant(int32_t(2))});
    // The balloons' number texts are their third objects: 3 and 6.
    auto number = [&](int32_t id) {
        return engine->spicerMarkup()
            ->invoke(u"ObjectText", MemberKind::PropertyGet, {Variant(int16_t(0)), Variant(int16_t(128)), layer2, Variant(id)})
            .toString();
    };
    ASSERT_EQ(number(6), u"13");
    auto* tree = window->treeView();
    // Escape leaves the node as it was; Return takes the text.
    const struct {
        Qt::Key key;
        const char16_t* typed;
        const char16_t* expected;
    } edits[] = {{Qt::Key_Escape, u"99", u"13"}, {Qt::Key_Return, u"13a", u"13a"}};
    for (const auto& edit : edits) {
        SCOPED_TRACE(QString::fromUtf16(edit.typed).toStdString());
        // The slot's node is the one selected last.
        engine->mnu_edit_Click();
        QApplication::processEvents();
        QLineEdit* ed = tree->Subclass() ? tree->labelEditor() : nullptr;
        for (QLineEdit* e : tree->treeView()->findChildren<QLineEdit*>())
            if (!ed && e->isVisible())
                ed = e;
        ASSERT_NE(ed, nullptr);
        ed->setFocus();
        ed->setText(QString::fromUtf16(edit.typed));
        QTest::keyClick(ed, edit.key);
        QApplication::processEvents();
        EXPECT_EQ(tree->SelectedItem()->Text(), QString::fromUtf16(edit.expected));
        EXPECT_EQ(number(6), u"13");
        // The key ends the edit, not the window.
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_EQ(number(3), u"12");
}

TEST_F(CadWindowOnScreen, TheSplitterIsStoredWhereItWasLetGo)
{
    openForStamping(QSize(1000, 700));
    if (HasFatalFailure())
        return;
    const platform::UserSettings settings;
    EXPECT_TRUE(settings.get(QStringLiteral("ZARP"), QStringLiteral("Settings"), QStringLiteral("CADImport")).isEmpty());

    QSplitterHandle* handle = window->splitter()->handle(1);
    const int before = window->treeView()->width();
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(120, 0)), handle->mapToGlobal(QPointF(grip + QPoint(120, 0))), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(120, 0));
    QApplication::processEvents();
    EXPECT_GT(window->treeView()->width(), before + 100);
    // In twips from the window's left edge: the tree's new right edge.
    const QString stored = settings.get(QStringLiteral("ZARP"), QStringLiteral("Settings"), QStringLiteral("CADImport"));
    ASSERT_FALSE(stored.isEmpty());
    const double expected = platform::Twips::fromPixelsX(window->splitter()->mapTo(window.get(), QPoint(window->splitter()->sizes().value(0), 0)).x(), *window);
    EXPECT_NEAR(stored.toDouble(), expected, 1.0 + platform::Twips::fromPixelsX(1, *window));
}

}  // namespace
}  // namespace zarp::cadimport
