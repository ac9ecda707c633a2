/*
 * Turns a TaskDefinition into the text of a task file and puts files into the course folder.
 * TaskFileLines lays out the header, the statement, a "Z" line and the size sections, and
 * TaskFileBytes ends each line with CR LF. SaveTaskFile hands those bytes, with the name from
 * TaskFileName, to WriteCourseFile, which finds the host path, makes the folders and leaves the
 * writing to WriteFileReplacing. No state is kept between calls.
 */
#include "tasks/task_file_writer.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "text/text_pieces.h"

namespace vertunya {

namespace {

// Walls stand ten to a data line, so that no line outgrows an editor's screen.
constexpr std::size_t kWallsPerLine = 10;

// A number in `width` columns with leading zeros; a negative one keeps its sign first.
std::string Padded(int value, int width) {
    char buffer[16];
    // The width is a minimum that counts the sign: 5 in two columns gives "05", and -1 in three
    // gives "-01". A longer number is not cut and would push the later columns right.
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

void AppendWalls(std::vector<std::string>& lines, char marker,
                 const std::vector<CellPoint>& walls) {
    // Every group of up to ten gets its own marker line: 23 walls make three pairs of lines
    // holding 10, 10 and 3, and an empty list writes nothing.
    for (std::size_t first = 0; first < walls.size(); first += kWallsPerLine) {
        lines.emplace_back(1, marker);
        std::string data;
        for (std::size_t i = first; i < walls.size() && i < first + kWallsPerLine; ++i) {
            data += Join({" ", Padded(walls[i].X, 2), " ", Padded(walls[i].Y, 2)});
        }
        lines.push_back(data);
    }
}

std::string PlacementText(const WallSegment& placement) {
    return Join({std::string(1, placement.Orientation), " ", Padded(placement.X, 2), " ",
                 Padded(placement.Y, 2)});
}

void AppendSection(std::vector<std::string>& lines, char digit, const FieldLayout& layout,
                   bool has_target) {
    // The target columns are filled even without a target: start 1, 12 and direction 90 then give
    // "0 01 12 090 -1 -1".
    const CellPoint target = has_target ? layout.Target : CellPoint{-1, -1};
    lines.push_back(Join({std::string(1, digit), " ", Padded(layout.Start.X, 2), " ",
                          Padded(layout.Start.Y, 2), " ", Padded(layout.StartDirection, 3), " ",
                          Padded(target.X, 2), " ", Padded(target.Y, 2)}));
    AppendWalls(lines, 'H', layout.HorizontalWalls);
    AppendWalls(lines, 'V', layout.VerticalWalls);
    for (int i = 0; i < layout.MovableWallCount && i < kMaxMovableWalls; ++i) {
        const MovableWall& wall = layout.MovableWalls[static_cast<std::size_t>(i)];
        lines.emplace_back("P");
        lines.push_back(
            Join({" ", PlacementText(wall.Placement1), " ", PlacementText(wall.Placement2)}));
    }
    lines.emplace_back("E");
}

}  // namespace

std::vector<std::string> TaskFileLines(const TaskDefinition& task) {
    std::vector<std::string> lines;
    std::string header = Join({"# ", Padded(task.TaskNumber, 3), " ", task.ShowsPattern ? "1" : "0",
                               " ", task.HasTarget ? "1" : "0", " ", Padded(task.TimeLimit, 4)});
    if (task.StudyTask) header += " @";
    lines.push_back(header);
    // The reader skips lines of length zero, so an empty statement line cannot be kept.
    for (const std::string& line : task.Statement) {
        if (!line.empty()) lines.push_back(line);
    }
    lines.emplace_back("Z");
    // With one size the file ends at the section's "E", without an "F" line.
    if (!task.SeveralSizes) {
        if (const FieldLayout* layout = task.LayoutFor(kMinFieldSize)) {
            AppendSection(lines, '0', *layout, task.HasTarget);
        }
        return lines;
    }
    for (int size = kMinFieldSize; size <= kMaxFieldSize; ++size) {
        if (const FieldLayout* layout = task.LayoutFor(size)) {
            // Sizes 12..15 get the digits 1..4; the digit 0 belongs to the single-size form above.
            AppendSection(lines, static_cast<char>('0' + size - kMinFieldSize + 1), *layout,
                          task.HasTarget);
        }
    }
    lines.emplace_back("F");
    return lines;
}

std::string TaskFileBytes(const TaskDefinition& task) {
    std::string bytes;
    for (const std::string& line : TaskFileLines(task)) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

std::string CourseFilePath(const std::string& course_dir, const std::string& relative) {
    std::filesystem::path path = HostPath(course_dir);
    std::string piece;
    for (const char c : relative) {
        if (c == '\\') {
            // Not every host takes a backslash as a separator, so the path is built piece by
            // piece; the last piece has no backslash after it and is added below the loop.
            path /= HostPath(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    path /= HostPath(piece);
    return PathString(path);
}

SaveResult WriteCourseFile(const std::string& course_dir, const std::string& relative,
                           std::string_view bytes) {
    const std::string path = CourseFilePath(course_dir, relative);
    // Given an error code, create_directories does not throw on a file system error; the caller
    // learns the outcome from the write's result alone.
    std::error_code ec;
    std::filesystem::create_directories(HostPath(path).parent_path(), ec);
    return WriteFileReplacing(path, bytes);
}

SaveResult SaveTaskFile(const std::string& course_dir, const TaskDefinition& task) {
    return WriteCourseFile(course_dir, TaskFileName(task.TaskNumber), TaskFileBytes(task));
}

}  // namespace vertunya
