// The Excel import by schema as the user reaches it: the import dialog's
// Excel choice under the report control called by name, on the sample
// report as the desktop opens it, with workbooks made by
// reportlib/formats/excel/import/tests/fixtures/make_fixtures.py: the
// schema choice, the engine reached with the control's mask, its outcome
// told, and the batch through the control's host. What the engine reads
// is tested in reportlib/formats/excel/import/tests.
#include "ControlTestEnv.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/dialogs/frmKatalog.h"
#include "reportlib/import/frmImport.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/control/exchange/ImportExchange.h"
#include "reportlib/control/exchange/ExcelExchange.h"

#include <QLocale>
#include <QRegularExpression>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using import::frmImport;
using zarp::testing::TestPrompter;
using Answer = platform::Prompter::Answer;

namespace {

const QString kFixtures = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/excel/import/tests/fixtures/");
const QString kImported = QStringLiteral("Data imported successfully.");
const QString kReportId = QStringLiteral("20261124_0912");

// Stands in for a user at the import dialog. SetUp opens the sample report and installs a handler
// that fills the dialog and presses OK. A test then feeds its schemas, changes workbook if it
// needs another file, queues its answers in a TestPrompter and calls run(). The handler reads
// workbook only when the dialog appears, so a test may change it up to run().
class ExcelImport : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;
    QString workbook = kFixtures + QStringLiteral("einzel.xlsx");
    int shown = 0;

    void SetUp() override
    {
        ControlTest::SetUp();
        // Numbers read from the workbook come in the German user's form.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // If this yields no control, the assertion below ends SetUp; GoogleTest then skips the
        // test body but still runs TearDown, which copes with an empty c.
        c = makeDesktopControlOn(QStringLiteral("vda25_lagergehaeuse.bfr"));
        ASSERT_TRUE(c);
        frmImport::setPresenter([this](frmImport& d) {
            // The post-increment lets the first showing through with 0. A second one counts as a
            // failure and is cancelled, rather than sending the same workbook in again.
            if (shown++) {
                ADD_FAILURE() << "the import dialog was shown again";
                d.cmdCancel_Click();
                return;
            }
            d.optionClick(2);
            d.txtboxExcelPfad.text = workbook;
            d.cmdOK_Click();
        });
        // The default for the pick list is that it must not appear; a test with several import
        // schemas installs its own handler before run().
        dialogs::frmKatalog::setShower([](dialogs::frmKatalog&) { ADD_FAILURE() << "the pick list was shown"; });
        // Opens the import section. The section stays in force for the schemas that follow, so
        // what schema() feeds is an import schema until a test sends "<EXPORT>".
        c->excel().AddSchema(QStringLiteral("<IMPORT>"));
    }
    void TearDown() override
    {
        // The handlers are static and would outlive the test, while this one holds this and some
        // pick list handlers hold a test's local variables. Both are emptied so that a later test
        // cannot call into objects that are gone.
        frmImport::setPresenter({});
        dialogs::frmKatalog::setShower({});
        c.reset();
        // The default locale belongs to the whole process, so the German one must not reach the
        // next test.
        QLocale::setDefault(QLocale::c());
        ControlTest::TearDown();
    }
    // Feeds one schema block through AddSchema by name, as a host does: the NAME line, the given
    // lines in order, then END. The lines need not be ROW lines; ART=2 or VORLAGE= go the same
    // way. With name "Deckblatt" and one row, three calls are made.
    void schema(const QString& name, const QStringList& rows)
    {
        c->invoke(u"AddSchema", com::MemberKind::Method, {vb::Variant(QStringLiteral("NAME=") + name)});
        for (const QString& r : rows)
            c->invoke(u"AddSchema", com::MemberKind::Method, {vb::Variant(r)});
        c->invoke(u"AddSchema", com::MemberKind::Method, {vb::Variant(QStringLiteral("END"))});
    }
    // Takes the whole path through the dialog and returns nothing, so outcomes are read from the
    // messages, the report and the recorded calls. The TestPrompter must exist before this is
    // called.
    void run() { c->imports().ImportExterneDaten(); }
    // Looked up at each call rather than kept, so that a check after run() reads the report that
    // is open by then; a batch ends on a new one.
    model::Zarp& zarp() const { return *c->bericht()->zrpZarp(); }
    model::TeilBericht& tb(int16_t n) const { return *zarp().teilBericht(n); }
    QStringList lines(int16_t n) const { return model::testenv::partReportLines(tb(n)); }
    // QStringList::filter matches the text anywhere in an entry, not only at its start.
    QStringList logged(const QString& prefix) const { return calls.calls.filter(prefix); }
};

}  // namespace

