/*
 * Checks how a task's optimal solution is read from Tasks/Dec under a program folder, completed,
 * judged and counted, and how its pattern picture is looked up in Tasks/Pat. The fixture gives a
 * test its own temporary folder, and the test writes files there and loads them into one solution_
 * and one messages_. Both objects live as long as the test, so a later load shows what a failure
 * keeps or empties, and messages pile up until they are cleared. The last test feeds truncated and
 * damaged files and checks that result, solution and messages agree.
 */
#include "tasks/optimal_solution.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "host/file_io.h"
#include "support/fakes.h"
#include "text/text_pieces.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"

namespace vertunya {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedMessages;
using testing::ShownMessage;

// The caption that the messages expected below have in common.
const char kCaption[] = "Ошибка. Переустановите \"Вертуню\"";

std::vector<std::string> InUtf8(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) out.push_back(Win1251ToUtf8(line));
    return out;
}

// Loads within one test share solution_, which lets a test see what remains of an earlier solution
// after a failed load.
class OptimalSolutionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() /
               ("vertunya-optimal-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder of the same name; its files would be found
        // by the lookups that expect none.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Tasks" / "Dec");
        fs::create_directories(dir_ / "Tasks" / "Pat");
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a file that cannot be removed does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Writes the solution file of task N from UTF-8 text.
    void WriteSolution(int n, std::string_view utf8, const char* name = nullptr) {
        // Task 105 gives nro105.txt; a name of its own is passed to try another letter case.
        const std::string file = name ? name : "nro" + std::to_string(n) + ".txt";
        // Binary mode keeps the line ends just as the test wrote them. The temporary stream closes
        // at the end of the statement, so the file is complete before it is loaded.
        std::ofstream(dir_ / "Tasks" / "Dec" / file, std::ios::binary) << Utf8ToWin1251(utf8);
    }
    // In a completed header, ordinal becomes the number after ПУТЬ_ and has_target picks the text
    // of the Надо line; n only chooses the file.
    OptimalLoadResult Load(int n, int ordinal, bool has_target) {
        return LoadOptimalSolution(dir_.string(), n, ordinal, has_target, solution_, messages_);
    }

    fs::path dir_;
    OptimalSolution solution_;
    ScriptedMessages messages_;
};

// Four header lines, three commands and КОН make the 8 lines counted; the line end after the last
// ШАГ adds no empty one. The header takes its 2 from the ordinal, not from task 105.
TEST_F(OptimalSolutionTest, ABareListGetsTheHeaderOfItsTask) {
    WriteSolution(105, "ШАГ\r\nПОВОРОТ\r\nШАГ\r\n");
    EXPECT_EQ(Load(105, 2, false), OptimalLoadResult::Loaded);
    EXPECT_EQ(InUtf8(solution_.Lines),
              (std::vector<std::string>{"АЛГОРИТМ ПУТЬ_2", "    Дано: Исполнитель в т.А",
                                        "    Надо: Воспроизвести образец", "НАЧ", "ШАГ", "ПОВОРОТ",
                                        "ШАГ", "КОН"}));
    EXPECT_EQ(solution_.Statistics, (AlgorithmStatistics{3, 0, 0, 0, 0, 8}));
    EXPECT_TRUE(messages_.shown.empty());

    // The last line needs no line end, and with a target the Надо line names т.Б instead of the
    // pattern.
    WriteSolution(106, "ШАГ");
    Load(106, 1, true);
    EXPECT_EQ(Win1251ToUtf8(solution_.Lines[2]), "    Надо: Исполнитель в т.Б");
}

TEST_F(OptimalSolutionTest, OnlyAnUnindentedHeaderCountsAsOne) {
    WriteSolution(7, "АЛГОРИТМ ПУТЬ_1\nНАЧ\nШАГ\nКОН\n");
    // The ordinal 3 is not used: a list with its own header keeps ПУТЬ_1, and no Дано or Надо
    // lines are added to it.
    Load(7, 3, true);
    EXPECT_EQ(InUtf8(solution_.Lines),
              (std::vector<std::string>{"АЛГОРИТМ ПУТЬ_1", "НАЧ", "ШАГ", "КОН"}));

    // An indented one is a bare body, which then holds a second header and is refused.
    const std::vector<std::string> indented = {Utf8ToWin1251("   АЛГОРИТМ ПУТЬ_1"),
                                               Utf8ToWin1251("НАЧ"), Utf8ToWin1251("ШАГ"),
                                               Utf8ToWin1251("КОН")};
    // Completing does not judge: it wraps the four lines into nine, with НАЧ and КОН twice. The
    // refusal comes from the load below.
    EXPECT_EQ(InUtf8(CompleteOptimalLines(indented, 3, true)),
              (std::vector<std::string>{"АЛГОРИТМ ПУТЬ_3", "    Дано: Исполнитель в т.А",
                                        "    Надо: Исполнитель в т.Б", "НАЧ", "   АЛГОРИТМ ПУТЬ_1",
                                        "НАЧ", "ШАГ", "КОН", "КОН"}));
    WriteSolution(8, "   АЛГОРИТМ ПУТЬ_1\nНАЧ\nШАГ\nКОН\n");
    EXPECT_EQ(Load(8, 3, true), OptimalLoadResult::NotAnAlgorithm);
    EXPECT_TRUE(solution_.Lines.empty());
}

