#include "editor/editing.h"

#include <gtest/gtest.h>

#include "editor_test_support.h"
#include "support/fakes.h"

namespace vertunya {
namespace {

using testing::ExampleText;
using testing::Indented;
using testing::ScriptedMessages;
using testing::ShownMessage;
using testing::StructureFault;

// Converts a copy line by line, since the editor's own bytes would not compare equal to the UTF-8
// literals of the tests.
std::vector<std::string> InUtf8(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) out.push_back(Win1251ToUtf8(line));
    return out;
}

// Needed around Cyrillic text handed straight to the editor: a bare UTF-8 literal would be taken
// as other characters and match no keyword.
std::string W(std::string_view utf8) { return Utf8ToWin1251(utf8); }

// Tests compare the whole list of shown messages with a list of one such warning, so a second
// message or a different icon or title fails them too.
ShownMessage Warning(std::string text) {
    return {MessageIcon::Warning, "Предупреждение", std::move(text)};
}

class EditorTest : public ::testing::Test {
  protected:
    // messages_ must stay declared above editor_: members are built in the order of declaration,
    // and the editor is handed the messages. The 16 is the number of half rows, large enough that
    // rows near the top of a short text come out as 0; tests that look at scrolling set a smaller
    // number first.
    EditorTest() : editor_(messages_, 16) { editor_.NewSkeleton(1, true); }

    std::vector<std::string> Lines() const { return InUtf8(editor_.Text().lines); }
    int Current() const { return editor_.Text().current; }
    // at() turns a current line outside the text into an exception, which fails the test, instead
    // of a read beyond the vector.
    std::string CurrentLine() const {
        return Win1251ToUtf8(editor_.Text().lines.at(static_cast<std::size_t>(Current())));
    }
    // The ASSERT leaves only this helper when loading is refused; the calling test goes on with
    // the text it had before.
    void Load(const std::vector<std::string>& utf8_lines) {
        std::vector<std::string> lines;
        for (const std::string& line : utf8_lines) lines.push_back(W(line));
        ASSERT_TRUE(editor_.LoadLines(std::move(lines)));
    }
    // Drops the index that SelectLine returns, which may differ from the one asked for, as markers
    // and header lines are passed over. Tests of that rule call SelectLine themselves.
    void Select(int index) { editor_.SelectLine(index); }
    // StructureFault describes the first thing it objects to, or gives an empty string for a sound
    // text; comparing with "" puts that description into the failure output. The name list is
    // checked along with the lines.
    void ExpectWellFormed() const {
        EXPECT_EQ(StructureFault(editor_.Text(), editor_.ProcedureNames()), "");
    }

    ScriptedMessages messages_;
    AlgorithmEditor editor_;
};

TEST_F(EditorTest, CommandsAboveКОНStandInTheOrderOfInsertion) {
    // With two half rows the first visible row is the index where the command went in, less 2. The
    // commands land at 4, 5 and 6, which gives 2, 3 and 4.
    editor_.SetHalfRows(2);
    EXPECT_EQ(editor_.InsertCommand(Command::Step).FirstVisibleRow, 2);  // 4 - H
    EXPECT_EQ(editor_.InsertCommand(Command::Jump).FirstVisibleRow, 3);  // 5 - H
    EXPECT_EQ(editor_.InsertCommand(Command::Turn).FirstVisibleRow, 4);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"АЛГОРИТМ ПУТЬ_1", "    Дано: Исполнитель в т.А",
                                                 "    Надо: Исполнитель в т.Б", "НАЧ", "    ШАГ",
                                                 "    ПРЫЖОК", "    ПОВОРОТ", "КОН"}));
    // "КОН" moved from 4 to 7 and stayed current, which is why the next command always landed
    // below the one before it.
    EXPECT_EQ(CurrentLine(), "КОН");
    // The four numbers are commands, procedures, branches and loops.
    EXPECT_EQ(editor_.Statistics().Stored(), (StoredStatistics{3, 0, 0, 0}));
    ExpectWellFormed();
}

TEST_F(EditorTest, ScrollingNeverGoesAboveTheFirstRow) {
    // The command goes in at 4, and 4 - 16 = -12 is raised to 0.
    EXPECT_EQ(editor_.InsertCommand(Command::Step).FirstVisibleRow, 0);  // 4 - 16
}

TEST_F(EditorTest, BranchAboveКОНLeavesTheElseMarkerCurrent) {
    editor_.SetHalfRows(1);
    const EditResult result = editor_.InsertBranch(Condition::Wall);
    // The insertion index 4, less one half row, plus 3 gives row 6, which is the "ИНАЧЕ" line that
    // becomes current.
    EXPECT_EQ(result.FirstVisibleRow, 4 - 1 + 3);
    EXPECT_EQ(Lines()[4], "    ЕСЛИ впереди стена");
    EXPECT_EQ(Lines()[5], "       ТО");
    EXPECT_EQ(Lines()[6], "       ИНАЧЕ");
    EXPECT_EQ(Lines()[7], "    ВСЁ");
    EXPECT_EQ(Lines()[8], "КОН");
    EXPECT_EQ(Current(), 6);

    // With "ИНАЧЕ" current, an insertion above it falls at the end of the then part. The marker
    // stands 7 in and its part is filled four deeper, at 11.
    editor_.InsertCommand(Command::Step);
    EXPECT_EQ(Lines()[6], Indented(11, "ШАГ"));
    EXPECT_EQ(CurrentLine(), "       ИНАЧЕ");
    EXPECT_EQ(editor_.Statistics().Stored(), (StoredStatistics{1, 0, 1, 0}));
    ExpectWellFormed();
}

