// The IQS import: a file in the layout the IQS system writes, read against
// the host's mapping table into a new report of the open report type.
#include "IqsImportRows.h"
#include "IqsReportFixture.h"

#include "reportlib/foundation/LibraryPaths.h"

#include <QDir>

using namespace zarp;
using namespace zarp::iqs::testenv;

namespace {

// One nest in the IQS layout: its number, then an actual value for each entry, in sample order.
// nest(1, {"1.5", "2"}) gives NESTNR 1 and two ISTWERT elements.
QString nest(int nr, const QStringList& values)
{
    QString out = QStringLiteral("<NEST>\n") + element(QStringLiteral("NESTNR"), QString::number(nr));
    for (const QString& v : values)
        out += QStringLiteral("<ISTWERT>\n") + element(QStringLiteral("WERT"), v) + QStringLiteral("</ISTWERT>\n");
    return out + QStringLiteral("</NEST>\n");
}

// Opens a sample report and supplies kMapping before each test, so a test has just to write a
// file, import it and look at the report that results.
class IqsImportFile : public IqsReportTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before a report can be loaded into it.
        IqsReportTest::SetUp();
        load(QStringLiteral("vda25_lagergehaeuse.bfr"));
        QStringList lines;
        for (const char* line : kMapping)
            lines << QString::fromUtf8(line);
        supply(lines);
    }
    // Writes the text byte for byte, so the line ends are exactly those of the test. An existing
    // file of the same name is replaced, which the loops below rely on. The file is closed on
    // return, before the import opens it. In the default encoding a character outside Latin-1
    // would become "?".
    QString write(const QString& name, const QString& text, const char* encoding = "latin1")
    {
        const QString file = tmp(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(encoding) == "utf8" ? text.toUtf8() : text.toLatin1());
        return file;
    }
    /// Into the dimensions part report; `messages` are the texts told, in order.
    void import(const QString& file, const QStringList& messages) { importFrom(file, 2, messages); }
    // Reads a cell by its column symbol, so the expectations do not depend on the column order of
    // the part report. Rows count from 1.
    QString cell(int16_t t, int16_t row, const char* sym) const { return part(t)->GetSymString(row, QString::fromLatin1(sym)); }
};

}  // namespace

