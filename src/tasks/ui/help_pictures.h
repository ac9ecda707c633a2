#pragma once

// The pictures of the help window, drawn by the program: two pieces of the field for the
// example task, and the pictures of the run buttons of the work window's tool bar.

#include <QImage>

namespace vertunya {

// The example task's field, 105 x 105: the executor in point А looking east, and point Б.
QImage HelpStartPicture();
// The pattern the example algorithm draws, 105 x 105: two steps of trace with a jump
// between them, from А to Б.
QImage HelpPatternPicture();

enum class RunButtonPicture { SlowRun, FastRun, Stop };
// 16 x 16 with a transparent background: one green triangle, two green triangles, a red
// octagon reading STOP.
QImage RunButtonImage(RunButtonPicture picture);

}  // namespace vertunya
