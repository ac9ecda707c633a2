#include "world/interpreter.h"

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
    if (form_ == RunForm::WholeText && marked_lines_ > line_budget_ && fault_ == RunFault::None) {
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

bool Interpreter::InText(int cursor, std::string_view missing) {
    if (text_.HasLine(cursor)) return true;
    missing_line_ = std::string(missing);
    EndWithFault(RunFault::MissingEndLine);
    return false;
}

bool Interpreter::YieldAndTestStop() {
    if (form_ == RunForm::Stepwise) host_.Yield();
    return Ended();
}

bool Interpreter::Holds(const LineInfo& line, LineKind head) const {
    if (line.kind != head) return false;
    if (line.condition == HeadCondition::Wall) return world_.IsWallAhead();
    if (line.condition == HeadCondition::NoWall) return !world_.IsWallAhead();
    return false;
}

void Interpreter::StartRecognising() {
    lines_.resize(text_.lines.size());
    // A new number for this run makes every kept entry stale at once.
    if (++run_ == 0) {
        for (LineInfo& line : lines_) line.run = 0;
        run_ = 1;
    }
}

void Interpreter::Recognise(int index, LineInfo& line) {
    const std::string& text = text_.lines[static_cast<std::size_t>(index)];
    const RecognisedLine recognised = RecogniseLine(text);
    line.run = run_;
    line.kind = recognised.kind;
    line.condition = recognised.condition;
    line.end = recognised.kind == LineKind::End && recognised.indent == 0;
    line.name_from = recognised.name_from;
    line.description = kNotLookedUp;
}

int Interpreter::DescriptionOf(int call) {
    if (Info(call).kind != LineKind::Call) return kNoLine;
    LineInfo& line = lines_[static_cast<std::size_t>(call)];
    if (line.description == kNotLookedUp) {
        // The first description of the name in the text, as a scan from line 0 finds it.
        line.description = kNoLine;
        for (int head = 0; head < text_.LineCount(); ++head) {
            const LineInfo& candidate = Info(head);
            if (candidate.kind == LineKind::ProcedureHead &&
                NameOf(head, candidate) == NameOf(call, line)) {
                line.description = head;
                break;
            }
        }
    }
    return line.description;
}

int Interpreter::RunLines(RunForm form) {
    form_ = form;
    fault_ = RunFault::None;
    missing_line_.clear();
    call_depth_ = 0;
    nesting_depth_ = 0;
    marked_lines_ = 0;
    StartRecognising();
    // The whole-text form handles no window input, so no wall moves while it runs (a
    // refusal's message box may let the wall timers tick: the world drops the grid then).
    std::optional<WallGrid> grid;
    if (form == RunForm::WholeText) grid.emplace(world_.field);
    const WallGridInUse in_use(world_, grid ? &*grid : nullptr);
    int i = 0;
    if (form == RunForm::Stepwise) {
        while (i < text_.LineCount() && !Info(i).end) {
            ExecuteLine(i);
            host_.Yield();
            if (Ended()) return i;
            ++i;
        }
    } else {
        // The whole-text form tests no Stop at its top level; only a fault ends it early.
        while (i < text_.LineCount()) {
            ExecuteLine(i);
            if (fault_ != RunFault::None) return i;
            ++i;
        }
    }
    return i;
}

void Interpreter::ExecuteLine(int& cursor) {
    if (nesting_depth_ >= kMaxNestingDepth) {
        EndWithFault(RunFault::NestingTooDeep);
        return;
    }
    if (form_ == RunForm::Stepwise && nesting_depth_ >= kDeepNesting) {
        // The window is let in, so that Stop is heard within a line however deep; the
        // run's own yields stay exactly where they are.
        world_.Host().StayResponsive();
        if (Ended()) return;
    }
    ++nesting_depth_;
    Mark(cursor);
    switch (Info(cursor).kind) {
        case LineKind::Turn:
            world_.Turn();
            break;
        case LineKind::Step:
            if (world_.SilentSteps) {
                world_.StepSilently();
            } else {
                world_.StepWithTrace();
            }
            break;
        case LineKind::Jump:
            world_.Jump();
            break;
        case LineKind::BranchHead:
            ExecuteBranch(cursor);
            break;
        case LineKind::LoopHead:
            ExecuteLoop(cursor);
            break;
        case LineKind::ProcedureHead:
            SkipDescription(cursor);
            break;
        case LineKind::Call:
            ExecuteCall(cursor);
            break;
        default:
            break;
    }
    --nesting_depth_;
    if (fault_ != RunFault::None) return;
    StatementWait();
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
            ExecuteLine(cursor);
            if (YieldAndTestStop()) return;
            ++cursor;
        }
        if (Info(cursor).kind == LineKind::Else) {
            int depth = 1;
            while (true) {
                ++cursor;
                if (!InText(cursor, kBranchEnd)) return;
                const LineInfo& line = Info(cursor);
                if (IsConditionHead(line, LineKind::BranchHead)) {
                    ++depth;
                } else if (line.kind == LineKind::BranchEnd) {
                    if (depth == 1) {
                        Mark(cursor);
                        StatementWait();
                        return;
                    }
                    --depth;
                }
            }
        }
        Mark(cursor);
        StatementWait();
        return;
    }

    cursor += 2;
    int depth = 1;
    while (true) {
        if (!InText(cursor, kBranchEnd)) return;
        const LineInfo& line = Info(cursor);
        if (IsConditionHead(line, LineKind::BranchHead)) ++depth;
        if ((line.kind == LineKind::Else || line.kind == LineKind::BranchEnd) && depth == 1) break;
        if (line.kind == LineKind::BranchEnd) --depth;
        ++cursor;
    }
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
            ExecuteLine(cursor);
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
                ExecuteLine(cursor);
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
    int depth = 1;
    while (true) {
        if (!InText(cursor, kLoopEnd)) return;
        const LineInfo& line = Info(cursor);
        if (line.kind == LineKind::LoopEnd) {
            --depth;
            if (depth == 0) return;
        } else if (IsConditionHead(line, LineKind::LoopHead)) {
            ++depth;
        }
        ++cursor;
    }
}

void Interpreter::SkipDescription(int& cursor) {
    ++cursor;
    while (true) {
        if (!InText(cursor, kProcedureEnd)) return;
        if (Info(cursor).kind == LineKind::ProcedureEnd) return;
        ++cursor;
    }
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
    while (true) {
        if (!InText(b, kProcedureEnd)) break;
        if (Info(b).kind == LineKind::ProcedureEnd) {
            Mark(b);
            StatementWait();
            break;
        }
        if (YieldAndTestStop()) break;
        ExecuteLine(b);
        if (YieldAndTestStop()) break;
        ++b;
    }
    --call_depth_;
}

}  // namespace vertunya
