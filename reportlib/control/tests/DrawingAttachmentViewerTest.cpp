// Drawing attachments through the drawing viewer (the component library
// hxcadview, registered as installed): "Normal view" shows DXF, IGES and
// stamped drawings in the viewer's view in place of the form view, "&Print"
// prints through the viewer's print dialog, the grid's current row
// highlights and centres its balloon, and "Full Screen View" opens the
// drawing window once it is installed.
#include "ControlTestEnv.h"

#include "platform/com/ClassFactory.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/ui/Prompter.h"
#include "reportlib/formats/cad/dxf/clsDXF.h"
#include "reportlib/formats/cad/window/ui/CadWindowWidget.h"
#include "reportlib/control/ui/AttachmentPreview.h"
#include "reportlib/control/ui/DrawingWindow.h"
#include "reportlib/foundation/ui/CtrlTreeView.h"
#include "reportlib/control/ui/ZarpMessSurface.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/clsMerkmalData.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/control/attachments/Attachments.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QGraphicsView>
#include <QSignalSpy>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using com::MemberKind;
using vb::Variant;

namespace {

constexpr double kMmPerInch = 25.4;

/// A DXF drawing of one line between two corners: its extents.
QByteArray lineDxf(QPointF from, QPointF to)
{
    return QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n%1\n20\n%2\n11\n%3\n21\n%4\n0\nENDSEC\n0\nEOF\n")
        .arg(from.x())
        .arg(from.y())
        .arg(to.x())
        .arg(to.y())
        .toLatin1();
}

Variant obj(const std::shared_ptr<com::ComObject>& o) { return Variant(Variant::ObjectRef(o)); }

class DrawingAttachments : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;
    std::unique_ptr<ZarpMessSurface> surface;

    void SetUp() override
    {
        ControlTest::SetUp();
        registerLibrary(QStringLiteral(HXCADVIEW_LIBRARY));
        c = makeControl();
        surface = std::make_unique<ZarpMessSurface>(c);
        surface->resize(1100, 800);
        testenv::desktopStart(*c);
        c->DoWork();
        ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
        c->DoPruef();
        c->OLE_Event();
        surface->show();
        surface->setMenuChoice(0);  // "Normal view"
    }
    void TearDown() override
    {
        Attachments::setDrawingWindowOpener(nullptr);
        surface.reset();
        c.reset();
        com::ClassFactory::instance().freeUnusedLibraries();
        ControlTest::TearDown();
    }

    /// Attaches files as the drawing control sends them.
    void attach(const QStringList& files) { c->attachments().HxCAD_OCX_ObjectEvent(QStringLiteral("SendCADFile"), {files.join(u'^') + u'^'}); }
    /// Chooses an attachment in the attachment menu; the view menu's
    /// entry chosen beforehand with setMenuChoice runs.
    void choose(const QString& file)
    {
        for (const auto& e : c->attachments().bar().entries())
            if (e.key.endsWith(file)) {
                c->attachments().toolbarAnhang_ButtonMenuClick(e.key, e.text);
                return;
            }
        ADD_FAILURE() << "not attached: " << file.toStdString();
    }

