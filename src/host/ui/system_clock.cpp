/*
 * Reads the date and time of day from the system and counts milliseconds from its own
 * construction.
 */
#include "host/ui/system_clock.h"

#include <QDate>
#include <QTime>

namespace vertunya {

namespace {
constexpr double kMsPerDay = 24.0 * 60.0 * 60.0 * 1000.0;
}

SystemClock::SystemClock() { elapsed_.start(); }

double SystemClock::TimeOfDay() const {
    // Noon is 43,200,000 ms, giving 0.5; the last millisecond of a day still stays below 1.
    return QTime::currentTime().msecsSinceStartOfDay() / kMsPerDay;
}

CalendarDate SystemClock::Today() const {
    const QDate today = QDate::currentDate();
    return CalendarDate{today.year(), today.month(), today.day(), today.dayOfWeek()};
}

int64_t SystemClock::MonotonicMs() const { return elapsed_.elapsed(); }

}  // namespace vertunya
