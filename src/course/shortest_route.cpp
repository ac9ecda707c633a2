/*
 * Finds a shortest command string that draws all the wanted segments on a small walled grid and,
 * if a target is given, ends there. It is an A* search whose state is the position, the direction
 * and a bit mask of segments already drawn, packed into one 64-bit key. Run expands the states,
 * asking Blocked and SegIndex which steps are possible and H for a lower bound on the remaining
 * cost. The words are recovered by following parent links back from the goal.
 */
#include "course/shortest_route.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <queue>
#include <set>
#include <tuple>
#include <unordered_map>

namespace vertunya {

namespace {

// One mask bit per segment: above the ten bits for position and direction, 52 bits still fit in
// the 64-bit key.
constexpr std::size_t kMaxSegments = 52;

class RouteSearch {
  public:
    explicit RouteSearch(const RouteProblem& problem) : p_(problem) {
        hw_.insert(p_.HorizontalWalls.begin(), p_.HorizontalWalls.end());
        vw_.insert(p_.VerticalWalls.begin(), p_.VerticalWalls.end());
    }

    std::optional<std::string> Run(std::size_t state_limit) {
        const auto& segs = p_.Trace;
        if (segs.size() > kMaxSegments) return std::nullopt;
        const uint64_t full = segs.empty() ? 0 : ((uint64_t{1} << segs.size()) - 1);
        // Brings any multiple of 90 degrees into 0 to 3, negative ones too: -90 gives -1, then 3.
        // Directions 0, 1, 2 and 3 step along +x, -y, -x and +y.
        const int d0 = ((p_.StartDirection / 90) % 4 + 4) % 4;
        struct Parent {
            uint64_t from;
            char word;
            int g;
        };
        std::unordered_map<uint64_t, Parent> seen;
        using Item = std::tuple<int, int, uint64_t>;  // f, -g, key
        // The smallest f comes out first. Among equal f the negated g puts the longer path ahead,
        // which tends to reach a goal sooner, and the key settles what is left.
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        const uint64_t start = Key(p_.StartX, p_.StartY, d0, 0);
        seen[start] = {start, 0, 0};
        open.push({H(p_.StartX, p_.StartY, d0, 0), 0, start});
        const int dx[4] = {1, 0, -1, 0};
        const int dy[4] = {0, -1, 0, 1};
        while (!open.empty()) {
            auto [f, ng, key] = open.top();
            open.pop();
            const int g = -ng;
            // An improved state is pushed again rather than updated in the queue, so an outdated
            // entry with a larger g is dropped here.
            if (seen[key].g < g) continue;
            const int d = static_cast<int>(key & 3);
            const int y = static_cast<int>(key >> 2 & 15);
            const int x = static_cast<int>(key >> 6 & 15);
            const uint64_t mask = key >> 10;
            // A negative TargetX means any final position will do. Testing when a state is popped,
            // not when it is pushed, is what makes the first match a shortest one, given that H
            // never overestimates.
            if (mask == full && (p_.TargetX < 0 || (x == p_.TargetX && y == p_.TargetY))) {
                std::string words;
                while (key != start) {
                    words += seen[key].word;
                    key = seen[key].from;
                }
                std::reverse(words.begin(), words.end());
                return words;
            }
            std::vector<std::pair<char, uint64_t>> moves;
            // Each command costs one step: T turns to the next direction, J moves without drawing,
            // S moves and draws. S is offered only along a wanted segment, so nothing else is ever
            // drawn.
            moves.push_back({'T', Key(x, y, (d + 1) % 4, mask)});
            if (!Blocked(x, y, d)) {
                const int nx = x + dx[d];
                const int ny = y + dy[d];
                moves.push_back({'J', Key(nx, ny, d, mask)});
                const int s = SegIndex(x, y, d);
                if (s >= 0) moves.push_back({'S', Key(nx, ny, d, mask | (uint64_t{1} << s))});
            }
            for (auto [w, next] : moves) {
                auto it = seen.find(next);
                // A state reached again by a strictly shorter path is recorded and queued anew,
                // even if it was expanded before.
                if (it != seen.end() && it->second.g <= g + 1) continue;
                seen[next] = {key, w, g + 1};
                const int nd = static_cast<int>(next & 3);
                const int nyy = static_cast<int>(next >> 2 & 15);
                const int nxx = static_cast<int>(next >> 6 & 15);
                open.push({g + 1 + H(nxx, nyy, nd, next >> 10), -(g + 1), next});
            }
            // Checked after each expansion, so the count may pass the limit slightly. The caller
            // gets the same empty result as when no route exists.
            if (seen.size() > state_limit) return std::nullopt;
        }
        return std::nullopt;
    }

