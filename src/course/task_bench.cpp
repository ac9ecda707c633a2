/*
 * Sets up one task in a world without a window and judges an algorithm on it. Prepare or
 * PrepareHeld comes first and fills the task, its optimal solution and the field; SetAlgorithm
 * then gives the text to try, and Judge runs it. The message and host classes stand in for the
 * user: boxes are kept in a list, questions get a No, and a run that goes past its line bound is
 * stopped.
 */
#include "course/task_bench.h"

#include "host/clock.h"
#include "lessons/lesson_state.h"
#include "tasks/solution_check.h"

namespace vertunya {

namespace {

// Time stands still here, so the difference between two readings is zero however long a control
// run takes.
class FixedClock : public Clock {
  public:
    double TimeOfDay() const override { return 0.0; }
    CalendarDate Today() const override { return {}; }
    int64_t MonotonicMs() const override { return 0; }
};

}  // namespace

void RecordedMessages::Show(MessageIcon icon, std::string_view caption, std::string_view text) {
    Add({icon, std::string(caption), std::string(text)});
}

bool RecordedMessages::Ask(std::string_view caption, std::string_view text) {
    Add({MessageIcon::Question, std::string(caption), std::string(text)});
    return false;
}

void RecordedMessages::ShowErrorBox(std::string_view text) {
    Add({MessageIcon::Error, std::string(), std::string(text)});
}

void RecordedMessages::Add(ShownBox box) {
    // The listener is called before the box is moved into the list, while its texts are still
    // there.
    if (on_shown_) on_shown_(box);
    shown_.push_back(std::move(box));
}

void BoundedRunHost::Yield() {
    // A flag already raised is left alone, so Stopped() tells a run cut off by the bound from one
    // stopped otherwise. Nothing in this class lowers stopped_ again, so it stays set for later
    // runs on the same host.
    if (stop_flag_ && marked_ > bound_ && !*stop_flag_) {
        *stop_flag_ = true;
        stopped_ = true;
    }
}

void BoundedRunHost::LineMarked(int index) {
    ++marked_;
    if (marks_) marks_->push_back(index);
}

bool TaskBench::Prepare(const std::string& dir, int number, int ordinal) {
    Messages& messages = world.MessageBoxes();
    // The definition is loaded first because the other two loads need its HasTarget and
    // ShowsPattern.
    const bool posed = LoadTaskDefinition(dir, number, task, messages);
    const OptimalLoadResult loaded =
        LoadOptimalSolution(dir, number, ordinal, task.HasTarget, optimal, messages);
    optimal_loaded_ = loaded;
    const PatternChoice pattern = LoadPattern(dir, number, task.ShowsPattern, messages);
    if (!posed || pattern.Decision == PatternDecision::RequiredMissing) return false;
    SelectSize(kMinFieldSize);
    return loaded != OptimalLoadResult::NotAnAlgorithm;
}

std::string TaskBench::ReferenceRunFault() {
    std::string fault = vertunya::ReferenceRunFault(drivers, task, optimal);
    SelectSize(world.field.Size);
    return fault;
}

bool TaskBench::ReferenceStands(int number) {
    // Only a loaded solution is tried, as the program's task start does.
    if (optimal_loaded_ != OptimalLoadResult::Loaded) return true;
    const bool stands = ReferenceStandsTrial(drivers, task, optimal, number);
    SelectSize(world.field.Size);
    return stands;
}

void TaskBench::PrepareHeld(const TaskDefinition& definition,
                            std::vector<std::string> solution_lines, int ordinal) {
    task = definition;
    optimal = OptimalSolution{};
    if (!solution_lines.empty()) {
        optimal.Lines = CompleteOptimalLines(std::move(solution_lines), ordinal, task.HasTarget);
        CountOptimalStatistics(optimal);
    }
    SelectSize(kMinFieldSize);
}

bool TaskBench::SelectSize(int size) {
    if (!task.IsSizeAvailable(size)) return false;
    world.View().SetFieldSize(size);
    world.field.Size = static_cast<int16_t>(size);
    world.View().ClearField();
    // The layout must be in the field before the executor can be placed at its start.
    SelectFieldLayout(task, world.field);
    world.PlaceExecutorAtStart();
    drivers.ShowMovableWalls();
    return true;
}

void TaskBench::SetAlgorithm(std::vector<std::string> lines) {
    text.lines = std::move(lines);
    text.current = text.LineCount() >= 5 ? 4 : kNoLine;
    // The names and statistics are derived from the text, so replacing the lines without these two
    // calls would leave them describing the old algorithm.
    names = CollectProcedureNames(text);
    statistics.Recount(text);
}

TaskOutcome TaskBench::Judge(int number) {
    LessonState lesson;
    lesson.Level = 1;
    lesson.CurrentLevel.TaskCount = 1;
    lesson.CurrentLevel.WindowSize = 1;
    lesson.CurrentLevel.NeededCount = 1;
    lesson.CurrentLevel.TaskNumbers[0] = number;
    const FixedClock clock;
    NullRunHost quiet;
    LevelScoring scoring(lesson, clock, quiet, '.');
    scoring.StartLevel();
    ApplySpeed(world, SpeedOf(SpeedSetting::ControlRun));
    SolutionCheck check(drivers, task, optimal, statistics, scoring, {});
    return check.ControlRun();
}

}  // namespace vertunya
