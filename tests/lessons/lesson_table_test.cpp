/*
 * Checks how a level's count, window, needed count, points and task numbers get from the table
 * file into LessonState, and what is told when a line is wrong. Many tests pass file bytes to
 * Load, which lays them in a folder, runs LoadLevel and hands back its result, the state and the
 * messages. In the file # opens a topic, @ opens a level, followed by a parameter line and a line
 * of task numbers, and % closes the topic. Messages are compared as whole lists, so their number
 * and order matter too.
 */
#include "lessons/lesson_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/file_io.h"
#include "support/fakes.h"
#include "support/program_dir.h"
#include "support/string_bounds.h"

namespace vertunya {
namespace {

using testing::CrLfLines;
using testing::ProgramDir;
using testing::ScriptedMessages;
using testing::ShownMessage;

ShownMessage Spoiled(const std::string& text) {
    return {MessageIcon::Error, "Ошибка. Испорчен файл", text};
}

// The title has its words in another order than the one Spoiled gives, and the comparison covers
// titles, so it is written out in full.
const ShownMessage kEndOfFile{MessageIcon::Error, "Ошибка. Файл испорчен", "Ошибка в файле задач"};
const ShownMessage kTopicMissing = Spoiled("Задачи темы урока не найдены в файле");
const ShownMessage kLevelMissing = Spoiled("Задачи уровня не найдены в файле");
const ShownMessage kCountWrong = Spoiled("Ошибка в общем количестве задач уровня");
const ShownMessage kNumbersWrong = Spoiled("Ошибка в количестве задач уровня или в номерах задач");

// The state is handed back even when ok is false, because a failed load may already have changed
// some of its fields.
struct Loaded {
    bool ok = false;
    LessonState state;
    std::vector<ShownMessage> shown;
};

// The state is taken by value: LoadLevel changes the copy, so one starting state can serve several
// loads.
Loaded Load(const std::string& bytes, int topic, int level, LessonState state = {}) {
    ProgramDir dir;
    dir.Write("Tasks\\lesZUV.txt", bytes);
    ScriptedMessages messages;
    Loaded loaded;
    loaded.ok = LoadLevel(dir.Path(), topic, level, state, messages);
    loaded.state = state;
    loaded.shown = messages.shown;
    return loaded;
}

// Takes every slot, not just the first TaskCount, so that a comparison also sees what is left in
// the unused ones.
std::vector<int> Numbers(const LevelSpec& level_spec) {
    return std::vector<int>(level_spec.TaskNumbers.begin(), level_spec.TaskNumbers.end());
}

// Fills the list with zeros up to the slot count, as a whole load leaves the unused slots. A list
// longer than that would be cut without notice.
std::vector<int> Padded(std::vector<int> numbers) {
    numbers.resize(kMaxTasksPerLevel, 0);
    return numbers;
}

TEST(LessonTable, FindsEachLevelOfEachTopicInTheWindows1251File) {
    struct Case {
        int topic;
        int level;
        int count;
        int window;
        int needed;
        double points;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {1, 1, 10, 3, 2, 1.5, {101, 102, 103, 104, 105, 106, 107, 108, 109, 110}},
        {1, 2, 3, 2, 1, 2.0, {11, 12, 13}},
        {2, 1, 1, 1, 1, 0.5, {201}},
    };
    // The file on disk is lesZUV.txt; the table is looked up as leszuv.txt.
    const std::string dir = std::string(VERTUNYA_TEST_DATA_DIR) + "/fixtures";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic * 10 + c.level);
        ScriptedMessages messages;
        LessonState state;
        ASSERT_TRUE(LoadLevel(dir, c.topic, c.level, state, messages));
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(state.CurrentLevel.TaskCount, c.count);
        EXPECT_EQ(state.CurrentLevel.WindowSize, c.window);
        EXPECT_EQ(state.CurrentLevel.NeededCount, c.needed);
        EXPECT_DOUBLE_EQ(state.CurrentLevel.PointsPerTask, c.points);
        EXPECT_EQ(Numbers(state.CurrentLevel), Padded(c.numbers));
        const auto entry = static_cast<std::size_t>(c.level - 1);
        EXPECT_EQ(state.Levels[entry].TaskCount, c.count);
        EXPECT_EQ(state.Levels[entry].NeededCount, c.needed);
        EXPECT_DOUBLE_EQ(state.PointsPerTask[entry], c.points);
    }

