#pragma once

// The sign drawn beside a task's colour, so that a pupil who cannot tell the colours apart
// still reads the outcome: a tick for solved, a cross for not solved, a question mark for
// a study task, nothing for a task not yet done.

#include <QPainter>
#include <QRect>
#include <QString>

#include "lessons/level_results_view.h"

namespace vertunya {

// The sign of an outcome, drawn in black as large as fits in `room`, centred in it.
void DrawResultSign(QPainter& painter, const QRect& room, ResultCellColour outcome);

// The outcome in words, for a screen reader ("решена" ...); empty for a task not yet done.
QString ResultInWords(ResultCellColour outcome);

}  // namespace vertunya
