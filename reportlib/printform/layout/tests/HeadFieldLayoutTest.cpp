// What the head fields of a page show, decided once for screen, printer and
// PDF: texts, stamps, the buyer copy's places, continuation sheets, sizes.
#include "reportlib/printform/layout/tests/LayoutSheetEnv.h"
#include "reportlib/printform/layout/tests/SheetParts.h"

#include "platform/text/StringTable.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/printform/layout/HeadFieldLayout.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/foundation/ReportTypeSettings.h"

#include <gtest/gtest.h>

#include <optional>

namespace zarp::printform {
namespace {

using Kind = HeadFieldItem::Kind;

class HeadFieldLayoutTest : public testenv::LayoutSheetTest {
protected:
    void SetUp() override
    {
        LayoutSheetTest::SetUp();
        SheetParts::definition(sheet).m_dblFontSize = 10;
        setCover({{QStringLiteral("l_ben"), QStringLiteral("Bracket")},
                  {QStringLiteral("a_ben"), QStringLiteral("Halter")},
                  {QStringLiteral("l_b_nr"), QStringLiteral("B-17")},
                  {QStringLiteral("l_neu"), QStringLiteral("ja")},
                  {QStringLiteral("l_name1"), QStringLiteral("Supplier")},
                  {QStringLiteral("a_name1"), QStringLiteral("Buyer")},
                  {QStringLiteral("a_adr2"), QStringLiteral("Lane 2")},
                  {QStringLiteral("l_zch"), QString()},
                  {QStringLiteral("a_nok"), QStringLiteral("ja")},
                  {QStringLiteral("frei5"), QStringLiteral("nein")},
                  {QStringLiteral("frei6"), QStringLiteral("ja")},
                  {QStringLiteral("frei7"), QStringLiteral("own")},
                  {QStringLiteral("zrp_verw"), QString()}});
    }
    void field(const char* sym, int32_t x, int32_t y, const char* sep = "")
    {
        sheet.AddPos(QString::fromLatin1(sym), 3000, x, y, QString::fromLatin1(sep), 0, QString(), QString(), 0, QString());
    }
    std::vector<HeadFieldItem> layout(bool buyer = false, HeadFieldLayout::Options options = {})
    {
        return HeadFieldLayout::layout(sheet, buyer, options);
    }
    static std::optional<HeadFieldItem> textOf(const std::vector<HeadFieldItem>& items, const char* sym)
    {
        for (const HeadFieldItem& i : items)
            if (i.kind != Kind::Signature && i.field->sSym == QLatin1String(sym))
                return i;
        return std::nullopt;
    }
};

TEST_F(HeadFieldLayoutTest, TextsNotesAndStamps)
{
    const auto& texts = platform::ownStringTable();
    auto& session = model::controlSession();
    field("tol_verl", 100, 100);
    field("ungueltig", 100, 400);
    field("l_neu", 100, 700, "#ja");
    field("l_ben", 100, 1000);
    SheetParts::pagination(sheet).m_bNurToleranzFail = true;
    SheetParts::pagination(sheet).m_bDruckMerkmalAuswahl = true;
    session.Ungueltig = true;
    auto items = layout();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(textOf(items, "tol_verl")->text, texts.ResText(2257));
    const HeadFieldItem invalid = *textOf(items, "ungueltig");
    EXPECT_EQ(invalid.text, texts.ResText(2256));
    EXPECT_TRUE(invalid.red && invalid.bold);
    EXPECT_EQ(invalid.fontSize, 50);
    // The print sizes leave the stamp's own size.
    EXPECT_EQ(textOf(layout(false, {true, 0}), "ungueltig")->fontSize, 50);
    const HeadFieldItem cross = *textOf(items, "l_neu");
    EXPECT_EQ(cross.text, QStringLiteral("x"));
    EXPECT_TRUE(cross.bold);
    EXPECT_FALSE(cross.red);
    EXPECT_EQ(textOf(items, "l_ben")->text, QStringLiteral("Bracket"));

    // A valid report has no stamp at all.
    session.Ungueltig = false;
    EXPECT_FALSE(textOf(layout(), "ungueltig"));
}

TEST_F(HeadFieldLayoutTest, ExchangedPartDataTakesEveryFieldAnew)
{
    // Cover values of their own for the fields whose text is otherwise a
    // note, a stamp or a copy of another field.
    setCover({{QStringLiteral("l_ben"), QStringLiteral("Bracket")},
              {QStringLiteral("a_ben"), QStringLiteral("Halter")},
              {QStringLiteral("a_name1"), QStringLiteral("Buyer")},
              {QStringLiteral("a_name1_zusatz"), QStringLiteral("Buyer Ltd")},
              {QStringLiteral("tol_verl"), QStringLiteral("all")},
              {QStringLiteral("l_b_nr"), QStringLiteral("B-17")}});
    const char* syms[] = {"l_ben", "a_ben", "a_name1_zusatz", "l_zeich_nr_zusatz", "tol_verl", "ungueltig", "l_b_nr"};
    int32_t y = 100;
    for (const char* sym : syms) {
        field(sym, 100, y);
        y += 300;
    }
    SheetParts::pagination(sheet).m_bNurToleranzFail = true;
    model::controlSession().Ungueltig = true;
    foundation::lib<foundation::PageSwitches>().g_bAdressTausch = true;
    const auto items = layout();
    const struct {
        const char* sym;
        std::optional<QString> text;  // none: the field is empty and not drawn
    } cases[] = {
        {"l_ben", QStringLiteral("Halter")},             // the partner's value
        {"a_ben", QStringLiteral("Bracket")},
        {"a_name1_zusatz", QStringLiteral("Buyer Ltd")},  // its own value, not a_name1's
        {"l_zeich_nr_zusatz", std::nullopt},             // no copy of l_zeich_nr
        {"tol_verl", QStringLiteral("all")},              // no note
        {"ungueltig", std::nullopt},                      // no stamp
        {"l_b_nr", QStringLiteral("B-17")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sym);
        const auto item = textOf(items, c.sym);
        ASSERT_EQ(item.has_value(), c.text.has_value());
        if (item) {
            EXPECT_EQ(item->text, *c.text);
        }
    }
}

TEST_F(HeadFieldLayoutTest, Qs9000teStampsInTheUpperPartOfTheCover)
{
    const auto& texts = platform::ownStringTable();
    foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = QStringLiteral("QS9000TE");
    model::controlSession().SonderQS9000te = true;
    field("a_nok", 100, 500);
    field("frei5", 100, 600);
    field("frei6", 100, 1200);
    field("frei7", 100, 700);
    field("l_name_unter", 100, 800);
    const auto items = layout();
    struct Case {
        const char* sym;
        std::optional<QString> text;
        bool stamp;
    };
    const Case cases[] = {
        {"a_nok", texts.ResText(2295), true},   // "ja" above y 1000
        {"frei5", std::nullopt, false},         // "nein": nothing
        {"frei6", QStringLiteral("ja"), true},  // "ja" lower down: the value, still stamped
        {"frei7", texts.ResText(2297), false},  // an interim release stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sym);
        const auto item = textOf(items, c.sym);
        ASSERT_EQ(item.has_value(), c.text.has_value());
        if (!item)
            continue;
        EXPECT_EQ(item->text, *c.text);
        EXPECT_EQ(item->bold, c.stamp);
        EXPECT_EQ(item->fontSize, c.stamp ? 10 : 8);
    }
    // No signature picture on these forms.
    for (const HeadFieldItem& i : items)
        EXPECT_NE(i.kind, Kind::Signature);
}

TEST_F(HeadFieldLayoutTest, SignatureStandsBesideAnEmptyField)
{
    field("l_name_unter", 400, 900);
    const auto items = layout();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, Kind::Signature);
    EXPECT_EQ(items[0].x, 400);
    EXPECT_EQ(items[0].y, 900);
}

TEST_F(HeadFieldLayoutTest, BuyerCopyMovesAddressesAndKeepsOtherFields)
{
    field("a_name1", 6000, 1000);
    field("l_name1", 900, 1000);
    field("a_adr2", 6000, 1300);
    field("l_b_nr", 900, 2000);
    const auto items = layout(true);
    ASSERT_EQ(items.size(), 3u);
    // Each name stands in its counterpart's place.
    EXPECT_EQ(textOf(items, "a_name1")->x, 900);
    EXPECT_EQ(textOf(items, "l_name1")->x, 6000);
    // The buyer's further address lines are left out; a field without a
    // counterpart stays where it is.
    EXPECT_FALSE(textOf(items, "a_adr2"));
    EXPECT_EQ(textOf(items, "l_b_nr")->x, 900);
    EXPECT_EQ(textOf(items, "l_b_nr")->y, 2000);
    // Not on continuation sheets, nor when the host keeps the addresses.
    model::controlSession().KeinIstwertTauschHost = true;
    EXPECT_EQ(textOf(layout(true), "l_name1")->x, 900);
}

TEST_F(HeadFieldLayoutTest, ContinuationSheetsAndThePrintRunsPageCount)
{
    auto& lib = foundation::lib<foundation::PageSwitches>();
    lib.g_bFolgeblatt = true;
    sheet.setRelPage(true);
    SheetParts::pagination(sheet).m_nAnzPage = 5;
    field("anzb", 100, 100);
    field("l_name1", 100, 400);
    field("a_name1_zusatz", 100, 700);
    // First sheet: no continuation copies; the print run's shift.
    auto items = layout(false, {true, 1});
    EXPECT_EQ(textOf(items, "anzb")->text, QStringLiteral("4"));
    EXPECT_TRUE(textOf(items, "l_name1"));
    EXPECT_FALSE(textOf(items, "a_name1_zusatz"));
    // Continuation sheet: only its own fields.
    SheetParts::pagination(sheet).m_bZusatzFormGeladen = true;
    items = layout();
    EXPECT_EQ(textOf(items, "anzb")->text, QStringLiteral("5"));
    EXPECT_FALSE(textOf(items, "l_name1"));
    EXPECT_EQ(textOf(items, "a_name1_zusatz")->text, QStringLiteral("Buyer"));
}

TEST_F(HeadFieldLayoutTest, WideTextsShrinkAndMoveDownOnEveryTarget)
{
    sheet.AddPos(QStringLiteral("l_b_nr"), 200, 100, 500, QString(), 0, QString(), QString(), 0, QString());
    const HeadFieldItem screen = layout()[0];
    const HeadFieldItem printed = layout(false, {true, 0})[0];
    ASSERT_LT(screen.fontSize, 8);
    EXPECT_EQ(screen.y, 500 + 7 * (8 - screen.fontSize));
    // Paper and PDF: the same place, the size raised by FONTSIZE= - SCREENSIZE=.
    EXPECT_EQ(printed.y, screen.y);
    EXPECT_EQ(printed.x, screen.x);
    EXPECT_EQ(printed.fontSize, screen.fontSize + 2);
    // The fitted size is the first at which the text fits its width.
    sheet.setBoxFont(screen.fontName, screen.fontSize);
    EXPECT_LE(sheet.TextWidth(screen.text), 200);
    sheet.setBoxFont(screen.fontName, screen.fontSize + 1);
    EXPECT_GT(sheet.TextWidth(screen.text), 200);
}

}  // namespace
}  // namespace zarp::printform
