// The Excel export writer run directly: reports loaded by the report file
// engine, export schemas read by the schema reader, templates copied from
// the sample installation; the saved workbooks read back with openpyxl,
// zipfile and ElementTree.
#include "reportlib/formats/excel/export/ExcelExportWriter.h"

#include "platform/office/LegacyConverter.h"
#include "platform/office/Workbook.h"
#include "platform/vb/VbError.h"
#include "reportlib/formats/excel/ExcelSchemaReader.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/tests/ReportFileFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>

using namespace zarp;
using namespace zarp::model::testenv;
using platform::office::Workbook;

namespace {

const QString kInstall = QStringLiteral(ZARP_SOURCE_DIR "/resources/install/");
// Paths are built by plain concatenation with a file name, so the trailing slash has to stay.
const QString kTemplates = kInstall + QStringLiteral("vorlagen/");
const QString kReader = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/excel/export/tests/read_workbook.py");
const QString kPython = QStringLiteral("/usr/bin/python3");

/// A saved workbook as the reader script sees it.
struct ReadBack {
    // The script's JSON holds one array per property ("cells", "formats", "shapes" and so on) with
    // one element per sheet in workbook order. Sheet numbers in the methods below count from 1 as
    // in the schemas, hence the n - 1 on each access.
    QJsonObject o;
    QStringList sheets() const
    {
        QStringList names;
        for (const auto& v : o[u"sheets"].toArray())
            names << v.toString();
        return names;
    }
    /// [type, value] of a cell of sheet n (1-based): "n" number, "s" text.
    QJsonArray cell(int n, const QString& address) const { return o[u"cells"].toArray()[n - 1].toObject()[address].toArray(); }
    QString text(int n, const QString& address) const
    {
        // A number is turned into text with QString::number, which drops trailing zeros: a report
        // value 31.90 stored as a number reads back as "31.9". Tests that care about the cell type
        // or the shown decimals use cell() and format() instead.
        const QJsonArray c = cell(n, address);
        return c.isEmpty() ? QString() : c[1].isString() ? c[1].toString() : QString::number(c[1].toDouble());
    }
    QString format(int n, const QString& address) const { return o[u"formats"].toArray()[n - 1].toObject()[address].toString(); }
    bool has(int n, const QString& address) const { return o[u"cells"].toArray()[n - 1].toObject().contains(address); }
    bool isProtected(int n) const { return o[u"protected"].toArray()[n - 1].toBool(); }
    bool hasPassword(int n) const { return o[u"password"].toArray()[n - 1].toBool(); }
    QString shape(int n, const QString& name) const { return o[u"shapes"].toArray()[n - 1].toObject()[name].toString(QStringLiteral("<none>")); }
    QStringList ticked(int n) const
    {
        QStringList names;
        // Held in a local object because both iterators must belong to the same one. The names are
        // sorted afterwards, so expected lists have to be given in string order.
        const QJsonObject boxes = o[u"checkboxes"].toArray()[n - 1].toObject();
        for (auto it = boxes.begin(); it != boxes.end(); ++it)
            if (it.value().toBool())
                names << it.key();
        names.sort();
        return names;
    }
};

/// A report loaded by the report file engine on the sample installation,
/// the export schemas read line by line, and the writer run on a copy of
/// a template; what the writer reports (a refused write, or the failure
/// that ends the export) is kept in shown.
class ExcelExport : public ReportFileFixture {
protected:
    model::ExcelSchemaReader schemata;
    // Refused writes come first in the order they happen. When the export fails, the description
    // of the error that ended it is the last entry.
    QStringList shown;

