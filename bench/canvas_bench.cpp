// The field on the screen, on Qt's offscreen platform: PresentField after one frame of the
// executor, beside a copy of exactly the rectangle that frame changed; and a whole full-speed
// debug run (the "three triangles" button) of a 2,000-command algorithm drawn on the field
// canvas of a shown field panel, beside a replay of its commands on the same world and
// canvas. Each pair is timed turn about in every iteration.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <chrono>
#include <cstring>
#include <optional>

#include "bench_texts.h"
#include "command_replay.h"
#include "qt_benchmark_main.h"
#include "support/fakes.h"
#include "world/run_drivers.h"
#include "world/ui/field_panel.h"
#include "world/ui/qt_run_host.h"

namespace vertunya::bench {
namespace {

// The frame width of a screen 1024 pixels wide: a 500 × 500 picture.
constexpr int kMargin = 10;
constexpr int kCommands = 2000;

using Clock = std::chrono::steady_clock;

void ShowAndSettle(QWidget& widget) {
    widget.show();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
}

// What a surface is told to show, for the check of the rectangle a frame changes.
class ChangedRectangle : public FieldSurface {
  public:
    QRect last;
    void GeometryChanged() override {}
    void Present(const QImage&, const QRect& changed) override { last = changed; }
};

// One frame of a turn: the executor's box put back and the next glyph drawn.
void DrawFrame(FieldCanvas& canvas, int angle) {
    canvas.RestoreUnderMarker(3, 3);
    canvas.DrawMarker(3, 3, angle);
}

// The rectangle a frame changes, as the canvas reports it to its surface.
QRect FrameRectangle() {
    FieldCanvas canvas(kMargin);
    ChangedRectangle surface;
    canvas.SetSurface(&surface);
    canvas.SaveUnderMarker(3, 3);
    canvas.PresentField();
    DrawFrame(canvas, 45);
    canvas.PresentField();
    canvas.SetSurface(nullptr);
    return surface.last;
}

// The copy that no present can do without: the changed rows of the rectangle, from the
// canvas's picture into a picture of the same size.
void CopyRectangle(const QImage& from, QImage& to, const QRect& area) {
    const qsizetype row_bytes = static_cast<qsizetype>(area.width()) * from.depth() / 8;
    const qsizetype offset = static_cast<qsizetype>(area.left()) * from.depth() / 8;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::memcpy(to.scanLine(y) + offset, from.constScanLine(y) + offset,
                    static_cast<std::size_t>(row_bytes));
    }
}

void BM_PresentField(benchmark::State& state) {
    FieldPanel panel(kMargin);
    ShowAndSettle(panel);
    FieldCanvas& canvas = panel.Canvas();
    canvas.SaveUnderMarker(3, 3);
    const QRect area = FrameRectangle();
    if (area.isEmpty() || area != canvas.MarkerBoxRect(3, 3)) {
        state.SkipWithError("a frame did not change the executor's box");
        return;
    }
    QImage copy = canvas.FieldBitmap().copy();
    Clock::duration present_time{};
    Clock::duration copy_time{};
    int angle = 0;
    for (auto _ : state) {
        DrawFrame(canvas, angle);
        const Clock::time_point start = Clock::now();
        canvas.PresentField();
        const Clock::time_point presented = Clock::now();
        CopyRectangle(canvas.FieldBitmap(), copy, area);
        benchmark::DoNotOptimize(copy.constBits());
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(presented - start).count());
        present_time += presented - start;
        copy_time += end - presented;
        angle = (angle + 45) % 360;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double present_ns = std::chrono::duration<double, std::nano>(present_time).count();
    const double copy_ns = std::chrono::duration<double, std::nano>(copy_time).count();
    state.counters["present_ns"] = iterations > 0 ? present_ns / iterations : 0.0;
    state.counters["copy_ns"] = iterations > 0 ? copy_ns / iterations : 0.0;
    state.counters["ratio"] = copy_ns > 0 ? present_ns / copy_ns : 0.0;
}

void BM_DebugRun2000(benchmark::State& state) {
    FieldPanel panel(kMargin);
    ShowAndSettle(panel);
    testing::ScriptedMessages messages;
    bool warned = true;
    AlgorithmText text = LinearText(kCommands);
    ProcedureNameList names;

    // The run once, recorded, to replay its commands beside it.
    ReplayRecorder recorder;
    std::vector<ReplaySegment> replays;
    {
        World world(recorder, recorder, messages, warned);
        world.field = OpenField();
        recorder.Watch(world, text);
        RunDrivers drivers(world, text, names);
        drivers.SpeedButtonClick(SpeedSetting::Result);
        replays = recorder.TakeSegments();
        CheckReplay(world, text, replays);
    }
    if (replays.size() != 1) {
        state.SkipWithError("the debug run was not one run");
        return;
    }

    QtRunHost host;
    World world(panel.Canvas(), host, messages, warned);
    world.field = OpenField();
    RunDrivers drivers(world, text, names);
    std::optional<WallGrid> grid;
    Clock::duration run_time{};
    Clock::duration floor_time{};
    int64_t commands = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        drivers.SpeedButtonClick(SpeedSetting::Result);
        const Clock::time_point ran = Clock::now();
        if (world.StopFlag) {
            state.SkipWithError("the run was refused");
            break;
        }
        // The field as the run found it: cleared, with the executor on А.
        world.View().ClearField();
        world.PlaceExecutorAtStart();
        PrepareReplay(world, replays.front(), grid);
        const Clock::time_point replaying = Clock::now();
        PlayReplay(world, text, replays.front());
        const Clock::time_point end = Clock::now();
        if (!ReplayMatches(world, replays.front())) {
            state.SkipWithError("the replay did not end as the run");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(ran - start).count());
        run_time += ran - start;
        floor_time += end - replaying;
        commands += kCommands;
    }
    const double run_ns = std::chrono::duration<double, std::nano>(run_time).count();
    const double floor_ns = std::chrono::duration<double, std::nano>(floor_time).count();
    const double per = commands > 0 ? 1.0 / static_cast<double>(commands) : 0.0;
    state.counters["run_ns_per_command"] = run_ns * per;
    state.counters["floor_ns_per_command"] = floor_ns * per;
    state.counters["ratio"] = floor_ns > 0 ? run_ns / floor_ns : 0.0;
}

BENCHMARK(BM_PresentField)->UseManualTime();
BENCHMARK(BM_DebugRun2000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vertunya::bench

int main(int argc, char** argv) { return vertunya::bench::RunQtBenchmarks(argc, argv); }
