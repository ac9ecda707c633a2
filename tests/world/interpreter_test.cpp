/*
 * Runs short Russian algorithms through Interpreter and checks what a run leaves behind: the
 * marked lines, the waits and yields, the executor, the traces and the fault. Text puts the four
 * header lines in front of a body, the fixture joins a World to recording fakes, and Run makes a
 * new Interpreter for one run and keeps its fault. The host's record, the messages and StopFlag
 * outlive a run, so a test that runs more than once clears the ones it reads. Both forms are
 * covered: Stepwise, which yields and ends at "КОН", and WholeText, which does neither.
 */
#include "world/interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>

#include "algorithm/commands.h"
#include "support/fakes.h"
#include "text/text_pieces.h"

namespace vertunya {
namespace {

using testing::RecordingFieldView;
using testing::RecordingRunHost;
using testing::ScriptedMessages;

// Differs from the turn pause of 7 and the blink pause of 3, so the waits between lines can be
// picked out of the host's pauses by length alone. StatementWaits is of no use in a test that sets
// StatementPause to 0.
constexpr int kStatementPause = 500;

// Builds a text from UTF-8 lines; the header of a task's first algorithm comes first.
AlgorithmText Text(std::initializer_list<const char*> body_and_after, bool with_header = true) {
    AlgorithmText text;
    // The header fills indices 0 to 3, so the first body line is index 4; the expected marks and
    // end indices count from there.
    if (with_header) {
        for (const char* line : {"АЛГОРИТМ ПУТЬ_1", "    Дано: Исполнитель в т.А",
                                 "    Надо: Исполнитель в т.Б", "НАЧ"}) {
            text.lines.push_back(Utf8ToWin1251(line));
        }
    }
    for (const char* line : body_and_after) text.lines.push_back(Utf8ToWin1251(line));
    return text;
}

class InterpreterTest : public ::testing::Test {
  protected:
    InterpreterTest() : world(view, host, messages, warning_shown) {
        world.field.Size = 12;
        world.StatementPause = kStatementPause;
        world.TurnPause = 7;
        world.BlinkPause = 3;
        // Lets the fake host raise the world's stop at a yield chosen with stop_at_yield.
        host.stop_flag = &world.StopFlag;
    }
    void StartAt(int x, int y, int direction) {
        world.executor = {static_cast<int16_t>(x), static_cast<int16_t>(y),
                          static_cast<int16_t>(direction)};
    }
    // Takes the text by reference because the run moves text.current. The result is the index the
    // run ended at: the line of "КОН" when a stepwise run meets it, or LineCount() when a run goes
    // past the last line.
    int Run(AlgorithmText& text, RunForm form = RunForm::Stepwise) {
        Interpreter interpreter(world, text);
        const int end = interpreter.RunLines(form);
        fault = interpreter.Fault();
        return end;
    }
    int StatementWaits() const {
        return static_cast<int>(
            std::count(host.pauses.begin(), host.pauses.end(), kStatementPause));
    }

