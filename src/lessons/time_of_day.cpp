/*
 * Splits fractions of a day into clock parts and shifts a clock reading by a whole day when it
 * lies on the other side of midnight from the countdown.
 */
#include "lessons/time_of_day.h"

#include <cmath>
#include <cstdint>

namespace vertunya {

ClockParts SplitTime(double fraction) {
    if (!std::isfinite(fraction)) return {};
    // Without rounding, a fraction stored slightly below 09:05:00 would be cut to 09:04:59.
    const auto total = static_cast<int64_t>(std::llround(std::fabs(fraction) * kDayMs));
    const int64_t within_day = total % static_cast<int64_t>(kDayMs);
    const int64_t seconds = within_day / 1000;
    return {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
            static_cast<int>(seconds % 60)};
}

double ReadingAfter(double since, double until, double now) {
    // With a start of 0.99 and a reading of 0.01, 0.01 < 0.49 holds and the result is 1.01.
    if (now < since - 0.5) return now + 1.0;
    if (now > until + 0.5) return now - 1.0;
    return now;
}

}  // namespace vertunya
