#pragma once

// The executor's world: the field of the selected size with its walls and points, the
// executor's cell and direction, and the traces of its steps.

#include <array>
#include <cstdint>
#include <vector>

namespace vertunya {

// Directions are degrees: 0 east, 90 north (Y - 1), 180 west, 270 south (Y + 1).
inline constexpr int16_t kEast = 0;
inline constexpr int16_t kNorth = 90;
inline constexpr int16_t kWest = 180;
inline constexpr int16_t kSouth = 270;

inline constexpr int kMinFieldSize = 12;
inline constexpr int kMaxFieldSize = 15;
inline constexpr int kMaxMovableWalls = 3;

struct CellPoint {
    int16_t X = 0;
    int16_t Y = 0;
    friend bool operator==(const CellPoint&, const CellPoint&) = default;
};

// A wall on the bottom ('H') or right ('V') edge of cell (X, Y). The orientation is the
// one character the task file gives; only 'H' and 'V' block anything.
struct WallSegment {
    char Orientation = 'H';
    int16_t X = 0;
    int16_t Y = 0;
    friend bool operator==(const WallSegment&, const WallSegment&) = default;
};

// A wall that stands in one of two placements; State 0 nowhere, 1 or 2 the placement.
struct MovableWall {
    WallSegment Placement1;
    WallSegment Placement2;
    int32_t State = 0;
    friend bool operator==(const MovableWall&, const MovableWall&) = default;
};

struct Field {
    int16_t Size = 12;
    CellPoint Start;
    int16_t StartDirection = kEast;
    bool HasTarget = false;
    CellPoint Target{-1, -1};
    std::vector<CellPoint> HorizontalWalls;
    std::vector<CellPoint> VerticalWalls;
    // Three slots always exist; MovableWallCount of them are in use.
    std::array<MovableWall, kMaxMovableWalls> MovableWalls{};
    int MovableWallCount = 0;

    bool HasHorizontalWall(int x, int y) const;
    bool HasVerticalWall(int x, int y) const;
};

struct ExecutorState {
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Direction = kEast;
    friend bool operator==(const ExecutorState&, const ExecutorState&) = default;
};

// Unit segments between cell centres, each at most once, in the order first walked.
// A horizontal step (X, Y) joins (X, Y) and (X + 1, Y); a vertical one (X, Y) and (X, Y + 1).
struct Trace {
    std::vector<CellPoint> HorizontalSteps;
    std::vector<CellPoint> VerticalSteps;

    void Clear();
    void AddHorizontal(CellPoint step);
    void AddVertical(CellPoint step);
    friend bool operator==(const Trace&, const Trace&) = default;
};

// True when a move from `from` in `direction` is stopped by a wall or the field's edge.
// A direction other than the four blocks nothing.
bool IsMoveBlocked(const Field& field, const ExecutorState& from);

// The cell one move ahead (no test of walls).
ExecutorState MovedOneCell(const ExecutorState& from);

}  // namespace vertunya
