// What the pupil waits for in the real windows: the fast run (the three-triangle button) and
// the control run in the work window of the tests' lesson, the course editor's fast run, and
// the control run of every task of the bundled course on its optimal solution. Each is timed
// beside the same run headless (the same drivers and judge on a world that draws nothing and
// a host that waits the run's pauses and neither yields nor shows), turn about in every
// iteration. The window's time
// runs from the click to the end of the events the run leaves, its last picture among them.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "course/course_folder.h"
#include "course/ui/course_editor_window.h"
#include "editor/algorithm_file.h"
#include "editor/statistics.h"
#include "host/file_io.h"
#include "lessons/lesson_state.h"
#include "qt_benchmark_main.h"
#include "support/fakes.h"
#include "support/work_window_lesson.h"
#include "tasks/optimal_solution.h"
#include "tasks/scoring.h"
#include "tasks/solution_check.h"
#include "tasks/task_definition.h"
#include "tasks/task_file_writer.h"
#include "text/text_file.h"
#include "text/text_pieces.h"
#include "text/win1251.h"
#include "work/ui/work_window.h"
#include "world/run_drivers.h"

namespace vertunya::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::vector<std::string> Header() {
    return {std::string("АЛГОРИТМ ПУТЬ_1"_w), std::string("    Дано: Исполнитель в т.А"_w),
            std::string("    Надо: Исполнитель в т.Б"_w), std::string("НАЧ"_w)};
}

// A text that executes `lines` lines (НАЧ and КОН among them), turning in place: straight
// down while it fits the loader, so that the list scrolls at every line; beyond, a procedure
// of 98 turns called over and over, 100 executed lines a call; from a million on, that
// procedure called a hundred times by a second one, 10,000 executed lines a call.
std::vector<std::string> TurningText(int lines) {
    std::vector<std::string> text = Header();
    if (lines <= 1000) {
        for (int i = 0; i < lines - 2; ++i) text.emplace_back("    ПОВОРОТ"_w);
        text.emplace_back("КОН"_w);
        return text;
    }
    const bool nested = lines >= 1'000'000;
    const int calls = nested ? (lines - 2) / 10'000 : (lines - 2) / 100;
    for (int i = 0; i < calls; ++i) text.emplace_back(nested ? "    ДЕЛАЙ Р"_w : "    ДЕЛАЙ П"_w);
    text.emplace_back("КОН"_w);
    if (nested) {
        text.emplace_back("ПРОЦЕДУРА Р"_w);
        for (int i = 0; i < 100; ++i) text.emplace_back("    ДЕЛАЙ П"_w);
        text.emplace_back("КОНЕЦ ПРОЦЕДУРЫ"_w);
    }
    text.emplace_back("ПРОЦЕДУРА П"_w);
    for (int i = 0; i < 98; ++i) text.emplace_back("    ПОВОРОТ"_w);
    text.emplace_back("КОНЕЦ ПРОЦЕДУРЫ"_w);
    return text;
}

// A text that executes about `lines` lines walking to and fro between two cells: a step
// and two turns, over and over, in a procedure of 99 lines called 100 executed lines a time;
// it first turns until nothing stands ahead.
std::vector<std::string> WalkingText(int lines) {
    std::vector<std::string> text = Header();
    for (const char* line : {"    ПОКА впереди стена", "    НЦ", "        ПОВОРОТ", "    КЦ"}) {
        text.emplace_back(Utf8ToWin1251(line));
    }
    for (int i = 0; i < (lines - 2) / 100; ++i) text.emplace_back("    ДЕЛАЙ П"_w);
    text.emplace_back("КОН"_w);
    text.emplace_back("ПРОЦЕДУРА П"_w);
    for (int i = 0; i < 33; ++i) {
        text.emplace_back("    ШАГ"_w);
        text.emplace_back("    ПОВОРОТ"_w);
        text.emplace_back("    ПОВОРОТ"_w);
    }
    text.emplace_back("КОНЕЦ ПРОЦЕДУРЫ"_w);
    return text;
}

// A host that waits the run's pauses as the window's host does, and neither yields nor
// shows anything: the pauses are the run's own, so both sides wait them.
class PausingHost : public NullRunHost {
  public:
    void Pause(int ms) override {
        if (ms <= 0) return;
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < until) std::this_thread::sleep_until(until);
    }
};

