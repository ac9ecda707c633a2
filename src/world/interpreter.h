#pragma once

// Executes an algorithm directly from its lines. No parsed form is kept: a line cursor
// walks the text, every line is recognised anew when it is reached, and each construct is
// run by a routine of its own that calls back into ExecuteLine for its bodies.

#include <cstdint>
#include <string>

#include "editor/algorithm_text.h"
#include "world/executor.h"

namespace vertunya {

enum class RunForm {
    Stepwise,   // the pupil's runs: stops at "КОН", yields after lines, obeys the Stop button
    WholeText,  // the reference run: every line, no yields
};

// Why a run ended before its text did, beyond a stop or a refusal.
enum class RunFault {
    None,
    CallsTooDeep,     // procedures called each other past the bound
    NestingTooDeep,   // constructs nested past the bound
    MissingEndLine,   // a construct lacks its closing line
    LineBudgetSpent,  // the whole-text form executed more lines than its budget
};

class Interpreter {
  public:
    static constexpr int kMaxCallDepth = 3000;
    static constexpr int kMaxNestingDepth = 6000;
    static constexpr int64_t kWholeTextLineBudget = 1'000'000;
    // Deeper than pupils nest by hand; a loaded file may nest thousands deep. From there
    // on the stepwise form yields on the way down too, since on the way down no line ends
    // and a slow run spends a second at every level.
    static constexpr int kDeepNesting = 10;

    Interpreter(World& world, AlgorithmText& text);

    // Executes the text from line 0; returns the index at which the run ended.
    int RunLines(RunForm form);

    void ExecuteLine(int& cursor);
    void ExecuteBranch(int& cursor);
    void ExecuteLoop(int& cursor);
    void SkipDescription(int& cursor);
    void ExecuteCall(int& cursor);

    // The number of lines the whole-text form may mark before it gives up.
    void SetLineBudget(int64_t lines) { line_budget_ = lines; }

    RunFault Fault() const { return fault_; }
    // For MissingEndLine: the line that is missing ("ВСЁ", "КЦ" ...), Windows-1251.
    const std::string& MissingLine() const { return missing_line_; }
    // Lines marked during the last run.
    int64_t MarkedLines() const { return marked_lines_; }

  private:
    void Mark(int index);
    void StatementWait() { world_.Pause(world_.StatementPause); }
    // After a line of a body: yield in the stepwise form; true when the run must end.
    bool YieldAndTestStop();
    bool Ended() const { return world_.StopFlag || fault_ != RunFault::None; }
    bool Condition(std::string_view head, bool is_loop) const;
    // True when `cursor` is a line of the text; otherwise ends the run for the missing line.
    bool InText(int cursor, std::string_view missing);
    void EndWithFault(RunFault fault);

    World& world_;
    AlgorithmText& text_;
    RunForm form_ = RunForm::Stepwise;
    RunFault fault_ = RunFault::None;
    std::string missing_line_;
    int call_depth_ = 0;
    int nesting_depth_ = 0;
    int64_t marked_lines_ = 0;
    int64_t line_budget_ = kWholeTextLineBudget;
};

}  // namespace vertunya
