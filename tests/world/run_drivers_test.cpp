/*
 * Drives RunDrivers with recording fakes: the buttons, the runs over the placements of the movable
 * walls, the run line by line, the wall timers and the silent reference run. Rig ties a World, a
 * pupil's text and the drivers together; a test sets up walls and a text, starts a run and then
 * reads the messages, marks, view calls and traces. A run returns when it has ended, so whatever
 * has to happen during it, such as a key, Stop or a moved wall, is done from a callback of the
 * fakes.
 */
#include "world/run_drivers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "support/fakes.h"

namespace vertunya {
namespace {

using ::testing::ElementsAre;
using testing::RecordingFieldView;
using testing::RecordingRunHost;
using testing::ScriptedMessages;
using testing::ShownMessage;

// An algorithm of the usual header, the given body lines (UTF-8) and "КОН".
AlgorithmText Algorithm(std::initializer_list<const char*> body) {
    AlgorithmText text = MakeSkeleton(1, true);
    // The skeleton's own "КОН" is taken off so that the body can go before a new one.
    text.lines.pop_back();
    for (const char* line : body) text.lines.push_back(Utf8ToWin1251(line));
    text.lines.push_back(std::string(line_text::kEnd));
    // Index 4 is the first line after the header's four, or "КОН" itself when the body is empty.
    text.current = 4;
    return text;
}

long Count(const std::vector<std::string>& calls, const std::string& call) {
    return std::count(calls.begin(), calls.end(), call);
}

ShownMessage Info(const std::string& text) { return {MessageIcon::Information, "Сообщение", text}; }

// The text before the placement numbers; its noun is singular for one wall and plural for more.
// VariantMessageText adds one number for each wall with a space after it, so the expected strings
// end in a space.
const std::string kOneWall = "Алгоритм исполнен\rпри расположении стенки: ";
const std::string kWalls = "Алгоритм исполнен\rпри расположении стенок: ";
const ShownMessage kMissedTarget{MessageIcon::Error, "Сообщение об ошибке в алгоритме",
                                 "Вы не попали в точку Б!"};

// What one test needs, with all pauses at 0 and no walls. The order of the fields matters: world
// takes the four above it, and drivers takes world, text and names, so those must be built first.
struct Rig {
    RecordingFieldView view;
    RecordingRunHost host;
    ScriptedMessages messages;
    bool wall_warning_shown = true;  // short refusal texts
    World world{view, host, messages, wall_warning_shown};
    AlgorithmText text;
    ProcedureNameList names;
    RunDrivers drivers{world, text, names};

