/*
 * Reads a task's text file into a TaskDefinition and lays one of its sizes out on the Field.
 * LoadTaskDefinition takes the header, the statement and the size sections in file order from one
 * TaskFileReader, whose position, line number and stop state are shared by all its methods. A
 * fault either is told and passed over or ends the reading, and a reader shows at most one message
 * box. SelectFieldLayout later copies the layout for field.Size, so the size must be set before
 * the call.
 */
#include "tasks/task_definition.h"

#include <algorithm>
#include <bitset>
#include <utility>

#include "host/file_io.h"
#include "text/course_text.h"
#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

constexpr std::string_view kCaptionAskDevelopers = "Ошибка. Обратитесь к разработчикам"_w;

// The character in a 1-based column, or '\0' past the end of the line.
char Column(std::string_view line, std::size_t column) {
    // Column 0 has to be refused as well, since `column - 1` would wrap round in the unsigned
    // type.
    return (column >= 1 && column <= line.size()) ? line[column - 1] : '\0';
}

bool IsRightAngle(int direction) {
    return direction == kEast || direction == kNorth || direction == kWest || direction == kSouth;
}

std::string LineLabel(int line_number) { return Join({"Строка "_w, IntToText(line_number), ": "}); }

}  // namespace

std::string SizeText(int size) { return Join({IntToText(size), "x", IntToText(size)}); }

bool TaskDefinition::IsSizeAvailable(int size) const { return LayoutFor(size) != nullptr; }

// The pointer leads into this definition, so it is good only until the definition is changed or
// destroyed. The range is tested before the cast, because a negative difference would turn into a
// huge index.
const FieldLayout* TaskDefinition::LayoutFor(int size) const {
    if (size < kMinFieldSize || size > kMaxFieldSize) return nullptr;
    const SizeLayout& entry = Layouts[static_cast<std::size_t>(size - kMinFieldSize)];
    return entry.Available ? &entry.Layout : nullptr;
}

std::string TaskFileName(int task_number) {
    return Join({"Tasks\\Pre\\t", IntToText(task_number), ".txt"});
}

// The reader owns its lines but only refers to `messages`, which must outlive it.
TaskFileReader::TaskFileReader(std::vector<std::string> lines, std::string full_path,
                               Messages& messages)
    : lines_(std::move(lines)), full_path_(std::move(full_path)), messages_(messages) {}

// A returned line is never empty, so callers may look at its first character without a test.
// Running out of lines is a fault here, not a normal end: it is told and stops the reader.
std::optional<std::string> TaskFileReader::ReadTaskLine() {
    if (stopped_) return std::nullopt;
    while (next_ < lines_.size()) {
        const std::string& line = lines_[next_++];
        if (!line.empty()) {
            line_number_ = static_cast<int>(next_);
            return line;
        }
    }
    // Once set, every later call returns nothing at once and shows no further box.
    stopped_ = true;
    if (!reported_) {
        reported_ = true;
        messages_.Show(MessageIcon::Error, kCaptionAskDevelopers, "Ошибка в файле задач"_w);
    }
    return std::nullopt;
}

// Only the first fault is shown. Reading goes on after it; StopReading is for faults that leave
// nothing sensible to read.
void TaskFileReader::ReportFault(std::string_view detail) {
    if (reported_) return;
    reported_ = true;
    messages_.Show(MessageIcon::Error, kCaptionAskDevelopers,
                   Join({"Ошибка в файле задач "_w, full_path_, "\r", detail}));
}

void TaskFileReader::StopReading(std::string_view detail) {
    ReportFault(detail);
    stopped_ = true;
}

// `first` and `last` are 1-based and both included. The message names the line read last, so
// `line` must be that line. A bad number stops the whole reader, not just this record.
std::optional<int> TaskFileReader::ReadNumber(std::string_view line, std::size_t first,
                                              std::size_t last) {
    const std::optional<int> value = ColumnInteger(Columns(line, first, last));
    if (!value) {
        StopReading(Join({LineLabel(line_number_), "в столбцах "_w, IntToText(first), "-",
                          IntToText(last), " должно стоять число."_w}));
    }
    return value;
}

