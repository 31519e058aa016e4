// The batch import's protocol with the host for report type dvi_new, with a
// recording host: commands and lines in order, the host's answers, the log
// of failed reports and the export of the stored reports.
#include "reportlib/formats/excel/import/ExcelBerichteImport.h"

#include "common/MessModuleDocuments.h"
#include "platform/ui/DocumentOpener.h"
#include "platform/office/Workbook.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/formats/excel/ExcelSchemaReader.h"
#include "reportlib/formats/excel/SchemaSyntax.h"
#include "reportlib/model/Zarp.h"

#include <QDir>
#include <QFile>
#include <QMap>

using namespace zarp;
using excelimport::ExcelBerichteImport;
using zarp::testing::TestPrompter;
using Answer = platform::Prompter::Answer;

namespace {

const QString kFixtures = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/excel/import/tests/fixtures/");

// Commands and sent lines go into one log, so a test can compare their order across both kinds.
// Exports are kept apart in their own list.
class RecordingHost : public excelimport::IExcelBerichteHost {
public:
    model::Bericht report{nullptr};
    QStringList log;
    /// Answers the host gives after a command: command number and how
    /// often it was raised before -> text.
    QMap<std::pair<int, int>, QString> answers;
    // Starts with one empty entry, and exportDatenLeeren() goes back to that same state. Tests
    // append behind it, so the stored reports begin at index 1.
    QStringList exportData{QString()};
    QStringList exported;
    // Holds one pending answer: befehl() sets it and hostAntwort() hands it out.
    std::optional<QString> flag;
    // Counts the calls per command number. The count before the current call is the second half of
    // the key into answers, so {807, 1} answers the second 807.
    QMap<int, int> raised;

    RecordingHost()
    {
        auto symbols = std::make_shared<common::csvSep>();
        // The order of the symbols is the order of the values in the SendData lines: in
        // "EMPB-1^Lieferant Eins^12.05.26^lieferant^ja^" the fourth value belongs to arbeitsweise
        // and the fifth to l_grund_neuteil.
        symbols->setQuellstring(QStringLiteral("l_b_nr^l_lieferant^l_b_datum^arbeitsweise^l_grund_neuteil^"));
        report.zrpZarp()->csvSym(symbols);
    }
    model::Bericht& bericht() override { return report; }
    void befehl(int16_t nr, const QString& s) override
    {
        log << QStringLiteral("VarCommand(%1,%2)").arg(nr).arg(s);
        // The subscript creates a missing counter as 0, so the first call of a command looks up
        // {nr, 0}. The increment happens whether or not an answer is found.
        const auto it = answers.constFind({nr, raised[nr]++});
        if (it != answers.constEnd())
            flag = *it;
    }
    // Reading takes the answer away, so a flag raised for one report cannot be read again for the
    // next.
    std::optional<QString> hostAntwort() override { return std::exchange(flag, std::nullopt); }
    QStringList exportDaten() const override { return exportData; }
    void exportDatenLeeren() override { exportData = QStringList{QString()}; }
    void neuerBericht() override { log << QStringLiteral("NewZarp"); }
    void berichtLeeren() override { report.Clear(); }
    void berichtSenden() override { log << QStringLiteral("SendData(") + report.zrpZarp()->DataString() + u')'; }
    void zeileSenden(const QString& z) override { log << QStringLiteral("SendData(") + z + u')'; }
    void zeileLaden(const QString& z) override
    {
        // Takes just the report number from a stored line; mid(3) cuts off "NR=". Lines with
        // another start leave the report as it is.
        if (z.startsWith(u"NR="))
            report.zrpZarp()->SetVariSym(z.mid(3), QStringLiteral("l_b_nr"), 0);
    }
    bool exportieren(const QString& datei, const QString& vorlage) override
    {
        // cleanPath() evens out doubled separators, so the expected paths do not depend on how
        // folder and name were joined. Since the host reports success here, an "Export failed"
        // message in a test comes from the import itself.
        exported << QDir::cleanPath(datei) + u'|' + vorlage;
        return true;
    }
};

class BatchImport : public zarp::testing::IsolatedTest {
protected:
    RecordingHost host;
    model::SchemaSyntax schema;
    ExcelBerichteImport::Einstellungen settings;
    QList<QUrl> opened;

