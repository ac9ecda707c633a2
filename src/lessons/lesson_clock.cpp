/*
 * Sets the period of a pupil's work and counts down to its end. SetUpWorkPeriod takes the end from
 * a schedule, a duration file or the built-in length, stores start and end in the shared
 * LessonState and turns the timer on. Each TimerMainTick then works out the time left afresh from
 * the clock, until it drops below zero and TimeIsUp is set. Times and spans are fractions of a
 * day, so minutes are divided by 1440.
 */
#include "lessons/lesson_clock.h"

#include <algorithm>

#include "host/file_io.h"
#include "lessons/time_of_day.h"
#include "text/course_text.h"
#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

std::string HoursAndMinutes(std::string_view before, double time) {
    const ClockParts parts = SplitTime(time);
    return Join({before, IntToText(parts.Hours), HoursWord(parts.Hours), " ",
                 IntToText(parts.Minutes), " мин."_w});
}

}  // namespace

// The lessons' ends between two fixed bounds, 0:00 and 23:59, so the list is never empty. They are
// taken in the schedule's order, unsorted, and those past kMaxLessons are dropped.
std::vector<double> LessonTableEnds(const LessonSchedule& schedule) {
    std::vector<double> ends;
    ends.push_back(TimeOfDayOf(0, 0));
    const std::size_t count = std::min(schedule.Lessons.size(), kMaxLessons);
    for (std::size_t i = 0; i < count; ++i) ends.push_back(schedule.Lessons[i].End);
    ends.push_back(TimeOfDayOf(23, 59));
    return ends;
}

// Takes the first end that, less the reserve, is still ahead, so the ends must be in rising order.
// With a reserve of 5 minutes and a lesson ending at 9:25, a pupil starting at 9:21 is past 9:20
// and gets the next end. Nothing is returned once 23:59 less the reserve is reached.
std::optional<double> WorkEndFromSchedule(const LessonSchedule& schedule, double now) {
    const double reserve = schedule.ReserveMinutes / 1440.0;
    for (const double end : LessonTableEnds(schedule)) {
        if (end - reserve > now) return end - reserve;
    }
    return std::nullopt;
}

std::string WelcomeCountdownText(double left) {
    const ClockParts parts = SplitTime(left);
    if (parts.Hours > 0) {
        // The countdown's own fields are minutes and seconds; a longer span is told in
        // hours and minutes, as the information window tells it.
        return Join({"  До конца урока:  "_w, IntToText(parts.Hours), HoursWord(parts.Hours), " ",
                     IntToText(parts.Minutes), " мин"_w});
    }
    if (parts.Minutes > 0) {
        return Join({"  До конца урока:  "_w, IntToText(parts.Minutes), " мин "_w,
                     IntToText(parts.Seconds), " сек"_w});
    }
    return Join({"  До конца урока:  "_w, IntToText(parts.Seconds), " сек"_w});
}

std::string GreetingText(const LessonState& lesson) { return lesson.PupilName + "!"; }

std::string WorkStartText(double work_start) {
    return HoursAndMinutes("Вы начинаете работу в "_w, work_start);
}

std::string WorkEndText(double work_end) {
    return HoursAndMinutes("Вы заканчиваете работу в "_w, work_end);
}

// A span already past reads as 0 minutes. The hours branch may pass `span` unclamped, since it is
// reached only when the span is positive.
std::string AvailableText(double span) {
    const ClockParts parts = SplitTime(std::max(span, 0.0));
    if (parts.Hours > 0) return HoursAndMinutes("В Вашем распоряжении "_w, span);
    return Join({"В Вашем распоряжении "_w, IntToText(parts.Minutes), " мин."_w});
}

LessonClock::LessonClock(LessonState& lesson, const Clock& clock, Messages& messages)
    : lesson_(lesson), clock_(clock), messages_(messages) {}

// The two error returns come before anything is stored: WorkStart, WorkEnd and the timer stay as
// they were.
WorkPeriodSetUp LessonClock::SetUpWorkPeriod() {
    const std::string& folder = lesson_.TimetableFolder();
    if (!FolderExists(folder)) {
        messages_.Show(MessageIcon::Error, kCaptionReinstall,
                       Join({"Не найден путь "_w, PathText(folder), "\\Lessons"}));
        return WorkPeriodSetUp::NoProgramDir;
    }
    const LessonFileChoice choice = ChooseLessonFile(folder, clock_.Today());
    WorkPeriodSetUp how = WorkPeriodSetUp::BuiltIn;
    // Stands for the None case and for a start after the last bound; a duration file replaces it.
    double span = kBuiltInWorkMinutes / 1440.0;
    switch (choice.Kind) {
        case LessonFileKind::Schedule: {
            const LessonSchedule schedule = ReadLessonSchedule(choice.Path, messages_);
            if (schedule.Broken) {
                messages_.Show(MessageIcon::Error, "Ошибка. Испорчен файл"_w,
                               "Исправьте файл с информацией\rо началах и концах уроков!"_w);
                return WorkPeriodSetUp::BrokenSchedule;
            }
            // Read once, so that the start and the chosen end are measured from the same moment.
            const double now = clock_.TimeOfDay();
            lesson_.WorkStart = now;
            if (const std::optional<double> end = WorkEndFromSchedule(schedule, now)) {
                lesson_.WorkEnd = *end;
                timer_main_on_ = true;
                return WorkPeriodSetUp::Schedule;
            }
            // Later than the day's last bound: the pupil still gets the built-in lesson,
            // counted on past midnight.
            lesson_.WorkEnd = now + span;
            timer_main_on_ = true;
            return WorkPeriodSetUp::AfterLastBound;
        }
        case LessonFileKind::Duration:
            ReadLessonDuration(choice.Path, duration_, messages_);
            span = duration_.Span();
            how = WorkPeriodSetUp::Duration;
            break;
        case LessonFileKind::None:
            break;
    }
    // The clock is read after the duration file, so the time spent reading it is not taken from
    // the pupil's work.
    lesson_.WorkStart = clock_.TimeOfDay();
    lesson_.WorkEnd = lesson_.WorkStart + span;
    timer_main_on_ = true;
    return how;
}

// WorkEnd can lie past 1.0 while the time of day starts again from 0 at midnight. For work from
// 23:50 to 0:35, plain subtraction at 0:10 would give a day too much, hence ReadingAfter.
double LessonClock::Left() const {
    return lesson_.WorkEnd - ReadingAfter(lesson_.WorkStart, lesson_.WorkEnd, clock_.TimeOfDay());
}

// Exactly 0 left is still shown; only a negative span ends the work. The timer is then off, and
// further ticks return at once until a period is set up again.
void LessonClock::TimerMainTick() {
    if (!timer_main_on_) return;
    const double left = Left();
    if (left < 0) {
        // The panel keeps the last span it showed rather than one already past.
        lesson_.TimeIsUp = true;
        timer_main_on_ = false;
        return;
    }
    countdown_ = WelcomeCountdownText(left);
}

// Worked out from the clock at each call, independently of countdown_ and of whether the timer is
// on.
std::string LessonClock::Timer6Text() const { return AvailableText(Left()); }

}  // namespace vertunya