bool TaskFileReader::ReadWallEntries(std::string_view data, std::vector<CellPoint>& walls) {
    // Entry k fills columns 6k-5..6k; a trailing incomplete entry is not one.
    for (std::size_t k = 1; 6 * k <= data.size(); ++k) {
        const std::optional<int> x = ReadNumber(data, 6 * k - 4, 6 * k - 3);
        if (!x) return false;
        const std::optional<int> y = ReadNumber(data, 6 * k - 1, 6 * k);
        if (!y) return false;
        walls.push_back({static_cast<int16_t>(*x), static_cast<int16_t>(*y)});
    }
    return true;
}

// Each placement is a letter and two numbers: columns 2, 4-5 and 7-8 for the first, 10, 12-13 and
// 15-16 for the second. The wall is built only after all four numbers have been read.
std::optional<MovableWall> TaskFileReader::ReadMovableWall(std::string_view data) {
    const std::optional<int> x1 = ReadNumber(data, 4, 5);
    if (!x1) return std::nullopt;
    const std::optional<int> y1 = ReadNumber(data, 7, 8);
    if (!y1) return std::nullopt;
    const std::optional<int> x2 = ReadNumber(data, 12, 13);
    if (!x2) return std::nullopt;
    const std::optional<int> y2 = ReadNumber(data, 15, 16);
    if (!y2) return std::nullopt;
    MovableWall wall;
    wall.Placement1 = {Column(data, 2), static_cast<int16_t>(*x1), static_cast<int16_t>(*y1)};
    wall.Placement2 = {Column(data, 10), static_cast<int16_t>(*x2), static_cast<int16_t>(*y2)};
    return wall;
}

// `header` is the section's first line, already read by the caller; the rest is read here up to
// and including the "E" line. A layout comes back only when that line is reached, so a section cut
// short by the end of the file gives nothing.
std::optional<FieldLayout> TaskFileReader::ReadSizeSection(int size, std::string_view header,
                                                           bool has_target) {
    if (stopped_ || size < kMinFieldSize || size > kMaxFieldSize) return std::nullopt;
    FieldLayout layout;
    const std::optional<int> x = ReadNumber(header, 3, 4);
    if (!x) return std::nullopt;
    const std::optional<int> y = ReadNumber(header, 6, 7);
    if (!y) return std::nullopt;
    const std::optional<int> direction = ReadNumber(header, 9, 11);
    if (!direction) return std::nullopt;
    if (!IsRightAngle(*direction)) {
        StopReading(Join({LineLabel(line_number_),
                          "направление исполнителя в т.А должно быть 0, 90, 180 или 270."_w}));
        return std::nullopt;
    }
    layout.Start = {static_cast<int16_t>(*x), static_cast<int16_t>(*y)};
    layout.StartDirection = static_cast<int16_t>(*direction);
    // Without a target, columns 13-17 are not looked at and may hold anything or be absent.
    if (has_target) {
        const std::optional<int> target_x = ReadNumber(header, 13, 14);
        if (!target_x) return std::nullopt;
        const std::optional<int> target_y = ReadNumber(header, 16, 17);
        if (!target_y) return std::nullopt;
        layout.Target = {static_cast<int16_t>(*target_x), static_cast<int16_t>(*target_y)};
    }

    while (true) {
        const std::optional<std::string> record = ReadTaskLine();
        if (!record) return std::nullopt;
        const char marker = (*record)[0];
        if (marker == 'E') return layout;
        // Lines with an unknown marker are skipped one at a time, without a message.
        if (marker != 'H' && marker != 'V' && marker != 'P') continue;
        // A marker's data line is taken whatever it begins with, even an "E".
        const std::optional<std::string> data = ReadTaskLine();
        if (!data) return std::nullopt;
        if (marker == 'H' || marker == 'V') {
            // Entries are appended, so several H or V records in one section add up.
            if (!ReadWallEntries(*data,
                                 marker == 'H' ? layout.HorizontalWalls : layout.VerticalWalls)) {
                return std::nullopt;
            }
            continue;
        }
        const std::optional<MovableWall> wall = ReadMovableWall(*data);
        if (!wall) return std::nullopt;
        // The extra wall's data line has been read and parsed by now, so the next record starts in
        // the right place; only the wall itself is dropped.
        if (layout.MovableWallCount >= kMaxMovableWalls) {
            ReportFault(Join({LineLabel(line_number_), "в поле "_w, SizeText(size),
                              " больше трёх подвижных стен; лишние стены не учитываются."_w}));
            continue;
        }
        layout.MovableWalls[static_cast<std::size_t>(layout.MovableWallCount++)] = *wall;
    }
}

