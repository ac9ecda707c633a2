#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "host/file_io.h"
#include "lessons/class_folder.h"
#include "lessons/class_rows.h"
#include "lessons/pass_machine.h"
#include "support/program_dir.h"
#include "tasks/verdicts.h"
#include "text/win1251.h"

namespace vertunya {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::Machine;
using testing::ProgramDir;

constexpr TaskOutcome S = TaskOutcome::Solved;
constexpr TaskOutcome F = TaskOutcome::NotSolved;
constexpr CalendarDate kToday{2026, 12, 21, 1};

RecordTime At(int hours, int minutes, int seconds = 0) {
    return {2026, 12, 21, hours * 3600 + minutes * 60 + seconds};
}

// The view's clocks: the teacher's time of day, and the files' times as they are.
ViewClock ClockAt(const RecordTime& now) { return {now, fs::file_time_type::clock::now()}; }

// Files written a while ago have settled: the folder reads them only once.
void AgeFiles(const fs::path& folder, std::chrono::seconds age) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::last_write_time(entry.path(), fs::last_write_time(entry.path()) - age);
    }
}

std::vector<std::string> Names(const std::vector<PupilRow>& rows) {
    std::vector<std::string> names;
    for (const PupilRow& row : rows) names.push_back(Win1251ToUtf8(row.Surname));
    return names;
}

// Three pupils of one class writing into one shared folder through the program's own pass.
struct Classroom {
    ProgramDir shared;
    ProgramDir home_a, home_b, home_c;
    Machine a{{home_a.Path(), shared.Path()}, "pc-01", "Сидорова", "Анна"};
    Machine b{{home_b.Path(), shared.Path()}, "pc-02", "Ёлкин", "Борис"};
    Machine c{{home_c.Path(), shared.Path()}, "pc-03", "Абрамов", "Ефим"};

    Classroom() {
        a.StartLevel(1, 4, 1.5);  // task 101 from 9:00
        b.StartLevel(1, 4, 1.5);
        c.StartLevel(1, 4, 1.5);
        a.Outcome(S, 60);         // 102 from 9:01
        a.Outcome(S, 60);         // passed level 1 at 9:02
        a.StartLevel(2, 3, 2.0);  // 201 from 9:02
        a.scoring->CountRun();
        b.Outcome(F, 30, {std::string(verdict_text::kMissedTarget), {"ШАГ"}});
        b.Outcome(F, 200,
                  {std::string(verdict_text::kWrongTrace), {"ПРЫЖОК"}});  // 103 from 9:03:50
        b.scoring->CountRun();
        b.scoring->CountRun();
        b.scoring->CountControlRun();
        c.Outcome(F, 100, {std::string(verdict_text::kWrongTrace), {"ПОВОРОТ"}});
        c.results.WorkFinished();
    }
};

