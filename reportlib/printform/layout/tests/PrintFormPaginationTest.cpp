// Row measurement, word wrap, pagination, printed page counts and value
// formatting of a form sheet.
#include "reportlib/printform/layout/tests/LayoutSheetEnv.h"
#include "reportlib/printform/layout/tests/SheetParts.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Conversions.h"
#include "reportlib/model/ZarpPosi.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/foundation/ValueFormat.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <functional>

namespace zarp::printform {
namespace {

using testenv::LayoutSheetTest;

// --- word wrap -------------------------------------------------------------------

class WrapTextTest : public LayoutSheetTest {
protected:
    int32_t width(const QString& s) { return vb::CLng(sheet.TextWidth(s)); }
    std::pair<QString, QString> wrap(const QString& text, int32_t w, int16_t mode = 0)
    {
        QString head = text, rest;
        sheet.WrapText(head, rest, w, mode);
        return {head, rest};
    }
    /// Number of lines the text wraps into.
    int lines(const QString& text, int32_t w, int16_t mode = 0)
    {
        int n = 0;
        QString rest = text;
        while (!rest.isEmpty()) {
            QString head = rest;
            sheet.WrapText(head, rest, w, mode);
            if (rest == QStringLiteral("§°"))
                rest.clear();
            ++n;
        }
        return n;
    }
};

TEST_F(WrapTextTest, BreaksAtTheLastBreakCharacterOrInsideAWordThatIsTooWide)
{
    const int32_t w = width(QStringLiteral("alpha "));
    EXPECT_EQ(wrap(QStringLiteral("alpha beta"), w), std::make_pair(QStringLiteral("alpha "), QStringLiteral("beta")));
    // No break position: the first line holds the character that overflowed.
    const int32_t narrow = width(QStringLiteral("abc"));
    EXPECT_EQ(wrap(QStringLiteral("abcdefgh"), narrow), std::make_pair(QStringLiteral("abcd"), QStringLiteral("efgh")));
    // Fits: the whole text, markers and separators included, nothing left.
    EXPECT_EQ(wrap(QStringLiteral("a§°b"), 100000), std::make_pair(QStringLiteral("a§°b"), QString()));
    // Every call consumes at least one character.
    EXPECT_EQ(wrap(QStringLiteral("xy"), 0), std::make_pair(QStringLiteral("x"), QStringLiteral("y")));
}

TEST_F(WrapTextTest, LineBreaksAndTheirPairs)
{
    const QString crlf = QStringLiteral("\r\n");
    EXPECT_EQ(lines(QStringLiteral("one") + crlf + QStringLiteral("two"), 100000), 2);
    EXPECT_EQ(lines(QStringLiteral("one") + crlf + crlf + QStringLiteral("two"), 100000), 3);
    // VT FF, as report files keep breaks inside values, is one break.
    EXPECT_EQ(wrap(QStringLiteral("one\x0b\x0ctwo"), 100000), std::make_pair(QStringLiteral("one"), QStringLiteral("two")));
    // LF CR is one break only when more than 10 characters follow the LF.
    EXPECT_EQ(wrap(QStringLiteral("a\n\r012345678"), 100000).second, QStringLiteral("\r012345678"));
    EXPECT_EQ(lines(QStringLiteral("a\n\r012345678"), 100000), 3);
    EXPECT_EQ(wrap(QStringLiteral("a\n\r0123456789"), 100000).second, QStringLiteral("0123456789"));
}

TEST_F(WrapTextTest, SeparatorsMarkersAndBrackets)
{
    // "§°" is a blank and a break position, kept in the first line.
    const int32_t w = width(QStringLiteral("alpha "));
    EXPECT_EQ(wrap(QStringLiteral("alpha§°beta"), w), std::make_pair(QStringLiteral("alpha§°"), QStringLiteral("beta")));
    // A text ending in "§°" whose line fits counts one line.
    EXPECT_EQ(lines(QStringLiteral("alpha§°"), w), 1);
    // A "§" without "°" disappears from the first line; the rest keeps it.
    const int32_t ab = width(QStringLiteral("ab"));
    EXPECT_EQ(wrap(QStringLiteral("a§bcdef"), ab), std::make_pair(QStringLiteral("abc"), QStringLiteral("def")));
    // A marker is never split and measures as its literal text.
    const int32_t markerWidth = width(QStringLiteral("x~2266~"));
    auto [head, rest] = wrap(QStringLiteral("x~2266~yyyy"), markerWidth);
    EXPECT_EQ(head, QStringLiteral("x~2266~"));
    EXPECT_EQ(rest, QStringLiteral("yyyy"));
    EXPECT_EQ(wrap(QStringLiteral("x~2266~"), width(QStringLiteral("x~2"))).first, QStringLiteral("x~2266~"));
    // Brackets take no width in modes 0 and 2, their width in mode 1.
    const int32_t value = width(QStringLiteral("12.345"));
    EXPECT_TRUE(wrap(QStringLiteral("[12.345]"), value, 0).second.isEmpty());
    EXPECT_TRUE(wrap(QStringLiteral("[12.345]"), value, 2).second.isEmpty());
    EXPECT_FALSE(wrap(QStringLiteral("[12.345]"), value, 1).second.isEmpty());
    // Mode 2: a comma and a blank do not break; mode 1 (and any other value) does.
    const int32_t first = width(QStringLiteral("aaa, "));
    EXPECT_EQ(wrap(QStringLiteral("aaa, bbb"), first, 1).first, QStringLiteral("aaa, "));
    EXPECT_EQ(wrap(QStringLiteral("aaa, bbb"), first, 7).first, QStringLiteral("aaa, "));
    EXPECT_EQ(wrap(QStringLiteral("aaa, bbb"), first, 2).first, QStringLiteral("aaa, b"));
}

// Measured values are summed from their characters and the font's pairs
// (Arial's metrics kern "11"): the width is still the shaped one.
TEST_F(WrapTextTest, ValueTextsMeasureAsShaped)
{
    QStringList texts = {QStringLiteral("11"),       QStringLiteral("111"),      QStringLiteral("[11.11]"), QStringLiteral("-1,1 +11"),
                         QStringLiteral("[12.345]"), QStringLiteral(" 0.05 "),   QStringLiteral("1.1.1.1"), QStringLiteral("]["),
                         QStringLiteral("10.1234 9.8765 [10.0001]")};
    const QString chars = QStringLiteral("0123456789.,-+[] ");
    uint32_t seed = 12345;
    for (int n = 0; n < 200; ++n) {
        QString t;
        for (int k = 0; k < 1 + n % 12; ++k) {
            seed = seed * 1103515245u + 12345u;
            t += chars.at((seed >> 16) % chars.size());
        }
        texts << t;
    }
    for (const auto& [size, bold] : {std::pair{8.0, false}, std::pair{13.0, true}}) {
        sheet.setBoxFont(QStringLiteral("Arial"), size, bold);
        QFont font(QStringLiteral("Arial"));
        font.setBold(bold);
        font.setPointSizeF(size);
        const QFontMetricsF shaped(gdi::fontAtDpi(font, 96));
        for (const QString& t : texts)
            EXPECT_EQ(sheet.TextWidth(t), platform::Twips::fromPixels(shaped.horizontalAdvance(t), 96)) << t.toStdString() << " at " << size;
    }
}

// The two thin entry points wrap as WrapText does in their modes.
TEST_F(WrapTextTest, ModeAndDefaultEntryPointsWrapInTheirModes)
{
    const int32_t first = width(QStringLiteral("aaa, "));
    const int32_t value = width(QStringLiteral("12.345"));
    struct Case {
        const char* text;
        int32_t width;
        int16_t mode;  // for WrapTextMode
    } const cases[] = {
        {"aaa, bbb", first, 1}, {"aaa, bbb", first, 2}, {"aaa, bbb", first, 0},
        {"[12.345]", value, 1}, {"[12.345]", value, 2}, {"alpha\r\nbeta", 100000, 1},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        SCOPED_TRACE(::testing::Message() << c.text << " mode " << c.mode);
        QString head = text, rest;
        sheet.WrapTextMode(head, rest, c.width, c.mode);
        EXPECT_EQ(std::make_pair(head, rest), wrap(text, c.width, c.mode));
        head = text;
        rest.clear();
        sheet.WrapTextDefault(head, rest, c.width);
        EXPECT_EQ(std::make_pair(head, rest), wrap(text, c.width, 1));
    }
    // Mode 2 keeps "aaa, b" together where the default breaks after the comma.
    QString head = QStringLiteral("aaa, bbb"), rest;
    sheet.WrapTextMode(head, rest, first, 2);
    EXPECT_EQ(head, QStringLiteral("aaa, b"));
    head = QStringLiteral("aaa, bbb");
    sheet.WrapTextDefault(head, rest, first);
    EXPECT_EQ(head, QStringLiteral("aaa, "));
    EXPECT_EQ(rest, QStringLiteral("bbb"));
}

// The wrap skips measuring the line while it is far below the width; the
// result must be the one of measuring the line after every character.
TEST_F(WrapTextTest, SkippingMeasurementsGivesTheSameLinesAsMeasuringEveryCharacter)
{
    auto reference = [&](const QString& t, int32_t w, int16_t mode) {
        QString head;
        qsizetype breakPos = -1;
        int brackets = 0;
        for (qsizetype i = 1; i <= t.size(); ++i) {
            const QChar c = t.at(i - 1);
            head += c;
            if (mode != 2 && QStringLiteral(":/;, ").contains(c))
                breakPos = i;
            if (mode != 1 && (c == u'[' || c == u']'))
                ++brackets;
            const double measured = sheet.TextWidth(head) - (mode != 1 ? sheet.TextWidth(QStringLiteral("[")) * brackets : 0);
            if (vb::CLng(measured) > w)
                return breakPos != -1 ? std::make_pair(t.left(breakPos), t.mid(breakPos)) : std::make_pair(head, t.mid(i));
        }
        return std::make_pair(t, QString());
    };
    const QStringList texts = {
        QStringLiteral("Abstand Bohrung zu Bezugskante A, gemessen mit Messschieber"),
        QStringLiteral("AVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAV To To To Wa Wa Wa"),
        QStringLiteral("[10.1234] [9.8765] [10.0001];[9.9999]/[10.5]"),
        QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiWWWWWWWWWWWWWWW"),
        QStringLiteral("Maßhaltigkeit der Öffnung Ø 12,5 H7 über die gesamte Länge"),
    };
    for (int16_t mode : {0, 1, 2})
        for (int32_t w = 150; w <= 6000; w += 37)
            for (const QString& t : texts)
                ASSERT_EQ(wrap(t, w, mode), reference(t, w, mode)) << t.toStdString() << " width " << w << " mode " << mode;
    // The same at another size and in bold.
    sheet.setBoxFont(QStringLiteral("Arial"), 13, true);
    for (int32_t w = 150; w <= 6000; w += 53)
        for (const QString& t : texts)
            ASSERT_EQ(wrap(t, w, 0), reference(t, w, 0)) << t.toStdString() << " width " << w;
}

// Every call takes at least one character off the text, whatever it holds,
// so the wrapping loops of the measurement and the renderers always end.
TEST_F(WrapTextTest, EveryCallConsumesTheText)
{
    const QString alphabet = QStringLiteral("aW ~§°[]:,/;\r\n\x0b\x0c2");
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const uint32_t length = next(40);
        for (uint32_t k = 0; k < length; ++k)
            text += alphabet.at(qsizetype(next(uint32_t(alphabet.size()))));
        const int32_t w = int32_t(next(1500));
        const int16_t mode = int16_t(next(4));
        QString rest = text;
        int calls = 0;
        while (!rest.isEmpty()) {
            QString head = rest;
            const qsizetype before = rest.size();
            sheet.WrapText(head, rest, w, mode);
            ASSERT_LT(rest.size(), before) << text.toStdString() << " width " << w << " mode " << mode;
            ++calls;
        }
        EXPECT_LE(calls, text.size());
    }
}

TEST_F(WrapTextTest, SymbolMarkerWidthCountsMarkersAsOneCharacter)
{
    EXPECT_EQ(sheet.SymbolMarkerWidth(QStringLiteral("plain")), -1);
    // The language text of a marker without its tildes is no marker.
    const QString language = platform::ownStringTable().ResText(2266);
    EXPECT_EQ(sheet.SymbolMarkerWidth(language), -1);
    EXPECT_EQ(sheet.SymbolMarkerWidth(QStringLiteral("a~2266~b")), width(QStringLiteral("awb")));
    EXPECT_EQ(sheet.SymbolMarkerWidth(QStringLiteral("~MKreis~1")), width(QStringLiteral("w1")));
    EXPECT_EQ(sheet.SymbolMarkerWidth(QStringLiteral("~Bezug$0$A~")), width(QStringLiteral("A")));
    EXPECT_EQ(sheet.SymbolMarkerWidth(QStringLiteral("~2266~x~MKreis~ ~2150~")), width(QStringLiteral("wxw w")));
    EXPECT_EQ(sheet.SymbolMarkerWidth(QStringLiteral("2266~ ~MKreis")), -1) << "halves of markers";
    // Two markers sharing a "~": the one first in the marker list takes it,
    // wherever it stands in the text.
    EXPECT_EQ(sheet.SymbolMarkerWidth(QStringLiteral("~2266~2267~")), width(QStringLiteral("w2267~")));
    EXPECT_EQ(sheet.SymbolMarkerWidth(QStringLiteral("~MKreis~2266~")), width(QStringLiteral("~MKreisw")));
    EXPECT_EQ(sheet.SymbolMarkerWidth(QStringLiteral("~2150~a~2150~")), width(QStringLiteral("waw")));
    if (!language.isEmpty()) {
        EXPECT_EQ(sheet.SymbolMarkerWidth(u'~' + language + QStringLiteral("~2")), width(QStringLiteral("w2")));
    }
}

// --- row measurement ----------------------------------------------------------------

TEST_F(LayoutSheetTest, RowHeightIsItsTallestVisibleColumn)
{
    model::TeilBericht& tb = addPart(1, QStringLiteral("Masse"), QStringLiteral("text^merkmal^layout^"));
    sheet.AddScrollPos(QStringLiteral("text"), 3000, 100, QString(), 0, 0);
    sheet.AddScrollPos(QStringLiteral("merkmal"), 3000, 3200, QString(), 0, 0);
    sheet.AddScrollPos(QStringLiteral("merkmal"), 30, 6300, QString(), 2, 0);  // another view mode
    tb.AddMerkStr(1, linesOf(3) + QStringLiteral("^short^^"));
    tb.AddMerkStr(2, QStringLiteral("^^^"));
    EXPECT_EQ(sheet.LocZeile(1), 3);
    EXPECT_EQ(tb.Posi(1)->Lines(), 3);
    // Every visible column counts one line, also empty.
    EXPECT_EQ(sheet.LocZeile(2), 1);
    // In view mode 2 the narrow column wraps "short" into several lines.
    sheet.setMode(2);
    EXPECT_GT(sheet.LocZeile(1), 3);
    // No part report: 0 and the line untouched.
    PrintForm empty{zarp::platform::Prompter::installed()};
    EXPECT_EQ(empty.LocZeile(1), 0);
}

TEST_F(LayoutSheetTest, PageModeAndReportTypeRules)
{
    auto& lib = foundation::lib<foundation::ReportTypeSettings>();
    model::TeilBericht& tb = addPart(2, QStringLiteral("Masse"), QStringLiteral("text^ist1^"));
    sheet.AddScrollPos(QStringLiteral("text"), 3000, 100, QString(), 0, 0);
    tb.AddMerkStr(1, QStringLiteral("kurz^*1/12*1:2:3^"));
    lib.AktBerTyp = QStringLiteral("VDA25PNEST");
    EXPECT_EQ(sheet.LocZeile(1), 1);  // not in page-per-characteristic mode
    foundation::lib<foundation::PageSwitches>().g_bSeiteJeMerkmalTeil2 = true;
    EXPECT_EQ(sheet.LocZeile(1), 3);  // 12 nests: f = 3
    lib.AktBerTyp = QStringLiteral("vda25nest");
    EXPECT_EQ(sheet.LocZeile(1), 1);  // f = 1 in other types for 12 nests
    tb.AddMerkStr(2, QStringLiteral("kurz^*1/40*1^"));
    EXPECT_EQ(sheet.LocZeile(2), 3);  // 40 nests in other types: f = 3
    // A nest prefix without its second "*": 0, nothing stored.
    tb.AddMerkStr(3, QStringLiteral("kurz^*1/4^"));
    tb.Posi(3)->setLines(7);
    EXPECT_EQ(sheet.LocZeile(3), 0);
    EXPECT_EQ(tb.Posi(3)->Lines(), 7);
    foundation::lib<foundation::PageSwitches>().g_bSeiteJeMerkmalTeil2 = false;
    // "psa", part report 1: every row one line.
    model::TeilBericht& first = addPart(1, QStringLiteral("Psa"), QStringLiteral("text^"));
    first.AddMerkStr(1, linesOf(5) + u'^');
    lib.AktBerTyp = QStringLiteral("psa");
    EXPECT_EQ(sheet.LocZeile(1), 1);
    lib.AktBerTyp = QStringLiteral("vda25");
    EXPECT_EQ(sheet.LocZeile(1), 5);
}

TEST_F(LayoutSheetTest, ValuesThatCannotBeRoundedAreReported)
{
    auto& lib = foundation::lib<foundation::PageSwitches>();
    lib.g_bSeiteJeMerkmalTeil1 = true;
    foundation::lib<foundation::ValueFormat>().NachkommaFest = 2;
    // A column whose symbol holds "#" keeps its line breaks, so "[" stands alone.
    model::TeilBericht& tb = addPart(1, QStringLiteral("Masse"), QStringLiteral("wert#^"));
    sheet.AddScrollPos(QStringLiteral("wert#"), 3000, 100, QString(), 0, 0);
    tb.AddMerkStr(1, QStringLiteral("1.5\r[^"));
    tb.Posi(1)->setLines(4);
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Error while rounding the number: 1.5"));
    EXPECT_EQ(sheet.LocZeile(1), 0);
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(tb.Posi(1)->Lines(), 4);
}

// --- pagination ------------------------------------------------------------------------

class PaginationTest : public LayoutSheetTest {
protected:
    model::TeilBericht* tb = nullptr;
    void SetUp() override
    {
        LayoutSheetTest::SetUp();
        tb = &addPart(1, QStringLiteral("Masse"), QStringLiteral("text^layout^"));
        sheet.AddScrollPos(QStringLiteral("text"), 100000, 100, QString(), 0, 0);
        SheetParts::pagination(sheet).m_nAnzLines = 20;
    }
    /// Lines of the given heights; "L" after a height makes a layout row.
    void rows(const std::vector<std::pair<int, bool>>& heights)
    {
        int16_t n = 0;
        for (const auto& [h, layout] : heights)
            tb->AddMerkStr(++n, (h == 0 ? QString() : linesOf(h)) + u'^' + (layout ? QStringLiteral("X") : QString()) + u'^');
    }
    model::ZarpPosi& line(int n) { return *tb->Posi(n); }
    std::vector<int16_t> runOn(int n)
    {
        std::vector<int16_t> out;
        model::ZarpPosi& p = line(n);
        for (int16_t k = 0; k <= p.PageAdStartRowUbound(); ++k) {
            p.m_iStartRowIndex = k;
            out.push_back(p.PageAdStartRow());
        }
        return out;
    }
};

TEST_F(PaginationTest, ARowRunsOverPagesAndALayoutRowStartsTheNext)
{
    rows({{14, false}, {30, false}, {1, true}, {1, false}});
    sheet.LocFormular(0);
    EXPECT_EQ(line(1).Page(), 1);
    EXPECT_EQ(line(2).Page(), 1);
    EXPECT_EQ(line(2).PageAd(), 2);
    EXPECT_EQ(runOn(2), (std::vector<int16_t>{20, 4}));
    EXPECT_EQ(line(3).Page(), 4);  // 16 lines free on page 3, the layout row starts page 4
    EXPECT_EQ(line(4).Page(), 4);
    EXPECT_EQ(sheet.pagination().m_nAnzPage, 4);
    EXPECT_EQ(sheet.pagination().m_iMerkmalZweiteSeite, 2);
    // Resuming after row 2 counts its 4 lines on page 3.
    line(3).setPage(0);
    tb->SetMerkStr(3, QStringLiteral("z^^"));
    sheet.LocFormular(3);
    EXPECT_EQ(line(3).Page(), 3);
    EXPECT_EQ(sheet.pagination().m_nAnzPage, 3);
}

TEST_F(PaginationTest, EachPageKnowsItsFirstLineUntilTheLinesChange)
{
    rows({{14, false}, {30, false}, {1, true}, {1, false}});
    EXPECT_EQ(sheet.firstLineOfPage(2), 1);  // not paginated yet: every line
    const uint64_t before = sheet.paginationCount();
    sheet.LocFormular(0);
    EXPECT_EQ(sheet.paginationCount(), before + 1);
    // Row 2 starts on page 1 and runs on to pages 2 and 3; the layout row 3
    // opens page 4.
    struct Case {
        int16_t page;
        int16_t first;
    };
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{4, 3}, Case{5, 1}, Case{0, 1}}) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(sheet.firstLineOfPage(c.page), c.first);
    }
    // A line moved without a pagination of the sheet: every line again.
    line(2).setPage(4);
    EXPECT_EQ(sheet.firstLineOfPage(4), 1);
    sheet.LocFormular(0);
    EXPECT_EQ(sheet.firstLineOfPage(4), 3);
    // A line added since: every line again until the next pagination.
    tb->AddMerkStr(5, QStringLiteral("z^^"));
    EXPECT_EQ(sheet.firstLineOfPage(4), 1);
    sheet.LocFormular(0);
    EXPECT_EQ(sheet.firstLineOfPage(4), 3);
    EXPECT_EQ(sheet.paginationCount(), before + 3);
}

