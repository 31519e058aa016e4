// The PDF of a 1,000- and a 20,000-line dimensions report on the sample form (template
// background, head fields, every page's rows through the cell renderer and
// the Unicode text over code pages) against a bare QPdfWriter that draws the
// same template lines, rectangles and texts and the same field and cell
// texts at the same places on as many pages (underlined where the page
// underlines a value out of tolerance, a tolerance symbol drawn as the same
// frame with its value, a text wider than its column broken at blanks over
// the lines the page gives its row, each text summed from its characters'
// advances to see whether it fits), both warmed and timed in every
// iteration of the same run (thread CPU time), the medians compared. Goal:
// a ratio of at most 1.15.
#include "bench/BenchMain.h"
#include "bench/DimensionsReport.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ZarpPosi.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/output/PrintFormOutput.h"

#include <benchmark/benchmark.h>

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

using namespace zarp;

namespace {

constexpr double kMm = 72 / 25.4;

struct PlacedText {
    QPointF at;  // points from the top left, the baseline
    QString text;
    double size;
    bool bold;
    bool underline = false;
    // A tolerance symbol before the text: the page draws its frame (a
    // square with the symbol, a box round the nominal value, the value)
    // where the line holds "~2159~", and the text after the frame.
    QString framedValue;
    // A cell's column (points) and line step: a text wider than its column
    // goes on over as many lines as the page gives it.
    double columnWidth = 0;
    double lineStep = 0;
};

/// The advances of the characters of one font, each measured when first
/// met: a lean program sums them to see whether a cell's text fits.
class CharAdvances {
public:
    explicit CharAdvances(const QFontMetricsF& metrics) : m_metrics(metrics) { m_known.fill(false); }
    double width(QStringView text)
    {
        double w = 0;
        for (const QChar c : text)
            w += of(c);
        return w;
    }
    double of(QChar c)
    {
        if (c.unicode() >= 256)
            return m_metrics.horizontalAdvance(c);
        if (!m_known[c.unicode()]) {
            m_advance[c.unicode()] = m_metrics.horizontalAdvance(c);
            m_known[c.unicode()] = true;
        }
        return m_advance[c.unicode()];
    }

private:
    QFontMetricsF m_metrics;
    std::array<double, 256> m_advance{};
    std::array<bool, 256> m_known{};
};

/// The lines of a text in a column, as the page breaks them: a line ends
/// after the last blank or punctuation before the character that no longer
/// fits, or, without one, after that character; the first line after an
/// indent.
std::vector<QStringView> wrapped(QStringView text, double width, CharAdvances& advances, double indent = 0)
{
    std::vector<QStringView> out;
    if (advances.width(text) <= width - indent) {
        out.push_back(text);
        return out;
    }
    const auto breaksAfter = [](QChar c) { return c == u' ' || c == u',' || c == u';' || c == u':' || c == u'/'; };
    qsizetype start = 0;
    while (start < text.size()) {
        const double room = out.empty() ? width - indent : width;
        double w = 0;
        qsizetype lastBreak = -1, end = text.size();
        for (qsizetype i = start; i < text.size(); ++i) {
            if (breaksAfter(text[i]))
                lastBreak = i;
            w += advances.of(text[i]);
            if (w > room) {
                end = (lastBreak >= start ? lastBreak : i) + 1;
                break;
            }
        }
        out.push_back(text.mid(start, end - start));
        start = end;
    }
    return out;
}

struct TemplateLine {
    QRectF box;  // a line from topLeft to bottomRight, or a rectangle
    bool rect;
    double width;  // the pen's, in points
    QColor fill;   // a filled rectangle's colour; invalid: not filled
    double z;      // the drawing order
};

/// A template colour, "&H0BBGGRR".
QColor templateColour(QStringView text)
{
    auto pair = [&](qsizetype at) { return text.size() >= at + 2 ? text.mid(at, 2).toInt(nullptr, 16) : 0; };
    return QColor(pair(7), pair(5), pair(3));
}

QFont cellFont(double size)
{
    QFont font(QStringLiteral("Liberation Sans"));
    if (size > 0)
        font.setPointSizeF(size);
    return font;
}

struct Report {
    std::shared_ptr<model::Zarp> zarp = std::make_shared<model::Zarp>();
    printform::PrintForm sheet{zarp::platform::Prompter::installed()};
    std::vector<TemplateLine> lines;
    std::vector<PlacedText> templateTexts;
    std::vector<std::vector<PlacedText>> pages;  // what the floor draws per page
    double layoutSize = 0;  // the point size the cells' texts are broken by

