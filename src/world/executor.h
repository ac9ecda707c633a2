#pragma once

// The executor's world and what the executor can do in it: test for a wall ahead, turn,
// step and jump, and refuse when a wall or the field's edge is in the way. Each
// operation is plain logic plus a fixed sequence of drawing calls and pauses.

#include "algorithm/conditions.h"
#include "host/messages.h"
#include "world/field.h"
#include "world/field_view.h"
#include "world/run_host.h"

namespace vertunya {

class World {
  public:
    // wall_warning_shown is the program-wide flag that the long refusal text was shown.
    World(FieldView& view, RunHost& host, Messages& messages, bool& wall_warning_shown);
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    FieldView& View() { return view_; }
    RunHost& Host() { return *host_; }
    // A run line by line puts a host of its own in front of the window's for its length;
    // returns the host that was there.
    RunHost& ReplaceHost(RunHost& host) {
        RunHost& old = *host_;
        host_ = &host;
        return old;
    }
    Messages& MessageBoxes() { return messages_; }

    bool IsWallAhead() const {
        return wall_grid_ ? wall_grid_->IsMoveBlocked(executor) : IsMoveBlocked(field, executor);
    }
    // The answer to a condition's question.
    bool Answer(WorldQuestion question) const {
        switch (question) {
            case WorldQuestion::WallAhead:
                return IsWallAhead();
        }
        return false;
    }
    void Turn();
    void StepWithTrace();
    // Inline, as the walls' test and the trace's record: the reference run makes
    // thousands of steps.
    void StepSilently() {
        if (IsWallAhead()) {
            Refuse();
            return;
        }
        RecordStep(ReferenceTrace);
        executor = MovedOneCell(executor);
    }
    void Jump();
    void Refuse();
    void Pause(int ms) { host_->Pause(ms); }

    // While a run that handles no window input lasts, the walls cannot change: it may
    // have them looked up in a grid made as it began. nullptr for the field's own lists.
    void LookUpWallsIn(const WallGrid* grid) { wall_grid_ = grid; }

    // Puts the executor on point А with its start direction and draws the marks of
    // А and Б, the executor and the fixed walls, then presents the field.
    void PlaceExecutorAtStart();

    Field field;
    ExecutorState executor;
    Trace PupilTrace;
    Trace ReferenceTrace;
    bool StopFlag = false;
    bool SilentSteps = false;
    int StatementPause = 500;
    int TurnPause = 100;
    int BlinkPause = 100;
    bool& WallWarningShown;

  private:
    // The segment that a move from the executor's cell in its direction walks.
    void RecordStep(Trace& trace) const {
        const int16_t x = executor.X;
        const int16_t y = executor.Y;
        switch (executor.Direction) {
            case kEast:
                trace.AddHorizontal({x, y});
                break;
            case kNorth:
                trace.AddVertical({x, static_cast<int16_t>(y - 1)});
                break;
            case kWest:
                trace.AddHorizontal({static_cast<int16_t>(x - 1), y});
                break;
            case kSouth:
                trace.AddVertical({x, y});
                break;
            default:
                break;
        }
    }

    FieldView& view_;
    RunHost* host_;
    Messages& messages_;
    const WallGrid* wall_grid_ = nullptr;
};

}  // namespace vertunya
