#pragma once

// What the comparison window shows after a verdict against the pupil: the pupil's
// algorithm beside the task's optimal solution, and the first line of the main body where
// the pupil went another way. Everything here works on copies of the two texts.

#include <string>
#include <string_view>
#include <vector>

#include "algorithm/algorithm_text.h"
#include "editor/statistics.h"
#include "text/win1251_literal.h"

namespace vertunya {

// The word written beside the first departing line.
inline constexpr std::string_view kComparisonErrorMark = "ОШИБКА"_w;

// The spaces put in front of each line of the optimal solution's main body, for display.
inline constexpr std::string_view kOptimalBodyIndent = "    ";

// The first line of the main body (after the four header lines).
inline constexpr int kFirstBodyLine = 4;

// The window compares lines with the codes 0..32 dropped at both ends, so that neither
// the pupil's indentation nor a trailing blank counts as a departure.
std::string_view TrimBothEnds(std::string_view line);

// The branch exchange for line a. When line a of the optimal copy and of the pupil's
// algorithm are the two opposite branch conditions, the optimal copy takes the pupil's
// line; when the branch also has an else marker, its two bodies change places, so that the
// optimal copy reads the way the pupil wrote it. True when line a is no departure.
// Reads no line of `pupil_lines` except line a; `a` outside either list gives false.
bool SwapBranchIfInverted(std::vector<std::string>& optimal_lines,
                          const std::vector<std::string>& pupil_lines, int a);

struct SolutionComparison {
    // The left list: the pupil's algorithm as it is.
    std::vector<std::string> pupil_lines;
    // The right list: the optimal solution, its main body indented, inverted branches
    // rewritten in the pupil's form.
    std::vector<std::string> optimal_lines;
    // The row of the left list beside which the mark stands, or kNoLine. It equals the
    // pupil's line count when the pupil's algorithm ended early but every line of it
    // matched: the mark then stands on the first row that is missing.
    int marked_line = kNoLine;
};

// Fills both lists and finds the mark; only the topics 1 (linear algorithms) and 3
// (branching) are marked.
SolutionComparison CompareSolutions(const std::vector<std::string>& pupil_lines,
                                    const std::vector<std::string>& optimal_lines,
                                    int topic_number);

// The seven rows of a statistics drop-down, in Windows-1251.
std::vector<std::string> ComparisonStatisticsRows(const AlgorithmStatistics& statistics);

}  // namespace vertunya