    Rig() {
        host.stop_flag = &world.StopFlag;
        world.field.Size = 12;
        world.field.Start = {0, 0};
        world.field.StartDirection = kEast;
        ApplySpeed(world, {0, 0, 0});
    }
    // The old count is the free slot and the new one the total. State 0 means in neither placement
    // yet; a run or ShowMovableWalls gives the wall a state of 1 or 2, which picks p1 or p2.
    void AddMovableWall(WallSegment p1, WallSegment p2) {
        world.field.MovableWalls[static_cast<std::size_t>(world.field.MovableWallCount++)] = {
            p1, p2, 0};
    }
    // Movable walls that stand far from row 0, where the tests walk.
    void AddIdleWalls(int count) {
        for (int i = 0; i < count; ++i) {
            AddMovableWall({'H', static_cast<int16_t>(i), 9}, {'H', static_cast<int16_t>(i), 10});
        }
    }
    void Target(int x, int y) {
        world.field.HasTarget = true;
        world.field.Target = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    }
};

// The order is that of counting with the digits 1 and 2, the last wall being the lowest digit.
// With n walls there are 2 to the power n variants. With none the list is empty, though a run
// without movable walls still runs once.
TEST(WallVariants, FirstWallChangesSlowest) {
    EXPECT_TRUE(WallVariants(0).empty());
    const auto two = WallVariants(2);
    ASSERT_EQ(two.size(), 4u);
    const int expected_two[4][2] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(two[v].Count, 2);
        EXPECT_EQ(two[v].Placements[0], expected_two[v][0]);
        EXPECT_EQ(two[v].Placements[1], expected_two[v][1]);
    }
    const auto three = WallVariants(3);
    ASSERT_EQ(three.size(), 8u);
    std::string order;
    for (const auto& v : three) {
        for (int i = 0; i < 3; ++i) order += std::to_string(v.Placements[i]);
        order += ' ';
    }
    EXPECT_EQ(order, "111 112 121 122 211 212 221 222 ");
    ASSERT_EQ(WallVariants(1).size(), 2u);
    EXPECT_EQ(WallVariants(1)[1].Placements[0], 2);
}

// The three numbers are the pauses between lines, for a turn and for a blink, in that order: Quick
// leaves StatementPause at 10 and TurnPause at 30.
TEST(RunSpeeds, TableOfTheButtonsAndTheControlRun) {
    EXPECT_EQ(SpeedOf(SpeedSetting::Do), (RunSpeed{500, 100, 100}));
    EXPECT_EQ(SpeedOf(SpeedSetting::Quick), (RunSpeed{10, 30, 100}));
    EXPECT_EQ(SpeedOf(SpeedSetting::Result), (RunSpeed{0, 0, 10}));
    EXPECT_EQ(SpeedOf(SpeedSetting::ControlRun), (RunSpeed{0, 0, 100}));
    EXPECT_EQ(SpeedOf(SpeedSetting::Creation), (RunSpeed{500, 100, 100}));
}

TEST(VariantMessage, OneWallAndSeveralWalls) {
    EXPECT_EQ(Win1251ToUtf8(VariantMessageText(WallVariants(1)[0])), kOneWall + "1 ");
    // Index 4 of the eight is the first variant with the first wall in placement 2.
    EXPECT_EQ(Win1251ToUtf8(VariantMessageText(WallVariants(3)[4])), kWalls + "2 1 1 ");
}

TEST(DebugRun, WithoutMovableWallsRunsOnceSilentlyAndMarksKon) {
    Rig rig;
    rig.text = Algorithm({"ШАГ", "ШАГ"});
    rig.drivers.SpeedButtonClick(SpeedSetting::Quick);
    EXPECT_TRUE(rig.messages.shown.empty());
    EXPECT_EQ(rig.world.executor, (ExecutorState{2, 0, kEast}));
    EXPECT_EQ(rig.text.current, 6);
    ASSERT_FALSE(rig.host.marks.empty());
    EXPECT_EQ(rig.host.marks.front(), 4);  // the driver's own mark before the run
    // The interpreter stops at "КОН" without marking it, so this last mark, index 6, comes from
    // the driver.
    EXPECT_EQ(rig.host.marks.back(), 6);
    EXPECT_EQ(rig.world.StatementPause, 10);
    EXPECT_EQ(rig.world.TurnPause, 30);
    EXPECT_FALSE(rig.drivers.Running());
}

TEST(DebugRun, OneMovableWallRunsTwiceWithAMessageEach) {
    Rig rig;
    rig.AddIdleWalls(1);
    rig.text = Algorithm({"ШАГ"});
    rig.drivers.DebugRun();
    EXPECT_THAT(rig.messages.shown, ElementsAre(Info(kOneWall + "1 "), Info(kOneWall + "2 ")));
    // The run's own fresh picture, then one for each variant; the end of the last is marked.
    EXPECT_EQ(Count(rig.view.calls, "ClearField"), 3);
    EXPECT_EQ(rig.host.marks.back(), 5);
    EXPECT_EQ(rig.world.field.MovableWalls[0].State, 2);
}

TEST(DebugRun, ThreeMovableWallsRunEightTimesInOrder) {
    Rig rig;
    rig.AddIdleWalls(3);
    rig.text = Algorithm({"ПОВОРОТ"});
    rig.drivers.DebugRun();
    ASSERT_EQ(rig.messages.shown.size(), 8u);
    const char* endings[] = {"1 1 1 ", "1 1 2 ", "1 2 1 ", "1 2 2 ",
                             "2 1 1 ", "2 1 2 ", "2 2 1 ", "2 2 2 "};
    for (std::size_t v = 0; v < 8; ++v) EXPECT_EQ(rig.messages.shown[v], Info(kWalls + endings[v]));
}

TEST(DebugRun, EachVariantStartsFromPointAOnAFreshPictureWithItsPlacements) {
    Rig rig;
    rig.AddMovableWall({'V', 1, 0}, {'V', 3, 0});
    rig.text = Algorithm({"ПОКА впереди НЕ стена", "НЦ", "ШАГ", "КЦ"});
    rig.drivers.DebugRun();
    // Placement 1 stops the walk at column 1, placement 2 at column 3; both from (0, 0).
    EXPECT_EQ(rig.world.executor.X, 3);
    // Both walks cross the segment at (0, 0), yet it is in the trace once.
    EXPECT_THAT(rig.world.PupilTrace.HorizontalSteps,
                ElementsAre(CellPoint{0, 0}, CellPoint{1, 0}, CellPoint{2, 0}));
    // SetWallVariant: fresh picture, executor at А, then the ghost of the other placement
    // and the wall in its own.
    const auto& calls = rig.view.calls;
    const auto ghost = std::find(calls.begin(), calls.end(), "DrawWallGhost 0 1");
    ASSERT_NE(ghost, calls.end());
    EXPECT_EQ(*(ghost + 1), "DrawMovableWall 0 2");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "DrawWallGhost 0 2"), calls.end());
}