TEST_F(IqsImportFile, CoverValuesCharacteristicsNestsAndActualValuesBecomeANewReport)
{
    // One file that covers the main value kinds. The three characteristics differ in their actual
    // values: one nest with two samples, two nests with three samples each, and a range followed
    // by a single value. Decimal commas and points are mixed on purpose, and both have to end as
    // points.
    const QString xml = QStringLiteral("<IQS_EXPORT>\n") + element(QStringLiteral("BERICHT_NR"), QStringLiteral("'EMPB-7'"))
                        + element(QStringLiteral("LIEFERANT"), QStringLiteral("'Werk <Nord>'"))
                        + element(QStringLiteral("DATUM"), QStringLiteral("2004/05/17"))
                        + element(QStringLiteral("NEUTEIL"), QStringLiteral("1"))
                        + element(QStringLiteral("GRUND"), QStringLiteral("2"))
                        + element(QStringLiteral("BENENNUNG"), QStringLiteral("Teil 'A' neu"))
                        // An element the table does not know, and an empty one.
                        + element(QStringLiteral("UNBEKANNT"), QStringLiteral("x")) + QStringLiteral("<LEER>\n</LEER>\n")
                        + QStringLiteral("<MERKMAL>\n") + element(QStringLiteral("POS"), QStringLiteral("10"))
                        + element(QStringLiteral("BEZ"), QStringLiteral("'Bohrung'")) + element(QStringLiteral("LAGE"), QStringLiteral("'f'"))
                        + element(QStringLiteral("SOLL"), QStringLiteral("12,34567"))
                        + nest(1, {QStringLiteral("1.5"), QStringLiteral("2")}) + QStringLiteral("</MERKMAL>\n")
                        + QStringLiteral("<MERKMAL>\n") + element(QStringLiteral("POS"), QStringLiteral("20"))
                        + nest(1, {QStringLiteral("1,0"), QStringLiteral("1,2"), QStringLiteral("1,4")})
                        + nest(2, {QStringLiteral("1,1"), QStringLiteral("1,3"), QStringLiteral("1,5")}) + QStringLiteral("</MERKMAL>\n")
                        // A range, then a value: both stay apart.
                        + QStringLiteral("<MERKMAL>\n") + element(QStringLiteral("POS"), QStringLiteral("30"))
                        + QStringLiteral("<NEST>\n") + element(QStringLiteral("NESTNR"), QStringLiteral("1"))
                        + QStringLiteral("<ISTWERT>\n") + element(QStringLiteral("VON"), QStringLiteral("1.2"))
                        + element(QStringLiteral("BIS"), QStringLiteral("1.5")) + element(QStringLiteral("OK"), QStringLiteral("0"))
                        + QStringLiteral("</ISTWERT>\n<ISTWERT>\n") + element(QStringLiteral("WERT"), QStringLiteral("3"))
                        + element(QStringLiteral("OK"), QStringLiteral("1")) + QStringLiteral("</ISTWERT>\n</NEST>\n</MERKMAL>\n")
                        + QStringLiteral("</IQS_EXPORT>\n");
    import(write(QStringLiteral("bericht.xml"), xml), {QStringLiteral("Data imported successfully.")});

    // The quotes around a value belong to the file format and are taken off.
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_b_nr")), QStringLiteral("EMPB-7"));
    // Angle brackets are replaced by words with a blank on each side. "Werk " already ends in a
    // blank, hence the two blanks before "kleiner", and the closing bracket leaves one at the end.
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_lieferant")), QStringLiteral("Werk  kleiner als Nord groesser als "));
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_b_datum")), QStringLiteral("17.05.04"));
    // The value list "1=ja^0=nein" is read from code to text, so 1 becomes "ja".
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_grund_neuteil")), QStringLiteral("ja"));
    // The codes in this row's value list are x and y, yet the file holds 2: the text expected is
    // that of the second entry. The row names two symbols, and both receive it.
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_grund_produkt")), QStringLiteral("zwei"));
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_grund_prozess")), QStringLiteral("zwei"));
    // Quotes inside a value stay; this one neither begins nor ends with a quote.
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_benennung")), QStringLiteral("Teil 'A' neu"));
    // The sample's own values are gone: a new report.
    EXPECT_TRUE(zarp().VariSym(QStringLiteral("l_kunde")).isEmpty());

    // Stops the test on a wrong count, as the cells read next would belong to other rows or to
    // none.
    ASSERT_EQ(part(2)->anzmerk(), 3);
    EXPECT_EQ(cell(2, 1, "pos"), QStringLiteral("10"));
    // The description is followed by the marker for the tolerance code "f" from the LAGE element.
    EXPECT_EQ(cell(2, 1, "merkbez"), QStringLiteral("Bohrung ~2159~"));
    // A float is rounded to four decimals: 12,34567 becomes 12.3457.
    EXPECT_EQ(cell(2, 1, "sollwert"), QStringLiteral("12.3457"));
    // Samples separated by ";" and no closing one (it would be one more,
    // empty sample); a value as its shortest decimal text.
    EXPECT_EQ(cell(2, 1, "ist1"), QStringLiteral("1.5;2"));
    // The file lists values nest by nest, the cell sample by sample, so the import has to turn
    // them round. "*3/2*" says three samples of two nests; ";" parts the samples and ":" the
    // nests. Sample 1 is 1,0 from nest 1 and 1,1 from nest 2, giving "1:1.1". With a single nest
    // this prefix is absent.
    EXPECT_EQ(cell(2, 2, "ist1"), QStringLiteral("*3/2*1:1.1;1.2:1.3;1.4:1.5"));
    // The limits VON and BIS of one actual value become the range "1.2 - 1.5" and still count as
    // one sample.
    EXPECT_EQ(cell(2, 3, "ist1"), QStringLiteral("1.2 - 1.5;3"));
    // The first sample has OK 0 and the second OK 1. The later 1 must not replace the earlier 0,
    // so the characteristic stays "n.i.O.".
    EXPECT_EQ(cell(2, 3, "ok"), QStringLiteral("n.i.O."));
    // Nothing may spill over into the part reports that were not chosen.
    for (int16_t t : {1, 3, 4})
        EXPECT_EQ(part(t)->anzmerk(), 0) << t;
}