// Every condition of the table is written by the editor as the recogniser reads it back.
TEST_F(EditorTest, EveryConditionIsWrittenAsItIsRead) {
    for (const ConditionRow& row : kConditionTable) {
        SCOPED_TRACE(Win1251ToUtf8(row.branch_head));
        // A fresh skeleton for each row keeps the fixed indices true: the branch takes 4 to 7,
        // "КОН" moves to 8, and the loop's head then goes in at 8.
        editor_.NewSkeleton(1, true);
        editor_.InsertBranch(row.condition);
        Select(8);  // КОН
        editor_.InsertLoop(row.condition);
        const RecognisedLine branch = RecogniseLine(editor_.Text().lines[4]);
        const RecognisedLine loop = RecogniseLine(editor_.Text().lines[8]);
        EXPECT_EQ(branch.kind, LineKind::BranchHead);
        EXPECT_EQ(branch.condition, row.condition);
        EXPECT_EQ(loop.kind, LineKind::LoopHead);
        EXPECT_EQ(loop.condition, row.condition);
        ExpectWellFormed();
    }
}

TEST_F(EditorTest, NegatedConditionsAreWrittenWithUpperCaseНЕ) {
    // The exact spelling is pinned here, because the round trip through the recogniser would pass
    // with any spelling that it reads back as the same condition.
    editor_.InsertBranch(Condition::NoWall);
    Select(8);  // КОН
    editor_.InsertLoop(Condition::NoWall);
    EXPECT_EQ(Lines()[4], "    ЕСЛИ впереди НЕ стена");
    EXPECT_EQ(Lines()[8], "    ПОКА впереди НЕ стена");
    ExpectWellFormed();
}

TEST_F(EditorTest, LoopLeavesItsEndCurrentAndNestsFourDeeper) {
    editor_.SetHalfRows(1);
    // A loop adds three lines, so the offset is 2 where a branch has 3: 4 - 1 + 2 = 5, the "НЦ"
    // line just above the current "КЦ".
    EXPECT_EQ(editor_.InsertLoop(Condition::Wall).FirstVisibleRow, 4 - 1 + 2);
    EXPECT_EQ(Lines()[4], "    ПОКА впереди стена");
    EXPECT_EQ(Lines()[5], "    НЦ");
    EXPECT_EQ(Lines()[6], "    КЦ");
    EXPECT_EQ(Current(), 6);
    // "КЦ" stands 4 in, so the inner head goes to 8. The inner "КЦ" then becomes current at 8 in,
    // and the command above it goes to 12; the nesting comes from the current line alone, not from
    // a count of open constructs.
    editor_.InsertLoop(Condition::NoWall);
    editor_.InsertCommand(Command::Step);
    EXPECT_EQ(Lines()[6], Indented(8, "ПОКА впереди НЕ стена"));
    EXPECT_EQ(Lines()[8], Indented(12, "ШАГ"));
    EXPECT_EQ(Lines()[9], Indented(8, "КЦ"));
    ExpectWellFormed();
}

TEST_F(EditorTest, IndentationFollowsTheCurrentLine) {
    // A branch whose head stands 4 in: both its parts are filled 11 in.
    editor_.InsertBranch(Condition::Wall);
    // "ВСЁ" stands 4 in and closes the else part, so the line above it is set 7 deeper, level with
    // the then part.
    Select(7);  // ВСЁ
    editor_.InsertCommand(Command::Turn);
    EXPECT_EQ(Lines()[7], Indented(11, "ПОВОРОТ"));

    // Above a comment, an empty line or a procedure head nothing is indented.
    Select(9);  // КОН
    // The comment takes index 9 and "КОН" moves to 10, so selecting 9 again makes the comment
    // itself the current line.
    editor_.InsertComment(W("заметка"));
    Select(9);  // the comment
    editor_.InsertCommand(Command::Step);
    EXPECT_EQ(Lines()[9], "ШАГ");
    editor_.InsertEmptyLine();
    // The empty line went in above the comment, which stayed current; it has to be selected before
    // an insertion can be made relative to it.
    Select(10);
    EXPECT_EQ(CurrentLine(), "");
    editor_.InsertCommand(Command::Jump);
    EXPECT_EQ(Lines()[10], "ПРЫЖОК");

    editor_.EnterNewProcedureName(ProcedurePanelMode::Describe, W("п"));
    // A description is appended as two lines, so its head is second from the end. The command
    // above it makes the text one line longer and therefore stands third from the end.
    Select(editor_.Text().LineCount() - 2);  // the head
    editor_.InsertCommand(Command::Step);
    EXPECT_EQ(Lines()[editor_.Text().LineCount() - 3], "ШАГ");
    ExpectWellFormed();
}

TEST_F(EditorTest, SelectingALineKeepsItOffMarkersAndTheHeader) {
    editor_.InsertLoop(Condition::Wall);    // 4 head, 5 НЦ, 6 КЦ
    editor_.InsertBranch(Condition::Wall);  // 6 head, 7 ТО, 8 ИНАЧЕ, 9 ВСЁ, 10 КЦ
    struct Case {
        int selected;
        int current;
    };
    const Case cases[] = {{5, 6}, {7, 8}, {4, 4},   {6, 6},   {0, 4},  {1, 4},
                          {2, 4}, {3, 4}, {11, 11}, {42, 11}, {-1, 11}};
    for (const Case& c : cases) {
        EXPECT_EQ(editor_.SelectLine(c.selected), c.current) << c.selected;
        EXPECT_EQ(Current(), c.current);
    }
}

TEST_F(EditorTest, EitherGoalLineSendsTheSelectionToLine4) {
    // This skeleton carries the other goal line, so the header rule is shown to hold for both
    // wordings.
    editor_.NewSkeleton(2, false);
    editor_.InsertCommand(Command::Step);
    EXPECT_EQ(editor_.SelectLine(2), 4);
    EXPECT_EQ(editor_.SelectLine(5), 5);
    EXPECT_EQ(editor_.SelectLine(0), 4);
}

