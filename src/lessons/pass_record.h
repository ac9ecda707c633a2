#pragma once

// What a pupil's pass leaves behind for the teacher: who worked, on which topic, every
// attempt at a level with its tasks' outcomes, points and time used, and when. The record
// is kept as a JSON file (UTF-8, since other programs read it); the texts inside the record
// are Windows-1251 like every text of the program.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/clock.h"
#include "lessons/lesson_state.h"

namespace vertunya {

// A task outcome as the work window records it.
struct RecordedOutcome {
    int Ordinal = 0;     // 1-based position in the level
    int TaskNumber = 0;  // the task file's number
    int Code = kTaskNotDone;
    double SecondsUsed = 0.0;
    // What the pupil was told of the attempt, and the algorithm as it was judged
    // (Windows-1251); empty where the judgement did not say.
    std::string Message;
    std::vector<std::string> Algorithm;
};

// A results file is a few kilobytes; twenty whole algorithms at their file's limit are the
// most it can grow to. Readers refuse anything larger.
inline constexpr std::size_t kResultsFileLimit = std::size_t{8} << 20;
// Attempts of a pass kept with their algorithm; older ones keep only outcome and message.
inline constexpr int kAttemptsKeptWhole = 20;

// A date and a time of day to the second, local time.
struct RecordTime {
    int Year = 2000;
    int Month = 1;
    int Day = 1;
    int Seconds = 0;  // since midnight
    friend auto operator<=>(const RecordTime&, const RecordTime&) = default;
};

// "2026-12-21T09:05:03" and back; nothing for any other text.
std::string RecordTimeText(const RecordTime& time);
std::optional<RecordTime> ParseRecordTime(std::string_view text);
// The clock's date and time of day.
RecordTime RecordTimeOf(const Clock& clock);

struct TaskRecord {
    int TaskNumber = 0;
    int Code = kTaskNotDone;
    double Points = 0.0;
    double SecondsUsed = 0.0;
};

// One work window on one level: the level is offered again after a failure, so a pass may
// hold several attempts at the same level; the journal shows the latest.
struct LevelAttempt {
    int Level = 1;
    double PointsPerTask = 0.0;
    int NeededCount = 0;
    int WindowSize = 0;
    std::vector<TaskRecord> Tasks;  // TaskCount entries
    bool Passed = false;
};

// The task on which the pupil works now, since its "Начать", with the runs made on it.
struct CurrentTask {
    int Level = 1;
    int Ordinal = 0;  // 1-based position in the level
    int TaskNumber = 0;
    RecordTime Since;
    int Runs = 0;         // debug runs at any speed
    int ControlRuns = 0;  // judged runs, the pupil's or a time-out's
};

// One judged control run: the outcome code, the verdict as told and the algorithm.
struct JudgedAttempt {
    int Level = 1;
    int Ordinal = 0;
    int TaskNumber = 0;
    int Code = kTaskNotDone;
    RecordTime At;
    std::string Message;
    // Empty when the attempt is too old to keep its text (TextKept false).
    std::vector<std::string> Algorithm;
    bool TextKept = true;
};

struct PassRecord {
    std::string Surname;
    std::string FirstName;
    std::string PupilName;  // as the windows show it
    int TopicNumber = 0;
    std::string TopicName;
    RecordTime Started;
    RecordTime Ended;       // the last outcome written, or the end of work
    bool Finished = false;  // the pupil ended the work through the finishing window
    std::string Machine;    // the computer's name
    std::string ProgramVersion;
    std::vector<LevelAttempt> Attempts;
    // Written to the default folder while the teacher's folder could not be written, and
    // delivered there later, at the time Delivered says.
    bool CameLate = false;
    std::optional<RecordTime> Delivered;
    // Files of earlier versions hold neither: no current task, no judged attempts.
    std::optional<CurrentTask> Current;
    std::vector<JudgedAttempt> Judged;
};

// The record as the results file holds it.
std::string PassRecordToJson(const PassRecord& record);

struct PassRecordRead {
    std::optional<PassRecord> Record;
    std::string Fault;  // why the bytes are no results file (Windows-1251), when Record is empty
};
// Any bytes at all: a broken or foreign file gives its fault and no record.
PassRecordRead PassRecordFromJson(std::string_view bytes);

// The journal's state of the pass: each level's latest attempt, as the journal and the
// finishing window draw it.
LessonState JournalStateOf(const PassRecord& record);

// Sum of the points of the levels' latest attempts and how many of them were passed.
struct PassTotals {
    double Points = 0.0;
    int LevelsPassed = 0;
    double SecondsUsed = 0.0;
};
PassTotals TotalsOf(const PassRecord& record);

}  // namespace vertunya
