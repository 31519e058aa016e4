/*
 * Tests the norm tolerance commands together with a host that the fixture plays itself. The editor
 * walks the selected rows and raises VarCommand with one request line for each usable row, then
 * once more with an empty request. The host answers through Toleranzen_Sichern, which only
 * collects a line; the call with an empty string converts the collected limits and writes them
 * into the grid. A test therefore builds the grid, scripts the answers by request line, selects
 * rows and then starts the command. The last tests cover the comparison of measured values, and
 * the same functions called through their COM member numbers.
 */
#include "GridTestEnv.h"

#include <functional>

#include "maskctl/mask/dialogs/FakeMaskDialogs.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/vb/VbError.h"

using namespace zarp::mask;
using namespace zarp::mask::testing;
using zarp::platform::Prompter;

namespace {

/// A characteristics grid whose host answers the column questions by symbol
/// and records every request line it is sent.
class GridNormTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        // The menu object is both sender and context of the connection, so the handler goes away
        // with it.
        QObject::connect(menue.get(), &zarp::com::ComObject::eventRaised, menue.get(), [this](int, const QString& name, zarp::com::Args& args) {
            if (name == QLatin1String("GridSpalteSym")) {
                const QString sym = args[2].toString();
                for (int c = 1; c < grid(1).cols(); ++c)
                    if (auto def = ed().columnDef(1, c); def && def->sym == sym && !hidden.contains(sym))
                        ed().fields().m_iGridSpalteNr = int16_t(c);
            } else if (name == QLatin1String("VarCommand")) {
                // Copied at once: the field is empty again after the command, and a posted answer
                // runs only after this handler has returned.
                const QString request = ed().fields().m_sNormTrans;
                requests << request;
                auto answer = [this, request] {
                    log << "answer " + request;
                    // A request without a scripted answer yields an empty list, so the host stays
                    // silent. This holds for the closing request as well: unless answers has an
                    // entry for the empty string, nothing is written to the grid.
                    for (const QString& line : answers.value(request))
                        ed().Toleranzen_Sichern(line);
                    // Runs after the answer lines are in but while the editor is still busy with
                    // its command, so a test can interfere at that point.
                    if (whileAnswering)
                        whileAnswering();
                };
                // A host that answers later posts its answer to itself.
                if (answerLater)
                    QMetaObject::invokeMethod(menue.get(), answer, Qt::QueuedConnection);
                else
                    answer();
            }
        });
        menue->input().setDialogs(&dialogs);
    }
    /// Columns: 1 pos, 2 sollwert, 3 ot, 4 ut, 5 mass.
    int16_t makeNormGrid(const QStringList& rows)
    {
        const int16_t n = makeGrid({QStringLiteral("pos,Pos,9,900,0,I,0,0,1,0,"), QStringLiteral("sollwert,Nominal,9,900,0,I,0,0,1,0,"),
                                    QStringLiteral("ot,OT,9,900,0,I,0,0,1,0,"), QStringLiteral("ut,UT,9,900,0,I,0,0,1,0,"),
                                    QStringLiteral("mass,Unit,9,900,0,I,0,0,1,0,")});
        fill(n, rows);
        return n;
    }
    // The anchor row becomes the current row and the other end goes into rowSel, so from 3 to 1 is
    // a selection drawn upwards. The grid number is fixed at 1; a test that needs another grid
    // calls ClearMask first.
    void selectRows(int from, int to, int col)
    {
        enter(1, from, col);
        grid(1).setRowSel(to);
        ed().setCurrentGrid(1);
    }
    QString cell(int row, int col) { return grid(1).textMatrix(row, col); }

    FakeMaskDialogs dialogs;
    QStringList requests;
    QSet<QString> hidden;
    // Keyed by the complete request line, row number included. A change in the line format
    // therefore shows up as a missing answer as well.
    QHash<QString, QStringList> answers;
    bool answerLater = false;
    QStringList log;
    std::function<void()> whileAnswering;
};

}  // namespace

