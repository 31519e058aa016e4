// Head-field texts, the buyer copy's addresses, fitting into field boxes,
// underlined parts and the signature field, drawn on recording targets.
#include "platform/ui/Prompter.h"
#include "reportlib/printform/layout/tests/SheetParts.h"
#include "reportlib/printform/layout/tests/LayoutSheetEnv.h"

#include "platform/text/StringTable.h"
#include "platform/vb/Conversions.h"
#include "reportlib/printform/layout/SheetText.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/foundation/ReportTypeSettings.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace zarp::printform {
namespace {

using testenv::LayoutSheetTest;

/// Records what is drawn: each text with its position and font.
class RecordingTarget : public FormTextTarget {
public:
    // The pen position and the font are copied at the moment of the call, so later changes to the
    // target do not alter what was recorded.
    struct Text {
        QString text;
        double x, y;
        double size;
        bool underline;
    };
    struct Picture {
        double x, y, w, h;
    };
    std::vector<Text> texts;
    std::vector<Picture> pictures;
    /// Ten units per character: easy to follow in tests.
    double TextWidth(const QString& text) const override { return 10.0 * text.size(); }
    // The pen is not moved after printing. Any advance of CurrentX seen in a test was therefore
    // made by the sheet code itself from TextWidth, and not by the target.
    void Print(const QString& text) override { texts.push_back({text, CurrentX, CurrentY, Font.pointSizeF(), Font.underline()}); }
    // The image itself is ignored and only its rectangle is kept, so these tests check where a
    // picture goes and how large it is, not what it shows.
    void PaintPicture(const QImage&, double x, double y, double w, double h) override { pictures.push_back({x, y, w, h}); }
};

// Records calls to a PDF page in the order they arrive. Underlining is a state switched on and off
// between calls, so each shown text takes a copy of the state valid at that moment.
class RecordingPdf : public FormPdfPage {
public:
    struct Shown {
        QString text;
        double x, y;
        bool underline;
    };
    std::vector<Shown> shown;
    std::vector<QString> fonts;
    std::vector<std::array<double, 4>> images;
    bool underline = false;
    void SetFont(const QString& name, const QString& encoding, double size) override
    {
        // Name, encoding and size are joined with slashes so that one comparison covers all three.
        // An empty encoding leaves two slashes in a row, as in "Arial//10".
        fonts.push_back(name + u'/' + encoding + u'/' + QString::number(size));
    }
    void ShowXY(const QString& text, double x, double y) override { shown.push_back({text, x, y, underline}); }
    // Five units per character whatever the size is, half of what RecordingTarget uses. Expected
    // positions on a PDF page can be worked out by counting characters, and a width taken from the
    // wrong object shows up at once.
    double StringWidth(const QString& text, double) const override { return 5.0 * text.size(); }
    void SetUnderline(bool on) override { underline = on; }
    void FitImage(const QImage&, double x, double y, double w, double h) override { images.push_back({x, y, w, h}); }
};

// --- field texts --------------------------------------------------------------------------

class FieldTextTest : public LayoutSheetTest {
protected:
    void SetUp() override
    {
        LayoutSheetTest::SetUp();
        // The values cover the cases the field codes tell apart: a yes, a no, a dash, a number and
        // an empty field. The symbols a and c are filled and b is empty, which tests joining
        // across a gap, and the empty a_abteilung does the same for the buyer's address.
        setCover({{QStringLiteral("ja_feld"), QStringLiteral("X")},
                  {QStringLiteral("nein_feld"), QStringLiteral("nein")},
                  {QStringLiteral("strich"), QStringLiteral("-")},
                  {QStringLiteral("zahl"), QStringLiteral("2")},
                  {QStringLiteral("leer"), QString()},
                  {QStringLiteral("a"), QStringLiteral("A")},
                  {QStringLiteral("b"), QString()},
                  {QStringLiteral("c"), QStringLiteral("C")},
                  {QStringLiteral("l_name1"), QStringLiteral("Supplier Ltd")},
                  {QStringLiteral("a_name1"), QStringLiteral("Buyer plc")},
                  {QStringLiteral("a_abteilung"), QString()},
                  {QStringLiteral("a_ansprech"), QStringLiteral("Ms Smith")},
                  {QStringLiteral("l_adr1"), QStringLiteral("Street 1")},
                  {QStringLiteral("l_adr2"), QStringLiteral("12345")},
                  {QStringLiteral("l_adr3"), QStringLiteral("Town")}});
    }
};

TEST_F(FieldTextTest, PageNumbersAndCopy)
{
    // With relative paging the number is the pages before this sheet plus the current page plus
    // the offset: 2 + 1 + 3 = 6. Without it the pages before are left out and 1 + 3 = 4 remains.
    // The leading blank is the place VB's Str keeps for the sign.
    SheetParts::pagination(sheet).m_nFirstOffsetPages = 2;
    SheetParts::pagination(sheet).m_nAktPage = 1;
    sheet.setOffsetSeite(3);
    EXPECT_EQ(sheet.GetFieldText(QStringLiteral("aktb"), QString()), QStringLiteral(" 6"));
    sheet.setRelPage(false);
    EXPECT_EQ(sheet.GetFieldText(QStringLiteral("aktb"), QString()), QStringLiteral(" 4"));
    // The total follows the same switch as the current page: the overall count 12 without relative
    // paging, and the sheet's own count 5 with it.
    sheet.setGesamtSeiten(12);
    EXPECT_EQ(sheet.GetFieldText(QStringLiteral("anzb"), QString()), QStringLiteral(" 12"));
    sheet.setRelPage(true);
    SheetParts::pagination(sheet).m_nAnzPage = 5;
    EXPECT_EQ(sheet.GetFieldText(QStringLiteral("anzb"), QString()), QStringLiteral(" 5"));
    // A negative result puts the minus where the blank would be: 2 + 1 - 10 = -7.
    sheet.setOffsetSeite(-10);
    EXPECT_EQ(sheet.GetFieldText(QStringLiteral("aktb"), QString()), QStringLiteral("-7"));
    // The sum 2 + 1 + 32767 = 32770 is beyond a 16-bit integer. The field then shows nothing, and
    // the overflow does not leave GetFieldText as an error.
    sheet.setOffsetSeite(32767);  // overflow: empty
    EXPECT_EQ(sheet.GetFieldText(QStringLiteral("aktb"), QString()), QString());
    sheet.setAusfertigungproperty(QStringLiteral("Copy"));
    EXPECT_EQ(sheet.GetFieldText(QStringLiteral("ausfertigung"), QString()), QStringLiteral("Copy"));
}

TEST_F(FieldTextTest, FormatCodes)
{
    // A symbol, its separator or code, and the text expected from the cover values set above.
    struct Case {
        const char* sym;
        const char* del;
        const char* text;
    };
    // A code with a colon gives the text behind it, one without gives "x". "#io" and its relatives
    // ask only whether the field is filled, so even "nein" gives "i.O.". "#=" compares text and
    // not numbers: "2" does not equal "02". A code that is not known gives an empty text instead
    // of the value. When symbols are joined, empty ones take their separator with them, so "a+b+c"
    // with "/" gives "A/C", and without a separator a blank is used.
    for (const Case& c : std::vector<Case>{{"ja_feld", "#ja:Yes indeed", "Yes indeed"},
                                           {"strich", "#ja:Yes indeed", ""},
                                           {"nein_feld", "#nein:Not so", "Not so"},
                                           {"ja_feld", "#ja", "x"},
                                           {"nein_feld", "#nein", "x"},
                                           {"nein_feld", "#io", "i.O."},
                                           {"nein_feld", "#nio", "n.i.O."},
                                           {"nein_feld", "#nnio", "b.i.O."},
                                           {"leer", "#io", ""},
                                           {"strich", "#voll", "x"},
                                           {"zahl", "#=2", "x"},
                                           {"zahl", "#=02", ""},
                                           {"zahl", "#other", ""},
                                           {"a+c", "#voll", ""},
                                           {"a", "", "A"},
                                           {"a+b+c", "/", "A/C"},
                                           {"a+b+c", "", "A C"},
                                           {"b+b", "/", ""},
                                           {"b+c", "/", "C"},
                                           {"a+b", "/", "A"}})
        EXPECT_EQ(sheet.GetFieldText(QString::fromLatin1(c.sym), QString::fromLatin1(c.del)), QString::fromLatin1(c.text))
            << c.sym << " " << c.del;
}

// Covers three decisions made per head field: whether the report is shown from the buyer's side,
// whether a field's text is fitted into its box, and whether the field belongs on the sheet being
// drawn. The first two depend on session-wide or library-wide switches besides the field itself.
TEST_F(FieldTextTest, BuyerViewFittedFieldsAndContinuationSheets)
{
    auto& lib = foundation::lib<foundation::PageSwitches>();
    for (const char* verw : {"Abnehmer", "1208", "Buyer"}) {
        setCover({{QStringLiteral("zrp_verw"), QString::fromUtf8(verw)}});
        EXPECT_TRUE(sheet.buyerView()) << verw;
        // The stand-alone switch overrides the usage text, so the same cover no longer counts as a
        // buyer's view. It belongs to the shared session and is set back at once, before the next
        // usage text is tried.
        model::controlSession().StandAlone = true;
        EXPECT_FALSE(sheet.buyerView()) << verw;
        model::controlSession().StandAlone = false;
    }
    setCover({{QStringLiteral("zrp_verw"), QStringLiteral("Lieferant")}});
    EXPECT_FALSE(sheet.buyerView());

    auto field = [](const char* sym, const char* maxRows) {
        FrmPosi pos;
        pos.sSym = QString::fromLatin1(sym);
        pos.MaxRows = QString::fromLatin1(maxRows);
        return pos;
    };
    // A row limit is enough to have a field fitted, whatever its symbol is: "l_name1" is fitted
    // with the limit 3 and not fitted without one. Without a limit the symbol decides.
    EXPECT_TRUE(PrintForm::fittedHeadField(field("l_name1", "3")));
    EXPECT_TRUE(PrintForm::fittedHeadField(field("a_bemerkung_l", "")));
    EXPECT_TRUE(PrintForm::fittedHeadField(field("sup_sourcing2", "")));
    EXPECT_FALSE(PrintForm::fittedHeadField(field("l_ben", "")));
    EXPECT_FALSE(PrintForm::fittedHeadField(field("l_name1", "")));
    // Each name anywhere in the symbol, and names that only come near one.
    for (const char* fitted : {"sup_sourcing1", "x_sup_sourcing1_y", "a_bemerkung_a", "bemerkung_l2", "l_bem_3", "xbem_", "l_bem1",
                               "a_l_bem1_z", "a+l_bemerkung_a"})
        EXPECT_TRUE(PrintForm::fittedHeadField(field(fitted, ""))) << fitted;
    // The names are matched quite narrowly. "l_bem1" and "l_bem_3" are fitted but "l_bem2" is not,
    // and the digits 1 and 2 behind "sup_sourcing" count while 3 does not. Shortening the search
    // to a common beginning would change these results.
    for (const char* free : {"sup_sourcing3", "sup_sourcing", "bemerkung_x", "bem", "l_bem2", "l_be", "l_b_nr", "", "ben_"})
        EXPECT_FALSE(PrintForm::fittedHeadField(field(free, ""))) << free;

    EXPECT_TRUE(sheet.headFieldOnThisSheet(QStringLiteral("l_ben")));
    EXPECT_TRUE(sheet.headFieldOnThisSheet(QStringLiteral("a_name1_zusatz")));
    // On continuation sheets every head field tried here is fitted, even "l_ben", which was not
    // fitted before. As long as the additional form is not loaded, symbols with "_zusatz" are held
    // back. Once it is loaded the choice turns round: "_zusatz" fields and the page count "anzb"
    // are drawn, and the ordinary field is not.
    lib.g_bFolgeblatt = true;
    EXPECT_TRUE(PrintForm::fittedHeadField(field("l_ben", "")));
    EXPECT_TRUE(sheet.headFieldOnThisSheet(QStringLiteral("l_ben")));
    EXPECT_FALSE(sheet.headFieldOnThisSheet(QStringLiteral("a_name1_zusatz")));
    SheetParts::pagination(sheet).m_bZusatzFormGeladen = true;
    EXPECT_FALSE(sheet.headFieldOnThisSheet(QStringLiteral("l_ben")));
    EXPECT_TRUE(sheet.headFieldOnThisSheet(QStringLiteral("a_name1_zusatz")));
    EXPECT_TRUE(sheet.headFieldOnThisSheet(QStringLiteral("anzb")));
    SheetParts::pagination(sheet).m_bZusatzFormGeladen = false;
    // The switch lives in the library and not in the sheet, so it would still be set for the next
    // test.
    lib.g_bFolgeblatt = false;
}

// On the buyer's copy the two addresses change places. AddressText returns the index of the head
// field whose place the text takes, or one of two constants: kAddressNone when no exchange applies
// and kAddressSuppressed when the field must not be drawn by itself. The indexes checked below are
// the order of the AddPos calls here, counted from 0.
TEST_F(FieldTextTest, BuyerCopyExchangesAddresses)
{
    sheet.AddPos(QStringLiteral("a_name1"), 2000, 100, 200, QString(), 0, QString(), QString(), 0, QString());
    sheet.AddPos(QStringLiteral("l_name1"), 2000, 5000, 200, QString(), 0, QString(), QString(), 0, QString());
    sheet.AddPos(QStringLiteral("l_abteilung+l_ansprech"), 2000, 5000, 400, QString(), 0, QString(), QString(), 0, QString());
    sheet.AddPos(QStringLiteral("a_adr1"), 2000, 100, 600, QString(), 0, QString(), QString(), 0, QString());
    sheet.AddPos(QStringLiteral("a_adr2"), 2000, 100, 800, QString(), 0, QString(), QString(), 0, QString());
    sheet.AddPos(QStringLiteral("a_adr3"), 2000, 100, -5, QString(), 0, QString(), QString(), 0, QString());
    struct Moved {
        QString text;
        int32_t x, y;
    };
    std::vector<Moved> moved;
    auto exchange = [&](const char* sym, int16_t which) {
        // The callback receives lines that are to be drawn at other fields' places. It is needed
        // because a single return value can name just one target field, while a combined address
        // is spread over three.
        return sheet.AddressText(QString::fromLatin1(sym), which,
                                 [&](const QString& line, const FrmPosi& at) { moved.push_back({line, at.lngPos, at.lngYp}); });
    };
    // The supplier's name goes to the first head field, the buyer's field.
    EXPECT_EQ(exchange("l_name1", 1), 0);
    EXPECT_EQ(exchange("a_name1", 1), 1);
    EXPECT_EQ(exchange("a_name1", 2), PrintForm::kAddressNone);
    // An empty department leaves its blank before the contact.
    EXPECT_EQ(exchange("a_abteilung", 1), 2);
    EXPECT_EQ(sheet.view().m_sAdressText, QStringLiteral(" Ms Smith"));
    // A single buyer address line is suppressed, while "zahl", which is no address symbol, gets
    // kAddressNone. Neither of them calls the callback.
    EXPECT_EQ(exchange("a_adr2", 1), PrintForm::kAddressSuppressed);
    EXPECT_EQ(exchange("zahl", 1), PrintForm::kAddressNone);
    EXPECT_TRUE(moved.empty());
    // The three-line case hands the supplier's lines to the buyer's fields
    // (a target leaves out the one above its page) and suppresses the field.
    EXPECT_EQ(exchange("l_adr1+l_adr3+l_adr2", 1), PrintForm::kAddressSuppressed);
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[0].text, QStringLiteral("Street 1"));
    // Each supplier line lands on the buyer's field of the same number: street at y 600, postcode
    // at y 800 and town at y -5. The order is 1, 2, 3 although the symbol names them as 1, 3, 2.
    // The negative place is passed on unchanged, so leaving such a line out is the callback's
    // task.
    EXPECT_EQ(moved[0].x, 100);
    EXPECT_EQ(moved[0].y, 600);
    EXPECT_EQ(moved[1].text, QStringLiteral("12345"));
    EXPECT_EQ(moved[1].y, 800);
    EXPECT_EQ(moved[2].y, -5);
    EXPECT_TRUE(sheet.view().m_sAdressText.isEmpty());
}

