/*
 * Puts the state of the field into Russian sentences: the executor's cell and direction, the
 * points А and Б, what blocks each of its four sides, and the length of the trace. DescribeField
 * appends them in that order to one string and changes nothing it is given. Walls are found with
 * the same test that stops a move, asked once per side.
 */
#include "world/field_description.h"

#include <array>
#include <string_view>

#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

std::string_view DirectionName(int direction) {
    switch (direction) {
        case kEast:
            return "восток"_w;
        case kNorth:
            return "север"_w;
        case kWest:
            return "запад"_w;
        case kSouth:
            return "юг"_w;
        default:
            return "восток"_w;
    }
}

std::string CellText(CellPoint cell) {
    return Join({"столбец "_w, IntToText(cell.X), ", строка "_w, IntToText(cell.Y)});
}

bool OnField(const Field& field, CellPoint cell) {
    return cell.X >= 0 && cell.Y >= 0 && cell.X < field.Size && cell.Y < field.Size;
}

// The word after a count, as Russian wants it: 1 and 21 отрезок, 2..4 отрезка, else отрезков.
std::string_view SegmentWord(std::size_t count) {
    // 11 to 14 are tested first, as their last digit would mislead: 112 gives 12 here and takes
    // отрезков, while 22 goes on to its last digit 2 and takes отрезка.
    const std::size_t tens = count % 100;
    const std::size_t ones = count % 10;
    if (tens >= 11 && tens <= 14) return " отрезков"_w;
    if (ones == 1) return " отрезок"_w;
    if (ones >= 2 && ones <= 4) return " отрезка"_w;
    return " отрезков"_w;
}

}  // namespace

std::string DescribeField(const Field& field, const ExecutorState& executor, const Trace& trace) {
    const CellPoint at{executor.X, executor.Y};
    std::string text =
        Join({"Вертуня: "_w, CellText(at), ", смотрит на "_w, DirectionName(executor.Direction)});
    if (at == field.Start) text += ", стоит в точке А"_w;
    if (field.HasTarget && at == field.Target) text += ", стоит в точке Б"_w;
    text += ". "_w;

    text += Join({"Точка А: "_w, CellText(field.Start), ". "_w});
    // A target outside the field, such as the default (-1, -1), is told as no point Б even when
    // HasTarget is set.
    if (field.HasTarget && OnField(field, field.Target)) {
        text += Join({"Точка Б: "_w, CellText(field.Target), ". "_w});
    } else {
        text += "Точки Б нет. "_w;
    }

    // The sides in the order a pupil turns to them: ahead, then left (ПОВОРОТ turns left),
    // behind and right.
    struct Side {
        int turn;
        std::string_view name;
    };
    static constexpr std::array<Side, 4> kSides = {{
        {0, "впереди"_w},
        {90, "слева"_w},
        {180, "сзади"_w},
        {270, "справа"_w},
    }};
    std::string walls;
    for (const Side& side : kSides) {
        ExecutorState facing = executor;
        // The remainder keeps the sum among the four directions: facing north (90), the right side
        // is 90 + 270 = 360, so 0, east.
        facing.Direction = static_cast<int16_t>((executor.Direction + side.turn) % 360);
        if (!IsMoveBlocked(field, facing)) continue;
        const ExecutorState beyond = MovedOneCell(facing);
        // MovedOneCell tests no walls, so it can leave the field: from X 11 facing east at Size 12
        // it gives 12, told as the edge. The edge is named even if a wall is listed there too.
        const bool edge = !OnField(field, {beyond.X, beyond.Y});
        if (!walls.empty()) walls += ", "_w;
        walls += Join({side.name, edge ? " край поля"_w : " стена"_w});
    }
    text += walls.empty() ? "Рядом стен нет. "_w : Join({"Рядом: "_w, walls, ". "_w});

    // Trace holds a segment once, so walking back over the same path does not raise this count.
    const std::size_t segments = trace.HorizontalSteps.size() + trace.VerticalSteps.size();
    if (segments == 0) {
        text += "Следа нет."_w;
    } else {
        text += Join({"След: "_w, IntToText(static_cast<long long>(segments)),
                      SegmentWord(segments), "."_w});
    }
    return text;
}

}  // namespace vertunya
