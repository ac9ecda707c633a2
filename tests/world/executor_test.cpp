/*
 * Puts a World through turns, steps, jumps, refusals and the placement at the start, and compares
 * what it drew, recorded and reported with exact expected lists. The recording view and host write
 * into one shared log, so the order of drawing calls and pauses can be checked across both. A test
 * that moves the executor first sets its cell and direction with PlaceAt, which also empties the
 * logs, then calls the move on the world and reads the executor, the two traces, the stop flag or
 * the messages.
 */
#include "world/executor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/fakes.h"

namespace vertunya {
namespace {

using testing::RecordingFieldView;
using testing::RecordingRunHost;
using testing::ScriptedMessages;

// The members the world's constructor is given are declared before it, because members are built
// in declaration order and the world goes on using these objects.
class ExecutorTest : public ::testing::Test {
  protected:
    // With a size of 12 the cells run from 0 to 11 on both axes. The two pauses differ, so a
    // recorded 30 can come from a turn and a recorded 10 from a blink.
    ExecutorTest() : world(view, host, messages, warning_shown) {
        view.shared_log = &log;
        host.shared_log = &log;
        world.field.Size = 12;
        world.TurnPause = 30;
        world.BlinkPause = 10;
    }
    // Sets the executor directly, without drawing, and then drops the logged calls so that a test
    // sees those of the next move. Traces, StopFlag and messages stay as they were; a test that
    // places the executor repeatedly resets these itself where they matter.
    void PlaceAt(int x, int y, int direction) {
        world.executor = {static_cast<int16_t>(x), static_cast<int16_t>(y),
                          static_cast<int16_t>(direction)};
        log.clear();
        view.calls.clear();
        host.pauses.clear();
    }