    /// A stamped drawing saved through the viewer controls from a one-line
    /// DXF between `from` and `to`: balloons of three objects (pointer,
    /// circle, number) on the marking layer, the circles centred on the
    /// given drawing points, object identifiers 1, 4, 7, ...
    QString stampedDrawing(const QString& name, QPointF from, QPointF to, const QList<QPointF>& balloons)
    {
        const QString dxf = path(name + QStringLiteral(".dxf"));
        writeBytes(dxf, lineDxf(from, to));
        auto& factory = com::ClassFactory::instance();
        auto doc = factory.create(QStringLiteral("SPICERDOCUMENT.DocCtrl.1"));
        auto view = factory.create(QStringLiteral("SPICERVIEW.SpicerViewCtrl.1"));
        auto markup = factory.create(QStringLiteral("SPICERMARKUP.MarkCtrl.1"));
        doc->invoke(u"OpenFile", MemberKind::Method, {Variant(dxf)});
        view->invoke(u"BindToDocumentControl", MemberKind::Method, {obj(doc)});
        const Variant page = doc->invoke(u"pageID", MemberKind::PropertyGet, {Variant(int32_t(1))});
        doc->invoke(u"NewLayer", MemberKind::Method, {page, Variant(int32_t(1))});
        doc->invoke(u"NewLayer", MemberKind::Method, {page, Variant(int32_t(1))});
        markup->invoke(u"BindToViewControl", MemberKind::Method, {obj(view)});
        const Variant layer = doc->invoke(u"layerID", MemberKind::PropertyGet, {page, Variant(int32_t(2))});
        int32_t n = 1;
        for (const QPointF& at : balloons) {
            const QPointF in = pageInches(*doc, at);
            const double bx = in.x(), by = in.y();
            markup->invoke(u"PlacePolygon", MemberKind::Method,
                           {layer, Variant(int32_t(20)), Variant(n), Variant(int32_t(0)), Variant(bx + 0.15), Variant(by), Variant(int16_t(2)),
                            Variant(0.1), Variant(int16_t(5)), Variant(int32_t(255)), Variant(int32_t(0)), Variant(int16_t(1)),
                            Variant(int16_t(1)), Variant(int16_t(4)), Variant(int16_t(1)), Variant(int16_t(1))});
            markup->invoke(u"AddPoint", MemberKind::Method, {Variant(bx + 0.3), Variant(by + 0.2)});
            markup->invoke(u"PlaceCircle", MemberKind::Method,
                           {layer, Variant(int32_t(20)), Variant(n + 1), Variant(int32_t(0)), Variant(bx), Variant(by), Variant(bx - 0.15),
                            Variant(0.1), Variant(int16_t(5)), Variant(int32_t(255)), Variant(int32_t(0)), Variant(int16_t(1)),
                            Variant(int16_t(2))});
            markup->invoke(u"PlaceText", MemberKind::Method,
                           {layer, Variant(int32_t(20)), Variant(n + 2), Variant(int32_t(0)), Variant(bx), Variant(by - 0.05),
                            Variant(QString::number(n)), Variant(int32_t(255)), Variant(int16_t(1)), Variant(QStringLiteral("Arial")),
                            Variant(0.2), Variant(3.5), Variant(int16_t(5)), Variant(int16_t(0)), Variant(int16_t(5)), Variant(int16_t(1)),
                            Variant(true), Variant(int16_t(0))});
            n += 3;
        }
        const QString smf = path(name + QStringLiteral("_stempel_1.smf"));
        doc->invoke(u"Save", MemberKind::Method,
                    {Variant(int32_t(0)), Variant(false), Variant(int32_t(622)), Variant(smf), Variant(QStringLiteral("Gestempelt"))});
        return smf;
    }

    /// Where the viewer puts a drawing point on its page, in page inches
    /// (X from the left, Y down): the viewer measures from the page origin
    /// (X1 + x, Y2 - y) with its extents X1, Y2.
    static QPointF pageInches(com::ComObject& doc, QPointF at)
    {
        const Variant page(int32_t(1));
        const double x1 = doc.invoke(u"ObjectExtentX1", MemberKind::PropertyGet, {page, Variant(int32_t(5))}).toDouble();
        const double y2 = doc.invoke(u"ObjectExtentY2", MemberKind::PropertyGet, {page, Variant(int32_t(5))}).toDouble();
        return QPointF((at.x() - x1) / kMmPerInch, (y2 - at.y()) / kMmPerInch);
    }

    Variant markupProperty(QStringView name, int32_t object) const
    {
        com::ComObject& doc = *c->attachments().drawingViewer().document();
        const Variant layer = doc.invoke(u"layerID", MemberKind::PropertyGet, {Variant(int32_t(1)), Variant(int32_t(2))});
        return c->attachments().drawingViewer().markup()->invoke(name, MemberKind::PropertyGet,
                                                    {Variant(int16_t(0)), Variant(int16_t(128)), layer, Variant(object)});
    }
    double visibleArea(QStringView edge) const
    {
        return c->attachments().drawingViewer().view()->invoke(edge, MemberKind::PropertyGet, {Variant(int16_t(0))}).toDouble();
    }
};

