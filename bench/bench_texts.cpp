/*
 * Builds the fields and Russian-language algorithm texts that the benchmarks run. The texts are
 * written as UTF-8 literals and converted line by line to Windows-1251 on the way out. Fields and
 * texts are matched by geometry: a side's step count, or a loop that tests for the wall ahead, has
 * to fit the field's size and walls. Cells are (x, y) with y growing downward, and ПОВОРОТ turns
 * left, so the walks turn right with three in a row.
 */
#include "bench_texts.h"

#include <algorithm>
#include <set>
#include <utility>

#include "text/win1251.h"

namespace vertunya::bench {

namespace {

// The result has no current line; a caller that needs one sets it afterwards, as HeaviestTask
// does.
AlgorithmText FromUtf8(const std::vector<std::string>& utf8_lines) {
    AlgorithmText text;
    for (const std::string& line : utf8_lines) text.lines.push_back(Utf8ToWin1251(line));
    text.current = kNoLine;
    return text;
}

const std::vector<std::string> kHeader = {"АЛГОРИТМ ПУТЬ_1", "    Дано: Исполнитель в т.А",
                                          "    Надо: Воспроизвести образец", "НАЧ"};

}  // namespace

double Least(const std::vector<double>& values) {
    // An empty list gives 0.0, since min_element would return end(), which must not be
    // dereferenced.
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

Field OpenField() {
    Field field;
    field.Size = 12;
    // The bottom-left corner: eleven steps east, a turn to the north, and so on round the
    // border without ever meeting its edge.
    field.Start = {0, 11};
    field.StartDirection = kEast;
    return field;
}

Field SpiralField() {
    const int n = 15;
    // The cells of the spiral in order, clockwise inward from the top-left corner.
    std::vector<std::pair<int, int>> path;
    int left = 0, top = 0, right = n - 1, bottom = n - 1;
    // Each pass adds one ring and ends just below its first cell, next to the start of the ring
    // inside: the outer ring ends at (0, 1) and the next begins at (1, 1). The last pass adds only
    // the centre, (7, 7).
    while (left <= right && top <= bottom) {
        for (int x = left; x <= right; ++x) path.emplace_back(x, top);
        for (int y = top + 1; y <= bottom; ++y) path.emplace_back(right, y);
        if (top < bottom)
            for (int x = right - 1; x >= left; --x) path.emplace_back(x, bottom);
        if (left < right)
            for (int y = bottom - 1; y > top; --y) path.emplace_back(left, y);
        ++left, ++top, --right, --bottom;
    }
    std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> open;
    for (std::size_t i = 1; i < path.size(); ++i) {
        // Both directions are stored because the wall tests below ask only from a cell to its
        // right or lower neighbour, while the path also runs left and up.
        open.insert({path[i - 1], path[i]});
        open.insert({path[i], path[i - 1]});
    }
    Field field;
    field.Size = n;
    field.Start = {0, 0};
    field.StartDirection = kEast;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // A wall goes wherever two neighbours are not consecutive on the path. (0, 0) and (0,
            // 1) touch but are 55 moves apart, so a horizontal wall is stored at (0, 0), the upper
            // cell. The field's own border is not listed.
            if (x + 1 < n && !open.count({{x, y}, {x + 1, y}}))
                field.VerticalWalls.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
            if (y + 1 < n && !open.count({{x, y}, {x, y + 1}}))
                field.HorizontalWalls.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
        }
    }
    return field;
}

AlgorithmText LinearText(int commands) {
    std::vector<std::string> lines = kHeader;
    int written = 0;
    while (written < commands) {
        // Eleven steps cross a 12-cell side, and the turn makes twelve commands a side. The count
        // may run out anywhere: 2000 gives 166 full sides and 8 more steps.
        for (int i = 0; i < 11 && written < commands; ++i, ++written) lines.push_back("    ШАГ");
        if (written < commands) {
            lines.push_back("    ПОВОРОТ");
            ++written;
        }
    }
    lines.push_back("КОН");
    return FromUtf8(lines);
}

