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

// The same test whether the walls are looked up in the field's lists or in a grid.
template <typename Walls>
bool MoveBlocked(int n, const ExecutorState& from, const Walls& walls) {
    const int x = from.X;
    const int y = from.Y;
    switch (from.Direction) {
        case kEast:
            return x + 1 > n - 1 || walls.HasVerticalWall(x, y);
        case kNorth:
            return y - 1 < 0 || walls.HasHorizontalWall(x, y - 1);
        case kWest:
            return x - 1 < 0 || walls.HasVerticalWall(x - 1, y);
        case kSouth:
            return y + 1 > n - 1 || walls.HasHorizontalWall(x, y);
        default:
            return false;
    }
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

void Trace::AddSlowly(std::vector<CellPoint>& list, StepsHeld& held, CellPoint step) {
    if (held.counted != list.size()) {
        held.bits = {};
        for (const CellPoint& p : list) {
            if (StepsHeld::Inside(p)) held.Set(p);
        }
        held.counted = list.size();
    }
    if (StepsHeld::Inside(step)) {
        Add(list, held, step);
        return;
    }
    if (std::find(list.begin(), list.end(), step) == list.end()) list.push_back(step);
    held.counted = list.size();
}

WallGrid::WallGrid(const Field& field) : field_(field) {
    const auto put = [](std::array<uint16_t, kSide>& rows, int x, int y) {
        if (Inside(x, y)) rows[static_cast<std::size_t>(y)] |= static_cast<uint16_t>(1u << x);
    };
    for (const CellPoint& wall : field.HorizontalWalls) put(horizontal_, wall.X, wall.Y);
    for (const CellPoint& wall : field.VerticalWalls) put(vertical_, wall.X, wall.Y);
    const int count = std::clamp(field.MovableWallCount, 0, kMaxMovableWalls);
    for (int i = 0; i < count; ++i) {
        const MovableWall& wall = field.MovableWalls[static_cast<std::size_t>(i)];
        const WallSegment* placed = nullptr;
        if (wall.State == 1) placed = &wall.Placement1;
        if (wall.State == 2) placed = &wall.Placement2;
        if (!placed) continue;
        if (placed->Orientation == 'H') put(horizontal_, placed->X, placed->Y);
        if (placed->Orientation == 'V') put(vertical_, placed->X, placed->Y);
    }
}

bool WallGrid::HasHorizontalWall(int x, int y) const {
    if (!Inside(x, y)) return field_.HasHorizontalWall(x, y);
    return (horizontal_[static_cast<std::size_t>(y)] >> x) & 1u;
}

bool WallGrid::HasVerticalWall(int x, int y) const {
    if (!Inside(x, y)) return field_.HasVerticalWall(x, y);
    return (vertical_[static_cast<std::size_t>(y)] >> x) & 1u;
}

bool WallGrid::IsMoveBlocked(const ExecutorState& from) const {
    return MoveBlocked(field_.Size, from, *this);
}

bool IsMoveBlocked(const Field& field, const ExecutorState& from) {
    return MoveBlocked(field.Size, from, field);
}

}  // namespace vertunya
