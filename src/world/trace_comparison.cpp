/*
 * Sorts the segments of two traces into shared, missed and extra by looking each one up in the
 * other trace's list of the same orientation.
 */
#include "world/trace_comparison.h"

#include <algorithm>
#include <vector>

namespace vertunya {

namespace {

// A linear search, so the order in which segments were drawn does not matter.
bool Holds(const std::vector<CellPoint>& steps, const CellPoint& step) {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

}  // namespace

TraceComparison CompareTraces(const Trace& optimal, const Trace& pupil) {
    TraceComparison comparison;
    // With optimal (0,0), (1,0) and pupil (1,0), (2,0), Both gets (1,0), Missed (0,0) and, further
    // down, Extra (2,0).
    for (const CellPoint& step : optimal.HorizontalSteps) {
        if (Holds(pupil.HorizontalSteps, step)) {
            comparison.Both.AddHorizontal(step);
        } else {
            comparison.Missed.AddHorizontal(step);
        }
    }
    // Kept apart from the horizontal pass because equal coordinates there mean a different
    // segment.
    for (const CellPoint& step : optimal.VerticalSteps) {
        if (Holds(pupil.VerticalSteps, step)) {
            comparison.Both.AddVertical(step);
        } else {
            comparison.Missed.AddVertical(step);
        }
    }
    // Shared segments are already in Both, so matches are skipped here.
    for (const CellPoint& step : pupil.HorizontalSteps) {
        if (!Holds(optimal.HorizontalSteps, step)) comparison.Extra.AddHorizontal(step);
    }
    for (const CellPoint& step : pupil.VerticalSteps) {
        if (!Holds(optimal.VerticalSteps, step)) comparison.Extra.AddVertical(step);
    }
    return comparison;
}

}  // namespace vertunya
