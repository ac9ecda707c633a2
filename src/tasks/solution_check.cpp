/*
 * Judges the pupil's algorithm by running it and the optimal solution on the same field and
 * comparing what the two runs leave in the shared World. On a one-size task ControlRun makes both
 * runs first and ConcludeTask reads how they ended; on a several-size task ConcludeTask makes them
 * itself, one pair for each size, through Judge and CheckSize. The tests read the executor's
 * position and the two traces, so they must come straight after RunBoth. Verdict texts gather in
 * told_ while they are shown and go to the scoring with the outcome. ReferenceRunFault and
 * ReferenceStandsTrial run the optimal solution alone.
 */
#include "tasks/solution_check.h"

#include <algorithm>
#include <string>
#include <utility>

#include "text/course_text.h"
#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

// Inclusion in one direction, with order ignored; an empty `steps` passes. Each step is searched
// for linearly, so the cost grows with the product of the two lengths.
bool AllAmong(const std::vector<CellPoint>& steps, const std::vector<CellPoint>& among) {
    return std::all_of(steps.begin(), steps.end(), [&](const CellPoint& step) {
        return std::find(among.begin(), among.end(), step) != among.end();
    });
}

// Both overloads fill Counts by position, so the order of the four values must follow the order of
// its members and stay the same in both.
Counts CountsOf(const StoredStatistics& s) {
    return {s.Commands, s.Procedures, s.Branches, s.Loops};
}

Counts CountsOf(const AlgorithmStatistics& s) {
    return {s.Commands, s.Procedures, s.Branches, s.Loops};
}

}  // namespace

// Inclusion is tested one way only, and the equal lengths stand for the other way. If 3 different
// pupil segments are all found among 3 reference ones, no reference segment is left undrawn. The
// conclusion rests on the pupil's lists holding no segment twice.
bool TracesEqual(const Trace& pupil, const Trace& reference) {
    return pupil.HorizontalSteps.size() == reference.HorizontalSteps.size() &&
           pupil.VerticalSteps.size() == reference.VerticalSteps.size() &&
           AllAmong(pupil.HorizontalSteps, reference.HorizontalSteps) &&
           AllAmong(pupil.VerticalSteps, reference.VerticalSteps);
}

namespace {

// The fault of the reference run just made, whole; see ReferenceRunFault.
std::string FaultOfWholeRun(const World& world, const TaskDefinition& task) {
    const bool drew = !world.ReferenceTrace.HorizontalSteps.empty() ||
                      !world.ReferenceTrace.VerticalSteps.empty();
    // Only the end cell is compared with the start, so a walk that comes back to А counts as not
    // moved.
    const bool moved =
        world.executor.X != world.field.Start.X || world.executor.Y != world.field.Start.Y;
    // A task without a target is judged by the trace alone, so a reference trace is needed there
    // even when no pattern is shown: against an empty one, a pupil who draws nothing would pass.
    if ((task.ShowsPattern || !task.HasTarget) && !drew)
        return std::string(
            "оптимальное решение ничего не рисует, а задача — воспроизвести образец"_w);
    // Б may be А itself: then the way there and back is the task.
    if (task.HasTarget && !moved && !drew)
        return std::string(
            "оптимальное решение не сдвигает Вертуню с места, а у задачи есть т.Б"_w);
    return {};
}

ReferenceRunResult RunReference(RunDrivers& drivers, const OptimalSolution& optimal) {
    AlgorithmText reference;
    reference.lines = optimal.Lines;
    return drivers.ReferenceRun(reference, optimal.ProcedureNames);
}

}  // namespace

std::string ReferenceRunFault(RunDrivers& drivers, const TaskDefinition& task,
                              const OptimalSolution& optimal) {
    if (!RunReference(drivers, optimal).Complete()) return {};
    return FaultOfWholeRun(drivers.TheWorld(), task);
}

bool ReferenceStandsTrial(RunDrivers& drivers, const TaskDefinition& task,
                          const OptimalSolution& optimal, int task_number) {
    Messages& messages = drivers.TheWorld().MessageBoxes();
    const ReferenceRunResult result = RunReference(drivers, optimal);
    // The run's own failure is told first, because FaultOfWholeRun draws its conclusions from a
    // trace and a position that only a complete run gives.
    if (!result.Complete()) {
        messages.Show(MessageIcon::Error, kBrokenTaskCaption, BrokenReferenceText(result));
        return false;
    }
    // Reads the world as the reference run has just left it, so no other run may come in between.
    const std::string fault = FaultOfWholeRun(drivers.TheWorld(), task);
    if (fault.empty()) return true;
    messages.Show(MessageIcon::Error, kCaptionReinstall,
                  Join({"Файл \\Tasks\\Dec\\nro"_w, IntToText(task_number),
                        ".txt не годится как оптимальное решение: "_w, fault}));
    return false;
}