// The nominal value comes second and the row number sits before the fifth code: code 1, nominal,
// code 2, code 3, code 4, row, code 5. Unused codes keep their empty place, so 1240 for row 5 with
// nominal 12 gives 1240^12^^^^5^^.
TEST_F(GridNormTest, RequestLinesCarryCodesNominalValueAndRow)
{
    const struct {
        const char* name;
        QStringList codes;
        int row;
        QString nominal;
        QString expected;
    } cases[] = {
        {"DIN 16901 general tolerances group 130 A", {"1250", "1251", "1321", "1325", ""}, 3, "25", "1250^25^1251^1321^1325^3^^"},
        {"DIN 6930 plain fine thickness 1 to 3", {"1301", "1243", "1302", "1244", "1305"}, 2, "40", "1301^40^1243^1302^1244^2^1305^"},
        {"DIN 174 sends code 1 only", {"1240", "", "", "", ""}, 5, "12", "1240^12^^^^5^^"},
        {"a decimal comma travels as the cell holds it", {"1240", "", "", "", ""}, 1, "12,5", "1240^12,5^^^^1^^"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the grid of each case number 1 again, which selectRows and cell count on.
        menue->ClearMask();
        QStringList rows;
        for (int r = 1; r <= 5; ++r)
            rows << QStringLiteral("%1^%2^^^").arg(r).arg(r == c.row ? c.nominal : QString());
        makeNormGrid(rows);
        requests.clear();
        selectRows(c.row, c.row, 2);
        ed().NormToleranzSetzen(c.codes[0], c.codes[1], c.codes[2], c.codes[3], c.codes[4]);
        // The empty string at the end is the closing request that follows the last row.
        EXPECT_EQ(requests, (QStringList{c.expected, QString()}));
        EXPECT_TRUE(ed().fields().m_sNormTrans.isEmpty());
    }
}

TEST_F(GridNormTest, WalkSkipsEmptyNominalsTheEntryRowAndCoversUpwardSelections)
{
    makeNormGrid({"1^10^^^", "2^^^^", "3^30^^^"});
    // Rows 3 up to 1, the entry row (4) included by a downward selection below.
    selectRows(3, 1, 2);
    ed().NormToleranzSetzen("1240", "", "", "", "");
    // Requests run from the top down although the selection was drawn upwards. Row 2 is left out
    // because its nominal cell is empty.
    EXPECT_EQ(requests, (QStringList{"1240^10^^^^1^^", "1240^30^^^^3^^", ""}));

    requests.clear();
    selectRows(3, 4, 2);
    ed().NormToleranzSetzen("1240", "", "", "", "");
    EXPECT_EQ(requests, (QStringList{"1240^30^^^^3^^", ""}));

    requests.clear();
    selectRows(2, 2, 2);
    ed().NormToleranzSetzen("1240", "", "", "", "");
    EXPECT_TRUE(requests.isEmpty()) << "no request and no closing request";
}

TEST_F(GridNormTest, ExistingLimitsAskOnceAndNoStopsEverything)
{
    // One limit is enough to count as tolerated: row 2 has only an upper one.
    makeNormGrid({"1^10^0.1^-0.1^", "2^20^0.2^^"});
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Prompter::No, QStringLiteral("Tolerated characteristics found."));
    selectRows(1, 2, 2);
    ed().NormToleranzSetzen("1240", "", "", "", "");
    EXPECT_TRUE(requests.isEmpty());
    // One answer is scripted for two tolerated rows, so a second question in the same run would
    // find none.
    prompter.answerMessage(Prompter::Yes, QStringLiteral("Recalculate the tolerance limits?"));
    ed().NormToleranzSetzen("1240", "", "", "", "");
    // Two rows and the closing request.
    EXPECT_EQ(requests.size(), 3);
    EXPECT_TRUE(prompter.allAnswered());
}

TEST_F(GridNormTest, MissingColumnsAreReportedAndNothingIsRequested)
{
    makeNormGrid({"1^10^^^"});
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Prompter::Ok, QStringLiteral("UT Grid column not found."));
    // The grid does have this column. Only the host's silence about the symbol makes it missing.
    hidden << QStringLiteral("ut");
    selectRows(1, 1, 2);
    ed().NormToleranzSetzen("1240", "", "", "", "");
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(prompter.allAnswered());
}

