#pragma once

// What the teacher's view of the class shows of today's passes: a row per pupil, a summary
// line for the class, and the tasks on which most attempts failed. All texts Windows-1251.

#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "lessons/class_folder.h"
#include "lessons/lesson_state.h"
#include "lessons/pass_record.h"

namespace vertunya {

struct PupilRow {
    std::string File;  // the pass shown, the pupil's latest of today
    std::string PupilName;
    std::string Surname;
    std::string FirstName;
    std::string Machine;
    std::string TopicName;
    int Level = 0;  // the level in hand, 0 before the first
    // The task in hand: its ordinal in the level and its number, and for how long.
    bool HasTask = false;
    int TaskOrdinal = 0;
    int TaskNumber = 0;
    long long SecondsOnTask = 0;
    int Runs = 0;
    int ControlRuns = 0;
    double Points = 0.0;
    // The outcome codes of the level's tasks, coloured as the journal colours them.
    std::vector<int> Cells;
    bool Finished = false;
    // Not finished, and the file has not changed for longer than the teacher allows.
    bool Quiet = false;
    long long SecondsSinceWrite = 0;
};

enum class RowOrder {
    ByName,      // surname, first name, in Russian alphabetical order
    StuckFirst,  // the longest time on the task in hand first
};

// The clocks a row is measured by: the teacher's time of day (the passes' own stamps are
// of the pupils' machines, which a school keeps on one time) and the file system's now,
// against which the files' times are taken.
struct ViewClock {
    RecordTime Now;
    std::filesystem::file_time_type FileNow{};
};

// One row per pupil: a pupil who started the program again today shows the latest pass.
std::vector<PupilRow> BuildRows(const std::map<std::string, ClassPass>& passes,
                                const ViewClock& clock, int quiet_minutes, RowOrder order);

struct ClassSummary {
    int Working = 0;
    int Finished = 0;
    int Quiet = 0;
    std::array<int, kLevelCount> PassedLevel{};  // pupils who passed each level today
};
ClassSummary Summarise(const std::vector<PupilRow>& rows,
                       const std::map<std::string, ClassPass>& passes);
// "Работают: 5   Закончили: 1   Прошли уровень 1: 4, 2: 1, 3: 0, 4: 0   Молчат: 2".
std::string SummaryText(const ClassSummary& summary);

// A judged attempt of one of the passes.
struct AttemptRef {
    std::string File;
    std::size_t Index = 0;  // in the pass's Judged
};

struct FailedTask {
    int TaskNumber = 0;
    std::vector<AttemptRef> Attempts;  // the failed ones, latest first
};
// Tasks by the number of today's failed attempts, most first (then by task number).
std::vector<FailedTask> MostFailedTasks(const std::map<std::string, ClassPass>& passes,
                                        const RecordTime& today);

// Seconds from `from` to `to` (negative when `to` is earlier).
long long SecondsBetween(const RecordTime& from, const RecordTime& to);
// "7:05" for minutes and seconds, "1:02:03" from an hour on.
std::string DurationText(long long seconds);

}  // namespace vertunya