TEST_F(PaginationTest, TheSameZoomKeepsThePagesUntilWhatTheyDependOnChanges)
{
    tb->setSymbols(QStringLiteral("text^layout^toprint^"));
    for (int16_t n = 1; n <= 30; ++n)
        tb->AddMerkStr(n, linesOf(n % 4 + 1) + QStringLiteral("^^ja^"));
    struct Case {
        const char* name;
        std::function<void()> change;
        bool paginates;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a line's text", [&] { tb->SetMerkStr(5, linesOf(9) + QStringLiteral("^^ja^")); }, true},
        {"a line added", [&] { tb->AddMerkStr(tb->anzmerk() + 1, QStringLiteral("z^^^")); }, true},
        {"the filter", [&] { SheetParts::pagination(sheet).m_bDruckMerkmalAuswahl = !sheet.pagination().m_bDruckMerkmalAuswahl; }, true},
        {"the grid", [&] { SheetParts::pagination(sheet).m_nAnzLines = int16_t(sheet.pagination().m_nAnzLines + 1); }, true},
        {"the font size", [&] { SheetParts::definition(sheet).m_dblScreenSize += 1; }, true},
        {"no page breaks", [&] { foundation::lib<foundation::PageSwitches>().g_bOhneSeitenumbruch = !foundation::lib<foundation::PageSwitches>().g_bOhneSeitenumbruch; }, true},
    };
    sheet.setSize(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sheet.paginationCurrent());
        c.change();
        EXPECT_EQ(sheet.paginationCurrent(), !c.paginates);
        const uint64_t before = sheet.paginationCount();
        sheet.setSize(10);
        EXPECT_EQ(sheet.paginationCount(), before + (c.paginates ? 1 : 0));
    }
    // Another zoom always paginates; a pagination from a later line alone
    // leaves the next zoom call to paginate the whole part report again.
    uint64_t before = sheet.paginationCount();
    sheet.setSize(8);
    EXPECT_EQ(sheet.paginationCount(), before + 1);
    sheet.LocFormular(10);
    EXPECT_FALSE(sheet.paginationCurrent());
    before = sheet.paginationCount();
    sheet.setSize(8);
    EXPECT_EQ(sheet.paginationCount(), before + 1);
    EXPECT_TRUE(sheet.paginationCurrent());
}

