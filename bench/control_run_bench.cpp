// The control run of the heaviest task shape (four field sizes, three movable walls on
// each: the optimal solution and the pupil's algorithm each run under eight placements on
// every size), headless, with the message boxes answered by the test fake. Beside it, its
// floor: trimming and recognising the lines that the control run executes, in a plain loop.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_texts.h"
#include "editor/statistics.h"
#include "support/fakes.h"
#include "tasks/optimal_solution.h"
#include "tasks/scoring.h"
#include "tasks/solution_check.h"
#include "world/run_drivers.h"

namespace vertunya::bench {
namespace {

// Keeps the text of every line the runs mark, whichever text the drivers hold then.
class LineRecorder : public RunHost {
  public:
    const AlgorithmText* text = nullptr;
    std::vector<std::string> executed;
    void Pause(int) override {}
    void Yield() override {}
    void LineMarked(int index) override {
        executed.push_back(text->lines[static_cast<std::size_t>(index)]);
    }
};

// One work window's worth of judge: what the control run reads and writes.
struct Judge {
    explicit Judge(const HeavyTask& heavy, RunHost& run_host)
        : host(run_host),
          world(view, host, messages, warned),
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

    NullFieldView view;
    RunHost& host;
    testing::ScriptedMessages messages;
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

// The lines one control run executes, and a check that the fixture is judged as meant.
std::vector<std::string> ExecutedLines(const HeavyTask& heavy) {
    LineRecorder recorder;
    Judge judge(heavy, recorder);
    recorder.text = &judge.text;
    const TaskOutcome outcome = judge.check.ControlRun();
    if (outcome != TaskOutcome::Solved) {
        throw std::runtime_error("the heaviest task's fixture is not solved by the pupil");
    }
    return recorder.executed;
}

void BM_ControlRun(benchmark::State& state) {
    const HeavyTask heavy = HeaviestTask();
    const int64_t lines = static_cast<int64_t>(ExecutedLines(heavy).size());
    NullRunHost host;
    int64_t executed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto judge = std::make_unique<Judge>(heavy, host);
        state.ResumeTiming();
        const TaskOutcome outcome = judge->check.ControlRun();
        benchmark::DoNotOptimize(outcome);
        executed += lines;
        state.PauseTiming();
        judge.reset();
        state.ResumeTiming();
    }
    state.counters["executed_lines"] = static_cast<double>(lines);
    state.counters["ns_per_line"] = benchmark::Counter(
        static_cast<double>(executed), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Floor_ControlRunLines(benchmark::State& state) {
    const std::vector<std::string> executed = ExecutedLines(HeaviestTask());
    int64_t lines = 0;
    for (auto _ : state) {
        int kinds = 0;
        for (const std::string& line : executed) kinds += static_cast<int>(RecogniseLine(line));
        benchmark::DoNotOptimize(kinds);
        lines += static_cast<int64_t>(executed.size());
    }
    state.counters["executed_lines"] = static_cast<double>(executed.size());
    state.counters["ns_per_line"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ControlRun)->ComputeStatistics("min", Least)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor_ControlRunLines)->ComputeStatistics("min", Least)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vertunya::bench

BENCHMARK_MAIN();