// The value comes from the first column's marked row of a part report named VOLET5. The first
// report has a marked row but another name, the second has the name but no marked row, and the
// search goes on to the third. Name and mark are compared without regard to case, as "volet5" and
// "t" show.
TEST_F(FieldTextTest, Volet5Values)
{
    model::TeilBericht& other = addPart(1, QStringLiteral("Masse"), QStringLiteral("v14a^x^"));
    other.AddMerkStr(1, QStringLiteral("T^wrong^"));
    model::TeilBericht& v1 = addPart(2, QStringLiteral("VOLET5"), QStringLiteral("v14a^x^"));
    v1.AddMerkStr(1, QStringLiteral("F^no^"));
    model::TeilBericht& v2 = addPart(3, QStringLiteral("volet5"), QStringLiteral("v14a^x^"));
    v2.AddMerkStr(1, QStringLiteral("f^no^"));
    v2.AddMerkStr(2, QStringLiteral("t^found^"));
    EXPECT_EQ(sheet.GetVolet5Value(QStringLiteral("x")), QStringLiteral("found"));
    // An empty symbol gives an empty text, even though a marked row exists.
    EXPECT_EQ(sheet.GetVolet5Value(QString()), QString());
}

// --- fitting into a field box -------------------------------------------------------------

class FitFieldTextTest : public LayoutSheetTest {
protected:
    FrmPosi field(const QString& maxRows, int32_t width = 3000)
    {
        FrmPosi p;
        p.lngPos = 500;
        p.lngYp = 1000;
        p.lngWidth = width;
        p.MaxRows = maxRows;
        return p;
    }
};

