// The control run of the heaviest task shape (four field sizes, three movable walls on
// each: the optimal solution and the pupil's algorithm each run under eight placements on
// every size), headless, every message box answered no. Beside it, its
// floor: a replay of the commands that each of its runs executed, one code per executed line,
// on the same world, with the same wall grid and traces; both turn about in every iteration.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_texts.h"
#include "command_replay.h"
#include "editor/statistics.h"
#include "support/fakes.h"
#include "tasks/optimal_solution.h"
#include "tasks/scoring.h"
#include "tasks/solution_check.h"
#include "world/run_drivers.h"

namespace vertunya::bench {
namespace {

// One work window's worth of judge: what the control run reads and writes.
struct Judge {
    Judge(const HeavyTask& heavy, RunHost& run_host, FieldView& field_view)
        : host(run_host),
          world(field_view, host, messages, warned),
          drivers(world, text, names),
          task(heavy.task),
          scoring(lesson, clock, host, ','),
          check(drivers, task, optimal, statistics, scoring, ControlRunWindow{}) {
        optimal.Lines = CompleteOptimalLines(heavy.optimal_body, 1, task.HasTarget);
        CountOptimalStatistics(optimal);
        text = heavy.pupil;
        names = CollectProcedureNames(text);
        statistics.Recount(text);
        lesson.Level = 1;
        lesson.CurrentLevel.TaskCount = 3;
        lesson.CurrentLevel.WindowSize = 3;
        lesson.CurrentLevel.NeededCount = 3;
        lesson.PointsPerTask[0] = 1.0;
        scoring.StartLevel();
        ApplySpeed(world, SpeedOf(SpeedSetting::ControlRun));
        // The task start: the 12x12 field with the executor on А and the walls moving.
        world.field.Size = kMinFieldSize;
        SelectFieldLayout(task, world.field);
        world.PlaceExecutorAtStart();
        drivers.ShowMovableWalls();
    }

    RunHost& host;
    NoMessages messages;
    bool warned = true;
    World world;
    AlgorithmText text;
    ProcedureNameList names;
    RunDrivers drivers;
    TaskDefinition task;
    OptimalSolution optimal;
    PupilStatistics statistics;
    LessonState lesson;
    testing::SettableClock clock;
    LevelScoring scoring;
    SolutionCheck check;
};

// The runs of one control run as replays, each checked to end as its run did; and a check
// that the fixture is judged as meant.
std::vector<ReplaySegment> RecordedRuns(const HeavyTask& heavy, int64_t& marks) {
    ReplayRecorder recorder;
    Judge judge(heavy, recorder, recorder);
    recorder.Watch(judge.world, judge.text);
    const TaskOutcome outcome = judge.check.ControlRun();
    if (outcome != TaskOutcome::Solved) {
        throw std::runtime_error("the heaviest task's fixture is not solved by the pupil");
    }
    marks = recorder.Marks();
    std::vector<ReplaySegment> segments = recorder.TakeSegments();
    CheckReplay(judge.world, judge.text, segments);
    return segments;
}

// The control run and the replays of its runs, turn about in every iteration. The time of
// the iteration is the control run's; the ratio is taken from the sums of both sides.
void BM_ControlRun(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const HeavyTask heavy = HeaviestTask();
    int64_t lines = 0;
    const std::vector<ReplaySegment> replays = RecordedRuns(heavy, lines);
    NullRunHost host;
    NullFieldView view;
    std::optional<WallGrid> grid;
    Clock::duration run_time{};
    Clock::duration floor_time{};
    int64_t executed = 0;
    for (auto _ : state) {
        auto judge = std::make_unique<Judge>(heavy, host, view);
        const Clock::time_point start = Clock::now();
        const TaskOutcome outcome = judge->check.ControlRun();
        const Clock::time_point ran = Clock::now();
        if (outcome != TaskOutcome::Solved) {
            state.SkipWithError("the control run did not solve the task");
            break;
        }
        Clock::duration replayed{};
        for (const ReplaySegment& replay : replays) {
            PrepareReplay(judge->world, replay, grid);
            const Clock::time_point from = Clock::now();
            PlayReplay(judge->world, judge->text, replay);
            replayed += Clock::now() - from;
        }
        // Only the last is checked here: every one was checked before the timing began.
        if (!ReplayMatches(judge->world, replays.back())) {
            state.SkipWithError("the replay did not end as the run");
            break;
        }
        judge->world.LookUpWallsIn(nullptr);
        state.SetIterationTime(std::chrono::duration<double>(ran - start).count());
        run_time += ran - start;
        floor_time += replayed;
        executed += lines;
    }
    const double run_ns = std::chrono::duration<double, std::nano>(run_time).count();
    const double floor_ns = std::chrono::duration<double, std::nano>(floor_time).count();
    const double iterations = static_cast<double>(state.iterations());
    state.counters["executed_lines"] = static_cast<double>(lines);
    state.counters["runs"] = static_cast<double>(replays.size());
    state.counters["run_us"] = iterations > 0 ? run_ns / iterations / 1000.0 : 0.0;
    state.counters["floor_us"] = iterations > 0 ? floor_ns / iterations / 1000.0 : 0.0;
    state.counters["ratio"] = floor_ns > 0 ? run_ns / floor_ns : 0.0;
    state.counters["ns_per_line"] = executed > 0 ? run_ns / static_cast<double>(executed) : 0.0;
}

BENCHMARK(BM_ControlRun)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vertunya::bench

BENCHMARK_MAIN();
