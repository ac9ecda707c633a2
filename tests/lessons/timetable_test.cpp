/*
 * Checks the path from a school's lesson files to the periods or lesson length the program uses.
 * It starts with the choice of file for a weekday, goes on to the parameter lines, whole numbers
 * and clock times inside a file, and ends with the two readers built on them, ReadLessonSchedule
 * and ReadLessonDuration. Input is written in UTF-8 here and mostly converted to Windows-1251
 * before it is read. ScriptedMessages records each message the readers show, and the tests compare
 * that list whole, so a message added, lost or moved fails them.
 */
#include "lessons/timetable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fakes.h"
#include "support/program_dir.h"
#include "support/string_bounds.h"
#include "text/text_file.h"

namespace vertunya {
namespace {

using testing::CrLfLines;
using testing::ProgramDir;
using testing::ScriptedMessages;
using testing::ShownMessage;

// Builds an expected message: an error icon, an empty second field and the text. Texts are
// compared in UTF-8 and break their lines with a bare \r, so a \n in a reader's message would fail
// the comparison.
ShownMessage Box(const std::string& text) { return {MessageIcon::Error, "", text}; }

// The first is shown when a needed parameter could not be had, because the file ended or its line
// was faulty. The second follows when the reserve gave no number; a number out of range has a
// message of its own instead.
const ShownMessage kIncomplete = Box("Ошибка ввода данных!\r\rНеполный список параметров в файле.");
const ShownMessage kReserveWrong = Box("Ошибка в записи остатка!");

// Lines written from UTF-8 into Windows-1251, as a school's files hold them.
std::string FileOf(const std::vector<std::string>& lines) {
    std::string bytes;
    // The last line is ended too, and no lines at all give a file of zero bytes, which the tests
    // of empty files rely on.
    for (const std::string& line : lines) bytes += Utf8ToWin1251(line) + "\r\n";
    return bytes;
}

// The same conversion without a file or line ends, for the tests that call the line reader
// directly.
LessonFileLines LinesOf(const std::vector<std::string>& lines) {
    std::vector<std::string> converted;
    for (const std::string& line : lines) converted.push_back(Utf8ToWin1251(line));
    return LessonFileLines(converted);
}

struct Lesson {
    int start_hours, start_minutes, end_hours, end_minutes;
};

// Turns the hours and minutes of a table into the periods a schedule holds, in the same order.
// Nothing is sorted or checked, so a period that ends before it starts can be expected as well.
std::vector<LessonPeriod> Periods(const std::vector<Lesson>& lessons) {
    std::vector<LessonPeriod> periods;
    for (const Lesson& l : lessons) {
        periods.push_back(
            {TimeOfDayAt(l.start_hours, l.start_minutes), TimeOfDayAt(l.end_hours, l.end_minutes)});
    }
    return periods;
}

TEST(LessonFileChoice, DayFileFirstThenTimesThenDuration) {
    struct Case {
        std::vector<std::string> files;
        int weekday;
        LessonFileKind kind;
        std::string chosen;
    };
    // Les6.ini and Les7.ini serve their own day and come before LesTimes.ini. Les12345.ini serves
    // day 1 but not day 7, which therefore falls through to LesDuration.ini. Names match in any
    // letter case, and the path returned must keep the spelling on disk: les6.INI is found for day
    // 6 and comes back as les6.INI, so it also opens where case matters.
    const Case cases[] = {
        {{"Les6.ini", "LesTimes.ini"}, 6, LessonFileKind::Schedule, "Les6.ini"},
        {{"Les6.ini", "LesTimes.ini"}, 3, LessonFileKind::Schedule, "LesTimes.ini"},
        {{"Les7.ini", "Les12345.ini", "LesTimes.ini"}, 7, LessonFileKind::Schedule, "Les7.ini"},
        {{"Les12345.ini", "LesDuration.ini"}, 1, LessonFileKind::Schedule, "Les12345.ini"},
        {{"Les12345.ini", "LesDuration.ini"}, 7, LessonFileKind::Duration, "LesDuration.ini"},
        {{"LesDuration.ini"}, 5, LessonFileKind::Duration, "LesDuration.ini"},
        {{"les6.INI", "LESTIMES.ini"}, 6, LessonFileKind::Schedule, "les6.INI"},
        {{"lestimes.ini"}, 6, LessonFileKind::Schedule, "lestimes.ini"},
        {{}, 2, LessonFileKind::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weekday);
        // A new folder for each case, or the files of the case before would take part in the
        // choice.
        ProgramDir dir;
        // An empty schedule file counts: only its existence is tested here.
        for (const std::string& name : c.files) dir.Write("Lessons\\" + name, "");
        CalendarDate today;
        today.Weekday = c.weekday;
        const LessonFileChoice choice = ChooseLessonFile(dir.Path(), today);
        EXPECT_EQ(choice.Kind, c.kind);
        if (c.kind != LessonFileKind::None) {
            EXPECT_EQ(std::filesystem::path(choice.Path).filename().string(), c.chosen);
            EXPECT_TRUE(std::filesystem::exists(choice.Path));
        }
    }
}

TEST(LessonParameters, IntegerValueRule) {
    struct Case {
        std::string value;
        std::optional<long long> integer;
    };
    // The cases agree with this rule: skip leading blanks, tabs and backspaces, take the longest
    // run of digits, signs, points and the letter e, and require that whole run to be one number.
    // So "5 минут" gives 5, but "5-3" and "5e" give nothing. Halves go to the even number: 7.5
    // gives 8, 6.5 gives 6, -2.5 gives -2. A leading zero does not mean octal, and 1e19 is refused
    // because it exceeds a long long.
    const Case cases[] = {
        {"5", 5},
        {"5 минут", 5},
        {"7.5", 8},
        {"6.5", 6},
        {"-2.5", -2},
        {"-3.5", -4},
        {"0.5", 0},
        {"2.51", 3},
        {"+5", 5},
        {" \t\b12", 12},
        {"1e1", 10},
        {"2.5E+1", 25},
        {".5", 0},
        {"5.", 5},
        {"10,5", 10},
        {"011", 11},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"5-3", std::nullopt},
        {"+-5", std::nullopt},
        {"E5", std::nullopt},
        {"5e", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e999", std::nullopt},
        {"1e19", std::nullopt},
        {"\r5", std::nullopt},
        {"--", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ParseIntegerValue(Utf8ToWin1251(c.value)), c.integer);
    }
}

TEST(LessonParameters, ParameterLinesAreFoundAndSplitInOrder) {
    ScriptedMessages messages;
    // One reader is passed through five calls, and each goes on from where the last stopped. Lines
    // whose first character after blanks is not # are skipped silently; a faulty parameter line is
    // used up with one message, so the next call moves past it.
    LessonFileLines file = LinesOf({
        "Расписание уроков",
        "",
        "  \t#Остаток =  5 мин \t ",
        "remark # not first",
        "#Остаток 5",
        "#Урок =   ",
        "#a=b=c",
        "trailing remark",
    });
    ParameterLine line = ReadParameterLine(file, messages);
    EXPECT_EQ(line.Status, ParameterStatus::Found);
    // The value is trimmed on both sides, but the name keeps the blank before the equals sign.
    // That blank also shows up in the second message below, after "Урок".
    EXPECT_EQ(Win1251ToUtf8(line.Name), "Остаток ");
    EXPECT_EQ(Win1251ToUtf8(line.Value), "5 мин");

    EXPECT_EQ(ReadParameterLine(file, messages).Status, ParameterStatus::Faulty);
    EXPECT_EQ(ReadParameterLine(file, messages).Status, ParameterStatus::Faulty);
    // Only the first equals sign splits the line, so the value may hold others.
    line = ReadParameterLine(file, messages);
    EXPECT_EQ(line.Status, ParameterStatus::Found);
    EXPECT_EQ(line.Name, "a");
    EXPECT_EQ(line.Value, "b=c");
    // Reaching the end shows nothing by itself; the caller decides whether a missing parameter is
    // an error.
    EXPECT_EQ(ReadParameterLine(file, messages).Status, ParameterStatus::EndOfFile);
    EXPECT_TRUE(file.AtEnd());
    EXPECT_EQ(messages.shown,
              (std::vector<ShownMessage>{
                  Box("Ошибка в записи параметра\r#Остаток 5\r\rОтсутствует знак = между "
                      "именем\rпараметра и его значением."),
                  Box("Отсутствует значение параметра Урок "),
              }));
}

TEST(LessonParameters, IntegerParameterFailures) {
    struct Case {
        std::vector<std::string> lines;
        std::optional<long long> integer;
        std::vector<ShownMessage> shown;
    };
    // A value that is no number gets one message. A faulty line gets two, its own from the line
    // reader and then kIncomplete, since the integer reader gives up at that line instead of
    // trying the next. A file with no parameter line gets kIncomplete alone.
    const Case cases[] = {
        {{"#Длина=90"}, 90, {}},
        {{"#Длина=abc"}, std::nullopt, {Box("Ошибка при вводе параметра Длина!")}},
        {{"heading only"}, std::nullopt, {kIncomplete}},
        {{"#Длина"},
         std::nullopt,
         {Box("Ошибка в записи параметра\r#Длина\r\rОтсутствует знак = между именем\r"
              "параметра и его значением."),
          kIncomplete}},
        {{"#Длина="}, std::nullopt, {Box("Отсутствует значение параметра Длина"), kIncomplete}},
    };
    for (const Case& c : cases) {
        ScriptedMessages messages;
        LessonFileLines file = LinesOf(c.lines);
        EXPECT_EQ(ReadIntegerParameter(file, messages), c.integer);
        EXPECT_EQ(messages.shown, c.shown);
    }
}

TEST(ClockTime, HoursAndMinutes) {
    struct Case {
        std::string text;
        int hours = -1;  // -1: the time is wrong
        int minutes = 0;
        std::string message;
    };
    // The first colon splits the text, so 8:30:15 has the minutes "30:15", which are no number.
    // Each part is trimmed and must be a number as a whole: "3 0" is refused here, though a
    // parameter value would be read as 3. Rounding comes before the range check and never carries:
    // 23.6 becomes hour 24 and 59.5 becomes minute 60, both refused, and the message quotes the
    // part as written.
    const Case cases[] = {
        {"8:30", 8, 30, ""},
        {"  8  :  5  ", 8, 5, ""},
        {"08:05", 8, 5, ""},
        {"0:0", 0, 0, ""},
        {"23:59", 23, 59, ""},
        {"8.5:30", 8, 30, ""},  // a half goes to the even hour
        {"9.5:59.4", 10, 59, ""},
        {"8:30:15", -1, 0, "Ошибка в записи минут!\r\rМинуты = 30:15"},
        {" 830 ", -1, 0,
         "Ошибка в записи времени урока!\r\rВремя урока =  830 \r\rОтсутствует знак : между "
         "значениями\rчасов и минут."},
        {"x :30", -1, 0, "Ошибка в записи часа!\r\rЧас = x"},
        {":30", -1, 0, "Ошибка в записи часа!\r\rЧас = "},
        {" 24 :00", -1, 0,
         "Ошибка в записи часа!\rЧас = 24\r\rЗначение часа должно принадлежать\rинтервалу от 0 "
         "до 23."},
        {"23.6:00", -1, 0,
         "Ошибка в записи часа!\rЧас = 23.6\r\rЗначение часа должно принадлежать\rинтервалу от "
         "0 до 23."},
        {"-1:00", -1, 0,
         "Ошибка в записи часа!\rЧас = -1\r\rЗначение часа должно принадлежать\rинтервалу от 0 "
         "до 23."},
        {"8:", -1, 0, "Ошибка в записи минут!\r\rМинуты = "},
        {"8: 3 0", -1, 0, "Ошибка в записи минут!\r\rМинуты = 3 0"},
        {"8: 60 ", -1, 0,
         "Ошибка в записи минут!\rМинуты = 60\r\rЗначение минут должно принадлежать\rинтервалу "
         "от 0 до 59."},
        {"8:59.5", -1, 0,
         "Ошибка в записи минут!\rМинуты = 59.5\r\rЗначение минут должно принадлежать\r"
         "интервалу от 0 до 59."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedMessages messages;
        // The text goes in unconverted because the cases are plain ASCII, which is the same in
        // Windows-1251.
        const std::optional<double> time = ParseClockTime(c.text, messages);
        if (c.hours < 0) {
            EXPECT_EQ(time, std::nullopt);
            EXPECT_EQ(messages.shown, (std::vector<ShownMessage>{Box(c.message)}));
        } else {
            // The doubles are compared exactly, so the parser must reach the very value
            // TimeOfDayAt gives.
            EXPECT_EQ(time, TimeOfDayAt(c.hours, c.minutes));
            EXPECT_TRUE(messages.shown.empty());
        }
    }
}

// This message and the next are shared by several cases and quote the times from their lines, so a
// change to those times must be made here too.
const std::string kDashMessage =
    "Ошибка в записи времени урока!\rВремя урока = 9:25 - 10:10\r\rОтсутствует знак ; между "
    "временами\rначала и конца урока.";
const std::string kSixtyMessage =
    "Ошибка в записи минут!\rМинуты = 60\r\rЗначение минут должно принадлежать\rинтервалу от 0 "
    "до 59.";

// The first parameter line is taken as the reserve and the later ones as lessons. Broken is a
// running flag, not a sum of faults: it starts from whether the reserve gave a number, and each
// line whose times are parsed sets it anew, true for a wrong time and false for a good one. Lines
// without a semicolon and faulty parameter lines leave it alone.
TEST(LessonSchedule, ReserveLessonsAndTheBrokenFlag) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<ShownMessage> shown;
        int reserve;
        std::vector<Lesson> lessons;
        // Can be true with lessons kept and false after messages were shown, so it is stated for
        // each case apart from both.
        bool broken;
    };
    // The reserve must lie from 1 to 10 after rounding, otherwise 5 is used; 0 and 11 still count
    // as numbers read, so they do not set the flag. Two cases show the order of lines: 9:25;10:60
    // as the last line leaves the flag true although 8:30;9:15 was kept, while the same line
    // followed by 10:20;11:05 ends with false. A reserve line without an equals sign is not tried
    // again, so the #1 line after it is a lesson.
    const Case cases[] = {
        {"a usable day",
         {"Расписание", "#Остаток=5", "Уроки:", "#1 урок = 8:30;9:15", "#2 урок=9:25 ; 10:10"},
         {},
         5,
         {{8, 30, 9, 15}, {9, 25, 10, 10}},
         false},
        {"headings and remarks only",
         {"Расписание уроков", "Остаток 5 минут"},
         {kIncomplete, kReserveWrong},
         5,
         {},
         true},
        {"a reserve followed by a word",
         {"#Остаток=3 минуты", "#1=8:30;9:15"},
         {},
         3,
         {{8, 30, 9, 15}},
         false},
        {"a reserve of 7.5", {"#Остаток=7.5"}, {}, 8, {}, false},
        {"a reserve of 6.5", {"#Остаток=6.5"}, {}, 6, {}, false},
        {"a reserve of 0",
         {"#Остаток=0"},
         {Box("Ошибка:   Остаток = 0 !\r\rОстаток должен принадлежать интервалу [1, 10].")},
         5,
         {},
         false},
        {"a reserve of 11",
         {"#Остаток=11", "#1=8:30;9:15"},
         {Box("Ошибка:   Остаток = 11 !\r\rОстаток должен принадлежать интервалу [1, 10].")},
         5,
         {{8, 30, 9, 15}},
         false},
        {"a reserve that is no number, then a good lesson",
         {"#Остаток=много", "#1=8:30;9:15"},
         {Box("Ошибка при вводе параметра Остаток!"), kReserveWrong},
         5,
         {{8, 30, 9, 15}},
         false},
        {"a reserve line without =: the next line is a lesson",
         {"#Остаток 5", "#1=8:30;9:15"},
         {Box("Ошибка в записи параметра\r#Остаток 5\r\rОтсутствует знак = между именем\r"
              "параметра и его значением."),
          kIncomplete, kReserveWrong},
         5,
         {{8, 30, 9, 15}},
         false},
        {"times joined by a dash are dropped, the rest is read",
         {"#Остаток=5", "#1=8:30;9:15", "#2=9:25 - 10:10", "#3=10:20;11:05"},
         {Box(kDashMessage)},
         5,
         {{8, 30, 9, 15}, {10, 20, 11, 5}},
         false},
        {"blanks around every colon and semicolon, one-digit minutes",
         {"#Остаток=5", "#1 =  8 : 30  ;  9 : 5 "},
         {},
         5,
         {{8, 30, 9, 5}},
         false},
        {"an end time of 60 minutes on the last line",
         {"#Остаток=5", "#1=8:30;9:15", "#2=9:25;10:60"},
         {Box(kSixtyMessage)},
         5,
         {{8, 30, 9, 15}},
         true},
        {"a good lesson after an end time of 60 minutes",
         {"#Остаток=5", "#2=9:25;10:60", "#3=10:20;11:05"},
         {Box(kSixtyMessage)},
         5,
         {{10, 20, 11, 5}},
         false},
        {"a wrong start time leaves the end time unread",
         {"#Остаток=5", "#1=25:00;99:99"},
         {Box("Ошибка в записи часа!\rЧас = 25\r\rЗначение часа должно принадлежать\r"
              "интервалу от 0 до 23.")},
         5,
         {},
         true},
        {"a line without ; leaves the flag of the wrong time before it",
         {"#Остаток=5", "#2=9:25;10:60", "#3=9:25 - 10:10"},
         {Box(kSixtyMessage), Box(kDashMessage)},
         5,
         {},
         true},
        {"a parameter fault leaves the flag of the time before it",
         {"#Остаток=5", "#1=8:30;9:15", "#2 без значения", "#3="},
         {Box("Ошибка в записи параметра\r#2 без значения\r\rОтсутствует знак = между "
              "именем\rпараметра и его значением."),
          Box("Отсутствует значение параметра 3")},
         5,
         {{8, 30, 9, 15}},
         false},
        {"a reserve not read and no time at all",
         {"#Остаток=", "#2=9:25 - 10:10"},
         {Box("Отсутствует значение параметра Остаток"), kIncomplete, kReserveWrong,
          Box(kDashMessage)},
         5,
         {},
         true},
        {"periods are kept as written, out of order",
         {"#Остаток=10", "\t#1=12:00;11:00 ", "#2 = 8:00 ; 8:45"},
         {},
         10,
         {{12, 0, 11, 0}, {8, 0, 8, 45}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramDir dir;
        // The path is handed to the reader directly, so the choice by weekday plays no part here.
        const std::string path = dir.Write("Lessons\\LesTimes.ini", FileOf(c.lines));
        ScriptedMessages messages;
        const LessonSchedule schedule = ReadLessonSchedule(path, messages);
        EXPECT_EQ(messages.shown, c.shown);
        EXPECT_EQ(schedule.ReserveMinutes, c.reserve);
        EXPECT_EQ(schedule.Lessons, Periods(c.lessons));
        EXPECT_EQ(schedule.Broken, c.broken);
    }
}

TEST(LessonSchedule, MissingOrEmptyFileIsBroken) {
    ProgramDir dir;
    const std::string empty = dir.Write("Lessons\\Les6.ini", "");
    const std::string missing = dir.Path() + "/Lessons/Les7.ini";
    ScriptedMessages messages;
    // An empty file ends with its one message and does not go on to kIncomplete and kReserveWrong,
    // as a file holding only headings does.
    const LessonSchedule from_empty = ReadLessonSchedule(empty, messages);
    const LessonSchedule from_missing = ReadLessonSchedule(missing, messages);
    EXPECT_TRUE(from_empty.Broken);
    EXPECT_TRUE(from_missing.Broken);
    // A caller gets a usable reserve even when there was nothing to read.
    EXPECT_EQ(from_missing.ReserveMinutes, kDefaultReserveMinutes);
    EXPECT_TRUE(from_missing.Lessons.empty());
    EXPECT_EQ(messages.shown, (std::vector<ShownMessage>{
                                  Box("Пустой файл!\r" + empty),
                                  Box("Невозможно найти файл\r" + missing +
                                      " !\r\rУбедитесь в правильности пути и имени файла."),
                              }));
}

// A timetable written in UTF-8, with or without its mark, reads as the Windows-1251 one;
// a file beyond the course files' limit is told and treated as broken.
TEST(LessonSchedule, ReadsUtf8AndRefusesAFileBeyondTheLimit) {
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        ProgramDir dir;
        // The text is written as UTF-8 without conversion. A mark left in front of the first #
        // would hide the reserve line and bring up messages, which the empty list below rules out.
        const std::string path =
            dir.Write("Lessons\\LesTimes.ini", mark + "#Остаток=7\r\n#1=8:30;9:15\r\n");
        ScriptedMessages messages;
        const LessonSchedule schedule = ReadLessonSchedule(path, messages);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(schedule.ReserveMinutes, 7);
        EXPECT_EQ(schedule.Lessons, Periods({{8, 30, 9, 15}}));
        EXPECT_FALSE(schedule.Broken);
    }
    ProgramDir dir;
    // One byte over the limit is the smallest size that must be refused.
    const std::string path =
        dir.Write("Lessons\\LesTimes.ini", std::string(kCourseFileLimit + 1, '#'));
    ScriptedMessages messages;
    EXPECT_TRUE(ReadLessonSchedule(path, messages).Broken);
    LessonDuration duration;
    ReadLessonDuration(path, duration, messages);
    const ShownMessage told =
        Box("Файл " + path + " слишком велик: в нём больше 1 МБ.\rТакой файл не читается.");
    // Both readers refuse the file with the same single message and do not try to parse what they
    // have.
    EXPECT_EQ(messages.shown, (std::vector<ShownMessage>{told, told}));
}

TEST(LessonSchedule, AtMostFourteenLessonsAreKept) {
    std::vector<std::string> lines = {"#Остаток=5"};
    // Lesson i runs from 8 + i o'clock to a quarter to the next hour, so the fourteenth, with i =
    // 13, is 21:00 to 21:45.
    for (int i = 0; i < 14; ++i) {
        VERTUNYA_STRING_BOUNDS_BEGIN
        lines.push_back("#" + std::to_string(i + 1) + "=" + std::to_string(8 + i) + ":00;" +
                        std::to_string(8 + i) + ":45");
        VERTUNYA_STRING_BOUNDS_END
    }
    // The fifteenth lesson is valid, so the message that quotes it can only come from the count.
    // Reading stops there, and the flag keeps the false left by the fourteenth.
    lines.push_back("#15=22:00;22:45");
    lines.push_back("#16=99:99;junk");  // not read: no message of its own
    ProgramDir dir;
    const std::string path = dir.Write("Lessons\\LesTimes.ini", FileOf(lines));
    ScriptedMessages messages;
    const LessonSchedule schedule = ReadLessonSchedule(path, messages);
    // Asserted, not just expected, because back() on an empty vector is undefined.
    ASSERT_EQ(schedule.Lessons.size(), kMaxLessons);
    EXPECT_EQ(schedule.Lessons.back(), (LessonPeriod{TimeOfDayAt(21, 0), TimeOfDayAt(21, 45)}));
    EXPECT_FALSE(schedule.Broken);
    EXPECT_EQ(messages.shown,
              (std::vector<ShownMessage>{Box("В расписании больше 14 уроков!\r\rУрок "
                                             "22:00;22:45 и следующие за ним не учитываются.")}));
}

TEST(LessonDurationFile, LengthOrFortyFiveOrUnchanged) {
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> lines;  // nothing: no file
        // The length held before the call, which tells a reader that sets 45 from one that leaves
        // the value untouched.
        int before;
        int after;
        std::vector<ShownMessage> shown;
    };
    // Only the first parameter line is read: #junk has no equals sign and would otherwise bring a
    // message. After rounding, 1 to 300 is accepted, so 0.6 gives 1. A file with content but no
    // usable length gives 45, while an empty or missing one keeps the previous value, be it 0 or
    // 60. Here {{}} is a file with no lines, unlike std::nullopt, which is no file.
    const Case cases[] = {
        {"ninety minutes", {{"Продолжительность урока", "#Урок = 90 мин", "#junk"}}, 0, 90, {}},
        {"the bounds", {{"#Урок=300"}}, 0, 300, {}},
        {"one minute", {{"#Урок=0.6"}}, 0, 1, {}},
        {"zero",
         {{"#Урок=0"}},
         60,
         45,
         {Box("Ошибка:   Продолжительность урока = 0 !\r\rПродолжительность урока должна "
              "принадлежать интервалу [1, 300].")}},
        {"301",
         {{"#Урок=301"}},
         60,
         45,
         {Box("Ошибка:   Продолжительность урока = 301 !\r\rПродолжительность урока должна "
              "принадлежать интервалу [1, 300].")}},
        {"no number", {{"#Урок=долго"}}, 60, 45, {Box("Ошибка при вводе параметра Урок!")}},
        {"no parameter", {{"Урок 45 минут"}}, 60, 45, {kIncomplete}},
        {"empty file", {{}}, 0, 0, {}},
        {"empty file keeps the previous length", {{}}, 60, 60, {}},
        {"no file", std::nullopt, 60, 60, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramDir dir;
        std::string path = dir.Path() + "/Lessons/LesDuration.ini";
        // Messages about an empty or missing file quote a path known only once the folder exists,
        // so the table leaves them out and they are filled in here.
        std::vector<ShownMessage> shown = c.shown;
        if (c.lines) {
            path = dir.Write("Lessons\\LesDuration.ini", FileOf(*c.lines));
            if (c.lines->empty()) shown = {Box("Пустой файл!\r" + path)};
        } else {
            shown = {Box("Невозможно найти файл\r" + path +
                         " !\r\rУбедитесь в правильности пути и имени файла.")};
        }
        LessonDuration duration{c.before};
        ScriptedMessages messages;
        ReadLessonDuration(path, duration, messages);
        EXPECT_EQ(duration.Minutes, c.after);
        EXPECT_EQ(messages.shown, shown);
    }
    // The span is a fraction of a day: 90 minutes are 1.5 hours of 24, or 0.0625.
    EXPECT_DOUBLE_EQ((LessonDuration{90}).Span(), 1.5 / 24);
}

}  // namespace
}  // namespace vertunya
