#pragma once

// The algorithm as the program holds it: an ordered list of Windows-1251 lines and a
// current line. Every reader recognises each line anew from its text.

#include <string>
#include <string_view>
#include <vector>

#include "text/win1251.h"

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

// Line texts as the editor writes them (after the indentation) and readers compare them.
namespace line_text {
inline constexpr std::string_view kAlgorithmPrefix = "АЛГОРИТМ"_w;
inline constexpr std::string_view kAlgorithmName = "АЛГОРИТМ ПУТЬ_"_w;
inline constexpr std::string_view kGivenPrefix = "Дано"_w;
inline constexpr std::string_view kGiven = "    Дано: Исполнитель в т.А"_w;
inline constexpr std::string_view kGoalPrefix = "Надо"_w;
inline constexpr std::string_view kGoalTarget = "    Надо: Исполнитель в т.Б"_w;
inline constexpr std::string_view kGoalPattern = "    Надо: Воспроизвести образец"_w;
inline constexpr std::string_view kBegin = "НАЧ"_w;
inline constexpr std::string_view kEnd = "КОН"_w;
inline constexpr std::string_view kStep = "ШАГ"_w;
inline constexpr std::string_view kJump = "ПРЫЖОК"_w;
inline constexpr std::string_view kTurn = "ПОВОРОТ"_w;
inline constexpr std::string_view kBranchPrefix = "ЕСЛИ"_w;
inline constexpr std::string_view kIfWall = "ЕСЛИ впереди стена"_w;
inline constexpr std::string_view kIfNoWall = "ЕСЛИ впереди НЕ стена"_w;
inline constexpr std::string_view kThen = "ТО"_w;
inline constexpr std::string_view kThenWritten = "   ТО"_w;
inline constexpr std::string_view kElse = "ИНАЧЕ"_w;
inline constexpr std::string_view kElseWritten = "   ИНАЧЕ"_w;
inline constexpr std::string_view kBranchEnd = "ВСЁ"_w;
inline constexpr std::string_view kLoopPrefix = "ПОКА"_w;
inline constexpr std::string_view kWhileWall = "ПОКА впереди стена"_w;
inline constexpr std::string_view kWhileNoWall = "ПОКА впереди НЕ стена"_w;
inline constexpr std::string_view kLoopBegin = "НЦ"_w;
inline constexpr std::string_view kLoopEnd = "КЦ"_w;
inline constexpr std::string_view kProcedurePrefix = "ПРОЦЕДУРА"_w;
inline constexpr std::string_view kProcedureHead = "ПРОЦЕДУРА "_w;
inline constexpr std::string_view kProcedureEnd = "КОНЕЦ ПРОЦЕДУРЫ"_w;
inline constexpr std::string_view kCallPrefix = "ДЕЛАЙ"_w;
inline constexpr std::string_view kCall = "ДЕЛАЙ "_w;
inline constexpr std::string_view kCommentPrefix = "//"_w;
}  // namespace line_text

enum class LineKind {
    AlgorithmName,
    Given,
    Goal,
    Begin,
    End,
    Step,
    Jump,
    Turn,
    BranchHead,
    Then,
    Else,
    BranchEnd,
    LoopHead,
    LoopBegin,
    LoopEnd,
    ProcedureHead,
    ProcedureEnd,
    Call,
    Comment,
    Empty,
    Other,  // a line the editor never writes; no reader takes it for an error
};

// Recognises a line (trimmed first).
LineKind RecogniseLine(std::string_view line);

// A branch head whose trimmed text is exactly one of the two condition texts.
bool IsBranchConditionHead(std::string_view trimmed);
// A loop head whose trimmed text is exactly one of the two condition texts.
bool IsLoopConditionHead(std::string_view trimmed);

// The name of a procedure head: its trimmed text from the 11th character on.
std::string_view ProcedureHeadName(std::string_view line);
// The name of a call: its trimmed text from the 7th character on.
std::string_view CallName(std::string_view line);

// The five lines of a new algorithm for the task with this ordinal within its level;
// the current line is "КОН".
AlgorithmText MakeSkeleton(int ordinal, bool has_target);

// The leading spaces of lines inserted above `current_line`.
std::string IndentationAbove(std::string_view current_line);

// The names of the descriptions in text order (as after loading a file).
ProcedureNameList CollectProcedureNames(const AlgorithmText& text);

}  // namespace vertunya
