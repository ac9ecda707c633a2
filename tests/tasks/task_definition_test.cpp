/*
 * Checks how a task file becomes a TaskDefinition, what the user is told when the file is faulty,
 * and how one size's layout is then copied onto the field. Many tests hand their lines to Load,
 * which writes a real file and gathers the verdict, the task and the messages; a few drive
 * TaskFileReader directly to see its position in the lines. A task can be posed only if its 12x12
 * size was read whole, whatever other sizes it has. SelectFieldLayout comes after loading and
 * takes the wanted size from the field itself.
 */
#include "tasks/task_definition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/file_io.h"
#include "support/fakes.h"
#include "support/program_dir.h"
#include "tasks/optimal_solution.h"

namespace vertunya {
namespace {

using testing::CrLfLines;
using testing::ProgramDir;
using testing::ScriptedMessages;
using testing::ShownMessage;

// Headers written for Load's default must say 107 too, because a file whose header names another
// task is refused.
constexpr int kTask = 107;
constexpr const char* kDevelopers = "Ошибка. Обратитесь к разработчикам";
constexpr const char* kReinstall = "Ошибка. Переустановите \"Вертуню\"";

// The outcome of one load. The task may be partly filled when posable is false, since an accepted
// header is stored before the sizes are read.
struct Loaded {
    bool posable = false;
    TaskDefinition task;
    std::vector<ShownMessage> shown;
    std::string path;  // the file's name as the messages give it
};

// Writes the bytes as Tasks\Pre\t<N>.txt of a fresh program folder and reads them.
Loaded Load(const std::string& bytes, int task_number = kTask) {
    ProgramDir dir;
    dir.Write("Tasks\\Pre\\t" + std::to_string(task_number) + ".txt", bytes);
    ScriptedMessages messages;
    Loaded loaded;
    loaded.posable = LoadTaskDefinition(dir.Path(), task_number, loaded.task, messages);
    loaded.shown = messages.shown;
    // Joined with backslashes because the messages show the path in that form, even on a host
    // whose own separator is a slash.
    loaded.path = dir.Path() + "\\Tasks\\Pre\\t" + std::to_string(task_number) + ".txt";
    return loaded;
}

// The message for a fault at a known place: the full path, a carriage return, then the detail.
// Running out of lines gives kEndOfFile instead, which names no file.
ShownMessage FileFault(const Loaded& loaded, const std::string& detail) {
    return {MessageIcon::Error, kDevelopers, "Ошибка в файле задач " + loaded.path + "\r" + detail};
}

const ShownMessage kEndOfFile{MessageIcon::Error, kDevelopers, "Ошибка в файле задач"};

// The menu's flags as a vector, in the same order as Available: index 0 is 12x12 and index 3 is
// 15x15.
std::vector<bool> Usable(const TaskDefinition& task) {
    return std::vector<bool>(task.SizeMenu.ItemUsable.begin(), task.SizeMenu.ItemUsable.end());
}

std::vector<bool> Available(const TaskDefinition& task) {
    std::vector<bool> sizes;
    for (const SizeLayout& size : task.Layouts) sizes.push_back(size.Available);
    return sizes;
}

// A teacher's editor on Linux writes UTF-8, with or without a byte-order mark: the
// statement reads the same as from the Windows-1251 file.
TEST(TaskFile, ReadsTheSampleTaskWrittenInUtf8) {
    const std::string fixture = std::string(VERTUNYA_TEST_DATA_DIR) + "/fixtures";
    // If the fixture can't be read the text is empty, and the load below then fails its ASSERT
    // instead of the test stopping here on an empty optional.
    const std::string utf8 =
        Win1251ToUtf8(ReadFileBytes(fixture + "/Tasks/Pre/t102.txt").value_or(""));
    for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8}) {
        testing::ProgramDir dir;
        dir.Write("Tasks\\Pre\\t102.txt", bytes);
        ScriptedMessages messages;
        TaskDefinition task;
        ASSERT_TRUE(LoadTaskDefinition(dir.Path(), 102, task, messages));
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(task.TimeLimit, 180);
        // Both forms must end in the same bytes that the Windows-1251 test below expects, and the
        // byte-order mark must not reach the header, which has to begin with # in its first
        // column.
        EXPECT_EQ(task.Statement,
                  (std::vector<std::string>{std::string("Приведите исполнителя из т.А в т.Б,"_w),
                                            std::string("   обходя стены."_w)}));
    }
}

