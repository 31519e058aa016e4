// Re-ordering an imported line into the host's columns and merging imported
// actual values into held lines, as every import uses them.
#include "ReportFileFixture.h"

#include "reportlib/foundation/FieldRights.h"
#include "reportlib/model/ReportFileEngine.h"

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;

namespace {

// MapSymOrder pairs values and symbols by place, looks each symbol up in the host list and writes
// the value to that column. In the worked example D10, 1 and 9.98 belong to merkbez, pos and ist1,
// which are host columns 1, 0 and 3, so the line starts with 1^D10 and sollwert between them and
// 9.98 stays empty. The result ends at the highest column set, with a "^" after each column.
TEST(MapSymOrder, PutsEachValueIntoItsHostColumn)
{
    const struct {
        const char* name;
        const char* host;
        const char* values;
        const char* symbols;
        const char* expected;
    } cases[] = {
        // The trailing empty symbol reaches the host list's own empty item.
        {"worked example", "pos^merkbez^sollwert^ist1^", "D10^1^9.98^", "merkbez^pos^ist1^", "1^D10^^9.98^^"},
        {"no host list returns the input", "", "D10^1^9.98^", "merkbez^pos^ist1^", "D10^1^9.98^"},
        {"a single host name is no list", "pos", "D10^1^", "merkbez^pos^", "D10^1^"},
        {"a symbol the host lacks is dropped", "pos^ist1^", "1^x^2^", "pos^bem1^ist1^", "1^2^^"},
        {"the value further right wins", "pos^ist1^", "1^2^3", "pos^ist1^ist1", "1^3^"},
        {"a twice-listed host column fills its first place", "ist1^pos^pos^ok^", "1^a^2;3", "pos^x^ist1", "2;3^1^"},
        {"columns after the highest set one are left out", "pos^merkbez^sollwert^ist1^", "7", "pos", "7^"},
        {"values beyond the symbols meet the empty name", "pos^x^", "1^2^3", "pos", "1^^3^"},
        {"nothing set gives an empty line", "pos^ist1^", "a^b", "x^y", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The host list lives in library-wide state and not in an argument, so each case starts
        // from a reset before it sets its own list.
        foundation::resetLibraryState();
        foundation::lib<foundation::FieldRights>().MerkSym.setQuellstring(QString::fromUtf8(c.host));
        EXPECT_EQ(ReportFileEngine::MapSymOrder(QString::fromUtf8(c.values), QString::fromUtf8(c.symbols)),
                  QString::fromUtf8(c.expected));
    }
    // A plain TEST has no fixture to tidy up after it. Without this reset the host list of the
    // last case would still be set for whatever runs next in the same process.
    foundation::resetLibraryState();
}

/// Part report 2 of a VDA25 report: pos^merkbez^mass^art^sollwert^ot^ut^ist1^...
class MergeIstWerte : public ReportFileFixture {
protected:
    // The keys and the ist1 column used below are those of part report 2 of this report type, so
    // the type has to be set before a test merges anything.
    void SetUp() override
    {
        ReportFileFixture::SetUp();
        typ.setBerichtstyp(QStringLiteral("VDA25"));
    }
    // Columns not given stay empty and sollwert is fixed at 10. With pos 1, bez A and ist 5 the
    // line is 1^A^^^10^^^5^^, where 5 is item 7 counted from 0. The arg() with three strings
    // replaces its places in one pass, so a "%1" inside a value would not be filled again.
    static QString line(const char* pos, const char* bez, const char* ist)
    {
        return QStringLiteral("%1^%2^^^10^^^%3^^").arg(QString::fromUtf8(pos), QString::fromUtf8(bez), QString::fromUtf8(ist));
    }
    // Item 7 is ist1 in the column order named above. value() gives an empty string when the line
    // is too short, where an index would read out of range.
    QString ist(const QString& l) const { return l.split(u'^').value(7); }
    TeilBericht* teil(int16_t n) const { return typ.bericht()->zrpZarp()->teilBericht(n); }
};

// A merge looks for the first held line whose key columns equal the imported ones; the mode then
// decides what its ist1 cell takes. In these cases modes 1 and 3 replace the cell, 2 and 4 append
// to it and 5 changes nothing. A nest cell starts with a header such as *3/2*, where the number
// after the slash counts the nests; ";" parts the samples and ":" the nests within a sample.
TEST_F(MergeIstWerte, WriteModesAndKeysDecideWhatTheHeldLineTakes)
{
    const struct {
        const char* name;
        QStringList held;
        QString imported;
        // Comma-separated symbols that must all be equal. A symbol the part report lacks is passed
        // over, so pos,nothere,merkbez compares pos and merkbez, while an empty list matches no
        // line at all.
        const char* keys;
        const char* mode;
        // Tells whether a line was found, not whether it changed: mode 5 and an empty imported
        // cell both give true and leave the line as it was.
        bool matched;
        // The whole list is compared, so a case also shows that the other lines keep their values,
        // such as the second pos 1 line still holding 6 in the first case.
        QStringList after;
    } cases[] = {
        {"pos: only the first of two equal lines", {line("1", "A", "5"), line("1", "B", "6")}, line("1", "", "7"), "pos", "1", true,
         {line("1", "A", "7"), line("1", "B", "6")}},
        {"pos,merkbez: both must be equal", {line("1", "A", "5"), line("1", "B", "6")}, line("1", "B", "7"), "pos,merkbez", "1", true,
         {line("1", "A", "5"), line("1", "B", "7")}},
        {"a key the part report lacks is skipped", {line("1", "A", "5")}, line("1", "A", "7"), "pos,nothere,merkbez", "3", true,
         {line("1", "A", "7")}},
        {"no equal line", {line("1", "A", "5")}, line("2", "A", "7"), "pos", "1", false, {line("1", "A", "5")}},
        {"no keys never match", {line("1", "A", "5")}, line("1", "A", "7"), "", "1", false, {line("1", "A", "5")}},
        {"mode 2 appends plain values", {line("1", "A", "5")}, line("1", "", "7"), "pos", "2", true, {line("1", "A", "5;7")}},
        {"mode 4 into an empty cell", {line("1", "A", "")}, line("1", "", "7"), "pos", "4", true, {line("1", "A", "7")}},
        // Nest values make a plain cell a nest cell: each plain sample keeps
        // its value in the first nest, and the imported sample follows.
        {"mode 2, nests into a plain cell", {line("1", "A", "5")}, line("1", "", "*7:8:"), "pos", "2", true, {line("1", "A", "*3/2*5::;7:8:")}},
        {"mode 4, nests into plain samples, an empty one and a final \";\"", {line("1", "A", "10.022;;10.017;")}, line("1", "", "*10.020:10.050:"),
         "pos", "4", true, {line("1", "A", "*3/2*10.022::;::;10.017::;10.020:10.050:")}},
        // Held and imported values stay separate samples, in the sample
        // report's own nest cells too (their last value has no ":" after it).
        {"mode 2, nest cell, nest values", {line("1", "A", "*3/2*148.00:147.86;147.95:147.93;147.98:148.03")}, line("1", "", "*148.01:"),
         "pos", "2", true, {line("1", "A", "*3/2*148.00:147.86;147.95:147.93;147.98:148.03;148.01:")}},
        {"mode 2, nest cell, a nest value short", {line("1", "A", "*3/3*31.95:31.90:31.97;31.94:31.92:31.96")}, line("1", "", "*62.01"),
         "pos", "2", true, {line("1", "A", "*3/3*31.95:31.90:31.97;31.94:31.92:31.96;62.01::")}},
        {"mode 4, nest cell, plain values", {line("1", "A", "*3/2*148.00:147.86;147.98:148.03")}, line("1", "", "148.01;148.02"), "pos",
         "4", true, {line("1", "A", "*3/2*148.00:147.86;147.98:148.03;148.01;148.02")}},
        {"mode 2, ten nests, plain values", {line("1", "A", "*3/10*1:2:3:4:5:6:7:8:9:10")}, line("1", "", "11"), "pos", "2", true,
         {line("1", "A", "*3/10*1:2:3:4:5:6:7:8:9:10;11")}},
        // Nest values into an empty cell: a header tells their nests, so two
        // cavities stay two values of one sample.
        {"mode 2, nest values into an empty cell", {line("1", "A", "")}, line("1", "", "*7:8:"), "pos", "2", true, {line("1", "A", "*3/2*7:8:")}},
        {"mode 4, nest values into an empty cell, last without mark", {line("1", "A", "")}, line("1", "", "*7:8:9;1:2:3"), "pos", "4", true,
         {line("1", "A", "*3/3*7:8:9;1:2:3")}},
        {"mode 2, one nest value into an empty cell", {line("1", "A", "")}, line("1", "", "*7:"), "pos", "2", true, {line("1", "A", "*3/1*7:")}},
        {"mode 2, a nest header without values", {line("1", "A", "*3/2*")}, line("1", "", "148.01"), "pos", "2", true,
         {line("1", "A", "*3/2*148.01")}},
        {"an empty imported cell leaves the line", {line("1", "A", "5")}, line("1", "", ""), "pos", "1", true, {line("1", "A", "5")}},
        {"mode 5 matches and leaves the line", {line("1", "A", "5")}, line("1", "", "7"), "pos", "5", true, {line("1", "A", "5")}},
        {"a held line too short for ist1 is no match", {QStringLiteral("1^A^")}, line("1", "", "7"), "pos", "1", false,
         {QStringLiteral("1^A^")}},
        {"an imported line too short for a key is no match", {line("1", "A", "5")}, QStringLiteral("1^"), "pos,merkbez", "1", false,
         {line("1", "A", "5")}},
    };
    // One merge alone, and the same merge of an import that keys the held lines once.
    for (const bool keyed : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (keyed ? " (keyed)" : ""));
            // A merge changes the list in place, and the same table serves both rounds, so each
            // run needs its own copy.
            QStringList held = c.held;
            const QString keys = QString::fromUtf8(c.keys);
            const QString mode = QString::fromUtf8(c.mode);
            if (keyed) {
                // The keys are bound to the list here, so the list must be filled before the merge
                // object is made; merge() then takes only the imported line and the mode.
                IstWerteMerge merge(engine.import(), held, keys, 2);
                EXPECT_EQ(merge.merge(c.imported, mode), c.matched);
            } else {
                EXPECT_EQ(engine.MergeIstWerte(held, c.imported, keys, 2, mode), c.matched);
            }
            EXPECT_EQ(held, c.after);
        }
    }
}

