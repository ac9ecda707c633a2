#pragma once

// A judged attempt judged again, silently, from the course and the algorithm as it was
// judged: the case it failed on, exactly as the work window showed it after that control
// run. The teacher's view of the class draws a pupil's failed attempt from it.

#include <optional>
#include <string>
#include <vector>

#include "tasks/failed_case.h"
#include "world/field.h"

namespace vertunya {

struct AttemptReplay {
    // None when the algorithm reaches its end on point Б with the optimal trace everywhere.
    std::optional<FailedCase> Case;
    // Why the attempt could not be judged again (Windows-1251); empty when it was.
    std::string Fault;
};

// Runs the task's optimal solution and `algorithm` as the control run does: on every size
// of a task on several sizes, else on `single_size` (a task's start sets up 12 × 12), under
// every placement of the movable walls. A run that never ends is ended as a pupil's Stop.
AttemptReplay ReplayAttempt(const std::string& program_dir, int task_number, int ordinal,
                            const std::vector<std::string>& algorithm,
                            int single_size = kMinFieldSize);

}  // namespace vertunya
