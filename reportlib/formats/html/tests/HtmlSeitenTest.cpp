// The HTML pages of a report, read back with an HTML5 parser
// (python3-html5lib): values, check boxes, navigation and tables.
#include "reportlib/formats/html/HtmlSatz.h"
#include "reportlib/formats/html/HtmlSeiten.h"
#include "reportlib/formats/zip/ZipPacker.h"
#include "reportlib/formats/html/tests/HtmlTestEnv.h"

#include "platform/testsupport/TestPrompter.h"
#include "common/CommonState.h"
#include "platform/text/StringTable.h"

#include <QJsonArray>

namespace zarp::htmlexport {
namespace {

using testenv::ReportFixture;

/// Prints, for one page: the text of every element with an id, the state
/// of every check box, every link, and the cells of every table.
const char* kParse = R"(
import html5lib, json, sys
# As a browser opens a page from disk: the page's own declaration decides.
doc = html5lib.parse(open(sys.argv[1], 'rb').read(), treebuilder='etree', namespaceHTMLElements=False)
out = {'ids': {}, 'checked': {}, 'links': [], 'tables': []}
for e in doc.iter():
    i = e.get('id')
    if i is not None:
        if e.tag == 'input':
            out['checked'][i] = e.get('checked') is not None
        else:
            out['ids'][i] = ''.join(e.itertext())
    for a in ('href', 'src'):
        if e.get(a) is not None:
            out['links'].append(e.get(a))
    if e.tag == 'body' and e.get('style'):
        out['links'].append(e.get('style').split('url(')[1].split(')')[0])
    if e.tag == 'table' and e.find('.//th') is not None:
        t = {'head': [''.join(th.itertext()) for th in e.iter('th')], 'rows': []}
        for tr in e.iter('tr'):
            cells = [[td.get('bgcolor'), ''.join(td.itertext())] for td in tr.findall('td')]
            if cells:
                t['rows'].append(cells)
        out['tables'].append(t)
print(json.dumps(out))
)";

// Gives each test its own template folder under daten and checks the pages HtmlSeiten writes from
// it. The folder holds copies, so a test may remove a template file or add one without touching
// the samples. Most checks go through parse(), which returns what an HTML parser makes of the
// page; checks on encoding or escaping look at the raw bytes instead.
class HtmlSeitenTest : public zarp::testing::IsolatedTest {
protected:
    // The data folder handed to HtmlSeiten, which expects the closing "/". The tests also join
    // file names straight onto it, so the slash has to stay.
    QString daten;
    // The base set-up comes first, then a fresh library state, then the template copies. When the
    // parser module is absent, GTEST_SKIP returns from here: no folder is made and the test body
    // does not run, though TearDown still does.
    void SetUp() override
    {
        IsolatedTest::SetUp();
        model::testenv::freshLibrary();
        if (!testenv::haveHtml5lib())
            GTEST_SKIP() << "python3-html5lib is not installed";
        daten = path(QStringLiteral("daten/"));
        QDir().mkpath(daten + QStringLiteral("vorlagen"));
        // The patterns decide which templates a test can rely on: the cover and part templates
        // whose names begin with "vda25" (so "vda25eng" as well), the banner, and the pictures. A
        // test of another report type must copy its own template, as
        // BundledPartTemplatesFillEveryField does.
        for (const QString& f : QDir(testenv::sampleTemplates()).entryList({QStringLiteral("vda25*.htm"), QStringLiteral("zarpkopf"),
                                                                              QStringLiteral("*.gif"), QStringLiteral("*.jpg")}))
            QFile::copy(testenv::sampleTemplates() + f, daten + QStringLiteral("vorlagen/") + f);
    }
    // Resets the library before the base class tears down.
    // PagesWriteTheirFixedTextsAndTheGeneralCoverFields sets the report language and the string
    // table's language in shared state and does not put them back itself.
    void TearDown() override
    {
        foundation::resetLibraryState();
        IsolatedTest::TearDown();
    }
    // Returns an object with four keys: "ids" (element id to text), "checked" (id of an input to
    // its state), "links", and "tables" (only those with a header cell). The parser has already
    // resolved entities, so expected values are written unescaped. An input appears under
    // "checked" and not under "ids".
    static QJsonObject parse(const QString& page) { return testenv::python(kParse, {page}); }
    // The undecoded content, for checks on the encoding itself. A file that cannot be opened gives
    // an empty array, so an expected byte sequence is then reported as not found.
    static QByteArray bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Stands in for the grid's captions. The text carries both arguments, so a header cell shows
    // which part report and column were asked for: part 1, column 2 gives "Spalte 1.2".
    static QString caption(int16_t n, int16_t k) { return QStringLiteral("Spalte %1.%2").arg(n).arg(k); }
};

TEST_F(HtmlSeitenTest, CoverSheetGivesTheValuesBackWhateverTheyHold)
{
    // The "</span>" is what makes this value telling. An HTML5 parser keeps a bare "<1" or "& " as
    // text even when unescaped, but an unescaped end tag would close the element early and the
    // text read back would be cut short.
    const QString tricky = QStringLiteral("M<10 & \"gut\" </span><b>");
    // Symbols and values pair up by position, nine of each. l_sach_nr and l_grund_standort are
    // left out of the report, and the checks below use them for a field and a box without a value.
    ReportFixture r({QStringLiteral("l_b_nr"), QStringLiteral("l_lieferant"), QStringLiteral("l_lief_nr"), QStringLiteral("l_benennung"),
                     QStringLiteral("l_grund_neuteil"), QStringLiteral("l_grund_produkt"), QStringLiteral("l_grund_prozess"),
                     QStringLiteral("l_grund_lieferant"), QStringLiteral("l_grund_sonst")},
                    {QStringLiteral("EMPB<1>"), QStringLiteral("Hallberg & Söhne"), QStringLiteral("7003\"1"), tricky, QStringLiteral("ja"),
                     QStringLiteral("Ja"), QStringLiteral("x"), QStringLiteral("nein"), QString()});
    HtmlSeiten s(r.zarp, QStringLiteral("4711"), QStringLiteral("vda25"), daten, caption, platform::Prompter::installed());
    const QString page = path(QStringLiteral("deckblatt"));
    ASSERT_TRUE(s.HtmlDeckblatt(page));
    const QJsonObject o = parse(page);
    const QJsonObject ids = o[QStringLiteral("ids")].toObject();
    // The parsed text equals the stored value only if "<1>" was escaped on the way into the page.
    EXPECT_EQ(ids[QStringLiteral("l_b_nr")].toString(), QStringLiteral("EMPB<1>"));
    // Several symbols: one blank between the values.
    EXPECT_EQ(ids[QStringLiteral("l_lieferant^l_lief_nr")].toString(), QStringLiteral("Hallberg & Söhne 7003\"1"));
    EXPECT_EQ(ids[QStringLiteral("l_benennung")].toString(), tricky);
    // A symbol without a value shows a non-breaking space.
    EXPECT_EQ(ids[QStringLiteral("l_sach_nr")].toString(), QStringLiteral("\u00a0"));
    // The cover checks a box for "ja" alone.
    const QJsonObject checked = o[QStringLiteral("checked")].toObject();
    // "Ja" and "x" both count as not checked, so the comparison with "ja" takes letter case into
    // account. The part-report pages follow a wider rule, which
    // PartPageChecksEveryValueButEmptyAndNein covers.
    const std::pair<const char*, bool> boxes[] = {{"l_grund_neuteil", true},   {"l_grund_produkt", false}, {"l_grund_prozess", false},
                                                  {"l_grund_lieferant", false}, {"l_grund_sonst", false},   {"l_grund_standort", false}};
    for (const auto& [id, state] : boxes) {
        SCOPED_TRACE(id);
        EXPECT_EQ(checked[QLatin1String(id)].toBool(), state);
    }
}

TEST_F(HtmlSeitenTest, PagesWithCharactersBeyondTheCodePageAreUtf8AndSaySo)
{
    // None of these characters exists in windows-1252, so a page that holds them cannot stay in
    // the code page its template declares. In the inspector's name below it is the first letter,
    // U+0141, that has no place there, while U+00F3 would fit.
    const QString supplier = QStringLiteral("\u4e0a\u6d77\u7cbe\u5bc6\u96f6\u4ef6");
    const QString inspector = QStringLiteral("\u0141ukasz W\u00f3jcik");
    ReportFixture r({QStringLiteral("l_b_nr"), QStringLiteral("l_lieferant"), QStringLiteral("l_lief_nr"), QStringLiteral("l_name_lief"),
                     QStringLiteral("l_abt_lief")},
                    {QStringLiteral("B1"), supplier, QStringLiteral("7003"), inspector, QStringLiteral("QS")});
    // The cover values above do not reach the table of the part page; here the diameter sign
    // U+2300 in the second column is the character outside the code page.
    r.addPart(1, QStringLiteral("Ma\u00dfpr\u00fcfung"), QStringLiteral("pos^merkbez^sollwert^"), {QStringLiteral("1^\u2300 62 \u00b10,1^62^")});
    HtmlSeiten s(r.zarp, QStringLiteral("1"), QStringLiteral("vda25"), daten, caption, platform::Prompter::installed());
    const QString cover = path(QStringLiteral("deckblatt"));
    ASSERT_TRUE(s.HtmlDeckblatt(cover));
    // The parser decodes the file by the page's own declaration. Correct text therefore shows that
    // the declaration and the bytes written agree, which neither a look at the bytes nor at the
    // meta tag alone would show.
    const QJsonObject ids = parse(cover)[QStringLiteral("ids")].toObject();
    EXPECT_EQ(ids[QStringLiteral("l_lieferant^l_lief_nr")].toString(), supplier + QStringLiteral(" 7003"));
    EXPECT_EQ(ids[QStringLiteral("l_name_lief^l_abt_lief")].toString(), inspector + QStringLiteral(" QS"));
    EXPECT_TRUE(bytes(cover).contains("<meta charset=\"utf-8\">"));
    const QString part = path(QStringLiteral("teil"));
    ASSERT_TRUE(s.HtmlTeilberichtVorlage(part, 1, QStringLiteral("Ma\u00dfpr\u00fcfung")));
    // The path reads: first table, first row, second cell (merkbez), then index 1 for the text.
    // Index 0 of a cell is its background colour.
    EXPECT_EQ(parse(part)[QStringLiteral("tables")].toArray()[0].toObject()[QStringLiteral("rows")].toArray()[0].toArray()[1].toArray()[1].toString(),
              QStringLiteral("\u2300 62 \u00b10,1"));

    // A page the code page holds stays in it, as declared.
    ReportFixture plain({QStringLiteral("l_lieferant"), QStringLiteral("l_lief_nr")}, {QStringLiteral("Hallberg & S\u00f6hne"), QStringLiteral("7003")});
    // Writes to the same path as the first cover, so the UTF-8 page there has to be replaced
    // completely for the checks below to hold.
    HtmlSeiten p(plain.zarp, QStringLiteral("2"), QStringLiteral("vda25"), daten, caption, platform::Prompter::installed());
    ASSERT_TRUE(p.HtmlDeckblatt(cover));
    // One byte, 0xF6, stands for the "ö" here; in UTF-8 it would be the two bytes C3 B6. The
    // escape ends before the "h" because that is not a hexadecimal digit.
    EXPECT_TRUE(bytes(cover).contains("S\xf6hne"));
    EXPECT_TRUE(bytes(cover).contains("charset=\"windows-1252\""));
    EXPECT_EQ(parse(cover)[QStringLiteral("ids")].toObject()[QStringLiteral("l_lieferant^l_lief_nr")].toString(), QStringLiteral("Hallberg & S\u00f6hne 7003"));
}

TEST_F(HtmlSeitenTest, PartPageChecksEveryValueButEmptyAndNein)
{
    // "x" and "i.O." check the box here, whereas the cover accepts "ja" alone. Only an empty value
    // and "nein" leave it unchecked.
    const std::pair<const char*, bool> cases[] = {{"ja", true}, {"x", true}, {"i.O.", true}, {"nein", false}, {"", false}};
    for (const auto& [value, state] : cases) {
        SCOPED_TRACE(value);
        // The box in the template has the id "_ok", but the value comes from the cover symbol
        // "Mass_ok": the part report's name selects the prefix "Mass", and the box's id is
        // appended to it.
        ReportFixture r({QStringLiteral("Mass_ok")}, {QLatin1String(value)});
        r.addPart(1, QStringLiteral("Werkstoffprüfung"), QStringLiteral("pos^merkbez^"));
        HtmlSeiten s(r.zarp, QStringLiteral("1"), QStringLiteral("vda25"), daten, caption, platform::Prompter::installed());
        const QString page = path(QStringLiteral("teil"));
        ASSERT_TRUE(s.HtmlTeilberichtVorlage(page, 1, QStringLiteral("Werkstoffprüfung")));
        EXPECT_EQ(parse(page)[QStringLiteral("checked")].toObject()[QStringLiteral("_ok")].toBool(), state);
    }
    // A part report without a check-box prefix leaves the box unchecked.
    ReportFixture r({QStringLiteral("Mass_ok")}, {QStringLiteral("ja")});
    // The value is "ja", which checked the box in the loop above. Only the name of the part report
    // differs, so it is the name that decides whether the box has a value to read.
    r.addPart(1, QStringLiteral("Sichtprüfung"), QStringLiteral("pos^merkbez^"));
    HtmlSeiten s(r.zarp, QStringLiteral("1"), QStringLiteral("vda25"), daten, caption, platform::Prompter::installed());
    ASSERT_TRUE(s.HtmlTeilberichtVorlage(path(QStringLiteral("teil")), 1, QStringLiteral("Sichtprüfung")));
    EXPECT_FALSE(parse(path(QStringLiteral("teil")))[QStringLiteral("checked")].toObject()[QStringLiteral("_ok")].toBool());
}

// Each field of a bundled part-report template is filled, also where two
// stand in one sentence.
TEST_F(HtmlSeitenTest, BundledPartTemplatesFillEveryField)
{
    // The patterns in SetUp do not match this template, so it is added here. The file name is the
    // report type followed by "_teilbericht.htm", which is how the type "tulvor_neu" in the loop
    // below finds it.
    QFile::copy(testenv::sampleTemplates() + QStringLiteral("tulvor_neu_teilbericht.htm"), daten + QStringLiteral("vorlagen/tulvor_neu_teilbericht.htm"));
    ReportFixture r({QStringLiteral("l_b_nr"), QStringLiteral("l_sach_nr")}, {QStringLiteral("EMPB-1142"), QStringLiteral("4G0 301 117 C")});
    r.addPart(1, QStringLiteral("Ma\u00dfpr\u00fcfung"), QStringLiteral("pos^merkbez^"));
    // Each round writes to the same page path, and the ASSERT on the return value stops the test
    // before an earlier type's page could be read as the result of this one.
    for (const char* type : {"vda25", "vda25eng", "tulvor_neu"}) {
        SCOPED_TRACE(type);
        HtmlSeiten s(r.zarp, QStringLiteral("1"), QLatin1String(type), daten, caption, platform::Prompter::installed());
        const QString page = path(QStringLiteral("teil"));
        ASSERT_TRUE(s.HtmlTeilberichtVorlage(page, 1, QStringLiteral("Ma\u00dfpr\u00fcfung")));
        const QJsonObject ids = parse(page)[QStringLiteral("ids")].toObject();
        EXPECT_EQ(ids[QStringLiteral("l_b_nr")].toString(), QStringLiteral("EMPB-1142"));
        EXPECT_EQ(ids[QStringLiteral("l_sach_nr")].toString(), QStringLiteral("4G0 301 117 C"));
    }
}

TEST_F(HtmlSeitenTest, PartTableHasAColumnPerSymbolButTheLastAndBandedRows)
{
    ReportFixture r({QStringLiteral("l_b_nr")}, {QStringLiteral("B1")});
    // Three symbols give two columns: the last one, sollwert, is dropped, so 62, 10 and 5 must not
    // turn up in the cells. The second row starts with "^", which makes its pos empty.
    r.addPart(1, QStringLiteral("Maßprüfung"), QStringLiteral("pos^merkbez^sollwert^"),
              {QStringLiteral("1^Ø 62 <H7>^62^"), QStringLiteral("^Länge^10^"), QStringLiteral("3^A&B^5^")});
    HtmlSeiten s(r.zarp, QStringLiteral("1"), QStringLiteral("vda25"), daten, caption, platform::Prompter::installed());
    const QString page = path(QStringLiteral("teil"));
    ASSERT_TRUE(s.HtmlTeilberichtVorlage(page, 1, QStringLiteral("Maßprüfung")));
    const QJsonObject o = parse(page);
    EXPECT_EQ(o[QStringLiteral("ids")].toObject()[QStringLiteral("teilbericht_name")].toString(), QStringLiteral("Maßprüfung"));
    const QJsonArray tables = o[QStringLiteral("tables")].toArray();
    ASSERT_EQ(tables.size(), 1);
    // The captions show that columns are counted from 1 and that the header leaves out the last
    // symbol just as the rows do.
    EXPECT_EQ(tables[0][QStringLiteral("head")].toArray(), (QJsonArray{QStringLiteral("Spalte 1.1"), QStringLiteral("Spalte 1.2")}));
    // Each cell is its colour and its text. The first column is always grey; the others alternate
    // by row, white for rows 1 and 3 and yellow for row 2. The empty pos becomes a non-breaking
    // space. Comparing the whole array also catches a surplus row or cell.
    const QJsonArray expected{
        QJsonArray{QJsonArray{QStringLiteral("#B0B0B0"), QStringLiteral("1")}, QJsonArray{QStringLiteral("white"), QStringLiteral("Ø 62 <H7>")}},
        QJsonArray{QJsonArray{QStringLiteral("#B0B0B0"), QStringLiteral("\u00a0")}, QJsonArray{QStringLiteral("#FFFFC0"), QStringLiteral("Länge")}},
        QJsonArray{QJsonArray{QStringLiteral("#B0B0B0"), QStringLiteral("3")}, QJsonArray{QStringLiteral("white"), QStringLiteral("A&B")}}};
    EXPECT_EQ(tables[0][QStringLiteral("rows")].toArray(), expected);
}

TEST_F(HtmlSeitenTest, GeneratedPartPageEscapesItsValuesAndTellsSuccess)
{
    testing::TestPrompter prompter;
    // A page written successfully is reported through the prompter, so the answer to that message
    // must be set before HtmlTeilbericht is called.
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Data exported successfully."));
    ReportFixture r({QStringLiteral("l_b_nr"), QStringLiteral("l_name1")}, {QStringLiteral("B<1>"), QStringLiteral("Hallberg & Co")});
    r.addPart(1, QStringLiteral("Funktion \"A\""), QStringLiteral("pos^merkbez^ok^"), {QStringLiteral("1^<script>^i.O.^")});
    HtmlSeiten s(r.zarp, QStringLiteral("1"), QStringLiteral("vda25"), daten, caption, platform::Prompter::installed());
    const QString page = path(QStringLiteral("out.htm"));
    // HtmlTeilbericht returns the path it wrote or an empty string on failure, so this one
    // comparison checks both success and the right file.
    ASSERT_EQ(s.HtmlTeilbericht(page, 1, QStringLiteral("fu")), page);
    const QJsonObject o = parse(page);
    const QJsonArray rows = o[QStringLiteral("tables")].toArray()[0][QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toArray()[1].toArray()[1].toString(), QStringLiteral("<script>"));
    // Raw bytes are needed here: a parser reads a bare "&" followed by a blank as the same text,
    // so only the entity in the file shows that the value was escaped. The next check likewise
    // makes sure that no literal tag from the cell reached the file.
    EXPECT_TRUE(bytesOf(page).contains("Hallberg &amp; Co"));
    EXPECT_FALSE(bytesOf(page).contains("<script>"));
}

TEST_F(HtmlSeitenTest, NavigationNamesTheIngredientPartsByTheirDisplayNames)
{
    ReportFixture r({QStringLiteral("l_b_nr")}, {QStringLiteral("B1")});
    // The first two names show the mapping of htmlAnzeigeName: "Inhaltsstoffe" is displayed as
    // "Materialdatenblatt", and "Inhaltsstoffe 1" as "Inhaltsstoffe". A name without a mapping,
    // like the third, is shown as it is, escaped.
    r.addPart(1, QStringLiteral("Inhaltsstoffe"), QStringLiteral("pos^"));
    r.addPart(2, QStringLiteral("Inhaltsstoffe 1"), QStringLiteral("pos^"));
    r.addPart(3, QStringLiteral("Maß <A>"), QStringLiteral("pos^"));
    HtmlSeiten s(r.zarp, QStringLiteral("R/1"), QStringLiteral("vda25"), daten, caption, platform::Prompter::installed());
    const QString page = path(QStringLiteral("nav"));
    ASSERT_TRUE(s.HtmlNavleiste(page));
    const QString text = QString::fromLatin1(bytesOf(page));
    // Searching with the ">" before and the "</font>" after compares the whole caption. Without
    // them, "Inhaltsstoffe" would also be found inside an unmapped "Inhaltsstoffe 1".
    EXPECT_TRUE(text.contains(QStringLiteral(">Materialdatenblatt</font>")));
    EXPECT_TRUE(text.contains(QStringLiteral(">Inhaltsstoffe</font>")));
    EXPECT_TRUE(text.contains(QStringLiteral(">Maß &lt;A&gt;</font>")));
    const QJsonArray links = parse(page)[QStringLiteral("links")].toArray();
    // The report id stands in the names with its "/" made harmless.
    EXPECT_TRUE(links.contains(QStringLiteral("deckblatt_R_1")));
    // The number in the link is that of the part report, and the id "R/1" has become "R_1". Left
    // as it was, the slash would make the link point into a folder.
    EXPECT_TRUE(links.contains(QStringLiteral("teilbericht3_R_1")));
}

// The generated page and the navigation write their own fixed texts,
// whatever language the report or the session speaks, and the heading
// fields show the general cover fields only: a cover without them leaves
// the fields empty rather than showing other supplier or contact fields.
TEST_F(HtmlSeitenTest, PagesWriteTheirFixedTextsAndTheGeneralCoverFields)
{
    // These symbols also describe a supplier and a contact, but the heading must not fall back on
    // them. Both reports below give them values such as "Anderer" that are recognisable if they
    // show up in the wrong place.
    const QStringList own{QStringLiteral("l_lieferant"), QStringLiteral("l_name_lief"), QStringLiteral("l_tel_lief"), QStringLiteral("l_mail_lief")};
    ReportFixture general(QStringList{QStringLiteral("l_b_nr"), QStringLiteral("l_name1"), QStringLiteral("l_zch"), QStringLiteral("l_abt_tel"),
                                      QStringLiteral("l_abt_mail")} + own,
                          {QStringLiteral("EMPB-1142"), QStringLiteral("Hallberg Druckguss GmbH"), QStringLiteral("Vogt"),
                           QStringLiteral("+49 6321 4470-215"), QStringLiteral("k.vogt@example"), QStringLiteral("Anderer"),
                           QStringLiteral("Andere"), QStringLiteral("0"), QStringLiteral("a@example")});
    ReportFixture typeOwn(QStringList{QStringLiteral("l_b_nr")} + own, {QStringLiteral("EMPB-7"), QStringLiteral("Anderer"), QStringLiteral("Andere"),
                                                                      QStringLiteral("0"), QStringLiteral("a@example")});
    // The report is held by reference, so addPart in the loop changes the fixture itself even
    // though the array is const.
    const struct {
        const char* name;
        ReportFixture& report;
        const char* fields[5];
    } reports[] = {
        {"general fields", general, {"EMPB-1142", "Vogt", "Hallberg Druckguss GmbH", "+49 6321 4470-215", "k.vogt@example"}},
        {"the type's own fields only", typeOwn, {"EMPB-7", "", "", "", ""}},
    };
    // In the same order as the fields above, which are matched by index. "Vogt" comes from l_zch
    // and belongs to "Name:", while the company in l_name1 belongs to "Lieferant:".
    const char* labels[] = {"Pr\u00fcfberichts-Nr. Lieferant: ", "Name:  ", "Lieferant: ", "Tel. Nr.: ", "E-mail: "};
    for (const auto& rep : reports) {
        rep.report.addPart(1, QStringLiteral("Dimensions"), QStringLiteral("pos^merkbez^"), {QStringLiteral("1^Bore^")});
        // Created once per report, outside the language loop, so the same object has to give the
        // same fixed texts after each change of language.
        HtmlSeiten s(rep.report.zarp, QStringLiteral("1"), QStringLiteral("vda25"), daten, caption, platform::Prompter::installed());
        for (const int32_t language : {1033, 1036, 1031}) {
            SCOPED_TRACE(::testing::Message() << rep.name << ' ' << language);
            common::commonState().reportLanguage = language;
            platform::ownStringTable().LangNr = language;
            const QString nav = path(QStringLiteral("nav"));
            ASSERT_TRUE(s.HtmlNavleiste(nav));
            EXPECT_TRUE(QString::fromLatin1(bytesOf(nav)).contains(QStringLiteral(">Deckblatt</font>")));
            testing::TestPrompter prompter;
            prompter.answerMessage(platform::Prompter::Ok);
            const QString page = path(QStringLiteral("teil.htm"));
            ASSERT_EQ(s.HtmlTeilbericht(page, 1, QStringLiteral("di")), page);
            const QString text = QString::fromLatin1(bytesOf(page));
            // The part report's name goes into the heading as stored, here "Dimensions" within
            // otherwise German text. The last string ends after "von ", so what follows it on the
            // page is not compared.
            for (const char* fixed : {"<H2>Erstmusterpr\u00fcfbericht</H2>", "<font size=4 color=blue> Teilbericht: 'Dimensions'</font>",
                                      "<br><font size=2>Erstellt mit Tessaro 9000 von "})
                EXPECT_TRUE(text.contains(QString::fromUtf8(fixed))) << fixed;
            // The "</TD>" right after the value is what gives the empty fields meaning: for "" the
            // page must hold the font tag directly followed by "</TD>". Without it, an empty
            // expectation would match whatever value stood there.
            for (int f = 0; f < 5; ++f)
                EXPECT_TRUE(text.contains(QString::fromUtf8(labels[f]) + QStringLiteral("<font color=blue size=3>") + QString::fromUtf8(rep.fields[f]) +
                                          QStringLiteral("</TD>")))
                    << labels[f];
        }
    }
}

// Cells and cover values are the texts the report stores: markers and
// cavity cells as they stand, escaped only.
TEST_F(HtmlSeitenTest, CellsAndCoverValuesAreTheStoredTexts)
{
    const QString cover = QStringLiteral("~2159~ Bohrungsbild & ~Rundheit~");
    ReportFixture r({QStringLiteral("l_b_nr"), QStringLiteral("l_benennung")}, {QStringLiteral("EMPB-1142"), cover});
    // Only "^" separates values, so "*3/2*148.00:147.86;147.95:147.93" is one cell, and its stars,
    // colons and semicolon must come through unchanged. The closing "i.O." belongs to the last
    // symbol, ok, which gets no column.
    const QString stored1 = QStringLiteral("1^~2152~ Lagersitz^*3/2*148.00:147.86;147.95:147.93^i.O.^");
    const QString stored2 = QStringLiteral("2^Rz ~Kleiner_Gleich~ 6.3^*2/2*8.59:8.60:8.58^i.O.^");
    r.addPart(1, QStringLiteral("Ma\u00dfpr\u00fcfung"), QStringLiteral("pos^merkbez^ist1^ok^"), {stored1, stored2});
    HtmlSeiten s(r.zarp, QStringLiteral("1"), QStringLiteral("vda25"), daten, caption, platform::Prompter::installed());
    const QString deckblatt = path(QStringLiteral("deckblatt"));
    ASSERT_TRUE(s.HtmlDeckblatt(deckblatt));
    EXPECT_EQ(parse(deckblatt)[QStringLiteral("ids")].toObject()[QStringLiteral("l_benennung")].toString(), cover);

    const QString vorlage = path(QStringLiteral("vorlage"));
    ASSERT_TRUE(s.HtmlTeilberichtVorlage(vorlage, 1, QStringLiteral("Ma\u00dfpr\u00fcfung")));
    testing::TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok);
    const QString generated = path(QStringLiteral("teil.htm"));
    ASSERT_EQ(s.HtmlTeilbericht(generated, 1, QStringLiteral("ma")), generated);
    // The template page and the generated page must show the same cells. Index 1 of a row is
    // merkbez and index 2 is ist1; within a cell, index 1 is the text.
    for (const QString& page : {vorlage, generated}) {
        SCOPED_TRACE(page.toStdString());
        const QJsonArray rows = parse(page)[QStringLiteral("tables")].toArray()[0][QStringLiteral("rows")].toArray();
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].toArray()[1].toArray()[1].toString(), QStringLiteral("~2152~ Lagersitz"));
        EXPECT_EQ(rows[0].toArray()[2].toArray()[1].toString(), QStringLiteral("*3/2*148.00:147.86;147.95:147.93"));
        EXPECT_EQ(rows[1].toArray()[1].toArray()[1].toString(), QStringLiteral("Rz ~Kleiner_Gleich~ 6.3"));
        EXPECT_EQ(rows[1].toArray()[2].toArray()[1].toString(), QStringLiteral("*2/2*8.59:8.60:8.58"));
    }
}

