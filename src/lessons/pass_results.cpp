/*
 * Builds the record of a pupil's pass in memory from the shared LessonState and the clock, and
 * hands the whole of it to the store as the work goes on. PassStarted must come first: it picks
 * the file name, and the other events do nothing while that name is empty. LevelStarted then opens
 * an attempt, into whose tasks OutcomeRecorded writes.
 */
#include "lessons/pass_results.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "text/text_file.h"

namespace vertunya {

PassResults::PassResults(const LessonState& state, const Clock& clock, ResultsStore& store,
                         std::string machine, std::string program_version)
    : state_(state),
      clock_(clock),
      store_(store),
      machine_(std::move(machine)),
      program_version_(std::move(program_version)) {}

RecordTime PassResults::Now() const { return RecordTimeOf(clock_); }

// Nothing is saved here; the next event that saves writes the file first. Names and topic are
// copied once, so LessonState must hold them by now.
void PassResults::PassStarted() {
    record_ = PassRecord{};
    record_.Surname = state_.Surname;
    record_.FirstName = state_.FirstName;
    record_.PupilName = state_.PupilName;
    record_.TopicNumber = state_.TopicNumber;
    record_.TopicName = state_.TopicName;
    record_.Started = Now();
    record_.Ended = record_.Started;
    record_.Machine = machine_;
    record_.ProgramVersion = program_version_;
    std::random_device random;
    file_name_ = PassFileName(record_.Started, machine_, random());
}

void PassResults::LevelStarted() {
    if (file_name_.empty()) return;
    const LevelSpec& level = state_.CurrentLevel;
    LevelAttempt attempt;
    attempt.Level = state_.Level;
    attempt.PointsPerTask = level.PointsPerTask;
    attempt.NeededCount = level.NeededCount;
    attempt.WindowSize = level.WindowSize;
    // The count bounds the index into TaskNumbers, hence the clamp; zero or less gives an attempt
    // without tasks, and OutcomeRecorded then ignores its outcomes.
    const int count = std::clamp(level.TaskCount, 0, kMaxTasksPerLevel);
    for (int k = 0; k < count; ++k) {
        attempt.Tasks.push_back(
            {level.TaskNumbers[static_cast<std::size_t>(k)], kTaskNotDone, 0.0, 0.0});
    }
    record_.Attempts.push_back(std::move(attempt));
    // Until its first "Начать" no task of the new level is in hand.
    record_.Current.reset();
    Save();
}

namespace {

// The algorithm as an algorithm file of it would hold it, cut where such a file would stop
// being readable.
std::vector<std::string> WithinFileLimit(std::vector<std::string> lines) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Two bytes more stand for the line's end. A total equal to the limit still fits; the line
        // that goes beyond it is dropped with everything after it.
        bytes += lines[i].size() + 2;
        if (bytes > kAlgorithmFileLimit) {
            lines.resize(i);
            break;
        }
    }
    return lines;
}

}  // namespace

void PassResults::TaskStarted(int ordinal, int task_number) {
    if (file_name_.empty()) return;
    CurrentTask task;
    task.Level = state_.Level;
    task.Ordinal = ordinal;
    task.TaskNumber = task_number;
    task.Since = Now();
    record_.Current = task;
    Save();
}

// The numbers are totals that replace the old ones, not increments; after a level's start they are
// ignored until TaskStarted.
void PassResults::RunsCounted(int runs, int control_runs) {
    if (file_name_.empty() || !record_.Current) return;
    record_.Current->Runs = runs;
    record_.Current->ControlRuns = control_runs;
    Save();
}

void PassResults::OutcomeRecorded(const RecordedOutcome& outcome) {
    if (file_name_.empty() || record_.Attempts.empty()) return;
    LevelAttempt& attempt = record_.Attempts.back();
    const int index = outcome.Ordinal - 1;
    if (index < 0 || index >= static_cast<int>(attempt.Tasks.size())) return;
    JudgedAttempt judged;
    judged.Level = attempt.Level;
    judged.Ordinal = outcome.Ordinal;
    judged.TaskNumber = outcome.TaskNumber;
    judged.Code = outcome.Code;
    judged.At = Now();
    judged.Message = outcome.Message;
    judged.Algorithm = WithinFileLimit(outcome.Algorithm);
    record_.Judged.push_back(std::move(judged));
    // Only the latest attempts keep their text, so that a long pass keeps a small file.
    if (record_.Judged.size() > static_cast<std::size_t>(kAttemptsKeptWhole)) {
        // One attempt is added per call, so at most one has to lose its text: with 21 in the list
        // the index is 21 - 1 - 20 = 0.
        JudgedAttempt& oldest_whole =
            record_
                .Judged[record_.Judged.size() - 1 - static_cast<std::size_t>(kAttemptsKeptWhole)];
        oldest_whole.Algorithm.clear();
        oldest_whole.Algorithm.shrink_to_fit();
        oldest_whole.TextKept = false;
    }
    TaskRecord& task = attempt.Tasks[static_cast<std::size_t>(index)];
    task.TaskNumber = outcome.TaskNumber;
    task.Code = outcome.Code;
    task.Points = outcome.Code == kTaskSolved ? attempt.PointsPerTask : 0.0;
    // Tenths of a second are plenty for a teacher and keep the file readable.
    task.SecondsUsed = std::round(std::max(0.0, outcome.SecondsUsed) * 10.0) / 10.0;
    if (attempt.Level >= 1 && attempt.Level <= kLevelCount) {
        // The flag is taken as it stands now, so LevelPassed must be up to date before the outcome
        // is reported.
        attempt.Passed = state_.LevelPassed[static_cast<std::size_t>(attempt.Level - 1)];
    }
    Save();
}

void PassResults::WorkFinished() {
    if (file_name_.empty()) return;
    record_.Finished = true;
    Save();
}

void PassResults::Save() {
    // Ended moves with each save, so a pass that is cut off still shows when it was last written.
    record_.Ended = Now();
    store_.Save(file_name_, record_);
}

}  // namespace vertunya
