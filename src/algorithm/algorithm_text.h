#pragma once

// The algorithm as the program holds it: an ordered list of Windows-1251 lines and a
// current line. Every reader recognises each line anew from its text (line_kind.h).

#include <string>
#include <string_view>
#include <vector>

#include "algorithm/line_kind.h"

namespace vertunya {

inline constexpr int kNoLine = -1;

struct AlgorithmText {
    std::vector<std::string> lines;
    // The line above which the editor inserts and at which it deletes; kNoLine for none.
    int current = kNoLine;

    int LineCount() const { return static_cast<int>(lines.size()); }
    bool HasLine(int index) const { return index >= 0 && index < LineCount(); }
    // The line at index with its leading codes 0..32 dropped; empty outside the text.
    std::string_view Trimmed(int index) const;
    friend bool operator==(const AlgorithmText&, const AlgorithmText&) = default;
};

// The names of the procedures described in the text, in the order of their descriptions.
using ProcedureNameList = std::vector<std::string>;

// The five lines of a new algorithm for the task with this ordinal within its level;
// the current line is "КОН".
AlgorithmText MakeSkeleton(int ordinal, bool has_target);

// The leading spaces of lines inserted above `current_line`.
std::string IndentationAbove(std::string_view current_line);

// The names of the descriptions in text order (as after loading a file).
ProcedureNameList CollectProcedureNames(const AlgorithmText& text);

}  // namespace vertunya
