#include "world/field.h"

#include <algorithm>

namespace vertunya {

namespace {

bool MovableWallStandsAt(const Field& field, char orientation, int x, int y) {
    const int count = std::clamp(field.MovableWallCount, 0, kMaxMovableWalls);
    for (int i = 0; i < count; ++i) {
        const MovableWall& wall = field.MovableWalls[static_cast<std::size_t>(i)];
        const WallSegment* placed = nullptr;
        if (wall.State == 1) placed = &wall.Placement1;
        if (wall.State == 2) placed = &wall.Placement2;
        if (placed && placed->Orientation == orientation && placed->X == x && placed->Y == y) {
            return true;
        }
    }
    return false;
}

bool ListHolds(const std::vector<CellPoint>& list, int x, int y) {
    return std::any_of(list.begin(), list.end(),
                       [&](const CellPoint& p) { return p.X == x && p.Y == y; });
}

// The bit of a step inside the largest field, or -1.
int BitOf(CellPoint step) {
    constexpr int side = Trace::StepsHeld::kSide;
    if (step.X < 0 || step.Y < 0 || step.X >= side || step.Y >= side) return -1;
    return step.Y * side + step.X;
}

bool Test(const Trace::StepsHeld& held, int bit) {
    return (held.bits[static_cast<std::size_t>(bit / 64)] >> (bit % 64)) & 1u;
}

void Set(Trace::StepsHeld& held, int bit) {
    held.bits[static_cast<std::size_t>(bit / 64)] |= uint64_t{1} << (bit % 64);
}

void AddOnce(std::vector<CellPoint>& list, Trace::StepsHeld& held, CellPoint step) {
    if (held.counted != list.size()) {
        held.bits = {};
        for (const CellPoint& p : list) {
            const int bit = BitOf(p);
            if (bit >= 0) Set(held, bit);
        }
        held.counted = list.size();
    }
    const int bit = BitOf(step);
    if (bit >= 0) {
        if (Test(held, bit)) return;
        Set(held, bit);
    } else if (std::find(list.begin(), list.end(), step) != list.end()) {
        return;
    }
    list.push_back(step);
    held.counted = list.size();
}

}  // namespace

bool Field::HasHorizontalWall(int x, int y) const {
    return ListHolds(HorizontalWalls, x, y) || MovableWallStandsAt(*this, 'H', x, y);
}

bool Field::HasVerticalWall(int x, int y) const {
    return ListHolds(VerticalWalls, x, y) || MovableWallStandsAt(*this, 'V', x, y);
}

void Trace::Clear() {
    HorizontalSteps.clear();
    VerticalSteps.clear();
    horizontal_held_ = {};
    vertical_held_ = {};
}

void Trace::AddHorizontal(CellPoint step) { AddOnce(HorizontalSteps, horizontal_held_, step); }
void Trace::AddVertical(CellPoint step) { AddOnce(VerticalSteps, vertical_held_, step); }

bool IsMoveBlocked(const Field& field, const ExecutorState& from) {
    const int n = field.Size;
    const int x = from.X;
    const int y = from.Y;
    switch (from.Direction) {
        case kEast:
            return x + 1 > n - 1 || field.HasVerticalWall(x, y);
        case kNorth:
            return y - 1 < 0 || field.HasHorizontalWall(x, y - 1);
        case kWest:
            return x - 1 < 0 || field.HasVerticalWall(x - 1, y);
        case kSouth:
            return y + 1 > n - 1 || field.HasHorizontalWall(x, y);
        default:
            return false;
    }
}

}  // namespace vertunya
