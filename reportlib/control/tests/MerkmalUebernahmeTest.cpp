// The characteristic take-over through the check list, as the user reaches
// it: the Excel take-over from the import dialog under the control called
// by name, the export of a part report's lines to the host, and the host's
// test-plan rows. The check list is answered by a fake window; the workbook
// is made by reportlib/formats/excel/import/tests/fixtures/make_uebernahme.py.
#include "ControlTestEnv.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/dialogs/frmKatalog.h"
#include "reportlib/dialogs/frmMerk.h"
#include "reportlib/formats/excel/import/tests/TakeOverSchema.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/frmMerkKopie.h"
#include "reportlib/import/frmImport.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportFileKopie.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/control/exchange/ImportExchange.h"
#include "reportlib/control/exchange/CharacteristicTakeOver.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using foundation::frmMerkKopie;
using import::frmImport;
using zarp::testing::TestPrompter;
using Answer = platform::Prompter::Answer;

namespace {

const QString kUebernahmeMappe = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/excel/import/tests/fixtures/uebernahme.xlsx");
const QString kTextImportiert = QStringLiteral("Data imported successfully.");
const QString kTextExportiert = QStringLiteral("Data export successful.");
constexpr int16_t kTeilMasse = 2, kTeilFunktion = 3, kTeilWerkstoff = 4;

/// What the fake window saw when the list opened.
struct ListeGezeigt {
    // Copies of the list's content, because the window itself is only at hand while its shower
    // runs. count adds up over the whole test; the other fields describe the latest opening.
    QString caption, ok;
    QList<frmMerkKopie::Spalte> spalten;
    QList<frmMerkKopie::Zeile> zeilen;
    int count = 0;
};

// Replaces the dialogs by functions, so a take-over runs from start to end inside one call. The
// import presenter fills in workbook and schema, the check list's shower records what it sees and
// then runs antwort. A test steers the run by setting antwort, schemaWahl or importShowsAllowed
// before it starts the take-over.
class MerkmalUebernahmeTest : public ControlTest {
public:
    // Public because the case lambdas in ExportRefusals reach it through a MerkmalUebernahmeTest
    // reference, which protected access would not allow from the derived test class. Needs a
    // loaded report in c.
    model::TeilBericht& tb(int16_t n) const { return *c->bericht()->zrpZarp()->teilBericht(n); }

protected:
    std::shared_ptr<ZarpMess> c;
    QString schemaWahl = QStringLiteral("Teile");
    QString workbook = kUebernahmeMappe;
    int importShown = 0;
    int austauschGezeigt = 0;
    int importShowsAllowed = 1;
    ListeGezeigt gezeigt;
    /// The fake window's answer: it works on the list, then presses a button.
    std::function<void(frmMerkKopie&)> antwort = [](frmMerkKopie& f) { f.abbrechen(); };
    // One snapshot per importProgressChanged signal, in order, so a test can still see the first
    // state after the import has ended.
    QList<exchange::ImportExchange::ImportFortschritt> fortschritt;

