// A characteristic row taller than the room left on its page runs on over
// further pages: on screen, on paper and in PDF every one of its lines shows
// exactly once, inside the grid, and the next row follows its last line.
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/layout/tests/SheetParts.h"
#include "reportlib/printform/output/PrintFormOutput.h"
#include "reportlib/printform/output/ui/QPrinterDevice.h"
#include "reportlib/printform/output/tests/PdfWords.h"
#include "reportlib/printform/view/tests/RecordingSurface.h"
#include "reportlib/printform/view/tests/SampleReportFixture.h"

#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ZarpPosi.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/foundation/ReportTypeSettings.h"

#include <QPainter>
#include <QPrinter>

#include <map>

namespace zarp::printform {
namespace {

/// Where one text was drawn: its page and its top in form units below the
/// grid's top.
struct Placed {
    int page;
    double top;
};

constexpr int16_t kRow = 11;

struct Case {
    const char* name;
    bool nestType;  ///< a page-per-characteristic report type
    int lines;
    int16_t furtherPages;
};
// A grid of 34 lines: the nest type's rows of 35, 69 and 120 lines end one
// line into a page, two full pages and one line on, and in the middle of a
// fourth page.
const Case kCases[] = {{"over two pages", false, 25, 1},     {"over three pages", false, 60, 2}, {"a 90-line remark", false, 90, 3},
                       {"nest type, 35 lines", true, 35, 1}, {"nest type, 69 lines", true, 69, 2}, {"nest type, 120 lines", true, 120, 3}};

class RowOverPagesTest : public testenv::SampleReportFixture {
protected:
    PrintForm* dims = nullptr;
    model::TeilBericht* tb = nullptr;

    void SetUp() override
    {
        SampleReportFixture::SetUp();
        dims = &bind(2);
        SheetParts::view(*dims).m_bAlleFormenPrint = false;
        dims->Display();  // loads the form picture and its geometry
        tb = dims->pagination().m_zrpAktZarp->teilBericht(2);
        ASSERT_NE(tb, nullptr);
        ASSERT_GT(tb->anzmerk(), kRow);
    }

    static QString mark(int n) { return QStringLiteral("R%1").arg(n, 2, 10, QLatin1Char('0')); }

    /// The dimensions as a part report of the nest type, which prints a
    /// page per characteristic, or of the sample's own type.
    static void typeOf(bool nestType)
    {
        auto& lib = foundation::lib<foundation::PageSwitches>();
        lib.g_bSeiteJeMerkmalTeil2 = nestType;
        foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = nestType ? QStringLiteral("vda25nest") : QStringLiteral("VDA25");
    }

    /// Row 11's remark of `lines` lines R01, R02, ...; the next row's
    /// position number is "N12".
    void remarkOf(int lines, bool nestType = false)
    {
        typeOf(nestType);
        QStringList marks;
        for (int n = 1; n <= lines; ++n)
            marks << mark(n);
        ASSERT_TRUE(tb->SetSymString(kRow, QStringLiteral("bem1"), marks.join(QStringLiteral("\r\n"))));
        ASSERT_TRUE(tb->SetSymString(kRow + 1, QStringLiteral("pos"), QStringLiteral("N12")));
        dims->set_m_bFormLoad(true);
        dims->LocFormular(0);
    }

    double gridTop() const { return dims->pagination().m_lngScrollTop; }
    double remarkOffset() const
    {
        for (int16_t i = 0; i < dims->definition().m_nAnzScrollPos; ++i)
            if (dims->definition().m_aScrollPos.at(size_t(i))->sSym == u"bem1")
                return dims->definition().m_aScrollPos.at(size_t(i))->lngYDIFF;
        ADD_FAILURE() << "no remark column";
        return 0;
    }
    double gridHeight() const { return dims->pagination().m_lngScrollHeight; }

    /// The texts of interest drawn on the screen pages, by text.
    std::multimap<QString, Placed> onScreen()
    {
        std::multimap<QString, Placed> out;
        for (int16_t page = 1; page <= dims->AnzPages(); ++page) {
            dims->setFormPrintPage(page);
            QImage image(800, 1130, QImage::Format_RGB32);
            QPainter painter(&image);
            testenv::RecordingSurface surface(painter, PictureBox::kDpi, PictureBox::kDpi);
            dims->DisplayOn(surface);
            for (const auto& p : surface.printed)
                if (p.text.startsWith(u'R') || p.text == u"N12")
                    out.insert({p.text, {page, (p.y - dims->ScrollOffset()) / dims->view().m_dblZoom - gridTop()}});
        }
        return out;
    }

    /// The texts of interest in a PDF file; `top` turns a word's box into
    /// its top in form units below the grid's top.
    std::multimap<QString, Placed> inFile(const QString& file, const std::function<double(const testenv::Word&)>& top)
    {
        std::multimap<QString, Placed> out;
        for (int page = 1; page <= dims->AnzPages(); ++page)
            for (const testenv::Word& w : testenv::wordsOf(file, page))
                if (w.text.startsWith(u'R') || w.text == u"N12")
                    out.insert({w.text, {page, top(w)}});
        return out;
    }