    void SetUp() override
    {
        // The base class is set up first and torn down last, so the replaced opener lives entirely
        // within its environment.
        IsolatedTest::SetUp();
        // The batch schema as the schema file gives it.
        model::ExcelSchemaReader reader;
        for (const char* line : {"<IMPORT>", "NAME=Stapel", "ART=2", "ROW=l_b_nr:B1:1^1^1^", "ROW=l_lieferant:C1:1^1^1^", "ROW=l_b_datum:D1:1^1^1^",
                                 "ROW=export_type:E1:1^1^1^", "ROW=export_path:F1:1^1^1^", "ROW=l_grund_neuteil:G1:1^1^1^^x:ok", "STARTZEILE=3",
                                 "STARTSPALTE=A", "END"})
            reader.AddZeile(QString::fromLatin1(line));
        // Schemas are numbered from 1. The schema is copied because the reader ends with this
        // function, while run() needs the schema later.
        schema = *reader.schema(1);
        settings.dvi = true;
        // Template and folder differ from those the workbook names, so an export line shows which
        // of the two sources it was built from.
        settings.vorlage = QStringLiteral("gewaehlt.xltx");
        settings.exportPfad = path(QStringLiteral("gewaehlt")) + u'/';
        settings.logDatei = path(QStringLiteral("ExcelImport.log"));
        // Records the address instead of opening a document on the desktop. The lambda holds a
        // pointer to this fixture, which is why TearDown() must replace it before the fixture is
        // destroyed.
        zarp::platform::DocumentOpener::replace([this](const QUrl& u) {
            opened << u;
            return true;
        });
    }
    void TearDown() override
    {
        zarp::platform::DocumentOpener::replace({});
        IsolatedTest::TearDown();
    }
    bool run(const QString& file)
    {
        const auto book = platform::office::Workbook::open(kFixtures + file);
        // The import uses the prompter installed at this moment, so a test that expects questions
        // has to create its TestPrompter before calling run().
        return ExcelBerichteImport(book, host, platform::Prompter::installed()).einlesen(schema, settings);
    }
};

}  // namespace

TEST_F(BatchImport, DviNewAnnouncesTheWorkbookSendsEachReportWithItsExportLineAndClosesWith809)
{
    EXPECT_TRUE(run(QStringLiteral("batch.xlsx")));
    const QString chosen = QStringLiteral("EXCELEXPORT=gewaehlt.xltx^") + settings.exportPfad + u'^';
    // One 808 with the file name opens the run. Every report then gives its data line, its export
    // line and an 807, and a single 809 followed by NewZarp closes it. The second report gets the
    // chosen template and folder, the other two carry vorlage.xltx.
    EXPECT_EQ(host.log,
              (QStringList{QStringLiteral("VarCommand(808,batch.xlsx)"),
                           QStringLiteral("SendData(EMPB-1^Lieferant Eins^12.05.26^lieferant^ja^)"),
                           QStringLiteral("SendData(EXCELEXPORT=vorlage.xltx^/ausgabe/^)"), QStringLiteral("VarCommand(807,)"),
                           // Two-digit parts split by "/" are a date to dvi_new, whatever they hold.
                           QStringLiteral("SendData(......x^Lieferant Zwei^13.05.26^lieferant^)"), QStringLiteral("SendData(") + chosen + u')',
                           QStringLiteral("VarCommand(807,)"), QStringLiteral("SendData(EMPB-3^Lieferant Drei^14.05.26^lieferant^ja^)"),
                           QStringLiteral("SendData(EXCELEXPORT=vorlage.xltx^/anderswo/^)"), QStringLiteral("VarCommand(807,)"),
                           QStringLiteral("VarCommand(809,)"), QStringLiteral("NewZarp")}))
        << host.log.join(u'\n').toStdString();
    // A successful run must not bring up the log file.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(BatchImport, ReportsTheHostFlagsAreLoggedAndTheLogOpensWhenTheRunFails)
{
    // The first answer hits the second report, as one 807 is raised per report; the other one
    // answers the closing 809.
    host.answers[{807, 1}] = QStringLiteral("Lieferant unbekannt");
    host.answers[{809, 0}] = QStringLiteral("Fehler");
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("'batch.xlsx' Error in import file."));
    EXPECT_FALSE(run(QStringLiteral("batch.xlsx")));
    EXPECT_TRUE(prompter.allAnswered());
    QFile log(settings.logDatei);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log shows the values before they are adapted for dvi_new: "../../x" and "13/05/26",
    // where the sent line has "......x" and "13.05.26". The file is read without text mode, so the
    // CRLF line ends are compared as well.
    EXPECT_EQ(QString::fromLatin1(log.readAll()),
              QStringLiteral("ERROR DATA\r\nExcel column=Lieferant unbekannt\r\n => ^../../x^Lieferant Zwei^13/05/26^^^\r\n"));
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(settings.logDatei)});
}

