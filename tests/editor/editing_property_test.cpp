// Thousands of random editing operations at random lines: a text built from the skeleton
// keeps its structure after every one, and on any loaded text no operation reads outside
// the lines (the sanitized build checks every access).

#include <gtest/gtest.h>

#include <array>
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
        const auto condition = Below(2) ? WallCondition::Wall : WallCondition::NoWall;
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

}  // namespace
}  // namespace vertunya
