// The pupil's editing in the real work window, on Qt's offscreen platform: loading a text,
// selecting a line by a click, paging through the list, and inserting one command, each
// with the repaint it causes. Each is taken on a short text and on a long one, so that
// their ratio shows whether the cost follows the change or the length of the text. The
// window loads at most kAlgorithmLineLimit lines from a file; beyond that the algorithm
// list and the editor, wired as the window wires them, are measured on 100,000 lines.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/algorithm_file.h"
#include "editor/editing.h"
#include "editor/ui/algorithm_list.h"
#include "lessons/lesson_state.h"
#include "qt_benchmark_main.h"
#include "support/fakes.h"
#include "support/work_window_lesson.h"
#include "text/win1251_literal.h"
#include "work/ui/work_window.h"

namespace vertunya::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The skeleton and `lines` lines in all, in Windows-1251.
std::vector<std::string> LongText(int lines) {
    std::vector<std::string> text;
    for (const std::string_view line : {"АЛГОРИТМ ПУТЬ_1"_w, "    Дано: Исполнитель в т.А"_w,
                                        "    Надо: Воспроизвести образец"_w, "НАЧ"_w}) {
        text.emplace_back(line);
    }
    while (static_cast<int>(text.size()) + 1 < lines) text.emplace_back("    ШАГ"_w);
    text.emplace_back("КОН"_w);
    return text;
}

// The work window of the tests' lesson, at the stage Разработка of its first task, with a
// text of `lines` lines in a file that the open dialog answers with.
struct WindowRig {
    explicit WindowRig(int lines) {
        lesson = testing::FirstLevelLesson(VERTUNYA_WORK_WINDOW_DATA);
        clock.SetTime(10, 0);
        path =
            QDir::temp().filePath(QStringLiteral("vertunya_bench_%1.txt").arg(lines)).toStdString();
        AlgorithmText text;
        text.lines = LongText(lines);
        SaveAlgorithmFile(path, text, messages);
        WorkWindowServices services;
        services.choose_open_file = [this](QWidget*) { return std::optional<std::string>(path); };
        window =
            std::make_unique<TfrmVeExe9>(lesson, messages, clock, QRect(0, 0, 1024, 768), services);
        window->show();
        QApplication::processEvents();
        Trigger("NMainBegin");
        Trigger("NMainWork");
        list = window->findChild<AlgorithmList*>(QStringLiteral("lstCom"));
    }
    ~WindowRig() { QFile::remove(QString::fromStdString(path)); }

    void Trigger(const char* name) {
        window->findChild<QAction*>(QString::fromLatin1(name))->trigger();
        QApplication::processEvents();
    }
    // One action and the events it leaves, the repaint among them.
    template <typename Action>
    Clock::duration Timed(Action action) {
        const Clock::time_point start = Clock::now();
        action();
        QApplication::processEvents();
        return Clock::now() - start;
    }
    Clock::duration Load() {
        return Timed([this] { Trigger("N11"); });
    }

    LessonState lesson;
    testing::ScriptedMessages messages;
    testing::SettableClock clock;
    std::string path;
    std::unique_ptr<TfrmVeExe9> window;
    AlgorithmList* list = nullptr;
};

void ClickRow(AlgorithmList& list, int row) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(row)).center());
}

// A click on a row in the middle of the text, scrolled into view first.
bool SelectMiddleRow(AlgorithmList& list) {
    const int row = list.count() / 2;
    list.scrollToItem(list.item(row), QAbstractItemView::PositionAtCenter);
    QApplication::processEvents();
    ClickRow(list, row);
    QApplication::processEvents();
    return list.currentRow() == row;
}

