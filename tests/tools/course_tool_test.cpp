/*
 * Runs the teachers' command-line tool inside the test process and checks its exit code, its
 * output lines and its notes on stderr. Course writes a tiny course to a temporary folder; tests
 * then overwrite or remove single files to bring about the case they need. Tool calls
 * RunCourseTool and splits stdout into lines, which hold verdicts, events or faults, while advice
 * to the teacher stays in err. The run tests spell out the exact sequence of marks, pauses and
 * yields, so a change in the interpreter's order of steps shows there. The book tests pass in a
 * drawing that records the requests instead of making pictures.
 */
#include "course_tool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <aclapi.h>
#include <windows.h>
#endif

#include "algorithm/commands.h"
#include "algorithm/conditions.h"
#include "host/file_io.h"
#include "lessons/school_settings.h"
#include "support/planted_link.h"
#include "support/program_dir.h"
#include "support/string_bounds.h"
#include "text/text_pieces.h"
#include "text/win1251.h"

namespace vertunya::course_tool {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testing::ProgramDir;
namespace fs = std::filesystem;

// UTF-8 lines with LF, written as a school's Windows-1251 file with CR LF.
std::string Cp1251(const std::string& utf8_lines) {
    std::string bytes;
    // The text is converted first and the CR added afterwards, one before each LF. Input that
    // already had CR LF would end up with a doubled CR.
    for (const char c : Utf8ToWin1251(utf8_lines)) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

const char* const kHeader =
    "АЛГОРИТМ ПУТЬ_1\n    Дано: Исполнитель в т.А\n    Надо: Исполнитель в т.Б\nНАЧ\n";

// A course of one level: task 501 walks two cells east to Б; task 502, a study task, goes
// round a movable wall that stands right of А or right of the cell below it.
struct Course {
    ProgramDir dir;

    Course() {
        // The last pair on the field line, 02 00, is the cell of Б; two steps from 0,0 end there.
        // The statement mentions jumps because the check demands it of a task without a pattern.
        Write("Tasks\\Pre\\t501.txt",
              "# 501 0 1 0300\nДойти до т.Б без прыжков\nZ\n0 00 00 000 02 00\nE\n");
        Write("Tasks\\Dec\\nro501.txt", "ШАГ\nШАГ\n");
        // The two V entries after P are the two places of the movable wall, and a run goes through
        // both.
        Write("Tasks\\Pre\\t502.txt",
              "# 502 0 1 0300 @\nОбойти стенку без прыжков\nZ\n0 00 00 000 02 01\nP\n V 00 00 V 00 "
              "01\nE\n");
        // The solution has to work for both places. With a wall ahead it turns three times, 270
        // degrees, steps down a row, turns back and walks two cells; otherwise it walks two cells
        // first and then goes down. Both ways end at 2,1.
        Write("Tasks\\Dec\\nro502.txt",
              "ЕСЛИ впереди стена\n   ТО\nПОВОРОТ\nПОВОРОТ\nПОВОРОТ\nШАГ\nПОВОРОТ\nШАГ\nШАГ\n"
              "   ИНАЧЕ\nШАГ\nШАГ\nПОВОРОТ\nПОВОРОТ\nПОВОРОТ\nШАГ\nВСЁ\n");
        // The study page of task 502; without it the check complains.
        Write("Tasks\\Hel\\p502p1.htm", "<html></html>\n");
        std::string table;
        // All twenty levels name the same two tasks, so any topic and level can be asked for, and
        // the book has to notice the repeats. The "1 5" in a level's line is read as 1.5 points.
        for (int topic = 1; topic <= 5; ++topic) {
            VERTUNYA_STRING_BOUNDS_BEGIN
            table += "#" + std::to_string(topic) + " Тема\n";
            VERTUNYA_STRING_BOUNDS_END
            for (int level = 1; level <= 4; ++level) {
                VERTUNYA_STRING_BOUNDS_BEGIN
                table += "@" + std::to_string(level) + "\n 2 2 1 1 5\n501 502\n";
                VERTUNYA_STRING_BOUNDS_END
            }
            table += "%\n";
        }
        Write("Tasks\\lesZUV.txt", table);
    }
    // Converts the text before writing it. Tests that need the bytes as they stand, such as a
    // UTF-8 file, use dir.Write instead.
    void Write(const std::string& relative, const std::string& utf8) {
        dir.Write(relative, Cp1251(utf8));
    }
    // Wraps a body in the header and КОН and returns the file's path. Each call overwrites the
    // same pupil.txt, so run the tool on one algorithm before writing the next.
    std::string Algorithm(const std::string& body) {
        return dir.Write("pupil.txt", Cp1251(std::string(kHeader) + body + "КОН\n"));
    }
};

struct Result {
    int code;
    std::vector<std::string> lines;
    std::string err;
};

// No drawing is handed over here, so the book command cannot succeed through this helper.
// Splitting with getline adds no empty line after the last line end, so silent commands give an
// empty list.
Result Tool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    Result result;
    result.code = RunCourseTool(args, out, err);
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) result.lines.push_back(line);
    result.err = err.str();
    return result;
}

const std::string kSave = "question\tСохранить алгоритм\tСохранить текст алгоритма в файле?";
// The doubled backslash expects the two characters \r in the output rather than a line break, so a
// box stays on one line with its parts divided by tabs.
const std::string kOptimal = "information\tСообщение\tПоздравляем!\\rВы нашли оптимальное решение!";

TEST(JudgeCommand, PrintsEveryBoxThenTheOutcome) {
    Course course;
    const Result solved = Tool(
        {"judge", "--data", course.dir.Path(), "--task", "501", course.Algorithm("ШАГ\nШАГ\n")});
    EXPECT_EQ(solved.code, kExitDone);
    EXPECT_THAT(solved.lines, ElementsAre(kOptimal, kSave, "outcome\tsolved"));

    // One step leaves the pupil short of Б. The tool reports this as a negative result, which is a
    // different exit code from a wrong command line.
    const Result short_walk =
        Tool({"judge", "--data", course.dir.Path(), "--task", "501", course.Algorithm("ШАГ\n")});
    EXPECT_EQ(short_walk.code, kExitNegative);
    EXPECT_THAT(short_walk.lines,
                ElementsAre("question\tСравните ваше решение с оптимальным\tВаше решение НЕ "
                            "верно!\\rВы не попали в точку Б!\\rПоказать оптимальное решение?",
                            kSave, "outcome\tnot solved"));
}

TEST(JudgeCommand, AStudyTaskWithItsVariantMessages) {
    Course course;
    // The reference solution is judged as if a pupil had written it. It has bare statements
    // without a header or КОН, and that is accepted too.
    const Result result = Tool({"judge", "--data", course.dir.Path(), "--task", "502", "--ordinal",
                                "2", course.dir.Path() + "/Tasks/Dec/nro502.txt"});
    // A study task solved correctly exits as done, although it earns no points.
    EXPECT_EQ(result.code, kExitDone);
    EXPECT_THAT(
        result.lines,
        ElementsAre("information\tСообщение\tАлгоритм исполнен\\rпри расположении стенки: 1 ",
                    "information\tСообщение\tАлгоритм исполнен\\rпри расположении стенки: 2 ",
                    kOptimal,
                    "information\tСообщение\tЗадача была объявлена учебной.\\rБаллы за "
                    "решение не начисляются. ",
                    kSave, "outcome\tstudy task"));
}

