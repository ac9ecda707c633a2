#pragma once

// The system clock as the program needs it.

#include <cstdint>

namespace vertunya {

struct CalendarDate {
    int Year = 2000;
    int Month = 1;
    int Day = 1;
    // 1 Monday ... 7 Sunday.
    int Weekday = 1;
};

class Clock {
  public:
    virtual ~Clock() = default;
    // The time of day as a fraction of a day, 0 <= t < 1.
    virtual double TimeOfDay() const = 0;
    virtual CalendarDate Today() const = 0;
    // Milliseconds on a clock that does not jump.
    virtual int64_t MonotonicMs() const = 0;
};

}  // namespace vertunya
