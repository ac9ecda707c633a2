#pragma once

// The check of one task of a course folder as `vertunya-course check` prints it: every
// file the task needs reads without a message, and its own optimal solution, judged as
// a pupil's on every field size and wall placement, is found optimal and solved. The
// course tool and the course editor both call it.

#include <string>
#include <string_view>
#include <vector>

#include "course/task_bench.h"
#include "lessons/lesson_state.h"

namespace vertunya {

// A message text on one line: UTF-8, each line break inside it as the two characters \r.
std::string EscapedText(std::string_view win1251);
// ICON<TAB>CAPTION<TAB>TEXT, as the course tool prints a message box.
std::string BoxLine(const ShownBox& box);
// "solved", "not solved", "study task", "not judged".
std::string_view OutcomeName(TaskOutcome outcome);

// A pupil's run (or a reference run) that does not end by itself is stopped after this
// many executed lines.
inline constexpr long long kCheckLineBound = 1'000'000;

// The problems of task `number` at place `ordinal` of its level, one line each (UTF-8,
// "task N: ..."); none for a sound task.
std::vector<std::string> CheckCourseTask(const std::string& dir, int number, int ordinal);

}  // namespace vertunya