// The same task's judge headless: the task and its optimal solution read from the course,
// on a world that draws nothing, with a host that waits the pauses and does nothing else.
struct Headless {
    Headless(const std::string& dir, int task_number, const std::vector<std::string>& lines)
        : world(view, host, messages, warned),
          drivers(world, text, names),
          scoring(lesson, clock, host, ','),
          check(drivers, task, optimal, statistics, scoring, ControlRunWindow{}) {
        lesson = testing::FirstLevelLesson(dir);
        lesson.CurrentLevel.TaskNumbers = {task_number, task_number};
        clock.SetTime(10, 0);
        LoadTaskDefinition(dir, task_number, task, messages);
        LoadOptimalSolution(dir, task_number, 1, task.HasTarget, optimal, messages);
        text.lines = lines;
        names = CollectProcedureNames(text);
        statistics.Recount(text);
        scoring.StartLevel();
        world.field.Size = kMinFieldSize;
        SelectFieldLayout(task, world.field);
        world.PlaceExecutorAtStart();
        drivers.ShowMovableWalls();
    }

    PausingHost host;
    NullFieldView view;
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

// The work window on task `task_number` of `dir` at Отладка, with `lines` loaded as the
// pupil's algorithm. The level has the task twice, so that the control run moves on to the
// next task rather than ending the level (whose end waits half a second on purpose).
struct WindowRig {
    WindowRig(const std::string& dir, int task_number, const std::vector<std::string>& lines,
              std::chrono::milliseconds frame_interval = std::chrono::milliseconds(16)) {
        lesson = testing::FirstLevelLesson(dir);
        lesson.CurrentLevel.TaskNumbers = {task_number, task_number};
        clock.SetTime(10, 0);
        WorkWindowServices services;
        services.run_frame_interval = frame_interval;
        window = testing::WorkWindowAtDebug(lesson, messages, clock, folder.path(), lines,
                                            std::move(services));
        QApplication::processEvents();
    }
    Clock::duration Click(const char* button) {
        auto* pressed = testing::Find<QToolButton>(window.get(), button);
        const Clock::time_point start = Clock::now();
        pressed->click();
        QApplication::processEvents();
        return Clock::now() - start;
    }

    QTemporaryDir folder;
    LessonState lesson;
    testing::SettableClock clock;
    testing::ScriptedMessages messages;
    std::unique_ptr<TfrmVeExe9> window;
};

// Sums of both sides over the iterations; the window's side is the time reported.
struct BesideHeadless {
    double window_ms = 0.0;
    double headless_ms = 0.0;
    bool window_first = true;

