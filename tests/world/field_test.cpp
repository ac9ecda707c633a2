#include "world/field.h"

#include <gtest/gtest.h>

namespace vertunya {
namespace {

Field OpenField(int size = 12) {
    Field field;
    field.Size = static_cast<int16_t>(size);
    return field;
}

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
    EXPECT_TRUE(IsMoveBlocked(OpenField(15), {14, 0, kEast}));
    EXPECT_FALSE(IsMoveBlocked(OpenField(15), {13, 0, kEast}));
}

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

TEST(BlockedMove, VerticalWallBlocksOnlyItsEdge) {
    Field field = OpenField();
    field.VerticalWalls = {{2, 2}};
    EXPECT_TRUE(IsMoveBlocked(field, {2, 2, kEast}));
    EXPECT_TRUE(IsMoveBlocked(field, {3, 2, kWest}));
    EXPECT_FALSE(IsMoveBlocked(field, {2, 2, kWest}));
    EXPECT_FALSE(IsMoveBlocked(field, {2, 3, kEast}));
}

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
    EXPECT_FALSE(field.HasHorizontalWall(2, 2));
    field.MovableWalls[0] = {{'h', 1, 1}, {'V', 4, 4}, 1};
    EXPECT_FALSE(field.HasHorizontalWall(1, 1));
}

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
