// Label printing: the label kind choice, the report's decision, the calls
// to the layout engine and the geometry of the label sheet.
#include "platform/ui/Prompter.h"
#include "reportlib/printform/print/ArrangmentModel.h"
#include "reportlib/printform/print/IArrangement.h"
#include "reportlib/printform/print/LabelArrangement.h"
#include "reportlib/printform/print/PrintDialogModel.h"

#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <map>

namespace zarp::printform {
namespace {

/// The engine's calls as lines.
class RecordingArrangement : public IArrangement {
public:
    // One line per call, in call order. A bar separates the arguments, so FillTable("ZARP", "x")
    // is kept as "Fill ZARP|x" and a test can cut it apart with section().
    QStringList calls;
    void Reset() override { calls << QStringLiteral("Reset"); }
    void DeclareTable(const QString& t, const QString& c, const QString& p) override { calls << QStringLiteral("Declare %1|%2|%3").arg(t, c, p); }
    void FillTable(const QString& t, const QString& v) override { calls << QStringLiteral("Fill %1|%2").arg(t, v); }
    void LoadTemplate(const QString& s, const QString& p) override { calls << QStringLiteral("Template %1|%2").arg(s, p); }
    void Arrange() override { calls << QStringLiteral("Arrange"); }
    void Finish() override { calls << QStringLiteral("Finish"); }
};

ArrangmentModel labelsFor(const QString& type, std::map<QString, QString> values, int16_t kind = 1)
{
    ArrangmentModel m;
    m.berTyp = type;
    // The lambda keeps its own copy of the map, since the model is returned and outlives the
    // parameter. A symbol that is not in the map reads as an empty text, so a test names only the
    // values that matter to it.
    m.value = [values](const QString& sym) {
        const auto it = values.find(sym);
        return it == values.end() ? QString() : it->second;
    };
    m.request.m_iMode = kind;
    m.request.m_iAnzahl = 8;
    m.request.m_sPfad = QStringLiteral("C:\\ZARP\\");
    return m;
}

TEST(LabelDecision, AtMostOneDecisionTheTypesRuleFirst)
{
    struct Case {
        const char* name;
        const char* type;
        std::map<QString, QString> values;
        bool approved, conditional, rejected;
    };
    const QString ja = QStringLiteral("ja");
    // The rows pin the order of the rules. In the generic rule bok goes before nok; for the qs
    // types a_ok or a_bok goes before the generic values, which count only when the type has no
    // decision of its own. For qs9000 the text in nok decides: "Verworfen" rejects even beside ok
    // = "ja", and another reason makes the release conditional.
    const Case cases[] = {
        {"generic approved", "vda25", {{QStringLiteral("ok"), ja}}, true, false, false},
        {"generic conditional before rejected", "vda25", {{QStringLiteral("bok"), ja}, {QStringLiteral("nok"), ja}}, false, true, false},
        {"generic rejected", "vda25", {{QStringLiteral("nok"), ja}}, false, false, true},
        {"none", "vda25", {}, false, false, false},
        {"qs type approved wins over a generic rejection", "qs9000te", {{QStringLiteral("a_ok"), ja}, {QStringLiteral("nok"), ja}}, true, false,
         false},
        {"qs type conditional by any text", "qs9000fe", {{QStringLiteral("a_bok"), QStringLiteral("x")}}, false, true, false},
        {"qs type without decision takes the generic one", "qs9000fo", {{QStringLiteral("ok"), ja}}, true, false, false},
        {"qs9000 words", "QS9000", {{QStringLiteral("nok"), QStringLiteral("Verworfen")}, {QStringLiteral("ok"), ja}}, false, false, true},
        {"qs9000 other reason", "qs9000", {{QStringLiteral("nok"), QStringLiteral("anderer Grund")}}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each row, so that no flag set by one row reaches the next.
        ArrangmentModel m = labelsFor(QString::fromLatin1(c.type), c.values);
        m.CollectLabelValues();
        EXPECT_EQ(m.m_bFreigegeben, c.approved);
        EXPECT_EQ(m.m_bBedingt, c.conditional);
        EXPECT_EQ(m.m_bAbgelehnt, c.rejected);
    }
}

TEST(LabelCalls, KindOneDeclaresAndFillsBothTablesThenTheTemplate)
{
    ArrangmentModel m = labelsFor(QStringLiteral("vda25"), {{QStringLiteral("l_zeichnr"), QStringLiteral("ZN-7")},
                                                            {QStringLiteral("a_name1"), QStringLiteral("Kunde AG")},
                                                            {QStringLiteral("dteil"), QStringLiteral("ja")},
                                                            {QStringLiteral("ok"), QStringLiteral("ja")}});
    m.request.m_bErst = true;
    m.request.m_iArt = 1;
    RecordingArrangement a;
    m.view(a);
    // ASSERT ends the test here, because the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(a.calls.size(), 8);
    EXPECT_EQ(a.calls[0], QStringLiteral("Reset"));
    EXPECT_EQ(a.calls[1], QStringLiteral("Declare Etikettendruck|Anzahl^Orientierung^ProZeile^ProSpalte^mmBreite^mmHoehe|^^^^^"));
    // The values follow the declared columns: 8 labels, no orientation, 2 per row, 4 per column,
    // 105 mm wide and 74.2 mm high.
    EXPECT_EQ(a.calls[2], QStringLiteral("Fill Etikettendruck|8^^2^4^105^74.2"));
    EXPECT_TRUE(a.calls[3].endsWith(QStringLiteral("|^^^^^^^^Kunde:^^^^^^^^^")));
    // Flags are passed as the words True and False. The ninth field is a_name1 ("Kunde AG") and
    // the eleventh l_zeichnr ("ZN-7"); values the report does not have stay as empty fields, so
    // the later ones keep their places.
    EXPECT_EQ(a.calls[4], QStringLiteral("Fill ZARP|True^False^False^False^False^True^False^False^Kunde AG^^ZN-7^^^^^^^^-1"));
    // The folder from labelsFor followed by the fixed part daten\etikettendruck.xml.
    EXPECT_EQ(a.calls[5], QStringLiteral("Template Main|C:\\ZARP\\daten\\etikettendruck.xml"));
    EXPECT_EQ(a.calls[6], QStringLiteral("Arrange"));
    EXPECT_EQ(a.calls[7], QStringLiteral("Finish"));
}

TEST(LabelCalls, KindsOutsideTheTableOnlyStartAndFinish)
{
    ArrangmentModel m = labelsFor(QStringLiteral("vda25"), {}, 7);
    RecordingArrangement a;
    m.view(a);
    // The whole list is compared, so a table or a template passed for kind 7 would fail the test.
    EXPECT_EQ(a.calls, (QStringList{QStringLiteral("Reset"), QStringLiteral("Arrange"), QStringLiteral("Finish")}));
}

TEST(LabelCalls, SheetRowsAndTrailingSeparatorsPerKind)
{
    // The reference count is set to 2 for each kind but appears only in the row of kind 2, as its
    // second field. The label heights fit the 297 mm of an A4 page: 4 × 74.2 = 296.8, 4 × 70 =
    // 280, 6 × 49.5 = 297 and 2 × 145 = 290.
    struct Case {
        int16_t kind;
        const char* sheet;
        bool extraSeparator;
    } const cases[] = {
        {2, "8^2^^2^4^105^74.2", false}, {3, "8^^2^4^105^70", true}, {4, "8^^2^6^105^49.5", true}, {5, "8^^2^2^105^145", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ArrangmentModel m = labelsFor(QStringLiteral("vda25"), {}, c.kind);
        m.request.m_iAnzahlReferenz = 2;
        RecordingArrangement a;
        m.view(a);
        ASSERT_EQ(a.calls.size(), 8);
        EXPECT_EQ(a.calls[2], QStringLiteral("Fill Etikettendruck|") + QString::fromLatin1(c.sheet));
        // The declaration reads table, columns, presets, so the middle part alone holds the column
        // names.
        const QString columns = a.calls[3].section(u'|', 1, 1);
        const QString values = a.calls[4].section(u'|', 1);
        // Kinds 3 and 4 pass one separator more than there are between the columns; the other two
        // match exactly.
        EXPECT_EQ(values.count(u'^'), columns.count(u'^') + (c.extraSeparator ? 1 : 0));
    }
}

TEST(LabelKind, TheChoiceArrangesTheTabAndCancelGoesBack)
{
    PrintDialogModel d{zarp::platform::Prompter::installed()};
    // Each entry ends with ^ and holds name, kind number and template file, separated by $. The
    // second entry has no file and the third has no valid number, yet both are listed by name.
    d.m_sEtikettenArten = QStringLiteral("Erstmuster$1$eigene.xml^Talvenz$2^Kaputt$x$a.xml^");
    EXPECT_EQ(d.labelKindNames(), (QStringList{QStringLiteral("Erstmuster"), QStringLiteral("Talvenz"), QStringLiteral("Kaputt")}));
    // An index of -1 stands for no selection and is refused.
    EXPECT_FALSE(d.chooseLabelKind(-1));
    EXPECT_TRUE(d.chooseLabelKind(0));
    EXPECT_EQ(d.m_iEtikettenModus, 1);
    EXPECT_EQ(d.m_sEtikettenDatei, QStringLiteral("eigene.xml"));
    EXPECT_EQ(d.txtAnzahl.text, QStringLiteral("8"));
    EXPECT_TRUE(d.chooseLabelKind(1));
    EXPECT_EQ(d.m_iEtikettenModus, 2);
    // Kind 2 is the one with a reference count: its input field appears, and Frame1 is switched
    // off.
    EXPECT_EQ(d.Label7Text, 2279);
    EXPECT_TRUE(d.txtAnzahlRef.visible);
    EXPECT_FALSE(d.Frame1Enabled);
    // The choice itself is accepted even though "x" gives no kind; the mode then falls to 0.
    EXPECT_TRUE(d.chooseLabelKind(2));
    EXPECT_EQ(d.m_iEtikettenModus, 0);  // not a number: no kind
    // A valid kind is set again, so that the count text "12a" is what makes ShowEtiketten throw.
    d.m_iEtikettenModus = 1;
    d.txtAnzahl.text = QStringLiteral("12a");
    EXPECT_THROW(d.ShowEtiketten(), vb::VbError);
}

// --- the layout engine ---------------------------------------------------------------------

LabelArrangement kindOneSheet(int count)
{
    // Collects and fills as for a real kind 1 sheet, but takes the template from memory, so the
    // geometry tests need no template file.
    ArrangmentModel m = labelsFor(QStringLiteral("vda25"), {{QStringLiteral("l_b_nr"), QStringLiteral("EMPB-7")}});
    m.request.m_iAnzahl = int16_t(count);
    LabelArrangement a;
    m.CollectLabelValues();
    m.FillArrangement(a);
    // Three known elements (frame, text, check) and one unknown. The placeholder {PB-Nummer} gets
    // the report's l_b_nr, here "EMPB-7".
    a.parseTemplate("<labels version=\"1\"><label><frame/><text x=\"4\" y=\"4\" w=\"90\" h=\"8\">PB {PB-Nummer}</text>"
                    "<check x=\"4\" y=\"20\" column=\"ChkErstmuster\">Erstmuster</check><unknown/></label></labels>");
    return a;
}

TEST(LabelSheet, KindOneIsTwoByFourLabelsOf105By74Point2OnA4)
{
    const LabelArrangement a = kindOneSheet(8);
    const auto& s = a.sheet();
    EXPECT_EQ(s.perRow, 2);
    EXPECT_EQ(s.perColumn, 4);
    EXPECT_DOUBLE_EQ(s.widthMm, 105.0);
    EXPECT_DOUBLE_EQ(s.heightMm, 74.2);
    EXPECT_EQ(a.pageCount(), 1);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Labels run row by row: index 5 is column 5 % 2 = 1 and row 5 / 2 = 2, so it starts at x
        // 105 and y 0.1 + 148.4 = 148.5. The 0.1 mm centres the sheet on the page: (297 - 4 ×
        // 74.2) / 2.
        const QRectF r = s.labelRect(i);
        EXPECT_NEAR(r.x(), (i % 2) * 105.0, 1e-9);
        EXPECT_NEAR(r.y(), 0.1 + (i / 2) * 74.2, 1e-9);
        EXPECT_NEAR(r.width(), 105.0, 1e-9);
        EXPECT_NEAR(r.height(), 74.2, 1e-9);
    }
    // A page holds 2 × 4 = 8 labels, so the ninth starts a second one.
    EXPECT_EQ(kindOneSheet(9).pageCount(), 2);
    EXPECT_EQ(a.elements().size(), 3);  // the unknown element is left out
    EXPECT_EQ(a.expand(QStringLiteral("PB {PB-Nummer}")), QStringLiteral("PB EMPB-7"));
}

TEST(LabelSheet, TheBordersLieWhereTheGeometrySaysOnThePage)
{
    const LabelArrangement a = kindOneSheet(8);
    // 10 dots per millimetre.
    QImage page(2100, 2970, QImage::Format_RGB32);
    // 10000 dots per metre make the 210 × 297 mm of A4 exactly 2100 × 2970 pixels, so a position
    // in millimetres times ten is a pixel.
    page.setDotsPerMeterX(10000);
    page.setDotsPerMeterY(10000);
    page.fill(Qt::white);
    {
        // The painter lives only in this block, so painting has ended before the pixels are read.
        QPainter p(&page);
        a.paintPage(p, 0);
    }
    auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    // Left border of the right-hand column of labels: 105 mm + 0.5 mm inset.
    int hits = 0;
    // The border is expected at 105.5 mm, pixel 1055; five pixels on either side allow for line
    // width and rounding.
    for (int x = 1050; x <= 1060; ++x)
        hits += dark(x, 400) ? 1 : 0;
    EXPECT_GT(hits, 0);
    // Bottom row: its top border at 0.1 + 3 × 74.2 + 0.5 mm.
    hits = 0;
    // 0.1 + 222.6 + 0.5 = 223.2 mm, which is pixel row 2232 and inside the range searched.
    for (int y = 2230; y <= 2240; ++y)
        hits += dark(300, y) ? 1 : 0;
    EXPECT_GT(hits, 0);
    // Between the borders of two labels of a column nothing is drawn.
    EXPECT_FALSE(dark(1000, 1400));
}

TEST(LabelSheet, ThePdfHasA4PagesAndNoFileIsLeftWhenItCannotBeWritten)
{
    QTemporaryDir dir;
    // Sixteen labels at eight to a page give the two pages counted below.
    const LabelArrangement a = kindOneSheet(16);
    const QString path = dir.filePath(QStringLiteral("labels.pdf"));
    ASSERT_TRUE(a.writePdf(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The character after "/Page" is part of each pattern, so the page tree's "/Type /Pages" is
    // not counted as a page.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 2);
    // The folder "missing" does not exist: writePdf must report false and must not create the
    // file.
    EXPECT_FALSE(a.writePdf(dir.filePath(QStringLiteral("missing/labels.pdf"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/labels.pdf"))));
}

TEST(LabelTemplate, WhatIsNotATemplateIsRefused)
{
    LabelArrangement a;
    // Refused are a well-formed document with another root element and one that breaks off inside
    // a text. A labels root without content is still a template and is accepted.
    EXPECT_FALSE(a.parseTemplate("<html/>"));
    EXPECT_FALSE(a.parseTemplate("<labels><label><text>open"));
    EXPECT_TRUE(a.elements().isEmpty());
    EXPECT_TRUE(a.parseTemplate("<labels/>"));
}

TEST(LabelTemplate, MoreElementsThanTheCapAreRefused)
{
    // The label element counts as one: n drawing elements make n + 1.
    auto templateOf = [](int texts) {
        QByteArray xml = "<labels version=\"1\"><label>";
        for (int i = 0; i < texts; ++i)
            xml += "<text x=\"1\" y=\"1\" w=\"5\" h=\"5\">{Name}</text>\n";
        return xml + "</label></labels>";
    };
    struct Case {
        const char* name;
        int texts;
        bool read;
    };
    // The cap is 2000 elements: 1999 texts and their label reach it exactly and are read, while
    // 2000 texts make 2001 and are refused.
    const Case cases[] = {
        {"at the cap", LabelArrangement::kMaxElements - 1, true},
        {"one over the cap", LabelArrangement::kMaxElements, false},
        {"thirty thousand lines", 30000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelArrangement a;
        EXPECT_EQ(a.parseTemplate(templateOf(c.texts)), c.read);
        if (c.read) {
            EXPECT_TRUE(a.error().isEmpty()) << a.error().toStdString();
            EXPECT_EQ(a.elements().size(), c.texts);
        } else {
            // A refused template leaves a message and no elements, not the part read up to the
            // cap.
            EXPECT_EQ(a.error(), QStringLiteral("The label template holds more than 2000 elements and is not used."));
            EXPECT_TRUE(a.elements().isEmpty());
        }
    }
}

TEST(LabelTemplate, AnElementWithMoreAttributesThanTheCapIsRefused)
{
    auto templateOf = [](int extra) {
        QByteArray text = "<text x=\"1\" y=\"1\"";
        for (int i = 0; i < extra; ++i)
            text += " a" + QByteArray::number(i) + "='1'";
        // The equals signs in the XML declaration, in the comment and inside the title's value are
        // not attributes of the text element. If they were counted, the row at the cap would be
        // refused.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><labels><!-- a=1 b=2 --><label>" + text +
               " title=\"x=y\">{Name}</text></label></labels>";
    };
    struct Case {
        const char* name;
        int extra;
        bool read;
    };
    // The element has x, y and title besides the extra ones, hence the 3: 61 extra attributes make
    // 64 and are read, 62 make 65 and are refused.
    const Case cases[] = {
        {"at the cap", LabelArrangement::kMaxAttributes - 3, true},
        {"one over the cap", LabelArrangement::kMaxAttributes - 2, false},
        {"a megabyte of attributes", 100000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelArrangement a;
        EXPECT_EQ(a.parseTemplate(templateOf(c.extra)), c.read);
        if (c.read)
            EXPECT_EQ(a.elements().size(), 1) << a.error().toStdString();
        else
            EXPECT_EQ(a.error(), QStringLiteral("The label template holds an element with more than 64 attributes and is not used."));
    }
}

TEST(LabelTemplate, TheBundledTemplatesRead)
{
    for (const char* name : {"etikettendruck.xml", "Etiketten-Talvenz.xml"}) {
        SCOPED_TRACE(name);
        LabelArrangement a(QStringLiteral(ZARP_SOURCE_DIR "/resources/install/"));
        // The path mixes forward slashes with a backslash after daten, so LoadTemplate has to find
        // the file with both kinds of separator.
        a.LoadTemplate(QStringLiteral("Main"), QStringLiteral(ZARP_SOURCE_DIR "/resources/install/daten\\") + QString::fromLatin1(name));
        EXPECT_TRUE(a.error().isEmpty()) << a.error().toStdString();
        // An empty template also reads without an error, so the element count shows that the
        // content arrived.
        EXPECT_GT(a.elements().size(), 5);
    }
}

}  // namespace
}  // namespace zarp::printform