TEST_F(ExcelImport, OneImportSchemaIsTakenWithoutThePickList)
{
    schema(QStringLiteral("Deckblatt"), {QStringLiteral("ROW=l_b_nr:C4:1^1^1^")});
    TestPrompter prompter;
    // Success is the one message queued, so a question about the schema would show up as a
    // failure, as would the pick list through the handler from SetUp.
    prompter.answerMessage(Answer::Ok, kImported);
    run();
    EXPECT_TRUE(prompter.allAnswered());
}

// Without an import schema (only an export schema here) there is none to
// take: the import ends as on any failure, with the error's description.
TEST_F(ExcelImport, WithoutAnImportSchemaTheImportEndsWithTheErrorsDescription)
{
    c->excel().AddSchema(QStringLiteral("<EXPORT>"));
    schema(QStringLiteral("Deckblatt"), {QStringLiteral("VORLAGE=vda25_deckblatt.xltx"), QStringLiteral("ROW=l_b_nr:C4:1^1^1^")});
    const QString lieferant = zarp().VariSym(QStringLiteral("l_lieferant"));
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok);
    // Called directly instead of through run(), because the dialog path gives no return value to
    // check.
    EXPECT_FALSE(c->excel().ExcelImport(workbook));
    EXPECT_TRUE(prompter.allAnswered());
    ASSERT_EQ(prompter.seen().size(), 1);
    // The answer was queued without a text, so the wording is compared here, in full, with what
    // the prompter recorded.
    EXPECT_EQ(prompter.seen()[0].text, QStringLiteral("Subscript out of range"));
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_lieferant")), lieferant);
}

TEST_F(ExcelImport, CancellingThePickListOfTwoSchemasStopsBeforeTheWorkbookIsOpened)
{
    schema(QStringLiteral("Lieferant"), {QStringLiteral("ROW=l_lieferant:C6:1^1^1^")});
    schema(QStringLiteral("Kunde"), {QStringLiteral("ROW=l_kunde:C8:1^1^1^")});
    // Not a workbook: opening it would tell why.
    workbook = path(QStringLiteral("kein.xlsx"));
    QFile f(workbook);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no workbook");
    f.close();
    QStringList offered;
    // Replaces the failing handler from SetUp. The entries are read before cancel(), and the check
    // after the run expects them in the order the schemas were fed.
    dialogs::frmKatalog::setShower([&](dialogs::frmKatalog& k) {
        offered = k.entries();
        k.cancel();
    });
    run();  // the strict prompter fails the test on any message
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Lieferant"), QStringLiteral("Kunde")}));
}

TEST_F(ExcelImport, AWorkbookTheStandInCannotReadIsToldWithItsCause)
{
    schema(QStringLiteral("Deckblatt"), {QStringLiteral("ROW=l_b_nr:C4:1^1^1^")});
    workbook = path(QStringLiteral("kaputt.xlsx"));
    QFile f(workbook);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes begin like a zip archive, which an xlsx file is, but no archive follows. The
    // message has to name the file, so the user can tell which workbook was meant.
    f.write("PK no zip");
    f.close();
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("kaputt.xlsx"));
    run();
    EXPECT_TRUE(prompter.allAnswered());
}

TEST_F(ExcelImport, TheEnginesValuesReachReportAndMask)
{
    schema(QStringLiteral("Tabelle"), {QStringLiteral("ROW=l_kunde:C8:1^1^1^"), QStringLiteral("ROW=1:2:-1:2:A:B:C^1^1^1")});
    // Taken before the run, because the table row adds its lines to those the sample report
    // already has.
    const QStringList before = lines(1);
    TestPrompter prompter;
    prompter.answerMessage(Answer::Yes, QStringLiteral("Replace all modified fields?")).answerMessage(Answer::Ok, kImported);
    run();
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_kunde")), QStringLiteral("Andere AG"));
    // Only the single-field row goes through SetFeldNoFocus, hence exactly one call. The table row
    // reaches the mask through the grid, whose line count must match that of the part report.
    EXPECT_EQ(logged(QStringLiteral("SetFeldNoFocus")), QStringList{QStringLiteral("SetFeldNoFocus(l_kunde,Andere AG)")});
    EXPECT_EQ(lines(1).size(), before.size() + 3);
    EXPECT_EQ(mask.grids.value(1).size(), before.size() + 3);
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("GridEnable(1,true)")));
}

