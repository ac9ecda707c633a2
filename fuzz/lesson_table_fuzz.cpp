// Any bytes as the lesson task table, loaded for every topic and level, and for a few
// that do not exist: no slot of a level or task is written out of range.

#include "fuzz_support.h"
#include "lessons/lesson_table.h"
#include "scratch_dir.h"

using namespace vertunya;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const auto& dir = fuzz::Scratch();
    dir.Write("Tasks/lesZUV.txt", fuzz::AsText(data + 1, size - 1));
    fuzz::QuietMessages messages;
    LessonState state;
    const int topic = data[0] % 8 - 1;  // -1 .. 6
    const int level = (data[0] >> 3) % 7 - 1;
    LoadLevel(dir.Path(), topic, level, state, messages);
    if (state.CurrentLevel.TaskCount < 0 || state.CurrentLevel.TaskCount > kMaxTasksPerLevel) {
        __builtin_trap();
    }
    return 0;
}
