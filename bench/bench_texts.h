#pragma once

// Fields and algorithms that the benchmarks share: a long linear text, nested loops that
// walk a 15×15 spiral corridor, and a procedure that walks the same spiral recursively.

#include <string>
#include <vector>

#include "algorithm/algorithm_text.h"
#include "host/messages.h"
#include "tasks/task_definition.h"
#include "world/field.h"

namespace vertunya::bench {

// Message boxes that nobody sees: every question is answered no. What a box costs is the
// pupil's reading, not the program's work.
class NoMessages : public Messages {
  public:
    void Show(MessageIcon, std::string_view, std::string_view) override {}
    bool Ask(std::string_view, std::string_view) override { return false; }
    void ShowErrorBox(std::string_view) override {}
};

// An open 12×12 field with the executor at (0, 11), the bottom-left corner, facing east.
Field OpenField();

// The least of a benchmark's repetitions: on a shared machine noise only ever adds time,
// so the least is the steadiest figure to take a ratio of.
double Least(const std::vector<double>& values);

// A 15×15 field whose walls leave one corridor spiralling clockwise inward from (0, 0).
Field SpiralField();

// About `commands` commands walking round the border of the open field, never refused.
AlgorithmText LinearText(int commands);

// Walk to the wall, turn right, while there is a way on: nested ПОКА loops.
AlgorithmText SpiralLoopsText();

// The same walk as a procedure that calls itself under wall tests.
AlgorithmText SpiralRecursionText();

// The heaviest shape of task the course has: point Б, all four field sizes, three movable
// walls on each (eight placements, so sixteen runs per size), and scattered fixed walls.
struct HeavyTask {
    TaskDefinition task;
    // The optimal solution's body as its file holds it (no header).
    std::vector<std::string> optimal_body;
    // The pupil's algorithm: the same walk through a procedure whose loop holds a branch.
    AlgorithmText pupil;
};
HeavyTask HeaviestTask();

}  // namespace vertunya::bench