TEST_F(EditorTest, DeletingTheElsePartKeepsTheBranchEnd) {
    editor_.InsertBranch(Condition::Wall);
    Select(5 + 1);  // ИНАЧЕ: fill the then part
    editor_.InsertCommand(Command::Step);
    // The command at 6 pushed "ИНАЧЕ" to 7 and "ВСЁ" to 8. The nested branch therefore begins at
    // 8, and after the next command the outer "ВСЁ" is at 13.
    Select(8);  // ВСЁ: fill the else part with a nested branch
    editor_.InsertBranch(Condition::NoWall);
    editor_.InsertCommand(Command::Turn);
    Select(7);  // the outer ИНАЧЕ
    ASSERT_EQ(CurrentLine(), "       ИНАЧЕ");
    // The lines from 7 to 12 must go, and 12 is the nested branch's own "ВСЁ". Stopping at the
    // first "ВСЁ" would leave part of the else branch behind, so nested heads and ends have to be
    // paired off.
    EXPECT_TRUE(editor_.DeleteElse().Done);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"АЛГОРИТМ ПУТЬ_1", "    Дано: Исполнитель в т.А",
                                                 "    Надо: Исполнитель в т.Б", "НАЧ",
                                                 "    ЕСЛИ впереди стена", "       ТО",
                                                 Indented(11, "ШАГ"), "    ВСЁ", "КОН"}));
    // The outer "ВСЁ" moved up from 13 to 7 and is current, so new commands now fill the end of
    // the then part.
    EXPECT_EQ(Current(), 7);
    EXPECT_EQ(editor_.Statistics().Stored(), (StoredStatistics{1, 0, 1, 0}));
    // The else part cannot be added back; the menu offers nothing for "ВСЁ".
    EXPECT_EQ(editor_.MenuState(), ContextMenuState{});
    ExpectWellFormed();
}

TEST_F(EditorTest, DeletingALoopRemovesTheConstructsInside) {
    editor_.InsertCommand(Command::Step);  // stays after the deletion
    Select(5);                             // КОН
    editor_.InsertLoop(Condition::Wall);
    editor_.InsertBranch(Condition::Wall);
    editor_.InsertLoop(Condition::NoWall);
    editor_.InsertCommand(Command::Jump);
    Select(9);  // ВСЁ of the branch
    editor_.InsertLoop(Condition::Wall);
    Select(5);  // the outer loop's head
    ASSERT_EQ(CurrentLine(), "    ПОКА впереди стена");
    // The outer loop now runs from 5 to 18, with the "КЦ" lines of the two loops inside it at 11
    // and 15. Only the one at 18 pairs with its head; ending at an earlier one would leave stray
    // markers in the text.
    EXPECT_TRUE(editor_.DeleteConstruct().Done);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"АЛГОРИТМ ПУТЬ_1", "    Дано: Исполнитель в т.А",
                                        "    Надо: Исполнитель в т.Б", "НАЧ", "    ШАГ", "КОН"}));
    // The line that followed the deleted block takes over its index, here 5, and becomes current.
    EXPECT_EQ(CurrentLine(), "КОН");
    EXPECT_EQ(editor_.Statistics().Stored(), (StoredStatistics{1, 0, 0, 0}));
}

TEST_F(EditorTest, DeletingABranchCountsOnlyBranchHeadsAndEnds) {
    editor_.InsertBranch(Condition::Wall);  // 4..7
    editor_.InsertLoop(Condition::Wall);    // in the then part: 6 head, 7 НЦ, 8 КЦ
    editor_.InsertBranch(Condition::Wall);  // in the loop
    Select(4);
    // Sixteen lines stand here. The heads at 4 and 8 need two "ВСЁ" lines, the first at 11 for the
    // nested branch and the second at 14 for this one, so eleven lines go and five stay. The "КЦ"
    // in between must not count as an end of the branch.
    EXPECT_TRUE(editor_.DeleteConstruct().Done);
    EXPECT_EQ(editor_.Text().LineCount(), 5);
    EXPECT_EQ(CurrentLine(), "КОН");
    ExpectWellFormed();
}

TEST_F(EditorTest, CallingANewNameAppendsOneEmptyDescription) {
    editor_.SetHalfRows(1);
    // A call scrolls by the line below it: the call lands at 4, "КОН" moves to 5, and the row is 5
    // - 1. A plain command at the same place would be measured from 4.
    EXPECT_EQ(editor_.EnterNewProcedureName(ProcedurePanelMode::Call, W("обход")).FirstVisibleRow,
              5 - 1);
    // A name that is already in the list is called by way of ApplyProcedureName; the name field
    // would refuse it. The second call adds no second description.
    EXPECT_EQ(editor_.ApplyProcedureName(ProcedurePanelMode::Call, W("обход")).FirstVisibleRow,
              6 - 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"АЛГОРИТМ ПУТЬ_1", "    Дано: Исполнитель в т.А",
                                                 "    Надо: Исполнитель в т.Б", "НАЧ",
                                                 "    ДЕЛАЙ обход", "    ДЕЛАЙ обход", "КОН",
                                                 "ПРОЦЕДУРА обход", "КОНЕЦ ПРОЦЕДУРЫ"}));
    EXPECT_EQ(CurrentLine(), "КОН");
    EXPECT_EQ(InUtf8(editor_.ProcedureNames()), std::vector<std::string>{"обход"});
    // One description, two calls and nine lines make the 1, 2 and 9. A call is not counted among
    // the commands, which stay at 0.
    const AlgorithmStatistics expected{0, 1, 2, 0, 0, 9};
    EXPECT_EQ(editor_.Statistics().Rows(), StatisticsResultRows(expected));
    EXPECT_TRUE(messages_.shown.empty());
    ExpectWellFormed();
}