TEST_F(DrawingAttachments, NormalViewShowsDrawingsInTheViewerAndOtherKindsAsBefore)
{
    const QString dxf = path(QStringLiteral("plan.dxf"));
    writeBytes(dxf, lineDxf(QPointF(0, 0), QPointF(200, 100)));
    const QString igs = path(QStringLiteral("welle.igs"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZARP_SOURCE_DIR "/platform/cad/formats/tests/fixtures/drawing.igs"), igs));
    const QString smf = stampedDrawing(QStringLiteral("welle"), QPointF(0, 0), QPointF(200, 100), {QPointF(50, 50)});
    const QString jpg = path(QStringLiteral("foto.jpg"));
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(jpg, "JPG"));
    attach({dxf, igs, smf, jpg});

    for (const QString& drawing : {dxf, igs, smf}) {
        SCOPED_TRACE(drawing.toStdString());
        choose(drawing);
        ASSERT_TRUE(c->attachments().vorschau());
        ASSERT_TRUE(c->attachments().drawingViewer().isOpen());
        EXPECT_EQ(c->attachments().drawingViewer().file(), drawing);
        QWidget* view = surface->frameZeichnung()->findChild<QWidget*>(QStringLiteral("SpicerView1"));
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isVisible());
        EXPECT_GT(view->width(), 100);
        EXPECT_FALSE(surface->preview()->isVisible());
        // The document is open: its page has extents.
        com::ComObject& doc = *c->attachments().drawingViewer().document();
        const double x2 = doc.invoke(u"ObjectExtentX2", MemberKind::PropertyGet, {Variant(int32_t(1)), Variant(int32_t(5))}).toDouble();
        EXPECT_GT(x2, 0);
    }
    // The stamped drawing comes with its balloon.
    EXPECT_EQ(markupProperty(u"LineColor", 2).toLong(), 255);

    // A picture is previewed by the control itself; the viewer's controls are gone.
    choose(jpg);
    EXPECT_FALSE(c->attachments().drawingViewer().isOpen());
    EXPECT_EQ(surface->frameZeichnung()->findChild<QWidget*>(QStringLiteral("SpicerView1")), nullptr);
    EXPECT_TRUE(surface->preview()->isVisible());
    EXPECT_EQ(surface->preview()->kind(), AttachmentPreview::Kind::Picture);

    // A drawing the viewer cannot read falls back to the own preview, which says why.
    const QString broken = path(QStringLiteral("kaputt.dxf"));
    writeBytes(broken, "not a drawing");
    attach({broken});
    choose(broken);
    EXPECT_FALSE(c->attachments().drawingViewer().isOpen());
    EXPECT_EQ(surface->preview()->kind(), AttachmentPreview::Kind::NoPreview);

    choose(dxf);
    ASSERT_TRUE(c->attachments().drawingViewer().isOpen());
    c->attachments().btnVorschauClose_Click();
    EXPECT_FALSE(c->attachments().drawingViewer().isOpen());
    EXPECT_FALSE(surface->frameZeichnung()->isVisible());
}

TEST_F(DrawingAttachments, ANewReportFromTheMaskClosesThePreviewOfTheOldOne)
{
    const QString dxf = path(QStringLiteral("plan.dxf"));
    writeBytes(dxf, lineDxf(QPointF(0, 0), QPointF(200, 100)));
    attach({dxf});
    choose(dxf);
    ASSERT_TRUE(c->attachments().drawingViewer().isOpen());
    ASSERT_TRUE(surface->frameZeichnung()->isVisible());

    com::Args newReport{Variant(int16_t(3))};
    c->maskEvent(QStringLiteral("VarCommand"), newReport);
    EXPECT_FALSE(c->attachments().vorschau());
    EXPECT_FALSE(c->attachments().drawingViewer().isOpen());
    EXPECT_FALSE(surface->frameZeichnung()->isVisible());
    EXPECT_TRUE(c->attachments().vorschauPfad().isEmpty());
}