TEST_F(IqsImportFile, ACharacteristicRoutedToItsPartReportAndTestEquipmentInTheSixth)
{
    // Code 3 is matched by the name "Werkstoffprüfung", so the target's name is set here rather
    // than left to the sample.
    part(4)->setName(QStringLiteral("Werkstoffprüfung"));
    zarp().AddTeilbericht(5, QStringLiteral("Zeichnung"));
    // The sixth part report is where the test equipment is expected; the fifth is there to make up
    // the number.
    zarp().AddTeilbericht(6, QStringLiteral("Prüfmittelliste"));
    part(5)->setSymbols(QStringLiteral("pos^"));
    part(6)->setSymbols(QStringLiteral("pos^artnummer^artbez^"));
    // Writes the article number before the position, while part report 6 has the position first.
    // The expected row therefore shows that the fields are placed by symbol, not by their order in
    // the file.
    auto pm = [](const char* nr, const char* pos, const char* bez) {
        return QStringLiteral("<PM>\n") + element(QStringLiteral("PM_NR"), QString::fromLatin1(nr))
               + element(QStringLiteral("PM_POS"), QString::fromLatin1(pos)) + element(QStringLiteral("PM_BEZ"), QString::fromLatin1(bez))
               + QStringLiteral("</PM>\n");
    };
    // In the first characteristic the code TB comes after POS, BEZ and SOLL, so values already
    // read have to move along to the routed part report. The second one has no code and stays in
    // part report 2.
    const QString xml = QStringLiteral("<IQS_EXPORT>\n<MERKMAL>\n") + element(QStringLiteral("POS"), QStringLiteral("1"))
                        + element(QStringLiteral("BEZ"), QStringLiteral("Härte")) + element(QStringLiteral("SOLL"), QStringLiteral("5"))
                        + element(QStringLiteral("TB"), QStringLiteral("3"))
                        + pm("'MS-4711'", "7", "'Messschieber'") + pm("'MS-4712'", "7", "'doppelt'")
                        + QStringLiteral("</MERKMAL>\n<MERKMAL>\n") + element(QStringLiteral("POS"), QStringLiteral("2"))
                        + QStringLiteral("</MERKMAL>\n</IQS_EXPORT>\n");
    // Drops the calls logged during set-up, so the grid calls checked below come from this import.
    log.calls.clear();
    import(write(QStringLiteral("routed.xml"), xml), {QStringLiteral("Data imported successfully.")});

    ASSERT_EQ(part(4)->anzmerk(), 1);
    EXPECT_EQ(cell(4, 1, "pos"), QStringLiteral("1"));
    EXPECT_EQ(cell(4, 1, "merkbez"), QStringLiteral("Härte"));
    // By symbol: the materials part report has "sollwert" in another column.
    EXPECT_EQ(cell(4, 1, "sollwert"), QStringLiteral("5"));
    ASSERT_EQ(part(2)->anzmerk(), 1);
    EXPECT_EQ(cell(2, 1, "pos"), QStringLiteral("2"));
    // Six part reports are enough; the second entry at the same position is dropped.
    ASSERT_EQ(part(6)->anzmerk(), 1);
    // Both entries are at position 7; the first, MS-4711, is kept.
    EXPECT_EQ(part(6)->MerkStr(1), QStringLiteral("7^MS-4711^Messschieber^"));
    // The routed part report's grid is shown, and the target's as well.
    EXPECT_TRUE(log.calls.contains(QStringLiteral("GridEnable(4,true)"))) << log.calls.join(u'|').toStdString();
    EXPECT_TRUE(log.calls.contains(QStringLiteral("GridEnable(2,true)")));
}

TEST_F(IqsImportFile, OnlyThePositionsOfADateCount)
{
    // The separators differ and one value is quoted, but year, month and day stand at the same
    // places once the quotes are off, so all three give the same day with a two-digit year.
    for (const char* date : {"2004/05/17", "2004-05-17", "'2004/05/17'"}) {
        SCOPED_TRACE(date);
        import(write(QStringLiteral("datum.xml"), QStringLiteral("<IQS_EXPORT>\n") + element(QStringLiteral("DATUM"), QString::fromLatin1(date))
                                                       + QStringLiteral("</IQS_EXPORT>\n")),
               {QStringLiteral("Data imported successfully.")});
        EXPECT_EQ(zarp().VariSym(QStringLiteral("l_b_datum")), QStringLiteral("17.05.04"));
    }
}