    // The locale is set before the control exists, and the schemas are handed over before a dialog
    // can ask for one. If the control cannot be made, the fatal assertion skips the test body, but
    // TearDown still runs.
    void SetUp() override
    {
        ControlTest::SetUp();
        // Numbers in the workbook read in the German user's form.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        c = makeDesktopControlOn(QStringLiteral("vda25_lagergehaeuse.bfr"));
        ASSERT_TRUE(c);
        for (const QString& z : excelimport::testenv::uebernahmeSchemaZeilen())
            c->invoke(u"AddSchema", com::MemberKind::Method, {vb::Variant(z)});
        // Report types whose grids all take characteristics go to the take-over.
        foundation::lib<foundation::HostModes>().GridModeAlle = 1;
        frmImport::setPresenter([this](frmImport& d) {
            // Keeps Back from reopening the dialog without end. With importShowsAllowed at 1 the
            // first showing compares 0 with 1 and goes on, the second compares 1 with 1 and
            // cancels. Cancelled showings are counted too.
            if (importShown++ >= importShowsAllowed) {
                d.cmdCancel_Click();
                return;
            }
            // Workbook and schema are read from the fixture at each showing, so a test may change
            // them after SetUp.
            d.optionClick(2);
            d.txtboxExcelPfad.text = workbook;
            d.ComboSchema.text = schemaWahl;
            d.cmdOK_Click();
        });
        // The schema's name in the combo box has to be enough; opening the pick list as well fails
        // the test.
        dialogs::frmKatalog::setShower([](dialogs::frmKatalog&) { ADD_FAILURE() << "the schema pick list was shown"; });
        // Back leads to the test-plan exchange; its dialog is cancelled here.
        dialogs::frmMerk::setShower([this](dialogs::frmMerk& d) {
            ++austauschGezeigt;
            d.btnCancel_Click();
        });
        frmMerkKopie::setShower([this](frmMerkKopie& f) {
            // The snapshot is taken before antwort runs. The recorded ticks are therefore those
            // the list opened with, not those the answer leaves behind.
            ++gezeigt.count;
            gezeigt.caption = f.beschriftung().form;
            gezeigt.ok = f.okText();
            gezeigt.spalten = f.spalten();
            gezeigt.zeilen = f.zeilen();
            antwort(f);
        });
        QObject::connect(c.get(), &ZarpMess::importProgressChanged, [this] { fortschritt << c->imports().progress(); });
    }
    void TearDown() override
    {
        // The hooks are static and capture this, so they would outlive the fixture and call into a
        // destroyed object. They are cleared before the control is released and the locale goes
        // back to C for the tests that follow.
        frmImport::setPresenter({});
        dialogs::frmKatalog::setShower({});
        dialogs::frmMerk::setShower({});
        frmMerkKopie::setShower({});
        c.reset();
        QLocale::setDefault(QLocale::c());
        ControlTest::TearDown();
    }
    void importieren() { c->imports().ImportExterneDaten(); }
    /// Line k of part report n as "pos|art|merkbez|sollwert|ot|ut|mass|ist1".
    QString kurz(int16_t n, int16_t k) const
    {
        // Eight fields joined by seven bars. An empty field keeps its place: a line without art,
        // unit and actual value reads "20||Härte|200|20|-20||".
        QStringList f;
        for (const char* sym : {"pos", "art", "merkbez", "sollwert", "ot", "ut", "mass", "ist1"})
            f << tb(n).GetSymString(k, QString::fromLatin1(sym));
        return f.join(u'|');
    }
    // The lines added since the count was vorher. Lines count from 1, so the first new one is
    // vorher + 1, and vorher = 0 returns the whole part report.
    QStringList neueZeilen(int16_t n, int16_t vorher) const
    {
        QStringList l;
        for (int16_t k = int16_t(vorher + 1); k <= tb(n).anzmerk(); ++k)
            l << kurz(n, k);
        return l;
    }
    /// Accept with only the rows of these positions (first column) ticked.
    static std::function<void(frmMerkKopie&)> nurZeilen(const QStringList& positionen, int spalte = 1)
    {
        // Captures by value, because the returned function is stored in antwort and runs long
        // after the arguments are gone. Rows open ticked, so each one is set explicitly, to false
        // as well as to true. The position is in column 1 of the import list, whose column 0 is
        // hidden, but in column 0 of the test-plan list.
        return [positionen, spalte](frmMerkKopie& f) {
            for (int i = 0; i < f.zeilen().size(); ++i)
                f.setGewaehlt(i, positionen.contains(f.zeilen().at(i).texte.value(spalte)));
            f.annehmen();
        };
    }
    // Keeps the order of the events and drops other kinds, so tests can compare the exact sequence
    // sent to the host.
    QStringList gesendet() const { return events.filter(QRegularExpression(QStringLiteral("^(SendData|VarCommand)\\("))); }
};

}  // namespace

// --- Excel take-over ---