TEST_F(DrawingAttachments, PrintGoesThroughTheViewersPrintDialogWithAndWithoutThePreview)
{
    const QString dxf = path(QStringLiteral("plan.dxf"));
    writeBytes(dxf, lineDxf(QPointF(0, 0), QPointF(200, 100)));
    attach({dxf});
    zarp::testing::TestPrompter prompter;
    platform::PrompterScope scope(prompter);

    choose(dxf);
    ASSERT_TRUE(c->attachments().drawingViewer().isOpen());
    const QString shown = path(QStringLiteral("shown.pdf"));
    prompter.answerPrinter(QStringLiteral("pdf-File")).answerSave(shown);
    c->attachments().mnuSicht_Click(2);  // "&Print"
    EXPECT_TRUE(QFile::exists(shown));
    EXPECT_TRUE(c->attachments().drawingViewer().isOpen());

    c->attachments().btnVorschauClose_Click();
    const QString alone = path(QStringLiteral("alone.pdf"));
    prompter.answerPrinter(QStringLiteral("pdf-File")).answerSave(alone);
    c->attachments().mnuSicht_Click(2);
    EXPECT_TRUE(QFile::exists(alone));
    EXPECT_FALSE(c->attachments().drawingViewer().isOpen());

    // A file the viewer cannot read prints nothing and raises nothing.
    const QString missing = path(QStringLiteral("weg.dxf"));
    attach({missing});
    surface->setMenuChoice(2);
    EXPECT_NO_THROW(choose(missing));
    EXPECT_FALSE(c->attachments().drawingViewer().isOpen());
}

