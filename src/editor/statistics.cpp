/*
 * Classifies an algorithm's lines one at a time and tallies them, then turns the tallies into the
 * rows shown to the pupil. No state passes from one line to the next, so an unclosed branch or
 * loop still counts by its head. Recounting derives the stored counts and the rows from the text,
 * while resetting fills in fixed values without looking at it.
 */
#include "editor/statistics.h"

#include "algorithm/commands.h"
#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

AlgorithmStatistics CountStatistics(const std::vector<std::string>& lines) {
    AlgorithmStatistics s;
    for (const std::string& line : lines) {
        const LineKind kind = RecogniseLine(line);
        // Counted outside the switch, so a kind that merely breaks below can still add to
        // Commands.
        if (IsExecutorCommand(kind)) ++s.Commands;
        switch (kind) {
            case LineKind::ProcedureHead:
                ++s.Procedures;
                break;
            case LineKind::Call:
                ++s.Calls;
                break;
            case LineKind::BranchHead:
                ++s.Branches;
                break;
            case LineKind::LoopHead:
                ++s.Loops;
                break;
            // The kinds without a counter of their own are listed instead of using a default, so
            // compilers that check enum switches can warn when a new kind is added.
            case LineKind::AlgorithmName:
            case LineKind::Given:
            case LineKind::Goal:
            case LineKind::Begin:
            case LineKind::End:
            case LineKind::Step:
            case LineKind::Jump:
            case LineKind::Turn:
            case LineKind::Then:
            case LineKind::Else:
            case LineKind::BranchEnd:
            case LineKind::LoopBegin:
            case LineKind::LoopEnd:
            case LineKind::ProcedureEnd:
            case LineKind::Comment:
            case LineKind::Empty:
            case LineKind::Other:
                break;
        }
        if (kind != LineKind::Empty && kind != LineKind::Comment) ++s.Lines;
    }
    return s;
}

AlgorithmStatistics CountStatistics(const AlgorithmText& text) {
    return CountStatistics(text.lines);
}

namespace {
constexpr std::string_view kTitleRow = " Всего в алгоритме:"_w;
const std::string kBlankRow(19, ' ');
}  // namespace

std::vector<std::string> StatisticsResultRows(const AlgorithmStatistics& s) {
    return {
        std::string(kTitleRow),
        kBlankRow,
        Join({"команд     .............."_w, IntToText(s.Commands)}),
        Join({"процедур   .............."_w, IntToText(s.Procedures)}),
        Join({"вызовов процедур "_w, IntToText(s.Calls)}),
        Join({"ветвлений  ............."_w, IntToText(s.Branches)}),
        Join({"циклов      .............."_w, IntToText(s.Loops)}),
        kBlankRow,
        Join({"Итого:  строк   ......"_w, IntToText(s.Lines)}),
    };
}

std::vector<std::string> StatisticsResetRows() {
    return {
        std::string(kTitleRow),
        kBlankRow,
        std::string("команд      .............0"_w),
        std::string("процедур      ...........0"_w),
        std::string("вызовов процедур 0"_w),
        std::string("ветвлений    ...........0"_w),
        std::string("циклов        ............0"_w),
        kBlankRow,
        std::string("Итого:  строк   .....5"_w),
    };
}

void PupilStatistics::Recount(const AlgorithmText& text) {
    const AlgorithmStatistics s = CountStatistics(text);
    // The values must follow the member order of StoredStatistics; all are int, so a swap would
    // compile unnoticed. Calls and Lines reach only the rows.
    stored_ = {s.Commands, s.Procedures, s.Branches, s.Loops};
    rows_ = StatisticsResultRows(s);
}

void PupilStatistics::Reset() {
    stored_ = {};
    // These rows state 5 lines whatever the text holds, so they match only a five-line skeleton;
    // any other text needs Recount.
    rows_ = StatisticsResetRows();
}

}  // namespace vertunya
