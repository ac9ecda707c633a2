#pragma once

// Times of day are fractions of a day, as the system clock gives them; spans between them
// are split into hours, minutes and seconds for the pupil.

#include <string_view>

namespace vertunya {

inline constexpr double kDayMs = 86'400'000.0;

struct ClockParts {
    int Hours = 0;
    int Minutes = 0;
    int Seconds = 0;
    friend bool operator==(const ClockParts&, const ClockParts&) = default;
};

// A time of day or a span (fraction of a day) in hours, minutes and seconds within a day:
// rounded to the millisecond first, a negative span split by its size, whole days dropped.
ClockParts SplitTime(double fraction);

// " час", " часа" or " часов" after a count of hours, as Russian says it (Windows-1251).
std::string_view HoursWord(int hours);

// hh:mm:ss as a fraction of a day.
constexpr double TimeOfDayOf(int hours, int minutes, int seconds = 0) {
    return (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0;
}

// The clock reading `now`, for a countdown from `since` to `until`: once the clock has gone
// past midnight (it reads more than half a day earlier than `since`) it counts on from
// 24:00, so that an end of work or a deadline beyond midnight is still ahead of it; a clock
// set back over midnight (it reads more than half a day later than `until`) reads the day
// before, so that a lesson begun after midnight does not end at once.
double ReadingAfter(double since, double until, double now);

}  // namespace vertunya
