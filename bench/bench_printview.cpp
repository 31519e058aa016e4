// Painting page 1 of a 1,000-line dimensions report on the sample form
// (the sheet's paint on its picture box: picture, head fields, the page's
// rows through the cell renderer) against a bare QPainter that draws the
// same primitives on an image of the box's size and format: the texts,
// lines, boxes and pictures the sheet's paint hands its device, taken down
// once, each drawn again with a pen, brush or font set only when it
// changes. The floor's picture is checked to be the sheet's, pixel for
// pixel. Goal: a ratio of at most 1.5 and under 30 ms a page.
//
// Paging in the full-page view over a whole 20,000-line report (cover,
// results and dimensions sheets) against painting the page chosen alone.
// Goal: a ratio of at most 1.5: a page change costs its paint, not a new
// pagination. Each ratio: both sides warmed and timed in every iteration
// of the same run, the medians compared.
#include "bench/BenchMain.h"
#include "bench/DimensionsReport.h"
#include "platform/registry/Installation.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/IBerichtHost.h"
#include "reportlib/printform/view/frmVollBild.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ZarpPosi.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/view/PictureBox.h"
#include "reportlib/printform/output/DrawingSurface.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/ReportTypeSettings.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace zarp;

namespace {

/// Lends the sheet the picture box and scroll bars it draws on, and shows it.
void showOn(printform::PrintForm& sheet, printform::PictureBox& box, QObject& vertical, QObject& horizontal)
{
    model::FormViewControls c;
    c.m_picBox = &box;
    c.m_scrFormScroll = &vertical;
    c.m_scrFormHor = &horizontal;
    sheet.setControls(c);
    sheet.setActive(true);
}

/// What a paint put on a device, as a bare QPainter draws it again: each
/// primitive with the index of the pen, brush and font it was drawn in.
struct PaintRecord {
    struct State {
        QPen pen;
        QBrush brush;
        QFont font;
        bool operator==(const State& o) const { return pen == o.pen && brush == o.brush && font == o.font; }
    };
    struct Op {
        enum Kind { Text, Lines, Rects, Ellipse, Image } kind = Text;
        int state = 0;
        QPointF at;             // text: baseline start
        QString text;           // text
        QList<QLineF> lines;    // lines
        QList<QRectF> rects;    // rects; ellipse and image: its target
        QImage image;           // image
        QRectF source;          // image
    };
    std::vector<State> states;
    std::vector<Op> ops;
    int texts = 0;
    int unsupported = 0;  // primitives a replay would not draw
};

/// Records every primitive painted through it instead of drawing it; it
/// claims every feature so that QPainter hands the primitives on as painted.
class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(PaintRecord& record) : QPaintEngine(AllFeatures), m_record(record) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& s) override
    {
        if (s.state() & DirtyPen)
            m_current.pen = s.pen();
        if (s.state() & DirtyBrush)
            m_current.brush = s.brush();
        if (s.state() & DirtyFont)
            m_current.font = s.font();
        if ((s.state() & DirtyTransform) && !s.transform().isIdentity())
            ++m_record.unsupported;
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        State font = m_current;
        font.font = item.font();
        PaintRecord::Op op;
        op.kind = PaintRecord::Op::Text;
        op.at = p;
        op.text = item.text();
        push(std::move(op), font);
        ++m_record.texts;
    }
    void drawLines(const QLineF* lines, int count) override
    {
        PaintRecord::Op op;
        op.kind = PaintRecord::Op::Lines;
        op.lines = QList<QLineF>(lines, lines + count);
        push(std::move(op), m_current);
    }
    void drawRects(const QRectF* rects, int count) override
    {
        PaintRecord::Op op;
        op.kind = PaintRecord::Op::Rects;
        op.rects = QList<QRectF>(rects, rects + count);
        push(std::move(op), m_current);
    }
    void drawEllipse(const QRectF& r) override
    {
        PaintRecord::Op op;
        op.kind = PaintRecord::Op::Ellipse;
        op.rects = {r};
        push(std::move(op), m_current);
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override
    {
        PaintRecord::Op op;
        op.kind = PaintRecord::Op::Image;
        op.rects = {r};
        op.image = image;
        op.source = sr;
        push(std::move(op), m_current);
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++m_record.unsupported; }
    void drawPath(const QPainterPath&) override { ++m_record.unsupported; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++m_record.unsupported; }

private:
    using State = PaintRecord::State;
    void push(PaintRecord::Op op, const State& state)
    {
        auto& states = m_record.states;
        auto it = std::find(states.begin(), states.end(), state);
        op.state = int(it - states.begin());
        if (it == states.end())
            states.push_back(state);
        m_record.ops.push_back(std::move(op));
    }

    PaintRecord& m_record;
    State m_current;
};

