/*
 * Keeps the account of a level while the window drives it, and computes the texts, colours and
 * rectangles the window shows. StartLevel sets the points and the first task, StartTaskTimer opens
 * each task, Timer5Timer watches both time limits, RecordOutcome stores the result and MoveOn
 * advances. An outcome must be recorded before MoveOn, because both work on the current ordinal.
 * Results, points and the lesson's flags live in the shared LessonState, while timers, run counts
 * and panel texts stay in the object. The free functions hold no state and depend only on their
 * arguments.
 */
#include "tasks/scoring.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "lessons/time_of_day.h"
#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

// Blue climbs from 104 at index 79 to 248 at index 61 and reaches 255 at 60. From there red and
// green rise by 4 a step up to 240 at index 0, so no component passes 255.
std::array<Rgb, kGaugeColourCount> GaugeColours() {
    std::array<Rgb, kGaugeColourCount> t{};
    t[81] = t[80] = {0, 0, 96};
    for (int i = 1; i <= 19; ++i) t[static_cast<std::size_t>(80 - i)] = {0, 0, 96 + 8 * i};
    t[60] = {0, 0, 255};
    for (int j = 1; j <= 60; ++j) t[static_cast<std::size_t>(60 - j)] = {4 * j, 4 * j, 255};
    return t;
}

// Gives 81 bands using colours 80 down to 0. The steps add up to 20*7 + 40*4 + 20*3 = 360 pixels,
// the range of GaugeHeight, so changing a run means changing both.
std::vector<GaugeBand> FullGaugeBands(int x0, int y0, int width, int height) {
    const auto colours = GaugeColours();
    std::vector<GaugeBand> bands;
    const int left = x0 + 2;
    const int right = x0 + width - 2;
    int top = y0 + height - 9;
    bands.push_back({{left, top, right, top + 7}, colours[80]});
    // Steps of 7, 4 and 3 pixels: the colours change faster towards the top.
    struct Run {
        int count;
        int step;
    };
    int colour = 79;
    for (const Run run : {Run{20, 7}, Run{40, 4}, Run{20, 3}}) {
        for (int i = 0; i < run.count; ++i) {
            top -= run.step;
            // Each band is 7 pixels high even where the step is 4 or 3, so it overlaps the one
            // below. Painted later, it hides that band's upper rows and leaves just a step's worth
            // visible; another painting order would spoil the scale.
            bands.push_back(
                {{left, top, right, top + 7}, colours[static_cast<std::size_t>(colour--)]});
        }
    }
    return bands;
}

// The cover hangs from the top and its lower edge moves down as h falls: in a strip 371 high, h =
// 100 puts that edge at y0 + 271.
PixelRect GaugeCover(int x0, int y0, int width, int height, int h) {
    return {x0 + 1, y0 + 1, x0 + width - 1, y0 + height - h};
}

std::string TaskTimeLeftText(double left) {
    // Turns a fraction of a day into whole seconds, rounded down, so less than one second left is
    // already told as over.
    const long long seconds = static_cast<long long>(std::floor(left * 86400.0));
    if (seconds <= 0) return std::string("время на задачу истекло"_w);
    return Join({"на задачу осталось "_w, IntToText(seconds / 60), " мин "_w,
                 IntToText(seconds % 60), " сек"_w});
}

std::vector<TaskMark> TaskMarks(const LevelResults& results, int task_count, int width,
                                int height) {
    std::vector<TaskMark> marks;
    // Also guards the division by task_count below.
    if (task_count <= 0) return marks;
    const int count = std::min(task_count, kMaxTasksPerLevel);
    // The width is shared among all tasks, even those beyond the cap on marks. With width 207 and
    // 10 tasks a cell is 203 / 10 = 20 pixels, task 3 spans 42 to 62, and the 3 pixels left over
    // stay free at the right.
    const int cell = (width - 4) / task_count;
    for (int i = 1; i <= count; ++i) {
        TaskMark mark;
        mark.Cell.Left = cell * (i - 1) + 2;
        mark.Cell.Right = mark.Cell.Left + cell;
        mark.Cell.Top = 2;
        mark.Cell.Bottom = height - 2;
        mark.Number = i;
        mark.Result = results.TaskResults[static_cast<std::size_t>(i - 1)];
        switch (mark.Result) {
            case kTaskStudy:
                mark.Colour = {255, 255, 0};
                break;
            case kTaskNotSolved:
                mark.Colour = {255, 0, 0};
                break;
            case kTaskSolved:
                mark.Colour = {0, 128, 0};
                break;
            // Any other code keeps ButtonFace true; the continue belongs to the for loop and skips
            // the line that clears it.
            default:
                marks.push_back(mark);
                continue;
        }
        mark.ButtonFace = false;
        marks.push_back(mark);
    }
    return marks;
}