TEST(JudgeCommand, ARunWithoutEndIsStoppedAsIfStopWasPressed) {
    Course course;
    // The loop has an empty body, so nothing changes and the condition stays true. Without a limit
    // on the steps the judge would hang here.
    const Result result = Tool({"judge", "--data", course.dir.Path(), "--task", "501",
                                course.Algorithm("ПОКА впереди НЕ стена\nНЦ\nКЦ\n")});
    // An ASSERT, because the lines are indexed below.
    ASSERT_EQ(result.lines.size(), 4u);
    EXPECT_THAT(result.lines[0], ::testing::StartsWith("stopped\t"));
    EXPECT_THAT(result.lines[0], HasSubstr("1000000"));
    EXPECT_EQ(result.lines[1],
              "question\tСравните ваше решение с оптимальным\tВаше решение НЕ верно!\\rПоказать "
              "оптимальное решение?");
    EXPECT_EQ(result.lines[3], "outcome\tnot solved");
}

TEST(JudgeCommand, AStartThatStopsIsNotStarted) {
    Course course;
    // Starts with "1 1" where task 501 has "0 1", which asks for a pattern picture. That picture
    // is not written, so the start must fail.
    course.Write("Tasks\\Pre\\t503.txt", "# 503 1 1 0300\nZ\n0 00 00 000 02 00\nE\n");
    course.Write("Tasks\\Dec\\nro503.txt", "ШАГ\n");
    const Result result =
        Tool({"judge", "--data", course.dir.Path(), "--task", "503", course.Algorithm("ШАГ\n")});
    EXPECT_EQ(result.code, kExitNegative);
    // The pupil is not asked to save, because the judging ended before the algorithm was run.
    EXPECT_THAT(result.lines,
                ElementsAre("error\tОшибка. Переустановите \"Вертуню\"\tНе найден файл "
                            "Tasks\\Pat\\nblack503.bmp",
                            "outcome\tnot started"));
}

TEST(RunCommand, EventsOfATurnAndARefusal) {
    Course course;
    // At this speed the pauses within one turn and one refusal become visible, 100 each, beside
    // the 500 after a line.
    const Result result = Tool({"run", "--data", course.dir.Path(), "--task", "501", "--speed",
                                "do", course.Algorithm("ПОВОРОТ\nШАГ\n")});
    EXPECT_EQ(result.code, kExitDone);
    std::vector<std::string> expected = {"mark 4"};
    // The header lines are walked like statements: each is marked, paused on and followed by a
    // yield.
    for (int line = 0; line < 4; ++line) {
        expected.insert(expected.end(), {"mark " + std::to_string(line), "pause 500", "yield"});
    }
    expected.insert(expected.end(),
                    {"mark 4", "pause 100", "pause 100", "pause 500", "yield", "mark 5"});
    // The refusal is preceded by 40 pauses of 100, which is 4000 in all, and the box comes after
    // them.
    for (int i = 0; i < 40; ++i) expected.push_back("pause 100");
    // After one turn the executor faces 90 degrees from 0,0, where the edge of the field counts as
    // a wall.
    expected.push_back(
        "error\tВертуня выдает отказ\tНЕ МОГУ - СТЕНА !!!\\r\\r\\rИсполнитель не может "
        "преодолеть стену\\rни ШАГОМ ни ПРЫЖКОМ!!\\rПОВОРОТ - это поворот на 90 "
        "градусов\\rпротив часовой стрелки!");
    // The refused step changes nothing: the position is still 0 0, only the angle is 90, and both
    // traces are empty. The run itself exits as done, since the command reports events and gives
    // no verdict.
    expected.insert(expected.end(),
                    {"pause 500", "yield", "end 0 0 90", "stop 1", "trace H", "trace V"});
    EXPECT_THAT(result.lines, ElementsAreArray(expected));
}

TEST(RunCommand, StopAtAYieldAndTheTraceLines) {
    Course course;
    // Result speed: no pauses but the zero ones. Stop during the 6th yield, after the 2nd ШАГ.
    const Result result = Tool({"run", "--data", course.dir.Path(), "--task", "501",
                                "--stop-at-yield", "6", course.Algorithm("ШАГ\nШАГ\nШАГ\n")});
    // Guards the iterator arithmetic below, which needs at least four lines.
    ASSERT_GE(result.lines.size(), 4u);
    const std::vector<std::string> tail(result.lines.end() - 4, result.lines.end());
    // Yields 1 to 4 belong to the header, 5 and 6 to the first two steps. The third step is
    // therefore not made, and the trace holds two segments.
    EXPECT_THAT(tail, ElementsAre("end 2 0 0", "stop 1", "trace H 0,0 1,0", "trace V"));
    // Exactly six: a stop at the top level is followed by no further yield.
    EXPECT_EQ(std::count(result.lines.begin(), result.lines.end(), "yield"), 6);
}

TEST(RunCommand, EachVariantStartsOnLineZeroAndTheEndIsMarked) {
    Course course;
    const Result result = Tool(
        {"run", "--data", course.dir.Path(), "--task", "502", "--speed", "quick",
         course.Algorithm("ЕСЛИ впереди стена\n   ТО\nПОВОРОТ\nПОВОРОТ\nПОВОРОТ\nШАГ\nПОВОРОТ\n"
                          "ШАГ\nШАГ\n   ИНАЧЕ\nШАГ\nШАГ\nПОВОРОТ\nПОВОРОТ\nПОВОРОТ\nШАГ\nВСЁ\n")});
    EXPECT_EQ(result.code, kExitDone);
    EXPECT_EQ(std::count(result.lines.begin(), result.lines.end(),
                         "information\tСообщение\tАлгоритм исполнен\\rпри расположении стенки: 2 "),
              1);
    const std::vector<std::string> tail(result.lines.end() - 5, result.lines.end());
    EXPECT_THAT(tail, ElementsAre("mark 21", "end 2 1 270", "stop 0", "trace H 0,1 1,1 0,0 1,0",
                                  "trace V 0,0 2,0"));
}

// The events of the header lines 0..3 at a statement pause of `pause`, after DebugRun's own
// mark of line 4.
std::vector<std::string> HeaderEvents(int pause) {
    // Gives 13 events: the first mark and three for each of the four header lines.
    std::vector<std::string> events = {"mark 4"};
    for (int line = 0; line < 4; ++line) {
        events.insert(events.end(),
                      {"mark " + std::to_string(line), "pause " + std::to_string(pause), "yield"});
    }
    return events;
}

// Lets the tests add a braced list without repeating the iterator; the order of the calls is the
// order of the expected events.
void Append(std::vector<std::string>& events, std::initializer_list<std::string> more) {
    events.insert(events.end(), more);
}

