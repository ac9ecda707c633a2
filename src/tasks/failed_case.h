#pragma once

// What the field shows after a control run that went wrong: the case that failed — the
// size and the placement of the movable walls under which the check failed, the optimal
// solution's trace and the pupil's trace there, and where the pupil's executor ended.

#include <optional>

#include "world/field.h"
#include "world/run_drivers.h"
#include "world/trace_comparison.h"

namespace vertunya {

enum class CaseFault {
    Stopped,       // the pupil's run ended early: a refusal, Stop, a missed point Б in a placement
    MissedTarget,  // the executor did not end on point Б
    WrongTrace,    // the drawn trace is not the optimal solution's
};

struct FailedCase {
    CaseFault Fault = CaseFault::WrongTrace;
    // The field tested: its size, point А and Б, the walls, and each movable wall's State
    // in the placement that failed.
    Field TheField;
    WallVariant Variant;
    Trace Optimal;
    Trace Pupil;
    ExecutorState PupilEnd;

    TraceComparison Compared() const { return CompareTraces(Optimal, Pupil); }
};

// The failed case of the drivers' last reference and verifying runs on `field`, or none
// when the pupil's run reached its end, on point Б where the task has one, with the
// optimal trace. `stopped` is the StopFlag after the verifying run.
std::optional<FailedCase> FindFailedCase(const RunDrivers& drivers, const Field& field,
                                         bool stopped);

}  // namespace vertunya
