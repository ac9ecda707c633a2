/*
 * Picks the one placement of the movable walls that best shows why a control run failed, and packs
 * the field with both traces for display. FindFailedCase tests for a stop first, then for a missed
 * target, then for a wrong trace, and the first that applies decides the fault. The pupil's runs
 * are matched with the reference runs by placement, so both must be in the drivers before the
 * call.
 */
#include "tasks/failed_case.h"

#include <cstddef>

#include "tasks/solution_check.h"

namespace vertunya {

namespace {

void Merge(Trace& into, const Trace& steps) {
    for (const CellPoint& step : steps.HorizontalSteps) into.AddHorizontal(step);
    for (const CellPoint& step : steps.VerticalSteps) into.AddVertical(step);
}

bool OnTarget(const Field& field, const ExecutorState& end) {
    return end.X == field.Target.X && end.Y == field.Target.Y;
}

// The reference run's part under the same placement; the reference ran every placement.
const VariantRun* ReferencePart(const RunDrivers& drivers, const WallVariant& variant) {
    // Gives null when no reference run has this placement; CaseOf accepts that.
    for (const VariantRun& run : drivers.ReferenceVariantRuns()) {
        if (run.Variant == variant) return &run;
    }
    return nullptr;
}

FailedCase CaseOf(CaseFault fault, const Field& field, const VariantRun& pupil,
                  const VariantRun* reference) {
    FailedCase failed;
    failed.Fault = fault;
    failed.TheField = field;
    failed.Variant = pupil.Variant;
    // Bounded by both counts, so neither a placement without a wall nor a wall without a placement
    // is touched. Only the copy of the field changes.
    for (int i = 0; i < pupil.Variant.Count && i < field.MovableWallCount; ++i) {
        failed.TheField.MovableWalls[static_cast<std::size_t>(i)].State =
            pupil.Variant.Placements[static_cast<std::size_t>(i)];
    }
    // Without a reference run the optimal trace stays empty.
    if (reference) failed.Optimal = reference->Steps;
    failed.Pupil = pupil.Steps;
    failed.PupilEnd = pupil.End;
    return failed;
}

}  // namespace

std::optional<FailedCase> FindFailedCase(const RunDrivers& drivers, const Field& field,
                                         bool stopped) {
    const std::vector<VariantRun>& runs = drivers.PupilVariantRuns();
    if (runs.empty()) return std::nullopt;
    // The stop and the target are judged on the last run alone; the trace test below goes through
    // the whole list.
    const VariantRun& last = runs.back();
    if (stopped)
        return CaseOf(CaseFault::Stopped, field, last, ReferencePart(drivers, last.Variant));
    if (field.HasTarget && !OnTarget(field, last.End)) {
        return CaseOf(CaseFault::MissedTarget, field, last, ReferencePart(drivers, last.Variant));
    }
    // A step the pupil draws under one placement and the reference under another still counts as
    // equal here, because only the unions are compared.
    Trace pupil_union;
    Trace reference_union;
    for (const VariantRun& run : runs) Merge(pupil_union, run.Steps);
    for (const VariantRun& run : drivers.ReferenceVariantRuns()) Merge(reference_union, run.Steps);
    if (TracesEqual(pupil_union, reference_union)) return std::nullopt;
    // The check compares the traces of all placements together; the picture shows the
    // first placement whose own trace differs, where the pupil can follow one walk.
    for (const VariantRun& run : runs) {
        // A run without a reference part counts as different.
        const VariantRun* reference = ReferencePart(drivers, run.Variant);
        if (!reference || !TracesEqual(run.Steps, reference->Steps)) {
            return CaseOf(CaseFault::WrongTrace, field, run, reference);
        }
    }
    // Reached when each pupil run matches its reference but the unions differ, as when the
    // reference has a placement that the pupil's list lacks.
    return std::nullopt;
}

}  // namespace vertunya