    /// Every remark line once, inside the grid, in order down the pages;
    /// the next row below the last one.
    void expectEveryLineOnceInsideTheGrid(const std::multimap<QString, Placed>& placed, int lines, double slack)
    {
        Placed previous{0, -1e9};
        for (int n = 1; n <= lines; ++n) {
            SCOPED_TRACE(mark(n).toStdString());
            const auto [first, last] = placed.equal_range(mark(n));
            ASSERT_EQ(std::distance(first, last), 1);
            const Placed& at = first->second;
            // The text stands the column's offset below the top of its line.
            const double lineTop = at.top - remarkOffset();
            EXPECT_GE(lineTop, -slack);
            EXPECT_LE(lineTop + dims->pagination().m_lngDeltaY, gridHeight() + slack);
            EXPECT_TRUE(at.page > previous.page || (at.page == previous.page && at.top > previous.top));
            previous = at;
        }
        const auto next = placed.equal_range(QStringLiteral("N12"));
        ASSERT_EQ(std::distance(next.first, next.second), 1);
        EXPECT_EQ(next.first->second.page, previous.page);
        EXPECT_GT(next.first->second.top, previous.top);
    }
};

TEST_F(RowOverPagesTest, EveryLineOnceInsideTheGridOnScreen)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        remarkOf(c.lines, c.nestType);
        ASSERT_EQ(tb->Posi(kRow)->PageAd(), c.furtherPages);
        expectEveryLineOnceInsideTheGrid(onScreen(), c.lines, 1);
    }
}

TEST_F(RowOverPagesTest, EveryLineOnceInsideTheGridOnPaper)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        remarkOf(c.lines, c.nestType);
        ASSERT_EQ(tb->Posi(kRow)->PageAd(), c.furtherPages);
        const QString file = dir.filePath(QStringLiteral("printed%1.pdf").arg(c.lines));
        QPrinter printer;
        testenv::printToA4Pdf(printer, file);
        QPrinterDevice device(printer);
        ASSERT_TRUE(printSheetPages({{dims, 1, 0}}, device, false));
        // The printer's twips are points times 20; a text's top is its pen.
        const double top = dims->MapY(int32_t(gridTop()));
        const double scale = (dims->MapY(int32_t(gridTop() + 1000)) - top) / 1000.0;
        expectEveryLineOnceInsideTheGrid(inFile(file, [&](const testenv::Word& w) { return (w.yMin * 20 - top) / scale; }), c.lines,
                                         60);
    }
}

TEST_F(RowOverPagesTest, EveryLineOnceInsideTheGridInPdf)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        remarkOf(c.lines, c.nestType);
        ASSERT_EQ(tb->Posi(kRow)->PageAd(), c.furtherPages);
        const QString file = dir.filePath(QStringLiteral("written%1.pdf").arg(c.lines));
        ASSERT_TRUE(writePdf(file, {{dims, 1, 0}}, {}, zarp::platform::Prompter::installed()));
        // A cell's baseline stands 7 points below its top (y / 20 + 7 from
        // the page's top).
        expectEveryLineOnceInsideTheGrid(inFile(file, [&](const testenv::Word& w) { return (w.yMax - 7) * 20 - gridTop(); }), c.lines, 60);
    }
}

TEST_F(RowOverPagesTest, EachPdfPageShowsExactlyTheLinesPlacedOnIt)
{
    // Enough lines for several pages, one of them running on over three
    // pages; every line's name is its own mark.
    remarkOf(60);
    for (int16_t n = tb->anzmerk() + 1; n <= 90; ++n)
        tb->AddMerkStr(n, tb->Posi(1)->DatenStr());
    auto posMark = [](int n) { return QStringLiteral("Q%1").arg(n, 3, 10, QLatin1Char('0')); };
    for (int16_t n = 1; n <= tb->anzmerk(); ++n)
        ASSERT_TRUE(tb->SetSymString(n, QStringLiteral("merkbez"), posMark(n)));
    dims->LocFormular(0);
    ASSERT_GE(dims->AnzPages(), 4);
    const QString file = dir.filePath(QStringLiteral("pages.pdf"));
    ASSERT_TRUE(writePdf(file, {{dims, 1, 0}}, {}, zarp::platform::Prompter::installed()));
    for (int page = 1; page <= dims->AnzPages(); ++page) {
        SCOPED_TRACE(page);
        QStringList expected, shown;
        for (int16_t n = 1; n <= tb->anzmerk(); ++n)
            if (tb->Posi(n)->Page() == page)
                expected << posMark(n);
        for (const testenv::Word& w : testenv::wordsOf(file, page))
            if (w.text.startsWith(u'Q') && w.text.size() == 4)
                shown << w.text;
        EXPECT_EQ(shown, expected);
    }
}

}  // namespace
}  // namespace zarp::printform