TEST_F(EditorTest, DescribingMakesTheNewEndCurrent) {
    editor_.SetHalfRows(2);
    // The description is appended behind "КОН" whatever line is current, and the row is measured
    // from its end line at 6.
    const EditResult result = editor_.EnterNewProcedureName(ProcedurePanelMode::Describe, W("а"));
    EXPECT_EQ(Lines()[5], "ПРОЦЕДУРА а");
    EXPECT_EQ(Lines()[6], "КОНЕЦ ПРОЦЕДУРЫ");
    EXPECT_EQ(Current(), 6);
    EXPECT_EQ(result.FirstVisibleRow, 6 - 2);
    // With the end line current the next command becomes the body, 4 in, so a procedure can be
    // filled straight after it is described.
    editor_.InsertCommand(Command::Step);
    EXPECT_EQ(Lines()[6], "    ШАГ");

    // Describing it again from the list is refused and changes nothing.
    const AlgorithmText before = editor_.Text();
    // Refused marks an operation turned down with a warning. It is separate from Done, because an
    // operation that merely has nothing to do leaves both false.
    const EditResult again = editor_.ApplyProcedureName(ProcedurePanelMode::Describe, W("а"));
    EXPECT_TRUE(again.Refused);
    EXPECT_FALSE(again.Done);
    EXPECT_EQ(editor_.Text(), before);
    EXPECT_EQ(messages_.shown,
              std::vector<ShownMessage>{Warning("Процедура с именем а уже описана")});
    ExpectWellFormed();
}

TEST_F(EditorTest, NameFieldTestsItsTextInOrder) {
    // Puts one name into the list, so that the last case of the table has something to collide
    // with.
    editor_.EnterNewProcedureName(ProcedurePanelMode::Describe, W("есть"));
    struct Case {
        std::string field;  // UTF-8
        std::string message;
    };
    const Case refused[] = {
        {"", "Введите имя новой процедуры"},
        {"1обход", "Имя процедуры должно начинаться с буквы"},
        {"0", "Имя процедуры должно начинаться с буквы"},
        {"есть", "Процедура с именем есть уже описана"},
    };
    // The field takes new names only, whichever mode the panel is in: even for a call, "есть" is
    // turned down as already described.
    for (const ProcedurePanelMode mode : {ProcedurePanelMode::Describe, ProcedurePanelMode::Call}) {
        for (const Case& c : refused) {
            messages_.shown.clear();
            const AlgorithmText before = editor_.Text();
            // The list is compared as well as the text, since a refused name left in it would have
            // no description to go with.
            const ProcedureNameList names = editor_.ProcedureNames();
            const EditResult result = editor_.EnterNewProcedureName(mode, W(c.field));
            EXPECT_TRUE(result.Refused) << c.field;
            EXPECT_EQ(editor_.Text(), before);
            EXPECT_EQ(editor_.ProcedureNames(), names);
            EXPECT_EQ(messages_.shown, std::vector<ShownMessage>{Warning(c.message)});
        }
    }
    // Only a leading digit is refused; the text is taken untrimmed.
    messages_.shown.clear();
    EXPECT_TRUE(editor_.EnterNewProcedureName(ProcedurePanelMode::Describe, W("_x")).Done);
    // Describing "_x" left its end line current, and without this step the following calls would
    // go into its body instead of above "КОН".
    Select(4);  // КОН
    EXPECT_TRUE(editor_.EnterNewProcedureName(ProcedurePanelMode::Call, W(" два слова")).Done);
    EXPECT_TRUE(editor_.EnterNewProcedureName(ProcedurePanelMode::Call, W("x1")).Done);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(InUtf8(editor_.ProcedureNames()),
              (std::vector<std::string>{"есть", "_x", " два слова", "x1"}));
    // One space belongs to the line's form and the other to the name. The head at 11 has the same
    // two, and reading the name back drops just the first, so the call and its description still
    // agree.
    EXPECT_EQ(Lines()[4], "    ДЕЛАЙ  два слова");
    EXPECT_EQ(Lines()[11], "ПРОЦЕДУРА  два слова");
    EXPECT_EQ(Win1251ToUtf8(ProcedureHeadName(editor_.Text().lines[11])), " два слова");
    ExpectWellFormed();
}

TEST_F(EditorTest, LineBreaksNeverEnterTheText) {
    // Each break character becomes one space, so "\r\n" leaves two and "\n" leaves one. The list
    // receives the name already changed, the same as in the call line; otherwise it would not
    // match its own description.
    editor_.InsertComment(W("раз\r\nдва"));
    editor_.EnterNewProcedureName(ProcedurePanelMode::Call, W("а\nб"));
    EXPECT_EQ(Lines()[4], "//раз  два");
    EXPECT_EQ(Lines()[5], "    ДЕЛАЙ а б");
    EXPECT_EQ(InUtf8(editor_.ProcedureNames()), std::vector<std::string>{"а б"});
    ExpectWellFormed();
}