TEST_F(GridNormTest, TheHostsAnswersAreWrittenAndConverted)
{
    makeNormGrid({"1^10^^^", "2^20^^^cm", QString::fromUtf8("3^30^^^µm"), "4^40^^^m", "5^50^^^"});
    // An answer reads upper limit, lower limit, row, unit. Without a unit the numbers are written
    // as they come and the unit cell stays empty.
    answers["1240^10^^^^1^^"] = {"0.5^-0.5^1^"};
    // The cell's own unit wins and the millimetre values are converted to it: 0.5 mm is 0.05 cm in
    // row 2, 0.02 mm is 20 µm in row 3 and 0.5 mm is 0.0005 m in row 4.
    answers["1240^20^^^^2^^"] = {"0.5^-0.5^2^mm"};
    answers["1240^30^^^^3^^"] = {"0.02^-0.01^3^mm"};
    answers["1240^40^^^^4^^"] = {"0.5^-0.5^4^mm"};
    // Two answers for one row: the later one stands, so the row ends with 2 and -2. The degree
    // sign is not converted but fills the empty unit cell.
    answers["1240^50^^^^5^^"] = {QString::fromUtf8("1^-1^5^°"), QString::fromUtf8("2^-2^5^°^")};
    // The reply to the closing request. It is this empty line that sets off the writing.
    answers[""] = {""};
    selectRows(1, 5, 2);
    menue->input().fields().m_bChange = false;
    ed().NormToleranzSetzen("1240", "", "", "", "");
    const struct {
        int row;
        QString ot, ut, unit;
    } expected[] = {{1, "0.5", "-0.5", ""}, {2, "0.05", "-0.05", "cm"}, {3, "20", "-10", QString::fromUtf8("µm")},
                    {4, "0.0005", "-0.0005", "m"}, {5, "2", "-2", QString::fromUtf8("°")}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.row);
        EXPECT_EQ(cell(e.row, 3), e.ot);
        EXPECT_EQ(cell(e.row, 4), e.ut);
        EXPECT_EQ(cell(e.row, 5), e.unit);
    }
    EXPECT_TRUE(menue->input().fields().m_bChange);
    EXPECT_EQ(grid(1).row(), 6) << "one below the last written row";
}

TEST_F(GridNormTest, AnswersPostedByTheHostArriveBeforeTheNextRequest)
{
    makeNormGrid({"1^10^^^", "2^20^^^", "3^30^^^"});
    // Answers now arrive through the event queue, so the command has to let events run before it
    // sends the next request.
    answerLater = true;
    answers["1240^10^^^^1^^"] = {"0.1^-0.1^1^"};
    answers["1240^20^^^^2^^"] = {"0.2^-0.2^2^"};
    answers[""] = {""};
    // A command started from inside an answer waits for none: it is dropped.
    whileAnswering = [this] { ed().NormToleranzSetzen("1241", "", "", "", ""); };
    selectRows(1, 2, 2);
    ed().NormToleranzSetzen("1240", "", "", "", "");
    // No line with 1241 appears, although each answer tried to start that command.
    EXPECT_EQ(requests, (QStringList{"1240^10^^^^1^^", "1240^20^^^^2^^", ""}));
    // The closing answer is logged by the time the command returns, so the command waits for that
    // one too.
    EXPECT_EQ(log, (QStringList{"answer 1240^10^^^^1^^", "answer 1240^20^^^^2^^", "answer "}));
    // Row 3 was not selected and stays empty.
    EXPECT_EQ((QStringList{cell(1, 3), cell(2, 3), cell(3, 3)}), (QStringList{"0.1", "0.2", ""}));

    // An answer that clears the mask ends the walk; nothing is left dangling.
    answers.clear();
    requests.clear();
    menue->ClearMask();
    makeNormGrid({"1^10^^^", "2^20^^^", "3^30^^^"});
    whileAnswering = [this] { menue->ClearMask(); };
    selectRows(1, 3, 2);
    ed().NormToleranzSetzen("1240", "", "", "", "");
    // The mask is cleared during the first answer. Rows 2 and 3 are no longer asked for, but the
    // closing request still goes out.
    EXPECT_EQ(requests, (QStringList{"1240^10^^^^1^^", ""}));
    // The flag must come down after a broken-off walk as well as after a complete one.
    EXPECT_FALSE(ed().state().m_bNormRequestRunning);
}