TEST_F(IqsImportFile, AFileThatIsNotReadLeavesAnEmptyReport)
{
    // BERICHT_NR is never closed, so the document is not well-formed. The user is told the place
    // first, in the text with "Zeile:", and then that the import failed.
    const QString unclosed = write(QStringLiteral("kaputt.xml"), QStringLiteral("<IQS_EXPORT>\n<BERICHT_NR>\n'X'\n</IQS_EXPORT>\n"));
    import(unclosed, {QStringLiteral("Zeile:"), QStringLiteral("Error while importing the IQS XML-file.")});
    // The 'X' stood before the error in the file, but nothing of a failed import may stay in the
    // report.
    EXPECT_TRUE(zarp().VariSym(QStringLiteral("l_b_nr")).isEmpty());
    EXPECT_EQ(part(2)->anzmerk(), 0);
    // The temporary copy has to be removed after a failure too.
    EXPECT_TRUE(QDir(foundation::lib<foundation::LibraryPaths>().LogPfad).entryList({QStringLiteral("iqstemp*")}, QDir::Files).isEmpty());

    // A root the table does not know, a float that is no number.
    const QString other = write(QStringLiteral("anders.xml"), QStringLiteral("<ANDERS>\n") + element(QStringLiteral("BERICHT_NR"), QStringLiteral("'X'")) + QStringLiteral("</ANDERS>\n"));
    import(other, {QStringLiteral("Error while importing the IQS XML-file.")});
    // SOLL is mapped as a float, so "zehn" fails the whole import instead of leaving an empty
    // cell. The XML itself is well-formed, which is why no text with "Zeile:" is expected.
    const QString text = write(QStringLiteral("text.xml"), QStringLiteral("<IQS_EXPORT>\n<MERKMAL>\n") + element(QStringLiteral("SOLL"), QStringLiteral("zehn"))
                                                             + QStringLiteral("</MERKMAL>\n</IQS_EXPORT>\n"));
    import(text, {QStringLiteral("Error while importing the IQS XML-file.")});
    EXPECT_EQ(part(2)->anzmerk(), 0);
}

// The copy the parser reads begins with a declaration of its own: a file
// that brings one (as this program's export does) is no well-formed
// document; a document type is read past without fetching anything.
TEST_F(IqsImportFile, AFileWithItsOwnDeclarationIsRefusedAndNoExternalEntityIsFetched)
{
    const QString own = write(QStringLiteral("latin1.xml"),
                              QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<IQS_EXPORT>\n")
                                  + element(QStringLiteral("BERICHT_NR"), QStringLiteral("'Größe'")) + QStringLiteral("</IQS_EXPORT>\n"));
    import(own, {QStringLiteral("Zeile:"), QStringLiteral("Error while importing the IQS XML-file.")});
    // The value must not get in even though it follows the second declaration in otherwise correct
    // markup.
    EXPECT_TRUE(zarp().VariSym(QStringLiteral("l_b_nr")).isEmpty());

    // The secret text and the DTD naming it are written with the same helper as the document, so
    // the relative names would lead to real files if the parser followed them.
    write(QStringLiteral("geheim.txt"), QStringLiteral("GEHEIM"));
    write(QStringLiteral("x.dtd"), QStringLiteral("<!ENTITY geheim SYSTEM \"geheim.txt\">\n"));
    const QString dtd = write(QStringLiteral("dtd.xml"), QStringLiteral("<!DOCTYPE IQS_EXPORT SYSTEM \"x.dtd\">\n<IQS_EXPORT>\n")
                                                           + element(QStringLiteral("BERICHT_NR"), QStringLiteral("&geheim;"))
                                                           + element(QStringLiteral("LIEFERANT"), QStringLiteral("'L'"))
                                                           + QStringLiteral("</IQS_EXPORT>\n"));
    // The reference stays unresolved; the rest of the file is read.
    import(dtd, {QStringLiteral("Data imported successfully.")});
    // Checks just that the content of the other file did not get in; what the cell holds for the
    // unresolved reference is left open.
    EXPECT_FALSE(zarp().VariSym(QStringLiteral("l_b_nr")).contains(QStringLiteral("GEHEIM")));
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_lieferant")), QStringLiteral("L"));
}

