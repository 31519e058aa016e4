// The Excel import by schema as the user reaches it: the import dialog's
// Excel choice under the report control called by name, on the sample
// report as the desktop opens it, with workbooks made by
// reportlib/export/excel/import/tests/fixtures/make_fixtures.py.
#include "ControlTestEnv.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/dialogs/frmKatalog.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/import/frmImport.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QLocale>
#include <QRegularExpression>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using import::frmImport;
using zarp::testing::TestPrompter;
using Answer = platform::Prompter::Answer;

namespace {

const QString kFixtures = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/export/excel/import/tests/fixtures/");
const QString kImported = QStringLiteral("Data imported successfully.");
const QString kReportId = QStringLiteral("20261124_0912");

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
        c = makeDesktopControlOn(QStringLiteral("vda25_lagergehaeuse.bfr"));
        ASSERT_TRUE(c);
        frmImport::setPresenter([this](frmImport& d) {
            if (shown++) {
                ADD_FAILURE() << "the import dialog was shown again";
                d.cmdCancel_Click();
                return;
            }
            d.optionClick(2);
            d.txtboxExcelPfad.text = workbook;
            d.cmdOK_Click();
        });
        dialogs::frmKatalog::setShower([](dialogs::frmKatalog&) { ADD_FAILURE() << "the pick list was shown"; });
        c->AddSchema(QStringLiteral("<IMPORT>"));
    }
    void TearDown() override
    {
        frmImport::setPresenter({});
        dialogs::frmKatalog::setShower({});
        c.reset();
        QLocale::setDefault(QLocale::c());
        ControlTest::TearDown();
    }
    void schema(const QString& name, const QStringList& rows)
    {
        c->invoke(u"AddSchema", com::MemberKind::Method, {vb::Variant(QStringLiteral("NAME=") + name)});
        for (const QString& r : rows)
            c->invoke(u"AddSchema", com::MemberKind::Method, {vb::Variant(r)});
        c->invoke(u"AddSchema", com::MemberKind::Method, {vb::Variant(QStringLiteral("END"))});
    }
    void run() { c->invoke(u"ImportExterneDaten", com::MemberKind::Method); }
    model::Zarp& zarp() const { return *c->bericht()->zrpZarp(); }
    model::TeilBericht& tb(int16_t n) const { return *zarp().teilBericht(n); }
    QStringList lines(int16_t n) const
    {
        QStringList l;
        for (int16_t k = 1; k <= tb(n).anzmerk(); ++k)
            l << tb(n).MerkStr(k);
        return l;
    }
    QStringList logged(const QString& prefix) const { return calls.calls.filter(prefix); }
};

}  // namespace

TEST_F(ExcelImport, OneImportSchemaIsTakenWithoutThePickList)
{
    schema(QStringLiteral("Deckblatt"), {QStringLiteral("ROW=l_b_nr:C4:1^1^1^")});
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, kImported);
    run();
    EXPECT_TRUE(prompter.allAnswered());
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
    f.write("PK no zip");
    f.close();
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("kaputt.xlsx"));
    run();
    EXPECT_TRUE(prompter.allAnswered());
}

TEST_F(ExcelImport, HeaderCellsAskOnceAndRectanglesNever)
{
    schema(QStringLiteral("Deckblatt"), {
                                            QStringLiteral("ROW=l_b_nr:C4:1^1^1^"),          // equal: nothing asked
                                            QStringLiteral("ROW=ID:B2:1^1^1^"),              // the report's own id
                                            QStringLiteral("ROW=l_lieferant:C6:1^1^1^"),     // asks 2290
                                            QStringLiteral("ROW=l_kunde:C8:1^1^1^"),         // asked already
                                            QStringLiteral("ROW=l_grund_neuteil:Rectangle 1:1^1^1^"),
                                            QStringLiteral("ROW=l_grund_produkt:Rectangle 2:1^1^1^"),
                                        });
    TestPrompter prompter;
    prompter.answerMessage(Answer::Yes, QStringLiteral("Replace all modified fields?")).answerMessage(Answer::Ok, kImported);
    run();
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_b_nr")), QStringLiteral("EMPB-2026-1142"));
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_lieferant")), QStringLiteral("Neue Druckguss GmbH"));
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_kunde")), QStringLiteral("Andere AG"));
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_grund_neuteil")), QStringLiteral("ja"));
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_grund_produkt")), QString());
    EXPECT_EQ(logged(QStringLiteral("SetFeldNoFocus")),
              (QStringList{QStringLiteral("SetFeldNoFocus(l_lieferant,Neue Druckguss GmbH)"), QStringLiteral("SetFeldNoFocus(l_kunde,Andere AG)"),
                           QStringLiteral("SetFeldNoFocus(l_grund_neuteil,ja)"), QStringLiteral("SetFeldNoFocus(l_grund_produkt,)")}));
}

