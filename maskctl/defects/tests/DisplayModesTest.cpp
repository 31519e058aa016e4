/*
 * Checks how DisplayModes turns a mode number into outcomes, permissions and predicates, and how
 * it stores definition text per area. setPpMode and setMenIndex choose the mode and the area that
 * later store calls write to, so both run before anything is stored. Each test builds its own
 * object, because mode, permissions and stored lines persist between calls.
 */
#include "maskctl/defects/DisplayModes.h"

#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

using zarp::mask::defects::DisplayModes;

TEST(DisplayModes, SwitchesAboveOneHundredLeaveTheMode)
{
    DisplayModes m;
    EXPECT_EQ(m.setPpMode(3), DisplayModes::PpOutcome::LayOut);
    // 103 withdraws both permissions and 101 gives back saving alone, while mode() still reads 3
    // afterwards.
    EXPECT_EQ(m.setPpMode(103), DisplayModes::PpOutcome::Nothing);
    EXPECT_FALSE(m.saveAllowed());
    EXPECT_FALSE(m.eraAllowed());
    m.setPpMode(101);
    EXPECT_TRUE(m.saveAllowed());
    EXPECT_FALSE(m.eraAllowed());
    EXPECT_EQ(m.setPpMode(111), DisplayModes::PpOutcome::GridNavigation);
    EXPECT_EQ(m.setPpMode(250), DisplayModes::PpOutcome::Nothing);
    EXPECT_EQ(m.mode(), 3);
    // Negative numbers are taken as modes, unlike the switches above 100.
    m.setPpMode(-4);
    EXPECT_EQ(m.mode(), -4);
}

TEST(DisplayModes, PredicatesAndWhereDefinitionsGo)
{
    const struct {
        int16_t mode;
        bool mask, gridData, task, storesLines;
    } cases[] = {{0, false, false, false, false}, {2, false, false, false, false}, {3, true, false, false, true}, {4, true, false, false, true},
                 {5, true, true, false, false},   {6, true, true, false, false},   {7, true, false, false, true},  {8, true, false, true, true},
                 {9, false, false, false, false}, {10, false, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        DisplayModes m;
        m.setPpMode(c.mode);
        EXPECT_EQ(m.isMaskMode(), c.mask);
        EXPECT_EQ(m.isGridDataMode(), c.gridData);
        EXPECT_EQ(m.isTaskMode(), c.task);
        EXPECT_EQ(m.storesPages(), c.mask);
        EXPECT_EQ(m.storesFieldLines(), c.storesLines);
    }
}

TEST(DisplayModes, AnAreaKeepsThreeHundredLinesAndStoresNothingBeyond)
{
    DisplayModes m;
    m.setPpMode(3);
    m.setMenIndex(4);
    for (int i = 0; i < DisplayModes::kLinesPerArea; ++i)
        m.storeFieldLine(QStringLiteral("line %1").arg(i));
    EXPECT_THROW(m.storeFieldLine(QStringLiteral("one more")), zarp::vb::VbError);
    ASSERT_EQ(m.fieldLines(4).size(), 300u);
    EXPECT_EQ(m.fieldLines(4).back(), QStringLiteral("line 299"));
    // A second set is appended to the first; pages are replaced.
    m.setMenIndex(1);
    m.storePages(QStringLiteral("A^"));
    m.storePages(QStringLiteral("B^"));
    EXPECT_EQ(m.pages(1), QStringLiteral("B^"));
    // Area 11 refuses both kinds of store, yet reading its lines gives an empty list.
    m.setMenIndex(11);
    EXPECT_THROW(m.storePages(QStringLiteral("C^")), zarp::vb::VbError);
    EXPECT_THROW(m.storeFieldLine(QStringLiteral("x")), zarp::vb::VbError);
    EXPECT_TRUE(m.fieldLines(11).empty());
}
