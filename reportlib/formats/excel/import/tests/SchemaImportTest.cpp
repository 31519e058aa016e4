// The single-report Excel import by schema run directly: the sample
// report loaded by the report file engine as the desktop opens it, a
// recording mask, and workbooks made by fixtures/make_fixtures.py.
#include "reportlib/formats/excel/import/ExcelSchemaImport.h"

#include "platform/office/Workbook.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/formats/excel/ExcelSchemaReader.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/tests/ReportFileFixture.h"

#include <QLocale>

using namespace zarp;
using namespace zarp::model::testenv;
using zarp::testing::TestPrompter;
using Answer = platform::Prompter::Answer;

namespace {

const QString kWorkbooks = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/excel/import/tests/fixtures/");
// The internal id of the loaded sample report. An ID row in a schema compares it with the
// workbook's cell, and a mismatch quotes it in the message.
const QString kReportId = QStringLiteral("20261124_0912");

/// The mask as the import writes to it: the grids the loaded report filled,
/// locked fields and grids, and every write recorded.
class RecordingMask : public excelimport::IExcelImportMask {
public:
    // Keeps references to both objects, so they must outlive this mask. In the fixture they are
    // inherited members and therefore built earlier and destroyed later.
    RecordingMask(FakeMask& mask, CallLog& log) : m_mask(mask), m_log(log) {}
    /// Header symbols and grid numbers (as text) that lie in a locked section.
    QStringList blocked;
    // Symbols and grid numbers share one list, so a test locks grid 3 by putting the text "3" into
    // it.
    bool CheckBlockFelder(const QString& s) override { return blocked.contains(s); }
    void SetFeldNoFocus(const QString& s, const QString& v) override { m_log.add(QStringLiteral("SetFeldNoFocus(%1,%2)").arg(s, v)); }
    void AddScroll(int16_t n, const QString& s) override { m_mask.AddScroll(n, s); }
    void SetScrollRow(int16_t n, const QString& s, int16_t r) override
    {
        // The call is logged even when the row lies outside the grid; the grid itself changes just
        // for rows that exist. Rows count from 1, the list from 0.
        m_log.add(QStringLiteral("SetScrollRow(%1,%2,%3)").arg(n).arg(s).arg(r));
        if (r >= 1 && r <= m_mask.grids[n].size())
            m_mask.grids[n][r - 1] = s;
    }
    void GridEnable(int16_t n, bool v) override { m_mask.GridEnable(n, v); }

private:
    FakeMask& m_mask;
    CallLog& m_log;
};

class ExcelImport : public ReportFileFixture {
protected:
    model::ExcelSchemaReader schemata;
    RecordingMask importMask{mask, log};
    // Another name for the inherited log: clearing or reading one affects the other.
    CallLog& calls = log;
    QString workbook = kWorkbooks + QStringLiteral("einzel.xlsx");