TEST_F(PaginationTest, RowsThatFillOrOverrunPages)
{
    // Rows that exactly fill a page: the next row starts the next page.
    rows({{20, false}, {1, false}});
    sheet.LocFormular(1);
    EXPECT_EQ(line(2).Page(), 2);
    // A row of 2 x A lines that moves to a new page ends on the page after it.
    tb->SetMerkStr(2, linesOf(40) + QStringLiteral("^^"));
    tb->AddMerkStr(3, QStringLiteral("z^^"));
    sheet.LocFormular(0);
    EXPECT_EQ(line(2).Page(), 2);
    EXPECT_EQ(line(2).PageAd(), 1);
    EXPECT_EQ(runOn(2), (std::vector<int16_t>{20}));
    EXPECT_EQ(line(3).Page(), 4);
    EXPECT_EQ(sheet.pagination().m_nAnzPage, 4);
}

TEST_F(PaginationTest, AFilteredRowOfNoLinesIsStillPlaced)
{
    tb->setSymbols(QStringLiteral("text^layout^toprint^"));
    tb->AddMerkStr(1, linesOf(40) + QStringLiteral("^^ja^"));
    tb->AddMerkStr(2, linesOf(3) + QStringLiteral("^^^"));
    tb->AddMerkStr(3, QStringLiteral("z^^ja^"));
    SheetParts::pagination(sheet).m_bDruckMerkmalAuswahl = true;
    sheet.LocFormular(0);
    EXPECT_EQ(line(1).Page(), 1);
    EXPECT_EQ(line(1).PageAd(), 1);
    EXPECT_EQ(runOn(1), (std::vector<int16_t>{20}));
    EXPECT_EQ(line(2).Page(), 2);
    EXPECT_EQ(line(3).Page(), 3);
    EXPECT_EQ(sheet.pagination().m_nAnzPage, 3);
    // A row that shrinks back onto one page loses its run-on pages.
    SheetParts::pagination(sheet).m_bDruckMerkmalAuswahl = false;
    tb->SetMerkStr(1, QStringLiteral("z^^ja^"));
    sheet.LocFormular(0);
    EXPECT_EQ(line(1).PageAd(), 0);
    EXPECT_EQ(sheet.pagination().m_nAnzPage, 1);
}

