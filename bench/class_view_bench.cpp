// The teacher's view of the class on a results folder holding a year of passes: 10,000
// files, of which 30 are today's. At start the folder is read once; at each refresh all 30
// pupils have just written their files again. Beside each, its floor: listing the folder's
// names, which no reader of a network folder can avoid. The window's own time is what it
// spends on the user-interface thread showing a refresh and painting it; the reading itself
// runs on a thread of its own.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "class_window.h"
#include "host/file_io.h"
#include "lessons/class_folder.h"
#include "lessons/pass_record.h"
#include "lessons/results_store.h"
#include "pupil_table.h"
#include "qt_benchmark_main.h"
#include "text/text_file.h"
#include "text/win1251.h"

namespace vertunya::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 10000;
constexpr int kToday = 30;

CalendarDate TodayDate() {
    const QDate today = QDate::currentDate();
    return {today.year(), today.month(), today.day(), today.dayOfWeek()};
}

// A pass as a pupil leaves it after half a lesson: two levels, a dozen judged attempts
// with their algorithms.
PassRecord SamplePass(int pupil, const RecordTime& started, int runs) {
    PassRecord record;
    record.Surname = Utf8ToWin1251("Ученик") + std::to_string(pupil);
    record.FirstName = Utf8ToWin1251("Имя");
    record.PupilName = " " + record.Surname + " " + record.FirstName;
    record.TopicNumber = 2;
    record.TopicName = Utf8ToWin1251("Вспомогательные алгоритмы");
    record.Started = started;
    record.Ended = started;
    record.Machine = "pc-" + std::to_string(pupil);
    record.ProgramVersion = "1.1";
    for (int level = 1; level <= 2; ++level) {
        LevelAttempt attempt{level, 1.5, 2, 3, {}, level == 1};
        for (int k = 0; k < 8; ++k)
            attempt.Tasks.push_back({100 * level + k, k < 3 ? 1 : 0, 0, 60});
        record.Attempts.push_back(attempt);
    }
    record.Current = CurrentTask{2, 4, 204, started, runs, 1};
    for (int i = 0; i < 12; ++i) {
        JudgedAttempt judged{
            1,           i % 8 + 1,
            101 + i % 8, i % 3 == 0 ? 1 : -1,
            started,     Utf8ToWin1251("Ваше решение НЕ верно!\rВы не попали в точку Б!"),
            {},          true};
        for (int line = 0; line < 20; ++line) judged.Algorithm.push_back(Utf8ToWin1251("    ШАГ"));
        record.Judged.push_back(judged);
    }
    return record;
}

struct YearFolder {
    fs::path folder;
    std::vector<std::string> today;  // today's file names
    PassRecord records[kToday];

    YearFolder() {
        folder = fs::temp_directory_path() /
                 ("vertunya-class-bench-" + std::to_string(QCoreApplication::applicationPid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        const CalendarDate day = TodayDate();
        for (int i = 0; i < kFiles; ++i) {
            const bool of_today = i < kToday;
            // Earlier passes spread over the school year's days.
            const RecordTime started =
                of_today ? RecordTime{day.Year, day.Month, day.Day, 9 * 3600 + i}
                         : RecordTime{day.Year - 1, 1 + i % 12, 1 + i % 28, 9 * 3600 + i};
            PassRecord record = SamplePass(i, started, 0);
            const std::string name =
                PassFileName(started, record.Machine, static_cast<std::uint32_t>(i));
            WriteFileReplacing((folder / name).string(), PassRecordToJson(record));
            if (of_today) {
                today.push_back(name);
                records[i] = record;
            }
        }
    }
    ~YearFolder() {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    // Every pupil of today writes again, as after a run.
    void AllWrite(int round) {
        for (int i = 0; i < kToday; ++i) {
            records[i].Current->Runs = round;
            WriteFileReplacing((folder / today[static_cast<std::size_t>(i)]).string(),
                               PassRecordToJson(records[i]));
        }
    }
    // The floor: the names and sizes of every file of the folder.
    std::uintmax_t List() const {
        std::uintmax_t total = 0;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            total += entry.file_size(error);
        return total;
    }
};

YearFolder& Folder() {
    static YearFolder folder;
    return folder;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_ClassViewStart(benchmark::State& state) {
    YearFolder& year = Folder();
    ClassWindow window(QString(), {}, nullptr);
    window.show();
    double start_ms = 0, list_ms = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(year.List());
        const auto t1 = Clock::now();
        ClassFolder folder(year.folder.string());
        auto snapshot = std::make_shared<ClassSnapshot>();
        snapshot->Scan = folder.Refresh(TodayDate());
        snapshot->Passes = folder.Passes();
        window.ShowSnapshot(std::move(snapshot));
        window.repaint();
        const auto t2 = Clock::now();
        if (folder.Passes().size() != kToday) state.SkipWithError("not 30 passes of today");
        if (window.Table()->rowCount() != kToday) state.SkipWithError("not 30 rows shown");
        list_ms += Ms(t1 - t0);
        start_ms += Ms(t2 - t1);
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["start_ms"] = start_ms / n;
    state.counters["list_ms"] = list_ms / n;
    state.counters["ratio"] = start_ms / list_ms;
}
BENCHMARK(BM_ClassViewStart)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ClassViewRefresh(benchmark::State& state) {
    YearFolder& year = Folder();
    ClassWindow window(QString(), {}, nullptr);
    window.show();
    ClassFolder folder(year.folder.string());
    folder.Refresh(TodayDate());
    double read_ms = 0, window_ms = 0, list_ms = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        year.AllWrite(++round);
        state.ResumeTiming();
        const auto t1 = Clock::now();
        auto snapshot = std::make_shared<ClassSnapshot>();
        snapshot->Scan = folder.Refresh(TodayDate());
        snapshot->Passes = folder.Passes();
        const auto t2 = Clock::now();
        if (snapshot->Scan.Read != kToday || snapshot->Scan.Listed != kFiles) {
            state.SkipWithError("not every file listed and every changed one read");
        }
        window.ShowSnapshot(std::move(snapshot));
        window.repaint();
        const auto t3 = Clock::now();
        // The floor after the reading here, before it at start: neither gains the other's
        // warm caches in both.
        benchmark::DoNotOptimize(year.List());
        const auto t4 = Clock::now();
        list_ms += Ms(t4 - t3);
        read_ms += Ms(t2 - t1);
        window_ms += Ms(t3 - t2);
        state.SetIterationTime(std::chrono::duration<double>(t3 - t1).count());
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["read_ms"] = read_ms / n;
    state.counters["window_ms"] = window_ms / n;
    state.counters["list_ms"] = list_ms / n;
    state.counters["ratio"] = read_ms / list_ms;
}
BENCHMARK(BM_ClassViewRefresh)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vertunya::bench

int main(int argc, char** argv) { return vertunya::bench::RunQtBenchmarks(argc, argv); }
