#include "ControlTestEnv.h"

#include "reportlib/control/ui/ZarpMessSurface.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/Zarp.h"

#include "platform/testsupport/TestPrompter.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QPainter>
#include <QSet>
#include <QPdfWriter>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

#include "reportlib/control/ui/AttachmentPreview.h"
#include "reportlib/printform/view/PictureBox.h"
#include "reportlib/control/exchange/ImportExchange.h"
#include "reportlib/control/attachments/Attachments.h"
#include "reportlib/control/AttachmentBar.h"
#include "reportlib/control/ControlLayout.h"
#include "reportlib/foundation/DisplayText.h"

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;

namespace {
class SurfaceWidget : public ControlTest {
protected:
    /// A control with the viewer registered, which the view menu needs.
    std::shared_ptr<ZarpMess> makeControlWithViewer()
    {
        registerLibrary(QStringLiteral(HXCADVIEW_LIBRARY));
        return makeControl();
    }
};
}  // namespace

TEST_F(SurfaceWidget, ShowsTheOpenReportAndFollowsTheEditLock)
{
    auto c = makeControl();
    ZarpMessSurface surface(c);
    surface.resize(1200, 700);
    // Captions show their numbers until the language is set.
    EXPECT_EQ(surface.fraData()->title(), QStringLiteral("1300"));
    EXPECT_FALSE(surface.lblAuto()->isVisibleTo(&surface));

    desktopStart(*c);
    EXPECT_EQ(surface.fraData()->title(), QStringLiteral("Part Report"));
    const QFont platformFont = surface.font();
    c->AddInst(QStringLiteral("^1^10^"));
    c->DoWork();
    ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
    // The set-up the first report type ran gave the control Arial 8, which
    // its labels take.
    ASSERT_TRUE(c->m_bInit);
    EXPECT_EQ(c->controlFont().name, QStringLiteral("Arial"));
    EXPECT_EQ(c->controlFont().size, 8);
    for (const QWidget* w : {static_cast<const QWidget*>(&surface), static_cast<const QWidget*>(surface.lblAuto())}) {
        EXPECT_EQ(w->font().family(), QStringLiteral("Arial")) << w->objectName().toStdString();
        EXPECT_EQ(w->font().pointSize(), 8) << w->objectName().toStdString();
    }
    EXPECT_NE(platformFont, surface.font());
    EXPECT_TRUE(surface.lblAuto()->isVisibleTo(&surface));
    EXPECT_EQ(surface.lblAuto()->text(), QStringLiteral("AUTO"));
    EXPECT_GT(surface.maskTable()->rowCount(), 10);
    // The count belongs to the form sheet shown; none has shown a page yet.
    EXPECT_EQ(surface.lblAnzmerk()->text(), QString());
    EXPECT_EQ(surface.txtAnlagen()->text(), QStringLiteral("2"));
    EXPECT_EQ(surface.comLanguage()->count(), 2);
    EXPECT_EQ(surface.comLanguage()->currentText(), QStringLiteral("Deutsch"));

    // In stand-alone mode the open report keeps the language box disabled.
    const bool languageBefore = surface.comLanguage()->isEnabled();
    c->SetEditLock(true);
    EXPECT_FALSE(surface.comLanguage()->isEnabled());
    EXPECT_FALSE(surface.txtAnlagen()->isEnabled());
    EXPECT_FALSE(surface.vmsDialog()->isEnabled());
    c->SetEditLock(false);
    EXPECT_EQ(surface.comLanguage()->isEnabled(), languageBefore);
    EXPECT_TRUE(surface.txtAnlagen()->isEnabled());
    EXPECT_TRUE(surface.vmsDialog()->isEnabled());

    if (qEnvironmentVariableIsSet("ZARP_SURFACE_SHOT")) {
        surface.show();
        surface.grab().save(QString::fromLocal8Bit(qgetenv("ZARP_SURFACE_SHOT")));
    }
    c->Clear();
    EXPECT_EQ(surface.maskTable()->rowCount(), 0);
}