// A task file or an optimal solution beyond the course files' limit is not read: the
// teacher is told which file and why.
TEST(TaskFile, FilesBeyondTheLimitAreTold) {
    testing::ProgramDir dir;
    // One byte past the limit, so nro5.txt is too big by the smallest possible amount. In t5.txt a
    // proper header comes first, which leaves the size as the reason for refusal.
    const std::string big(kCourseFileLimit + 1, '\n');
    dir.Write("Tasks\\Pre\\t5.txt", "# 5 0 1 0180\r\n" + big);
    dir.Write("Tasks\\Dec\\nro5.txt", big);
    ScriptedMessages messages;
    TaskDefinition task;
    EXPECT_FALSE(LoadTaskDefinition(dir.Path(), 5, task, messages));
    OptimalSolution solution;
    EXPECT_EQ(LoadOptimalSolution(dir.Path(), 5, 1, true, solution, messages),
              OptimalLoadResult::Unreadable);
    // The two loaders share the limit and the wording but not the heading: a task file sends the
    // user to the developers, an optimal solution asks for a reinstall.
    EXPECT_EQ(
        messages.shown,
        (std::vector<ShownMessage>{
            {MessageIcon::Error, "Ошибка. Обратитесь к разработчикам",
             "Файл Tasks\\Pre\\t5.txt слишком велик: в нём больше 1 МБ.\rТакой файл не читается."},
            {MessageIcon::Error, "Ошибка. Переустановите \"Вертуню\"",
             "Файл Tasks\\Dec\\nro5.txt слишком велик: в нём больше 1 МБ.\rТакой файл не "
             "читается."}}));
}

TEST(TaskFile, ReadsTheSampleTaskFromItsWindows1251File) {
    ScriptedMessages messages;
    TaskDefinition task;
    const std::string dir = std::string(VERTUNYA_TEST_DATA_DIR) + "/fixtures";
    ASSERT_TRUE(LoadTaskDefinition(dir, 102, task, messages));
    EXPECT_TRUE(messages.shown.empty());

    EXPECT_EQ(task.TaskNumber, 102);
    EXPECT_FALSE(task.ShowsPattern);
    EXPECT_TRUE(task.HasTarget);
    EXPECT_EQ(task.TimeLimit, 180);
    EXPECT_FALSE(task.StudyTask);
    EXPECT_EQ(task.Statement,
              (std::vector<std::string>{std::string("Приведите исполнителя из т.А в т.Б,"_w),
                                        std::string("   обходя стены."_w)}));
    EXPECT_FALSE(task.SeveralSizes);
    // With a single size there is nothing to choose, so the menu is disabled although its 12x12
    // item is marked usable.
    EXPECT_EQ(task.SizeMenu, (FieldSizeMenu{false, {true, false, false, false}}));
    EXPECT_EQ(Available(task), (std::vector<bool>{true, false, false, false}));

    const FieldLayout& layout = *task.LayoutFor(12);
    EXPECT_EQ(layout.Start, (CellPoint{2, 10}));
    EXPECT_EQ(layout.StartDirection, kNorth);
    EXPECT_EQ(layout.Target, (CellPoint{9, 1}));
    EXPECT_EQ(layout.HorizontalWalls, (std::vector<CellPoint>{{3, 5}, {4, 5}}));
    EXPECT_EQ(layout.VerticalWalls, (std::vector<CellPoint>{{7, 2}}));
    ASSERT_EQ(layout.MovableWallCount, 1);
    EXPECT_EQ(layout.MovableWalls[0].Placement1, (WallSegment{'H', 5, 5}));
    EXPECT_EQ(layout.MovableWalls[0].Placement2, (WallSegment{'V', 6, 6}));
}

