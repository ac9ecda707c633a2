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
// The lists are read freely; they grow through Add and empty through Clear.
struct Trace {
    std::vector<CellPoint> HorizontalSteps;
    std::vector<CellPoint> VerticalSteps;

    void Clear();
    void AddHorizontal(CellPoint step) { Add(HorizontalSteps, horizontal_held_, step); }
    void AddVertical(CellPoint step) { Add(VerticalSteps, vertical_held_, step); }
    // Adds every step of `other` in its order, as AddHorizontal and AddVertical would.
    void AddAll(const Trace& other) {
        AddAllOf(HorizontalSteps, horizontal_held_, other.HorizontalSteps);
        AddAllOf(VerticalSteps, vertical_held_, other.VerticalSteps);
    }
    // Two traces are equal when their lists are.
    friend bool operator==(const Trace& a, const Trace& b) {
        return a.HorizontalSteps == b.HorizontalSteps && a.VerticalSteps == b.VerticalSteps;
    }

    // Which steps inside the largest field a list holds, so that a step walked again is
    // known without searching the list; steps outside it are searched for.
    struct StepsHeld {
        static constexpr int kSide = 16;
        std::array<uint64_t, kSide * kSide / 64> bits{};
        // The length of the list when these bits were last brought up to date: a list
        // that has grown or shrunk in another way is read afresh.
        std::size_t counted = 0;

        static bool Inside(CellPoint step) {
            return step.X >= 0 && step.Y >= 0 && step.X < kSide && step.Y < kSide;
        }
        static int BitOf(CellPoint step) { return step.Y * kSide + step.X; }
        bool Holds(CellPoint step) const {
            const int bit = BitOf(step);
            return (bits[static_cast<std::size_t>(bit / 64)] >> (bit % 64)) & 1u;
        }
        void Set(CellPoint step) {
            const int bit = BitOf(step);
            bits[static_cast<std::size_t>(bit / 64)] |= uint64_t{1} << (bit % 64);
        }
    };

  private:
    // Inline: a walk repeats its steps thousands of times.
    static void Add(std::vector<CellPoint>& list, StepsHeld& held, CellPoint step) {
        if (held.counted == list.size() && StepsHeld::Inside(step)) {
            if (held.Holds(step)) return;
            held.Set(step);
            list.push_back(step);
            held.counted = list.size();
            return;
        }
        AddSlowly(list, held, step);
    }
    static void AddSlowly(std::vector<CellPoint>& list, StepsHeld& held, CellPoint step);
    static void AddAllOf(std::vector<CellPoint>& list, StepsHeld& held,
                         const std::vector<CellPoint>& steps);

    StepsHeld horizontal_held_;
    StepsHeld vertical_held_;
};

// True when a move from `from` in `direction` is stopped by a wall or the field's edge.
// A direction other than the four blocks nothing.
bool IsMoveBlocked(const Field& field, const ExecutorState& from);

namespace field_detail {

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

}  // namespace field_detail

// The walls of a field as they stand now, in a grid of cells, for a run during which no
// wall can move or change: the same answers as the field's lists, without searching them.
// Cells beyond the largest field are looked up in the lists. The field must outlive it.
class WallGrid {
  public:
    explicit WallGrid(const Field& field);
    // Inline: a run asks at every step and every condition.
    bool HasHorizontalWall(int x, int y) const {
        if (!Inside(x, y)) return field_.HasHorizontalWall(x, y);
        return (horizontal_[static_cast<std::size_t>(y)] >> x) & 1u;
    }
    bool HasVerticalWall(int x, int y) const {
        if (!Inside(x, y)) return field_.HasVerticalWall(x, y);
        return (vertical_[static_cast<std::size_t>(y)] >> x) & 1u;
    }
    bool IsMoveBlocked(const ExecutorState& from) const {
        return field_detail::MoveBlocked(field_.Size, from, *this);
    }

  private:
    static constexpr int kSide = 16;
    static bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < kSide && y < kSide; }

    const Field& field_;
    // Bit x of row y: a wall below (horizontal) or right of (vertical) cell (x, y).
    std::array<uint16_t, kSide> horizontal_{};
    std::array<uint16_t, kSide> vertical_{};
};

// The cell one move ahead (no test of walls). Inline: it is on the way of every step, and
// out of line the six-byte result went through memory in pieces.
inline ExecutorState MovedOneCell(const ExecutorState& from) {
    int x = from.X;
    int y = from.Y;
    switch (from.Direction) {
        case kEast:
            ++x;
            break;
        case kNorth:
            --y;
            break;
        case kWest:
            --x;
            break;
        case kSouth:
            ++y;
            break;
        default:
            break;
    }
    return ExecutorState{static_cast<int16_t>(x), static_cast<int16_t>(y), from.Direction};
}

}  // namespace vertunya