TEST_F(MerkmalUebernahmeTest, TheListShowsTheEnginesColumnsAndRowsFromTheChosenSchemasStartRow)
{
    TestPrompter prompter;  // Cancel: nothing is told
    importieren();
    ASSERT_EQ(gezeigt.count, 1);
    EXPECT_EQ(gezeigt.caption, QStringLiteral("Accept characteristics"));
    EXPECT_EQ(gezeigt.ok, QStringLiteral("&Accept"));
    // The engine's columns (reportlib/formats/excel/import/tests), the first
    // hiding the row, measured in the list's font.
    ASSERT_EQ(gezeigt.spalten.size(), 7);
    EXPECT_EQ(gezeigt.spalten.value(0).kopf, QString());
    EXPECT_EQ(gezeigt.spalten.value(0).breite, 0);
    EXPECT_GT(gezeigt.spalten.value(2).breite, gezeigt.spalten.value(1).breite);  // "MerkmalXXXXX" is wider than "PosXXXXX"
    // Rows 3 to 8 of the sheet, although the schema read last starts at row 1
    // in column B.
    ASSERT_EQ(gezeigt.zeilen.size(), 6);
    EXPECT_EQ(gezeigt.zeilen.at(0).texte,
              (QStringList{QString(), QStringLiteral("10"), QStringLiteral("Bohrung"), QStringLiteral("1,5"), QStringLiteral("0,1"),
                           QStringLiteral("-0,1"), QStringLiteral("4")}));
    // The tag holds the complete line with its fields separated by carets. It includes values the
    // visible columns lack, here D and mm. The decimal commas come from the German locale set in
    // SetUp.
    EXPECT_EQ(gezeigt.zeilen.at(0).tag, QStringLiteral("10^D^Bohrung^1,5^0,1^-0,1^mm^4^^"));
    for (const auto& z : gezeigt.zeilen)
        EXPECT_TRUE(z.gewaehlt);
}

TEST_F(MerkmalUebernahmeTest, AcceptedLinesReachThePartReportsInTheHostsColumns)
{
    // The report already has lines of its own, so the counts before the import mark where the new
    // ones begin.
    const int16_t masse = tb(kTeilMasse).anzmerk(), werkstoff = tb(kTeilWerkstoff).anzmerk();
    const QStringList masseVorher = neueZeilen(kTeilMasse, 0);
    const int gridVorher = int(mask.grids.value(kTeilMasse).size());
    // Five of the six rows. Position 22 stays out because its part report does not exist, which
    // would end the take-over with a message. Row 11 names no part report and follows row 10 into
    // the same one.
    antwort = nurZeilen({QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("20"), QStringLiteral("21"), QStringLiteral("23")});
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, kTextImportiert);
        importieren();
        EXPECT_TRUE(prompter.allAnswered());
    }
    // What the lines hold is the engine's (reportlib/formats/excel/import/tests);
    // here they land after the part reports' lines as the report shows them.
    EXPECT_EQ(neueZeilen(kTeilMasse, masse),
              (QStringList{QStringLiteral("10|KRIT|Bohrung|1.5|0.1|-0.1|mm|*3/4*"), QStringLiteral("11||Nut|2.5|0.2|0|mm|*3/1*"),
                           QStringLiteral("23|KRIT|Wandst\u00e4rke|3.2|0.3|-0.3|mm|*3/2*")}));
    // The lines that were there before must keep both content and order; the new ones are only
    // appended.
    EXPECT_EQ(neueZeilen(kTeilMasse, 0).mid(0, masse), masseVorher);
    // Positions 10, 11 and 23 make three new grid rows. 23 lands here although 20 and 21 went to
    // another part report in between.
    EXPECT_EQ(mask.grids.value(kTeilMasse).size(), gridVorher + 3);
    EXPECT_EQ(neueZeilen(kTeilWerkstoff, werkstoff),
              (QStringList{QStringLiteral("20||H\u00e4rte|200|20|-20||"), QStringLiteral("21||Zugfestigkeit|240||||")}));
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("GridEnable(2,true)")));
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("GridEnable(4,true)")));
    ASSERT_FALSE(fortschritt.isEmpty());
    // The maximum is the six rows of the list, not the five that are ticked.
    EXPECT_EQ(fortschritt.first().max, 6);
    EXPECT_TRUE(fortschritt.first().visible);
    EXPECT_FALSE(c->imports().progress().visible);
}

