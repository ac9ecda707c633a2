/*
 * Checks how a pupil's working time is set from the school's files or the built-in forty minutes,
 * and how it is then counted down. A test lays files in a folder, sets the clock, calls
 * SetUpWorkPeriod and reads WorkStart and WorkEnd back from the shared LessonState. The order
 * matters: SetUpWorkPeriod takes the start from the clock, and after a later change of time
 * TimerMainTick has to run before the countdown text is read.
 */
#include "lessons/lesson_clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "lessons/school_settings.h"
#include "lessons/time_of_day.h"
#include "support/fakes.h"
#include "support/program_dir.h"

namespace vertunya {
namespace {

using testing::CrLfLines;
using ::testing::ElementsAre;
using testing::ProgramDir;
using testing::ScriptedMessages;
using testing::SettableClock;
using testing::ShownMessage;

// The lesson texts come in Windows-1251 and the literals here are UTF-8, so texts are converted
// before they are compared.
std::string Utf8(const std::string& text) { return Win1251ToUtf8(text); }

// With 5 in the first line the work ends five minutes before the bell: a lesson until 9:15 gives
// 9:10, one until 10:10 gives 10:05.
const std::string kSchedule =
    CrLfLines({"#Остаток = 5", "#Урок 1 = 8:30 ; 9:15", "#Урок 2 = 9:25 ; 10:10"});

// lesson_clock is built from the lesson, clock and messages above it, so it must stay declared
// after them: members are initialised in the order of their declaration.
struct ClockRig {
    ProgramDir dir;
    SettableClock clock;
    ScriptedMessages messages;
    LessonState lesson;
    LessonClock lesson_clock{lesson, clock, messages};