AlgorithmText SpiralLoopsText() {
    return FromUtf8({kHeader[0], kHeader[1], kHeader[2], kHeader[3], "    ПОКА впереди НЕ стена",
                     "    НЦ", "        ПОКА впереди НЕ стена", "        НЦ", "            ШАГ",
                     "        КЦ", "        ПОВОРОТ", "        ПОВОРОТ", "        ПОВОРОТ",
                     "    КЦ", "КОН"});
}

// Each step and each corner is a further nested call: 224 steps and 28 corners on the 15×15
// spiral. The recursion ends where the way is blocked both ahead and to the right.
AlgorithmText SpiralRecursionText() {
    return FromUtf8({kHeader[0],
                     kHeader[1],
                     kHeader[2],
                     kHeader[3],
                     "    ДЕЛАЙ виток",
                     "КОН",
                     "ПРОЦЕДУРА виток",
                     "    ЕСЛИ впереди НЕ стена",
                     "       ТО",
                     "           ШАГ",
                     "           ДЕЛАЙ виток",
                     "       ИНАЧЕ",
                     "           ПОВОРОТ",
                     "           ПОВОРОТ",
                     "           ПОВОРОТ",
                     "           ЕСЛИ впереди НЕ стена",
                     "              ТО",
                     "                  ДЕЛАЙ виток",
                     "           ВСЁ",
                     "    ВСЁ",
                     "КОНЕЦ ПРОЦЕДУРЫ"});
}

HeavyTask HeaviestTask() {
    HeavyTask heavy;
    TaskDefinition& task = heavy.task;
    task.TaskNumber = 999;
    task.HasTarget = true;
    task.SeveralSizes = true;
    for (int n = kMinFieldSize; n <= kMaxFieldSize; ++n) {
        FieldLayout layout;
        layout.Start = {0, 0};
        layout.StartDirection = kEast;
        layout.Target = {static_cast<int16_t>(n - 1), static_cast<int16_t>(n - 1)};
        // Walls inside the field, off the walk along the top row and down the right side.
        for (int16_t i = 2; i + 2 < n; i += 2) {
            // The pair closes the top and left sides of cell (i, i); for size 12, i is 2, 4, 6 and
            // 8.
            layout.HorizontalWalls.push_back({i, static_cast<int16_t>(i - 1)});
            layout.VerticalWalls.push_back({static_cast<int16_t>(i - 1), i});
        }
        // Three walls that move between two places in the middle of the field.
        layout.MovableWalls[0] = {{'H', 4, 4}, {'V', 5, 5}, 0};
        layout.MovableWalls[1] = {{'V', 3, 7}, {'H', 6, 3}, 0};
        layout.MovableWalls[2] = {{'H', 7, 8}, {'V', 8, 2}, 0};
        layout.MovableWallCount = 3;
        // Layouts are indexed by size, with the smallest field at 0.
        task.Layouts[static_cast<std::size_t>(n - kMinFieldSize)] = {true, layout};
    }
    std::vector<std::string> body;
    for (const char* line : {"ПОКА впереди НЕ стена", "НЦ", "    ШАГ", "КЦ", "ПОВОРОТ", "ПОВОРОТ",
                             "ПОВОРОТ", "ПОКА впереди НЕ стена", "НЦ", "    ШАГ", "КЦ"}) {
        body.push_back(Utf8ToWin1251(line));
    }
    heavy.optimal_body = body;
    heavy.pupil = FromUtf8(
        {"АЛГОРИТМ ПУТЬ_1", "    Дано: Исполнитель в т.А", "    Надо: Исполнитель в т.Б", "НАЧ",
         "    ДЕЛАЙ вперёд", "    ПОВОРОТ", "    ПОВОРОТ", "    ПОВОРОТ", "    ДЕЛАЙ вперёд", "КОН",
         "ПРОЦЕДУРА вперёд", "    ПОКА впереди НЕ стена", "    НЦ", "       ЕСЛИ впереди НЕ стена",
         "          ТО", "              ШАГ", "       ВСЁ", "    КЦ", "КОНЕЦ ПРОЦЕДУРЫ"});
    heavy.pupil.current = 4;
    return heavy;
}

}  // namespace vertunya::bench
