// The interpreter in the whole-text form, beside its floor: trimming and recognising the
// same executed lines in a plain loop without running them. The ratio of the two is the
// figure that holds on a noisy machine; BM_RunBesideFloor takes it with both sides turn
// about in every iteration.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench_texts.h"
#include "world/interpreter.h"

namespace vertunya::bench {
namespace {

class MarkRecorder : public RunHost {
  public:
    std::vector<int> marks;
    void Pause(int) override {}
    void Yield() override {}
    void LineMarked(int index) override { marks.push_back(index); }
};

class NoMessages : public Messages {
  public:
    void Show(MessageIcon, std::string_view, std::string_view) override {}
    bool Ask(std::string_view, std::string_view) override { return false; }
    void ShowErrorBox(std::string_view) override {}
};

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

void BM_WholeTextRun(benchmark::State& state) {
    Workload work = Make(static_cast<int>(state.range(0)));
    NullFieldView view;
    NullRunHost host;
    NoMessages messages;
    bool warned = true;
    World world(view, host, messages, warned);
    world.field = work.field;
    world.StatementPause = 0;
    world.TurnPause = 0;
    world.SilentSteps = true;
    int64_t lines = 0;
    for (auto _ : state) {
        world.executor = {world.field.Start.X, world.field.Start.Y, world.field.StartDirection};
        world.ReferenceTrace.Clear();
        world.StopFlag = false;
        Interpreter interpreter(world, work.text);
        interpreter.RunLines(RunForm::WholeText);
        lines += interpreter.MarkedLines();
    }
    state.SetLabel(kNames[state.range(0)]);
    state.counters["ns_per_line"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Floor_TrimAndRecognise(benchmark::State& state) {
    Workload work = Make(static_cast<int>(state.range(0)));
    NullFieldView view;
    MarkRecorder host;
    NoMessages messages;
    bool warned = true;
    World world(view, host, messages, warned);
    world.field = work.field;
    world.StatementPause = 0;
    world.TurnPause = 0;
    world.SilentSteps = true;
    Interpreter(world, work.text).RunLines(RunForm::WholeText);
    const std::vector<int> executed = host.marks;
    int64_t lines = 0;
    for (auto _ : state) {
        int kinds = 0;
        for (int index : executed) {
            const LineKind kind = RecogniseLine(work.text.lines[static_cast<std::size_t>(index)]);
            kinds += static_cast<int>(kind);
        }
        benchmark::DoNotOptimize(kinds);
        lines += static_cast<int64_t>(executed.size());
    }
    state.SetLabel(kNames[state.range(0)]);
    state.counters["ns_per_line"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Both sides turn about within every iteration, so that whatever else the machine does
// falls on both alike; the ratio is taken from the sums of their times.
void BM_RunBesideFloor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Workload work = Make(static_cast<int>(state.range(0)));
    NullFieldView view;
    MarkRecorder recorder;
    NoMessages messages;
    bool warned = true;
    const auto prepare = [&](World& world) {
        world.field = work.field;
        world.StatementPause = 0;
        world.TurnPause = 0;
        world.SilentSteps = true;
    };
    World recording(view, recorder, messages, warned);
    prepare(recording);
    Interpreter(recording, work.text).RunLines(RunForm::WholeText);
    const std::vector<int> executed = recorder.marks;

    NullRunHost host;
    World world(view, host, messages, warned);
    prepare(world);
    Clock::duration run_time{};
    Clock::duration floor_time{};
    int64_t lines = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        world.executor = {world.field.Start.X, world.field.Start.Y, world.field.StartDirection};
        world.ReferenceTrace.Clear();
        world.StopFlag = false;
        Interpreter interpreter(world, work.text);
        interpreter.RunLines(RunForm::WholeText);
        const Clock::time_point between = Clock::now();
        int kinds = 0;
        for (int index : executed) {
            kinds +=
                static_cast<int>(RecogniseLine(work.text.lines[static_cast<std::size_t>(index)]));
        }
        benchmark::DoNotOptimize(kinds);
        const Clock::time_point end = Clock::now();
        run_time += between - start;
        floor_time += end - between;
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
BENCHMARK(BM_Floor_TrimAndRecognise)->ComputeStatistics("min", Least)->DenseRange(0, 2);
BENCHMARK(BM_RunBesideFloor)->DenseRange(0, 2);

}  // namespace
}  // namespace vertunya::bench

BENCHMARK_MAIN();