    void SetUp() override
    {
        ReportFileFixture::SetUp();
        // Number parsing in the export can depend on the default locale, so each test starts from
        // the C locale whatever the machine uses. Tests that want a decimal comma set German after
        // this point, and the next SetUp undoes it.
        QLocale::setDefault(QLocale::c());
        QDir().mkpath(path(QStringLiteral("vorlagen")));
        // Opens the export section before any test adds its schema lines.
        schemata.AddZeile(QStringLiteral("<EXPORT>"));
    }
    QString path(const QString& name) const { return tmp(name); }
    static QString example(const QString& name) { return model::testenv::example(name); }
    /// The report of a sample as the desktop loads it (under its host list,
    /// in whose order the samples hold their lines), replacing the one
    /// loaded before.
    bool loadSample(const QString& file)
    {
        typ.releaseBericht();
        return loadAsTheDesktop(engine, file);
    }
    /// Loads a report made of a sample's cover sheet (the VDA 2 sample, or
    /// the named one) and the given part-report blocks ("BERICHT=..." with
    /// its lines in the part report's order: read without a host list).
    void loadReport(const QString& blocks, const QString& kopfAenderung = {},
                    const QString& sample = QStringLiteral("vda25_erstmuster.bfr"))
    {
        // Latin-1 maps each byte to one character and back, so the parts of the sample that are
        // not replaced return to the file unchanged. The blocks passed in must stay within Latin-1
        // for the same reason.
        QString text = QString::fromLatin1(readAll(example(sample)));
        // The sample has to contain both markers: what stands before the first "BERICHT=" is kept
        // as the cover sheet, what stands from "HIST=" on is kept as the tail, and the blocks
        // replace everything in between.
        const qsizetype first = text.indexOf(QStringLiteral("BERICHT="));
        const qsizetype end = text.indexOf(QStringLiteral("HIST="));
        text = text.left(first) + blocks + text.mid(end);
        if (!kopfAenderung.isEmpty())
            text.replace(QStringLiteral("Bremsscheibe vorn"), kopfAenderung);
        const QString file = path(QStringLiteral("report_") + sample);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toLatin1());
        f.close();
        typ.releaseBericht();
        // An empty symbol clears the host list that an earlier loadSample may have set. With one
        // in force the MERK lines would not simply be taken in the order of the part report's own
        // TBSYM line.
        engine.SetMerkSym(QString());
        // The engine answers -1 when the file was loaded. An ASSERT inside this helper leaves the
        // helper alone, so after a failed load the test body still runs on, and the first failure
        // in the log is the one to look at.
        ASSERT_EQ(engine.LoadMessWerte(file), -1);
    }
    /// The sample installation's export schemas, every line as the control
    /// passes them on.
    void readInstallationSchemas()
    {
        // Text mode turns "\r\n" into "\n", so splitting at the newline leaves no carriage return
        // at the end of a schema line.
        QFile f(kInstall + QStringLiteral("excelexp"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        for (const QByteArray& line : f.readAll().split('\n'))
            schemata.AddZeile(QString::fromUtf8(line));
    }
    /// Schema lines as the schema files give them.
    void addSchema(const QStringList& lines)
    {
        // A line the reader has a complaint about fails the test here and is printed, rather than
        // showing up later as a cell that was not filled.
        for (const QString& line : lines)
            EXPECT_TRUE(schemata.AddZeile(line).probleme.isEmpty()) << line.toStdString();
    }
    /// One export schema on a copy of a sample template under its own name.
    void schema(const QString& name, const QString& baseTemplate, const QStringList& rows, bool locked = true)
    {
        // Schemas are looked up by template name, so each test schema gets a copy named after it.
        // QFile::copy does not overwrite, which means that a name may be used once per test; loops
        // append the case index for this.
        const QString own = name + QStringLiteral(".xltx");
        QFile::copy(kTemplates + baseTemplate, path(QStringLiteral("vorlagen/") + own));
        QStringList lines{QStringLiteral("NAME=") + name, QStringLiteral("VORLAGE=") + own};
        // Without this line the sheets are protected on saving, which is the default the other
        // tests run with.
        if (!locked)
            lines << QStringLiteral("SPERRE=0");
        lines << rows << QStringLiteral("END");
        addSchema(lines);
    }
    /// Runs the writer with the schema offering templateName on the template
    /// of that name in the test's "vorlagen" (else the sample
    /// installation's): "True" when saved, "False" when the export failed.
    QString exportTo(const QString& target, const QString& templateName)
    {
        // Expectations on shown therefore concern the latest export alone, even when a test runs
        // several.
        shown.clear();
        const auto offer = schemata.exportVorlagen(templateName);
        // Neither "True" nor "False", so a misspelt template name fails both kinds of expectation
        // and names the cause.
        if (offer.positionen.isEmpty())
            return QStringLiteral("no schema");
        const QString own = path(QStringLiteral("vorlagen/") + templateName);
        // A template made by the test takes precedence over one of the same name in the sample
        // installation. This lets most tests use short schemas of their own while the sample
        // schemas still find their original templates.
        const QString templatePath = QFileInfo::exists(own) ? own : kTemplates + templateName;
        // A new writer for each export, so its counters (current part report, check box offset)
        // start afresh. The callback captures the fixture, which outlives the writer.
        excelexport::ExcelExportWriter writer(*bericht()->zrpZarp(), [this](const QString& text) { shown << text; });
        try {
            writer.run(*schemata.schema(offer.positionen.first()), templatePath, target);
        } catch (const vb::VbError& e) {
            // Errors are told apart by their text alone. Refused writes do not arrive here,
            // because the writer reports them through the callback and continues.
            shown << e.description();
            return QStringLiteral("False");
        }
        return QStringLiteral("True");
    }
    model::Bericht* bericht() const { return typ.bericht(); }
    /// The saved workbook read back; skips without the reader's modules.
    ReadBack read(const QString& file)
    {
        QProcess p;
        p.start(kPython, {kReader, file});
        p.waitForFinished(60000);
        // Exit code 3, or no interpreter at the fixed path, gives an empty ReadBack instead of a
        // failed expectation. The path is tested as well because a process that never started
        // still reports exit code 0. Tests rule this case out beforehand with SKIP_WITHOUT_READER.
        if (p.exitCode() == 3 || !QFileInfo::exists(kPython))
            return {};
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return {QJsonDocument::fromJson(p.readAllStandardOutput()).object()};
    }
    /// A template of one sheet (made with openpyxl) whose cells from row 8
    /// on are formatted by column: A, F and G General, B and E text ("@"),
    /// C "0.000", D the built-in "0.00"; the schema name offers it.
    void formatTemplate(const QString& name, const QString& row)
    {
        // The formats are set for rows 8 to 13, so a table starting at row 8 finds formatted cells
        // for at most six lines. Setting wb.template makes openpyxl save the book as a template,
        // as the ".xltx" name requires.
        const QString script = QStringLiteral(
            "import sys, openpyxl\n"
            "wb = openpyxl.Workbook()\n"
            "for column, code in (('B', '@'), ('C', '0.000'), ('D', '0.00'), ('E', '@')):\n"
            "    for r in range(8, 14):\n"
            "        wb.active[column + str(r)].number_format = code\n"
            "wb.template = True\n"
            "wb.save(sys.argv[1])\n");
        QProcess p;
        p.start(kPython, {QStringLiteral("-c"), script, path(QStringLiteral("vorlagen/") + name + QStringLiteral(".xltx"))});
        ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
        // The schema holds the one given row and no SPERRE line, and it is offered under the same
        // name as the template just made.
        addSchema({QStringLiteral("NAME=") + name, QStringLiteral("VORLAGE=") + name + QStringLiteral(".xltx"), row, QStringLiteral("END")});
    }
    bool readerMissing()
    {
        QProcess p;
        p.start(kPython, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
        // waitForFinished also returns false when the interpreter cannot be started, so a machine
        // without Python counts as lacking the reader too.
        return !p.waitForFinished(30000) || p.exitCode() != 0;
    }
};

/// A cell as "<type> <value> | <number format>" ("n" number, "s" text).
QString shownIn(const ReadBack& r, int sheet, const QString& address)
{
    // An absent cell becomes "(empty)", so a comparison of several cells fails with a readable
    // text instead of an index error.
    const QJsonArray c = r.cell(sheet, address);
    return c.isEmpty() ? QStringLiteral("(empty)") : c[0].toString() + u' ' + r.text(sheet, address) + QStringLiteral(" | ") + r.format(sheet, address);
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in and has to
// end the test body itself. The caller's semicolon completes the statement.
#define SKIP_WITHOUT_READER()                                                              \
    if (readerMissing())                                                                   \
    GTEST_SKIP() << "python3-openpyxl is not installed"

}  // namespace

// All rows here end in an empty kind except the last, whose "6" is a kind the writer skips. The
// first part is symbol, target and sheet: "l_b_nr:J4:1" puts the report number into J4 of sheet 1,
// and "l_b_nr:J9" without a sheet writes nothing.
TEST_F(ExcelExport, ACoverSheetValueGoesIntoItsCellAndAnXIntoARectangleForJa)
{
    SKIP_WITHOUT_READER();
    // The second argument replaces the part name on the cover sheet, so that l_benennung holds a
    // text which a spreadsheet would take for a formula if it were entered as one.
    loadReport(QStringLiteral("BERICHT=Ergebnisse\r\nTBSYM=pos^merkbez^ok^bem1^bem2^\r\n"), QStringLiteral("=SUMME(A1)"));
    schema(QStringLiteral("plain"), QStringLiteral("vda25_deckblatt.xltx"),
           {QStringLiteral("ROW=l_b_nr:J4:1^1^1^"), QStringLiteral("ROW=l_menge:J5:1^1^1^"), QStringLiteral("ROW=l_benennung:J6:1^1^1^"),
            QStringLiteral("ROW=l_lieferschein:J7:1^1^1^"), QStringLiteral("ROW=l_grund_neuteil:Rectangle 1:1^1^1^"),
            QStringLiteral("ROW=l_grund_produkt:Rectangle 2:1^1^1^"), QStringLiteral("ROW=an_mass:Rectangle 3:1^1^1^"),
            QStringLiteral("ROW=kein_symbol:J8:1^1^1^"), QStringLiteral("ROW=l_b_nr:J9^1^1^"), QStringLiteral("ROW=l_b_nr:J10:1^1^1^6")});
    const QString target = path(QStringLiteral("out/plain.xlsx"));
    QDir().mkpath(path(QStringLiteral("out")));
    ASSERT_EQ(exportTo(target, QStringLiteral("plain.xltx")), QStringLiteral("True")) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
    const ReadBack r = read(target);
    // The type is compared along with the value, since "s" or "n" is what decides whether the
    // sheet can calculate with the cell.
    EXPECT_EQ(r.cell(1, QStringLiteral("J4")), (QJsonArray{QStringLiteral("s"), QStringLiteral("EMPB-2026-0815")}));
    // A plain number becomes a number cell, a text beginning with "=" stays text.
    EXPECT_EQ(r.cell(1, QStringLiteral("J5")), (QJsonArray{QStringLiteral("n"), 5}));
    EXPECT_EQ(r.cell(1, QStringLiteral("J6")), (QJsonArray{QStringLiteral("s"), QStringLiteral("=SUMME(A1)")}));
    // Empty values, unknown symbols, rows without a sheet and other kinds write nothing.
    for (const QString& a : {QStringLiteral("J7"), QStringLiteral("J8"), QStringLiteral("J9"), QStringLiteral("J10")})
        EXPECT_FALSE(r.has(1, a)) << a.toStdString();
    EXPECT_EQ(r.shape(1, QStringLiteral("Rectangle 1")), QStringLiteral("X"));
    // The rectangle is there but its text is empty: a value that is not a yes leaves it without an
    // "X".
    EXPECT_EQ(r.shape(1, QStringLiteral("Rectangle 2")), QString());
    EXPECT_EQ(r.shape(1, QStringLiteral("Rectangle 3")), QStringLiteral("X"));
    // Every sheet protected, without a password.
    EXPECT_TRUE(r.isProtected(1));
    EXPECT_FALSE(r.hasPassword(1));
}

// Uses the schema and template as installed, so it notices when the two drift apart: the cells
// checked are those that the installed "excelexp" names for this template.
TEST_F(ExcelExport, TheSampleCoverSheetSchemaFillsItsTemplate)
{
    SKIP_WITHOUT_READER();
    ASSERT_TRUE(loadSample(example(QStringLiteral("vda25_erstmuster.bfr"))));
    readInstallationSchemas();
    const QString target = path(QStringLiteral("deckblatt.xlsx"));
    ASSERT_EQ(exportTo(target, QStringLiteral("vda25_deckblatt.xltx")), QStringLiteral("True")) << shown.join(u'|').toStdString();
    const ReadBack r = read(target);
    EXPECT_EQ(r.text(1, QStringLiteral("C4")), QStringLiteral("EMPB-2026-0815"));
    EXPECT_EQ(r.text(1, QStringLiteral("C11")), QStringLiteral("Bremsscheibe vorn"));
    EXPECT_EQ(r.shape(1, QStringLiteral("Rectangle 1")), QStringLiteral("X"));
    EXPECT_EQ(r.shape(1, QStringLiteral("Rectangle 4")), QString());
}

TEST_F(ExcelExport, CharacteristicColumnsGoByPositionWithTheEvaluationAsZeroOrOne)
{
    SKIP_WITHOUT_READER();
    // The literal is split after "\xdf" because a hex escape takes all hex digits that follow, and
    // the "e" of the word is one. Written in one piece it would form a different character.
    loadReport(QStringLiteral("BERICHT=Ergebnisse\r\nTBSYM=pos^merkbez^ok^bem1^bem2^\r\n"
                              "MERK=1^Ma\xdf""e^appr.^siehe Anlage^^\r\nMERK=2^Werkstoff^rej.^^^\r\nMERK=3^Funktion^^^^\r\n"));
    // The columns A to D take the report's first four symbols (pos, merkbez, ok, bem1) by
    // position. The extra field "1:ok" turns the evaluation into a digit: "appr." gives 0, "rej."
    // gives 1. Without it the same kind writes the word, as the test with the refused address
    // expects in C8.
    schema(QStringLiteral("columns"), QStringLiteral("vda25_masse.xltx"), {QStringLiteral("ROW=1:1::8:A:B:C:D^1^1^1^1:ok")});
    const QString target = path(QStringLiteral("columns.xlsx"));
    ASSERT_EQ(exportTo(target, QStringLiteral("columns.xltx")), QStringLiteral("True")) << shown.join(u'|').toStdString();
    const ReadBack r = read(target);
    EXPECT_EQ(r.text(1, QStringLiteral("A8")), QStringLiteral("1"));
    EXPECT_EQ(r.text(1, QStringLiteral("B8")), QStringLiteral("Ma\u00dfe"));
    EXPECT_EQ(r.text(1, QStringLiteral("C8")), QStringLiteral("0"));
    EXPECT_EQ(r.text(1, QStringLiteral("D8")), QStringLiteral("siehe Anlage"));
    EXPECT_EQ(r.text(1, QStringLiteral("C9")), QStringLiteral("1"));
    EXPECT_EQ(r.text(1, QStringLiteral("B10")), QStringLiteral("Funktion"));
    // A line without an evaluation leaves its cell out altogether, so an open characteristic
    // cannot be mistaken for a good one with 0.
    EXPECT_FALSE(r.has(1, QStringLiteral("C10")));
}

// Entries of kind 2 are split at "$". "merkbez+spezifikation$B$ / " joins two symbols in column B
// with " / " between them, and "ok$C$$1$5$is_ok" ticks box 5 for the first line when its
// evaluation is good.
TEST_F(ExcelExport, ComposedCellsTickCheckBoxesAndJoinColumnsWithTheSeparator)
{
    SKIP_WITHOUT_READER();
    // The check boxes on the second sheet: the template's first sheet copied behind it.
    {
        Workbook wb = Workbook::open(kTemplates + QStringLiteral("vda25_ergebnisse.xltx"));
        // Afterwards both sheets carry check boxes of the same names, so a tick set on the wrong
        // sheet shows up in the check on sheet 1.
        wb.copySheetAfter(1, 1);
        wb.saveAs(path(QStringLiteral("boxes.xltx")));
    }
    loadReport(QStringLiteral("BERICHT=Ergebnisse\r\nTBSYM=pos^merkbez^ok^bem1^bem2^\r\nBERICHT=Ma\xdf""e\r\n"
                              "TBSYM=pos^merkbez^mass^art^sollwert^ot^ut^ist1^ist2^format^ok^pmittel^bem1^\r\n"
                              "BERICHT=Funktion\r\nTBSYM=pos^merkbez^spezifikation^ist1^ist2^ok^bem1^\r\n"
                              "MERK=1^Einbau^ohne Nacharbeit^^^appr.^^\r\nMERK=2^Dichtheit^2 bar^^^appr.^^\r\n"
                              "MERK=3^Geräusch^^^^appr.^^\r\n"));
    QFile::copy(path(QStringLiteral("boxes.xltx")), path(QStringLiteral("vorlagen/boxes.xltx")));
    addSchema({QStringLiteral("NAME=boxes"), QStringLiteral("VORLAGE=boxes.xltx"),
                                QStringLiteral("ROW=3:2::8:pos$A:merkbez+spezifikation$B$ / :ok$C$$1$5$is_ok:ok$D$$1$6$is_nok^1^1^2"),
                                QStringLiteral("END")});
    const QString target = path(QStringLiteral("boxes.xlsx"));
    ASSERT_EQ(exportTo(target, QStringLiteral("boxes.xltx")), QStringLiteral("True")) << shown.join(u'|').toStdString();
    const ReadBack r = read(target);
    // Three good lines are expected to tick 5, 7 and 9: the number in the entry belongs to the
    // first line and grows by two with each further line. Since no line is bad, the "is_nok" entry
    // starting at 6 adds no name to the list.
    EXPECT_EQ(r.ticked(2), (QStringList{QStringLiteral("Kontrollk\u00e4stchen 5"), QStringLiteral("Kontrollk\u00e4stchen 7"),
                                        QStringLiteral("Kontrollk\u00e4stchen 9")}));
    EXPECT_TRUE(r.ticked(1).isEmpty());
    EXPECT_EQ(r.text(2, QStringLiteral("B8")), QStringLiteral("Einbau / ohne Nacharbeit"));
    EXPECT_EQ(r.text(2, QStringLiteral("B9")), QStringLiteral("Dichtheit / 2 bar"));
    // An empty "spezifikation" still adds its separator; only the last one is cut.
    EXPECT_EQ(r.text(2, QStringLiteral("B10")), QStringLiteral("Ger\u00e4usch / "));
    EXPECT_EQ(r.text(2, QStringLiteral("A10")), QStringLiteral("3"));
}

TEST_F(ExcelExport, LimitsComeFromTheLinesOwnNominalWhateverTheColumnOrder)
{
    SKIP_WITHOUT_READER();
    // With a German default locale the point in "+0.1" is not the locale's decimal sign, yet it
    // has to be read as one.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    loadReport(QStringLiteral("BERICHT=Ergebnisse\r\nTBSYM=pos^merkbez^ok^bem1^bem2^\r\nBERICHT=Ma\xdf""e\r\n"
                              "TBSYM=pos^merkbez^mass^art^sollwert^ot^ut^ist1^ist2^format^ok^pmittel^bem1^\r\n"
                              "MERK=1^Durchmesser^L^202^10^+0.1^-0.05^^^^^^^\r\nMERK=2^Dicke^L^202^32^0.2^-0.2^^^^^^^\r\n"));
    // "pos" and "merkbez" stand before "sollwert", "ist1" behind it.
    schema(QStringLiteral("limits"), QStringLiteral("vda25_ergebnisse.xltx"),
           {QStringLiteral("ROW=2:2::8:pos$F$$2:merkbez$G$$3:ut$D$$2:ot$E$$3:ist1$H$$2^1^1^2")});
    const QString target = path(QStringLiteral("limits.xlsx"));
    ASSERT_EQ(exportTo(target, QStringLiteral("limits.xltx")), QStringLiteral("True")) << shown.join(u'|').toStdString();
    const ReadBack r = read(target);
    struct Case {
        const char* cell;
        double value;
    };
    for (const Case& k : {Case{"D8", 9.95}, Case{"E8", 10.1}, Case{"F8", 9.95}, Case{"G8", 10.1}, Case{"H8", 9.95}, Case{"D9", 31.8},
                          Case{"F9", 31.8}, Case{"G9", 32.2}}) {
        SCOPED_TRACE(k.cell);
        EXPECT_EQ(r.cell(2, QString::fromLatin1(k.cell)), (QJsonArray{QStringLiteral("n"), k.value}));
    }
}

// Decimal comma and point are mixed over the lines on purpose: "54,5" and "148.00" must both
// become numbers, and the number format then carries the decimals that the value alone loses, such
// as 148 shown with "0.00".
TEST_F(ExcelExport, NumbersStayNumbersShowingTheReportsDecimalsWhicheverDecimalSign)
{
    SKIP_WITHOUT_READER();
    loadReport(QStringLiteral("BERICHT=Ergebnisse\r\nTBSYM=pos^merkbez^ok^bem1^bem2^\r\nBERICHT=Ma\xdf""e\r\n"
                              "TBSYM=pos^merkbez^mass^art^sollwert^ot^ut^ist1^ist2^format^ok^pmittel^bem1^\r\n"
                              "MERK=1^Bohrung^L^202^54,5^+0,15^-0,15^54,52^^^^^^\r\n"
                              "MERK=2^L\xe4nge^L^202^148.00^+0.2^-0.2^148.1^^^^^^\r\n"
                              "MERK=3^Code^L^202^007^^^1.^^^^^^\r\n"));
    // Plain values in A to D, the lower and upper limits composed in E and F
    // (a limit with the decimals it needs: 148.00 - 0.2 is 147.8).
    schema(QStringLiteral("numbers"), QStringLiteral("vda25_ergebnisse.xltx"),
           {QStringLiteral("ROW=2:2::8:sollwert$A:ot$B:ut$C:ist1$D:sollwert$E$$2:sollwert$F$$3^1^1^2")});
    const QString target = path(QStringLiteral("numbers.xlsx"));
    ASSERT_EQ(exportTo(target, QStringLiteral("numbers.xltx")), QStringLiteral("True")) << shown.join(u'|').toStdString();
    const ReadBack r = read(target);
    struct Case {
        const char* cell;
        double value;
        const char* format;
    };
    // A format with three sections covers positive, negative and zero values, which is how the
    // plus sign of "+0,15" stays visible on a number cell. "-0,15" needs no such format, because a
    // minus is shown anyway.
    for (const Case& k : {Case{"A8", 54.5, "0.0"}, Case{"B8", 0.15, "+0.00;-0.00;0.00"}, Case{"C8", -0.15, "0.00"}, Case{"D8", 54.52, "0.00"},
                          Case{"E8", 54.35, "0.00"}, Case{"F8", 54.65, "0.00"}, Case{"A9", 148, "0.00"}, Case{"B9", 0.2, "+0.0;-0.0;0.0"},
                          Case{"C9", -0.2, "0.0"}, Case{"D9", 148.1, "0.0"}, Case{"E9", 147.8, "0.0"}, Case{"F9", 148.2, "0.0"}}) {
        SCOPED_TRACE(k.cell);
        const QString cell = QString::fromLatin1(k.cell);
        EXPECT_EQ(r.cell(2, cell), (QJsonArray{QStringLiteral("n"), k.value}));
        EXPECT_EQ(r.format(2, cell), QString::fromLatin1(k.format));
    }
    // A code with a leading zero and a number cut short stay texts.
    EXPECT_EQ(r.cell(2, QStringLiteral("A10")), (QJsonArray{QStringLiteral("s"), QStringLiteral("007")}));
    EXPECT_EQ(r.cell(2, QStringLiteral("D10")), (QJsonArray{QStringLiteral("s"), QStringLiteral("1.")}));
}

// The report's decimals go only into General cells; a cell of another
// number format keeps it, and a text cell ("@") takes the value as the
// report writes it, a limit included.
TEST_F(ExcelExport, TheTemplateCellsFormatDecidesHowAReportNumberIsWritten)
{
    SKIP_WITHOUT_READER();
    loadReport(QStringLiteral("BERICHT=Ergebnisse\r\nTBSYM=pos^merkbez^ok^bem1^bem2^\r\nBERICHT=Ma\xdf""e\r\n"
                              "TBSYM=pos^merkbez^mass^art^sollwert^ot^ut^ist1^ist2^format^ok^pmittel^bem1^\r\n"
                              "MERK=1^Bohrung^L^202^54,5^+0,15^-0,15^^^^^^^\r\n"
                              "MERK=2^Lagersitz^L^202^62 H7^0.03^0^^^^^^^\r\n"
                              "MERK=3^Abstand^L^202^+0.5^0.1^-0.1^^^^^^^\r\n"));
    // One nominal goes into four columns of different formats, and column E gets the upper limit,
    // since its entry ends in 3. Any difference within a row of the expected text therefore comes
    // from the template cell alone.
    formatTemplate(QStringLiteral("formats"), QStringLiteral("ROW=2:1::8:sollwert$A:sollwert$B:sollwert$C:sollwert$D:sollwert$E$$3^1^1^2"));
    const QString target = path(QStringLiteral("formats.xlsx"));
    ASSERT_EQ(exportTo(target, QStringLiteral("formats.xltx")), QStringLiteral("True")) << shown.join(u'|').toStdString();
    const ReadBack r = read(target);
    QStringList written;
    for (const char* cell : {"A8", "B8", "C8", "D8", "E8", "A9", "B9", "C9", "E9", "A10", "B10", "C10", "D10"})
        written << QString::fromLatin1(cell) + u' ' + shownIn(r, 1, QString::fromLatin1(cell));
    // In the text cell B8 the comma of "54,5" survives, while E8 holds a computed limit, 54.5 +
    // 0.15, written with a point. "62 H7" is no number and stays text even in the "0.000" cell C9,
    // whose format is kept; its limit in E9 still counts from the leading 62.
    EXPECT_EQ(written.join(u'\n').toStdString(), "A8 n 54.5 | 0.0\n"
                                                  "B8 s 54,5 | @\n"
                                                  "C8 n 54.5 | 0.000\n"
                                                  "D8 n 54.5 | 0.00\n"
                                                  "E8 s 54.65 | @\n"
                                                  "A9 s 62 H7 | General\n"
                                                  "B9 s 62 H7 | @\n"
                                                  "C9 s 62 H7 | 0.000\n"
                                                  "E9 s 62.03 | @\n"
                                                  "A10 n 0.5 | +0.0;-0.0;0.0\n"
                                                  "B10 s +0.5 | @\n"
                                                  "C10 n 0.5 | 0.000\n"
                                                  "D10 n 0.5 | 0.00");
}

// Nominal values and deviations are read by their leading number with
// either decimal sign: a tolerance class or a unit behind it does not turn
// the nominal into 0.
TEST_F(ExcelExport, LimitsReadTheLeadingNumberOfTheNominalWithEitherDecimalSign)
{
    SKIP_WITHOUT_READER();
    // Under this locale the comma is the decimal sign and the point is not, so the cases written
    // with a point would go wrong if the limits were read by the locale alone.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        const char* nominal;
        const char* upper;
        const char* lower;
        double lowerLimit;
        const char* lowerFormat;
        double upperLimit;
        const char* upperFormat;
    };
    // Expected limits are the leading nominal plus the signed deviation: "62 H7" with "0.03" gives
    // 62.03, and "-0,2" with "-0,05" gives -0.25. A whole result such as 62 needs no decimals, so
    // its cell stays General.
    const Case cases[] = {
        {"62 H7", "0.03", "0", 62, "General", 62.03, "0.00"},        {"10 mm", "+0.1", "-0.1", 9.9, "0.0", 10.1, "0.0"},
        {"54,5", "+0,15", "-0,15", 54.35, "0.00", 54.65, "0.00"},    {"-0,2", "+0,05", "-0,05", -0.25, "0.00", -0.15, "0.00"},
        {"30 E9", "+0.05", "0", 30, "General", 30.05, "0.00"},
        // A limit carries the decimals it needs, not those its nominal is written with.
        {"10.000", "+0.100", "-0.050", 9.95, "0.00", 10.1, "0.0"},
    };
    QString lines;
    int pos = 1;
    // The position is filled in first; the call with three arguments then replaces %2 to %4 in one
    // pass, so the inserted texts are not searched for place markers themselves.
    for (const Case& k : cases)
        lines += QStringLiteral("MERK=%1^Merkmal^L^202^%2^%3^%4^^^^^^^\r\n").arg(pos++).arg(QString::fromLatin1(k.nominal),
                                                                                         QString::fromLatin1(k.upper), QString::fromLatin1(k.lower));
    loadReport(QStringLiteral("BERICHT=Ergebnisse\r\nTBSYM=pos^merkbez^ok^bem1^bem2^\r\nBERICHT=Ma\xdf""e\r\n"
                              "TBSYM=pos^merkbez^mass^art^sollwert^ot^ut^ist1^ist2^format^ok^pmittel^bem1^\r\n")
               + lines);
    formatTemplate(QStringLiteral("limits"), QStringLiteral("ROW=2:1::8:ut$F$$2:ot$G$$3^1^1^2"));
    const QString target = path(QStringLiteral("limits.xlsx"));
    ASSERT_EQ(exportTo(target, QStringLiteral("limits.xltx")), QStringLiteral("True")) << shown.join(u'|').toStdString();
    const ReadBack r = read(target);
    // Builds the same form as shownIn. The plain %2 style markers ignore the default locale, so
    // the number has a decimal point although German is set.
    const auto number = [](double value, const char* format) {
        return QStringLiteral("n %1 | %2").arg(value).arg(QString::fromLatin1(format)).toStdString();
    };
    int row = 8;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.nominal);
        EXPECT_EQ(shownIn(r, 1, QStringLiteral("F%1").arg(row)).toStdString(), number(k.lowerLimit, k.lowerFormat));
        // The row advances here, inside the second expectation, so the check of column F has to
        // stay in front of it.
        EXPECT_EQ(shownIn(r, 1, QStringLiteral("G%1").arg(row++)).toStdString(), number(k.upperLimit, k.upperFormat));
    }
}