// A damaged reference would make any algorithm, even an empty one, "optimal": every such
// file is refused with the file and the line that shows it.
TEST_F(OptimalSolutionTest, AFileThatIsNoAlgorithmIsRefused) {
    struct Case {
        const char* text;  // UTF-8, written in Windows-1251
        const char* told;  // after "Файл \Tasks\Dec\nro50.txt не алгоритм (...): "
    };
    const std::vector<Case> cases = {
        {"ШАГ\nШАГГ\n", "строка 2: такой строки редактор не пишет"},
        {"ПОКА впереди пусто\nНЦ\nШАГ\nКЦ\n", "строка 1: такой строки редактор не пишет"},
        {"АЛГОРИТМ ПУТЬ_1\nШАГ\nКОН\n", "строка 2: после заголовка нет строки НАЧ"},
        {"АЛГОРИТМ ПУТЬ_1\nНАЧ\nШАГ\n", "нет строки КОН"},
        {"АЛГОРИТМ ПУТЬ_1\nНАЧ\nШАГ\n   КОН\n", "строка 4: КОН не с начала строки"},
        {"АЛГОРИТМ ПУТЬ_1\nНАЧ\nКОН\nШАГ\n", "строка 4: после КОН строка вне процедуры"},
        {"АЛГОРИТМ ПУТЬ_1\nНАЧ\nКОН\nКОН\n", "строка 4: вторая строка КОН"},
        {"АЛГОРИТМ ПУТЬ_1\nНАЧ\nНАЧ\nКОН\n", "строка 3: строка не на своём месте"},
        {"АЛГОРИТМ ПУТЬ_1\nНАЧ\nДЕЛАЙ а\nКОН\nПРОЦЕДУРА а\nШАГ\n",
         "строка 5: процедура без строки КОНЕЦ ПРОЦЕДУРЫ"},
        {"ДЕЛАЙ а\nКОНЕЦ ПРОЦЕДУРЫ\n", "строка 2: КОНЕЦ ПРОЦЕДУРЫ без строки ПРОЦЕДУРА"},
    };
    for (const Case& c : cases) {
        WriteSolution(50, c.text);
        // Without this the messages of earlier cases would still be there, and the comparison
        // below asks for exactly one.
        messages_.shown.clear();
        EXPECT_EQ(Load(50, 1, true), OptimalLoadResult::NotAnAlgorithm) << c.text;
        EXPECT_TRUE(solution_.Lines.empty());
        EXPECT_EQ(messages_.shown,
                  (std::vector<ShownMessage>{
                      {MessageIcon::Error, kCaption,
                       std::string("Файл \\Tasks\\Dec\\nro50.txt не алгоритм (испорчен или "
                                   "сохранён не в Windows-1251 и не в UTF-8): ") +
                           c.told}}))
            << c.text;
    }

    // A file saved as UTF-16, as a Windows editor's "Unicode" writes it.
    std::string utf16 = "\xFF\xFE";
    // Little-endian UTF-16 stores each of these characters as its own byte followed by a zero. The
    // braced list appends that zero, which a C string would drop as its end.
    for (const char c : std::string("ABC\r\n")) utf16 += {c, '\0'};
    // Written directly, since WriteSolution would convert the bytes as if they were UTF-8.
    std::ofstream(dir_ / "Tasks" / "Dec" / "nro51.txt", std::ios::binary) << utf16;
    EXPECT_EQ(Load(51, 1, false), OptimalLoadResult::NotAnAlgorithm);

    // What the editor writes, and the older form with procedures among the main lines.
    for (const char* sound :
         {"АЛГОРИТМ ПУТЬ_1\n    Дано: Исполнитель в т.А\n    Надо: Исполнитель в т.Б\nНАЧ\n"
          "    ДЕЛАЙ а\n// к стене\n\nКОН\nПРОЦЕДУРА а\n    ЕСЛИ впереди стена\n       ТО\n"
          "           ПОВОРОТ\n    ВСЁ\nКОНЕЦ ПРОЦЕДУРЫ\n\n",
          "ПРОЦЕДУРА а\nПОКА впереди НЕ стена\nНЦ\nШАГ\nКЦ\nКОНЕЦ ПРОЦЕДУРЫ\nДЕЛАЙ а\n"}) {
        // The first text has a comment, empty lines and a procedure after КОН. The second is a
        // bare list, so completing it puts its procedure between НАЧ and КОН, where it must be
        // accepted too.
        WriteSolution(52, sound);
        EXPECT_EQ(Load(52, 1, true), OptimalLoadResult::Loaded) << sound;
    }
}

