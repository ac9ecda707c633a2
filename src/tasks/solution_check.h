#pragma once

// The control run: the program, not a teacher, decides whether the pupil's algorithm
// solves the task. The optimal solution runs silently for the reference trace, the pupil's
// algorithm runs under every wall placement (and on every field size of the task), and the
// verdict follows from point Б, the trace and the counts of commands and structures.

#include <functional>
#include <string_view>

#include "editor/statistics.h"
#include "tasks/failed_case.h"
#include "tasks/optimal_solution.h"
#include "tasks/scoring.h"
#include "tasks/task_definition.h"
#include "tasks/verdicts.h"
#include "world/run_drivers.h"

namespace vertunya {

// True when the two traces hold the same segments, whatever their order.
bool TracesEqual(const Trace& pupil, const Trace& reference);

// Why the optimal solution, run on the field as it stands, cannot be a reference
// (Windows-1251): on a pattern task it draws nothing, on a task with point Б it neither
// moves Вертуня nor draws. Empty for a sound run and for a broken one, whose refusal the
// run has told. The run leaves the executor and the trace where it ended.
std::string ReferenceRunFault(RunDrivers& drivers, const TaskDefinition& task,
                              const OptimalSolution& optimal);

// The task start's trial of the optimal solution on the field as it stands: false, told in
// an error box naming the file, when the run breaks or cannot be a reference, so that the
// task is not posed and no algorithm is judged against it.
bool ReferenceStandsTrial(RunDrivers& drivers, const TaskDefinition& task,
                          const OptimalSolution& optimal, int task_number);

// The outcome of one judgement before it is recorded.
enum class Judgement { Solved, NotSolved, NotJudged };

// What the control run asks of the work window.
struct ControlRunWindow {
    // Yes to the comparison offer: hide the pattern and optimal panels and show the
    // comparison window modally.
    std::function<void()> OpenComparison;
    // The outcome has been recorded: the task mark, the points and the status bar are to
    // be shown before the save question, so that the pupil sees the score while answering.
    std::function<void()> ShowOutcome;
    // Yes to the save question: the save dialog with the name "NoName", and the save.
    std::function<void()> SaveAlgorithm;
    // The check has failed on a case the field can show: drawn before the verdict is told,
    // so that the pupil reads the verdict beside the picture.
    std::function<void(const FailedCase&)> ShowFailedCase;
};

class SolutionCheck {
  public:
    SolutionCheck(RunDrivers& drivers, const TaskDefinition& task, const OptimalSolution& optimal,
                  const PupilStatistics& pupil, LevelScoring& scoring, ControlRunWindow window);

    // The whole control run, up to MoveOn; returns the outcome recorded. Whoever started
    // it closes the window when the scoring says LevelFinished.
    TaskOutcome ControlRun();

    Judgement JudgeSingleSize();
    // SetFieldSize, the layout, both runs and the test of that size.
    Judgement CheckSize(int n);
    bool CheckTargetAndTrace(int n);
    Judgement JudgeSeveralSizes();
    // Turns the judgement into the outcome and records it; returns the outcome. On one
    // size it follows the two runs, whose end (StopFlag) it reads first.
    TaskOutcome ConcludeTask();

    void OfferComparison(std::string_view text);

    // After a control run whose pupil's run ended early, missed point Б or drew a wrong
    // trace: the case that failed, for the field to show; none otherwise.
    const std::optional<FailedCase>& CaseThatFailed() const { return failed_case_; }

  private:
    bool ExecutorOnTarget() const;
    // Finds the failed case of the runs just made and has the window show it.
    void FindAndShowFailedCase();
    // The reference run and the pupil's verifying run on the field as it stands; false
    // when the optimal solution is broken (the pupil has been told).
    bool RunBoth();
    void Tell(const Verdict& verdict);
    void Told(std::string_view text);
    Judgement Judge();

    RunDrivers& drivers_;
    World& world_;
    const TaskDefinition& task_;
    const OptimalSolution& optimal_;
    const PupilStatistics& pupil_;
    LevelScoring& scoring_;
    ControlRunWindow window_;
    // The optimal solution as a text to run.
    AlgorithmText reference_;
    // The last reference run ended cleanly.
    bool reference_complete_ = false;
    std::optional<FailedCase> failed_case_;
    // The verdict texts told in this control run, for the pass's record of the attempt.
    std::string told_;
};

}  // namespace vertunya
