/*
 * Builds a sample text in Windows-1251 and walks a given text once from top to bottom, holding the
 * open constructs on a stack. The walk stops at the first fault and returns its message. Calls and
 * procedure names are gathered on the way and compared after the last line, since a description
 * stands below the main body that calls it.
 */
#pragma once

// The example text of a level's third task and a checker of the structure that every
// text built by the editor keeps.

#include <set>
#include <string>
#include <vector>

#include "algorithm/algorithm_text.h"
#include "algorithm/commands.h"
#include "editor/editing.h"
#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya::testing {

// The cast turns a negative count into a huge size, so spaces must be zero or more.
inline std::string Indented(int spaces, std::string_view text) {
    return std::string(static_cast<std::size_t>(spaces), ' ') + std::string(text);
}

// Third task, goal point Б: a loop, a branch, a call, a comment and one procedure.
inline AlgorithmText ExampleText() {
    AlgorithmText text;
    // The statistics tests expect {3, 1, 1, 1, 1, 18} from these lines, so a change here changes
    // those numbers too.
    text.lines = {
        Indented(0, "АЛГОРИТМ ПУТЬ_3"_w),
        Indented(4, "Дано: Исполнитель в т.А"_w),
        Indented(4, "Надо: Исполнитель в т.Б"_w),
        Indented(0, "НАЧ"_w),
        Indented(4, "ПОКА впереди НЕ стена"_w),
        Indented(4, "НЦ"_w),
        Indented(8, "ШАГ"_w),
        Indented(4, "КЦ"_w),
        Indented(4, "ЕСЛИ впереди стена"_w),
        Indented(7, "ТО"_w),
        Indented(11, "ПОВОРОТ"_w),
        Indented(7, "ИНАЧЕ"_w),
        Indented(11, "ДЕЛАЙ обход"_w),
        Indented(4, "ВСЁ"_w),
        Indented(0, "//обход стены"_w),
        Indented(0, "КОН"_w),
        Indented(0, "ПРОЦЕДУРА обход"_w),
        Indented(4, "ПРЫЖОК"_w),
        Indented(0, "КОНЕЦ ПРОЦЕДУРЫ"_w),
    };
    // Counted from 0, this is the ПОКА line, the first one after НАЧ.
    text.current = 4;
    return text;
}

