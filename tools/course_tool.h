#pragma once

// vertunya-course: the judge and the course's readers on the command line, for teachers
// who write tasks and lessons. Everything it prints is UTF-8.

#include <iosfwd>
#include <string>
#include <vector>

#include "course_book.h"

namespace vertunya::course_tool {

// Exit codes.
inline constexpr int kExitDone = 0;      // solved, loaded, set up, no problem found
inline constexpr int kExitNegative = 1;  // not solved, failed, no clock, problems found
inline constexpr int kExitUsage = 2;     // bad arguments or an input that cannot be read

// A pupil's run that does not end by itself is stopped after this many executed lines.
inline constexpr long long kPupilLineBound = 1'000'000;

// args are the arguments after the program's name. `draw` makes the course book's
// pictures; without it the book cannot be written.
int RunCourseTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const DrawBookPicture& draw = {});

}  // namespace vertunya::course_tool
