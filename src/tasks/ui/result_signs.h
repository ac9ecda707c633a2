#pragma once

// The sign drawn beside a task's colour, so that a pupil who cannot tell the colours apart
// still reads the outcome: a tick for solved, a cross for not solved, a question mark for
// a study task, nothing for a task not yet done.

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QString>

#include "lessons/level_results_view.h"

namespace vertunya {

// The sign of an outcome, drawn in black as large as fits in `room`, centred in it.
void DrawResultSign(QPainter& painter, const QRect& room, ResultCellColour outcome);

// A task's cell as the journal, the finishing window and the work window's strip show it:
// filled with `colour`, the task's number written in the painter's font with its left edge
// at the cell's middle and its top at the cell's top, and the sign in the left half. A
// number too wide for the right half (two digits in a narrow cell of a long level) ends at
// the cell's right edge instead, a little smaller if need be, on the same baseline, so that
// it is never cut by the next cell and the sign keeps a room of its own beside it.
void DrawResultCell(QPainter& painter, const QRect& cell, const QColor& colour, int number,
                    ResultCellColour outcome);

// The outcome in words, for a screen reader ("решена" ...); empty for a task not yet done.
QString ResultInWords(ResultCellColour outcome);

}  // namespace vertunya