TEST_F(GridNormTest, MillimetresGetTheirUnitAndAnEmptyCallStillMovesDown)
{
    makeNormGrid({"1^10^^^", "2^20^^^"});
    enter(1, 1, 2);
    ed().setCurrentGrid(1);
    ed().Toleranzen_Sichern("0.5^-0.5^1^mm");
    ed().Toleranzen_Sichern("");
    // The unit cell was empty, so there is nothing to convert to and mm is entered with the values
    // unchanged.
    EXPECT_EQ(cell(1, 5), "mm");
    EXPECT_EQ(grid(1).row(), 2);
    // Nothing is collected any more, yet the cursor goes down once more, from row 2 to the entry
    // row 3.
    ed().Toleranzen_Sichern("");
    EXPECT_EQ(grid(1).row(), 3);
}

TEST_F(GridNormTest, AFailedAnswerLeavesNothingForTheNextOne)
{
    makeNormGrid({"1^10^^^", "2^20^^^cm"});
    const struct {
        const char* name;
        QString line;
    } cases[] = {
        {"without a row", "0.5^-0.5"},
        {"for a row the grid lacks", "0.5^-0.5^99^"},
        {"a millimetre value that is no number", "x^-0.5^2^mm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid(1).setTextMatrix(1, 3, QString());
        enter(1, 1, 2);
        ed().setCurrentGrid(1);
        // A bad line is taken without complaint. The error comes with the empty call, when the
        // collected lines are worked through.
        ed().Toleranzen_Sichern(c.line);
        EXPECT_THROW(ed().Toleranzen_Sichern(""), zarp::vb::VbError);

        enter(1, 1, 2);
        // If the bad line were still in the collection, the next empty call would throw again. The
        // good line has to be the only one left.
        ed().Toleranzen_Sichern("0.5^-0.5^1^");
        EXPECT_NO_THROW(ed().Toleranzen_Sichern(""));
        EXPECT_EQ(cell(1, 3), "0.5");
        EXPECT_EQ(cell(1, 4), "-0.5");
    }
}

TEST_F(GridNormTest, CancelledAngleDialogDropsCollectedAnswers)
{
    makeNormGrid({"1^10^^^", "2^20^^^", "3^30^^^"});
    // The first dialog returns 12.5, the second is cancelled with -1. Row 1 is therefore
    // requested, row 2 ends the walk and row 3 never gets a dialog.
    dialogs.winkelmassAnswers = {{1, "12.5"}, {-1, {}}};
    // The angle typed into the dialog takes the nominal value's place in the request; the cell
    // itself holds 10.
    answers["1300^12.5^1249^1245^^1^^"] = {"1^-1^1^"};
    selectRows(1, 3, 2);
    ed().mnuNormDinWinkelMasseKlasse2_Click(2);
    EXPECT_EQ(requests, QStringList{"1300^12.5^1249^1245^^1^^"}) << "no closing request after Cancel";
    EXPECT_EQ(dialogs.winkelmassSeen, (std::vector<QString>{"1", "2"}));
    EXPECT_FALSE(ed().state().m_bWinkelNorm);
    // The next command's closing call finds nothing left of the cancelled one.
    enter(1, 3, 2);
    // If the answer for row 1 had survived the cancelling, this empty call would write it into the
    // grid.
    ed().Toleranzen_Sichern("");
    EXPECT_TRUE(cell(1, 3).isEmpty());
}

TEST_F(GridNormTest, AutomaticComparisonMarksRowsAndSetsTheHeaderFields)
{
    menue->ClearMask();
    menue->AddMaskPos(QStringLiteral("Ok,Mass_ok,-1,500,1000,300,20,73,2"));
    menue->AddMaskPos(QStringLiteral("Nok,Mass_nok,-1,900,1000,300,20,73,2"));
    menue->CreateFields();
    makeGrid({QStringLiteral("ist1,Ist1,20,900,0,I,0,0,1,0,"), QStringLiteral("ist2,Ist2,20,900,0,I,0,0,1,0,"),
              QStringLiteral("ot,OT,9,900,0,I,0,0,1,0,"), QStringLiteral("ut,UT,9,900,0,I,0,0,1,0,"),
              QStringLiteral("maxdiff,Max,9,900,0,I,0,0,1,0,"), QStringLiteral("ok,OK,1,300,0,I,0,0,1,0,"),
              QStringLiteral("nok,NOK,1,300,0,I,0,0,1,0,")});
    // The cells hold measured values separated by semicolons, compared place by place. Row 1 pairs
    // 10.00 with 10.01 and 10.02 with 10.03, so its largest difference is 0.01. Row 4 has no
    // number in the first place and gets neither a difference nor a mark.
    fill(1, {"10.00;10.02^10.01;10.03^0.1^-0.1^^^", "10.00;10.02^10.05^0.1^-0.1^^^", "1^1.5^^^^x^", ";^1^0.1^^^^", "1^1^0.2^^^^",
             "1^1^^-0.1^^^", "1^1^0.1^0.1^^^"});
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Prompter::Ok, QStringLiteral("No threshold value"));
    selectRows(1, 7, 1);
    // Without a threshold the command only shows the message and writes nothing.
    ed().MesswertVergleich();
    EXPECT_TRUE(cell(1, 5).isEmpty());

    // The threshold is a percentage of the tolerance width W. With limits 0.1 and -0.1 W is 0.2
    // and 10 percent allow 0.02, so row 1 with 0.01 passes and row 2 with 0.05 fails.
    ed().MessWert_AutoVergleich("10");
    EXPECT_TRUE(ed().state().m_bAutoVergleich);
    ed().MesswertVergleich();
    const struct {
        int row;
        QString maxdiff, ok, nok;
    } expected[] = {
        {1, "0.01", "x", ""},  {2, "0.05", "", "x"}, {3, "0.5", "", ""},  // no limits: old mark cleared
        {4, "", "", ""},       {5, "0", "x", ""},    {6, "0", "x", ""},  // one limit: W = 0.2 / 0.1
        {7, "0", "", "x"},  // W = 0: not below the admissible deviation
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.row);
        EXPECT_EQ(cell(e.row, 5), e.maxdiff);
        EXPECT_EQ(cell(e.row, 6), e.ok);
        EXPECT_EQ(cell(e.row, 7), e.nok);
    }
    EXPECT_TRUE(prompter.allAnswered());
    // A single nok mark is enough to turn both header fields.
    EXPECT_EQ(menue->input().GetFeld("Mass_nok"), "ja");
    EXPECT_EQ(menue->input().GetFeld("Mass_ok"), "nein");
    // Without any nok mark in the whole grid the fields turn round.
    for (int r = 1; r < grid(1).rows(); ++r)
        grid(1).setTextMatrix(r, 7, QString());
    selectRows(1, 1, 1);
    ed().MesswertVergleich();
    EXPECT_EQ(menue->input().GetFeld("Mass_nok"), "nein");
    EXPECT_EQ(menue->input().GetFeld("Mass_ok"), "ja");
}

TEST_F(GridNormTest, MenueMembersOfTheseRowsAnswer)
{
    makeNormGrid({"1^10^^^"});
    enter(1, 1, 2);
    ed().setCurrentGrid(1);
    zarp::com::Args args{zarp::vb::Variant(QStringLiteral("0.1^-0.1^1^"))};
    // The member takes lines the way Toleranzen_Sichern does: this call only collects, and the one
    // with the empty string writes 0.1 into the upper limit.
    EXPECT_EQ(menue->tryInvoke(0x60030240, zarp::com::MemberKind::Method, args), 0);
    EXPECT_EQ(menue->tryInvoke(0x60030240, zarp::com::MemberKind::Method, args = {zarp::vb::Variant(QString())}), 0);
    EXPECT_EQ(cell(1, 3), "0.1");
    zarp::com::Args threshold{zarp::vb::Variant(QStringLiteral("25"))};
    EXPECT_EQ(menue->tryInvoke(0x60030267, zarp::com::MemberKind::Method, threshold), 0);
    EXPECT_EQ(ed().state().m_sSchwellWert, "25");
}
