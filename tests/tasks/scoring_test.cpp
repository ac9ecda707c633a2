/*
 * Drives level scoring by hand-set time and recorded outcomes, then the work session built on top
 * of it. A rig fills in the lesson, starts the level and lets a test record outcomes, move on
 * between tasks and tick the timer; the tests read back the lesson's results, the status panels
 * and the gauge. The clock has two sides, the time of day, which decides the lesson's end, and the
 * time that has passed, which decides the task's end. The session tests add a run that does not
 * end by itself, to show that a time-out met during a run is judged after the run has unwound.
 */
#include "tasks/scoring.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lessons/time_of_day.h"
#include "support/fakes.h"
#include "text/win1251.h"
#include "work/work_session.h"

namespace vertunya {
namespace {

using ::testing::ElementsAre;
using testing::RecordingFieldView;
using testing::RecordingRunHost;
using testing::ScriptedMessages;
using testing::SettableClock;

// Panel and label texts come back in Windows-1251, while the literals here are UTF-8, so they are
// converted before comparing.
std::string Utf8(const std::string& text) { return Win1251ToUtf8(text); }

// The lesson, clock and host stand before the scoring because members are built in order of
// declaration and the scoring is constructed from them. Tests change the lesson and clock
// afterwards and the scoring sees the change.
struct ScoringRig {
    LessonState lesson;
    SettableClock clock;
    RecordingRunHost host;
    LevelScoring scoring{lesson, clock, host, ','};

