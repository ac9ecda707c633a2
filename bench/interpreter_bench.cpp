// The interpreter in the whole-text form, beside its floor: a replay of the commands the same
// run executed, decoded beforehand to one code per executed line, on the same world, wall
// grid and trace. BM_RunBesideFloor takes both turn about in every iteration, so that their
// ratio holds on a noisy machine; each replay is checked to end as the run did.

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <vector>

#include "bench_texts.h"
#include "command_replay.h"
#include "world/interpreter.h"

namespace vertunya::bench {
namespace {

struct Workload {
    Field field;
    AlgorithmText text;
};

Workload Make(int which) {
    switch (which) {
        case 0:
            return {OpenField(), LinearText(2000)};
        case 1:
            return {SpiralField(), SpiralLoopsText()};
        default:
            return {SpiralField(), SpiralRecursionText()};
    }
}

const char* kNames[] = {"linear 2000", "spiral loops", "spiral recursion"};

void Prepare(World& world, const Workload& work) {
    world.field = work.field;
    world.StatementPause = 0;
    world.TurnPause = 0;
    world.SilentSteps = true;
}

// A world without windows, set up for the workload's reference run.
struct WorkloadWorld {
    explicit WorkloadWorld(const Workload& work) { Prepare(world, work); }
    NullFieldView view;
    NullRunHost host;
    NoMessages messages;
    bool warned = true;
    World world{view, host, messages, warned};
};

void StartRun(World& world) {
    world.executor = {world.field.Start.X, world.field.Start.Y, world.field.StartDirection};
    world.ReferenceTrace.Clear();
    world.StopFlag = false;
}

// The one run of the workload as a replay, checked once.
ReplaySegment Record(const Workload& work) {
    NullFieldView view;
    ReplayRecorder recorder;
    NoMessages messages;
    bool warned = true;
    World world(view, recorder, messages, warned);
    Prepare(world, work);
    StartRun(world);
    recorder.Watch(world, work.text);
    AlgorithmText text = work.text;
    Interpreter(world, text).RunLines(RunForm::WholeText);
    std::vector<ReplaySegment> segments = recorder.TakeSegments();
    if (segments.size() != 1) throw std::runtime_error("the run did not begin at line 0 once");
    CheckReplay(world, text, segments);
    return std::move(segments.front());
}

void BM_WholeTextRun(benchmark::State& state) {
    Workload work = Make(static_cast<int>(state.range(0)));
    WorkloadWorld bench(work);
    World& world = bench.world;
    int64_t lines = 0;
    for (auto _ : state) {
        StartRun(world);
        Interpreter interpreter(world, work.text);
        interpreter.RunLines(RunForm::WholeText);
        lines += interpreter.MarkedLines();
    }
    state.SetLabel(kNames[state.range(0)]);
    state.counters["ns_per_line"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Floor_Replay(benchmark::State& state) {
    const Workload work = Make(static_cast<int>(state.range(0)));
    const ReplaySegment replay = Record(work);
    AlgorithmText text = work.text;
    WorkloadWorld bench(work);
    World& world = bench.world;
    std::optional<WallGrid> grid;
    int64_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PrepareReplay(world, replay, grid);
        state.ResumeTiming();
        PlayReplay(world, text, replay);
        lines += static_cast<int64_t>(replay.steps.size());
    }
    if (!ReplayMatches(world, replay)) state.SkipWithError("the replay did not end as the run");
    state.SetLabel(kNames[state.range(0)]);
    state.counters["ns_per_line"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Both sides turn about within every iteration, so that whatever else the machine does
// falls on both alike; the ratio is taken from the sums of their times.
void BM_RunBesideFloor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Workload work = Make(static_cast<int>(state.range(0)));
    const ReplaySegment replay = Record(work);
    AlgorithmText text = work.text;
    WorkloadWorld bench(work);
    World& world = bench.world;
    std::optional<WallGrid> grid;
    Clock::duration run_time{};
    Clock::duration floor_time{};
    int64_t lines = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        StartRun(world);
        Interpreter interpreter(world, text);
        interpreter.RunLines(RunForm::WholeText);
        const Clock::time_point ran = Clock::now();
        if (interpreter.MarkedLines() != static_cast<int64_t>(replay.steps.size()) ||
            !ReplayMatches(world, replay)) {
            state.SkipWithError("the run did not end as it was recorded");
            break;
        }
        PrepareReplay(world, replay, grid);
        const Clock::time_point replaying = Clock::now();
        PlayReplay(world, text, replay);
        const Clock::time_point end = Clock::now();
        if (!ReplayMatches(world, replay)) {
            state.SkipWithError("the replay did not end as the run");
            break;
        }
        world.LookUpWallsIn(nullptr);
        world.field = work.field;
        run_time += ran - start;
        floor_time += end - replaying;
        lines += interpreter.MarkedLines();
    }
    state.SetLabel(kNames[state.range(0)]);
    const double run_ns = std::chrono::duration<double, std::nano>(run_time).count();
    const double floor_ns = std::chrono::duration<double, std::nano>(floor_time).count();
    state.counters["run_ns_per_line"] = lines > 0 ? run_ns / static_cast<double>(lines) : 0.0;
    state.counters["floor_ns_per_line"] = lines > 0 ? floor_ns / static_cast<double>(lines) : 0.0;
    state.counters["ratio"] = floor_ns > 0 ? run_ns / floor_ns : 0.0;
}

BENCHMARK(BM_WholeTextRun)->ComputeStatistics("min", Least)->DenseRange(0, 2);
BENCHMARK(BM_Floor_Replay)->ComputeStatistics("min", Least)->DenseRange(0, 2);
BENCHMARK(BM_RunBesideFloor)->DenseRange(0, 2);

}  // namespace
}  // namespace vertunya::bench

BENCHMARK_MAIN();