TEST_F(PaginationTest, RowsOnAnEmptyFirstPageAndLayoutRowFirst)
{
    rows({{1, true}, {40, false}, {1, false}});
    sheet.LocFormular(0);
    EXPECT_EQ(line(1).Page(), 2);  // page 1 stays empty
    EXPECT_EQ(line(2).Page(), 2);
    EXPECT_EQ(line(2).PageAd(), 2);
    EXPECT_EQ(runOn(2), (std::vector<int16_t>{20, 1}));
    EXPECT_EQ(line(3).Page(), 4);
}

TEST_F(PaginationTest, ModesOfTheReportTypes)
{
    auto& lib = foundation::lib<foundation::PageSwitches>();
    rows({{15, false}, {10, false}, {3, false}, {1, false}});
    lib.g_bOhneSeitenumbruch = true;
    sheet.LocFormular(0);
    EXPECT_EQ(line(2).Page(), 1);
    EXPECT_EQ(line(4).Page(), 1);
    EXPECT_EQ(sheet.pagination().m_nAnzPage, 1);
    EXPECT_EQ(sheet.pagination().m_iMerkmalZweiteSeite, 2);
    lib.g_bOhneSeitenumbruch = false;
    // Page per characteristic: row 2 moves although 5 lines are free.
    lib.g_bSeiteJeMerkmalTeil1 = true;
    sheet.LocFormular(0);
    EXPECT_EQ(line(1).Page(), 1);
    EXPECT_EQ(line(2).Page(), 2);
    EXPECT_EQ(line(3).Page(), 2);
    lib.g_bSeiteJeMerkmalTeil1 = false;
    // Defective only: rows without an out-of-tolerance value take no lines.
    SheetParts::pagination(sheet).m_bNurToleranzFail = true;
    sheet.LocFormular(0);
    EXPECT_EQ(sheet.pagination().m_nAnzPage, 0);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(line(i).Page(), 1);
    tb->setName(QStringLiteral("Inhalt"));
    sheet.LocFormular(0);
    EXPECT_EQ(sheet.pagination().m_nAnzPage, 1);
}

