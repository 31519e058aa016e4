// "read_all" on the recording fake viewer: how each shape of nominal text
// becomes a data line, pairing and diameter records, running it twice,
// balloon positions, and the end of a run, also one that fails.
#include "StampingFixture.h"

#include "platform/testsupport/TestPrompter.h"
#include "platform/ui/Prompter.h"

#include <gtest/gtest.h>

namespace zarp::cadimport::readalltest {

using platform::Prompter;
using test::record;

// The helpers that listen to signals count from the moment they are called, so a test calls them
// after startStamping and just before readAll. They are bound to the window of that moment; a test
// that replaces the window has to ask for new ones.
class ReadAll : public test::StampingWindow {
protected:
    void readAll() { window->Toolbar1_ButtonClick(QStringLiteral("read_all"), 0); }
    /// The busy states the window reports from now on.
    std::shared_ptr<QList<bool>> busyStates()
    {
        // The list is shared between the caller and the connected lambda, because the lambda
        // outlives this function and goes on appending while the test reads.
        auto states = std::make_shared<QList<bool>>();
        QObject::connect(window.get(), &frmCAD::busyChanged, [states](bool busy) { states->append(busy); });
        return states;
    }
    /// How often the window asks for the tree's focus from now on.
    std::shared_ptr<int> focusRequests()
    {
        auto count = std::make_shared<int>(0);
        QObject::connect(window.get(), &frmCAD::treeFocusRequested, [count] { ++*count; });
        return count;
    }
};

// Takes the record by value and hands it back changed, so calls can be nested inside the case
// table below.
clsCADData withFont(clsCADData d, const char* font)
{
    d.Fontcode = QString::fromLatin1(font);
    return d;
}

// In the expected lines ot lands in the fourth field and ut in the fifth. With an empty unit a
// record that has tolerances shows mm in the sixth.
clsCADData withTolerances(clsCADData d, const QString& ot, const QString& ut, const QString& unit = {})
{
    d.ot = ot;
    d.ut = ut;
    d.Einheit = unit;
    return d;
}

// Each expected line has ten fields parted by nine carets: number, name, nominal value, the two
// tolerances, unit and four that stay empty here. A text that reads as a number goes into the
// third field, other text into the second. In the first case the record after 25 holds plus/minus
// 0,05; it replaces the 0.1 tolerances of 25 and gets no line of its own.
TEST_F(ReadAll, EachShapeOfNominalTextGivesItsDataLine)
{
    const QString tol = QStringLiteral("0,1"), neg = QStringLiteral("-0,1");
    // The name serves the failure trace. The count is compared with the window's label, and equals
    // the number of lines, since records merged into a neighbour are not counted.
    struct Case {
        const char* name;
        std::vector<clsCADData> records;
        QStringList lines;
        int count;
    } cases[] = {
        {"number with paired plus/minus text",
         {withTolerances(record(QStringLiteral("25")), tol, neg), record(QStringLiteral("%%p0,05"))},
         {QStringLiteral("1^^25^0.05^-0.05^mm^^^^")},
         1},
        {"diameter record before a number", {record(QStringLiteral("%%c")), record(QStringLiteral("12,5"))}, {QStringLiteral("1^ø 12,5^^^^^^^^")}, 1},
        {"decimal comma", {withTolerances(record(QStringLiteral("25,4")), tol, neg)}, {QStringLiteral("1^^25.4^0.1^-0.1^mm^^^^")}, 1},
        {"own unit", {withTolerances(record(QStringLiteral("3")), tol, neg, QStringLiteral("inch"))}, {QStringLiteral("1^^3^0.1^-0.1^inch^^^^")}, 1},
        {"radius", {record(QStringLiteral("R 5"))}, {QStringLiteral("1^R^5^^^^^^^")}, 1},
        {"radius with tolerances", {withTolerances(record(QStringLiteral("R 5")), tol, neg)}, {QStringLiteral("1^R^5^0.1^-0.1^mm^^^^")}, 1},
        {"thread without blank", {record(QStringLiteral("M8"))}, {QStringLiteral("1^M8^^^^^^^^")}, 1},
        {"text with tolerances keeps its comma", {withTolerances(record(QStringLiteral("H7 x 2,5")), tol, {})},
         {QStringLiteral("1^H7 x 2,5^^0.1^^mm^^^^")}, 1},
        {"diameter font", {withFont(record(QStringLiteral("n12")), "1001")}, {QStringLiteral("1^ø^12^^^mm^^^^")}, 1},
        {"diameter font, no number", {withFont(record(QStringLiteral("n AB~")), "1")}, {QStringLiteral("1^n AB°^^^^^^^^")}, 1},
        {"degree in font 1003", {withFont(record(QStringLiteral("45~")), "1003")}, {QStringLiteral("1^^45^^^°^^^^")}, 1},
        {"tilde in another font", {withFont(record(QStringLiteral("45~")), "1002")}, {QStringLiteral("1^45~^^^^^^^^")}, 1},
        {"degree sign", {record(QStringLiteral("30%%d"))}, {QStringLiteral("1^^30^^^°^^^^")}, 1},
        {"degree text", {withTolerances(record(QStringLiteral("ca. 30%%d")), tol, neg)}, {QStringLiteral("1^ca. 30°^^0.1^-0.1^mm^^^^")}, 1},
        {"number in parentheses", {record(QStringLiteral("(30)"))}, {QStringLiteral("1^^30^^^mm^^^^")}, 1},
        {"opening parenthesis only", {record(QStringLiteral("(30"))}, {QStringLiteral("1^(30^^^^^^^^")}, 1},
        {"separators removed", {record(QStringLiteral("A#B^C"))}, {QStringLiteral("1^ABC^^^^^^^^")}, 1},
        {"empty text", {record(QString())}, {QStringLiteral("1^^^^^^^^^")}, 1},
        {"last record takes no tolerance", {record(QStringLiteral("%%p0,1"))}, {QStringLiteral("1^%%p0,1^^^^^^^^")}, 1},
        {"numbered in reader order", {record(QStringLiteral("5")), record(QStringLiteral("%%c")), record(QStringLiteral("6"))},
         {QStringLiteral("1^^5^^^mm^^^^"), QStringLiteral("2^ø 6^^^^^^^^")}, 2},
    };
    // With German as the default locale the comma is the decimal sign, yet a plain number such as
    // 25,4 must still reach the data line as 25.4. Texts that stay text keep their comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window and reader for each case, because nodes and numbers of an earlier run would
        // carry on and the expected lines all start at 1.
        window = std::make_shared<frmCAD>(zarp::platform::Prompter::installed());
        reader = std::make_shared<test::RecordReader>();
        for (const clsCADData& d : c.records)
            reader->add(d);
        startStamping();
        readAll();
        EXPECT_EQ(dataLines(), c.lines);
        EXPECT_EQ(window->lblAnzahl, c.count);
        // The flag marks a run in progress and has to be down again once readAll returns.
        EXPECT_FALSE(window->m_bAlleLesen);
    }
}

