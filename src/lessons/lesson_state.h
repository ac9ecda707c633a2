#pragma once

// The one record of the pupil's pass through the program, shared by every window.

#include <array>
#include <string>

namespace vertunya {

inline constexpr int kMaxTasksPerLevel = 16;
inline constexpr int kLevelCount = 4;
inline constexpr int kTopicCount = 5;

// Task outcome codes.
inline constexpr int kTaskNotDone = 0;
inline constexpr int kTaskSolved = 1;
inline constexpr int kTaskNotSolved = -1;
inline constexpr int kTaskStudy = 2;

// Kinds of work.
inline constexpr int kWorkLesson = 1;
inline constexpr int kWorkJournal = 2;
inline constexpr int kWorkFinish = 3;

// One level of one topic as the lesson task table gives it.
struct LevelSpec {
    int TaskCount = 0;
    int WindowSize = 0;
    int NeededCount = 0;
    double PointsPerTask = 0.0;
    std::array<int, kMaxTasksPerLevel> TaskNumbers{};
};

struct LevelResults {
    // Outcome codes of the tasks 1..16 (index 0..15).
    std::array<int, kMaxTasksPerLevel> TaskResults{};
    int TaskCount = 0;
    int NeededCount = 0;
};

// Texts are Windows-1251; times of day are fractions of a day.
struct LessonState {
    std::string ProgramDir;
    // The folder whose Lessons hold the school's bells, when it is not ProgramDir: a
    // teacher's own course brings its tasks, never its own timetable.
    std::string TimetableDir;
    const std::string& TimetableFolder() const {
        return TimetableDir.empty() ? ProgramDir : TimetableDir;
    }
    std::string PupilName;
    // The two halves of PupilName as the pupil registered them.
    std::string Surname;
    std::string FirstName;
    int TopicNumber = 0;
    std::string TopicName;
    int WorkKind = 0;
    std::string WorkKindName;
    int Level = 0;
    int LastLevelPassed = 0;
    LevelSpec CurrentLevel;
    // Index 0 is level 1.
    std::array<LevelResults, kLevelCount> Levels{};
    std::array<bool, kLevelCount> LevelPassed{};
    std::array<double, kLevelCount> PointsPerTask{};
    double TotalPoints = 0.0;
    double WorkStart = 0.0;
    double WorkEnd = 0.0;
    bool TimeIsUp = false;
    // The long explanation of a refusal has been shown; cleared when the pupil starts work.
    bool WallWarningShown = false;
};

// The names of the kinds of work 1..3 (Windows-1251); empty for any other number.
std::string WorkKindNameOf(int work_kind);

}  // namespace vertunya
