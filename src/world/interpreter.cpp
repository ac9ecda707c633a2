#include "world/interpreter.h"

#include <cstdint>
#include <optional>
#include <type_traits>

#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

using namespace line_text;

namespace {

constexpr std::string_view kFaultCaption = "Сообщение об ошибке в алгоритме"_w;

std::string FaultText(RunFault fault, const std::string& missing) {
    switch (fault) {
        case RunFault::CallsTooDeep:
            return Join({"Процедуры вызывают друг друга слишком глубоко\r(больше "_w,
                         IntToText(Interpreter::kMaxCallDepth),
                         " вложенных вызовов).\rВыполнение алгоритма прервано."_w});
        case RunFault::NestingTooDeep:
            return std::string(
                "Команды алгоритма вложены друг в друга слишком глубоко.\r"
                "Выполнение алгоритма прервано."_w);
        case RunFault::MissingEndLine:
            return Join({"В алгоритме не хватает строки \""_w, missing,
                         "\": конструкция не закончена.\rВыполнение алгоритма прервано."_w});
        case RunFault::None:
        case RunFault::LineBudgetSpent:
            break;
    }
    return {};
}

// Lets the world look its walls up in a grid for as long as a run lasts.
class WallGridInUse {
  public:
    WallGridInUse(World& world, const WallGrid* grid) : world_(world) {
        world_.LookUpWallsIn(grid);
    }
    ~WallGridInUse() { world_.LookUpWallsIn(nullptr); }
    WallGridInUse(const WallGridInUse&) = delete;
    WallGridInUse& operator=(const WallGridInUse&) = delete;

  private:
    World& world_;
};

}  // namespace

Interpreter::Interpreter(World& world, AlgorithmText& text)
    : world_(world), host_(world.Host()), text_(text) {}

template <Interpreter::Pace kPace>
[[gnu::always_inline]] inline void Interpreter::Mark(int index) {
    --marks_left_;
    text_.current = index;
    host_.LineMarked(index);
    // Only the whole-text form has a budget; the stepwise one may only seem endless.
    if constexpr (kPace != Pace::Stepwise) {
        if (marks_left_ < 0 && fault_ == RunFault::None) EndWithFault(RunFault::LineBudgetSpent);
    } else {
        if (marks_left_ == endless_at_) host_.RunSeemsEndless();
    }
}

void Interpreter::EndWithFault(RunFault fault) {
    if (fault_ != RunFault::None) return;
    fault_ = fault;
    world_.StopFlag = true;
    // A fault in the pupil's run is told at once; the reference run's caller reports its own.
    if (form_ == RunForm::Stepwise) {
        world_.MessageBoxes().Show(MessageIcon::Error, kFaultCaption,
                                   FaultText(fault, missing_line_));
    }
}

bool Interpreter::MissingEnd(std::string_view missing) {
    missing_line_ = std::string(missing);
    EndWithFault(RunFault::MissingEndLine);
    return false;
}

template <Interpreter::Pace kPace>
[[gnu::always_inline]] inline void Interpreter::StatementWait() {
    // The whole-text form waits no zero pause: nobody can see it.
    if constexpr (kPace == Pace::WholeTextUnpaused) return;
    if constexpr (kPace == Pace::WholeText) {
        if (world_.StatementPause == 0) return;
    }
    host_.StatementPause(world_.StatementPause);
}

template <Interpreter::Pace kPace>
[[gnu::always_inline]] inline bool Interpreter::YieldAndTestStop() {
    if constexpr (kPace == Pace::Stepwise) host_.Yield();
    return Ended<kPace>();
}

void Interpreter::ForgetLines() {
    line_count_ = text_.LineCount();
    if (lines_room_ < text_.lines.size()) {
        lines_room_ = text_.lines.size();
        lines_ = std::make_unique_for_overwrite<LineInfo[]>(lines_room_);
    }
    all_read_ = false;
}

void Interpreter::ReadLinesFrom(int first) {
    for (int i = first; i < line_count_; ++i) Read(i);
    all_read_ = true;
}