TEST_F(PaginationTest, ContinuationSheetsCountTheirTallerGridFromPageTwo)
{
    foundation::lib<foundation::PageSwitches>().g_bFolgeblatt = true;
    SheetParts::pagination(sheet).m_lngScrollHeight = 8000;
    SheetParts::pagination(sheet).m_lngDeltaY = 200;
    SheetParts::definition(sheet).m_dblDsYOffset = 2000;  // 50 lines on a continuation page
    rows({{15, false}, {10, false}, {30, false}, {10, false}, {6, false}});
    sheet.LocFormular(0);
    EXPECT_EQ(line(2).Page(), 1);
    EXPECT_EQ(line(2).PageAd(), 1);
    EXPECT_EQ(runOn(2), (std::vector<int16_t>{5}));
    // Rows 3 and 4 fill the continuation page (45 of 50 lines) and keep
    // their placement for the second pass; row 5 opens page 3.
    EXPECT_EQ(line(3).Page(), 0);
    EXPECT_EQ(line(4).Page(), 0);
    EXPECT_EQ(sheet.pagination().m_nAnzPage, 3);
    // The second pass, with the continuation geometry active, places every row.
    SheetParts::pagination(sheet).m_bZusatzFormGeladen = true;
    SheetParts::pagination(sheet).m_nAnzLines = 50;
    sheet.LocFormular(sheet.pagination().m_iMerkmalZweiteSeite + 1);
    EXPECT_EQ(line(3).Page(), 2);
    EXPECT_EQ(line(5).Page(), 2);  // 5 lines free on the taller page
}

