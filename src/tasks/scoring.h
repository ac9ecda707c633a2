#pragma once

// The account of one level inside the work window: the points of earlier levels, each
// task's outcome and points, the pass rule, moving on to the next task, the task's time
// limit with its shrinking gauge and the lesson countdown. The window shows the texts and
// the gauge this class computes and drives Timer5 by the flag it keeps.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "host/clock.h"
#include "lessons/lesson_state.h"
#include "lessons/pass_record.h"
#include "world/run_host.h"

namespace vertunya {

enum class TaskOutcome {
    Solved,
    NotSolved,
    Study,
    // The task could not be judged (its optimal solution is broken): nothing is recorded
    // and no points are given.
    NotJudged,
};

// What the tick of Timer5 found.
enum class TimeOut {
    None,
    Lesson,  // the lesson is over: TimeIsUp is set
    Task,    // the task's time is over: TaskTimeUp is set
};

struct Rgb {
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A rectangle in pixels, right and bottom exclusive, as the window fills it.
struct PixelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

inline constexpr int kGaugeColourCount = 82;
// T[0] almost white at the top .. T[81] dark blue at the bottom.
std::array<Rgb, kGaugeColourCount> GaugeColours();

struct GaugeBand {
    PixelRect Rect;
    Rgb Colour;
};
// The full gauge in the strip's rectangle, band by band in painting order.
std::vector<GaugeBand> FullGaugeBands(int x0, int y0, int width, int height);
// The part of the strip filled with the button-face colour when h pixels are left.
PixelRect GaugeCover(int x0, int y0, int width, int height, int h);

// One cell of the strip of task marks.
struct TaskMark {
    PixelRect Cell;
    bool ButtonFace = true;  // no colour of its own
    Rgb Colour;
    int Number = 0;  // written at ((left + right) div 2, 2)
    int Result = 0;  // the task's outcome code, whose sign is drawn beside the colour
};
std::vector<TaskMark> TaskMarks(const LevelResults& results, int task_count, int width, int height);

// Pixels of the gauge left: task_left / (span / 360) to the nearest, halves to the even one.
int GaugeHeight(double task_left, double span);

// The task's time left in words for a screen reader, the gauge being a picture: "на задачу
// осталось 1 мин 5 сек", or that the time is over (Windows-1251). `left` is a fraction of
// a day.
std::string TaskTimeLeftText(double left);

// A points value in fixed-point form with one decimal after the given separator.
std::string PointsText(double points, char decimal_separator);

// What the pass is told of the work on the level's tasks, each as it happens, so that its
// results file shows the class what every pupil is doing.
struct TaskProgressListener {
    // A task's start ("Начать") has ended: the pupil works on it from now.
    std::function<void(int ordinal, int task_number)> TaskStarted;
    // A run or a control run has begun on the current task: the counts so far.
    std::function<void(int runs, int control_runs)> RunsCounted;
    // An outcome has been recorded.
    std::function<void(const RecordedOutcome&)> OutcomeRecorded;
};

// What the pupil was told of a judgement and the algorithm judged (Windows-1251).
struct JudgedText {
    std::string Message;
    std::vector<std::string> Algorithm;
};

class LevelScoring {
  public:
    // decimal_separator: the system's, for the points in the status bar.
    LevelScoring(LessonState& lesson, const Clock& clock, RunHost& host, char decimal_separator,
                 TaskProgressListener listener = {});

    // When the work window is created: the points of earlier levels, the first two panels,
    // the level's results cleared and the first task current.
    void StartLevel();
    // At the end of a task start: the task's deadline, the label, a full gauge, Timer5 on.
    void StartTaskTimer(int time_limit_seconds);
    // One tick of Timer5 (only while it is on): the lesson countdown and the gauge. On a
    // time-out Timer5 goes off and the flag is set; the caller starts the control run.
    TimeOut Timer5Timer();
    void StopTimer5() { timer5_on_ = false; }

    void RecordOutcome(TaskOutcome outcome, JudgedText judged = {});
    // A debug run or a control run begins on the current task.
    void CountRun();
    void CountControlRun();
    int Runs() const { return runs_; }
    int ControlRuns() const { return control_runs_; }
    bool LevelPassRule() const;
    // The last step of a control run: true when the next task has been made current (the
    // window then runs its per-task reset); otherwise, after half a second, LevelFinished.
    bool MoveOn();

    int TaskOrdinal() const { return task_ordinal_; }
    int TaskNumber() const;
    bool TaskTimeUp() const { return task_time_up_; }
    void SetTaskTimeUp(bool up) { task_time_up_ = up; }
    bool LevelFinished() const { return level_finished_; }
    bool Timer5On() const { return timer5_on_; }
    double TaskStart() const { return task_start_; }
    double TaskDeadline() const { return task_deadline_; }

    // StatusBar1's three panels (Windows-1251).
    const std::string& StatusPanel(int index) const {
        return panels_[static_cast<std::size_t>(index)];
    }
    // TimeIntLab2: " 5 мин 0 сек".
    const std::string& TimeLimitLabel() const { return time_limit_label_; }
    // Pixels of the gauge left at the last tick; -1 while the gauge is full.
    int GaugeLeft() const { return gauge_left_; }
    std::vector<TaskMark> Marks(int width, int height) const;

    const LessonState& Lesson() const { return lesson_; }

  private:
    LevelResults* CurrentResults();
    const LevelResults* CurrentResults() const;
    double CurrentPointsPerTask() const;
    void WritePointsPanel();

    LessonState& lesson_;
    const Clock& clock_;
    RunHost& host_;
    char decimal_separator_;
    TaskProgressListener listener_;
    // Runs on the current task since its start.
    int runs_ = 0;
    int control_runs_ = 0;
    int task_ordinal_ = 1;
    // The task's start and deadline as times of day, as the pupil reads them.
    double task_start_ = 0.0;
    double task_deadline_ = 0.0;
    // Its time is measured on the monotonic clock, so that the school's clock set back or
    // forward neither ends a task at once nor stretches it.
    int64_t task_start_ms_ = 0;
    int64_t task_limit_ms_ = 0;
    bool task_time_up_ = false;
    bool level_finished_ = false;
    bool timer5_on_ = false;
    std::array<std::string, 3> panels_;
    std::string time_limit_label_;
    int gauge_left_ = -1;
};

// The lesson countdown of panel 3: "  До конца урока:   45 мин  0 сек" (Windows-1251).
std::string LessonLeftText(double left);
// TimeIntLab2 for a time limit in seconds.
std::string TimeLimitText(int time_limit_seconds);

}  // namespace vertunya
