/*
 * Checks the functions that work on an algorithm's text: telling a line's kind, accepting its
 * condition, taking out procedure names, building the starting skeleton and choosing an
 * indentation. Russian samples go through W first, because the functions expect Windows-1251,
 * where a Cyrillic letter is one byte and positions can be counted in characters. The tests share
 * no state, so each builds its own lines.
 */
#include "algorithm/algorithm_text.h"

#include <gtest/gtest.h>

#include "text/win1251.h"

namespace vertunya {
namespace {

std::string W(const char* utf8) { return Utf8ToWin1251(utf8); }

// Plain commands must fill the whole line after its indent, while heads, calls and comments need
// only begin with their keyword. So ПРОЦЕДУРАобход is a head even without a blank, and КОНЕЦ
// ПРОЦЕДУРЫ is not taken for КОН.
TEST(LineRecognition, FollowsTheTableOfKinds) {
    struct Case {
        std::string line;
        LineKind kind;
    };
    const Case cases[] = {
        {W("АЛГОРИТМ ПУТЬ_3"), LineKind::AlgorithmName},
        {W("    Дано: Исполнитель в т.А"), LineKind::Given},
        {W("    Надо: Воспроизвести образец"), LineKind::Goal},
        {W("НАЧ"), LineKind::Begin},
        {W("КОН"), LineKind::End},
        {W("  КОН"), LineKind::End},
        {W("        ШАГ"), LineKind::Step},
        {W("\t\tШАГ"), LineKind::Step},
        {W("ШАГ "), LineKind::Other},  // trailing blanks stay, so this is no command
        {W("ПРЫЖОК"), LineKind::Jump},
        {W("ПОВОРОТ"), LineKind::Turn},
        {W("ЕСЛИ впереди стена"), LineKind::BranchHead},
        {W("ЕСЛИ впереди не стена"), LineKind::BranchHead},
        {W("   ТО"), LineKind::Then},
        {W("   ИНАЧЕ"), LineKind::Else},
        {W("ВСЁ"), LineKind::BranchEnd},
        {W("ВСЕ"), LineKind::Other},  // Е is not Ё
        {W("ПОКА впереди НЕ стена"), LineKind::LoopHead},
        {W("НЦ"), LineKind::LoopBegin},
        {W("КЦ"), LineKind::LoopEnd},
        {W("ПРОЦЕДУРА обход"), LineKind::ProcedureHead},
        {W("ПРОЦЕДУРАобход"), LineKind::ProcedureHead},
        {W("КОНЕЦ ПРОЦЕДУРЫ"), LineKind::ProcedureEnd},
        {W("ДЕЛАЙ обход"), LineKind::Call},
        {W("//ШАГ"), LineKind::Comment},
        {W("//"), LineKind::Comment},
        {"", LineKind::Empty},
        {"   \t", LineKind::Empty},
        {W("шаг"), LineKind::Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecogniseLine(c.line), c.kind) << Win1251ToUtf8(c.line);
    }
}

// This is stricter than the kind: "ЕСЛИ впереди не стена" is a BranchHead in the table above, yet
// small letters in "не" or a trailing blank make it no condition.
TEST(LineRecognition, OnlyTheTwoExactTextsAreConditions) {
    EXPECT_TRUE(IsBranchConditionHead(W("ЕСЛИ впереди стена")));
    EXPECT_TRUE(IsBranchConditionHead(W("ЕСЛИ впереди НЕ стена")));
    EXPECT_FALSE(IsBranchConditionHead(W("ЕСЛИ впереди не стена")));
    EXPECT_FALSE(IsBranchConditionHead(W("ЕСЛИ впереди стена ")));
    EXPECT_TRUE(IsLoopConditionHead(W("ПОКА впереди НЕ стена")));
    EXPECT_FALSE(IsLoopConditionHead(W("ЕСЛИ впереди НЕ стена")));
}

TEST(ProcedureNames, TakeEverythingAfterTheSeparator) {
    // One character after the keyword is skipped, whatever it is: ПРОЦЕДУРАxy loses the x and
    // gives y, and ПРОЦЕДУРАx has nothing left.
    EXPECT_EQ(ProcedureHeadName(W("ПРОЦЕДУРА")), "");
    EXPECT_EQ(ProcedureHeadName(W("ПРОЦЕДУРАx")), "");
    EXPECT_EQ(ProcedureHeadName(W("ПРОЦЕДУРАxy")), "y");
    EXPECT_EQ(ProcedureHeadName(W("  ПРОЦЕДУРА два слова")), W("два слова"));
    EXPECT_EQ(CallName(W("       ДЕЛАЙ обход")), W("обход"));
    EXPECT_EQ(CallName(W("ДЕЛАЙ")), "");
}

TEST(Skeleton, HasFiveLinesAndStandsOnEnd) {
    const AlgorithmText pattern = MakeSkeleton(1, false);
    EXPECT_EQ(pattern.lines,
              (std::vector<std::string>{W("АЛГОРИТМ ПУТЬ_1"), W("    Дано: Исполнитель в т.А"),
                                        W("    Надо: Воспроизвести образец"), W("НАЧ"), W("КОН")}));
    // The current line counts from zero, so 4 is КОН, the last of the five.
    EXPECT_EQ(pattern.current, 4);
    EXPECT_EQ(MakeSkeleton(12, true).lines[0], W("АЛГОРИТМ ПУТЬ_12"));
    EXPECT_EQ(MakeSkeleton(12, true).lines[2], W("    Надо: Исполнитель в т.Б"));
}

TEST(Indentation, FollowsTheCurrentLine) {
    struct Case {
        std::string current;
        std::size_t spaces;
    };
    // The kind of the current line decides what is added to its own indent: 4 for ИНАЧЕ (7 + 4 =
    // 11), 7 for ВСЁ (4 + 7 = 11), nothing for ШАГ. A tab counts as one character and comes back
    // as one blank.
    const Case cases[] = {
        {W("КОН"), 4},
        {W("       ИНАЧЕ"), 11},  // above the else marker of a branch standing 4 in
        {W("    ВСЁ"), 11},       // above that branch's end
        {W("    КЦ"), 8},
        {W("КОНЕЦ ПРОЦЕДУРЫ"), 4},
        {W("        ШАГ"), 8},
        {W("//x"), 0},
        {"", 0},
        {W("ПРОЦЕДУРА п"), 0},
        {W("\tШАГ"), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IndentationAbove(c.current), std::string(c.spaces, ' '))
            << Win1251ToUtf8(c.current);
    }
}

TEST(ProcedureNames, AreCollectedInTextOrder) {
    AlgorithmText text = MakeSkeleton(1, true);
    text.lines.push_back(W("ПРОЦЕДУРА б"));
    text.lines.push_back(W("КОНЕЦ ПРОЦЕДУРЫ"));
    text.lines.push_back(W("ПРОЦЕДУРА а"));
    text.lines.push_back(W("КОНЕЦ ПРОЦЕДУРЫ"));
    // The names are declared out of alphabetical order, so a sorted list would fail here.
    EXPECT_EQ(CollectProcedureNames(text), (ProcedureNameList{W("б"), W("а")}));
    // The text has nine lines; an index past them must give an empty text.
    EXPECT_EQ(text.Trimmed(99), "");
}

}  // namespace
}  // namespace vertunya
