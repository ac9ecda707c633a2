#pragma once

// Fields and algorithms that the benchmarks share: a long linear text, nested loops that
// walk a 15×15 spiral corridor, and a procedure that walks the same spiral recursively.

#include <string>
#include <vector>

#include "editor/algorithm_text.h"
#include "world/field.h"

namespace vertunya::bench {

// An open 12×12 field with the executor at (0, 0) facing east.
Field OpenField();

// A 15×15 field whose walls leave one corridor spiralling clockwise inward from (0, 0).
Field SpiralField();

// About `commands` commands walking round the border of a 12×12 field.
AlgorithmText LinearText(int commands);

// Walk to the wall, turn right, while there is a way on: nested ПОКА loops.
AlgorithmText SpiralLoopsText();

// The same walk as a procedure that calls itself under wall tests.
AlgorithmText SpiralRecursionText();

}  // namespace vertunya::bench
