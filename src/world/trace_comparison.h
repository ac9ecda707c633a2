#pragma once

// Two traces laid over each other, segment by segment, so that a pupil can see where the
// drawing went wrong: what both drew, what the optimal solution drew and the pupil missed,
// and what the pupil drew that does not belong.

#include "world/field.h"

namespace vertunya {

struct TraceComparison {
    Trace Both;
    Trace Missed;  // only in the optimal solution's trace
    Trace Extra;   // only in the pupil's trace
};

TraceComparison CompareTraces(const Trace& optimal, const Trace& pupil);

}  // namespace vertunya
