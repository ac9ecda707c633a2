/*
 * Checks how walls block moves, that the lookup grid gives the same answers as the field it is
 * built from, and that a trace keeps each segment once. A wall is stored by the cell to its left
 * or above it, so it must answer from both of its sides. Two tests use a slower or simpler path as
 * the reference: the grid is compared with the field's own lists over a wide range of cells, and a
 * joined trace with one filled step by step.
 */
#include "world/field.h"

#include <gtest/gtest.h>

namespace vertunya {
namespace {

// Sets nothing but the size, so the edge is what blocks until a test adds walls.
Field OpenField(int size = 12) {
    Field field;
    field.Size = static_cast<int16_t>(size);
    return field;
}

// The cases come in pairs, on the edge cell and one cell before it: with size 12, x = 11 facing
// east is blocked and x = 10 is not. A direction that is none of the four, such as 45, is not
// blocked.
TEST(BlockedMove, FieldEdgeBlocksLikeAWall) {
    const Field field = OpenField(12);
    struct Case {
        ExecutorState from;
        bool blocked;
    };
    const Case cases[] = {
        {{11, 5, kEast}, true},  {{10, 5, kEast}, false},  {{5, 0, kNorth}, true},
        {{5, 1, kNorth}, false}, {{0, 5, kWest}, true},    {{1, 5, kWest}, false},
        {{5, 11, kSouth}, true}, {{5, 10, kSouth}, false}, {{5, 5, 45}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsMoveBlocked(field, c.from), c.blocked)
            << c.from.X << "," << c.from.Y << " dir " << c.from.Direction;
    }
    // The edge follows the size of the given field: with 15 the last column is 14.
    EXPECT_TRUE(IsMoveBlocked(OpenField(15), {14, 0, kEast}));
    EXPECT_FALSE(IsMoveBlocked(OpenField(15), {13, 0, kEast}));
}

// A horizontal wall {3, 4} lies between (3, 4) and (3, 5), so it stops a move south from the upper
// cell and north from the lower one.
TEST(BlockedMove, HorizontalWallBlocksOnlyItsEdge) {
    Field field = OpenField();
    field.HorizontalWalls = {{3, 4}};
    EXPECT_TRUE(IsMoveBlocked(field, {3, 4, kSouth}));
    EXPECT_TRUE(IsMoveBlocked(field, {3, 5, kNorth}));
    EXPECT_FALSE(IsMoveBlocked(field, {3, 4, kNorth}));
    EXPECT_FALSE(IsMoveBlocked(field, {3, 4, kEast}));
    EXPECT_FALSE(IsMoveBlocked(field, {3, 4, kWest}));
    EXPECT_FALSE(IsMoveBlocked(field, {4, 4, kSouth}));
    EXPECT_FALSE(IsMoveBlocked(field, {3, 5, kSouth}));
}

// A vertical wall {2, 2} lies between (2, 2) and (3, 2), so it stops a move east from the left
// cell and west from the right one.
TEST(BlockedMove, VerticalWallBlocksOnlyItsEdge) {
    Field field = OpenField();
    field.VerticalWalls = {{2, 2}};
    EXPECT_TRUE(IsMoveBlocked(field, {2, 2, kEast}));
    EXPECT_TRUE(IsMoveBlocked(field, {3, 2, kWest}));
    EXPECT_FALSE(IsMoveBlocked(field, {2, 2, kWest}));
    EXPECT_FALSE(IsMoveBlocked(field, {2, 3, kEast}));
}

// State chooses the placement: 0 is neither, 1 the first, 2 the second. The letter of a placement
// gives the orientation, so one wall can be horizontal in one state and vertical in another.
TEST(MovableWall, BlocksOnlyInItsCurrentPlacement) {
    Field field = OpenField();
    field.MovableWallCount = 1;
    field.MovableWalls[0] = {{'H', 1, 1}, {'V', 4, 4}, 0};
    EXPECT_FALSE(field.HasHorizontalWall(1, 1));
    EXPECT_FALSE(field.HasVerticalWall(4, 4));
    field.MovableWalls[0].State = 2;
    EXPECT_FALSE(field.HasHorizontalWall(1, 1));
    EXPECT_TRUE(field.HasVerticalWall(4, 4));
    field.MovableWalls[0].State = 1;
    EXPECT_TRUE(field.HasHorizontalWall(1, 1));
    EXPECT_FALSE(field.HasVerticalWall(4, 4));
    // A wall slot beyond the count blocks nothing, and an unknown orientation blocks nothing.
    field.MovableWalls[1] = {{'H', 2, 2}, {'H', 3, 3}, 1};
    // The count is still 1, so the second slot is ignored although its state is 1.
    EXPECT_FALSE(field.HasHorizontalWall(2, 2));
    field.MovableWalls[0] = {{'h', 1, 1}, {'V', 4, 4}, 1};
    EXPECT_FALSE(field.HasHorizontalWall(1, 1));
}

// The grid a run looks walls up in answers as the field's lists do, everywhere: walls off
// the field and beyond the largest one, movable walls in every state, other letters.
TEST(WallGrid, AnswersAsTheFieldDoes) {
    // The size is 13, while the lists hold negative coordinates, ones past 12 and a repeated {3,
    // 3}. Stored walls are not cut to the field, so the grid must neither lose them nor index
    // outside its own storage.
    Field field = OpenField(13);
    field.HorizontalWalls = {{0, 0}, {12, 12}, {-1, 4}, {15, 3}, {16, 2}, {3, 3}, {3, 3}};
    field.VerticalWalls = {{12, 0}, {5, -1}, {15, 15}, {20, 7}, {7, 7}};
    field.MovableWallCount = 3;
    field.MovableWalls[0] = {{'H', 2, 6}, {'V', 3, 3}, 0};
    field.MovableWalls[1] = {{'V', 8, 8}, {'H', 17, 1}, 0};
    field.MovableWalls[2] = {{'x', 4, 4}, {'V', 15, 14}, 0};
    // Nine rounds give every pair of states of the first two walls, with the third shifted by one.
    // Round 5, for example, gives 5 % 3 = 2, 5 / 3 = 1 and 6 % 3 = 0.
    for (int state = 0; state < 9; ++state) {
        field.MovableWalls[0].State = state % 3;
        field.MovableWalls[1].State = (state / 3) % 3;
        field.MovableWalls[2].State = (state + 1) % 3;
        // Built inside the loop, after the states are set, so that it is made from the placements
        // being compared.
        const WallGrid grid(field);
        for (int y = -3; y < 20; ++y) {
            for (int x = -3; x < 20; ++x) {
                // ASSERT ends the test at the first difference; EXPECT could report thousands of
                // cells for one mistake.
                ASSERT_EQ(grid.HasHorizontalWall(x, y), field.HasHorizontalWall(x, y))
                    << x << " " << y << " state " << state;
                ASSERT_EQ(grid.HasVerticalWall(x, y), field.HasVerticalWall(x, y))
                    << x << " " << y << " state " << state;
                for (int16_t direction : {kEast, kNorth, kWest, kSouth, int16_t{45}}) {
                    const ExecutorState from{static_cast<int16_t>(x), static_cast<int16_t>(y),
                                             direction};
                    ASSERT_EQ(grid.IsMoveBlocked(from), IsMoveBlocked(field, from))
                        << x << " " << y << " " << direction << " state " << state;
                }
            }
        }
    }
}

// Segments inside the largest field and outside it, and lists emptied or grown by hand.
TEST(TraceRecord, KnowsItsSegmentsWhereverTheyLie) {
    // Four segments are added twice, some with coordinates that fit the largest field and some
    // that do not. The second round must add nothing in either group.
    Trace trace;
    for (const CellPoint step :
         {CellPoint{15, 15}, CellPoint{-1, 3}, CellPoint{16, 0}, CellPoint{0, 0}, CellPoint{15, 15},
          CellPoint{-1, 3}, CellPoint{16, 0}, CellPoint{0, 0}}) {
        trace.AddHorizontal(step);
    }
    EXPECT_EQ(trace.HorizontalSteps, (std::vector<CellPoint>{{15, 15}, {-1, 3}, {16, 0}, {0, 0}}));
    // The list is emptied directly, not through Clear. A trace that trusted a separate memory of
    // its segments would take {15, 15} for known and leave the list empty.
    trace.HorizontalSteps.clear();
    trace.AddHorizontal({15, 15});
    EXPECT_EQ(trace.HorizontalSteps, (std::vector<CellPoint>{{15, 15}}));
    // A segment pushed past AddHorizontal must count as held: adding {4, 4} changes nothing, while
    // {5, 4} is new.
    trace.HorizontalSteps.push_back({4, 4});
    trace.AddHorizontal({4, 4});
    trace.AddHorizontal({5, 4});
    EXPECT_EQ(trace.HorizontalSteps, (std::vector<CellPoint>{{15, 15}, {4, 4}, {5, 4}}));
    trace.Clear();
    trace.AddVertical({4, 4});
    trace.AddHorizontal({4, 4});
    EXPECT_EQ(trace.HorizontalSteps, (std::vector<CellPoint>{{4, 4}}));
    EXPECT_EQ(trace.VerticalSteps, (std::vector<CellPoint>{{4, 4}}));
}

// Joining a trace to another gives what adding its segments one by one gives: each new
// segment once, in its order, inside the largest field or outside it, onto lists kept by
// the trace or grown by hand, and the joined trace goes on knowing what it holds.
TEST(TraceRecord, JoiningAddsAsStepByStepWould) {
    // The steps repeat {3, 3} and {16, 1}, and the traces already hold some of them, so joining
    // must skip repeats both within the part and against what was there. The horizontal list ends
    // as {0, 0}, {3, 3}, {16, 1}, {-1, 2}.
    const std::vector<CellPoint> steps = {{3, 3}, {16, 1}, {0, 0}, {3, 3}, {-1, 2}, {16, 1}};
    for (const bool grown_by_hand : {false, true}) {
        Trace joined;
        Trace stepped;
        for (Trace* trace : {&joined, &stepped}) {
            trace->AddHorizontal({0, 0});
            trace->AddVertical({16, 1});
            if (grown_by_hand) trace->HorizontalSteps.push_back({3, 3});
        }
        Trace part;
        // The part is filled by push_back to keep its repeats; AddHorizontal and AddVertical would
        // have dropped them before the join.
        for (const CellPoint step : steps) {
            part.HorizontalSteps.push_back(step);
            part.VerticalSteps.push_back(step);
        }
        joined.AddAll(part);
        for (const CellPoint step : steps) {
            stepped.AddHorizontal(step);
            stepped.AddVertical(step);
        }
        EXPECT_EQ(joined, stepped) << grown_by_hand;
        // Both segments came in through the join, so adding them again must leave the trace equal
        // to the stepped one.
        joined.AddHorizontal({3, 3});
        joined.AddVertical({-1, 2});
        EXPECT_EQ(joined, stepped) << grown_by_hand;
    }
}

// A repeated segment keeps its first place: {2, 2} stays before {3, 2}. The other trace holds the
// same segments in the opposite order and therefore compares unequal.
TEST(TraceRecord, HoldsEachSegmentOnceInFirstWalkedOrder) {
    Trace trace;
    trace.AddHorizontal({2, 2});
    trace.AddVertical({1, 1});
    trace.AddHorizontal({3, 2});
    trace.AddHorizontal({2, 2});
    EXPECT_EQ(trace.HorizontalSteps, (std::vector<CellPoint>{{2, 2}, {3, 2}}));
    EXPECT_EQ(trace.VerticalSteps, (std::vector<CellPoint>{{1, 1}}));
    Trace other;
    other.AddHorizontal({3, 2});
    other.AddHorizontal({2, 2});
    other.AddVertical({1, 1});
    EXPECT_NE(trace, other);  // the order of first walking is part of the record
    trace.Clear();
    EXPECT_TRUE(trace.HorizontalSteps.empty());
    EXPECT_TRUE(trace.VerticalSteps.empty());
}

}  // namespace
}  // namespace vertunya