TEST_F(SurfaceWidget, EscAndEnterPressedAndReleasedOnTheBareSurfaceShowTheirBox)
{
    auto c = makeControl();
    ZarpMessSurface surface(c);
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("ESC")).answerMessage(platform::Prompter::Ok, QStringLiteral("Enter"));
    const auto send = [&](QEvent::Type type, int key) {
        QKeyEvent e(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&surface, &e);
    };
    for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_F2)}) {
        send(QEvent::KeyPress, key);
        send(QEvent::KeyRelease, key);
    }
    // The release of a key pressed elsewhere (Return confirming a dialog,
    // whose press closed it) is not the surface's: no box.
    for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_Enter)})
        send(QEvent::KeyRelease, key);
    send(QEvent::KeyPress, Qt::Key_Escape);
    send(QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(prompter.seen().size(), 2);
}

namespace {

/// A one-page PDF with a filled rectangle, and a small PNG.
/// A drawing of some pages: the first with a blue block at its top left,
/// the last (of more than one) with a green one there.
void writeSamplePdf(const QString& file, int pages = 1)
{
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        if (i == 0 || i == pages - 1)
            p.fillRect(QRect(0, 0, writer.width() / 2, writer.height() / 3), i == 0 ? Qt::darkBlue : Qt::darkGreen);
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 40));
        p.drawText(QRect(0, writer.height() / 2, writer.width(), writer.height() / 4), Qt::AlignCenter,
                   QStringLiteral("Drawing 4711, sheet %1").arg(i + 1));
    }
}

void writeSamplePicture(const QString& file)
{
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(20, 20, 120, 80, Qt::red);
    p.end();
    img.save(file);
}

