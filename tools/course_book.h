#pragma once

// The course book: a printable HTML book of a whole course for the teacher. An overview
// of the topics and levels, then every task with its statement, its fields at the start
// and its pattern, and apart from them an answer key with every optimal solution as the
// editor writes it, its counts and, in words, what the judge accepts.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace vertunya::course_tool {

// One picture of the book, drawn by the program's own field drawing.
struct BookPicture {
    std::string program_dir;
    int task_number = 0;
    int size = 12;
    // The union of the optimal solution's trace over every wall placement (the pattern),
    // else the field at the start.
    bool optimal_trace = false;
    // The placement, 1 or 2, of each movable wall in turn; walls left out stand in 1.
    std::vector<int> placements;
    std::string output_path;  // .png
};

// Draws one picture; false (and why, on the stream) when it cannot.
using DrawBookPicture = std::function<bool(const BookPicture&, std::ostream& errors)>;

// Writes ⟨out_folder⟩/index.html and its pictures under ⟨out_folder⟩/pictures. Every level
// that does not load and every task that cannot be read is told on `err` and left out of
// the book; returns the number of such problems.
int WriteCourseBook(const std::string& program_dir, const std::string& out_folder,
                    const DrawBookPicture& draw, std::ostream& err);

}  // namespace vertunya::course_tool