TEST(DebugRun, StopInTheSecondOfFourVariantsEndsTheRunAtOnce) {
    Rig rig;
    rig.AddMovableWall({'H', 0, 8}, {'H', 1, 8});  // idle
    rig.AddMovableWall({'V', 3, 0}, {'H', 0, 5});  // stops the walk at column 3, or not
    rig.text = Algorithm({"ПОКА впереди НЕ стена", "НЦ", "ШАГ", "КЦ"});
    rig.host.on_yield = [&] {
        // A variant's message comes after its run, so one message shown means that the second
        // variant, (1, 2), is under way. With the second wall gone from row 0 the walk passes
        // column 3, and column 6 can be met.
        if (rig.messages.shown.size() == 1 && rig.world.executor.X == 6) {
            rig.drivers.StopButtonClick();
        }
    };
    rig.drivers.DebugRun();
    EXPECT_THAT(rig.messages.shown, ElementsAre(Info(kWalls + "1 1 ")));
    EXPECT_TRUE(rig.world.StopFlag);
    EXPECT_EQ(rig.world.executor.X, 6);
    // Variant one's three steps and the part of variant two that ran.
    EXPECT_EQ(rig.world.PupilTrace.HorizontalSteps.size(), 6u);
    EXPECT_EQ(Count(rig.view.calls, "ClearField"), 3);
}

// The timers are off during a run, but a wall moved all the same must not be looked up
// where it stood.
TEST(DebugRun, AWallMovedAtAYieldStopsTheWalkWhereItNowStands) {
    Rig rig;
    rig.AddMovableWall({'V', 8, 0}, {'V', 3, 0});
    rig.text = Algorithm({"ПОКА впереди НЕ стена", "НЦ", "ШАГ", "КЦ"});
    bool moved = false;
    rig.host.on_yield = [&] {
        // The second variant passes column 2 as well; the flag keeps the wall from being moved
        // again there.
        if (!moved && rig.world.executor.X == 2) {
            moved = true;
            rig.drivers.ToggleMovableWall(0);
        }
    };
    rig.drivers.DebugRun();
    ASSERT_TRUE(moved);
    ASSERT_EQ(rig.drivers.PupilVariantRuns().size(), 2u);
    // The wall began right of column 8, so ending at 3 shows that the loop's condition looked at
    // its new place.
    EXPECT_EQ(rig.drivers.PupilVariantRuns()[0].End.X, 3);
}

// The refusal raises StopFlag, which ends the run before the first variant's own message and
// before the other three variants.
TEST(DebugRun, RefusalInTheFirstVariantShowsOnlyTheRefusal) {
    Rig rig;
    rig.AddIdleWalls(2);
    rig.world.field.StartDirection = kNorth;  // row 0, facing the edge
    rig.text = Algorithm({"ШАГ", "ШАГ"});
    rig.drivers.DebugRun();
    EXPECT_THAT(rig.messages.shown,
                ElementsAre(ShownMessage{MessageIcon::Error, "Вертуня выдает отказ",
                                         "НЕ МОГУ - СТЕНА !!!"}));
    EXPECT_TRUE(rig.world.StopFlag);
}

TEST(DebugRun, StopRaisedWhileAVariantMessageIsOpenEndsBeforeTheNextVariant) {
    // The lesson's timer can tick while the message box is open.
    struct StoppingMessages : ScriptedMessages {
        bool* stop = nullptr;
        void Show(MessageIcon icon, std::string_view caption, std::string_view text) override {
            ScriptedMessages::Show(icon, caption, text);
            *stop = true;
        }
    };
    RecordingFieldView view;
    RecordingRunHost host;
    StoppingMessages messages;
    bool warned = true;
    World world(view, host, messages, warned);
    // Set once the world exists, because the world is built with the messages.
    messages.stop = &world.StopFlag;
    AlgorithmText text = Algorithm({"ШАГ"});
    ProcedureNameList names;
    RunDrivers drivers(world, text, names);
    world.field.MovableWallCount = 1;
    world.field.MovableWalls[0] = {{'H', 0, 9}, {'H', 0, 10}, 0};
    drivers.DebugRun();
    EXPECT_EQ(messages.shown.size(), 1u);
    // One picture for the start of the run and one for the first variant; a third would mean that
    // the second variant had begun.
    EXPECT_EQ(Count(view.calls, "ClearField"), 2);
}