/// The control started as the desktop starts it, with the German sample
/// report opened.
void openSampleAsTheDesktop(ZarpMess& c)
{
    testenv::desktopStart(c);
    c.DoWork();
    ASSERT_TRUE(testenv::loadAsTheDesktop(c, QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr")));
}

/// The sample opened as the desktop opens it, then checked.
void openAndCheckSample(ZarpMess& c)
{
    ASSERT_NO_FATAL_FAILURE(openSampleAsTheDesktop(c));
    c.DoPruef();
}

/// The attachment entry of a file.
AttachmentBar::Entry entryEnding(const ZarpMess& c, const QString& suffix)
{
    for (const auto& e : c.attachments().bar().entries())
        if (e.key.endsWith(suffix))
            return e;
    return {};
}

}  // namespace

TEST_F(SurfaceWidget, PdfAndJpgAttachmentsArePreviewedInTheFormArea)
{
    auto c = makeControlWithViewer();
    ZarpMessSurface surface(c);
    surface.resize(1100, 800);
    ASSERT_NO_FATAL_FAILURE(openAndCheckSample(*c));
    const QString pdf = path(QStringLiteral("zeichnung.pdf"));
    const QString jpg = path(QStringLiteral("foto.jpg"));
    const QString dxf = path(QStringLiteral("plan.dxf"));
    writeSamplePdf(pdf);
    writeSamplePicture(jpg);
    writeBytes(dxf, "0\nSECTION\n");
    c->OLE_Event();
    c->attachments().HxCAD_OCX_ObjectEvent(QStringLiteral("SendCADFile"), {pdf + u'^' + jpg + u'^' + dxf + u'^'});
    EXPECT_TRUE(surface.lblAnhang()->isVisibleTo(&surface));

    surface.show();
    surface.setMenuChoice(0);  // "Normal view"
    const auto pdfEntry = entryEnding(*c, pdf);
    c->attachments().toolbarAnhang_ButtonMenuClick(pdfEntry.key, pdfEntry.text);
    ASSERT_TRUE(c->attachments().vorschau());
    EXPECT_TRUE(surface.frameZeichnung()->isVisible());
    EXPECT_FALSE(surface.fraForm()->isVisible());
    EXPECT_EQ(surface.preview()->kind(), AttachmentPreview::Kind::Pdf);
    ASSERT_EQ(surface.preview()->pageCount(), 1);
    const QImage page = surface.preview()->page(0);
    // The blue rectangle at the top left, white paper below it.
    EXPECT_EQ(page.pixelColor(page.width() / 8, page.height() / 8), QColor(Qt::darkBlue));
    EXPECT_EQ(page.pixelColor(page.width() - 5, page.height() - 5), QColor(Qt::white));
    if (qEnvironmentVariableIsSet("ZARP_SURFACE_SHOT"))
        surface.grab().save(QString::fromLocal8Bit(qgetenv("ZARP_SURFACE_SHOT")) + QStringLiteral(".pdf.png"));

    // A second attachment replaces the first preview.
    const auto jpgEntry = entryEnding(*c, jpg);
    c->attachments().toolbarAnhang_ButtonMenuClick(jpgEntry.key, jpgEntry.text);
    EXPECT_EQ(surface.preview()->kind(), AttachmentPreview::Kind::Picture);
    EXPECT_EQ(surface.preview()->file(), jpg);
    const QColor red = surface.preview()->page(0).pixelColor(30, 30);
    EXPECT_TRUE(red.red() > 200 && red.green() < 60 && red.blue() < 60) << red.name().toStdString();

    // A drawing shows the "no preview" state.
    const auto dxfEntry = entryEnding(*c, dxf);
    c->attachments().toolbarAnhang_ButtonMenuClick(dxfEntry.key, dxfEntry.text);
    EXPECT_EQ(surface.preview()->kind(), AttachmentPreview::Kind::NoPreview);
    EXPECT_TRUE(surface.preview()->noPreviewText().startsWith(QStringLiteral("No preview for this kind of file.")));

    // "X" brings the form view back.
    c->attachments().btnVorschauClose_Click();
    EXPECT_FALSE(surface.frameZeichnung()->isVisible());
    EXPECT_TRUE(surface.fraForm()->isVisible());
}

TEST_F(SurfaceWidget, ThePreviewShowsEveryPageOfALongPdf)
{
    auto c = makeControlWithViewer();
    ZarpMessSurface surface(c);
    surface.resize(1100, 800);
    ASSERT_NO_FATAL_FAILURE(openAndCheckSample(*c));
    const QString pdf = path(QStringLiteral("pruefplan.pdf"));
    constexpr int kPages = 45;
    writeSamplePdf(pdf, kPages);
    c->OLE_Event();
    c->attachments().HxCAD_OCX_ObjectEvent(QStringLiteral("SendCADFile"), {pdf + u'^'});
    surface.show();
    surface.setMenuChoice(0);  // "Normal view"
    const auto entry = entryEnding(*c, pdf);
    c->attachments().toolbarAnhang_ButtonMenuClick(entry.key, entry.text);
    AttachmentPreview& preview = *surface.preview();
    ASSERT_EQ(preview.kind(), AttachmentPreview::Kind::Pdf);
    ASSERT_EQ(preview.pageCount(), kPages);
    // One below the other on the sheet, the last one included.
    for (int i = 1; i < kPages; ++i)
        EXPECT_GT(preview.pageRect(i).top(), preview.pageRect(i - 1).bottom()) << i;
    EXPECT_LE(preview.pageRect(kPages - 1).bottom(), preview.sheet()->height());
    const QImage last = preview.page(kPages - 1);
    ASSERT_FALSE(last.isNull());
    EXPECT_EQ(last.pixelColor(last.width() / 8, last.height() / 8), QColor(Qt::darkGreen));
    // Scrolled to the end, the sheet shows the last page.
    const QRect place = preview.pageRect(kPages - 1);
    const QImage shown = preview.sheet()->grab(place).toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 8, shown.height() / 8), QColor(Qt::darkGreen));
    const QImage first = preview.page(0);
    EXPECT_EQ(first.pixelColor(first.width() / 8, first.height() / 8), QColor(Qt::darkBlue));
}