// Covers the three forms of a measured value: plain samples (one nest), "*3/2*" with two nests,
// and "*2/2*" with two nests behind a mean. The lines take 1, 2 and 2 rows, so the table runs from
// row 10 to row 14.
TEST_F(ExcelExport, SamplesGoAcrossColumnsOneRowPerLineAndNest)
{
    SKIP_WITHOUT_READER();
    loadReport(QStringLiteral("BERICHT=Ergebnisse\r\nTBSYM=pos^merkbez^ok^bem1^bem2^\r\nBERICHT=Ma\xdf""e\r\n"
                              "TBSYM=pos^merkbez^mass^art^sollwert^ot^ut^ist1^ist2^format^ok^pmittel^bem1^\r\n"
                              "MERK=1^Durchmesser^L^202^300^0.1^-0.1^300.02;299.98;300.05^^^^^^\r\n"
                              "MERK=2^Dicke^L^202^32^0^-0.2^*3/2*31.95:31.90;31.94:31.92;31.93:31.91;31.96:31.97^^^^^^\r\n"
                              "MERK=3^Mittel^L^202^5^0^0^*2/2*5.5:5.4:5.6;5.3:5.2^^^^^^\r\n"));
    // The "x" stands in a field that this kind does not read. "unknown$E" names a column that the
    // second sample also uses, so it would show if an unrecognised symbol wrote anything there.
    schema(QStringLiteral("samples"), QStringLiteral("vda25_stichproben.xltx"),
           {QStringLiteral("ROW=2:1:x:10:pos$A:merkbez$B:cavitynr$C:ist1$D:unknown$E^1^1^3")});
    const QString target = path(QStringLiteral("samples.xlsx"));
    ASSERT_EQ(exportTo(target, QStringLiteral("samples.xltx")), QStringLiteral("True")) << shown.join(u'|').toStdString();
    const ReadBack r = read(target);
    const QList<QStringList> expected{
        {"10", "1", "Durchmesser", "1", "300.02", "299.98", "300.05", "-"},
        {"11", "2", "Dicke", "1", "31.95", "31.94", "31.93", "31.96"},
        {"12", "2", "Dicke", "2", "31.9", "31.92", "31.91", "31.97"},
        {"13", "3", "Mittel", "1", "5.4", "5.2", "-", "-"},
        {"14", "3", "Mittel", "2", "5.6", "-", "-", "-"},
    };
    for (const QStringList& row : expected) {
        SCOPED_TRACE(row[0].toStdString());
        const QStringList columns{"A", "B", "C", "D", "E", "F", "G"};
        for (int i = 0; i < columns.size(); ++i) {
            const QString address = columns[i] + row[0];
            if (row[i + 1] == u"-")
                EXPECT_FALSE(r.has(1, address)) << address.toStdString();
            else
                EXPECT_EQ(r.text(1, address), row[i + 1]) << address.toStdString();
        }
    }
    // The record list is state shared through modelState(). After an export it must be back to one
    // empty slot, so that no records of this report are left for the next user of the list.
    EXPECT_EQ(model::modelState().MerkmalDaten, (QList<std::shared_ptr<model::clsMerkmalData>>{nullptr}));
}

