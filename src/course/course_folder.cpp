/*
 * Changes the tasks of a course folder on disk and keeps the lesson table in step with them. An
 * operation runs inside Recorded, which takes a snapshot of Tasks before and after it and keeps
 * the difference as an undo step. Inside, an operation on tasks checks the place, changes files
 * and the table in memory, and ends in Renumber, which numbers tasks by place, renames their files
 * and writes the table last. New and copied tasks start under a spare number from FreeNumber until
 * Renumber gives them one by place. Failures leave their reason in problem_ through Fail.
 */
#include "course/course_folder.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "algorithm/algorithm_text.h"
#include "editor/algorithm_file.h"
#include "host/file_io.h"
#include "tasks/task_file_writer.h"
#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

constexpr std::string_view kTableName = "Tasks\\lesZUV.txt";

// Pads with zeros on the left, so 7 gives "007"; a longer number is not cut.
std::string Number3(int number) {
    std::string text = IntToText(number);
    while (text.size() < 3) text.insert(text.begin(), '0');
    return text;
}

std::string SolutionName(int n) { return Join({"Tasks\\Dec\\nro", IntToText(n), ".txt"}); }
std::string PatternName(int n) { return Join({"Tasks\\Pat\\nblack", IntToText(n), ".bmp"}); }
std::string PageName(int n) { return Join({"Tasks\\Hel\\p", IntToText(n), "p1.htm"}); }
std::string PictureName(int n, char letter) {
    return Join({"Tasks\\Hel\\p", IntToText(n), std::string(1, letter), ".png"});
}

// Replaces every occurrence of `from` in `text` by `to`.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on after the inserted text, so a `to` that contains `from` is not replaced
    // again. `from` must not be empty: it would match everywhere and the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A file of task `from` as it must read under number `to` at place `ordinal`.
std::string Renamed(const std::string& relative, std::string bytes, int from, int to, int ordinal) {
    if (StartsWith(relative, "Tasks\\Pre\\")) {
        // The header's columns 3..5 name the task; the first line of non-zero length is it.
        std::size_t start = 0;
        while (start < bytes.size() && (bytes[start] == '\r' || bytes[start] == '\n')) ++start;
        // Columns 3..5 are offsets 2..4 from the '#', and the size test makes sure they exist.
        // Exactly three characters are replaced, so the rest of the header keeps its columns.
        if (bytes.size() >= start + 5 && bytes[start] == '#') {
            bytes.replace(start + 2, 3, Number3(to));
        }
        return bytes;
    }
    const bool solution =
        StartsWith(relative, "Tasks\\Dec\\") || StartsWith(relative, "Tasks\\Alt\\");
    // The first line of a solution carries the task's place in its level, not its number. An
    // ordinal of 0 means the place is not known yet and leaves the line alone. Only the text
    // before the first line break is replaced; a file without a break is a single line and is
    // replaced whole.
    if (solution && ordinal > 0 && StartsWith(bytes, line_text::kAlgorithmName)) {
        const std::size_t end = bytes.find_first_of("\r\n");
        bytes.replace(0, end == std::string::npos ? bytes.size() : end,
                      Join({line_text::kAlgorithmName, IntToText(ordinal)}));
        return bytes;
    }
    // The opening quote is part of the searched text, so "p111a.png" in quotes becomes "p112a.png"
    // while a bare p111 in the prose stays.
    if (StartsWith(relative, "Tasks\\Hel\\") && relative.ends_with(".htm")) {
        // The page names its pictures p<N>a.png, p<N>b.png ...
        return ReplaceAll(std::move(bytes), Join({"\"p", IntToText(from)}),
                          Join({"\"p", IntToText(to)}));
    }
    return bytes;
}

// The same name under another number.
std::string RenamedName(const std::string& relative, int from, int to) {
    // Only the first run of digits in the file name is looked at, and only if it starts with the
    // old number: from 111 to 112, alt111_2.txt becomes alt112_2.txt and p111p1.htm becomes
    // p112p1.htm. A name without a backslash works too, since npos + 1 wraps to 0.
    const std::string old_number = IntToText(from);
    const std::size_t slash = relative.rfind('\\');
    std::string name = relative.substr(slash + 1);
    const std::size_t at = name.find_first_of("0123456789");
    if (at != std::string::npos && name.compare(at, old_number.size(), old_number) == 0) {
        name.replace(at, old_number.size(), IntToText(to));
    }
    return relative.substr(0, slash + 1) + name;
}

