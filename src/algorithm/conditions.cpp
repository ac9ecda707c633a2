/*
 * Turns the trimmed text of a head line into a condition by exact comparison with the table,
 * giving None when no row matches. Both lookups share one search and differ only in the column
 * compared.
 */
#include "algorithm/conditions.h"

namespace vertunya {

namespace {

constexpr bool RowsInConditionOrder() {
    for (std::size_t i = 0; i < kConditionTable.size(); ++i) {
        // ConditionRowOf indexes by the enum's value, so a row out of order would answer for
        // another condition.
        if (static_cast<std::size_t>(kConditionTable[i].condition) != i) return false;
        const Condition opposite = kConditionTable[i].opposite;
        // None equals the table's size, so looking up its row would read past the end.
        if (opposite != Condition::None &&
            ConditionRowOf(opposite).opposite != kConditionTable[i].condition) {
            return false;
        }
    }
    return true;
}
static_assert(RowsInConditionOrder(),
              "one row per condition, in the enum's order, each the opposite of its opposite");

template <std::string_view ConditionRow::*kHead>
Condition ConditionOfHead(std::string_view trimmed) {
    for (const ConditionRow& row : kConditionTable) {
        if (trimmed == row.*kHead) return row.condition;
    }
    return Condition::None;
}

}  // namespace

Condition BranchConditionOf(std::string_view trimmed) {
    return ConditionOfHead<&ConditionRow::branch_head>(trimmed);
}

Condition LoopConditionOf(std::string_view trimmed) {
    return ConditionOfHead<&ConditionRow::loop_head>(trimmed);
}

}  // namespace vertunya