// From column B there are 25 letters up to Z and 26 from AA to AZ, which makes room for 51
// samples. The 52nd would have to go to BA and ends the export instead.
TEST_F(ExcelExport, MoreSamplesThanTheColumnsHoldEndTheExportAndWriteNothing)
{
    QStringList samples;
    for (int s = 0; s < 52; ++s)
        samples << QString::number(s);
    loadReport(QStringLiteral("BERICHT=Ergebnisse\r\nTBSYM=pos^merkbez^ok^bem1^bem2^\r\nBERICHT=Ma\xdf""e\r\n"
                              "TBSYM=pos^merkbez^mass^art^sollwert^ot^ut^ist1^ist2^format^ok^pmittel^bem1^\r\n"
                              "MERK=1^Durchmesser^L^202^300^0.1^-0.1^")
               + samples.join(u';') + QStringLiteral("^^^^^^\r\n"));
    schema(QStringLiteral("many"), QStringLiteral("vda25_stichproben.xltx"), {QStringLiteral("ROW=2:1::10:ist1$B^1^1^3")});
    const QString target = path(QStringLiteral("many.xlsx"));
    // A file already at the target shows that the failure comes before the save: the old bytes
    // must still be there afterwards. This test reads no workbook, so it runs without openpyxl as
    // well.
    writeBytes(target, "the old file");
    EXPECT_EQ(exportTo(target, QStringLiteral("many.xltx")), QStringLiteral("False"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Mehr als 50 Strichproben f\u00fcr den Export gefunden")});
    EXPECT_EQ(readAll(target), QByteArray("the old file"));
    // The error leaves samplesRow before its own clearRecords call, so the reset checked here has
    // to happen further out. Keep that in mind when changing how errors are handled around the
    // rows.
    EXPECT_EQ(model::modelState().MerkmalDaten, (QList<std::shared_ptr<model::clsMerkmalData>>{nullptr}));
}

TEST_F(ExcelExport, AFailingRowEndsTheExportWithItsMessageAndKeepsTheTarget)
{
    struct Case {
        const char* name;
        QString row;
        QString message;
    };
    // Each case breaks one precondition of a row. An empty message is contained in any text, so
    // for the missing sheet the test only asks that one message arrives, whatever its wording.
    const QList<Case> cases{
        {"part report key no number", QStringLiteral("ROW=x:1::8:A^1^1^1"), QStringLiteral("Type mismatch")},
        {"no such part report", QStringLiteral("ROW=0:1::8:A^1^1^1"), QStringLiteral("Object variable")},
        {"no start row", QStringLiteral("ROW=1:1^1^1^1"), QStringLiteral("Subscript out of range")},
        {"no such sheet for a rectangle", QStringLiteral("ROW=l_grund_neuteil:Rectangle 1:7^1^1^"), QString()},
        {"no such check box", QStringLiteral("ROW=1:1::8:ok$C$$1$90$is_ok^1^1^2"), QStringLiteral("Kontrollk\u00e4stchen 90")},
    };
    loadReport(QStringLiteral("BERICHT=Ergebnisse\r\nTBSYM=pos^merkbez^ok^bem1^bem2^\r\nMERK=1^Ma\xdf""e^appr.^^^\r\n"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString name = QStringLiteral("fail%1").arg(&k - cases.data());
        // The first row is valid and is carried out before the failing one, so the workbook in
        // memory has already changed when the error comes. None of that may reach the target.
        schema(name, QStringLiteral("vda25_deckblatt.xltx"), {QStringLiteral("ROW=l_b_nr:B4:1^1^1^"), k.row});
        const QString target = path(name + QStringLiteral(".xls"));
        // The old file lies under ".xlsx" because that is the name a ".xls" target is written to.
        // The check that no ".xls" appears covers the name that was asked for.
        writeBytes(path(name + QStringLiteral(".xlsx")), "the old file");
        EXPECT_EQ(exportTo(target, name + QStringLiteral(".xltx")), QStringLiteral("False"));
        // Exactly one message, the error itself, since the valid first row is accepted without a
        // report.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(k.message)) << shown[0].toStdString();
        EXPECT_EQ(readAll(path(name + QStringLiteral(".xlsx"))), QByteArray("the old file"));
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

// Two rules of the save in one run: the extension of the target is changed, and "SPERRE=0", set
// through the last argument of schema(), leaves both sheets unprotected.
TEST_F(ExcelExport, AnXlsTargetIsWrittenAsXlsxAndAnUnlockedSchemaLeavesTheSheetsOpen)
{
    SKIP_WITHOUT_READER();
    loadReport(QStringLiteral("BERICHT=Ergebnisse\r\nTBSYM=pos^merkbez^ok^bem1^bem2^\r\n"));
    schema(QStringLiteral("open"), QStringLiteral("vda25_blattpaare.xltx"), {QStringLiteral("ROW=l_b_nr:B4:2^1^1^")}, false);
    ASSERT_EQ(exportTo(path(QStringLiteral("open.xls")), QStringLiteral("open.xltx")), QStringLiteral("True"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("open.xls"))));
    const ReadBack r = read(path(QStringLiteral("open.xlsx")));
    // Sheet 2 is named in the row, which also shows that the field picks the sheet by its position
    // from 1.
    EXPECT_EQ(r.text(2, QStringLiteral("B4")), QStringLiteral("EMPB-2026-0815"));
    EXPECT_FALSE(r.isProtected(1));
    EXPECT_FALSE(r.isProtected(2));
}

// Two ways to a refused write: the empty second entry makes the address "8" out of an empty column
// and row 8, and the second row names sheet 0.
TEST_F(ExcelExport, AWriteTheSheetRefusesShowsItsMessageAndTheExportGoesOn)
{
    SKIP_WITHOUT_READER();
    loadReport(QStringLiteral("BERICHT=Ergebnisse\r\nTBSYM=pos^merkbez^ok^bem1^bem2^\r\nMERK=1^Ma\xdf""e^appr.^^^\r\n"));
    // The empty entry gives an address of row digits only; sheet 0 does not exist.
    schema(QStringLiteral("refused"), QStringLiteral("vda25_masse.xltx"),
           {QStringLiteral("ROW=1:1::8:A::C^1^1^1"), QStringLiteral("ROW=l_b_nr:B4:0^1^1^")});
    const QString target = path(QStringLiteral("refused.xlsx"));
    ASSERT_EQ(exportTo(target, QStringLiteral("refused.xltx")), QStringLiteral("True"));
    // One message for each refused write, with the value, the sheet field as the schema has it,
    // and the address. The retry between apostrophes fails at the same address, but its failure is
    // ignored and adds no second message.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Bad contents=Ma\u00dfe\r\nExcel table=1 Excel column=8"),
                                  QStringLiteral("Bad contents=EMPB-2026-0815\r\nExcel table=0 Excel column=B4")}));
    const ReadBack r = read(target);
    EXPECT_EQ(r.text(1, QStringLiteral("A8")), QStringLiteral("1"));
    // Column C comes after the refused entry in the same line, so its value proves that the rest
    // of the row was still written.
    EXPECT_EQ(r.text(1, QStringLiteral("C8")), QStringLiteral("appr."));
}

// Compares the files inside the two packages byte by byte, which needs nothing beyond Python's own
// zipfile; that is why the check for openpyxl is absent here.
TEST_F(ExcelExport, ATemplatesChartPictureCommentAndNamesStayAsTheyWere)
{
    const QString fixture = QStringLiteral(ZARP_SOURCE_DIR "/platform/office/tests/fixtures/template.xltx");
    QFile::copy(fixture, path(QStringLiteral("vorlagen/parts.xltx")));
    loadReport(QStringLiteral("BERICHT=Ergebnisse\r\nTBSYM=pos^merkbez^ok^bem1^bem2^\r\n"));
    addSchema({QStringLiteral("NAME=parts"), QStringLiteral("VORLAGE=parts.xltx"),
                                QStringLiteral("ROW=l_b_nr:B4:1^1^1^"), QStringLiteral("END")});
    const QString target = path(QStringLiteral("parts.xlsx"));
    ASSERT_EQ(exportTo(target, QStringLiteral("parts.xltx")), QStringLiteral("True"));
    QProcess p;
    // Prints one line per drawing part with True when its bytes are equal. A part missing from the
    // export raises an error and stops the script before its last line, so the expectation of
    // "names True" catches that case too.
    p.start(kPython, {QStringLiteral("-c"), QStringLiteral("import sys, zipfile\n"
                                                           "a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
                                                           "for n in a.namelist():\n"
                                                           "    if n.startswith(('xl/charts/', 'xl/media/', 'xl/comments', 'xl/drawings/')):\n"
                                                           "        print(n, a.read(n) == b.read(n))\n"
                                                           "print('names', b'Berichtsnummer' in b.read('xl/workbook.xml'))\n"),
                      fixture, target});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("xl/charts/chart1.xml True"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("xl/media/image1.png True"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("comments"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("False"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("names True"))) << out.toStdString();
}

namespace {

/// Part-report blocks of the nest sample's type: part report 1 with
/// `lines1` lines of three samples each, part report 2 with `lines2` lines.
QString pagedReport(int lines1, int lines2)
{
    // The columns must match the type of the nest sample whose cover sheet is used with these
    // blocks. "ist1" is the eighth of them, which is why the MERK lines below have an empty field
    // in front of the measured values.
    const QString symbols = QStringLiteral("TBSYM=pos^merkbez^mass^sollwert^ot^ut^pmittel^ist1^ist2^ok^frei1^zchganp^nqbezug^masspruef^"
                                           "masspruef_n^sichtkont^korrektur^bok^nok^bem1^\r\n");
    QString text = QStringLiteral("BERICHT=Anlage01/V\r\n") + symbols;
    for (int k = 1; k <= lines1; ++k)
        text += QStringLiteral("MERK=%1^Pruefung %1^L^%1^0.1^-0.1^^%1.1;%1.2;%1.3^^^^^^^^^^^^^\r\n").arg(k);
    text += QStringLiteral("BERICHT=Anlage01/N1\r\n") + symbols;
    // These lines carry no measured values, so an "ist1" entry has nothing to write for part
    // report 2.
    for (int k = 1; k <= lines2; ++k)
        text += QStringLiteral("MERK=%1^Mass %1^L^%1^0.1^-0.1^^^^^^^^^^^^^^\r\n").arg(k);
    return text;
}

}  // namespace

TEST_F(ExcelExport, PagedLinesFillOneSheetAfterTheOtherWithAsManyCopiesAsTheyNeed)
{
    SKIP_WITHOUT_READER();
    struct Case {
        const char* name;
        int lines, perSheet, sheets;
    };
    // The sheet count is twice the number of pages. 25 lines at 10 need 3 pages, so table and
    // companion get two copies each and 6 sheets result; 20 at 10 need exactly 2 pages and give 4.
    // With no lines at all the pair stays as it is in the template.
    const QList<Case> cases{
        {"25 at 10", 25, 10, 6}, {"26 at 10", 26, 10, 6}, {"20 at 10", 20, 10, 4},
        {"3 at 2", 3, 2, 4},     {"5 at 10", 5, 10, 2},   {"none", 0, 10, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The lines go into part report 2 and part report 1 stays empty, matching the "2" at the
        // start of the schema row.
        loadReport(pagedReport(0, k.lines), {}, QStringLiteral("tulvor_neu_nester.bfr"));
        const QString name = QStringLiteral("paged%1").arg(&k - cases.data());
        schema(name, QStringLiteral("vda25_blattpaare.xltx"),
               {QStringLiteral("ROW=2:1:%1:8:pos$A:merkbez$B:mass$C:ist1$F^1^1^4").arg(k.perSheet)});
        const QString target = path(name + QStringLiteral(".xlsx"));
        ASSERT_EQ(exportTo(target, name + QStringLiteral(".xltx")), QStringLiteral("True")) << shown.join(u'|').toStdString();
        const ReadBack r = read(target);
        ASSERT_EQ(r.sheets().size(), k.sheets) << r.sheets().join(u',').toStdString();
        // The table sheet's copies first, then the companion and its copies.
        EXPECT_EQ(r.sheets()[k.sheets / 2], QStringLiteral("Tabelle 2. Stichprobe"));
        for (int line = 1; line <= k.lines; ++line) {
            const int sheet = 1 + (line - 1) / k.perSheet;
            const QString address = QStringLiteral("A%1").arg(8 + (line - 1) % k.perSheet);
            EXPECT_EQ(r.text(sheet, address), QString::number(line)) << "line " << line;
        }
        // "mass" is no symbol of this kind; the companions get no lines.
        EXPECT_FALSE(r.has(1, QStringLiteral("C8")));
        for (int s = k.sheets / 2 + 1; s <= k.sheets; ++s)
            EXPECT_FALSE(r.has(s, QStringLiteral("A8"))) << "sheet " << s;
        EXPECT_EQ(model::modelState().MerkmalDaten, (QList<std::shared_ptr<model::clsMerkmalData>>{nullptr}));
    }
}

TEST_F(ExcelExport, ASecondPagedRowPagesItsOwnLinesAndTheSecondSampleGoesToTheCompanion)
{
    SKIP_WITHOUT_READER();
    // Two sheet pairs: the first for part report 2, the second for part report 1.
    {
        Workbook wb = Workbook::open(kTemplates + QStringLiteral("vda25_blattpaare.xltx"));
        // Copies sheet 1 behind sheet 2 and then sheet 2 behind that copy, giving table,
        // companion, table, companion. In the other order the second pair would be turned round.
        wb.copySheetAfter(1, 2);
        wb.copySheetAfter(2, 3);
        wb.saveAs(path(QStringLiteral("vorlagen/pairs.xltx")));
    }
    loadReport(pagedReport(5, 25), {}, QStringLiteral("tulvor_neu_nester.bfr"));
    // Sheet numbers refer to the workbook as it stands when the row runs. The first row turns its
    // pair into 6 sheets (25 lines at 10), which moves the second pair from 3 and 4 to 7 and 8;
    // hence the 7 in the second row.
    addSchema({QStringLiteral("NAME=pairs"), QStringLiteral("VORLAGE=pairs.xltx"),
                                QStringLiteral("ROW=2:1:10:8:pos$A^1^1^4"),
                                QStringLiteral("ROW=1:7:10:8:pos$A:ist1$F=G=H=I=:merkbez$B^1^1^4"), QStringLiteral("END")});
    const QString target = path(QStringLiteral("pairs.xlsx"));
    ASSERT_EQ(exportTo(target, QStringLiteral("pairs.xltx")), QStringLiteral("True")) << shown.join(u'|').toStdString();
    const ReadBack r = read(target);
    ASSERT_EQ(r.sheets().size(), 8);
    EXPECT_EQ(r.text(3, QStringLiteral("A12")), QStringLiteral("25"));
    for (int line = 1; line <= 5; ++line) {
        SCOPED_TRACE(line);
        const QString row = QString::number(7 + line);
        EXPECT_EQ(r.text(7, u'A' + row), QString::number(line));
        // With the current part report 1, the "ist1" entry is spread over its column list. The
        // list needs its final "=", because fewer than five parts are passed over. Of the three
        // samples the first goes to the table and the second to the companion; the third is not
        // written.
        EXPECT_EQ(r.text(7, u'F' + row), QStringLiteral("%1.1").arg(line));
        EXPECT_EQ(r.text(7, u'B' + row), QStringLiteral("Pruefung %1").arg(line));
        // The companion's row is the table's row as it stood at the second
        // sample: the position, not the description written after it.
        EXPECT_EQ(r.text(8, u'A' + row), QString::number(line));
        EXPECT_EQ(r.text(8, u'F' + row), QStringLiteral("%1.2").arg(line));
        EXPECT_FALSE(r.has(8, u'B' + row));
    }
    // The first schema row has no "ist1" entry, so column F of its pages stays empty.
    EXPECT_FALSE(r.has(1, QStringLiteral("F8")));
}

TEST_F(ExcelExport, PerLinePairsTakeNestsOneToFourAndFiveToEightUpToTheSampleLimit)
{
    SKIP_WITHOUT_READER();
    {
        Workbook wb = Workbook::open(kTemplates + QStringLiteral("tulvor_nester.xltx"));
        wb.copySheetAfter(1, 2);
        wb.copySheetAfter(2, 3);
        wb.saveAs(path(QStringLiteral("vorlagen/nests.xltx")));
    }
    QStringList samples;
    // Each value names its origin: "4.5" is nest 5 of the sample with index 4. A value in a wrong
    // cell then tells at once where it came from.
    for (int s = 0; s < 6; ++s) {
        QStringList nests;
        for (int n = 1; n <= 6; ++n)
            nests << QStringLiteral("%1.%2").arg(s).arg(n);
        samples << nests.join(u':');
    }
    // The nest marker stands once, in front of the first value of the first sample, and not before
    // each sample.
    const QString measured = QStringLiteral("*3/6*") + samples.join(u';');
    loadReport(QStringLiteral("BERICHT=Ergebnisse\r\nTBSYM=pos^merkbez^ok^bem1^bem2^\r\nBERICHT=Ma\u00dfe\r\n"
                              "TBSYM=pos^merkbez^mass^art^sollwert^ot^ut^ist1^ist2^format^ok^pmittel^bem1^\r\n"
                              "MERK=1^Eins^L^202^10^0.1^-0.1^%1^^^^^^\r\nMERK=2^Zwei^L^202^20^0.2^-0.2^%1^^^^^^\r\n")
                   .arg(measured));
    // The 4 is compared with the sample index from 0, so the samples 0 to 4 are written, five in
    // all, into rows 12 to 16. The sample with index 5 ends the line, and the "ot" entry behind it
    // is no longer reached.
    addSchema({QStringLiteral("NAME=nests"), QStringLiteral("VORLAGE=nests.xltx"),
                                QStringLiteral("ROW=2:3:4:12:sollwert$C5:ist1$B=C=D=E=F:ot$C6^1^1^5"), QStringLiteral("END")});
    const QString target = path(QStringLiteral("nests.xlsx"));
    ASSERT_EQ(exportTo(target, QStringLiteral("nests.xltx")), QStringLiteral("True")) << shown.join(u'|').toStdString();
    const ReadBack r = read(target);
    ASSERT_EQ(r.sheets().size(), 6);
    for (int sheet : {5, 6}) {
        SCOPED_TRACE(sheet);
        // Fields other than the measured values are written to both sheets of a pair.
        EXPECT_EQ(r.text(sheet, QStringLiteral("C5")), QStringLiteral("20"));
        // The sample limit ends the line: entries after "ist1" stay unwritten.
        EXPECT_FALSE(r.has(sheet, QStringLiteral("C6")));
    }
    for (int s = 0; s <= 4; ++s) {
        SCOPED_TRACE(s);
        const QString row = QString::number(12 + s);
        const QStringList columns{"B", "C", "D", "E"};
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(r.text(5, columns[n] + row), QStringLiteral("%1.%2").arg(s).arg(n + 1));
        // Nest 5 starts again at the first column of the list on the second sheet. With six nests
        // only B and C are used there, so D must be empty.
        EXPECT_EQ(r.text(6, u'B' + row), QStringLiteral("%1.5").arg(s));
        EXPECT_EQ(r.text(6, u'C' + row), QStringLiteral("%1.6").arg(s));
        EXPECT_FALSE(r.has(6, u'D' + row));
    }
    EXPECT_FALSE(r.has(5, QStringLiteral("B17")));
    EXPECT_EQ(r.text(3, QStringLiteral("C5")), QStringLiteral("10"));
    EXPECT_EQ(r.text(4, QStringLiteral("C5")), QStringLiteral("10"));
    // The base sheet is 3, so nothing of the row may land on the sheets in front of it.
    EXPECT_FALSE(r.has(1, QStringLiteral("C5")));
}

TEST_F(ExcelExport, SingleSheetsPerLineStandInLineOrderEachWithItsOwnValues)
{
    SKIP_WITHOUT_READER();
    loadReport(QStringLiteral("BERICHT=Ergebnisse\r\nTBSYM=pos^merkbez^ok^bem1^bem2^\r\nBERICHT=Ma\u00dfe\r\n"
                              "TBSYM=pos^merkbez^mass^art^sollwert^ot^ut^ist1^ist2^format^ok^pmittel^bem1^\r\n"
                              "MERK=1^Eins^L^202^10^0.1^-0.1^1.1;1.2^^^^^^\r\nMERK=2^Zwei^L^202^20^0.2^-0.2^*3/2*2.1:2.2^^^^^^\r\n"
                              "MERK=3^Drei^L^202^30^0.3^-0.3^*3/6*3.1:3.2:3.3:3.4:3.5:3.6^^^^^^\r\n"));
    schema(QStringLiteral("single"), QStringLiteral("vda25_merkmalblatt.xltx"),
           {QStringLiteral("ROW=2:1:24:10:sollwert$C5:ot$C6:ut$C7:ist1$B=C=D=E=F^1^1^5")});
    const QString target = path(QStringLiteral("single.xlsx"));
    ASSERT_EQ(exportTo(target, QStringLiteral("single.xltx")), QStringLiteral("True")) << shown.join(u'|').toStdString();
    const ReadBack r = read(target);
    // Each copy is placed behind the one before. If all were put directly behind the first sheet,
    // the later copies would push the earlier ones back and the names would appear in reverse
    // order.
    EXPECT_EQ(r.sheets(), (QStringList{QStringLiteral("Merkmal"), QStringLiteral("Merkmal (2)"), QStringLiteral("Merkmal (3)")}));
    for (int m = 1; m <= 3; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(r.text(m, QStringLiteral("C5")), QString::number(10 * m));
        EXPECT_EQ(r.text(m, QStringLiteral("C7")), QStringLiteral("-0.%1").arg(m));
        EXPECT_EQ(r.text(m, QStringLiteral("B10")), QStringLiteral("%1.1").arg(m));
    }
    EXPECT_EQ(r.text(1, QStringLiteral("B11")), QStringLiteral("1.2"));
    EXPECT_EQ(r.text(2, QStringLiteral("C10")), QStringLiteral("2.2"));
    // A single sheet has room for four nests.
    EXPECT_EQ(r.text(3, QStringLiteral("E10")), QStringLiteral("3.4"));
    // F is in the schema's column list because five parts are required, but the fifth nest is not
    // written on a single sheet.
    EXPECT_FALSE(r.has(3, QStringLiteral("F10")));
}

// A cavity value may carry its rating fields after "°" (the entry window's
// and the protocol imports' form): every row kind that spreads the samples
// writes the value before them, as a number, in either nest form.
TEST_F(ExcelExport, RatedSampleValuesAreWrittenAsTheNumbersBeforeTheirRatings)
{
    SKIP_WITHOUT_READER();
    // Seven separators without text between them, the form of a value whose rating fields are all
    // empty. The second value below has the same seven, two of its fields filled.
    const QString d = QStringLiteral("\u00b0\u00b0\u00b0\u00b0\u00b0\u00b0\u00b0");
    // Mean-first form: 10.04 and 10.02 are the means of the two samples and must not appear in any
    // of the checked cells. A position taken one too early would show up as 10.04 in the first
    // cell.
    const QString measured = QStringLiteral("*2/2*10.04%1:10.05\u00b0Grat\u00b0X\u00b0\u00b0\u00b0\u00b0\u00b0:10.03%1:;10.02%1:10.01%1:10.03%1:").arg(d);
    loadReport(QStringLiteral("BERICHT=Anlage01/V\r\nTBSYM=pos^merkbez^mass^sollwert^ot^ut^pmittel^ist1^ist2^ok^frei1^zchganp^nqbezug^"
                              "masspruef^masspruef_n^sichtkont^korrektur^bok^nok^bem1^\r\nMERK=1^Eins^L^10^0.1^-0.1^^%1^^^^^^^^^^^^^\r\n")
                   .arg(measured),
               {}, QStringLiteral("tulvor_neu_nester.bfr"));
    // The cells are listed by sample and then by nest, so one list of values fits all three kinds.
    // Kind 3 puts samples side by side, kind 4 puts the second one on the companion sheet, and
    // kind 5 puts it one row lower.
    const struct {
        const char* kind;
        const char* baseTemplate;
        const char* row;
        QList<std::pair<int, const char*>> cells;  // sheet, address: 10.05, 10.03, 10.01, 10.03 in this order
    } cases[] = {
        {"3", "vda25_stichproben.xltx", "ROW=1:1::10:pos$A:ist1$D^1^1^3", {{1, "D10"}, {1, "D11"}, {1, "E10"}, {1, "E11"}}},
        {"4", "vda25_blattpaare.xltx", "ROW=1:1:10:8:pos$A:ist1$F=G=H=I=^1^1^4", {{1, "F8"}, {1, "G8"}, {2, "F8"}, {2, "G8"}}},
        {"5", "vda25_merkmalblatt.xltx", "ROW=1:1:4:12:ist1$B=C=D=E=F^1^1^5", {{1, "B12"}, {1, "C12"}, {1, "B13"}, {1, "C13"}}},
    };
    const double values[] = {10.05, 10.03, 10.01, 10.03};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        const QString name = QStringLiteral("rated") + QString::fromLatin1(k.kind);
        schema(name, QString::fromLatin1(k.baseTemplate), {QString::fromLatin1(k.row)});
        const QString target = path(name + QStringLiteral(".xlsx"));
        ASSERT_EQ(exportTo(target, name + QStringLiteral(".xltx")), QStringLiteral("True")) << shown.join(u'|').toStdString();
        const ReadBack r = read(target);
        for (int i = 0; i < 4; ++i) {
            const auto& [sheet, address] = k.cells[i];
            // Type "n" is part of the expectation: the rating fields have to be cut off before the
            // value is tested for being a number, or the cell would hold text.
            EXPECT_EQ(r.cell(sheet, QString::fromLatin1(address)), (QJsonArray{QStringLiteral("n"), values[i]})) << address;
        }
    }
    // The report keeps the ratings.
    EXPECT_EQ(bericht()->zrpZarp()->teilBericht(1)->GetSymString(1, QStringLiteral("ist1")), measured);
}

// The column "1" joined with a row number gives digits without a letter. Kind 4 starts at row 8
// and yields "18", kind 5 starts at row 12 and yields "112" to "114" for its three samples.
TEST_F(ExcelExport, AMeasuredValueTheSheetRefusesIsShownForPagedAndPerLineRowsToo)
{
    SKIP_WITHOUT_READER();
    loadReport(pagedReport(1, 1), {}, QStringLiteral("tulvor_neu_nester.bfr"));
    // "1" is no column: row digits only make no address.
    schema(QStringLiteral("tables"), QStringLiteral("vda25_blattpaare.xltx"),
           {QStringLiteral("ROW=1:1:10:8:ist1$1=G=H=I=^1^1^4"), QStringLiteral("ROW=1:2:4:12:ist1$1=C=D=E=F^1^1^5")}, false);
    const QString target = path(QStringLiteral("tables.xlsx"));
    ASSERT_EQ(exportTo(target, QStringLiteral("tables.xltx")), QStringLiteral("True"));
    // The second message names sheet 2, since the companion reports its own number and not the
    // sheet field of the row. Kind 4 reports two samples and kind 5 three, because only the latter
    // writes the third.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Bad contents=1.1\r\nExcel table=1 Excel column=18"),
                                  QStringLiteral("Bad contents=1.2\r\nExcel table=2 Excel column=18"),
                                  QStringLiteral("Bad contents=1.1\r\nExcel table=2 Excel column=112"),
                                  QStringLiteral("Bad contents=1.2\r\nExcel table=2 Excel column=113"),
                                  QStringLiteral("Bad contents=1.3\r\nExcel table=2 Excel column=114")}));
}

