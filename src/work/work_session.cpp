#include "work/work_session.h"

#include <utility>

namespace vertunya {

WorkSession::WorkSession(RunDrivers& drivers, LevelScoring& scoring,
                         std::function<void()> control_run)
    : drivers_(drivers), scoring_(scoring), control_run_(std::move(control_run)) {}

WindowAction WorkSession::Judge() {
    judging_ = true;
    if (control_run_) control_run_();
    judging_ = false;
    return scoring_.LevelFinished() ? WindowAction::Close : WindowAction::PrepareNextTask;
}

WindowAction WorkSession::SpeedButtonClick(SpeedSetting speed) {
    // A click handled at a yield of a run in progress starts nothing.
    if (judging_ || drivers_.Running()) return WindowAction::None;
    drivers_.SpeedButtonClick(speed);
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