TEST(RunCommand, ALoopMarksItsHeadOnEveryPassAndOnceMoreAtTheEnd) {
    Course course;
    // Task 501 with a wall standing right of cell 2,0, so the loop's condition turns false after
    // two steps.
    course.Write("Tasks\\Pre\\t504.txt",
                 "# 504 0 1 0300\nДо стены\nZ\n0 00 00 000 02 00\nV\n 02 00\nE\n");
    course.Write("Tasks\\Dec\\nro504.txt", "ШАГ\nШАГ\n");
    const Result result = Tool({"run", "--data", course.dir.Path(), "--task", "504", "--speed",
                                "quick", course.Algorithm("ПОКА впереди НЕ стена\nНЦ\nШАГ\nКЦ\n")});
    EXPECT_EQ(result.code, kExitDone);
    std::vector<std::string> expected = HeaderEvents(10);
    Append(expected, {"mark 4"});  // ExecuteLine's mark of the head
    for (int pass = 0; pass < 2; ++pass) {
        Append(expected, {"mark 4", "pause 10", "mark 5", "pause 10", "mark 6", "pause 10", "yield",
                          "mark 7", "pause 10", "yield"});
    }
    // The wall ahead: the head once more, then the line's own pause after the construct.
    Append(expected, {"mark 4", "pause 10", "pause 10", "yield", "mark 8", "end 2 0 0", "stop 0",
                      "trace H 0,0 1,0", "trace V"});
    EXPECT_THAT(result.lines, ElementsAreArray(expected));
}

// Lines 4..9: a call, "КОН", and the procedure it calls, two steps long.
std::string CallOfTwoSteps(Course& course) {
    // Course::Algorithm would not do here, because it puts КОН last and the procedure has to
    // follow it.
    VERTUNYA_STRING_BOUNDS_BEGIN
    return course.dir.Write(
        "pupil.txt",
        Cp1251(std::string(kHeader) + "ДЕЛАЙ два шага\nКОН\nПРОЦЕДУРА два шага\n    ШАГ\n    ШАГ\n"
                                      "КОНЕЦ ПРОЦЕДУРЫ\n"));
    VERTUNYA_STRING_BOUNDS_END
}

TEST(RunCommand, ACallYieldsBeforeAndAfterEveryLineOfTheBody) {
    Course course;
    const Result result = Tool({"run", "--data", course.dir.Path(), "--task", "501", "--speed",
                                "quick", CallOfTwoSteps(course)});
    EXPECT_EQ(result.code, kExitDone);
    std::vector<std::string> expected = HeaderEvents(10);
    Append(expected, {"mark 4", "pause 10", "mark 6", "pause 10"});
    // A body line yields twice, before its mark and after its pause, unlike a top-level line,
    // which yields once at its end.
    for (const char* line : {"mark 7", "mark 8"})
        Append(expected, {"yield", line, "pause 10", "yield"});
    Append(expected, {"mark 9", "pause 10", "pause 10", "yield", "mark 5", "end 2 0 0", "stop 0",
                      "trace H 0,0 1,0", "trace V"});
    EXPECT_THAT(result.lines, ElementsAreArray(expected));
}

TEST(RunCommand, AStopInsideAProcedureBodyEndsTheWholeRunWhereTheExecutorStands) {
    Course course;
    // Yields 1..4 follow the header lines; 5 comes before the body's first ШАГ, 6 after it.
    const Result result = Tool({"run", "--data", course.dir.Path(), "--task", "501", "--speed",
                                "quick", "--stop-at-yield", "6", CallOfTwoSteps(course)});
    EXPECT_EQ(result.code, kExitDone);
    std::vector<std::string> expected = HeaderEvents(10);
    Append(expected,
           {"mark 4", "pause 10", "mark 6", "pause 10", "yield", "mark 7", "pause 10", "yield"});
    // The call ends at once; the call line still has its pause and the top level its yield.
    // No end line is marked after a stop.
    Append(expected, {"pause 10", "yield", "end 1 0 0", "stop 1", "trace H 0,0", "trace V"});
    EXPECT_THAT(result.lines, ElementsAreArray(expected));
}

TEST(RunCommand, ASizeTheTaskLacksIsAnError) {
    Course course;
    const Result result = Tool({"run", "--data", course.dir.Path(), "--task", "501", "--size", "13",
                                course.Algorithm("ШАГ\n")});
    // Asking for a size the task does not have is a mistake in the arguments, so the exit code is
    // the one for usage and not the negative result.
    EXPECT_EQ(result.code, kExitUsage);
    EXPECT_THAT(result.err, HasSubstr("у задачи 501 нет поля размера 13"));
}

TEST(LevelCommand, CountsPointsAndTaskNumbersOrFailed) {
    Course course;
    // Asks for topic 3, level 4. The first line printed is the level's numbers with "1 5" joined
    // into 1.5, the second its tasks.
    EXPECT_THAT(Tool({"level", "--data", course.dir.Path(), "3", "4"}).lines,
                ElementsAre("2 2 1 1.5", "501 502"));
    // The new table ends after topic 1, so a search for topic 2 runs to the end of the file.
    course.Write("Tasks\\lesZUV.txt", "#1 Тема\n@1\n 2 2 1 1 5\n501 502\n%\n");
    const Result missing = Tool({"level", "--data", course.dir.Path(), "2", "1"});
    EXPECT_EQ(missing.code, kExitNegative);
    EXPECT_THAT(missing.lines,
                ElementsAre("error\tОшибка. Испорчен файл\tЗадачи темы урока не найдены в файле",
                            "failed"));
}

TEST(PeriodCommand, ScheduleBuiltInLessonAndNoClock) {
    Course course;
    // The course has no Lessons folder yet, so the built-in lesson of 40 minutes runs from the
    // moment given.
    EXPECT_THAT(
        Tool({"period", "--data", course.dir.Path(), "--weekday", "3", "--at", "9:00"}).lines,
        ElementsAre("start 09:00:00", "end 09:40:00"));
    // Its name holds the weekdays 1 to 5. At 9:12 the first lesson has 3 minutes left, fewer than
    // the 5 kept back, so the second one counts: 10:10 less 5 minutes is 10:05. The start stays at
    // the moment asked for.
    course.Write("Lessons\\Les12345.ini", "#Остаток=5\n#1=8:30;9:15\n#2=9:25;10:10\n");
    EXPECT_THAT(
        Tool({"period", "--data", course.dir.Path(), "--weekday", "2", "--at", "09:12"}).lines,
        ElementsAre("start 09:12:00", "end 10:05:00"));
    // Sunday has a file of its own, and LesTimes.ini is not there either: built in.
    EXPECT_THAT(
        Tool({"period", "--data", course.dir.Path(), "--weekday", "7", "--at", "23:50"}).lines,
        ElementsAre("start 23:50:00", "end 00:30:00"));
    // A file that exists but cannot be read as a timetable does not fall back to the built-in
    // lesson; there is no clock at all, and the exit code says so.
    course.Write("Lessons\\Les7.ini", "nothing\n");
    const Result broken =
        Tool({"period", "--data", course.dir.Path(), "--weekday", "7", "--at", "10:00"});
    EXPECT_EQ(broken.code, kExitNegative);
    EXPECT_EQ(broken.lines.back(), "no clock");
}