// Only a line that begins with "<" and ends with its first ">" is markup;
// every other line is text. A file of which nothing reaches the report is
// no success.
TEST_F(IqsImportFile, TheLineLayoutDecidesWhatIsAnElement)
{
    const QString ok = QStringLiteral("Data imported successfully.");
    const QString failed = QStringLiteral("Error while importing the IQS XML-file.");
    const QString lieferant = element(QStringLiteral("LIEFERANT"), QStringLiteral("'L'"));
    // The messages are listed in the order they are told; nr and lieferant are the cover values
    // expected afterwards, empty where nothing may arrive.
    const struct {
        const char* name;
        QString text;
        QStringList messages;
        const char* nr;
        const char* lieferant;
    } cases[] = {
        {"tag, value and end tag on one line are text",
         QStringLiteral("<IQS_EXPORT>\n<BERICHT_NR>'A'</BERICHT_NR>\n") + lieferant + QStringLiteral("</IQS_EXPORT>\n"), {ok}, "", "L"},
        {"a blank behind a tag makes it text", QStringLiteral("<IQS_EXPORT>\n<BERICHT_NR> \n'A'\n</BERICHT_NR>\n</IQS_EXPORT>\n"),
         {QStringLiteral("Zeile:"), failed}, "", ""},
        {"an indented tag is text", QStringLiteral("<IQS_EXPORT>\n  <BERICHT_NR>\n'A'\n</BERICHT_NR>\n</IQS_EXPORT>\n"),
         {QStringLiteral("Zeile:"), failed}, "", ""},
        {"CR LF line ends, a value in the ANSI code page",
         QStringLiteral("<IQS_EXPORT>\r\n<BERICHT_NR>\r\n'Maß'\r\n</BERICHT_NR>\r\n</IQS_EXPORT>\r\n"), {ok}, "Maß", ""},
        {"an empty file", QString(), {QStringLiteral("Zeile:"), failed}, "", ""},
        {"nothing the table knows", QStringLiteral("<IQS_EXPORT>\n") + element(QStringLiteral("UNBEKANNT"), QStringLiteral("x")) + QStringLiteral("</IQS_EXPORT>\n"),
         {failed}, "", ""},
    };
    // The cases share one file name and one open report. That "L" of the first case is gone in the
    // second shows as well that each import starts from a new report. In the blank and the
    // indented case the opening tag counts as text while its end tag is still markup, so that end
    // tag has no partner and the parser stops. The case with everything on one line stays
    // well-formed, as opening and end tag are both text there, and LIEFERANT is still read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        import(write(QStringLiteral("layout.xml"), c.text), c.messages);
        // A value is compared even when the import failed, to show that it left nothing behind.
        EXPECT_EQ(zarp().VariSym(QStringLiteral("l_b_nr")), QString::fromUtf8(c.nr));
        EXPECT_EQ(zarp().VariSym(QStringLiteral("l_lieferant")), QString::fromUtf8(c.lieferant));
    }
}

// A link already lies in the log folder under the name the temporary copy could take. The import
// has to succeed without writing through it, replacing it or removing it.
TEST_F(IqsImportFile, ALinkPlantedAtTheTemporaryCopyChangesNothing)
{
    const QString logFolder = foundation::lib<foundation::LibraryPaths>().LogPfad;
    // With an empty folder the link below would be created in the working directory.
    ASSERT_FALSE(logFolder.isEmpty());
    // The folder need not exist yet, and creating the link needs it.
    QDir().mkpath(logFolder);
    const QString victim = write(QStringLiteral("fremd.txt"), QStringLiteral("fremd\n"));
    const QString planted = logFolder + QStringLiteral("iqstemp.xml");
    ASSERT_TRUE(QFile::link(victim, planted));
    import(write(QStringLiteral("a.xml"), QStringLiteral("<IQS_EXPORT>\n") + element(QStringLiteral("BERICHT_NR"), QStringLiteral("'L'")) + QStringLiteral("</IQS_EXPORT>\n")),
           {QStringLiteral("Data imported successfully.")});
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_b_nr")), QStringLiteral("L"));
    // The target's bytes show that nothing was written through the link.
    EXPECT_EQ(model::testenv::readAll(victim), QByteArray("fremd\n"));
    // The link itself still stands and points to the same file, so it was not swapped for a real
    // one.
    EXPECT_EQ(QFileInfo(planted).symLinkTarget(), victim);
    // The copy of this import is gone with it; the planted link stays alone.
    EXPECT_EQ(QDir(logFolder).entryList({QStringLiteral("iqstemp*")}, QDir::Files | QDir::System), QStringList{QStringLiteral("iqstemp.xml")});
}