// Inline: the whole-text form reads most lines of a long text here, in the pass that runs
// them, so that each line is touched once.
inline LineKind Interpreter::Read(int index) {
    const RecognisedLine recognised = RecogniseLine(text_.lines[static_cast<std::size_t>(index)]);
    // Filled in place: building the entry apart and copying it in costs more than the
    // recognition itself.
    LineInfo& line = lines_[static_cast<std::size_t>(index)];
    line.kind = recognised.kind;
    line.condition = recognised.condition;
    line.end = recognised.kind == LineKind::End && recognised.indent == 0;
    line.found = kNotLookedUp;
    return recognised.kind;
}

template <typename Scan>
inline bool Interpreter::KeptScan(int from, int& cursor, Scan scan) {
    const int kept = Info(from).found;
    if (kept != kNotLookedUp) {
        cursor = kept;
        return true;
    }
    return ScanAndKeep(from, cursor, scan);
}

template <typename Scan>
bool Interpreter::ScanAndKeep(int from, int& cursor, Scan scan) {
    if (!scan(cursor)) return false;
    // The scan read only the text, which stands still while the run lasts.
    lines_[static_cast<std::size_t>(from)].found = cursor;
    return true;
}

int Interpreter::LookUpDescription(int call) {
    LineInfo& line = lines_[static_cast<std::size_t>(call)];
    // The first description of the name in the text, as a scan from line 0 finds it.
    line.found = kNoLine;
    const std::string_view name = NameOf(call);
    for (int head = 0; head < line_count_; ++head) {
        if (Info(head).kind == LineKind::ProcedureHead && NameOf(head) == name) {
            line.found = head;
            break;
        }
    }
    return line.found;
}

int Interpreter::RunLinesAgain(RunForm form) {
    keep_recognition_ = true;
    const int end = RunLines(form);
    keep_recognition_ = false;
    return end;
}

int Interpreter::RunLines(RunForm form) {
    form_ = form;
    fault_ = RunFault::None;
    missing_line_.clear();
    call_depth_ = 0;
    nesting_depth_ = 0;
    marks_from_ = form == RunForm::WholeText ? line_budget_ : INT64_MAX;
    marks_left_ = marks_from_;
    endless_at_ =
        form == RunForm::Stepwise && watch_endless_ ? marks_from_ - line_budget_ : INT64_MIN;
    // The next run of a series keeps what the last one read, unless the text's length
    // changed.
    if (!keep_recognition_ || line_count_ != text_.LineCount()) ForgetLines();
    // The whole-text form handles no window input, so no wall moves while it runs (a
    // refusal's message box may let the wall timers tick: the world drops the grid then).
    // The stepwise form looks the walls up where its caller has the world look them up.
    std::optional<WallGrid> grid;
    std::optional<WallGridInUse> in_use;
    if (form == RunForm::WholeText) {
        grid.emplace(world_.field);
        in_use.emplace(world_, &*grid);
        // Nothing changes the pause while the form runs (it handles no window input): at
        // the reference run's pause 0 its constructs' routines wait nothing at all, and
        // the top level tests the pause as it tests the fault (one routine there, whose
        // step is written out whole).
        return RunWholeText(world_.StatementPause == 0);
    }
    if (!all_read_) ReadLinesFrom(0);
    int i = 0;
    while (i < line_count_ && !Info(i).end) {
        Line<Pace::Stepwise>(i);
        host_.Yield();
        if (Ended<Pace::Stepwise>()) return i;
        ++i;
    }
    return i;
}

