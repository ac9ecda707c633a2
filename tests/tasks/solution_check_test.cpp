#include "tasks/solution_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "support/fakes.h"
#include "support/win1251_lines.h"
#include "work/work_session.h"

namespace vertunya {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::RecordingFieldView;
using testing::RecordingRunHost;
using testing::ScriptedMessages;
using testing::SettableClock;
using testing::ShownMessage;

// A reference to the helper function, so that algorithms below can be written as Lines({...}) in
// UTF-8 and still reach the code in Windows-1251.
const auto& Lines = testing::Win1251Lines;

// A count of zero or less adds nothing, so the callers can pass Commands - 2 without a test of
// their own.
void Append(std::vector<std::string>& lines, int times, const char* utf8) {
    for (int i = 0; i < times; ++i) lines.push_back(Utf8ToWin1251(utf8));
}

// The two steps east from (0, 0) that every solution here walks, with counts made up by
// lines that change neither the trace nor where the executor ends: loops whose condition
// is false, empty branches and procedure descriptions before the steps, turns after them.
std::vector<std::string> OptimalBody(const Counts& c) {
    std::vector<std::string> body;
    // Each description gets a number in its name, so that several procedures do not share one
    // name.
    for (int i = 0; i < c.Procedures; ++i) {
        body.push_back(Utf8ToWin1251("ПРОЦЕДУРА п") + std::to_string(i));
        Append(body, 1, "КОНЕЦ ПРОЦЕДУРЫ");
    }
    // The executor starts at (0, 0) facing east on open ground, so a wall is not ahead and neither
    // these branches nor the loops below are entered.
    for (int i = 0; i < c.Branches; ++i) {
        body.insert(body.end(),
                    {std::string(ConditionRowOf(Condition::Wall).branch_head),
                     std::string(line_text::kThen), std::string(line_text::kBranchEnd)});
    }
    for (int i = 0; i < c.Loops; ++i) {
        body.insert(body.end(),
                    {std::string(ConditionRowOf(Condition::Wall).loop_head),
                     std::string(line_text::kLoopBegin), std::string(line_text::kLoopEnd)});
    }
    Append(body, 2, "ШАГ");
    // The two steps are already part of the command count. Turns do not draw or move, so any
    // number of them leaves the trace and the end cell alone. For four commands the body gets two
    // steps and two turns.
    Append(body, c.Commands - 2, "ПОВОРОТ");
    return body;
}

// The pupil's counts are made up after "КОН", where the pupil's run never goes.
std::vector<std::string> PupilLines(const Counts& c, bool has_target) {
    // The skeleton's own lines stay around the body; row 4 is where the body goes in, here as in
    // the rig's PupilBody.
    std::vector<std::string> lines = MakeSkeleton(1, has_target).lines;
    lines.insert(lines.begin() + 4, {std::string(line_text::kStep), std::string(line_text::kStep)});
    // These lines are seen by the counting of the text but not by the run. That is why bare heads
    // without their closing lines are enough for branches, loops and procedures.
    Append(lines, c.Commands - 2, "ПОВОРОТ");
    Append(lines, c.Branches, "ЕСЛИ впереди стена");
    Append(lines, c.Loops, "ПОКА впереди стена");
    for (int i = 0; i < c.Procedures; ++i)
        lines.push_back(Utf8ToWin1251("ПРОЦЕДУРА з") + std::to_string(i));
    return lines;
}

// An open field with no inner walls. The default target is the cell two steps east of the start,
// which is where the generated solutions end.
FieldLayout OpenLayout(int target_x = 2, int target_y = 0) {
    FieldLayout layout;
    layout.Start = {0, 0};
    layout.StartDirection = kEast;
    layout.Target = {static_cast<int16_t>(target_x), static_cast<int16_t>(target_y)};
    return layout;
}

// The last box of a control run whatever the verdict was, so it closes the lists of expected
// messages below.
const ShownMessage kSaveQuestion{MessageIcon::Question, "Сохранить алгоритм",
                                 "Сохранить текст алгоритма в файле?"};

ShownMessage Info(const std::string& text) { return {MessageIcon::Information, "Сообщение", text}; }
// A verdict that offers the comparison: the question is appended to the verdict's own text in one
// box, after a carriage return.
ShownMessage Offer(const std::string& text) {
    return {MessageIcon::Question, "Сравните ваше решение с оптимальным",
            text + "\rПоказать оптимальное решение?"};
}
// The wording is for several movable walls. A task with one wall uses the singular, which its
// tests spell out themselves. The placements come with a space after each number, the last one
// included.
ShownMessage VariantInfo(const std::string& placements) {
    return Info("Алгоритм исполнен\rпри расположении стенок: " + placements);
}

const std::string kOptimal = "Поздравляем!\rВы нашли оптимальное решение!";

// Members are built in order of declaration, so the world, texts, task and lesson exist before the
// drivers, the scoring and the check that are constructed from them. Reordering them would hand
// over objects not yet built.
struct CheckRig {
    RecordingFieldView view;
    RecordingRunHost host;
    ScriptedMessages messages;
    bool warned = true;
    World world{view, host, messages, warned};
    AlgorithmText text;
    ProcedureNameList names;
    RunDrivers drivers{world, text, names};
    TaskDefinition task;
    OptimalSolution optimal;
    PupilStatistics statistics;
    LessonState lesson;
    SettableClock clock;
    // What the pass is told: task starts, the counts of runs, the outcomes.
    std::vector<int> started;
    std::vector<std::pair<int, int>> counted;
    std::vector<RecordedOutcome> recorded;
    // The callbacks copy what they are told into the lists above, so a test can check the order of
    // notices as well as their contents.
    LevelScoring scoring{
        lesson, clock, host, ',',
        TaskProgressListener{[this](int ordinal, int) { started.push_back(ordinal); },
                             [this](int runs, int control) { counted.emplace_back(runs, control); },
                             [this](const RecordedOutcome& o) { recorded.push_back(o); }}};
    int comparisons = 0;
    int saves = 0;
    // What the window would show when told the outcome: the messages shown by then, the
    // task's result and the first status panel.
    std::optional<std::size_t> shown_before_outcome;
    int result_shown = 0;
    std::string points_shown;
    // The messages shown by the time each failed case was handed to the window.
    std::vector<std::size_t> case_shown_at;
    // The four window callbacks are given by position: open the comparison, show the outcome, open
    // the save dialog, show a failed case.
    SolutionCheck check{drivers,
                        task,
                        optimal,
                        statistics,
                        scoring,
                        ControlRunWindow{[this] { ++comparisons; },
                                         [this] {
                                             // The state is captured at the moment of the call.
                                             // Read after the control run, it could not tell
                                             // whether the result was stored before or after the
                                             // save question.
                                             shown_before_outcome = messages.shown.size();
                                             result_shown = Result();
                                             points_shown = scoring.StatusPanel(0);
                                         },
                                         [this] { ++saves; },
                                         [this](const FailedCase&) {
                                             case_shown_at.push_back(messages.shown.size());
                                         }}};