  private:
    bool Blocked(int x, int y, int d) const {
        const int n = p_.Size;
        switch (d) {
            case 0:
                // A vertical wall at {x, y} stands between x and x + 1, a horizontal one between y
                // and y + 1. Moving toward a smaller coordinate therefore looks up the neighbour's
                // entry.
                return x + 1 > n - 1 || vw_.count({x, y});
            case 1:
                return y - 1 < 0 || hw_.count({x, y - 1});
            case 2:
                return x - 1 < 0 || vw_.count({x - 1, y});
            default:
                return y + 1 > n - 1 || hw_.count({x, y});
        }
    }

    // A segment is stored by its end with the smaller coordinate, so both directions of travel
    // find the same one: going -x from (3, 2) looks for Kind 0 at (2, 2). Trace must not repeat a
    // segment, because only the first match gets its bit.
    int SegIndex(int x, int y, int d) const {
        int kind = 0;
        int sx = x;
        int sy = y;
        switch (d) {
            case 0:
                break;
            case 1:
                kind = 1, sy = y - 1;
                break;
            case 2:
                sx = x - 1;
                break;
            default:
                kind = 1;
                break;
        }
        for (std::size_t i = 0; i < p_.Trace.size(); ++i) {
            const auto& s = p_.Trace[i];
            if (s.Kind == kind && s.X == sx && s.Y == sy) return static_cast<int>(i);
        }
        return -1;
    }

    static uint64_t Key(int x, int y, int d, uint64_t mask) {
        return (mask << 10) | (static_cast<uint64_t>(x) << 6) | (static_cast<uint64_t>(y) << 2) |
               static_cast<uint64_t>(d);
    }

    // What is left costs at least one step per segment, the way to the nearest one and a
    // turn when a segment lies across the executor's direction.
    int H(int x, int y, int d, uint64_t mask) const {
        int left = 0;
        int nearest = 1 << 20;
        bool other_axis = false;
        for (std::size_t i = 0; i < p_.Trace.size(); ++i) {
            if (mask >> i & 1) continue;
            ++left;
            const auto& s = p_.Trace[i];
            const int bx = s.Kind == 0 ? s.X + 1 : s.X;
            const int by = s.Kind == 0 ? s.Y : s.Y + 1;
            // Either end will do, as a segment can be drawn both ways. Walls are ignored, which
            // can only make the estimate smaller.
            nearest = std::min({nearest, std::abs(x - s.X) + std::abs(y - s.Y),
                                std::abs(x - bx) + std::abs(y - by)});
            // Directions 0 and 2 run along Kind 0, 1 and 3 along Kind 1. One undrawn segment on
            // the other axis means at least one turn is still to come.
            if (s.Kind != (d % 2)) other_axis = true;
        }
        if (left) return left + nearest + (other_axis ? 1 : 0);
        if (p_.TargetX >= 0) return std::abs(x - p_.TargetX) + std::abs(y - p_.TargetY);
        return 0;
    }

    // Held by reference, so the problem must outlive the search.
    const RouteProblem& p_;
    std::set<std::pair<int, int>> hw_;
    std::set<std::pair<int, int>> vw_;
};

}  // namespace

std::optional<std::string> ShortestRoute(const RouteProblem& problem, std::size_t state_limit) {
    // Coordinates are packed in four bits each.
    if (problem.Size < 1 || problem.Size > 16) return std::nullopt;
    return RouteSearch(problem).Run(state_limit);
}

}  // namespace vertunya