TEST_F(EditorTest, AProcedureIsKeptWhileACallRemains) {
    editor_.EnterNewProcedureName(ProcedurePanelMode::Describe, W("сам"));
    // The end line of the description is current, so the call goes into the body at 6. A
    // procedure's call of itself counts like any other and blocks the deletion until it is
    // removed.
    editor_.ApplyProcedureName(ProcedurePanelMode::Call, W("сам"));  // inside its own body
    Select(6);
    ASSERT_EQ(CurrentLine(), "    ДЕЛАЙ сам");
    Select(5);
    const AlgorithmText before = editor_.Text();
    const EditResult refused = editor_.DeleteProcedure();
    EXPECT_TRUE(refused.Refused);
    EXPECT_EQ(editor_.Text(), before);
    EXPECT_EQ(messages_.shown,
              std::vector<ShownMessage>{Warning(
                  "Нельзя удалить процедуру \rесли не удалён хоть один из её вызовов !!!")});
    // Refused, nothing is recounted: the rows still count the text before the call.
    EXPECT_EQ(editor_.Statistics().Stored(), (StoredStatistics{0, 1, 0, 0}));

    Select(6);
    EXPECT_TRUE(editor_.DeleteLine().Done);
    Select(5);
    EXPECT_TRUE(editor_.DeleteProcedure().Done);
    EXPECT_TRUE(editor_.ProcedureNames().empty());
    // The last description gone, an empty last line stands in its place and is current.
    EXPECT_EQ(Lines().size(), 6u);
    // The description was the end of the text, so nothing is left at index 5 to become current.
    // The empty line fills that place and gives the next insertion a line to stand above.
    EXPECT_EQ(Lines()[5], "");
    EXPECT_EQ(Current(), 5);
    editor_.InsertCommand(Command::Step);
    EXPECT_EQ(Lines()[5], "ШАГ");
    ExpectWellFormed();
}

TEST_F(EditorTest, DeletingADescriptionRemovesOnlyItsBlockAndName) {
    editor_.EnterNewProcedureName(ProcedurePanelMode::Describe, W("а"));
    editor_.InsertCommand(Command::Step);
    editor_.EnterNewProcedureName(ProcedurePanelMode::Describe, W("б"));
    Select(5);
    EXPECT_TRUE(editor_.DeleteProcedure().Done);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"АЛГОРИТМ ПУТЬ_1", "    Дано: Исполнитель в т.А",
                                                 "    Надо: Исполнитель в т.Б", "НАЧ", "КОН",
                                                 "ПРОЦЕДУРА б", "КОНЕЦ ПРОЦЕДУРЫ"}));
    EXPECT_EQ(CurrentLine(), "ПРОЦЕДУРА б");
    EXPECT_EQ(InUtf8(editor_.ProcedureNames()), std::vector<std::string>{"б"});
    ExpectWellFormed();
}

TEST(ContextMenuStateFor, EnablesTheDeletionsThatFitTheLine) {
    // The flags stand for deleting the line, the construct, the else part and the procedure, in
    // that order.
    const ContextMenuState line_only{true, false, false, false};
    const ContextMenuState construct{false, true, false, false};
    const ContextMenuState else_part{false, false, true, false};
    const ContextMenuState procedure{false, false, false, true};
    const ContextMenuState none{};
    const ContextMenuState all{true, true, true, true};
    struct Case {
        std::string line;  // UTF-8
        ContextMenuState state;
        bool delete_key;
    };
    // Leading blanks do not matter, but a trailing space, "Е" in place of "Ё" or lower case makes
    // a line unrecognised. Such a line gets the whole menu, yet the Delete key leaves it alone: in
    // this table the key works just where deleting the line is the sole item offered.
    const Case cases[] = {
        {"    ШАГ", line_only, true},
        {"ПРЫЖОК", line_only, true},
        {"\tПОВОРОТ", line_only, true},
        {"", line_only, true},
        {"   ", line_only, true},
        {"ДЕЛАЙ а", line_only, true},
        {"//ШАГ", line_only, true},
        {"       ИНАЧЕ", else_part, false},
        {"ЕСЛИ впереди стена", construct, false},
        {"ЕСЛИ впереди не стена", construct, false},
        {"ПОКА что-то", construct, false},
        {"ПРОЦЕДУРА а", procedure, false},
        {"НАЧ", none, false},
        {"КОН", none, false},
        {"    КЦ", none, false},
        {"    ВСЁ", none, false},
        {"КОНЕЦ ПРОЦЕДУРЫ", none, false},
        {"    Дано: что-то", none, false},
        {"Надо: Воспроизвести образец", none, false},
        {"АЛГОРИТМ ПУТЬ_3", none, false},
        {"ШАГ ", all, false},
        {"ВСЕ", all, false},
        {"шаг", all, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContextMenuStateFor(W(c.line)), c.state) << c.line;
        EXPECT_EQ(DeleteKeyAllowed(W(c.line)), c.delete_key) << c.line;
    }
}

TEST_F(EditorTest, DeleteKeyActsOnlyOnSimpleLines) {
    editor_.InsertBranch(Condition::Wall);                                // 4..7, КОН at 8
    editor_.EnterNewProcedureName(ProcedurePanelMode::Describe, W("п"));  // 9, 10
    const AlgorithmText before = editor_.Text();
    // These are the branch head, "КОН", the procedure head, "ВСЁ" and the end of the procedure.
    // Selecting each one moves the current line, so only the lines are compared afterwards, not
    // the whole text.
    for (const int line : {4, 8, 9, 7, 10}) {
        Select(line);
        EXPECT_FALSE(editor_.PressDeleteKey().Done) << line;
        EXPECT_FALSE(editor_.DeleteLine().Done) << line;
        EXPECT_EQ(editor_.Text().lines, before.lines);
    }
    Select(6);
    editor_.InsertCommand(Command::Step);  // at 6
    // The insertion left "ИНАЧЕ" current at 7, so the new command must be selected first. Once it
    // is deleted, "ИНАЧЕ" is back at 6 and the text is as it was.
    Select(6);
    EXPECT_TRUE(editor_.PressDeleteKey().Done);
    EXPECT_EQ(editor_.Text().lines, before.lines);
    EXPECT_EQ(CurrentLine(), "       ИНАЧЕ");
}

TEST_F(EditorTest, DeletingTheBodyStartsOverFromTheSkeleton) {
    editor_.InsertLoop(Condition::Wall);
    editor_.EnterNewProcedureName(ProcedurePanelMode::Call, W("а"));
    // The arguments are those of MakeSkeleton, so the new skeleton may have another number and
    // goal line than the text it replaces.
    EXPECT_TRUE(editor_.DeleteBody(3, false).Done);
    EXPECT_EQ(editor_.Text(), MakeSkeleton(3, false));
    EXPECT_TRUE(editor_.ProcedureNames().empty());
    EXPECT_EQ(editor_.Statistics().Rows(), StatisticsResetRows());
    EXPECT_EQ(editor_.Statistics().Stored(), (StoredStatistics{}));
}

