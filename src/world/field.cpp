#include "world/field.h"

#include <algorithm>
#include <span>

namespace vertunya {

namespace {

// The slots of the movable walls in use; a count out of range in a spoilt field uses none
// beyond the slots there are.
std::span<const MovableWall> MovableWallsInUse(const Field& field) {
    const auto count =
        static_cast<std::size_t>(std::clamp(field.MovableWallCount, 0, kMaxMovableWalls));
    return std::span<const MovableWall>(field.MovableWalls).first(count);
}

// The placement a movable wall stands in; none in state 0 (or any other).
const WallSegment* StandingPlacement(const MovableWall& wall) {
    if (wall.State == 1) return &wall.Placement1;
    if (wall.State == 2) return &wall.Placement2;
    return nullptr;
}

bool MovableWallStandsAt(const Field& field, char orientation, int x, int y) {
    for (const MovableWall& wall : MovableWallsInUse(field)) {
        const WallSegment* placed = StandingPlacement(wall);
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
        // The bits are current by now, so Add takes its quick path and does not come back here.
        Add(list, held, step);
        return;
    }
    // A step outside the grid must not reach the bits: (16, 0) would share bit 16 with (0, 1).
    if (std::find(list.begin(), list.end(), step) == list.end()) list.push_back(step);
    held.counted = list.size();
}

// One placement's part joins the union of a run's trace at every placement's end: the
// bits are kept in a local while the list grows, instead of being checked against it at
// every step.
void Trace::AddAllOf(std::vector<CellPoint>& list, StepsHeld& held,
                     const std::vector<CellPoint>& steps) {
    // With stale bits the steps go in one by one, and the first of them has the bits rebuilt from
    // the list.
    if (held.counted != list.size()) {
        for (const CellPoint& step : steps) Add(list, held, step);
        return;
    }
    StepsHeld bits = held;
    for (const CellPoint& step : steps) {
        if (StepsHeld::Inside(step)) {
            if (bits.Holds(step)) continue;
            bits.Set(step);
            list.push_back(step);
        } else if (std::find(list.begin(), list.end(), step) == list.end()) {
            list.push_back(step);
        }
    }
    bits.counted = list.size();
    held = bits;
}

WallGrid::WallGrid(const Field& field) : field_(field) {
    const auto put = [](std::array<uint16_t, kSide>& rows, int x, int y) {
        if (Inside(x, y)) rows[static_cast<std::size_t>(y)] |= static_cast<uint16_t>(1u << x);
    };
    for (const CellPoint& wall : field.HorizontalWalls) put(horizontal_, wall.X, wall.Y);
    for (const CellPoint& wall : field.VerticalWalls) put(vertical_, wall.X, wall.Y);
    for (const MovableWall& wall : MovableWallsInUse(field)) {
        const WallSegment* placed = StandingPlacement(wall);
        if (!placed) continue;
        if (placed->Orientation == 'H') put(horizontal_, placed->X, placed->Y);
        if (placed->Orientation == 'V') put(vertical_, placed->X, placed->Y);
    }
}

bool IsMoveBlocked(const Field& field, const ExecutorState& from) {
    // The edge is tested before the walls: at Size 12 an executor at X 11 facing east is blocked
    // because 12 > 11, and no list is searched.
    return field_detail::MoveBlocked(field.Size, from, field);
}

}  // namespace vertunya