// LibreOffice gives its plain numbers a number format of its own named
// "General" (fixtures/make_libreoffice.py): they come in as the numbers they
// are, in every kind of entry, and a date cell as its date.
TEST_F(ExcelImport, ALibreOfficeWorkbooksNumbersComeInAsNumbersAndItsDatesAsDates)
{
    schema(QStringLiteral("Calc"), {QStringLiteral("ROW=l_b_datum:H1:1^1^1^"), QStringLiteral("ROW=l_menge:C2:1^1^1^"),
                                    QStringLiteral("ROW=2:1:max:2:pos$A:merkbez$B:sollwert$C:ot$D:ist1$E^1^1^3")});
    workbook = kFixtures + QStringLiteral("libreoffice.xlsx");
    // Lines count from 1, so the first new one follows the present last. With 12 lines before the
    // import, first is 13 and the three new lines are 13 to 15, which is why anzmerk() must then
    // be first + 2.
    const int16_t first = int16_t(tb(2).anzmerk() + 1);
    TestPrompter prompter;
    prompter.answerMessage(Answer::Yes, QStringLiteral("Replace all modified fields?")).answerMessage(Answer::Ok, kImported);
    run();
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_b_datum")), QStringLiteral("17.12.26"));
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_menge")), QStringLiteral("148"));
    // The values are expected with a decimal point although the German locale is set.
    const struct {
        const char* pos;
        const char* merkbez;
        const char* sollwert;
        const char* ot;
        const char* ist1;
    } expected[] = {
        {"1", "Bohrung", "148", "0.2", "148.05;147.98"},
        {"2", "Fase", "0.5", "0.1", "0.52;0.48"},         // nominal in 0.00" mm"
        {"3", "L\u00e4nge", "72", "0.05", "72.018;71.985"}, // tolerance in 0.0E+00
    };
    // Fatal on purpose: the loop below would otherwise read lines that were not added.
    ASSERT_EQ(tb(2).anzmerk(), first + 2);
    for (int16_t i = 0; i < 3; ++i) {
        const auto& e = expected[i];
        SCOPED_TRACE(e.pos);
        const int16_t k = int16_t(first + i);
        EXPECT_EQ(tb(2).GetSymString(k, QStringLiteral("pos")), QString::fromLatin1(e.pos));
        // The one column with a letter beyond ASCII: the escape in the narrow literal is stored as
        // UTF-8, so fromLatin1 would turn it into two wrong characters.
        EXPECT_EQ(tb(2).GetSymString(k, QStringLiteral("merkbez")), QString::fromUtf8(e.merkbez));
        EXPECT_EQ(tb(2).GetSymString(k, QStringLiteral("sollwert")), QString::fromLatin1(e.sollwert));
        EXPECT_EQ(tb(2).GetSymString(k, QStringLiteral("ot")), QString::fromLatin1(e.ot));
        EXPECT_EQ(tb(2).GetSymString(k, QStringLiteral("ist1")), QString::fromLatin1(e.ist1));
    }
}

TEST_F(ExcelImport, AFailingRunShowsTheEnginesMessageAndChangesNothing)
{
    // Only part report 3 is blocked, yet the schema also fills l_lieferant, which is not. The
    // refusal comes after the user has agreed to replace fields, and still neither the report nor
    // the mask may have received the free field.
    mask.blocked = QStringList{QStringLiteral("3")};
    schema(QStringLiteral("Gesperrt"), {QStringLiteral("ROW=l_lieferant:C6:1^1^1^"), QStringLiteral("ROW=3:2:-1:2:A^1^1^1")});
    const QString lieferant = zarp().VariSym(QStringLiteral("l_lieferant"));
    TestPrompter prompter;
    prompter.answerMessage(Answer::Yes, QStringLiteral("Replace all modified fields?"))
        .answerMessage(Answer::Ok, QStringLiteral("Cannot import! Tabs blocked."));
    run();
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_lieferant")), lieferant);
    EXPECT_TRUE(logged(QStringLiteral("SetFeldNoFocus")).isEmpty());
}

namespace {

/// A batch schema over the columns of batch.xlsx.
const QStringList kBatchSchema{
    QStringLiteral("ART=2"),
    QStringLiteral("ROW=l_b_nr:B1:1^1^1^"),
    QStringLiteral("ROW=l_lieferant:C1:1^1^1^"),
    QStringLiteral("ROW=l_b_datum:D1:1^1^1^"),
    QStringLiteral("ROW=export_type:E1:1^1^1^"),
    QStringLiteral("ROW=export_path:F1:1^1^1^"),
    QStringLiteral("ROW=l_grund_neuteil:G1:1^1^1^^x:ok"),
    QStringLiteral("STARTZEILE=3"),
    QStringLiteral("STARTSPALTE=A"),
};

// Asked first in each batch test, since a batch gives up the open report.
const QString kDiscard = QStringLiteral("Are you sure you do not want to save the changes?");

}  // namespace

