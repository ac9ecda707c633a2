#include "algorithm/algorithm_text.h"

namespace vertunya {

using namespace line_text;

std::string_view AlgorithmText::Trimmed(int index) const {
    if (!HasLine(index)) return {};
    return TrimLeading(lines[static_cast<std::size_t>(index)]);
}

LineKind RecogniseLine(std::string_view line) {
    const std::string_view t = TrimLeading(line);
    if (t.empty()) return LineKind::Empty;
    if (t == kBegin) return LineKind::Begin;
    if (t == kEnd) return LineKind::End;
    if (t == kStep) return LineKind::Step;
    if (t == kJump) return LineKind::Jump;
    if (t == kTurn) return LineKind::Turn;
    if (t == kThen) return LineKind::Then;
    if (t == kElse) return LineKind::Else;
    if (t == kBranchEnd) return LineKind::BranchEnd;
    if (t == kLoopBegin) return LineKind::LoopBegin;
    if (t == kLoopEnd) return LineKind::LoopEnd;
    if (t == kProcedureEnd) return LineKind::ProcedureEnd;
    if (StartsWith(t, kCommentPrefix)) return LineKind::Comment;
    if (StartsWith(t, kAlgorithmPrefix)) return LineKind::AlgorithmName;
    if (StartsWith(t, kGivenPrefix)) return LineKind::Given;
    if (StartsWith(t, kGoalPrefix)) return LineKind::Goal;
    if (StartsWith(t, kBranchPrefix)) return LineKind::BranchHead;
    if (StartsWith(t, kLoopPrefix)) return LineKind::LoopHead;
    if (StartsWith(t, kProcedurePrefix)) return LineKind::ProcedureHead;
    if (StartsWith(t, kCallPrefix)) return LineKind::Call;
    return LineKind::Other;
}

bool IsBranchConditionHead(std::string_view trimmed) {
    return trimmed == kIfWall || trimmed == kIfNoWall;
}

bool IsLoopConditionHead(std::string_view trimmed) {
    return trimmed == kWhileWall || trimmed == kWhileNoWall;
}

namespace {
std::string_view FromCharacter(std::string_view line, std::size_t zero_based) {
    const std::string_view t = TrimLeading(line);
    return zero_based < t.size() ? t.substr(zero_based) : std::string_view{};
}
}  // namespace

std::string_view ProcedureHeadName(std::string_view line) {
    return FromCharacter(line, kProcedurePrefix.size() + 1);
}

std::string_view CallName(std::string_view line) {
    return FromCharacter(line, kCallPrefix.size() + 1);
}

AlgorithmText MakeSkeleton(int ordinal, bool has_target) {
    AlgorithmText text;
    text.lines = {Join({kAlgorithmName, IntToText(ordinal)}), std::string(kGiven),
                  std::string(has_target ? kGoalTarget : kGoalPattern), std::string(kBegin),
                  std::string(kEnd)};
    text.current = 4;
    return text;
}

std::string IndentationAbove(std::string_view current_line) {
    std::size_t spaces = LeadingBlankCount(current_line);
    const std::string_view t = TrimLeading(current_line);
    if (t == kBranchEnd) {
        spaces += 7;
    } else if (t == kLoopEnd || t == kElse || t == kEnd || t == kProcedureEnd) {
        spaces += 4;
    }
    return std::string(spaces, ' ');
}

ProcedureNameList CollectProcedureNames(const AlgorithmText& text) {
    ProcedureNameList names;
    for (const std::string& line : text.lines) {
        if (RecogniseLine(line) == LineKind::ProcedureHead) {
            names.emplace_back(ProcedureHeadName(line));
        }
    }
    return names;
}

}  // namespace vertunya