TEST_F(SurfaceWidget, FormViewShowsTheRealFormPageAndFollowsTheLayout)
{
    auto c = makeControl();
    ZarpMessSurface surface(c);
    surface.resize(1000, 800);
    ASSERT_NO_FATAL_FAILURE(openAndCheckSample(*c));
    surface.show();
    // Children sit where the layout puts them (15 twips per pixel).
    // The form view sits below strip and bar.
    const int formTop = c->layout().rect(QStringLiteral("fraForm")).top / 15;
    EXPECT_EQ(formTop, surface.fraData()->geometry().bottom() + 1);
    EXPECT_EQ(surface.fraForm()->geometry(), QRect(0, formTop, 1000 - surface.fraGraf()->width(), c->layout().formHeight() / 15));
    EXPECT_EQ(surface.imgSplitter()->y(), c->layout().rect(QStringLiteral("imgSplitter")).top / 15);
    // The page is drawn: the picture box holds more than its back colour.
    const QImage& img = surface.pictureBox()->image();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), surface.picFormular()->size());
    int inked = 0;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            inked += img.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(inked, 20);
    if (qEnvironmentVariableIsSet("ZARP_SURFACE_SHOT"))
        surface.grab().save(QString::fromLocal8Bit(qgetenv("ZARP_SURFACE_SHOT")) + QStringLiteral(".form.png"));

    // Dragging the splitter with the mouse moves the form view's bottom by
    // the mouse's way (the bar follows the mouse, not the press point).
    const int before = surface.fraForm()->height();
    QWidget* splitter = surface.imgSplitter();
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(10, 3));
    QTest::mouseMove(splitter, QPoint(10, 63));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(10, 63));
    EXPECT_NEAR(surface.fraForm()->height(), before + 63, 1);
    // The close button folds the form view away.
    QTest::mouseClick(surface.btnClose(), Qt::LeftButton);
    EXPECT_FALSE(surface.fraForm()->isVisible() && surface.fraForm()->height() > 0);
}

// The header block gives the strip the height of its lines at each width:
// more lines when narrow; bar, form view and mask follow below it, and a
// layout pass keeps that height.
TEST_F(SurfaceWidget, TheStripTakesTheHeightOfItsLinesAndThePartsBelowFollow)
{
    auto c = makeControl();
    ZarpMessSurface surface(c);
    surface.resize(1000, 800);
    ASSERT_NO_FATAL_FAILURE(openAndCheckSample(*c));
    surface.show();
    int wideHeight = 0;
    for (const int width : {1000, 400}) {
        SCOPED_TRACE(width);
        surface.resize(width, 800);
        QApplication::processEvents();
        QApplication::processEvents();
        const QWidget* strip = surface.PaSpec();
        const auto drawn = c->headerBlock()->picBox();
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->width(), strip->width());
        EXPECT_EQ(strip->height(), drawn->heightTwips() / 15);
        EXPECT_EQ(c->layout().rect(QStringLiteral("PaSpec")).height, drawn->heightTwips());
        EXPECT_EQ(surface.fraData()->y(), strip->geometry().bottom() + 1);
        EXPECT_EQ(surface.fraData()->height(), 615 / 15);
        EXPECT_EQ(surface.fraForm()->y(), surface.fraData()->geometry().bottom() + 1);
        c->surfaceLayout().UserControl_Resize();
        EXPECT_EQ(c->layout().rect(QStringLiteral("PaSpec")).height, drawn->heightTwips());
        if (wideHeight == 0)
            wideHeight = strip->height();
        else
            EXPECT_GT(strip->height(), wideHeight);
    }
}

// A load fills the header at the type, at the cover data and at its end:
// the strip is drawn once, with the report's values (the end only tells
// the strip that the drawing stands).
TEST_F(SurfaceWidget, AReportLoadDrawsTheHeaderOnceWithTheReportsValues)
{
    // The window is up before the first report is opened; that first
    // load gives the strip its width.
    auto c = makeControl();
    ZarpMessSurface surface(c);
    surface.resize(1000, 800);
    surface.show();
    testenv::desktopStart(*c);
    c->DoWork();
    const QString sample = QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr");
    ASSERT_TRUE(testenv::loadAsTheDesktop(*c, sample));
    QApplication::processEvents();
    const auto picture = c->headerBlock()->picBox();
    ASSERT_TRUE(picture);
    const QImage shown = picture->image();
    QSet<qint64> drawings;
    const auto repaint = picture->changed;
    picture->changed = [&] {
        drawings.insert(picture->image().cacheKey());
        if (repaint)
            repaint();
    };
    ASSERT_TRUE(c->LoadMessWerte(sample));
    EXPECT_EQ(drawings.size(), 1);
    EXPECT_EQ(picture->image(), shown);
    EXPECT_TRUE(c->headerBlock()->entries().join(u'|').contains(QStringLiteral("Lagergeh")));
}