    RecordingFieldView view;
    RecordingRunHost host;
    ScriptedMessages messages;
    bool warning_shown = false;
    // Declared after the view, host, messages and flag that its constructor takes, since members
    // are built in the order they are declared.
    World world;
    RunFault fault = RunFault::None;
};

TEST_F(InterpreterTest, SkeletonMarksTheHeaderAndStopsAtEnd) {
    AlgorithmText text = MakeSkeleton(1, true);
    StartAt(3, 3, kEast);
    EXPECT_EQ(Run(text), 4);
    EXPECT_EQ(host.marks, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(StatementWaits(), 4);
    EXPECT_EQ(host.yields, 4);
    EXPECT_EQ(world.executor, (ExecutorState{3, 3, kEast}));
    EXPECT_EQ(text.current, 3);
}

// Waits spent on each kind of line, beyond the four header lines.
TEST_F(InterpreterTest, WaitCountsFollowTheTableForEveryKindOfLine) {
    struct Case {
        const char* name;
        AlgorithmText text;
        int start_direction;  // executor at (5, 5); east is open, north faces a wall at row 5
        int waits;
    };
    world.field.HorizontalWalls = {{5, 4}};  // a wall above (5, 5)
    // A taken branch spends five waits: two on its head, then one each on "ТО", the body line and
    // "ВСЁ". A failed one without else spends three, for the head twice and "ВСЁ". The loop turns
    // from west to south to east to north, so three passes of four waits and two more make 14. A
    // description met in the flow costs one wait for all its lines.
    std::vector<Case> cases = {
        {"command", Text({"    ШАГ", "КОН"}), kEast, 1},
        {"comment", Text({"//x", "КОН"}), kEast, 1},
        {"unknown line", Text({"ШАГ ", "КОН"}), kEast, 1},
        {"branch true", Text({"ЕСЛИ впереди стена", "   ТО", "ПОВОРОТ", "ВСЁ", "КОН"}), kNorth,
         1 + 1 + 1 + 1 + 1},
        {"branch false with else",
         Text({"ЕСЛИ впереди стена", "   ТО", "ШАГ", "   ИНАЧЕ", "ПОВОРОТ", "ВСЁ", "КОН"}), kEast,
         1 + 1 + 1 + 1 + 1},
        {"branch false without else", Text({"ЕСЛИ впереди стена", "   ТО", "ШАГ", "ВСЁ", "КОН"}),
         kEast, 1 + 1 + 1},
        {"loop of three passes (west, south, east open; north walled)",
         Text({"ПОКА впереди НЕ стена", "НЦ", "ПОВОРОТ", "КЦ", "КОН"}), kWest,
         3 * (1 + 1 + 1 + 1) + 1 + 1},
        {"loop not entered", Text({"ПОКА впереди стена", "НЦ", "ШАГ", "КЦ", "КОН"}), kEast, 1 + 1},
        {"call", Text({"ДЕЛАЙ п", "КОН", "ПРОЦЕДУРА п", "ПОВОРОТ", "КОНЕЦ ПРОЦЕДУРЫ"}), kEast,
         1 + 1 + 1 + 1 + 1},
        {"description in the flow", Text({"ПРОЦЕДУРА п", "ШАГ", "КОНЕЦ ПРОЦЕДУРЫ", "КОН"}), kEast,
         1},
    };
    for (Case& c : cases) {
        host.pauses.clear();
        world.StopFlag = false;
        StartAt(5, 5, c.start_direction);
        Run(c.text);
        EXPECT_EQ(StatementWaits() - 4, c.waits) << c.name;
        EXPECT_FALSE(world.StopFlag) << c.name;
    }
}

// Indices here: head 4, "ТО" 5, body 6, "ИНАЧЕ" 7, else body 8, "ВСЁ" 9. The part not taken gets
// no mark, nor does the "ИНАЧЕ" that closes a taken one.
TEST_F(InterpreterTest, BranchMarksHeadTwiceAndItsLines) {
    // Facing the edge: the condition holds.
    AlgorithmText text = Text({"    ЕСЛИ впереди стена", "       ТО", "           ПОВОРОТ",
                               "       ИНАЧЕ", "           ШАГ", "    ВСЁ", "КОН"});
    StartAt(11, 0, kEast);
    EXPECT_EQ(Run(text), 10);
    EXPECT_EQ(host.marks, (std::vector<int>{0, 1, 2, 3, 4, 4, 5, 6, 9}));
    EXPECT_EQ(world.executor.Direction, kNorth);

    // The condition fails: the else body runs.
    host.marks.clear();
    StartAt(0, 0, kEast);
    Run(text);
    EXPECT_EQ(host.marks, (std::vector<int>{0, 1, 2, 3, 4, 4, 7, 8, 9}));
    EXPECT_EQ(world.executor, (ExecutorState{1, 0, kEast}));
}

TEST_F(InterpreterTest, FalseBranchWithoutElseMarksOnlyHeadAndEnd) {
    AlgorithmText text = Text({"ЕСЛИ впереди стена", "   ТО", "ШАГ", "ВСЁ", "КОН"});
    StartAt(0, 0, kEast);
    Run(text);
    EXPECT_EQ(host.marks, (std::vector<int>{0, 1, 2, 3, 4, 4, 7}));
}

// The search for the outer "ИНАЧЕ" has to count nested branches: the first one it meets, at index
// 9, belongs to the inner branch, and stopping there would run the step at 10. The right one is at
// 12. North lowers the row, so the last step goes from row 5 to row 4.
TEST_F(InterpreterTest, BranchNestedInASkippedBodyIsPassedOverWhole) {
    AlgorithmText text =
        Text({"ЕСЛИ впереди стена", "   ТО", "ЕСЛИ впереди НЕ стена", "   ТО", "ШАГ", "   ИНАЧЕ",
              "ШАГ", "ВСЁ", "   ИНАЧЕ", "ПОВОРОТ", "ВСЁ", "ШАГ", "КОН"});
    StartAt(0, 5, kEast);
    EXPECT_EQ(Run(text), 16);
    // Outer head, its else marker (line 12), the turn, its end, then the step after it.
    EXPECT_EQ(host.marks, (std::vector<int>{0, 1, 2, 3, 4, 4, 12, 13, 14, 15}));
    EXPECT_EQ(world.executor, (ExecutorState{0, 4, kNorth}));
}

// A branch on every condition of the table, facing the edge and facing open field, in both
// forms: the then part runs exactly when the world answers the condition's question as the
// row says it holds.
TEST_F(InterpreterTest, EveryConditionHoldsAsTheWorldAnswersItsQuestion) {
    for (const ConditionRow& row : kConditionTable) {
        for (const int x : {11, 0}) {
            for (const RunForm form : {RunForm::Stepwise, RunForm::WholeText}) {
                SCOPED_TRACE(Win1251ToUtf8(row.branch_head) + " at x " + std::to_string(x));
                AlgorithmText text = Text({"", "   ТО", "ПОВОРОТ", "   ИНАЧЕ", "ВСЁ", "КОН"});
                text.lines[4] = row.branch_head;
                StartAt(x, 0, kEast);
                // Asked before the run, because the turn in the then part would change what lies
                // ahead.
                const bool holds = world.Answer(row.question) == row.holds_when;
                Run(text, form);
                EXPECT_EQ(world.executor.Direction, holds ? kNorth : kEast);
            }
        }
    }
}

// Every executor command of the table does what its row says it does: the course tools'
// model of the executor runs on those rows.
TEST_F(InterpreterTest, EveryCommandDoesWhatItsRowSays) {
    for (const CommandRow& row : kCommandTable) {
        if (row.action != CommandAction::InsertLine) continue;
        SCOPED_TRACE(Win1251ToUtf8(row.keyword_line));
        world.PupilTrace = {};
        AlgorithmText text = Text({"", "КОН"});
        text.lines[4] = Join({"    ", row.keyword_line});
        StartAt(5, 5, kEast);
        Run(text);
        // The start faces kEast, taken as 0 degrees, so the row's turn is the whole expected
        // direction. The move comes second and goes the new way.
        ExecutorState expected{5, 5, static_cast<int16_t>(row.effect.turn % 360)};
        if (row.effect.moves) expected = MovedOneCell(expected);
        EXPECT_EQ(world.executor, expected);
        const std::size_t segments =
            world.PupilTrace.HorizontalSteps.size() + world.PupilTrace.VerticalSteps.size();
        EXPECT_EQ(segments, row.effect.draws ? 1u : 0u);
    }
}

// The way ahead is open, so with "НЕ" in capitals both constructs would step. In lower case
// neither does, and the run still reaches its end without a stop.
TEST_F(InterpreterTest, LowerCaseNegationIsAFalseCondition) {
    AlgorithmText text = Text({"ЕСЛИ впереди не стена", "   ТО", "ШАГ", "ВСЁ",
                               "ПОКА впереди не стена", "НЦ", "ШАГ", "КЦ", "КОН"});
    StartAt(0, 0, kEast);
    Run(text);
    EXPECT_EQ(world.executor, (ExecutorState{0, 0, kEast}));
    EXPECT_FALSE(world.StopFlag);
}

// Three steps lead from column 8 to column 11, the last one in a field of 12. The trace names each
// segment by its western cell, hence 8, 9 and 10.
TEST_F(InterpreterTest, LoopWalksToTheWallAndEndsOnItsEnd) {
    AlgorithmText text = Text({"ПОКА впереди НЕ стена", "НЦ", "    ШАГ", "КЦ", "КОН"});
    StartAt(8, 2, kEast);
    EXPECT_EQ(Run(text), 8);
    EXPECT_EQ(world.executor, (ExecutorState{11, 2, kEast}));
    // The head is marked once per pass and once more when the condition fails: four tests.
    EXPECT_EQ(std::count(host.marks.begin(), host.marks.end(), 4), 4 + 1);
    EXPECT_EQ(world.PupilTrace.HorizontalSteps, (std::vector<CellPoint>{{8, 2}, {9, 2}, {10, 2}}));
}

// Nothing in the loop moves the executor, so its condition stays true and a stop is the only way
// out. The last mark is index 6, the "КЦ" line.
TEST_F(InterpreterTest, EndlessEmptyLoopStopsAtTheYieldAfterItsEnd) {
    AlgorithmText text = Text({"ПОКА впереди НЕ стена", "НЦ", "КЦ", "КОН"});
    StartAt(0, 0, kEast);
    host.stop_at_yield = 1000;
    Run(text);
    EXPECT_TRUE(world.StopFlag);
    // The loop returns at the yield after "КЦ"; the top level yields once more and ends.
    EXPECT_EQ(host.yields, 1001);
    EXPECT_EQ(host.marks.back(), 6);
    EXPECT_EQ(text.current, 6);
}

// At columns 0 to 10 a call steps and calls again; the twelfth call, at column 11, meets the edge
// and does nothing. The turn to the north afterwards shows that all twelve returned.
TEST_F(InterpreterTest, RecursionUnderAWallTestWalksToTheWallAndReturns) {
    AlgorithmText text =
        Text({"ДЕЛАЙ вперёд", "ПОВОРОТ", "КОН", "ПРОЦЕДУРА вперёд", "ЕСЛИ впереди НЕ стена",
              "   ТО", "ШАГ", "ДЕЛАЙ вперёд", "ВСЁ", "КОНЕЦ ПРОЦЕДУРЫ"});
    StartAt(0, 3, kEast);
    Run(text);
    EXPECT_EQ(world.executor, (ExecutorState{11, 3, kNorth}));
    EXPECT_EQ(fault, RunFault::None);
    EXPECT_FALSE(world.StopFlag);
}

TEST_F(InterpreterTest, CallOfAnUndescribedNameSpendsTwoWaits) {
    AlgorithmText text = Text({"ДЕЛАЙ нет", "КОН"});
    StartAt(0, 0, kEast);
    Run(text);
    EXPECT_EQ(StatementWaits(), 4 + 2);
    EXPECT_EQ(world.executor, (ExecutorState{0, 0, kEast}));
}

// The first body turns and the second steps, so the final state tells which one ran.
TEST_F(InterpreterTest, TwoDescriptionsOfOneNameRunTheFirst) {
    AlgorithmText text = Text({"ДЕЛАЙ п", "КОН", "ПРОЦЕДУРА п", "ПОВОРОТ", "КОНЕЦ ПРОЦЕДУРЫ",
                               "ПРОЦЕДУРА п", "ШАГ", "КОНЕЦ ПРОЦЕДУРЫ"});
    StartAt(0, 0, kEast);
    Run(text);
    EXPECT_EQ(world.executor, (ExecutorState{0, 0, kNorth}));
}

TEST_F(InterpreterTest, StopInsideAProcedureEndsTheWholeRun) {
    AlgorithmText text =
        Text({"ДЕЛАЙ п", "ШАГ", "КОН", "ПРОЦЕДУРА п", "ШАГ", "ШАГ", "ШАГ", "КОНЕЦ ПРОЦЕДУРЫ"});
    StartAt(0, 0, kEast);
    // Yields: 4 header lines, then before and after the first body line.
    host.stop_at_yield = 6;
    Run(text);
    EXPECT_TRUE(world.StopFlag);
    // The first body step was done; the other two, and the step after the call, were not. A stop
    // is no fault, so no box is shown.
    EXPECT_EQ(world.executor, (ExecutorState{1, 0, kEast}));
    EXPECT_TRUE(messages.shown.empty());
}

// Two leading spaces keep the line from counting as the end, so the run goes past it to
// LineCount(). The executor makes two steps, the first line's and the last line's, because the
// description between them is passed over.
TEST_F(InterpreterTest, IndentedEndDoesNotEndAStepwiseRun) {
    AlgorithmText text = Text({"ШАГ", "  КОН", "ПРОЦЕДУРА п", "ШАГ", "КОНЕЦ ПРОЦЕДУРЫ", "ШАГ"});
    StartAt(0, 0, kEast);
    EXPECT_EQ(Run(text), text.LineCount());
    EXPECT_EQ(world.executor, (ExecutorState{2, 0, kEast}));
}

// While a refusal's box is open the wall timers may move a wall; the lines after it must
// meet the wall where it stands then.
TEST_F(InterpreterTest, WholeTextFormSeesAWallMovedWhileARefusalIsTold) {
    class MovingMessages : public Messages {
      public:
        Field* field = nullptr;
        int shown = 0;
        void Show(MessageIcon, std::string_view, std::string_view) override {
            ++shown;
            field->MovableWalls[0].State = 2;
        }
        bool Ask(std::string_view, std::string_view) override { return false; }
        void ShowErrorBox(std::string_view) override {}
    };
    NullRunHost quiet_host;
    MovingMessages boxes;
    World run(view, quiet_host, boxes, warning_shown);
    boxes.field = &run.field;
    run.field.Size = 12;
    run.field.MovableWallCount = 1;
    run.field.MovableWalls[0] = {{'V', 5, 5}, {'V', 1, 0}, 1};
    run.executor = {0, 0, kEast};
    run.SilentSteps = true;
    run.StatementPause = 0;
    run.TurnPause = 0;
    run.BlinkPause = 0;
    // Turned north, the executor is refused at the edge, and the box moves the wall from (5, 5) to
    // the right of (1, 0). Three more turns face east again, one step reaches column 1 and the
    // next meets the moved wall. A refusal doesn't end a run of the whole text, or the second box
    // would not come.
    AlgorithmText text =
        Text({"ПОВОРОТ", "ШАГ", "ПОВОРОТ", "ПОВОРОТ", "ПОВОРОТ", "ШАГ", "ШАГ", "КОН"});
    Interpreter(run, text).RunLines(RunForm::WholeText);
    EXPECT_EQ(boxes.shown, 2);  // the step off the field, then the step into the moved wall
    EXPECT_EQ(run.executor, (ExecutorState{1, 0, kEast}));
}

TEST_F(InterpreterTest, WholeTextFormNeitherYieldsNorStopsAtEnd) {
    AlgorithmText text = Text({"ШАГ", "КОН", "ПРОЦЕДУРА п", "ШАГ", "КОНЕЦ ПРОЦЕДУРЫ", "ПОВОРОТ"});
    StartAt(0, 0, kEast);
    // Silent steps go to ReferenceTrace and leave PupilTrace empty.
    world.SilentSteps = true;
    EXPECT_EQ(Run(text, RunForm::WholeText), text.LineCount());
    EXPECT_EQ(host.yields, 0);
    // Facing north shows that the turn after "КОН" ran; column 1 shows that the description's step
    // did not.
    EXPECT_EQ(world.executor, (ExecutorState{1, 0, kNorth}));
    EXPECT_EQ(world.ReferenceTrace.HorizontalSteps, (std::vector<CellPoint>{{0, 0}}));
    EXPECT_TRUE(world.PupilTrace.HorizontalSteps.empty());
}

TEST_F(InterpreterTest, EndlessRecursionEndsWithAMessageQuickly) {
    AlgorithmText text = Text({"ДЕЛАЙ п", "КОН", "ПРОЦЕДУРА п", "ДЕЛАЙ п", "КОНЕЦ ПРОЦЕДУРЫ"});
    world.StatementPause = 0;
    const auto started = std::chrono::steady_clock::now();
    Run(text);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(fault, RunFault::CallsTooDeep);
    EXPECT_TRUE(world.StopFlag);
    // Many calls are still open when the limit is met, yet the fault is told once while they all
    // return.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Сообщение об ошибке в алгоритме");
    EXPECT_NE(messages.shown[0].text.find("слишком глубоко"), std::string::npos);
}

TEST_F(InterpreterTest, ConstructsWithoutTheirEndLineEndCleanly) {
    struct Case {
        AlgorithmText text;
        int direction;
        const char* missing;
    };
    // At (0, 0) facing east the way is open, so "впереди НЕ стена" holds and "впереди стена"
    // fails. The list therefore has loops entered and passed over, branches taken and not taken,
    // and a procedure both called and met in the flow. A skipped construct needs its end line as
    // much as one that runs.
    std::vector<Case> cases = {
        {Text({"ПОКА впереди НЕ стена", "НЦ", "ШАГ"}), kEast, "КЦ"},
        {Text({"ПОКА впереди стена", "НЦ", "ШАГ"}), kEast, "КЦ"},
        {Text({"ПОКА впереди стена"}), kEast, "КЦ"},
        {Text({"ЕСЛИ впереди стена", "   ТО", "ШАГ"}), kEast, "ВСЁ"},
        {Text({"ЕСЛИ впереди НЕ стена", "   ТО", "ШАГ", "   ИНАЧЕ", "ШАГ"}), kEast, "ВСЁ"},
        {Text({"ЕСЛИ впереди НЕ стена"}), kEast, "ТО"},
        {Text({"ДЕЛАЙ п", "КОН", "ПРОЦЕДУРА п", "ШАГ"}), kEast, "КОНЕЦ ПРОЦЕДУРЫ"},
        {Text({"ПРОЦЕДУРА п", "ШАГ"}), kEast, "КОНЕЦ ПРОЦЕДУРЫ"},
    };
    for (Case& c : cases) {
        for (RunForm form : {RunForm::Stepwise, RunForm::WholeText}) {
            messages.shown.clear();
            world.StopFlag = false;
            StartAt(0, 0, c.direction);
            Run(c.text, form);
            EXPECT_EQ(fault, RunFault::MissingEndLine) << c.missing;
            EXPECT_TRUE(world.StopFlag);
            if (form == RunForm::Stepwise) {
                ASSERT_EQ(messages.shown.size(), 1u) << c.missing;
                EXPECT_NE(messages.shown[0].text.find(std::string("\"") + c.missing + "\""),
                          std::string::npos)
                    << messages.shown[0].text;
            } else {
                EXPECT_TRUE(messages.shown.empty());  // its caller reports a broken task
            }
        }
    }
}

// What a line is, and which description a call runs, is kept for one run only: the next
// run of the same interpreter reads the text as it stands then.
TEST_F(InterpreterTest, EachRunReadsTheTextAfresh) {
    AlgorithmText text = Text({"ДЕЛАЙ п", "КОН", "ПРОЦЕДУРА п", "ШАГ", "КОНЕЦ ПРОЦЕДУРЫ",
                               "ПРОЦЕДУРА к", "ПОВОРОТ", "КОНЕЦ ПРОЦЕДУРЫ"});
    world.StatementPause = 0;
    StartAt(0, 0, kEast);
    Interpreter interpreter(world, text);
    interpreter.RunLines(RunForm::Stepwise);
    EXPECT_EQ(world.executor, (ExecutorState{1, 0, kEast}));
    // The same number of lines, other texts: the call now names the second description,
    // and the first one's body turns.
    text.lines[4] = Utf8ToWin1251("ДЕЛАЙ к");
    text.lines[7] = Utf8ToWin1251("ПОВОРОТ");
    interpreter.RunLines(RunForm::Stepwise);
    EXPECT_EQ(world.executor, (ExecutorState{1, 0, kNorth}));
    text.lines[4] = Utf8ToWin1251("ДЕЛАЙ п");
    interpreter.RunLines(RunForm::Stepwise);
    EXPECT_EQ(world.executor, (ExecutorState{1, 0, kWest}));
}

TEST_F(InterpreterTest, WholeTextRunHasABudgetOfLines) {
    AlgorithmText text = Text({"ПОКА впереди НЕ стена", "НЦ", "КЦ", "КОН"});
    // A host that records nothing keeps a million lines quick.
    NullRunHost quiet_host;
    World quiet(view, quiet_host, messages, warning_shown);
    quiet.field.Size = 12;
    quiet.StatementPause = 0;
    Interpreter interpreter(quiet, text);
    interpreter.RunLines(RunForm::WholeText);
    // A whole text run doesn't yield, so the host gets no yield at which to stop an endless loop;
    // the budget ends it instead. The check below leaves ten lines of slack.
    EXPECT_EQ(interpreter.Fault(), RunFault::LineBudgetSpent);
    EXPECT_LE(interpreter.MarkedLines(), Interpreter::kWholeTextLineBudget + 10);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(InterpreterTest, AWatchedStepwiseRunSaysOnceThatItSeemsEndlessAndRunsOn) {
    AlgorithmText text = Text({"ПОКА впереди НЕ стена", "НЦ", "КЦ", "КОН"});
    StartAt(0, 0, kEast);
    for (const bool watched : {true, false}) {
        // Yields and marks add up over a host's life, so it is made anew, and its stop pointer has
        // to be set again with it.
        host = RecordingRunHost();
        host.stop_flag = &world.StopFlag;
        host.stop_at_yield = 300;
        world.StopFlag = false;
        Interpreter interpreter(world, text);
        interpreter.SetLineBudget(100);
        interpreter.WatchForEndlessRun(watched);
        interpreter.RunLines(RunForm::Stepwise);
        // Stop still ends it; no fault is told, the budget only marks when it is said.
        EXPECT_EQ(host.yields, 301);
        EXPECT_EQ(interpreter.Fault(), RunFault::None);
        EXPECT_TRUE(messages.shown.empty());
        if (watched) {
            // Said at the hundredth line marked, and only then.
            EXPECT_EQ(host.endless_at_mark, (std::vector<std::size_t>{100}));
        } else {
            EXPECT_TRUE(host.endless_at_mark.empty());
        }
    }
}

// The head's condition holds on the open field, so each pair of lines opens one more branch inside
// the last. The nesting limit has to end the run before the missing "ВСЁ" lines are noticed.
TEST_F(InterpreterTest, DeeplyNestedConstructsEndWithAMessage) {
    AlgorithmText text = MakeSkeleton(1, true);
    text.lines.pop_back();
    for (int i = 0; i < 100000; ++i) {
        text.lines.emplace_back(ConditionRowOf(Condition::NoWall).branch_head);
        text.lines.emplace_back(line_text::kThenWritten);
    }
    world.StatementPause = 0;
    StartAt(0, 0, kEast);
    Run(text);
    EXPECT_EQ(fault, RunFault::NestingTooDeep);
    EXPECT_TRUE(world.StopFlag);
}

}  // namespace
}  // namespace vertunya