    // Only the first section of a topic is ever read, and a topic that is not there is told.
    for (const auto& [topic, level, message] :
         {std::tuple{1, 3, kLevelMissing}, std::tuple{3, 1, kTopicMissing}}) {
        ScriptedMessages messages;
        LessonState state;
        EXPECT_FALSE(LoadLevel(dir, topic, level, state, messages));
        EXPECT_EQ(messages.shown, (std::vector<ShownMessage>{message}));
    }
}

TEST(LessonTable, ParameterAndTaskNumberColumns) {
    struct Case {
        std::string parameters;
        std::string numbers;
        int count;
        int window;
        int needed;
        double points;
        std::vector<int> task_numbers;
    };
    // The fields stand in fixed columns. The count takes two characters; the window, the needed
    // count, the whole points and the tenths are single digits, each after one separator, which
    // may be a letter: 03x2y1z0w9 gives 3, 2, 1 and 0.9. A task number takes three characters and
    // a separator. Leading blanks, zeros and a sign are accepted, the last number may be short, as
    // the 7 in "101 7", and text after the last field is ignored.
    const Case cases[] = {
        {" 3 2 1 2 0", "  1  02 003", 3, 2, 1, 2.0, {1, 2, 3}},
        {"03x2y1z0w9 free", "101x102y103 free", 3, 2, 1, 0.9, {101, 102, 103}},
        {" 2 1 1 1 0", "101 7", 2, 1, 1, 1.0, {101, 7}},
        {"+2 1 1 1 0", "-01  +5", 2, 1, 1, 1.0, {-1, 5}},
        {"16 9 9 9 9",
         "001 002 003 004 005 006 007 008 009 010 011 012 013 014 015 016",
         16,
         9,
         9,
         9.9,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        const Loaded loaded = Load(CrLfLines({"#4", "@3", c.parameters, c.numbers, "%"}), 4, 3);
        ASSERT_TRUE(loaded.ok);
        EXPECT_TRUE(loaded.shown.empty());
        EXPECT_EQ(loaded.state.CurrentLevel.TaskCount, c.count);
        EXPECT_EQ(loaded.state.CurrentLevel.WindowSize, c.window);
        EXPECT_EQ(loaded.state.CurrentLevel.NeededCount, c.needed);
        EXPECT_DOUBLE_EQ(loaded.state.CurrentLevel.PointsPerTask, c.points);
        EXPECT_EQ(Numbers(loaded.state.CurrentLevel), Padded(c.task_numbers));
    }
}

// The count must stand at the right of its two columns, so " 1" is taken and "1 " is not. It must
// also lie within 1 to 16: the cases with 00, -1 and 17 are refused.
TEST(LessonTable, EveryFaultIsToldAndFailsTheLoad) {
    struct Case {
        const char* name;
        std::vector<std::string_view> lines;
        int topic;
        int level;
        std::vector<ShownMessage> shown;
    };
    // Several cases rest on how the reader moves. A block is read as header, parameters and
    // numbers, so an extra line is taken for whatever should stand there. At the end of the file
    // the last line is given again: after "#1", "@1" the header itself is read as parameters, and
    // both the end and the count are told. Reaching the last line tells nothing, a further read
    // does; so an empty line at the end of a skipped section adds kEndOfFile.
    const Case cases[] = {
        {"empty file", {}, 1, 1, {kTopicMissing}},
        {"first line is no topic header",
         {"", "@1", " 1 1 1 1 0", "101", "%"},
         1,
         1,
         {kTopicMissing}},
        {"a level not in the section",
         {"#1", "@1", " 1 1 1 1 0", "101", "@2", " 1 1 1 1 0", "102", "@3", " 1 1 1 1 0", "103",
          "%"},
         1,
         4,
         {kLevelMissing}},
        {"an extra line after the wanted header stands as parameters",
         {"#1", "@1", "extra", " 1 1 1 1 0", "101", "%"},
         1,
         1,
         {kCountWrong}},
        {"an extra line in a skipped block",
         {"#1", "@1", " 1 1 1 1 0", "101", "extra", "@2", " 1 1 1 1 0", "102", "%"},
         1,
         2,
         {kLevelMissing}},
        {"a count with a trailing blank",
         {"#1", "@1", "1  1 1 1 0", "101", "%"},
         1,
         1,
         {kCountWrong}},
        {"a count of 17", {"#1", "@1", "17 1 1 1 0", "101", "%"}, 1, 1, {kCountWrong}},
        {"a count of 0", {"#1", "@1", "00 1 1 1 0", "", "%"}, 1, 1, {kCountWrong}},
        {"a negative count", {"#1", "@1", "-1 1 1 1 0", "", "%"}, 1, 1, {kCountWrong}},
        {"a window that is no digit",
         {"#1", "@1", " 1 x 1 1 0", "101", "%"},
         1,
         1,
         {Spoiled("Ошибка в количестве задач уровня, реш. подряд")}},
        {"a needed count that is no digit",
         {"#1", "@1", " 1 1 - 1 0", "101", "%"},
         1,
         1,
         {Spoiled("Ошибка в количестве задач уровня, необх. для реш.")}},
        {"whole points that are no digit",
         {"#1", "@1", " 1 1 1 , 0", "101", "%"},
         1,
         1,
         {Spoiled("Ошибка в числе баллов за задачи уровня")}},
        {"tenths missing",
         {"#1", "@1", " 1 1 1 1", "101", "%"},
         1,
         1,
         {Spoiled("Ошибка в числе баллов за задачи уровня")}},
        {"fewer task numbers than the count",
         {"#1", "@1", " 3 1 1 1 0", "101 102", "%"},
         1,
         1,
         {kNumbersWrong}},
        {"a task number with a letter",
         {"#1", "@1", " 2 1 1 1 0", "101 10x", "%"},
         1,
         1,
         {kNumbersWrong}},
        {"a topic number that is no digit",
         {"#x", "@1", " 1 1 1 1 0", "101", "%"},
         1,
         1,
         {Spoiled("Не указан номер темы урока в строке\r#x")}},
        {"a topic header without a number",
         {"#2", "%", "#"},
         1,
         1,
         {Spoiled("Не указан номер темы урока в строке\r#")}},
        {"a level header without a number",
         {"#1", "@", " 1 1 1 1 0", "101", "%"},
         1,
         1,
         {Spoiled("Не указан номер уровня в строке\r@")}},
        {"the file ends after the wanted header", {"#1", "@1"}, 1, 1, {kEndOfFile, kCountWrong}},
        {"the file ends before the task numbers",
         {"#1", "@1", " 1 1 1 1 0", ""},
         1,
         1,
         {kEndOfFile, kNumbersWrong}},
        {"the file ends in a skipped section", {"#2", "@1", " 1 1 1 1 0"}, 1, 1, {kTopicMissing}},
        {"the file ends in a skipped section after a line of length zero",
         {"#2", "@1", " 1 1 1 1 0", ""},
         1,
         1,
         {kEndOfFile, kTopicMissing}},
        {"the file ends after a skipped level header",
         {"#1", "@2"},
         1,
         1,
         {kEndOfFile, kLevelMissing}},
        {"the file ends in a skipped block",
         {"#1", "@2", " 1 1 1 1 0"},
         1,
         1,
         {kEndOfFile, kLevelMissing}},
        {"the file ends after the topic header", {"#1"}, 1, 1, {kEndOfFile, kLevelMissing}},
        {"only lines of length zero", {"", ""}, 1, 1, {kEndOfFile, kTopicMissing}},
        {"a line of blanks is a line",
         {"  ", "#1", "@1", " 1 1 1 1 0", "101", "%"},
         1,
         1,
         {kTopicMissing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        // The last line gets its line end too, so an empty list makes a file of no bytes and "" a
        // line of length zero.
        for (std::string_view line : c.lines) bytes += std::string(line) + "\r\n";
        const Loaded loaded = Load(bytes, c.topic, c.level);
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.shown, c.shown);
    }
}

TEST(LessonTable, SkippedSectionsMayHoldAnything) {
    // While topic 2 is skipped, lines are passed over until one that starts with %, so the bad
    // header @x and the #9 inside raise no message. The empty line between the sections is passed
    // over as well.
    const Loaded loaded = Load(CrLfLines({"#2 other topic", "@x", "#9", "", "anything", "@1",
                                          "% end", "", "#1", "@1", " 1 1 1 1 0", "150", "%"}),
                               1, 1);
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.shown.empty());
    EXPECT_EQ(loaded.state.CurrentLevel.TaskNumbers[0], 150);
}

TEST(LessonTable, FieldsAreWrittenAsTheyAreRead) {
    LessonState before;
    // None of the files below carry these values in the same fields, so a field that still holds
    // its value was not written.
    before.CurrentLevel = {16, 7, 7, 7.5, {}};
    for (int i = 0; i < kMaxTasksPerLevel; ++i) before.CurrentLevel.TaskNumbers[i] = 900 + i;
    before.Levels[1].NeededCount = 7;
    before.PointsPerTask[1] = 7.5;

    // The window is wrong: the count is written, nothing after it.
    Loaded loaded = Load(CrLfLines({"#1", "@2", " 4 x 2 1 0", "1 2 3 4", "%"}), 1, 2, before);
    EXPECT_FALSE(loaded.ok);
    // The count goes into CurrentLevel and into the entry of level 2 before the window is looked
    // at, so the x leaves 4 in both counts and the old values in the fields checked after them.
    EXPECT_EQ(loaded.state.CurrentLevel.TaskCount, 4);
    EXPECT_EQ(loaded.state.Levels[1].TaskCount, 4);
    EXPECT_EQ(loaded.state.CurrentLevel.WindowSize, 7);
    EXPECT_EQ(loaded.state.Levels[1].NeededCount, 7);
    EXPECT_DOUBLE_EQ(loaded.state.PointsPerTask[1], 7.5);

    // The third task number is wrong: the two before it are written.
    loaded = Load(CrLfLines({"#1", "@2", " 4 3 2 1 0", "001 002 x", "%"}), 1, 2, before);
    EXPECT_FALSE(loaded.ok);
    // The parameters are stored before the task numbers are read, so these already belong to the
    // new level though the load fails.
    EXPECT_EQ(loaded.state.Levels[1].NeededCount, 2);
    EXPECT_DOUBLE_EQ(loaded.state.PointsPerTask[1], 1.0);
    EXPECT_EQ(Numbers(loaded.state.CurrentLevel)[0], 1);
    EXPECT_EQ(Numbers(loaded.state.CurrentLevel)[1], 2);
    // This is 900 + 2, set before the load. Slots are not cleared in advance, so after a failure
    // old and new numbers stand mixed and the level must not be relied on.
    EXPECT_EQ(Numbers(loaded.state.CurrentLevel)[2], 902);

    // A whole level replaces the previous one, its unused task slots included.
    loaded = Load(CrLfLines({"#1", "@2", " 2 3 2 1 0", "001 002", "%"}), 1, 2, before);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(Numbers(loaded.state.CurrentLevel), Padded({1, 2}));
    EXPECT_EQ(loaded.state.Levels[0].TaskCount, 0);
}

TEST(LessonTable, LevelsOutsideOneToFourTouchNoLevelEntry) {
    // Level minus one would give the index -1, 4 or 8, outside the entries for levels 1 to 4. The
    // level still loads into CurrentLevel.
    for (int level : {0, 5, 9}) {
        SCOPED_TRACE(level);
        VERTUNYA_STRING_BOUNDS_BEGIN
        const std::string header = "@" + std::to_string(level);
        VERTUNYA_STRING_BOUNDS_END
        const Loaded loaded = Load(CrLfLines({"#1", header, " 1 1 1 1 0", "101", "%"}), 1, level);
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(loaded.state.CurrentLevel.TaskCount, 1);
        for (const LevelResults& results : loaded.state.Levels) EXPECT_EQ(results.TaskCount, 0);
        for (double points : loaded.state.PointsPerTask) EXPECT_EQ(points, 0.0);
    }
}

TEST(LessonTable, MissingFolderOrFile) {
    ProgramDir dir;
    ScriptedMessages messages;
    LessonState state;
    // First the folder itself is missing and the whole path is told; then the folder is there
    // without a table, and the file name alone is told.
    EXPECT_FALSE(LoadLevel(dir.Path() + "/Уроки", 1, 1, state, messages));
    EXPECT_FALSE(LoadLevel(dir.Path(), 1, 1, state, messages));
    const std::string reinstall = "Ошибка. Переустановите \"Вертуню\"";
    EXPECT_EQ(messages.shown, (std::vector<ShownMessage>{
                                  {MessageIcon::Error, reinstall,
                                   "Не найден путь " + dir.Path() + "/Уроки\\Tasks\\lesZUV.txt"},
                                  {MessageIcon::Error, reinstall, "Не найден файл lesZUV.txt"},
                              }));

    // The letter case differs from the name in the messages, and the table is found all the same.
    dir.Write("TASKS\\LesZuv.TXT", CrLfLines({"#1", "@1", " 1 1 1 1 0", "101", "%"}));
    messages.shown.clear();
    EXPECT_TRUE(LoadLevel(dir.Path(), 1, 1, state, messages));
    EXPECT_TRUE(messages.shown.empty());
}

TEST(LessonTableReader, AtTheEndTheLastLineStandsAndTheEndIsToldOnce) {
    ScriptedMessages messages;
    LessonTableReader reader({"", "first", "", "  "}, messages);
    EXPECT_EQ(reader.ReadNonEmptyLine(), "first");
    EXPECT_EQ(reader.ReadNonEmptyLine(), "  ");
    // AtEnd says that no line is left, MetEnd that a read was tried after that. Both reads below
    // give the last line again, yet the end is told once.
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.MetEnd());
    EXPECT_EQ(reader.ReadNonEmptyLine(), "  ");
    EXPECT_EQ(reader.ReadNonEmptyLine(), "  ");
    EXPECT_TRUE(reader.MetEnd());
    EXPECT_EQ(messages.shown, (std::vector<ShownMessage>{kEndOfFile}));
}

