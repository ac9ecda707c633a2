/*
 * Connects the lesson's steps to the level loader, the lesson clock, the pass results and the work
 * window. Levels are loaded into the shared lesson state, which the clock and the work window are
 * also given. While a work window runs, its callbacks forward task starts, run counts and outcomes
 * to the results. Panel places and file dialogs outlive each window, so the next one continues
 * with them.
 */
#include "app/course_lesson_services.h"

#include <QStatusBar>
#include <utility>

#include "lessons/lesson_table.h"
#include "lessons/pass_results.h"
#include "tasks/ui/help_window.h"
#include "work/ui/algorithm_file_dialogs.h"
#include "work/ui/work_window.h"

namespace vertunya {

// lesson_clock_ is declared before clock_ and so is built first; it takes the parameter because
// the member reference is not yet bound.
CourseLessonServices::CourseLessonServices(LessonState& state, Messages& messages,
                                           const Clock& clock, TfrmHelp9& help,
                                           PassResults& results, QWidget* parent)
    : state_(state),
      messages_(messages),
      lesson_clock_(state, clock, messages),
      clock_(clock),
      help_(help),
      results_(results),
      parent_(parent) {}

bool CourseLessonServices::LoadLevel(int topic, int level) {
    // The qualified name reaches the free function; unqualified, it would find this method. A
    // failed load returns before the results hear of a new level.
    if (!vertunya::LoadLevel(state_.ProgramDir, topic, level, state_, messages_)) return false;
    results_.LevelStarted();
    return true;
}

bool CourseLessonServices::SetUpWorkPeriod() {
    lesson_clock_.SetUpWorkPeriod();
    return lesson_clock_.TimerMainOn();
}

void CourseLessonServices::RunWorkWindow() {
    WorkWindowServices services = DefaultWorkWindowServices();
    services.show_help = [this] { help_.ShowHelp(); };
    services.progress.TaskStarted = [this](int ordinal, int task_number) {
        results_.TaskStarted(ordinal, task_number);
    };
    services.progress.RunsCounted = [this](int runs, int control_runs) {
        results_.RunsCounted(runs, control_runs);
    };
    services.progress.OutcomeRecorded = [this](const RecordedOutcome& outcome) {
        results_.OutcomeRecorded(outcome);
    };
    // Made at the first window and kept here, so every later window is handed the same object.
    if (!panel_places_) panel_places_ = std::make_shared<FloatingPanelDrags>();
    services.panel_places = panel_places_;
    services.high_contrast_field = high_contrast_field_;
    if (!file_dialogs_) file_dialogs_ = std::make_shared<AlgorithmFileDialogs>(state_.ProgramDir);
    // The callback holds its own share of the dialogs, so they live as long as it does.
    services.choose_save_file = [dialogs = file_dialogs_](QWidget* parent) {
        return dialogs->ChooseToSave(parent);
    };
    services.choose_open_file = [dialogs = file_dialogs_](QWidget* parent) {
        return dialogs->ChooseToOpen(parent);
    };
    // The welcome window's countdown would show below the work window and, while a verdict
    // is told, disagree with the work window's own: one countdown is on screen at a time.
    QStatusBar* welcome_bar =
        parent_ != nullptr ? parent_->findChild<QStatusBar*>(QStringLiteral("StatusBar")) : nullptr;
    // isHidden tells whether the bar itself was hidden, whatever its parent's state, so a bar
    // already hidden beforehand is not shown afterwards.
    const bool bar_shown = welcome_bar != nullptr && !welcome_bar->isHidden();
    if (bar_shown) welcome_bar->hide();
    TfrmVeExe9 window(state_, messages_, clock_, DefaultScreenArea(), std::move(services), parent_);
    window.ShowModal();
    if (bar_shown) welcome_bar->show();
}

CountdownTick CourseLessonServices::TimerMainTick() {
    // The tick comes first, so that the text and the timer's state returned are those after it;
    // the second value is true once the timer is off.
    lesson_clock_.TimerMainTick();
    return {lesson_clock_.CountdownText(), !lesson_clock_.TimerMainOn()};
}

WorkPeriodLines CourseLessonServices::InformationLines() {
    return {WorkStartText(state_.WorkStart), WorkEndText(state_.WorkEnd),
            AvailableText(state_.WorkEnd - state_.WorkStart)};
}

std::string CourseLessonServices::AvailableLineNow() { return lesson_clock_.Timer6Text(); }

void CourseLessonServices::WorkStarted() { results_.PassStarted(); }

void CourseLessonServices::WorkFinished() { results_.WorkFinished(); }

}  // namespace vertunya