    void SetUp() override
    {
        ReportFileFixture::SetUp();
        // Numbers read from the workbook come in the German user's form.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // If the sample cannot be loaded, the fatal failure here keeps the test body from running
        // on an empty report.
        ASSERT_TRUE(loadAsTheDesktop(engine, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
        // The section line is given once; schema() then appends NAME to END blocks to the same
        // reader.
        schemata.AddZeile(QStringLiteral("<IMPORT>"));
        // Loading the report also writes to the log. Clearing it leaves just what the import does
        // for the tests to compare.
        log.calls.clear();
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        ReportFileFixture::TearDown();
    }
    // Adds a further schema without removing earlier ones. As schemas are numbered from 1,
    // anzSchemas() is the number of the newest, and that is the one run() picks. A loop can
    // therefore add one schema per case.
    void schema(const QString& name, const QStringList& rows)
    {
        schemata.AddZeile(QStringLiteral("NAME=") + name);
        for (const QString& r : rows)
            schemata.AddZeile(r);
        schemata.AddZeile(QStringLiteral("END"));
    }
    /// Imports the workbook by the schema read last; a failure's message
    /// (or the workbook's own error) in the result.
    excelimport::ExcelImportErgebnis run()
    {
        // Opening the workbook lies inside the try as well, so a VbError from there or from the
        // import becomes a failed result. Other exceptions pass through and fail the test.
        try {
            const auto book = platform::office::Workbook::open(workbook);
            return excelimport::ExcelSchemaImport(*typ.bericht(), book, importMask, platform::Prompter::installed())
                .einlesen(*schemata.schema(schemata.anzSchemas()));
        } catch (const vb::VbError& e) {
            return {false, e.description()};
        }
    }
    model::Zarp& zarp() const { return *typ.bericht()->zrpZarp(); }
    model::TeilBericht& tb(int16_t n) const { return *zarp().teilBericht(n); }
    QStringList lines(int16_t n) const { return model::testenv::partReportLines(tb(n)); }
    // filter() keeps entries that contain the text anywhere, so a call name is enough to collect
    // its calls.
    QStringList logged(const QString& prefix) const { return calls.calls.filter(prefix); }
};

}  // namespace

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
    // One answer must do for the whole run: l_b_nr equals the report's value and asks nothing,
    // l_lieferant raises the question, and l_kunde goes by the answer already given.
    prompter.answerMessage(Answer::Yes, QStringLiteral("Replace all modified fields?"));
    EXPECT_TRUE(run().ok);
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_b_nr")), QStringLiteral("EMPB-2026-1142"));
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_lieferant")), QStringLiteral("Neue Druckguss GmbH"));
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_kunde")), QStringLiteral("Andere AG"));
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_grund_neuteil")), QStringLiteral("ja"));
    // The second rectangle gives an empty value. It is still written to the mask, as the last
    // entry of the list below shows.
    EXPECT_EQ(zarp().VariSym(QStringLiteral("l_grund_produkt")), QString());
    // Neither the equal report number nor the ID row leads to a write in the mask.
    EXPECT_EQ(logged(QStringLiteral("SetFeldNoFocus")),
              (QStringList{QStringLiteral("SetFeldNoFocus(l_lieferant,Neue Druckguss GmbH)"), QStringLiteral("SetFeldNoFocus(l_kunde,Andere AG)"),
                           QStringLiteral("SetFeldNoFocus(l_grund_neuteil,ja)"), QStringLiteral("SetFeldNoFocus(l_grund_produkt,)")}));
}

TEST_F(ExcelImport, AFailingRunLeavesReportAndMaskAsTheyWere)
{
    // A header cell, a rectangle, a plain table and a characteristic table are read before the row
    // that fails, so each kind of change is at stake when the run breaks off.
    const QStringList vorher = {
        QStringLiteral("ROW=l_lieferant:C6:1^1^1^"),
        QStringLiteral("ROW=l_grund_neuteil:Rectangle 1:1^1^1^"),
        QStringLiteral("ROW=1:2:-1:2:A:B:C^1^1^1"),
        QStringLiteral("ROW=2:4:max:2:pos$A:merkbez$B:sollwert$C:ist1$G^1^1^3"),
    };
    // In the case answered No, the rectangle and the table come before the question. A refusal
    // must also hold back what was read ahead of it.
    const struct {
        const char* name;
        QStringList rows;
        Answer answer;       // to question 2290
        // Empty where the text is not checked, as for the missing sheet, whose error comes from
        // elsewhere.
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
    // The state is taken once, ahead of the loop. Since no case may change anything, the same
    // values serve for all of them, and a leak in one case also shows in the next.
    const QString lieferant = zarp().VariSym(QStringLiteral("l_lieferant"));
    const QStringList teil1 = lines(1), teil2 = lines(2);
    const QStringList grid1 = mask.grids.value(1), grid2 = mask.grids.value(2);
    // A copy of the list of shared pointers. The comparison below is by pointer, so records
    // rebuilt with equal contents would count as a change too.
    const auto records = model::modelState().MerkmalDaten;
    for (int i = 0; const auto& k : cases) {
        SCOPED_TRACE(k.name);
        schema(QStringLiteral("Fall %1").arg(++i), k.rows);
        importMask.blocked = k.blocked.isEmpty() ? QStringList{} : QStringList{k.blocked};
        calls.calls.clear();
        {
            // The prompter lives for one case, so no open answer carries over to the next.
            TestPrompter prompter;
            // Each case has to reach this question, since allAnswered() below would otherwise
            // fail.
            prompter.answerMessage(k.answer, QStringLiteral("Replace all modified fields?"));
            const auto result = run();
            EXPECT_FALSE(result.ok);
            if (!k.message.isEmpty()) {
                EXPECT_EQ(result.meldung, k.message);
            }
            EXPECT_TRUE(prompter.allAnswered());
        }
        EXPECT_EQ(zarp().VariSym(QStringLiteral("l_lieferant")), lieferant);
        // "nein" is what the sample report holds; the rectangle would have made it "ja".
        EXPECT_EQ(zarp().VariSym(QStringLiteral("l_grund_neuteil")), QStringLiteral("nein"));
        EXPECT_EQ(lines(1), teil1);
        EXPECT_EQ(lines(2), teil2);
        EXPECT_EQ(mask.grids.value(1), grid1);
        EXPECT_EQ(mask.grids.value(2), grid2);
        EXPECT_EQ(model::modelState().MerkmalDaten, records);
        // The mask must not even be touched and then put back: the log has to be free of these
        // calls.
        EXPECT_TRUE(logged(QStringLiteral("SetFeldNoFocus")).isEmpty());
        EXPECT_TRUE(logged(QStringLiteral("GridEnable")).isEmpty());
    }
}

TEST_F(ExcelImport, LinesReadUntilEmptyAreAppendedWithNumbersInPointForm)
{
    // The row count -1 reads on until an empty line, here three lines.
    schema(QStringLiteral("Tabelle"), {QStringLiteral("ROW=1:2:-1:2:A:B:C^1^1^1")});
    const QStringList before = lines(1);
    const QStringList gridBefore = mask.grids.value(1);
    EXPECT_TRUE(run().ok);
    // Read this way, "1,5" is a number to the German locale and becomes "1.5"; "a,b" is text and
    // stays.
    const QStringList neu{QStringLiteral("1^L\u00e4nge^1.5^"), QStringLiteral("2^Breite^a,b^"), QStringLiteral("3^H\u00f6he^2^")};
    EXPECT_EQ(lines(1), before + neu);
    // Report and mask must receive the same lines in the same order.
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
    // The mask leaves out the empty line and thus has four rows to the report's five.
    mask.grids[1] = {eins, QStringLiteral("3^alt^0^"), QStringLiteral("4^vier^^"), QStringLiteral("5^f\u00fcnf^^")};
    EXPECT_TRUE(run().ok);
    EXPECT_EQ(lines(1), (QStringList{eins, QStringLiteral("2^Breite^a,b^"), QStringLiteral("3^H\u00f6he^2^"), QStringLiteral("4^vier^^"),
                                     QStringLiteral("5^f\u00fcnf^^")}));
    EXPECT_EQ(logged(QStringLiteral("SetScrollRow")), QStringList{QStringLiteral("SetScrollRow(1,3^H\u00f6he^2^,3)")});
    EXPECT_EQ(mask.grids.value(1).last(), QStringLiteral("2^Breite^a,b^"));
    EXPECT_EQ(mask.grids.value(1).size(), 5);
}

TEST_F(ExcelImport, CheckBoxesAreReadWithAnOffsetPerRowAndTheFirstTickedMarkWins)
{
    // Two entries write to the same symbol ok: one yields the word for is_ok, the other the word
    // for is_nok. Where both apply to a row, the earlier entry decides.
    schema(QStringLiteral("Pruefung"), {QStringLiteral("ROW=1:3:max:2:pos$A:merkbez$B:ok$C$1$10$is_ok:ok$D$1$11$is_nok^1^1^2")});
    // Lines count from 1, so this is the number the first imported line will get. It has to be
    // taken before the run.
    const int16_t first = int16_t(tb(1).anzmerk() + 1);
    EXPECT_TRUE(run().ok);
    // Three new lines, first to first + 2. This is an ASSERT because the loop below reads exactly
    // these lines.
    ASSERT_EQ(tb(1).anzmerk(), first + 2);
    const struct {
        const char* pos;
        const char* ok;
    } expected[] = {{"1", "i.O."}, {"2", "n.i.O."}, {"3", "i.O."}};  // the German report's words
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
    EXPECT_TRUE(run().ok);
    ASSERT_EQ(tb(2).anzmerk(), first + 2);
    // Position 1 has one cavity and stays a plain sample list with its gap. Positions 2 and 3 have
    // two and three cavities and use the notation of nestZelle(); in "::3.2;" the first two
    // cavities have no second sample.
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
        // The grid list counts from 0 and the report's lines from 1, hence k - 1.
        EXPECT_EQ(mask.grids.value(2).value(k - 1), tb(2).MerkStr(k));
    }
    // One record per row and the empty closing row, then the spare entry.
    const auto& records = model::modelState().MerkmalDaten;
    // The positions take one, two and three rows, which makes records 0 to 5. Record 6 is the
    // closing row and entry 7 is the spare one.
    ASSERT_EQ(records.size(), 8);
    // The record keeps the closing ";" that the line of the part report above lacks.
    EXPECT_EQ(records[0]->Istwert, QStringLiteral("1.1;;1.3;"));
    EXPECT_EQ(records[0]->sollwert, QStringLiteral("10"));
    EXPECT_EQ(records[6]->nr, QString());
    EXPECT_EQ(records[7], nullptr);
}

TEST_F(ExcelImport, ACharacteristicTableWithAFixedRowCountWritesNothing)
{
    // A characteristic table with the fixed count 5 in third place. The run still succeeds and
    // enables the grid, but no line is added.
    schema(QStringLiteral("Stichproben"), {QStringLiteral("ROW=2:4:5:2:pos$A:ist1$G^1^1^3")});
    const QStringList before = lines(2);
    EXPECT_TRUE(run().ok);
    EXPECT_EQ(lines(2), before);
    // The list is reset to its one spare entry, so records of an earlier import do not remain.
    EXPECT_EQ(model::modelState().MerkmalDaten, (QList<std::shared_ptr<model::clsMerkmalData>>{nullptr}));
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("GridEnable(2,true)")));
}