std::string WriteProblem(const std::string& relative) {
    return Join({"Не удалось записать файл "_w, relative, "."_w});
}

}  // namespace

// The three digits are topic, level and place: 2, 3, 4 gives 234. Each must be 1..9, so that it
// fills one digit; place 10 gives 0, which callers take as "no number".
int CourseTaskNumber(int topic, int level, int place) {
    if (topic < 1 || topic > 9 || level < 1 || level > 9 || place < 1 || place > 9) return 0;
    return topic * 100 + level * 10 + place;
}

std::string AlternativeFileName(int task_number, int k) {
    return Join({"Tasks\\Alt\\alt", IntToText(task_number), "_", IntToText(k), ".txt"});
}

// Tries a fixed set of names instead of listing the folder, so a file named in another way is not
// carried along when its task is renumbered. An empty result also serves as the sign that no file
// holds the number.
std::vector<std::string> TaskFileNames(const std::string& course_dir, int n) {
    std::vector<std::string> candidates = {TaskFileName(n), SolutionName(n), PatternName(n),
                                           PageName(n)};
    for (int k = 1; k <= kMaxAlternatives; ++k) candidates.push_back(AlternativeFileName(n, k));
    for (char letter = 'a'; letter <= 'z'; ++letter) candidates.push_back(PictureName(n, letter));
    std::vector<std::string> present;
    for (const std::string& name : candidates) {
        if (FileExists(CourseFilePath(course_dir, name))) present.push_back(name);
    }
    return present;
}

// Both refusals come before anything is created, so a refused target folder is left as it was.
// `problem` is set only when the result is false.
bool CopyCourse(const std::string& from, const std::string& to, std::string& problem) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!FileExists(CourseFilePath(from, std::string(kTableName)))) {
        problem = "В папке установленного курса нет таблицы уроков Tasks\\lesZUV.txt."_w;
        return false;
    }
    if (fs::exists(HostPath(to) / "Tasks", ec) || fs::exists(HostPath(to) / "Lessons", ec)) {
        problem =
            "В выбранной папке уже есть курс (папка Tasks или Lessons): выберите пустую папку."_w;
        return false;
    }
    fs::create_directories(HostPath(to), ec);
    // Links are followed: an installed course keeps its timetable under /etc through one,
    // and the teacher's copy gets the files themselves.
    for (const char* part : {"Lessons", "Tasks"}) {
        // A source without Lessons is still copied; Tasks must be there, as the table found above
        // lies in it.
        if (!fs::exists(HostPath(from) / part, ec)) continue;
        fs::copy(HostPath(from) / part, HostPath(to) / part, fs::copy_options::recursive, ec);
        if (ec) {
            problem = Join({"Не удалось скопировать курс: "_w, PathText(ec.message())});
            return false;
        }
    }
    // The installed course may be read-only; the teacher's copy is the teacher's to edit.
    for (const auto& entry : fs::recursive_directory_iterator(HostPath(to), ec)) {
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ec);
    }
    return true;
}

// With an error code passed in, a path that does not exist gives false instead of an exception.
bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(HostPath(a), HostPath(b), ec);
}

// A failed read throws nothing here: IsOpen() stays false and Problem() has the reason.
CourseFolder::CourseFolder(std::string course_dir) : dir_(std::move(course_dir)) {
    open_ = ReadTable();
}

// table_ is replaced only after the text has parsed, so a failed read leaves the previous table in
// place.
bool CourseFolder::ReadTable() {
    const std::optional<std::vector<std::string>> lines =
        ReadTextLines(CourseFilePath(dir_, std::string(kTableName)));
    if (!lines) return Fail("В папке курса нет таблицы уроков Tasks\\lesZUV.txt."_w);
    CourseTableRead read = ParseCourseTable(*lines);
    if (!read.Table) return Fail(read.Problem);
    table_ = std::move(*read.Table);
    return true;
}

