// Any bytes as a task file: read, then every size it offers put into the field.

#include "fuzz_support.h"
#include "scratch_dir.h"
#include "tasks/task_definition.h"

using namespace vertunya;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto& dir = fuzz::Scratch();
    dir.Write("Tasks/Pre/t7.txt", fuzz::AsText(data, size));
    fuzz::QuietMessages messages;
    TaskDefinition task;
    LoadTaskDefinition(dir.Path(), 7, task, messages);
    for (int n = kMinFieldSize; n <= kMaxFieldSize; ++n) {
        Field field;
        field.Size = static_cast<int16_t>(n);
        if (SelectFieldLayout(task, field) &&
            (field.MovableWallCount < 0 || field.MovableWallCount > 3)) {
            __builtin_trap();
        }
    }
    return 0;
}