// An import merges each line and appends it when no held line matches. With pos as key the second
// merge of a 2 line finds the first such line again; with pos,ist1 the value takes part in the
// match, so 6 and 9 lead to different lines.
TEST_F(MergeIstWerte, AKeyedImportFindsTheLinesItAppendedAndFollowsChangedKeys)
{
    for (const char* keys : {"pos", "pos,ist1"}) {
        SCOPED_TRACE(keys);
        QStringList held{line("1", "A", "5")};
        IstWerteMerge merge(engine.import(), held, QString::fromUtf8(keys), 2);
        // No held line has pos 2 yet, so the merge reports false and adds nothing; appending is
        // left to the caller.
        ASSERT_FALSE(merge.merge(line("2", "", "6"), QStringLiteral("2")));
        // The line goes in through the merge object and not straight into the list, so that later
        // merges can find it by its key.
        merge.append(line("2", "", "6"));
        // An equal key later in the list does not take the first line's place.
        merge.append(line("2", "", "9"));
        const bool withIst = QByteArray(keys).contains("ist1");
        // With "ist1" as a key only the line with the same values matches.
        EXPECT_TRUE(merge.merge(line("2", "", "6"), QStringLiteral("2")));
        EXPECT_EQ(held, (QStringList{line("1", "A", "5"), line("2", "", "6;6"), line("2", "", "9")}));
        EXPECT_EQ(merge.merge(line("2", "", "9"), QStringLiteral("1")), true);
        EXPECT_EQ(held.at(withIst ? 2 : 1), line("2", "", "9"));
    }
}