TEST_F(ExcelExport, EverySampleSchemaExportsItsSampleReportAndLibreOfficeOpensTheWorkbooks)
{
    struct Case {
        const char* sample;
        const char* templateName;
    };
    const QList<Case> cases{
        {"vda25_erstmuster.bfr", "vda25_deckblatt.xltx"},  {"vda25_erstmuster.bfr", "vda25_masse.xltx"},
        {"vda25_erstmuster.bfr", "vda25_ergebnisse.xltx"}, {"vda25_erstmuster.bfr", "vda25_stichproben.xltx"},
        {"vda25_erstmuster.bfr", "vda25_blattpaare.xltx"}, {"vda25_erstmuster.bfr", "vda25_merkmalblatt.xltx"},
        {"tulvor_neu_nester.bfr", "tulvor_nester.xltx"},
    };
    readInstallationSchemas();
    QStringList written;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.templateName);
        // Loaded anew for every case, as the samples alternate and each one brings its own host
        // list.
        ASSERT_TRUE(loadSample(example(QString::fromLatin1(k.sample))));
        const QString target = path(QString::fromLatin1(k.templateName).replace(QStringLiteral(".xltx"), QStringLiteral(".xlsx")));
        ASSERT_EQ(exportTo(target, QString::fromLatin1(k.templateName)), QStringLiteral("True")) << shown.join(u'|').toStdString();
        // Opened with the project's own workbook class, so this part of the test runs without
        // Python.
        const Workbook wb = Workbook::open(target);
        EXPECT_TRUE(wb.isSheetProtected(1));
        const QString number = bericht()->zrpZarp()->VariSym(QStringLiteral("l_b_nr"));
        // The templates differ in where the report number stands, so either of the two cells may
        // hold it.
        EXPECT_TRUE(wb.cellText(1, QStringLiteral("C3")) == number || wb.cellText(1, QStringLiteral("C4")) == number);
        written << target;
    }
    // All workbooks in one LibreOffice run (its start-up is the slow part),
    // with a private profile.
    const QString office = platform::office::LegacyConverter::program();
    // The skip comes after the loop: without LibreOffice the exports, the protection and the
    // report number have still been checked.
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed: the workbooks were not opened by it";
    QProcess p;
    // The private profile keeps the run apart from a LibreOffice that may already be open under
    // the user's own profile. All workbooks follow as arguments of the same process, which is why
    // the wait allows five minutes.
    p.start(office, QStringList{QStringLiteral("-env:UserInstallation=file://") + path(QStringLiteral("profile")), QStringLiteral("--headless"),
                                QStringLiteral("--norestore"), QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                                path(QStringLiteral("pdf"))}
                        + written);
    ASSERT_TRUE(p.waitForFinished(300000));
    for (const QString& file : written) {
        const QString pdf = path(QStringLiteral("pdf/") + QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
        // size() is 0 for a file that does not exist, so one expectation covers a missing PDF as
        // well as an empty one.
        EXPECT_GT(QFileInfo(pdf).size(), 0) << pdf.toStdString();
    }
}