// The text is passed by reference and comes back as it was fitted. Two breaks would need three
// rows, one more than the limit of 2, so both become blanks and the text is wrapped to the width
// instead. With a limit of 3 the single break is kept.
TEST_F(FitFieldTextTest, MaxRowsFlattensTooManyBreaksAndWrapsInMode2)
{
    SheetParts::pagination(sheet).m_lngDeltaY = 200;
    sheet.setBoxFont(QStringLiteral("Arial"), 8);
    RecordingTarget box;
    QString text = QStringLiteral("first, line\x0b\x0csecond\x0b\x0cthird");
    sheet.FitFieldText(QStringLiteral("l_bemerk"), field(QStringLiteral("2")), text, PrintForm::kFitScreen, &box);
    EXPECT_EQ(text, QStringLiteral("first, line second third"));
    ASSERT_FALSE(box.texts.empty());
    EXPECT_LE(box.texts.size(), 2u);
    // One break with room for three rows keeps it.
    RecordingTarget box2;
    // The font is set again because FitFieldText may leave the sheet's box font at a reduced size,
    // which the next fitting would otherwise start from.
    sheet.setBoxFont(QStringLiteral("Arial"), 8);
    QString kept = QStringLiteral("one\x0b\x0ctwo");
    sheet.FitFieldText(QStringLiteral("x"), field(QStringLiteral("3")), kept, PrintForm::kFitScreen, &box2);
    ASSERT_EQ(box2.texts.size(), 2u);
    EXPECT_EQ(box2.texts[0].text, QStringLiteral("one"));
    // Rows are one grid line height apart, here the 200 set in the pagination.
    EXPECT_EQ(box2.texts[1].y - box2.texts[0].y, 200);
    EXPECT_DOUBLE_EQ(box2.texts[0].size, 8);
}

// The font shrinks by one point at a time, and each step lowers the text by 7 so that smaller
// letters do not hang at the top of the box. From 8 to 5 points that is 3 steps, or 21 units.
TEST_F(FitFieldTextTest, ShrinkStepsMoveTheTextDown)
{
    SheetParts::pagination(sheet).m_lngDeltaY = 200;
    sheet.setBoxFont(QStringLiteral("Arial"), 8);
    // Find a text that needs exactly three steps: fits at 5 points, not at 6.
    const FrmPosi pos = field(QString(), 1000);
    QString text;
    // The number of letters that fits depends on the fonts of the machine, so a suitable text is
    // searched for instead of being written down. The limit 2000 is twice the field's width of
    // 1000, and the first length that fits at 5 points but not at 6 is taken.
    for (int n = 1; n < 200; ++n) {
        const QString candidate(n, u'm');
        sheet.setBoxFontSize(6);
        const bool fitsAt6 = sheet.TextWidth(candidate) <= 2000;
        sheet.setBoxFontSize(5);
        const bool fitsAt5 = sheet.TextWidth(candidate) <= 2000;
        if (fitsAt5 && !fitsAt6) {
            text = candidate;
            break;
        }
    }
    // If no length up to 199 fell between the two sizes, the rest of the test would have nothing
    // to measure, so it ends here.
    ASSERT_FALSE(text.isEmpty());
    sheet.setBoxFont(QStringLiteral("Arial"), 8);
    RecordingTarget box;
    QString t = text;
    sheet.FitFieldText(QStringLiteral("x"), pos, t, PrintForm::kFitScreen, &box);
    ASSERT_FALSE(box.texts.empty());
    EXPECT_DOUBLE_EQ(box.texts[0].size, 5);
    EXPECT_EQ(box.texts[0].y, 1000 + 21);  // three steps of 7
    EXPECT_DOUBLE_EQ(sheet.boxFontSize(), 5);
    // The printer prints one point smaller than the fitted size.
    sheet.setBoxFont(QStringLiteral("Arial"), 8);
    RecordingTarget printer;
    // Factors of 1 keep the printer's scaling out of the result, so that the font size alone is
    // compared.
    SheetParts::view(sheet).m_dblPrnXFak = SheetParts::view(sheet).m_dblPrnYFak = 1;
    // The earlier call may have changed the text, so the printer run starts from the unchanged
    // one.
    t = text;
    sheet.FitFieldText(QStringLiteral("x"), pos, t, PrintForm::kFitPrinter, &printer);
    ASSERT_FALSE(printer.texts.empty());
    EXPECT_DOUBLE_EQ(printer.texts[0].size, 4);
    // A bold field on a PDF page is written in Courier-Bold.
    sheet.setBoxFont(QStringLiteral("Arial"), 8, true);
    RecordingPdf pdf;
    SheetParts::definition(sheet).m_nFormat = 1;  // a portrait page, 842 points high
    t = QStringLiteral("short");
    sheet.FitFieldText(QStringLiteral("x"), pos, t, PrintForm::kFitPdf, nullptr, &pdf);
    ASSERT_EQ(pdf.fonts.size(), 1u);
    EXPECT_EQ(pdf.fonts[0], QStringLiteral("Courier-Bold/builtin/8"));
    ASSERT_EQ(pdf.shown.size(), 1u);
    // The field's place is given in twentieths of a point, so x is 500 / 20 = 25. A PDF page
    // counts y from the bottom, which is why 1000 / 20 = 50 is taken from the page height 842,
    // with a further 7 for the text itself.
    EXPECT_DOUBLE_EQ(pdf.shown[0].x, 25);
    EXPECT_DOUBLE_EQ(pdf.shown[0].y, 842 - 50 - 7);
}

// Shrinking has a lower end, otherwise a text that is too long would loop down to size 0. From 8
// points six steps lead to 2, the first size below 3, and the text is moved down by 6 * 7 = 42. It
// is then drawn as it wraps, even beyond the row limit of 1.
TEST_F(FitFieldTextTest, TextThatNeverFitsStopsBelowThreePoints)
{
    SheetParts::pagination(sheet).m_lngDeltaY = 200;
    sheet.setBoxFont(QStringLiteral("Arial"), 8);
    RecordingTarget box;
    QString t(400, u'w');
    sheet.FitFieldText(QStringLiteral("x"), field(QStringLiteral("1"), 300), t, PrintForm::kFitScreen, &box);
    EXPECT_DOUBLE_EQ(sheet.boxFontSize(), 2);
    EXPECT_GT(box.texts.size(), 1u);  // as many rows as the wrapping gives
    EXPECT_EQ(box.texts[0].y, 1000 + 6 * 7);
}

