#pragma once

// Where the algorithm list stands after lines are marked one after another, each scrolled
// into view as the list scrolls it: rows of one height, so a row above the view comes to the
// top, one below it to the bottom, one in it leaves the view where it is. A run that marks
// many lines between two looks at the list follows its marks here, a few comparisons a
// line, and the list then shows where they left it.

#include <algorithm>

#include "algorithm/algorithm_text.h"

namespace vertunya {

struct MarkedRows {
    // The line marked last; kNoLine for none.
    int row = kNoLine;
    // The first visible row.
    int top = 0;
    // The whole rows the view shows, at least 1.
    int rows = 1;
    // The first visible row when the list is scrolled to its end.
    int last_top = 0;
    // The list's rows.
    int count = 0;

    void Mark(int index) {
        row = index;
        if (index < 0 || index >= count) return;
        int to = top;
        if (index < to) {
            to = index;
        } else if (index - to >= rows) {
            to = std::max(0, index - rows + 1);
        }
        top = std::min(to, last_top);
    }
};

}  // namespace vertunya