int GaugeHeight(double task_left, double span) {
    // Written as a negation so that a NaN span is turned away together with zero and negative
    // ones.
    if (!(span > 0)) return 0;
    const double h = std::nearbyint(task_left / (span / 360.0));
    // Clamped while still a double, since converting an out-of-range value to int is undefined.
    return static_cast<int>(std::clamp(h, 0.0, 360.0));
}

std::string PointsText(double points, char decimal_separator) {
    // Infinity and NaN would print as words, so they are shown as zero.
    if (!std::isfinite(points)) points = 0.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", points);
    std::string text(buffer);
    for (char& c : text) {
        if (c == '.') c = decimal_separator;
    }
    return text;
}

std::string LessonLeftText(double left) {
    const ClockParts parts = SplitTime(left);
    // With an hour or more left the seconds are dropped; below that, minutes and seconds are
    // shown.
    if (parts.Hours > 0) {
        return Join({"  До конца урока:    "_w, IntToText(parts.Hours), HoursWord(parts.Hours),
                     "  ", IntToText(parts.Minutes), " мин"_w});
    }
    return Join({"  До конца урока:   "_w, IntToText(parts.Minutes), " мин  "_w,
                 IntToText(parts.Seconds), " сек"_w});
}

std::string TimeLimitText(int time_limit_seconds) {
    return Join({" ", IntToText(time_limit_seconds / 60), " мин "_w,
                 IntToText(time_limit_seconds % 60), " сек"_w});
}

// Lesson, clock and host are held by reference and must outlive this object.
LevelScoring::LevelScoring(LessonState& lesson, const Clock& clock, RunHost& host,
                           char decimal_separator, TaskProgressListener listener)
    : lesson_(lesson),
      clock_(clock),
      host_(host),
      decimal_separator_(decimal_separator),
      listener_(std::move(listener)) {}

// The count is raised before the listener is told, so the run now beginning is included. Calling
// an empty std::function throws, hence the test.
void LevelScoring::CountRun() {
    ++runs_;
    if (listener_.RunsCounted) listener_.RunsCounted(runs_, control_runs_);
}

void LevelScoring::CountControlRun() {
    ++control_runs_;
    if (listener_.RunsCounted) listener_.RunsCounted(runs_, control_runs_);
}

// Levels count from 1 and the array from 0. A level out of range gives null, which callers take as
// having no results.
LevelResults* LevelScoring::CurrentResults() {
    if (lesson_.Level < 1 || lesson_.Level > kLevelCount) return nullptr;
    return &lesson_.Levels[static_cast<std::size_t>(lesson_.Level - 1)];
}

const LevelResults* LevelScoring::CurrentResults() const {
    if (lesson_.Level < 1 || lesson_.Level > kLevelCount) return nullptr;
    return &lesson_.Levels[static_cast<std::size_t>(lesson_.Level - 1)];
}

double LevelScoring::CurrentPointsPerTask() const {
    if (lesson_.Level < 1 || lesson_.Level > kLevelCount) return 0.0;
    return lesson_.PointsPerTask[static_cast<std::size_t>(lesson_.Level - 1)];
}

int LevelScoring::TaskNumber() const {
    if (task_ordinal_ < 1 || task_ordinal_ > kMaxTasksPerLevel) return 0;
    return lesson_.CurrentLevel.TaskNumbers[static_cast<std::size_t>(task_ordinal_ - 1)];
}

// The panel holds finished text, so this must be called after each change of TotalPoints.
void LevelScoring::WritePointsPanel() {
    panels_[0] = Join({lesson_.PupilName, "  Сумма баллов = "_w,
                       PointsText(lesson_.TotalPoints, decimal_separator_)});
}

// Earlier levels count as the needed number of tasks times their points, whatever was really
// solved. At level 3, with 3 tasks of 1 point and 4 of 2 points needed before, the pupil starts
// from 3 + 8 = 11. The total is replaced, so starting a level again does not add them twice.
void LevelScoring::StartLevel() {
    double points = 0.0;
    for (int k = 1; k < lesson_.Level && k <= kLevelCount; ++k) {
        const auto index = static_cast<std::size_t>(k - 1);
        points += lesson_.Levels[index].NeededCount * lesson_.PointsPerTask[index];
    }
    lesson_.TotalPoints = points;
    WritePointsPanel();
    const LevelSpec& level = lesson_.CurrentLevel;
    panels_[1] = Join({"Уровень: "_w, IntToText(lesson_.Level), " ("_w,
                       PointsText(CurrentPointsPerTask(), decimal_separator_),
                       " баллов за задачу).  Требуется решить: "_w, IntToText(level.NeededCount),
                       " из "_w, IntToText(level.WindowSize), " задач"_w});
    if (LevelResults* results = CurrentResults()) results->TaskResults.fill(kTaskNotDone);
    task_ordinal_ = 1;
}

