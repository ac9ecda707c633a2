#pragma once

// Pictures of a task's field made by the program's own field drawing: the pattern a
// pupil must reproduce, and the field before and after an algorithm for study pages.

#include <ostream>
#include <string>
#include <vector>

namespace vertunya {

// The margin that makes a 12×12 picture fit the 254 × 254 pattern area (250 × 250).
inline constexpr int kPatternMargin = 5;

struct PictureRequest {
    std::string program_dir;
    int task_number = 0;
    int size = 12;
    int margin = kPatternMargin;
    // Empty: the field before any run. Otherwise the lines of an algorithm that is run
    // at full speed, its trace drawn.
    std::vector<std::string> algorithm;
    // The placement, 1 or 2, of each movable wall in turn, drawn and run under; walls
    // left out stand in placement 1.
    std::vector<int> placements;
    // Draw the union of the optimal solution's steps over every wall placement instead.
    bool optimal_trace = false;
    // Judge `algorithm` as the control run does, on every size and placement, and draw the
    // case it fails on as the work window shows it: both traces over each other, the
    // executor where the pupil's run ended, the legend under the field.
    bool failed_case = false;
    std::string output_path;  // .bmp or .png
};

// Draws and saves the picture; returns false and tells why on `errors` when the task
// cannot be read or the picture cannot be written.
bool MakeFieldPicture(const PictureRequest& request, std::ostream& errors);

// The command line: vertunya-pictures patterns|field ... (see --help).
int RunPicturesTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vertunya