template <class Operation>
auto CourseFolder::Recorded(Operation operation) {
    // The table file lies in Tasks too, so a change of a level's rule is caught by the same
    // snapshots as a change of task files. The return type is deduced because operations give
    // either a bool or a task number.
    const std::string tasks = PathString(HostPath(dir_) / "Tasks");
    const std::optional<FolderSnapshot> before = TakeSnapshot(tasks);
    auto result = operation();
    // Taken whether or not the operation succeeded, so that files a failed operation had already
    // changed belong to the step as well.
    const std::optional<FolderSnapshot> after =
        before ? TakeSnapshot(tasks) : std::optional<FolderSnapshot>();
    if (after) {
        history_.Record(StepBetween(*before, *after));
    } else {
        // Without the folder as it was, no step could put it back.
        history_.Clear();
    }
    return result;
}

// The history puts the files back, then the table is read from disk again, because table_ in
// memory still describes the course after the step.
bool CourseFolder::Undo() {
    if (!history_.Undo(PathString(HostPath(dir_) / "Tasks"))) {
        return Fail(
            "Не удалось вернуть файлы курса, как они были: их не записать, или они изменились после этого шага."_w);
    }
    return ReadTable();
}

bool CourseFolder::Redo() {
    if (!history_.Redo(PathString(HostPath(dir_) / "Tasks"))) {
        return Fail(
            "Не удалось снова изменить файлы курса: их не записать, или они изменились после отмены."_w);
    }
    return ReadTable();
}

// Returns false so that a caller can fail in one statement; functions that give a task number
// write `Fail(...), 0`. Success does not clear problem_, so it has meaning only right after a
// failure.
bool CourseFolder::Fail(std::string_view problem) {
    problem_ = std::string(problem);
    return false;
}

// With 4 tasks in the level, an existing place is 1..4 and a place to insert at is 1..5, the last
// one meaning the end. A level of 9 takes no insertion, since a tenth place has no number in
// CourseTaskNumber.
bool CourseFolder::ValidPlace(int topic, int level, int place, bool for_insert) {
    const CourseLevel* entry = table_.FindLevel(topic, level);
    if (!entry) return Fail("Такого уровня нет в таблице уроков."_w);
    const int count = static_cast<int>(entry->TaskNumbers.size());
    if (place < 1 || place > count + (for_insert ? 1 : 0)) {
        return Fail("Такого места нет в уровне."_w);
    }
    if (for_insert && count >= 9) {
        return Fail("В уровне уже 9 задач: номера задач (тема, уровень, место) кончились."_w);
    }
    return true;
}

bool CourseFolder::SetLevelRule(int topic, int level, int window, int needed, int points_tenths) {
    return Recorded([&] { return ChangeLevelRule(topic, level, window, needed, points_tenths); });
}

bool CourseFolder::ChangeLevelRule(int topic, int level, int window, int needed,
                                   int points_tenths) {
    CourseLevel* entry = table_.FindLevel(topic, level);
    if (!entry) return Fail("Такого уровня нет в таблице уроков."_w);
    // Checked before the entry is touched, so a refused rule leaves the level as it was. Points
    // are kept in tenths: 99 stands for 9.9.
    if (window < 1 || window > 9 || needed < 1 || needed > window || points_tenths < 0 ||
        points_tenths > 99) {
        return Fail(
            "Правило уровня: из последних 1..9 задач решить от 1 до их числа, баллов от 0.0 до 9.9."_w);
    }
    entry->WindowSize = window;
    entry->NeededCount = needed;
    entry->PointsTenths = points_tenths;
    return WriteTable();
}

// Every line ends in CR LF, the last one too.
bool CourseFolder::WriteTable() {
    std::string bytes;
    for (const std::string& line : CourseTableLines(table_)) bytes += line + "\r\n";
    if (WriteCourseFile(dir_, std::string(kTableName), bytes) != SaveResult::Saved) {
        return Fail(WriteProblem(std::string(kTableName)));
    }
    return true;
}