    explicit ScoringRig(int window_size = 3, int needed = 2, int task_count = 6) {
        // The leading space belongs to the name and turns up again at the start of the first
        // status panel.
        lesson.PupilName = Utf8ToWin1251(" Иванов Пётр");
        lesson.Level = 1;
        lesson.CurrentLevel.TaskCount = task_count;
        lesson.CurrentLevel.WindowSize = window_size;
        lesson.CurrentLevel.NeededCount = needed;
        // Per-level arrays are indexed by level minus one, so entry 0 serves level 1.
        lesson.PointsPerTask[0] = 1.5;
        clock.SetTime(9, 0);
        lesson.WorkStart = clock.time_of_day;
        lesson.WorkEnd = TimeOfDayOf(9, 40);
        // Comes last: starting the level works out the points total and clears the results from
        // the lesson fields set above.
        scoring.StartLevel();
    }
    // Records the outcomes one task after another; returns the ordinal at which the
    // level was passed, or 0.
    int Play(const std::vector<TaskOutcome>& outcomes) {
        for (TaskOutcome outcome : outcomes) {
            scoring.RecordOutcome(outcome);
            // Asked before moving on, since MoveOn raises the ordinal and may itself finish the
            // level. A level that ends merely by running out of tasks is therefore not reported
            // here as passed.
            if (scoring.LevelFinished()) return scoring.TaskOrdinal();
            scoring.MoveOn();
        }
        return 0;
    }
};

constexpr TaskOutcome S = TaskOutcome::Solved;
constexpr TaskOutcome F = TaskOutcome::NotSolved;
constexpr TaskOutcome Y = TaskOutcome::Study;

// The window slides over the latest tasks. With window 3 and two needed, F S F S holds one solved
// task after the third (F S F) and two after the fourth (S F S), so it passes at 4.
TEST(PassRule, CountsTheSolvedTasksAmongTheLatestWindow) {
    struct Case {
        int window;
        int needed;
        std::vector<TaskOutcome> outcomes;
        int passed_at;
    };
    // In the row Y S Y Y S the study tasks still take places in the window: after the fifth task
    // it holds Y Y S, one solved. If they were skipped, the two solved tasks would stand side by
    // side and pass.
    const Case cases[] = {
        {3, 2, {S, F, S}, 3},       {3, 2, {F, S, F, S}, 4},  // tasks 2..4 hold two solved
        {3, 2, {S, F, F, S}, 0},                              // tasks 2..4 hold one
        {5, 2, {S, S}, 2},           // fewer tasks than the window: all of them count
        {3, 2, {Y, S, Y, Y, S}, 0},  // study tasks never count
        {3, 1, {F, Y, S}, 3},
    };
    for (const Case& c : cases) {
        ScoringRig rig(c.window, c.needed);
        EXPECT_EQ(rig.Play(c.outcomes), c.passed_at) << c.window << "/" << c.needed;
        EXPECT_EQ(rig.lesson.LevelPassed[0], c.passed_at != 0);
    }
}

TEST(RecordOutcome, WritesCodesPointsAndThePointsPanel) {
    // Three solved out of three are needed, and the outcomes below never give three in a row, so
    // the level stays open and each of the five is recorded.
    ScoringRig rig(3, 3);
    rig.Play({S, F, Y, TaskOutcome::NotJudged, S});
    EXPECT_THAT(std::vector<int>(rig.lesson.Levels[0].TaskResults.begin(),
                                 rig.lesson.Levels[0].TaskResults.begin() + 6),
                ElementsAre(1, -1, 2, 0, 1, 0));
    // Two solved tasks at 1.5 points each; the failed, study and unjudged ones add nothing.
    EXPECT_DOUBLE_EQ(rig.lesson.TotalPoints, 3.0);
    EXPECT_EQ(Utf8(rig.scoring.StatusPanel(0)), " Иванов Пётр  Сумма баллов = 3,0");
    const auto marks = rig.scoring.Marks(184, 24);
    ASSERT_EQ(marks.size(), 6u);
    EXPECT_EQ(marks[0].Colour, (Rgb{0, 128, 0}));
    EXPECT_EQ(marks[1].Colour, (Rgb{255, 0, 0}));
    EXPECT_EQ(marks[2].Colour, (Rgb{255, 255, 0}));
    // A task that was not judged keeps the plain button colour, as its stored code is 0, the same
    // as for a task not yet done.
    EXPECT_TRUE(marks[3].ButtonFace);
    EXPECT_FALSE(marks[4].ButtonFace);
    // (184 - 4) div 6 = 30 pixels a cell, from 2.
    EXPECT_EQ(marks[1].Cell, (PixelRect{32, 2, 62, 22}));
    EXPECT_EQ(marks[5].Number, 6);
}

// Points of earlier levels are rebuilt from the number of tasks each required, not from stored
// results: 3 × 1.5 + 4 × 2.0 = 12.5. The current level adds nothing at its start.
TEST(StartLevel, CountsEarlierLevelsByTheirNeededCount) {
    ScoringRig rig;
    rig.lesson.Level = 3;
    rig.lesson.Levels[0].NeededCount = 3;
    rig.lesson.PointsPerTask[0] = 1.5;
    rig.lesson.Levels[1].NeededCount = 4;
    rig.lesson.PointsPerTask[1] = 2.0;
    rig.lesson.PointsPerTask[2] = 2.5;
    // Old results are planted in level 3 so that the check for 0 below shows StartLevel wiping
    // them.
    rig.lesson.Levels[2].TaskResults.fill(1);
    rig.lesson.CurrentLevel.NeededCount = 4;
    rig.lesson.CurrentLevel.WindowSize = 5;
    rig.scoring.StartLevel();
    EXPECT_DOUBLE_EQ(rig.lesson.TotalPoints, 12.5);
    EXPECT_EQ(Utf8(rig.scoring.StatusPanel(0)), " Иванов Пётр  Сумма баллов = 12,5");
    EXPECT_EQ(Utf8(rig.scoring.StatusPanel(1)),
              "Уровень: 3 (2,5 баллов за задачу).  Требуется решить: 4 из 5 задач");
    EXPECT_EQ(rig.lesson.Levels[2].TaskResults[0], 0);
    EXPECT_EQ(rig.scoring.TaskOrdinal(), 1);
}

TEST(PointsText, OneDecimalWithTheGivenSeparator) {
    EXPECT_EQ(PointsText(12.5, ','), "12,5");
    EXPECT_EQ(PointsText(0.0, '.'), "0.0");
    EXPECT_EQ(PointsText(3.0, ','), "3,0");
}

TEST(MoveOn, TheLastTaskOrTheLessonsEndFinishesTheLevelAfterHalfASecond) {
    // Two tasks in the level: the first MoveOn leads to task 2 without a pause, the second has
    // nowhere to go, so it pauses 500 ms and reports false.
    ScoringRig rig(3, 3, 2);
    EXPECT_TRUE(rig.scoring.MoveOn());
    EXPECT_EQ(rig.scoring.TaskOrdinal(), 2);
    EXPECT_TRUE(rig.host.pauses.empty());
    EXPECT_FALSE(rig.scoring.MoveOn());
    EXPECT_TRUE(rig.scoring.LevelFinished());
    EXPECT_THAT(rig.host.pauses, ElementsAre(500));

    ScoringRig late(3, 3, 6);
    // With the lesson over, MoveOn finishes the level although five tasks remain, and the ordinal
    // stays on the current task.
    late.lesson.TimeIsUp = true;
    EXPECT_FALSE(late.scoring.MoveOn());
    EXPECT_TRUE(late.scoring.LevelFinished());
    EXPECT_EQ(late.scoring.TaskOrdinal(), 1);
}

TEST(TaskTimer, LabelAndGaugeHalfway) {
    ScoringRig rig;
    rig.scoring.StartTaskTimer(300);
    EXPECT_EQ(Utf8(rig.scoring.TimeLimitLabel()), " 5 мин 0 сек");
    EXPECT_EQ(Utf8(TimeLimitText(245)), " 4 мин 5 сек");
    EXPECT_TRUE(rig.scoring.Timer5On());
    // The gauge holds -1 until the first tick has computed a height.
    EXPECT_EQ(rig.scoring.GaugeLeft(), -1);
    rig.clock.SetTime(9, 2, 30);
    EXPECT_EQ(rig.scoring.Timer5Timer(), TimeOut::None);
    // The full gauge is 360 pixels, so 150 of 300 seconds left gives 180.
    EXPECT_EQ(rig.scoring.GaugeLeft(), 180);
    // The cover hides the used-up upper part inside a one-pixel border: from 10 + 1 to 10 + 30 - 1
    // across, and down to 20 + 400 - 180 = 240.
    EXPECT_EQ(GaugeCover(10, 20, 30, 400, 180), (PixelRect{11, 21, 39, 240}));
    rig.clock.SetTime(9, 5, 0);  // exactly at the deadline: not yet over
    EXPECT_EQ(rig.scoring.Timer5Timer(), TimeOut::None);
    EXPECT_EQ(rig.scoring.GaugeLeft(), 0);
    rig.clock.SetTime(9, 5, 1);
    EXPECT_EQ(rig.scoring.Timer5Timer(), TimeOut::Task);
    EXPECT_TRUE(rig.scoring.TaskTimeUp());
    EXPECT_FALSE(rig.scoring.Timer5On());
    EXPECT_FALSE(rig.lesson.TimeIsUp);
    // The tick that reports the time-out also switches the timer off, so one time-out is reported
    // once.
    EXPECT_EQ(rig.scoring.Timer5Timer(), TimeOut::None);  // off: nothing more
}

// Halves go to the even neighbour: 2.5 gives 2, but 3.5 gives 4. A zero span yields 0 instead of a
// division by zero.
TEST(TaskTimer, GaugeRoundsToTheNearestPixelHalvesToEven) {
    EXPECT_EQ(GaugeHeight(2.5, 360), 2);
    EXPECT_EQ(GaugeHeight(3.5, 360), 4);
    EXPECT_EQ(GaugeHeight(3.4, 360), 3);
    EXPECT_EQ(GaugeHeight(1.0, 0.0), 0);  // no span to divide
    ScoringRig rig;
    rig.scoring.StartTaskTimer(720);  // 2 s a pixel
    rig.clock.Advance(720 - 5.2);     // 2.6 pixels
    rig.scoring.Timer5Timer();
    EXPECT_EQ(rig.scoring.GaugeLeft(), 3);
}

TEST(LessonCountdown, PanelTextsAndTheLessonsEnd) {
    ScoringRig rig;
    rig.scoring.StartTaskTimer(3600);
    rig.lesson.WorkEnd = TimeOfDayOf(9, 45);
    rig.scoring.Timer5Timer();
    EXPECT_EQ(Utf8(rig.scoring.StatusPanel(2)), "  До конца урока:   45 мин  0 сек");
    rig.lesson.WorkEnd = TimeOfDayOf(10, 5);
    rig.scoring.Timer5Timer();
    EXPECT_EQ(Utf8(rig.scoring.StatusPanel(2)), "  До конца урока:    1 час  5 мин");
    // By now the hour given to the task has run out as well, at 10:00. The lesson's end takes
    // precedence, so the task is not marked as timed out. The lesson is over at its exact end,
    // unlike a task at its exact deadline.
    rig.clock.SetTime(10, 5);
    EXPECT_EQ(rig.scoring.Timer5Timer(), TimeOut::Lesson);
    EXPECT_TRUE(rig.lesson.TimeIsUp);
    EXPECT_FALSE(rig.scoring.TaskTimeUp());
    EXPECT_FALSE(rig.scoring.Timer5On());
}

TEST(LessonCountdown, AWorkPeriodAcrossMidnightCountsOn) {
    ScoringRig rig;
    rig.clock.SetTime(23, 50);
    rig.lesson.WorkStart = rig.clock.time_of_day;
    // The end is kept as start plus length and not wrapped at midnight, so it stays later than the
    // start.
    rig.lesson.WorkEnd = rig.lesson.WorkStart + TimeOfDayOf(0, 40);  // 00:30 next day
    rig.scoring.StartTaskTimer(1200);                                // until 00:10
    rig.clock.SetTime(0, 5);
    EXPECT_EQ(rig.scoring.Timer5Timer(), TimeOut::None);
    EXPECT_EQ(Utf8(rig.scoring.StatusPanel(2)), "  До конца урока:   25 мин  0 сек");
    // Fifteen of the twenty minutes have gone, and 300 / 1200 × 360 = 90 pixels.
    EXPECT_EQ(rig.scoring.GaugeLeft(), 90);
    rig.clock.SetTime(0, 10, 1);
    EXPECT_EQ(rig.scoring.Timer5Timer(), TimeOut::Task);
}

// The school's clock set back or forward while a task runs: the task's time is the time
// that has passed, while the lesson still ends by the school's clock.
TEST(TaskTimer, AClockSetBackOrForwardNeitherEndsNorStretchesTheTask) {
    ScoringRig rig;
    rig.clock.SetTime(23, 50);  // the lesson began before midnight
    rig.lesson.WorkStart = rig.clock.time_of_day;
    rig.lesson.WorkEnd = rig.lesson.WorkStart + TimeOfDayOf(0, 45);
    rig.clock.SetTime(0, 5);  // the task after it
    rig.scoring.StartTaskTimer(600);
    // Advance lets time pass, whereas SetClockTo changes just the reading on the wall. The gauge
    // then shows 597 / 600 × 360 = 358.2, rounded to 358.
    rig.clock.Advance(3);
    rig.clock.SetClockTo(23, 5, 3);  // an hour back, over midnight
    EXPECT_EQ(rig.scoring.Timer5Timer(), TimeOut::None);
    EXPECT_EQ(rig.scoring.GaugeLeft(), 358);  // 597 of 600 seconds left
    rig.clock.Advance(590);
    EXPECT_EQ(rig.scoring.Timer5Timer(), TimeOut::None);
    // 3 + 590 + 8 = 601 seconds have passed, one more than the task allows.
    rig.clock.Advance(8);
    EXPECT_EQ(rig.scoring.Timer5Timer(), TimeOut::Task);

    // Set forward: the task keeps its time, the lesson ends by the clock on the wall.
    ScoringRig ahead;
    ahead.clock.SetTime(9, 0);
    ahead.lesson.WorkStart = ahead.clock.time_of_day;
    ahead.lesson.WorkEnd = ahead.lesson.WorkStart + TimeOfDayOf(0, 45);
    ahead.scoring.StartTaskTimer(600);
    ahead.clock.SetClockTo(9, 20);
    EXPECT_EQ(ahead.scoring.Timer5Timer(), TimeOut::None);
    EXPECT_EQ(ahead.scoring.GaugeLeft(), 360);  // no time has passed
    ahead.clock.SetClockTo(9, 45);
    EXPECT_EQ(ahead.scoring.Timer5Timer(), TimeOut::Lesson);
    EXPECT_FALSE(ahead.scoring.TaskTimeUp());

    // A lesson and a task begun after midnight, the clock set back an hour to the day before:
    // neither ends.
    ScoringRig late;
    late.clock.SetTime(0, 5);
    late.lesson.WorkStart = late.clock.time_of_day;
    late.lesson.WorkEnd = late.lesson.WorkStart + TimeOfDayOf(0, 45);
    late.clock.SetTime(0, 6);
    late.scoring.StartTaskTimer(600);
    late.clock.Advance(3);
    late.clock.SetClockTo(23, 6, 3);
    EXPECT_EQ(late.scoring.Timer5Timer(), TimeOut::None);
    EXPECT_EQ(late.scoring.GaugeLeft(), 358);
    late.clock.Advance(598);
    EXPECT_EQ(late.scoring.Timer5Timer(), TimeOut::Task);
}

// The table runs from pale at 0 to dark at 80. From 80 down to 61 blue rises by 8 a step, from 96
// to 248; below 60 red and green rise by 4 a step, up to 240 at entry 0.
TEST(Gauge, ColourRampAndBands) {
    const auto t = GaugeColours();
    EXPECT_EQ(t[81], (Rgb{0, 0, 96}));
    EXPECT_EQ(t[80], (Rgb{0, 0, 96}));
    EXPECT_EQ(t[79], (Rgb{0, 0, 104}));
    EXPECT_EQ(t[61], (Rgb{0, 0, 248}));
    EXPECT_EQ(t[60], (Rgb{0, 0, 255}));
    EXPECT_EQ(t[59], (Rgb{4, 4, 255}));
    EXPECT_EQ(t[0], (Rgb{240, 240, 255}));
    // Bands are stacked from the bottom up, and band i takes colour 80 - i. Heights shrink on the
    // way: 7 pixels for the lowest bands, then 40 bands of 4, then 20 of 3. Above the first band
    // that makes 140 + 160 + 60 = 360.
    const auto bands = FullGaugeBands(100, 50, 20, 400);
    ASSERT_EQ(bands.size(), 81u);
    EXPECT_EQ(bands.front().Rect, (PixelRect{102, 441, 118, 448}));
    EXPECT_EQ(bands.front().Colour, t[80]);
    EXPECT_EQ(bands[20].Rect.Top, 441 - 140);
    EXPECT_EQ(bands[20].Colour, t[60]);
    EXPECT_EQ(bands[60].Rect.Top, 441 - 300);
    EXPECT_EQ(bands.back().Colour, t[0]);
    EXPECT_EQ(bands.front().Rect.Bottom - bands.back().Rect.Top, 367);
}

// A work window's core without windows: the pupil's debug run and the judge.
struct SessionRig {
    // The scoring keeps its own host inside this rig; the runs use the separate host below, so
    // on_yield and the scoring's pauses do not mix.
    ScoringRig score;
    RecordingFieldView view;
    RecordingRunHost host;
    ScriptedMessages messages;
    bool warned = true;
    World world{view, host, messages, warned};
    AlgorithmText text;
    ProcedureNameList names;
    RunDrivers drivers{world, text, names};
    int control_runs = 0;
    bool judged_inside_a_run = false;
    WorkSession session{drivers, score.scoring, [this] {
                            ++control_runs;
                            // Kept once set, so one judgement made inside a run would fail the
                            // test even if later ones were not.
                            judged_inside_a_run = judged_inside_a_run || drivers.Running();
                            score.scoring.StopTimer5();
                            score.scoring.RecordOutcome(TaskOutcome::NotSolved);
                            score.scoring.MoveOn();
                        }};

