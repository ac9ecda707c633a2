#pragma once

// A task as the teacher changes it in the course editor: its field on each size, its
// statement, flags and optimal solution. Every change is one step that Undo takes back
// and Redo brings again, whatever it changed.

#include <optional>
#include <string>
#include <vector>

#include "course/task_diagnosis.h"

namespace vertunya {

// What a point of the field picture lies on: a cell, or the edge between two cells where
// a wall can stand (the bottom edge of cell X, Y or its right edge). The field's outer edge
// is a wall already and is none of these.
struct FieldHit {
    enum class Kind { None, Cell, BottomEdge, RightEdge };
    Kind What = Kind::None;
    CellPoint Cell;
    friend bool operator==(const FieldHit&, const FieldHit&) = default;
};

// `origin` is where cell (0, 0) begins in the picture, `cell` the side of a cell in pixels,
// `n` the field size. A point within a fifth of a cell of an inner edge is on the edge.
FieldHit HitField(int px, int py, int origin, int cell, int n);

class TaskDraft {
  public:
    explicit TaskDraft(HeldTask task);

    const HeldTask& Task() const { return task_; }
    const TaskDefinition& Definition() const { return task_.Definition; }

    // Each returns true when the task changed (and so became one step of the history).
    bool ToggleWall(int size, const FieldHit& edge);
    bool MoveStart(int size, CellPoint cell);
    // A quarter turn to the left, as ПОВОРОТ turns.
    bool TurnStart(int size);
    bool MoveTarget(int size, CellPoint cell);
    // Puts placement 1 or 2 of movable wall `index` (0..2) on an edge; index equal to the
    // wall count adds a wall, standing there in both placements until the other is set.
    bool PlaceMovableWall(int size, int index, int placement, const FieldHit& edge);
    bool RemoveMovableWall(int size, int index);
    // A size taken on starts as a copy of the nearest size the task has; 12x12 stays.
    bool SetSizeAvailable(int size, bool available);
    bool SetStatement(std::vector<std::string> lines);
    bool SetTimeLimit(int seconds);
    bool SetHasTarget(bool has_target);
    bool SetShowsPattern(bool shows_pattern);
    bool SetStudyTask(bool study);
    bool SetSolution(std::vector<std::string> lines);
    // Other correct solutions: k from 0.
    bool AddAlternative(std::vector<std::string> lines);
    bool SetAlternative(std::size_t k, std::vector<std::string> lines);
    bool RemoveAlternative(std::size_t k);
    // The hint of a task that has no page yet.
    bool SetNewHint(std::vector<std::string> lines);
    // The page has been written.
    void PageWritten();

    bool Undo();
    bool Redo();
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Changed since it was opened or last saved.
    bool Modified() const;
    void MarkSaved() { saved_ = task_; }
    // After a renumbering the task is known by another number and place.
    void Renumbered(int number, int ordinal);

  private:
    FieldLayout* Layout(int size);
    // Applies `change` to a copy; keeps it as a step when it differs.
    template <typename Change>
    bool Step(Change change);

    HeldTask task_;
    HeldTask saved_;
    std::vector<HeldTask> undo_;
    std::vector<HeldTask> redo_;
};

}  // namespace vertunya