// Empty when the text has the structure the editor keeps; otherwise why not. Checks the
// header, one "КОН" closing the main body, whole constructs with their markers at the
// head's depth, descriptions after "КОН" only, a description for every call, no name
// described twice, the names beside the text in text order, and a current line that the
// pupil could have selected.
inline std::string StructureFault(const AlgorithmText& text, const ProcedureNameList& names) {
    using namespace line_text;
    const auto& lines = text.lines;
    // Four header lines and КОН make five. The test also keeps the reads of lines[0] to lines[3]
    // below within the text.
    if (lines.size() < 5) return "fewer than five lines";
    if (!StartsWith(lines[0], kAlgorithmName)) return "line 0 is no algorithm name";
    if (lines[1] != kGiven) return "line 1 is no given line";
    if (lines[2] != kGoalTarget && lines[2] != kGoalPattern) return "line 2 is no goal line";
    if (lines[3] != kBegin) return "line 3 is not НАЧ";

    enum class Frame { Main, Then, Else, Loop, Procedure };
    // The indent is that of the head; ИНАЧЕ, ВСЁ and КЦ are measured against it.
    struct Open {
        Frame frame;
        std::size_t indent;
    };
    // The main body is open from the start because НАЧ was checked above. КОН pops it, so from
    // then on an empty stack means a place between descriptions.
    std::vector<Open> stack{{Frame::Main, 0}};
    bool after_end = false;
    std::set<std::string> described;
    std::vector<std::string> calls;
    std::vector<std::string> heads;
    // Messages count lines from 0, as text.lines does.
    const auto at = [&](std::size_t j) { return "line " + std::to_string(j) + ": "; };
    for (std::size_t j = 4; j < lines.size(); ++j) {
        const std::string_view t = TrimLeading(lines[j]);
        const std::size_t indent = LeadingBlankCount(lines[j]);
        // Main also stands in for an empty stack, where back() may not be called. A case that
        // reads top must therefore test in_tail or the stack size as well.
        const Frame top = stack.empty() ? Frame::Main : stack.back().frame;
        const bool in_tail = stack.empty();
        const LineKind kind = RecogniseLine(lines[j]);
        // The executor's commands stand anywhere, as the table of commands has them.
        if (IsExecutorCommand(kind)) continue;
        switch (kind) {
            case LineKind::Comment:
            case LineKind::Empty:
                break;
            case LineKind::Call:
                calls.emplace_back(CallName(lines[j]));
                break;
            case LineKind::BranchHead:
                if (!IsBranchConditionHead(t)) return at(j) + "branch head text";
                // The bound is tested before the next line is read. The marker is compared with
                // its blanks: for the example's head at depth 4, a ТО at depth 7 matches only if
                // kThenWritten itself starts with three blanks.
                if (j + 1 >= lines.size() ||
                    lines[j + 1] != std::string(indent, ' ') + std::string(kThenWritten))
                    return at(j) + "branch head without its ТО";
                stack.push_back({Frame::Then, indent});
                // The marker was checked together with its head, so the walk steps over it.
                ++j;
                break;
            case LineKind::LoopHead:
                if (!IsLoopConditionHead(t)) return at(j) + "loop head text";
                if (j + 1 >= lines.size() ||
                    lines[j + 1] != std::string(indent, ' ') + std::string(kLoopBegin))
                    return at(j) + "loop head without its НЦ";
                stack.push_back({Frame::Loop, indent});
                ++j;
                break;
            case LineKind::Else:
                if (in_tail || top != Frame::Then) return at(j) + "ИНАЧЕ outside a then part";
                if (lines[j] != std::string(stack.back().indent, ' ') + std::string(kElseWritten))
                    return at(j) + "ИНАЧЕ not 3 deeper than its head";
                // The frame changes but keeps the head's indent for ВСЁ. A second ИНАЧЕ in the
                // same branch then finds Else on top and is refused.
                stack.back().frame = Frame::Else;
                break;
            case LineKind::BranchEnd:
                // Then is accepted as well as Else, because a branch may have no ИНАЧЕ.
                if (in_tail || (top != Frame::Then && top != Frame::Else))
                    return at(j) + "ВСЁ outside a branch";
                if (indent != stack.back().indent) return at(j) + "ВСЁ not at its head's depth";
                stack.pop_back();
                break;
            case LineKind::LoopEnd:
                if (in_tail || top != Frame::Loop) return at(j) + "КЦ outside a loop";
                if (indent != stack.back().indent) return at(j) + "КЦ not at its head's depth";
                stack.pop_back();
                break;
            case LineKind::End:
                // After the first КОН the stack is empty and top reads Main again, so top alone
                // would let a second one through.
                if (after_end || top != Frame::Main || stack.size() != 1)
                    return at(j) + "КОН inside a block or twice";
                stack.pop_back();
                after_end = true;
                break;
            case LineKind::ProcedureHead: {
                // The stack is empty only after КОН and outside a description, so this refuses
                // both an early description and a nested one.
                if (!in_tail) return at(j) + "procedure head inside a block";
                const std::string name(ProcedureHeadName(lines[j]));
                // The set finds repeats, while heads keeps the text order for the comparison with
                // names.
                if (!described.insert(name).second) return at(j) + "name described twice";
                heads.push_back(name);
                stack.push_back({Frame::Procedure, indent});
                break;
            }
            case LineKind::ProcedureEnd:
                if (in_tail || top != Frame::Procedure) return at(j) + "КОНЕЦ ПРОЦЕДУРЫ stray";
                stack.pop_back();
                break;
            default:
                return at(j) + "a line the editor never writes";
        }
    }
    // Tested before the stack, which still holds Main when КОН is missing and would give the less
    // exact message.
    if (!after_end) return "no КОН";
    if (!stack.empty()) return "a construct or description left open";
    for (const std::string& call : calls) {
        if (!described.count(call)) return "a call of an undescribed procedure";
    }
    // Vectors compare by length and order, so the same names in another order are a fault.
    if (heads != names) return "procedure names differ from the descriptions";
    // Tested first, so that AdjustedSelection gets a line that the text has. A selectable line is
    // one it returns unchanged.
    if (!text.HasLine(text.current)) return "no current line";
    if (AdjustedSelection(text, text.current) != text.current)
        return "current line the pupil could not select";
    return {};
}

}  // namespace vertunya::testing
