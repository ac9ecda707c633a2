#pragma once

// A lesson's services for windows that are only looked at: every level loads, the clock is
// set, and the information window's lines and the countdown are those given.

#include <string>

#include "lessons/pupil_pass.h"
#include "text/win1251_literal.h"

namespace vertunya::testing {

class ShownPassServices : public LessonServices {
  public:
    std::string countdown = std::string("  До конца урока:  12 мин 5 сек"_w);
    WorkPeriodLines lines = {std::string("Вы начинаете работу в 9 часов 0 мин."_w),
                             std::string("Вы заканчиваете работу в 9 часов 40 мин."_w),
                             std::string("В Вашем распоряжении 40 мин."_w)};

    bool LoadLevel(int, int) override { return true; }
    bool SetUpWorkPeriod() override { return true; }
    void RunWorkWindow() override {}
    CountdownTick TimerMainTick() override { return {countdown, false}; }
    WorkPeriodLines InformationLines() override { return lines; }
    std::string AvailableLineNow() override { return lines.Available; }
};

}  // namespace vertunya::testing