TEST_F(MerkmalUebernahmeTest, EachEndingOfTheTakeOverIsTold)
{
    // The cases run one after the other on the same control, so lines taken over in one case are
    // still there in the next. That is why masse is an increase and not a total. In the second
    // case row 10 is added, row 22 stops the run and row 23 is not reached, which leaves an
    // increase of 1.
    const struct {
        const char* name;
        QString schema;
        QStringList rows;  // positions ticked
        int masse;         // lines added to "Maßprüfung"
        QString message;
    } cases[] = {
        {"taken over", QStringLiteral("Kurz"), {QStringLiteral("10")}, 1, kTextImportiert},
        {"an unknown part report: the rows before it stay", QStringLiteral("Teile"),
         {QStringLiteral("10"), QStringLiteral("22"), QStringLiteral("23")}, 1, QStringLiteral("'Zeichnung' Part report not found.")},
        {"a first row without part report", QStringLiteral("Teile"), {QStringLiteral("11")}, 0, QStringLiteral("'' Part report not found.")},
        {"a part report without symbol line", QStringLiteral("Ohne"), {QStringLiteral("10")}, 0, QStringLiteral("Semantics not found.")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const int16_t masse = tb(kTeilMasse).anzmerk(), funktion = tb(kTeilFunktion).anzmerk();
        schemaWahl = k.schema;
        // Without this reset the dialog's showing in the second case would already be over the
        // limit and be cancelled.
        importShown = 0;
        antwort = nurZeilen(k.rows);
        {
            TestPrompter prompter;
            prompter.answerMessage(Answer::Ok, k.message);
            importieren();
            EXPECT_TRUE(prompter.allAnswered());
        }
        EXPECT_EQ(tb(kTeilMasse).anzmerk(), masse + k.masse);
        // No case names this part report, so a change here would mean that lines went to the wrong
        // place.
        EXPECT_EQ(tb(kTeilFunktion).anzmerk(), funktion);
        // Checked for the failing cases too: the progress display must not stay open after an
        // early end.
        EXPECT_FALSE(c->imports().progress().visible);
    }
}

TEST_F(MerkmalUebernahmeTest, BackReopensTheImportDialog)
{
    antwort = [](frmMerkKopie& f) { f.zurueck(); };
    importShowsAllowed = 1;  // the second time the dialog is cancelled
    const int16_t masse = tb(kTeilMasse).anzmerk();
    TestPrompter prompter;
    importieren();
    // The first showing is confirmed and leads to the list, Back brings the second, and that one
    // is cancelled. The list therefore opens only once.
    EXPECT_EQ(importShown, 2);
    EXPECT_EQ(gezeigt.count, 1);
    EXPECT_EQ(tb(kTeilMasse).anzmerk(), masse);
}

TEST_F(MerkmalUebernahmeTest, AfterACancelledTakeOverTheNextCallExports)
{
    {
        TestPrompter prompter;
        importieren();  // Cancel in the list
    }
    ASSERT_EQ(gezeigt.count, 1);
    // Names the part report to export; the call itself only carries the header line.
    c->fileEngine().kopie().m_nKopieTeil = kTeilMasse;
    antwort = [](frmMerkKopie& f) { f.annehmen(); };
    events.clear();
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, kTextExportiert);
        // MerkmalUebernahme is used for both directions. A cancelled import must not leave its
        // state behind, or this call would be taken as its continuation. The button text Export
        // below shows which direction was chosen.
        c->takeOver().MerkmalUebernahme(QStringLiteral("0^4G0 301 117 C^Lagergeh\u00e4use^^1^1^1^"));
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_EQ(gezeigt.count, 2);
    EXPECT_EQ(gezeigt.ok, QStringLiteral("Export"));
    const QStringList lines = gesendet();
    ASSERT_FALSE(lines.isEmpty());
    // The header goes out first and unchanged, and VarCommand 300 closes the transfer.
    EXPECT_EQ(lines.first(), QStringLiteral("SendData(0^4G0 301 117 C^Lagergeh\u00e4use^^1^1^1^)"));
    EXPECT_EQ(lines.last(), QStringLiteral("VarCommand(300, )"));
}

// --- export to another module ---

