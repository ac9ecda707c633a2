#include "tasks/task_file_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/file_io.h"
#include "support/fakes.h"
#include "support/program_dir.h"
#include "tasks/task_definition.h"
#include "text/win1251_literal.h"

namespace vertunya {
namespace {

const std::string kCourse = std::string(VERTUNYA_SOURCE_DIR) + "/data";

// Every task of the bundled course, read and written again unchanged, is its file byte
// for byte: the editor never changes a task it was only shown.
TEST(TaskFileWriter, EveryBundledTaskRoundTripsByteForByte) {
    int tasks = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCourse + "/Tasks/Pre")) {
        const std::string name = entry.path().filename().string();
        ASSERT_TRUE(name.starts_with("t") && name.ends_with(".txt")) << name;
        const int number = std::stoi(name.substr(1, name.size() - 5));
        testing::ScriptedMessages messages;
        TaskDefinition task;
        ASSERT_TRUE(LoadTaskDefinition(kCourse, number, task, messages)) << name;
        EXPECT_TRUE(messages.shown.empty()) << name;
        const std::optional<std::string> bytes = ReadFileBytes(entry.path().string());
        ASSERT_TRUE(bytes);
        EXPECT_EQ(TaskFileBytes(task), *bytes) << name;
        ++tasks;
    }
    EXPECT_EQ(tasks, 100);
}

// A task drawn in the editor: several sizes, a long wall list, a movable wall, no Б. It
// reads back as it was written.
TEST(TaskFileWriter, AnEditedTaskReadsBackAsWritten) {
    TaskDefinition task;
    task.TaskNumber = 412;
    task.ShowsPattern = false;
    task.HasTarget = true;
    task.TimeLimit = 95;
    task.StudyTask = true;
    task.Statement = {std::string("Первая строка."_w), "", std::string("Вторая строка."_w)};
    task.SeveralSizes = true;
    for (int size : {12, 14}) {
        SizeLayout& entry = task.Layouts[static_cast<std::size_t>(size - 12)];
        entry.Available = true;
        entry.Layout.Start = {1, static_cast<int16_t>(size - 1)};
        entry.Layout.StartDirection = kNorth;
        entry.Layout.Target = {static_cast<int16_t>(size - 2), 0};
        for (int16_t x = 0; x < 11; ++x) entry.Layout.HorizontalWalls.push_back({x, 5});
        entry.Layout.VerticalWalls = {{3, 3}};
        entry.Layout.MovableWalls[0] = {{'V', 4, 3}, {'H', 10, 11}, 0};
        entry.Layout.MovableWallCount = 1;
    }
    task.SizeMenu.Enabled = true;
    task.SizeMenu.ItemUsable = {true, false, true, false};

    testing::ProgramDir dir;
    ASSERT_EQ(SaveTaskFile(dir.Path(), task), SaveResult::Saved);
    testing::ScriptedMessages messages;
    TaskDefinition read;
    ASSERT_TRUE(LoadTaskDefinition(dir.Path(), 412, read, messages));
    EXPECT_TRUE(messages.shown.empty());
    task.Statement = {std::string("Первая строка."_w),
                      std::string("Вторая строка."_w)};  // an empty line cannot be kept
    EXPECT_EQ(read.Statement, task.Statement);
    EXPECT_EQ(read.TimeLimit, 95);
    EXPECT_TRUE(read.StudyTask);
    EXPECT_EQ(read.SizeMenu, task.SizeMenu);
    for (int size : {12, 14}) {
        ASSERT_NE(read.LayoutFor(size), nullptr);
        EXPECT_EQ(*read.LayoutFor(size), *task.LayoutFor(size)) << size;
    }
    EXPECT_EQ(read.LayoutFor(13), nullptr);
    // Eleven walls take two data lines, so that no line grows past ten entries.
    const std::vector<std::string> lines = TaskFileLines(task);
    EXPECT_EQ(lines[0], "# 412 0 1 0095 @");
    EXPECT_EQ(lines[4], "1 01 11 090 10 00");
    EXPECT_EQ(lines[5], "H");
    EXPECT_EQ(lines[6].size(), 60u);
    EXPECT_EQ(lines[8], " 10 05");
    EXPECT_EQ(lines.back(), "F");
}

}  // namespace
}  // namespace vertunya