// Goes down from 999 and asks both the table and the folder, because files that no table entry
// names would otherwise be overwritten. The number is meant to be temporary: Renumber replaces it
// when the number of the place is free. Gives 0 when all 900 are taken.
int CourseFolder::FreeNumber() const {
    const std::vector<int> used = table_.AllTasks();
    for (int n = 999; n >= 100; --n) {
        if (std::find(used.begin(), used.end(), n) == used.end() &&
            TaskFileNames(dir_, n).empty()) {
            return n;
        }
    }
    return 0;
}

void CourseFolder::RemoveTaskFiles(int task_number) {
    for (const std::string& name : TaskFileNames(dir_, task_number)) {
        std::error_code ec;
        std::filesystem::remove(HostPath(CourseFilePath(dir_, name)), ec);
    }
}

// Copies under the new number with ordinal 0, so a solution keeps its first line until Renumber
// knows the place. A failure may leave some copies behind, and CopyTask then removes them. The
// source goes only after the last file has been written.
bool CourseFolder::CopyTaskFiles(int from, int to, bool remove_source) {
    for (const std::string& name : TaskFileNames(dir_, from)) {
        std::optional<std::string> bytes = ReadFileBytes(CourseFilePath(dir_, name));
        if (!bytes) return Fail(Join({"Не удалось прочитать файл "_w, name, "."_w}));
        const std::string target = RenamedName(name, from, to);
        if (WriteCourseFile(dir_, target, Renamed(name, *bytes, from, to, 0)) !=
            SaveResult::Saved) {
            return Fail(WriteProblem(target));
        }
    }
    if (remove_source) RemoveTaskFiles(from);
    return true;
}

