/*
 * Lays the pupil's algorithm beside an indented copy of the optimal solution and looks for the
 * first row where they part. CompareSolutions walks both lists from the main body on; where two
 * rows differ, SwapBranchIfInverted may rewrite the optimal copy into the pupil's form, and the
 * walk goes on over the rewritten rows. Only if that fails is the row marked. Lines are trimmed
 * before each test, so indentation does not decide the outcome.
 */
#include "tasks/comparison.h"

#include <algorithm>
#include <cstddef>

#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

using namespace line_text;

namespace {

// Compared as unsigned, since Windows-1251 letters above 127 would be negative in a signed char
// and pass for blanks.
bool IsBlankCode(char c) { return static_cast<unsigned char>(c) <= 32; }

// Lines are compared here without the codes 0..32 at either end.
RecognisedLine RecogniseTrimmed(std::string_view line) { return RecogniseLine(TrimBothEnds(line)); }

bool IsOppositeCondition(std::string_view optimal_line, std::string_view pupil_line) {
    const RecognisedLine optimal = RecogniseTrimmed(optimal_line);
    const RecognisedLine pupil = RecogniseTrimmed(pupil_line);
    if (optimal.kind != LineKind::BranchHead || pupil.kind != LineKind::BranchHead) return false;
    if (optimal.condition == Condition::None || pupil.condition == Condition::None) return false;
    return ConditionRowOf(optimal.condition).opposite == pupil.condition;
}

}  // namespace

std::string_view TrimBothEnds(std::string_view line) {
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && IsBlankCode(line[begin])) ++begin;
    while (end > begin && IsBlankCode(line[end - 1])) --end;
    return line.substr(begin, end - begin);
}

bool SwapBranchIfInverted(std::vector<std::string>& optimal_lines,
                          const std::vector<std::string>& pupil_lines, int a) {
    const int optimal_count = static_cast<int>(optimal_lines.size());
    if (a < 0 || a >= optimal_count || a >= static_cast<int>(pupil_lines.size())) return false;
    const auto at = [](int index) { return static_cast<std::size_t>(index); };

    if (!IsOppositeCondition(optimal_lines[at(a)], pupil_lines[at(a)])) return false;
    optimal_lines[at(a)] = pupil_lines[at(a)];

    // The parts of this branch: nested branches are skipped by their depth, so their own
    // else markers and ends are not taken for this branch's.
    int depth = 0;
    int else_line = kNoLine;
    int end_line = kNoLine;
    for (int i = a + 1; i < optimal_count; ++i) {
        const LineKind kind = RecogniseTrimmed(optimal_lines[at(i)]);
        if (kind == LineKind::BranchHead) {
            ++depth;
        } else if (kind == LineKind::Else && depth == 0) {
            else_line = i;
        } else if (kind == LineKind::BranchEnd) {
            if (depth > 0) {
                --depth;
            } else {
                end_line = i;
                break;
            }
        }
    }
    if (end_line == kNoLine) return true;
    // A closed branch without an else has no second body to trade, so the opposite condition does
    // count as a departure.
    if (else_line == kNoLine) return false;
    // An else marker standing where the then marker belongs leaves no then-body to
    // exchange; the branch is not the pupil's form then, and the line is marked.
    if (else_line < a + 2) return false;

    // Builds else-body, else marker, then-body in a separate list, because the ranges overlap.
    // With the head at 4, the then marker at 5, its body at 6 and 7, else at 8, its body at 9 and
    // the end at 10, rows 6 to 9 receive the old rows 9, 8, 6, 7. That is 10 - 4 - 2 = 4 rows, as
    // many as before, so no later row shifts.
    const auto first = optimal_lines.begin();
    std::vector<std::string> rewritten;
    rewritten.reserve(at(end_line - a - 2));
    rewritten.insert(rewritten.end(), first + else_line + 1, first + end_line);
    rewritten.push_back(optimal_lines[at(else_line)]);
    rewritten.insert(rewritten.end(), first + a + 2, first + else_line);
    std::copy(rewritten.begin(), rewritten.end(), first + a + 2);
    return true;
}

SolutionComparison CompareSolutions(const std::vector<std::string>& pupil_lines,
                                    const std::vector<std::string>& optimal_lines,
                                    int topic_number) {
    SolutionComparison result{pupil_lines, optimal_lines, kNoLine};
    std::vector<std::string>& right = result.optimal_lines;

    // Stops at the first End line, which stays unindented together with everything after it.
    for (std::size_t i = kFirstBodyLine;
         i < right.size() && RecogniseTrimmed(right[i]) != LineKind::End; ++i) {
        right[i].insert(0, kOptimalBodyIndent);
    }

    if (topic_number != 1 && topic_number != 3) return result;
    const int pupil_count = static_cast<int>(pupil_lines.size());
    for (int c = kFirstBodyLine; c < static_cast<int>(right.size()); ++c) {
        // With 8 pupil lines, all matching, and 10 optimal ones, c reaches 8 and that row is
        // marked.
        if (c >= pupil_count) {
            result.marked_line = c;
            break;
        }
        const auto index = static_cast<std::size_t>(c);
        if (TrimBothEnds(right[index]) == TrimBothEnds(pupil_lines[index])) continue;
        // A successful exchange also changes rows after c in the optimal copy, so an inverted
        // branch nested in this one is met later and exchanged in its turn.
        if (SwapBranchIfInverted(right, pupil_lines, c)) continue;
        result.marked_line = c;
        break;
    }
    return result;
}

// The calls take two rows, a heading and an indented figure, so six figures fill the seven rows.
std::vector<std::string> ComparisonStatisticsRows(const AlgorithmStatistics& statistics) {
    return {
        Join({"Всего команд - "_w, IntToText(statistics.Commands)}),
        Join({"Всего процедур - "_w, IntToText(statistics.Procedures)}),
        std::string("Всего вызовов "_w),
        Join({"       процедур - "_w, IntToText(statistics.Calls)}),
        Join({"Всего ветвлений - "_w, IntToText(statistics.Branches)}),
        Join({"Всего циклов - "_w, IntToText(statistics.Loops)}),
        Join({"Всего строк - "_w, IntToText(statistics.Lines)}),
    };
}

}  // namespace vertunya