TEST_F(MerkmalUebernahmeTest, ExportSendsHeaderCoverLinesAndTheTickedRowsThen300)
{
    model::TeilBericht& masse = tb(kTeilMasse);
    // One row is unticked below, so at least two others remain to be sent.
    ASSERT_GE(masse.anzmerk(), 3);
    c->fileEngine().kopie().m_nKopieTeil = kTeilMasse;
    QString ausgelassen;
    antwort = [&](frmMerkKopie& f) {
        // The tag is kept before the row is unticked, to prove later that exactly this line was
        // left out.
        ausgelassen = f.zeilen().at(1).tag;
        f.setGewaehlt(1, false);
        f.annehmen();
    };
    events.clear();
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, kTextExportiert);
        c->takeOver().MerkmalUebernahme(QStringLiteral("KOPF^"));
        EXPECT_TRUE(prompter.allAnswered());
    }
    // The list: the columns of the test-plan list, every line of the part
    // report in the host's column order, by number, all selected.
    QStringList koepfe;
    QList<int> breiten;
    for (const auto& s : gezeigt.spalten) {
        koepfe << s.kopf;
        breiten << s.breite;
    }
    EXPECT_EQ(koepfe, (QStringList{QStringLiteral("Char. No."), QStringLiteral("Characteristic"), QStringLiteral("Nom. Dim."), QStringLiteral("UT"),
                                   QStringLiteral("LT"), QStringLiteral("Unit"), QStringLiteral("Inspection Device"), QString()}));
    // The last column has width 0 and no heading. It is hidden and holds the key the rows are
    // sorted by.
    EXPECT_EQ(breiten, (QList<int>{1000, 1500, 1200, 600, 600, 800, 1000, 0}));
    ASSERT_EQ(gezeigt.zeilen.size(), masse.anzmerk());
    QStringList tags, schluessel;
    for (const auto& z : gezeigt.zeilen) {
        tags << z.tag;
        schluessel << z.texte.value(7);
        EXPECT_TRUE(z.gewaehlt);
    }
    QStringList sortiert = schluessel;
    // The keys are compared as text, which works because they are padded with zeros: 30 becomes
    // 0000030, so 9 sorts before 10. Sorting a copy and comparing it shows that the list arrived
    // in order.
    std::stable_sort(sortiert.begin(), sortiert.end());
    EXPECT_EQ(schluessel, sortiert);
    const QString erste = model::ReportFileEngine::MapSymOrder(masse.MerkStr(1) + u'^', masse.Symbols());
    EXPECT_TRUE(tags.contains(erste));
    const auto& row = gezeigt.zeilen.at(tags.indexOf(erste));
    EXPECT_EQ(row.texte.value(0), masse.GetSymString(1, QStringLiteral("pos")));
    EXPECT_EQ(row.texte.value(1), masse.GetSymString(1, QStringLiteral("merkbez")));
    EXPECT_EQ(row.texte.value(3), masse.GetSymString(1, QStringLiteral("ot")));
    EXPECT_EQ(row.texte.value(4), masse.GetSymString(1, QStringLiteral("ut")));

    // The full sequence: header, the report's symbol line and its data line, the ticked rows in
    // list order, then the closing command. Comparing whole lists also catches lines sent twice or
    // out of order.
    QStringList erwartet{QStringLiteral("SendData(KOPF^)"), QStringLiteral("SendData(") + c->bericht()->zrpZarp()->SymString() + u')',
                         QStringLiteral("SendData(") + c->bericht()->zrpZarp()->DataString() + u')'};
    // Removed only now, because until here the indexes in tags had to match those in
    // gezeigt.zeilen.
    tags.removeAt(1);
    for (const QString& t : tags)
        erwartet << QStringLiteral("SendData(") + t + u')';
    erwartet << QStringLiteral("VarCommand(300, )");
    EXPECT_EQ(gesendet(), erwartet);
    EXPECT_FALSE(gesendet().contains(QStringLiteral("SendData(") + ausgelassen + u')'));
}