// Expects table_ to hold the new order of tasks already. It plans the numbers, settles conflicts,
// reads all the files, writes them, removes the old names, and only then changes the numbers in
// the table. This order matters, as one task's new number is often another's old one.
bool CourseFolder::Renumber(const std::vector<std::pair<int, int>>& levels) {
    struct Change {
        int From = 0;
        int To = 0;
        int Ordinal = 0;
    };
    std::vector<Change> changes;
    std::set<int> planned_from;
    for (const auto& [topic, level] : levels) {
        CourseLevel* entry = table_.FindLevel(topic, level);
        if (!entry) continue;
        for (std::size_t i = 0; i < entry->TaskNumbers.size(); ++i) {
            const int from = entry->TaskNumbers[i];
            // A shared task still takes up its place: in level 2 of topic 1 holding 121, 340 and
            // 122, with 340 shared, the third task is to become 123.
            if (table_.PlacesOf(from).size() > 1) continue;  // shared: it keeps its number
            const int ordinal = static_cast<int>(i + 1);
            const int to = CourseTaskNumber(topic, level, ordinal);
            // A place without a number of its own leaves the task under the one it has.
            changes.push_back({from, to == 0 ? from : to, ordinal});
            planned_from.insert(from);
        }
    }
    // A number held by a task outside the plan (or by files no table names) is not taken.
    const std::vector<int> all = table_.AllTasks();
    for (Change& change : changes) {
        // A target that belongs to a task of the plan is let through here, since that task may be
        // moving away; if it stays after all, the loop below finds the clash.
        if (change.To == change.From || planned_from.contains(change.To)) continue;
        const bool taken = std::find(all.begin(), all.end(), change.To) != all.end() ||
                           !TaskFileNames(dir_, change.To).empty();
        if (taken) change.To = change.From;
    }
    // Two tasks of the plan must not end under one number.
    // A task that keeps its number holds it, so a clash sends the other one back to its
    // own number; the old numbers differ, so this ends.
    for (bool clash = true; clash;) {
        // Example: 999 is to become 111 and 111 to become 112, but stray files hold 112. The check
        // above keeps 111 where it is, so two tasks now claim 111 and 999 goes back to 999. The
        // holders are counted again after each step back, because it can cause a new clash.
        clash = false;
        std::map<int, int> holders;
        for (const Change& change : changes) ++holders[change.To];
        for (Change& change : changes) {
            if (change.To != change.From && holders[change.To] > 1) {
                change.To = change.From;
                clash = true;
                break;
            }
        }
    }

    // Everything is read first, so that a chain of renames (A to B, B to C) loses nothing.
    struct File {
        std::string Name;
        std::string Bytes;
    };
    // Reading ends before the first write, so an unreadable file stops the renumbering before it
    // has changed anything on disk.
    std::vector<std::pair<Change, std::vector<File>>> contents;
    for (const Change& change : changes) {
        std::vector<File> files;
        for (const std::string& name : TaskFileNames(dir_, change.From)) {
            std::optional<std::string> bytes = ReadFileBytes(CourseFilePath(dir_, name));
            if (!bytes) return Fail(Join({"Не удалось прочитать файл "_w, name, "."_w}));
            files.push_back({name, std::move(*bytes)});
        }
        contents.emplace_back(change, std::move(files));
    }
    // The names that hold valid contents after the writing; the removal below spares them.
    std::set<std::string> written;
    for (const auto& [change, files] : contents) {
        for (const File& file : files) {
            const std::string target = RenamedName(file.Name, change.From, change.To);
            const std::string bytes =
                Renamed(file.Name, file.Bytes, change.From, change.To, change.Ordinal);
            // A file may keep its name and still change, when its task's ordinal in the first line
            // differs. One that stays the same is not written but is still noted, or the removal
            // would delete it.
            if (target == file.Name && bytes == file.Bytes) {
                written.insert(target);
                continue;
            }
            if (WriteCourseFile(dir_, target, bytes) != SaveResult::Saved) {
                return Fail(WriteProblem(target));
            }
            written.insert(target);
        }
    }
    // Removes old names that no task has taken over. With 111 going to 112 and 112 to 113,
    // nro111.txt goes and nro112.txt stays with its new contents; if 111 had no pattern,
    // nblack112.bmp goes too, so the task now numbered 112 does not inherit a foreign picture.
    for (const auto& [change, files] : contents) {
        for (const File& file : files) {
            if (written.contains(file.Name)) continue;
            std::error_code ec;
            std::filesystem::remove(HostPath(CourseFilePath(dir_, file.Name)), ec);
        }
    }
    for (const auto& [topic, level] : levels) {
        CourseLevel* entry = table_.FindLevel(topic, level);
        if (!entry) continue;
        // The break is needed: with 111 to 112 and 112 to 113 in the plan, a number just set to
        // 112 would otherwise match again and become 113. Shared numbers are in no change and
        // stay.
        for (int& number : entry->TaskNumbers) {
            for (const Change& change : changes) {
                if (change.From == number) {
                    number = change.To;
                    break;
                }
            }
        }
    }
    return WriteTable();
}

int CourseFolder::AddTask(int topic, int level, int place, TaskDefinition task,
                          const std::vector<std::string>& solution_lines) {
    return Recorded([&] { return InsertTask(topic, level, place, task, solution_lines); });
}

// Files are written under the spare number first, and the table in memory is touched only once
// both are saved.
int CourseFolder::InsertTask(int topic, int level, int place, TaskDefinition task,
                             const std::vector<std::string>& solution_lines) {
    if (!ValidPlace(topic, level, place, true)) return 0;
    const int number = FreeNumber();
    if (number == 0) return Fail("Свободных номеров задач не осталось."_w), 0;
    task.TaskNumber = number;
    if (SaveTaskFile(dir_, task) != SaveResult::Saved)
        return Fail(WriteProblem(TaskFileName(number))), 0;
    if (WriteCourseFile(dir_, SolutionName(number), AlgorithmFileBytes(solution_lines)) !=
        SaveResult::Saved) {
        // Takes back the task file saved just above, so the spare number is free again.
        RemoveTaskFiles(number);
        return Fail(WriteProblem(SolutionName(number))), 0;
    }
    std::vector<int>& numbers = table_.FindLevel(topic, level)->TaskNumbers;
    numbers.insert(numbers.begin() + (place - 1), number);
    if (!Renumber({{topic, level}})) return 0;
    // Read from the table again because Renumber may have replaced the spare number, for instance
    // 999 by 123.
    return table_.FindLevel(topic, level)->TaskNumbers[static_cast<std::size_t>(place - 1)];
}