/// The mail set, packed and unpacked: every frame, link and picture of
/// every page names a file that is there, letter case counted.
TEST_F(HtmlSeitenTest, MailArchiveLinksResolveWithCaseSensitiveNames)
{
    testing::TestPrompter prompter;
    ReportFixture r({QStringLiteral("l_b_nr")}, {QStringLiteral("B1")});
    r.addPart(1, QStringLiteral("Maßprüfung"), QStringLiteral("pos^merkbez^ok^"), {QStringLiteral("1^a^i.O.^")});
    r.addPart(2, QStringLiteral("Funktionsprüfung"), QStringLiteral("pos^merkbez^"), {QStringLiteral("1^b^")});
    HtmlSeiten s(r.zarp, QStringLiteral("ID7"), QStringLiteral("vda25"), daten, caption, platform::Prompter::installed());
    const QString tmp = path(QStringLiteral("tmp/"));
    QDir().mkpath(tmp);
    // The names are listed in the order of the part numbers, and the id is the one given to
    // HtmlSeiten, since it is part of the file names and of the links to them.
    HtmlSatz satz(s, tmp, {QStringLiteral("Maßprüfung"), QStringLiteral("Funktionsprüfung")}, QStringLiteral("ID7"));
    const auto list = satz.schreiben();
    ASSERT_TRUE(list);
    // The start page, banner, navigation and cover make four, the two part reports six, and the
    // three pictures nine.
    ASSERT_EQ(list->size(), 9);
    const QString zip = tmp + QStringLiteral("ZARP_ID7.zip");
    zipexport::packeHtmlArchiv(zip, *list);
    const QString out = path(QStringLiteral("unpacked"));
    QDir().mkpath(out);
    // Unpacks with the external unzip program, so the archive is judged by a reader other than the
    // code that packed it. If the program cannot be started, the result is not 0 and the test
    // fails; it is not skipped.
    ASSERT_EQ(QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-q"), zip, QStringLiteral("-d"), out}), 0);
    // The start page stands alone at the top and the other eight files lie in "data". Its links
    // must therefore lead into that folder, while the links of the navigation are relative to
    // "data" itself.
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("start.htm")});
    EXPECT_EQ(QDir(out + QStringLiteral("/data")).entryList(QDir::Files).size(), 8);
    int checked = 0;
    for (const QString& page : {out + QStringLiteral("/start.htm"), out + QStringLiteral("/data/navleiste_ID7")}) {
        const QString folder = QFileInfo(page).absolutePath();
        for (const auto& link : parse(page)[QStringLiteral("links")].toArray()) {
            SCOPED_TRACE(link.toString().toStdString());
            // Resolved against the folder of the page that holds the link, as a browser does. The
            // letter case of the name counts only where the file system distinguishes it.
            EXPECT_TRUE(QFileInfo(folder + u'/' + link.toString()).isFile());
            ++checked;
        }
    }
    // Keeps the loop from passing without having checked anything: if the parser found no links,
    // no expectation above would have run. The sum here is 10.
    EXPECT_EQ(checked, 3 + 1 + 3 * 2);  // frames; background; bullet and link of the cover and two part reports
}

