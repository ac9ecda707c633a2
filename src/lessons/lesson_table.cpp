/*
 * Looks up one level of one topic in the task table and copies its numbers into the lesson state.
 * The file is read whole, split into lines and walked forward once: topic header, level header,
 * parameter line, task-number line. The reader cannot step back, so the reads must keep the order
 * of the file. A read past the end repeats the last line instead of failing, which is why the
 * searches also ask the reader whether the end was reached.
 */
#include "lessons/lesson_table.h"

#include <optional>
#include <string_view>
#include <utility>

#include "host/file_io.h"
#include "text/course_text.h"
#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

constexpr std::string_view kCaptionSpoiled = "Ошибка. Испорчен файл"_w;

// The one-digit number in column 2 of a topic or level header.
std::optional<int> HeaderNumber(std::string_view line) {
    // Only the character right after the mark is looked at: "#3" gives 3, and "#12" gives 1.
    if (line.size() < 2 || line[1] < '0' || line[1] > '9') return std::nullopt;
    return line[1] - '0';
}

}  // namespace

LessonTableReader::LessonTableReader(std::vector<std::string> lines, Messages& messages)
    : lines_(std::move(lines)), messages_(messages) {}

std::string LessonTableReader::ReadNonEmptyLine() {
    while (next_ < lines_.size()) {
        const std::string& line = lines_[next_++];
        if (!line.empty()) {
            // Kept as a copy because a read past the end has to give this line again.
            previous_ = line;
            return previous_;
        }
    }
    // The flag keeps the message to one per file and lets the caller tell a repeated line from a
    // fresh one. In a file without a single non-empty line previous_ is still empty, and that is
    // the result.
    if (!met_end_) {
        met_end_ = true;
        messages_.Show(MessageIcon::Error, "Ошибка. Файл испорчен"_w, "Ошибка в файле задач"_w);
    }
    return previous_;
}

