#include "course/course_table.h"

#include <gtest/gtest.h>

#include <string>

#include "host/file_io.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"

namespace vertunya {
namespace {

const std::string kTable = std::string(VERTUNYA_SOURCE_DIR) + "/data/Tasks/lesZUV.txt";

std::string Bytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

TEST(CourseTable, TheBundledTableRoundTripsByteForByte) {
    const std::optional<std::string> bytes = ReadFileBytes(kTable);
    ASSERT_TRUE(bytes);
    const CourseTableRead read = ParseCourseTable(SplitLines(*bytes));
    ASSERT_TRUE(read.Table) << Win1251ToUtf8(read.Problem);
    ASSERT_EQ(read.Table->Topics.size(), 5u);
    const CourseLevel* level = read.Table->FindLevel(3, 2);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->TaskNumbers, (std::vector<int>{321, 322, 323, 324, 325}));
    EXPECT_EQ(level->PointsTenths, 15);
    EXPECT_EQ(Bytes(CourseTableLines(*read.Table)), *bytes);
    EXPECT_EQ(read.Table->AllTasks().size(), 100u);
}

TEST(CourseTable, ABrokenTableIsNamedByItsLine) {
    // Named: clang 14 crashes on a local string made straight from the literal.
    constexpr std::string_view kTopic = "#1 Тема"_w;
    const std::vector<std::string> lines = {std::string(kTopic), "@1 Уровень 1", " 5 4 3 1.0",
                                            "111 112"};
    const CourseTableRead read = ParseCourseTable(lines);
    EXPECT_FALSE(read.Table);
    EXPECT_NE(Win1251ToUtf8(read.Problem).find("строка 4"), std::string::npos)
        << Win1251ToUtf8(read.Problem);
}

// A pupil who solves every task passes the level at the first task that makes the count;
// the tasks after it are never given to him.
TEST(CourseTable, UnreachablePlacesFollowThePassRule) {
    struct Case {
        int count, window, needed;
        std::vector<bool> study;
        std::vector<int> unreachable;
    };
    const Case cases[] = {
        {5, 4, 3, {true, false, false, false, false}, {5}},  // study first: passed at 4
        {5, 4, 3, {}, {4, 5}},                               // passed at 3
        {5, 5, 5, {}, {}},                                   // every task needed
        {5, 3, 3, {true, true, true, true, true}, {}},       // never passed: all are given
        {6, 2, 2, {false, true, false, false}, {5, 6}},      // the study task breaks the run
    };
    for (const Case& c : cases) {
        CourseLevel level;
        level.WindowSize = c.window;
        level.NeededCount = c.needed;
        for (int i = 0; i < c.count; ++i) level.TaskNumbers.push_back(111 + i);
        EXPECT_EQ(UnreachablePlaces(level, c.study), c.unreachable)
            << c.count << " " << c.window << " " << c.needed;
    }
}

}  // namespace
}  // namespace vertunya