    std::vector<std::string> log;
    RecordingFieldView view;
    RecordingRunHost host;
    ScriptedMessages messages;
    bool warning_shown = false;
    World world;
};

// A quarter turn is drawn in halves of 45 degrees: 270, 315, 360. The last frame is drawn as 360,
// but the stored direction wraps to 0, which is kEast. No pause follows the last frame.
TEST_F(ExecutorTest, TurnShowsThreeFramesAndTwoPauses) {
    PlaceAt(4, 5, kSouth);
    world.Turn();
    EXPECT_EQ(log, (std::vector<std::string>{
                       "RestoreUnderMarker 4 5", "DrawMarker 4 5 270", "PresentField", "pause 30",
                       "RestoreUnderMarker 4 5", "DrawMarker 4 5 315", "PresentField", "pause 30",
                       "RestoreUnderMarker 4 5", "DrawMarker 4 5 360", "PresentField"}));
    EXPECT_EQ(world.executor.Direction, kEast);
}

TEST_F(ExecutorTest, FourTurnsPassThroughEveryDirection) {
    PlaceAt(0, 0, kEast);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        world.Turn();
        seen.push_back(world.executor.Direction);
    }
    EXPECT_EQ(seen, (std::vector<int>{90, 180, 270, 0}));
    EXPECT_FALSE(world.StopFlag);
}

// The trace segment is drawn before the background of the new cell is saved and the marker after
// it. Saved earlier, the background would lack the new line, and restoring it on the next move
// would wipe that line out.
TEST_F(ExecutorTest, StepMovesDrawsAndRecordsInThisOrder) {
    PlaceAt(2, 3, kEast);
    world.StepWithTrace();
    EXPECT_EQ(log,
              (std::vector<std::string>{"RestoreUnderMarker 2 3", "PresentField", "SetTracePen",
                                        "DrawTraceSegment 2 3 3 3", "SaveUnderMarker 3 3",
                                        "DrawMarker 3 3 0", "PresentField"}));
    EXPECT_EQ(world.executor, (ExecutorState{3, 3, kEast}));
    EXPECT_EQ(world.PupilTrace.HorizontalSteps, (std::vector<CellPoint>{{2, 3}}));
    EXPECT_TRUE(world.ReferenceTrace.HorizontalSteps.empty());
}

// A segment has one name whichever way it is walked. From (5, 5) a step west enters (4, 5), which
// is the left cell of the pair, and a step north enters (5, 4), the upper one, because y grows
// downwards.
TEST_F(ExecutorTest, StepsRecordTheSegmentByItsLeftOrUpperCell) {
    struct Case {
        int x, y, direction;
        bool horizontal;
        CellPoint segment;
    };
    const Case cases[] = {
        {5, 5, kEast, true, {5, 5}},
        {5, 5, kWest, true, {4, 5}},
        {5, 5, kNorth, false, {5, 4}},
        {5, 5, kSouth, false, {5, 5}},
    };
    for (const Case& c : cases) {
        // The trace gathers steps across cases. Without this the west case would find two
        // horizontal segments, {5, 5} and {4, 5}, instead of one.
        world.PupilTrace.Clear();
        PlaceAt(c.x, c.y, c.direction);
        world.StepWithTrace();
        const auto& list =
            c.horizontal ? world.PupilTrace.HorizontalSteps : world.PupilTrace.VerticalSteps;
        ASSERT_EQ(list.size(), 1u) << c.direction;
        EXPECT_EQ(list[0], c.segment) << c.direction;
    }
}

// The step east from (2, 2) records {2, 2}. Two turns make the executor face west, and the step
// back from (3, 2) crosses the same segment, so nothing is added.
TEST_F(ExecutorTest, WalkingThereAndBackRecordsTheSegmentOnce) {
    PlaceAt(2, 2, kEast);
    world.StepWithTrace();
    world.Turn();
    world.Turn();
    world.StepWithTrace();
    EXPECT_EQ(world.PupilTrace.HorizontalSteps, (std::vector<CellPoint>{{2, 2}}));
    EXPECT_EQ(world.executor, (ExecutorState{2, 2, kWest}));
}

// A silent step moves and records like a visible one but leaves the view and host alone, and its
// segment goes to the reference trace instead of the pupil's.
TEST_F(ExecutorTest, SilentStepRecordsIntoTheReferenceAndDrawsNothing) {
    PlaceAt(2, 2, kSouth);
    world.StepSilently();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(world.ReferenceTrace.VerticalSteps, (std::vector<CellPoint>{{2, 2}}));
    EXPECT_TRUE(world.PupilTrace.VerticalSteps.empty());
}

TEST_F(ExecutorTest, JumpMovesWithoutTrace) {
    PlaceAt(2, 2, kNorth);
    world.Jump();
    EXPECT_EQ(log, (std::vector<std::string>{"RestoreUnderMarker 2 2", "PresentField",
                                             "SaveUnderMarker 2 1", "DrawMarker 2 1 90",
                                             "PresentField"}));
    EXPECT_EQ(world.executor, (ExecutorState{2, 1, kNorth}));
    EXPECT_TRUE(world.PupilTrace.VerticalSteps.empty());
    EXPECT_TRUE(world.ReferenceTrace.VerticalSteps.empty());
}

// The wall {6, 6} is the right edge of cell (6, 6), so every move east from there is refused. The
// pupil's trace starts with one segment, so that a refusal which cleared it would show as well as
// one which added to it.
TEST_F(ExecutorTest, RefusalBlinksFortyPausesAndLeavesEverythingAsItWas) {
    world.field.VerticalWalls = {{6, 6}};
    world.PupilTrace.AddHorizontal({1, 1});
    const Trace before = world.PupilTrace;
    for (auto move : {&World::StepWithTrace, &World::Jump, &World::StepSilently}) {
        PlaceAt(6, 6, kEast);
        // The refusal of the previous move left this flag set; without the reset the check below
        // would pass for the later moves even if they did not set it.
        world.StopFlag = false;
        (world.*move)();
        EXPECT_TRUE(world.StopFlag);
        EXPECT_EQ(world.executor, (ExecutorState{6, 6, kEast}));
        EXPECT_EQ(world.PupilTrace, before);
        EXPECT_TRUE(world.ReferenceTrace.HorizontalSteps.empty());
        EXPECT_EQ(host.pauses, std::vector<int>(40, 10));
        // The last frame shows the hollow glyph.
        auto last_draw = std::find_if(view.calls.rbegin(), view.calls.rend(),
                                      [](const std::string& c) { return c.rfind("Draw", 0) == 0; });
        // The search goes backwards and skips calls such as PresentField. The assertion must come
        // before the dereference, since a search that finds nothing returns the end iterator.
        ASSERT_NE(last_draw, view.calls.rend());
        EXPECT_EQ(*last_draw, "DrawRefusalMarker 6 6 0");
    }
}

// Both moves run into the field's edge. The first refusal sets warning_shown, which lies outside
// the world, and the second one, even from a different kind of move, then gives just the short
// text.
TEST_F(ExecutorTest, RefusalExplainsAtLengthOnlyTheFirstTime) {
    PlaceAt(11, 0, kEast);
    world.StepWithTrace();
    PlaceAt(0, 0, kNorth);
    world.Jump();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.shown[0].caption, "Вертуня выдает отказ");
    EXPECT_EQ(messages.shown[0].text,
              "НЕ МОГУ - СТЕНА !!!\r\r\rИсполнитель не может преодолеть стену\r"
              "ни ШАГОМ ни ПРЫЖКОМ!!\rПОВОРОТ - это поворот на 90 градусов\r"
              "против часовой стрелки!");
    EXPECT_EQ(messages.shown[1].text, "НЕ МОГУ - СТЕНА !!!");
    EXPECT_TRUE(warning_shown);
}

// The mark of the start is drawn before the background under the marker is saved, so that moving
// away brings the mark back. The target at (-1, -1) is still handed to the view, and the
// executor's former cell (7, 7) is not restored first.
TEST_F(ExecutorTest, PlacingAtStartDrawsMarksExecutorAndWalls) {
    world.field.Start = {1, 2};
    world.field.StartDirection = kNorth;
    world.field.Target = {-1, -1};
    world.executor = {7, 7, kWest};
    log.clear();
    world.PlaceExecutorAtStart();
    EXPECT_EQ(log, (std::vector<std::string>{"DrawPointMark 1 2 А", "SaveUnderMarker 1 2",
                                             "DrawMarker 1 2 90", "DrawPointMark -1 -1 Б",
                                             "DrawFixedWalls", "PresentField"}));
    EXPECT_EQ(world.executor, (ExecutorState{1, 2, kNorth}));
}

}  // namespace
}  // namespace vertunya
