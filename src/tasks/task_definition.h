#pragma once

// A task file Tasks\Pre\t<N>.txt: the task's flags, time limit and statement, and for each
// field size on which the task is posed the cells of А and Б, the start direction and the
// walls. Selecting a size copies its stored setup into the Field. The file is written back
// beside, in tasks/task_file_writer.h.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/messages.h"
#include "world/field.h"

namespace vertunya {

inline constexpr int kFieldSizeCount = kMaxFieldSize - kMinFieldSize + 1;
inline constexpr int kDefaultTimeLimit = 300;
// A time limit of an hour or more outlasts any lesson.
inline constexpr int kMaxTimeLimit = 3599;
// How much of a statement the work window shows uncut on a screen of 1024 x 768: three
// lines of the list beside the pattern panel, each of at most this many characters (measured
// in the window's own font). The course scripts keep the same figures (tools/course/course.py).
inline constexpr int kShownStatementLines = 3;
inline constexpr int kShownStatementWidth = 82;

// The stored setup of one field size.
struct FieldLayout {
    CellPoint Start;
    int16_t StartDirection = kEast;
    CellPoint Target{-1, -1};
    std::vector<CellPoint> HorizontalWalls;
    std::vector<CellPoint> VerticalWalls;
    // As in the Field: three slots, MovableWallCount of them in use.
    std::array<MovableWall, kMaxMovableWalls> MovableWalls{};
    int MovableWallCount = 0;
    friend bool operator==(const FieldLayout&, const FieldLayout&) = default;
};

struct SizeLayout {
    bool Available = false;
    FieldLayout Layout;
};

// The state of the work window's menu "Размер поля": whether it can be opened at all, and
// which of its items 12..15 (index 0..3) can be chosen.
struct FieldSizeMenu {
    bool Enabled = false;
    std::array<bool, kFieldSizeCount> ItemUsable{};
    friend bool operator==(const FieldSizeMenu&, const FieldSizeMenu&) = default;
};

struct TaskDefinition {
    int TaskNumber = 0;
    bool ShowsPattern = false;
    bool HasTarget = false;
    int TimeLimit = kDefaultTimeLimit;
    bool StudyTask = false;
    std::vector<std::string> Statement;
    bool SeveralSizes = false;
    // Index 0 is size 12. Only sections read to their end line are available.
    std::array<SizeLayout, kFieldSizeCount> Layouts{};
    FieldSizeMenu SizeMenu;

    bool IsSizeAvailable(int size) const;
    // The layout of an available size, or nullptr.
    const FieldLayout* LayoutFor(int size) const;
    // The task opens on 12x12, so a task without that field cannot be posed.
    bool HasUsableField12() const { return IsSizeAvailable(kMinFieldSize); }
};

// "Tasks\Pre\t<N>.txt", the task file's name relative to the program directory.
std::string TaskFileName(int task_number);

// A field size as the messages name it: "12x12".
std::string SizeText(int size);

// Reads one task file line by line. Every read skips lines of length zero; at the end of
// the file, and at the first fault of the file's content, the reading stops for good and
// the file's one message is shown.
class TaskFileReader {
  public:
    // full_path is the file's name as messages show it.
    TaskFileReader(std::vector<std::string> lines, std::string full_path, Messages& messages);

    // The next line of non-zero length; nothing once the reading has stopped. Meeting the
    // end of the file tells "Ошибка в файле задач".
    std::optional<std::string> ReadTaskLine();

    // Reads the header line and the records of one size section up to its "E" line into
    // a fresh layout. Returns the layout only when the whole section was read; a size
    // outside 12..15 reads nothing.
    std::optional<FieldLayout> ReadSizeSection(int size, std::string_view header, bool has_target);

    // Tells a fault of the file's content in a sentence of its own, under the file's
    // name; only the first message for a file is shown.
    void ReportFault(std::string_view detail);
    // The same, and nothing more is read from the file.
    void StopReading(std::string_view detail);

    bool Stopped() const { return stopped_; }
    // 1-based number of the line that ReadTaskLine returned last.
    int LineNumber() const { return line_number_; }

  private:
    // The number in columns first..last (1-based) of a line; a fault stops the reading.
    std::optional<int> ReadNumber(std::string_view line, std::size_t first, std::size_t last);
    bool ReadWallEntries(std::string_view data, std::vector<CellPoint>& walls);
    std::optional<MovableWall> ReadMovableWall(std::string_view data);

    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    int line_number_ = 0;
    std::string full_path_;
    Messages& messages_;
    bool reported_ = false;
    bool stopped_ = false;
};

// Reads ⟨program_dir⟩\Tasks\Pre\t<N>.txt into `task`. When the folder or the file is
// missing, or the file is of another task, `task` keeps what it held. Once the header is
// accepted, `task` is filled afresh with what the file holds, whole size sections only.
// Returns true when the task can be posed: its file was read and it holds a whole
// 12x12 field. The reader draws nothing: the caller then sets the field size to 12.
bool LoadTaskDefinition(const std::string& program_dir, int task_number, TaskDefinition& task,
                        Messages& messages);

// Copies the layout of field.Size into the field: А with its direction, Б (or -1, -1),
// both fixed wall lists and the movable walls, which stand nowhere until they are shown.
// A size that the task does not hold leaves the field as it was and gives false.
bool SelectFieldLayout(const TaskDefinition& task, Field& field);

}  // namespace vertunya