TEST_F(MerkmalUebernahmeTest, WithoutAHostColumnListTheExportShowsTheNumberAndSendsTheLinesAsTheyAre)
{
    // Empties the host's column list before the export. Without it the fields cannot be assigned
    // to columns.
    c->invoke(u"SetMerkSym", com::MemberKind::PropertyLet, {vb::Variant(QString())});
    model::TeilBericht& masse = tb(kTeilMasse);
    c->fileEngine().kopie().m_nKopieTeil = kTeilMasse;
    antwort = [](frmMerkKopie& f) { f.annehmen(); };
    events.clear();
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, kTextExportiert);
        c->takeOver().MerkmalUebernahme(QStringLiteral("KOPF^"));
        EXPECT_TRUE(prompter.allAnswered());
    }
    ASSERT_EQ(gezeigt.zeilen.size(), masse.anzmerk());
    for (const auto& z : gezeigt.zeilen) {
        // Only the text before the tag's first caret, the number, reaches the list; the next six
        // columns stay empty.
        EXPECT_EQ(z.texte.value(0), z.tag.section(u'^', 0, 0));
        EXPECT_EQ(z.texte.mid(1, 6), QStringList(6));
    }
    const QStringList lines = gesendet();
    // The lines go out in the report's own field order, with just a closing caret added. The check
    // ignores their sequence.
    for (int16_t j = 1; j <= masse.anzmerk(); ++j)
        EXPECT_TRUE(lines.contains(QStringLiteral("SendData(") + masse.MerkStr(j) + QStringLiteral("^)"))) << j;
}

TEST_F(MerkmalUebernahmeTest, ExportRefusals)
{
    // Each case prepares its own part report, so the line added in the first does not disturb the
    // second. teil runs inside the loop, right before the export, and returns the number to
    // export.
    const struct {
        const char* name;
        std::function<int16_t(MerkmalUebernahmeTest&)> teil;  // prepares and names the part report
        std::function<void(frmMerkKopie&)> antwort;
        QString message;
    } cases[] = {
        {"a ticked row without number",
         [](MerkmalUebernahmeTest& t) {
             model::TeilBericht& m = t.tb(kTeilMasse);
             // The leading caret leaves the first field, the number, empty. The list is accepted
             // with its rows still ticked, so this line is part of the export.
             m.AddMerkStr(int16_t(m.anzmerk() + 1), QStringLiteral("^Ohne Nummer^mm^^5^^^^^^^^"));
             return kTeilMasse;
         },
         [](frmMerkKopie& f) { f.annehmen(); }, QStringLiteral("Incomplete characteristic numbers.")},
        {"an empty list",
         [](MerkmalUebernahmeTest& t) {
             t.tb(kTeilFunktion).Clear();
             return kTeilFunktion;
         },
         [](frmMerkKopie& f) { f.annehmen(); }, QStringLiteral("No characteristic data found.")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        c->fileEngine().kopie().m_nKopieTeil = k.teil(*this);
        antwort = k.antwort;
        events.clear();
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, k.message);
        c->takeOver().MerkmalUebernahme(QStringLiteral("KOPF^"));
        EXPECT_TRUE(prompter.allAnswered());
        // Not even the header may go out: a refusal has to come before the first SendData, or the
        // host would be left with a half transfer.
        EXPECT_TRUE(gesendet().isEmpty()) << gesendet().join(u'\n').toStdString();
    }
}

TEST_F(MerkmalUebernahmeTest, ExportCancelSendsNothingAndBackGoesToTheTestPlanExchange)
{
    c->fileEngine().kopie().m_nKopieTeil = kTeilMasse;
    // Cleared once for both exports, so the final count of one event also proves that the
    // cancelled export sent nothing.
    events.clear();
    {
        TestPrompter prompter;  // Cancel: nothing told
        c->takeOver().MerkmalUebernahme(QStringLiteral("KOPF^"));
    }
    // Cancel ends the export without opening the exchange dialog; only Back leads there.
    EXPECT_EQ(austauschGezeigt, 0);
    antwort = [](frmMerkKopie& f) { f.zurueck(); };
    {
        TestPrompter prompter;
        c->takeOver().MerkmalUebernahme(QStringLiteral("KOPF^"));
    }
    EXPECT_EQ(austauschGezeigt, 1);
    EXPECT_EQ(gezeigt.count, 2);
    // Only the exchange dialog's Cancel speaks: it announces the data origin.
    const QStringList lines = gesendet();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("VarCommand(20"))) << lines.first().toStdString();
}

// --- the host's test-plan rows ---

