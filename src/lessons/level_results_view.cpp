/*
 * Turns the outcome codes in the lesson state into the cells, points and labels of each level's
 * row. A row depends only on its own bar, results and points per task; the sum gathers the rows
 * and gets its label last. The state is only read.
 */
#include "lessons/level_results_view.h"

#include <algorithm>
#include <charconv>

#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

ResultCellColour ColourOfTaskResult(int code) {
    switch (code) {
        case kTaskSolved:
            return ResultCellColour::Solved;
        case kTaskNotSolved:
            return ResultCellColour::NotSolved;
        case kTaskStudy:
            return ResultCellColour::Study;
        default:
            return ResultCellColour::NotDone;
    }
}

std::string FormatPoints(double value, char decimal_separator) {
    // Fifteen digits hide the binary tail: 0.1 + 0.2 comes out as 0.3. to_chars ignores the locale
    // and writes a point, so the separator is put in afterwards.
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::general, 15);
    if (error != std::errc()) return "0";
    std::string text(buffer.data(), end);
    std::replace(text.begin(), text.end(), '.', decimal_separator);
    return text;
}

LevelResultsView ComputeLevelResults(const LessonState& state,
                                     const std::array<ResultBarRect, kLevelCount>& bars,
                                     char decimal_separator) {
    LevelResultsView view;
    for (int level = 0; level < kLevelCount; ++level) {
        const ResultBarRect& bar = bars[level];
        const LevelResults& results = state.Levels[level];
        LevelResultsRow& row = view.Rows[level];
        // A count beyond the task slots draws only the slots that exist.
        const int count = std::clamp(results.TaskCount, 0, kMaxTasksPerLevel);
        if (count > 0) {
            // Two pixels stay free at each side. The division drops the remainder: a bar 404 wide
            // with 7 tasks gives cells of 57, and one more pixel is left at the right.
            const int width = (bar.Width - 4) / count;
            for (int k = 1; k <= count; ++k) {
                ResultCell cell;
                cell.Number = k;
                const int code = results.TaskResults[k - 1];
                cell.Colour = ColourOfTaskResult(code);
                // Only solved tasks earn points; studied and unsolved ones just get their colour.
                if (code == kTaskSolved) ++row.Solved;
                cell.Left = width * (k - 1) + bar.Left + 2;
                cell.Right = cell.Left + width;
                cell.Top = bar.Top + 2;
                cell.Bottom = bar.Top + bar.Height - 2;
                cell.TextLeft = (cell.Left + cell.Right) / 2;
                cell.TextTop = cell.Top;
                row.Cells.push_back(cell);
            }
        }
        const double per_task = state.PointsPerTask[level];
        row.Points = row.Solved * per_task;
        view.Sum += row.Points;
        row.Label = Join({IntToText(row.Solved), " * ", FormatPoints(per_task, decimal_separator),
                          " = ", FormatPoints(row.Points, decimal_separator)});
    }
    view.SumLabel = Join({"Сумма баллов = "_w, FormatPoints(view.Sum, decimal_separator)});
    return view;
}

char ReleaseKeyOf(const CalendarDate& today) {
    // Day 27 gives '7' and day 30 gives '0'. The sign goes first, since a negative remainder would
    // give a character below '0'.
    const int day = today.Day < 0 ? -today.Day : today.Day;
    return static_cast<char>('0' + day % 10);
}

}  // namespace vertunya
