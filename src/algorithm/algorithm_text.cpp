/*
 * Builds the starting text of an algorithm and answers questions about its lines for code that
 * edits or reads it. Nothing about a line's meaning is stored: indentation and procedure names are
 * worked out by recognising the text again on each call, so they follow whatever the lines hold at
 * that moment.
 */
#include "algorithm/algorithm_text.h"

#include "text/text_pieces.h"

namespace vertunya {

using namespace line_text;

std::string_view AlgorithmText::Trimmed(int index) const {
    if (!HasLine(index)) return {};
    return TrimLeading(lines[static_cast<std::size_t>(index)]);
}

AlgorithmText MakeSkeleton(int ordinal, bool has_target) {
    AlgorithmText text;
    text.lines = {Join({kAlgorithmName, IntToText(ordinal)}), std::string(kGiven),
                  std::string(has_target ? kGoalTarget : kGoalPattern), std::string(kBegin),
                  std::string(kEnd)};
    // Index 4 is the closing line, so the first insertion, made above the current line, lands
    // between begin and end.
    text.current = 4;
    return text;
}

std::string IndentationAbove(std::string_view current_line) {
    const RecognisedLine line = RecogniseLine(current_line);
    std::size_t spaces = line.indent;
    switch (line.kind) {
        case LineKind::BranchEnd:
            // Closing lines sit further left than the body above them, so a branch end indented by
            // 4 gives 11 spaces, and a loop end gives 8.
            spaces += 7;
            break;
        case LineKind::LoopEnd:
        case LineKind::Else:
        case LineKind::End:
        case LineKind::ProcedureEnd:
            spaces += 4;
            break;
        case LineKind::AlgorithmName:
        case LineKind::Given:
        case LineKind::Goal:
        case LineKind::Begin:
        case LineKind::Step:
        case LineKind::Jump:
        case LineKind::Turn:
        case LineKind::BranchHead:
        case LineKind::Then:
        case LineKind::LoopHead:
        case LineKind::LoopBegin:
        case LineKind::ProcedureHead:
        case LineKind::Call:
        case LineKind::Comment:
        case LineKind::Empty:
        case LineKind::Other:
            break;
    }
    return std::string(spaces, ' ');
}

ProcedureNameList CollectProcedureNames(const AlgorithmText& text) {
    ProcedureNameList names;
    for (const std::string& text_line : text.lines) {
        const RecognisedLine line = RecogniseLine(text_line);
        // A name described twice is listed twice.
        if (line.kind == LineKind::ProcedureHead) names.emplace_back(line.Name(text_line));
    }
    return names;
}

}  // namespace vertunya