TEST_F(MerkmalUebernahmeTest, TestPlanRowsShowInTheCheckListAndTheTickedOnesAreTaken)
{
    c->fileEngine().kopie().m_nKopieTeil = kTeilMasse;
    const int16_t vorher = tb(kTeilMasse).anzmerk();
    // In the host's column order.
    auto zeile = [&](const QString& pos, const QString& bez, const QString& ot) {
        // Fields are placed by column name, so the row follows the host's order wherever a column
        // stands. The names must occur in that list, because indexOf gives -1 otherwise. 200
        // entries leave room for the columns, and the surplus is cut off below.
        QStringList f(200);
        const QStringList spalten = model::ReportFileFormat::HostSpalten(QStringLiteral("vda25")).split(u'^');
        f[spalten.indexOf(QStringLiteral("pos"))] = pos;
        f[spalten.indexOf(QStringLiteral("merkbez"))] = bez;
        f[spalten.indexOf(QStringLiteral("ot"))] = ot;
        // Leaves out the last piece of the split and adds a caret instead, so each value is closed
        // by one. A list like a^b^ splits into three pieces, the last of them empty.
        return f.mid(0, spalten.size() - 1).join(u'^') + u'^';
    };
    // Handed over as 31, 30, 32 so that the sorting by number becomes visible: 30 must come first
    // in the list.
    for (const QString& z : {zeile(QStringLiteral("31"), QStringLiteral("Fase"), QStringLiteral("0.2")),
                             zeile(QStringLiteral("30"), QStringLiteral("Radius"), QStringLiteral("0.1")),
                             zeile(QStringLiteral("32"), QStringLiteral("Kante"), QString())})
        c->invoke(u"AddMerkTb", com::MemberKind::Method, {vb::Variant(z)});
    antwort = nurZeilen({QStringLiteral("30"), QStringLiteral("32")}, 0);
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, kTextImportiert);
        // The empty string ends the rows and opens the check list within this call, so antwort has
        // to be set before it.
        c->invoke(u"AddMerkTb", com::MemberKind::Method, {vb::Variant(QString())});
        EXPECT_TRUE(prompter.allAnswered());
    }
    ASSERT_EQ(gezeigt.count, 1);
    EXPECT_EQ(gezeigt.ok, QStringLiteral("&Accept"));
    QList<int> breiten;
    for (const auto& s : gezeigt.spalten)
        breiten << s.breite;
    EXPECT_EQ(breiten, (QList<int>{1000, 1500, 1200, 600, 600, 800, 1000, 0}));
    EXPECT_EQ(gezeigt.spalten.value(3).kopf, QStringLiteral("UT"));
    ASSERT_EQ(gezeigt.zeilen.size(), 3);
    EXPECT_EQ(gezeigt.zeilen.at(0).texte.mid(0, 4), (QStringList{QStringLiteral("30"), QStringLiteral("Radius"), QString(), QStringLiteral("0.1")}));
    // The hidden sort key: the number padded with zeros to seven digits.
    EXPECT_EQ(gezeigt.zeilen.at(0).texte.value(7), QStringLiteral("0000030"));
    for (const auto& z : gezeigt.zeilen)
        EXPECT_TRUE(z.gewaehlt);
    // 31 was not ticked and is absent. In the compact form 0.1 stands in the fifth place, ot, and
    // position 32 without a tolerance keeps its empty fields.
    EXPECT_EQ(neueZeilen(kTeilMasse, vorher), (QStringList{QStringLiteral("30||Radius||0.1|||"), QStringLiteral("32||Kante|||||")}));
}

TEST_F(MerkmalUebernahmeTest, BackFromTheTestPlanListGoesToTheTestPlanExchange)
{
    c->fileEngine().kopie().m_nKopieTeil = kTeilMasse;
    const int16_t vorher = tb(kTeilMasse).anzmerk();
    // One waiting row is enough here; its fields do not matter, since Back must take over nothing.
    c->invoke(u"AddMerkTb", com::MemberKind::Method, {vb::Variant(QStringLiteral("40^Zapfen^"))});
    antwort = [](frmMerkKopie& f) { f.zurueck(); };
    TestPrompter prompter;
    c->invoke(u"AddMerkTb", com::MemberKind::Method, {vb::Variant(QString())});
    // Back from this list opens the test-plan exchange and not the import dialog, because the rows
    // came from the host.
    EXPECT_EQ(austauschGezeigt, 1);
    EXPECT_EQ(gezeigt.count, 1);
    // The waiting row must not have been added on the way back.
    EXPECT_EQ(tb(kTeilMasse).anzmerk(), vorher);
}