// Everything but the window is kept by reference, so the drivers, task, optimal solution,
// statistics and scoring must outlive this object.
SolutionCheck::SolutionCheck(RunDrivers& drivers, const TaskDefinition& task,
                             const OptimalSolution& optimal, const PupilStatistics& pupil,
                             LevelScoring& scoring, ControlRunWindow window)
    : drivers_(drivers),
      world_(drivers.TheWorld()),
      task_(task),
      optimal_(optimal),
      pupil_(pupil),
      scoring_(scoring),
      window_(std::move(window)) {}

TaskOutcome SolutionCheck::ControlRun() {
    Messages& messages = world_.MessageBoxes();
    // When the lesson and the task time are both up, only the end of the lesson is told. Neither
    // message stops the check.
    if (scoring_.Lesson().TimeIsUp) {
        messages.Show(MessageIcon::Information, verdict_text::kLessonOverCaption,
                      verdict_text::kLessonOver);
    } else if (scoring_.TaskTimeUp()) {
        messages.Show(MessageIcon::Information, verdict_text::kTaskOverCaption,
                      verdict_text::kTaskOver);
    }
    // Set on every control run, and only after TaskTimeUp has been read above; set earlier, it
    // would make the task-over message appear each time.
    scoring_.SetTaskTimeUp(true);
    scoring_.StopTimer5();
    // Clears what an earlier control run on this object left, so that neither its case nor its
    // texts are taken for this one's.
    failed_case_.reset();
    told_.clear();

    // With several sizes the runs belong to CheckSize, after each size has been laid out, and
    // reference_complete_ is not consulted.
    if (!task_.SeveralSizes) reference_complete_ = RunBoth();
    const TaskOutcome outcome = ConcludeTask();
    // The window's callbacks may be unset, and calling an empty std::function throws, so each is
    // tested before its call.
    if (window_.ShowOutcome) window_.ShowOutcome();

    if (messages.Ask(verdict_text::kSaveCaption, verdict_text::kSaveQuestion) &&
        window_.SaveAlgorithm) {
        window_.SaveAlgorithm();
    }
    scoring_.MoveOn();
    return outcome;
}

// The reference goes first and the pupil second, so that the executor ends where the pupil's run
// left it, which is what ExecutorOnTarget tests. When the reference breaks, the pupil's run is not
// made at all.
bool SolutionCheck::RunBoth() {
    // Written over the last size's copy, whose lines have their room already.
    reference_.lines = optimal_.Lines;
    // The text is reused from size to size, so the current line of the previous run has to be
    // reset.
    reference_.current = kNoLine;
    const ReferenceRunResult result = drivers_.ReferenceRun(reference_, optimal_.ProcedureNames);
    if (!result.Complete()) {
        // Judging against a half-made trace would wrong the pupil either way.
        world_.MessageBoxes().Show(MessageIcon::Error, kBrokenTaskCaption,
                                   BrokenReferenceText(result));
        return false;
    }
    drivers_.VerifyingRun();
    return true;
}

// Has a meaning only for a task with a target; the callers test HasTarget first.
bool SolutionCheck::ExecutorOnTarget() const {
    return world_.executor.X == world_.field.Target.X && world_.executor.Y == world_.field.Target.Y;
}

void SolutionCheck::FindAndShowFailedCase() {
    failed_case_ = FindFailedCase(drivers_, world_.field, world_.StopFlag);
    if (failed_case_ && window_.ShowFailedCase) window_.ShowFailedCase(*failed_case_);
}

// The separator goes between texts only: "A" and then "B" give "A\rB".
void SolutionCheck::Told(std::string_view text) {
    if (!told_.empty()) told_ += '\r';
    told_ += text;
}

// The text is kept for the record whatever the pupil answers.
void SolutionCheck::OfferComparison(std::string_view text) {
    Told(text);
    if (world_.MessageBoxes().Ask(verdict_text::kComparisonCaption, ComparisonQuestionText(text))) {
        if (window_.OpenComparison) window_.OpenComparison();
        world_.View().PresentField();
    }
}

// OfferComparison records the text itself, so Told is called only in the other branch; otherwise
// the text would enter the record twice.
void SolutionCheck::Tell(const Verdict& verdict) {
    if (verdict.Box == VerdictBox::Offer) {
        OfferComparison(verdict.Text);
    } else {
        Told(verdict.Text);
        world_.MessageBoxes().Show(MessageIcon::Information, verdict_text::kMessageCaption,
                                   verdict.Text);
    }
}