TEST_F(SurfaceWidget, TheSplitterIgnoresEventsThatAreNoMouseEvents)
{
    auto c = makeControl();
    ZarpMessSurface surface(c);
    surface.resize(1000, 800);
    ASSERT_NO_FATAL_FAILURE(openSampleAsTheDesktop(*c));
    surface.show();
    QWidget* splitter = surface.imgSplitter();
    const int formHeight = c->layout().formHeight();
    // Mid-drag, so that a stray event would be taken for the mouse's way.
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(10, 3));
    ASSERT_TRUE(c->layout().splitterActive());
    const int barTop = c->layout().rect(QStringLiteral("picSplitter")).top;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QEvent hover(QEvent::HoverMove);
    for (QEvent* e : {static_cast<QEvent*>(&key), &enter, &leave, &hover}) {
        QCoreApplication::sendEvent(splitter, e);
        EXPECT_TRUE(c->layout().splitterActive()) << e->type();
        EXPECT_EQ(c->layout().rect(QStringLiteral("picSplitter")).top, barTop) << e->type();
    }
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(10, 3));
    EXPECT_FALSE(c->layout().splitterActive());
    EXPECT_EQ(c->layout().formHeight(), formHeight);
}

namespace {
/// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
}  // namespace

// The mask hands its rows over one by one and the control counts each on
// the progress bar: the bar takes a value at most every 50 ms, yet always
// ends on the latest one, also when the report is saved.
TEST_F(SurfaceWidget, TheProgressBarSkipsValuesFasterThanItsIntervalAndEndsOnTheLast)
{
    auto c = makeControl();
    ZarpMessSurface surface(c);
    surface.resize(1200, 700);
    desktopStart(*c);
    c->AddInst(QStringLiteral("^1^10^"));
    c->DoWork();
    ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
    c->DoPruef();
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    auto* bar = surface.findChild<QProgressBar*>(QStringLiteral("prgBar"));
    ASSERT_NE(bar, nullptr);
    PaintCounter counter;
    bar->installEventFilter(&counter);

    const QStringList rows = mask.grids.value(2);
    ASSERT_FALSE(rows.isEmpty());
    constexpr int kRowsSent = 300;
    QElapsedTimer clock;
    clock.start();
    com::Args head{vb::Variant(c->bericht()->zrpZarp()->DataString())};
    c->maskEvent(QStringLiteral("SendData"), head);
    for (int i = 0; i < kRowsSent; ++i) {
        com::Args row{vb::Variant(int16_t(2)), vb::Variant(int16_t(1)), vb::Variant(rows[0])};
        c->maskEvent(QStringLiteral("SendScrollStr"), row);
    }
    const qint64 elapsed = clock.elapsed();
    EXPECT_TRUE(bar->isVisible());
    // The first value, and one per interval that passed.
    EXPECT_LE(counter.paints, 2 + elapsed / 50) << elapsed << " ms";
    // The bar counts from 1, one step per row.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == 1 + kRowsSent; }, 2000)) << bar->value();
    com::Args end{vb::Variant(QStringLiteral("HXMENUE_ENDE"))};
    c->maskEvent(QStringLiteral("SendData"), end);
    EXPECT_FALSE(bar->isVisible());

    // A save hides the bar at its end, on the last value it reported.
    int last = -1;
    QObject::connect(c.get(), &ZarpMess::progressChanged, &counter, [&](bool visible, int value) {
        if (visible)
            last = value;
    });
    c->SendMessWerte(path(QStringLiteral("saved.bfr")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("saved.bfr"))));
    EXPECT_GT(last, 1);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->value(), last);
}