void LevelScoring::StartTaskTimer(int time_limit_seconds) {
    task_start_ = clock_.TimeOfDay();
    task_deadline_ = task_start_ + time_limit_seconds / 86400.0;
    task_start_ms_ = clock_.MonotonicMs();
    // Widened before multiplying, so a long limit cannot overflow int.
    task_limit_ms_ = int64_t{time_limit_seconds} * 1000;
    time_limit_label_ = TimeLimitText(time_limit_seconds);
    gauge_left_ = -1;
    timer5_on_ = true;
    runs_ = 0;
    control_runs_ = 0;
    // Told last, when the timer and the cleared counts already belong to the new task.
    if (listener_.TaskStarted) listener_.TaskStarted(task_ordinal_, TaskNumber());
}

TimeOut LevelScoring::Timer5Timer() {
    if (!timer5_on_) return TimeOut::None;
    const double reading = clock_.TimeOfDay();
    const double left = lesson_.WorkEnd - ReadingAfter(lesson_.WorkStart, lesson_.WorkEnd, reading);
    // The lesson is tested before the task, so when both have run out the caller gets Lesson.
    if (left > 0) {
        panels_[2] = LessonLeftText(left);
    } else {
        // Switched off before returning, so a further tick yields None and the time-out is
        // reported once.
        timer5_on_ = false;
        lesson_.TimeIsUp = true;
        return TimeOut::Lesson;
    }
    // The lesson ends by the school's clock; the task by the time that has really passed.
    const int64_t task_left_ms = task_limit_ms_ - (clock_.MonotonicMs() - task_start_ms_);
    // Exactly zero is not yet over: the gauge drops to 0 and a later tick ends the task.
    if (task_left_ms < 0) {
        timer5_on_ = false;
        task_time_up_ = true;
        return TimeOut::Task;
    }
    // Both values become fractions of a day and only their ratio matters: 90 of 300 seconds left
    // gives 108 of 360 pixels.
    gauge_left_ = GaugeHeight(static_cast<double>(task_left_ms) / 86'400'000.0,
                              static_cast<double>(task_limit_ms_) / 86'400'000.0);
    return TimeOut::None;
}

// Each Solved adds the task's points, so call this once for a judged task.
void LevelScoring::RecordOutcome(TaskOutcome outcome, JudgedText judged) {
    LevelResults* results = CurrentResults();
    if (results && task_ordinal_ >= 1 && task_ordinal_ <= kMaxTasksPerLevel) {
        int& slot = results->TaskResults[static_cast<std::size_t>(task_ordinal_ - 1)];
        switch (outcome) {
            case TaskOutcome::Solved:
                slot = kTaskSolved;
                lesson_.TotalPoints += CurrentPointsPerTask();
                // The slot must be written before this, because the rule counts the current task
                // from the stored results.
                if (LevelPassRule()) {
                    level_finished_ = true;
                    lesson_.LevelPassed[static_cast<std::size_t>(lesson_.Level - 1)] = true;
                }
                break;
            case TaskOutcome::NotSolved:
                slot = kTaskNotSolved;
                break;
            case TaskOutcome::Study:
                slot = kTaskStudy;
                break;
            case TaskOutcome::NotJudged:
                break;
        }
        if (outcome != TaskOutcome::NotJudged && listener_.OutcomeRecorded) {
            // Measured on the monotonic clock from StartTaskTimer and passed on in seconds.
            const double used_ms = static_cast<double>(clock_.MonotonicMs() - task_start_ms_);
            listener_.OutcomeRecorded({task_ordinal_, TaskNumber(), slot, used_ms / 1000.0,
                                       std::move(judged.Message), std::move(judged.Algorithm)});
        }
    }
    WritePointsPanel();
}

// Looks at the last WindowSize tasks up to the current one. With a window of 5, task 7 counts
// tasks 3 to 7 and task 3 counts 1 to 3; a solved task that has slid out of the window no longer
// helps.
bool LevelScoring::LevelPassRule() const {
    const LevelResults* results = CurrentResults();
    if (!results) return false;
    const int n = lesson_.CurrentLevel.WindowSize;
    const int k = std::min(task_ordinal_, kMaxTasksPerLevel);
    const int first = k < n ? 1 : k - n + 1;
    int solved = 0;
    for (int i = std::max(first, 1); i <= k; ++i) {
        if (results->TaskResults[static_cast<std::size_t>(i - 1)] == kTaskSolved) ++solved;
    }
    return solved >= lesson_.CurrentLevel.NeededCount;
}

bool LevelScoring::MoveOn() {
    if (task_ordinal_ < lesson_.CurrentLevel.TaskCount && task_ordinal_ < kMaxTasksPerLevel &&
        !lesson_.TimeIsUp) {
        ++task_ordinal_;
        return true;
    }
    // The window does not respond for this half second.
    host_.Pause(500);
    // Set here because tasks or time have run out, passed or not; LevelPassed is left as
    // RecordOutcome put it.
    level_finished_ = true;
    return false;
}

std::vector<TaskMark> LevelScoring::Marks(int width, int height) const {
    const LevelResults* results = CurrentResults();
    if (!results) return {};
    return TaskMarks(*results, lesson_.CurrentLevel.TaskCount, width, height);
}

}  // namespace vertunya