TEST_F(ExcelImport, ABatchWorkbookSendsEveryRowAsAReportOfItsOwn)
{
    schema(QStringLiteral("Stapel"), kBatchSchema);
    workbook = kFixtures + QStringLiteral("batch.xlsx");
    // Empties the record so that the counts and slices below cover this run only.
    events.clear();
    TestPrompter prompter;
    prompter.answerMessage(Answer::Yes, kDiscard).answerMessage(Answer::Ok, kImported);
    run();
    EXPECT_TRUE(prompter.allAnswered());
    const QString all = events.join(u'\n');
    // Each VarCommand(82, ) closes one report, so it serves both as the count of the reports sent
    // and as the border between them.
    EXPECT_EQ(events.filter(QStringLiteral("VarCommand(82, )")).size(), 3) << all.toStdString();
    EXPECT_TRUE(events.filter(QRegularExpression(QStringLiteral("VarCommand\\(80[789]"))).isEmpty());
    EXPECT_TRUE(events.filter(QStringLiteral("EXCELEXPORT=")).isEmpty());
    // Each report went with its own row's values before its command: the
    // date keeps its form outside dvi_new, the ticked field says "ja".
    const qsizetype first = events.indexOf(QStringLiteral("VarCommand(82, )"));
    // With the first command at index 4, this takes events 0 to 3, those before it.
    const QString report1 = events.mid(0, first).join(u'\n');
    EXPECT_TRUE(report1.contains(QStringLiteral("Lieferant Eins"))) << report1.toStdString();
    EXPECT_TRUE(report1.contains(QStringLiteral("12/05/26")));
    EXPECT_FALSE(report1.contains(QStringLiteral("Lieferant Zwei")));
    // The stretch between the first two commands, without either: with them at 4 and 9, it starts
    // at 5 and takes 9 - 4 - 1 = 4 events, 5 to 8.
    const QString report2 = events.mid(first + 1, events.indexOf(QStringLiteral("VarCommand(82, )"), first + 1) - first - 1).join(u'\n');
    EXPECT_TRUE(report2.contains(QStringLiteral("Lieferant Zwei"))) << report2.toStdString();
    EXPECT_FALSE(report2.contains(QStringLiteral("Lieferant Eins")));
    // The run ends on a new empty report.
    EXPECT_TRUE(zarp().VariSym(QStringLiteral("l_lieferant")).isEmpty());
}

TEST_F(ExcelImport, ABatchWorkbookWithoutItsEndMarkerSendsNothing)
{
    schema(QStringLiteral("Stapel"), kBatchSchema);
    workbook = kFixtures + QStringLiteral("batch_ohne_ende.xlsx");
    events.clear();
    TestPrompter prompter;
    prompter.answerMessage(Answer::Yes, kDiscard).answerMessage(Answer::Ok, QStringLiteral("Wrong file format selected."));
    run();
    EXPECT_TRUE(prompter.allAnswered());
    // Not even the rows that precede the missing marker may go out, so the workbook has to be
    // judged before the first report is sent. The open bracket in the filter catches the command
    // with whatever argument.
    EXPECT_TRUE(events.filter(QStringLiteral("VarCommand(82")).isEmpty()) << events.join(u'\n').toStdString();
}

TEST_F(ExcelImport, TheBatchAsksAt500And1000ReportsOnly)
{
    schema(QStringLiteral("Stapel"), {QStringLiteral("ART=2"), QStringLiteral("ROW=l_b_nr:B1:1^1^1^"), QStringLiteral("STARTZEILE=3"),
                                      QStringLiteral("STARTSPALTE=A")});
    workbook = kFixtures + QStringLiteral("batch_viele.xlsx");
    events.clear();
    TestPrompter prompter;
    // The answers are used in this order: No at 500 lets the run go on, Yes at 1000 cancels it,
    // and the closing message follows. The reports sent up to then stay sent, so exactly 1000
    // commands are expected.
    prompter.answerMessage(Answer::Yes, kDiscard)
        .answerMessage(Answer::No, QStringLiteral("More than 500 reports have been imported.\r\nCancel the import?"))
        .answerMessage(Answer::Yes, QStringLiteral("More than 1000 reports have been imported."))
        .answerMessage(Answer::Ok, QStringLiteral("No data in Excel file found."));
    run();
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(events.filter(QStringLiteral("VarCommand(82, )")).size(), 1000);
}