// What a line does, the same in both forms: an executor command moves the world and the
// answer is false; a construct is left to the caller, and the answer is true; every other
// line does nothing. Every kind is named, so that a new kind does not compile until it has
// its place here. kStepHere: the step is written out in place (the top level's), or called
// (the routines that recursion goes through, which stay smaller). The caller's own line
// index stays in a register: nothing here takes its address.
template <bool kStepHere>
[[gnu::always_inline]] inline bool Interpreter::IsConstructElseRun(LineKind kind) {
    switch (kind) {
        case LineKind::Turn:
            world_.Turn();
            return false;
        case LineKind::Step:
            if constexpr (kStepHere) {
                StepHere();
            } else {
                Step();
            }
            return false;
        case LineKind::Jump:
            world_.Jump();
            return false;
        case LineKind::BranchHead:
        case LineKind::LoopHead:
        case LineKind::ProcedureHead:
        case LineKind::Call:
            return true;
        case LineKind::AlgorithmName:
        case LineKind::Given:
        case LineKind::Goal:
        case LineKind::Begin:
        case LineKind::End:
        case LineKind::Then:
        case LineKind::Else:
        case LineKind::BranchEnd:
        case LineKind::LoopBegin:
        case LineKind::LoopEnd:
        case LineKind::ProcedureEnd:
        case LineKind::Comment:
        case LineKind::Empty:
        case LineKind::Other:
            return false;
    }
    return false;
}

// The line routine's work at depth 0, where no depth is checked, written out in one loop:
// each line of a long text is read as the loop reaches it, in the pass that runs it.
// The whole-text form tests no Stop at its top level; only a fault ends it early.
int Interpreter::RunWholeText(bool unpaused) {
    // Kept at hand, in registers: the lines stay where they are while the run lasts, and
    // the line index goes to memory only for a construct, whose routine moves it on.
    const int count = line_count_;
    const LineInfo* const lines = lines_.get();
    // Until the first construct begins, each line is reached once, in order: it is
    // recognised then, and nothing is kept. The construct reads the whole text (unless the
    // last run of a series has read it).
    bool all_read = all_read_;
    int i = 0;
    for (; i < count; ++i) {
        const LineKind kind =
            all_read ? lines[i].kind : RecogniseLine(text_.lines[static_cast<std::size_t>(i)]).kind;
        Mark<Pace::WholeText>(i);
        if (IsConstructElseRun<true>(kind)) {
            if (!all_read) {
                ReadLinesFrom(0);
                all_read = true;
            }
            int cursor = i;
            if (unpaused) {
                ExecuteConstruct<Pace::WholeTextUnpaused, false>(kind, cursor);
            } else {
                ExecuteConstruct<Pace::WholeText, false>(kind, cursor);
            }
            i = cursor;
        }
        if (fault_ != RunFault::None) return i;
        StatementWait<Pace::WholeText>();
    }
    return i;
}

template <Interpreter::Pace kPace, bool kCallHere>
[[gnu::always_inline]] inline void Interpreter::ExecuteConstruct(LineKind kind, int& cursor) {
    ++nesting_depth_;
    switch (kind) {
        case LineKind::BranchHead:
            Branch<kPace>(cursor);
            break;
        case LineKind::LoopHead:
            Loop<kPace>(cursor);
            break;
        case LineKind::ProcedureHead:
            PassDescription(cursor);
            break;
        case LineKind::Call:
            if constexpr (kCallHere) {
                CallHere<kPace>(cursor);
            } else {
                Call<kPace>(cursor);
            }
            break;
        // IsConstructElseRun, which names every kind, hands only constructs here.
        case LineKind::AlgorithmName:
        case LineKind::Given:
        case LineKind::Goal:
        case LineKind::Begin:
        case LineKind::End:
        case LineKind::Step:
        case LineKind::Jump:
        case LineKind::Turn:
        case LineKind::Then:
        case LineKind::Else:
        case LineKind::BranchEnd:
        case LineKind::LoopBegin:
        case LineKind::LoopEnd:
        case LineKind::ProcedureEnd:
        case LineKind::Comment:
        case LineKind::Empty:
        case LineKind::Other:
            break;
    }
    --nesting_depth_;
}

