#pragma once

// The shortest row of ШАГ, ПРЫЖОК and ПОВОРОТ that draws exactly a given trace (and ends
// on point Б when there is one), under the judge's count: every command costs one. A step
// may only walk a segment of the wanted trace, since any other would spoil it. This file
// needs nothing but the standard library, so that the course scripts can build it alone.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vertunya {

struct RouteProblem {
    int Size = 12;
    int StartX = 0;
    int StartY = 0;
    int StartDirection = 0;  // degrees
    int TargetX = -1;        // -1: no point Б
    int TargetY = -1;
    std::vector<std::pair<int, int>> HorizontalWalls;
    std::vector<std::pair<int, int>> VerticalWalls;
    // Kind 0: a horizontal segment (X, Y)-(X+1, Y); kind 1: a vertical one (X, Y)-(X, Y+1).
    struct Segment {
        int Kind = 0;
        int X = 0;
        int Y = 0;
    };
    std::vector<Segment> Trace;
};

// The letters S (ШАГ), J (ПРЫЖОК), T (ПОВОРОТ) of a shortest route, or nothing when there
// is none or the search would need more than `state_limit` states (or the trace has more
// than 52 segments).
std::optional<std::string> ShortestRoute(const RouteProblem& problem,
                                         std::size_t state_limit = 60'000'000);

}  // namespace vertunya
