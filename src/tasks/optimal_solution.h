#pragma once

// The task's reference algorithm, written by its author: run silently for the reference
// trace, counted as the yardstick of the verdict, shown in the "Оптимально" panel, given
// to the pupil in a study task and shown in the comparison window.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "algorithm/algorithm_text.h"
#include "editor/statistics.h"
#include "host/messages.h"

namespace vertunya {

// Written as a constant beside the record: clang 14 fails on a literal operator template
// used in a default member initializer.
inline constexpr std::string_view kOptimalLabelDesignText = "В вашем решении :"_w;

struct OptimalSolution {
    std::vector<std::string> Lines;
    ProcedureNameList ProcedureNames;
    AlgorithmStatistics Statistics;
    // The rows of the "Оптимально" panel's list.
    std::vector<std::string> Display;
    // The label under that list; its design text until the solution is first counted.
    std::string LabelText = std::string(kOptimalLabelDesignText);
};

// The solution's lines from the file's lines: a file whose first line, untrimmed, does not
// begin with "АЛГОРИТМ" is a bare body and gets the header of the task's skeleton around
// it and "КОН" after it.
std::vector<std::string> CompleteOptimalLines(std::vector<std::string> file_lines, int ordinal,
                                              bool has_target);

// Counts the six statistics over Lines, collects the procedure names and rebuilds
// Display and the label.
void CountOptimalStatistics(OptimalSolution& solution);

enum class OptimalLoadResult {
    Loaded,
    NoProgramDir,    // the solution keeps what it held
    NoFile,          // the solution keeps what it held
    Unreadable,      // the file is there but cannot be read; the solution keeps what it held
    EmptyFile,       // Lines are emptied; the rest keeps its last values
    NotAnAlgorithm,  // as EmptyFile: a damaged file is never judged against
};

// Where the solution's lines stop being an algorithm as the editor writes it: a line it
// never writes, a header, НАЧ or КОН out of place, a line after КОН outside a procedure.
struct AlgorithmFault {
    std::size_t Line = 0;  // index into the lines
    std::string Reason;    // Windows-1251
};
std::optional<AlgorithmFault> FindAlgorithmFault(const std::vector<std::string>& lines);
// The fault of a solution file's lines once completed, "строка N: ..." by the file's own
// line numbers (Windows-1251); empty for an algorithm.
std::string SolutionFileFault(const std::vector<std::string>& file_lines, int ordinal,
                              bool has_target);

// Reads Tasks\Dec\nro<N>.txt under the program directory for the task with number
// `task_number`, the `ordinal`-th of its level. Every failure is told in an error box,
// a file that is no algorithm (saved in another encoding, damaged) among them.
OptimalLoadResult LoadOptimalSolution(const std::string& program_dir, int task_number, int ordinal,
                                      bool has_target, OptimalSolution& solution,
                                      Messages& messages);

enum class PatternDecision {
    Shown,            // load the picture from the path and show the pattern panel
    RequiredMissing,  // the error has been told; the task start stops here
    Hidden,           // the task has no pattern: hide the menu item and the panel
};

struct PatternChoice {
    PatternDecision Decision = PatternDecision::Hidden;
    // The picture's path on disk, for Shown.
    std::string PicturePath;
};

// Whether the task's pattern Tasks\Pat\nblack<N>.bmp is shown; loading the picture is the
// window's part.
PatternChoice LoadPattern(const std::string& program_dir, int task_number, bool shows_pattern,
                          Messages& messages);

}  // namespace vertunya
