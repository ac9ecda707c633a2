/*
 * Looks rows up in kCommandTable by command, using it as an index, or by line kind, using a
 * search.
 */
#include "algorithm/commands.h"

#include <cstddef>

namespace vertunya {

namespace {

constexpr bool RowsInCommandOrder() {
    for (std::size_t i = 0; i < kCommandTable.size(); ++i) {
        if (static_cast<std::size_t>(kCommandTable[i].command) != i) return false;
    }
    return true;
}
static_assert(RowsInCommandOrder(), "the table has one row per command, in the enum's order");

}  // namespace

const CommandRow& CommandRowOf(Command command) {
    return kCommandTable[static_cast<std::size_t>(command)];
}

const CommandRow* ExecutorCommandOf(LineKind kind) {
    for (const CommandRow& row : kCommandTable) {
        // The action test matters: kind ProcedureHead has a row too, but it opens a panel, so the
        // answer is nullptr.
        if (row.action == CommandAction::InsertLine && row.kind == kind) return &row;
    }
    return nullptr;
}

}  // namespace vertunya
