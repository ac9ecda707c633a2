#include "course/course_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "course/course_check.h"
#include "host/file_io.h"
#include "support/fakes.h"
#include "support/program_dir.h"
#include "tasks/task_file_writer.h"
#include "text/text_pieces.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"

namespace vertunya {
namespace {

const std::string kCourse = std::string(VERTUNYA_SOURCE_DIR) + "/data";

// A teacher's folder: a copy of the bundled course.
class CourseFolderTest : public ::testing::Test {
  protected:
    CourseFolderTest() {
        std::filesystem::copy(kCourse, dir.Path(), std::filesystem::copy_options::recursive);
    }

    std::string File(const std::string& relative) const {
        return ReadFileBytes(CourseFilePath(dir.Path(), relative)).value_or("");
    }
    bool Exists(const std::string& relative) const {
        return FileExists(CourseFilePath(dir.Path(), relative));
    }
    // Every task file in the folder; none may be left that the table does not name.
    std::set<int> TasksOnDisk() const {
        std::set<int> numbers;
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(dir.Path()) / "Tasks" / "Pre")) {
            const std::string name = entry.path().filename().string();
            numbers.insert(std::stoi(name.substr(1, name.size() - 5)));
        }
        return numbers;
    }
    void ExpectConsistent(const CourseFolder& folder) const {
        const std::vector<int> all = folder.Table().AllTasks();
        EXPECT_EQ(TasksOnDisk(), std::set<int>(all.begin(), all.end()));
        // The table on disk is the one the folder holds, and every task still checks.
        const CourseFolder again(dir.Path());
        ASSERT_TRUE(again.IsOpen());
        EXPECT_EQ(again.Table().Topics, folder.Table().Topics);
        for (const CourseTopic& topic : folder.Table().Topics) {
            for (const CourseLevel& level : topic.Levels) {
                for (std::size_t i = 0; i < level.TaskNumbers.size(); ++i) {
                    const std::vector<std::string> problems =
                        CheckCourseTask(dir.Path(), level.TaskNumbers[i], static_cast<int>(i + 1));
                    EXPECT_TRUE(problems.empty()) << problems.front();
                }
            }
        }
    }

    testing::ProgramDir dir;
};

// The last task of level 1 goes to the head of level 2: it becomes 121 with every file,
// the tasks of level 2 move up a place and a number, and nothing is left under 115.
TEST_F(CourseFolderTest, AMovedTaskTakesItsFilesAndItsNeighboursFollow) {
    const std::string page_111 = File("Tasks\\Hel\\p111p1.htm");
    const std::string solution_115 = File("Tasks\\Dec\\nro115.txt");
    const std::string pattern_121 = File("Tasks\\Pat\\nblack121.bmp");
    const std::string page_121 = File("Tasks\\Hel\\p121p1.htm");
    const std::string picture_121 = File("Tasks\\Hel\\p121a.png");
    const std::string picture_115 = File("Tasks\\Hel\\p115a.png");
    // Another correct solution of 115, kept beside its optimal one.
    dir.Write("Tasks\\Alt\\alt115_1.txt", solution_115);
    CourseFolder folder(dir.Path());
    ASSERT_TRUE(folder.IsOpen()) << Win1251ToUtf8(folder.Problem());

    EXPECT_EQ(folder.MoveTask(1, 1, 5, 1, 2, 1), 121) << Win1251ToUtf8(folder.Problem());
    EXPECT_EQ(folder.Table().FindLevel(1, 1)->TaskNumbers, (std::vector<int>{111, 112, 113, 114}));
    EXPECT_EQ(folder.Table().FindLevel(1, 2)->TaskNumbers,
              (std::vector<int>{121, 122, 123, 124, 125, 126}));
    EXPECT_FALSE(Exists("Tasks\\Pre\\t115.txt"));
    EXPECT_FALSE(Exists("Tasks\\Dec\\nro115.txt"));
    EXPECT_EQ(File("Tasks\\Hel\\p111p1.htm"), page_111);
    // The old 121 is now 122: its pattern, its page (naming its own pictures) and them.
    EXPECT_EQ(File("Tasks\\Pat\\nblack122.bmp"), pattern_121);
    EXPECT_EQ(File("Tasks\\Hel\\p122a.png"), picture_121);
    // The moved task takes its own hint page along, its pictures renamed with it.
    EXPECT_NE(File("Tasks\\Hel\\p121p1.htm").find("src=\"p121a.png\""), std::string::npos);
    EXPECT_EQ(File("Tasks\\Hel\\p121p1.htm").find("p115"), std::string::npos);
    EXPECT_EQ(File("Tasks\\Hel\\p121a.png"), picture_115);
    EXPECT_NE(File("Tasks\\Hel\\p122p1.htm").find("src=\"p122a.png\""), std::string::npos);
    EXPECT_EQ(File("Tasks\\Hel\\p122p1.htm").find("p121"), std::string::npos);
    // The moved task's solution names its new place in the level.
    EXPECT_TRUE(StartsWith(File("Tasks\\Dec\\nro121.txt"), "АЛГОРИТМ ПУТЬ_1\r\n"_w));
    EXPECT_EQ(File("Tasks\\Dec\\nro121.txt").substr(17), solution_115.substr(17));
    EXPECT_TRUE(StartsWith(File("Tasks\\Pre\\t121.txt"), "# 121 "));
    EXPECT_EQ(File("Tasks\\Alt\\alt121_1.txt"), File("Tasks\\Dec\\nro121.txt"));
    EXPECT_FALSE(Exists("Tasks\\Alt\\alt115_1.txt"));
    ExpectConsistent(folder);
}

