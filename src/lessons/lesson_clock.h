#pragma once

// The lesson clock: the period of work is set up once per pass from the lesson timetable,
// counted down in the welcome window's status bar and shown in the information window.
// When it is over, TimeIsUp is raised. The window owns TimerMain and Timer6; this class
// says whether TimerMain is on and writes the texts (Windows-1251).

#include <array>
#include <optional>
#include <string>

#include "host/clock.h"
#include "host/messages.h"
#include "lessons/lesson_state.h"
#include "lessons/timetable.h"

namespace vertunya {

// The built-in lesson when no timetable file exists: 45 minutes less a reserve of 5.
inline constexpr int kBuiltInWorkMinutes = kDefaultLessonMinutes - kDefaultReserveMinutes;

// The lesson table's sixteen entries at most: a bound ending at 00:00, the lessons, a bound
// ending at 23:59. Only the end times take part in the search.
std::vector<double> LessonTableEnds(const LessonSchedule& schedule);

// The end of work for a set-up at `now`: the first entry whose end less the reserve is later
// than now, less the reserve. Nothing when the day's last bound has passed too.
std::optional<double> WorkEndFromSchedule(const LessonSchedule& schedule, double now);

// The welcome countdown for a span of time left.
std::string WelcomeCountdownText(double left);

// The information window's four lines.
std::string GreetingText(const LessonState& lesson);
std::string WorkStartText(double work_start);
std::string WorkEndText(double work_end);
// "В Вашем распоряжении 1 час 30 мин." for a span; a span already over gives 0 minutes.
std::string AvailableText(double span);
// Tops of the four lines in the information window, in pixels.
inline constexpr std::array<int, 4> kInformationLineTops = {45, 80, 110, 140};

enum class WorkPeriodSetUp {
    Schedule,        // from the day's lesson timetable
    Duration,        // from the lesson length file
    BuiltIn,         // no timetable file: 45 − 5 minutes
    AfterLastBound,  // a schedule, but the day's last bound had passed: 45 − 5 minutes
    NoProgramDir,    // told; no clock
    BrokenSchedule,  // told; no clock
};

class LessonClock {
  public:
    LessonClock(LessonState& lesson, const Clock& clock, Messages& messages);

    // Once per pass of the flow: WorkStart and WorkEnd, and TimerMain on; or the reason
    // told to the pupil, with both times kept as they were.
    WorkPeriodSetUp SetUpWorkPeriod();

    // One tick a second of the welcome window's timer, while it is on.
    void TimerMainTick();
    bool TimerMainOn() const { return timer_main_on_; }
    // Panel 3 of the welcome window's status bar; empty until the first tick.
    const std::string& CountdownText() const { return countdown_; }

    // The available line rewritten by a tick of the information window's Timer6.
    std::string Timer6Text() const;

    // The lesson length lives for the whole run of the program.
    const LessonDuration& Duration() const { return duration_; }

  private:
    // The time left until WorkEnd, the clock read on past midnight.
    double Left() const;

    LessonState& lesson_;
    const Clock& clock_;
    Messages& messages_;
    LessonDuration duration_;
    bool timer_main_on_ = false;
    std::string countdown_;
};

}  // namespace vertunya