TEST_F(PaginationTest, AChangedRowHeightRepaginatesFromItWhenAsked)
{
    rows({{14, false}, {2, false}});
    sheet.LocFormular(0);
    EXPECT_EQ(sheet.pagination().m_nAnzPage, 1);
    tb->SetMerkStr(2, linesOf(10) + QStringLiteral("^^"));
    EXPECT_EQ(sheet.LocZeile(2), 10);
    EXPECT_EQ(sheet.pagination().m_nAnzPage, 1);  // measured only
    tb->SetMerkStr(2, linesOf(12) + QStringLiteral("^^"));
    EXPECT_EQ(sheet.LocZeile(2, true), 12);
    EXPECT_EQ(line(2).PageAd(), 1);
    EXPECT_EQ(runOn(2), (std::vector<int16_t>{6}));
    EXPECT_EQ(sheet.pagination().m_nAnzPage, 2);
}

TEST_F(PaginationTest, LongPaginationsShowProgressAndKeepTheRangeValid)
{
    QObject bar, label;
    model::FormViewControls c;
    c.m_prgBar = &bar;
    c.m_lblBar = &label;
    sheet.setControls(c);
    std::vector<std::pair<int, bool>> many(700, {1, false});
    rows(many);
    sheet.LocFormular(0);
    EXPECT_EQ(sheet.pagination().m_nAnzPage, 35);
    EXPECT_FALSE(bar.property("visible").toBool());
    EXPECT_EQ(bar.property("maximum").toInt(), 700);
    EXPECT_TRUE(label.property("text").toString().isEmpty());
    // Starting at the last line: minimum stays below maximum.
    sheet.LocFormular(700);
    EXPECT_LT(bar.property("minimum").toInt(), bar.property("maximum").toInt());
    // Editing locked: range set, never shown.
    model::controlSession().EditLocked = true;
    bar.setProperty("visible", QVariant());
    sheet.LocFormular(0);
    EXPECT_FALSE(bar.property("visible").isValid());
}

