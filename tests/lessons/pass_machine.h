#pragma once

// One classroom machine for the results tests: a registered pupil working through levels,
// outcome by outcome, with the same scoring the work window uses and the pass's results
// file kept as the program keeps it.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/file_io.h"
#include "lessons/pass_results.h"
#include "lessons/results_folder.h"
#include "lessons/results_store.h"
#include "lessons/time_of_day.h"
#include "support/fakes.h"
#include "tasks/scoring.h"
#include "text/text_pieces.h"
#include "text/win1251.h"

namespace vertunya::testing {

struct Machine {
    LessonState lesson;
    SettableClock clock;
    RecordingRunHost host;
    ResultsStore store;
    PassResults results;
    std::unique_ptr<LevelScoring> scoring;

    Machine(ResultsFolders folders, const std::string& name, const char* surname,
            const char* first_name, CalendarDate day = {2026, 12, 21, 1})
        : store(std::move(folders), clock), results(lesson, clock, store, name, "1.1") {
        clock.today = day;
        clock.SetTime(9, 0);
        lesson.Surname = Utf8ToWin1251(surname);
        lesson.FirstName = Utf8ToWin1251(first_name);
        lesson.PupilName = Join({" ", lesson.Surname, " ", lesson.FirstName});
        lesson.TopicNumber = 2;
        lesson.TopicName = Utf8ToWin1251("Вспомогательные алгоритмы");
        lesson.WorkStart = clock.time_of_day;
        lesson.WorkEnd = TimeOfDayOf(9, 40);
        results.PassStarted();
    }

    void StartLevel(int level, int task_count, double points) {
        lesson.Level = level;
        lesson.CurrentLevel = LevelSpec{};
        lesson.CurrentLevel.TaskCount = task_count;
        lesson.CurrentLevel.WindowSize = 3;
        lesson.CurrentLevel.NeededCount = 2;
        lesson.CurrentLevel.PointsPerTask = points;
        for (int k = 0; k < task_count; ++k) {
            lesson.CurrentLevel.TaskNumbers[static_cast<std::size_t>(k)] = level * 100 + k + 1;
        }
        lesson.Levels[static_cast<std::size_t>(level - 1)].TaskCount = task_count;
        lesson.Levels[static_cast<std::size_t>(level - 1)].NeededCount = 2;
        lesson.PointsPerTask[static_cast<std::size_t>(level - 1)] = points;
        lesson.LevelPassed[static_cast<std::size_t>(level - 1)] = false;
        results.LevelStarted();
        TaskProgressListener listener;
        listener.TaskStarted = [this](int ordinal, int task) {
            results.TaskStarted(ordinal, task);
        };
        listener.RunsCounted = [this](int runs, int control) {
            results.RunsCounted(runs, control);
        };
        listener.OutcomeRecorded = [this](const RecordedOutcome& outcome) {
            results.OutcomeRecorded(outcome);
        };
        scoring = std::make_unique<LevelScoring>(lesson, clock, host, ',', std::move(listener));
        scoring->StartLevel();
        scoring->StartTaskTimer(300);
    }

    // The pupil works `seconds` on the current task and gets the outcome, told `judged`.
    void Outcome(TaskOutcome outcome, int seconds, JudgedText judged = {}) {
        clock.Advance(seconds);
        scoring->RecordOutcome(outcome, std::move(judged));
        if (!scoring->LevelFinished() && scoring->MoveOn()) scoring->StartTaskTimer(300);
    }

    std::filesystem::path File(const std::filesystem::path& folder) const {
        return folder / results.FileName();
    }
};

// The names in a folder, sorted.
inline std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(PathString(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The codes of a pass's tasks in one attempt at its level.
inline std::vector<int> Codes(const PassRecord& record, std::size_t attempt = 0) {
    std::vector<int> codes;
    for (const TaskRecord& task : record.Attempts.at(attempt).Tasks) codes.push_back(task.Code);
    return codes;
}

// The passes a folder holds as the class report reads them.
inline std::vector<PassRecord> PassesIn(const std::filesystem::path& folder) {
    std::vector<PassRecord> passes;
    for (const ResultsFileRead& file : ReadResultsFolder(PathString(folder)).Files) {
        if (file.Pass.Record) passes.push_back(*file.Pass.Record);
    }
    return passes;
}

}  // namespace vertunya::testing
