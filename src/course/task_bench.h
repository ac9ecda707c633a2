#pragma once

// One task prepared as the task start prepares it, with no window: the world, the pupil's
// algorithm, the task's definition and optimal solution. The course check, the course
// tools and the course editor judge algorithms on it.

#include <functional>
#include <string>
#include <vector>

#include "algorithm/algorithm_text.h"
#include "editor/statistics.h"
#include "host/messages.h"
#include "tasks/optimal_solution.h"
#include "tasks/scoring.h"
#include "tasks/task_definition.h"
#include "world/executor.h"
#include "world/field_view.h"
#include "world/interpreter.h"
#include "world/run_drivers.h"
#include "world/run_host.h"

namespace vertunya {

struct ShownBox {
    MessageIcon Icon = MessageIcon::Information;
    std::string Caption;  // Windows-1251
    std::string Text;     // Windows-1251
};

// Keeps every box shown, answers every question No, and hands each box to `on_shown`
// (when given) as it is shown.
class RecordedMessages : public Messages {
  public:
    explicit RecordedMessages(std::function<void(const ShownBox&)> on_shown = {})
        : on_shown_(std::move(on_shown)) {}

    void Show(MessageIcon icon, std::string_view caption, std::string_view text) override;
    bool Ask(std::string_view caption, std::string_view text) override;
    // The toolkit's own error dialog has a title of its own, not the program's.
    void ShowErrorBox(std::string_view text) override;

    const std::vector<ShownBox>& Shown() const { return shown_; }
    void Clear() { shown_.clear(); }

  private:
    void Add(ShownBox box);
    std::function<void(const ShownBox&)> on_shown_;
    std::vector<ShownBox> shown_;
};

// A host that never waits and stops a run (as Stop would) once it has executed `bound`
// lines, so that a loop that never ends cannot hang a check.
class BoundedRunHost : public RunHost {
  public:
    explicit BoundedRunHost(long long bound) : bound_(bound) {}
    void Attach(bool& stop_flag) { stop_flag_ = &stop_flag; }
    // A new run begins: the count starts again.
    void StartCounting() { marked_ = 0; }
    bool Stopped() const { return stopped_; }
    // Every line marked, in order, when asked to keep them (the commands a run executed).
    void KeepMarks(std::vector<int>* marks) { marks_ = marks; }

    void Pause(int) override {}
    void Yield() override;
    void LineMarked(int index) override;

  private:
    long long bound_;
    long long marked_ = 0;
    bool stopped_ = false;
    bool* stop_flag_ = nullptr;
    std::vector<int>* marks_ = nullptr;
};

// A view that draws nothing and tells the host where every run begins.
class CountingFieldView : public NullFieldView {
  public:
    explicit CountingFieldView(BoundedRunHost& host) : host_(host) {}
    void ClearField() override { host_.StartCounting(); }

  private:
    BoundedRunHost& host_;
};

struct TaskBench {
    bool wall_warning_shown = false;  // a fresh start of work
    World world;
    AlgorithmText text;
    ProcedureNameList names;
    RunDrivers drivers{world, text, names};
    TaskDefinition task;
    OptimalSolution optimal;
    PupilStatistics statistics;

    TaskBench(FieldView& view, RunHost& host, Messages& messages)
        : world(view, host, messages, wall_warning_shown) {}

    // The task start's loads, then the 12x12 field. False when the start stops before any
    // run: the task cannot be posed, its required pattern is missing, or its optimal
    // solution is no algorithm (told in an error box naming the file).
    bool Prepare(const std::string& dir, int number, int ordinal);
    // A task held in memory (the course editor's): its optimal solution's file lines.
    void PrepareHeld(const TaskDefinition& definition, std::vector<std::string> solution_lines,
                     int ordinal);
    bool SelectSize(int size);
    // Why the optimal solution, run on the field as it stands, cannot be a reference
    // (Windows-1251): on a pattern task it draws nothing, on a task with point Б it neither
    // moves Вертуня nor draws. Empty for a sound run; the field is set up again after it.
    std::string ReferenceRunFault();
    // The program's task start trial of a loaded optimal solution: false, with the error box
    // the program shows, when it cannot be judged against. The field is set up again after it.
    bool ReferenceStands(int number);
    // The pupil's algorithm, as a loaded file gives it.
    void SetAlgorithm(std::vector<std::string> lines);
    // The control run with every question answered No; a lesson of this one task.
    TaskOutcome Judge(int number);

  private:
    OptimalLoadResult optimal_loaded_ = OptimalLoadResult::NoFile;
};

}  // namespace vertunya