// Every cell gets the text the report stores: markers and cavity cells as
// they stand, on the cover sheet and in every row kind of the sample
// schemas; the report keeps what it holds.
TEST_F(ExcelExport, SheetCellsGetTheTextsStoredInTheReport)
{
    SKIP_WITHOUT_READER();
    readInstallationSchemas();
    ASSERT_TRUE(loadSample(example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
    // The reference stays valid through all four exports because no report is loaded in between.
    const model::TeilBericht& masse = *bericht()->zrpZarp()->teilBericht(2);
    const QString storedName = masse.GetSymString(5, QStringLiteral("merkbez"));
    const QString storedValues = masse.GetSymString(1, QStringLiteral("ist1"));
    // These assertions fix what the sample holds. Without them the later search could succeed on
    // texts that no longer contain a marker or nests, and would prove nothing.
    ASSERT_EQ(storedName, QStringLiteral("~2152~ Lagersitz"));
    ASSERT_EQ(storedValues, QStringLiteral("*3/2*148.00:147.86;147.95:147.93;147.98:148.03"));
    const QString cover = bericht()->zrpZarp()->VariSym(QStringLiteral("l_grund_text"));
    ASSERT_TRUE(cover.contains(QStringLiteral("~2159~")));

    // Gathers the cells of all four workbooks, so a stored text has to appear in at least one of
    // them, not in each.
    QStringList cells;
    for (const char* templateName : {"vda25_masse.xltx", "vda25_deckblatt.xltx", "vda25_ergebnisse.xltx", "vda25_stichproben.xltx"}) {
        SCOPED_TRACE(templateName);
        const QString target = path(QString::fromLatin1(templateName).replace(QStringLiteral(".xltx"), QStringLiteral(".xlsx")));
        ASSERT_EQ(exportTo(target, QString::fromLatin1(templateName)), QStringLiteral("True")) << shown.join(u'|').toStdString();
        const ReadBack r = read(target);
        for (const auto& sheet : r.o[u"cells"].toArray()) {
            const QJsonObject o = sheet.toObject();
            // The reader leaves a carriage return in the workbook's escaped form.
            for (auto it = o.begin(); it != o.end(); ++it)
                cells << it.value().toArray()[1].toVariant().toString().replace(QStringLiteral("_x000D_"), QStringLiteral("\r"));
        }
    }
    ASSERT_FALSE(cells.isEmpty());
    // contains() compares the whole cell, so a marker that was replaced or a list of nests that
    // was shortened would not be found.
    for (const QString& stored : {storedName, storedValues, cover, QStringLiteral("*2/2*8.59:8.60:8.58;8.57:8.55:8.58;8.58:8.57:8.59")})
        EXPECT_TRUE(cells.contains(stored)) << stored.toStdString();
    // No sign of our own: the cells hold only the report's markers.
    for (const QString& sign : {QStringLiteral("\u25CB"), QStringLiteral("\u2316"), QStringLiteral("x\u0304:")})
        EXPECT_TRUE(cells.filter(sign).isEmpty()) << cells.filter(sign).join(u'|').toStdString();
    EXPECT_EQ(masse.GetSymString(5, QStringLiteral("merkbez")), storedName);
    EXPECT_EQ(masse.GetSymString(1, QStringLiteral("ist1")), storedValues);
}
