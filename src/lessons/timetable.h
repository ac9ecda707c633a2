#pragma once

// The lesson timetable in the folder Lessons beside the program: the day's lessons with
// their start and end times and the reserve before each lesson's end, or else a plain
// lesson length. The lesson clock turns what these readers give into the period of work.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/clock.h"
#include "host/messages.h"

namespace vertunya {

inline constexpr std::size_t kMaxLessons = 14;
inline constexpr int kDefaultReserveMinutes = 5;
inline constexpr int kDefaultLessonMinutes = 45;
inline constexpr int kMaxLessonMinutes = 300;

// Hours and minutes as a fraction of a day, the unit of the clock's time of day.
double TimeOfDayAt(int hours, int minutes);

// One lesson as the file gives it; nothing checks that it starts before it ends.
struct LessonPeriod {
    double Start = 0.0;
    double End = 0.0;
    friend bool operator==(const LessonPeriod&, const LessonPeriod&) = default;
};

struct LessonSchedule {
    // How many minutes before a lesson's end the pupil's work stops, 1..10.
    int ReserveMinutes = kDefaultReserveMinutes;
    // In file order, at most kMaxLessons.
    std::vector<LessonPeriod> Lessons;
    // A broken schedule is not used for timing.
    bool Broken = false;
};

// The lesson length; it keeps its value for the whole run of the program and is zero
// before the first file that gives one.
struct LessonDuration {
    int Minutes = 0;
    // The length as a fraction of a day.
    double Span() const { return Minutes / 1440.0; }
};

enum class LessonFileKind { None, Schedule, Duration };

struct LessonFileChoice {
    LessonFileKind Kind = LessonFileKind::None;
    // The file on disk, found whatever the letter case of its name.
    std::string Path;
};

// The day's schedule file (Les7.ini on Sunday, Les6.ini on Saturday, Les12345.ini
// otherwise), else Lessons\LesTimes.ini, else the duration file Lessons\LesDuration.ini,
// else nothing; each is tested for existence in that order.
LessonFileChoice ChooseLessonFile(const std::string& program_dir, const CalendarDate& today);

// The lines of an open lesson file, each with the blanks and control characters at both
// of its ends removed; lines that are then empty are passed over.
class LessonFileLines {
  public:
    explicit LessonFileLines(std::vector<std::string> lines);
    // The next line that is not empty after trimming, or nothing at the end of the file.
    std::optional<std::string> NextLine();
    bool AtEnd() const { return next_ >= lines_.size(); }

  private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

enum class ParameterStatus {
    Found,
    EndOfFile,  // no parameter line was left, and nothing was told
    Faulty,     // a parameter line that its error box has told
};

struct ParameterLine {
    ParameterStatus Status = ParameterStatus::EndOfFile;
    // Everything between "#" and the first "=", as written.
    std::string Name;
    // Everything after the first "=", blanks removed at both ends.
    std::string Value;
};

// Finds the next line that begins with "#" and splits it into name and value.
ParameterLine ReadParameterLine(LessonFileLines& file, Messages& messages);

// The integer rule of a parameter value: after leading blanks, tabs and backspaces, the
// longest run of 0-9 + - . E e read as a decimal real number and rounded to the nearest
// integer, a half to the even neighbour. Nothing when the run is empty or no number.
std::optional<long long> ParseIntegerValue(std::string_view value);

// The next parameter as an integer; its error boxes tell every failure.
std::optional<long long> ReadIntegerParameter(LessonFileLines& file, Messages& messages);

// "hh:mm" with blanks allowed around the colon, hours 0..23 and minutes 0..59 (each read as
// a rounded decimal number). A wrong time is told in its error box and gives nothing.
std::optional<double> ParseClockTime(std::string_view text, Messages& messages);

// Reads a schedule file: the reserve, then one lesson per parameter, "hh:mm ; hh:mm".
// The schedule is broken when the file cannot be opened or is empty, when the last clock
// time read was wrong, or, when no clock time was read, when the reserve was not read.
// Lessons beyond kMaxLessons are told once and the rest of the file is not read.
LessonSchedule ReadLessonSchedule(const std::string& path, Messages& messages);

// Reads the duration file into `duration`: 1..300 minutes, 45 after a wrong value; a file
// that cannot be opened or is empty leaves it as it was.
void ReadLessonDuration(const std::string& path, LessonDuration& duration, Messages& messages);

}  // namespace vertunya