TEST_F(CourseFolderTest, AddDuplicateAndRemoveLeaveNoStaleFile) {
    CourseFolder folder(dir.Path());
    ASSERT_TRUE(folder.IsOpen());
    EXPECT_EQ(folder.DuplicateTask(2, 3, 2), 233) << Win1251ToUtf8(folder.Problem());
    EXPECT_EQ(File("Tasks\\Dec\\nro233.txt").substr(17), File("Tasks\\Dec\\nro232.txt").substr(17));
    EXPECT_EQ(folder.Table().FindLevel(2, 3)->TaskNumbers.back(), 236);

    TaskDefinition task;
    task.HasTarget = true;
    task.TimeLimit = 120;
    task.Statement = {std::string("Приведите Вертуню в точку Б."_w)};
    task.Layouts[0].Available = true;
    task.Layouts[0].Layout.Start = {0, 0};
    task.Layouts[0].Layout.Target = {2, 0};
    task.SizeMenu.ItemUsable[0] = true;
    // Named: clang 14 crashes on a local string made straight from the literal.
    constexpr std::string_view kStep = "ШАГ"_w;
    const std::vector<std::string> solution = {std::string(kStep), std::string(kStep)};
    EXPECT_EQ(folder.AddTask(5, 1, 1, task, solution), 511) << Win1251ToUtf8(folder.Problem());
    EXPECT_EQ(folder.Table().FindLevel(5, 1)->TaskNumbers.size(), 6u);
    EXPECT_TRUE(StartsWith(File("Tasks\\Pre\\t511.txt"), "# 511 0 1 0120\r\n"));
    EXPECT_TRUE(Exists("Tasks\\Hel\\p512p1.htm"));  // the old study task, one place on

    EXPECT_TRUE(folder.RemoveTask(5, 1, 1)) << Win1251ToUtf8(folder.Problem());
    EXPECT_TRUE(Exists("Tasks\\Hel\\p511p1.htm"));
    EXPECT_FALSE(Exists("Tasks\\Pre\\t516.txt"));
    ExpectConsistent(folder);
}

// A task that two levels name keeps its number and its files when one of them changes.
TEST_F(CourseFolderTest, ASharedTaskKeepsItsNumber) {
    CourseFolder folder(dir.Path());
    ASSERT_TRUE(folder.IsOpen());
    std::string table = File("Tasks\\lesZUV.txt");
    const std::size_t at = table.find("211 212 213 214 215");
    ASSERT_NE(at, std::string::npos);
    table.replace(at, 3, "111");
    dir.Write("Tasks\\lesZUV.txt", table);
    std::filesystem::remove(CourseFilePath(dir.Path(), "Tasks\\Pre\\t211.txt"));
    CourseFolder shared(dir.Path());
    ASSERT_TRUE(shared.IsOpen());
    EXPECT_TRUE(shared.RemoveTask(1, 1, 2));
    EXPECT_EQ(shared.Table().FindLevel(1, 1)->TaskNumbers, (std::vector<int>{111, 112, 113, 114}));
    EXPECT_EQ(shared.Table().FindLevel(2, 1)->TaskNumbers[0], 111);
    EXPECT_TRUE(Exists("Tasks\\Pre\\t111.txt"));
    EXPECT_FALSE(Exists("Tasks\\Pre\\t115.txt"));
}

