#pragma once

// What a line of the algorithm is. The editor writes these texts and every reader (the
// interpreter, the statistics, the editor's rules, the comparison with the optimal
// solution) learns what a line is from RecogniseLine alone: nothing else compares a line
// with a keyword.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "algorithm/conditions.h"
#include "text/win1251_literal.h"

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
inline constexpr std::string_view kThen = "ТО"_w;
inline constexpr std::string_view kThenWritten = "   ТО"_w;
inline constexpr std::string_view kElse = "ИНАЧЕ"_w;
inline constexpr std::string_view kElseWritten = "   ИНАЧЕ"_w;
inline constexpr std::string_view kBranchEnd = "ВСЁ"_w;
inline constexpr std::string_view kLoopPrefix = "ПОКА"_w;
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

// A line as the recogniser read it, small enough to be handed back in registers. It
// converts to its kind, so that a reader that needs only the kind compares or switches on
// RecogniseLine(line) directly.
struct RecognisedLine {
    LineKind kind = LineKind::Empty;
    // Which condition of the table a branch or loop head is, exactly; None for any other
    // head (it never holds) and for every other line.
    Condition condition = Condition::None;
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
    bool IsConditionHead() const { return condition != Condition::None; }
    // The line recognised, without its indentation / its name.
    std::string_view Trimmed(std::string_view line) const { return line.substr(indent); }
    std::string_view Name(std::string_view line) const { return line.substr(name_from); }
};

// A branch (loop) head whose trimmed text is exactly one of the table's.
inline bool IsBranchConditionHead(std::string_view trimmed) {
    return BranchConditionOf(trimmed) != Condition::None;
}
inline bool IsLoopConditionHead(std::string_view trimmed) {
    return LoopConditionOf(trimmed) != Condition::None;
}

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

inline uint32_t Load4(const char* p) {
    uint32_t four;
    __builtin_memcpy(&four, p, 4);
    return four;
}

// The high bit of each of four codes above 32: adding 95 to a code up to 32 leaves its
// high bit clear, to a code from 33 to 127 sets it, and a code from 128 has it set
// already. A carry out of one code into the next comes only from a code above 32, which
// has answered already.
constexpr uint32_t AboveBlank(uint32_t four) { return ((four + 0x5F5F5F5Fu) | four) & 0x80808080u; }

// True when none of the `count` codes from `p` on is above 32; `count` is at least 1 and
// four codes from `p` may be read. Up to eight codes (two levels of indentation) with one
// test, as two words that overlap or, below four, one word whose codes after the blanks are
// masked off: the interpreter reads the indentation on its way through every line.
inline bool AllBlank(const char* p, std::size_t count) {
    if (count <= 8) [[likely]] {
        const uint32_t kept = count >= 4 ? ~0u : (1u << (8 * count)) - 1;
        const std::size_t last = count >= 4 ? count - 4 : 0;
        return (AboveBlank(Load4(p) & kept) | AboveBlank(Load4(p + last) & kept)) == 0;
    }
    uint32_t above = AboveBlank(Load4(p + count - 4));
    for (std::size_t at = 0; at + 4 < count; at += 4) above |= AboveBlank(Load4(p + at));
    return above == 0;
}

// The codes of a command, packed as they lie in memory, after one code that is not its.
template <const std::string_view& kText, typename Word>
constexpr Word PackedAfterOne() {
    static_assert(kText.size() + 1 == sizeof(Word));
    Word word = 0;
    for (std::size_t i = kText.size(); i-- > 0;) {
        word = static_cast<Word>(word << 8 | static_cast<unsigned char>(kText[i]));
    }
    return static_cast<Word>(word << 8);
}

// The line is the command kText (3 or 7 codes) after at least one code, and nothing but
// codes 0..32 before it: the command's codes are compared at once with the word they end.
// A command without indentation is left to RecogniseOtherLine.
template <const std::string_view& kText>
inline bool IsIndentedCommand(std::string_view line) {
    static_assert(std::endian::native == std::endian::little);
    using Word = std::conditional_t<kText.size() == 3, uint32_t, uint64_t>;
    if (line.size() < sizeof(Word)) return false;
    Word last;
    __builtin_memcpy(&last, line.data() + line.size() - sizeof(Word), sizeof(Word));
    return (last & ~Word{0xFF}) == PackedAfterOne<kText, Word>() &&
           AllBlank(line.data(), line.size() - kText.size());
}

// The line held in `text` (which ends in its terminating code 0) is the command kText,
// as the editor writes it one level deep or more: "ШАГ" after four spaces, "ПОВОРОТ" after
// any, and nothing but codes 0..32 before that. Eight codes, the terminating one among them,
// are compared at once; a line written otherwise is left to the general test.
template <const std::string_view& kWritten>
inline bool IsWrittenCommand(const std::string& text) {
    static_assert(std::endian::native == std::endian::little && kWritten.size() == 7);
    constexpr uint64_t kWord = [] {
        uint64_t word = 0;
        for (std::size_t i = kWritten.size(); i-- > 0;) {
            word = word << 8 | static_cast<unsigned char>(kWritten[i]);
        }
        return word;
    }();
    if (text.size() < kWritten.size()) return false;
    const std::size_t before = text.size() - kWritten.size();
    uint64_t word;
    __builtin_memcpy(&word, text.data() + before, 8);
    return word == kWord && (before == 0 || AllBlank(text.data(), before));
}

// Every line but the two commonest commands.
RecognisedLine RecogniseOtherLine(std::string_view line);

inline constexpr std::string_view kStepWritten = "    ШАГ"_w;

// A line of `size` codes that is the command `kind`, whose keyword has `keyword` codes.
constexpr RecognisedLine CommandLine(LineKind kind, std::size_t size, std::size_t keyword) {
    RecognisedLine r;
    r.kind = kind;
    r.indent = static_cast<uint32_t>(size - keyword);
    r.name_from = static_cast<uint32_t>(size);
    return r;
}

}  // namespace line_kind_detail

// Recognises a line: its leading codes 0..32 are dropped, then its text decides. The two
// commonest commands are told here, in the header, from the line's end, so that the
// interpreter's first reach of most lines costs no call and no walk over the indentation
// but one test of it.
[[gnu::always_inline]] inline RecognisedLine RecogniseLine(std::string_view line) {
    using namespace line_kind_detail;
    if (IsIndentedCommand<line_text::kStep>(line)) [[likely]] {
        return CommandLine(LineKind::Step, line.size(), line_text::kStep.size());
    }
    if (IsIndentedCommand<line_text::kTurn>(line)) {
        return CommandLine(LineKind::Turn, line.size(), line_text::kTurn.size());
    }
    return RecogniseOtherLine(line);
}

// The same for a line held as a string: its terminating code may be read with its text, and
// the commonest command lines, as the editor writes them, are told by one comparison.
[[gnu::always_inline]] inline RecognisedLine RecogniseLine(const std::string& line) {
    using namespace line_kind_detail;
    if (IsWrittenCommand<kStepWritten>(line)) [[likely]] {
        return CommandLine(LineKind::Step, line.size(), line_text::kStep.size());
    }
    if (IsWrittenCommand<line_text::kTurn>(line)) {
        return CommandLine(LineKind::Turn, line.size(), line_text::kTurn.size());
    }
    return RecogniseLine(std::string_view(line));
}

}  // namespace vertunya
