// Any bytes as a timetable file and as a lesson length file.

#include "fuzz_support.h"
#include "lessons/timetable.h"
#include "scratch_dir.h"

using namespace vertunya;

// Both files get the same bytes, so one input drives both readers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto& dir = fuzz::Scratch();
    const std::string schedule_path = dir.Write("Lessons/LesTimes.ini", fuzz::AsText(data, size));
    const std::string duration_path =
        dir.Write("Lessons/LesDuration.ini", fuzz::AsText(data, size));
    fuzz::QuietMessages messages;
    const LessonSchedule schedule = ReadLessonSchedule(schedule_path, messages);
    // The only property checked; the trap makes the fuzzer report the input. The duration reader
    // below has no result tested and is run for crashes alone.
    if (schedule.Lessons.size() > kMaxLessons) __builtin_trap();
    LessonDuration duration;
    ReadLessonDuration(duration_path, duration, messages);
    return 0;
}