TEST_F(IqsImportFile, LineBreaksBecomeBlanksAndNumbersTheirShortestDecimals)
{
    struct Case {
        const char* text;
        const char* cleaned;
    };
    // Each CR and each LF becomes one blank of its own, so a CR LF pair leaves two. One outer pair
    // of quotes is removed: 'Teil 'A'' keeps the pair around A, and a text without quotes is
    // unchanged.
    const Case texts[] = {
        {"'zwei\r\nZeilen'", "zwei  Zeilen"}, {"zwei\nZeilen", "zwei Zeilen"}, {"zwei\rZeilen", "zwei Zeilen"},
        {"'Teil 'A''", "Teil 'A'"},               {"ohne", "ohne"},
    };
    for (const Case& c : texts)
        EXPECT_EQ(iqs::IqsImport::IqsTextBereinigen(QString::fromLatin1(c.text)), QString::fromLatin1(c.cleaned)) << c.text;
    // At most four decimals are kept and closing zeros dropped, so 0.00004 rounds to "0" and
    // 72.0180 becomes "72.018". Comma and point both serve as decimal sign, blanks around the
    // number are ignored, and an exponent is written out.
    const Case numbers[] = {{"0.10", "0.1"}, {"6.00", "6"}, {"6", "6"}, {"12,34567", "12.3457"}, {"-0,250", "-0.25"},
                            {" 1.5 ", "1.5"}, {"1e3", "1000"}, {"0.00004", "0"}, {"72.0180", "72.018"}};
    // The "-" takes the place of a missing result, so a number that was not read shows up as a
    // plain mismatch.
    for (const Case& c : numbers)
        EXPECT_EQ(iqs::IqsImport::dezimalWert(QString::fromLatin1(c.text)).value_or(QStringLiteral("-")), QString::fromLatin1(c.cleaned)) << c.text;
    // Text that is no number gives no value at all, which keeps it apart from a real 0.
    EXPECT_FALSE(iqs::IqsImport::dezimalWert(QStringLiteral("zehn")));
}

// A form or position tolerance code appends its symbol's marker to the
// description, and the diameter code " ø", whatever the description shows.
TEST_F(IqsImportFile, AToleranceCodeAppendsItsSymbolToTheDescription)
{
    // Description and code as the file holds them, and the description expected. The "f" case
    // already contains its marker and still gets another at the end. "z" is not a known code and
    // leaves the description as it was.
    const struct {
        const char* bez;
        const char* code;
        const char* merkbez;
    } cases[] = {
        {"'Welle'", "'a'", "Welle ~2151~"},  {"'Welle'", "'b'", "Welle ~2150~"},  {"'Welle'", "'c'", "Welle ~2152~"},
        {"'Welle'", "'d'", "Welle ~2158~"},  {"'Welle'", "'e'", "Welle ~2153~"},  {"'~2159~ Bohrung'", "'f'", "~2159~ Bohrung ~2159~"},
        {"'Welle'", "'g'", "Welle ~2160~"},  {"'Welle'", "'h'", "Welle ~2155~"},  {"'Welle'", "'j'", "Welle ~2161~"},
        {"'Welle'", "'k'", "Welle ~2156~"},  {"'Welle'", "'l'", "Welle ~2154~"},  {"'Welle'", "'m'", "Welle ~2162~"},
        {"'Welle'", "'n'", "Welle ~2157~"},  {"'Welle'", "'o'", "Welle ~2163~"},
        {"'\u00f8 12'", "'\u00f8'", "\u00f8 12 \u00f8"},
        {"'Nut'", "'z'", "Nut"},
    };
    // All cases go into one file, one characteristic each, so that case k ends in row k of the
    // part report.
    QString xml = QStringLiteral("<IQS_EXPORT>\n");
    for (const auto& c : cases)
        xml += QStringLiteral("<MERKMAL>\n") + element(QStringLiteral("BEZ"), QString::fromUtf8(c.bez))
               + element(QStringLiteral("LAGE"), QString::fromUtf8(c.code)) + QStringLiteral("</MERKMAL>\n");
    import(write(QStringLiteral("lage.xml"), xml + QStringLiteral("</IQS_EXPORT>\n")), {QStringLiteral("Data imported successfully.")});
    // Checked first because the loop below pairs rows and cases by position alone.
    ASSERT_EQ(part(2)->anzmerk(), int16_t(std::size(cases)));
    for (int16_t k = 1; const auto& c : cases)
        EXPECT_EQ(cell(2, k++, "merkbez"), QString::fromUtf8(c.merkbez)) << c.bez;
}