TEST_F(OptimalSolutionTest, EmptyLinesStayAndCountAsNoLine) {
    WriteSolution(9, "ШАГ\n\n   \nШАГ\n\n");
    Load(9, 1, true);
    // Four header lines, the five lines of the file and КОН. The file's last empty line counts
    // among the five, and the line end that closes it adds no sixth.
    EXPECT_EQ(solution_.Lines.size(), 4u + 5u + 1u);
    EXPECT_EQ(solution_.Lines[5], "");
    EXPECT_EQ(solution_.Lines[8], "");
    // Ten lines less three empty ones leave 7; the line that holds only blanks is one of the
    // three.
    EXPECT_EQ(solution_.Statistics, (AlgorithmStatistics{2, 0, 0, 0, 0, 7}));
}

TEST_F(OptimalSolutionTest, DisplayListsTheCountsAndTheProcedures) {
    WriteSolution(11,
                  "АЛГОРИТМ ПУТЬ_1\n    Дано: Исполнитель в т.А\n    Надо: Исполнитель в т.Б\n"
                  "НАЧ\n    ДЕЛАЙ вверх\n    ПОКА впереди НЕ стена\n    НЦ\n        ДЕЛАЙ б\n"
                  "    КЦ\nКОН\nПРОЦЕДУРА вверх\n    ШАГ\nКОНЕЦ ПРОЦЕДУРЫ\n"
                  "  ПРОЦЕДУРА б\n    ПОВОРОТ\nКОНЕЦ ПРОЦЕДУРЫ\n");
    Load(11, 1, true);
    EXPECT_EQ(InUtf8(solution_.ProcedureNames), (std::vector<std::string>{"вверх", "б"}));
    // Two commands, two procedures, two calls, no branch, one loop and 16 lines. The calls are
    // ДЕЛАЙ вверх and ДЕЛАЙ б, the latter inside the loop, and neither counts as a command.
    std::vector<std::string> expected = InUtf8(StatisticsResultRows({2, 2, 2, 0, 1, 16}));
    expected.insert(expected.end(), {"Используются процедуры:", "      вверх", "      б"});
    EXPECT_EQ(InUtf8(solution_.Display), expected);
    EXPECT_EQ(Win1251ToUtf8(solution_.LabelText), "Ваше решение может быть \r лучше оптимального");

    // Without procedures the list ends with the nine rows.
    WriteSolution(12, "ШАГ\nШАГ");
    Load(12, 1, true);
    // The names of the previous solution must be gone, not merely left out of the display.
    EXPECT_TRUE(solution_.ProcedureNames.empty());
    EXPECT_EQ(solution_.Display, StatisticsResultRows({2, 0, 0, 0, 0, 7}));
}

// The lookup has to match letter case by itself where the file system tells nro13.txt from
// NRO13.TXT.
TEST_F(OptimalSolutionTest, FindsTheFileWhateverTheLetterCaseOfItsName) {
    WriteSolution(13, "ПРЫЖОК", "NRO13.TXT");
    EXPECT_EQ(Load(13, 1, true), OptimalLoadResult::Loaded);
    EXPECT_EQ(solution_.Statistics.Commands, 1);
}

TEST_F(OptimalSolutionTest, FailuresAreToldAndKeepWhatTheSolutionHeld) {
    WriteSolution(20, "ШАГ\nШАГ");
    Load(20, 1, true);
    // A copy, because the failing loads below write to the same solution_.
    const OptimalSolution held = solution_;

    EXPECT_EQ(Load(21, 1, true), OptimalLoadResult::NoFile);
    EXPECT_EQ(solution_.Lines, held.Lines);
    EXPECT_EQ(solution_.Display, held.Display);

    // The folder Уроки is never created, so the program folder itself is missing. That gives a
    // result of its own and a message with the whole path instead of the one relative to the
    // program folder.
    EXPECT_EQ(LoadOptimalSolution(PathString(dir_ / HostPath("Уроки")), 21, 1, true, solution_,
                                  messages_),
              OptimalLoadResult::NoProgramDir);
    EXPECT_EQ(solution_.Lines, held.Lines);

    // An empty file empties Lines only: the counts keep their last values for the check.
    WriteSolution(22, "");
    EXPECT_EQ(Load(22, 1, true), OptimalLoadResult::EmptyFile);
    EXPECT_TRUE(solution_.Lines.empty());
    EXPECT_EQ(solution_.Statistics, held.Statistics);
    EXPECT_EQ(solution_.Display, held.Display);

    // One message for each of the three failed loads, in their order; the successful load at the
    // start adds none.
    const std::vector<ShownMessage> expected = {
        {MessageIcon::Error, kCaption, "Не найден файл Tasks\\Dec\\nro21.txt"},
        {MessageIcon::Error, kCaption,
         "Не найден путь " + PathString(dir_ / HostPath("Уроки")) + "\\Tasks\\Dec\\nro21.txt"},
        {MessageIcon::Error, kCaption, "Файл \\Tasks\\Dec\\nro22.txt пуст"},
    };
    EXPECT_EQ(messages_.shown, expected);
}