TEST(TaskFile, HeaderColumns) {
    struct Case {
        std::string header;
        int task_number;
        bool accepted;
        bool pattern;
        bool target;
        int time_limit;
        bool study;
    };
    // The header is read by column: task number in 3-5, pattern flag in 7, target flag in 9, time
    // limit in 11-14 and the study mark @ in 16. Only the digit 1 sets a flag, so 2 and 3 count as
    // off. A header of 13 characters cuts the time field short, and the limit becomes 300 without
    // a message; a blank for the first digit, as in " 240", is accepted.
    const Case cases[] = {
        {"# 101 1 1 0300", 101, true, true, true, 300, false},
        {"# 101 1 0 0240 @", 101, true, true, false, 240, true},
        {"# 101 1 0 024", 101, true, true, false, 300, false},    // 13 characters
        {"# 101 1 0 0240", 101, true, true, false, 240, false},   // 14
        {"# 101 1 0 0240 ", 101, true, true, false, 240, false},  // 15
        {"# 101 1 0 0240 @ more", 101, true, true, false, 240, true},
        {"# 101 1 0 0240 x", 101, true, true, false, 240, false},
        {"# 101 1 0  240", 101, true, true, false, 240, false},
        {"# 101 2 3 0100", 101, true, false, false, 100, false},
        {"# 101", 101, true, false, false, 300, false},
        {"# 101 1 1 0300", 102, false, false, false, 0, false},
        {"#101 1 1 0300", 101, false, false, false, 0, false},
        {" # 101 1 1 0300", 101, false, false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const Loaded loaded =
            Load(CrLfLines({c.header, "Z", "0 01 02 000 03 04", "E"}), c.task_number);
        EXPECT_EQ(loaded.posable, c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(loaded.shown,
                      (std::vector<ShownMessage>{{MessageIcon::Error, kDevelopers,
                                                  "Не та задача в файле " + loaded.path}}));
            // Still the default number, because a refused header writes nothing into the task.
            EXPECT_EQ(loaded.task.TaskNumber, 0);
            continue;
        }
        EXPECT_TRUE(loaded.shown.empty());
        EXPECT_EQ(loaded.task.TaskNumber, c.task_number);
        EXPECT_EQ(loaded.task.ShowsPattern, c.pattern);
        EXPECT_EQ(loaded.task.HasTarget, c.target);
        EXPECT_EQ(loaded.task.TimeLimit, c.time_limit);
        EXPECT_EQ(loaded.task.StudyTask, c.study);
        // The size line carries 03 04 in every row, but those cells count only when the header's
        // target flag is set; otherwise -1, -1 marks the absence of a target.
        const CellPoint target = c.target ? CellPoint{3, 4} : CellPoint{-1, -1};
        EXPECT_EQ(loaded.task.LayoutFor(12)->Target, target);
    }
}

TEST(TaskFile, StatementRunsUpToTheZLine) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> statement;
    };
    // Named: clang 14 crashes on a local string made straight from the literal.
    constexpr std::string_view kRussian = "Нарисуйте квадрат со стороной 3 клетки."_w;
    const std::string russian(kRussian);
    const Case cases[] = {
        {{}, {}},
        {{russian}, {russian}},
        // A line of blanks is a line; a line of length zero is passed over.
        {{"first", "", "   ", " Z not the end", "last  "},
         {"first", "   ", " Z not the end", "last  "}},
    };
    for (const Case& c : cases) {
        std::string bytes = "# 107 0 1 0300\r\n";
        for (const std::string& line : c.lines) bytes += line + "\r\n";
        // Only the first character ends the statement: whatever follows Z on its line is dropped,
        // while " Z not the end" in the table begins with a blank and remains text.
        bytes += CrLfLines({"Zthe rest is not read", "0 01 02 000 03 04", "E"});
        const Loaded loaded = Load(bytes);
        EXPECT_TRUE(loaded.posable);
        EXPECT_TRUE(loaded.shown.empty());
        EXPECT_EQ(loaded.task.Statement, c.statement);
    }
}