    explicit Report(int count)
    {
        bench::loadDimensionsSheet(zarp, sheet, count, true, false);
        // One language, one geometry per part report: the rows select the
        // dimensions form's own geometry again.
        sheet.set_m_iAnzahlForms(1);
        sheet.set_m_iMaxAnzahlLanguage(1);
        sheet.setLanguage(1);
        const int32_t top = sheet.pagination().m_lngScrollTop;
        sheet.SetAktGridGeom(QString());
        if (sheet.pagination().m_lngScrollTop != top)
            qFatal("the dimensions sheet selects another grid geometry");
        sheet.SetSize(1.0);
        sheet.set_m_bFormLoad(true);
        sheet.setActive(true);
        sheet.setBoxFont(sheet.view().m_sFont, sheet.definition().m_dblScreenSize);
        sheet.LocFormular(0);
        readTemplate(QStringLiteral(ZARP_SOURCE_DIR "/resources/install/vorlagen/vda25_masse_d.xml"));
        const double h = 842;
        auto at = [&](double x, double y) { return QPointF(x / 20.0, h - (h - y / 20.0 - 7)); };
        std::vector<PlacedText> head;
        for (int16_t i = 0; i < sheet.definition().m_nAnzPos; ++i) {
            const auto& pos = *sheet.definition().m_aPos.at(size_t(i));
            const QString text = sheet.GetFieldText(pos.sSym, pos.sDel);
            if (!text.isEmpty())
                head.push_back({at(pos.lngPos, pos.lngYp), text, sheet.definition().m_dblFontSize, false, false, {}});
        }
        const QStringList symbols = bench::dimensionSymbols().split(u'^');
        QPdfWriter measuring(QString{});
        measuring.setResolution(72);
        // Texts are broken where the sheet's layout font (its screen size)
        // no longer fits the column, on paper as on the screen.
        layoutSize = sheet.definition().m_dblScreenSize;
        CharAdvances measure(QFontMetricsF(cellFont(layoutSize), &measuring));
        pages.resize(size_t(sheet.pagination().m_nAnzPage));
        std::vector<int> lineOfPage(pages.size(), 0);
        for (int n = 1; n <= count; ++n) {
            const model::ZarpPosi* posi = zarp->teilBericht(2)->Posi(n);
            if (!posi || posi->Page() < 1 || size_t(posi->Page()) > pages.size())
                continue;
            const size_t p = size_t(posi->Page() - 1);
            const QStringList values = bench::dimensionLine(n, true).split(u'^');
            size_t lines = 1;
            for (int16_t k = 0; k < sheet.definition().m_nAnzScrollPos; ++k) {
                const auto& pos = *sheet.definition().m_aScrollPos.at(size_t(k));
                const double y = sheet.pagination().m_lngScrollTop + lineOfPage[p] * sheet.pagination().m_lngDeltaY + pos.lngYDIFF;
                // A measured value out of its tolerance is underlined on
                // the page: the floor underlines the same cells.
                const QString shown = zarp->teilBericht(2)->GetSymValue(int16_t(n), pos.sSym, QString());
                const bool measured = pos.sSym.startsWith(u"stp") || pos.sSym.contains(u"ist1") || pos.sSym.contains(u"ist2");
                const bool underline = measured && shown.startsWith(u'[') && shown.endsWith(u']');
                PlacedText text{at(pos.lngPos, y), values.value(symbols.indexOf(pos.sSym)), sheet.definition().m_dblFontSize, false, underline, {}};
                text.columnWidth = pos.lngWidth / 20.0;
                text.lineStep = sheet.pagination().m_lngDeltaY / 20.0;
                double indent = 0;
                if (text.text.startsWith(u"~2159~")) {
                    text.text = text.text.mid(6);
                    text.framedValue = values.value(symbols.indexOf(QStringLiteral("sollwert")));
                    indent = 9 + measure.width(text.framedValue);
                }
                lines = std::max(lines, wrapped(text.text, text.columnWidth, measure, indent).size());
                pages[p].push_back(text);
            }
            // The floor breaks the texts as the page does.
            if (lines != size_t(std::max<int>(posi->Lines(), 1)))
                qFatal("line %d: the floor breaks its texts over %zu lines, the page over %d", n, lines, int(posi->Lines()));
            lineOfPage[p] += std::max<int>(posi->Lines(), 1);
        }
        for (auto& page : pages)
            page.insert(page.end(), head.begin(), head.end());
    }