TEST(DebugRun, SpeedClickDuringARunIsIgnored) {
    Rig rig;
    rig.text = Algorithm({"ШАГ", "ШАГ"});
    int clicks_inside = 0;
    rig.host.on_yield = [&] {
        // Clicks at the first yield alone. Had the click been taken, StatementPause would end at
        // the 500 of Do instead of 0.
        if (clicks_inside++ == 0) rig.drivers.SpeedButtonClick(SpeedSetting::Do);
    };
    rig.drivers.SpeedButtonClick(SpeedSetting::Result);
    EXPECT_EQ(rig.world.executor.X, 2);  // one run, not a run inside it
    EXPECT_EQ(rig.world.StatementPause, 0);
    EXPECT_EQ(std::count(rig.host.marks.begin(), rig.host.marks.end(), 4), 2);  // start, ШАГ
}

// A walk with every kind of line: a loop up to a wall, a branch that takes its else part,
// a call and the description it runs, a comment; from (0, 3) with a wall right of (5, 3).
AlgorithmText WalkOfEveryKind() {
    // From (0, 3) the loop makes five steps to the wall, the turn faces north, and the open way
    // ahead sends the branch to "ИНАЧЕ". The call then takes two steps, to row 1. The description
    // stands after "КОН", so it runs through the call alone.
    AlgorithmText text =
        Algorithm({"ПОКА впереди НЕ стена", "НЦ", "ШАГ", "КЦ", "ПОВОРОТ", "ЕСЛИ впереди стена",
                   "ТО", "ПОВОРОТ", "ИНАЧЕ", "ДЕЛАЙ два", "ВСЁ", "//конец", "ПРЫЖОК"});
    text.lines.push_back(Utf8ToWin1251("ПРОЦЕДУРА два"));
    text.lines.push_back(Utf8ToWin1251("ШАГ"));
    text.lines.push_back(Utf8ToWin1251("ШАГ"));
    text.lines.push_back(Utf8ToWin1251("КОНЕЦ ПРОЦЕДУРЫ"));
    return text;
}

// The slow run's pauses are told apart by length: 500 between lines, 100 for turns and blinks.
constexpr RunSpeed kSlow{500, 100, 100};

// Keeps the order of marks and yields and drops the pauses, so that runs at different paces can be
// compared. With position 0, rfind tests whether the event starts with the word.
std::vector<std::string> MarksAndYields(const std::vector<std::string>& events) {
    std::vector<std::string> kept;
    for (const std::string& event : events) {
        if (event.rfind("pause", 0) != 0) kept.push_back(event);
    }
    return kept;
}

// Where a run line by line should stop: at the first pause between lines after each mark.
std::vector<int> StopsOfTheSlowRun(const std::vector<std::string>& events) {
    // The flag fresh is true from a mark until its first 500 pause, so further waits on the same
    // mark add nothing. For example "mark 4", "pause 500", "pause 500", "mark 5", "pause 100",
    // "pause 500" gives 4 and 5. The start value -1 can't get into the list, since fresh is false
    // until a mark is read.
    std::vector<int> stops;
    int marked = -1;
    bool fresh = false;
    for (const std::string& event : events) {
        if (event.rfind("mark ", 0) == 0) {
            marked = std::stoi(event.substr(5));
            fresh = true;
        } else if (event == "pause 500" && fresh) {
            stops.push_back(marked);
            fresh = false;
        }
    }
    return stops;
}

struct SlowRun {
    std::vector<std::string> events;
    Trace trace;
    ExecutorState end;
};

// The yardstick for the run line by line: the same text at the slow pace. A caller must give its
// own Rig the same idle walls, the wall right of (5, 3) and the start at (0, 3), or the two runs
// can't agree.
SlowRun RunSlowly(const AlgorithmText& text, int idle_walls) {
    Rig rig;
    rig.AddIdleWalls(idle_walls);
    rig.world.field.VerticalWalls.push_back({5, 3});
    rig.world.field.Start = {0, 3};
    rig.text = text;
    ApplySpeed(rig.world, kSlow);
    rig.drivers.DebugRun();
    return {rig.host.events, rig.world.PupilTrace, rig.world.executor};
}