TEST(CheckCommand, AGoodCourseAndOneWithABrokenSolution) {
    Course course;
    const Result good = Tool({"check", "--data", course.dir.Path()});
    EXPECT_EQ(good.code, kExitDone) << good.err;
    // Silence is the sign of a good course: a line on stdout is a fault.
    EXPECT_TRUE(good.lines.empty());

    // The third step carries the reference past Б, so it fails its own judging even though each
    // line in it is a proper command.
    course.Write("Tasks\\Dec\\nro501.txt", "ШАГ\nШАГ\nШАГ\n");  // walks past Б
    std::filesystem::remove(course.dir.Path() + "/Tasks/Hel/p502p1.htm");
    const Result bad = Tool({"check", "--data", course.dir.Path()});
    EXPECT_EQ(bad.code, kExitNegative);
    ASSERT_EQ(bad.lines.size(), 2u);
    // Only the beginning is compared, since the judge's own boxes follow the colon.
    EXPECT_THAT(bad.lines[0],
                ::testing::StartsWith("задача 501: её оптимальное решение, проверенное как "
                                      "решение ученика, даёт not solved после: "));
    EXPECT_EQ(bad.lines[1], "задача 502: нет учебной страницы");
}

// Without a pattern the pupil cannot see the trace the judge wants: the statement must
// say how Вертуня moves, in any case of the word.
TEST(CheckCommand, ATaskWithoutAPatternWhoseStatementDoesNotSayJumps) {
    Course course;
    // The statement has lost its words about jumps, and this task has no pattern.
    course.Write("Tasks\\Pre\\t501.txt", "# 501 0 1 0300\nДойти до т.Б\nZ\n0 00 00 000 02 00\nE\n");
    // Names the jumps in capitals and must pass, so a search that minds the case would give a
    // second line here.
    course.Write("Tasks\\Pre\\t502.txt",
                 "# 502 0 1 0300 @\nПРЫЖКАМИ обойти стенку\nZ\n0 00 00 000 02 01\nP\n"
                 " V 00 00 V 00 01\nE\n");
    const Result result = Tool({"check", "--data", course.dir.Path()});
    EXPECT_EQ(result.code, kExitNegative);
    EXPECT_EQ(result.lines, std::vector<std::string>{
                                "задача 501: образца нет, а в условии не сказано, что Вертуня "
                                "идёт прыжками"});
}

TEST(CheckCommand, NamesTheFileAndLineOfEveryTimetableFault) {
    Course course;
    course.Write("Lessons\\LesTimes.ini",
                 "Звонки\n#Запас = 12\n#Урок 1 = 8:30; 9:15\n#Урок 2 = 9:25; 9:10\n"
                 "#Урок 3 = 9:05 - 9:50\n#Урок 4 = 10:00; 10:60\n#Урок 5 = 9:00; 10:30\n#Урок 6\n");
    // A word where a number of minutes belongs; the faults of this file follow those of the
    // timetable.
    course.Write("Lessons\\LesDuration.ini", "#Продолжительность урока = сорок\n");
    const Result result = Tool({"check", "--data", course.dir.Path()});
    EXPECT_EQ(result.code, kExitNegative);
    EXPECT_THAT(
        result.lines,
        ElementsAre(
            "Lessons/LesTimes.ini, строка 2: #Запас = 12: это минуты до звонка, когда работа "
            "кончается, от 1 до 10",
            "Lessons/LesTimes.ini, строка 4: урок кончается (9:10) не позже, чем начинается (9:25)",
            "Lessons/LesTimes.ini, строка 5: Ошибка в записи времени урока! Время урока = 9:05 - "
            "9:50 Отсутствует знак ; между временами начала и конца урока.",
            "Lessons/LesTimes.ini, строка 6: Ошибка в записи минут! Минуты = 60 Значение минут "
            "должно принадлежать интервалу от 0 до 59.",
            "Lessons/LesTimes.ini, строка 7: урок начинается (9:00) раньше, чем кончается урок "
            "строкой выше (9:10)",
            "Lessons/LesTimes.ini, строка 8: Ошибка в записи параметра #Урок 6 Отсутствует знак = "
            "между именем параметра и его значением.",
            "Lessons/LesDuration.ini, строка 1: Ошибка при вводе параметра Продолжительность "
            "урока !"));
}

TEST(CheckCommand, TheSchoolsSettingsAndTheFoldersTheyName) {
    Course course;
#ifdef _WIN32
    // The advice to the teacher is a ready command for the system the tool runs on, so the
    // expected text differs by platform.
    const std::string missing = "C:\\no\\such\\share";
    const std::string create =
        "mkdir C:\\no\\such\\share && icacls C:\\no\\such\\share /inheritance:r /grant "
        "\"*S-1-5-18:(OI)(CI)F\" \"*S-1-5-32-544:(OI)(CI)F\" \"Учителя:(OI)(CI)F\" "
        "\"Ученики:(X,RA,RC,WD)\" \"*S-1-3-0:(OI)(CI)(IO)M\"";
#else
    const std::string missing = "/no/such/share";
    const std::string create =
        "sudo mkdir -p /no/such/share && sudo chown учитель:учителя /no/such/share && sudo "
        "chmod 3773 /no/such/share";
#endif
    const std::string settings = course.dir.Write(
        "vertunya.ini", "Настройки\n#Папка результатов = " + missing +
                            "\n#Папка курса = " + course.dir.Path() + "\n#Папка рисунков = /tmp\n");
    const Result result = Tool({"check", "--data", course.dir.Path(), "--settings", settings});
    EXPECT_EQ(result.code, kExitNegative);
    EXPECT_THAT(result.lines,
                ElementsAre(settings + ": строка 4: неизвестный параметр Папка рисунков",
                            settings + ": папки результатов " + missing +
                                " нет: результаты будут ждать у учеников. Создайте её: " + create));

    // The bells are the school's, beside its settings, whatever course the settings name;
    // the school's timetable is checked with the course.
    ProgramDir school;
    // The lesson ends before it begins. The fault can only be reported if this timetable is read,
    // since the course has no Lessons folder.
    school.Write("Lessons\\LesTimes.ini", Cp1251("#Запас = 5\n#Урок 1 = 8:30; 8:15\n"));
    const std::string school_settings =
        school.Write("vertunya.ini", "#Папка курса = " + course.dir.Path() + "\n");
    const Result bells =
        Tool({"check", "--data", course.dir.Path(), "--settings", school_settings});
    // Which bells are in force is information and not a fault, so it goes to stderr and leaves the
    // list of faults alone.
    EXPECT_THAT(bells.err,
                HasSubstr("Звонки: из " + PathString(fs::path(school.Path()) / "Lessons") +
                          " (расписание школы); папка курса " + course.dir.Path() +
                          " приносит задачи, её собственная папка "
                          "Lessons не читается.\n"));
    // Joining an empty name adds the closing separator. Faults of the school's timetable carry its
    // full path, while those of the course's own start at Lessons.
    EXPECT_THAT(bells.lines, ElementsAre(PathString(fs::path(school.Path()) / "") +
                                         "Lessons/LesTimes.ini, строка 2: урок "
                                         "кончается (8:15) не позже, чем "
                                         "начинается (8:30)"));

    // A file past its limit is not read at all, and the limit is named.
    const std::string huge =
        course.dir.Write("huge.ini", "#Папка курса = /tmp\n" + std::string(70 * 1024, '-'));
    // The file has about 70 KB against a limit of 64, and its first line would be valid. Only its
    // size can be the reason for the refusal.
    const Result refused = Tool({"check", "--data", course.dir.Path(), "--settings", huge});
    EXPECT_THAT(refused.lines,
                ElementsAre(huge + ": файл больше 64 КБ и не читается: так велик файл настроек "
                                   "не бывает"));
}