TEST_F(HtmlSeitenTest, AMissingPictureDeletesThePagesAndLeavesNothingToMail)
{
    // Removes the picture from this test's copy of the templates. It has to go before schreiben()
    // runs, which is expected to report the gap with the message below.
    QFile::remove(daten + QStringLiteral("vorlagen/nav.jpg"));
    testing::TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Unable to create HTML-pages.. Missing HTML template files."));
    ReportFixture r({QStringLiteral("l_b_nr")}, {QStringLiteral("B1")});
    r.addPart(1, QStringLiteral("Maßprüfung"), QStringLiteral("pos^merkbez^"));
    HtmlSeiten s(r.zarp, QStringLiteral("ID7"), QStringLiteral("vda25"), daten, caption, platform::Prompter::installed());
    const QString tmp = path(QStringLiteral("tmp/"));
    QDir().mkpath(tmp);
    EXPECT_FALSE(HtmlSatz(s, tmp, {QStringLiteral("Maßprüfung")}, QStringLiteral("ID7")).schreiben());
    // Hidden files are included, so a leftover whose name begins with a dot counts as well as a
    // page.
    EXPECT_TRUE(QDir(tmp).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(HtmlSeitenTest, EscapingAndFileNames)
{
    // Both kinds of quotation mark are replaced, so the result also fits into an attribute value.
    // The "&" of an entity just produced is not escaped again: "<" gives "&lt;" and not
    // "&amp;lt;".
    EXPECT_EQ(htmlEscaped(QStringLiteral("<a href=\"x\">&'")), QStringLiteral("&lt;a href=&quot;x&quot;&gt;&amp;&#39;"));
    // Character by character: the leading "." becomes "_", the second "." stays, "/" and the blank
    // become "_", and so does "ä", which does not count as a letter here. The "y/ä" therefore ends
    // in two underscores, and the later "." is kept.
    EXPECT_EQ(HtmlNamen::idTeil(QStringLiteral("../x y/ä.1")), QStringLiteral("_._x_y__.1"));
    EXPECT_EQ(HtmlNamen::deckblatt(QStringLiteral("7")), QStringLiteral("deckblatt_7"));
    EXPECT_EQ(HtmlNamen::teilbericht(2, QStringLiteral("7")), QStringLiteral("teilbericht2_7"));
}

}  // namespace
}  // namespace zarp::htmlexport
