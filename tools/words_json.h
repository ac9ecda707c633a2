#pragma once

// The executor's words, its commands and its conditions, as the program's own tables hold
// them, in JSON (UTF-8): the course tools in tools/course/ read them from here instead of
// keeping their own copies.

#include <string>

namespace vertunya::course_tool {

std::string WordsJson();

}  // namespace vertunya::course_tool
