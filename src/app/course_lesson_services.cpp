#include "app/course_lesson_services.h"

#include <cmath>

#include "lessons/lesson_table.h"
#include "text/win1251.h"

namespace vertunya {

namespace {

constexpr double kMinutesPerDay = 24 * 60;

// Until the lesson clock reads the timetable, the work lasts 40 minutes from its start, as
// when the program finds no timetable at all.
constexpr double kPendingWorkMinutes = 40;

long long WholeMinutes(double span) {
    return static_cast<long long>(std::floor(span * kMinutesPerDay + 1e-9));
}

std::string HoursAndMinutes(double time) {
    const long long minutes = WholeMinutes(time);
    return Join({IntToText(minutes / 60), " час "_w, IntToText(minutes % 60), " мин."_w});
}

std::string AvailableLine(double span) {
    const long long minutes = span > 0 ? WholeMinutes(span) : 0;
    if (minutes / 60 > 0) return Join({"В Вашем распоряжении "_w, HoursAndMinutes(span)});
    return Join({"В Вашем распоряжении "_w, IntToText(minutes), " мин."_w});
}

}  // namespace

CourseLessonServices::CourseLessonServices(LessonState& state, Messages& messages,
                                           const Clock& clock, QWidget* parent)
    : state_(state), messages_(messages), clock_(clock), parent_(parent) {}

bool CourseLessonServices::LoadLevel(int topic, int level) {
    return vertunya::LoadLevel(state_.ProgramDir, topic, level, state_, messages_);
}

bool CourseLessonServices::SetUpWorkPeriod() {
    state_.WorkStart = clock_.TimeOfDay();
    state_.WorkEnd = state_.WorkStart + kPendingWorkMinutes / kMinutesPerDay;
    return true;
}

void CourseLessonServices::RunWorkWindow() {
    // The work window joins here; until then the level is told as not passed.
    messages_.Show(MessageIcon::Information, "Сообщение"_w,
                   "Окно решения задач ещё не подключено к программе."_w);
}

CountdownTick CourseLessonServices::TimerMainTick() {
    const double left = state_.WorkEnd - clock_.TimeOfDay();
    const long long seconds = left > 0 ? std::llround(left * kMinutesPerDay * 60) : 0;
    const long long minutes = seconds / 60 % 60;
    CountdownTick tick;
    tick.PanelText = minutes > 0
                         ? Join({"  До конца урока:  "_w, IntToText(minutes), " мин "_w,
                                 IntToText(seconds % 60), " сек"_w})
                         : Join({"  До конца урока:  "_w, IntToText(seconds % 60), " сек"_w});
    if (left < 0) {
        state_.TimeIsUp = true;
        tick.Stop = true;
    }
    return tick;
}

WorkPeriodLines CourseLessonServices::InformationLines() {
    return {Join({"Вы начинаете работу в "_w, HoursAndMinutes(state_.WorkStart)}),
            Join({"Вы заканчиваете работу в "_w, HoursAndMinutes(state_.WorkEnd)}),
            AvailableLine(state_.WorkEnd - state_.WorkStart)};
}

std::string CourseLessonServices::AvailableLineNow() {
    return AvailableLine(state_.WorkEnd - clock_.TimeOfDay());
}

}  // namespace vertunya
