// The field on the screen: PresentField after one frame of the executor, and a whole
// full-speed debug run (the "three triangles" button) of a 2,000-command algorithm drawn on
// the field canvas of a shown field panel, on Qt's offscreen platform. Beside them, their
// floor: one copy of the whole FieldBitmap, which is what every present cost when it
// copied the whole picture.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>

#include "bench_texts.h"
#include "support/fakes.h"
#include "world/run_drivers.h"
#include "world/ui/field_panel.h"
#include "world/ui/qt_run_host.h"

namespace vertunya::bench {
namespace {

// The frame width of a screen 1024 pixels wide: a 500 × 500 picture.
constexpr int kMargin = 10;
constexpr int kCommands = 2000;

void ShowAndSettle(QWidget& widget) {
    widget.show();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
}

void BM_PresentField(benchmark::State& state) {
    FieldPanel panel(kMargin);
    ShowAndSettle(panel);
    FieldCanvas& canvas = panel.Canvas();
    canvas.SaveUnderMarker(3, 3);
    int angle = 0;
    for (auto _ : state) {
        // One frame of a turn: the executor's box put back, the next glyph, the present.
        canvas.RestoreUnderMarker(3, 3);
        canvas.DrawMarker(3, 3, angle);
        canvas.PresentField();
        angle = (angle + 45) % 360;
    }
}

void BM_DebugRun2000(benchmark::State& state) {
    FieldPanel panel(kMargin);
    ShowAndSettle(panel);
    QtRunHost host;
    testing::ScriptedMessages messages;
    bool warned = true;
    World world(panel.Canvas(), host, messages, warned);
    world.field = OpenField();
    AlgorithmText text = LinearText(kCommands);
    ProcedureNameList names;
    RunDrivers drivers(world, text, names);
    int64_t commands = 0;
    for (auto _ : state) {
        drivers.SpeedButtonClick(SpeedSetting::Result);
        if (world.StopFlag) state.SkipWithError("the run was refused");
        commands += kCommands;
    }
    state.counters["ns_per_command"] = benchmark::Counter(
        static_cast<double>(commands), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Floor_FieldBitmapCopy(benchmark::State& state) {
    FieldCanvas canvas(kMargin);
    for (auto _ : state) {
        QImage copy = canvas.FieldBitmap().copy();
        benchmark::DoNotOptimize(copy.constBits());
    }
}

BENCHMARK(BM_PresentField)->ComputeStatistics("min", Least);
BENCHMARK(BM_DebugRun2000)->ComputeStatistics("min", Least)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_FieldBitmapCopy)->ComputeStatistics("min", Least);

}  // namespace
}  // namespace vertunya::bench

int main(int argc, char** argv) {
    // No display is needed: the panel is shown on Qt's offscreen platform.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
