/*
 * Checks the two halves of editing a task's field: HitField turns a pixel into a cell or a wall
 * place, and TaskDraft applies such a hit to the task definition it holds. The draft tests start
 * from a task with only the 12x12 field and pass hits built by hand, so they need no window. A
 * draft method returns whether it changed anything, and the tests read the result back through
 * Definition, LayoutFor and the lines TaskFileLines would write.
 */
#include "course/task_draft.h"

#include <gtest/gtest.h>

#include "tasks/task_file_writer.h"

namespace vertunya {
namespace {

using Kind = FieldHit::Kind;

// Cells of 30 pixels from pixel 5 on: cell (0, 0) is 5..34.
TEST(HitField, TellsCellsFromTheEdgesBetweenThem) {
    struct Case {
        int px, py;
        FieldHit hit;
    };
    // Pixel 363 lies 28 pixels into column 11, as deep as pixel 33 lies in row 0, yet it gives a
    // Cell because no neighbour stands beyond it.
    const Case cases[] = {
        {20, 20, {Kind::Cell, {0, 0}}},
        {20, 33, {Kind::BottomEdge, {0, 0}}},  // near the bottom of (0,0)
        {20, 36, {Kind::BottomEdge, {0, 0}}},  // near the top of (0,1): the same edge
        {34, 20, {Kind::RightEdge, {0, 0}}},
        {20, 6, {Kind::Cell, {0, 0}}},  // the field's outer edge is no wall place
        {5 + 12 * 30 - 2, 20, {Kind::Cell, {11, 0}}},
        {4, 20, {}},  // outside the field
        {5 + 12 * 30, 20, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitField(c.px, c.py, 5, 30, 12), c.hit) << c.px << "," << c.py;
    }
}

// The size is marked usable in the layout and in the size menu alike, since the definition holds
// both.
HeldTask OneField() {
    HeldTask task;
    task.Definition.TaskNumber = 121;
    task.Definition.Layouts[0].Available = true;
    task.Definition.SizeMenu.ItemUsable[0] = true;
    return task;
}

TEST(TaskDraft, EveryChangeIsOneStepBackAndForth) {
    TaskDraft draft(OneField());
    const FieldHit edge{Kind::RightEdge, {3, 4}};
    EXPECT_TRUE(draft.ToggleWall(12, edge));
    EXPECT_TRUE(draft.MoveStart(12, {2, 2}));
    EXPECT_TRUE(draft.TurnStart(12));
    EXPECT_FALSE(draft.MoveStart(12, {12, 2}));  // off the field: no step
    EXPECT_FALSE(draft.ToggleWall(13, edge));    // a size the task does not have
    const FieldLayout& layout = *draft.Definition().LayoutFor(12);
    EXPECT_EQ(layout.VerticalWalls, (std::vector<CellPoint>{{3, 4}}));
    EXPECT_EQ(layout.StartDirection, kNorth);
    EXPECT_TRUE(draft.Modified());

    // Three changes were accepted and two refused, so exactly three undos succeed; the first takes
    // back the turn, the last change made.
    EXPECT_TRUE(draft.Undo());
    EXPECT_EQ(draft.Definition().LayoutFor(12)->StartDirection, kEast);
    EXPECT_TRUE(draft.Undo());
    EXPECT_TRUE(draft.Undo());
    EXPECT_FALSE(draft.Undo());
    EXPECT_FALSE(draft.Modified());
    // Redo starts with the oldest undone step, the wall. Toggling the same edge then removes it
    // and drops the move and the turn still waiting to be redone.
    EXPECT_TRUE(draft.Redo());
    EXPECT_EQ(draft.Definition().LayoutFor(12)->VerticalWalls.size(), 1u);
    EXPECT_TRUE(draft.ToggleWall(12, edge));  // a new change forgets what could be redone
    EXPECT_FALSE(draft.CanRedo());
    EXPECT_TRUE(draft.Definition().LayoutFor(12)->VerticalWalls.empty());
}

TEST(TaskDraft, SizesAndMovableWallsKeepTheFileFormInStep) {
    TaskDraft draft(OneField());
    EXPECT_TRUE(draft.ToggleWall(12, {Kind::BottomEdge, {1, 1}}));
    EXPECT_TRUE(draft.SetSizeAvailable(13, true));
    EXPECT_TRUE(draft.Definition().SeveralSizes);
    EXPECT_TRUE(draft.Definition().SizeMenu.Enabled);
    EXPECT_EQ(draft.Definition().LayoutFor(13)->HorizontalWalls.size(), 1u);  // a copy of 12
    // The 12x12 field cannot be taken away, even while 13x13 is there.
    EXPECT_FALSE(draft.SetSizeAvailable(12, false));

    // The arguments are size, wall index from 0, placement 1 or 2, and edge; a right edge is
    // stored as 'V' and a bottom edge as 'H', with the same cell.
    EXPECT_TRUE(draft.PlaceMovableWall(13, 0, 1, {Kind::RightEdge, {5, 5}}));
    EXPECT_TRUE(draft.PlaceMovableWall(13, 0, 2, {Kind::BottomEdge, {5, 6}}));
    EXPECT_FALSE(draft.PlaceMovableWall(13, 2, 1, {Kind::RightEdge, {1, 1}}));  // no wall 2 yet
    const MovableWall& wall = draft.Definition().LayoutFor(13)->MovableWalls[0];
    EXPECT_EQ(wall.Placement1, (WallSegment{'V', 5, 5}));
    EXPECT_EQ(wall.Placement2, (WallSegment{'H', 5, 6}));
    EXPECT_EQ(TaskFileLines(draft.Definition()).back(), "F");

    EXPECT_TRUE(draft.SetSizeAvailable(13, false));
    EXPECT_FALSE(draft.Definition().SeveralSizes);
    EXPECT_EQ(TaskFileLines(draft.Definition())[2][0], '0');

    // Б first appears in the last column of the top row; switching it off puts (-1, -1) back as
    // the mark of no target.
    EXPECT_TRUE(draft.SetHasTarget(true));
    EXPECT_EQ(draft.Definition().LayoutFor(12)->Target, (CellPoint{11, 0}));
    EXPECT_TRUE(draft.SetHasTarget(false));
    EXPECT_EQ(draft.Definition().LayoutFor(12)->Target, (CellPoint{-1, -1}));
}

}  // namespace
}  // namespace vertunya