/// A device of the size and resolution of `like` that records what is
/// painted on it.
class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(const QImage& like, PaintRecord& record) : m_like(like), m_engine(record) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_like.width();
        case PdmHeight: return m_like.height();
        case PdmWidthMM: return m_like.widthMM();
        case PdmHeightMM: return m_like.heightMM();
        case PdmNumColors: return m_like.colorCount();
        case PdmDepth: return m_like.depth();
        case PdmDpiX: return m_like.logicalDpiX();
        case PdmDpiY: return m_like.logicalDpiY();
        case PdmPhysicalDpiX: return m_like.physicalDpiX();
        case PdmPhysicalDpiY: return m_like.physicalDpiY();
        case PdmDevicePixelRatio: return int(m_like.devicePixelRatio());
        case PdmDevicePixelRatioScaled: return int(m_like.devicePixelRatio() * devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }

private:
    const QImage& m_like;
    mutable RecordingEngine m_engine;
};

/// Draws the record with a bare QPainter: a pen, brush or font is set only
/// when the next primitive needs another one.
void replay(const PaintRecord& record, QImage& image)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    int state = -1;
    for (const PaintRecord::Op& op : record.ops) {
        if (op.state != state) {
            const PaintRecord::State& s = record.states[size_t(op.state)];
            const PaintRecord::State* was = state < 0 ? nullptr : &record.states[size_t(state)];
            if (!was || !(was->pen == s.pen))
                p.setPen(s.pen);
            if (!was || !(was->brush == s.brush))
                p.setBrush(s.brush);
            if (!was || !(was->font == s.font))
                p.setFont(s.font);
            state = op.state;
        }
        switch (op.kind) {
        case PaintRecord::Op::Text:
            p.drawText(op.at, op.text);
            break;
        case PaintRecord::Op::Lines:
            p.drawLines(op.lines);
            break;
        case PaintRecord::Op::Rects:
            p.drawRects(op.rects);
            break;
        case PaintRecord::Op::Ellipse:
            p.drawEllipse(op.rects.front());
            break;
        case PaintRecord::Op::Image:
            p.drawImage(op.rects.front(), op.image, op.source);
            break;
        }
    }
}

struct Page {
    std::shared_ptr<model::Zarp> zarp = std::make_shared<model::Zarp>();
    printform::PrintForm sheet{zarp::platform::Prompter::installed()};
    printform::PictureBox box;
    QObject vertical, horizontal;
    PaintRecord record;  // what the floor draws
    QImage blank;        // the box before the sheet painted on it
    int rows = 0;        // the rows of page 1

    explicit Page(int lines)
    {
        bench::loadDimensionsSheet(zarp, sheet, lines, true, false);
        box.resize(800, 1130);
        blank = box.image().copy();
        horizontal.setProperty("value", 0);
        showOn(sheet, box, vertical, horizontal);
        sheet.set_m_bAlleFormenPrint(true);
        sheet.set_m_dblSizePrint(1.0);
        sheet.Display();  // loads the picture and paginates
        for (int n = 1; n <= lines; ++n)
            rows += zarp->teilBericht(2)->Posi(n) && zarp->teilBericht(2)->Posi(n)->Page() == 1 ? 1 : 0;
        // The floor's picture: what the sheet's paint draws, taken down as
        // it reaches the device, in the painter set up as the paint sets
        // up the one on its box.
        RecordingDevice device(box.image(), record);
        QPainter painter(&device);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        printform::DrawingSurface surface(painter, printform::PictureBox::kDpi, printform::PictureBox::kDpi);
        surface.Font = box.font;
        surface.ForeColor = box.foreColor;
        sheet.DisplayOn(surface);
    }

    /// Draws the recorded picture; the work is the rows of the page.
    bench::Work floor(QImage& image) const
    {
        replay(record, image);
        return {rows, 0};
    }

    /// How many pixels of a floor's picture differ from the box's.
    long long differingPixels(const QImage& image) const
    {
        long long n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) != box.image().pixel(x, y) ? 1 : 0;
        return n;
    }
};

/// The lines of the dimensions part report of zarp on page n of its sheet.
bench::Work rowsOn(const model::Zarp& zarp, int16_t n)
{
    bench::Work w;
    const model::TeilBericht& tb = *zarp.teilBericht(2);
    for (int16_t k = 1; k <= tb.anzmerk(); ++k)
        w.lines += tb.Posi(k) && tb.Posi(k)->Page() == n ? 1 : 0;
    return w;
}

}  // namespace