TEST(LineByLine, EachKeyGoesOnByOneLineWithTheSlowRunsMarksYieldsAndTrace) {
    // With one idle wall the walk is run for two variants, so the stops must also match across the
    // change of variant.
    for (const int walls : {0, 1}) {
        const SlowRun slow = RunSlowly(WalkOfEveryKind(), walls);
        Rig rig;
        rig.AddIdleWalls(walls);
        rig.world.field.VerticalWalls.push_back({5, 3});
        rig.world.field.Start = {0, 3};
        rig.text = WalkOfEveryKind();
        int keys = 0;
        // Called while the run waits for a key. The click made here is the key that lets it go on
        // to the next line, so the first click below returns when the whole run is over.
        rig.host.on_await = [&] {
            EXPECT_TRUE(rig.drivers.LineByLine());
            ++keys;
            rig.drivers.LineByLineClick();
        };
        rig.drivers.LineByLineClick();
        EXPECT_EQ(MarksAndYields(rig.host.events), MarksAndYields(slow.events)) << walls;
        EXPECT_EQ(rig.world.PupilTrace, slow.trace);
        EXPECT_EQ(rig.world.executor, slow.end);
        EXPECT_EQ(rig.host.awaited_marks, StopsOfTheSlowRun(slow.events)) << walls;
        EXPECT_GT(keys, 30);
        EXPECT_EQ(rig.host.unreleased_awaits, 0);
        // The turns and blinks keep the slow run's pace; only the waits between lines go.
        EXPECT_EQ(Count(rig.host.events, "pause 500"), 0);
        EXPECT_EQ(Count(rig.host.events, "pause 100"), Count(slow.events, "pause 100"));
        EXPECT_FALSE(rig.drivers.Running());
        EXPECT_FALSE(rig.drivers.LineByLine());
    }
}

TEST(LineByLine, SpeedButtonTakesOverAndF10InASlowRunStopsAtTheNextLine) {
    const SlowRun slow = RunSlowly(WalkOfEveryKind(), 0);
    const std::vector<int> stops = StopsOfTheSlowRun(slow.events);
    {
        Rig rig;
        rig.world.field.VerticalWalls.push_back({5, 3});
        rig.world.field.Start = {0, 3};
        rig.text = WalkOfEveryKind();
        rig.host.on_await = [&] {
            // The current wait is already in awaited_marks, so five waits are answered with the
            // key and the sixth with the speed button, which gives the six stops expected below.
            if (rig.host.awaited_marks.size() < 6) {
                rig.drivers.LineByLineClick();
            } else {
                rig.drivers.SpeedButtonClick(SpeedSetting::Quick);
            }
        };
        rig.drivers.LineByLineClick();
        // Taking over changes the pace alone: marks, yields and trace match a run that was slow
        // throughout.
        EXPECT_EQ(MarksAndYields(rig.host.events), MarksAndYields(slow.events));
        EXPECT_EQ(rig.world.PupilTrace, slow.trace);
        EXPECT_EQ(rig.host.awaited_marks, std::vector<int>(stops.begin(), stops.begin() + 6));
        EXPECT_EQ(rig.world.StatementPause, 10);
        EXPECT_GT(Count(rig.host.events, "pause 10"), 10);  // the rest went at the fast pace
        EXPECT_EQ(rig.host.unreleased_awaits, 0);
    }
    {
        Rig rig;
        rig.world.field.VerticalWalls.push_back({5, 3});
        rig.world.field.Start = {0, 3};
        rig.text = WalkOfEveryKind();
        ApplySpeed(rig.world, kSlow);
        rig.host.on_yield = [&] {
            // A click during a run that goes by its pauses switches it to waiting for a key, from
            // the next wait between lines on.
            if (rig.host.yields == 3) rig.drivers.LineByLineClick();
        };
        rig.host.on_await = [&] { rig.drivers.LineByLineClick(); };
        rig.drivers.DebugRun();
        EXPECT_EQ(MarksAndYields(rig.host.events), MarksAndYields(slow.events));
        EXPECT_EQ(rig.world.PupilTrace, slow.trace);
        ASSERT_FALSE(rig.host.awaited_marks.empty());
        // From the line after the third yield on, every stop of a run line by line.
        EXPECT_EQ(rig.host.awaited_marks,
                  std::vector<int>(stops.end() - static_cast<long>(rig.host.awaited_marks.size()),
                                   stops.end()));
        // Without this a tail of one or two stops would pass the check above.
        EXPECT_GT(rig.host.awaited_marks.size(), stops.size() / 2);
    }
}