TEST_F(EditorTest, EmptyLinesAndCommentsTriggerNoRecount) {
    editor_.SetHalfRows(3);
    // An empty line asks for no scrolling at all, while a comment scrolls like a command: it goes
    // in at 5, and 5 - 3 = 2.
    EXPECT_EQ(editor_.InsertEmptyLine().FirstVisibleRow, std::nullopt);
    EXPECT_EQ(editor_.InsertComment(W("")).FirstVisibleRow, 5 - 3);
    EXPECT_EQ(Lines()[4], "");
    EXPECT_EQ(Lines()[5], "//");
    EXPECT_EQ(CurrentLine(), "КОН");
    EXPECT_EQ(editor_.Statistics().Rows(), StatisticsResetRows());
    editor_.InsertCommand(Command::Step);
    // The text has eight lines by now, but the count shows 6: the empty line and the comment are
    // left out.
    EXPECT_EQ(editor_.Statistics().Rows(), StatisticsResultRows({1, 0, 0, 0, 0, 6}));
}

TEST_F(EditorTest, DeletionsThatRemoveNothingStillRecount) {
    // "Any other line" enables every deletion; only "Удалить строку" removes it.
    Load({"АЛГОРИТМ ПУТЬ_1", "    Дано: Исполнитель в т.А", "    Надо: Исполнитель в т.Б", "НАЧ",
          "что-то", "КОН"});
    editor_.NewSkeleton(1, true);
    // The line is put in behind the editor's back, because LoadLines would recount and hide what
    // is tested. The current index is still 4 and now points at the foreign line, while the
    // statistics keep their reset rows.
    editor_.Text().lines.insert(editor_.Text().lines.begin() + 4, W("что-то"));
    EXPECT_EQ(editor_.MenuState(), (ContextMenuState{true, true, true, true}));
    ASSERT_EQ(editor_.Statistics().Rows(), StatisticsResetRows());
    // Nothing is removed, yet the rows change from their reset state to a count of six lines. The
    // skeleton is set up anew before the next two deletions, so that each has to bring about the
    // recount by itself.
    EXPECT_FALSE(editor_.DeleteConstruct().Done);
    EXPECT_EQ(editor_.Statistics().Rows(), StatisticsResultRows({0, 0, 0, 0, 0, 6}));
    editor_.NewSkeleton(1, true);
    editor_.Text().lines.insert(editor_.Text().lines.begin() + 4, W("что-то"));
    EXPECT_FALSE(editor_.DeleteElse().Done);
    EXPECT_EQ(editor_.Statistics().Rows(), StatisticsResultRows({0, 0, 0, 0, 0, 6}));
    editor_.NewSkeleton(1, true);
    editor_.Text().lines.insert(editor_.Text().lines.begin() + 4, W("что-то"));
    EXPECT_FALSE(editor_.DeleteProcedure().Done);
    EXPECT_EQ(editor_.Statistics().Rows(), StatisticsResultRows({0, 0, 0, 0, 0, 6}));
    EXPECT_TRUE(editor_.DeleteLine().Done);
    EXPECT_EQ(editor_.Text(), MakeSkeleton(1, true));
}

TEST_F(EditorTest, NothingChangesWhileARunIsInProgress) {
    editor_.InsertLoop(Condition::Wall);
    editor_.InsertCommand(Command::Step);
    editor_.SetRunInProgress(true);
    // Text() gives access to the editor's own text, and the line is written directly because
    // SelectLine would pass over "НЦ" and is idle during a run anyway.
    editor_.Text().current = 5;  // the run marks the "НЦ" line
    const AlgorithmText before = editor_.Text();
    const ProcedureNameList names = editor_.ProcedureNames();
    EXPECT_FALSE(editor_.InsertCommand(Command::Step).Done);
    EXPECT_FALSE(editor_.InsertBranch(Condition::Wall).Done);
    EXPECT_FALSE(editor_.InsertLoop(Condition::Wall).Done);
    EXPECT_FALSE(editor_.ApplyProcedureName(ProcedurePanelMode::Describe, W("а")).Done);
    // An empty name would normally be refused with a warning. The run is checked before the name,
    // so there is neither a refusal nor a message.
    EXPECT_FALSE(editor_.EnterNewProcedureName(ProcedurePanelMode::Call, W("")).Refused);
    EXPECT_FALSE(editor_.InsertEmptyLine().Done);
    EXPECT_FALSE(editor_.InsertComment(W("к")).Done);
    EXPECT_FALSE(editor_.DeleteLine().Done);
    EXPECT_FALSE(editor_.PressDeleteKey().Done);
    EXPECT_FALSE(editor_.DeleteConstruct().Done);
    EXPECT_FALSE(editor_.DeleteElse().Done);
    EXPECT_FALSE(editor_.DeleteProcedure().Done);
    EXPECT_FALSE(editor_.DeleteBody(1, true).Done);
    EXPECT_FALSE(editor_.LoadLines({"x"}));
    // The answer is the line the run has marked, not the one asked for.
    EXPECT_EQ(editor_.SelectLine(4), 5);
    EXPECT_EQ(editor_.Text(), before);
    EXPECT_EQ(editor_.ProcedureNames(), names);
    EXPECT_TRUE(messages_.shown.empty());

    // When the run ends, the line it left current is settled: never "НЦ".
    editor_.SetRunInProgress(false);
    EXPECT_EQ(Current(), 6);
    editor_.InsertCommand(Command::Turn);
    ExpectWellFormed();
}

