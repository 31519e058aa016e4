// Picking characteristics on screen: the drawing window with the real viewer
// library on a DXF drawing whose extents start at (100, 50), driven by mouse
// events on the view's surface, with the pick list and the free balloon in
// their own windows.
#include "reportlib/formats/cad/window/ui/tests/CadWindowOnScreen.h"

#include "platform/com/ClassFactory.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/formats/cad/dxf/clsDXF.h"
#include "reportlib/formats/cad/window/frmCADFreiStempeln.h"
#include "reportlib/formats/cad/window/frmListView.h"
#include "reportlib/formats/cad/window/ui/PickDialogs.h"
#include "reportlib/foundation/ui/CtrlTreeView.h"

#include <QApplication>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace zarp::cadimport::pickscreen {
namespace {

using com::MemberKind;
using vb::Variant;

const QString kDrawing = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/cad/window/tests/fixtures/offset_extents.dxf");
// Where the fixture's two characteristic texts sit (drawing millimetres).
const QPointF kBore(160, 120);
const QPointF kSlot(300, 200);

class PickOnScreen : public test::CadWindowOnScreen {
protected:
    void SetUp() override
    {
        CadWindowOnScreen::SetUp();
        frmListView::setPresenter({});
        frmCADFreiStempeln::setPresenter({});
        open(drawing(), QSize(1100, 800));
        if (HasFatalFailure())
            return;
        ASSERT_EQ(reader->Count(), records());
        view = qobject_cast<QGraphicsView*>(window->viewWidget());
        ASSERT_NE(view, nullptr);
    }
    /// The drawing the window opens and the number of records read from it.
    virtual QString drawing() const { return kDrawing; }
    virtual int records() const { return 2; }
    void windowCreated() override
    {
        // The window installed its dialogs; a test that expects one shows it
        // itself, any other would wait for a user.
        frmListView::setPresenter([](frmListView& l) {
            ADD_FAILURE() << "unexpected pick list";
            l.btnCancel_Click();
        });
        frmCADFreiStempeln::setPresenter([](frmCADFreiStempeln& d) {
            ADD_FAILURE() << "unexpected free balloon";
            d.btnCancel_Click();
        });
    }
    void TearDown() override
    {
        frmListView::setPresenter({});
        frmCADFreiStempeln::setPresenter({});
        CadWindowOnScreen::TearDown();
    }

    /// The view's pixel showing a drawing point: the page's scene is in
    /// millimetres from the extents' upper left corner.
    QPoint pixel(QPointF at) const
    {
        const double x1 = engine->m_dExtentX1, y2 = engine->m_dExtentY2;
        return view->mapFromScene(QPointF(at.x() - x1, y2 - at.y()));
    }
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent e(type, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &e);
    }
    void click(QPointF at)
    {
        const QPoint p = pixel(at);
        send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    }
    void drag(QPointF from, QPointF to)
    {
        const QPoint a = pixel(from), b = pixel(to);
        send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 10; ++i)
            send(QEvent::MouseMove, a + (b - a) * i / 10, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    }
    QStringList nodes() const
    {
        QStringList out;
        for (int i = 2; i <= engine->tree().Count(); ++i)
            if (frmCAD::isCharacteristicNode(engine->tree().Item(i)))
                out << engine->tree().Item(i)->Text() + u'@' + engine->tree().Item(i)->Tag().split(u'#').value(2);
        return out;
    }

    QGraphicsView* view = nullptr;
};

TEST_F(PickOnScreen, AClickOnATextPicksItAndTheTreeTakesTheFocus)
{
    EXPECT_TRUE(window->zeroRow()->isVisible());
    EXPECT_EQ(window->zeroXLabel()->text(), u"0");
    send(QEvent::MouseMove, pixel(kSlot), Qt::NoButton, Qt::NoButton);
    // The pick pointer over the drawing.
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::CrossCursor);
    click(kBore);
    EXPECT_EQ(nodes(), QStringList{QStringLiteral("1@0")});
    EXPECT_EQ(window->countLabel()->text(), u"1");
    EXPECT_TRUE(window->treeView()->treeView()->hasFocus());
    // The balloon's number is the markup's third object.
    const Variant layer2 = engine->spicerDoc()->invoke(u"layerID", MemberKind::PropertyGet, {Variant(int32_t(1)), Variant(int32_t(2))});
    EXPECT_EQ(engine->spicerMarkup()
                  ->invoke(u"ObjectText", MemberKind::PropertyGet, {Variant(int16_t(0)), Variant(int16_t(128)), layer2, Variant(int32_t(3))})
                  .toString(),
              u"1");
}