TEST(ClassView, ARowPerPupilFromTheFilesThePassesWrote) {
    Classroom room;
    ClassFolder folder(room.shared.Path());
    const FolderScan scan = folder.Refresh(kToday);
    EXPECT_TRUE(scan.FolderRead);
    EXPECT_EQ(scan.Listed, 3);
    EXPECT_EQ(scan.Skipped, 0);
    ASSERT_EQ(folder.Passes().size(), 3u);

    const std::vector<PupilRow> rows =
        BuildRows(folder.Passes(), ClockAt(At(9, 10)), 5, RowOrder::ByName);
    EXPECT_THAT(Names(rows), ElementsAre("Абрамов", "Ёлкин", "Сидорова"));
    const PupilRow& anna = rows[2];
    EXPECT_EQ(Win1251ToUtf8(anna.PupilName), " Сидорова Анна");
    EXPECT_EQ(anna.Machine, "pc-01");
    EXPECT_EQ(Win1251ToUtf8(anna.TopicName), "Вспомогательные алгоритмы");
    EXPECT_EQ(anna.Level, 2);
    ASSERT_TRUE(anna.HasTask);
    EXPECT_EQ(anna.TaskOrdinal, 1);
    EXPECT_EQ(anna.TaskNumber, 201);
    EXPECT_EQ(anna.SecondsOnTask, 8 * 60);
    EXPECT_EQ(anna.Runs, 1);
    EXPECT_EQ(anna.ControlRuns, 0);
    EXPECT_DOUBLE_EQ(anna.Points, 3.0);
    EXPECT_THAT(anna.Cells, ElementsAre(0, 0, 0));
    EXPECT_FALSE(anna.Quiet);

    const PupilRow& boris = rows[1];
    EXPECT_EQ(boris.Level, 1);
    EXPECT_EQ(boris.TaskOrdinal, 3);
    EXPECT_EQ(boris.TaskNumber, 103);
    EXPECT_EQ(boris.SecondsOnTask, 10 * 60 - 230);
    EXPECT_EQ(boris.Runs, 2);
    EXPECT_EQ(boris.ControlRuns, 1);
    EXPECT_THAT(boris.Cells, ElementsAre(-1, -1, 0, 0));
    EXPECT_DOUBLE_EQ(boris.Points, 0.0);

    // A finished pupil's time on the task stops at the end of the work.
    const PupilRow& efim = rows[0];
    EXPECT_TRUE(efim.Finished);
    EXPECT_EQ(efim.SecondsOnTask, 0);

    const ClassSummary summary = Summarise(rows, folder.Passes());
    EXPECT_EQ(summary.Working, 2);
    EXPECT_EQ(summary.Finished, 1);
    EXPECT_EQ(summary.Quiet, 0);
    EXPECT_EQ(summary.PassedLevel[0], 1);
    EXPECT_EQ(Win1251ToUtf8(SummaryText(summary)),
              "Работают: 2   Закончили: 1   Прошли уровень 1: 1, 2: 0, 3: 0, 4: 0   Молчат: 0");

    // The stuck come first; the finished last.
    EXPECT_THAT(Names(BuildRows(folder.Passes(), ClockAt(At(9, 10)), 5, RowOrder::StuckFirst)),
                ElementsAre("Сидорова", "Ёлкин", "Абрамов"));

    // Task 101 failed for Борис and for Ефим, the latest first; 102 once.
    const std::vector<FailedTask> failed = MostFailedTasks(folder.Passes(), At(9, 10));
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0].TaskNumber, 101);
    ASSERT_EQ(failed[0].Attempts.size(), 2u);
    const JudgedAttempt& latest =
        folder.Passes().at(failed[0].Attempts[0].File).Record.Judged[failed[0].Attempts[0].Index];
    EXPECT_EQ(latest.Algorithm, std::vector<std::string>{"ПОВОРОТ"});
    EXPECT_EQ(failed[1].TaskNumber, 102);
    EXPECT_EQ(failed[1].Attempts.size(), 1u);
}

TEST(ClassView, APupilGoneQuietIsToldAndARestartShowsTheLatestPass) {
    Classroom room;
    ClassFolder folder(room.shared.Path());
    AgeFiles(room.shared.Path(), std::chrono::minutes(6));
    // Анна starts the program again on another machine.
    ProgramDir home_d;
    Machine again({home_d.Path(), room.shared.Path()}, "pc-09", "Сидорова", "Анна");
    again.clock.SetTime(9, 20);
    again.results.PassStarted();
    again.StartLevel(1, 4, 1.5);
    folder.Refresh(kToday);
    const std::vector<PupilRow> rows =
        BuildRows(folder.Passes(), ClockAt(At(9, 21)), 5, RowOrder::ByName);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].Machine, "pc-09");
    EXPECT_FALSE(rows[2].Quiet);
    EXPECT_TRUE(rows[1].Quiet);  // Борис has written nothing for six minutes
    EXPECT_GE(rows[1].SecondsSinceWrite, 6 * 60);
    EXPECT_FALSE(rows[0].Quiet);  // Ефим has finished
    EXPECT_EQ(Summarise(rows, folder.Passes()).Quiet, 1);

    // Борис writes again, on a server whose clock is ten minutes behind: the view goes by
    // the moment it saw the change, not by the file's time.
    room.b.scoring->CountRun();
    const fs::path boris = room.b.File(room.shared.Path());
    fs::last_write_time(boris, fs::last_write_time(boris) - std::chrono::minutes(10));
    folder.Refresh(kToday);
    const std::vector<PupilRow> later =
        BuildRows(folder.Passes(), ClockAt(At(9, 22)), 5, RowOrder::ByName);
    EXPECT_FALSE(later[1].Quiet);
    EXPECT_EQ(later[1].Runs, 3);
}