TEST_F(DrawingAttachments, TheCurrentRowHighlightsItsBalloonAndCentresTheViewOnIt)
{
    struct Case {
        const char* name;
        QPointF from, to;  // the drawing's extents
    };
    // Extents away from the origin on either side: the view's page starts
    // at the extents' lower left corner, which the zoom has to take off.
    const Case cases[] = {
        {"extents from (100, 50)", QPointF(100, 50), QPointF(400, 150)},
        {"extents from (-100, -50)", QPointF(-100, -50), QPointF(200, 50)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QPointF first(k.from.x() + 60, k.from.y() + 40);
        const QPointF second(k.to.x() - 80, k.to.y() - 20);
        const QString smf = stampedDrawing(QString::fromLatin1(k.name).remove(u' ').remove(u',').remove(u'(').remove(u')'), k.from, k.to,
                                           {first, second});
        attach({smf});
        choose(smf);
        ASSERT_TRUE(c->attachments().drawingViewer().isOpen());
        // The report's records: row n's characteristic, its drawing position
        // (texts with "." as decimal sign) and its balloon's first object.
        auto record = [](QPointF at, int32_t id) {
            auto r = std::make_shared<model::clsMerkmalData>();
            r->XCadKoordinate = QString::number(at.x(), 'f', 1);
            r->YCadKoordinate = QString::number(at.y(), 'f', 1);
            r->ViewObjectID = id;
            return r;
        };
        model::modelState().CADStempelListe = {record(first, 1), record(second, 4), nullptr};

        auto* view = qobject_cast<QGraphicsView*>(surface->frameZeichnung()->findChild<QWidget*>(QStringLiteral("SpicerView1")));
        ASSERT_NE(view, nullptr);
        auto centredOn = [&](QPointF at) {
            const QPointF inches = pageInches(*c->attachments().drawingViewer().document(), at);
            const QPoint shown = view->mapFromScene(inches * kMmPerInch);
            const QPoint middle = view->viewport()->rect().center();
            EXPECT_LE((shown - middle).manhattanLength(), 4) << "shown at " << shown.x() << "," << shown.y() << " middle " << middle.x()
                                                              << "," << middle.y();
        };
        // The zoom works for the part report whose name is the title of the
        // form sheet shown (the sample's sheets are titled "Teilbericht ...").
        c->bericht()->setActivePage(3);
        const auto* sheet = dynamic_cast<const printform::PrintForm*>(c->bericht()->frdFormular().get());
        ASSERT_NE(sheet, nullptr);
        c->bericht()->zrpZarp()->teilBericht(2)->setName(sheet->Titel());
        com::Args row{Variant(int16_t(1))};
        c->maskEvent(QStringLiteral("ZoomAktRow"), row);
        EXPECT_EQ(c->teilBerichtInWork(), 2);
        EXPECT_EQ(markupProperty(u"FillColor", 1).toLong(), 255);
        EXPECT_EQ(markupProperty(u"LineStyle", 1).toLong(), 1);
        EXPECT_NEAR(visibleArea(u"VisiblePageAreaX2") - visibleArea(u"VisiblePageAreaX1"), 10000, 1e-6);
        centredOn(first);
        if (qEnvironmentVariableIsSet("ZARP_SURFACE_SHOT"))
            surface->grab().save(QString::fromLocal8Bit(qgetenv("ZARP_SURFACE_SHOT")) + QString::fromLatin1(k.name).remove(u' ') +
                                 QStringLiteral(".png"));

        // The next row returns the first balloon to its plain colours.
        row = {Variant(int16_t(2))};
        c->maskEvent(QStringLiteral("ZoomAktRow"), row);
        EXPECT_EQ(markupProperty(u"FillColor", 4).toLong(), 255);
        EXPECT_EQ(markupProperty(u"FillColor", 1).toLong(), 0);
        EXPECT_EQ(markupProperty(u"LineColor", 1).toLong(), 255);
        centredOn(second);

        // The same row again changes nothing on the drawing.
        c->attachments().drawingViewer().view()->invoke(u"ZoomLevel", MemberKind::PropertyLet, {Variant(int16_t(0)), Variant(int16_t(3))});
        const double wholeX1 = visibleArea(u"VisiblePageAreaX1");
        c->maskEvent(QStringLiteral("ZoomAktRow"), row);
        EXPECT_EQ(visibleArea(u"VisiblePageAreaX1"), wholeX1);

        // A sheet no part report is named after leaves none to work on.
        c->bericht()->zrpZarp()->teilBericht(2)->setName(QStringLiteral("no such sheet"));
        c->maskEvent(QStringLiteral("ZoomAktRow"), row);
        EXPECT_EQ(c->teilBerichtInWork(), -1);
        c->attachments().btnVorschauClose_Click();
    }
}

TEST_F(DrawingAttachments, FullScreenViewOpensTheInstalledDrawingWindowOneAtATime)
{
    const QString dxf = path(QStringLiteral("plan.dxf"));
    writeBytes(dxf, lineDxf(QPointF(0, 0), QPointF(200, 100)));
    attach({dxf});
    surface->setMenuChoice(1);  // "Full Screen View"

    // Without the drawing window the surface shows its own full view.
    QSignalSpy ownView(c.get(), &ZarpMess::fullViewRequested);
    choose(dxf);
    ASSERT_EQ(ownView.count(), 1);
    EXPECT_EQ(ownView.first().first().toString(), dxf);

    static QStringList opened;
    static std::function<void()> whileOpen;
    opened.clear();
    Attachments::setDrawingWindowOpener([](const QString& file, platform::Prompter&) {
        opened << file + (controlState().CADVollbildOffen ? QStringLiteral(" open") : QStringLiteral(" closed"));
        if (whileOpen)
            whileOpen();
    });
    // A second full view while the window is open is refused.
    whileOpen = [&] { choose(dxf); };
    choose(dxf);
    whileOpen = nullptr;
    EXPECT_EQ(opened, QStringList{dxf + QStringLiteral(" open")});
    EXPECT_FALSE(controlState().CADVollbildOffen);
    EXPECT_EQ(ownView.count(), 1);
    choose(dxf);
    EXPECT_EQ(opened.size(), 2);
}

/// With ZARP_SCENARIO_SHOTS set to a folder, a picture of `w` named `name`:
/// the whole X screen through xwd when there is a display, else the widget.
void shot(QWidget& w, const QString& name)
{
    const QString folder = qEnvironmentVariable("ZARP_SCENARIO_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    if (QWidget* top = w.window(); !QTest::qWaitForWindowExposed(top))
        return;
    QTest::qWait(300);
    const QString display = qEnvironmentVariable("DISPLAY");
    if (!display.isEmpty() && QProcess::execute(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-display"), display,
                                                                          QStringLiteral("-out"), folder + u'/' + name + QStringLiteral(".xwd")}) == 0)
        return;
    w.grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

/// What the modal drawing window showed while it was open, read by a timer
/// that then closes it as a user would.
struct ShownWindow {
    bool found = false;
    QString title;
    bool modal = false, treeShown = true, toolbarShown = true, okShown = true, pageShown = false, flagUp = false;
    /// Of the page's pixels (not the grey around it), the share that is
    /// light: the page is white, or black when inverted.
    double lightShare = -1;
};

/// Starts watching for the modal drawing window; the result is filled once
/// the window has shown and been closed.
const ShownWindow& closeTheDrawingWindowWhenItShows(const QString& shotName = QString())
{
    static ShownWindow shown;
    shown = {};
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, shotName] {
        auto* w = qobject_cast<cadimport::CadWindowWidget*>(QApplication::activeModalWidget());
        if (!w && ++*tries < 300)
            return;
        poll->stop();
        poll->deleteLater();
        if (!w)
            return;
        shown.found = true;
        shown.title = w->windowTitle();
        shown.modal = w->isModal();
        shown.treeShown = w->treeView()->isVisible();
        shown.toolbarShown = w->toolBar()->isVisible();
        shown.okShown = w->okButton()->isVisible();
        shown.pageShown = w->viewWidget() && w->viewWidget()->isVisible();
        shown.flagUp = controlState().CADVollbildOffen;
        if (shown.pageShown) {
            const QImage shot = w->viewWidget()->grab().toImage();
            int page = 0, light = 0;
            for (int y = 0; y < shot.height(); y += 2)
                for (int x = 0; x < shot.width(); x += 2)
                    if (const int l = shot.pixelColor(x, y).lightness(); l != 128) {
                        ++page;
                        light += l > 128;
                    }
            shown.lightShare = page ? double(light) / page : -1;
        }
        if (!shotName.isEmpty())
            shot(*w, shotName);
        w->close();
    });
    poll->start(10);
    return shown;
}

}  // namespace