TEST_F(OptimalSolutionTest, ThePatternIsShownOnlyWhenTheTaskHasOne) {
    // These two bytes are the whole file, so the choice cannot depend on a picture that can be
    // decoded.
    std::ofstream(dir_ / "Tasks" / "Pat" / "nblack30.bmp", std::ios::binary) << "BM";
    const PatternChoice shown = LoadPattern(dir_.string(), 30, true, messages_);
    EXPECT_EQ(shown.Decision, PatternDecision::Shown);
    // Compares the files themselves and not the spelling of the paths, so separators or letter
    // case may differ.
    EXPECT_TRUE(fs::equivalent(shown.PicturePath, dir_ / "Tasks" / "Pat" / "nblack30.bmp"));

    // A task without a pattern hides it even when the picture exists, and a missing picture is
    // then no error.
    EXPECT_EQ(LoadPattern(dir_.string(), 30, false, messages_).Decision, PatternDecision::Hidden);
    EXPECT_EQ(LoadPattern(dir_.string(), 31, false, messages_).Decision, PatternDecision::Hidden);
    EXPECT_TRUE(messages_.shown.empty());

    EXPECT_EQ(LoadPattern(dir_.string(), 31, true, messages_).Decision,
              PatternDecision::RequiredMissing);
    EXPECT_EQ(messages_.shown,
              (std::vector<ShownMessage>{
                  {MessageIcon::Error, kCaption, "Не найден файл Tasks\\Pat\\nblack31.bmp"}}));
}

TEST_F(OptimalSolutionTest, SurvivesRandomAndTruncatedFiles) {
    const std::string whole = Utf8ToWin1251(
        "АЛГОРИТМ ПУТЬ_1\r\nНАЧ\r\nПОКА впереди стена\r\nНЦ\r\nДЕЛАЙ а\r\nКЦ\r\nКОН\r\n"
        "ПРОЦЕДУРА а\r\nШАГ\r\nКОНЕЦ ПРОЦЕДУРЫ\r\n");
    std::vector<std::string> inputs;
    // Cuts the text at every second byte, starting with the empty file, so line ends and words are
    // split as well.
    for (std::size_t n = 0; n <= whole.size(); n += 2) inputs.push_back(whole.substr(0, n));
    // The seed is fixed and the standard defines this generator's numbers, so a failing input
    // comes back on the next run.
    std::mt19937 random(32);
    for (int i = 0; i < 250; ++i) {
        std::string bytes = whole;
        for (int k = 0; k < 6; ++k) bytes[random() % bytes.size()] = char(random() % 256);
        // The new length runs from 0 to the full size, so damaged files are cut short too and some
        // may be empty.
        bytes.resize(random() % (bytes.size() + 1));
        inputs.push_back(bytes);
    }
    const fs::path file = dir_ / "Tasks" / "Dec" / "nro40.txt";
    for (const std::string& bytes : inputs) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        messages_.shown.clear();
        const OptimalLoadResult result = Load(40, 1, true);
        // Lines is not checked here, but a single message is still required.
        if (bytes.empty()) {
            EXPECT_EQ(result, OptimalLoadResult::EmptyFile);
            EXPECT_EQ(messages_.shown.size(), 1u);
            continue;
        }
        if (result == OptimalLoadResult::NotAnAlgorithm) {
            EXPECT_TRUE(solution_.Lines.empty());
            EXPECT_EQ(messages_.shown.size(), 1u);
            continue;
        }
        // Past the two refusals above nothing but Loaded is allowed, so a missing file or folder
        // would stop the test.
        ASSERT_EQ(result, OptimalLoadResult::Loaded);
        EXPECT_TRUE(messages_.shown.empty());
        // Holds whether the file brought its header or had it added, since a list that starts
        // otherwise is completed first.
        EXPECT_TRUE(StartsWith(solution_.Lines.front(), "АЛГОРИТМ"_w));
        // Damage may change the counts but must not part them from the lines: a recount gives the
        // same numbers, and there are as many names as counted procedures.
        EXPECT_EQ(solution_.Statistics, CountStatistics(solution_.Lines));
        EXPECT_EQ(solution_.ProcedureNames.size(), std::size_t(solution_.Statistics.Procedures));
    }
}

}  // namespace
}  // namespace vertunya