int CourseFolder::DuplicateTask(int topic, int level, int place) {
    return Recorded([&] { return CopyTask(topic, level, place); });
}

int CourseFolder::CopyTask(int topic, int level, int place) {
    // The second check asks whether the level can take one more task right after the original,
    // which refuses a full level before any file is copied.
    if (!ValidPlace(topic, level, place, false) || !ValidPlace(topic, level, place + 1, true))
        return 0;
    std::vector<int>& numbers = table_.FindLevel(topic, level)->TaskNumbers;
    const int source = numbers[static_cast<std::size_t>(place - 1)];
    const int copy = FreeNumber();
    if (copy == 0) return Fail("Свободных номеров задач не осталось."_w), 0;
    if (!CopyTaskFiles(source, copy, false)) {
        RemoveTaskFiles(copy);
        return 0;
    }
    // Index `place` is the slot after the original: a copy of the task at place 2, index 1, goes
    // to index 2.
    numbers.insert(numbers.begin() + place, copy);
    if (!Renumber({{topic, level}})) return 0;
    return table_.FindLevel(topic, level)->TaskNumbers[static_cast<std::size_t>(place)];
}

bool CourseFolder::RemoveTask(int topic, int level, int place) {
    return Recorded([&] { return TakeOutTask(topic, level, place); });
}

bool CourseFolder::TakeOutTask(int topic, int level, int place) {
    if (!ValidPlace(topic, level, place, false)) return false;
    std::vector<int>& numbers = table_.FindLevel(topic, level)->TaskNumbers;
    if (numbers.size() == 1) return Fail("В уровне должна остаться хотя бы одна задача."_w);
    const int number = numbers[static_cast<std::size_t>(place - 1)];
    numbers.erase(numbers.begin() + (place - 1));
    // Asked after the erase, so it counts the places that remain. The files must go before
    // Renumber: with 112 taken out of 111, 112, 113, the last task can become 112 only when
    // neither the table nor a file holds that number.
    if (table_.PlacesOf(number).empty()) RemoveTaskFiles(number);
    return Renumber({{topic, level}});
}

int CourseFolder::MoveTask(int topic, int level, int place, int to_topic, int to_level,
                           int to_place) {
    return Recorded([&] { return PutTask(topic, level, place, to_topic, to_level, to_place); });
}

int CourseFolder::PutTask(int topic, int level, int place, int to_topic, int to_level,
                          int to_place) {
    if (!ValidPlace(topic, level, place, false)) return 0;
    std::vector<int>& from_numbers = table_.FindLevel(topic, level)->TaskNumbers;
    const bool same_level = topic == to_topic && level == to_level;
    if (!same_level && from_numbers.size() == 1) {
        return Fail("В уровне должна остаться хотя бы одна задача."_w), 0;
    }
    const int number = from_numbers[static_cast<std::size_t>(place - 1)];
    // The task leaves first, so the target place is checked against the shortened level: the first
    // of three tasks may go to place 3, the end. A move within a full level of 9 passes for the
    // same reason.
    from_numbers.erase(from_numbers.begin() + (place - 1));
    if (!ValidPlace(to_topic, to_level, to_place, true)) {
        // Puts the task back where it was, so a refused target leaves the table in memory
        // unchanged.
        from_numbers.insert(from_numbers.begin() + (place - 1), number);
        return 0;
    }
    std::vector<int>& to_numbers = table_.FindLevel(to_topic, to_level)->TaskNumbers;
    to_numbers.insert(to_numbers.begin() + (to_place - 1), number);
    // Both levels go into one call, so that a number given up in one can be taken in the other
    // within the same plan.
    std::vector<std::pair<int, int>> levels = {{to_topic, to_level}};
    if (!same_level) levels.emplace_back(topic, level);
    if (!Renumber(levels)) return 0;
    return table_.FindLevel(to_topic, to_level)
        ->TaskNumbers[static_cast<std::size_t>(to_place - 1)];
}

}  // namespace vertunya