TEST_F(EditorTest, ARunThatEndsOnAMarkerLeavesTheLineBelowItCurrent) {
    editor_.InsertBranch(Condition::Wall);
    editor_.SetRunInProgress(true);
    editor_.Text().current = 5;  // "ТО", as a run may leave it
    editor_.SetRunInProgress(false);
    EXPECT_EQ(Current(), 6);
    EXPECT_EQ(editor_.MenuState(), (ContextMenuState{false, false, true, false}));
    editor_.InsertCommand(Command::Step);
    EXPECT_EQ(Lines()[6], Indented(11, "ШАГ"));
    ExpectWellFormed();
}

// Loaded texts the rule once moved to a line it would move again: the line settled when
// it is set is the line every following operation acts at, in the order they are made.
TEST_F(EditorTest, OnLoadedTextsInsertionsComeOutInTheOrderMade) {
    // The extra comment on top puts "НАЧ" at 4, where the header rule would normally send the
    // selection. It is passed over in its turn and "КОН" at 5 is reached.
    Load({"// моё", "АЛГОРИТМ ПУТЬ_1", "    Дано: Исполнитель в т.А", "    Надо: Исполнитель в т.Б",
          "НАЧ", "КОН"});
    // The header stands a line lower: its "КОН", not its "НАЧ", is current.
    EXPECT_EQ(Current(), 5);
    EXPECT_EQ(editor_.SelectLine(1), 5);
    editor_.InsertCommand(Command::Step);
    editor_.InsertCommand(Command::Jump);
    editor_.InsertCommand(Command::Turn);
    std::vector<std::string> lines = Lines();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.begin() + 8),
              (std::vector<std::string>{Indented(4, "ШАГ"), Indented(4, "ПРЫЖОК"),
                                        Indented(4, "ПОВОРОТ")}));
    EXPECT_EQ(CurrentLine(), "КОН");

    Load({"АЛГОРИТМ ПУТЬ_1", "x", "y", "НАЧ", "ЕСЛИ впереди стена", "ТО", "НЦ", "ИНАЧЕ", "ВСЁ",
          "КОН"});
    EXPECT_EQ(editor_.SelectLine(5), 7);  // "ТО", then "НЦ", both passed over
    EXPECT_EQ(editor_.MenuState(), (ContextMenuState{false, false, true, false}));
    EXPECT_TRUE(editor_.DeleteElse().Done);
    EXPECT_EQ(CurrentLine(), "ВСЁ");
    editor_.InsertCommand(Command::Step);
    editor_.InsertCommand(Command::Jump);
    lines = Lines();
    // This "ВСЁ" is not indented, so the commands above it stand 0 + 7 in.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.end()),
              (std::vector<std::string>{Indented(7, "ШАГ"), Indented(7, "ПРЫЖОК"), "ВСЁ", "КОН"}));
}

TEST_F(EditorTest, ShortLoadedTextHasNoCurrentLineUntilOneIsSelected) {
    Load({"ШАГ", "ЕСЛИ впереди стена", "ТО"});
    EXPECT_EQ(Current(), kNoLine);
    EXPECT_EQ(editor_.MenuState(), ContextMenuState{});
    const AlgorithmText before = editor_.Text();
    EXPECT_FALSE(editor_.InsertCommand(Command::Step).Done);
    EXPECT_FALSE(editor_.InsertEmptyLine().Done);
    EXPECT_FALSE(editor_.EnterNewProcedureName(ProcedurePanelMode::Call, W("а")).Done);
    EXPECT_FALSE(editor_.DeleteLine().Done);
    EXPECT_EQ(editor_.Text(), before);
    EXPECT_TRUE(editor_.ProcedureNames().empty());

    // "ТО" passes the selection down, but it is the last line, so no line is current even though
    // the index was valid. The next call shows that a valid choice still ends this state.
    EXPECT_EQ(editor_.SelectLine(2), kNoLine);  // "ТО" with nothing below it
    EXPECT_EQ(editor_.SelectLine(0), 0);
    EXPECT_TRUE(editor_.InsertCommand(Command::Jump).Done);
    EXPECT_EQ(Lines()[0], "ПРЫЖОК");
    EXPECT_TRUE(editor_.DeleteBody(1, true).Done);  // always a way back to a skeleton
    EXPECT_EQ(editor_.Text(), MakeSkeleton(1, true));
}

TEST_F(EditorTest, LoadingRebuildsTheNamesInTextOrder) {
    Load({"АЛГОРИТМ ПУТЬ_9", "x", "y", "НАЧ", "    ДЕЛАЙ в", "КОН", "ПРОЦЕДУРА а",
          "КОНЕЦ ПРОЦЕДУРЫ", "  ПРОЦЕДУРА б", "ПРОЦЕДУРА а"});
    // Names come from the procedure heads alone: "в" is called but has no description and is left
    // out, while the repeated "а" is listed twice and the indented "б" is found. The three heads
    // are also the 3 in the statistics.
    EXPECT_EQ(InUtf8(editor_.ProcedureNames()), (std::vector<std::string>{"а", "б", "а"}));
    EXPECT_EQ(Current(), 4);
    EXPECT_EQ(editor_.Statistics().Stored(), (StoredStatistics{0, 3, 0, 0}));
}

