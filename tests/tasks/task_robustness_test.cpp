// Task files cut short, garbled or made of noise: the reader must neither crash nor hang
// nor read past the end, and must leave a definition the task start can trust.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fakes.h"
#include "support/mangled_files.h"
#include "support/program_dir.h"
#include "tasks/task_definition.h"

namespace vertunya {
namespace {

using testing::CrLfLines;

// Feeds the loader damaged variants of two task files and checks that whatever it leaves in the
// definition agrees with itself. Each variant overwrites the same file in the temporary program
// folder and is loaded into a fresh definition with a fresh message recorder. The loader's result,
// the number of messages, the size menu, the layouts and the field selection are then compared
// with one another, since garbled input has no expected text to compare with.
TEST(TaskFileRobustness, AnyBytesGiveATrustworthyDefinition) {
    const std::vector<std::string> samples = {
        CrLfLines({"# 107 1 1 0240 @", "statement", "Z", "1 01 02 090 03 04", "H", " 01 01 02 02",
                   "V", " 03 03", "P", " H 05 05 V 06 06", "E", "3 05 06 270 07 08", "P",
                   " V 01 01 H 01 02", "E", "F"}),
        CrLfLines({"# 107 0 0 0300", "Z", "0 02 10 090", "H", "E", "P", " H 01 01 V 01 01", "E"}),
    };
    testing::ProgramDir dir;
    for (const std::string& bytes : testing::MangledFiles(samples, 300, 100)) {
        dir.Write("Tasks\\Pre\\t107.txt", bytes);
        testing::ScriptedMessages messages;
        TaskDefinition task;
        const bool posable = LoadTaskDefinition(dir.Path(), 107, task, messages);

        SCOPED_TRACE(Win1251ToUtf8(bytes));
        EXPECT_LE(messages.shown.size(), 1u);
        EXPECT_EQ(posable, task.HasUsableField12());
        if (!posable) {
            EXPECT_EQ(messages.shown.size(), 1u);
        }
        for (int size = kMinFieldSize; size <= kMaxFieldSize; ++size) {
            const auto index = static_cast<std::size_t>(size - kMinFieldSize);
            EXPECT_EQ(task.SizeMenu.ItemUsable[index], task.IsSizeAvailable(size));
            if (const FieldLayout* layout = task.LayoutFor(size)) {
                EXPECT_GE(layout->MovableWallCount, 0);
                EXPECT_LE(layout->MovableWallCount, kMaxMovableWalls);
                // Both bounds are needed beside the remainder: -90 and 360 also divide by 90, yet
                // only 0, 90, 180 and 270 may pass.
                EXPECT_TRUE(layout->StartDirection % 90 == 0 && layout->StartDirection >= 0 &&
                            layout->StartDirection <= 270);
                if (!task.HasTarget) {
                    EXPECT_EQ(layout->Target, (CellPoint{-1, -1}));
                }
            }
            // A new field for each size, so walls set by an earlier selection cannot affect this
            // check.
            Field field;
            field.Size = static_cast<int16_t>(size);
            EXPECT_EQ(SelectFieldLayout(task, field), task.IsSizeAvailable(size));
            EXPECT_LE(field.MovableWallCount, kMaxMovableWalls);
        }
        // A failed EXPECT does not leave the loop, so this stops at the first bad file.
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
}  // namespace vertunya
