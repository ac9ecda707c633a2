// Thousands of random editing operations at random lines: a text built from the skeleton
// keeps its structure after every one, and on any loaded text no operation reads outside
// the lines (the sanitized build checks every access).

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>

#include "editor/editing.h"
#include "editor_test_support.h"
#include "support/fakes.h"

namespace vertunya {
namespace {

using testing::ScriptedMessages;
using testing::StructureFault;

constexpr int kOperationKinds = 16;

struct RandomEditing {
    std::mt19937 random;
    std::array<int, kOperationKinds> done{};
    // Called once the line is aimed at, right before the operation itself.
    std::function<void()> before_operation;

    explicit RandomEditing(unsigned seed) : random(seed) {}

    int Below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    std::string Name() {
        static const std::string_view names[] = {"а"_w, "б"_w, "в г"_w, "1x", "", "_", " д"_w};
        return std::string(names[Below(7)]);
    }

    // Selects a random line of one of these kinds, as the pupil aims at a line before
    // deleting it; often, not always, so that deletions also meet lines they refuse.
    void Aim(AlgorithmEditor& editor, std::initializer_list<LineKind> kinds) {
        if (Below(4) == 0) return;
        const AlgorithmText& text = editor.Text();
        std::vector<int> candidates;
        for (int i = 0; i < text.LineCount(); ++i) {
            const LineKind kind = RecogniseLine(text.lines[std::size_t(i)]);
            if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) candidates.push_back(i);
        }
        if (!candidates.empty())
            editor.SelectLine(candidates[std::size_t(Below(int(candidates.size())))]);
    }

