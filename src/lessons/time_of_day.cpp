/*
 * Stateless arithmetic on day fractions: splitting them into clock parts, choosing the Russian
 * hour word and shifting readings around midnight.
 */
#include "lessons/time_of_day.h"

#include <cmath>
#include <cstdint>

#include "text/win1251_literal.h"

namespace vertunya {

ClockParts SplitTime(double fraction) {
    if (!std::isfinite(fraction)) return {};
    // Rounding first makes 0.9996 s show as 1 second, not 0.
    const auto total = static_cast<int64_t>(std::llround(std::fabs(fraction) * kDayMs));
    const int64_t within_day = total % static_cast<int64_t>(kDayMs);
    const int64_t seconds = within_day / 1000;
    return {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
            static_cast<int>(seconds % 60)};
}

// 21 gives " час", but 11 and 111 give " часов".
std::string_view HoursWord(int hours) {
    const int last = hours % 10;
    const bool teen = hours % 100 >= 11 && hours % 100 <= 14;
    if (last == 1 && !teen) return " час"_w;
    if (last >= 2 && last <= 4 && !teen) return " часа"_w;
    return " часов"_w;
}

double ReadingAfter(double since, double until, double now) {
    // With `since` 0.99, a reading of 0.01 becomes 1.01.
    if (now < since - 0.5) return now + 1.0;
    if (now > until + 0.5) return now - 1.0;
    return now;
}

}  // namespace vertunya
