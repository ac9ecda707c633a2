#pragma once

// Executes an algorithm directly from its lines: a line cursor walks the text and each
// construct is run by a routine of its own that calls back into the line routine for its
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

    // Each construct's routine; the run itself goes to them through the line routine.
    void ExecuteLine(int& cursor) {
        KeepOrStartRecognising();
        Line(cursor);
    }
    void ExecuteBranch(int& cursor) {
        KeepOrStartRecognising();
        Branch(cursor);
    }
    void ExecuteLoop(int& cursor) {
        KeepOrStartRecognising();
        Loop(cursor);
    }
    void SkipDescription(int& cursor) {
        KeepOrStartRecognising();
        PassDescription(cursor);
    }
    void ExecuteCall(int& cursor) {
        KeepOrStartRecognising();
        Call(cursor);
    }

    // The number of lines the whole-text form may mark before it gives up.
    void SetLineBudget(int64_t lines) { line_budget_ = lines; }

    RunFault Fault() const { return fault_; }
    // For MissingEndLine: the line that is missing ("ВСЁ", "КЦ" ...), Windows-1251.
    const std::string& MissingLine() const { return missing_line_; }
    // Lines marked during the last run.
    int64_t MarkedLines() const { return marked_lines_; }

  private:
    static constexpr int kNotLookedUp = -2;
    // The kind of a line that the run has not reached yet.
    static constexpr LineKind kUnread = static_cast<LineKind>(0xFF);
    struct LineInfo {
        LineKind kind = kUnread;
        HeadCondition condition = HeadCondition::Neither;
        bool end = false;  // untrimmed, exactly "КОН"
        // What a scan from this line found, once it has been made: for a call, the first
        // description of its name (kNoLine for none); for a branch head, the "ИНАЧЕ" or
        // "ВСЁ" that a false condition goes to; for an "ИНАЧЕ", the "ВСЁ" that ends the else
        // part; for a loop head, its "КЦ"; for a description, its "КОНЕЦ ПРОЦЕДУРЫ". A scan
        // that runs out of text is made again, as it faults.
        int found = kNotLookedUp;
    };

    // Forgets what the last run kept: every line is recognised afresh when it is reached.
    void StartRecognising();
    // The same, unless the lines kept are the text's (the routines above may be called
    // without RunLines).
    void KeepOrStartRecognising() {
        if (lines_.size() != text_.lines.size()) StartRecognising();
    }
    // Recognises line `index` into its entry; returns its kind.
    LineKind Read(int index);
    [[gnu::noinline]] void ReadApart(int index) { Read(index); }
    bool IsLine(int index) const {
        return static_cast<unsigned>(index) < static_cast<unsigned>(line_count_);
    }
    // A line's recognition; outside the text a line is as its empty text would be.
    const LineInfo& Info(int index) {
        if (!IsLine(index)) return outside_;
        const LineInfo& line = lines_[static_cast<std::size_t>(index)];
        if (line.kind == kUnread) [[unlikely]]
            ReadApart(index);
        return line;
    }
    // The name of a call or a description, from its line.
    std::string_view NameOf(int index) const {
        const std::string_view line = text_.lines[static_cast<std::size_t>(index)];
        return RecogniseLine(line).Name(line);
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
    void Branch(int& cursor);
    void Loop(int& cursor);
    void PassDescription(int& cursor);
    void Call(int& cursor);
    // The whole-text form's top level; returns where it ended.
    int RunWholeText();
    void StepHere() {
        if (world_.SilentSteps) {
            world_.StepSilently();
        } else {
            world_.StepWithTrace();
        }
    }
    // Apart from the line routine, which stays small: the recursion of calls and constructs
    // goes through it.
    [[gnu::noinline]] void Step() { StepHere(); }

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
        return IsLine(cursor) || MissingEnd(missing);
    }
    // Ends the run for the missing line; false.
    bool MissingEnd(std::string_view missing);
    void EndWithFault(RunFault fault);

    World& world_;
    // The world's host, kept at hand: it is asked something at every line.
    RunHost& host_;
    AlgorithmText& text_;
    std::vector<LineInfo> lines_;
    // The number of lines kept in lines_.
    int line_count_ = 0;
    LineInfo outside_{.kind = LineKind::Empty};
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
};

}  // namespace vertunya
