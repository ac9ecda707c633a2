#include "app/course_lesson_services.h"

#include "lessons/lesson_table.h"
#include "text/win1251.h"

namespace vertunya {

CourseLessonServices::CourseLessonServices(LessonState& state, Messages& messages,
                                           const Clock& clock, TfrmHelp9& help, QWidget* parent)
    : state_(state),
      messages_(messages),
      lesson_clock_(state, clock, messages),
      help_(help),
      parent_(parent) {}

bool CourseLessonServices::LoadLevel(int topic, int level) {
    return vertunya::LoadLevel(state_.ProgramDir, topic, level, state_, messages_);
}

bool CourseLessonServices::SetUpWorkPeriod() {
    lesson_clock_.SetUpWorkPeriod();
    return lesson_clock_.TimerMainOn();
}

void CourseLessonServices::RunWorkWindow() {
    // The work window joins here, opened over parent_ with help_ for "Справка"; until then
    // the level is told as not passed.
    messages_.Show(MessageIcon::Information, "Сообщение"_w,
                   "Окно решения задач ещё не подключено к программе."_w);
}

CountdownTick CourseLessonServices::TimerMainTick() {
    lesson_clock_.TimerMainTick();
    return {lesson_clock_.CountdownText(), !lesson_clock_.TimerMainOn()};
}

WorkPeriodLines CourseLessonServices::InformationLines() {
    return {WorkStartText(state_.WorkStart), WorkEndText(state_.WorkEnd),
            AvailableText(state_.WorkEnd - state_.WorkStart)};
}

std::string CourseLessonServices::AvailableLineNow() { return lesson_clock_.Timer6Text(); }

}  // namespace vertunya