// Both warmed and timed in every iteration in this thread's CPU time, the
// medians compared; the work is the rows of the page each drew.
static void BM_RatioPaintPageToBareQPainter(benchmark::State& state)
{
    Page page(int(state.range(0)));
    // The floor paints on an image as the box's: same size and format, as
    // it was before the sheet's first paint.
    QImage floorImage = page.blank.copy();
    page.floor(floorImage);
    if (page.record.unsupported > 0 || page.record.texts == 0) {
        state.SkipWithError("the sheet's paint drew what the floor cannot draw again");
        return;
    }
    if (const long long differing = page.differingPixels(floorImage); differing > 0) {
        state.SkipWithError(("the floor's picture differs from the sheet's in " + std::to_string(differing) + " pixels").c_str());
        return;
    }
    bench::compareToFloor(
        state, "paint",
        [&] {
            const bench::Run r = bench::timed([&] {
                page.sheet.Display();
                return bench::Work{};
            });
            return bench::Run{r.ns, rowsOn(*page.zarp, page.sheet.FormPage())};
        },
        [&] { return bench::timed([&] { return page.floor(floorImage); }); });
    state.counters["pages"] = page.sheet.pagination().m_nAnzPage;
    state.counters["texts"] = page.record.texts;
    state.counters["primitives"] = double(page.record.ops.size());
    state.counters["states"] = double(page.record.states.size());
}
BENCHMARK(BM_RatioPaintPageToBareQPainter)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(31);

namespace {

/// The open report with its three sheets in the full-page view, paging
/// over the whole report.
struct WholeReportView {
    bench::SheetHost host;
    model::Bericht report{&host};
    printform::frmVollBild view;
    printform::PictureBox box;
    QObject vertical, horizontal;
    printform::PrintForm* dims = nullptr;

    explicit WholeReportView(int lines)
    {
        bench::fillDimensionsReport(*report.zrpZarp(), lines);
        for (const char* form : {"deckblatt", "ergebnisse", "masse"})
            report.AddDataBerichtsLayout(QStringLiteral("DISFORM=vda25_%1_d.frm").arg(QLatin1String(form)));
        horizontal.setProperty("value", 0);
        box.resize(800, 1130);
        for (int16_t i = 0; i < report.m_nAnzForms; ++i) {
            auto& sheet = dynamic_cast<printform::PrintForm&>(*report.DruckForm(i));
            showOn(sheet, box, vertical, horizontal);
            sheet.Display();  // loads the picture and paginates
        }
        dims = &dynamic_cast<printform::PrintForm&>(*report.DruckForm(2));
        view.m_berBericht = &report;
        view.m_frdFormular = dims;
        // The view sets itself up; the caller hands its picture to the sheets.
        for (int16_t i = 0; i < report.m_nAnzForms; ++i)
            dynamic_cast<printform::PrintForm&>(*report.DruckForm(i)).setPictureBox(&view.picZarp());
        view.notresize = true;
        view.Form_Resize();
    }
};

}  // namespace

static void BM_RatioPageChangeToPaintingThePage(benchmark::State& state)
{
    WholeReportView w(int(state.range(0)));
    if (w.dims->AnzPages() < 10 || w.view.pageCount() < 10) {
        state.SkipWithError("the report has too few pages");
        return;
    }
    // Back and forth between two pages in the middle of the dimensions
    // holding as many rows; the floor paints the other one, so that each
    // paint, as each page change, shows rows other than the last paint
    // showed.
    const model::Zarp& zarp = *w.report.zrpZarp();
    // The sheet's own page that report page `page` shows.
    auto sheetPage = [&](int page) {
        w.view.cmbAktPageText = QString::number(page);
        w.view.cmbAktPage_Click();
        return w.view.m_frdFormular->FormPage();
    };
    int middle = w.view.pageCount() / 2;
    int16_t pageA = sheetPage(middle), pageB = sheetPage(middle + 1);
    while (middle + 2 < w.view.pageCount() && !(rowsOn(zarp, pageA) == rowsOn(zarp, pageB))) {
        ++middle;
        pageA = sheetPage(middle);
        pageB = sheetPage(middle + 1);
    }
    int step = 0;
    const uint64_t paginations = w.dims->paginationCount();
    bench::compareToFloor(
        state, "change",
        [&] {
            const bool down = step++ % 2 == 0;
            w.view.cmbAktPageText = QString::number(down ? middle : middle + 1);
            const bench::Run r = bench::timed([&] {
                w.view.cmbAktPage_Click();
                return bench::Work{};
            });
            return bench::Run{r.ns, rowsOn(zarp, w.view.m_frdFormular->FormPage())};
        },
        [&] {
            printform::PrintForm& sheet = *w.view.m_frdFormular;
            const int16_t other = sheet.FormPage() == pageA ? pageB : pageA;
            const bench::Run r = bench::timed([&] {
                sheet.setFormPage(other);
                sheet.Display();
                return bench::Work{};
            });
            return bench::Run{r.ns, rowsOn(zarp, sheet.FormPage())};
        });
    state.counters["pages"] = w.view.pageCount();
    state.counters["paginations"] = double(w.dims->paginationCount() - paginations);
}
BENCHMARK(BM_RatioPageChangeToPaintingThePage)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

int main(int argc, char** argv) { return runBenchmarksIn<QGuiApplication>(argc, argv); }