// Each actual value takes its place in its nest, one without a value too:
// sample 2 has no value for nest 2 and sample 3 none for nest 1, and every
// other value stays in its sample and nest.
TEST_F(IqsImportFile, AnActualValueWithoutAValueKeepsItsPlace)
{
    // Unlike nest() above, an empty entry still writes its ISTWERT element, just without a WERT
    // inside. That is the gap under test.
    auto nestOf = [](int nr, const QStringList& values) {
        QString out = QStringLiteral("<NEST>\n") + element(QStringLiteral("NESTNR"), QString::number(nr));
        int id = 0;
        for (const QString& v : values) {
            // The counter the IQS system writes into every actual value; the table does not read it.
            out += QStringLiteral("<ISTWERT>\n") + element(QStringLiteral("ISTWERT_ID"), QString::number(++id));
            if (!v.isEmpty())
                out += element(QStringLiteral("WERT"), v);
            out += QStringLiteral("</ISTWERT>\n");
        }
        return out + QStringLiteral("</NEST>\n");
    };
    // The first characteristic has gaps in different samples of its two nests, the second a gap in
    // the middle of a single nest.
    const QString xml = QStringLiteral("<IQS_EXPORT>\n<MERKMAL>\n") + element(QStringLiteral("POS"), QStringLiteral("14"))
                        + nestOf(1, {QStringLiteral("72.018"), QStringLiteral("71.985"), QString()})
                        + nestOf(2, {QStringLiteral("72.026"), QString(), QStringLiteral("72.015")})
                        + QStringLiteral("</MERKMAL>\n<MERKMAL>\n") + element(QStringLiteral("POS"), QStringLiteral("15"))
                        + nestOf(1, {QStringLiteral("1.5"), QString(), QStringLiteral("2")})
                        + QStringLiteral("</MERKMAL>\n</IQS_EXPORT>\n");
    import(write(QStringLiteral("luecke.xml"), xml), {QStringLiteral("Data imported successfully.")});
    ASSERT_EQ(part(2)->anzmerk(), 2);
    // Sample 2 is 71.985 with nothing after the ":", sample 3 has nothing before it. If the gaps
    // were closed up, 72.015 would slide into sample 2.
    EXPECT_EQ(cell(2, 1, "ist1"), QStringLiteral("*3/2*72.018:72.026;71.985:;:72.015"));
    // With one nest the gap shows as two ";" in a row.
    EXPECT_EQ(cell(2, 2, "ist1"), QStringLiteral("1.5;;2"));
}

