#pragma once

// Executes an algorithm directly from its lines: a line cursor walks the text and each
// construct is run by a routine of its own that calls back into the line routine for its
// bodies. What each line is, and which description a call runs, is recognised when the
// run first needs it and kept until the run ends: no editing operation acts while a run
// lasts, so the text cannot change under it, and a run of a few dozen lines that loops for
// thousands of steps does not trim the same lines again and again. A long text whose lines
// each run once is recognised line by line in the pass that runs it.

#include <cstdint>
#include <memory>
#include <string>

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

    // Each construct's routine, in the form of the last run (stepwise before any run).
    void ExecuteLine(int& cursor);
    void ExecuteBranch(int& cursor);
    void ExecuteLoop(int& cursor);
    void SkipDescription(int& cursor);
    void ExecuteCall(int& cursor);

    // The number of lines the whole-text form may mark before it gives up; a watched
    // stepwise run that marks as many seems endless.
    void SetLineBudget(int64_t lines) { line_budget_ = lines; }
    // A pupil's run that has marked as many lines as a reference run may, without ending,
    // seems not to end: when watched for, the stepwise form tells its host so once
    // (RunHost::RunSeemsEndless) and runs on until it is stopped.
    void WatchForEndlessRun(bool watch) { watch_endless_ = watch; }

    RunFault Fault() const { return fault_; }
    // For MissingEndLine: the line that is missing ("ВСЁ", "КЦ" ...), Windows-1251.
    const std::string& MissingLine() const { return missing_line_; }
    // Lines marked during the last run.
    int64_t MarkedLines() const { return marks_from_ - marks_left_; }

  private:
    // How the routines run a line: the two forms, and the whole-text form at pause 0 (the
    // reference run's), whose routines wait nothing.
    enum class Pace : uint8_t { Stepwise, WholeText, WholeTextUnpaused };
    static constexpr int kNotLookedUp = -2;
    // Filled only when its line is read: a run of a long text that passes each line once
    // clears nothing beforehand.
    struct LineInfo {
        LineKind kind;
        Condition condition;
        bool end;  // untrimmed, exactly "КОН"
        // What a scan from this line found, once it has been made: for a call, the first
        // description of its name (kNoLine for none); for a branch head, the "ИНАЧЕ" or
        // "ВСЁ" that a false condition goes to; for an "ИНАЧЕ", the "ВСЁ" that ends the else
        // part; for a loop head, its "КЦ"; for a description, its "КОНЕЦ ПРОЦЕДУРЫ". A scan
        // that runs out of text is made again, as it faults.
        int found;
    };

    // Forgets what the last run kept: no line is read.
    void ForgetLines();
    // Reads every line from `first` on; those before it are read. The routines of the
    // constructs and the stepwise form find every line read; the whole-text form reads its
    // top level as it reaches it and the rest of the text when it enters its first construct.
    void ReadLinesFrom(int first);
    // Before a routine is called from outside a run: the lines kept are the text's, all read.
    // Calls `run` with the pace of the last run's form, the text's lines kept or read.
    template <typename Run>
    void InLastRunsForm(Run run);
    void KeepOrReadLines() {
        if (line_count_ != text_.LineCount()) ForgetLines();
        if (!all_read_) ReadLinesFrom(0);
    }
    // Recognises line `index` into its entry; returns its kind.
    LineKind Read(int index);
    bool IsLine(int index) const {
        return static_cast<unsigned>(index) < static_cast<unsigned>(line_count_);
    }
    // A line's recognition; outside the text a line is as its empty text would be.
    const LineInfo& Info(int index) const {
        return IsLine(index) ? lines_[static_cast<std::size_t>(index)] : kOutside;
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
        return line.kind == head && line.condition != Condition::None;
    }

    // Moves `cursor` from where a scan starts to where it stops: to the stop kept on line
    // `from` (see LineInfo::found), or by `scan` itself when none is kept yet. False
    // when the scan ran out of text, the cursor left where it ran out.
    template <typename Scan>
    bool KeptScan(int from, int& cursor, Scan scan);
    // The scan itself, apart: it is made once a run, the kept stop is taken every pass.
    template <typename Scan>
    [[gnu::noinline]] bool ScanAndKeep(int from, int& cursor, Scan scan);

    // The checks of a line nested kDeepNesting deep or more; false when it must not run.
    bool EnterDeepLine();
    // The routines that run lines, each written for one form, so that neither form tests
    // at every line what the other one does. kCallHere: a call among the lines is run
    // inside the routine itself (see CallHere).
    template <Pace kPace, bool kCallHere = false>
    void Line(int& cursor);
    template <bool kStepHere>
    bool IsConstructElseRun(LineKind kind);
    template <Pace kPace, bool kCallHere>
    void ExecuteConstruct(LineKind kind, int& cursor);
    template <Pace kPace>
    void Branch(int& cursor);
    template <Pace kPace>
    void Loop(int& cursor);
    void PassDescription(int& cursor);
    template <Pace kPace>
    void Call(int& cursor);
    template <Pace kPace>
    void CallHere(int& cursor);
    // The whole-text form's top level; returns where it ended. `unpaused`: its pause is 0.
    int RunWholeText(bool unpaused);
    // A step with its wall test and trace written out: the reference run makes thousands.
    [[gnu::always_inline, gnu::flatten]] void StepHere() {
        if (world_.SilentSteps) {
            world_.StepSilently();
        } else {
            world_.StepWithTrace();
        }
    }
    // The same apart, for the routines that recursion goes through, which stay smaller.
    [[gnu::noinline, gnu::flatten]] void Step() { StepHere(); }

    template <Pace kPace>
    void Mark(int index);
    template <Pace kPace>
    void StatementWait();
    // After a line of a body: yield in the stepwise form; true when the run must end.
    template <Pace kPace>
    bool YieldAndTestStop();
    template <Pace kPace>
    bool Ended() const {
        // A fault sets StopFlag as well, and nothing clears the flag while the whole-text
        // form runs (it yields to nobody).
        if constexpr (kPace != Pace::Stepwise) return world_.StopFlag;
        return world_.StopFlag || fault_ != RunFault::None;
    }
    // The condition of a branch or loop head (as `head` says); false for any other text.
    [[gnu::always_inline, gnu::flatten]] bool Holds(const LineInfo& line, LineKind head) const {
        if (line.kind != head || line.condition == Condition::None) return false;
        const ConditionRow& row = ConditionRowOf(line.condition);
        return world_.Answer(row.question) == row.holds_when;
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
    static constexpr LineInfo kOutside{LineKind::Empty, Condition::None, false, kNotLookedUp};
    std::unique_ptr<LineInfo[]> lines_;
    std::size_t lines_room_ = 0;
    // The number of lines kept in lines_, and whether all of them are read.
    int line_count_ = 0;
    bool all_read_ = false;
    RunForm form_ = RunForm::Stepwise;
    RunFault fault_ = RunFault::None;
    std::string missing_line_;
    int call_depth_ = 0;
    int nesting_depth_ = 0;
    int64_t line_budget_ = kWholeTextLineBudget;
    // The marks the run may still make, counted down from marks_from_ (the budget in the
    // whole-text form, no bound in the stepwise one): one test per mark.
    int64_t marks_from_ = 0;
    int64_t marks_left_ = 0;
    // The value of marks_left_ at which the stepwise form says the run seems endless;
    // one it never reaches when not watched for.
    int64_t endless_at_ = INT64_MIN;
    bool watch_endless_ = false;
    // The run keeps what the last run of its series read (RunLinesAgain).
    bool keep_recognition_ = false;
};

}  // namespace vertunya