    void readTemplate(const QString& file)
    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(&f);
        auto num = [&](const char* name) { return xml.attributes().value(QLatin1String(name)).toString().toDouble() * kMm; };
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto a = xml.attributes();
            const double width = a.value(QLatin1String("LINEWIDTH")).toDouble();
            const double z = a.value(QLatin1String("ZPOSITION")).toDouble();
            if (xml.name() == u"LINIE") {
                lines.push_back({QRectF(QPointF(num("X1"), num("Y1")), QPointF(num("X2"), num("Y2"))), false, width, QColor(), z});
            } else if (xml.name() == u"RECHTECK") {
                const QColor fill = a.value(QLatin1String("USEFILLCOLOR")) == u"1" ? templateColour(a.value(QLatin1String("FILLCOLOR"))) : QColor();
                lines.push_back({QRectF(num("LEFT"), num("TOP"), num("WIDTH"), num("HEIGHT")), true, width, fill, z});
            }
            else if (xml.name() == u"TEXT")
                templateTexts.push_back({QPointF(num("LEFT"), num("TOP")), xml.attributes().value(QLatin1String("TEXT")).toString(),
                                         xml.attributes().value(QLatin1String("SIZE")).toDouble(),
                                         xml.attributes().value(QLatin1String("BOLD")) == u"1", false, {}});
        }
        // Drawn in the template's order, as the page draws them: the pen
        // changes as often.
        std::stable_sort(lines.begin(), lines.end(), [](const TemplateLine& a, const TemplateLine& b) { return a.z < b.z; });
    }

    // The floor sets a font only when the next text needs another one: a
    // program draws a page's many cells of one size with one font.
    void floor(const QString& file) const
    {
        QPdfWriter writer(file);
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(596, 842), QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&writer);
        QFont font = cellFont(0);
        std::optional<CharAdvances> cells, drawn;
        auto useFont = [&](double size, bool bold, bool underline = false) {
            if (font.pointSizeF() == size && font.bold() == bold && font.underline() == underline && p.font() == font)
                return;
            font.setPointSizeF(size);
            font.setBold(bold);
            font.setUnderline(underline);
            p.setFont(font);
        };
        for (size_t page = 0; page < pages.size(); ++page) {
            if (page > 0)
                writer.newPage();
            // Each line in its own width, the pen changed only when the
            // width does; the filled rectangle filled and framed at once.
            QPen pen(Qt::black, -1);
            for (const TemplateLine& l : lines) {
                if (pen.widthF() != l.width) {
                    pen.setWidthF(l.width);
                    p.setPen(pen);
                }
                if (!l.rect) {
                    p.drawLine(l.box.topLeft(), l.box.bottomRight());
                } else if (l.fill.isValid()) {
                    p.setBrush(l.fill);
                    p.drawRect(l.box);
                    p.setBrush(Qt::NoBrush);
                } else {
                    p.drawRect(l.box);
                }
            }
            for (const PlacedText& t : templateTexts) {
                useFont(t.size, t.bold);
                p.drawText(t.at, t.text);
            }
            p.setPen(Qt::blue);
            for (const PlacedText& t : pages[page]) {
                useFont(t.size, false, t.underline);
                if (t.columnWidth <= 0) {
                    p.drawText(t.at, t.text);
                    continue;
                }
                if (!cells)
                    cells.emplace(QFontMetricsF(cellFont(layoutSize), &writer));
                const double x = t.at.x(), base = t.at.y();
                auto drawLines = [&](double indent) {
                    double y = base;
                    for (const QStringView line : wrapped(t.text, t.columnWidth, *cells, indent)) {
                        // A text that fits is drawn as it is, without a copy.
                        p.drawText(QPointF(y == base ? x + indent : x, y), line.size() == t.text.size() ? t.text : line.toString());
                        y += t.lineStep;
                    }
                };
                if (t.framedValue.isEmpty()) {
                    drawLines(0);
                    continue;
                }
                // The frame in one stroke, as the page draws it: the square
                // with the position symbol (a circle and a cross), the box
                // round the value.
                if (!drawn)
                    drawn.emplace(QFontMetricsF(p.font(), &writer));
                const double w = drawn->width(t.framedValue);
                QPainterPath frame;
                frame.addRect(x, base - 8, 9, 9);
                frame.addEllipse(QPointF(x + 4.5, base - 3.5), 2, 2);
                frame.moveTo(x + 4.5, base);
                frame.lineTo(x + 4.5, base - 7);
                frame.moveTo(x + 1, base - 3.5);
                frame.lineTo(x + 8, base - 3.5);
                frame.addRect(x + 9, base - 8, w, 9);
                p.drawPath(frame);
                p.drawText(QPointF(x + 9.5, base), t.framedValue);
                drawLines(9 + w);
            }
        }
    }
};

