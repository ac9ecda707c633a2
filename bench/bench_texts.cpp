#include "bench_texts.h"

#include <set>
#include <utility>

namespace vertunya::bench {

namespace {

AlgorithmText FromUtf8(const std::vector<std::string>& utf8_lines) {
    AlgorithmText text;
    for (const std::string& line : utf8_lines) text.lines.push_back(Utf8ToWin1251(line));
    text.current = kNoLine;
    return text;
}

const std::vector<std::string> kHeader = {"АЛГОРИТМ ПУТЬ_1", "    Дано: Исполнитель в т.А",
                                          "    Надо: Воспроизвести образец", "НАЧ"};

}  // namespace

Field OpenField() {
    Field field;
    field.Size = 12;
    field.Start = {0, 0};
    field.StartDirection = kEast;
    return field;
}

Field SpiralField() {
    const int n = 15;
    // The cells of the spiral in order, clockwise inward from the top-left corner.
    std::vector<std::pair<int, int>> path;
    int left = 0, top = 0, right = n - 1, bottom = n - 1;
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
        open.insert({path[i - 1], path[i]});
        open.insert({path[i], path[i - 1]});
    }
    Field field;
    field.Size = n;
    field.Start = {0, 0};
    field.StartDirection = kEast;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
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

}  // namespace vertunya::bench
