#pragma once

// The table of conditions: one row for every condition that a branch or a loop head asks.
// The recogniser, the interpreter, the editor's head lines, the work window's choosers, the
// comparison's hint, the course editor's recorder and the help are all made from it; a new
// condition is a new row and the world's answer to its question (World::Answer).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/win1251_literal.h"

namespace vertunya {

// The conditions in the table's order. None is no row: the condition of a head whose text
// is none of the table's (it never holds), and of every line that is no head.
enum class Condition : uint8_t { Wall, NoWall, None };

// What a condition asks the world.
enum class WorldQuestion : uint8_t { WallAhead };

// One button of a chooser: its object name, caption and hint (Windows-1251).
struct ConditionChoice {
    std::string_view button;
    std::string_view caption;
    std::string_view hint;
};

struct ConditionRow {
    Condition condition;
    // The head lines as the editor writes them (after the indentation) and the recogniser
    // reads them exactly.
    std::string_view branch_head;
    std::string_view loop_head;
    // The condition holds when the world answers its question so.
    WorldQuestion question;
    bool holds_when;
    // The condition that holds exactly when this one does not (None when the table has none):
    // a branch asked the other way round is the same branch with its two parts swapped.
    Condition opposite;
    // Its buttons in the branch's and the loop's chooser.
    ConditionChoice branch_choice;
    ConditionChoice loop_choice;
};

inline constexpr std::array<ConditionRow, 2> kConditionTable = {{
    {Condition::Wall,
     "ЕСЛИ впереди стена"_w,
     "ПОКА впереди стена"_w,
     WorldQuestion::WallAhead,
     true,
     Condition::NoWall,
     {"ButtonIf", "ЕСЛИ впереди стена  "_w,
      "Вставить в алгоритм управляющую структуру \"Ветвление\" с проверкой условия "
      "\"впереди стена\""_w},
     {"ButtonWhile", "ПОКА впереди стена"_w,
      "Вставить в алгоритм управляющую структуру \"Цикл\" с проверкой условия \"впереди "
      "стена\""_w}},
    {Condition::NoWall,
     "ЕСЛИ впереди НЕ стена"_w,
     "ПОКА впереди НЕ стена"_w,
     WorldQuestion::WallAhead,
     false,
     Condition::Wall,
     {"ButtonIfNot", "ЕСЛИ впереди не стена "_w,
      "Вставить в алгоритм управляющую структуру \"Ветвление\" с проверкой условия "
      "\"впереди НЕ стена\" "_w},
     {"ButtonWhileNot", "ПОКА впереди не стена"_w,
      "Вставить в алгоритм управляющую структуру \"Цикл\" с проверкой условия \"впереди НЕ "
      "стена\""_w}},
}};

static_assert(kConditionTable.size() == static_cast<std::size_t>(Condition::None),
              "one row for every condition but None");

// The row of a condition other than None.
constexpr const ConditionRow& ConditionRowOf(Condition condition) {
    return kConditionTable[static_cast<std::size_t>(condition)];
}

// The condition whose branch head (loop head) the trimmed text is, exactly; None for any other.
Condition BranchConditionOf(std::string_view trimmed);
Condition LoopConditionOf(std::string_view trimmed);

}  // namespace vertunya