TEST_F(PickOnScreen, ARectangleDraggedWithReadSelectPicksTheTextsInside)
{
    // As the toolbar's read_select button does.
    engine->m_bBereichLesen = true;
    engine->command(QStringLiteral("read_select")).value = 1;
    drag(QPointF(150, 210), QPointF(310, 110));
    EXPECT_EQ(nodes(), (QStringList{QStringLiteral("1@0"), QStringLiteral("2@1")}));
    EXPECT_EQ(window->countLabel()->text(), u"2");
    EXPECT_EQ(engine->command(QStringLiteral("read_select")).value, 0);
    EXPECT_FALSE(engine->m_bBereichLesen);
    EXPECT_FALSE(engine->m_bBereichGezogen);
    // The whole drawing is in view again.
    EXPECT_EQ(engine->spicerView()->invoke(u"ZoomLevel", MemberKind::PropertyGet, {Variant(int16_t(0))}).toLong(), 3);
}

TEST_F(PickOnScreen, AClickBesideTheTextsPlacesAFreeBalloonTypedInItsDialog)
{
    bool shown = false;
    frmCADFreiStempeln::setPresenter([&](frmCADFreiStempeln& model) {
        FreeBalloonDialog dialog(model, window.get());
        dialog.show();
        shown = QTest::qWaitForWindowExposed(&dialog);
        // Caption and labels are the same in every language.
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Selbstdefinierter Stempel"));
        QStringList labels;
        for (const QLabel* l : dialog.findChildren<QLabel*>())
            labels << l->text();
        EXPECT_EQ(labels, QString::fromUtf8("StempelNr.::|Nennmaß:|OT:|UT:|Einheit:|Bezeichnung:").split(u'|'));
        EXPECT_EQ(dialog.box("txtStempelNr")->text(), u"1");
        // A comma becomes a point, a letter is dropped in the value boxes...
        QTest::keyClicks(dialog.box("txtSollwert"), QStringLiteral("1,5x"));
        QTest::keyClicks(dialog.box("txtOT"), QStringLiteral("0,1"));
        QTest::keyClicks(dialog.box("txtUT"), QStringLiteral("-0,1"));
        // ... and taken where any text goes.
        QTest::keyClicks(dialog.box("txtStempelNr"), QStringLiteral("a"));
        QTest::keyClicks(dialog.box("txtEinheit"), QStringLiteral("mm"));
        QTest::keyClicks(dialog.box("txtMerkBez"), QStringLiteral("Bore^x"));
        EXPECT_EQ(dialog.box("txtSollwert")->text(), u"1.5");
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    const QPointF empty(250, 80);
    click(empty);
    ASSERT_TRUE(shown);
    EXPECT_EQ(nodes(), QStringList{QStringLiteral("1a@2")});
    ASSERT_EQ(reader->Count(), 3);
    const Variant i(int16_t(2));
    EXPECT_EQ(reader->sollwert(i), u"1.5");
    EXPECT_EQ(reader->ot(i), u"0.1");
    EXPECT_EQ(reader->ut(i), u"-0.1");
    EXPECT_EQ(reader->merkbez(i), u"Borex");
    EXPECT_EQ(reader->Zeichnung(i), u"offset_extents.dxf");
    // Where the click was, within a pixel of the view.
    const double mmPerPixel = 1 / view->transform().m11();
    EXPECT_NEAR(reader->XKoordinate(i).toDouble(), empty.x(), 2 * mmPerPixel);
    EXPECT_NEAR(reader->YKoordinate(i).toDouble(), empty.y(), 2 * mmPerPixel);
}

TEST_F(PickOnScreen, ANewOriginComesFromTheClickedTextAndTheCharacteristicChosenForIt)
{
    {
        testing::TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Click a characteristic"));
        engine->mnu_nullpunkt_Click();
    }
    // A third characteristic that sorts first by its name and last by its
    // Y text, so that sorting moves the bore's row.
    reader->AddCADMerkmal(QStringLiteral("9^Pin^0^^^mm^offset_extents.dxf^390^60^"));
    bool shown = false;
    frmListView::setPresenter([&](frmListView& model) {
        ListViewDialog dialog(model, window.get());
        dialog.show();
        shown = QTest::qWaitForWindowExposed(&dialog);
        QTreeWidget* list = dialog.list();
        EXPECT_EQ(dialog.windowTitle(), u"CAD Merkmale");
        EXPECT_EQ(list->headerItem()->text(1), u"Characteristic");
        ASSERT_EQ(list->topLevelItemCount(), 3);
        // Tick the bore ("12"), then sort by the Y column: the choice stays with the bore.
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            if (list->topLevelItem(r)->text(1).trimmed() == u"12")
                list->topLevelItem(r)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(model.m_iSelected, 2);
        QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
                          QPoint(list->header()->sectionViewportPosition(3) + 5, list->header()->height() / 2));
        EXPECT_EQ(model.ListView1.sortKey, 3);
        ASSERT_EQ(model.m_iSelected, 1);
        EXPECT_EQ(list->topLevelItem(model.m_iSelected - 1)->text(1).trimmed(), u"12");
        EXPECT_EQ(list->topLevelItem(model.m_iSelected - 1)->checkState(0), Qt::Checked);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    });
    // The slot's text is clicked and the bore chosen for it: the zero point
    // is the distance between the two.
    click(kSlot);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(nodes().isEmpty());
    EXPECT_FALSE(engine->m_bNullpunktWahl);
    const double mmPerPixel = 1 / view->transform().m11();
    EXPECT_NEAR(engine->m_dBotLeftXKoordinate, kSlot.x() - kBore.x(), 2 * mmPerPixel);
    EXPECT_NEAR(engine->m_dBotLeftYKoordinate, kSlot.y() - kBore.y(), 2 * mmPerPixel);
    EXPECT_EQ(window->zeroXLabel()->text(), engine->lblX);
    EXPECT_NEAR(window->zeroXLabel()->text().toDouble(), engine->m_dBotLeftXKoordinate, 1e-4);
    EXPECT_NEAR(window->zeroYLabel()->text().toDouble(), engine->m_dBotLeftYKoordinate, 1e-4);

    // A click on the slot now takes the bore, which the zero point puts there.
    click(kSlot);
    EXPECT_EQ(nodes(), QStringList{QStringLiteral("1@0")});
}

TEST_F(PickOnScreen, ThePickListsCloseBoxLeavesTheResultAndEscapeCancels)
{
    frmListView model;
    model.ListView1.columns = {{QString(), 350, Qt::AlignLeft}, {QStringLiteral("A"), 1850, Qt::AlignHCenter}};
    model.AddValues(QStringLiteral("x"));
    model.AddValues(QStringLiteral("y"));
    {
        ListViewDialog dialog(model);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // A ticked box cannot be unticked.
        dialog.list()->topLevelItem(1)->setCheckState(0, Qt::Checked);
        dialog.list()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(dialog.list()->topLevelItem(1)->checkState(0), Qt::Checked);
        EXPECT_EQ(model.m_iSelected, 2);
        dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(model.m_iResult, 0);
    }
    {
        ListViewDialog dialog(model);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(model.m_iResult, -1);
    }
}

// The drawing written by ezdxf, whose blocks are placed by a base point, a
// turned INSERT and an INSERT inside a block: a click on a text where the
// drawing shows it (as ezdxf places it) takes that text's characteristic.
class PickPlacedBlocksOnScreen : public PickOnScreen {
protected:
    QString drawing() const override { return QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/cad/dxf/tests/fixtures/r2010.dxf"); }
    int records() const override { return 11; }
};

TEST_F(PickPlacedBlocksOnScreen, AClickOnATextOfAPlacedBlockPicksIt)
{
    struct Case {
        const char* block;
        QPointF drawn;  ///< from fixtures/expected.json
        int record;
    };
    const Case cases[] = {{"BASED", QPointF(10, 5), 5}, {"TURNED", QPointF(200, 210), 6}, {"INNER", QPointF(1101, 1001), 7}};
    QStringList expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        // Close enough that a pixel is far below the pick tolerance.
        engine->ZoomAufPunkt(c.drawn.x(), c.drawn.y());
        QApplication::processEvents();
        click(c.drawn);
        expected << QStringLiteral("%1@%2").arg(expected.size() + 1).arg(c.record);
        EXPECT_EQ(nodes(), expected);
    }
}

}  // namespace
}  // namespace zarp::cadimport::pickscreen