#ifndef _WIN32
// The results folder as the pupils could misuse it: each weakness with the command that
// mends it, and none in the recommended folder (mode 3773).
TEST(CheckCommand, NamesEveryWeaknessOfTheResultsFolder) {
    Course course;
    const std::string shared = course.dir.Path() + "/shared";
    // The texts are built from the real path, because the command in each must work when pasted as
    // it stands.
    const std::string readable =
        "ученики видят в ней имена и время чужих файлов. Исправьте: "
        "sudo chmod o-r " +
        shared;
    const std::string no_sticky =
        "писать в неё может не только владелец, а флага sticky нет — "
        "ученик может удалить или подменить чужой файл. Исправьте: "
        "sudo chmod +t " +
        shared;
    const std::string no_setgid =
        "нет флага set-group-ID — файлы учеников получат группу "
        "ученика, и учителя не смогут их читать. Исправьте: sudo chgrp "
        "учителя " +
        shared + " && sudo chmod g+s " + shared;
    const std::string closed =
        "ученики не могут добавлять в неё файлы, и результаты будут ждать "
        "у них. Исправьте: sudo chmod o+wx " +
        shared;
    struct Case {
        // Octal, as chmod takes it: the leading 3 of 3773 is set-group-ID (2) plus sticky (1), and
        // the final 3 lets others write and enter but not list.
        unsigned mode;
        std::vector<std::string> weaknesses;
    };
    // Apart from 0777, which has three weaknesses at once, each faulty row differs from 3773 in
    // one respect. With 3770 the others cannot enter, and only that is reported.
    const Case cases[] = {
        {03773, {}},         {0777, {readable, no_sticky, no_setgid}},
        {03777, {readable}}, {02773, {no_sticky}},
        {03770, {closed}},   {01773, {no_setgid}},
    };
    fs::create_directories(shared);
    const std::string settings =
        course.dir.Write("vertunya.ini", "#Папка результатов = " + shared + "\n");
    for (const Case& c : cases) {
        // The mode is set separately because the process's umask would take bits away from a
        // folder being created.
        fs::permissions(shared, fs::perms(c.mode));
        const Result result = Tool({"check", "--data", course.dir.Path(), "--settings", settings});
        std::vector<std::string> expected;
        for (const std::string& weakness : c.weaknesses) {
            expected.push_back(settings + ": папка результатов " + shared + ": " + weakness);
        }
        // The whole list is compared, so advice too many fails as well as advice missing; the mode
        // is printed in octal.
        EXPECT_EQ(result.lines, expected) << std::oct << c.mode;
        EXPECT_EQ(result.code, expected.empty() ? kExitDone : kExitNegative);
    }
    // A results file that everyone may read, left by an earlier version.
    fs::permissions(shared, fs::perms(03773));
    // The folder itself is back at the recommended mode, so the one line expected can only come
    // from this file.
    const std::string old_file = shared + "/2026-12-21_09-00-00_pc-01_0000abcd.json";
    course.dir.Write("shared/2026-12-21_09-00-00_pc-01_0000abcd.json", "{}");
    // With 0644 others may read the file. The message gives the number of such files, not their
    // names.
    fs::permissions(old_file, fs::perms(0644));
    EXPECT_THAT(Tool({"check", "--data", course.dir.Path(), "--settings", settings}).lines,
                ElementsAre(settings + ": папка результатов " + shared +
                            ": файлов, которые читает каждый, — 1. Исправьте: sudo chmod o-r " +
                            shared + "/*.json"));
    // A link to the folder: the program never writes through it.
    const std::string link = course.dir.Path() + "/link";
    // The message must name the folder behind the link, so that the teacher can copy it into the
    // settings.
    fs::create_symlink(shared, link);
    const std::string linked =
        course.dir.Write("linked.ini", "#Папка результатов = " + link + "\n");
    EXPECT_THAT(Tool({"check", "--data", course.dir.Path(), "--settings", linked}).lines,
                ElementsAre(linked + ": папка результатов " + link +
                            " — символическая ссылка: программа не пишет через ссылки, и "
                            "результаты будут ждать у учеников. Назовите в настройках саму "
                            "папку: #Папка результатов = " +
                            shared));
}
#else
// The results folder of a Windows server as the check sees it: a real folder whose access
// list lets everyone do all (the cases of every list are in the results folder's own tests), a
// results file everyone may read, and a junction to the folder.
TEST(CheckCommand, NamesEveryWeaknessOfTheResultsFolder) {
    Course course;
    // The name has a space and Russian letters, so it tests both the quoting in the commands and
    // the conversion of paths.
    const std::string shared = PathString(fs::path(course.dir.Path()) / HostPath("Результаты 5А"));
    const std::string shell = "\"" + shared + "\"";
    fs::create_directories(HostPath(shared));
    // Everyone may do all; the teacher who made it reads the pupils' files too.
    EXPLICIT_ACCESS_W grants[2] = {};
    // Writable arrays, because the Windows structure takes a pointer to non-const characters.
    wchar_t everyone[] = L"Everyone";
    wchar_t teacher[] = L"CURRENT_USER";
    wchar_t* const trustees[2] = {everyone, teacher};
    for (int i = 0; i < 2; ++i) {
        grants[i].grfAccessPermissions = FILE_ALL_ACCESS;
        grants[i].grfAccessMode = SET_ACCESS;
        // Inheritance passes the rights on to files made later, and this is how the results file
        // written below becomes readable to everyone.
        grants[i].grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
        grants[i].Trustee.TrusteeForm = TRUSTEE_IS_NAME;
        grants[i].Trustee.ptstrName = trustees[i];
    }
    // SetEntriesInAclW allocates the list and the caller has to give it back with LocalFree once
    // it has been applied.
    PACL access = nullptr;
    ASSERT_EQ(::SetEntriesInAclW(2, grants, nullptr, &access), ERROR_SUCCESS);
    // A copy that can be changed, since SetNamedSecurityInfoW takes a non-const name.
    std::wstring wide = HostPath(shared).native();
    // The protected flag cuts off what the temporary folder would pass down. Otherwise the list,
    // and the names in the messages, would depend on the machine that runs the test.
    ASSERT_EQ(
        ::SetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                nullptr, nullptr, access, nullptr),
        ERROR_SUCCESS);
    ::LocalFree(access);
    const std::string settings =
        course.dir.Write("vertunya.ini", "#Папка результатов = " + shared + "\n");
    // Written after the access list is set, so that the file inherits it.
    course.dir.Write("Результаты 5А\\2026-12-21_09-00-00_pc-01_0000abcd.json", "{}");
    const std::string named = settings + ": папка результатов " + shared + ": ";
    const Result result = Tool({"check", "--data", course.dir.Path(), "--settings", settings});
    EXPECT_EQ(result.code, kExitNegative);
    // One line for listing the folder, one for changing others' files and one for the readable
    // file. The second command also gives the owner of a file rights to it, which the first leaves
    // out.
    EXPECT_THAT(
        result.lines,
        ElementsAre(named +
                        "ученики видят в ней имена и время чужих файлов (список открыт для: "
                        "Everyone). Исправьте: icacls " +
                        shell + " /remove:g \"Everyone\" && icacls " + shell +
                        " /grant \"Ученики:(X,RA,RC,WD)\"",
                    named +
                        "ученик может удалить или подменить чужой файл (менять и удалять "
                        "файлы в ней могут: Everyone). Исправьте: icacls " +
                        shell + " /remove:g \"Everyone\" && icacls " + shell +
                        " /grant \"Ученики:(X,RA,RC,WD)\" \"*S-1-3-0:(OI)(CI)(IO)M\"",
                    named + "файлов, которые читает каждый, — 1. Исправьте: icacls \"" + shared +
                        "\\*.json\" /reset"));

    // A junction to the folder: the program never writes through it.
    const testing::LinksRemovedBelow links(course.dir.Path());
    const std::string link = PathString(fs::path(course.dir.Path()) / "link");
    // If the junction could not be made, the check below would look at nothing, so the test stops
    // here.
    ASSERT_TRUE(testing::PlantLink(HostPath(shared), HostPath(link)));
    const std::string linked =
        course.dir.Write("linked.ini", "#Папка результатов = " + link + "\n");
    EXPECT_THAT(Tool({"check", "--data", course.dir.Path(), "--settings", linked}).lines,
                ElementsAre(linked + ": папка результатов " + link +
                            " — ссылка или точка соединения: программа не пишет через них, и "
                            "результаты будут ждать у учеников. Назовите в настройках саму "
                            "папку: #Папка результатов = " +
                            shared));
}
#endif