    template <typename WindowSide, typename HeadlessSide>
    void Iteration(benchmark::State& state, WindowSide window_side, HeadlessSide headless_side) {
        double window = 0.0;
        if (window_first) {
            window = Ms(window_side());
            headless_ms += Ms(headless_side());
        } else {
            headless_ms += Ms(headless_side());
            window = Ms(window_side());
        }
        window_first = !window_first;
        window_ms += window;
        state.SetIterationTime(window / 1000.0);
    }
    void Report(benchmark::State& state) const {
        const double n =
            static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["window_ms"] = window_ms / n;
        state.counters["headless_ms"] = headless_ms / n;
        state.counters["above_ms"] = (window_ms - headless_ms) / n;
        state.counters["ratio"] = headless_ms > 0 ? window_ms / headless_ms : 0.0;
    }
};

const std::string kLessonDir = VERTUNYA_WORK_WINDOW_DATA;
constexpr int kLessonTask = 101;

// The second argument 1 paints every line, as runs did before they painted at the screen's
// pace: the figure to compare with, on the same machine at the same time.
template <typename HeadlessRun>
void WorkWindowRun(benchmark::State& state, const char* button, HeadlessRun headless_run,
                   const std::vector<std::string>& lines) {
    const auto interval = std::chrono::milliseconds(state.range(1) != 0 ? 0 : 16);
    BesideHeadless sides;
    for (auto _ : state) {
        state.PauseTiming();
        auto rig = std::make_unique<WindowRig>(kLessonDir, kLessonTask, lines, interval);
        auto headless = std::make_unique<Headless>(kLessonDir, kLessonTask, lines);
        state.ResumeTiming();
        sides.Iteration(
            state, [&] { return rig->Click(button); },
            [&] {
                const Clock::time_point start = Clock::now();
                headless_run(*headless);
                return Clock::now() - start;
            });
    }
    sides.Report(state);
}

void FastRun(Headless& h) { h.drivers.SpeedButtonClick(SpeedSetting::Result); }

void BM_WindowFastRun(benchmark::State& state) {
    WorkWindowRun(state, "FixToolButtonResult", FastRun,
                  TurningText(static_cast<int>(state.range(0))));
}

void BM_WindowControlRun(benchmark::State& state) {
    WorkWindowRun(
        state, "FixToolButtonControlGo", [](Headless& h) { h.check.ControlRun(); },
        TurningText(static_cast<int>(state.range(0))));
}

// Steps draw the executor's trail at every line, as the pupil sees it grow.
void BM_WindowFastWalk(benchmark::State& state) {
    WorkWindowRun(state, "FixToolButtonResult", FastRun,
                  WalkingText(static_cast<int>(state.range(0))));
}

// The course editor on a copy of the bundled course, its first task open: the solution
// run at full speed on the field editor, its lines marked in the recorder's list.
void BM_EditorFastRun(benchmark::State& state) {
    const std::vector<std::string> lines = TurningText(static_cast<int>(state.range(0)));
    QTemporaryDir course;
    std::filesystem::copy(VERTUNYA_COURSE_DATA, course.path().toStdString(),
                          std::filesystem::copy_options::recursive);
    testing::ScriptedMessages messages;
    CourseEditorWindow window(messages, [](const std::string&, int) { return true; });
    window.resize(1024, 740);
    window.show();
    if (!window.OpenCourse(course.path().toStdString())) {
        state.SkipWithError("the course did not open");
        return;
    }
    window.OpenTask(1, 1, 1);
    const int number = window.Draft()->Definition().TaskNumber;
    QApplication::processEvents();
    BesideHeadless sides;
    for (auto _ : state) {
        state.PauseTiming();
        auto headless = std::make_unique<Headless>(course.path().toStdString(), number, lines);
        state.ResumeTiming();
        sides.Iteration(
            state,
            [&] {
                const Clock::time_point start = Clock::now();
                window.fieldEditor->Run(lines, SpeedSetting::Result, *window.recorder->lstCom);
                QApplication::processEvents();
                return Clock::now() - start;
            },
            [&] {
                const Clock::time_point start = Clock::now();
                headless->drivers.SpeedButtonClick(SpeedSetting::Result);
                return Clock::now() - start;
            });
    }
    sides.Report(state);
}

// Every task of the bundled course judged on its own optimal solution: through the control
// run of a work window opened on it, and headless. Both must find it solved.
void BM_CourseInWindow(benchmark::State& state) {
    const std::string dir = VERTUNYA_COURSE_DATA;
    const CourseFolder course(dir);
    struct Task {
        int number;
        std::vector<std::string> solution;
    };
    std::vector<Task> tasks;
    for (const int number : course.Table().AllTasks()) {
        TaskDefinition task;
        testing::ScriptedMessages quiet;
        if (!LoadTaskDefinition(dir, number, task, quiet)) continue;
        const std::optional<std::string> bytes = ReadFileBytes(
            CourseFilePath(dir, Join({"Tasks\\Dec\\nro", IntToText(number), ".txt"})));
        if (!bytes) continue;
        tasks.push_back({number, CompleteOptimalLines(SplitLines(*bytes), 1, task.HasTarget)});
    }
    BesideHeadless sides;
    int unsolved = 0;
    for (auto _ : state) {
        Clock::duration window_time{};
        Clock::duration headless_time{};
        for (const Task& task : tasks) {
            state.PauseTiming();
            auto rig = std::make_unique<WindowRig>(dir, task.number, task.solution);
            auto headless = std::make_unique<Headless>(dir, task.number, task.solution);
            state.ResumeTiming();
            window_time += rig->Click("FixToolButtonControlGo");
            const Clock::time_point start = Clock::now();
            const TaskOutcome outcome = headless->check.ControlRun();
            headless_time += Clock::now() - start;
            const int result = rig->lesson.Levels[0].TaskResults[0];
            if ((outcome != TaskOutcome::Solved && outcome != TaskOutcome::Study) ||
                (result != kTaskSolved && result != kTaskStudy)) {
                std::fprintf(stderr, "task %d is not solved by its optimal solution\n",
                             task.number);
                ++unsolved;
            }
        }
        sides.Iteration(
            state, [&] { return window_time; }, [&] { return headless_time; });
    }
    if (unsolved > 0) state.SkipWithError("an optimal solution was not judged solved");
    sides.Report(state);
    state.counters["tasks"] = static_cast<double>(tasks.size());
}

void WindowRunArgs(benchmark::internal::Benchmark* b) {
    for (const int every_line : {0, 1}) {
        for (const int lines : {10, 1000, 10000, 100000, 1000000}) {
            // Painting every line of a hundred thousand takes minutes.
            if (lines < 100000 || every_line == 0) b->Args({lines, every_line});
        }
    }
}

BENCHMARK(BM_WindowFastRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(WindowRunArgs);
BENCHMARK(BM_WindowControlRun)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(WindowRunArgs);
BENCHMARK(BM_WindowFastWalk)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Args({10000, 0})
    ->Args({100000, 0});
BENCHMARK(BM_EditorFastRun)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000);
BENCHMARK(BM_CourseInWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vertunya::bench

int main(int argc, char** argv) { return vertunya::bench::RunQtBenchmarks(argc, argv); }