TEST(LineByLine, StopEndsItAsAnyRunAndTheControlRunNeverGoesLineByLine) {
    {
        Rig rig;
        rig.world.field.VerticalWalls.push_back({5, 3});
        rig.world.field.Start = {0, 3};
        rig.text = WalkOfEveryKind();
        int yields_before_stop = 0;
        rig.host.on_await = [&] {
            if (rig.host.awaited_marks.size() == 9) {
                yields_before_stop = rig.host.yields;
                rig.drivers.StopButtonClick();
            } else {
                rig.drivers.LineByLineClick();
            }
        };
        rig.drivers.LineByLineClick();
        EXPECT_TRUE(rig.world.StopFlag);
        EXPECT_EQ(rig.host.awaited_marks.size(), 9u);
        EXPECT_EQ(rig.host.unreleased_awaits, 0);
        EXPECT_FALSE(rig.drivers.Running());
        EXPECT_FALSE(rig.drivers.LineByLine());

        // The slow run with Stop pressed before the same yield.
        Rig slow;
        slow.world.field.VerticalWalls.push_back({5, 3});
        slow.world.field.Start = {0, 3};
        slow.text = WalkOfEveryKind();
        ApplySpeed(slow.world, kSlow);
        // The run by keys had made this many yields when Stop came, so pressing it at the next one
        // ends the slow run at the same place. Equal marks, trace and executor then show that a
        // stop during a wait neither loses nor adds a line.
        slow.host.stop_at_yield = yields_before_stop + 1;
        slow.drivers.DebugRun();
        EXPECT_EQ(MarksAndYields(rig.host.events), MarksAndYields(slow.host.events));
        EXPECT_EQ(rig.world.PupilTrace, slow.world.PupilTrace);
        EXPECT_EQ(rig.world.executor, slow.world.executor);
    }
    {
        Rig rig;
        rig.text = Algorithm({"ШАГ", "ШАГ", "ШАГ"});
        // Clicks at every yield; the verifying run pays no heed and walks its three steps without
        // a wait.
        rig.host.on_yield = [&] { rig.drivers.LineByLineClick(); };
        rig.drivers.VerifyingRun();
        EXPECT_TRUE(rig.host.awaited_marks.empty());
        EXPECT_FALSE(rig.drivers.LineByLine());
        EXPECT_EQ(rig.world.executor.X, 3);
    }
}

TEST(VerifyingRun, MissedTargetInTheSecondOfFourVariants) {
    Rig rig;
    rig.AddMovableWall({'H', 0, 8}, {'V', 3, 0});  // placement 2 stops the walk at column 3
    rig.AddMovableWall({'V', 5, 0}, {'H', 5, 8});  // placement 1 stops it at column 5
    rig.Target(5, 0);
    rig.text = Algorithm({"ПОКА впереди НЕ стена", "НЦ", "ШАГ", "КЦ"});
    rig.drivers.VerifyingRun();
    // (1, 1) ends on Б; (1, 2) walks past it to the edge.
    EXPECT_THAT(rig.messages.shown,
                ElementsAre(Info(kWalls + "1 1 "), Info(kWalls + "1 2 "), kMissedTarget));
    // The miss raises StopFlag, so variants (2, 1) and (2, 2) don't run: one picture at the start
    // and two for variants make the three counted below.
    EXPECT_TRUE(rig.world.StopFlag);
    EXPECT_EQ(rig.world.executor.X, 11);
    EXPECT_EQ(Count(rig.view.calls, "ClearField"), 3);
}

// No target is set here, so ending at (1, 0) brings no miss and both variants run to their
// messages.
TEST(VerifyingRun, PatternTaskNeverTestsPointB) {
    Rig rig;
    rig.AddIdleWalls(1);
    rig.text = Algorithm({"ШАГ"});
    rig.drivers.VerifyingRun();
    EXPECT_THAT(rig.messages.shown, ElementsAre(Info(kOneWall + "1 "), Info(kOneWall + "2 ")));
    EXPECT_FALSE(rig.world.StopFlag);
}

// The walk ends at (1, 0), far from the target at (5, 5), yet the driver tells no miss and raises
// no stop, unlike in the run over variants above.
TEST(VerifyingRun, WithoutMovableWallsLeavesTheTargetToTheJudge) {
    Rig rig;
    rig.Target(5, 5);
    rig.text = Algorithm({"ШАГ"});
    rig.drivers.VerifyingRun();
    EXPECT_TRUE(rig.messages.shown.empty());
    EXPECT_FALSE(rig.world.StopFlag);
}

