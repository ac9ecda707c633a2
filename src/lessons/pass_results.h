#pragma once

// Keeps the pupil's pass as a results file: a new file when the work starts, rewritten at
// each level's start, each task's start, each run and after every task's outcome, so that
// the teacher sees the class as it works and a program that is killed loses at most what
// happened since the last of them.

#include <optional>
#include <string>

#include "host/clock.h"
#include "lessons/lesson_state.h"
#include "lessons/pass_record.h"
#include "lessons/results_store.h"

namespace vertunya {

class PassResults {
  public:
    PassResults(const LessonState& state, const Clock& clock, ResultsStore& store,
                std::string machine, std::string program_version);

    // The work of a registered pupil starts: a new pass with a file of its own.
    void PassStarted();
    // A level's tasks have been loaded into CurrentLevel and its work window is to open.
    void LevelStarted();
    // "Начать" has set up the task with this ordinal in the current level.
    void TaskStarted(int ordinal, int task_number);
    // Runs and control runs made on the current task so far.
    void RunsCounted(int runs, int control_runs);
    void OutcomeRecorded(const RecordedOutcome& outcome);
    // The pupil ended the work through the finishing window.
    void WorkFinished();

    const PassRecord& Record() const { return record_; }
    const std::string& FileName() const { return file_name_; }

  private:
    RecordTime Now() const;
    void Save();

    const LessonState& state_;
    const Clock& clock_;
    ResultsStore& store_;
    std::string machine_;
    std::string program_version_;
    PassRecord record_;
    std::string file_name_;  // empty before the first pass
};

}  // namespace vertunya
