#pragma once

// A task file written back in the very form the task reader reads: Windows-1251 lines
// ended by CR LF, every number in its columns, the walls ten to a line. A task of the
// course read and written unchanged gives its file byte for byte.

#include <string>
#include <string_view>
#include <vector>

#include "host/file_io.h"
#include "tasks/task_definition.h"

namespace vertunya {

// The lines of the task file of `task` (without line ends).
std::vector<std::string> TaskFileLines(const TaskDefinition& task);

// The lines joined, each followed by CR LF.
std::string TaskFileBytes(const TaskDefinition& task);

// Writes ⟨course_dir⟩/Tasks/Pre/t<N>.txt beside the old file and renames it over it.
SaveResult SaveTaskFile(const std::string& course_dir, const TaskDefinition& task);

// Writes a course file (its folders made when missing) beside the old one and renames it
// over it.
SaveResult WriteCourseFile(const std::string& course_dir, const std::string& relative,
                           std::string_view bytes);

// The host path of a course file named as the program names it ("Tasks\\Pre\\t5.txt").
std::string CourseFilePath(const std::string& course_dir, const std::string& relative);

}  // namespace vertunya