// The school's marks: thresholds in points, checked for what a teacher may mistype.
TEST(CheckCommand, TheMarksThresholdsAreRead) {
    Course course;
    const std::string settings = course.dir.Write(
        "vertunya.ini",
        "#Оценка 5 = 10\n#Оценка 4 = 7,5\n#Оценка 3 = 4\n#Оценка 6 = 12\n#Оценка 3 = 5\n"
        "#Оценка 2 = много\n");
    const Result result = Tool({"check", "--data", course.dir.Path(), "--settings", settings});
    EXPECT_THAT(result.lines,
                ElementsAre(settings + ": строка 4: оценка бывает от 2 до 5, а не 6",
                            settings + ": строка 5: порог оценки 3 уже задан выше",
                            settings + ": строка 6: порог оценки 2 — число баллов, а не много"));
    // Each line is valid by itself; the fault lies between them, so the message has no line
    // number.
    const std::string upside_down =
        course.dir.Write("upside.ini", "#Оценка 5 = 4\n#Оценка 4 = 7\n");
    EXPECT_THAT(
        Tool({"check", "--data", course.dir.Path(), "--settings", upside_down}).lines,
        ElementsAre(upside_down + ": оценка 5 должна требовать больше баллов, чем оценка 4"));
    // The faulty lines are dropped and the good ones still count. For the repeated mark the first
    // threshold stays: 4 points earn a 3, which they would not with the later 5.
    const SchoolSettings marks = ReadSchoolSettings(settings);
    ASSERT_EQ(marks.Marks.size(), 3u);
    const struct {
        // A sum on a threshold earns its mark, as 7.5 does, while 9.9 stays below 10. Less than
        // the lowest threshold gives 2.
        double points;
        int mark;
    } cases[] = {{12, 5}, {10, 5}, {9.9, 4}, {7.5, 4}, {4, 3}, {3.9, 2}, {0, 2}};
    for (const auto& c : cases) EXPECT_EQ(MarkFor(c.points, marks.Marks), c.mark) << c.points;
    // Without thresholds there is no mark at all, which is not the same as the lowest one.
    EXPECT_FALSE(MarkFor(10, {}));
}

TEST(JudgeCommand, NamesAFileTypedInUtf8AndLinesTheEditorNeverWritesAndGivesThePoints) {
    Course course;
    // Written as a UTF-8 editor writes it: the judge sees no Russian command in it.
    const std::string utf8 = course.dir.Write("utf8.txt", std::string(kHeader) + "ШАГ\nШАГ\nКОН\n");
    // The file was written through dir.Write, so its bytes stayed UTF-8. It is judged all the same
    // and earns nothing; the notes explain why.
    const Result typed_in_utf8 =
        Tool({"judge", "--data", course.dir.Path(), "--task", "501", utf8});
    EXPECT_EQ(typed_in_utf8.code, kExitNegative);
    EXPECT_THAT(typed_in_utf8.err, HasSubstr("записан в UTF-8, а не в Windows-1251"));
    EXPECT_THAT(typed_in_utf8.err, HasSubstr("(первая такая строка 1: «АЛГОРИТМ"));
    EXPECT_THAT(typed_in_utf8.err, HasSubstr("Баллы: 0 (тема 1, уровень 1"));

    const std::string pupil = course.Algorithm("ШАГГ\nШАГ\nШАГ\n");
    const Result mistyped = Tool({"judge", "--data", course.dir.Path(), "--task", "501", pupil});
    EXPECT_THAT(mistyped.err, ::testing::StartsWith("Внимание: " + pupil +
                                                    ", строка 5: «ШАГГ» — такой строки "
                                                    "редактор не пишет; при выполнении она "
                                                    "пропускается.\n"));
    // The verdict lines are as they always were; the notes are the teacher's, on stderr.
    EXPECT_EQ(mistyped.lines.back(), "outcome\tsolved");
    // The points come from the level's line in lesZUV.txt, where "1 5" stands for 1.5.
    EXPECT_THAT(mistyped.err,
                ::testing::EndsWith("Баллы: 1,5 (тема 1, уровень 1, за решённую задачу 1,5)\n"));

    const Result clean = Tool(
        {"judge", "--data", course.dir.Path(), "--task", "501", course.Algorithm("ШАГ\nШАГ\n")});
    // The counterpart of the case above: a good file gets no warning.
    EXPECT_THAT(clean.err, ::testing::Not(HasSubstr("Внимание")));
}