TEST_F(ExcelImport, AFailingRunLeavesReportAndMaskAsTheyWere)
{
    const QStringList vorher = {
        QStringLiteral("ROW=l_lieferant:C6:1^1^1^"),
        QStringLiteral("ROW=l_grund_neuteil:Rectangle 1:1^1^1^"),
        QStringLiteral("ROW=1:2:-1:2:A:B:C^1^1^1"),
        QStringLiteral("ROW=2:4:max:2:pos$A:merkbez$B:sollwert$C:ist1$G^1^1^3"),
    };
    const struct {
        const char* name;
        QStringList rows;
        Answer answer;       // to question 2290
        QString message;     // the failure told
        QString blocked;     // a locked field or grid
    } cases[] = {
        {"another report's id", vorher + QStringList{QStringLiteral("ROW=ID:B3:1^1^1^")}, Answer::Yes,
         QStringLiteral("Import failed. The internal ID does not correspond to the Excel ID!\r\n") + kReportId + QStringLiteral(" != FREMD-7"), {}},
        {"question answered No", QStringList{QStringLiteral("ROW=l_grund_neuteil:Rectangle 1:1^1^1^"), QStringLiteral("ROW=1:2:-1:2:A:B:C^1^1^1"),
                                             QStringLiteral("ROW=l_lieferant:C6:1^1^1^")},
         Answer::No, QStringLiteral("Error while importing data."), {}},
        {"locked grid", vorher + QStringList{QStringLiteral("ROW=3:2:-1:2:A^1^1^1")}, Answer::Yes, QStringLiteral("Cannot import! Tabs blocked."),
         QStringLiteral("3")},
        {"sheet that is not there", vorher + QStringList{QStringLiteral("ROW=l_kunde:C8:9^1^1^")}, Answer::Yes, QString(), {}},
    };
    const QString lieferant = zarp().VariSym(QStringLiteral("l_lieferant"));
    const QStringList teil1 = lines(1), teil2 = lines(2);
    const QStringList grid1 = mask.grids.value(1), grid2 = mask.grids.value(2);
    const auto records = model::modelState().MerkmalDaten;
    for (int i = 0; const auto& k : cases) {
        SCOPED_TRACE(k.name);
        schema(QStringLiteral("Fall %1").arg(++i), k.rows);
        dialogs::frmKatalog::setShower([i](dialogs::frmKatalog& l) {
            l.select(int16_t(i - 1));
            l.choose();
        });
        mask.blocked = k.blocked.isEmpty() ? QStringList{} : QStringList{k.blocked};
        calls.calls.clear();
        shown = 0;
        {
            TestPrompter prompter;
            prompter.answerMessage(k.answer, QStringLiteral("Replace all modified fields?")).answerMessage(Answer::Ok, k.message);
            run();
            EXPECT_TRUE(prompter.allAnswered());
        }
        EXPECT_EQ(zarp().VariSym(QStringLiteral("l_lieferant")), lieferant);
        EXPECT_EQ(zarp().VariSym(QStringLiteral("l_grund_neuteil")), QStringLiteral("nein"));
        EXPECT_EQ(lines(1), teil1);
        EXPECT_EQ(lines(2), teil2);
        EXPECT_EQ(mask.grids.value(1), grid1);
        EXPECT_EQ(mask.grids.value(2), grid2);
        EXPECT_EQ(model::modelState().MerkmalDaten, records);
        EXPECT_TRUE(logged(QStringLiteral("SetFeldNoFocus")).isEmpty());
        EXPECT_TRUE(logged(QStringLiteral("GridEnable")).isEmpty());
    }
}