// The library's own drawing window: "Full Screen View" of a drawing opens it
// modal and view-only, with the control's settings, and the flag is down
// once it is closed.
TEST_F(DrawingAttachments, FullScreenViewShowsTheDrawingViewOnlyInTheDrawingWindow)
{
    DrawingWindow::install();
    const QString dxf = path(QStringLiteral("plan.dxf"));
    writeBytes(dxf, lineDxf(QPointF(100, 50), QPointF(300, 150)));
    const QString smf = stampedDrawing(QStringLiteral("welle"), QPointF(100, 50), QPointF(300, 150), {QPointF(150, 80)});
    attach({dxf, smf});
    surface->setMenuChoice(1);  // "Full Screen View"
    QSignalSpy ownView(c.get(), &ZarpMess::fullViewRequested);
    for (const bool inverse : {false, true})
        for (const QString& file : {dxf, smf}) {
            SCOPED_TRACE(file.toStdString() + (inverse ? " inverted" : ""));
            controlState().CADViewInverse = inverse;
            const ShownWindow& w = closeTheDrawingWindowWhenItShows();
            choose(file);
            ASSERT_TRUE(w.found);
            EXPECT_EQ(w.title, u"Preview");
            EXPECT_TRUE(w.modal);
            EXPECT_TRUE(w.flagUp);
            EXPECT_TRUE(w.pageShown);
            EXPECT_FALSE(w.treeShown);
            EXPECT_FALSE(w.toolbarShown);
            EXPECT_FALSE(w.okShown);
            if (inverse)
                EXPECT_LT(w.lightShare, 0.1);
            else
                EXPECT_GT(w.lightShare, 0.9);
            EXPECT_FALSE(controlState().CADVollbildOffen);
        }
    EXPECT_EQ(ownView.count(), 0);
}