// Until the header has been accepted, a failure leaves `task` as it was. After that `task` is
// overwritten even when the result is false, so a caller must not go on using the old task then.
bool LoadTaskDefinition(const std::string& program_dir, int task_number, TaskDefinition& task,
                        Messages& messages) {
    const std::string relative = TaskFileName(task_number);
    if (!FolderExists(program_dir)) {
        messages.Show(MessageIcon::Error, kCaptionReinstall,
                      Join({"Не найден путь "_w, PathText(program_dir), "\\", relative}));
        return false;
    }
    const BoundedRead read = ReadCourseFile(ResolveDataPath(program_dir, relative));
    // Told apart from the other failures, all of which are reported as a file that was not found.
    if (read.Status == ReadStatus::TooLarge) {
        messages.Show(MessageIcon::Error, kCaptionAskDevelopers,
                      TooLargeFileText(relative, kCourseFileLimit));
        return false;
    }
    if (read.Status != ReadStatus::Read) {
        messages.Show(MessageIcon::Error, kCaptionReinstall, Join({"Не найден файл "_w, relative}));
        return false;
    }
    const std::string full_path = Join({PathText(program_dir), "\\", relative});
    TaskFileReader reader(SplitLines(read.Bytes), full_path, messages);

    const std::optional<std::string> header = reader.ReadTaskLine();
    if (!header) return false;
    if ((*header)[0] != '#' || Columns(*header, 3, 5) != IntToText(task_number)) {
        messages.Show(MessageIcon::Error, kCaptionAskDevelopers,
                      Join({"Не та задача в файле "_w, full_path}));
        return false;
    }

    // From here on the definition is this file's: nothing of the previous task stays.
    task = TaskDefinition{};
    task.TaskNumber = task_number;
    // Column gives '\0' past the end of a short header, so a missing flag reads as false.
    task.ShowsPattern = Column(*header, 7) == '1';
    task.HasTarget = Column(*header, 9) == '1';
    // A header shorter than 14 characters keeps the default limit silently. A longer one with a
    // bad number or one out of range keeps it too, but with a message, and the reading goes on.
    if (header->size() >= 14) {
        const std::optional<int> limit = ColumnInteger(Columns(*header, 11, 14));
        if (limit && *limit >= 1 && *limit <= kMaxTimeLimit) {
            task.TimeLimit = *limit;
        } else {
            reader.ReportFault(Join({LineLabel(reader.LineNumber()),
                                     "время на решение в столбцах 11-14 должно быть числом "
                                     "секунд от 1 до 3599; задаче дано 300 секунд."_w}));
        }
    }
    task.StudyTask = header->size() >= 16 && Column(*header, 16) == '@';

    std::optional<std::string> line;
    while ((line = reader.ReadTaskLine()) && (*line)[0] != 'Z') task.Statement.push_back(*line);
    if (line) line = reader.ReadTaskLine();

    if (line && (*line)[0] == '0') {
        // One size: the menu stays closed; its 12x12 item stands for the one field.
        if (std::optional<FieldLayout> layout =
                reader.ReadSizeSection(kMinFieldSize, *line, task.HasTarget)) {
            task.Layouts[0] = {true, std::move(*layout)};
            task.SizeMenu.ItemUsable[0] = true;
        }
    } else if (line) {
        task.SeveralSizes = true;
        task.SizeMenu.Enabled = true;
        // One round for each size, in whatever order the file gives them; a digit that comes twice
        // replaces the earlier layout.
        while (true) {
            const char digit = (*line)[0];
            if (digit < '1' || digit > '4') {
                reader.StopReading(Join({LineLabel(reader.LineNumber()),
                                         "размер поля должен быть задан цифрой от 1 до 4."_w}));
                break;
            }
            // With the smallest size 12, '1' gives 1 + 12 - 1 = 12 and '4' gives 15.
            const int size = digit - '0' + kMinFieldSize - 1;
            std::optional<FieldLayout> layout = reader.ReadSizeSection(size, *line, task.HasTarget);
            // A broken section ends the reading, but the sizes read before it stay usable.
            if (!layout) break;
            const auto index = static_cast<std::size_t>(size - kMinFieldSize);
            task.Layouts[index] = {true, std::move(*layout)};
            task.SizeMenu.ItemUsable[index] = true;
            line = reader.ReadTaskLine();
            if (!line || (*line)[0] == 'F') break;
        }
    }

    // Shows nothing when a fault has already been told, so the pupil does not get a second box
    // about the same file.
    if (!task.HasUsableField12()) {
        reader.ReportFault("В файле нет описания поля 12x12: задача не может быть предложена."_w);
    }
    // Only a missing 12x12 field refuses the task at this point; a fault in a later section has
    // been told, but the task still loads.
    return task.HasUsableField12();
}

