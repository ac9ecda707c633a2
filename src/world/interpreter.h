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
    // The same, as the next run of one series under another placement of the walls:
    // nothing edits the text while the series lasts, so what the last run recognised
    // is kept (a text of another length is recognised afresh).
    int RunLinesAgain(RunForm form);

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
        // Outside the text a line is as its empty text would be.
        LineKind kind = LineKind::Empty;
        HeadCondition condition = HeadCondition::Neither;
        bool end = false;  // untrimmed, exactly "КОН"
        // For a description or a call: where in the line its name begins (it runs to the
        // line's end).
        uint32_t name_from = 0;
        // What a scan from this line found, once it has been made: for a call, the first
        // description of its name (kNoLine for none); for a branch head, the "ИНАЧЕ" or
        // "ВСЁ" that a false condition goes to; for an "ИНАЧЕ", the "ВСЁ" that ends the else
        // part; for a loop head, its "КЦ"; for a description, its "КОНЕЦ ПРОЦЕДУРЫ". A scan
        // that runs out of text is made again, as it faults.
        int found = kNotLookedUp;
    };

    // Recognises every line of the text afresh: what the last run kept is forgotten.
    void StartRecognising();
    // A line's recognition; outside the text a line is as its empty text would be.
    const LineInfo& Info(int index) {
        if (!text_.HasLine(index)) return outside_;
        if (recognised_lines_ != text_.LineCount()) StartRecognising();
        return lines_[static_cast<std::size_t>(index)];
    }
    std::string_view NameOf(int index, const LineInfo& line) const {
        return std::string_view(text_.lines[static_cast<std::size_t>(index)])
            .substr(line.name_from);
    }
    // The first description whose name is the call's, or kNoLine.
    int DescriptionOf(int call) {
        const LineInfo& line = Info(call);
        if (line.kind != LineKind::Call) return kNoLine;
        return line.found != kNotLookedUp ? line.found : LookUpDescription(call);
    }
    int LookUpDescription(int call);
    static bool IsConditionHead(const LineInfo& line, LineKind head) {
        return line.kind == head && line.condition != HeadCondition::Neither;
    }

    // Moves `cursor` from where a scan starts to where it stops: to the stop kept on line
    // `from` (see LineInfo::found), or by `scan` itself when none is kept yet. False
    // when the scan ran out of text, the cursor left where it ran out.
    template <typename Scan>
    bool KeptScan(int from, int& cursor, Scan scan);

    // The checks of a line nested kDeepNesting deep or more; false when it must not run.
    bool EnterDeepLine();
    void Line(int& cursor);
    void ExecuteConstruct(LineKind kind, int& cursor);
    [[gnu::noinline]] void Step();

    void Mark(int index);
    // The whole-text form waits no zero pause: nobody can see it.
    void StatementWait() {
        if (form_ == RunForm::WholeText && world_.StatementPause == 0) return;
        host_.StatementPause(world_.StatementPause);
    }
    // After a line of a body: yield in the stepwise form; true when the run must end.
    bool YieldAndTestStop();
    bool Ended() const { return world_.StopFlag || fault_ != RunFault::None; }
    // The condition of a branch or loop head (as `head` says); false for any other text.
    bool Holds(const LineInfo& line, LineKind head) const {
        if (line.kind != head) return false;
        if (line.condition == HeadCondition::Wall) return world_.IsWallAhead();
        if (line.condition == HeadCondition::NoWall) return !world_.IsWallAhead();
        return false;
    }
    // True when `cursor` is a line of the text; otherwise ends the run for the missing line.
    bool InText(int cursor, std::string_view missing) {
        return text_.HasLine(cursor) || MissingEnd(missing);
    }
    // Ends the run for the missing line; false.
    bool MissingEnd(std::string_view missing);
    void EndWithFault(RunFault fault);

    World& world_;
    // The world's host, kept at hand: it is asked something at every line.
    RunHost& host_;
    AlgorithmText& text_;
    std::vector<LineInfo> lines_;
    int recognised_lines_ = -1;
    LineInfo outside_;
    RunForm form_ = RunForm::Stepwise;
    RunFault fault_ = RunFault::None;
    std::string missing_line_;
    int call_depth_ = 0;
    int nesting_depth_ = 0;
    int64_t marked_lines_ = 0;
    int64_t line_budget_ = kWholeTextLineBudget;
    // The marks a run may make: the budget in the whole-text form, no bound otherwise.
    int64_t mark_limit_ = INT64_MAX;
    // The depth from which a line is checked before it runs: the stepwise form lets input
    // in from kDeepNesting on, the whole-text form only stops at kMaxNestingDepth.
    int checked_depth_ = kDeepNesting;
    // The run keeps what the last run of its series recognised (RunLinesAgain).
    bool keep_recognition_ = false;
};

}  // namespace vertunya
