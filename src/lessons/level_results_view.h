#pragma once

// What the journal and the finishing window draw: a row of coloured cells per level, one
// cell per task, the row's points and the sum. Texts are Windows-1251.

#include <array>
#include <string>
#include <vector>

#include "host/clock.h"
#include "lessons/lesson_state.h"

namespace vertunya {

enum class ResultCellColour { NotDone, Solved, NotSolved, Study };

// The colour of a task outcome code; anything but 1, -1 and 2 is not yet done.
ResultCellColour ColourOfTaskResult(int code);

// A rectangle in window pixels.
struct ResultBarRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// One task's cell; Right and Bottom are the first pixels outside it.
struct ResultCell {
    int Number = 0;  // 1-based task number
    ResultCellColour Colour = ResultCellColour::NotDone;
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    // Where the number is written: its left edge and its top.
    int TextLeft = 0;
    int TextTop = 0;
};

struct LevelResultsRow {
    std::vector<ResultCell> Cells;
    int Solved = 0;
    double Points = 0.0;
    std::string Label;  // "3 * 1,5 = 4,5"
};

struct LevelResultsView {
    std::array<LevelResultsRow, kLevelCount> Rows;
    double Sum = 0.0;
    std::string SumLabel;  // "Сумма баллов = 4,5"
};

// The drawing of every level's row inside its sunken bar. decimal_separator is the
// system's; a level never loaded has no cells and reads 0 * 0 = 0.
LevelResultsView ComputeLevelResults(const LessonState& state,
                                     const std::array<ResultBarRect, kLevelCount>& bars,
                                     char decimal_separator);

// Points in the shortest general form with at most 15 significant digits: 4.5 is "4,5"
// under a comma separator, 3.0 is "3".
std::string FormatPoints(double value, char decimal_separator);

// The finishing window lets the pupil go with the last digit of today's day of the month.
char ReleaseKeyOf(const CalendarDate& today);

}  // namespace vertunya
