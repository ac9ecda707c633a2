#pragma once

// The pictures of the help window, drawn by the program: two pieces of the field for the
// example task, made with the work window's own field drawing, and the pictures of the
// run buttons of the work window's tool bar.

#include <QImage>
#include <string>
#include <vector>

namespace vertunya {

// The example algorithm of the help page (Windows-1251); the pictures are drawn by
// running it, so that they always match its text.
std::vector<std::string> HelpExampleAlgorithm();

// 105 x 105: the executor in point А looking east, and point Б.
QImage HelpStartPicture();
// 105 x 105: the trace the example algorithm leaves, with points А and Б.
QImage HelpPatternPicture();

enum class RunButtonPicture { SlowRun, FastRun, Stop };
// 16 x 16 with a transparent background: one green triangle, two green triangles, a red
// octagon reading STOP.
QImage RunButtonImage(RunButtonPicture picture);

}  // namespace vertunya
