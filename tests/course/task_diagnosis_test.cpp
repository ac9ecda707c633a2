#include "course/task_diagnosis.h"

#include <gtest/gtest.h>

#include <string>

#include "course/course_table.h"
#include "host/file_io.h"
#include "support/fakes.h"
#include "support/win1251_lines.h"
#include "text/win1251.h"

namespace vertunya {
namespace {

const std::string kCourse = std::string(VERTUNYA_SOURCE_DIR) + "/data";

const auto& Lines = testing::Win1251Lines;

std::string AllUtf8(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) text += Win1251ToUtf8(problem) + "\n";
    return text;
}

// A 12x12 task: А at (1,1) facing east, Б at (4,1).
HeldTask Straight() {
    HeldTask task;
    task.Definition.TaskNumber = 111;
    task.Definition.HasTarget = true;
    task.Definition.Statement = Lines({"Приведите Вертуню в точку Б."});
    task.Definition.Layouts[0].Available = true;
    task.Definition.Layouts[0].Layout.Start = {1, 1};
    task.Definition.Layouts[0].Layout.Target = {4, 1};
    task.Solution = Lines({"ШАГ", "ШАГ", "ШАГ"});
    return task;
}

// The editor shows the bundled course's tasks without a problem: its statements fit the
// work window by the same rule.
TEST(TaskDiagnosis, TheBundledCourseHasNoProblem) {
    const CourseTableRead table =
        ParseCourseTable(ReadTextLines(kCourse + "/Tasks/lesZUV.txt").value());
    ASSERT_TRUE(table.Table);
    int tasks = 0;
    for (const CourseTopic& topic : table.Table->Topics) {
        for (const CourseLevel& level : topic.Levels) {
            for (std::size_t i = 0; i < level.TaskNumbers.size(); ++i) {
                testing::ScriptedMessages messages;
                const std::optional<HeldTask> task =
                    LoadHeldTask(kCourse, level.TaskNumbers[i], static_cast<int>(i + 1), messages);
                ASSERT_TRUE(task);
                const std::vector<std::string> problems = DiagnoseTask(*task);
                EXPECT_TRUE(problems.empty()) << level.TaskNumbers[i] << ": " << AllUtf8(problems);
                ++tasks;
            }
        }
    }
    EXPECT_EQ(tasks, 100);
}

// A statement as wide and as long as the work window shows passes; one character or one
// line more is reported, and empty lines between count as the window lists them.
TEST(TaskDiagnosis, StatementFitsWhatTheWorkWindowShows) {
    const std::string full(kShownStatementWidth, 'a');
    const std::string wider(kShownStatementWidth + 1, 'a');
    struct Case {
        std::vector<std::string> statement;
        const char* expected;  // nullptr: no problem with the statement
    };
    const Case cases[] = {
        {{full, full, full}, nullptr},
        {{full, full, full, ""}, nullptr},
        {{full, wider}, "Строка условия 2 длиннее 82 знаков"},
        {{full, "", full, full}, "видны только 3 строки условия"},
        {{"", ""}, "Условие задачи пусто."},
    };
    for (const Case& c : cases) {
        HeldTask task = Straight();
        task.Definition.Statement = c.statement;
        const std::string text = AllUtf8(DiagnoseTask(task));
        if (c.expected == nullptr) {
            EXPECT_EQ(text, "") << c.statement.size();
        } else {
            EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        }
    }
}

TEST(TaskDiagnosis, NamesTheSizeAndPlacementWhereTheSolutionFails) {
    HeldTask task = Straight();
    EXPECT_EQ(AllUtf8(DiagnoseTask(task)), "");

    // On 13x13 Б is one cell further on; a movable wall stands in the way in placement 2.
    task.Definition.SeveralSizes = true;
    task.Definition.Layouts[1] = task.Definition.Layouts[0];
    task.Definition.Layouts[1].Layout.Target = {5, 1};
    FieldLayout& twelve = task.Definition.Layouts[0].Layout;
    twelve.MovableWalls[0] = {{'V', 9, 9}, {'V', 2, 1}, 0};
    twelve.MovableWallCount = 1;
    const std::string text = AllUtf8(DiagnoseTask(task));
    EXPECT_NE(text.find("Поле 12x12, положение стенки 2: оптимальное решение упирается в стену"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Поле 13x13: оптимальное решение не приводит Вертуню в точку Б."),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Поле 12x12, положение стенки 1"), std::string::npos) << text;
}

// Other correct solutions are judged as a pupil's: one longer than allowed, or one that
// misses Б, is named with its number.
TEST(TaskDiagnosis, ASolutionThatIsNoAlgorithmIsNamed) {
    HeldTask task = Straight();
    task.Solution = Lines({"ШАГ", "ШАГГ", "ШАГ"});
    EXPECT_EQ(AllUtf8(DiagnoseTask(task)),
              "Оптимальное решение — не алгоритм: строка 2: такой строки редактор не пишет\n");
}

TEST(TaskDiagnosis, JudgesTheOtherCorrectSolutions) {
    HeldTask task = Straight();
    task.Alternatives = {Lines({"// три шага", "ШАГ", "ШАГ", "ШАГ"}), Lines({"ШАГ", "ШАГ"})};
    const std::string text = AllUtf8(DiagnoseTask(task));
    EXPECT_EQ(text.find("Другое верное решение 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Другое верное решение 2 не принято: "), std::string::npos) << text;
    // On a study task they are judged as on an ordinary one.
    task.Definition.StudyTask = true;
    task.HasPage = true;
    EXPECT_NE(AllUtf8(DiagnoseTask(task)).find("Другое верное решение 2 не принято"),
              std::string::npos);
}

TEST(TaskDiagnosis, AskesForTheConstructTheTaskExistsFor) {
    // А loop that walks to the wall, on two sizes whose Б stands at the same cell: the
    // 12x12 commands in a row solve both.
    HeldTask loop = Straight();
    loop.Definition.SeveralSizes = true;
    loop.Definition.Layouts[0].Layout.VerticalWalls = {{4, 1}};
    loop.Definition.Layouts[1] = loop.Definition.Layouts[0];
    loop.Solution = Lines({"ПОКА впереди НЕ стена", "   НЦ", "    ШАГ", "   КЦ"});
    EXPECT_NE(AllUtf8(DiagnoseTask(loop)).find("Задача решается без цикла"), std::string::npos);
    loop.Definition.Layouts[1].Layout.VerticalWalls = {{6, 1}};
    loop.Definition.Layouts[1].Layout.Target = {6, 1};
    EXPECT_EQ(AllUtf8(DiagnoseTask(loop)), "");

    // A branch whose ТО part alone would do: the movable wall never stands ahead.
    HeldTask branch = Straight();
    branch.Definition.Layouts[0].Layout.MovableWalls[0] = {{'H', 9, 9}, {'V', 9, 8}, 0};
    branch.Definition.Layouts[0].Layout.MovableWallCount = 1;
    branch.Solution = Lines({"ШАГ", "ЕСЛИ впереди НЕ стена", "   ТО", "    ШАГ", "   ИНАЧЕ",
                             "    ПОВОРОТ", "   ВСЁ", "ШАГ"});
    const std::string text = AllUtf8(DiagnoseTask(branch));
    EXPECT_NE(text.find("ветвление в строке 6, заменённое частью ТО, принимается"),
              std::string::npos)
        << text;
}

TEST(TaskDiagnosis, BranchReplacedKeepsWhatStandsAroundTheBranch) {
    const std::vector<std::string> lines =
        Lines({"ШАГ", "ЕСЛИ впереди стена", "   ТО", "    ПОВОРОТ", "   ИНАЧЕ", "    ШАГ", "   ВСЁ",
               "ПРЫЖОК"});
    EXPECT_EQ(BranchReplaced(lines, 1, true), Lines({"ШАГ", "    ПОВОРОТ", "ПРЫЖОК"}));
    EXPECT_EQ(BranchReplaced(lines, 1, false), Lines({"ШАГ", "    ШАГ", "ПРЫЖОК"}));
    EXPECT_TRUE(BranchReplaced(lines, 0, true).empty());
    const std::vector<std::string> no_else =
        Lines({"ЕСЛИ впереди стена", "   ТО", "    ПОВОРОТ", "   ВСЁ"});
    EXPECT_EQ(BranchReplaced(no_else, 0, false), std::vector<std::string>{});
}

}  // namespace
}  // namespace vertunya

namespace vertunya {
namespace {

TEST(TaskDiagnosis, FindsTasksThatShareASolution) {
    const std::vector<std::pair<int, std::vector<std::string>>> solutions = {
        {121,
         Lines({"АЛГОРИТМ ПУТЬ_1", "    Дано: Исполнитель в т.А", "    Надо: Исполнитель в т.Б",
                "НАЧ", "    ШАГ", "    // вперёд", "    ПОВОРОТ", "КОН"})},
        {533, Lines({"ШАГ", "ПОВОРОТ", "КОН"})},  // the same work as a bare file
        {122, Lines({"ШАГ", "ШАГ", "КОН"})},
        {121, Lines({"ШАГ", "ПОВОРОТ", "КОН"})},  // a task named twice is not a pair
        {130, {}},
    };
    EXPECT_EQ(TasksSharingASolution(solutions), (std::vector<std::pair<int, int>>{{121, 533}}));
}

}  // namespace
}  // namespace vertunya
