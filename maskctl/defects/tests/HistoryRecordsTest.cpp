/*
 * Checks the store of defect records through its own answers and through the grid it fills:
 * filters, symbol text, the record limit, the highest action number and the marked column. Tests
 * that need the full layout build a Store, which sets the layout first, then adds the records and
 * resolves the grid rows last. Test and store share one FlexGrid, so what fillGrid and markCol
 * write can be read back directly. Records are strings whose fields each end in a caret.
 */
#include "maskctl/defects/HistoryRecords.h"

#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

#include <QStringList>

using zarp::mask::defects::HistoryRecords;
using zarp::platform::FlexGrid;

namespace {

/// A store over a grid of its own, laid out as the action mask: inspection,
/// action number, characteristic, text.
struct Store {
    Store(const QStringList& records)
    {
        h.setLayout(QStringLiteral("prf_lfdnr^prf_fehl_lfdnr^merknummer^text^"));
        h.addGridRow(QStringLiteral("Text"), QStringLiteral("text"));
        for (const QString& r : records)
            h.add(r);
        h.resolveGridRows();
    }
    QStringList heads() const
    {
        QStringList out;
        // Column 0 carries the row captions, so the record heads begin at column 1.
        for (int c = 1; c < grid.cols(); ++c)
            out << grid.textMatrix(0, c);
        return out;
    }
    // Must stay declared before h: members are built in this order, and h is constructed from the
    // grid.
    FlexGrid grid{1, 1};
    HistoryRecords h{grid};
};

}  // namespace

TEST(HistoryRecords, FiltersKeepTheRecordNumbersOfThePassingRecords)
{
    // The third field is the one filtered on: records 1, 3 and 4 carry 10, only record 2 carries
    // 20.
    const QStringList records{"1^1^10^a^", "1^2^20^b^", "1^3^10^c^", "1^4^10^d^"};
    const struct {
        const char* name;
        QString merk, group;
        bool treeKnowsGroup;
        QStringList heads;
    } cases[] = {
        {"no filter", "", "", false, {" 1", " 2", " 3", " 4"}},
        {"characteristic 10", "10", "", false, {" 1", " 3", " 4"}},
        {"group without a tree passes all", "", "G", false, {" 1", " 2", " 3", " 4"}},
        {"group holding 20", "", "G", true, {" 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store s(records);
        s.h.merkFilter = c.merk;
        s.h.gruppenFilter = c.group;
        // Otherwise inMerkGruppe stays unset, and a group filter alone must then hold back no
        // record.
        if (c.treeKnowsGroup)
            s.h.inMerkGruppe = [](const QString& merk) { return merk == QLatin1String("20"); };
        s.h.fillGrid();
        EXPECT_EQ(s.heads(), c.heads);
        // Record 3 (index 2) sits in the column after its place among the heads.
        const int at = int(c.heads.indexOf(QStringLiteral(" 3")));
        // With filter 10 the heads are 1, 3, 4: record 3 has place 1 and column 2. With the group
        // holding 20 it is filtered out and findCol gives -1.
        EXPECT_EQ(s.h.findCol(2), at < 0 ? -1 : at + 1);
    }
}

TEST(HistoryRecords, WithoutTheCharacteristicInTheLayoutEveryRecordPasses)
{
    FlexGrid grid(1, 1);
    HistoryRecords h(grid);
    h.setLayout(QStringLiteral("prf_lfdnr^text^"));
    h.add(QStringLiteral("1^a^"));
    h.add(QStringLiteral("1^b^"));
    h.merkFilter = QStringLiteral("10");
    h.fillGrid();
    // One caption column plus both records: without merknummer in the layout the filter has
    // nothing to compare.
    EXPECT_EQ(grid.cols(), 3);
}

TEST(HistoryRecords, AGridSymbolLosesWhatFollowsItsLineEnd)
{
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {{"text\r\n", "text"}, {"text\nrest", "text"}, {"te\rxt", "te"}, {"text", "text"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        FlexGrid grid(1, 1);
        HistoryRecords h(grid);
        h.addGridRow(QStringLiteral("Caption"), QString::fromLatin1(c.given));
        EXPECT_EQ(h.gridSymbol(0), QString::fromLatin1(c.stored));
        // Symbol 0 belongs to grid row 1, because row 0 is the heading.
        EXPECT_EQ(grid.rows(), 2);
        EXPECT_EQ(grid.textMatrix(1, 0), QStringLiteral("Caption"));
    }
}

TEST(HistoryRecords, TheStoreRefusesTheRecordAfterThreeThousandAndOne)
{
    FlexGrid grid(1, 1);
    HistoryRecords h(grid);
    for (int i = 0; i < HistoryRecords::kMaxRecords; ++i)
        h.add(QStringLiteral("r^"));
    EXPECT_THROW(h.add(QStringLiteral("late^")), zarp::vb::VbError);
    // The refused record must not be counted.
    EXPECT_EQ(h.count(), 3001);
}

TEST(HistoryRecords, TheNextActionNumberFollowsTheHighestOfTheStore)
{
    const struct {
        const char* name;
        QStringList records;
        int16_t highest;
    } cases[] = {
        {"empty store", {}, 0},
        {"1, 2 and 7", {"1^1^^^", "2^2^^^", "1^7^^^"}, 7},
        {"rounded halves to even", {"1^2.5^^^"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store s(c.records);
        EXPECT_EQ(s.h.maxFehlLfdNr(), c.highest);
    }
    // 40000 does not fit the 16-bit result, whose top is 32767, so an error is expected instead of
    // a wrapped number.
    Store big({"1^40000^^^"});
    EXPECT_THROW(big.h.maxFehlLfdNr(), zarp::vb::VbError);
}

TEST(HistoryRecords, MarkingColoursOneColumnAndLeavesTheCurrentCellInIt)
{
    Store s({"1^1^10^a^", "1^2^10^b^", "1^3^10^c^"});
    s.h.fillGrid();
    s.h.markCol(2);
    // Marking column 3 has to take the colour off column 2; -1 further down clears the mark
    // without setting another.
    s.h.markCol(3);
    EXPECT_EQ(s.grid.cellBackColor(1, 3), HistoryRecords::kMarkColor);
    EXPECT_EQ(s.grid.cellBackColor(1, 2), FlexGrid::kNoColor);
    EXPECT_EQ(s.grid.backColor(), HistoryRecords::kWhite);
    EXPECT_EQ(s.grid.col(), 3);
    s.h.markCol(-1);
    EXPECT_EQ(s.grid.cellBackColor(1, 3), FlexGrid::kNoColor);
}