TEST_F(ExcelImport, LinesReadUntilEmptyAreAppendedWithNumbersInPointForm)
{
    schema(QStringLiteral("Tabelle"), {QStringLiteral("ROW=1:2:-1:2:A:B:C^1^1^1")});
    const QStringList before = lines(1);
    const QStringList gridBefore = mask.grids.value(1);
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, kImported);
    run();
    const QStringList neu{QStringLiteral("1^L\u00e4nge^1.5^"), QStringLiteral("2^Breite^a,b^"), QStringLiteral("3^H\u00f6he^2^")};
    EXPECT_EQ(lines(1), before + neu);
    EXPECT_EQ(mask.grids.value(1), gridBefore + neu);
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("GridEnable(1,true)")));
}

TEST_F(ExcelImport, AFixedRowCountReplacesOnlyDifferingLinesAndStoresEmptyOnes)
{
    schema(QStringLiteral("Tabelle"), {QStringLiteral("ROW=1:2:3:2:A:B:C^1^1^1")});
    // Five lines, the second empty; the first equals what the workbook
    // gives with a fixed count (commas kept).
    model::TeilBericht& t = tb(1);
    t.Clear();
    const QString eins = QStringLiteral("1^L\u00e4nge^1,5^");
    t.AddMerkStr(1, eins);
    t.AddMerkStr(3, QStringLiteral("3^alt^0^"));
    t.AddMerkStr(4, QStringLiteral("4^vier^^"));
    t.AddMerkStr(5, QStringLiteral("5^f\u00fcnf^^"));
    mask.grids[1] = {eins, QStringLiteral("3^alt^0^"), QStringLiteral("4^vier^^"), QStringLiteral("5^f\u00fcnf^^")};
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, kImported);
    run();
    EXPECT_EQ(lines(1), (QStringList{eins, QStringLiteral("2^Breite^a,b^"), QStringLiteral("3^H\u00f6he^2^"), QStringLiteral("4^vier^^"),
                                     QStringLiteral("5^f\u00fcnf^^")}));
    EXPECT_EQ(logged(QStringLiteral("SetScrollRow")), QStringList{QStringLiteral("SetScrollRow(1,3^H\u00f6he^2^,3)")});
    EXPECT_EQ(mask.grids.value(1).last(), QStringLiteral("2^Breite^a,b^"));
    EXPECT_EQ(mask.grids.value(1).size(), 5);
}

TEST_F(ExcelImport, CheckBoxesAreReadWithAnOffsetPerRowAndTheFirstTickedMarkWins)
{
    schema(QStringLiteral("Pruefung"), {QStringLiteral("ROW=1:3:max:2:pos$A:merkbez$B:ok$C$1$10$is_ok:ok$D$1$11$is_nok^1^1^2")});
    const int16_t first = int16_t(tb(1).anzmerk() + 1);
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, kImported);
    run();
    ASSERT_EQ(tb(1).anzmerk(), first + 2);
    const struct {
        const char* pos;
        const char* ok;
    } expected[] = {{"1", "appr."}, {"2", "rej."}, {"3", "appr."}};
    for (int16_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].pos);
        EXPECT_EQ(tb(1).GetSymString(int16_t(first + i), QStringLiteral("pos")), QString::fromLatin1(expected[i].pos));
        EXPECT_EQ(tb(1).GetSymString(int16_t(first + i), QStringLiteral("ok")), QString::fromLatin1(expected[i].ok));
    }
}