    // One operation as the pupil could reach it; returns its kind.
    int Apply(AlgorithmEditor& editor) {
        const int kind = Below(kOperationKinds);
        const auto mode = Below(2) ? ProcedurePanelMode::Call : ProcedurePanelMode::Describe;
        const auto condition = Below(2) ? Condition::Wall : Condition::NoWall;
        switch (kind) {
            case 9:
                Aim(editor, {LineKind::Step, LineKind::Jump, LineKind::Turn, LineKind::Call,
                             LineKind::Comment, LineKind::Empty});
                break;
            case 10:
                Aim(editor, {LineKind::Call});
                break;
            case 11:
            case 12:
                Aim(editor, {LineKind::BranchHead, LineKind::LoopHead});
                break;
            case 13:
                Aim(editor, {LineKind::Else});
                break;
            case 14:
                Aim(editor, {LineKind::ProcedureHead});
                break;
        }
        if (before_operation) before_operation();
        const ContextMenuState menu = editor.MenuState();
        const std::vector<std::string> lines_before = editor.Text().lines;
        bool allowed = true;
        EditResult result;
        switch (kind) {
            case 0:
                result.Done = editor.SelectLine(Below(editor.Text().LineCount() + 2) - 1) >= 0;
                break;
            case 1:
                Aim(editor, {LineKind::BranchHead, LineKind::LoopHead, LineKind::Else,
                             LineKind::BranchEnd, LineKind::LoopEnd, LineKind::ProcedureEnd});
                result.Done = true;
                break;
            case 2:
                result = editor.InsertCommand(static_cast<Command>(Below(3)));
                break;
            case 3:
                result = editor.InsertBranch(condition);
                break;
            case 4:
                result = editor.InsertLoop(condition);
                break;
            case 5:
                result = editor.EnterNewProcedureName(mode, Name());
                break;
            case 6:
                if (!editor.ProcedureNames().empty()) {
                    const auto& names = editor.ProcedureNames();
                    result = editor.ApplyProcedureName(mode, names[Below(int(names.size()))]);
                }
                break;
            case 7:
                result = editor.InsertEmptyLine();
                break;
            case 8:
                result = editor.InsertComment(Below(2) ? "" : "ШАГ"_w);
                break;
            case 9:
                allowed = menu.DeleteLine;
                result = editor.DeleteLine();
                break;
            case 10:
                allowed = menu.DeleteLine;
                result = editor.PressDeleteKey();
                break;
            case 11:
            case 12:
                allowed = menu.DeleteConstruct;
                result = editor.DeleteConstruct();
                break;
            case 13:
                allowed = menu.DeleteElse;
                result = editor.DeleteElse();
                break;
            case 14:
                allowed = menu.DeleteProcedure;
                result = editor.DeleteProcedure();
                break;
            case 15:
                if (Below(40) == 0) result = editor.DeleteBody(1 + Below(9), Below(2) == 1);
                break;
        }
        // A deletion whose menu item is off leaves the text alone.
        if (!allowed) {
            EXPECT_EQ(editor.Text().lines, lines_before) << "operation " << kind;
        }
        if (result.FirstVisibleRow) {
            EXPECT_GE(*result.FirstVisibleRow, 0);
            EXPECT_LT(*result.FirstVisibleRow, editor.Text().LineCount());
        }
        if (result.Done) ++done[static_cast<std::size_t>(kind)];
        return kind;
    }
};

std::string Dump(const AlgorithmText& text) {
    std::string out;
    for (int i = 0; i < text.LineCount(); ++i) {
        out += (i == text.current ? "> " : "  ") + Win1251ToUtf8(text.lines[std::size_t(i)]) + "\n";
    }
    return out;
}

TEST(EditingProperty, RandomOperationsOnASkeletonKeepEveryInvariant) {
    ScriptedMessages messages;
    AlgorithmEditor editor(messages, 16);
    editor.NewSkeleton(2, false);
    RandomEditing editing(20240611);
    for (int step = 0; step < 6000; ++step) {
        // Now and then a run marks lines while every operation must stay idle.
        if (editing.Below(100) == 0) {
            editor.SetRunInProgress(true);
            const AlgorithmText before = editor.Text();
            editor.Text().current = editing.Below(editor.Text().LineCount());
            const int marked = editor.Text().current;
            for (int k = 0; k < 5; ++k) editing.Apply(editor);
            EXPECT_EQ(editor.Text().lines, before.lines);
            EXPECT_EQ(editor.Text().current, marked);
            editor.SetRunInProgress(false);
        }
        const int kind = editing.Apply(editor);
        const std::string fault = StructureFault(editor.Text(), editor.ProcedureNames());
        ASSERT_EQ(fault, "") << "step " << step << ", operation " << kind << "\n"
                             << Dump(editor.Text());
        const AlgorithmStatistics counted = CountStatistics(editor.Text());
        ASSERT_EQ(editor.Statistics().Stored(),
                  (StoredStatistics{counted.Commands, counted.Procedures, counted.Branches,
                                    counted.Loops}))
            << "step " << step;
    }
    // Every kind of operation has acted many times, so the walk is no idle one.
    for (int kind = 0; kind < kOperationKinds; ++kind) {
        EXPECT_GT(editing.done[std::size_t(kind)], 5) << "operation " << kind;
    }
}

// Lines of broken texts: constructs and descriptions without their ends, markers alone.
std::vector<std::string> RandomBrokenText(RandomEditing& editing) {
    static const std::string_view vocabulary[] = {
        "АЛГОРИТМ ПУТЬ_1"_w,
        "    Дано: Исполнитель в т.А"_w,
        "Надо: Воспроизвести образец"_w,
        "НАЧ"_w,
        "КОН"_w,
        "ШАГ"_w,
        "ЕСЛИ впереди стена"_w,
        "ЕСЛИ"_w,
        "ТО"_w,
        "ИНАЧЕ"_w,
        "ВСЁ"_w,
        "ПОКА впереди НЕ стена"_w,
        "НЦ"_w,
        "КЦ"_w,
        "ПРОЦЕДУРА а"_w,
        "ПРОЦЕДУРА"_w,
        "КОНЕЦ ПРОЦЕДУРЫ"_w,
        "ДЕЛАЙ а"_w,
        "ДЕЛАЙ"_w,
        "//"_w,
        "",
        "\t",
        "мусор"_w,
    };
    std::vector<std::string> lines;
    const int count = editing.Below(14);
    for (int i = 0; i < count; ++i) {
        lines.push_back(std::string(std::size_t(editing.Below(3)), ' ') +
                        std::string(vocabulary[editing.Below(std::size(vocabulary))]));
    }
    return lines;
}

TEST(EditingProperty, RandomOperationsOnBrokenLoadedTextsStayInsideTheText) {
    ScriptedMessages messages;
    AlgorithmEditor editor(messages, 3);
    RandomEditing editing(7);
    for (int text = 0; text < 600; ++text) {
        ASSERT_TRUE(editor.LoadLines(RandomBrokenText(editing)));
        for (int step = 0; step < 30; ++step) {
            editing.Apply(editor);
            const AlgorithmText& t = editor.Text();
            ASSERT_TRUE(t.current == kNoLine || t.HasLine(t.current)) << Dump(t);
        }
    }
}

EditorState StateOf(const AlgorithmEditor& editor) {
    return {editor.Text(), editor.ProcedureNames(), editor.Statistics()};
}

// The lines, names and statistics; a move of the current line alone is no edit.
bool SameWork(const EditorState& a, const EditorState& b) {
    return a.Text.lines == b.Text.lines && a.Names == b.Names &&
           a.Statistics.Rows() == b.Statistics.Rows();
}

// The list scrolled so that the current line is one of the rows it shows.
void ExpectCurrentLineInView(const AlgorithmEditor& editor, const EditResult& result) {
    ASSERT_TRUE(result.FirstVisibleRow.has_value());
    const int row = *result.FirstVisibleRow;
    const int current = std::max(editor.Text().current, 0);
    EXPECT_LE(row, current);
    EXPECT_LT(current, row + 2 * editor.HalfRows());
}

// Random edits, loads, selections, undos and redos against a model of what was done and
// taken back: every undo gives back the exact state before its edit, every redo the exact
// state after it, and in the end the whole walk is undone and redone step by step.
TEST(EditingProperty, UndoAndRedoGiveBackEveryStateExactly) {
    ScriptedMessages messages;
    AlgorithmEditor editor(messages, 8);
    editor.NewSkeleton(3, true);
    RandomEditing editing(19);
    struct Edit {
        EditorState before, after;
    };
    std::vector<Edit> done;
    std::vector<Edit> undone;
    EditorState before;
    editing.before_operation = [&] { before = StateOf(editor); };
    int undos = 0;
    int redos = 0;
    // Ctrl+Z (back) or Ctrl+Y: the edit moves from one list to the other, and the editor
    // holds the state from before it (back) or from right after it.
    const auto take = [&](bool back) {
        std::vector<Edit>& from = back ? done : undone;
        std::vector<Edit>& to = back ? undone : done;
        const EditorState now = StateOf(editor);
        const EditResult result = back ? editor.Undo() : editor.Redo();
        if (from.empty()) {
            ASSERT_FALSE(result.Done);
            ASSERT_TRUE(StateOf(editor) == now);
            return;
        }
        ASSERT_TRUE(result.Done);
        const EditorState& expected = back ? from.back().before : from.back().after;
        ASSERT_TRUE(StateOf(editor) == expected) << Dump(editor.Text());
        ExpectCurrentLineInView(editor, result);
        to.push_back(std::move(from.back()));
        from.pop_back();
        ++(back ? undos : redos);
    };
    const auto undo = [&] { take(true); };
    const auto redo = [&] { take(false); };
    for (int step = 0; step < 2000; ++step) {
        const int choice = editing.Below(20);
        if (choice < 11 || choice == 19) {
            if (choice == 19) {
                before = StateOf(editor);
                ASSERT_TRUE(editor.LoadLines(RandomBrokenText(editing)));
            } else {
                editing.Apply(editor);
            }
            const EditorState after = StateOf(editor);
            if (!SameWork(before, after)) {
                done.push_back({before, after});
                undone.clear();
            }
        } else if (choice < 15) {
            // A pupil takes back a few edits in a row, and brings some of them again.
            for (int k = editing.Below(5); k >= 0; --k) {
                ASSERT_NO_FATAL_FAILURE(undo()) << "step " << step;
            }
        } else if (choice < 17) {
            for (int k = editing.Below(4); k >= 0; --k) {
                ASSERT_NO_FATAL_FAILURE(redo()) << "step " << step;
            }
        } else if (choice == 17) {
            editor.SelectLine(editing.Below(editor.Text().LineCount() + 1));
        } else {
            // While a run lasts neither key changes anything.
            editor.SetRunInProgress(true);
            const EditorState now = StateOf(editor);
            EXPECT_FALSE(editor.Undo().Done);
            EXPECT_FALSE(editor.Redo().Done);
            ASSERT_TRUE(StateOf(editor) == now);
            editor.SetRunInProgress(false);
        }
        ASSERT_EQ(editor.CanUndo(), !done.empty()) << "step " << step;
        ASSERT_EQ(editor.CanRedo(), !undone.empty()) << "step " << step;
    }
    EXPECT_GT(undos, 200);
    EXPECT_GT(redos, 100);
    ASSERT_LT(done.size() + undone.size(), EditHistory::kStepsKept);

    while (!undone.empty()) ASSERT_NO_FATAL_FAILURE(redo());
    const EditorState last = StateOf(editor);
    while (!done.empty()) ASSERT_NO_FATAL_FAILURE(undo());
    EXPECT_FALSE(editor.Undo().Done);
    while (!undone.empty()) ASSERT_NO_FATAL_FAILURE(redo());
    EXPECT_TRUE(StateOf(editor) == last);
}

TEST(EditingProperty, HistoryKeepsHundredsOfStepsAndANewTaskStartsFresh) {
    ScriptedMessages messages;
    AlgorithmEditor editor(messages, 8);
    editor.NewSkeleton(1, true);
    const EditorState skeleton = StateOf(editor);
    const int edits = static_cast<int>(EditHistory::kStepsKept) + 40;
    for (int i = 0; i < edits; ++i) ASSERT_TRUE(editor.InsertCommand(Command(i % 3)).Done);
    int undone = 0;
    while (editor.Undo().Done) ++undone;
    // The oldest edits went first: what is left is the text of the first forty.
    EXPECT_EQ(undone, static_cast<int>(EditHistory::kStepsKept));
    EXPECT_EQ(editor.Text().LineCount(), skeleton.Text.LineCount() + 40);
    while (editor.Redo().Done) {
    }
    EXPECT_EQ(editor.Text().LineCount(), skeleton.Text.LineCount() + edits);

    // Deleting the body and loading a file are edits too.
    ASSERT_TRUE(editor.DeleteBody(1, true).Done);
    ASSERT_TRUE(editor.LoadLines(
        {std::string("АЛГОРИТМ ПУТЬ_1"_w), std::string("НАЧ"_w), std::string("КОН"_w)}));
    ASSERT_TRUE(editor.Undo().Done);
    EXPECT_TRUE(SameWork(StateOf(editor), skeleton));
    ASSERT_TRUE(editor.Undo().Done);
    EXPECT_EQ(editor.Text().LineCount(), skeleton.Text.LineCount() + edits);

    // Every way a task starts leaves nothing to take back or bring again.
    for (const int start : {0, 1, 2}) {
        ASSERT_TRUE(editor.InsertCommand(Command::Step).Done);
        ASSERT_TRUE(editor.Undo().Done);
        ASSERT_TRUE(editor.CanRedo());
        if (start == 0) editor.NewSkeleton(2, false);
        if (start == 1) editor.StartWithText(skeleton.Text.lines, {});
        if (start == 2) editor.EmptyText();
        EXPECT_FALSE(editor.CanUndo()) << start;
        EXPECT_FALSE(editor.CanRedo()) << start;
        EXPECT_FALSE(editor.Undo().Done) << start;
        EXPECT_FALSE(editor.Redo().Done) << start;
        if (start == 2) editor.NewSkeleton(1, true);
    }
}

}  // namespace
}  // namespace vertunya