// The body of every line, written out in each routine that runs lines: deep recursion
// costs most in its returns, and each routine that a line passes through is one more.
template <Interpreter::Pace kPace, bool kCallHere>
[[gnu::always_inline]] inline void Interpreter::Line(int& cursor) {
    // The stepwise form lets input in from kDeepNesting on, the whole-text form only stops
    // at kMaxNestingDepth.
    constexpr int kCheckedDepth = kPace == Pace::Stepwise ? kDeepNesting : kMaxNestingDepth;
    if (nesting_depth_ >= kCheckedDepth && !EnterDeepLine()) return;
    Mark<kPace>(cursor);
    const LineKind kind = Info(cursor).kind;
    if (IsConstructElseRun<false>(kind)) ExecuteConstruct<kPace, kCallHere>(kind, cursor);
    if (fault_ != RunFault::None) return;
    StatementWait<kPace>();
}

bool Interpreter::EnterDeepLine() {
    if (nesting_depth_ >= kMaxNestingDepth) {
        EndWithFault(RunFault::NestingTooDeep);
        return false;
    }
    if (form_ == RunForm::Stepwise) {
        // The window is let in, so that Stop is heard within a line however deep; the
        // run's own yields stay exactly where they are.
        world_.Host().StayResponsive();
        if (Ended<Pace::Stepwise>()) return false;
    }
    return true;
}

template <Interpreter::Pace kPace>
void Interpreter::Branch(int& cursor) {
    Mark<kPace>(cursor);
    StatementWait<kPace>();
    const bool holds = Holds(Info(cursor), LineKind::BranchHead);
    if (holds) {
        ++cursor;
        if (!InText(cursor, kThen)) return;
        Mark<kPace>(cursor);
        StatementWait<kPace>();
        ++cursor;
        while (true) {
            if (!InText(cursor, kBranchEnd)) return;
            const LineKind kind = Info(cursor).kind;
            if (kind == LineKind::Else || kind == LineKind::BranchEnd) break;
            Line<kPace, true>(cursor);
            if (YieldAndTestStop<kPace>()) return;
            ++cursor;
        }
        if (Info(cursor).kind == LineKind::Else) {
            const int from = cursor;
            const bool found = KeptScan(from, cursor, [this](int& at) {
                int depth = 1;
                while (true) {
                    ++at;
                    if (!InText(at, kBranchEnd)) return false;
                    const LineInfo& line = Info(at);
                    if (IsConditionHead(line, LineKind::BranchHead)) {
                        ++depth;
                    } else if (line.kind == LineKind::BranchEnd) {
                        if (depth == 1) return true;
                        --depth;
                    }
                }
            });
            if (!found) return;
            Mark<kPace>(cursor);
            StatementWait<kPace>();
            return;
        }
        Mark<kPace>(cursor);
        StatementWait<kPace>();
        return;
    }

    const int head = cursor;
    cursor += 2;
    const bool found = KeptScan(head, cursor, [this](int& at) {
        int depth = 1;
        while (true) {
            if (!InText(at, kBranchEnd)) return false;
            const LineInfo& line = Info(at);
            if (IsConditionHead(line, LineKind::BranchHead)) ++depth;
            if ((line.kind == LineKind::Else || line.kind == LineKind::BranchEnd) && depth == 1) {
                return true;
            }
            if (line.kind == LineKind::BranchEnd) --depth;
            ++at;
        }
    });
    if (!found) return;
    if (Info(cursor).kind == LineKind::Else) {
        Mark<kPace>(cursor);
        StatementWait<kPace>();
        ++cursor;
        while (true) {
            if (!InText(cursor, kBranchEnd)) return;
            if (Info(cursor).kind == LineKind::BranchEnd) {
                Mark<kPace>(cursor);
                StatementWait<kPace>();
                return;
            }
            Line<kPace, true>(cursor);
            if (YieldAndTestStop<kPace>()) return;
            ++cursor;
        }
    }
    Mark<kPace>(cursor);
    StatementWait<kPace>();
}