// What the teacher gets wrong on the command line is told in Russian with exit code 2, the
// files read no further than the pupil's program reads them.
TEST(JudgeCommand, AMissingTaskAnEmptyFileAndAHugeFile) {
    Course course;
    const std::string pupil = course.Algorithm("ШАГ\nШАГ\n");
    for (const char* command : {"judge", "run"}) {
        // 999 is within the range the parameter allows, so it is the missing file that ends the
        // command, before anything is printed to stdout.
        const Result missing = Tool({command, "--data", course.dir.Path(), "--task", "999", pupil});
        EXPECT_EQ(missing.code, kExitUsage) << command;
        EXPECT_TRUE(missing.lines.empty()) << command;
        EXPECT_THAT(missing.err,
                    ::testing::StartsWith(std::string("vertunya-course ") + command + ": в курсе " +
                                          course.dir.Path() +
                                          " нет задачи 999 (файла Tasks/Pre/t999.txt)"));
    }

    const std::string empty = course.dir.Write("empty.txt", "");
    const Result nothing = Tool({"judge", "--data", course.dir.Path(), "--task", "501", empty});
    // An empty file can be read, so it is judged and fails, whereas a file that is absent or too
    // large counts as a mistake in the call.
    EXPECT_EQ(nothing.code, kExitNegative);
    EXPECT_THAT(nothing.err, ::testing::StartsWith("Внимание: файл " + empty +
                                                   " пуст: в нём нет ни одной строки"));

    // 300 KB of line ends after a good header, past the limit of 256 KB.
    const std::string huge =
        course.dir.Write("huge.txt", std::string(kHeader) + std::string(300 * 1024, '\n'));
    const Result refused = Tool({"judge", "--data", course.dir.Path(), "--task", "501", huge});
    EXPECT_EQ(refused.code, kExitUsage);
    EXPECT_THAT(refused.err, ::testing::StartsWith("vertunya-course judge: файл алгоритма " + huge +
                                                   " больше 256 КБ: такой файл не откроет и "
                                                   "программа ученика"));
    const Result absent = Tool(
        {"judge", "--data", course.dir.Path(), "--task", "501", course.dir.Path() + "/no.txt"});
    EXPECT_EQ(absent.code, kExitUsage);
    EXPECT_THAT(absent.err, HasSubstr("no.txt нет, или он не читается"));
}

// The book's pictures, as a drawing that only records what it is asked for.
struct FakeDrawing {
    std::vector<std::string> asked;
    bool fail = false;
    // The name sums up the request: task, p for the optimal trace or s for the start, the size,
    // then the wall's places. 502s12_1 is task 502 at the start, size 12, wall in its first place.
    bool operator()(const BookPicture& picture, std::ostream& errors) {
        std::string name = std::to_string(picture.task_number) +
                           (picture.optimal_trace ? "p" : "s") + std::to_string(picture.size);
        if (!picture.placements.empty()) name += "_";
        for (int place : picture.placements) name += std::to_string(place);
        asked.push_back(name);
        // The request is recorded before the failure, and the text written here has to turn up in
        // the tool's own message.
        if (fail) {
            errors << "no drawing";
            return false;
        }
        // Leaves a small file where the picture was wanted. The temporary stream is closed at the
        // end of the statement.
        std::ofstream(picture.output_path) << "png";
        return true;
    }
};

std::string ReadAll(const std::string& path) {
    // Binary mode keeps line ends as written. A file that cannot be opened gives an empty string,
    // so the HasSubstr checks fail rather than crash.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(BookCommand, EveryTaskOnceWithItsPicturesAndItsAnswer) {
    Course course;
    // Gives task 501 a pattern and a second field, so that it needs start and pattern pictures in
    // two sizes.
    course.Write(
        "Tasks\\Pre\\t501.txt",
        "# 501 1 1 0300\nДойти до т.Б\nZ\n1 00 00 000 02 00\nE\n4 00 00 000 02 00\nE\nF\n");
    FakeDrawing drawing;
    std::ostringstream out;
    std::ostringstream err;
    const std::string folder = course.dir.Path() + "/book";
    // std::ref is needed because std::function copies what it is given; without it the requests
    // would be recorded in a copy and drawing.asked would stay empty.
    const int code = RunCourseTool({"book", "--data", course.dir.Path(), "--out", folder}, out, err,
                                   std::ref(drawing));
    EXPECT_EQ(code, kExitDone) << err.str();
    // Both tasks stand in all twenty levels; each is drawn once: 501 on both its sizes
    // with its pattern, 502 at the start only (it shows no pattern).
    // 502's movable wall is drawn in each of its two places.
    EXPECT_THAT(drawing.asked,
                ElementsAre("501s12", "501s15", "501p12", "501p15", "502s12_1", "502s12_2"));
    const std::string html = ReadAll(folder + "/index.html");
    EXPECT_THAT(html, HasSubstr("<img src=\"pictures/t501p15.png\">"));
    EXPECT_THAT(html, HasSubstr("Дойти до т.Б"));
    EXPECT_THAT(html, HasSubstr("502* (5 мин)"));
    // The answer key: the solution as the editor writes it, its counts, the rule in words.
    EXPECT_THAT(html, HasSubstr("НАЧ\nШАГ\nШАГ\nКОН\n"));
    EXPECT_THAT(html, HasSubstr("Проверяется на полях 12x12, 15x15"));
    EXPECT_THAT(html, HasSubstr("Любое более длинное решение не засчитывается"));
    // The numbers are counted from the reference: one ЕСЛИ, with seven commands in its first
    // branch and six in the other, makes 13.
    EXPECT_THAT(html, HasSubstr("Нужно ровно 1 ветвление и не больше 13 команд"));
    EXPECT_THAT(html, HasSubstr("Задача учебная"));
}

TEST(BookCommand, ProblemsAreToldAndTheBookNeedsItsDrawing) {
    Course course;
    // A task without its solution is left out of the book, but the rest of the book is still made.
    std::filesystem::remove(course.dir.Path() + "/Tasks/Dec/nro502.txt");
    FakeDrawing drawing;
    drawing.fail = true;
    std::ostringstream out;
    std::ostringstream err;
    const std::string folder = course.dir.Path() + "/book";
    EXPECT_EQ(RunCourseTool({"book", "--data", course.dir.Path(), "--out", folder}, out, err,
                            std::ref(drawing)),
              kExitNegative);
    EXPECT_THAT(err.str(), HasSubstr("задача 502: не читается целиком, в книгу не вошла"));
    // The drawing's own words follow the name of the picture, so the teacher sees the cause.
    EXPECT_THAT(err.str(), HasSubstr("задача 501: рисунок pictures/t501s12.png не нарисован: "
                                     "no drawing"));
    // Tool hands over no drawing, and without one the command is refused as a usage mistake.
    EXPECT_EQ(Tool({"book", "--data", course.dir.Path(), "--out", folder}).code, kExitUsage);
}

