#pragma once

// The rows of the algorithm list: one line of the pupil's algorithm per row. The work
// window's layout counts how many rows its list shows with the same height.

namespace vertunya {

inline constexpr int kAlgorithmRowHeight = 16;

}  // namespace vertunya
