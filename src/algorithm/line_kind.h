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

// True when none of the `count` codes from `p` on is above 32.
inline bool AllBlank(const char* p, std::size_t count) {
    // Four codes at a time: adding 95 to a code up to 32 leaves its high bit clear, to a code
    // from 33 to 127 sets it, and a code from 128 has it set already. A carry out of one code
    // into the next comes only from a code above 32, which has answered already.
    for (; count >= 4; p += 4, count -= 4) {
        uint32_t four;
        __builtin_memcpy(&four, p, 4);
        if (((four + 0x5F5F5F5Fu) | four) & 0x80808080u) return false;
    }
    for (; count > 0; ++p, --count) {
        if (static_cast<unsigned char>(*p) > 32) return false;
    }
    return true;
}

// The line is the command kText after nothing but codes 0..32.
template <const std::string_view& kText>
inline bool IsCommandLine(std::string_view line) {
    return line.size() >= kText.size() &&
           __builtin_memcmp(line.data() + line.size() - kText.size(), kText.data(), kText.size()) ==
               0 &&
           AllBlank(line.data(), line.size() - kText.size());
}

// Every line but the two commonest commands.
RecognisedLine RecogniseOtherLine(std::string_view line);

}  // namespace line_kind_detail

// Recognises a line: its leading codes 0..32 are dropped, then its text decides. The two
// commonest commands are told here, in the header, from the line's end, so that the
// interpreter's first reach of most lines costs no call and no walk over the indentation
// but one test of it.
[[gnu::always_inline]] inline RecognisedLine RecogniseLine(std::string_view line) {
    RecognisedLine r;
    if (line_kind_detail::IsCommandLine<line_text::kStep>(line)) {
        r.kind = LineKind::Step;
        r.indent = static_cast<uint32_t>(line.size() - line_text::kStep.size());
    } else if (line_kind_detail::IsCommandLine<line_text::kTurn>(line)) {
        r.kind = LineKind::Turn;
        r.indent = static_cast<uint32_t>(line.size() - line_text::kTurn.size());
    } else {
        return line_kind_detail::RecogniseOtherLine(line);
    }
    r.name_from = static_cast<uint32_t>(line.size());
    return r;
}

}  // namespace vertunya