// --- printed page counts ------------------------------------------------------------------

class PageCountTest : public LayoutSheetTest {};

TEST_F(PageCountTest, VdaReportTypesCountEmptyPartReportsByTheCoverSheet)
{
    setCover({{QStringLiteral("an_funktion"), QString()},
              {QStringLiteral("art_nr_sprod"), QString()},
              {QStringLiteral("an_inhalt"), QStringLiteral("ja")}});
    for (int16_t n = 1; n <= 35; ++n)
        addPart(n, QStringLiteral("teil"), QStringLiteral("nr^"));
    auto pages = [&](int16_t n) {
        sheet.setTeilNr(n);
        return sheet.GetAnzPages();
    };
    auto& typ = foundation::lib<foundation::ReportTypeSettings>().AktBerTyp;
    typ = QStringLiteral("VDA25");
    EXPECT_EQ(pages(1), 1);
    for (const auto& [value, expected] : std::vector<std::pair<QString, int>>{
             {QStringLiteral("ja"), 1}, {QStringLiteral("nein"), 0}, {QStringLiteral("Ja"), 0}, {QString(), 0}}) {
        zarp->SetVariSym(value, QStringLiteral("an_funktion"));
        EXPECT_EQ(pages(3), expected) << value.toStdString();
    }
    EXPECT_EQ(pages(34), 0);
    zarp->SetVariSym(QStringLiteral("nein"), QStringLiteral("art_nr_sprod"));
    EXPECT_EQ(pages(34), 1);
    EXPECT_EQ(pages(35), 0);
    typ = QStringLiteral("vda24v");
    EXPECT_EQ(pages(14), 1);
    EXPECT_EQ(pages(15), 0);
    EXPECT_EQ(pages(27), 0);
}

TEST_F(PageCountTest, OtherTypesByPartReportName)
{
    setCover({{QStringLiteral("l_name1_in"), QString()}, {QStringLiteral("chemg_ok"), QString()}, {QStringLiteral("eak_ok"), QStringLiteral("nein")}});
    foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = QStringLiteral("qs9000");
    addPart(1, QStringLiteral("Inhalt"), QStringLiteral("nr^"));
    EXPECT_EQ(sheet.GetAnzPages(), 1);
    SheetParts::pagination(sheet).m_bNurToleranzFail = true;
    EXPECT_EQ(sheet.GetAnzPages(), 1);
    SheetParts::pagination(sheet).m_bNurToleranzFail = false;
    addPart(2, QStringLiteral("Ingredients"), QStringLiteral("nr^"));
    EXPECT_EQ(sheet.GetAnzPages(), 0);
    zarp->SetVariSym(QStringLiteral("anything"), QStringLiteral("chemg_ok"));
    EXPECT_EQ(sheet.GetAnzPages(), 1);
    addPart(3, QStringLiteral("Sonstiges"), QStringLiteral("nr^"));
    EXPECT_EQ(sheet.GetAnzPages(), 0);
    // Neither columns nor lines: by the cover values from l_name1_in to eak_ok.
    addPart(4, QStringLiteral("Leer"), QString());
    EXPECT_EQ(sheet.GetAnzPages(), 1);  // chemg_ok is filled
    zarp->SetVariSym(QString(), QStringLiteral("chemg_ok"));
    EXPECT_EQ(sheet.GetAnzPages(), 0);
    // With lines: the page count of a fresh pagination.
    model::TeilBericht& lines = addPart(5, QStringLiteral("Masse"), QStringLiteral("text^"));
    sheet.AddScrollPos(QStringLiteral("text"), 100000, 100, QString(), 0, 0);
    SheetParts::pagination(sheet).m_nAnzLines = 10;
    lines.AddMerkStr(1, linesOf(25) + u'^');
    EXPECT_EQ(sheet.GetAnzPages(), 3);
    SheetParts::pagination(sheet).m_bNurToleranzFail = true;
    EXPECT_EQ(sheet.GetAnzPages(), 0);
}

// --- value formatting -----------------------------------------------------------------------

