/*
 * Checks the counting of algorithm texts, the rows that show the counts, and the object that keeps
 * them for a pupil. Counts are written as six numbers in the order commands, descriptions, calls,
 * branches, loops, lines. The rows have two layouts, one after a count and one after a reset, and
 * the last test moves one object between them.
 */
#include "editor/statistics.h"

#include <gtest/gtest.h>

#include "editor_test_support.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"

namespace vertunya {
namespace {

using testing::ExampleText;

// The rows come in Windows-1251, while the expected ones are plain literals without _w, so they
// are converted before comparing.
std::vector<std::string> InUtf8(const std::vector<std::string>& rows) {
    std::vector<std::string> out;
    for (const std::string& row : rows) out.push_back(Win1251ToUtf8(row));
    return out;
}

std::string Spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string Dots(int n) { return std::string(static_cast<std::size_t>(n), '.'); }

TEST(CountStatistics, CountsTheExampleText) {
    const AlgorithmStatistics s = CountStatistics(ExampleText());
    // The commands are ШАГ, ПОВОРОТ and ПРЫЖОК. Of the 19 lines the comment is left out, which
    // gives 18.
    EXPECT_EQ(s, (AlgorithmStatistics{3, 1, 1, 1, 1, 18}));
}

TEST(CountStatistics, CountsTheSkeletonAsFiveLines) {
    EXPECT_EQ(CountStatistics(MakeSkeleton(1, true)), (AlgorithmStatistics{0, 0, 0, 0, 0, 5}));
}

TEST(CountStatistics, TestsEachLineByItself) {
    struct Case {
        std::string_view line;
        AlgorithmStatistics counts;
    };
    // Leading blanks and tabs are passed over, but a command must then match to its end: "ШАГ "
    // with a blank after it is a line and no command. Loop heads go by their first letters, so
    // "ПОКАЗ" counts as one. Comments and blank lines do not count even as lines.
    const Case cases[] = {
        {"//ШАГ"_w, {}},
        {"   \t ", {}},
        {"", {}},
        {"ШАГ "_w, {0, 0, 0, 0, 0, 1}},
        {"\t\tШАГ"_w, {1, 0, 0, 0, 0, 1}},
        {"ПРЫЖОК"_w, {1, 0, 0, 0, 0, 1}},
        {"   ПОВОРОТ"_w, {1, 0, 0, 0, 0, 1}},
        {"ЕСЛИ впереди не стена"_w, {0, 0, 0, 1, 0, 1}},
        {"ПОКАЗ"_w, {0, 0, 0, 0, 1, 1}},
        {"ПРОЦЕДУРА"_w, {0, 1, 0, 0, 0, 1}},
        {"ПРОЦЕДУР"_w, {0, 0, 0, 0, 0, 1}},
        {"ДЕЛАЙ"_w, {0, 0, 1, 0, 0, 1}},
        {"шаг"_w, {0, 0, 0, 0, 0, 1}},
        {"КОНЕЦ ПРОЦЕДУРЫ"_w, {0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountStatistics(std::vector<std::string>{std::string(c.line)}), c.counts)
            << Win1251ToUtf8(c.line);
    }
}

TEST(CountStatistics, CountsEveryCallButOneDescription) {
    AlgorithmText text = MakeSkeleton(1, true);
    // Named: clang 14 crashes on a local string made straight from the literal.
    constexpr std::string_view kCall = "    ДЕЛАЙ а"_w;
    const std::string call(kCall);
    text.lines.insert(text.lines.begin() + 4, {call, call, call});
    text.lines.emplace_back("ПРОЦЕДУРА а"_w);
    text.lines.emplace_back("ПОВОРОТ"_w);  // a command outside every block counts too
    text.lines.emplace_back("КОНЕЦ ПРОЦЕДУРЫ"_w);
    // Index 8 is the skeleton's five lines plus three calls, so ШАГ lands just before the
    // description. The total is 5 + 3 + 3 + 1 = 12 lines.
    text.lines.insert(text.lines.begin() + 8, std::string("ШАГ"_w));
    EXPECT_EQ(CountStatistics(text), (AlgorithmStatistics{2, 1, 3, 0, 0, 12}));
}

TEST(StatisticsRows, ResultRowsWriteTheCountsAfterTheirTexts) {
    const std::vector<std::string> expected = {
        " Всего в алгоритме:",
        Spaces(19),
        "команд" + Spaces(5) + Dots(14) + "3",
        "процедур" + Spaces(3) + Dots(14) + "10",
        "вызовов процедур 0",
        "ветвлений" + Spaces(2) + Dots(13) + "2",
        "циклов" + Spaces(6) + Dots(14) + "1",
        Spaces(19),
        "Итого:" + Spaces(2) + "строк" + Spaces(3) + Dots(6) + "125",
    };
    // All six numbers differ, so a row that took the wrong count would show.
    EXPECT_EQ(InUtf8(StatisticsResultRows({3, 10, 0, 2, 1, 125})), expected);
}

TEST(StatisticsRows, ResetRowsKeepTheirOwnSpacing) {
    // Four rows split the same width differently from the result rows: "команд" has 6 blanks and
    // 13 dots here against 5 and 14 there, 19 in both. The total row has 5 dots instead of 6.
    const std::vector<std::string> expected = {
        " Всего в алгоритме:",
        Spaces(19),
        "команд" + Spaces(6) + Dots(13) + "0",
        "процедур" + Spaces(6) + Dots(11) + "0",
        "вызовов процедур 0",
        "ветвлений" + Spaces(4) + Dots(11) + "0",
        "циклов" + Spaces(8) + Dots(12) + "0",
        Spaces(19),
        "Итого:" + Spaces(2) + "строк" + Spaces(3) + Dots(5) + "5",
    };
    EXPECT_EQ(InUtf8(StatisticsResetRows()), expected);
}

TEST(PupilStatistics, StoresTheFourCountsTheCheckReads) {
    PupilStatistics statistics;
    statistics.Recount(ExampleText());
    // Loops and lines are counted and shown in the rows, but four numbers are stored.
    EXPECT_EQ(statistics.Stored(), (StoredStatistics{3, 1, 1, 1}));
    EXPECT_EQ(statistics.Rows(), StatisticsResultRows({3, 1, 1, 1, 1, 18}));

    statistics.Reset();
    EXPECT_EQ(statistics.Stored(), (StoredStatistics{}));
    EXPECT_EQ(statistics.Rows(), StatisticsResetRows());

    // The skeleton counted gives the result rows, which differ from the reset rows.
    statistics.Recount(MakeSkeleton(1, true));
    EXPECT_EQ(statistics.Rows(), StatisticsResultRows({0, 0, 0, 0, 0, 5}));
    // Both sets show zeros and a total of 5, so the difference lies in the blanks and dots.
    EXPECT_NE(statistics.Rows(), StatisticsResetRows());
}

}  // namespace
}  // namespace vertunya
