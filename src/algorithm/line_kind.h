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

using namespace line_text;

// Byte-exact comparisons with texts whose length the compiler knows, done in place
// instead of by a library call.
template <const std::string_view& kText>
inline bool Is(std::string_view t) {
    return t.size() == kText.size() && __builtin_memcmp(t.data(), kText.data(), kText.size()) == 0;
}

template <const std::string_view& kPrefix>
inline bool Begins(std::string_view t) {
    return t.size() >= kPrefix.size() &&
           __builtin_memcmp(t.data(), kPrefix.data(), kPrefix.size()) == 0;
}

constexpr unsigned char Lead(std::string_view text) { return static_cast<unsigned char>(text[0]); }

// The first ten characters of a header line the skeleton writes, after its indentation.
constexpr std::string_view HeaderStart(std::string_view written) {
    while (!written.empty() && written.front() == ' ') written.remove_prefix(1);
    return written.substr(0, 10);
}
inline constexpr std::string_view kAlgorithmStart = HeaderStart(kAlgorithmName);
inline constexpr std::string_view kGivenStart = HeaderStart(kGiven);
inline constexpr std::string_view kGoalTargetStart = HeaderStart(kGoalTarget);
inline constexpr std::string_view kGoalPatternStart = HeaderStart(kGoalPattern);

inline bool StartsLike(std::string_view t, std::string_view start) {
    return t.substr(0, 10) == start;
}

// The texts are told apart by their first character, and no text of one kind begins
// another kind's text, so the order of the tests within a character does not matter.
static_assert(Lead(kJump) == Lead(kTurn) && Lead(kJump) == Lead(kLoopPrefix) &&
              Lead(kJump) == Lead(kProcedurePrefix));
static_assert(Lead(kEnd) == Lead(kLoopEnd) && Lead(kEnd) == Lead(kProcedureEnd));
static_assert(Lead(kBegin) == Lead(kLoopBegin) && Lead(kBegin) == Lead(kGoalPrefix));
static_assert(Lead(kCallPrefix) == Lead(kGivenPrefix));

inline HeadCondition ConditionOf(bool wall, bool no_wall) {
    return wall ? HeadCondition::Wall : no_wall ? HeadCondition::NoWall : HeadCondition::Neither;
}

// Where the text from the character after `prefix` and its separator on begins: at the
// line's end when the line is shorter.
inline uint32_t NameFrom(std::string_view line, std::size_t blanks, std::string_view prefix) {
    const std::size_t from = blanks + prefix.size() + 1;
    return static_cast<uint32_t>(from < line.size() ? from : line.size());
}

}  // namespace line_kind_detail

// Recognises a line: its leading codes 0..32 are dropped, then its text decides. In the
// header, so that the interpreter's first reach of a line costs no call.
[[gnu::always_inline]] inline RecognisedLine RecogniseLine(std::string_view line) {
    using namespace line_text;
    using namespace line_kind_detail;
    RecognisedLine r;
    // The editor indents by spaces, four at a time mostly: take them four at once.
    std::size_t blanks = 0;
    while (blanks + 4 <= line.size() && __builtin_memcmp(line.data() + blanks, "    ", 4) == 0) {
        blanks += 4;
    }
    while (blanks < line.size() && static_cast<unsigned char>(line[blanks]) <= 32) ++blanks;
    const std::string_view t(line.data() + blanks, line.size() - blanks);
    r.indent = static_cast<uint32_t>(blanks);
    r.name_from = static_cast<uint32_t>(line.size());
    if (t.empty()) return r;
    // The three commands make most of the lines of a pupil's algorithm.
    if (Is<kStep>(t)) {
        r.kind = LineKind::Step;
        return r;
    }
    if (Is<kTurn>(t)) {
        r.kind = LineKind::Turn;
        return r;
    }
    r.kind = LineKind::Other;
    switch (Lead(t)) {
        case Lead(kJump):
            if (Is<kJump>(t)) {
                r.kind = LineKind::Jump;
            } else if (Begins<kLoopPrefix>(t)) {
                r.kind = LineKind::LoopHead;
                r.condition = ConditionOf(Is<kWhileWall>(t), Is<kWhileNoWall>(t));
            } else if (Begins<kProcedurePrefix>(t)) {
                r.kind = LineKind::ProcedureHead;
                r.name_from = NameFrom(line, blanks, kProcedurePrefix);
            }
            break;
        case Lead(kBranchPrefix):
            if (Begins<kBranchPrefix>(t)) {
                r.kind = LineKind::BranchHead;
                r.condition = ConditionOf(Is<kIfWall>(t), Is<kIfNoWall>(t));
            }
            break;
        case Lead(kThen):
            if (Is<kThen>(t)) r.kind = LineKind::Then;
            break;
        case Lead(kElse):
            if (Is<kElse>(t)) r.kind = LineKind::Else;
            break;
        case Lead(kBranchEnd):
            if (Is<kBranchEnd>(t)) r.kind = LineKind::BranchEnd;
            break;
        case Lead(kEnd):
            if (Is<kEnd>(t)) {
                r.kind = LineKind::End;
            } else if (Is<kLoopEnd>(t)) {
                r.kind = LineKind::LoopEnd;
            } else if (Is<kProcedureEnd>(t)) {
                r.kind = LineKind::ProcedureEnd;
            }
            break;
        case Lead(kBegin):
            if (Is<kBegin>(t)) {
                r.kind = LineKind::Begin;
            } else if (Is<kLoopBegin>(t)) {
                r.kind = LineKind::LoopBegin;
            } else if (Begins<kGoalPrefix>(t)) {
                r.kind = LineKind::Goal;
                r.skeleton_header =
                    StartsLike(t, kGoalTargetStart) || StartsLike(t, kGoalPatternStart);
            }
            break;
        case Lead(kCallPrefix):
            if (Begins<kCallPrefix>(t)) {
                r.kind = LineKind::Call;
                r.name_from = NameFrom(line, blanks, kCallPrefix);
            } else if (Begins<kGivenPrefix>(t)) {
                r.kind = LineKind::Given;
                r.skeleton_header = StartsLike(t, kGivenStart);
            }
            break;
        case Lead(kAlgorithmPrefix):
            if (Begins<kAlgorithmPrefix>(t)) {
                r.kind = LineKind::AlgorithmName;
                r.skeleton_header = StartsLike(t, kAlgorithmStart);
            }
            break;
        case Lead(kCommentPrefix):
            if (Begins<kCommentPrefix>(t)) r.kind = LineKind::Comment;
            break;
        default:
            break;
    }
    return r;
}

}  // namespace vertunya