TEST_F(FitFieldTextTest, RowsOfTheFieldKinds)
{
    SheetParts::pagination(sheet).m_lngDeltaY = 200;
    // The literal is split after each break because a hex escape takes in all hex digits that
    // follow. Without the split, the letter b behind \x0c would become part of the escape. There
    // are five breaks between six letters.
    const QString five = QStringLiteral("a\x0b\x0c" "b\x0b\x0c" "c\x0b\x0c" "d\x0b\x0c" "e\x0b\x0c" "f");
    auto run = [&](const QString& typ) {
        // The report type is a library-wide setting, and the same field treats its breaks
        // differently for each type. FitFieldText hands back the changed text, so kept breaks can
        // be counted in it as carriage return and line feed.
        foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = typ;
        sheet.setBoxFont(QStringLiteral("Arial"), 8);
        RecordingTarget box;
        QString t = five;
        sheet.FitFieldText(QStringLiteral("sup_sourcing1"), field(QString()), t, PrintForm::kFitScreen, &box);
        return t.count(QStringLiteral("\r\n"));
    };
    EXPECT_EQ(run(QStringLiteral("QS9000te")), 5);  // breaks kept
    EXPECT_EQ(run(QStringLiteral("vda25")), 0);      // breaks become blanks
}

// --- underlined text ----------------------------------------------------------------------------

TEST(PrintUnderlinedTest, UnderlinesBracketedPartsOnly)
{
    PrintForm sheet{zarp::platform::Prompter::installed()};
    struct Case {
        QString text;
        bool textLine;
        std::vector<std::pair<QString, bool>> parts;  // printed parts and their underline
    };
    // Brackets switch underlining and are not printed. A text that begins or ends with a bracket
    // still yields an empty part there, as "[1.23]" shows with three parts. An opening bracket
    // without its partner underlines to the end, while a lone closing one just splits the text.
    // Value separators are dropped, and on a text line the whole is trimmed and printed as one
    // part without underlining.
    const std::vector<Case> cases = {
        {QStringLiteral("[1.23]"), false, {{QString(), false}, {QStringLiteral("1.23"), true}, {QString(), false}}},
        {QStringLiteral(" [1.23] "), true, {{QStringLiteral("1.23"), false}}},
        {QStringLiteral("a[b]c[d]e"),
         false,
         {{QStringLiteral("a"), false}, {QStringLiteral("b"), true}, {QStringLiteral("c"), false}, {QStringLiteral("d"), true},
          {QStringLiteral("e"), false}}},
        {QStringLiteral("a[bc"), false, {{QStringLiteral("a"), false}, {QStringLiteral("bc"), true}}},
        {QStringLiteral("ab]c"), false, {{QStringLiteral("ab"), false}, {QStringLiteral("c"), false}}},
        {QStringLiteral("x§°[y§°]§°z"),
         false,
         {{QStringLiteral("x"), false}, {QStringLiteral("y"), true}, {QStringLiteral("z"), false}}},
    };
    for (const Case& c : cases) {
        RecordingTarget box;
        // Fractions on purpose: y is rounded to 51 before the first part is printed, while x is
        // rounded later. The first part therefore starts at 100.4 and the following ones count
        // from 100.
        box.CurrentX = 100.4;
        box.CurrentY = 50.6;
        SheetParts::view(sheet).m_bTextZeile = c.textLine;
        QString text = c.text;
        sheet.PrintUnderlined(box, text);
        ASSERT_EQ(box.texts.size(), c.parts.size()) << c.text.toStdString();
        double x = 100;
        for (size_t i = 0; i < c.parts.size(); ++i) {
            EXPECT_EQ(box.texts[i].text, c.parts[i].first) << c.text.toStdString() << " part " << i;
            EXPECT_EQ(box.texts[i].underline, c.parts[i].second) << c.text.toStdString() << " part " << i;
            EXPECT_EQ(box.texts[i].y, 51);
            // For "a[b]c[d]e" the parts start at 100.4, 110, 120, 130 and 140, ten units per
            // character printed before them.
            EXPECT_EQ(box.texts[i].x, i == 0 ? 100.4 : x) << c.text.toStdString() << " part " << i;
            x += 10.0 * c.parts[i].first.size();
        }
        EXPECT_EQ(box.CurrentX, x);  // right after the printed characters
        EXPECT_EQ(box.CurrentY, 51);

        // A pen that need not end past the text: the same parts at the same
        // places, an empty last one left out, the pen where the last one
        // drawn began.
        RecordingTarget unmoved;
        unmoved.CurrentX = 100.4;
        unmoved.CurrentY = 50.6;
        text = c.text;
        sheet.PrintUnderlined(unmoved, text, false);
        std::vector<RecordingTarget::Text> drawn = box.texts;
        // An empty part at the end serves just to bring the pen past the text, so it is not drawn
        // when the pen's end position does not matter. Empty parts in front stay, as the one
        // before "1.23" does.
        if (drawn.back().text.isEmpty())
            drawn.pop_back();
        ASSERT_EQ(unmoved.texts.size(), drawn.size()) << c.text.toStdString();
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(unmoved.texts[i].text, drawn[i].text) << c.text.toStdString() << " part " << i;
            EXPECT_EQ(unmoved.texts[i].x, drawn[i].x) << c.text.toStdString() << " part " << i;
            EXPECT_EQ(unmoved.texts[i].underline, drawn[i].underline) << c.text.toStdString() << " part " << i;
        }
        // Without the final move the pen stays at the rounded start of the last part drawn. For
        // "a[b]c[d]e" that is 140, where the moving variant ends at 150.
        EXPECT_EQ(unmoved.CurrentX, drawn.empty() ? 100.4 : double(vb::CLng(drawn.back().x))) << c.text.toStdString();
        EXPECT_EQ(unmoved.CurrentY, 51);

        // The PDF page shows the same parts, each right after the ones before.
        if (c.textLine)
            continue;
        RecordingPdf pdf;
        RecordingTarget scratch;
        float px = 10, py = 700.4f;
        sheet.PrintUnderlinedPDF(pdf, scratch, c.text, px, py);
        ASSERT_EQ(pdf.shown.size(), c.parts.size()) << c.text.toStdString();
        // The PDF position starts at the given x and grows by five units per character, so "a[b]c"
        // is shown at 10, 15 and 20. Unlike on the screen target, the start has no fraction that
        // would be lost after the first part.
        double at = 10;
        for (size_t i = 0; i < c.parts.size(); ++i) {
            EXPECT_EQ(pdf.shown[i].text, c.parts[i].first) << c.text.toStdString() << " part " << i;
            EXPECT_EQ(pdf.shown[i].underline, c.parts[i].second) << c.text.toStdString() << " part " << i;
            EXPECT_DOUBLE_EQ(pdf.shown[i].x, at) << c.text.toStdString() << " part " << i;
            at += 5.0 * double(c.parts[i].first.size());
        }
    }
}