/// The pages of a PDF file written (its page objects).
bench::Work pdfWork(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return {QString::fromLatin1(f.readAll()).count(page), 0};
}

}  // namespace

static void BM_RatioPdfReportToBareQPdfWriter(benchmark::State& state)
{
    Report report(int(state.range(0)));
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
    const QString bare = dir.filePath(QStringLiteral("floor.pdf"));
    // Both warmed and timed in every iteration in this thread's CPU time,
    // the medians compared; the work is the pages each file holds.
    bench::compareToFloor(
        state, "pdf",
        [&] {
            bool written = false;
            const bench::Run r = bench::timed([&] {
                written = printform::writePdf(ours, {{&report.sheet, 1, 0}}, {QStringLiteral("Maße"), QStringLiteral("bench"), QString()},
                                              zarp::platform::Prompter::installed());
                return bench::Work{};
            });
            return bench::Run{r.ns, written ? pdfWork(ours) : bench::Work{}};
        },
        [&] {
            const bench::Run r = bench::timed([&] {
                report.floor(bare);
                return bench::Work{};
            });
            return bench::Run{r.ns, pdfWork(bare)};
        });
    state.counters["pdf_kb"] = double(QFileInfo(ours).size()) / 1024;
    state.counters["floor_kb"] = double(QFileInfo(bare).size()) / 1024;
    size_t texts = 0;
    for (const auto& p : report.pages)
        texts += p.size();
    state.counters["pages"] = report.sheet.pagination().m_nAnzPage;
    state.counters["texts"] = double(texts);
}
BENCHMARK(BM_RatioPdfReportToBareQPdfWriter)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
// A whole large report: each page must cost the same however many pages
// come before it.
BENCHMARK(BM_RatioPdfReportToBareQPdfWriter)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return runBenchmarksIn<QGuiApplication>(argc, argv); }