// Constructs and descriptions whose end line a loaded file lacks are not deleted: taking
// the rest of the text would take "КОН" and the descriptions after it.
TEST_F(EditorTest, ConstructsWithoutTheirEndLineAreNotDeleted) {
    struct Case {
        std::vector<std::string> lines;
        int line;
        // A pointer to the member function lets one loop run three different deletions; it is
        // called through the fixture's editor.
        EditResult (AlgorithmEditor::*operation)();
        std::string message;
    };
    const std::string header[] = {"АЛГОРИТМ ПУТЬ_1", "    Дано: Исполнитель в т.А",
                                  "    Надо: Исполнитель в т.Б", "НАЧ"};
    // Puts the four header lines in front, so the first line of a body has index 4 in the loaded
    // text.
    const auto text = [&](std::vector<std::string> body) {
        std::vector<std::string> lines(std::begin(header), std::end(header));
        lines.insert(lines.end(), body.begin(), body.end());
        return lines;
    };
    // A missing end is not the only case. An end line that stands beyond "КОН", inside a later
    // description, does not belong to a construct of the main part, and the end of "б" does not
    // close "а", whose head comes before it.
    const Case cases[] = {
        {text({"ЕСЛИ впереди стена", "ТО", "ШАГ"}), 4, &AlgorithmEditor::DeleteConstruct,
         "Ветвление не удалено: в алгоритме нет его строки ВСЁ."},
        {text({"ЕСЛИ впереди стена", "ТО", "КОН", "ПРОЦЕДУРА а", "ВСЁ", "КОНЕЦ ПРОЦЕДУРЫ"}), 4,
         &AlgorithmEditor::DeleteConstruct,
         "Ветвление не удалено: в алгоритме нет его строки ВСЁ."},
        {text({"ПОКА впереди стена", "НЦ", "ЕСЛИ впереди стена", "ТО", "КЦ", "КОН"}), 6,
         &AlgorithmEditor::DeleteConstruct,
         "Ветвление не удалено: в алгоритме нет его строки ВСЁ."},
        {text({"ПОКА впереди стена", "НЦ", "ШАГ", "КОН", "ПРОЦЕДУРА а", "КЦ", "КОНЕЦ ПРОЦЕДУРЫ"}),
         4, &AlgorithmEditor::DeleteConstruct, "Цикл не удалён: в алгоритме нет его строки КЦ."},
        {text({"ЕСЛИ впереди стена", "ТО", "ИНАЧЕ", "ШАГ"}), 6, &AlgorithmEditor::DeleteElse,
         "Ветвь ИНАЧЕ не удалена: в алгоритме нет строки ВСЁ этого ветвления."},
        {text({"КОН", "ПРОЦЕДУРА а", "ШАГ"}), 5, &AlgorithmEditor::DeleteProcedure,
         "Процедура не удалена: в алгоритме нет строки КОНЕЦ ПРОЦЕДУРЫ этого описания."},
        {text({"КОН", "ПРОЦЕДУРА а", "ПРОЦЕДУРА б", "КОНЕЦ ПРОЦЕДУРЫ"}), 5,
         &AlgorithmEditor::DeleteProcedure,
         "Процедура не удалена: в алгоритме нет строки КОНЕЦ ПРОЦЕДУРЫ этого описания."},
    };
    for (const Case& c : cases) {
        Load(c.lines);
        Select(c.line);
        // Clears the warning of the case before, so that the comparison below sees only what this
        // operation shows.
        messages_.shown.clear();
        const AlgorithmText before = editor_.Text();
        const ProcedureNameList names = editor_.ProcedureNames();
        const EditResult result = (editor_.*c.operation)();
        EXPECT_TRUE(result.Refused) << c.message;
        EXPECT_FALSE(result.Done);
        EXPECT_EQ(editor_.Text(), before);
        EXPECT_EQ(editor_.ProcedureNames(), names);
        EXPECT_EQ(messages_.shown, std::vector<ShownMessage>{Warning(c.message)});
    }
}

TEST_F(EditorTest, AConstructEndingTheFileIsDeletedWithAnEmptyLineLeft) {
    Load({"ШАГ", "ПОКА впереди стена", "НЦ", "ШАГ", "КЦ"});
    Select(1);
    EXPECT_TRUE(editor_.DeleteConstruct().Done);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ШАГ", ""}));
    EXPECT_EQ(Current(), 1);
}

TEST_F(EditorTest, StudyTaskStartsWithTheGivenTextRecounted) {
    AlgorithmText example = ExampleText();
    // The names are passed in beside the lines, and the statistics are counted at once, unlike for
    // a new skeleton, whose rows stay reset.
    editor_.StartWithText(example.lines, {W("обход")});
    EXPECT_EQ(editor_.Text(), example);
    EXPECT_EQ(InUtf8(editor_.ProcedureNames()), std::vector<std::string>{"обход"});
    EXPECT_EQ(editor_.Statistics().Stored(), (StoredStatistics{3, 1, 1, 1}));
    ExpectWellFormed();
    editor_.EmptyText();
    EXPECT_EQ(editor_.Text(), AlgorithmText{});
}

TEST(StructureFault, TellsBrokenTextsFromWellFormedOnes) {
    const AlgorithmText example = ExampleText();
    EXPECT_EQ(StructureFault(example, {W("обход")}), "");
    // A sound text still fails when its description is absent from the name list, so the fault
    // covers both together.
    EXPECT_NE(StructureFault(example, {}), "");
    struct Case {
        int index;
        std::string replacement;  // UTF-8; "<erase>" removes the line
    };
    const Case broken[] = {{13, "<erase>"}, {5, "<erase>"}, {15, "<erase>"},      {18, "<erase>"},
                           {9, "   ТО"},    {6, "ШАГ "},    {12, "ДЕЛАЙ другая"}, {3, "НАЧ "}};
    for (const Case& c : broken) {
        // Each damage is done to a fresh copy; on a shared one, the first fault would hide whether
        // the later ones are noticed.
        AlgorithmText text = example;
        if (c.replacement == "<erase>") {
            text.lines.erase(text.lines.begin() + c.index);
        } else {
            text.lines[static_cast<std::size_t>(c.index)] = W(c.replacement);
        }
        EXPECT_NE(StructureFault(text, {W("обход")}), "") << c.index;
    }
}

}  // namespace
}  // namespace vertunya