// The count is taken from the header of the first line's ist1 cell even when the merge matches
// nothing, as here with pos 3. An unreadable header gives 0, a plain cell leaves the count alone,
// and a number too large for 16 bits ends at 32767.
TEST_F(MergeIstWerte, TheNestCountComesFromTheFirstHeldLine)
{
    const struct {
        const char* first;
        int16_t count;
    } cases[] = {{"*3/2*1:2:", 2}, {"*3/12*", 12}, {"*x*", 0}, {"5", 9}, {"*3/99999999*", 32767}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // A value no header in the table gives, so that a count left untouched, as for the plain
        // cell 5, can be told from one that was set.
        engine.import().m_iNestAnzahl = 9;
        // The second line has another nest count, 4, which must not win over the first line's.
        QStringList held{line("1", "A", c.first), line("2", "B", "*3/4*")};
        engine.MergeIstWerte(held, line("3", "", "1"), QStringLiteral("pos"), 2, QStringLiteral("2"));
        EXPECT_EQ(engine.import().m_iNestAnzahl, c.count);
    }
}

TEST_F(MergeIstWerte, TenOrMoreNestsTakeImportedValuesIntoTheirNests)
{
    // Twelve nests of one sample; the import brings a second sample for the
    // first two nests only, so the others get their empty places.
    QStringList values;
    for (int i = 1; i <= 12; ++i)
        values << QString::number(i);
    const QString cell = QStringLiteral("*3/12*") + values.join(u':');
    QStringList held{line("1", "A", cell.toUtf8().constData())};
    ASSERT_TRUE(engine.MergeIstWerte(held, line("1", "", "*21:22:"), QStringLiteral("pos"), 2, QStringLiteral("2")));
    // The new sample needs twelve places and so eleven marks: one stands between 21 and 22, ten
    // more make the empty places.
    EXPECT_EQ(ist(held[0]), cell + QStringLiteral(";21:22") + QString(10, u':'));

    // Plain values go after the held ones, as with fewer nests.
    held = QStringList{line("1", "A", "*3/10*")};
    ASSERT_TRUE(engine.MergeIstWerte(held, line("1", "", "4"), QStringLiteral("pos"), 2, QStringLiteral("2")));
    // A header without values has no sample yet, so the 4 follows it directly, with no ";" before
    // it.
    EXPECT_EQ(ist(held[0]), QStringLiteral("*3/10*4"));
}

TEST_F(MergeIstWerte, APartReportWithoutIst1MatchesNothing)
{
    // Columns are found through the part report's own symbol line. Without ist1 there is no cell
    // to merge into, so even the equal pos 1 gives no match and the held line keeps mm.
    teil(2)->setSymbols(QStringLiteral("pos^merkbez^mass^"));
    QStringList held{QStringLiteral("1^A^mm^")};
    EXPECT_FALSE(engine.MergeIstWerte(held, QStringLiteral("1^A^cm^"), QStringLiteral("pos"), 2, QStringLiteral("1")));
    EXPECT_EQ(held, QStringList{QStringLiteral("1^A^mm^")});
}

}  // namespace
