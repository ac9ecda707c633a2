/*
 * Checks how a pupil's algorithm is set beside the optimal one: which row is marked as the first
 * departure, and how the optimal list is reshaped for display. Texts are written in UTF-8, turned
 * into Windows-1251 by W before the compared functions see them, and turned back where rows are
 * checked against literals. The MarkCase table drives the mark through CompareSolutions, the
 * ComparisonRightList tests look at the list it returns for the optimal side, and the
 * SwapBranchIfInverted tests call the branch exchange directly. Row numbers are zero-based, so
 * after the usual four header rows the body starts at row 4.
 */
#include "tasks/comparison.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "support/win1251_lines.h"
#include "text/win1251.h"

namespace vertunya {
namespace {

using Lines = std::vector<std::string>;

// Inside vertunya the name testing means vertunya::testing, which is why GoogleTest's own
// namespace is written with a leading :: below. A reference to the function keeps its parameter
// type, so a braced list of literals converts to the initializer_list it takes.
const auto& W = testing::Win1251Lines;

// Keeps empty rows, so the result has the same size and indices as the list given.
std::vector<std::string> Utf8(const Lines& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) out.push_back(Win1251ToUtf8(line));
    return out;
}

// Rows 0 to 3 are the header with НАЧ, rows 4 to 7 the commands, row 8 is КОН; the expected marks
// of the linear cases count in these indices.
const Lines kLinearOptimal = W({
    "АЛГОРИТМ ПУТЬ_1",
    "    Дано: Исполнитель в т.А",
    "    Надо: Исполнитель в т.Б",
    "НАЧ",
    "ШАГ",
    "ПОВОРОТ",
    "ПРЫЖОК",
    "ШАГ",
    "КОН",
});

// An optimal branch and the pupil's inverted one, with the bodies exchanged.
const Lines kBranchOptimal = W({
    "АЛГОРИТМ ПУТЬ_2",
    "    Дано: Исполнитель в т.А",
    "    Надо: Исполнитель в т.Б",
    "НАЧ",
    "ЕСЛИ впереди стена",
    "   ТО",
    "       ШАГ",
    "   ИНАЧЕ",
    "       ПОВОРОТ",
    "ВСЁ",
    "КОН",
});
// The rows from ЕСЛИ to ВСЁ also stand four blanks further right than in kBranchOptimal. That
// equals the display indentation, so the right list can be expected to match these rows exactly.
const Lines kBranchInverted = W({
    "АЛГОРИТМ ПУТЬ_2",
    "    Дано: Исполнитель в т.А",
    "    Надо: Исполнитель в т.Б",
    "НАЧ",
    "    ЕСЛИ впереди НЕ стена",
    "       ТО",
    "           ПОВОРОТ",
    "       ИНАЧЕ",
    "           ШАГ",
    "    ВСЁ",
    "КОН",
});

struct MarkCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold nothing
    // but letters, digits and underscores.
    const char* name;
    int topic;
    Lines pupil;
    Lines optimal;
    // Zero-based row, or kNoLine when no row is to be marked.
    int expected_mark;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MarkCase; without it a failure would print the struct as raw bytes.
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class ComparisonMark : public ::testing::TestWithParam<MarkCase> {};

TEST_P(ComparisonMark, StandsBesideTheFirstDepartingBodyLine) {
    const MarkCase& c = GetParam();
    const SolutionComparison result = CompareSolutions(c.pupil, c.optimal, c.topic);
    EXPECT_EQ(result.marked_line, c.expected_mark);
    EXPECT_EQ(result.pupil_lines, c.pupil) << "the left list shows the pupil's lines as they are";
}

// Row 6 is ШАГ where the optimal list has ПРЫЖОК. The commands are indented here and not in the
// optimal list, so a mark at row 4 would mean that indentation had been compared.
const Lines kLinearWrongAt6 = W({
    "АЛГОРИТМ ПУТЬ_1",
    "    Дано: Исполнитель в т.А",
    "    Надо: Исполнитель в т.Б",
    "НАЧ",
    "    ШАГ",
    "    ПОВОРОТ",
    "    ШАГ",
    "    ШАГ",
    "КОН",
});

// The same wrong list is marked in topics 1 and 3 and left unmarked in 2, 4 and 5. Rows 0 to 3 are
// not compared: НАЧАЛО for НАЧ goes unmarked, and a pupil with one row is marked at 4, not at 1. A
// pupil who stops after row 5 is marked at 6, a row his list lacks, while his rows beyond the
// optimal end do not count. With НЕ added but the bodies left as they were, the exchange puts
// ПОВОРОТ at row 6 against the pupil's ШАГ. Lower-case не is no inversion, so the condition row 4
// itself departs.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComparisonMark,
    ::testing::Values(
        MarkCase{"Identical", 1, kLinearOptimal, kLinearOptimal, kNoLine},
        MarkCase{"OtherIndentationAndTrailingBlanks", 1,
                 W({"АЛГОРИТМ ПУТЬ_1", "Дано: Исполнитель в т.А", "Надо: Исполнитель в т.Б", "НАЧ",
                    "\tШАГ", "        ПОВОРОТ  ", "ПРЫЖОК", "ШАГ ", "  КОН"}),
                 kLinearOptimal, kNoLine},
        MarkCase{"LinearTopic", 1, kLinearWrongAt6, kLinearOptimal, 6},
        MarkCase{"BranchingTopic", 3, kLinearWrongAt6, kLinearOptimal, 6},
        MarkCase{"LoopsTopicNeverMarked", 2, kLinearWrongAt6, kLinearOptimal, kNoLine},
        MarkCase{"ProceduresTopicNeverMarked", 4, kLinearWrongAt6, kLinearOptimal, kNoLine},
        MarkCase{"FifthTopicNeverMarked", 5, kLinearWrongAt6, kLinearOptimal, kNoLine},
        MarkCase{"HeaderDifferenceNotMarked", 1,
                 W({"АЛГОРИТМ ПУТЬ_7", "    Дано: что-то", "    Надо: Воспроизвести образец",
                    "НАЧАЛО", "ШАГ", "ПОВОРОТ", "ПРЫЖОК", "ШАГ", "КОН"}),
                 kLinearOptimal, kNoLine},
        MarkCase{"InvertedBranchWithExchangedBodies", 3, kBranchInverted, kBranchOptimal, kNoLine},
        MarkCase{"InvertedConditionOnlyMarksTheBody", 3,
                 W({"АЛГОРИТМ ПУТЬ_2", "", "", "НАЧ", "ЕСЛИ впереди НЕ стена", "   ТО", "ШАГ",
                    "   ИНАЧЕ", "ПОВОРОТ", "ВСЁ", "КОН"}),
                 kBranchOptimal, 6},
        MarkCase{"LowerCaseNeIsNoInversion", 3,
                 W({"АЛГОРИТМ ПУТЬ_2", "", "", "НАЧ", "ЕСЛИ впереди не стена", "   ТО", "ПОВОРОТ",
                    "   ИНАЧЕ", "ШАГ", "ВСЁ", "КОН"}),
                 kBranchOptimal, 4},
        MarkCase{"PupilLongerButMatchingIsNotMarked", 1,
                 W({"АЛГОРИТМ ПУТЬ_1", "", "", "НАЧ", "ШАГ", "ПОВОРОТ", "ПРЫЖОК", "ШАГ", "КОН",
                    "ПРОЦЕДУРА лишняя", "КОНЕЦ ПРОЦЕДУРЫ"}),
                 kLinearOptimal, kNoLine},
        MarkCase{"PupilEndingEarlyIsMarkedOnTheFirstMissingRow", 1,
                 W({"АЛГОРИТМ ПУТЬ_1", "", "", "НАЧ", "ШАГ", "ПОВОРОТ"}), kLinearOptimal, 6},
        MarkCase{"PupilWithHeaderOnly", 1, W({"АЛГОРИТМ ПУТЬ_1"}), kLinearOptimal, 4},
        MarkCase{"EmptyPupilAndShortOptimal", 1, Lines{}, W({"АЛГОРИТМ ПУТЬ_1", "НАЧ"}), kNoLine}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

// Only the rows between НАЧ and КОН gain four blanks; the header, КОН and the procedure after it
// keep their text.
TEST(ComparisonRightList, IndentsTheMainBodyOnlyForDisplay) {
    const Lines optimal =
        W({"АЛГОРИТМ ПУТЬ_1", "    Дано: Исполнитель в т.А", "    Надо: Исполнитель в т.Б", "НАЧ",
           "ШАГ", "ДЕЛАЙ круг", "КОН", "ПРОЦЕДУРА круг", "ПОВОРОТ", "КОНЕЦ ПРОЦЕДУРЫ"});
    const SolutionComparison result = CompareSolutions(optimal, optimal, 1);
    EXPECT_EQ(
        Utf8(result.optimal_lines),
        (std::vector<std::string>{"АЛГОРИТМ ПУТЬ_1", "    Дано: Исполнитель в т.А",
                                  "    Надо: Исполнитель в т.Б", "НАЧ", "    ШАГ", "    ДЕЛАЙ круг",
                                  "КОН", "ПРОЦЕДУРА круг", "ПОВОРОТ", "КОНЕЦ ПРОЦЕДУРЫ"}));
    // The list shown now differs from the pupil's by its indentation, and still no row is marked.
    EXPECT_EQ(result.marked_line, kNoLine);
}

// Topic 2 gets no mark, yet its right list is prepared all the same. With no КОН to stop at, the
// indentation runs to the last row.
TEST(ComparisonRightList, IndentationStopsAtTheTextsEndWithoutKon) {
    const Lines optimal = W({"АЛГОРИТМ ПУТЬ_1", "", "", "НАЧ", "ШАГ", "ПРЫЖОК"});
    const SolutionComparison result = CompareSolutions(optimal, optimal, 2);
    EXPECT_EQ(
        Utf8(result.optimal_lines),
        (std::vector<std::string>{"АЛГОРИТМ ПУТЬ_1", "", "", "НАЧ", "    ШАГ", "    ПРЫЖОК"}));
}

// The moved rows gain four blanks on top of their own, so ТО goes from 3 to 7 and the commands
// from 7 to 11. The condition gains none, having been taken from the pupil with the blanks he
// wrote.
TEST(ComparisonRightList, ShowsThePupilsFormOfAnInvertedBranch) {
    const SolutionComparison result = CompareSolutions(kBranchInverted, kBranchOptimal, 1);
    EXPECT_EQ(result.marked_line, kNoLine);
    // The condition line is the pupil's, as written; the moved lines keep their own text
    // with the display indentation.
    EXPECT_EQ(Utf8(result.optimal_lines),
              (std::vector<std::string>{
                  "АЛГОРИТМ ПУТЬ_2", "    Дано: Исполнитель в т.А", "    Надо: Исполнитель в т.Б",
                  "НАЧ", "    ЕСЛИ впереди НЕ стена", "       ТО", "           ПОВОРОТ",
                  "       ИНАЧЕ", "           ШАГ", "    ВСЁ", "КОН"}));
}

// With no ИНАЧЕ there are no two bodies to exchange, so the opposite condition is a real departure
// at row 4. The optimal condition is replaced nevertheless, and the two lists then show the same
// words in the marked row.
TEST(ComparisonRightList, BranchWithoutElseMarksTheConditionAndShowsThePupils) {
    const Lines optimal = W({"АЛГОРИТМ ПУТЬ_2", "", "", "НАЧ", "ЕСЛИ впереди стена", "   ТО",
                             "       ПОВОРОТ", "ВСЁ", "ШАГ", "КОН"});
    const Lines pupil = W({"АЛГОРИТМ ПУТЬ_2", "", "", "НАЧ", "ЕСЛИ впереди НЕ стена", "   ТО",
                           "       ПОВОРОТ", "ВСЁ", "ШАГ", "КОН"});
    const SolutionComparison result = CompareSolutions(pupil, optimal, 3);
    EXPECT_EQ(result.marked_line, 4);
    EXPECT_EQ(Win1251ToUtf8(result.optimal_lines[4]), "ЕСЛИ впереди НЕ стена");
    EXPECT_EQ(Win1251ToUtf8(result.optimal_lines[6]), "           ПОВОРОТ");
}

// The then-body is rows 6 to 11 and the else-body is row 13 alone. After the exchange ПОВОРОТ
// stands at row 6, the outer ИНАЧЕ moves up from 12 to 7, and the nested branch fills rows 8 to
// 13. Counting depth is what keeps the ИНАЧЕ of row 9 from being taken for the outer one.
TEST(ComparisonRightList, MovesANestedBranchWholeWithItsBody) {
    const Lines optimal = W({
        "АЛГОРИТМ ПУТЬ_3",
        "",
        "",
        "НАЧ",
        "ЕСЛИ впереди стена",     // 4
        "   ТО",                  // 5
        "ЕСЛИ впереди НЕ стена",  // 6  nested, moved with the then-body
        "   ТО",                  // 7
        "ШАГ",                    // 8
        "   ИНАЧЕ",               // 9  depth 1: not the outer else
        "ПРЫЖОК",                 // 10
        "ВСЁ",                    // 11
        "   ИНАЧЕ",               // 12 the outer else
        "ПОВОРОТ",                // 13
        "ВСЁ",                    // 14
        "КОН",
    });
    const Lines pupil = W({
        "АЛГОРИТМ ПУТЬ_3",
        "",
        "",
        "НАЧ",
        "ЕСЛИ впереди НЕ стена",
        "   ТО",
        "ПОВОРОТ",
        "   ИНАЧЕ",
        "ЕСЛИ впереди НЕ стена",
        "   ТО",
        "ШАГ",
        "   ИНАЧЕ",
        "ПРЫЖОК",
        "ВСЁ",
        "ВСЁ",
        "КОН",
    });
    const SolutionComparison result = CompareSolutions(pupil, optimal, 3);
    EXPECT_EQ(result.marked_line, kNoLine);
    // Both sides are trimmed because the order of the rows is the point here; the display
    // indentation would make them differ.
    std::vector<std::string> trimmed;
    for (const std::string& line : result.optimal_lines) {
        trimmed.push_back(Win1251ToUtf8(TrimBothEnds(line)));
    }
    std::vector<std::string> pupil_trimmed;
    for (const std::string& line : pupil)
        pupil_trimmed.push_back(Win1251ToUtf8(TrimBothEnds(line)));
    EXPECT_EQ(trimmed, pupil_trimmed);
}

// Without ВСЁ the extent of the else-body is unknown, so no body moves, yet the result is true.
// The condition arrives with the pupil's two leading blanks.
TEST(SwapBranchIfInverted, BranchWithoutEndOnlyReplacesTheCondition) {
    Lines optimal = W({"НАЧ", "ЕСЛИ впереди стена", "   ТО", "ШАГ", "   ИНАЧЕ", "ПОВОРОТ"});
    const Lines pupil = W({"НАЧ", "  ЕСЛИ впереди НЕ стена"});
    Lines expected = optimal;
    expected[1] = pupil[1];
    EXPECT_TRUE(SwapBranchIfInverted(optimal, pupil, 1));
    EXPECT_EQ(optimal, expected);
}

// A branch on any condition of the table, asked the other way round, swaps its parts; the
// same condition again is no exchange.
TEST(SwapBranchIfInverted, EveryConditionsOppositeSwapsTheParts) {
    for (const ConditionRow& row : kConditionTable) {
        SCOPED_TRACE(Win1251ToUtf8(row.branch_head));
        Lines optimal = W({"", "   ТО", "ШАГ", "   ИНАЧЕ", "ПОВОРОТ", "ВСЁ"});
        optimal[0] = row.branch_head;
        const Lines same = optimal;
        // The next call works on the same list, so this one must also leave the bodies where they
        // are.
        EXPECT_FALSE(SwapBranchIfInverted(optimal, same, 0));
        // A condition without an opposite has no inverted form to try; the check above still
        // covers it.
        if (row.opposite == Condition::None) continue;
        const Lines pupil = {std::string(ConditionRowOf(row.opposite).branch_head)};
        ASSERT_TRUE(SwapBranchIfInverted(optimal, pupil, 0));
        Lines swapped = W({"", "   ТО", "ПОВОРОТ", "   ИНАЧЕ", "ШАГ", "ВСЁ"});
        swapped[0] = pupil[0];
        EXPECT_EQ(optimal, swapped);
    }
}

// In the first list the ИНАЧЕ of row 5 divides the branch: rows 2 to 4 form the then-body and row
// 6 the else-body. The earlier ИНАЧЕ travels inside the then-body from row 3 to row 5.
TEST(SwapBranchIfInverted, LastElseAtDepthZeroCountsAndAMisplacedElseIsNoExchange) {
    // Two else markers at depth 0 (only a loaded file can hold them): the last one counts.
    Lines optimal = W(
        {"ЕСЛИ впереди стена", "   ТО", "ШАГ", "   ИНАЧЕ", "ПРЫЖОК", "   ИНАЧЕ", "ПОВОРОТ", "ВСЁ"});
    const Lines pupil = W({"ЕСЛИ впереди НЕ стена"});
    ASSERT_TRUE(SwapBranchIfInverted(optimal, pupil, 0));
    EXPECT_EQ(Utf8(optimal),
              (std::vector<std::string>{"ЕСЛИ впереди НЕ стена", "   ТО", "ПОВОРОТ", "   ИНАЧЕ",
                                        "ШАГ", "   ИНАЧЕ", "ПРЫЖОК", "ВСЁ"}));

    // An else marker right below the head leaves no then-body: the line counts as a
    // departure and nothing is moved past the branch's end.
    Lines broken = W({"ЕСЛИ впереди стена", "   ИНАЧЕ", "ПОВОРОТ", "ВСЁ", "КОН"});
    // False here does not mean untouched: the condition has already become the pupil's, as the
    // next check shows.
    EXPECT_FALSE(SwapBranchIfInverted(broken, pupil, 0));
    EXPECT_EQ(Utf8(broken), (std::vector<std::string>{"ЕСЛИ впереди НЕ стена", "   ИНАЧЕ",
                                                      "ПОВОРОТ", "ВСЁ", "КОН"}));
}

// The pupil's lists have one row and the optimal list three, so index 1 is outside the pupil's
// alone, while -1 and 3 are outside both. The one comparison at the end covers all five calls,
// none of which may change a row.
TEST(SwapBranchIfInverted, OtherLinesAndIndicesOutsideTheListsAreNoExchange) {
    Lines optimal = W({"ЕСЛИ впереди стена", "   ТО", "ВСЁ"});
    const Lines original = optimal;
    EXPECT_FALSE(SwapBranchIfInverted(optimal, W({"ЕСЛИ впереди стена"}), 0));
    EXPECT_FALSE(SwapBranchIfInverted(optimal, W({"ПОКА впереди НЕ стена"}), 0));
    EXPECT_FALSE(SwapBranchIfInverted(optimal, W({"ЕСЛИ впереди НЕ стена"}), 1));
    EXPECT_FALSE(SwapBranchIfInverted(optimal, W({"ЕСЛИ впереди НЕ стена"}), -1));
    EXPECT_FALSE(SwapBranchIfInverted(optimal, W({"ЕСЛИ впереди НЕ стена"}), 3));
    EXPECT_EQ(optimal, original);
}

// Six counts give seven rows because the calls take two: the first ends in a blank and has no
// number, the second carries the 3.
TEST(ComparisonStatistics, SevenRowsWithTheCountsJoined) {
    EXPECT_EQ(Utf8(ComparisonStatisticsRows(AlgorithmStatistics{12, 1, 3, 2, 0, 21})),
              (std::vector<std::string>{"Всего команд - 12", "Всего процедур - 1", "Всего вызовов ",
                                        "       процедур - 3", "Всего ветвлений - 2",
                                        "Всего циклов - 0", "Всего строк - 21"}));
}

}  // namespace
}  // namespace vertunya