// The import progress bar beside the status bar's own: hidden until an
// import walks its rows, then showing their count and the row reached.
TEST_F(SurfaceWidget, TheImportProgressBarFollowsTheImportAndHidesAfterIt)
{
    auto c = makeControl();
    ZarpMessSurface surface(c);
    surface.resize(1200, 700);
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    auto* bar = surface.findChild<QProgressBar*>(QStringLiteral("ImportPrgbar"));
    ASSERT_NE(bar, nullptr);
    // The bar's own state: the status bar around it shows with a report.
    EXPECT_TRUE(bar->isHidden());
    const struct {
        const char* name;
        int max, value;
        bool visible;
        int shownValue;
    } steps[] = {
        {"start", 40, 0, true, 0},
        {"row 10", 40, 10, true, 10},
        {"beyond the end", 40, 55, true, 40},
        {"done", 40, 40, false, 40},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        c->imports().setProgress(s.max, s.value, s.visible);
        EXPECT_EQ(!bar->isHidden(), s.visible);
        EXPECT_EQ(bar->maximum(), s.max);
        EXPECT_EQ(bar->value(), s.shownValue);
    }
}

// The graph tabs show the captions of the language set and stand where a
// surface made just then puts them, through loads and language changes.
TEST_F(SurfaceWidget, TheGraphTabsFollowTheLanguageAndTheLayout)
{
    auto c = makeControl();
    ZarpMessSurface surface(c);
    surface.resize(1200, 700);
    surface.show();
    const auto tabsOf = [](const ZarpMessSurface& s) { return s.findChild<QTabBar*>(QStringLiteral("TabGraf")); };
    ASSERT_NE(tabsOf(surface), nullptr);
    const auto expectAsNew = [&](const char* step) {
        SCOPED_TRACE(step);
        const SurfaceTexts& t = c->surfaceLanguage().texts();
        QTabBar* tabs = tabsOf(surface);
        ASSERT_EQ(tabs->count(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(tabs->tabText(i), t.caption(QStringLiteral("TabGraf(%1)").arg(i + 1))) << i;
        ZarpMessSurface fresh(c);
        fresh.resize(surface.size());
        fresh.show();
        emit c->surfaceChanged();
        EXPECT_EQ(tabs->geometry(), tabsOf(fresh)->geometry());
        EXPECT_EQ(tabs->isVisibleTo(&surface), tabsOf(fresh)->isVisibleTo(&fresh));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(tabs->tabRect(i), tabsOf(fresh)->tabRect(i)) << i;
    };
    expectAsNew("no language yet");
    // The sample's type has a graph: with the form controls the tabs show.
    c->setBerichtstyp(QStringLiteral("vda25"));
    ASSERT_NO_FATAL_FAILURE(openAndCheckSample(*c));
    c->surfaceLayout().resizeTwips(surface.width() * 15, surface.height() * 15);
    emit c->surfaceChanged();
    EXPECT_TRUE(tabsOf(surface)->isVisibleTo(&surface));
    expectAsNew("report open");
    c->surfaceLanguage().SetLanguage(1031);
    emit c->surfaceChanged();
    expectAsNew("German");
    ASSERT_TRUE(testenv::loadAsTheDesktop(*c, QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr")));
    expectAsNew("loaded again");
    c->surfaceLanguage().SetLanguage(1033);
    emit c->surfaceChanged();
    expectAsNew("English again");
    // In a large font the tabs do not fit their bar. Scrolled by its arrow,
    // the bar is back at its first tab after the next refresh, as a new
    // surface shows it.
    QFont large = surface.font();
    large.setPointSizeF(large.pointSizeF() * 2);
    surface.setFont(large);
    emit c->surfaceChanged();
    QTabBar* tabs = tabsOf(surface);
    ASSERT_LT(tabs->width(), tabs->tabRect(2).right());
    const int firstBefore = tabs->tabRect(0).x();
    for (QToolButton* arrow : tabs->findChildren<QToolButton*>())
        if (arrow->arrowType() == Qt::RightArrow && arrow->isVisible())
            arrow->click();
    ASSERT_NE(tabs->tabRect(0).x(), firstBefore);
    emit c->surfaceChanged();
    ZarpMessSurface fresh(c);
    fresh.setFont(large);
    fresh.resize(surface.size());
    fresh.show();
    emit c->surfaceChanged();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tabs->tabRect(i), tabsOf(fresh)->tabRect(i)) << i;
}