TEST_F(LayoutSheetTest, DecimalsOfALine)
{
    auto& mm = foundation::lib<foundation::ValueFormat>();
    model::TeilBericht& tb = addPart(1, QStringLiteral("Masse"), QStringLiteral("sollwert^ot^ut^"));
    tb.AddMerkStr(1, QStringLiteral("10.5^0.05^^"));
    tb.AddMerkStr(2, QStringLiteral("^^^"));
    tb.AddMerkStr(3, QStringLiteral("10^^^"));
    mm.NachkommaModus = true;
    const std::vector<std::pair<int16_t, int32_t>> cases = {{1, 2}, {2, -1}, {3, 0}};
    for (const auto& [row, decimals] : cases) {
        sheet.GetDecimals(row);
        EXPECT_EQ(mm.WertNachkomma, decimals) << row;
    }
    mm.NachkommaModus = false;
    mm.NachkommaFest = 4;
    sheet.GetDecimals(1);
    EXPECT_EQ(mm.WertNachkomma, 4);
    mm.NachkommaFest = -1;
    sheet.GetDecimals(1);
    EXPECT_EQ(mm.WertNachkomma, -1);
}

TEST_F(LayoutSheetTest, FormatValuesRoundsEveryValue)
{
    auto& mm = foundation::lib<foundation::ValueFormat>();
    mm.NachkommaModus = false;
    mm.WertNachkomma = 1;
    EXPECT_EQ(sheet.FormatValues(QStringLiteral("1.23456"), false), QStringLiteral("1.235"));  // 3 outside the nest types
    EXPECT_EQ(sheet.FormatValues(QStringLiteral("[1.23456]"), true), QStringLiteral("[1.235]"));
    EXPECT_EQ(sheet.FormatValues(QStringLiteral("[1.23456]"), false), QStringLiteral("[1.23456]"));
    EXPECT_EQ(sheet.FormatValues(QStringLiteral("1.5\r2\r"), false), QStringLiteral("1.500\r2.000\r"));
    EXPECT_EQ(sheet.FormatValues(QStringLiteral("a\r\r1"), false), QStringLiteral("a\r\r1.000"));
    EXPECT_TRUE(sheet.FormatValues(QStringLiteral("["), true).isEmpty());
    foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = QStringLiteral("vda25nest");
    mm.WertNachkomma = 0;
    EXPECT_EQ(sheet.FormatValues(QStringLiteral("2.5\r-2.5"), false), QStringLiteral("3\r-3"));
    mm.WertNachkomma = -1;
    EXPECT_EQ(sheet.FormatValues(QStringLiteral("2.55"), false), QStringLiteral("2.55"));
    // In the German locale "." is still the decimal sign of data and result.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    mm.WertNachkomma = 2;
    EXPECT_EQ(sheet.FormatValues(QStringLiteral("1234.567"), false), QStringLiteral("1234.57"));
    QLocale::setDefault(QLocale::c());
}

TEST_F(LayoutSheetTest, NestColumnsMeasuredValueColumnsAndToleranceBars)
{
    SheetParts::pagination(sheet).m_lngDeltaY = 100;
    foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = QStringLiteral("vda25pnest");
    EXPECT_EQ(sheet.NestColumn(12, 6, 1, 3, QStringLiteral("stp1_1")), 600);
    EXPECT_EQ(sheet.NestColumn(8, 6, 0, 0, QStringLiteral("stp1_1")), 0);
    EXPECT_EQ(sheet.NestColumn(43, 32, 2, 0, QStringLiteral("stp2_1")), 1700);
    SheetParts::pagination(sheet).m_lngDeltaY = 10000;
    EXPECT_EQ(sheet.NestColumn(12, 6, 1, 3, QStringLiteral("stp1_1")), -1);  // beyond 16 bits
    foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = QStringLiteral("vda25");
    SheetParts::pagination(sheet).m_lngDeltaY = 100;
    EXPECT_EQ(sheet.NestColumn(37, 20, 1, 0, QStringLiteral("ist1")), 400);

    for (const char* s : {"nr", "ist1", "ist2", "ist1+bem1"})
        sheet.AddScrollPos(QString::fromLatin1(s), 100, 0, QString(), 0, 0);
    EXPECT_EQ(sheet.IstColumnIndex(QStringLiteral("ist2")), 1);
    EXPECT_EQ(sheet.IstColumnIndex(QStringLiteral("ist1+bem1")), 2);
    EXPECT_EQ(sheet.IstColumnIndex(QStringLiteral("ist2")), 3);
    EXPECT_EQ(sheet.IstColumnIndex(QStringLiteral("ist2")), 1);
    EXPECT_EQ(sheet.IstColumnIndex(QStringLiteral("ist1")), 2);
    EXPECT_EQ(sheet.IstColumnIndex(QStringLiteral("nr")), 0);

    struct Bar {
        double p;
        int16_t kind;
        int32_t mode;
        int16_t index;
    };
    for (const Bar& b : std::vector<Bar>{{15, 0, 1, 10},   {25, 0, 1, 12},  {100, 1, 1, 49}, {100.5, 1, 1, 50}, {-101, 0, 1, 4},
                                         {101, 0, 1, 5},   {-90, 0, 1, 7},  {90, 0, 1, 8},   {0, 0, 1, 6},      {-15, 0, 1, 26},
                                         {0, 1, 1, 29},    {-50, 2, 1, 61}, {-101, 2, 1, 72}, {0, 2, 1, 51},    {10, 0, 0, -1},
                                         {10, 0, 4, -1},   {10, 4, 1, -1},  {10, 3, 1, 0}})
        EXPECT_EQ(PrintForm::ToleranceBarIndex(b.p, b.kind, b.mode), b.index) << b.p << " " << b.kind << " " << b.mode;
}

}  // namespace
}  // namespace zarp::printform