// H, V or P in the first column takes the following line as its data without looking at how that
// line begins, so "H07 02" after V is a vertical wall at 7, 2. Lower-case h is no marker, and both
// it and the line after it are passed over.
TEST(TaskFile, WallRecords) {
    struct Case {
        const char* name;
        std::vector<std::string> records;
        std::vector<CellPoint> horizontal;
        std::vector<CellPoint> vertical;
        // The last value of each expected wall is its State, which is 0 for a wall just read from
        // a file.
        std::vector<MovableWall> movable;
    };
    // Fixed wall entries take six columns each: a separator, two digits, a separator, two digits.
    // The number of entries is the line's length divided by six, rounded down: 11 characters give
    // one, 12 and 13 give two. A movable wall has its letters in columns 2 and 10 and its cells in
    // 4-5, 7-8, 12-13 and 15-16; the letters are kept as they stand, so X and Y are stored
    // unchanged.
    const Case cases[] = {
        {"11 characters hold one entry", {"H", " 03 05 04 0"}, {{3, 5}}, {}, {}},
        {"12 characters hold two", {"H", " 03 05 04 05"}, {{3, 5}, {4, 5}}, {}, {}},
        {"13 characters still two", {"V", " 03 05 04 05 "}, {}, {{3, 5}, {4, 5}}, {}},
        {"separator columns are not read", {"H", "x03x05y04y05"}, {{3, 5}, {4, 5}}, {}, {}},
        {"a one-digit field", {"V", "  3  5 10 11"}, {}, {{3, 5}, {10, 11}}, {}},
        {"records append in any order",
         {"H", " 01 01", "V", " 02 02", "H", " 03 03", "P", " V 01 02 H 03 04"},
         {{1, 1}, {3, 3}},
         {{2, 2}},
         {{{'V', 1, 2}, {'H', 3, 4}, 0}}},
        {"the same entry twice stays twice", {"H", " 01 01 01 01"}, {{1, 1}, {1, 1}}, {}, {}},
        // An "E" right after a marker is the marker's empty data line.
        {"E as data", {"H", "E", "V", " 07 02"}, {}, {{7, 2}}, {}},
        {"a marker's data line may begin with anything", {"V", "H07 02"}, {}, {{7, 2}}, {}},
        {"other lines are passed over",
         {" remark", "h", " 01 01", "Q", "H", " 05 05"},
         {{5, 5}},
         {},
         {}},
        {"the rest of a marker line is not read", {"Hxx 99 99", " 05 05"}, {{5, 5}}, {}, {}},
        {"three movable walls",
         {"P", " H 01 01 V 01 01", "P", " H 02 02 V 02 02", "P", " X 03 03 Y 03 03"},
         {},
         {},
         {{{'H', 1, 1}, {'V', 1, 1}, 0},
          {{'H', 2, 2}, {'V', 2, 2}, 0},
          {{'X', 3, 3}, {'Y', 3, 3}, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = CrLfLines({"# 107 0 1 0300", "Z", "0 01 02 000 03 04"});
        for (const std::string& record : c.records) bytes += record + "\r\n";
        bytes += "E\r\n";
        const Loaded loaded = Load(bytes);
        ASSERT_TRUE(loaded.posable);
        EXPECT_TRUE(loaded.shown.empty());
        const FieldLayout& layout = *loaded.task.LayoutFor(12);
        EXPECT_EQ(layout.HorizontalWalls, c.horizontal);
        EXPECT_EQ(layout.VerticalWalls, c.vertical);
        // The layout has slots beyond the count, so a surplus wall would go unnoticed if only the
        // expected slots were compared.
        ASSERT_EQ(layout.MovableWallCount, static_cast<int>(c.movable.size()));
        for (std::size_t i = 0; i < c.movable.size(); ++i) {
            EXPECT_EQ(layout.MovableWalls[i], c.movable[i]);
        }
    }
}

TEST(TaskFile, SizeSectionsOneAndThreeOnly) {
    // The digit that opens a section gives the size as 11 plus the digit, so 1 is 12x12 and 3 is
    // 14x14. Sections may skip sizes, and F ends the list: the line for size 4 behind it is
    // malformed, yet it raises no fault because reading has stopped.
    const Loaded loaded = Load(CrLfLines({
        "# 107 0 1 0300",
        "Z",
        "1 01 02 090 03 04",
        "H",
        " 01 01",
        "E",
        "3 05 06 270 07 08",
        "V",
        " 02 02",
        "E",
        "F",
        "4 this is never read",
        "E",
    }));
    ASSERT_TRUE(loaded.posable);
    EXPECT_TRUE(loaded.shown.empty());
    EXPECT_TRUE(loaded.task.SeveralSizes);
    EXPECT_TRUE(loaded.task.SizeMenu.Enabled);
    EXPECT_EQ(Usable(loaded.task), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(Available(loaded.task), (std::vector<bool>{true, false, true, false}));
    const FieldLayout* twelve = loaded.task.LayoutFor(12);
    const FieldLayout* fourteen = loaded.task.LayoutFor(14);
    ASSERT_TRUE(twelve && fourteen);
    EXPECT_EQ(twelve->Start, (CellPoint{1, 2}));
    // Angles turn counterclockwise: 090 is north, 180 is west in the next test, and 270 is south.
    EXPECT_EQ(twelve->StartDirection, kNorth);
    EXPECT_EQ(twelve->HorizontalWalls, (std::vector<CellPoint>{{1, 1}}));
    EXPECT_TRUE(twelve->VerticalWalls.empty());
    EXPECT_EQ(fourteen->Start, (CellPoint{5, 6}));
    EXPECT_EQ(fourteen->StartDirection, kSouth);
    EXPECT_EQ(fourteen->Target, (CellPoint{7, 8}));
    EXPECT_TRUE(fourteen->HorizontalWalls.empty());
    EXPECT_EQ(fourteen->VerticalWalls, (std::vector<CellPoint>{{2, 2}}));
    // A size without a section gives a null pointer, not an empty layout, so a caller has to test
    // the result before using it.
    EXPECT_EQ(loaded.task.LayoutFor(13), nullptr);
    EXPECT_EQ(loaded.task.LayoutFor(15), nullptr);
}

TEST(TaskFile, SingleSizeFileEndsAtItsEndLine) {
    // The digit 0 announces a lone 12x12 field. Its E line ends the reading, so no F is needed and
    // its absence isn't reported, unlike in a file with several sizes.
    const Loaded loaded = Load(
        CrLfLines({"# 107 0 0 0300", "Z", "0 01 02 180 03 04", "E", "2 junk that is not read"}));
    ASSERT_TRUE(loaded.posable);
    EXPECT_TRUE(loaded.shown.empty());
    EXPECT_FALSE(loaded.task.SeveralSizes);
    EXPECT_EQ(loaded.task.SizeMenu, (FieldSizeMenu{false, {true, false, false, false}}));
    EXPECT_EQ(loaded.task.LayoutFor(12)->StartDirection, kWest);
}

TEST(TaskFile, WithoutTargetNoSizeHasPointB) {
    // With the target flag off, the columns after the direction aren't read at all: the second
    // size line may stop short, and xx yy in the third is no fault.
    const Loaded loaded = Load(CrLfLines({"# 107 1 0 0300", "Z", "1 01 02 000 03 04", "E",
                                          "2 01 02 000", "E", "4 01 02 000 xx yy", "E", "F"}));
    ASSERT_TRUE(loaded.posable);
    EXPECT_TRUE(loaded.shown.empty());
    EXPECT_EQ(Available(loaded.task), (std::vector<bool>{true, true, false, true}));
    for (int size : {12, 13, 15})
        EXPECT_EQ(loaded.task.LayoutFor(size)->Target, (CellPoint{-1, -1}));
}

TEST(TaskFile, FindsTheFileWhateverTheLetterCase) {
    ProgramDir dir;
    // Both folders and the file differ in case from the Tasks\Pre\t107.txt that the loader asks
    // for, so each part of the path has to be matched without regard to case.
    dir.Write("TASKS\\pre\\T107.TXT", CrLfLines({"# 107 0 1 0300", "Z", "0 01 02 000 03 04", "E"}));
    ScriptedMessages messages;
    TaskDefinition task;
    EXPECT_TRUE(LoadTaskDefinition(dir.Path(), kTask, task, messages));
    EXPECT_TRUE(messages.shown.empty());
}

TEST(TaskFile, MissingFolderOrFileOrAnotherTaskKeepsWhatWasHeld) {
    ProgramDir dir;
    dir.Write("Tasks\\Pre\\t107.txt", CrLfLines({"# 107 1 1 0250", "Z", "0 01 02 000 03 04", "E"}));
    // Named for task 108 but headed 109, so the header check refuses it before its contents can
    // replace the held task.
    dir.Write("Tasks\\Pre\\t108.txt", CrLfLines({"# 109 0 0 0100", "Z", "0 05 05 000", "E"}));
    ScriptedMessages messages;
    TaskDefinition task;
    ASSERT_TRUE(LoadTaskDefinition(dir.Path(), kTask, task, messages));
    const TaskDefinition held = task;

    EXPECT_FALSE(LoadTaskDefinition(dir.Path() + "/nowhere", 5, task, messages));
    EXPECT_FALSE(LoadTaskDefinition(dir.Path(), 5, task, messages));
    EXPECT_FALSE(LoadTaskDefinition(dir.Path(), 108, task, messages));
    // A missing folder is reported with the whole path, a missing file in an existing folder only
    // with its name below the program folder, and a wrong header with the developers' heading,
    // since reinstalling suits only the first two.
    EXPECT_EQ(messages.shown,
              (std::vector<ShownMessage>{
                  {MessageIcon::Error, kReinstall,
                   "Не найден путь " + dir.Path() + "/nowhere\\Tasks\\Pre\\t5.txt"},
                  {MessageIcon::Error, kReinstall, "Не найден файл Tasks\\Pre\\t5.txt"},
                  {MessageIcon::Error, kDevelopers,
                   "Не та задача в файле " + dir.Path() + "\\Tasks\\Pre\\t108.txt"},
              }));
    EXPECT_EQ(task.TaskNumber, held.TaskNumber);
    EXPECT_EQ(task.TimeLimit, 250);
    EXPECT_EQ(task.Layouts[0].Layout, held.Layouts[0].Layout);
}

TEST(TaskFile, AFolderWithARussianNameIsShownAsItIsNamed) {
    // A school keeps its course in a folder of its own naming; messages name it rightly.
    ProgramDir dir;
    const std::string course = dir.Path() + "/Уроки информатики";
    dir.Write("Уроки информатики\\Tasks\\Pre\\t108.txt",
              CrLfLines({"# 109 0 0 0100", "Z", "0 05 05 000", "E"}));
    dir.Write("Уроки информатики\\Tasks\\Pre\\t110.txt",
              CrLfLines({"# 110 0 0 0100", "Z", "0 0x 05 000", "E"}));
    ScriptedMessages messages;
    TaskDefinition task;
    // Adding " 2" names a folder that doesn't exist, which gives the missing-path message; the
    // next two calls reach the header message and the faulty-line message, so the folder's name is
    // checked in three kinds of text.
    EXPECT_FALSE(LoadTaskDefinition(course + " 2", 5, task, messages));
    EXPECT_FALSE(LoadTaskDefinition(course, 108, task, messages));
    EXPECT_FALSE(LoadTaskDefinition(course, 110, task, messages));
    EXPECT_EQ(
        messages.shown,
        (std::vector<ShownMessage>{
            {MessageIcon::Error, kReinstall, "Не найден путь " + course + " 2\\Tasks\\Pre\\t5.txt"},
            {MessageIcon::Error, kDevelopers,
             "Не та задача в файле " + course + "\\Tasks\\Pre\\t108.txt"},
            {MessageIcon::Error, kDevelopers,
             "Ошибка в файле задач " + course +
                 "\\Tasks\\Pre\\t110.txt\rСтрока 3: в столбцах 3-4 должно стоять число."},
        }));
}

// A size is kept only when its own E line has been reached. In "second size cut off" the 12x12
// section is complete, so the task can still be posed although the message is shown; a lone
// section without E leaves nothing to pose.
TEST(TaskFile, EndOfFileIsToldOnceAndOnlyWholeSizesAreKept) {
    struct Case {
        const char* name;
        std::vector<std::string_view> lines;
        bool posable;
        std::vector<bool> available;
    };
    // Each file runs out while something is still due: the header, Z, a size line, a marker's
    // data, E, or F after several sizes. Zero-length lines don't count as lines, so the two after
    // the last E can't stand in for F.
    const Case cases[] = {
        {"empty file", {}, false, {false, false, false, false}},
        {"only zero-length lines", {"", "", ""}, false, {false, false, false, false}},
        {"no Z line", {"# 107 0 1 0300", "text"}, false, {false, false, false, false}},
        {"nothing after Z", {"# 107 0 1 0300", "Z"}, false, {false, false, false, false}},
        {"no end line",
         {"# 107 0 1 0300", "Z", "0 01 02 000 03 04", "H", " 01 01"},
         false,
         {false, false, false, false}},
        {"a marker without its data line",
         {"# 107 0 1 0300", "Z", "0 01 02 000 03 04", "P"},
         false,
         {false, false, false, false}},
        {"the E taken as data was the last line",
         {"# 107 0 1 0300", "Z", "0 01 02 000 03 04", "H", "E"},
         false,
         {false, false, false, false}},
        {"second size cut off",
         {"# 107 0 1 0300", "Z", "1 01 02 000 03 04", "E", "2 01 02 000 03 04", "V"},
         true,
         {true, false, false, false}},
        {"no F line",
         {"# 107 0 1 0300", "Z", "1 01 02 000 03 04", "E", "", ""},
         true,
         {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        for (std::string_view line : c.lines) bytes += std::string(line) + "\r\n";
        const Loaded loaded = Load(bytes);
        EXPECT_EQ(loaded.posable, c.posable);
        EXPECT_EQ(loaded.shown, (std::vector<ShownMessage>{kEndOfFile}));
        EXPECT_EQ(Available(loaded.task), c.available);
        // The menu has to agree with the layouts: an item usable without a whole layout would let
        // the user pick a size that can't be set up.
        EXPECT_EQ(Usable(loaded.task), c.available);
    }
}

TEST(TaskFile, FaultsOutsideTheFormatAreToldOnce) {
    struct Case {
        const char* name;
        std::vector<std::string_view> lines;
        // The text that follows the path in the message; empty for a file that must load silently.
        std::string detail;
        bool posable;
        std::vector<bool> available;
        // 300 is also the limit given in place of a faulty one, so only the row that keeps its own
        // 3599 has to override it.
        int time_limit = 300;
    };
    const Case cases[] = {
        {"a letter for a start cell",
         {"# 107 0 1 0300", "Z", "0 0x 02 000 03 04", "E"},
         "Строка 3: в столбцах 3-4 должно стоять число.",
         false,
         {false, false, false, false}},
        {"a missing target",
         {"# 107 0 1 0300", "Z", "0 01 02 000", "E"},
         "Строка 3: в столбцах 13-14 должно стоять число.",
         false,
         {false, false, false, false}},
        {"a start direction that is no right angle",
         {"# 107 0 1 0300", "Z", "0 01 02 045 03 04", "E"},
         "Строка 3: направление исполнителя в т.А должно быть 0, 90, 180 или 270.",
         false,
         {false, false, false, false}},
        {"a letter in a wall entry, second size",
         {"# 107 0 1 0300", "Z", "1 01 02 000 03 04", "E", "2 01 02 000 03 04", "H", " 01 01 0a 01",
          "E", "F"},
         "Строка 7: в столбцах 8-9 должно стоять число.",
         true,
         {true, false, false, false}},
        {"a movable wall line too short",
         {"# 107 0 1 0300", "Z", "0 01 02 000 03 04", "P", " H 01 01 V 02", "E"},
         "Строка 5: в столбцах 15-16 должно стоять число.",
         false,
         {false, false, false, false}},
        {"a size digit 5",
         {"# 107 0 1 0300", "Z", "1 01 02 000 03 04", "E", "5 01 02 000 03 04", "E", "F"},
         "Строка 5: размер поля должен быть задан цифрой от 1 до 4.",
         true,
         {true, false, false, false}},
        {"a size digit 0 among several",
         {"# 107 0 1 0300", "Z", "2 01 02 000 03 04", "E", "0 01 02 000 03 04", "E", "F"},
         "Строка 5: размер поля должен быть задан цифрой от 1 до 4.",
         false,
         {false, true, false, false}},
        {"no 12x12 field",
         {"# 107 0 1 0300", "Z", "2 01 02 000 03 04", "E", "4 01 02 000 03 04", "E", "F"},
         "В файле нет описания поля 12x12: задача не может быть предложена.",
         false,
         {false, true, false, true}},
        {"a time limit of zero",
         {"# 107 0 1 0000", "Z", "0 01 02 000 03 04", "E"},
         "Строка 1: время на решение в столбцах 11-14 должно быть числом секунд от 1 до "
         "3599; задаче дано 300 секунд.",
         true,
         {true, false, false, false}},
        {"a time limit of an hour",
         {"", "# 107 0 1 3600", "Z", "0 01 02 000 03 04", "E"},
         "Строка 2: время на решение в столбцах 11-14 должно быть числом секунд от 1 до "
         "3599; задаче дано 300 секунд.",
         true,
         {true, false, false, false}},
        {"a time limit that is no number, then a second fault",
         {"# 107 0 1 3m00", "Z", "0 01 02 000 03 04"},
         "Строка 1: время на решение в столбцах 11-14 должно быть числом секунд от 1 до "
         "3599; задаче дано 300 секунд.",
         false,
         {false, false, false, false}},
        {"the largest time limit is kept",
         {"# 107 0 1 3599", "Z", "0 01 02 000 03 04", "E"},
         "",
         true,
         {true, false, false, false},
         3599},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        for (std::string_view line : c.lines) bytes += std::string(line) + "\r\n";
        const Loaded loaded = Load(bytes);
        EXPECT_EQ(loaded.posable, c.posable);
        if (c.detail.empty()) {
            EXPECT_TRUE(loaded.shown.empty());
        } else {
            // Only the first fault is told. The file with 3m00 also lacks its E line, which makes
            // it unposable, but no end-of-file message follows the one about the time.
            EXPECT_EQ(loaded.shown, (std::vector<ShownMessage>{FileFault(loaded, c.detail)}));
        }
        EXPECT_EQ(Available(loaded.task), c.available);
        EXPECT_EQ(Usable(loaded.task), c.available);
        EXPECT_EQ(loaded.task.TimeLimit, c.time_limit);
    }
}

TEST(TaskFile, FourthMovableWallIsToldAndLeftOut) {
    const Loaded loaded = Load(CrLfLines({
        "# 107 0 1 0300",
        "Z",
        "1 01 02 000 03 04",
        "P",
        " H 01 01 V 01 01",
        "P",
        " H 02 02 V 02 02",
        "P",
        " H 03 03 V 03 03",
        "P",
        " H 04 04 V 04 04",
        "P",
        " H 05 05 V 05 05",
        "H",
        " 09 09",
        "E",
        "2 01 02 000 03 04",
        "P",
        " H 01 01 V 01 01",
        "E",
        "F",
    }));
    ASSERT_TRUE(loaded.posable);
    EXPECT_EQ(
        loaded.shown,
        (std::vector<ShownMessage>{FileFault(
            loaded,
            "Строка 11: в поле 12x12 больше трёх подвижных стен; лишние стены не учитываются.")}));
    const FieldLayout& twelve = *loaded.task.LayoutFor(12);
    EXPECT_EQ(twelve.MovableWallCount, 3);
    EXPECT_EQ(twelve.MovableWalls[2].Placement1, (WallSegment{'H', 3, 3}));
    EXPECT_EQ(twelve.HorizontalWalls, (std::vector<CellPoint>{{9, 9}}));
    EXPECT_EQ(loaded.task.LayoutFor(13)->MovableWallCount, 1);
}

TEST(TaskFile, HeaderAcceptedReplacesThePreviousTaskWhole) {
    ProgramDir dir;
    dir.Write("Tasks\\Pre\\t107.txt", CrLfLines({"# 107 0 1 0300", "one", "Z", "1 01 02 000 03 04",
                                                 "E", "2 01 02 000 03 04", "E", "F"}));
    dir.Write("Tasks\\Pre\\t108.txt", CrLfLines({"# 108 0 1 0300", "Z", "0 01 02 000 03 04", "H"}));
    ScriptedMessages messages;
    TaskDefinition task;
    ASSERT_TRUE(LoadTaskDefinition(dir.Path(), 107, task, messages));
    // The header of t108.txt is right, so the held task is cleared before the file breaks off
    // after H. That differs from a refused header, which leaves the old task in place: here the
    // result is task 108 with no size at all.
    EXPECT_FALSE(LoadTaskDefinition(dir.Path(), 108, task, messages));
    EXPECT_EQ(task.TaskNumber, 108);
    EXPECT_TRUE(task.Statement.empty());
    EXPECT_FALSE(task.SeveralSizes);
    EXPECT_EQ(task.SizeMenu, FieldSizeMenu{});
    EXPECT_EQ(Available(task), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(task.HasUsableField12());
}

TEST(TaskFileReader, SizeOutsideTwelveToFifteenReadsNothing) {
    ScriptedMessages messages;
    TaskFileReader reader({"", "H", " 01 01", "E"}, "t.txt", messages);
    EXPECT_FALSE(reader.ReadSizeSection(11, "0 01 02 000", false));
    EXPECT_FALSE(reader.ReadSizeSection(16, "0 01 02 000", false));
    EXPECT_EQ(reader.ReadTaskLine(), "H");
    EXPECT_EQ(reader.LineNumber(), 2);
    EXPECT_TRUE(messages.shown.empty());
}

TEST(TaskFileReader, StopsForGoodAtTheEnd) {
    ScriptedMessages messages;
    TaskFileReader reader({"a", ""}, "t.txt", messages);
    EXPECT_EQ(reader.ReadTaskLine(), "a");
    // Only a zero-length line is left, so this read meets the end and shows the message; the read
    // after it returns nothing again but must not repeat the message.
    EXPECT_EQ(reader.ReadTaskLine(), std::nullopt);
    EXPECT_EQ(reader.ReadTaskLine(), std::nullopt);
    EXPECT_TRUE(reader.Stopped());
    EXPECT_EQ(messages.shown, (std::vector<ShownMessage>{kEndOfFile}));
}

TEST(SelectFieldLayout, CopiesTheSizeLayoutOverWhatTheFieldHeld) {
    const Loaded loaded = Load(CrLfLines({
        "# 107 0 1 0300",
        "Z",
        "1 01 02 090 03 04",
        "H",
        " 01 01",
        "V",
        " 02 02 03 03",
        "P",
        " H 05 05 V 06 06",
        "E",
        "4 10 11 180 12 13",
        "E",
        "F",
    }));
    ASSERT_TRUE(loaded.posable);

    // The field starts with leftovers, a wall and a used movable slot, to show that selecting a
    // layout replaces them and doesn't add to them.
    Field field;
    // Size is the input: SelectFieldLayout reads it to choose the layout, so it has to be set
    // before the call.
    field.Size = 15;
    field.HorizontalWalls = {{7, 7}};
    field.MovableWalls[1] = {{'H', 1, 1}, {'V', 1, 1}, 2};
    field.MovableWallCount = 2;
    ASSERT_TRUE(SelectFieldLayout(loaded.task, field));
    EXPECT_EQ(field.Start, (CellPoint{10, 11}));
    EXPECT_EQ(field.StartDirection, kWest);
    EXPECT_TRUE(field.HasTarget);
    EXPECT_EQ(field.Target, (CellPoint{12, 13}));
    EXPECT_TRUE(field.HorizontalWalls.empty());
    EXPECT_EQ(field.MovableWallCount, 0);
    // Slots beyond the new count are reset as well, so a wall from the previous layout can't come
    // back when the count grows.
    EXPECT_EQ(field.MovableWalls[1], MovableWall{});

    field.Size = 12;
    // Stands for a wall that has changed its state since it was loaded; selecting the layout again
    // must bring the state back to 0.
    field.MovableWalls[0].State = 1;
    ASSERT_TRUE(SelectFieldLayout(loaded.task, field));
    EXPECT_EQ(field.Start, (CellPoint{1, 2}));
    EXPECT_EQ(field.HorizontalWalls, (std::vector<CellPoint>{{1, 1}}));
    EXPECT_EQ(field.VerticalWalls, (std::vector<CellPoint>{{2, 2}, {3, 3}}));
    ASSERT_EQ(field.MovableWallCount, 1);
    EXPECT_EQ(field.MovableWalls[0], (MovableWall{{'H', 5, 5}, {'V', 6, 6}, 0}));

    field.Size = 13;
    // The task has no 13x13 section, so the call fails and must leave the field as it was, with
    // the 12x12 layout still in place.
    const Field before = field;
    EXPECT_FALSE(SelectFieldLayout(loaded.task, field));
    EXPECT_EQ(field.Start, before.Start);
    EXPECT_EQ(field.VerticalWalls, before.VerticalWalls);
}

TEST(SelectFieldLayout, WithoutTargetTheFieldHasNone) {
    TaskDefinition task;
    task.HasTarget = false;
    task.Layouts[0].Available = true;
    task.Layouts[0].Layout.Target = {4, 4};  // never read from a file without Б
    Field field;
    field.HasTarget = true;
    field.Target = {1, 1};
    ASSERT_TRUE(SelectFieldLayout(task, field));
    // The task's HasTarget decides, not the cell in the layout: neither the layout's 4, 4 nor the
    // field's earlier 1, 1 survives.
    EXPECT_FALSE(field.HasTarget);
    EXPECT_EQ(field.Target, (CellPoint{-1, -1}));
}

}  // namespace
}  // namespace vertunya

namespace vertunya {
namespace {

// A hostile file with thousands of walls must not slow every step of a run: the field
// keeps each wall that can block or be seen once, in file order.
TEST(SelectFieldLayout, KeepsEachWallThatCanMatterOnce) {
    TaskDefinition task;
    task.Layouts[0].Available = true;
    std::vector<CellPoint> many;
    // i % 3 runs through 0, 1 and 2, so the 5000 entries are only three different walls, all with
    // 4 as the second coordinate.
    for (int i = 0; i < 5000; ++i) many.push_back({static_cast<int16_t>(i % 3), 4});
    many.push_back({-1, 2});  // on the left border: drawn, so kept
    many.push_back({16, 2});  // beyond every picture
    many.push_back({3, -2});
    many.push_back({99, 99});
    task.Layouts[0].Layout.HorizontalWalls = many;
    // The same list serves both directions, so horizontal and vertical walls must pass through the
    // same filter.
    task.Layouts[0].Layout.VerticalWalls = many;
    // Size keeps its default, which selects Layouts[0], the only layout made available here.
    Field field;
    ASSERT_TRUE(SelectFieldLayout(task, field));
    // Each wall stands where it first appeared, so dropping repeats must not sort the list. A
    // coordinate of -1 is kept, while -2, 16 and 99 are dropped.
    const std::vector<CellPoint> expected = {{0, 4}, {1, 4}, {2, 4}, {-1, 2}};
    EXPECT_EQ(field.HorizontalWalls, expected);
    EXPECT_EQ(field.VerticalWalls, expected);
}

}  // namespace
}  // namespace vertunya
