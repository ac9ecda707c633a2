#include "world/interpreter.h"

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

}  // namespace

Interpreter::Interpreter(World& world, AlgorithmText& text) : world_(world), text_(text) {}

void Interpreter::Mark(int index) {
    ++marked_lines_;
    text_.current = index;
    world_.Host().LineMarked(index);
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
    if (form_ == RunForm::Stepwise) world_.Host().Yield();
    return Ended();
}

bool Interpreter::Condition(std::string_view head, bool is_loop) const {
    const std::string_view wall = is_loop ? kWhileWall : kIfWall;
    const std::string_view no_wall = is_loop ? kWhileNoWall : kIfNoWall;
    if (head == wall) return world_.IsWallAhead();
    if (head == no_wall) return !world_.IsWallAhead();
    return false;
}

int Interpreter::RunLines(RunForm form) {
    form_ = form;
    fault_ = RunFault::None;
    missing_line_.clear();
    call_depth_ = 0;
    nesting_depth_ = 0;
    marked_lines_ = 0;
    int i = 0;
    if (form == RunForm::Stepwise) {
        while (i < text_.LineCount() && text_.lines[static_cast<std::size_t>(i)] != kEnd) {
            ExecuteLine(i);
            world_.Host().Yield();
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
        // The window is let in, so that Stop is heard within a line however deep.
        world_.Host().Yield();
        if (Ended()) return;
    }
    ++nesting_depth_;
    Mark(cursor);
    const std::string_view t = text_.Trimmed(cursor);
    if (t == kTurn) {
        world_.Turn();
    } else if (t == kStep) {
        if (world_.SilentSteps) {
            world_.StepSilently();
        } else {
            world_.StepWithTrace();
        }
    } else if (t == kJump) {
        world_.Jump();
    } else if (StartsWith(t, kBranchPrefix)) {
        ExecuteBranch(cursor);
    } else if (StartsWith(t, kLoopPrefix)) {
        ExecuteLoop(cursor);
    } else if (StartsWith(t, kProcedurePrefix)) {
        SkipDescription(cursor);
    } else if (StartsWith(t, kCallPrefix)) {
        ExecuteCall(cursor);
    }
    --nesting_depth_;
    if (fault_ != RunFault::None) return;
    StatementWait();
}

void Interpreter::ExecuteBranch(int& cursor) {
    Mark(cursor);
    StatementWait();
    const bool holds = Condition(text_.Trimmed(cursor), false);
    if (holds) {
        ++cursor;
        if (!InText(cursor, kThen)) return;
        Mark(cursor);
        StatementWait();
        ++cursor;
        while (true) {
            if (!InText(cursor, kBranchEnd)) return;
            const std::string_view t = text_.Trimmed(cursor);
            if (t == kElse || t == kBranchEnd) break;
            ExecuteLine(cursor);
            if (YieldAndTestStop()) return;
            ++cursor;
        }
        if (text_.Trimmed(cursor) == kElse) {
            int depth = 1;
            while (true) {
                ++cursor;
                if (!InText(cursor, kBranchEnd)) return;
                const std::string_view t = text_.Trimmed(cursor);
                if (IsBranchConditionHead(t)) {
                    ++depth;
                } else if (t == kBranchEnd) {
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
        const std::string_view t = text_.Trimmed(cursor);
        if (IsBranchConditionHead(t)) ++depth;
        if ((t == kElse || t == kBranchEnd) && depth == 1) break;
        if (t == kBranchEnd) --depth;
        ++cursor;
    }
    if (text_.Trimmed(cursor) == kElse) {
        Mark(cursor);
        StatementWait();
        ++cursor;
        while (true) {
            if (!InText(cursor, kBranchEnd)) return;
            if (text_.Trimmed(cursor) == kBranchEnd) {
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
    const std::string head(text_.Trimmed(cursor));
    const int saved = cursor;
    while (Condition(head, true)) {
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
            if (text_.Trimmed(cursor) == kLoopEnd) {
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
        const std::string_view t = text_.Trimmed(cursor);
        if (t == kLoopEnd) {
            --depth;
            if (depth == 0) return;
        } else if (IsLoopConditionHead(t)) {
            ++depth;
        }
        ++cursor;
    }
}

void Interpreter::SkipDescription(int& cursor) {
    ++cursor;
    while (true) {
        if (!InText(cursor, kProcedureEnd)) return;
        if (text_.Trimmed(cursor) == kProcedureEnd) return;
        ++cursor;
    }
}

void Interpreter::ExecuteCall(int& cursor) {
    StatementWait();
    const std::string name(CallName(text_.Trimmed(cursor)));
    for (int head = 0; head < text_.LineCount(); ++head) {
        const std::string_view t = text_.Trimmed(head);
        if (!StartsWith(t, kProcedurePrefix) || ProcedureHeadName(t) != name) continue;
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
            if (text_.Trimmed(b) == kProcedureEnd) {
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
        return;
    }
}

}  // namespace vertunya
