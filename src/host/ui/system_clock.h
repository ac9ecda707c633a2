#pragma once

// The computer's clock: the time of day and today's date from the system, and a
// monotonic count of milliseconds for pauses and time limits.

#include <QElapsedTimer>

#include "host/clock.h"

namespace vertunya {

class SystemClock : public Clock {
  public:
    SystemClock();

    double TimeOfDay() const override;
    CalendarDate Today() const override;
    // Milliseconds since the clock was made.
    int64_t MonotonicMs() const override;

  private:
    QElapsedTimer elapsed_;
};

}  // namespace vertunya