// A characteristic goes to the part report its code names by the fixed
// names ("Maßprüfung" 1, "Funktionsprüfung" 2, "Werkstoffprüfung" 3),
// whatever the value list of the part-report row says; one without a code,
// or with any other text, stays in the part report chosen.
TEST_F(IqsImportFile, ThePartReportCodeRoutesByTheFixedPartReportNames)
{
    // Starts from kMapping and exchanges just the row for TB. Its new value list gives the same
    // text for all three codes, so routing by that list could not tell them apart.
    QStringList lines;
    for (const char* line : kMapping) {
        QString l = QString::fromUtf8(line);
        if (l.startsWith(QStringLiteral("#TB#")))
            l = QStringLiteral("#TB#merkmal_teilbericht####1.127.5#1=Ergebnisse^2=Ergebnisse^3=Ergebnisse#");
        lines << l;
    }
    // Supplied again because SetUp has already handed over the unchanged table.
    supply(lines);
    // The expectations below rest on these names in the sample; if one differs, the test stops
    // here instead of reporting wrong routes.
    ASSERT_EQ(part(2)->Name(), QStringLiteral("Maßprüfung"));
    ASSERT_EQ(part(3)->Name(), QStringLiteral("Funktionsprüfung"));
    ASSERT_EQ(part(4)->Name(), QStringLiteral("Werkstoffprüfung"));
    // An empty code leaves the TB element out altogether, rather than writing an empty one.
    auto merkmal = [](const char* pos, const char* tb) {
        return QStringLiteral("<MERKMAL>\n") + element(QStringLiteral("POS"), QString::fromLatin1(pos))
               + (*tb ? element(QStringLiteral("TB"), QString::fromLatin1(tb)) : QString()) + QStringLiteral("</MERKMAL>\n");
    };
    // The positions 1 to 7 carry the codes none, 1, 2, 3, 4, 01 and 1. Position 7 repeats a code
    // after others were used, so a route must not stick to the characteristic before it.
    const QString xml = QStringLiteral("<IQS_EXPORT>\n") + merkmal("1", "") + merkmal("2", "1") + merkmal("3", "2") + merkmal("4", "3")
                        + merkmal("5", "4") + merkmal("6", "01") + merkmal("7", "1") + QStringLiteral("</IQS_EXPORT>\n");
    log.calls.clear();
    // Part report 1 is chosen because none of the three codes leads there, so whatever lands in it
    // was not routed.
    importFrom(write(QStringLiteral("codes.xml"), xml), 1, {QStringLiteral("Data imported successfully.")});
    // The positions found in a part report, in row order.
    const auto positions = [&](int16_t t) {
        QStringList out;
        for (int16_t k = 1; k <= part(t)->anzmerk(); ++k)
            out << cell(t, k, "pos");
        return out;
    };
    // Code 4 names no part report, and "01" is not taken for 1: the code is compared as text, not
    // as a number.
    EXPECT_EQ(positions(1), (QStringList{QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("6")}));
    // Both characteristics with code 1, in the order of the file.
    EXPECT_EQ(positions(2), (QStringList{QStringLiteral("2"), QStringLiteral("7")}));
    EXPECT_EQ(positions(3), QStringList{QStringLiteral("3")});
    EXPECT_EQ(positions(4), QStringList{QStringLiteral("4")});
    // The grid is shown for each part report that received a characteristic, the chosen one
    // included.
    for (int16_t t = 1; t <= 4; ++t)
        EXPECT_TRUE(log.calls.contains(QStringLiteral("GridEnable(%1,true)").arg(t))) << t;
}

// Only the lower-case prefix "merkmal" names a column: "Merkmal_pos" sets
// nothing, "merkmal_pos" the column "pos".
TEST_F(IqsImportFile, OnlyTheLowerCasePrefixNamesAColumn)
{
    QStringList lines;
    for (const char* line : kMapping)
        lines << QString::fromUtf8(line);
    // Added on a level path that kMapping does not use, so the capital letter is what keeps this
    // row from naming a column.
    lines << QStringLiteral("#NR#Merkmal_bem1####1.127.6##");
    supply(lines);
    const QString xml = QStringLiteral("<IQS_EXPORT>\n<MERKMAL>\n") + element(QStringLiteral("POS"), QStringLiteral("3"))
                        + element(QStringLiteral("NR"), QStringLiteral("'x'")) + QStringLiteral("</MERKMAL>\n</IQS_EXPORT>\n");
    import(write(QStringLiteral("prefix.xml"), xml), {QStringLiteral("Data imported successfully.")});
    ASSERT_EQ(part(2)->anzmerk(), 1);
    // The position shows that the characteristic itself was imported, so the empty cell below is
    // not due to a failed import.
    EXPECT_EQ(cell(2, 1, "pos"), QStringLiteral("3"));
    EXPECT_TRUE(cell(2, 1, "bem1").isEmpty());
}