TEST(ClassView, ARefreshReadsOnlyTheFilesThatChanged) {
    Classroom room;
    ClassFolder folder(room.shared.Path());
    AgeFiles(room.shared.Path(), std::chrono::minutes(1));
    EXPECT_EQ(folder.Refresh(kToday).Read, 3);
    EXPECT_EQ(folder.Refresh(kToday).Read, 0);
    room.b.scoring->CountRun();  // Борис's file is written again
    const FolderScan scan = folder.Refresh(kToday);
    EXPECT_EQ(scan.Read, 1);
    EXPECT_EQ(scan.Listed, 3);
    const std::vector<PupilRow> rows =
        BuildRows(folder.Passes(), ClockAt(At(9, 10)), 5, RowOrder::ByName);
    EXPECT_EQ(rows[1].Runs, 3);
}

TEST(ClassView, AHalfWrittenOrBrokenFileIsSkippedAndTheLastWholeReadingKept) {
    Classroom room;
    ClassFolder folder(room.shared.Path());
    folder.Refresh(kToday);
    const fs::path boris = room.b.File(room.shared.Path());
    const std::string whole = *ReadFileBytes(boris.string());

    // The file half written in place, then a foreign and a broken file with a pass's name.
    ASSERT_EQ(WriteFileReplacing(boris.string(), whole.substr(0, whole.size() / 2)),
              SaveResult::Saved);
    const std::string broken = room.shared.Path() + "/2026-12-21_09-00-00_pc-05_0000abcd.json";
    WriteFileReplacing(broken, "{\"format\": \"vertunya-results\", \"formatVersion\": 1}");
    WriteFileReplacing(room.shared.Path() + "/2026-12-21_notes.json", "{}");
    const FolderScan scan = folder.Refresh(kToday);
    EXPECT_EQ(scan.Listed, 4);
    EXPECT_EQ(scan.Skipped, 2);
    ASSERT_EQ(folder.Passes().size(), 3u);
    EXPECT_EQ(folder.Passes().count(fs::path(broken).filename().string()), 0u);
    std::vector<PupilRow> rows =
        BuildRows(folder.Passes(), ClockAt(At(9, 10)), 5, RowOrder::ByName);
    EXPECT_EQ(rows[1].Runs, 2);  // as last read whole

    // Once whole again it is read.
    room.b.scoring->CountRun();
    folder.Refresh(kToday);
    rows = BuildRows(folder.Passes(), ClockAt(At(9, 10)), 5, RowOrder::ByName);
    EXPECT_EQ(rows[1].Runs, 3);
}