    CheckRig() {
        task.HasTarget = true;
        AddSize(12, OpenLayout());
        lesson.Level = 1;
        lesson.CurrentLevel.TaskCount = 3;
        lesson.CurrentLevel.WindowSize = 3;
        // All three tasks of the level are needed, so a single solved task does not pass it, and
        // tests that want a pass lower this number.
        lesson.CurrentLevel.NeededCount = 3;
        lesson.PointsPerTask[0] = 1.0;
        scoring.StartLevel();
        // Sets the control run's speeds directly, since most tests call the check themselves and
        // not through a work session.
        ApplySpeed(world, SpeedOf(SpeedSetting::ControlRun));
    }
    // Layouts are indexed by size above the smallest: 12 is entry 0, 14 is entry 2. Adding a size
    // other than the smallest marks the task as having several sizes, and the mark stays, which
    // switches the check to its other table of verdicts.
    void AddSize(int n, const FieldLayout& layout) {
        task.Layouts[static_cast<std::size_t>(n - kMinFieldSize)] = {true, layout};
        task.SeveralSizes = n != kMinFieldSize || task.SeveralSizes;
    }
    // Reads the task's HasTarget, so a test for a pattern task must clear that flag before calling
    // this. The statistics are counted from the completed lines and therefore come second.
    void Optimal(const std::vector<std::string>& body) {
        optimal.Lines = CompleteOptimalLines(body, 1, task.HasTarget);
        CountOptimalStatistics(optimal);
    }
    // Replaces the text and then refreshes what is derived from it, the procedure names and the
    // counts. Assigning the lines alone would leave the verdict resting on the previous
    // algorithm's counts.
    void Pupil(std::vector<std::string> lines) {
        text.lines = std::move(lines);
        text.current = 4;
        names = CollectProcedureNames(text);
        statistics.Recount(text);
    }
    void PupilBody(const std::vector<std::string>& body) {
        std::vector<std::string> lines = MakeSkeleton(1, task.HasTarget).lines;
        lines.insert(lines.begin() + 4, body.begin(), body.end());
        Pupil(lines);
    }
    // The task start's part: the 12x12 field with the executor on А.
    TaskOutcome Play() {
        // The size must be set first, because the layout is selected for the size the field has;
        // the executor's start cell then comes from that layout.
        world.field.Size = 12;
        SelectFieldLayout(task, world.field);
        world.PlaceExecutorAtStart();
        drivers.ShowMovableWalls();
        return check.ControlRun();
    }
    // The task start of the next task, with this algorithm in hand.
    void StartTask(const std::vector<std::string>& body) {
        // Unlike Play, this stops short of the check: the caller starts it through the work
        // session.
        PupilBody(body);
        world.field.Size = 12;
        SelectFieldLayout(task, world.field);
        world.PlaceExecutorAtStart();
        scoring.StartTaskTimer(300);
        // A control run leaves the time-up mark as it was, so the next task has to clear it.
        scoring.SetTaskTimeUp(false);
    }
    // The code stored for task 1 of level 1, whatever task the scoring has since moved on to.
    int Result() const { return lesson.Levels[0].TaskResults[0]; }
};

// Counts are written in the order commands, procedures, branches, loops. Offer tells whether the
// verdict also asks to show the optimal solution.
struct Row {
    const char* rule;
    Counts optimal;
    Counts pupil;
    bool offer;
    std::string text;
    bool solved;
};

// Every row of the rules for one field size, and the number words.
const std::vector<Row>& SingleSizeRows() {
    // The letters group the rows by the reference: A has commands alone, B has procedures, C has
    // branches, D has loops. In A a shorter solution is praised as shorter, while in C, with equal
    // branches, it is called plainly optimal. In this table an offer to compare goes with an
    // unsolved task in each row.
    static const std::vector<Row> rows = {
        {"A equal", {4, 0, 0, 0}, {4, 0, 0, 0}, false, kOptimal, true},
        {"A shorter by 1",
         {4, 0, 0, 0},
         {3, 0, 0, 0},
         false,
         "Поздравляем!\rВы нашли решение на 1 команду короче оптимального!\rСрочно покажите его "
         "преподавателю!",
         true},
        {"A longer by 2",
         {4, 0, 0, 0},
         {6, 0, 0, 0},
         true,
         "Ваше решение верное,\rно оно на 2 команды длиннее оптимального.\rА в задаче "
         "требовалось найти ОПТИМАЛЬНОЕ решение!",
         false},
        {"A longer by 3",
         {4, 0, 0, 0},
         {7, 0, 0, 0},
         true,
         "Ваше решение верное,\rно оно на 3 команды длиннее оптимального.\rА в задаче "
         "требовалось найти ОПТИМАЛЬНОЕ решение!",
         false},
        {"A longer by 5",
         {4, 0, 0, 0},
         {9, 0, 0, 0},
         true,
         "Ваше решение верное,\rно оно на 5 команд длиннее оптимального.\rА в задаче "
         "требовалось найти ОПТИМАЛЬНОЕ решение!",
         false},
        {"A longer by 21",
         {4, 0, 0, 0},
         {25, 0, 0, 0},
         true,
         "Ваше решение верное,\rно оно на 21 команд длиннее оптимального.\rА в задаче "
         "требовалось найти ОПТИМАЛЬНОЕ решение!",
         false},
        {"A shorter by 5",
         {8, 0, 0, 0},
         {3, 0, 0, 0},
         false,
         "Поздравляем!\rВы нашли решение на 5 команд короче оптимального!\rСрочно покажите его "
         "преподавателю!",
         true},
        {"A pupil's structures do not matter", {4, 0, 0, 0}, {4, 2, 1, 1}, false, kOptimal, true},
        {"B fewer procedures",
         {4, 2, 0, 0},
         {4, 1, 0, 0},
         true,
         "Ваше решение верное, но не оптимальное.\rОбратите внимание: в оптимальном решении 2 "
         "процедуры.\rВаше решение засчитано не будет!",
         false},
        {"B one procedure",
         {4, 1, 0, 0},
         {4, 0, 0, 0},
         true,
         "Ваше решение верное, но не оптимальное.\rОбратите внимание: в оптимальном решении 1 "
         "процедура.\rВаше решение засчитано не будет!",
         false},
        {"B five procedures",
         {4, 5, 0, 0},
         {4, 0, 0, 0},
         true,
         "Ваше решение верное, но не оптимальное.\rОбратите внимание: в оптимальном решении 5 "
         "процедур.\rВаше решение засчитано не будет!",
         false},
        {"B then the commands rule",
         {4, 1, 0, 0},
         {5, 2, 0, 0},
         true,
         "Ваше решение верное,\rно оно на 1 команду длиннее оптимального.\rА в задаче "
         "требовалось найти ОПТИМАЛЬНОЕ решение!",
         false},
        {"B equal", {4, 1, 0, 0}, {4, 1, 0, 0}, false, kOptimal, true},
        {"C equal branches, fewer commands", {4, 0, 2, 0}, {3, 0, 2, 0}, false, kOptimal, true},
        {"C equal branches, more commands",
         {4, 0, 2, 0},
         {5, 0, 2, 0},
         true,
         "Ваше решение верное,\rно оно на 1 команду длиннее оптимального.\rА в задаче "
         "требовалось найти ОПТИМАЛЬНОЕ решение!",
         false},
        {"C too many branches",
         {4, 0, 2, 0},
         {4, 0, 3, 0},
         true,
         "Ваше решение неверно,\r в нём слишком много ветвлений !!!",
         false},
        {"C fewer branches (2)",
         {4, 0, 2, 0},
         {4, 0, 1, 0},
         true,
         "Ваше решение верное, но не оптимальное.\rОбратите внимание: в оптимальном решении 2 "
         "ветвления.\rВаше решение засчитано не будет!",
         false},
        {"C fewer branches (1)",
         {4, 0, 1, 0},
         {4, 0, 0, 0},
         true,
         "Ваше решение верное, но не оптимальное.\rОбратите внимание: в оптимальном решении 1 "
         "ветвление.\rВаше решение засчитано не будет!",
         false},
        {"C fewer branches (5)",
         {4, 0, 5, 0},
         {4, 0, 0, 0},
         true,
         "Ваше решение верное, но не оптимальное.\rОбратите внимание: в оптимальном решении 5 "
         "ветвлений.\rВаше решение засчитано не будет!",
         false},
        {"D no loop",
         {5, 0, 0, 1},
         {4, 0, 0, 0},
         true,
         "Ваше решение крайне не оптимальное !!!\rЭту задачу необходимо решать с использованием "
         "циклов !!! \rВаше решение засчитано не будет!",
         false},
        {"D longer",
         {5, 0, 0, 1},
         {6, 0, 0, 1},
         true,
         "Ваше решение верное,\rно оно на 1 команду длиннее оптимального.\rА в задаче "
         "требовалось найти ОПТИМАЛЬНОЕ решение!",
         false},
        {"D equal", {5, 1, 1, 1}, {5, 1, 1, 1}, false, kOptimal, true},
        {"D better",
         {5, 1, 1, 2},
         {4, 2, 1, 1},
         false,
         "Поздравляем!\rВы нашли решение лучше оптимального!",
         true},
        {"D close: more procedures",
         {5, 0, 0, 1},
         {5, 1, 0, 1},
         false,
         "Вы нашли решение близкое к оптимальному!",
         true},
        {"D close: shorter with another branch count",
         {5, 0, 1, 1},
         {4, 0, 0, 1},
         false,
         "Вы нашли решение близкое к оптимальному!",
         true},
    };
    return rows;
}

TEST(ControlRun, EveryRuleOfOneFieldSize) {
    for (const Row& row : SingleSizeRows()) {
        // A new rig for each row, as results, points and messages would otherwise carry over from
        // the row before.
        CheckRig rig;
        rig.Optimal(OptimalBody(row.optimal));
        rig.Pupil(PupilLines(row.pupil, true));
        // Guards the builders: if the made-up lines did not give the intended counts, the row
        // would be testing some other rule.
        ASSERT_EQ(rig.statistics.Stored().Commands, row.pupil.Commands) << row.rule;
        ASSERT_EQ(rig.optimal.Statistics.Loops, row.optimal.Loops) << row.rule;
        const TaskOutcome outcome = rig.Play();
        const ShownMessage verdict = row.offer ? Offer(row.text) : Info(row.text);
        EXPECT_THAT(rig.messages.shown, ElementsAre(verdict, kSaveQuestion)) << row.rule;
        EXPECT_EQ(outcome, row.solved ? TaskOutcome::Solved : TaskOutcome::NotSolved) << row.rule;
        EXPECT_EQ(rig.Result(), row.solved ? kTaskSolved : kTaskNotSolved) << row.rule;
        // One point is given per solved task, so the total is 1.0 or nothing.
        EXPECT_DOUBLE_EQ(rig.lesson.TotalPoints, row.solved ? 1.0 : 0.0) << row.rule;
    }
}

// With several sizes the verdict depends on the difference in commands, here called d, and on the
// length of the reference. Equal commands with other structures still pass.
TEST(ControlRun, TheCommandsTableOfSeveralSizes) {
    const std::string longer = "Ваше решение верное,\rно оно на ";
    // Six commands over a reference of nine is refused, and so is three over with an extra loop.
    // Five over with equal structures is accepted, as the reference is nine long, yet the
    // comparison is still offered. One over a reference of eight is refused.
    const std::vector<Row> rows = {
        {"shorter",
         {4, 0, 0, 0},
         {3, 0, 0, 0},
         false,
         "Поздравляем!\rВы нашли решение короче оптимального!\rСрочно покажите его "
         "преподавателю!",
         true},
        {"equal", {4, 1, 1, 1}, {4, 1, 1, 1}, false, kOptimal, true},
        {"equal commands, other structures",
         {4, 1, 1, 1},
         {4, 0, 2, 1},
         false,
         "Ваше решение отличается от оптимального,\rно оно будет засчитано как верное!",
         true},
        {"d > 5",
         {9, 0, 0, 0},
         {15, 0, 0, 0},
         true,
         longer + "6 команд длиннее оптимального.\rА в задаче требовалось найти ОПТИМАЛЬНОЕ "
                  "решение!\rВаше решение не будет засчитано!",
         false},
        {"d <= 5, more loops",
         {9, 0, 0, 0},
         {12, 0, 0, 1},
         true,
         longer + "3 команды длиннее оптимального.\rВозможно, следует более рационально "
                  "использовать процедуры.\rРешение засчитано не будет.",
         false},
        {"d <= 5, Co >= 9",
         {9, 0, 0, 1},
         {14, 0, 0, 1},
         true,
         longer + "5 команд длиннее оптимального.\rВозможно, часть команд используется "
                  "нерационально.\rНа этот раз ваше решение будет засчитано.",
         true},
        {"d <= 5, Co <= 8",
         {8, 0, 0, 0},
         {9, 0, 0, 0},
         true,
         longer + "1 команду длиннее оптимального.\rА в задаче требовалось найти ОПТИМАЛЬНОЕ "
                  "решение!\rВаше решение не будет засчитано!",
         false},
    };
    for (const Row& row : rows) {
        CheckRig rig;
        rig.AddSize(13, OpenLayout());
        // Size 14 is left out on purpose: the check has to step over the gap and go on to 15.
        rig.AddSize(15, OpenLayout());
        rig.Optimal(OptimalBody(row.optimal));
        rig.Pupil(PupilLines(row.pupil, true));
        const TaskOutcome outcome = rig.Play();
        const ShownMessage verdict = row.offer ? Offer(row.text) : Info(row.text);
        EXPECT_THAT(rig.messages.shown, ElementsAre(verdict, kSaveQuestion)) << row.rule;
        EXPECT_EQ(outcome, row.solved ? TaskOutcome::Solved : TaskOutcome::NotSolved) << row.rule;
        // Every available size was tried, and the field stays on the last.
        EXPECT_EQ(rig.world.field.Size, 15) << row.rule;
    }
}

// The reference walks until it meets a wall and so fits each size, while the pupil's two fixed
// steps fit only the smallest.
TEST(ControlRun, SeveralSizesStopAtTheFirstFailingSize) {
    CheckRig rig;
    // No 13x13; on 14x14 point Б stands elsewhere, so the pupil's fixed walk misses it.
    rig.AddSize(14, OpenLayout(3, 0));
    rig.AddSize(15, OpenLayout(3, 0));
    rig.Optimal(Lines({"ПОКА впереди НЕ стена", "НЦ", "ШАГ", "КЦ"}));
    // The optimal solution needs a wall to stop at: one at column 2 on 12x12, 3 on 14x14.
    rig.task.Layouts[0].Layout.VerticalWalls = {{2, 0}};
    // Entry 2 is the 14x14 field and entry 3 the 15x15 one; their walls stand one column further
    // east, in line with the target at (3, 0).
    rig.task.Layouts[2].Layout.VerticalWalls = {{3, 0}};
    rig.task.Layouts[3].Layout.VerticalWalls = {{3, 0}};
    rig.PupilBody(Lines({"ШАГ", "ШАГ"}));
    EXPECT_EQ(rig.Play(), TaskOutcome::NotSolved);
    EXPECT_THAT(rig.messages.shown,
                ElementsAre(Offer("Ваше решение НЕ верно!\rПри испытании на поле размера "
                                  "14x14\rВы не попали в точку Б!"),
                            kSaveQuestion));
    // The field is left on the size that failed, so the pupil sees the one named in the message.
    EXPECT_EQ(rig.world.field.Size, 14);
    // The view records each call as text. Picking out the size changes shows that 13, which the
    // task lacks, was skipped and that 15 was not tried after the failure.
    std::vector<std::string> sizes;
    for (const std::string& call : rig.view.calls) {
        if (call.starts_with("SetFieldSize")) sizes.push_back(call);
    }
    EXPECT_THAT(sizes, ElementsAre("SetFieldSize 12", "SetFieldSize 14"));
}

TEST(ControlRun, SeveralSizesTellAWrongTraceWithTheSize) {
    CheckRig rig;
    // A second size is what makes the message name the field, although the failure already comes
    // on the first.
    rig.AddSize(13, OpenLayout());
    rig.task.HasTarget = false;
    rig.Optimal(Lines({"ШАГ", "ШАГ"}));
    // A jump moves without drawing: the executor ends on (2, 0) like the reference, but the second
    // segment is missing from the trace.
    rig.PupilBody(Lines({"ШАГ", "ПРЫЖОК"}));
    EXPECT_EQ(rig.Play(), TaskOutcome::NotSolved);
    EXPECT_THAT(rig.messages.shown,
                ElementsAre(Offer("Ваше решение НЕ верно!\rПри испытании на поле размера "
                                  "12x12\rНарисованный след не точен!"),
                            kSaveQuestion));
}

// The end cell is judged before the trace. One step instead of two both misses the target and
// leaves a gap, and the pupil is told of the target alone.
TEST(ControlRun, MissedTargetAndWrongTraceOnOneSize) {
    {
        CheckRig rig;
        rig.Optimal(Lines({"ШАГ", "ШАГ"}));
        rig.PupilBody(Lines({"ШАГ"}));
        EXPECT_EQ(rig.Play(), TaskOutcome::NotSolved);
        EXPECT_THAT(
            rig.messages.shown,
            ElementsAre(Offer("Ваше решение НЕ верно!\rВы не попали в точку Б!"), kSaveQuestion));
    }
    {
        CheckRig rig;
        rig.Optimal(Lines({"ШАГ", "ШАГ"}));
        rig.PupilBody(Lines({"ПРЫЖОК", "ШАГ"}));  // ends on Б with a gap in its trace
        EXPECT_EQ(rig.Play(), TaskOutcome::NotSolved);
        EXPECT_THAT(rig.messages.shown,
                    ElementsAre(Offer("Ваше решение НЕ верно!\rНарисованный след не точен!"),
                                kSaveQuestion));
    }
}

// Without a target the end cell is not compared, so the verdict rests on the trace and then on the
// counts.
TEST(ControlRun, APatternTaskNeverTellsOfPointB) {
    CheckRig rig;
    rig.task.HasTarget = false;
    rig.Optimal(Lines({"ШАГ", "ШАГ"}));
    // Walks the same two segments and back: it ends on (1, 0), and that is no fault here.
    rig.PupilBody(Lines({"ШАГ", "ШАГ", "ПОВОРОТ", "ПОВОРОТ", "ШАГ"}));
    // The way back runs over a segment already drawn and adds nothing to the trace, so the traces
    // are equal. What remains is the length: five commands against two, three too many.
    EXPECT_EQ(rig.Play(), TaskOutcome::NotSolved);
    EXPECT_THAT(rig.messages.shown,
                ElementsAre(Offer("Ваше решение верное,\rно оно на 3 команды длиннее "
                                  "оптимального.\rА в задаче требовалось найти ОПТИМАЛЬНОЕ "
                                  "решение!"),
                            kSaveQuestion));

    CheckRig extra;
    extra.task.HasTarget = false;
    extra.Optimal(Lines({"ШАГ", "ШАГ"}));
    // The third step draws a segment the reference does not have. An extra segment is as much a
    // wrong trace as a missing one.
    extra.PupilBody(Lines({"ШАГ", "ШАГ", "ШАГ"}));
    extra.Play();
    EXPECT_THAT(
        extra.messages.shown,
        ElementsAre(Offer("Ваше решение НЕ верно!\rНарисованный след не точен!"), kSaveQuestion));
}

// A refusal counts as not solved even when the task is a study task: the code is not the study
// code, and the note about study tasks is not shown. Merely missing the target on a study task is
// treated differently, as a later test shows.
TEST(ControlRun, AnEarlyStopIsNotSolvedEvenForAStudyTask) {
    for (const bool study : {false, true}) {
        CheckRig rig;
        rig.task.StudyTask = study;
        rig.Optimal(Lines({"ШАГ", "ШАГ"}));
        rig.PupilBody(Lines({"ПОВОРОТ", "ШАГ"}));  // north from row 0: refused
        EXPECT_EQ(rig.Play(), TaskOutcome::NotSolved);
        // The refusal box has already told the reason, so the verdict after it is the bare
        // sentence without one.
        EXPECT_THAT(rig.messages.shown,
                    ElementsAre(ShownMessage{MessageIcon::Error, "Вертуня выдает отказ",
                                             "НЕ МОГУ - СТЕНА !!!"},
                                Offer("Ваше решение НЕ верно!"), kSaveQuestion));
        EXPECT_EQ(rig.Result(), kTaskNotSolved);
    }
}

TEST(ControlRun, AControlRunEndedByStopIsToldAsStoppedAndNotSolved) {
    // A stop gets a text of its own, so the pupil is not told that the algorithm was wrong when it
    // had simply not finished.
    const ShownMessage stopped = Offer(
        "Проверка остановлена кнопкой «Стоп»:\rваш алгоритм не закончил работу.\r"
        "Задача не решена.");
    const ShownMessage study_not_solved =
        Info("Задача была объявлена учебной.\rПравильное решение задачи не получено. ");
    // On one size and on several, the pupil's loop never ends and the pupil presses Stop in
    // it; a study task stopped is then as a study task not solved.
    struct Case {
        bool several;
        bool study;
        TaskOutcome outcome;
        std::vector<ShownMessage> shown;
    };
    // A stopped study task keeps the outcome Study and gets its usual second message, in contrast
    // to one ended by a refusal.
    const Case cases[] = {
        {false, false, TaskOutcome::NotSolved, {stopped, kSaveQuestion}},
        {true, false, TaskOutcome::NotSolved, {stopped, kSaveQuestion}},
        {true, true, TaskOutcome::Study, {stopped, study_not_solved, kSaveQuestion}},
    };
    for (const Case& c : cases) {
        CheckRig rig;
        rig.task.StudyTask = c.study;
        if (c.several) rig.AddSize(14, OpenLayout());
        rig.Optimal(Lines({"ШАГ", "ШАГ"}));
        // Four turns bring the executor back to its first direction, so the condition is the same
        // after each round and the loop does not end by itself.
        rig.PupilBody(Lines(
            {"ПОКА впереди НЕ стена", "НЦ", "ПОВОРОТ", "ПОВОРОТ", "ПОВОРОТ", "ПОВОРОТ", "КЦ"}));
        rig.host.on_yield = [&rig] {
            // Stopping at a fixed number of yields, and not after some time, makes the stop fall
            // at the same point on each run.
            if (rig.host.yields == 200) rig.drivers.StopButtonClick();
        };
        EXPECT_EQ(rig.Play(), c.outcome) << c.several << c.study;
        EXPECT_THAT(rig.messages.shown, ElementsAreArray(c.shown)) << c.several << c.study;
        // No size is tried after the stopped one.
        EXPECT_EQ(rig.world.field.Size, 12);
    }
}

// The verdict on the algorithm is told in full, as for any other task, and the note about points
// follows in a box of its own. The outcome is Study whether the solution was right or not.
TEST(ControlRun, StudyTasksTellTheVerdictThenThatNoPointsAreGiven) {
    {
        CheckRig rig;
        rig.task.StudyTask = true;
        rig.Optimal(Lines({"ШАГ", "ШАГ"}));
        rig.PupilBody(Lines({"ШАГ", "ШАГ"}));
        EXPECT_EQ(rig.Play(), TaskOutcome::Study);
        EXPECT_THAT(rig.messages.shown,
                    ElementsAre(Info(kOptimal),
                                Info("Задача была объявлена учебной.\rБаллы за решение не "
                                     "начисляются. "),
                                kSaveQuestion));
        EXPECT_EQ(rig.Result(), kTaskStudy);
        // The solution was optimal, yet a study task adds nothing to the total.
        EXPECT_DOUBLE_EQ(rig.lesson.TotalPoints, 0.0);
    }
    {
        CheckRig rig;
        rig.task.StudyTask = true;
        rig.Optimal(Lines({"ШАГ", "ШАГ"}));
        rig.PupilBody(Lines({"ШАГ"}));
        EXPECT_EQ(rig.Play(), TaskOutcome::Study);
        EXPECT_THAT(rig.messages.shown,
                    ElementsAre(Offer("Ваше решение НЕ верно!\rВы не попали в точку Б!"),
                                Info("Задача была объявлена учебной.\rПравильное решение задачи "
                                     "не получено. "),
                                kSaveQuestion));
        EXPECT_EQ(rig.Result(), kTaskStudy);
    }
}

// Two walls with two placements each give four variants, and the last wall changes first: 1 1, 1
// 2, 2 1, 2 2. The failure in 1 2 ends the check, so the other two are not run.
TEST(ControlRun, AMissedTargetInTheSecondOfFourVariants) {
    CheckRig rig;
    FieldLayout& layout = rig.task.Layouts[0].Layout;
    layout.MovableWallCount = 2;
    layout.MovableWalls[0] = {{'H', 0, 8}, {'H', 1, 8}, 0};  // stands far away
    layout.MovableWalls[1] = {{'V', 2, 0}, {'H', 5, 8}, 0};  // stops the walk at column 2, or not
    rig.Optimal(Lines({"ШАГ", "ШАГ"}));
    // The pupil walks until a wall. In placement 1 of the second wall that is column 2, the
    // target; in placement 2 nothing stands there and the walk goes past it.
    rig.PupilBody(Lines({"ПОКА впереди НЕ стена", "НЦ", "ШАГ", "КЦ"}));
    EXPECT_EQ(rig.Play(), TaskOutcome::NotSolved);
    // With movable walls the missed target is reported in an error box right after the variant it
    // happened in. The final verdict then leaves the reason out.
    EXPECT_THAT(rig.messages.shown,
                ElementsAre(VariantInfo("1 1 "), VariantInfo("1 2 "),
                            ShownMessage{MessageIcon::Error, "Сообщение об ошибке в алгоритме",
                                         "Вы не попали в точку Б!"},
                            Offer("Ваше решение НЕ верно!"), kSaveQuestion));
}

// Traces are gathered over the variants, for the reference and the pupil alike, and compared as a
// whole.
TEST(ControlRun, TheReferenceTraceGathersEveryVariant) {
    CheckRig rig;
    FieldLayout& layout = rig.task.Layouts[0].Layout;
    layout.Target = {2, 1};
    layout.MovableWallCount = 1;
    // The wall blocks the first step either on row 0 or on row 1, so a right algorithm has to look
    // ahead and choose its way.
    layout.MovableWalls[0] = {{'V', 0, 0}, {'V', 0, 1}, 0};
    // Around whichever placement stands: down and along row 1, or along row 0 and down.
    const auto body =
        Lines({"ЕСЛИ впереди стена", "ТО", "ПОВОРОТ", "ПОВОРОТ", "ПОВОРОТ", "ШАГ", "ПОВОРОТ", "ШАГ",
               "ШАГ", "ИНАЧЕ", "ШАГ", "ШАГ", "ПОВОРОТ", "ПОВОРОТ", "ПОВОРОТ", "ШАГ", "ВСЁ"});
    // One turn goes from east to north, so three turns face south. With the wall ahead the walk
    // goes down and then east along row 1; otherwise it goes east along row 0 and then down.
    rig.Optimal(body);
    rig.PupilBody(body);
    EXPECT_EQ(rig.Play(), TaskOutcome::Solved);
    // The singular form of the message, used when there is a single movable wall.
    const ShownMessage first = Info("Алгоритм исполнен\rпри расположении стенки: 1 ");
    const ShownMessage second = Info("Алгоритм исполнен\rпри расположении стенки: 2 ");
    EXPECT_THAT(rig.messages.shown, ElementsAre(first, second, Info(kOptimal), kSaveQuestion));
    // Each way draws two horizontal segments, on different rows, which makes four. The vertical
    // ones are the way down in column 0 and the one in column 2.
    EXPECT_EQ(rig.world.ReferenceTrace.HorizontalSteps.size(), 4u);
    EXPECT_EQ(rig.world.ReferenceTrace.VerticalSteps.size(), 2u);
    EXPECT_TRUE(TracesEqual(rig.world.PupilTrace, rig.world.ReferenceTrace));
}

// Builds the expected segments from plain pairs. The results are compared as vectors, so the order
// given here has to match the order of the comparison's lists.
std::vector<CellPoint> Steps(std::initializer_list<std::pair<int, int>> cells) {
    std::vector<CellPoint> steps;
    for (const auto& [x, y] : cells) steps.push_back({int16_t(x), int16_t(y)});
    return steps;
}

// The step up at the target is a segment that the reference also draws, but under the other
// placement. The gathered traces cannot show it as extra; only a comparison made for the one
// failed placement can.
TEST(FailedCase, AWrongTraceShowsThePlacementThatFailedWithMissedAndExtraSegments) {
    CheckRig rig;
    FieldLayout& layout = rig.task.Layouts[0].Layout;
    layout.Target = {2, 1};
    layout.MovableWallCount = 1;
    layout.MovableWalls[0] = {{'V', 0, 0}, {'V', 0, 1}, 0};
    // Around whichever placement stands, as in the test of the reference trace above.
    rig.Optimal(
        Lines({"ЕСЛИ впереди стена", "ТО", "ПОВОРОТ", "ПОВОРОТ", "ПОВОРОТ", "ШАГ", "ПОВОРОТ", "ШАГ",
               "ШАГ", "ИНАЧЕ", "ШАГ", "ШАГ", "ПОВОРОТ", "ПОВОРОТ", "ПОВОРОТ", "ШАГ", "ВСЁ"}));
    // Right under placement 2. Under placement 1 it jumps the first cell down, and from
    // Б it draws a step up, which only the other placement's walk has, and jumps back.
    rig.PupilBody(Lines({"ЕСЛИ впереди стена",
                         "ТО",
                         "ПОВОРОТ",
                         "ПОВОРОТ",
                         "ПОВОРОТ",
                         "ПРЫЖОК",
                         "ПОВОРОТ",
                         "ШАГ",
                         "ШАГ",
                         "ПОВОРОТ",
                         "ШАГ",
                         "ПОВОРОТ",
                         "ПОВОРОТ",
                         "ПРЫЖОК",
                         "ИНАЧЕ",
                         "ШАГ",
                         "ШАГ",
                         "ПОВОРОТ",
                         "ПОВОРОТ",
                         "ПОВОРОТ",
                         "ШАГ",
                         "ВСЁ"}));
    EXPECT_EQ(rig.Play(), TaskOutcome::NotSolved);
    // Checked by an assertion that ends the test, since the next line takes the value out of the
    // optional.
    ASSERT_TRUE(rig.check.CaseThatFailed().has_value());
    const FailedCase& failed = *rig.check.CaseThatFailed();
    EXPECT_EQ(failed.Fault, CaseFault::WrongTrace);
    // Shown after the two placements' messages, before the verdict.
    EXPECT_THAT(rig.case_shown_at, ElementsAre(2u));
    // A find from the back that may only match at position 0 is a test for the beginning of the
    // text. The box is the third, after one for each placement.
    EXPECT_EQ(rig.messages.shown[2].text.rfind("Ваше решение НЕ верно!\rНарисованный", 0), 0u);
    EXPECT_EQ(failed.TheField.Size, 12);
    EXPECT_EQ(failed.Variant.Count, 1);
    // Placements are numbered from 1, as in the messages, and the field kept with the case has its
    // wall in that same placement.
    EXPECT_EQ(failed.Variant.Placements[0], 1);
    EXPECT_EQ(failed.TheField.MovableWalls[0].State, 1);
    // After the step up and two turns the executor jumps back down, so it ends on the target
    // facing south: the fault is the trace, not the end cell.
    EXPECT_EQ(failed.PupilEnd, (ExecutorState{2, 1, kSouth}));
    const TraceComparison compared = failed.Compared();
    EXPECT_EQ(compared.Both.HorizontalSteps, Steps({{0, 1}, {1, 1}}));
    EXPECT_TRUE(compared.Both.VerticalSteps.empty());
    EXPECT_TRUE(compared.Missed.HorizontalSteps.empty());
    // The first cell down was jumped, so that segment of the reference is missing, while both
    // steps along row 1 agree.
    EXPECT_EQ(compared.Missed.VerticalSteps, Steps({{0, 0}}));
    EXPECT_TRUE(compared.Extra.HorizontalSteps.empty());
    EXPECT_EQ(compared.Extra.VerticalSteps, Steps({{2, 0}}));
    // The run's own traces stay the union over both placements.
    EXPECT_EQ(rig.world.ReferenceTrace.HorizontalSteps.size(), 4u);
    // Both placements of the pupil's run draw the same vertical segment at (2, 0), and in the
    // gathered trace it counts once. The reference has two, which is why the traces differ.
    EXPECT_EQ(rig.world.PupilTrace.VerticalSteps.size(), 1u);
}

TEST(FailedCase, ARefusalAMissedTargetOrAnotherSizeAreShownAndARightTraceIsNot) {
    {
        CheckRig rig;
        rig.Optimal(Lines({"ШАГ", "ШАГ"}));
        // One step is made and drawn before the refusal, so the end state is (1, 0) facing north,
        // and of the reference's two segments the second one is missed.
        rig.PupilBody(Lines({"ШАГ", "ПОВОРОТ", "ШАГ"}));  // north from row 0: refused
        EXPECT_EQ(rig.Play(), TaskOutcome::NotSolved);
        ASSERT_TRUE(rig.check.CaseThatFailed().has_value());
        const FailedCase& failed = *rig.check.CaseThatFailed();
        EXPECT_EQ(failed.Fault, CaseFault::Stopped);
        EXPECT_EQ(failed.PupilEnd, (ExecutorState{1, 0, kNorth}));
        EXPECT_EQ(failed.Compared().Missed.HorizontalSteps, Steps({{1, 0}}));
    }
    {
        CheckRig rig;
        rig.AddSize(14, OpenLayout(3, 0));
        rig.Optimal(Lines({"ПОКА впереди НЕ стена", "НЦ", "ШАГ", "КЦ"}));
        rig.task.Layouts[0].Layout.VerticalWalls = {{2, 0}};
        rig.task.Layouts[2].Layout.VerticalWalls = {{3, 0}};
        rig.PupilBody(Lines({"ШАГ", "ШАГ"}));
        EXPECT_EQ(rig.Play(), TaskOutcome::NotSolved);
        ASSERT_TRUE(rig.check.CaseThatFailed().has_value());
        const FailedCase& failed = *rig.check.CaseThatFailed();
        EXPECT_EQ(failed.Fault, CaseFault::MissedTarget);
        // The case keeps the size it failed on, and with no movable walls its variant is empty.
        EXPECT_EQ(failed.TheField.Size, 14);
        EXPECT_EQ(failed.Variant.Count, 0);
        // The pupil stops at (2, 0) while the target on this field is (3, 0), so just the last
        // segment is missing.
        EXPECT_EQ(failed.Compared().Missed.HorizontalSteps, Steps({{2, 0}}));
    }
    // Right traces, refused only for their length, and solved ones show nothing.
    for (const int commands : {2, 4}) {
        CheckRig rig;
        rig.Optimal(Lines({"ШАГ", "ШАГ"}));
        // Two commands match the reference; four add two turns after the end. The second is
        // refused for its length, but its trace is right, and a case is shown only for a failed
        // walk.
        rig.Pupil(PupilLines({commands, 0, 0, 0}, true));
        EXPECT_EQ(rig.Play(), commands == 2 ? TaskOutcome::Solved : TaskOutcome::NotSolved);
        EXPECT_FALSE(rig.check.CaseThatFailed().has_value()) << commands;
        EXPECT_TRUE(rig.case_shown_at.empty());
    }
}

// A trace is compared as a set of segments: the order of drawing does not matter, but the count,
// the cells and the direction of each segment do.
TEST(TracesEqual, SameSegmentsInAnyOrder) {
    Trace a;
    a.AddHorizontal({1, 1});
    a.AddHorizontal({2, 1});
    a.AddVertical({3, 3});
    Trace b;
    b.AddVertical({3, 3});
    b.AddHorizontal({2, 1});
    b.AddHorizontal({1, 1});
    EXPECT_TRUE(TracesEqual(a, b));
    b.AddHorizontal({3, 1});
    EXPECT_FALSE(TracesEqual(a, b));
    Trace c = a;
    c.VerticalSteps[0] = {3, 4};
    EXPECT_FALSE(TracesEqual(a, c));
    // Has three segments like the first trace, so a comparison by total number or by cells alone
    // would wrongly find them equal.
    Trace turned;  // the same cells, horizontal instead of vertical
    turned.AddHorizontal({1, 1});
    turned.AddHorizontal({2, 1});
    turned.AddHorizontal({3, 3});
    EXPECT_FALSE(TracesEqual(a, turned));
}

TEST(ControlRun, YesOpensTheComparisonAndTheSaveDialogNoOpensNothing) {
    CheckRig rig;
    rig.Optimal(Lines({"ШАГ", "ШАГ"}));
    rig.PupilBody(Lines({"ШАГ"}));
    // Answers are used in the order of the questions: the first yes goes to the offer to compare,
    // the second to the save question.
    rig.messages.answers = {true, true};
    rig.view.calls.clear();
    rig.Play();
    EXPECT_EQ(rig.comparisons, 1);
    EXPECT_EQ(rig.saves, 1);

    CheckRig no;
    no.Optimal(Lines({"ШАГ", "ШАГ"}));
    no.PupilBody(Lines({"ШАГ"}));
    no.Play();
    EXPECT_EQ(no.comparisons, 0);
    EXPECT_EQ(no.saves, 0);
}

// The result and the new total must be on the screen while the pupil is still answering the save
// question, so the window is told before that box appears.
TEST(ControlRun, TheOutcomeIsShownBeforeTheSaveQuestion) {
    CheckRig rig;
    rig.lesson.PupilName = "Иванов"_w;
    rig.scoring.StartLevel();
    rig.Optimal(Lines({"ШАГ", "ШАГ"}));
    rig.PupilBody(Lines({"ШАГ", "ШАГ"}));
    rig.Play();
    ASSERT_THAT(rig.messages.shown, ElementsAre(Info(kOptimal), kSaveQuestion));
    EXPECT_EQ(rig.shown_before_outcome, 1u);  // the verdict, not yet the question
    // The result is already stored when the window is told, so it can simply read the lesson.
    EXPECT_EQ(rig.result_shown, 1);
    // One solved task at one point; this name has no leading space, so the panel starts with it
    // directly.
    EXPECT_EQ(Win1251ToUtf8(rig.points_shown), "Иванов  Сумма баллов = 1,0");
}

TEST(ControlRun, TimeUpNoticesComeFirstAndTheTaskIsThenOver) {
    CheckRig lesson_over;
    lesson_over.Optimal(Lines({"ШАГ", "ШАГ"}));
    lesson_over.PupilBody(Lines({"ШАГ", "ШАГ"}));
    lesson_over.lesson.TimeIsUp = true;
    // Both marks are set to show which notice wins: the one about the lesson is shown and the one
    // about the task is not.
    lesson_over.scoring.SetTaskTimeUp(true);
    // Switches the timer on, so that finding it off afterwards shows the control run itself stops
    // it.
    lesson_over.scoring.StartTaskTimer(300);
    lesson_over.Play();
    EXPECT_THAT(lesson_over.messages.shown,
                ElementsAre(ShownMessage{MessageIcon::Information, "Урок заканчивается",
                                         "Истекло время урока, но ваше решение будет проверено."},
                            Info(kOptimal), kSaveQuestion));
    EXPECT_FALSE(lesson_over.scoring.Timer5On());
    // No further task after the lesson's end.
    EXPECT_TRUE(lesson_over.scoring.LevelFinished());
    EXPECT_EQ(lesson_over.scoring.TaskOrdinal(), 1);

    CheckRig task_over;
    task_over.Optimal(Lines({"ШАГ", "ШАГ"}));
    task_over.PupilBody(Lines({"ШАГ", "ШАГ"}));
    task_over.scoring.SetTaskTimeUp(true);
    task_over.Play();
    EXPECT_EQ(task_over.messages.shown.front(),
              (ShownMessage{MessageIcon::Information, "Проверка решения задачи",
                            "Истекло время решения задачи, но ваше решение будет проверено."}));
    // When only the task's time is over the level goes on to task 2. The mark stays set until the
    // next task start clears it.
    EXPECT_FALSE(task_over.scoring.LevelFinished());
    EXPECT_EQ(task_over.scoring.TaskOrdinal(), 2);
    EXPECT_TRUE(task_over.scoring.TaskTimeUp());
}

// A reference that cannot finish is no fault of the pupil: the outcome is NotJudged, no points are
// given or lost, and there is no verdict. The save question is still asked.
TEST(ControlRun, ABrokenOptimalSolutionIsNotJudged) {
    CheckRig rig;
    rig.Optimal(Lines({"ПОВОРОТ", "ШАГ"}));  // north from row 0: refused
    rig.PupilBody(Lines({"ШАГ", "ШАГ"}));
    EXPECT_EQ(rig.Play(), TaskOutcome::NotJudged);
    // The boxes are read by index below, so a wrong number of them has to end the test here.
    ASSERT_EQ(rig.messages.shown.size(), 3u);
    EXPECT_EQ(rig.messages.shown[0].caption, "Вертуня выдает отказ");
    EXPECT_EQ(rig.messages.shown[1].caption, "Ошибка. Обратитесь к разработчикам");
    EXPECT_THAT(rig.messages.shown[1].text,
                ::testing::StartsWith("Оптимальное решение этой задачи испорчено:"));
    EXPECT_EQ(rig.messages.shown[2], kSaveQuestion);
    // Stored as if the task had not been done, which differs from the code for a wrong solution.
    EXPECT_EQ(rig.Result(), kTaskNotDone);
    EXPECT_DOUBLE_EQ(rig.lesson.TotalPoints, 0.0);
    // The pupil's run never started.
    EXPECT_TRUE(rig.world.PupilTrace.HorizontalSteps.empty());
}

// The task start runs the reference once: one that draws nothing on a pattern task, or
// leaves Вертуня on А without drawing on a task with Б, would call any algorithm right,
// and is refused with the file's name, as is one whose run breaks.
TEST(TaskStart, AReferenceThatCannotBeJudgedAgainstIsRefused) {
    // The trial is given the task number 7 below, and the file name in the message is built from
    // it.
    const std::string refused = "Файл \\Tasks\\Dec\\nro7.txt не годится как оптимальное решение: ";
    struct Case {
        bool has_target;
        std::vector<std::string> body;
        std::vector<std::string> captions;  // of the boxes shown, none for a sound reference
        std::string told;                   // the last box's text, or its beginning
    } cases[] = {
        {false,
         Lines({"ПРЫЖОК"}),
         {"Ошибка. Переустановите \"Вертуню\""},
         refused + "оптимальное решение ничего не рисует, а задача — воспроизвести образец"},
        {false, Lines({"ШАГ"}), {}, ""},
        {true,
         Lines({"ПОВОРОТ", "ПОВОРОТ", "ПОВОРОТ", "ПОВОРОТ"}),
         {"Ошибка. Переустановите \"Вертуню\""},
         refused + "оптимальное решение не сдвигает Вертуню с места, а у задачи есть т.Б"},
        // Jumps move without drawing: Б is reached, and that is the task.
        {true, Lines({"ПРЫЖОК", "ПРЫЖОК"}), {}, ""},
        {true,
         Lines({"ПОВОРОТ", "ШАГ"}),
         {"Вертуня выдает отказ", "Ошибка. Обратитесь к разработчикам"},
         "Оптимальное решение этой задачи испорчено:"},
    };
    for (const Case& c : cases) {
        CheckRig rig;
        // Set before the reference is completed, because its lines depend on whether the task has
        // a target.
        rig.task.HasTarget = c.has_target;
        rig.Optimal(c.body);
        rig.world.field.Size = 12;
        SelectFieldLayout(rig.task, rig.world.field);
        const bool stands = ReferenceStandsTrial(rig.drivers, rig.task, rig.optimal, 7);
        // A usable reference is one that shows no box, so the empty list of captions also stands
        // for the expected answer.
        EXPECT_EQ(stands, c.captions.empty()) << c.told;
        std::vector<std::string> captions;
        for (const ShownMessage& m : rig.messages.shown) captions.push_back(m.caption);
        EXPECT_EQ(captions, c.captions) << c.told;
        // With nothing shown there is no last box to look at, and asking an empty vector for its
        // last element is undefined.
        if (rig.messages.shown.empty()) continue;
        EXPECT_EQ(rig.messages.shown.back().icon, MessageIcon::Error);
        EXPECT_THAT(rig.messages.shown.back().text, ::testing::StartsWith(c.told));
    }
}

// The reference is run with the same drivers that hold the pupil's text and names, so the check
// has to put both back when it ends.
TEST(ControlRun, TheCheckLeavesThePupilsWorkAsItWas) {
    CheckRig rig;
    rig.Optimal(Lines({"ШАГ", "ШАГ"}));
    rig.PupilBody(Lines({"ШАГ", "ШАГ"}));
    // The copies are taken after the pupil's algorithm is in place and before the check runs.
    const AlgorithmText before = rig.text;
    const ProcedureNameList names = rig.names;
    rig.Play();
    EXPECT_EQ(rig.text.lines, before.lines);
    EXPECT_EQ(rig.names, names);
    EXPECT_EQ(rig.statistics.Stored().Commands, 2);
}

TEST(Level, ThreeControlRunsPassTheLevelAtTheThird) {
    CheckRig rig;  // window 3, two needed below
    rig.lesson.CurrentLevel.NeededCount = 2;
    // Started again, because the constructor had already begun the level with three needed.
    rig.scoring.StartLevel();
    rig.Optimal(Lines({"ШАГ", "ШАГ"}));
    // The session gets the real check as its judge, and the action it returns follows from what
    // that check recorded in the scoring.
    WorkSession session(rig.drivers, rig.scoring, [&] { rig.check.ControlRun(); });
    // Right, wrong, right: after the third task the window of three holds two solved, which is the
    // number needed. The second attempt ends one cell short of the target.
    const std::vector<std::vector<std::string>> pupils = {Lines({"ШАГ", "ШАГ"}), Lines({"ШАГ"}),
                                                          Lines({"ШАГ", "ШАГ"})};
    std::vector<WindowAction> actions;
    for (const auto& body : pupils) {
        rig.StartTask(body);
        actions.push_back(session.ControlGoClick());
    }
    // The first two clicks lead to the next task. The third passes the level, so the window is
    // told to close.
    EXPECT_THAT(actions, ElementsAre(WindowAction::PrepareNextTask, WindowAction::PrepareNextTask,
                                     WindowAction::Close));
    EXPECT_THAT(rig.messages.shown,
                ElementsAre(Info(kOptimal), kSaveQuestion,
                            Offer("Ваше решение НЕ верно!\rВы не попали в точку Б!"), kSaveQuestion,
                            Info(kOptimal), kSaveQuestion));
    EXPECT_TRUE(rig.lesson.LevelPassed[0]);
    EXPECT_DOUBLE_EQ(rig.lesson.TotalPoints, 2.0);
    // The rig sets no name, so the panel starts with the two spaces that otherwise part the name
    // from the total.
    EXPECT_EQ(Win1251ToUtf8(rig.scoring.StatusPanel(0)), "  Сумма баллов = 2,0");
    // The level ended at its last task, after half a second.
    EXPECT_EQ(rig.host.pauses.back(), 500);
}

// The listener hears of each task start, of each run as it is counted and of each attempt with the
// text the pupil was shown. Two trial runs and a control run on the first task are followed by a
// control run alone on the second.
TEST(Level, ThePassIsToldOfEachTaskStartEachRunAndWhatEachAttemptWasTold) {
    CheckRig rig;
    rig.Optimal(Lines({"ШАГ", "ШАГ"}));
    WorkSession session(rig.drivers, rig.scoring, [&] { rig.check.ControlRun(); });
    rig.StartTask(Lines({"ШАГ"}));
    session.SpeedButtonClick(SpeedSetting::Result);
    session.SpeedButtonClick(SpeedSetting::Result);
    session.ControlGoClick();
    // Copied now, because starting the next task replaces the pupil's text, and the first record
    // has to hold the text as it was judged.
    const std::vector<std::string> judged_text = rig.text.lines;
    // The next task, declared a study task and solved: both texts the pupil read.
    rig.task.StudyTask = true;
    rig.StartTask(Lines({"ШАГ", "ШАГ"}));
    session.ControlGoClick();

    EXPECT_THAT(rig.started, ElementsAre(1, 2));
    // The pairs are trial runs and control runs so far in the task. They grow to 2 and 1, and the
    // next task begins again from nothing, so its first notice is 0 and 1.
    EXPECT_THAT(rig.counted,
                ElementsAre(std::pair{1, 0}, std::pair{2, 0}, std::pair{2, 1}, std::pair{0, 1}));
    ASSERT_EQ(rig.recorded.size(), 2u);
    EXPECT_EQ(rig.recorded[0].Code, kTaskNotSolved);
    // The record keeps the verdict alone, without the question about showing the optimal solution
    // that was added in the box.
    EXPECT_EQ(Win1251ToUtf8(rig.recorded[0].Message),
              "Ваше решение НЕ верно!\rВы не попали в точку Б!");
    EXPECT_EQ(rig.recorded[0].Algorithm, judged_text);
    EXPECT_EQ(rig.recorded[1].Code, kTaskStudy);
    // A study task shows two boxes, and the record joins their texts with a carriage return in the
    // order they were read.
    EXPECT_EQ(Win1251ToUtf8(rig.recorded[1].Message),
              kOptimal + "\rЗадача была объявлена учебной.\rБаллы за решение не начисляются. ");
    EXPECT_EQ(rig.recorded[1].Algorithm, rig.text.lines);
}

}  // namespace
}  // namespace vertunya
