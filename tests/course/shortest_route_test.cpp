/*
 * Checks the search for the shortest command string that draws a given trace and reaches a target,
 * where S steps and draws, J jumps without drawing and T turns left by a quarter. The start is
 * (0,0), facing east.
 */
#include "course/shortest_route.h"

#include <gtest/gtest.h>

namespace vertunya {
namespace {

TEST(ShortestRoute, FindsTheFewestCommandsForATrace) {
    struct Case {
        const char* why;
        RouteProblem problem;
        std::optional<std::string> route;
    };
    RouteProblem straight;
    // A first number of 0 is a segment going east from its x, y; 1 is one going south.
    straight.Trace = {{0, 0, 0}, {0, 1, 0}};
    RouteProblem with_target = straight;
    with_target.TargetX = 4;
    with_target.TargetY = 0;
    RouteProblem corner;  // east along row 0, then south: a right turn is three turns
    corner.Trace = {{0, 0, 0}, {1, 1, 0}};
    RouteProblem walled = with_target;
    // With no trace to draw, jumps suffice: south, east, then north round the wall, eight
    // commands.
    walled.Trace.clear();
    walled.VerticalWalls = {{0, 0}};  // right of (0,0): the way east is shut
    walled.TargetX = 1;
    RouteProblem big = straight;
    // Four bits hold 0 to 15, enough for size 16 but not 17.
    big.Size = 17;
    const Case cases[] = {
        {"two steps east", straight, "SS"},
        {"then a jump on to Б", with_target, "SSJJ"},
        {"a right turn", corner, "STTTS"},
        {"round the wall", walled, "TTTJTJTJ"},
        {"coordinates beyond four bits", big, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> route = ShortestRoute(c.problem);
        if (!c.route) {
            EXPECT_FALSE(route) << c.why;
            continue;
        }
        ASSERT_TRUE(route) << c.why;
        EXPECT_EQ(route->size(), c.route->size()) << c.why << ": " << *route;
        // Longer routes may have equally short rivals, so only their length is compared.
        if (c.route->size() <= 5) {
            EXPECT_EQ(*route, *c.route) << c.why;
        }
    }
}

TEST(ShortestRoute, GivesUpPastItsStateLimit) {
    RouteProblem spiral;
    for (int x = 0; x < 11; ++x) spiral.Trace.push_back({0, x, 0});
    for (int y = 0; y < 11; ++y) spiral.Trace.push_back({1, 11, y});
    // Ten states cannot cover a route of 25 commands.
    EXPECT_FALSE(ShortestRoute(spiral, 10));
    const std::optional<std::string> route = ShortestRoute(spiral);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->size(), 25u);  // 22 steps and a right turn
}

}  // namespace
}  // namespace vertunya
