#pragma once

// What a teacher's results folder lets the pupils do that it should not, each weakness in
// Russian with the command that mends it. The recommended folder: owner the teacher, group
// the teachers, mode 3773 (set-group-ID and sticky; pupils may add files but neither list,
// read, remove nor replace them).

#include <string>
#include <vector>

namespace vertunya::course_tool {

std::vector<std::string> ResultsFolderWeaknesses(const std::string& folder);

}  // namespace vertunya::course_tool