TEST(PrintUnderlinedTest, PdfKeepsBracketsOnTextLinesAndReportsTheLastClosingBracket)
{
    PrintForm sheet{zarp::platform::Prompter::installed()};
    RecordingPdf pdf;
    RecordingTarget scratch;
    float x = 10, y = 700.4f;
    sheet.PrintUnderlinedPDF(pdf, scratch, QStringLiteral("ab[cd]ef"), x, y);
    ASSERT_EQ(pdf.shown.size(), 3u);
    EXPECT_EQ(pdf.shown[1].text, QStringLiteral("cd"));
    EXPECT_TRUE(pdf.shown[1].underline);
    EXPECT_FALSE(pdf.shown[2].underline);
    EXPECT_DOUBLE_EQ(pdf.shown[2].x, 30);
    // The coordinates are passed by reference and changed. After "ab[cd]ef" x holds the place
    // behind the last closing bracket, 10 + 4 * 5 = 30, and not the end of the text at 40. The y
    // value is rounded from 700.4 to 700.
    EXPECT_FLOAT_EQ(x, 30);
    EXPECT_FLOAT_EQ(y, 700);
    EXPECT_EQ(pdf.fonts[0], QStringLiteral("Arial//10"));
    RecordingPdf plain;
    SheetParts::view(sheet).m_bTextZeile = true;
    // The call above moved x, so it is set back. On a text line the separator pair is removed, the
    // brackets are printed, nothing is split, and x keeps its value because no bracket was
    // interpreted.
    x = 10;
    sheet.PrintUnderlinedPDF(plain, scratch, QStringLiteral("[a§°b]"), x, y);
    ASSERT_EQ(plain.shown.size(), 1u);
    EXPECT_EQ(plain.shown[0].text, QStringLiteral("[ab]"));
    EXPECT_FLOAT_EQ(x, 10);
}

// --- signature field --------------------------------------------------------------------------------

class SignatureTest : public LayoutSheetTest {
protected:
    void SetUp() override
    {
        LayoutSheetTest::SetUp();
        QImage picture(40, 10, QImage::Format_RGB32);
        picture.fill(Qt::black);
        // A fatal failure in SetUp keeps the test body from running, so the signature tests do not
        // go on without their picture file.
        ASSERT_TRUE(picture.save(path(QStringLiteral("vorlagen/sig.png"))));
        // Signs only: no date, no history, no lock area.
        setCover({{QStringLiteral("l_zch"), QStringLiteral("MM")}, {QStringLiteral("l_zch_2"), QStringLiteral("M2")}});
    }
    // An entry is a list divided by "^": the sign, the path of the picture and, if given, a second
    // sign. The session is shared, so each test sets the slot before it draws.
    void entry(const QString& e) { model::controlSession().Unterschriften[0] = e; }
    /// The picture's path as a host names it (Windows form).
    QString sig() const { return dataFolder() + QStringLiteral("vorlagen\\sig.png"); }
};

TEST_F(SignatureTest, DrawsTheMatchingSignersPicture)
{
    RecordingTarget box;
    box.CurrentX = 1000;
    box.CurrentY = 3000;
    entry(QStringLiteral("MM^") + sig());
    sheet.DrawSignatureField(QStringLiteral("l_name_unter"), PrintForm::kSignScreen, box);
    ASSERT_EQ(box.pictures.size(), 1u);
    EXPECT_EQ(box.pictures[0].x, 1000);
    // The picture is placed 250 above the pen, half its height of 500.
    EXPECT_EQ(box.pictures[0].y, 2750);
    EXPECT_EQ(box.pictures[0].w, 2300);
    EXPECT_EQ(box.pictures[0].h, 500);
    // Date field 2: the second sign of the entry, 2000 right and 300 up; zoom scales.
    SheetParts::view(sheet).m_dblZoom = 0.5;
    // The first sign matches nobody, but the third part names the sign of date field 2. The file
    // name is written in capitals although it was saved in small letters, so it must be found
    // regardless of case. With zoom 0.5 the place is 1000 + 2000 * 0.5 = 2000 and 3000 - 300 * 0.5
    // = 2850.
    entry(QStringLiteral("XX^") + dataFolder() + QStringLiteral("vorlagen\\SIG.PNG^M2"));
    sheet.DrawSignatureField(QStringLiteral("l_datum_2"), PrintForm::kSignScreen, box);
    ASSERT_EQ(box.pictures.size(), 2u);
    EXPECT_EQ(box.pictures[1].x, 2000);
    EXPECT_EQ(box.pictures[1].y, 2850);
    EXPECT_EQ(box.pictures[1].w, 1150);
    RecordingPdf pdf;
    SheetParts::definition(sheet).m_nFormat = 1;  // a portrait page, 842 points high
    // The zoom of 0.5 has no effect on the PDF: x is (1000 + 2000) / 20 = 150 points and the width
    // 2300 / 20 = 115 points. The pen is still where it was set at the start, since drawing a
    // picture does not move it.
    sheet.DrawSignatureField(QStringLiteral("l_datum_2"), PrintForm::kSignPdf, box, &pdf);
    ASSERT_EQ(pdf.images.size(), 1u);
    EXPECT_DOUBLE_EQ(pdf.images[0][0], 150);
    EXPECT_DOUBLE_EQ(pdf.images[0][2], 115);
    // The printer maps the form position and the size as coordinates.
    SheetParts::view(sheet).m_bMitForm = true;
    SheetParts::view(sheet).m_dblPrnXFak = SheetParts::view(sheet).m_dblPrnYFak = 0.5;
    SheetParts::definition(sheet).m_dblPrnXAdd = 10;
    RecordingTarget printer;
    printer.CurrentX = 1000;
    printer.CurrentY = 3000;
    sheet.DrawSignatureField(QStringLiteral("l_datum_2"), PrintForm::kSignPrinter, printer);
    ASSERT_EQ(printer.pictures.size(), 1u);
    // The printer scales first and then adds its offset: (1000 + 2000) * 0.5 + 10 = 1510, and
    // (3000 - 300) * 0.5 = 1350 for y. The width goes through the same mapping as a place, so it
    // too gets the offset: 2300 * 0.5 + 10 = 1160.
    EXPECT_EQ(printer.pictures[0].x, 1510);
    EXPECT_EQ(printer.pictures[0].y, 1350);
    EXPECT_EQ(printer.pictures[0].w, 1160);
    EXPECT_EQ(printer.pictures[0].h, 250);
}

// A field without a usable signature stays empty and raises no error, whether the sign, the path,
// the file or the field is the reason. The loop varies the entry while the field stays the same,
// and the calls after it vary the field and the sign while the entry is valid.
TEST_F(SignatureTest, DrawsNothingWithoutAMatchOrAPicture)
{
    const std::vector<QString> entries = {
        QStringLiteral("MM"),                                  // a single field matches nothing
        QStringLiteral("OTHER^") + sig(),                      // another signer
        QStringLiteral("OTHER^") + sig() + QStringLiteral("^M2"),  // another signer, the second sign of date field 2's
        QStringLiteral("MM^"),                                 // no file
        QStringLiteral("MM^") + dataFolder() + QStringLiteral("vorlagen\\missing.png"),  // cannot be loaded
        QStringLiteral("MM^/etc/passwd"),                      // no picture
    };
    for (const QString& e : entries) {
        RecordingTarget box;
        entry(e);
        sheet.DrawSignatureField(QStringLiteral("l_name_unter"), PrintForm::kSignScreen, box);
        EXPECT_TRUE(box.pictures.empty()) << e.toStdString();
    }
    // One target collects the four remaining calls, so the single check at the end covers them
    // all.
    RecordingTarget box;
    entry(QStringLiteral("MM^") + sig());
    sheet.DrawSignatureField(QStringLiteral("l_unterschrift"), PrintForm::kSignScreen, box);  // not a signature field
    sheet.DrawSignatureField(QStringLiteral("l_datum"), PrintForm::kSignScreen, box);         // nor is the date without a number
    // Emptying the sign must come after the two calls above, which are meant to draw nothing
    // because of their field names and not for want of a sign.
    zarp->SetVariSym(QString(), QStringLiteral("l_zch"));
    sheet.DrawSignatureField(QStringLiteral("l_name_unter"), PrintForm::kSignScreen, box);  // no sign
    sheet.DrawSignatureField(QStringLiteral("l_datum_3"), PrintForm::kSignScreen, box);     // no signer key at all
    EXPECT_TRUE(box.pictures.empty());
}