    SessionRig() {
        text = MakeSkeleton(1, true);
        // ПОКА впереди НЕ стена is true for ever at the start: the loop does not end.
        text.lines.insert(text.lines.begin() + 4,
                          {std::string(ConditionRowOf(Condition::NoWall).loop_head),
                           std::string(line_text::kLoopBegin), std::string(line_text::kLoopEnd)});
        // The task starts at 9:00 and its deadline is 9:01.
        score.scoring.StartTaskTimer(60);
    }
};

TEST(WorkSession, TimeOutDuringADebugRunEndsTheRunThenJudges) {
    SessionRig rig;
    int yields = 0;
    rig.host.on_yield = [&] {
        if (++yields == 50) {
            rig.score.clock.SetTime(9, 1, 1);  // the task's minute is over
            // The tick falls inside the run, so judging is only noted as pending; the run is told
            // to end first.
            EXPECT_EQ(rig.session.Timer5Tick(), WindowAction::None);
            EXPECT_EQ(rig.control_runs, 0);
            EXPECT_TRUE(rig.session.JudgementPending());
        }
        ASSERT_LT(yields, 1000) << "the run was not stopped";
    };
    // The judgement happens as the run unwinds, so it is the click that started the run which
    // returns the next action.
    EXPECT_EQ(rig.session.SpeedButtonClick(SpeedSetting::Result), WindowAction::PrepareNextTask);
    EXPECT_EQ(rig.control_runs, 1);
    EXPECT_FALSE(rig.judged_inside_a_run);
    EXPECT_FALSE(rig.session.JudgementPending());
    EXPECT_TRUE(rig.score.scoring.TaskTimeUp());
    // The loop returned at once; the top level yields once more as it unwinds.
    EXPECT_EQ(yields, 51);
}

TEST(WorkSession, TimeOutWhileIdleJudgesAtOnceAndClosesAfterTheLastTask) {
    SessionRig rig;
    rig.score.lesson.CurrentLevel.TaskCount = 1;
    rig.score.clock.SetTime(9, 40);  // the lesson is over
    // With no run under way the tick judges on the spot and itself returns the action.
    EXPECT_EQ(rig.session.Timer5Tick(), WindowAction::Close);
    EXPECT_EQ(rig.control_runs, 1);
    EXPECT_TRUE(rig.score.lesson.TimeIsUp);
    EXPECT_EQ(rig.session.Timer5Tick(), WindowAction::None);  // Timer5 is off
}

TEST(WorkSession, ControlGoSetsTheControlRunSpeedsAndIsRefusedDuringARun) {
    SessionRig rig;
    // Sets speeds other than those of a control run, so that the last check proves ControlGoClick
    // changed them.
    ApplySpeed(rig.world, SpeedOf(SpeedSetting::Do));
    rig.host.on_yield = [&] {
        EXPECT_EQ(rig.session.ControlGoClick(), WindowAction::None);
        EXPECT_EQ(rig.session.SpeedButtonClick(SpeedSetting::Quick), WindowAction::None);
        // Without this the loop in the algorithm would go on for ever. A run stopped by the pupil
        // is not judged.
        rig.session.StopButtonClick();
    };
    EXPECT_EQ(rig.session.SpeedButtonClick(SpeedSetting::Do), WindowAction::None);
    EXPECT_EQ(rig.control_runs, 0);
    rig.host.on_yield = nullptr;
    EXPECT_EQ(rig.session.ControlGoClick(), WindowAction::PrepareNextTask);
    EXPECT_EQ(rig.control_runs, 1);
    EXPECT_EQ(SpeedOf(SpeedSetting::ControlRun),
              (RunSpeed{rig.world.StatementPause, rig.world.TurnPause, rig.world.BlinkPause}));
}

TEST(TaskTimeLeft, InWordsForAScreenReader) {
    struct Case {
        double seconds;
        const char* said;
    };
    const Case cases[] = {
        {65.4, "на задачу осталось 1 мин 5 сек"},  {600.0, "на задачу осталось 10 мин 0 сек"},
        {0.9, "время на задачу истекло"},          {-3.0, "время на задачу истекло"},
        {59.0, "на задачу осталось 0 мин 59 сек"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Win1251ToUtf8(TaskTimeLeftText(c.seconds / 86400.0)), c.said) << c.seconds;
    }
}

}  // namespace
}  // namespace vertunya
