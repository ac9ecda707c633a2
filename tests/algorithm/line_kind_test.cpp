/*
 * Checks the record that line recognition returns: the kind, the condition, the skeleton mark, the
 * indent and where a name begins. Two hand-written tables pin down chosen lines, the second one
 * for ШАГ and ПОВОРОТ behind unusual indentation. The last test compares RecogniseLine with
 * KindByTheTable, a slow but plain reference, on 20000 generated lines. A change to the set of
 * keywords has to reach both sides, or that comparison fails.
 */
#include "algorithm/line_kind.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "algorithm/commands.h"
#include "text/text_pieces.h"
#include "text/win1251.h"

namespace vertunya {
namespace {

using namespace line_text;

std::string W(const char* utf8) { return Utf8ToWin1251(utf8); }

TEST(RecognisedLine, TellsConditionsNamesIndentAndTheSkeletonsHeader) {
    struct Case {
        std::string line;
        LineKind kind;
        Condition condition;
        // Set when the text after the keyword also goes on as in a skeleton's header: "АЛГОРИТМ П"
        // is marked and "АЛГОРИТМ Х" is not, and "Дано: Исп" breaks off too early.
        bool skeleton_header;
        // Counts leading characters, not columns, so a tab adds 1; a line of six blanks has an
        // indent of 6.
        uint32_t indent;
        std::string name;
    };
    const Condition none = Condition::None;
    // Kind and condition are judged apart: a blank after "стена", or none after ПОКА, keeps the
    // head's kind but leaves the condition None. Cut-off words such as ПР and КОНЕЦ must end as
    // Other, though longer keywords begin with them.
    const Case cases[] = {
        {W("ЕСЛИ впереди стена"), LineKind::BranchHead, Condition::Wall, false, 0, ""},
        {W("  ЕСЛИ впереди НЕ стена"), LineKind::BranchHead, Condition::NoWall, false, 2, ""},
        {W("ЕСЛИ впереди стена "), LineKind::BranchHead, none, false, 0, ""},
        {W("ПОКА впереди стена"), LineKind::LoopHead, Condition::Wall, false, 0, ""},
        {W("\tПОКА впереди НЕ стена"), LineKind::LoopHead, Condition::NoWall, false, 1, ""},
        {W("ПОКАвпереди стена"), LineKind::LoopHead, none, false, 0, ""},
        {W("    ПРОЦЕДУРА обход"), LineKind::ProcedureHead, none, false, 4, W("обход")},
        {W("ПРОЦЕДУРАx"), LineKind::ProcedureHead, none, false, 0, ""},
        {W("     ДЕЛАЙ два слова"), LineKind::Call, none, false, 5, W("два слова")},
        {W("ПР"), LineKind::Other, none, false, 0, ""},
        {W("КОНЕЦ"), LineKind::Other, none, false, 0, ""},
        {W("НЦ "), LineKind::Other, none, false, 0, ""},
        {W("АЛГОРИТМ ПУТЬ_12"), LineKind::AlgorithmName, none, true, 0, ""},
        {W("АЛГОРИТМ П"), LineKind::AlgorithmName, none, true, 0, ""},
        {W("АЛГОРИТМ Х"), LineKind::AlgorithmName, none, false, 0, ""},
        {W("    Дано: Исполнитель в т.А"), LineKind::Given, none, true, 4, ""},
        {W("Дано: Исп"), LineKind::Given, none, false, 0, ""},
        {W("Надо: Исполнитель"), LineKind::Goal, none, true, 0, ""},
        {W("  Надо: Воспроизвести образец"), LineKind::Goal, none, true, 2, ""},
        {W("Надо: всё"), LineKind::Goal, none, false, 0, ""},
        {W("КОН"), LineKind::End, none, false, 0, ""},
        {W(" КОН"), LineKind::End, none, false, 1, ""},
        {"", LineKind::Empty, none, false, 0, ""},
        {"      ", LineKind::Empty, none, false, 6, ""},
    };
    for (const Case& c : cases) {
        const RecognisedLine line = RecogniseLine(c.line);
        SCOPED_TRACE(Win1251ToUtf8(c.line));
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_EQ(line.condition, c.condition);
        EXPECT_EQ(line.skeleton_header, c.skeleton_header);
        EXPECT_EQ(line.indent, c.indent);
        // For a line of blanks only, the indent equals the length; substr allows that position and
        // gives an empty view.
        EXPECT_EQ(line.Trimmed(c.line), std::string_view(c.line).substr(c.indent));
        EXPECT_EQ(line.Name(c.line), c.name);
    }
}

// The two commonest commands are told from the line's end: only codes 0..32 may stand
// before the keyword, however many, and nothing after it.
TEST(RecognisedLine, TellsTheCommonestCommandsAfterAnyIndentation) {
    struct Case {
        std::string line;
        LineKind kind;
        uint32_t indent;
    };
    // The refused rows each end like a command but have something else before it, such as a
    // letter, a sign or code 127, or they lack its first letter. "ДЕЛАЙ ШАГ" also ends in a
    // command and must stay a call. The row with a zero code gives its length, 3, because the
    // literal would otherwise stop at that code.
    const Case cases[] = {
        {W("ШАГ"), LineKind::Step, 0},
        {W("    ШАГ"), LineKind::Step, 4},
        {W("ПОВОРОТ"), LineKind::Turn, 0},
        {W("    ПОВОРОТ"), LineKind::Turn, 4},
        {W("\t   ШАГ"), LineKind::Step, 4},
        {W(" \t  ШАГ"), LineKind::Step, 4},
        {W("        ШАГ"), LineKind::Step, 8},
        {W("   \t\r\n  ПОВОРОТ"), LineKind::Turn, 8},
        {std::string("\0\x01 ", 3) + W("ШАГ"), LineKind::Step, 3},
        {W("             ПОВОРОТ"), LineKind::Turn, 13},
        {W("    ДЕЛАЙ ШАГ"), LineKind::Call, 4},
        {W("    ЖШАГ"), LineKind::Other, 4},
        {W("  Я ШАГ"), LineKind::Other, 2},
        {W("Я    ШАГ"), LineKind::Other, 0},
        {W("я       ПОВОРОТ"), LineKind::Other, 0},
        {W("   !ПОВОРОТ"), LineKind::Other, 3},
        {W("    \x7fШАГ"), LineKind::Other, 4},
        {W("ШАГ "), LineKind::Other, 0},
        {W("АГ"), LineKind::Other, 0},
        {W("    ОВОРОТ"), LineKind::Other, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Win1251ToUtf8(c.line));
        // A line held as a string is read with its terminating code, a view of it without.
        for (const RecognisedLine line :
             {RecogniseLine(c.line), RecogniseLine(std::string_view(c.line))}) {
            EXPECT_EQ(line.kind, c.kind);
            EXPECT_EQ(line.indent, c.indent);
            // No name: it would begin at the line's end (a call's begins after "ДЕЛАЙ ").
            EXPECT_EQ(line.name_from, c.kind == LineKind::Call ? 10u : c.line.size());
        }
    }
}

// The table of kinds read in its order, one test after another: what the recogniser,
// which goes by the first character, must agree with on any line.
LineKind KindByTheTable(std::string_view line) {
    // The empty case has to be settled first, since an empty text matches none of the keywords
    // below and would come out as Other.
    const std::string_view t = TrimLeading(line);
    if (t.empty()) return LineKind::Empty;
    // Only rows that insert a line are compared as whole texts; the rest of the keywords are
    // covered by the two lists below.
    for (const CommandRow& row : kCommandTable) {
        if (row.action == CommandAction::InsertLine && t == row.keyword_line) return row.kind;
    }
    const std::pair<std::string_view, LineKind> exact[] = {
        {kBegin, LineKind::Begin},         {kEnd, LineKind::End},
        {kThen, LineKind::Then},           {kElse, LineKind::Else},
        {kBranchEnd, LineKind::BranchEnd}, {kLoopBegin, LineKind::LoopBegin},
        {kLoopEnd, LineKind::LoopEnd},     {kProcedureEnd, LineKind::ProcedureEnd},
    };
    // These must match to the last character, so "КОНЕЦ" equals neither КОН nor КОНЕЦ ПРОЦЕДУРЫ,
    // begins with no prefix below and falls through to Other.
    for (const auto& [text, kind] : exact) {
        if (t == text) return kind;
    }
    const std::pair<std::string_view, LineKind> prefixes[] = {
        {kCommentPrefix, LineKind::Comment},
        {kAlgorithmPrefix, LineKind::AlgorithmName},
        {kGivenPrefix, LineKind::Given},
        {kGoalPrefix, LineKind::Goal},
        {kBranchPrefix, LineKind::BranchHead},
        {kLoopPrefix, LineKind::LoopHead},
        {kProcedurePrefix, LineKind::ProcedureHead},
        {kCallPrefix, LineKind::Call},
    };
    for (const auto& [prefix, kind] : prefixes) {
        if (StartsWith(t, prefix)) return kind;
    }
    return LineKind::Other;
}

TEST(RecognisedLine, AgreesWithTheTableOnRandomLines) {
    // Lines built of the texts' own pieces, so that near misses are common.
    std::vector<std::string_view> pieces = {
        kBegin,       kEnd,        kThen,          kElse,          kBranchEnd,
        kLoopBegin,   kLoopEnd,    kProcedureEnd,  kCommentPrefix, kAlgorithmName,
        kGivenPrefix, kGoalPrefix, kProcedureHead, kCall,          "/"};
    for (const CommandRow& row : kCommandTable) pieces.push_back(row.keyword_line);
    for (const ConditionRow& row : kConditionTable) {
        pieces.push_back(row.branch_head);
        pieces.push_back(row.loop_head);
    }
    // The fixed seed brings the same lines back on each run of one build, so a failure can be
    // repeated.
    std::mt19937 random(14);
    for (int n = 0; n < 20000; ++n) {
        std::string line(random() % 3, random() % 2 ? ' ' : '\t');
        const int parts = 1 + static_cast<int>(random() % 2);
        for (int p = 0; p < parts; ++p) {
            const std::string_view piece = pieces[random() % pieces.size()];
            // Half the time the piece is whole, otherwise it is cut to a random length from 0 to
            // its full size. The + 1 makes the full size reachable and keeps the divisor above
            // zero: for "/" the cut is 0 or 1.
            line += piece.substr(0, random() % 2 ? piece.size() : random() % (piece.size() + 1));
            // After the last piece this blank spoils a whole-line command; between two pieces it
            // acts as a separator.
            if (random() % 4 == 0) line += ' ';
        }
        // Only kinds are compared, as the reference knows nothing of conditions or names. ASSERT
        // stops at the first line that differs and prints it in UTF-8.
        ASSERT_EQ(RecogniseLine(line).kind, KindByTheTable(line)) << Win1251ToUtf8(line);
    }
}

}  // namespace
}  // namespace vertunya