    ClockRig() {
        lesson.ProgramDir = dir.Path();
        lesson.PupilName = Utf8ToWin1251(" Петрова Анна");
        clock.today.Weekday = 3;
    }
    void Schedule() { dir.Write("Lessons\\Les12345.ini", Utf8ToWin1251(kSchedule)); }
};

// A teacher's own course may carry a Lessons folder of its own (45 minutes): the school's
// bells still end the work.
TEST(WorkPeriod, TheSchoolsBellsWhateverCourseIsRead) {
    ClockRig rig;
    rig.Schedule();
    ProgramDir course;
    course.Write("Lessons\\LesDuration.ini", "#Продолжительность урока = 45\r\n");
    rig.lesson.TimetableDir = rig.dir.Path();
    rig.lesson.ProgramDir = course.Path();
    // At 9:00 the course's 45 minutes would end at 9:45 and the bells in TimetableDir give 9:10,
    // so the expected end tells the two sources apart.
    rig.clock.SetTime(9, 0);
    EXPECT_EQ(rig.lesson_clock.SetUpWorkPeriod(), WorkPeriodSetUp::Schedule);
    EXPECT_EQ(SplitTime(rig.lesson.WorkEnd), (ClockParts{9, 10, 0}));
}

// Where the program takes the bells from while a teacher's course is read: the folder it
// was started in when that has Lessons (the installed course), else beside the settings.
TEST(WorkPeriod, TheSchoolsBellsFolder) {
    ProgramDir installed;
    installed.Write("Lessons\\LesDuration.ini", "#Продолжительность урока = 40\r\n");
    ProgramDir etc;
    etc.Write("Lessons\\LesTimes.ini", "#Запас = 5\r\n");
    const std::string settings = etc.Write("vertunya.ini", "#Папка курса = /tmp\r\n");
    ProgramDir elsewhere;
    // Both folders hold Lessons here, and the one the program was started in wins. The next two
    // calls start where there is none: first the settings' folder is taken, then, with no Lessons
    // there either, the start folder itself is the answer.
    EXPECT_EQ(SchoolBellsFolder(installed.Path(), settings), installed.Path());
    EXPECT_EQ(SchoolBellsFolder(elsewhere.Path(), settings), etc.Path());
    EXPECT_EQ(SchoolBellsFolder(elsewhere.Path(), elsewhere.Path() + "/none.ini"),
              elsewhere.Path());
}

TEST(WorkPeriod, FromTheScheduleAtFourTimesOfDay) {
    struct Case {
        int hours, minutes;
        int end_hours, end_minutes;
    };
    const Case cases[] = {
        {9, 0, 9, 10},    // within a lesson
        {9, 12, 10, 5},   // within its last five minutes: the next lesson
        {9, 20, 10, 5},   // in the break
        {21, 0, 23, 54},  // after the last lesson: the day's bound
    };
    for (const Case& c : cases) {
        ClockRig rig;
        rig.Schedule();
        rig.clock.SetTime(c.hours, c.minutes);
        EXPECT_EQ(rig.lesson_clock.SetUpWorkPeriod(), WorkPeriodSetUp::Schedule);
        EXPECT_TRUE(rig.messages.shown.empty());
        EXPECT_EQ(SplitTime(rig.lesson.WorkEnd), (ClockParts{c.end_hours, c.end_minutes, 0}))
            << c.hours << ":" << c.minutes;
        EXPECT_DOUBLE_EQ(rig.lesson.WorkStart, rig.clock.time_of_day);
        EXPECT_TRUE(rig.lesson_clock.TimerMainOn());
    }
    ClockRig at_nine;
    at_nine.Schedule();
    at_nine.clock.SetTime(9, 0);
    at_nine.lesson_clock.SetUpWorkPeriod();
    EXPECT_EQ(Utf8(AvailableText(at_nine.lesson.WorkEnd - at_nine.lesson.WorkStart)),
              "В Вашем распоряжении 10 мин.");
    EXPECT_EQ(Utf8(WorkStartText(at_nine.lesson.WorkStart)),
              "Вы начинаете работу в 9 часов 0 мин.");
    EXPECT_EQ(Utf8(WorkEndText(at_nine.lesson.WorkEnd)),
              "Вы заканчиваете работу в 9 часов 10 мин.");
    EXPECT_EQ(Utf8(GreetingText(at_nine.lesson)), " Петрова Анна!");
}

TEST(WorkPeriod, LaterThanTheDaysLastBoundGivesTheBuiltInLesson) {
    ClockRig rig;
    rig.Schedule();
    rig.clock.SetTime(23, 57);
    EXPECT_EQ(rig.lesson_clock.SetUpWorkPeriod(), WorkPeriodSetUp::AfterLastBound);
    // 23:57 and the built-in 40 minutes make 24:37; SplitTime drops the whole day and leaves 0:37.
    EXPECT_EQ(SplitTime(rig.lesson.WorkEnd), (ClockParts{0, 37, 0}));
    // Counted down past midnight.
    rig.clock.SetTime(0, 10);
    rig.lesson_clock.TimerMainTick();
    // The reading 0:10 counts as 24:10, which leaves 27 minutes until 24:37. Taken as a time of
    // the first day it would leave more than 24 hours.
    EXPECT_EQ(Utf8(rig.lesson_clock.CountdownText()), "  До конца урока:  27 мин 0 сек");
    EXPECT_FALSE(rig.lesson.TimeIsUp);
}

TEST(WorkPeriod, NoFileGivesFortyMinutes) {
    ClockRig rig;
    rig.clock.SetTime(11, 0);
    EXPECT_EQ(rig.lesson_clock.SetUpWorkPeriod(), WorkPeriodSetUp::BuiltIn);
    EXPECT_TRUE(rig.messages.shown.empty());
    EXPECT_EQ(SplitTime(rig.lesson.WorkEnd - rig.lesson.WorkStart), (ClockParts{0, 40, 0}));
}

TEST(WorkPeriod, NinetyMinutesFromTheDurationFileAtTen) {
    ClockRig rig;
    rig.dir.Write("Lessons\\LesDuration.ini", "#Duration=90\r\n");
    rig.clock.SetTime(10, 0);
    EXPECT_EQ(rig.lesson_clock.SetUpWorkPeriod(), WorkPeriodSetUp::Duration);
    EXPECT_EQ(Utf8(WorkEndText(rig.lesson.WorkEnd)), "Вы заканчиваете работу в 11 часов 30 мин.");
    EXPECT_EQ(Utf8(AvailableText(rig.lesson.WorkEnd - rig.lesson.WorkStart)),
              "В Вашем распоряжении 1 час 30 мин.");
}

TEST(WorkPeriod, AnEmptyDurationFileOnTheFirstPassEndsAtOnce) {
    ClockRig rig;
    const std::string path = rig.dir.Write("Lessons\\LesDuration.ini", "");
    rig.clock.SetTime(10, 0);
    // An empty file still counts as the duration file: the fault is told and the built-in 40
    // minutes do not step in. The span is zero, so the work ends where it starts.
    EXPECT_EQ(rig.lesson_clock.SetUpWorkPeriod(), WorkPeriodSetUp::Duration);
    EXPECT_THAT(rig.messages.shown,
                ElementsAre(ShownMessage{MessageIcon::Error, "", "Пустой файл!\r" + path}));
    EXPECT_DOUBLE_EQ(rig.lesson.WorkEnd, rig.lesson.WorkStart);
    // The timer runs even for an empty span; the tick one second later finds the end passed, sets
    // TimeIsUp and stops it.
    EXPECT_TRUE(rig.lesson_clock.TimerMainOn());
    rig.clock.SetTime(10, 0, 1);
    rig.lesson_clock.TimerMainTick();
    EXPECT_TRUE(rig.lesson.TimeIsUp);
    EXPECT_FALSE(rig.lesson_clock.TimerMainOn());
    EXPECT_EQ(rig.lesson_clock.CountdownText(), "");  // no span already past is shown
    EXPECT_EQ(Utf8(rig.lesson_clock.Timer6Text()), "В Вашем распоряжении 0 мин.");
}

TEST(WorkPeriod, ABrokenScheduleStartsNoClockAndKeepsTheTimes) {
    ClockRig rig;
    rig.dir.Write("Lessons\\LesTimes.ini", "no parameters here\r\n");
    rig.clock.SetTime(10, 0);
    EXPECT_EQ(rig.lesson_clock.SetUpWorkPeriod(), WorkPeriodSetUp::BrokenSchedule);
    ASSERT_FALSE(rig.messages.shown.empty());
    EXPECT_EQ(rig.messages.shown.back(),
              (ShownMessage{MessageIcon::Error, "Ошибка. Испорчен файл",
                            "Исправьте файл с информацией\rо началах и концах уроков!"}));
    EXPECT_FALSE(rig.lesson_clock.TimerMainOn());
    // The start stays at 0 and does not become 10:00, which is why both texts below name 0 hours 0
    // minutes.
    EXPECT_EQ(rig.lesson.WorkStart, 0.0);
    EXPECT_EQ(Utf8(WorkStartText(rig.lesson.WorkStart)), "Вы начинаете работу в 0 часов 0 мин.");
    EXPECT_EQ(Utf8(WorkEndText(rig.lesson.WorkEnd)), "Вы заканчиваете работу в 0 часов 0 мин.");
}

TEST(WorkPeriod, AMissingProgramFolderIsTold) {
    ClockRig rig;
    // A folder's Russian name is shown as it is named.
    rig.lesson.ProgramDir = rig.dir.Path() + "/Уроки";
    // The folder was never created, so the set-up stops with a message and does not fall back to
    // forty minutes.
    EXPECT_EQ(rig.lesson_clock.SetUpWorkPeriod(), WorkPeriodSetUp::NoProgramDir);
    EXPECT_THAT(rig.messages.shown,
                ElementsAre(ShownMessage{MessageIcon::Error, "Ошибка. Переустановите \"Вертуню\"",
                                         "Не найден путь " + rig.lesson.ProgramDir + "\\Lessons"}));
    EXPECT_FALSE(rig.lesson_clock.TimerMainOn());
}

TEST(WelcomeCountdown, MinutesAndSecondsThenSecondsAloneThenTimeUp) {
    ClockRig rig;
    rig.clock.SetTime(12, 0);
    rig.lesson_clock.SetUpWorkPeriod();  // 12:40
    rig.clock.SetTime(12, 34, 53);
    rig.lesson_clock.TimerMainTick();
    EXPECT_EQ(Utf8(rig.lesson_clock.CountdownText()), "  До конца урока:  5 мин 7 сек");
    rig.clock.SetTime(12, 39, 20);
    rig.lesson_clock.TimerMainTick();
    // Under a minute the countdown leaves the minutes out, while Timer6Text cuts the same 40
    // seconds down to 0 whole minutes.
    EXPECT_EQ(Utf8(rig.lesson_clock.CountdownText()), "  До конца урока:  40 сек");
    EXPECT_EQ(Utf8(rig.lesson_clock.Timer6Text()), "В Вашем распоряжении 0 мин.");
    rig.clock.SetTime(12, 40, 1);
    rig.lesson_clock.TimerMainTick();
    EXPECT_TRUE(rig.lesson.TimeIsUp);
    EXPECT_FALSE(rig.lesson_clock.TimerMainOn());
    // Once the end has passed, the text of the tick at 12:39:20 stands; no negative span is shown.
    EXPECT_EQ(Utf8(rig.lesson_clock.CountdownText()), "  До конца урока:  40 сек");
    // From an hour up the seconds are left out: 1:05:30 is told as 1 hour 5 minutes.
    EXPECT_EQ(Utf8(WelcomeCountdownText(TimeOfDayOf(1, 5, 30))), "  До конца урока:  1 час 5 мин");
}

TEST(TimeOfDay, HoursTakeTheWordTheirNumberNeeds) {
    // The word follows the last digit, save that 11 and 12 take the same form as 5: 21 goes with
    // 1, and 23 with 2 and 4.
    const std::pair<int, const char*> cases[] = {{0, "0 часов"},   {1, "1 час"},   {2, "2 часа"},
                                                 {4, "4 часа"},    {5, "5 часов"}, {11, "11 часов"},
                                                 {12, "12 часов"}, {21, "21 час"}, {23, "23 часа"}};
    for (const auto& [hours, text] : cases) {
        // The blank between the number and the word comes from HoursWord itself.
        EXPECT_EQ(std::to_string(hours) + Utf8(std::string(HoursWord(hours))), text);
    }
    EXPECT_EQ(Utf8(WelcomeCountdownText(TimeOfDayOf(4, 0, 30))), "  До конца урока:  4 часа 0 мин");
}

TEST(TimeOfDay, SplittingRoundsToTheMillisecondAndCutsSeconds) {
    // The difference of two fractions of a day can fall a hair short of ten minutes, and cutting
    // alone would then give 9:59.
    EXPECT_EQ(SplitTime(TimeOfDayOf(9, 10) - TimeOfDayOf(9, 0)), (ClockParts{0, 10, 0}));
    EXPECT_EQ(SplitTime(TimeOfDayOf(23, 59, 59)), (ClockParts{23, 59, 59}));
    EXPECT_EQ(SplitTime(1.0 + TimeOfDayOf(0, 30)), (ClockParts{0, 30, 0}));
    // Rounding to the whole second would turn 59.6 into a full minute.
    EXPECT_EQ(SplitTime(59.6 / 86400), (ClockParts{0, 0, 59}));
    const double end = TimeOfDayOf(23, 59);
    // The arguments are the start, the end and the clock's reading. 0:05 lies 23 hours 45 minutes
    // before a start at 23:50, so it is taken as the next day and gets 1.0 added.
    EXPECT_DOUBLE_EQ(ReadingAfter(TimeOfDayOf(23, 50), end, TimeOfDayOf(0, 5)),
                     1.0 + TimeOfDayOf(0, 5));
    // 8:55 is just five minutes before the start: a clock set back a little, still on the same
    // day.
    EXPECT_DOUBLE_EQ(ReadingAfter(TimeOfDayOf(9, 0), end, TimeOfDayOf(8, 55)), TimeOfDayOf(8, 55));
    // Set back over midnight during a lesson begun at 00:05: the day before.
    EXPECT_DOUBLE_EQ(ReadingAfter(TimeOfDayOf(0, 5), TimeOfDayOf(0, 50), TimeOfDayOf(23, 6)),
                     TimeOfDayOf(23, 6) - 1.0);
    // A long afternoon's work still ends at its end.
    EXPECT_DOUBLE_EQ(ReadingAfter(TimeOfDayOf(10, 0), TimeOfDayOf(23, 54), TimeOfDayOf(23, 58)),
                     TimeOfDayOf(23, 58));
}

}  // namespace
}  // namespace vertunya
