#include "world/interpreter.h"

#include <cstdint>
#include <optional>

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
        default:
            return {};
    }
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

void Interpreter::Mark(int index) {
    ++marked_lines_;
    text_.current = index;
    host_.LineMarked(index);
    if (marked_lines_ > mark_limit_ && fault_ == RunFault::None) {
        EndWithFault(RunFault::LineBudgetSpent);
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

bool Interpreter::YieldAndTestStop() {
    if (form_ == RunForm::Stepwise) host_.Yield();
    return Ended();
}

void Interpreter::StartRecognising() {
    // Every line at once: a run reaches most lines of a pupil's text, and a long text that
    // runs every line once would otherwise ask at every line whether it was recognised.
    // Each entry is filled in place: building it apart and copying it in costs more than
    // the recognition itself.
    lines_.resize(text_.lines.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const RecognisedLine recognised = RecogniseLine(text_.lines[i]);
        LineInfo& line = lines_[i];
        line.kind = recognised.kind;
        line.condition = recognised.condition;
        line.end = recognised.kind == LineKind::End && recognised.indent == 0;
        line.name_from = recognised.name_from;
        line.found = kNotLookedUp;
    }
    recognised_lines_ = text_.LineCount();
}

template <typename Scan>
bool Interpreter::KeptScan(int from, int& cursor, Scan scan) {
    Info(from);
    const int kept = lines_[static_cast<std::size_t>(from)].found;
    if (kept != kNotLookedUp) {
        cursor = kept;
        return true;
    }
    if (!scan(cursor)) return false;
    // The scan read only the text, which stands still while the run lasts.
    lines_[static_cast<std::size_t>(from)].found = cursor;
    return true;
}

int Interpreter::LookUpDescription(int call) {
    LineInfo& line = lines_[static_cast<std::size_t>(call)];
    // The first description of the name in the text, as a scan from line 0 finds it.
    line.found = kNoLine;
    for (int head = 0; head < text_.LineCount(); ++head) {
        const LineInfo& candidate = Info(head);
        if (candidate.kind == LineKind::ProcedureHead &&
            NameOf(head, candidate) == NameOf(call, line)) {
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
    marked_lines_ = 0;
    mark_limit_ = form == RunForm::WholeText ? line_budget_ : INT64_MAX;
    checked_depth_ = form == RunForm::Stepwise ? kDeepNesting : kMaxNestingDepth;
    if (!keep_recognition_) StartRecognising();
    // The whole-text form handles no window input, so no wall moves while it runs (a
    // refusal's message box may let the wall timers tick: the world drops the grid then).
    // The stepwise form looks the walls up where its caller has the world look them up.
    std::optional<WallGrid> grid;
    std::optional<WallGridInUse> in_use;
    if (form == RunForm::WholeText) {
        grid.emplace(world_.field);
        in_use.emplace(world_, &*grid);
    }
    int i = 0;
    if (form == RunForm::Stepwise) {
        while (i < text_.LineCount() && !Info(i).end) {
            Line(i);
            host_.Yield();
            if (Ended()) return i;
            ++i;
        }
    } else {
        // The whole-text form tests no Stop at its top level; only a fault ends it early.
        while (i < text_.LineCount()) {
            Line(i);
            if (fault_ != RunFault::None) return i;
            ++i;
        }
    }
    return i;
}

// Apart from the line's own routine, which stays small: the recursion of calls and
// constructs goes through it.
void Interpreter::Step() {
    if (world_.SilentSteps) {
        world_.StepSilently();
    } else {
        world_.StepWithTrace();
    }
}

inline void Interpreter::ExecuteConstruct(LineKind kind, int& cursor) {
    ++nesting_depth_;
    switch (kind) {
        case LineKind::BranchHead:
            ExecuteBranch(cursor);
            break;
        case LineKind::LoopHead:
            ExecuteLoop(cursor);
            break;
        case LineKind::ProcedureHead:
            SkipDescription(cursor);
            break;
        default:
            ExecuteCall(cursor);
            break;
    }
    --nesting_depth_;
}

// The body of every line, written out in each routine that runs lines, so that a procedure
// calling itself goes through two routines a level instead of four: deep recursion costs
// most in its returns.
[[gnu::always_inline]] inline void Interpreter::Line(int& cursor) {
    if (nesting_depth_ >= checked_depth_ && !EnterDeepLine()) return;
    Mark(cursor);
    const LineKind kind = Info(cursor).kind;
    switch (kind) {
        case LineKind::Turn:
            world_.Turn();
            break;
        case LineKind::Step:
            Step();
            break;
        case LineKind::Jump:
            world_.Jump();
            break;
        case LineKind::BranchHead:
        case LineKind::LoopHead:
        case LineKind::ProcedureHead:
        case LineKind::Call:
            ExecuteConstruct(kind, cursor);
            break;
        default:
            break;
    }
    if (fault_ != RunFault::None) return;
    StatementWait();
}

void Interpreter::ExecuteLine(int& cursor) { Line(cursor); }

bool Interpreter::EnterDeepLine() {
    if (nesting_depth_ >= kMaxNestingDepth) {
        EndWithFault(RunFault::NestingTooDeep);
        return false;
    }
    if (form_ == RunForm::Stepwise) {
        // The window is let in, so that Stop is heard within a line however deep; the
        // run's own yields stay exactly where they are.
        world_.Host().StayResponsive();
        if (Ended()) return false;
    }
    return true;
}

void Interpreter::ExecuteBranch(int& cursor) {
    Mark(cursor);
    StatementWait();
    const bool holds = Holds(Info(cursor), LineKind::BranchHead);
    if (holds) {
        ++cursor;
        if (!InText(cursor, kThen)) return;
        Mark(cursor);
        StatementWait();
        ++cursor;
        while (true) {
            if (!InText(cursor, kBranchEnd)) return;
            const LineKind kind = Info(cursor).kind;
            if (kind == LineKind::Else || kind == LineKind::BranchEnd) break;
            Line(cursor);
            if (YieldAndTestStop()) return;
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
            Mark(cursor);
            StatementWait();
            return;
        }
        Mark(cursor);
        StatementWait();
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
        Mark(cursor);
        StatementWait();
        ++cursor;
        while (true) {
            if (!InText(cursor, kBranchEnd)) return;
            if (Info(cursor).kind == LineKind::BranchEnd) {
                Mark(cursor);
                StatementWait();
                return;
            }
            Line(cursor);
            if (YieldAndTestStop()) return;
            ++cursor;
        }
    }
    Mark(cursor);
    StatementWait();
}

void Interpreter::ExecuteLoop(int& cursor) {
    const int saved = cursor;
    const LineInfo head = Info(cursor);
    while (Holds(head, LineKind::LoopHead)) {
        Mark(cursor);
        StatementWait();
        ++cursor;
        if (!InText(cursor, kLoopBegin)) return;
        Mark(cursor);
        StatementWait();
        int depth = 1;
        ++cursor;
        while (depth > 0) {
            if (!InText(cursor, kLoopEnd)) return;
            if (Info(cursor).kind == LineKind::LoopEnd) {
                --depth;
                Mark(cursor);
                StatementWait();
            } else {
                Line(cursor);
            }
            if (YieldAndTestStop()) return;
            ++cursor;
        }
        cursor = saved;
        if (fault_ != RunFault::None) return;
    }
    Mark(cursor);
    StatementWait();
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

void Interpreter::SkipDescription(int& cursor) {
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

void Interpreter::ExecuteCall(int& cursor) {
    StatementWait();
    const int head = DescriptionOf(cursor);
    if (head == kNoLine) return;
    if (call_depth_ >= kMaxCallDepth) {
        EndWithFault(RunFault::CallsTooDeep);
        return;
    }
    ++call_depth_;
    Mark(head);
    StatementWait();
    int b = head + 1;
    // Without yields nothing between the test after one line and the test before the next
    // can end the run, so the whole-text form tests once per line.
    const bool yields = form_ == RunForm::Stepwise;
    for (bool first = true;; first = false) {
        if (!InText(b, kProcedureEnd)) break;
        if (Info(b).kind == LineKind::ProcedureEnd) {
            Mark(b);
            StatementWait();
            break;
        }
        if ((yields || first) && YieldAndTestStop()) break;
        Line(b);
        if (YieldAndTestStop()) break;
        ++b;
    }
    --call_depth_;
}

}  // namespace vertunya
