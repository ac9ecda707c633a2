#pragma once

// The entry points of the work window that start runs and judgements: the speed buttons,
// the Stop button, the control-run button and the tick of Timer5. A time-out that comes
// while the pupil's debug run is yielding never judges inside that run: the tick presses
// Stop and leaves the judgement pending; the speed button's handler judges once the run
// has unwound.

#include <functional>

#include "tasks/scoring.h"
#include "world/run_drivers.h"

namespace vertunya {

// What the window does after an entry point returns.
enum class WindowAction {
    None,
    PrepareNextTask,  // the per-task reset: the next task waits for "Начать"
    Close,            // LevelFinished: the work window closes
};

class WorkSession {
  public:
    // control_run: the whole control run, ending with MoveOn.
    WorkSession(RunDrivers& drivers, LevelScoring& scoring, std::function<void()> control_run);

    WindowAction SpeedButtonClick(SpeedSetting speed);
    // F10: starts a debug run line by line, or in one goes on by a line.
    WindowAction LineByLineClick();
    void StopButtonClick() { drivers_.StopButtonClick(); }
    // FixToolButtonControlGo: the control run's speeds, then the control run.
    WindowAction ControlGoClick();
    // Every 100 ms while Timer5 is on.
    WindowAction Timer5Tick();

    bool JudgementPending() const { return judgement_pending_; }
    bool Judging() const { return judging_; }

  private:
    WindowAction Judge();
    // A speed button or F10: the drivers start the run (or change a running one's pace);
    // a judgement left pending by a time-out inside the run follows it.
    WindowAction DebugRunClick(const std::function<void()>& click);

    RunDrivers& drivers_;
    LevelScoring& scoring_;
    std::function<void()> control_run_;
    bool judgement_pending_ = false;
    bool judging_ = false;
};

}  // namespace vertunya