template <Interpreter::Pace kPace>
void Interpreter::Loop(int& cursor) {
    const int saved = cursor;
    const LineInfo head = Info(cursor);
    while (Holds(head, LineKind::LoopHead)) {
        Mark<kPace>(cursor);
        StatementWait<kPace>();
        ++cursor;
        if (!InText(cursor, kLoopBegin)) return;
        Mark<kPace>(cursor);
        StatementWait<kPace>();
        int depth = 1;
        ++cursor;
        while (depth > 0) {
            if (!InText(cursor, kLoopEnd)) return;
            if (Info(cursor).kind == LineKind::LoopEnd) {
                --depth;
                Mark<kPace>(cursor);
                StatementWait<kPace>();
            } else {
                Line<kPace, true>(cursor);
            }
            if (YieldAndTestStop<kPace>()) return;
            ++cursor;
        }
        cursor = saved;
        if (fault_ != RunFault::None) return;
    }
    Mark<kPace>(cursor);
    StatementWait<kPace>();
    cursor += 2;
    KeptScan(saved, cursor, [this](int& at) {
        int depth = 1;
        while (true) {
            if (!InText(at, kLoopEnd)) return false;
            const LineInfo& line = Info(at);
            if (line.kind == LineKind::LoopEnd) {
                --depth;
                if (depth == 0) return true;
            } else if (IsConditionHead(line, LineKind::LoopHead)) {
                ++depth;
            }
            ++at;
        }
    });
}

void Interpreter::PassDescription(int& cursor) {
    const int head = cursor;
    ++cursor;
    KeptScan(head, cursor, [this](int& at) {
        while (true) {
            if (!InText(at, kProcedureEnd)) return false;
            if (Info(at).kind == LineKind::ProcedureEnd) return true;
            ++at;
        }
    });
}

// A call is run inside the branch or loop whose body holds it, so that a procedure calling
// itself from there goes through one routine a level.
template <Interpreter::Pace kPace>
void Interpreter::Call(int& cursor) {
    CallHere<kPace>(cursor);
}

template <Interpreter::Pace kPace>
[[gnu::always_inline]] inline void Interpreter::CallHere(int& cursor) {
    StatementWait<kPace>();
    const int head = DescriptionOf(cursor);
    if (head == kNoLine) return;
    if (call_depth_ >= kMaxCallDepth) {
        EndWithFault(RunFault::CallsTooDeep);
        return;
    }
    ++call_depth_;
    Mark<kPace>(head);
    StatementWait<kPace>();
    int b = head + 1;
    // Without yields nothing between the test after one line and the test before the next
    // can end the run, so the whole-text form tests once per line.
    constexpr bool kYields = kPace == Pace::Stepwise;
    for (bool first = true;; first = false) {
        if (!InText(b, kProcedureEnd)) break;
        if (Info(b).kind == LineKind::ProcedureEnd) {
            Mark<kPace>(b);
            StatementWait<kPace>();
            break;
        }
        if ((kYields || first) && YieldAndTestStop<kPace>()) break;
        Line<kPace>(b);
        if (YieldAndTestStop<kPace>()) break;
        ++b;
    }
    --call_depth_;
}

// The routines as the last run's form runs them: `run` is given the pace as a constant.
template <typename Run>
void Interpreter::InLastRunsForm(Run run) {
    KeepOrReadLines();
    if (form_ == RunForm::Stepwise) {
        run(std::integral_constant<Pace, Pace::Stepwise>{});
    } else {
        run(std::integral_constant<Pace, Pace::WholeText>{});
    }
}

void Interpreter::ExecuteLine(int& cursor) {
    InLastRunsForm([&](auto pace) { Line<pace()>(cursor); });
}

void Interpreter::ExecuteBranch(int& cursor) {
    InLastRunsForm([&](auto pace) { Branch<pace()>(cursor); });
}

void Interpreter::ExecuteLoop(int& cursor) {
    InLastRunsForm([&](auto pace) { Loop<pace()>(cursor); });
}

void Interpreter::SkipDescription(int& cursor) {
    KeepOrReadLines();
    PassDescription(cursor);
}

void Interpreter::ExecuteCall(int& cursor) {
    InLastRunsForm([&](auto pace) { Call<pace()>(cursor); });
}

}  // namespace vertunya
