// The course scripts' command line for the shortest-route search of the course core
// (src/course/shortest_route.cpp): generate.py builds the two files together.
//
// Input (whitespace separated): n sx sy dir tx ty, then the count and the cells of the
// H walls, of the V walls, and of the trace segments as kind(0 H, 1 V) x y.
// Output: one line of letters S, J, T, or "none".

#include <iostream>

#include "../../src/course/shortest_route.h"

int main() {
    vertunya::RouteProblem problem;
    std::cin >> problem.Size >> problem.StartX >> problem.StartY >> problem.StartDirection >>
        problem.TargetX >> problem.TargetY;
    for (auto* walls : {&problem.HorizontalWalls, &problem.VerticalWalls}) {
        int count = 0;
        std::cin >> count;
        for (int i = 0; i < count && std::cin; ++i) {
            int x = 0;
            int y = 0;
            std::cin >> x >> y;
            walls->push_back({x, y});
        }
    }
    int count = 0;
    std::cin >> count;
    for (int i = 0; i < count && std::cin; ++i) {
        vertunya::RouteProblem::Segment segment;
        std::cin >> segment.Kind >> segment.X >> segment.Y;
        problem.Trace.push_back(segment);
    }
    const auto route = vertunya::ShortestRoute(problem);
    std::cout << (route ? *route : std::string("none")) << "\n";
    return 0;
}