TEST_F(ReadAll, NodeTagNamesEntityReaderIndexAndBalloon)
{
    // The diameter record comes first and the number second, and both become one node. The tag
    // therefore names the second record: entity 77 and reader index 1, counted from 0. The last
    // part is the balloon's first object number.
    clsCADData d = record(QStringLiteral("20"));
    d.EntityNumber = QStringLiteral("77");
    reader->add(record(QStringLiteral("%%c")));
    reader->add(d);
    startStamping();
    readAll();
    // Asserted rather than expected, since the lines below index into the list.
    ASSERT_EQ(characteristics().size(), 1);
    EXPECT_EQ(characteristics()[0]->Tag(), u"1^ø 20^^^^^^^^#77#1#1");
    EXPECT_EQ(characteristics()[0]->Text(), u"1");
    // The description is its one value node.
    EXPECT_EQ(characteristics()[0]->Children(), 1);
}

// The second run has to recognize the nodes the first one made. The count stays at 2 and the
// selection goes back to the root node, which is item 1 of the tree.
TEST_F(ReadAll, RunningTwiceAddsNothing)
{
    reader->add(record(QStringLiteral("20")));
    reader->add(record(QStringLiteral("R 5")));
    startStamping();
    readAll();
    ASSERT_EQ(characteristics().size(), 2);
    EXPECT_EQ(balloonNumbers(), (QStringList{"1", "2"}));
    // Forgets the first run's drawing calls, so the balloon numbers read below can come from the
    // second run alone.
    viewer->state.calls.clear();
    readAll();
    EXPECT_EQ(characteristics().size(), 2);
    EXPECT_TRUE(balloonNumbers().isEmpty());
    EXPECT_EQ(window->lblAnzahl, 2);
    EXPECT_EQ(window->tree().SelectedItem(), window->tree().Item(1));
}

