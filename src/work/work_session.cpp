#include "work/work_session.h"

#include <utility>

namespace vertunya {

WorkSession::WorkSession(RunDrivers& drivers, LevelScoring& scoring,
                         std::function<void()> control_run)
    : drivers_(drivers), scoring_(scoring), control_run_(std::move(control_run)) {}

WindowAction WorkSession::Judge() {
    judging_ = true;
    scoring_.CountControlRun();
    if (control_run_) control_run_();
    judging_ = false;
    return scoring_.LevelFinished() ? WindowAction::Close : WindowAction::PrepareNextTask;
}

WindowAction WorkSession::SpeedButtonClick(SpeedSetting speed) {
    return DebugRunClick([&] { drivers_.SpeedButtonClick(speed); });
}

WindowAction WorkSession::LineByLineClick() {
    return DebugRunClick([&] { drivers_.LineByLineClick(); });
}

WindowAction WorkSession::DebugRunClick(const std::function<void()>& click) {
    if (judging_) return WindowAction::None;
    // A click handled at a yield of a run in progress starts nothing; the drivers let it
    // change the pace of a run going line by line.
    if (drivers_.Running()) {
        click();
        return WindowAction::None;
    }
    scoring_.CountRun();
    click();
    if (!judgement_pending_) return WindowAction::None;
    judgement_pending_ = false;
    return Judge();
}

WindowAction WorkSession::ControlGoClick() {
    if (judging_ || drivers_.Running()) return WindowAction::None;
    ApplySpeed(drivers_.TheWorld(), SpeedOf(SpeedSetting::ControlRun));
    return Judge();
}

WindowAction WorkSession::Timer5Tick() {
    if (judging_) return WindowAction::None;
    if (scoring_.Timer5Timer() == TimeOut::None) return WindowAction::None;
    if (drivers_.Running()) {
        // Inside the pupil's run: end it first; its button handler judges afterwards.
        drivers_.StopButtonClick();
        judgement_pending_ = true;
        return WindowAction::None;
    }
    return Judge();
}

}  // namespace vertunya
