/*
 * Checks how a lesson's state becomes the drawn results: cells with their colours and pixel edges,
 * a label for each level and the sum of points. Each view test fills a LessonState by hand, passes
 * it to ComputeLevelResults with the same four bars, and reads the rows back by level index, which
 * starts at 0. The separator passed in decides how points are written in the labels. Two small
 * tests at the end cover the number format alone and the key taken from a date.
 */
#include "lessons/level_results_view.h"

#include <gtest/gtest.h>

#include "text/win1251_literal.h"

namespace vertunya {
namespace {

// The bars of the results windows: 353 by 25 pixels at left 176, tops 208, 248, 288, 328.
constexpr std::array<ResultBarRect, kLevelCount> kBars = {
    ResultBarRect{176, 208, 353, 25}, ResultBarRect{176, 248, 353, 25},
    ResultBarRect{176, 288, 353, 25}, ResultBarRect{176, 328, 353, 25}};

TEST(LevelResultsView, CellsColoursAndPointsOfOneLevel) {
    LessonState state;
    state.Levels[1].TaskCount = 10;
    // Five results for ten tasks: the slots not listed become 0, which is why cells 6 to 10 are
    // expected as NotDone.
    state.Levels[1].TaskResults = {1, 1, -1, 1, 2};
    state.PointsPerTask[1] = 1.5;

    const LevelResultsView view = ComputeLevelResults(state, kBars, ',');

    const LevelResultsRow& row = view.Rows[1];
    // An assertion that ends the test, since the lines below index the cells up to 9.
    ASSERT_EQ(row.Cells.size(), 10u);
    using C = ResultCellColour;
    const C expected[10] = {C::Solved,  C::Solved,  C::NotSolved, C::Solved,  C::Study,
                            C::NotDone, C::NotDone, C::NotDone,   C::NotDone, C::NotDone};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(row.Cells[k].Colour, expected[k]) << k + 1;
        EXPECT_EQ(row.Cells[k].Number, k + 1);
    }
    // (353 - 4) div 10 = 34 pixels a cell, from 2 pixels inside the bar.
    EXPECT_EQ(row.Cells[0].Left, 178);
    EXPECT_EQ(row.Cells[0].Right, 212);
    EXPECT_EQ(row.Cells[9].Left, 178 + 9 * 34);
    // The bar of row 1 starts at 248 and is 25 high, so 2 pixels inside it the cells run from 250
    // to 248 + 25 - 2 = 271.
    EXPECT_EQ(row.Cells[9].Top, 250);
    EXPECT_EQ(row.Cells[9].Bottom, 271);
    // Cell 3 runs from 178 + 2 * 34 = 246 to 280, and its text is placed at the middle, 263.
    EXPECT_EQ(row.Cells[2].TextLeft, (246 + 280) / 2);
    EXPECT_EQ(row.Cells[2].TextTop, 250);
    EXPECT_EQ(row.Solved, 3);
    EXPECT_EQ(row.Label, "3 * 1,5 = 4,5");
    EXPECT_EQ(view.Sum, 4.5);
    EXPECT_EQ(view.SumLabel, std::string("Сумма баллов = 4,5"_w));
}

TEST(LevelResultsView, LevelsNeverLoadedReadZeroAndTheSumAddsEveryLevel) {
    LessonState state;
    state.Levels[0].TaskCount = 16;
    state.Levels[0].TaskResults.fill(1);
    state.PointsPerTask[0] = 0.1;
    state.Levels[3].TaskCount = 2;
    state.Levels[3].TaskResults = {1, 0};
    state.PointsPerTask[3] = 2.0;

    const LevelResultsView view = ComputeLevelResults(state, kBars, '.');

    EXPECT_EQ(view.Rows[0].Cells.size(), 16u);
    // (353 - 4) div 16 = 21, so the last cell ends at 514; the 13 pixels left over by the division
    // stay empty at the right.
    EXPECT_EQ(view.Rows[0].Cells[15].Right, 178 + 16 * 21);
    // 16 * 0.1 is written in 15 digits, without the binary tail.
    EXPECT_EQ(view.Rows[0].Label, "16 * 0.1 = 1.6");
    EXPECT_TRUE(view.Rows[1].Cells.empty());
    EXPECT_EQ(view.Rows[1].Label, "0 * 0 = 0");
    EXPECT_EQ(view.Rows[3].Label, "1 * 2 = 2");
    // 1.6 from level 1 and 2 from level 4; the two untouched levels add 0.
    EXPECT_EQ(view.SumLabel, std::string("Сумма баллов = 3.6"_w));
}

// Forty tasks are claimed but a level has 16 result slots, so both the cells and the solved count
// stop at 16.
TEST(LevelResultsView, ACountBeyondTheSlotsDrawsOnlyTheSlots) {
    LessonState state;
    state.Levels[2].TaskCount = 40;
    state.Levels[2].TaskResults.fill(1);
    state.PointsPerTask[2] = 1.0;
    const LevelResultsView view = ComputeLevelResults(state, kBars, ',');
    EXPECT_EQ(view.Rows[2].Cells.size(), 16u);
    EXPECT_EQ(view.Rows[2].Label, "16 * 1 = 16");
}

TEST(FormatPoints, ShortestGeneralForm) {
    EXPECT_EQ(FormatPoints(0.0, ','), "0");
    EXPECT_EQ(FormatPoints(9.9, ','), "9,9");
    // The binary sum is slightly above 0.3 and would show a tail at 17 digits; rounding to 15
    // removes it.
    EXPECT_EQ(FormatPoints(0.1 + 0.2, ','), "0,3");
    EXPECT_EQ(FormatPoints(158.4, '.'), "158.4");
    EXPECT_EQ(FormatPoints(12.0, ','), "12");
}

// The key is a character, not a number, and days 20 and 31 show that the tens are dropped.
TEST(ReleaseKey, IsTheLastDigitOfTheDayOfTheMonth) {
    EXPECT_EQ(ReleaseKeyOf(CalendarDate{2024, 3, 7, 4}), '7');
    EXPECT_EQ(ReleaseKeyOf(CalendarDate{2024, 3, 20, 3}), '0');
    EXPECT_EQ(ReleaseKeyOf(CalendarDate{2024, 3, 31, 7}), '1');
}

}  // namespace
}  // namespace vertunya
