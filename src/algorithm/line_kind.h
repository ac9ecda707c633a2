#pragma once

// What a line of the algorithm is. The editor writes these texts and every reader (the
// interpreter, the statistics, the editor's rules, the comparison with the optimal
// solution) learns what a line is from RecogniseLine alone: nothing else compares a line
// with a keyword.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/win1251.h"

namespace vertunya {

// Line texts as the editor writes them (after the indentation) and the recogniser reads them.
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

enum class LineKind : uint8_t {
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

// Which of its two condition texts a branch or loop head is, exactly; Neither for any
// other head (it never holds) and for every other line.
enum class HeadCondition : uint8_t { Neither, Wall, NoWall };

// A line as the recogniser read it, small enough to be handed back in registers. It
// converts to its kind, so that a reader that needs only the kind compares or switches on
// RecogniseLine(line) directly.
struct RecognisedLine {
    LineKind kind = LineKind::Empty;
    HeadCondition condition = HeadCondition::Neither;
    // The line's first ten characters after its indentation are those of a header line
    // the skeleton writes ("АЛГОРИТМ П", "Дано: Испо", "Надо: Испо", "Надо: Восп").
    bool skeleton_header = false;
    // The leading codes 0..32 dropped before the text: 0 for a line written from its
    // first character ("КОН" ends the main part only so).
    uint32_t indent = 0;
    // Where a procedure head's name (its text from the 11th character on) or a call's
    // (from the 7th) begins in the line; the line's length for an empty name and for
    // every other line.
    uint32_t name_from = 0;

    constexpr operator LineKind() const { return kind; }  // NOLINT: the kind is the line
    bool IsConditionHead() const { return condition != HeadCondition::Neither; }
    // The line recognised, without its indentation / its name.
    std::string_view Trimmed(std::string_view line) const { return line.substr(indent); }
    std::string_view Name(std::string_view line) const { return line.substr(name_from); }
};

// A branch head whose trimmed text is exactly one of the two condition texts.
bool IsBranchConditionHead(std::string_view trimmed);
// A loop head whose trimmed text is exactly one of the two condition texts.
bool IsLoopConditionHead(std::string_view trimmed);

// The name of a procedure head: its trimmed text from the 11th character on.
std::string_view ProcedureHeadName(std::string_view line);
// The name of a call: its trimmed text from the 7th character on.
std::string_view CallName(std::string_view line);

namespace line_kind_detail {

// Byte-exact comparison with a text whose length the compiler knows, done in place
// instead of by a library call.
template <const std::string_view& kText>
inline bool Is(std::string_view t) {
    return t.size() == kText.size() && __builtin_memcmp(t.data(), kText.data(), kText.size()) == 0;
}

// Every line but the two commonest commands, whose text begins after `blanks` codes.
RecognisedLine RecogniseOtherLine(std::string_view line, std::size_t blanks);

}  // namespace line_kind_detail

// Recognises a line: its leading codes 0..32 are dropped, then its text decides. The
// indentation and the two commonest commands are read here, in the header, so that the
// interpreter's first reach of most lines costs no call.
[[gnu::always_inline]] inline RecognisedLine RecogniseLine(std::string_view line) {
    // The editor indents by spaces, four at a time mostly: take them four at once.
    std::size_t blanks = 0;
    while (blanks + 4 <= line.size() && __builtin_memcmp(line.data() + blanks, "    ", 4) == 0) {
        blanks += 4;
    }
    while (blanks < line.size() && static_cast<unsigned char>(line[blanks]) <= 32) ++blanks;
    const std::string_view t(line.data() + blanks, line.size() - blanks);
    RecognisedLine r;
    if (line_kind_detail::Is<line_text::kStep>(t)) {
        r.kind = LineKind::Step;
    } else if (line_kind_detail::Is<line_text::kTurn>(t)) {
        r.kind = LineKind::Turn;
    } else {
        return line_kind_detail::RecogniseOtherLine(line, blanks);
    }
    r.indent = static_cast<uint32_t>(blanks);
    r.name_from = static_cast<uint32_t>(line.size());
    return r;
}

}  // namespace vertunya