// On a drawing that has balloons already, the new ones number on after them,
// and each data line carries the number its node and balloon show, so a
// redraw without renumbering shows the same numbers again.
TEST_F(ReadAll, NewBalloonsNumberOnAndTheirLinesCarryTheNumbersShown)
{
    reader->add(record(QStringLiteral("20"), QStringLiteral("100"), QStringLiteral("50")));
    reader->add(record(QStringLiteral("R 5"), QStringLiteral("140"), QStringLiteral("60")));
    startStamping();
    // These two balloons exist before the run and take numbers 1 and 2, although the reader
    // already held two records when the window started.
    stamp(QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("40"));
    stamp(QStringLiteral("2"), QStringLiteral("60"), QStringLiteral("40"));
    viewer->state.calls.clear();
    readAll();
    QStringList texts;
    for (foundation::TreeNode* n : characteristics())
        texts << n->Text();
    EXPECT_EQ(texts, (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(balloonNumbers(), (QStringList{"3", "4"}));
    // The first two lines belong to the stamped balloons, so the comparison starts with the third.
    EXPECT_EQ(dataLines().mid(2), (QStringList{QStringLiteral("3^^20^^^mm^^^^"), QStringLiteral("4^R^5^^^^^^^")}));

    viewer->state.calls.clear();
    testing::TestPrompter prompter;
    // Answering No keeps the numbers while the command still redraws. Had the new lines kept 1 and
    // 2 from their place in the run, the redraw would show 1, 2, 1, 2.
    prompter.answerMessage(Prompter::No, QStringLiteral("Sollen Merkmale neu nummeriert werden?"));
    window->Toolbar1_ButtonClick(QStringLiteral("newnum"), 0);
    EXPECT_EQ(balloonNumbers(), (QStringList{"1", "2", "3", "4"}));
}

// A balloon sits 10 above its text, and 10 left of an upright one or 5 left of any other. The
// window's own offsets are added to that.
TEST_F(ReadAll, BalloonsSitLeftAndAboveTheirTexts)
{
    clsCADData upright = record(QStringLiteral("20"), QStringLiteral("100"), QStringLiteral("50"));
    // This value counts as upright, while 1.5708 below does not, so the comparison is tight.
    upright.Rotation = 1.570796;
    clsCADData almost = record(QStringLiteral("20"), QStringLiteral("100,7"), QStringLiteral("50"));
    almost.Rotation = 1.5708;
    reader->add(upright);
    reader->add(almost);
    startStamping();
    window->m_dBotLeftXKoordinate = 3;
    window->m_dBotLeftYKoordinate = -2;
    readAll();
    const QStringList circles = calls(QStringLiteral("MarkCtrl.PlaceCircle"));
    ASSERT_EQ(circles.size(), 2);
    // The height is 50 + 10 - 2 = 58, measured from the top edge at 297 and turned from
    // millimetres into inches.
    const QString y = QString::number((297 - 58) / 25.4, 'g', 15);
    // Upright text: 100 - 10 + 3 = 93. The # is the mark of a Double in the recorded call.
    EXPECT_TRUE(circles[0].contains(QStringLiteral("%1#, %2#").arg(QString::number(93 / 25.4, 'g', 15), y))) << circles[0].toStdString();
    // A coordinate is read up to its comma; any other rotation is 5 left.
    EXPECT_TRUE(circles[1].contains(QStringLiteral("%1#, %2#").arg(QString::number(98 / 25.4, 'g', 15), y))) << circles[1].toStdString();
}

TEST_F(ReadAll, ReaderWithoutRecordsSaysSo)
{
    startStamping();
    testing::TestPrompter prompter;
    // With nothing to read the run shows this message, leaves the count at 0 and selects the root.
    prompter.answerMessage(Prompter::Ok, QStringLiteral("No characteristic data found."));
    readAll();
    EXPECT_EQ(window->lblAnzahl, 0);
    EXPECT_EQ(window->tree().SelectedItem(), window->tree().Item(1));
}

TEST_F(ReadAll, HourglassShowsForTheRunAndEndsAfterAFailure)
{
    reader->add(record(QStringLiteral("20")));
    reader->add(record(QStringLiteral("30")));
    startStamping();
    auto busy = busyStates();
    auto focused = focusRequests();
    readAll();
    // One pair for the whole run, not one for each record.
    EXPECT_EQ(*busy, (QList<bool>{true, false}));
    // The run ends on the first node, the tree having the focus.
    EXPECT_EQ(window->tree().SelectedItem(), window->tree().Item(1));
    // The number of requests is left open; what counts is that the tree was asked to take the
    // focus.
    EXPECT_GT(*focused, 0);

    // Reading the second record fails: the run ends, clears its flag and
    // the hourglass, and says why.
    window = std::make_shared<frmCAD>(zarp::platform::Prompter::installed());
    reader = std::make_shared<test::RecordReader>();
    reader->add(record(QStringLiteral("20")));
    reader->add(record(QStringLiteral("30")));
    // Counted from 0, so this is the second record.
    reader->failAt = 1;
    startStamping();
    // The earlier observers belong to the window that was just replaced.
    auto busyAgain = busyStates();
    auto focusedAgain = focusRequests();
    testing::TestPrompter prompter;
    prompter.answerMessage(Prompter::Ok, QStringLiteral("Subscript out of range"));
    readAll();
    EXPECT_FALSE(window->m_bAlleLesen);
    EXPECT_EQ(*busyAgain, (QList<bool>{true, false}));
    // Both nodes are there, so the failure strikes when the second node is already in the tree,
    // and nothing is rolled back.
    EXPECT_EQ(characteristics().size(), 2);
    // It stops on the node it made last.
    EXPECT_EQ(window->tree().SelectedItem(), characteristics().back());
    EXPECT_GT(*focusedAgain, 0);
}

}  // namespace zarp::cadimport::readalltest