// A workbook another program wrote is taken as its cells read: a sign
// stays a sign and labelled values one to a line stay that text; neither
// becomes a marker or a cavity cell. By column letters (a whole row read
// at once) and by column descriptions (cell by cell) alike.
TEST_F(ExcelImport, AForeignWorkbooksTextsAreTakenUnchanged)
{
    workbook = kWorkbooks + QStringLiteral("foreign.xlsx");
    const struct {
        const char* name;
        QString row;
        // By column letters the third column lands in mass; by descriptions it goes to the symbol
        // the row names, ist1.
        QString valueColumn;
    } cases[] = {
        {"column letters", QStringLiteral("ROW=2:1:-1:2:A:B:C^1^1^1"), QStringLiteral("mass")},
        {"column descriptions", QStringLiteral("ROW=2:1:max:2:pos$A:merkbez$B:ist1$C^1^1^2"), QStringLiteral("ist1")},
    };
    for (int i = 0; const auto& c : cases) {
        SCOPED_TRACE(c.name);
        schema(QStringLiteral("Fremd %1").arg(++i), {c.row});
        // Both cases append to the same part report, so the first new line has to be worked out
        // again each time.
        const int16_t first = int16_t(tb(2).anzmerk() + 1);
        EXPECT_TRUE(run().ok);
        ASSERT_EQ(tb(2).anzmerk(), first + 1);
        EXPECT_EQ(tb(2).GetSymString(first, QStringLiteral("merkbez")), QStringLiteral("Rz \u2264 6.3"));
        EXPECT_EQ(tb(2).GetSymString(first, c.valueColumn), QStringLiteral("1: 10.02\n2: 10.05"));
        EXPECT_EQ(tb(2).GetSymString(int16_t(first + 1), QStringLiteral("merkbez")), QStringLiteral("\u25cb Lagersitz"));
        // Despite the German locale the text is not read as numbers: points stay, and "8.60" keeps
        // its last zero.
        EXPECT_EQ(tb(2).GetSymString(int16_t(first + 1), c.valueColumn), QStringLiteral("x\u0304: 8.59\n1: 8.60\n2: 8.58"));
    }
}
