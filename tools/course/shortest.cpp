// The shortest row of ШАГ, ПРЫЖОК and ПОВОРОТ that draws exactly a given trace (and ends
// on point Б when there is one). The course generator builds and runs this search for
// the linear tasks; the Python search in search.py is the same, for small cases.
//
// Input (whitespace separated): n sx sy dir tx ty, then the count and the cells of the
// H walls, of the V walls, and of the trace segments as kind(0 H, 1 V) x y.
// Output: one line of letters S, J, T, or "none".

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <queue>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

struct Seg {
    int kind, x, y;
};

int n, tx, ty;
std::set<std::pair<int, int>> hw, vw;
std::vector<Seg> segs;

bool Blocked(int x, int y, int d) {
    switch (d) {
        case 0: return x + 1 > n - 1 || vw.count({x, y});
        case 1: return y - 1 < 0 || hw.count({x, y - 1});
        case 2: return x - 1 < 0 || vw.count({x - 1, y});
        default: return y + 1 > n - 1 || hw.count({x, y});
    }
}

int SegIndex(int x, int y, int d) {
    int kind, sx, sy;
    switch (d) {
        case 0: kind = 0, sx = x, sy = y; break;
        case 1: kind = 1, sx = x, sy = y - 1; break;
        case 2: kind = 0, sx = x - 1, sy = y; break;
        default: kind = 1, sx = x, sy = y; break;
    }
    for (size_t i = 0; i < segs.size(); ++i)
        if (segs[i].kind == kind && segs[i].x == sx && segs[i].y == sy) return static_cast<int>(i);
    return -1;
}

uint64_t Key(int x, int y, int d, uint64_t mask) {
    return (mask << 10) | (static_cast<uint64_t>(x) << 6) | (static_cast<uint64_t>(y) << 2) |
           static_cast<uint64_t>(d);
}

int H(int x, int y, int d, uint64_t mask) {
    int left = 0, near = 1 << 20;
    bool other_axis = false;
    for (size_t i = 0; i < segs.size(); ++i) {
        if (mask >> i & 1) continue;
        ++left;
        const Seg& s = segs[i];
        int bx = s.kind == 0 ? s.x + 1 : s.x, by = s.kind == 0 ? s.y : s.y + 1;
        near = std::min({near, std::abs(x - s.x) + std::abs(y - s.y), std::abs(x - bx) + std::abs(y - by)});
        if (s.kind != (d % 2)) other_axis = true;
    }
    if (left) return left + near + (other_axis ? 1 : 0);
    if (tx >= 0) return std::abs(x - tx) + std::abs(y - ty);
    return 0;
}

}  // namespace

int main() {
    int sx, sy, dir;
    std::cin >> n >> sx >> sy >> dir >> tx >> ty;
    int count;
    std::cin >> count;
    for (int i = 0; i < count; ++i) {
        int x, y;
        std::cin >> x >> y;
        hw.insert({x, y});
    }
    std::cin >> count;
    for (int i = 0; i < count; ++i) {
        int x, y;
        std::cin >> x >> y;
        vw.insert({x, y});
    }
    std::cin >> count;
    for (int i = 0; i < count; ++i) {
        Seg s;
        std::cin >> s.kind >> s.x >> s.y;
        segs.push_back(s);
    }
    if (segs.size() > 52) {
        std::cout << "none\n";
        return 0;
    }
    const uint64_t full = segs.empty() ? 0 : ((uint64_t{1} << segs.size()) - 1);
    int d0 = dir / 90;
    struct Parent {
        uint64_t from;
        char word;
        int g;
    };
    std::unordered_map<uint64_t, Parent> seen;
    using Item = std::tuple<int, int, uint64_t>;  // f, -g, key
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    uint64_t start = Key(sx, sy, d0, 0);
    seen[start] = {start, 0, 0};
    open.push({H(sx, sy, d0, 0), 0, start});
    const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, -1, 0, 1};
    while (!open.empty()) {
        auto [f, ng, key] = open.top();
        open.pop();
        int g = -ng;
        if (seen[key].g < g) continue;
        int d = static_cast<int>(key & 3), y = static_cast<int>(key >> 2 & 15),
            x = static_cast<int>(key >> 6 & 15);
        uint64_t mask = key >> 10;
        if (mask == full && (tx < 0 || (x == tx && y == ty))) {
            std::string words;
            while (key != start) {
                words += seen[key].word;
                key = seen[key].from;
            }
            std::reverse(words.begin(), words.end());
            std::cout << words << "\n";
            return 0;
        }
        std::vector<std::pair<char, uint64_t>> moves;
        moves.push_back({'T', Key(x, y, (d + 1) % 4, mask)});
        if (!Blocked(x, y, d)) {
            int nx = x + dx[d], ny = y + dy[d];
            moves.push_back({'J', Key(nx, ny, d, mask)});
            int s = SegIndex(x, y, d);
            if (s >= 0) moves.push_back({'S', Key(nx, ny, d, mask | (uint64_t{1} << s))});
        }
        for (auto [w, next] : moves) {
            auto it = seen.find(next);
            if (it != seen.end() && it->second.g <= g + 1) continue;
            seen[next] = {key, w, g + 1};
            int nd = static_cast<int>(next & 3), nyy = static_cast<int>(next >> 2 & 15),
                nxx = static_cast<int>(next >> 6 & 15);
            open.push({g + 1 + H(nxx, nyy, nd, next >> 10), -(g + 1), next});
        }
        if (seen.size() > 60'000'000) {
            std::cout << "none\n";
            return 0;
        }
    }
    std::cout << "none\n";
    return 0;
}
