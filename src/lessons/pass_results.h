#pragma once

// Keeps the pupil's pass as a results file: a new file when the work starts, rewritten at
// each level's start and after every task's outcome, so that a program that is killed
// loses at most what happened since the last outcome.

#include <optional>
#include <string>

#include "lessons/lesson_state.h"
#include "lessons/pass_record.h"
#include "lessons/results_store.h"
#include "host/clock.h"

namespace vertunya {

class PassResults {
  public:
    PassResults(const LessonState& state, const Clock& clock, ResultsStore& store,
                std::string machine, std::string program_version);

    // The work of a registered pupil starts: a new pass with a file of its own.
    void PassStarted();
    // A level's tasks have been loaded into CurrentLevel and its work window is to open.
    void LevelStarted();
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
