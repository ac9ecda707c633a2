#include "algorithm/line_kind.h"

#include <cstddef>

namespace vertunya {

using namespace line_text;

bool IsBranchConditionHead(std::string_view trimmed) {
    const RecognisedLine line = RecogniseLine(trimmed);
    return line.kind == LineKind::BranchHead && line.indent == 0 && line.IsConditionHead();
}

bool IsLoopConditionHead(std::string_view trimmed) {
    const RecognisedLine line = RecogniseLine(trimmed);
    return line.kind == LineKind::LoopHead && line.indent == 0 && line.IsConditionHead();
}

std::string_view ProcedureHeadName(std::string_view line) {
    return line.substr(
        line_kind_detail::NameFrom(line, RecogniseLine(line).indent, kProcedurePrefix));
}

std::string_view CallName(std::string_view line) {
    return line.substr(line_kind_detail::NameFrom(line, RecogniseLine(line).indent, kCallPrefix));
}

}  // namespace vertunya
