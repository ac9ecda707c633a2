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

void AddOnce(std::vector<CellPoint>& list, CellPoint step) {
    if (std::find(list.begin(), list.end(), step) == list.end()) list.push_back(step);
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
}

void Trace::AddHorizontal(CellPoint step) { AddOnce(HorizontalSteps, step); }
void Trace::AddVertical(CellPoint step) { AddOnce(VerticalSteps, step); }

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

ExecutorState MovedOneCell(const ExecutorState& from) {
    ExecutorState to = from;
    switch (from.Direction) {
        case kEast:
            to.X = static_cast<int16_t>(from.X + 1);
            break;
        case kNorth:
            to.Y = static_cast<int16_t>(from.Y - 1);
            break;
        case kWest:
            to.X = static_cast<int16_t>(from.X - 1);
            break;
        case kSouth:
            to.Y = static_cast<int16_t>(from.Y + 1);
            break;
        default:
            break;
    }
    return to;
}

}  // namespace vertunya
