/*
 * Checks the Russian sentences that DescribeField builds from a field, an executor state and a
 * trace. Said turns the Win1251 result into UTF-8, so the expected literals can stand in the
 * source as plain text. The cases start from TaskField, a 12 by 12 field with Start at (1, 1) and
 * Target at (10, 4), and change just the part under test.
 */
#include "world/field_description.h"

#include <gtest/gtest.h>

#include "text/win1251.h"

namespace vertunya {
namespace {

Field TaskField() {
    Field field;
    field.Size = 12;
    field.Start = {1, 1};
    field.HasTarget = true;
    field.Target = {10, 4};
    // A wall below cell (1, 1) and one right of it.
    field.HorizontalWalls = {{1, 1}};
    field.VerticalWalls = {{1, 1}};
    return field;
}

std::string Said(const Field& field, const ExecutorState& executor, const Trace& trace = {}) {
    return Win1251ToUtf8(DescribeField(field, executor, trace));
}

TEST(FieldDescription, TellsPlaceFacingPointsAndTrace) {
    const Field field = TaskField();
    EXPECT_EQ(Said(field, {1, 1, kEast}),
              "Вертуня: столбец 1, строка 1, смотрит на восток, стоит в точке А. "
              "Точка А: столбец 1, строка 1. Точка Б: столбец 10, строка 4. "
              "Рядом: впереди стена, справа стена. Следа нет.");
}

TEST(FieldDescription, SidesGoByFacingAndTellTheEdgeFromAWall) {
    const Field field = TaskField();
    struct Case {
        ExecutorState executor;
        const char* walls;
    };
    // A side is named relative to the facing. Row 0 is the north edge and row 11 the south one, so
    // facing west at (0, 0) has the edge on the right too, and so has facing east at (11, 11).
    const Case cases[] = {
        // Facing north at (1, 1): the wall below is behind, the one to the east on the right.
        {{1, 1, kNorth}, "Рядом: сзади стена, справа стена."},
        {{1, 1, kSouth}, "Рядом: впереди стена, слева стена."},
        {{0, 0, kWest}, "Рядом: впереди край поля, справа край поля."},
        {{11, 11, kEast}, "Рядом: впереди край поля, справа край поля."},
        {{5, 5, kEast}, "Рядом стен нет."},
    };
    for (const Case& c : cases) {
        EXPECT_NE(Said(field, c.executor).find(c.walls), std::string::npos)
            << Said(field, c.executor);
    }
}

TEST(FieldDescription, MovableWallCountsInItsPlacementOnly) {
    Field field = TaskField();
    field.MovableWallCount = 1;
    // Facing east from (5, 5), the 'V' segment of state 1 lies ahead, and the 'H' segment of state
    // 2, below the cell, lies on the right.
    field.MovableWalls[0] = {{'V', 5, 5}, {'H', 5, 5}, 1};
    EXPECT_NE(Said(field, {5, 5, kEast}).find("Рядом: впереди стена."), std::string::npos);
    field.MovableWalls[0].State = 2;
    EXPECT_NE(Said(field, {5, 5, kEast}).find("Рядом: справа стена."), std::string::npos);
}

TEST(FieldDescription, OnTargetAndWithoutOne) {
    Field field = TaskField();
    EXPECT_NE(Said(field, {10, 4, kWest}).find("смотрит на запад, стоит в точке Б."),
              std::string::npos);
    field.HasTarget = false;
    field.Target = {-1, -1};
    EXPECT_NE(Said(field, {10, 4, kWest}).find("Точки Б нет."), std::string::npos);
}

TEST(FieldDescription, CountsTraceSegmentsWithTheRightWord) {
    const Field field = TaskField();
    struct Case {
        int segments;
        const char* said;
    };
    // Russian picks the noun form by the last digits: 21 goes with 1 and 22 with 3, but 11 goes
    // with 5.
    const Case cases[] = {{1, "След: 1 отрезок."},   {3, "След: 3 отрезка."},
                          {5, "След: 5 отрезков."},  {11, "След: 11 отрезков."},
                          {21, "След: 21 отрезок."}, {22, "След: 22 отрезка."}};
    for (const Case& c : cases) {
        Trace trace;
        for (int i = 0; i < c.segments; ++i) {
            // Even and odd i take turns, so 3 gives horizontal (0, 0), vertical (0, 0) and
            // horizontal (1, 0): no segment comes twice.
            if (i % 2 == 0) {
                trace.AddHorizontal({static_cast<int16_t>(i / 2), 0});
            } else {
                trace.AddVertical({0, static_cast<int16_t>(i / 2)});
            }
        }
        const std::string said = Said(field, {5, 5, kEast}, trace);
        // Cutting from the last "След" to the end also checks that the trace sentence closes the
        // description.
        EXPECT_EQ(said.substr(said.rfind("След")), c.said);
    }
}

}  // namespace
}  // namespace vertunya