// Every course-wide operation is a step: undone, every file of the folder (and every folder)
// is as it was before it, byte for byte; redone, as it was after it.
TEST_F(CourseFolderTest, EveryOperationIsUndoneAndRedoneFileForFile) {
    CourseFolder folder(dir.Path());
    ASSERT_TRUE(folder.IsOpen());
    EXPECT_FALSE(folder.CanUndo());
    const std::string tasks = dir.Path() + "/Tasks";
    const auto now = [&] {
        std::optional<FolderSnapshot> snapshot = TakeSnapshot(tasks);
        EXPECT_TRUE(snapshot);
        return snapshot.value_or(FolderSnapshot{});
    };
    TaskDefinition added;
    added.Statement = {std::string("Новая задача"_w)};
    added.Layouts[0].Available = true;
    added.Layouts[0].Layout.Start = {1, 1};
    const std::vector<std::function<bool()>> operations = {
        [&] { return folder.MoveTask(1, 1, 5, 1, 2, 1) != 0; },
        [&] { return folder.MoveTask(1, 2, 1, 1, 2, 3) != 0; },
        [&] { return folder.AddTask(2, 1, 2, added, {std::string("ПОВОРОТ"_w)}) != 0; },
        [&] { return folder.DuplicateTask(1, 1, 1) != 0; },
        [&] { return folder.RemoveTask(1, 1, 2); },
        [&] { return folder.SetLevelRule(1, 3, 4, 3, 25); },
    };
    std::vector<FolderSnapshot> states = {now()};
    for (const auto& operation : operations) {
        ASSERT_TRUE(operation()) << Win1251ToUtf8(folder.Problem());
        states.push_back(now());
        EXPECT_TRUE(folder.CanUndo());
        EXPECT_FALSE(folder.CanRedo());
    }
    for (std::size_t i = operations.size(); i > 0; --i) {
        ASSERT_TRUE(folder.Undo()) << Win1251ToUtf8(folder.Problem());
        const FolderSnapshot back = now();
        EXPECT_EQ(back.Files, states[i - 1].Files) << "after undoing step " << i;
        EXPECT_EQ(back.Folders, states[i - 1].Folders) << "after undoing step " << i;
    }
    EXPECT_FALSE(folder.CanUndo());
    EXPECT_FALSE(folder.Undo());
    ExpectConsistent(folder);
    for (std::size_t i = 1; i <= operations.size(); ++i) {
        ASSERT_TRUE(folder.Redo()) << Win1251ToUtf8(folder.Problem());
        EXPECT_EQ(now().Files, states[i].Files) << "after redoing step " << i;
    }
    EXPECT_FALSE(folder.CanRedo());

    // A new step after an undo leaves nothing to redo.
    ASSERT_TRUE(folder.Undo());
    ASSERT_TRUE(folder.DuplicateTask(3, 1, 1));
    EXPECT_FALSE(folder.CanRedo());

    // A file changed since the step (a task saved) is never overwritten by its undo.
    const std::string changed = CourseFilePath(dir.Path(), "Tasks\\Pre\\t312.txt");
    const std::string saved = File("Tasks\\Pre\\t312.txt") + "\r\n";
    ASSERT_EQ(WriteFileReplacing(changed, saved), SaveResult::Saved);
    EXPECT_FALSE(folder.Undo());
    EXPECT_FALSE(folder.Problem().empty());
    EXPECT_EQ(File("Tasks\\Pre\\t312.txt"), saved);
    EXPECT_FALSE(folder.CanUndo());
}

TEST_F(CourseFolderTest, RefusesWhatWouldBreakTheLevel) {
    CourseFolder folder(dir.Path());
    ASSERT_TRUE(folder.IsOpen());
    EXPECT_EQ(folder.MoveTask(1, 1, 9, 1, 2, 1), 0);
    EXPECT_FALSE(folder.Problem().empty());
    EXPECT_EQ(folder.MoveTask(1, 1, 1, 1, 7, 1), 0);
    EXPECT_EQ(folder.Table().FindLevel(1, 1)->TaskNumbers.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(folder.DuplicateTask(1, 1, 1));
    EXPECT_EQ(folder.DuplicateTask(1, 1, 1), 0);  // a tenth place has no number
    EXPECT_FALSE(CourseFolder(dir.Path() + "/nothing").IsOpen());
}

}  // namespace
}  // namespace vertunya