// The drawing window and the report control together, driven as the CAD
// imports will drive them: a DXF drawing whose extents start at (100, 50)
// is read and opened for stamping, two balloons are added by name, one is
// deleted, the stamping accepted and saved as smf and tif into the
// control's stamp folder; the smf attached to the report then shows its
// live balloon where it was, in "Normal view" and in "Full Screen View",
// and the grid's current row highlights it.
TEST_F(DrawingAttachments, AStampedDrawingAwayFromTheOriginShowsItsBalloonWhereItWasStamped)
{
    const QString drawing = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/cad/window/tests/fixtures/offset_extents.dxf");
    auto reader = std::make_shared<cadimport::clsDXF>(zarp::platform::Prompter::installed());
    ASSERT_TRUE(reader->DXF_Import(drawing));
    ASSERT_EQ(reader->Count(), 2);
    struct Text {
        double x, y;
    };
    // The reader counts its records from 0; its coordinates are the
    // drawing's own (the frame starts at (100, 50)).
    const Text bore{reader->XKoordinate(Variant(int16_t(0))).toDouble(), reader->YKoordinate(Variant(int16_t(0))).toDouble()};
    const Text slot{reader->XKoordinate(Variant(int16_t(1))).toDouble(), reader->YKoordinate(Variant(int16_t(1))).toDouble()};
    EXPECT_DOUBLE_EQ(bore.x, 160);
    EXPECT_DOUBLE_EQ(bore.y, 120);
    EXPECT_DOUBLE_EQ(slot.x, 300);
    EXPECT_DOUBLE_EQ(slot.y, 200);

    const QString stampFolder = path(QStringLiteral("stempel"));
    QDir().mkpath(stampFolder);
    controlState().CADStempelPfad = stampFolder;

    /// Whether a pixel of `colour` lies within `reach` pixels of the page point
    /// at drawing position `at` (mm) shown by `view` on a page with the given extents.
    struct Page {
        double x1, y2;
    };
    auto pageOf = [](com::ComObject& doc) {
        const Variant one(int32_t(1)), objects(int32_t(5));
        return Page{doc.invoke(u"ObjectExtentX1", MemberKind::PropertyGet, {one, objects}).toDouble(),
                    doc.invoke(u"ObjectExtentY2", MemberKind::PropertyGet, {one, objects}).toDouble()};
    };
    auto colourNear = [](QGraphicsView& view, const Page& page, QPointF at, QRgb colour, int reach) {
        const QImage shown = view.viewport()->grab().toImage();
        const QPoint p = view.mapFromScene(QPointF(at.x() - page.x1, page.y2 - at.y()));
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const QPoint q = p + QPoint(dx, dy);
                if (!shown.rect().contains(q))
                    continue;
                // Thin lines are smoothed into the white page: compare hues, not values.
                const QColor c = shown.pixelColor(q);
                const bool red = c.red() > c.green() + 40 && c.red() > c.blue() + 40;
                const bool blue = c.blue() > c.red() + 30 && c.blue() > c.green() + 30;
                if (colour == qRgb(255, 0, 0) ? red : blue)
                    return true;
            }
        return false;
    };
    // A balloon's circle (radius 0.15 inch) around its centre: most of eight
    // points on it are red.
    auto ringAround = [&](QGraphicsView& view, const Page& page, QPointF centre) {
        const double r = 0.15 * kMmPerInch;
        int hits = 0;
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            hits += colourNear(view, page, centre + QPointF(r * std::cos(a), r * std::sin(a)), qRgb(255, 0, 0), 2);
        }
        return hits;
    };

    QString smf, tif;
    {
        ControlCadWindowHost host;
        auto engine = std::make_shared<cadimport::frmCAD>(zarp::platform::Prompter::installed());
        engine->setHost(&host);
        cadimport::CadWindowWidget window(*engine);
        engine->invoke(u"m_sFilePath", MemberKind::PropertyLet, {Variant(drawing)});
        engine->invoke(u"clsCAD", MemberKind::PropertySet, {obj(reader)});
        engine->invoke(u"Work", MemberKind::Method);
        window.attachView();
        window.resize(1100, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* view = qobject_cast<QGraphicsView*>(window.viewWidget());
        ASSERT_NE(view, nullptr);
        const Page page = pageOf(*engine->spicerDoc());
        EXPECT_DOUBLE_EQ(page.x1, 100);

        const QString lines[] = {QStringLiteral("1^Bore^12^0.1^-0.1^mm^offset_extents.dxf^%1^%2^").arg(bore.x).arg(bore.y),
                                 QStringLiteral("2^Slot^8^0.1^-0.2^mm^offset_extents.dxf^%1^%2^").arg(slot.x).arg(slot.y)};
        for (const QString& line : lines)
            engine->invoke(u"AddStempelExtern", MemberKind::Method, {Variant(line), Variant(int16_t(0))});
        // Each balloon stands 5 mm left of and 10 mm above its text.
        for (const Text& t : {bore, slot}) {
            SCOPED_TRACE(t.x);
            EXPECT_GE(ringAround(*view, page, QPointF(t.x - 5, t.y + 10)), 6);
        }
        shot(window, QStringLiteral("stamping"));

        // The bore's balloon is picked in the tree and deleted.
        foundation::TreeNode* boreNode = nullptr;
        for (int i = 1; i <= engine->tree().Count() && !boreNode; ++i)
            if (cadimport::frmCAD::isCharacteristicNode(engine->tree().Item(i)) && engine->tree().Item(i)->Text() == u"1")
                boreNode = engine->tree().Item(i);
        ASSERT_NE(boreNode, nullptr);
        boreNode->setSelected(true);
        engine->treeMerkmale_NodeClick(boreNode);
        // The click centres the view on the bore's text, and the text's
        // marker (a small navy circle) is drawn around it.
        QApplication::processEvents();
        const QPoint middle = view->viewport()->rect().center();
        const QPoint text = view->mapFromScene(QPointF(bore.x - page.x1, page.y2 - bore.y));
        EXPECT_LE((text - middle).manhattanLength(), 4);
        EXPECT_TRUE(colourNear(*view, page, QPointF(bore.x, bore.y), qRgb(0, 0, 128), 9));
        EXPECT_FALSE(colourNear(*view, page, QPointF(bore.x + 15, bore.y - 15), qRgb(0, 0, 128), 9));
        engine->mnu_delete_Click();
        EXPECT_EQ(window.countLabel()->text(), u"1");
        QTest::mouseClick(window.okButton(), Qt::LeftButton);
        EXPECT_EQ(engine->m_iResult, 1);

        for (const char* type : {"smf", "tif"}) {
            SCOPED_TRACE(type);
            Variant name(QStringLiteral("C:\\Zeichnungen\\offset_extents_stempel"));
            Variant count(int16_t(1));
            com::Args args{name, count, Variant(QString::fromLatin1(type))};
            const QString written = engine->invoke(u"Save", MemberKind::Method, args).toString();
            EXPECT_EQ(written, stampFolder + QStringLiteral("/offset_extents_stempel_1.") + QLatin1String(type));
            EXPECT_GT(QFileInfo(written).size(), 0);
            (QLatin1String(type) == QLatin1String("smf") ? smf : tif) = written;
        }
    }
    ASSERT_TRUE(QFile::exists(smf));

    // "Normal view" of the stamped drawing: only the slot's balloon, where it was.
    attach({smf});
    choose(smf);
    ASSERT_TRUE(c->attachments().drawingViewer().isOpen());
    auto* view = qobject_cast<QGraphicsView*>(surface->frameZeichnung()->findChild<QWidget*>(QStringLiteral("SpicerView1")));
    ASSERT_NE(view, nullptr);
    const Page page = pageOf(*c->attachments().drawingViewer().document());
    EXPECT_DOUBLE_EQ(page.x1, 100);
    EXPECT_GE(ringAround(*view, page, QPointF(slot.x - 5, slot.y + 10)), 5);
    EXPECT_LE(ringAround(*view, page, QPointF(bore.x - 5, bore.y + 10)), 1);
    // The live balloon is the first one on the saved drawing.
    EXPECT_EQ(markupProperty(u"LineColor", 1).toLong(), 255);
    shot(*surface, QStringLiteral("normal-view"));

    // The grid's row of the slot highlights its balloon by its object id.
    auto record = std::make_shared<model::clsMerkmalData>();
    record->XCadKoordinate = QString::number(slot.x);
    record->YCadKoordinate = QString::number(slot.y);
    record->ViewObjectID = 1;
    model::modelState().CADStempelListe = {record, nullptr};
    c->bericht()->setActivePage(3);
    const auto* sheet = dynamic_cast<const printform::PrintForm*>(c->bericht()->frdFormular().get());
    ASSERT_NE(sheet, nullptr);
    c->bericht()->zrpZarp()->teilBericht(2)->setName(sheet->Titel());
    com::Args row{Variant(int16_t(1))};
    c->maskEvent(QStringLiteral("ZoomAktRow"), row);
    EXPECT_EQ(markupProperty(u"FillColor", 1).toLong(), 255);
    // Centred on the slot's text.
    const QPoint middle = view->viewport()->rect().center();
    const QPoint text = view->mapFromScene(QPointF(slot.x - page.x1, page.y2 - slot.y));
    EXPECT_LE((text - middle).manhattanLength(), 4);
    shot(*surface, QStringLiteral("normal-view-current-row"));
    c->attachments().btnVorschauClose_Click();

    // "Full Screen View": the drawing window, view-only.
    DrawingWindow::install();
    surface->setMenuChoice(1);
    const ShownWindow& full = closeTheDrawingWindowWhenItShows(QStringLiteral("full-screen-view"));
    choose(smf);
    ASSERT_TRUE(full.found);
    EXPECT_EQ(full.title, u"Preview");
    EXPECT_FALSE(full.treeShown);
    EXPECT_TRUE(full.pageShown);
}