int Lines(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

// The short text that each editing action on a long one is measured beside.
constexpr int kShortText = 100;

// The text loaded over the task's skeleton, which a load of the skeleton's file puts back
// (untimed) before the next.
void BM_WindowLoad(benchmark::State& state) {
    WindowRig rig(Lines(state));
    WindowRig skeleton(5);
    const std::string text_path = rig.path;
    for (auto _ : state) {
        rig.path = skeleton.path;
        rig.Load();
        rig.path = text_path;
        state.SetIterationTime(Seconds(rig.Load()));
        if (rig.list->count() != Lines(state)) state.SkipWithError("the text was not loaded");
    }
}

// The same action on the long text and on the short one, both timed in every iteration and
// turn about (which goes first alternates), so that whatever else the machine does falls on
// both alike and neither side is the first to warm Qt's caches. The long side is the time
// the benchmark reports; `ratio` is its whole time over the short side's.
template <typename Rig, typename Action>
void BesideShortText(benchmark::State& state, Rig& long_rig, Rig& short_rig, Action action) {
    double long_seconds = 0.0;
    double short_seconds = 0.0;
    bool long_first = true;
    for (auto _ : state) {
        double long_time = 0.0;
        if (long_first) {
            long_time = Seconds(action(long_rig));
            short_seconds += Seconds(action(short_rig));
        } else {
            short_seconds += Seconds(action(short_rig));
            long_time = Seconds(action(long_rig));
        }
        long_first = !long_first;
        long_seconds += long_time;
        state.SetIterationTime(long_time);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["long_us"] = n > 0 ? long_seconds / n * 1e6 : 0.0;
    state.counters["short_us"] = n > 0 ? short_seconds / n * 1e6 : 0.0;
    state.counters["ratio"] = short_seconds > 0 ? long_seconds / short_seconds : 0.0;
}

// A window rig with what the repeated actions keep between iterations.
struct WindowSide {
    explicit WindowSide(int lines) : rig(lines) { rig.Load(); }
    WindowRig rig;
    int first_row = 0;
    int row = 0;
    bool down = true;
};

// A click on a row, then on the row below it, turn about.
void BM_WindowSelect(benchmark::State& state) {
    WindowSide long_side(Lines(state));
    WindowSide short_side(kShortText);
    for (WindowSide* side : {&long_side, &short_side}) {
        side->first_row = side->rig.list->FirstVisibleRow() + 5;
        side->row = side->first_row;
    }
    BesideShortText(state, long_side, short_side, [&state](WindowSide& side) {
        const Clock::duration time = side.rig.Timed([&] { ClickRow(*side.rig.list, side.row); });
        if (side.rig.list->currentRow() != side.row)
            state.SkipWithError("the click did not select");
        side.row = side.row == side.first_row ? side.first_row + 1 : side.first_row;
        return time;
    });
}

// PageDown, then PageUp, turn about: each moves the current line a page.
void BM_WindowPage(benchmark::State& state) {
    WindowSide long_side(Lines(state));
    WindowSide short_side(kShortText);
    for (WindowSide* side : {&long_side, &short_side}) {
        ClickRow(*side->rig.list, side->rig.list->FirstVisibleRow() + 5);
    }
    BesideShortText(state, long_side, short_side, [&state](WindowSide& side) {
        const int before = side.rig.list->currentRow();
        const Clock::duration time = side.rig.Timed(
            [&] { QTest::keyClick(side.rig.list, side.down ? Qt::Key_PageDown : Qt::Key_PageUp); });
        if (side.rig.list->currentRow() == before) state.SkipWithError("the page key did not move");
        side.down = !side.down;
        return time;
    });
}

// ШАГ from the command panel after the line in the middle of the text; the Delete key takes
// it out again and the middle line is selected anew, untimed.
void BM_WindowInsert(benchmark::State& state) {
    WindowSide long_side(Lines(state));
    WindowSide short_side(kShortText);
    for (WindowSide* side : {&long_side, &short_side}) {
        if (!SelectMiddleRow(*side->rig.list))
            state.SkipWithError("the middle row was not selected");
    }
    BesideShortText(state, long_side, short_side, [&state](WindowSide& side) {
        WindowRig& rig = side.rig;
        auto* step = rig.window->findChild<QPushButton*>(QStringLiteral("PPButtonStep"));
        const int count = rig.list->count();
        const Clock::duration time = rig.Timed([&] { step->click(); });
        if (rig.list->count() != count + 1) state.SkipWithError("no line was inserted");
        QTest::keyClick(rig.list, Qt::Key_Delete);
        QApplication::processEvents();
        if (rig.list->count() != count || !SelectMiddleRow(*rig.list)) {
            state.SkipWithError("the line was not taken out");
        }
        return time;
    });
}

// Past the loader's bound: the list and the editor as the window wires them.
struct ListRig {
    explicit ListRig(int lines) : editor(messages) {
        list.resize(290, 520);
        list.show();
        QApplication::processEvents();
        editor.LoadLines(LongText(lines));
        list.ShowText(editor.Text());
        QApplication::processEvents();
        QObject::connect(&list, &AlgorithmList::LineSelected, &list,
                         [this](int index) { list.ShowCurrentLine(editor.SelectLine(index)); });
    }
    testing::ScriptedMessages messages;
    AlgorithmEditor editor;
    AlgorithmList list;
};

// A list rig with what the repeated actions keep between iterations.
struct ListSide {
    explicit ListSide(int lines) : rig(lines) {}
    ListRig rig;
    int first_row = 0;
    int row = 0;
    bool down = true;
};

void BM_ListInsert(benchmark::State& state) {
    ListSide long_side(Lines(state));
    ListSide short_side(kShortText);
    for (ListSide* side : {&long_side, &short_side}) {
        if (!SelectMiddleRow(side->rig.list))
            state.SkipWithError("the middle row was not selected");
    }
    BesideShortText(state, long_side, short_side, [&state](ListSide& side) {
        ListRig& rig = side.rig;
        const int count = rig.list.count();
        const Clock::time_point start = Clock::now();
        rig.editor.InsertCommand(Command::Step);
        rig.list.ShowText(rig.editor.Text());
        QApplication::processEvents();
        const Clock::duration time = Clock::now() - start;
        if (rig.list.count() != count + 1) state.SkipWithError("no line was inserted");
        rig.editor.PressDeleteKey();
        rig.list.ShowText(rig.editor.Text());
        QApplication::processEvents();
        if (rig.list.count() != count || !SelectMiddleRow(rig.list)) {
            state.SkipWithError("the line was not taken out");
        }
        return time;
    });
}

void BM_ListSelect(benchmark::State& state) {
    ListSide long_side(Lines(state));
    ListSide short_side(kShortText);
    for (ListSide* side : {&long_side, &short_side}) {
        side->first_row = side->rig.list.FirstVisibleRow() + 5;
        side->row = side->first_row;
    }
    BesideShortText(state, long_side, short_side, [&state](ListSide& side) {
        AlgorithmList& list = side.rig.list;
        const Clock::time_point start = Clock::now();
        ClickRow(list, side.row);
        QApplication::processEvents();
        const Clock::duration time = Clock::now() - start;
        if (list.currentRow() != side.row) state.SkipWithError("the click did not select");
        side.row = side.row == side.first_row ? side.first_row + 1 : side.first_row;
        return time;
    });
}

void BM_ListPage(benchmark::State& state) {
    ListSide long_side(Lines(state));
    ListSide short_side(kShortText);
    for (ListSide* side : {&long_side, &short_side}) {
        ClickRow(side->rig.list, side->rig.list.FirstVisibleRow() + 5);
    }
    BesideShortText(state, long_side, short_side, [&state](ListSide& side) {
        AlgorithmList& list = side.rig.list;
        const int before = list.currentRow();
        const Clock::time_point start = Clock::now();
        QTest::keyClick(&list, side.down ? Qt::Key_PageDown : Qt::Key_PageUp);
        QApplication::processEvents();
        const Clock::duration time = Clock::now() - start;
        if (list.currentRow() == before) state.SkipWithError("the page key did not move");
        side.down = !side.down;
        return time;
    });
}

void BM_ListLoad(benchmark::State& state) {
    for (auto _ : state) {
        testing::ScriptedMessages messages;
        AlgorithmEditor editor(messages);
        AlgorithmList list;
        list.resize(290, 520);
        list.show();
        QApplication::processEvents();
        std::vector<std::string> lines = LongText(Lines(state));
        const Clock::time_point start = Clock::now();
        editor.LoadLines(std::move(lines));
        list.ShowText(editor.Text());
        QApplication::processEvents();
        state.SetIterationTime(Seconds(Clock::now() - start));
    }
}

constexpr int kLoadable = static_cast<int>(kAlgorithmLineLimit);
constexpr int kLong = 100'000;

BENCHMARK(BM_WindowLoad)->UseManualTime()->Unit(benchmark::kMicrosecond)->Arg(kLoadable);
BENCHMARK(BM_WindowSelect)->UseManualTime()->Unit(benchmark::kMicrosecond)->Arg(kLoadable);
BENCHMARK(BM_WindowPage)->UseManualTime()->Unit(benchmark::kMicrosecond)->Arg(kLoadable);
BENCHMARK(BM_WindowInsert)->UseManualTime()->Unit(benchmark::kMicrosecond)->Arg(kLoadable);
BENCHMARK(BM_ListLoad)->UseManualTime()->Unit(benchmark::kMicrosecond)->Arg(kLong);
BENCHMARK(BM_ListSelect)->UseManualTime()->Unit(benchmark::kMicrosecond)->Arg(kLong);
BENCHMARK(BM_ListPage)->UseManualTime()->Unit(benchmark::kMicrosecond)->Arg(kLong);
BENCHMARK(BM_ListInsert)->UseManualTime()->Unit(benchmark::kMicrosecond)->Arg(kLong);

}  // namespace
}  // namespace vertunya::bench

int main(int argc, char** argv) { return vertunya::bench::RunQtBenchmarks(argc, argv); }
