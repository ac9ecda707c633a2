#pragma once

// A task as the course editor holds it, checked after every change: each problem in a
// sentence of its own, in Russian (Windows-1251), naming the field size and the placement
// of the movable walls where it lies. The same judge as the pupil's decides: the optimal
// solution must be solved and found optimal on every size and placement, a loop task must
// fail with its loop written out, a branch task with a branch replaced by one of its parts.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/messages.h"
#include "tasks/task_definition.h"

namespace vertunya {

struct HeldTask {
    TaskDefinition Definition;
    // The optimal solution as its file holds it (bare lines or a whole algorithm).
    std::vector<std::string> Solution;
    // Other correct solutions, each as its file holds it; each must be solved too.
    std::vector<std::vector<std::string>> Alternatives;
    int Ordinal = 1;  // the task's place in its level
    bool HasPage = false;
    // For a task without a page: the hint the teacher writes, one paragraph a line
    // (Windows-1251); saving makes the page of it.
    std::vector<std::string> NewHint;
};

std::vector<std::string> DiagnoseTask(const HeldTask& task);

// The hint page Tasks\Hel\p<N>p1.htm made of a hint's lines (Windows-1251 bytes): what to
// look for, written by the teacher; the page names its own code page.
std::string HintPageBytes(int task_number, const std::vector<std::string>& hint);

// Pairs of tasks (their numbers, the smaller first) whose optimal solutions do the same
// lines in their main part and procedures: no two tasks should share one, since a pupil
// who solved the first has solved the second. Each entry is a task and its solution file.
std::vector<std::pair<int, int>> TasksSharingASolution(
    const std::vector<std::pair<int, std::vector<std::string>>>& solutions);

// The shortest solution under the judge's count, as a whole algorithm text, for a task on
// one field without movable walls (there the search space allows it); otherwise, or when
// the search gives up, nothing and `why` says so in Russian.
std::optional<std::vector<std::string>> ShortestSolution(const HeldTask& task, std::string& why);

// Task N of a course folder at place `ordinal`, as the editor opens it; nothing when its
// task file cannot be read (the messages say why).
std::optional<HeldTask> LoadHeldTask(const std::string& course_dir, int number, int ordinal,
                                     Messages& messages);

// "13x13" and, with movable walls, ", положение стенок 1 2" (Windows-1251).
std::string PlaceText(int size, const std::vector<int>& placements);

// The commands the optimal solution executes on `size` under the first placement, one line
// each as the editor indents them; empty when the solution does not run there.
std::vector<std::string> ExecutedCommands(const HeldTask& task, int size);

// The solution with the branch that begins at line `head` replaced by its ТО part (or by
// its ИНАЧЕ part); nothing when `head` is no branch with its closing line.
std::vector<std::string> BranchReplaced(const std::vector<std::string>& lines, std::size_t head,
                                        bool by_then);

}  // namespace vertunya