// The table saved as UTF-8 by a teacher's editor (its mark at the top would otherwise
// hide the first topic's "#") loads as the Windows-1251 one; a table beyond the course
// files' limit is told and not read.
TEST(LessonTable, ReadsUtf8AndRefusesAFileBeyondTheLimit) {
    const std::string fixture = std::string(VERTUNYA_TEST_DATA_DIR) + "/fixtures/Tasks/lesZUV.txt";
    const std::string utf8 = Win1251ToUtf8(ReadFileBytes(fixture).value_or(""));
    // Without Russian letters the text would be the same bytes in both encodings and the test
    // would prove nothing. A fixture that could not be read, an empty string by now, stops here
    // too.
    ASSERT_NE(utf8.find("Линейные"), std::string::npos);
    for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8}) {
        const Loaded loaded = Load(bytes, 1, 1);
        EXPECT_TRUE(loaded.ok);
        EXPECT_TRUE(loaded.shown.empty());
        EXPECT_EQ(loaded.state.CurrentLevel.TaskCount, 10);
    }
    // One byte over the limit is enough. Read as a table, this line of blanks would give
    // kTopicMissing, so the message expected here shows that the size is what stops the load.
    const Loaded big = Load(std::string(kCourseFileLimit + 1, ' '), 1, 1);
    EXPECT_FALSE(big.ok);
    EXPECT_EQ(big.shown, std::vector<ShownMessage>{Spoiled(
                             "Файл lesZUV.txt слишком велик: в нём больше 1 МБ.\rТакой файл не "
                             "читается.")});
}

}  // namespace
}  // namespace vertunya