TEST(MovableWalls, TimersAlternateUntilARunStopsThem) {
    Rig rig;
    rig.AddIdleWalls(2);
    // Puts the walls in placement 1 and starts one timer for each, so the third timer stays off.
    rig.drivers.ShowMovableWalls();
    EXPECT_THAT(rig.drivers.WallTimers(), ElementsAre(true, true, false));
    EXPECT_EQ(rig.world.field.MovableWalls[0].State, 1);
    EXPECT_EQ(rig.world.field.MovableWalls[1].State, 1);
    EXPECT_EQ(kWallTimerIntervalsMs[0], 5000);
    EXPECT_EQ(kWallTimerIntervalsMs[1], 5050);

    rig.view.calls.clear();
    rig.drivers.WallTimerTick(0);
    EXPECT_EQ(rig.world.field.MovableWalls[0].State, 2);
    EXPECT_THAT(rig.view.calls,
                ElementsAre("DrawWallGhost 0 1", "DrawMovableWall 0 2", "PresentField"));
    rig.drivers.WallTimerTick(0);
    EXPECT_EQ(rig.world.field.MovableWalls[0].State, 1);
    rig.drivers.WallTimerTick(2);  // no third wall
    EXPECT_EQ(rig.world.field.MovableWalls[2].State, 0);

    // Even a run of an empty body stops the timers; ticks that still arrive afterwards change
    // nothing.
    rig.text = Algorithm({});
    rig.drivers.DebugRun();
    EXPECT_THAT(rig.drivers.WallTimers(), ElementsAre(false, false, false));
    const auto before = rig.world.field.MovableWalls;
    rig.drivers.WallTimerTick(0);
    rig.drivers.WallTimerTick(1);
    EXPECT_EQ(rig.world.field.MovableWalls, before);

    rig.drivers.ShowMovableWalls();
    // The run left both walls in placement 2. This tick ends in 2 because ShowMovableWalls first
    // put them back to 1.
    rig.drivers.WallTimerTick(1);
    EXPECT_EQ(rig.world.field.MovableWalls[1].State, 2);
}

// A wall in state 0 has not been placed yet, so the call neither changes nor draws anything.
TEST(MovableWalls, StateZeroIsNeverToggled) {
    Rig rig;
    rig.AddIdleWalls(1);
    rig.drivers.ToggleMovableWall(0);
    EXPECT_EQ(rig.world.field.MovableWalls[0].State, 0);
    EXPECT_TRUE(rig.view.calls.empty());
}

TEST(ReferenceRun, CollectsTheUnionSilentlyAndPutsThePupilsWorkBack) {
    Rig rig;
    rig.AddMovableWall({'V', 1, 0}, {'V', 3, 0});
    // The pupil's text, cursor, names and trace all differ from the reference's, so that anything
    // the run failed to put back would show.
    rig.text = Algorithm({"ПРЫЖОК", "ДЕЛАЙ а"});
    rig.text.current = 2;
    rig.names = {Utf8ToWin1251("а")};
    const AlgorithmText pupil = rig.text;
    const ProcedureNameList pupil_names = rig.names;
    rig.world.PupilTrace.AddVertical({7, 7});
    // The pauses aren't put back: the pupil's 500, 100, 100 give way to the control run's 0, 0,
    // 100, as checked below.
    ApplySpeed(rig.world, SpeedOf(SpeedSetting::Do));

    AlgorithmText reference = Algorithm({"ПОКА впереди НЕ стена", "НЦ", "ШАГ", "КЦ"});
    const ReferenceRunResult result = rig.drivers.ReferenceRun(reference, {});
    EXPECT_TRUE(result.Complete());
    EXPECT_TRUE(rig.messages.shown.empty());
    // Placement 1 gives one step and placement 2 three; the shared segment at (0, 0) is kept once.
    EXPECT_THAT(rig.world.ReferenceTrace.HorizontalSteps,
                ElementsAre(CellPoint{0, 0}, CellPoint{1, 0}, CellPoint{2, 0}));
    EXPECT_THAT(rig.world.PupilTrace.VerticalSteps, ElementsAre(CellPoint{7, 7}));
    EXPECT_EQ(rig.text, pupil);
    EXPECT_EQ(rig.names, pupil_names);
    EXPECT_FALSE(rig.world.SilentSteps);
    EXPECT_EQ(rig.world.StatementPause, 0);
    EXPECT_EQ(rig.world.TurnPause, 0);
    EXPECT_EQ(rig.world.BlinkPause, 100);
    EXPECT_EQ(rig.host.yields, 0);
    // Both controls are hidden for the run and shown again in the reverse order.
    EXPECT_THAT(rig.host.visibility,
                ElementsAre("lstCom hidden", "pnlMain hidden", "pnlMain shown", "lstCom shown"));
    // Silent steps draw no trace.
    EXPECT_EQ(std::count_if(rig.view.calls.begin(), rig.view.calls.end(),
                            [](const std::string& c) { return c.starts_with("DrawTrace"); }),
              0);
}

TEST(ReferenceRun, ARefusalMakesTheTaskBroken) {
    Rig rig;
    rig.text = Algorithm({});
    // Facing north in row 0 the first step would leave the field, and so would the second, facing
    // west in column 0.
    rig.world.field.StartDirection = kNorth;
    const ReferenceRunResult result =
        rig.drivers.ReferenceRun(Algorithm({"ШАГ", "ПОВОРОТ", "ШАГ"}), {});
    EXPECT_FALSE(result.Complete());
    EXPECT_TRUE(result.Refused);
    EXPECT_EQ(Win1251ToUtf8(BrokenReferenceText(result)),
              "Оптимальное решение этой задачи испорчено:\rВертуня выдает отказ при его "
              "исполнении.\rПроверить ваше решение невозможно,\rзадача не будет засчитана.\r"
              "Сообщите об этом преподавателю.");
    EXPECT_EQ(rig.text, Algorithm({}));
}