bool LoadLevel(const std::string& program_dir, int topic, int level, LessonState& state,
               Messages& messages) {
    // Tells the fault and gives false, so that each refusal below is a single return.
    const auto fail = [&](std::string_view caption, std::string_view text) {
        messages.Show(MessageIcon::Error, caption, text);
        return false;
    };

    if (!FolderExists(program_dir)) {
        return fail(kCaptionReinstall,
                    Join({"Не найден путь "_w, PathText(program_dir), "\\Tasks\\lesZUV.txt"}));
    }
    const BoundedRead read = ReadCourseFile(ResolveDataPath(program_dir, "Tasks\\leszuv.txt"));
    if (read.Status == ReadStatus::TooLarge) {
        return fail(kCaptionSpoiled, TooLargeFileText("lesZUV.txt", kCourseFileLimit));
    }
    if (read.Status != ReadStatus::Read)
        return fail(kCaptionReinstall, "Не найден файл lesZUV.txt"_w);
    LessonTableReader reader(SplitLines(read.Bytes), messages);

    // The first section of the topic; sections of other topics are passed over whole.
    bool topic_found = false;
    // Each turn starts on a topic header; a line without "#" in that place ends the search as not
    // found.
    while (!reader.AtEnd()) {
        const std::string header = reader.ReadNonEmptyLine();
        if (!StartsWith(header, "#")) break;
        const std::optional<int> number = HeaderNumber(header);
        if (!number) {
            return fail(kCaptionSpoiled, Join({"Не указан номер темы урока в строке\r"_w, header}));
        }
        if (*number == topic) {
            topic_found = true;
            break;
        }
        std::string line;
        // The "%" line closes a section and is consumed here, so the next read gives the following
        // topic's header. AtEnd stops the loop in a file where the last "%" is missing.
        do {
            line = reader.ReadNonEmptyLine();
        } while (!StartsWith(line, "%") && !reader.AtEnd());
    }
    if (!topic_found) return fail(kCaptionSpoiled, "Задачи темы урока не найдены в файле"_w);

    // The first block of the level within the section; each block is three lines.
    std::string header = reader.ReadNonEmptyLine();
    // A line other than "@", such as the "%" that closes the section, ends the search, so a level
    // is never taken from the next topic.
    while (true) {
        if (!StartsWith(header, "@")) {
            return fail(kCaptionSpoiled, "Задачи уровня не найдены в файле"_w);
        }
        const std::optional<int> number = HeaderNumber(header);
        if (!number) {
            return fail(kCaptionSpoiled, Join({"Не указан номер уровня в строке\r"_w, header}));
        }
        if (*number == level) break;
        // Past the end every read repeats the same header: the level is not there.
        if (reader.MetEnd()) return fail(kCaptionSpoiled, "Задачи уровня не найдены в файле"_w);
        // The parameter line and the task numbers of an unwanted level are dropped; the third read
        // is the next header.
        reader.ReadNonEmptyLine();
        reader.ReadNonEmptyLine();
        header = reader.ReadNonEmptyLine();
    }

    // With no entries the index 0 is only a filler: each use of it below is guarded by
    // has_entries.
    const bool has_entries = level >= 1 && level <= kLevelCount;
    const auto entry = static_cast<std::size_t>(has_entries ? level - 1 : 0);
    LevelSpec& level_spec = state.CurrentLevel;

    // Fixed columns, counted from 1: "05 4 3 1 5" gives 5 tasks, a window of 4, 3 needed and 1.5
    // points for each.
    const std::string parameters = reader.ReadNonEmptyLine();
    const std::optional<int> count = ColumnInteger(Columns(parameters, 1, 2));
    // The upper bound also keeps the loop over TaskNumbers inside its sixteen slots.
    if (!count || *count < 1 || *count > kMaxTasksPerLevel) {
        return fail(kCaptionSpoiled, "Ошибка в общем количестве задач уровня"_w);
    }
    level_spec.TaskCount = *count;
    if (has_entries) state.Levels[entry].TaskCount = *count;

    const std::optional<int> window = ColumnInteger(Columns(parameters, 4, 4));
    if (!window) return fail(kCaptionSpoiled, "Ошибка в количестве задач уровня, реш. подряд"_w);
    level_spec.WindowSize = *window;

    const std::optional<int> needed = ColumnInteger(Columns(parameters, 6, 6));
    if (!needed) {
        return fail(kCaptionSpoiled, "Ошибка в количестве задач уровня, необх. для реш."_w);
    }
    level_spec.NeededCount = *needed;
    if (has_entries) state.Levels[entry].NeededCount = *needed;

    const std::optional<int> whole = ColumnInteger(Columns(parameters, 8, 8));
    const std::optional<int> tenths = ColumnInteger(Columns(parameters, 10, 10));
    if (!whole || !tenths) {
        return fail(kCaptionSpoiled, "Ошибка в числе баллов за задачи уровня"_w);
    }
    // The divisor is 10.0 because whole-number division would lose the tenths: 1 and 5 give 1.5.
    level_spec.PointsPerTask = *whole + *tenths / 10.0;
    if (has_entries) state.PointsPerTask[entry] = level_spec.PointsPerTask;

    const std::string numbers = reader.ReadNonEmptyLine();
    // Past the end the parameter line would stand again as the task numbers.
    if (reader.MetEnd()) {
        return fail(kCaptionSpoiled, "Ошибка в количестве задач уровня или в номерах задач"_w);
    }
    // Each number takes three columns and a separator: the first stands in columns 1 to 3, the
    // second in 5 to 7, the sixteenth in 61 to 63.
    for (std::size_t i = 0; i < static_cast<std::size_t>(*count); ++i) {
        const std::optional<int> task = ColumnInteger(Columns(numbers, 4 * i + 1, 4 * i + 3));
        if (!task) {
            return fail(kCaptionSpoiled, "Ошибка в количестве задач уровня или в номерах задач"_w);
        }
        level_spec.TaskNumbers[i] = *task;
    }
    // CurrentLevel is used again for every level, so the numbers of a longer level loaded before
    // must be wiped.
    for (std::size_t i = static_cast<std::size_t>(*count); i < level_spec.TaskNumbers.size(); ++i) {
        level_spec.TaskNumbers[i] = 0;
    }
    return true;
}

}  // namespace vertunya