TEST_F(BatchImport, StoredReportsAreExportedByNameInsideFoldersTheUserConfirmed)
{
    const QString a = path(QStringLiteral("a")), b = path(QStringLiteral("b"));
    // Folder a and the file in it must exist, or the question about replacing EMPB-1.xlsx would
    // not come up.
    QDir().mkpath(a);
    QFile vorhanden(a + QStringLiteral("/EMPB-1.xlsx"));
    ASSERT_TRUE(vorhanden.open(QIODevice::WriteOnly));
    vorhanden.close();
    // Character 11 separates the report number from the export line within one stored entry.
    const QChar vt(11);
    // The second and third entries name no export line. They are expected in folder a with v.xltx,
    // the values of the entry before them, and without a second question about that folder.
    host.exportData << QStringLiteral("NR=EMPB-1") + vt + QStringLiteral("EXCELEXPORT=v.xltx^") + a + QStringLiteral("^")
                    << QStringLiteral("NR=../../x") << QStringLiteral("NR=EMPB-2")
                    << QStringLiteral("NR=EMPB-3") + vt + QStringLiteral("EXCELEXPORT=w.xltx^") + b + QStringLiteral("^");
    TestPrompter prompter;
    // The answers are listed in the order of the questions. Refusing to replace a file gives a
    // failure naming the file; refusing a folder gives one naming the folder.
    prompter.answerMessage(Answer::Yes, QStringLiteral("The workbook names the export folder ") + a)
        .answerMessage(Answer::No, QStringLiteral("EMPB-1.xlsx exists. Replace it?"))
        .answerMessage(Answer::Ok, QStringLiteral("Export failed -> '") + a + QStringLiteral("/EMPB-1.xlsx'"))
        .answerMessage(Answer::No, QStringLiteral("The workbook names the export folder ") + b)
        .answerMessage(Answer::Ok, QStringLiteral("Export failed -> '") + b + u'\'');
    // Exports the user refused do not make the run itself fail.
    EXPECT_TRUE(run(QStringLiteral("batch.xlsx")));
    EXPECT_TRUE(prompter.allAnswered());
    // EMPB-1 is missing because its file was not to be replaced, EMPB-3 because folder b was
    // refused.
    EXPECT_EQ(host.exported, (QStringList{a + QStringLiteral("/_.._x.xlsx|v.xltx"), a + QStringLiteral("/EMPB-2.xlsx|v.xltx")}));
}

TEST_F(BatchImport, AReportNumberBecomesOnePlainFileNameInItsFolder)
{
    // Separators and colons turn into "_", and dots or blanks at the start fall away. "../../x"
    // loses its first two dots and becomes "_.._x"; of ".." nothing remains, so it is refused.
    const struct {
        const char* nr;
        const char* file;  // empty: refused
    } cases[] = {
        {"EMPB-7", "EMPB-7.xlsx"}, {"../../x", "_.._x.xlsx"}, {"/etc/passwd", "_etc_passwd.xlsx"}, {"a\\b:c", "a_b_c.xlsx"},
        {"..", ""},               {"", ""},                    {" .x", "x.xlsx"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.nr);
        const QString got = ExcelBerichteImport::exportDatei(QStringLiteral("/out/"), QString::fromLatin1(k.nr));
        // A refused number must give an empty string, not the bare folder.
        EXPECT_EQ(got, *k.file ? QStringLiteral("/out/") + QString::fromLatin1(k.file) : QString());
    }
}