namespace {

// Every step tests the wall lists, so a file with thousands of walls would slow a run to a
// crawl. A repeated entry blocks and looks exactly like one entry, and a wall beyond cell
// -1..15 neither blocks a move nor falls inside any field picture, so the field keeps
// each wall that can matter once, in the order of its first appearance.
// Written over `distinct`, whose room is used again: the control run selects every size.
void KeepDistinctWalls(const std::vector<CellPoint>& walls, std::vector<CellPoint>& distinct) {
    constexpr int kSide = kMaxFieldSize + 2;  // cells -1..15
    std::bitset<kSide * kSide> seen;
    distinct.clear();
    for (const CellPoint& wall : walls) {
        const bool can_matter =
            wall.X >= -1 && wall.X <= kMaxFieldSize && wall.Y >= -1 && wall.Y <= kMaxFieldSize;
        if (!can_matter) continue;
        // Both coordinates are shifted by one so that -1 becomes 0: cell (-1, -1) has index 0 and
        // cell (15, 15) has 16 * 17 + 16 = 288, the last of 289 bits. The range test above keeps
        // the index within the set.
        const std::size_t cell = static_cast<std::size_t>((wall.Y + 1) * kSide + wall.X + 1);
        if (seen[cell]) continue;
        seen[cell] = true;
        distinct.push_back(wall);
    }
}

}  // namespace

// Takes field.Size as its input. When the task has no layout for that size it returns false and
// leaves the field untouched.
bool SelectFieldLayout(const TaskDefinition& task, Field& field) {
    const FieldLayout* layout = task.LayoutFor(field.Size);
    if (!layout) return false;
    field.Start = layout->Start;
    field.StartDirection = layout->StartDirection;
    field.HasTarget = task.HasTarget;
    // Without a target the point is set to (-1, -1), so the target of a previously selected task
    // does not linger.
    field.Target = task.HasTarget ? layout->Target : CellPoint{-1, -1};
    // Horizontal and vertical walls are thinned out separately, since one cell may have one of
    // each.
    KeepDistinctWalls(layout->HorizontalWalls, field.HorizontalWalls);
    KeepDistinctWalls(layout->VerticalWalls, field.VerticalWalls);
    field.MovableWalls = {};
    // Keeps the loop below within the array whatever count the layout holds.
    field.MovableWallCount = std::clamp(layout->MovableWallCount, 0, kMaxMovableWalls);
    for (std::size_t i = 0; i < static_cast<std::size_t>(field.MovableWallCount); ++i) {
        field.MovableWalls[i] = layout->MovableWalls[i];
        // Each movable wall starts in state 0, whatever state the layout's copy carries.
        field.MovableWalls[i].State = 0;
    }
    return true;
}

}  // namespace vertunya
