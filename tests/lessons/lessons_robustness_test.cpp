// The lesson task table and the timetable files cut short, garbled or made of noise: no
// reader may crash, hang or read past the end, and what each returns stays in bounds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lessons/lesson_table.h"
#include "lessons/timetable.h"
#include "support/fakes.h"
#include "support/mangled_files.h"
#include "support/program_dir.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"

namespace vertunya {
namespace {

using testing::CrLfLines;

// The sample puts topic 2 first, so a reader has to pass over another topic's rows to reach topic
// 1. In the unspoilt sample topic 1 has a level 2 and no level 4, so asking for both takes the
// reader through the found and the not-found path.
TEST(LessonFilesRobustness, TaskTableReaderStaysInBounds) {
    const std::vector<std::string> samples = {
        CrLfLines({"#2 other", "@1", " 2 1 1 1 0", "201 202", "%", "", "#1 topic", "@3",
                   " 1 1 1 1 0", "301", "@2", "16 3 2 1 5",
                   "001 002 003 004 005 006 007 008 009 010 011 012 013 014 015 016", "%"}),
    };
    testing::ProgramDir dir;
    for (const std::string& bytes : testing::MangledFiles(samples, 300, 100)) {
        dir.Write("Tasks\\lesZUV.txt", bytes);
        for (int level : {2, 4}) {
            // Fresh messages and state for each read, so that neither a message nor a task count
            // left by one call can satisfy or spoil the checks on the next.
            testing::ScriptedMessages messages;
            LessonState state;
            const bool ok = LoadLevel(dir.Path(), 1, level, state, messages);
            // The trace prints the bytes at fault with any failure below it in this pass of the
            // loop.
            SCOPED_TRACE(Win1251ToUtf8(bytes));
            // Success and silence go together: a failed load has to show a message, and a good one
            // shows none.
            EXPECT_EQ(ok, messages.shown.empty());
            EXPECT_LE(messages.shown.size(), 2u);
            EXPECT_GE(state.CurrentLevel.TaskCount, 0);
            EXPECT_LE(state.CurrentLevel.TaskCount, kMaxTasksPerLevel);
        }
        if (::testing::Test::HasFailure()) break;
    }
}

// The three period rows vary the blanks around = and ; and use a dot once in place of the colon,
// so the cuts and garbling start from different spellings.
TEST(LessonFilesRobustness, TimetableReadersStayInBounds) {
    const std::vector<std::string> schedules = {
        CrLfLines({"Расписание"_w, "#Остаток=5", "#1=8:30;9:15", "#2 = 9:25 ; 10:10",
                   "#3=10.5:20;11:05"}),
    };
    const std::vector<std::string> durations = {CrLfLines({"#Урок = 90"_w, "#x"})};
    testing::ProgramDir dir;
    for (const std::string& bytes : testing::MangledFiles(schedules, 300, 100)) {
        const std::string path = dir.Write("Lessons\\LesTimes.ini", bytes);
        testing::ScriptedMessages messages;
        const LessonSchedule schedule = ReadLessonSchedule(path, messages);
        SCOPED_TRACE(Win1251ToUtf8(bytes));
        EXPECT_GE(schedule.ReserveMinutes, 1);
        EXPECT_LE(schedule.ReserveMinutes, 10);
        EXPECT_LE(schedule.Lessons.size(), kMaxLessons);
        // No readable period is an accepted result: the loop then has nothing to check.
        for (const LessonPeriod& lesson : schedule.Lessons) {
            EXPECT_GE(lesson.Start, 0.0);
            EXPECT_LT(lesson.End, 1.0);
        }
        // HasFailure looks at the whole test, so after a failure here the second loop also stops
        // after its first file.
        if (::testing::Test::HasFailure()) break;
    }
    for (const std::string& bytes : testing::MangledFiles(durations, 200, 100)) {
        const std::string path = dir.Write("Lessons\\LesDuration.ini", bytes);
        testing::ScriptedMessages messages;
        LessonDuration duration;
        ReadLessonDuration(path, duration, messages);
        SCOPED_TRACE(Win1251ToUtf8(bytes));
        EXPECT_GE(duration.Minutes, 0);
        EXPECT_LE(duration.Minutes, kMaxLessonMinutes);
        // Zero minutes is allowed only together with a message; a silent read must give at least
        // 1.
        if (messages.shown.empty()) {
            EXPECT_GE(duration.Minutes, 1);
        }
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
}  // namespace vertunya