// Expects both runs to be made already. The target is tested before the trace, so a pupil who
// fails both hears of the target alone, and the counts are weighed only once both tests have
// passed.
Judgement SolutionCheck::JudgeSingleSize() {
    if (task_.HasTarget && !ExecutorOnTarget()) {
        FindAndShowFailedCase();
        OfferComparison(verdict_text::kMissedTarget);
        return Judgement::NotSolved;
    }
    if (!TracesEqual(world_.PupilTrace, world_.ReferenceTrace)) {
        FindAndShowFailedCase();
        OfferComparison(verdict_text::kWrongTrace);
        return Judgement::NotSolved;
    }
    const Verdict verdict =
        WeighSingleSize(CountsOf(pupil_.Stored()), CountsOf(optimal_.Statistics));
    Tell(verdict);
    return verdict.Solved ? Judgement::Solved : Judgement::NotSolved;
}

// The same two tests as for a single size, with texts that name the size. Success is silent here,
// because other sizes may follow and the counts are weighed once after them.
bool SolutionCheck::CheckTargetAndTrace(int n) {
    if (task_.HasTarget && !ExecutorOnTarget()) {
        FindAndShowFailedCase();
        OfferComparison(SizeMissedTargetText(n));
        return false;
    }
    if (!TracesEqual(world_.PupilTrace, world_.ReferenceTrace)) {
        FindAndShowFailedCase();
        OfferComparison(SizeWrongTraceText(n));
        return false;
    }
    return true;
}

Judgement SolutionCheck::CheckSize(int n) {
    world_.View().SetFieldSize(n);
    // Must be set before SelectFieldLayout, which looks the layout up by field.Size.
    // JudgeSeveralSizes has already made sure that the size has one.
    world_.field.Size = static_cast<int16_t>(n);
    SelectFieldLayout(task_, world_.field);
    if (!RunBoth()) return Judgement::NotJudged;
    if (drivers_.StoppedByPupil()) {
        OfferComparison(verdict_text::kStoppedByPupil);
        return Judgement::NotSolved;
    }
    return CheckTargetAndTrace(n) ? Judgement::Solved : Judgement::NotSolved;
}

Judgement SolutionCheck::JudgeSeveralSizes() {
    for (int n = kMinFieldSize; n <= kMaxFieldSize; ++n) {
        if (!task_.IsSizeAvailable(n)) continue;
        const Judgement size = CheckSize(n);
        // The first size that is not solved decides the whole task: after a failure on 12, size 13
        // is not run.
        if (size != Judgement::Solved) return size;
    }
    const Verdict verdict =
        WeighSeveralSizes(CountsOf(pupil_.Stored()), CountsOf(optimal_.Statistics));
    Tell(verdict);
    return verdict.Solved ? Judgement::Solved : Judgement::NotSolved;
}

Judgement SolutionCheck::Judge() {
    return task_.SeveralSizes ? JudgeSeveralSizes() : JudgeSingleSize();
}

// The first three branches apply to one size only; a task with several sizes goes straight to
// Judge, which makes the runs. Each branch leads to the single RecordOutcome at the end, so an
// unjudged attempt is recorded too.
TaskOutcome SolutionCheck::ConcludeTask() {
    TaskOutcome outcome = TaskOutcome::NotJudged;
    if (!task_.SeveralSizes && !reference_complete_) {
        outcome = TaskOutcome::NotJudged;
    } else if (!task_.SeveralSizes && drivers_.StoppedByPupil()) {
        OfferComparison(verdict_text::kStoppedByPupil);
        outcome = TaskOutcome::NotSolved;
    } else if (!task_.SeveralSizes && world_.StopFlag) {
        FindAndShowFailedCase();
        OfferComparison(verdict_text::kEarlyStop);
        outcome = TaskOutcome::NotSolved;
    } else {
        const Judgement judgement = Judge();
        if (judgement == Judgement::NotJudged) {
            outcome = TaskOutcome::NotJudged;
        } else if (task_.StudyTask) {
            // A study task is judged like any other and the pupil is told the result, but it is
            // recorded as Study whether solved or not.
            const std::string_view study = judgement == Judgement::Solved
                                               ? verdict_text::kStudySolved
                                               : verdict_text::kStudyNotSolved;
            Told(study);
            world_.MessageBoxes().Show(MessageIcon::Information, verdict_text::kMessageCaption,
                                       study);
            outcome = TaskOutcome::Study;
        } else {
            outcome = judgement == Judgement::Solved ? TaskOutcome::Solved : TaskOutcome::NotSolved;
        }
    }
    scoring_.RecordOutcome(outcome, {told_, drivers_.PupilText().lines});
    return outcome;
}

}  // namespace vertunya
