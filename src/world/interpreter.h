#pragma once

// Executes an algorithm directly from its lines: a line cursor walks the text and each
// construct is run by a routine of its own that calls back into ExecuteLine for its
// bodies. What each line is, and which description a call runs, is recognised the first
// time the run reaches the line and kept until the run ends: no editing operation acts
// while a run lasts, so the text cannot change under it, and a run of a few dozen lines
// that loops for thousands of steps does not trim the same lines again and again.

#include <cstdint>
#include <string>
#include <vector>

#include "algorithm/algorithm_text.h"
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
    // Deeper than pupils nest by hand; a loaded file may nest thousands deep, and a slow
    // run spends a second at every level on the way down, where no line ends. From this
    // depth the stepwise form lets waiting input in on the way down (RunHost::StayResponsive),
    // so that Stop is heard; the run's own yields stay where they are.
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
    static constexpr int kNotLookedUp = -2;
    struct LineInfo {
        // The run that recognised the line; the entry means nothing for other runs.
        uint32_t run = 0;
        // Outside the text a line is as its empty text would be.
        LineKind kind = LineKind::Empty;
        HeadCondition condition = HeadCondition::Neither;
        bool end = false;  // untrimmed, exactly "КОН"
        // For a description or a call: where in the line its name begins (it runs to the
        // line's end). For a call: the first description of that name once it has been
        // looked up (kNoLine for none).
        uint32_t name_from = 0;
        int description = kNotLookedUp;
    };

    // Forgets what the last run recognised.
    void StartRecognising();
    // A line's recognition, made on first use; outside the text a line is Other, as its
    // empty text would be.
    const LineInfo& Info(int index) {
        if (!text_.HasLine(index)) return outside_;
        if (lines_.size() != text_.lines.size()) StartRecognising();
        LineInfo& line = lines_[static_cast<std::size_t>(index)];
        if (line.run != run_) Recognise(index, line);
        return line;
    }
    void Recognise(int index, LineInfo& line);
    std::string_view NameOf(int index, const LineInfo& line) const {
        return std::string_view(text_.lines[static_cast<std::size_t>(index)])
            .substr(line.name_from);
    }
    // The first description whose name is the call's, or kNoLine.
    int DescriptionOf(int call);
    static bool IsConditionHead(const LineInfo& line, LineKind head) {
        return line.kind == head && line.condition != HeadCondition::Neither;
    }

    void Mark(int index);
    void StatementWait() { host_.StatementPause(world_.StatementPause); }
    // After a line of a body: yield in the stepwise form; true when the run must end.
    bool YieldAndTestStop();
    bool Ended() const { return world_.StopFlag || fault_ != RunFault::None; }
    // The condition of a branch or loop head (as `head` says); false for any other text.
    bool Holds(const LineInfo& line, LineKind head) const;
    // True when `cursor` is a line of the text; otherwise ends the run for the missing line.
    bool InText(int cursor, std::string_view missing);
    void EndWithFault(RunFault fault);

    World& world_;
    // The world's host, kept at hand: it is asked something at every line.
    RunHost& host_;
    AlgorithmText& text_;
    std::vector<LineInfo> lines_;
    uint32_t run_ = 0;
    LineInfo outside_;
    RunForm form_ = RunForm::Stepwise;
    RunFault fault_ = RunFault::None;
    std::string missing_line_;
    int call_depth_ = 0;
    int nesting_depth_ = 0;
    int64_t marked_lines_ = 0;
    int64_t line_budget_ = kWholeTextLineBudget;
};

}  // namespace vertunya
