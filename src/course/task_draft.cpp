/*
 * Keeps the task being edited together with whole-task copies for undo, redo and the last saved
 * state. An edit runs as a lambda inside Step, which compares the result with the task as it was
 * and files the earlier copy in the undo list only when something differs. Undo and Redo then pass
 * whole tasks between the two lists. Renumbering and the writing of a hint page go round this
 * history and alter the copies too, because they record what has happened to the files. HitField
 * stands apart: it turns a pixel into the cell or edge that the wall edits take.
 */
#include "course/task_draft.h"

#include <algorithm>
#include <utility>

#include "algorithm/algorithm_text.h"
#include "course/course_folder.h"

namespace vertunya {

namespace {

// What counts as a change is decided here. A field left out of the comparison would be invisible
// to Step and Modified: an edit of that field alone would make no undo step and would not be
// reported as unsaved. A new field of TaskDefinition therefore needs its place here.
bool SameDefinition(const TaskDefinition& a, const TaskDefinition& b) {
    if (a.TaskNumber != b.TaskNumber || a.ShowsPattern != b.ShowsPattern ||
        a.HasTarget != b.HasTarget || a.TimeLimit != b.TimeLimit || a.StudyTask != b.StudyTask ||
        a.Statement != b.Statement || a.SeveralSizes != b.SeveralSizes ||
        !(a.SizeMenu == b.SizeMenu)) {
        return false;
    }
    for (std::size_t i = 0; i < a.Layouts.size(); ++i) {
        if (a.Layouts[i].Available != b.Layouts[i].Available) return false;
        // The layout of a size the task does not have is ignored, so data left behind after a size
        // is switched off makes no difference between two tasks.
        if (a.Layouts[i].Available && !(a.Layouts[i].Layout == b.Layouts[i].Layout)) return false;
    }
    return true;
}

bool Same(const HeldTask& a, const HeldTask& b) {
    return SameDefinition(a.Definition, b.Definition) && a.Solution == b.Solution &&
           a.Alternatives == b.Alternatives && a.Ordinal == b.Ordinal && a.HasPage == b.HasPage &&
           a.NewHint == b.NewHint;
}

// The size itself is outside: on a 12x12 field the coordinates run from 0 to 11.
bool Inside(CellPoint cell, int size) {
    return cell.X >= 0 && cell.Y >= 0 && cell.X < size && cell.Y < size;
}

// The size menu and the one-or-several form follow the sizes the task has.
void SettleSizes(TaskDefinition& task) {
    int count = 0;
    for (std::size_t i = 0; i < task.Layouts.size(); ++i) {
        task.SizeMenu.ItemUsable[i] = task.Layouts[i].Available;
        if (task.Layouts[i].Available) ++count;
    }
    // A task posed on the smallest size alone is in the single form; 12 and 14 together give a
    // count of 2 and the several-sizes form. One size other than the smallest also needs the
    // second form, since the single form has no room to name its size.
    task.SeveralSizes = count > 1 || !task.Layouts[0].Available;
    task.SizeMenu.Enabled = task.SeveralSizes;
}

// A wall is named by the cell it closes from below ('H') or from the right ('V'). A hit on a cell
// or on nothing gives no wall, which the callers take as a refusal. Only the cell is tested here;
// it is HitField that leaves out the field's border.
std::optional<WallSegment> EdgeWall(const FieldHit& edge, int size) {
    if (!Inside(edge.Cell, size)) return std::nullopt;
    if (edge.What == FieldHit::Kind::BottomEdge) return WallSegment{'H', edge.Cell.X, edge.Cell.Y};
    if (edge.What == FieldHit::Kind::RightEdge) return WallSegment{'V', edge.Cell.X, edge.Cell.Y};
    return std::nullopt;
}

}  // namespace

// Both sides of a line between cells name the same edge. With origin 8, cell 20 and n 12, px 67
// gives column 2 at offset 19, px 68 gives column 3 at offset 0, and half-way down a cell both
// return the right edge of column 2.
FieldHit HitField(int px, int py, int origin, int cell, int n) {
    if (cell <= 0) return {};
    const int fx = px - origin;
    const int fy = py - origin;
    if (fx < 0 || fy < 0 || fx >= n * cell || fy >= n * cell) return {};
    const int x = fx / cell;
    const int y = fy / cell;
    const int in_x = fx % cell;
    const int in_y = fy % cell;
    // At least 1, so that an edge can still be hit when cells are under five pixels: the pixel at
    // distance 0 passes the strict comparison below.
    const int near = std::max(1, cell / 5);
    // The distances to the cell's four sides; the nearest one within reach wins.
    struct Side {
        int Distance;
        FieldHit Hit;
    };
    const Side sides[] = {
        {cell - 1 - in_y,
         {FieldHit::Kind::BottomEdge, {static_cast<int16_t>(x), static_cast<int16_t>(y)}}},
        {in_y,
         {FieldHit::Kind::BottomEdge, {static_cast<int16_t>(x), static_cast<int16_t>(y - 1)}}},
        {cell - 1 - in_x,
         {FieldHit::Kind::RightEdge, {static_cast<int16_t>(x), static_cast<int16_t>(y)}}},
        {in_x, {FieldHit::Kind::RightEdge, {static_cast<int16_t>(x - 1), static_cast<int16_t>(y)}}},
    };
    const Side* best = nullptr;
    for (const Side& side : sides) {
        // The upper and left sides are held as the edges of the neighbouring cell, so on the
        // field's border they get a coordinate of -1. These and the far border are dropped, and a
        // point there counts as its cell.
        const bool inner =
            side.Hit.Cell.X >= 0 && side.Hit.Cell.Y >= 0 &&
            !(side.Hit.What == FieldHit::Kind::BottomEdge && side.Hit.Cell.Y >= n - 1) &&
            !(side.Hit.What == FieldHit::Kind::RightEdge && side.Hit.Cell.X >= n - 1);
        // On equal distances the side listed first stays. At offset 1, 1 in a cell of 20 the upper
        // and left sides are both 1 away, and the upper one wins.
        if (inner && side.Distance < near && (!best || side.Distance < best->Distance))
            best = &side;
    }
    if (best) return best->Hit;
    return {FieldHit::Kind::Cell, {static_cast<int16_t>(x), static_cast<int16_t>(y)}};
}

// saved_ is copied from the member, not from the parameter, which has been moved from by then.
// This relies on task_ being declared before saved_.
TaskDraft::TaskDraft(HeldTask task) : task_(std::move(task)), saved_(task_) {}

// Contents are compared instead of keeping a flag, so undoing back to the saved state makes the
// task unmodified again.
bool TaskDraft::Modified() const { return !Same(task_, saved_); }

// The old number must vanish from the history as well, or an Undo would bring it back and the next
// save would write to the files of that number.
void TaskDraft::Renumbered(int number, int ordinal) {
    task_.Definition.TaskNumber = number;
    task_.Ordinal = ordinal;
    saved_.Definition.TaskNumber = number;
    saved_.Ordinal = ordinal;
    for (HeldTask& step : undo_) step.Definition.TaskNumber = number, step.Ordinal = ordinal;
    for (HeldTask& step : redo_) step.Definition.TaskNumber = number, step.Ordinal = ordinal;
}

// Gives a pointer into task_, so what is written through it belongs to the running step. Null
// stands for a size out of range or one the task does not have.
FieldLayout* TaskDraft::Layout(int size) {
    if (size < kMinFieldSize || size > kMaxFieldSize) return nullptr;
    SizeLayout& entry = task_.Definition.Layouts[static_cast<std::size_t>(size - kMinFieldSize)];
    return entry.Available ? &entry.Layout : nullptr;
}

// The change works on task_ itself while `before` keeps the old state. A change that returns false
// is rolled back, even if it had already altered something; one that returns true but leaves the
// task equal makes no step and keeps the redo list.
template <typename Change>
bool TaskDraft::Step(Change change) {
    HeldTask before = task_;
    if (!change()) {
        task_ = std::move(before);
        return false;
    }
    if (Same(before, task_)) return false;
    undo_.push_back(std::move(before));
    // The undone tasks grew from a state that has now been left, so they can no longer be brought
    // again.
    redo_.clear();
    return true;
}

bool TaskDraft::ToggleWall(int size, const FieldHit& edge) {
    return Step([&] {
        FieldLayout* layout = Layout(size);
        const std::optional<WallSegment> wall = EdgeWall(edge, size);
        if (!layout || !wall) return false;
        std::vector<CellPoint>& list =
            wall->Orientation == 'H' ? layout->HorizontalWalls : layout->VerticalWalls;
        const CellPoint cell{wall->X, wall->Y};
        const auto found = std::find(list.begin(), list.end(), cell);
        if (found != list.end()) {
            // Removes each entry for the edge, so one click clears it even if the list holds the
            // wall twice.
            list.erase(std::remove(list.begin(), list.end(), cell), list.end());
        } else {
            list.push_back(cell);
        }
        return true;
    });
}

bool TaskDraft::MoveStart(int size, CellPoint cell) {
    return Step([&] {
        FieldLayout* layout = Layout(size);
        if (!layout || !Inside(cell, size)) return false;
        layout->Start = cell;
        return true;
    });
}

bool TaskDraft::TurnStart(int size) {
    return Step([&] {
        FieldLayout* layout = Layout(size);
        if (!layout) return false;
        // Wraps at a full turn: 270 becomes 0.
        layout->StartDirection = static_cast<int16_t>((layout->StartDirection + 90) % 360);
        return true;
    });
}

bool TaskDraft::MoveTarget(int size, CellPoint cell) {
    return Step([&] {
        FieldLayout* layout = Layout(size);
        if (!layout || !task_.Definition.HasTarget || !Inside(cell, size)) return false;
        layout->Target = cell;
        return true;
    });
}

// Walls fill the slots from 0 without gaps. With one wall present, index 0 changes it, index 1
// adds a second and index 2 is refused.
bool TaskDraft::PlaceMovableWall(int size, int index, int placement, const FieldHit& edge) {
    return Step([&] {
        FieldLayout* layout = Layout(size);
        const std::optional<WallSegment> wall = EdgeWall(edge, size);
        if (!layout || !wall || index < 0 || index >= kMaxMovableWalls ||
            index > layout->MovableWallCount || (placement != 1 && placement != 2)) {
            return false;
        }
        MovableWall& movable = layout->MovableWalls[static_cast<std::size_t>(index)];
        if (index == layout->MovableWallCount) {
            movable = MovableWall{*wall, *wall, 0};
            ++layout->MovableWallCount;
        }
        (placement == 1 ? movable.Placement1 : movable.Placement2) = *wall;
        return true;
    });
}

bool TaskDraft::RemoveMovableWall(int size, int index) {
    return Step([&] {
        FieldLayout* layout = Layout(size);
        if (!layout || index < 0 || index >= layout->MovableWallCount) return false;
        // Later walls move down by one and so change their index. Removing 0 of three puts 1 into
        // 0 and 2 into 1, and slot 2 is reset.
        for (int i = index; i + 1 < layout->MovableWallCount; ++i) {
            layout->MovableWalls[static_cast<std::size_t>(i)] =
                layout->MovableWalls[static_cast<std::size_t>(i + 1)];
        }
        --layout->MovableWallCount;
        layout->MovableWalls[static_cast<std::size_t>(layout->MovableWallCount)] = MovableWall{};
        return true;
    });
}

bool TaskDraft::SetSizeAvailable(int size, bool available) {
    return Step([&] {
        // The smallest size can be neither added nor removed, which leaves the copying below a
        // size to start from.
        if (size <= kMinFieldSize || size > kMaxFieldSize) return false;
        TaskDefinition& task = task_.Definition;
        SizeLayout& entry = task.Layouts[static_cast<std::size_t>(size - kMinFieldSize)];
        if (entry.Available == available) return false;
        if (available) {
            // The nearest smaller size the task has (12 at least) is the start.
            for (int from = size - 1; from >= kMinFieldSize; --from) {
                const SizeLayout& source =
                    task.Layouts[static_cast<std::size_t>(from - kMinFieldSize)];
                if (source.Available) {
                    entry.Layout = source.Layout;
                    break;
                }
            }
        }
        entry.Available = available;
        SettleSizes(task);
        return true;
    });
}

bool TaskDraft::SetStatement(std::vector<std::string> lines) {
    return Step([&] {
        task_.Definition.Statement = std::move(lines);
        return true;
    });
}

bool TaskDraft::SetTimeLimit(int seconds) {
    return Step([&] {
        if (seconds < 1 || seconds > kMaxTimeLimit) return false;
        task_.Definition.TimeLimit = seconds;
        return true;
    });
}

// Flag, goal line and the targets on the available sizes change in one step, so a single Undo
// restores them together.
bool TaskDraft::SetHasTarget(bool has_target) {
    return Step([&] {
        TaskDefinition& task = task_.Definition;
        task.HasTarget = has_target;
        // The solution's goal line says what the task asks.
        if (task_.Solution.size() > 2 && RecogniseLine(task_.Solution[2]) == LineKind::Goal) {
            task_.Solution[2] =
                std::string(has_target ? line_text::kGoalTarget : line_text::kGoalPattern);
        }
        for (int size = kMinFieldSize; size <= kMaxFieldSize; ++size) {
            FieldLayout* layout = Layout(size);
            if (!layout) continue;
            if (!has_target) {
                // The pair -1, -1 stands for no target, as in the task file. When a target is
                // switched on, one already inside the field is kept; otherwise it goes to the
                // upper right corner, 12, 0 on a 13x13 field.
                layout->Target = {-1, -1};
            } else if (!Inside(layout->Target, size)) {
                layout->Target = {static_cast<int16_t>(size - 1), 0};
            }
        }
        return true;
    });
}

bool TaskDraft::SetShowsPattern(bool shows_pattern) {
    return Step([&] {
        task_.Definition.ShowsPattern = shows_pattern;
        return true;
    });
}

bool TaskDraft::SetStudyTask(bool study) {
    return Step([&] {
        task_.Definition.StudyTask = study;
        return true;
    });
}

bool TaskDraft::SetSolution(std::vector<std::string> lines) {
    return Step([&] {
        task_.Solution = std::move(lines);
        return true;
    });
}

bool TaskDraft::AddAlternative(std::vector<std::string> lines) {
    return Step([&] {
        // The limit matches the file numbers that saving goes through when it deletes alternatives
        // no longer held.
        if (task_.Alternatives.size() >= static_cast<std::size_t>(kMaxAlternatives)) return false;
        task_.Alternatives.push_back(std::move(lines));
        return true;
    });
}

bool TaskDraft::SetAlternative(std::size_t k, std::vector<std::string> lines) {
    return Step([&] {
        if (k >= task_.Alternatives.size()) return false;
        task_.Alternatives[k] = std::move(lines);
        return true;
    });
}

bool TaskDraft::RemoveAlternative(std::size_t k) {
    return Step([&] {
        if (k >= task_.Alternatives.size()) return false;
        task_.Alternatives.erase(task_.Alternatives.begin() + static_cast<long>(k));
        return true;
    });
}

bool TaskDraft::SetNewHint(std::vector<std::string> lines) {
    return Step([&] {
        // Once there is a page, the hint is no longer edited through the draft.
        if (task_.HasPage) return false;
        task_.NewHint = std::move(lines);
        return true;
    });
}

// Each held copy is marked, so Undo cannot return to a state without a page, and the saved copy
// stays equal where it was equal before.
void TaskDraft::PageWritten() {
    // The page is a file of the folder now; its hint is no longer the draft's to keep.
    auto written = [](HeldTask& held) {
        held.HasPage = true;
        held.NewHint.clear();
    };
    written(task_);
    written(saved_);
    for (HeldTask& step : undo_) written(step);
    for (HeldTask& step : redo_) written(step);
}

bool TaskDraft::Undo() {
    if (undo_.empty()) return false;
    redo_.push_back(std::move(task_));
    task_ = std::move(undo_.back());
    undo_.pop_back();
    return true;
}

bool TaskDraft::Redo() {
    if (redo_.empty()) return false;
    undo_.push_back(std::move(task_));
    task_ = std::move(redo_.back());
    redo_.pop_back();
    return true;
}

}  // namespace vertunya