// The path comes from the entry as it stands, here an absolute one with forward slashes in a
// temporary folder, while the other tests use backslashes below the data folder. The folder is
// removed when the test ends.
TEST_F(SignatureTest, APictureOutsideTheInstallationIsDrawnFromTheEntrysPath)
{
    // Signature pictures are the host's: kept wherever it keeps them.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    QImage picture(40, 10, QImage::Format_RGB32);
    picture.fill(Qt::black);
    ASSERT_TRUE(picture.save(elsewhere.filePath(QStringLiteral("signer.png"))));
    RecordingTarget box;
    entry(QStringLiteral("MM^") + elsewhere.filePath(QStringLiteral("signer.png")));
    sheet.DrawSignatureField(QStringLiteral("l_name_unter"), PrintForm::kSignScreen, box);
    EXPECT_EQ(box.pictures.size(), 1u);
}

// Each field finds its sign under its own symbol: the name field in l_zch, the supplier's date
// field in l_zch_lief and the customer's in l_zch_kd. The customer's date is empty and the picture
// is drawn all the same, so a missing date must not be made a condition.
TEST_F(SignatureTest, TheEntryAndTheSignAloneDecide)
{
    // Whatever else the report holds: a field whose sign the host's entry
    // names shows the picture, the supplier's and the customer's alike.
    setCover({{QStringLiteral("l_zch"), QStringLiteral("kvogt")},
              {QStringLiteral("l_zch_lief"), QStringLiteral("kvogt")},
              {QStringLiteral("l_datum_lief"), QStringLiteral("11.12.26")},
              {QStringLiteral("l_zch_kd"), QStringLiteral("kvogt")},
              {QStringLiteral("l_datum_kd"), QString()}});
    entry(QStringLiteral("kvogt^") + sig());
    for (const char* field : {"l_name_unter", "l_datum_lief", "l_datum_kd"}) {
        SCOPED_TRACE(field);
        RecordingTarget box;
        sheet.DrawSignatureField(QString::fromLatin1(field), PrintForm::kSignScreen, box);
        EXPECT_EQ(box.pictures.size(), 1u);
    }
}

// --- markers in head fields --------------------------------------------------------------