TEST(ReferenceRun, AnEndlessSolutionSpendsTheBudgetAndIsBroken) {
    Rig rig;
    rig.AddIdleWalls(1);
    rig.text = Algorithm({"ШАГ"});
    const AlgorithmText pupil = rig.text;
    // Facing a wall for ever: the loop never ends.
    rig.world.field.StartDirection = kNorth;
    const ReferenceRunResult result =
        rig.drivers.ReferenceRun(Algorithm({"ПОКА впереди стена", "НЦ", "КЦ"}), {});
    EXPECT_EQ(result.Fault, RunFault::LineBudgetSpent);
    EXPECT_FALSE(result.Complete());
    EXPECT_THAT(Win1251ToUtf8(BrokenReferenceText(result)),
                ::testing::HasSubstr("выполнено больше 1000000 строк"));
    EXPECT_EQ(rig.text, pupil);
    EXPECT_FALSE(rig.world.SilentSteps);
    // The second placement is not run again.
    EXPECT_EQ(rig.world.field.MovableWalls[0].State, 1);
}

TEST(ReferenceRun, CleanRunHasNoBrokenText) {
    EXPECT_TRUE(BrokenReferenceText(ReferenceRunResult{}).empty());
    // A missing end line is quoted by its own text, taken from MissingLine.
    ReferenceRunResult missing;
    missing.Fault = RunFault::MissingEndLine;
    missing.MissingLine = std::string(line_text::kLoopEnd);
    EXPECT_THAT(Win1251ToUtf8(BrokenReferenceText(missing)),
                ::testing::HasSubstr("не хватает строки \"КЦ\""));
}

}  // namespace
}  // namespace vertunya

namespace vertunya {
namespace {

// A host that keeps nothing, so that a million lines stay quick, and plays the pupil who
// presses Stop: when told the run seems endless, or at a yield far beyond that.
class PupilAtStop : public NullRunHost {
  public:
    // Filled in after the drivers exist, because they are built on a world that is built on this
    // host.
    RunDrivers* drivers = nullptr;
    int notices = 0;
    long yields = 0;
    void Yield() override {
        // The debug run gives no notice, so this is what ends its endless loop. The number lies
        // past the budget of 1000000 lines, so a notice would have had time to come. The count
        // isn't reset and is compared for equality, so the short run that follows doesn't press
        // Stop again.
        if (++yields == 1'200'000) drivers->StopButtonClick();
    }
    void RunSeemsEndless() override {
        ++notices;
        drivers->StopButtonClick();
    }
};

TEST(EndlessRun, OnlyTheControlRunSaysItSeemsEndlessAndStopIsThePupils) {
    for (const bool verifying : {true, false}) {
        RecordingFieldView view;
        PupilAtStop host;
        ScriptedMessages messages;
        bool warned = true;
        World world{view, host, messages, warned};
        world.field.Size = 12;
        ApplySpeed(world, {0, 0, 0});
        AlgorithmText text = Algorithm({"ПОКА впереди НЕ стена", "НЦ", "КЦ"});
        ProcedureNameList names;
        RunDrivers drivers{world, text, names};
        host.drivers = &drivers;
        if (verifying) {
            drivers.VerifyingRun();
        } else {
            drivers.DebugRun();
        }
        EXPECT_EQ(host.notices, verifying ? 1 : 0);
        EXPECT_TRUE(world.StopFlag);
        // Both ways out of the loop go through StopButtonClick, which StoppedByPupil reports until
        // the next run starts.
        EXPECT_TRUE(drivers.StoppedByPupil());
        // The next run starts without the last one's stop.
        text = Algorithm({"ШАГ"});
        drivers.VerifyingRun();
        EXPECT_FALSE(drivers.StoppedByPupil());
        EXPECT_FALSE(world.StopFlag);
    }
}

// A refusal and the Stop button both raise StopFlag, so the flag alone can't tell what ended the
// run; StoppedByPupil can.
TEST(EndlessRun, ARefusalIsNoStopOfThePupil) {
    Rig rig;
    rig.text = Algorithm({"ПОВОРОТ", "ШАГ"});  // north from row 0
    rig.drivers.VerifyingRun();
    EXPECT_TRUE(rig.world.StopFlag);
    EXPECT_FALSE(rig.drivers.StoppedByPupil());
}

}  // namespace
}  // namespace vertunya