TEST_F(ExcelImport, CavitiesOfOnePositionBecomeOneLineWithEveryValueInItsNest)
{
    schema(QStringLiteral("Stichproben"), {QStringLiteral("ROW=2:4:max:2:pos$A:merkbez$B:sollwert$C:ist1$G^1^1^3")});
    const int16_t first = int16_t(tb(2).anzmerk() + 1);
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, kImported);
    run();
    ASSERT_EQ(tb(2).anzmerk(), first + 2);
    const struct {
        const char* pos;
        const char* merkbez;
        const char* ist1;
    } expected[] = {
        {"1", "L\u00e4nge", "1.1;;1.3"},
        {"2", "Breite", "*3/2*2.1:2.2;"},
        {"3", "H\u00f6he", "*3/3*1.1:2.1:3.1;::3.2;"},
    };
    for (int16_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].pos);
        const int16_t k = int16_t(first + i);
        EXPECT_EQ(tb(2).GetSymString(k, QStringLiteral("pos")), QString::fromLatin1(expected[i].pos));
        EXPECT_EQ(tb(2).GetSymString(k, QStringLiteral("merkbez")), QString::fromUtf8(expected[i].merkbez));
        EXPECT_EQ(tb(2).GetSymString(k, QStringLiteral("ist1")), QString::fromLatin1(expected[i].ist1));
        EXPECT_EQ(mask.grids.value(2).value(k - 1), tb(2).MerkStr(k));
    }
    // One record per row and the empty closing row, then the spare entry.
    const auto& records = model::modelState().MerkmalDaten;
    ASSERT_EQ(records.size(), 8);
    EXPECT_EQ(records[0]->Istwert, QStringLiteral("1.1;;1.3;"));
    EXPECT_EQ(records[0]->sollwert, QStringLiteral("10"));
    EXPECT_EQ(records[6]->nr, QString());
    EXPECT_EQ(records[7], nullptr);
}

TEST_F(ExcelImport, ACharacteristicTableWithAFixedRowCountWritesNothing)
{
    schema(QStringLiteral("Stichproben"), {QStringLiteral("ROW=2:4:5:2:pos$A:ist1$G^1^1^3")});
    const QStringList before = lines(2);
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, kImported);
    run();
    EXPECT_EQ(lines(2), before);
    EXPECT_EQ(model::modelState().MerkmalDaten, (QList<std::shared_ptr<model::clsMerkmalData>>{nullptr}));
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("GridEnable(2,true)")));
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

const QString kDiscard = QStringLiteral("Are you sure you do not want to save the changes?");

}  // namespace

TEST_F(ExcelImport, ABatchWorkbookSendsEveryRowAsAReportOfItsOwn)
{
    schema(QStringLiteral("Stapel"), kBatchSchema);
    workbook = kFixtures + QStringLiteral("batch.xlsx");
    events.clear();
    TestPrompter prompter;
    prompter.answerMessage(Answer::Yes, kDiscard).answerMessage(Answer::Ok, kImported);
    run();
    EXPECT_TRUE(prompter.allAnswered());
    const QString all = events.join(u'\n');
    EXPECT_EQ(events.filter(QStringLiteral("VarCommand(82, )")).size(), 3) << all.toStdString();
    EXPECT_TRUE(events.filter(QRegularExpression(QStringLiteral("VarCommand\\(80[789]"))).isEmpty());
    EXPECT_TRUE(events.filter(QStringLiteral("EXCELEXPORT=")).isEmpty());
    // Each report went with its own row's values before its command: the
    // date keeps its form outside dvi_new, the ticked field says "ja".
    const qsizetype first = events.indexOf(QStringLiteral("VarCommand(82, )"));
    const QString report1 = events.mid(0, first).join(u'\n');
    EXPECT_TRUE(report1.contains(QStringLiteral("Lieferant Eins"))) << report1.toStdString();
    EXPECT_TRUE(report1.contains(QStringLiteral("12/05/26")));
    EXPECT_FALSE(report1.contains(QStringLiteral("Lieferant Zwei")));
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
    EXPECT_TRUE(events.filter(QStringLiteral("VarCommand(82")).isEmpty()) << events.join(u'\n').toStdString();
}

TEST_F(ExcelImport, TheBatchAsksAt500And1000ReportsOnly)
{
    schema(QStringLiteral("Stapel"), {QStringLiteral("ART=2"), QStringLiteral("ROW=l_b_nr:B1:1^1^1^"), QStringLiteral("STARTZEILE=3"),
                                      QStringLiteral("STARTSPALTE=A")});
    workbook = kFixtures + QStringLiteral("batch_viele.xlsx");
    events.clear();
    TestPrompter prompter;
    prompter.answerMessage(Answer::Yes, kDiscard)
        .answerMessage(Answer::No, QStringLiteral("More than 500 reports have been imported.\r\nCancel the import?"))
        .answerMessage(Answer::Yes, QStringLiteral("More than 1000 reports have been imported."))
        .answerMessage(Answer::Ok, QStringLiteral("No data in Excel file found."));
    run();
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(events.filter(QStringLiteral("VarCommand(82, )")).size(), 1000);
}