TEST(HeadFieldMarkersTest, MarkersBecomeTheirCharacters)
{
    // The string table is shared by the whole process and its language decides which marker texts
    // are known. The language is kept here and put back at the end, because 1033 and 1031 are set
    // in between.
    auto& table = platform::ownStringTable();
    const int32_t language = table.LangNr;
    table.LangNr = 1033;
    // A marker is a number or a text between two tildes. What is not known stays in the text with
    // its tildes, and so does an unclosed marker. In "~ ~2266~ 5" the first two tildes enclose a
    // blank, which is no marker, so the second tilde has to remain available as the start of the
    // next one.
    struct Case {
        const char* name;
        QString text;
        QString shown;
    } cases[] = {
        {"position by number", QStringLiteral("Bore ~2159~ 0.2 A"), QStringLiteral("Bore \u2316 0.2 A")},
        {"sign by its English text", QStringLiteral("Rz ~Less_Equal~ 6.3"), QStringLiteral("Rz \u2264 6.3")},
        {"two in a row", QStringLiteral("~2267~~2271~"), QStringLiteral("\u2265\u03B1")},
        {"diameter", QStringLiteral("~2278~ 40"), QStringLiteral("\u00F8 40")},
        {"flatness and run-out", QStringLiteral("~2150~/~2163~"), QStringLiteral("\u23E5/\u2330")},
        {"circled letters", QStringLiteral("~EKreis~~MKreis~~PKreis~"), QStringLiteral("\u24BA\u24C2\u24C5")},
        {"number outside the table", QStringLiteral("~2279~ and ~1636~"), QStringLiteral("~2279~ and ~1636~")},
        {"German text while English", QStringLiteral("~Kleiner_Gleich~"), QStringLiteral("~Kleiner_Gleich~")},
        {"lone tilde before a marker", QStringLiteral("~ ~2266~ 5"), QStringLiteral("~ \u2264 5")},
        {"unclosed", QStringLiteral("a ~2266"), QStringLiteral("a ~2266")},
        {"no marker", QStringLiteral("Plain text"), QStringLiteral("Plain text")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(markersAsCharacters(c.text), c.shown) << c.name;
    // The same text that stayed unchanged under English is now replaced, so marker texts are
    // looked up in the current language alone.
    table.LangNr = 1031;
    EXPECT_EQ(markersAsCharacters(QStringLiteral("~Kleiner_Gleich~ 2")), QStringLiteral("\u2264 2"));
    table.LangNr = language;
}

// The cells of a row share a ProcessRowValues object that gathers limits and measured values as
// the columns are processed from left to right. A range column draws its bar from what was
// gathered so far, so the order of the calls below is part of what is tested.
TEST(ProcessCellTest, RangeColumnsUseWhatEarlierColumnsRead)
{
    model::TeilBericht tb;
    tb.setSymbols(QStringLiteral("sollwert^ot^ut^ist1^ist2^vorgang^"));
    tb.AddMerkStr(1, QStringLiteral("148^0.2^-0.2^148.05^^x^"));
    tb.AddMerkStr(2, QStringLiteral("10^0.1^^10.2^^^"));
    const QString range = QStringLiteral("vda24range");
    ProcessRowValues row;
    // Before its value's column a range column shows nothing.
    ProcessCell cell = processCell(tb, 1, QStringLiteral("ist1_range"), range, row, true, true);
    EXPECT_TRUE(cell.handled);
    EXPECT_EQ(cell.picture, 0);
    // Limits are the nominal value plus the deviation: 148 - 0.2 = 147.8 and 148 + 0.2 = 148.2.
    EXPECT_EQ(processCell(tb, 1, QStringLiteral("tol_min"), range, row, true, true).text, vb::formatNumber(147.8));
    EXPECT_EQ(processCell(tb, 1, QStringLiteral("tol_max"), range, row, true, true).text, vb::formatNumber(148.2));
    EXPECT_EQ(processCell(tb, 1, QStringLiteral("ist1"), range, row, true, true).text, QStringLiteral("148.05"));
    cell = processCell(tb, 1, QStringLiteral("ist1_range"), range, row, true, true);
    // The value 148.05 lies 0.05 above the nominal 148, a quarter of the upper deviation 0.2,
    // hence 25 percent. The cell now carries a picture and its size in place of a text.
    EXPECT_EQ(cell.picture, PrintForm::ToleranceBarIndex(25, 0, 1));
    EXPECT_EQ(cell.width, 1550);
    EXPECT_EQ(cell.height, 230);
    EXPECT_TRUE(cell.text.isEmpty());
    // Upper limit only: the bar of that kind; beyond it the last one.
    ProcessRowValues upperOnly;
    // The second row has no lower deviation. Its value 10.2 is 0.2 above 10 with 0.1 allowed, so
    // 200 percent, and the second index argument is 1 where it was 0 with both limits. A separate
    // row object keeps the first row's values out.
    processCell(tb, 2, QStringLiteral("tol_max"), range, upperOnly, true, true);
    processCell(tb, 2, QStringLiteral("ist1"), range, upperOnly, true, true);
    EXPECT_EQ(processCell(tb, 2, QStringLiteral("ist1_range"), range, upperOnly, true, true).picture, PrintForm::ToleranceBarIndex(200, 1, 1));
    EXPECT_FALSE(processCell(tb, 1, QStringLiteral("merkbez"), range, row, true, true).handled);

    // Process steps: the picture of a filled step, the empty one otherwise,
    // 300 units right and 150 up; without pictures an ordinary column.
    const QString steps = QStringLiteral("vda24prenth");
    ProcessRowValues none;
    cell = processCell(tb, 1, QStringLiteral("vorgang"), steps, none, true, false);
    EXPECT_EQ(cell.picture, stepPicture::kVorgang);
    EXPECT_EQ(cell.dx, 300);
    EXPECT_EQ(cell.dy, -150);
    // The empty picture appears both for a step column without content and for "lager", a column
    // this part report does not have at all.
    EXPECT_EQ(processCell(tb, 2, QStringLiteral("vorgang"), steps, none, true, false).picture, stepPicture::kLeer);
    EXPECT_EQ(processCell(tb, 1, QStringLiteral("lager"), steps, none, true, false).picture, stepPicture::kLeer);
    EXPECT_FALSE(processCell(tb, 1, QStringLiteral("vorgang"), steps, none, false, false).handled);
}

TEST(RowValuesTest, ValueCountNestLinesAndCrossMarks)
{
    // The count is the number behind the slash, and it is read only when the text starts with a
    // star. "*3/16*1;2" gives 16, "ab/7" gives 0, and a missing star at the end does no harm, as
    // "*3/40" shows. Rows marked as text rows give 0 whatever they contain.
    struct Count {
        const char* ist1;
        bool textRow;
        int16_t values;
    } counts[] = {{"*3/16*1;2", false, 16}, {"*3/5*", false, 5}, {"*3/16*", true, 0}, {"12.5", false, 0}, {"ab/7", false, 0}, {"*3/40", false, 40},
                      {"*3", false, 0}, {"*", false, 0}, {"**/2*", false, 2}};
    for (const Count& c : counts)
        EXPECT_EQ(rowValueCount(QString::fromLatin1(c.ist1), c.textRow), c.values) << c.ist1;
    // The lines are the value count divided by the values per line, rounded up: 16 per line for
    // "vda25", 4 for "vda25pnest". So 17 values need 2 lines in the first case, and 5 values need
    // 2 in the second. Above 80 and 32 values the result drops back to 1 instead of growing
    // further.
    struct Nest {
        int16_t values;
        const char* type;
        int16_t lines;
    } nests[] = {{0, "vda25", 1}, {16, "vda25", 1}, {17, "vda25", 2}, {80, "vda25", 5}, {81, "vda25", 1},
                 {4, "vda25pnest", 1}, {5, "vda25pnest", 2}, {32, "vda25pnest", 8}, {33, "vda25pnest", 1}};
    for (const Nest& n : nests)
        EXPECT_EQ(nestLinesPerValue(n.values, QString::fromLatin1(n.type)), n.lines) << n.values << n.type;
    EXPECT_EQ(crossMarkText(QStringLiteral("#ja"), QStringLiteral("ja")), QStringLiteral("x"));
    EXPECT_EQ(crossMarkText(QStringLiteral("#ja"), QStringLiteral("nein")), QString());
    EXPECT_EQ(crossMarkText(QStringLiteral("#nein:fails"), QStringLiteral("nein")), QStringLiteral("fails"));
    EXPECT_EQ(crossMarkText(QStringLiteral("#ja:passes"), QStringLiteral("nein")), QString());
    // Separators between values become the given text, while one at the end is dropped together
    // with the blanks behind it, so no stray ";" is measured.
    EXPECT_EQ(cellMeasureText(QStringLiteral("1.2§°1.3§°  "), QStringLiteral(";")), QStringLiteral("1.2;1.3"));
    EXPECT_EQ(cellMeasureText(QStringLiteral("1.2 "), QStringLiteral(";")), QStringLiteral("1.2"));
    // The view gives what the text gives, from the cell itself or not.
    for (const char* sep : {"", ";", " "}) {
        for (const char* text : {"12.345§°", "12.345 §°", "12.345", "1.2§°1.3§°  ", "§°", "", "  ", "a§°b", "§°x§°", "§", "x§°§°"}) {
            const QString t = QString::fromUtf8(text), d = QString::fromUtf8(sep);
            // The view may point into this buffer instead of the cell, so the buffer has to live
            // until the view has been turned into a string.
            QString scratch;
            EXPECT_EQ(cellMeasureView(t, d, scratch).toString(), cellMeasureText(t, d)) << text << " with \"" << sep << '"';
        }
    }
}

// The separator is found, replaced and dropped as a search for the whole
// pair finds it, also next to a lone half of it.
TEST(RowValuesTest, SeparatorSearchAndBracketBalanceAgreeWithPlainTextOperations)
{
    for (const char* text : {"", "§", "°", "§°", "°§", "§§°", "°§°", "§x°§°", "12.3§°4.5§°", "§°§°", "a§", "[1.2§°3.4", "1.2§°3.4]", "[1.2]§°"}) {
        const QString t = QString::fromUtf8(text);
        // The range runs from negative starts, which QString::indexOf counts from the end, to one
        // place past the end. The own search must agree with it at these edges as well.
        for (qsizetype from = -3; from <= t.size() + 1; ++from)
            EXPECT_EQ(separatorIndex(t, from), t.indexOf(kValueSeparator, from)) << text << " from " << from;
        for (const char* sep : {"", ";", "  "}) {
            const QString d = QString::fromUtf8(sep);
            // QString::replace changes the string it is called on, so a copy is taken and the text
            // stays usable for the next separator.
            EXPECT_EQ(withSeparator(t, d), QString(t).replace(kValueSeparator, d)) << text << " with \"" << sep << '"';
        }
    }
    // One missing bracket is added at the outer edge of the line, outside any separators, so
    // "[1.2§°" becomes "[1.2§°]". Separator pairs are skipped when looking for the bracket at an
    // edge, but half a pair counts as content, which is why "§§°[1.2" stays as it is. "[1.2] [3.4"
    // is left alone too, since it already holds a closing bracket.
    struct Balance {
        const char* line;
        const char* balanced;
    };
    for (const Balance& b : std::initializer_list<Balance>{{"1.2 3.4", "1.2 3.4"},
                                                           {"[1.2 3.4", "[1.2 3.4]"},
                                                           {"1.2 3.4]", "[1.2 3.4]"},
                                                           {"[1.2§°", "[1.2§°]"},
                                                           {"§°1.2]§°", "[§°1.2]§°"},
                                                           {"[1.2] [3.4", "[1.2] [3.4"},
                                                           {"§°", "§°"},
                                                           {"§°§°[1.2§°§°", "§°§°[1.2§°§°]"},
                                                           {"§§°[1.2", "§§°[1.2"},
                                                           {"1.2]°§°", "1.2]°§°"},
                                                           {"§°[1.2]§°", "§°[1.2]§°"},
                                                           {"§°1.2§°]", "[§°1.2§°]"},
                                                           {"[§°", "[§°]"},
                                                           {"]", "[]"}}) {
        QString line = QString::fromUtf8(b.line);
        balanceValueBrackets(line);
        EXPECT_EQ(line, QString::fromUtf8(b.balanced)) << b.line;
    }
    // Measured-value columns, told by their symbols.
    struct Column {
        // "stp" counts only at the start of the symbol, so "xstp" is not a measured column, while
        // "ist1" and "ist2" count anywhere, even inside "iist1" or a joined symbol such as
        // "tol+ist2". The bare "ist" and other numbers do not count.
        const char* sym;
        bool measured;
    };
    for (const Column& c : std::initializer_list<Column>{{"stp1", true},
                                                         {"stp", true},
                                                         {"st", false},
                                                         {"ist1", true},
                                                         {"ist2", true},
                                                         {"ist3", false},
                                                         {"ist", false},
                                                         {"tol+ist2", true},
                                                         {"xstp", false},
                                                         {"iist1", true},
                                                         {"merkbez", false},
                                                         {"", false}}) {
        EXPECT_EQ(measuredColumn(QString::fromUtf8(c.sym)), c.measured) << c.sym;
    }
}

class PageRowsTest : public LayoutSheetTest {};

TEST_F(PageRowsTest, PageCellTextRoundsNumbersAndEndsOrKeepsOnFailure)
{
    std::vector<QString> failed;
    auto fail = [&](const QString& t) {
        failed.push_back(t);
        // The callback leaves by an exception, so pageCellText is abandoned at that point and does
        // not return a text.
        throw std::runtime_error("row ends");
    };
    // The expected text is taken from the sheet's own formatting, so the test does not depend on
    // the number of decimals or the decimal sign in force.
    const QString one = sheet.FormatValues(QStringLiteral("1.23456"), false);
    ASSERT_FALSE(one.isEmpty());
    // The separator pair is removed before rounding, so "1.23§°456" is treated as the single
    // number 1.23456.
    EXPECT_EQ(sheet.pageCellText(QStringLiteral("1.23§°456"), QStringLiteral("ist1"), fail, true), one);
    EXPECT_EQ(sheet.pageCellText(QStringLiteral("12"), QStringLiteral("pos"), fail, true), QStringLiteral("12"));
    EXPECT_EQ(sheet.pageCellText(QStringLiteral("text"), QStringLiteral("ist1"), fail, true), QStringLiteral("text"));
    // Lists are divided by carriage returns and each line is rounded by itself. The empty line
    // between the two returns is kept, so later values stay on their own lines.
    EXPECT_EQ(sheet.pageCellText(QStringLiteral("1.23456\r\r2"), QStringLiteral("stp1"), fail, true),
              one + QStringLiteral("\r\r") + sheet.FormatValues(QStringLiteral("2"), false));
    // A value that cannot be rounded in a list: the screen keeps the lines
    // before it, the printed page ends the row.
    EXPECT_EQ(sheet.pageCellText(QStringLiteral("1.23456\r[\r2"), QStringLiteral("ist1"), fail, false), one);
    EXPECT_TRUE(failed.empty());
    EXPECT_THROW(sheet.pageCellText(QStringLiteral("1.23456\r[\r2"), QStringLiteral("ist1"), fail, true), std::runtime_error);
    EXPECT_EQ(failed, std::vector<QString>{QStringLiteral("[")});
}

TEST(PageRowsSelectionTest, PrintColumnsPartReportsWithoutRowsAndSharedPages)
{
    model::TeilBericht tb;
    tb.setSymbols(QStringLiteral("print^toprint^merkbez^"));  // "print" at the first place counts
    // Two columns decide together whether a row is printed. Either may be empty, "nein^ja" is
    // printed although the first says no, and "x^nein" is not although the first is filled. With
    // both empty the row is left out.
    struct Case {
        const char* line;
        bool selected;
    } cases[] = {{"ja^^a^", true},      {"ja^ja^b^", true}, {"^^c^", false},     {"nein^ja^d^", true},
                 {"x^y^e^", true},      {"^ja^f^", true},   {"nein^^g^", false}, {"x^nein^h^", false}};
    // Rows of a part report are counted from 1 and the array from 0, hence r - 1.
    for (int16_t r = 1; r <= int16_t(std::size(cases)); ++r)
        tb.AddMerkStr(r, QString::fromLatin1(cases[r - 1].line));
    for (int16_t r = 1; r <= int16_t(std::size(cases)); ++r)
        EXPECT_EQ(PrintForm::selectedForPrinting(tb, r), cases[r - 1].selected) << cases[r - 1].line;
    model::TeilBericht plain;
    plain.setSymbols(QStringLiteral("merkbez^"));
    plain.AddMerkStr(1, QStringLiteral("a^"));
    // Without the two selection columns there is nothing to choose by, and the row is printed.
    EXPECT_TRUE(PrintForm::selectedForPrinting(plain, 1));

    EXPECT_TRUE(PrintForm::partReportWithoutRows(QStringLiteral("Inhalt"), 3));
    EXPECT_TRUE(PrintForm::partReportWithoutRows(QStringLiteral("Engagement Qualité"), 1));
    // For this name the second argument matters: it counts with 11 and not with 10. The name alone
    // is therefore not enough to decide.
    EXPECT_TRUE(PrintForm::partReportWithoutRows(QStringLiteral("Ingredients"), 11));
    EXPECT_FALSE(PrintForm::partReportWithoutRows(QStringLiteral("Ingredients"), 10));
    EXPECT_FALSE(PrintForm::partReportWithoutRows(QStringLiteral("Maße"), 2));

    auto& lib = foundation::lib<foundation::PageSwitches>();
    // The switch is library-wide, so its value is kept and put back after both settings were
    // tried. When it is on, "vda25" shares a page as well, which it does not do otherwise.
    const bool kept = lib.g_bOhneSeitenumbruch;
    lib.g_bOhneSeitenumbruch = false;
    EXPECT_TRUE(PrintForm::allPartReportsOnPage(QStringLiteral("dvi_new"), 2));
    EXPECT_FALSE(PrintForm::allPartReportsOnPage(QStringLiteral("dvi_new"), 5));
    EXPECT_FALSE(PrintForm::allPartReportsOnPage(QStringLiteral("vda25"), 2));
    lib.g_bOhneSeitenumbruch = true;
    EXPECT_TRUE(PrintForm::allPartReportsOnPage(QStringLiteral("vda25"), 2));
    lib.g_bOhneSeitenumbruch = kept;
}

TEST_F(FieldTextTest, NestCellShownPerNestAndInColumns)
{
    sheet.AddScrollPos(QStringLiteral("nr"), 500, 100, QString(), 0, 0);
    sheet.AddScrollPos(QStringLiteral("ist1"), 3000, 1000, QString(), 0, 0);
    SheetParts::view(sheet).m_dblZoom = 1;
    SheetParts::pagination(sheet).m_lngDeltaY = 100;
    SheetParts::pagination(sheet).m_lngScrollTop = 50;
    // Carriage returns divide the cell into samples and colons divide a sample into nests. This
    // cell has two samples of three nests, with a value separator at the very end.
    const QString cell = QStringLiteral("1.1:2.1:3.1\r1.2:2.2:3.2\u00a7\u00b0\r");

    RecordingTarget box;
    sheet.DrawNestValues(box, 1, 3000, cell, 3);
    std::vector<std::tuple<QString, double, double>> got;
    for (const auto& t : box.texts)
        got.emplace_back(t.text.trimmed(), t.x, t.y);
    // The values are regrouped from samples to nests: 1.1 and 1.2 belong to nest 1. Each nest
    // takes three line heights of 100, with its heading at the top and its values one line below,
    // so the headings stand at 50, 350 and 650.
    const std::vector<std::tuple<QString, double, double>> perNest{
        {"FN1", 1000, 50}, {"1.1 1.2", 1000, 150}, {"FN2", 1000, 350}, {"2.1 2.2", 1000, 450}, {"FN3", 1000, 650}, {"3.1 3.2", 1000, 750}};
    EXPECT_EQ(got, perNest);

    RecordingTarget columns;
    sheet.DrawNestColumns(columns, 1, cell, 3);
    // Five heading numbers and then two samples of three values. The check is fatal because the
    // indexes up to 10 are used below.
    ASSERT_EQ(columns.texts.size(), 5u + 6u);
    // Head row: 1 to 5, bold, each 600 plus its own width after the last.
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(columns.texts[size_t(n)].text, QString::number(n + 1));
        // The column starts at 1000, the first number stands 210 further right, and each following
        // one 610 further: 600 plus the ten units of its single character.
        EXPECT_EQ(columns.texts[size_t(n)].x, 1000 + 200 + 10 + n * 610);
        EXPECT_EQ(columns.texts[size_t(n)].y, 50);
    }
    EXPECT_EQ(columns.texts[5].text, QStringLiteral("1.1"));
    EXPECT_EQ(columns.texts[5].x, 1210);
    EXPECT_EQ(columns.texts[5].y, 150);
    EXPECT_EQ(columns.texts[10].text, QStringLiteral("3.2\u00a7\u00b0"));
    // Values stand under their heading numbers, so the third nest is at 1210 + 2 * 610 although
    // the values are wider than the headings. The second sample is one line height lower, and its
    // separator is still part of the printed text.
    EXPECT_EQ(columns.texts[10].x, 1210 + 2 * 610);
    EXPECT_EQ(columns.texts[10].y, 250);

    // A column that does not exist draws nothing.
    RecordingTarget none;
    // One index lies beyond the two columns added above and the other is negative, so both ends of
    // the range are tried.
    sheet.DrawNestValues(none, 7, 3000, cell, 3);
    sheet.DrawNestColumns(none, -1, cell, 3);
    EXPECT_TRUE(none.texts.empty());
}

}  // namespace
}  // namespace zarp::printform