// A damaged answer would make any algorithm, even an empty one, "optimal": the check, the
// judge and the book refuse it and name the file.
TEST(CheckCommand, AReferenceThatIsNoAlgorithmOrDoesNothingIsRefusedEverywhere) {
    Course course;
    std::string utf16 = "\xFF\xFE";  // as a Windows editor's "Unicode" saves it
    for (const char c : std::string("\x28\x04\x10\x04\x13\x04\r\0\n\0")) utf16 += c;
    // Written as raw bytes, because Course::Write would convert them.
    course.dir.Write("Tasks\\Dec\\nro501.txt", utf16);
    // A proper command, so the file reads well, but turning alone does not move the executor.
    course.Write("Tasks\\Dec\\nro502.txt", "ПОВОРОТ\n");
    const std::string broken =
        "Файл \\Tasks\\Dec\\nro501.txt не алгоритм (испорчен или "
        "сохранён не в Windows-1251 и не в UTF-8): строка 1: такой строки "
        "редактор не пишет";
    const std::string idle =
        "Tasks\\Dec\\nro502.txt: оптимальное решение не сдвигает Вертуню с места, а у задачи "
        "есть т.Б";

    const Result check = Tool({"check", "--data", course.dir.Path()});
    EXPECT_EQ(check.code, kExitNegative);
    // Looks for single lines in the list, so that other faults the check may report do not matter
    // here.
    EXPECT_THAT(check.lines, ::testing::Contains(HasSubstr("задача 501: error\t")));
    EXPECT_THAT(check.lines, ::testing::Contains(HasSubstr(broken)));
    EXPECT_THAT(check.lines, ::testing::Contains("задача 502: " + idle));

    // The pupil's algorithm is empty as well, the very case that would match a reference with no
    // commands.
    const Result judge =
        Tool({"judge", "--data", course.dir.Path(), "--task", "501", course.Algorithm("")});
    EXPECT_EQ(judge.code, kExitNegative);
    // Just the error and the outcome: no verdict on the pupil's work and no question about saving.
    EXPECT_THAT(judge.lines, ElementsAre(HasSubstr(broken), "outcome\tnot started"));
    // An empty algorithm, which the idle reference would call optimal, is never judged.
    const Result judge_idle =
        Tool({"judge", "--data", course.dir.Path(), "--task", "502", course.Algorithm("")});
    EXPECT_EQ(judge_idle.code, kExitNegative);
    EXPECT_THAT(judge_idle.lines,
                ElementsAre(HasSubstr("Файл \\Tasks\\Dec\\nro502.txt не годится как оптимальное "
                                      "решение: оптимальное решение не сдвигает Вертуню с места"),
                            "outcome\tnot started"));

    FakeDrawing drawing;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(
        RunCourseTool({"book", "--data", course.dir.Path(), "--out", course.dir.Path() + "/book"},
                      out, err, std::ref(drawing)),
        kExitNegative);
    EXPECT_THAT(err.str(),
                HasSubstr("задача 501: не читается целиком, в книгу не вошла: " + broken));
    // The book gives the same reason as the check, word for word, because both expect the text
    // built above.
    EXPECT_THAT(err.str(), HasSubstr("задача 502: не читается целиком, в книгу не вошла: " + idle));
}

TEST(Arguments, HelpAndMistakes) {
    const Result help = Tool({"--help"});
    EXPECT_EQ(help.code, kExitDone);
    EXPECT_THAT(help.lines.front(), HasSubstr("vertunya-course"));
    // The tool is the teachers': its help and its complaints are in Russian.
    for (const char* command : {"judge", "run", "level", "period", "check", "book", "report"}) {
        // Help is a success and goes to stdout, while mistakes go to stderr with the exit code for
        // usage.
        const Result sub = Tool({command, "--help"});
        EXPECT_EQ(sub.code, kExitDone) << command;
        EXPECT_THAT(
            sub.lines.front(),
            ::testing::StartsWith(std::string("Использование: vertunya-course ") + command));
    }
    EXPECT_EQ(Tool({}).code, kExitUsage);
    const Result misspelt = Tool({"jduge"});
    EXPECT_EQ(misspelt.code, kExitUsage);
    EXPECT_THAT(misspelt.err,
                ::testing::StartsWith("vertunya-course: неизвестная команда «jduge»"));
    Course course;
    // The range is part of the complaint, and the usage text follows it after an empty line.
    const Result not_a_number =
        Tool({"judge", "--data", course.dir.Path(), "--task", "x1", "a.txt"});
    EXPECT_EQ(not_a_number.code, kExitUsage);
    EXPECT_THAT(not_a_number.err,
                ::testing::StartsWith("vertunya-course judge: параметр --task — целое число от 0 "
                                      "до 999, а не «x1»\n\nИспользование:"));
    EXPECT_THAT(Tool({"report", "--results", course.dir.Path()}).err,
                HasSubstr("не задан параметр --out"));
    EXPECT_EQ(Tool({"judge", "--data", course.dir.Path(), "--task", "501"}).code, kExitUsage);
    EXPECT_EQ(Tool({"judge", "--data", course.dir.Path(), "--task", "501", "/no/such/file"}).code,
              kExitUsage);
    EXPECT_EQ(Tool({"level", "--data", "/no/such/folder", "1", "1"}).code, kExitUsage);
    // Well-formed numbers outside their range are refused like misspelt ones: there is no eighth
    // weekday and no hour 25.
    EXPECT_EQ(Tool({"period", "--data", course.dir.Path(), "--weekday", "8", "--at", "9:00"}).code,
              kExitUsage);
    EXPECT_EQ(Tool({"period", "--data", course.dir.Path(), "--weekday", "1", "--at", "25:00"}).code,
              kExitUsage);
    EXPECT_EQ(
        Tool({"run", "--data", course.dir.Path(), "--task", "501", "--speed", "fast", "a"}).code,
        kExitUsage);
    // An unknown option is refused rather than skipped, so a misspelt one cannot go unnoticed.
    EXPECT_EQ(Tool({"check", "--data", course.dir.Path(), "--bogus", "1"}).code, kExitUsage);
}

// The words the course tools read: every row of both tables, in their order, with its
// texts in UTF-8; without --json the command only says how to call it.
TEST(WordsCommand, GivesEveryCommandAndConditionOfTheTables) {
    const Result words = Tool({"words", "--json"});
    ASSERT_EQ(words.code, kExitDone);
    std::string json;
    // The JSON may span several lines, so the output is put together again before it is parsed.
    for (const std::string& line : words.lines) json += line + "\n";
    const nlohmann::json parsed = nlohmann::json::parse(json);
    // The sizes are asserted first, so that the loop compares complete tables and does not index
    // past the end.
    ASSERT_EQ(parsed["commands"].size(), kCommandTable.size());
    for (std::size_t i = 0; i < kCommandTable.size(); ++i) {
        EXPECT_EQ(parsed["commands"][i]["line"], Win1251ToUtf8(kCommandTable[i].keyword_line));
    }
    ASSERT_EQ(parsed["conditions"].size(), kConditionTable.size());
    for (std::size_t i = 0; i < kConditionTable.size(); ++i) {
        EXPECT_EQ(parsed["conditions"][i]["loop_head"],
                  Win1251ToUtf8(kConditionTable[i].loop_head));
    }
    // Two values written out by hand. The loops compare the output with the tables themselves and
    // would not notice a mistake in a table.
    EXPECT_EQ(parsed["commands"][0]["letter"], "S");
    EXPECT_EQ(parsed["conditions"][1]["branch_head"], "ЕСЛИ впереди НЕ стена");
    EXPECT_EQ(Tool({"words"}).code, kExitUsage);
}

}  // namespace
}  // namespace vertunya::course_tool
