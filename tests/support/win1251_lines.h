#pragma once

// Test texts are written in UTF-8; the program holds its lines in Windows-1251.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "text/win1251.h"

namespace vertunya::testing {

inline std::vector<std::string> Win1251Lines(std::initializer_list<std::string_view> utf8) {
    std::vector<std::string> lines;
    for (std::string_view line : utf8) lines.push_back(Utf8ToWin1251(line));
    return lines;
}

}  // namespace vertunya::testing