// A pupil's program replaces its file again and again (written beside, renamed over), and
// a copy tool rewrites another in place, while the view refreshes: every pass it shows is a
// whole one, and its runs only ever grow.
TEST(ClassView, FilesReplacedOrRewrittenWhileReadAreNeverShownHalf) {
    ProgramDir shared;
    ProgramDir home;
    Machine pupil({home.Path(), shared.Path()}, "pc-04", "Крылов", "Иван", kToday);
    pupil.StartLevel(1, 4, 1.5);
    const fs::path replaced = pupil.File(shared.Path());
    const std::string copied = shared.Path() + "/2026-12-21_09-00-00_pc-05_0000abcd.json";
    PassRecord copy = pupil.results.Record();
    copy.Surname = Utf8ToWin1251("Копия");
    // Long algorithms make the file large enough for a read to meet a write half done.
    copy.Judged.push_back(
        {1, 1, 101, kTaskNotSolved, At(9, 0), "", std::vector<std::string>(3000, "ШАГ"), true});
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int round = 1; round <= 300; ++round) {
            pupil.scoring->CountRun();
            copy.Current->Runs = round;
            const std::string bytes = PassRecordToJson(copy);
            std::FILE* file = std::fopen(copied.c_str(), "wb");
            if (!file) continue;
            std::fwrite(bytes.data(), 1, bytes.size() / 2, file);
            std::fflush(file);
            std::fwrite(bytes.data() + bytes.size() / 2, 1, bytes.size() - bytes.size() / 2, file);
            std::fclose(file);
        }
        done = true;
    });
    ClassFolder folder(shared.Path());
    std::map<std::string, int> last_runs;
    int refreshes = 0;
    while (!done || refreshes < 5) {
        folder.Refresh(kToday);
        ++refreshes;
        // A pass once shown stays shown while its file is being written.
        for (const auto& [name, runs] : last_runs)
            EXPECT_EQ(folder.Passes().count(name), 1u) << name;
        for (const auto& [name, pass] : folder.Passes()) {
            ASSERT_TRUE(pass.Record.Current) << name;
            const int runs = pass.Record.Current->Runs;
            EXPECT_GE(runs, last_runs[name]) << name;
            last_runs[name] = runs;
        }
    }
    writer.join();
    // Once the writes are over, a refresh shows both as last written.
    AgeFiles(shared.Path(), std::chrono::seconds(10));
    folder.Refresh(kToday);
    ASSERT_EQ(folder.Passes().size(), 2u);
    EXPECT_EQ(folder.Passes().at(replaced.filename().string()).Record.Current->Runs, 300);
    EXPECT_EQ(folder.Passes().at(fs::path(copied).filename().string()).Record.Current->Runs, 300);
}

TEST(ClassView, OnlyTodaysPassesAreReadAndAnEarlierFileMakesARowWithoutATask) {
    ProgramDir shared;
    const auto earlier =
        ReadFileBytes(std::string(VERTUNYA_TEST_DATA_DIR) + "/fixtures/results/earlier_pass.json");
    ASSERT_TRUE(earlier);
    WriteFileReplacing(shared.Path() + "/2026-12-21_09-00-00_pc-11_00000001.json", *earlier);
    // Older days' files are passed over by their names alone.
    for (int day = 1; day <= 9; ++day) {
        WriteFileReplacing(
            shared.Path() + "/2026-11-0" + std::to_string(day) + "_09-00-00_pc-11_00000001.json",
            "not even JSON");
    }
    ClassFolder folder(shared.Path());
    const FolderScan scan = folder.Refresh(kToday);
    EXPECT_EQ(scan.Listed, 10);
    EXPECT_EQ(scan.Read, 1);
    EXPECT_EQ(scan.Skipped, 0);
    const std::vector<PupilRow> rows =
        BuildRows(folder.Passes(), ClockAt(At(9, 30)), 5, RowOrder::ByName);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Win1251ToUtf8(rows[0].Surname), "Петрова");
    EXPECT_FALSE(rows[0].HasTask);
    EXPECT_EQ(rows[0].Level, 1);
    EXPECT_THAT(rows[0].Cells, ElementsAre(1, -1, 0));
    EXPECT_DOUBLE_EQ(rows[0].Points, 1.5);
    // The same file on another day is none of today's.
    ClassFolder next_day(shared.Path());
    next_day.Refresh({2026, 12, 22, 2});
    EXPECT_TRUE(next_day.Passes().empty());
    EXPECT_FALSE(ClassFolder(shared.Path() + "/missing").Refresh(kToday).FolderRead);
}

TEST(ClassView, DurationsAcrossMidnightAndHours) {
    EXPECT_EQ(DurationText(0), "0:00");
    EXPECT_EQ(DurationText(425), "7:05");
    EXPECT_EQ(DurationText(3723), "1:02:03");
    EXPECT_EQ(SecondsBetween({2026, 12, 31, 86000}, {2027, 1, 1, 400}), 800);
}

}  // namespace
}  // namespace vertunya
