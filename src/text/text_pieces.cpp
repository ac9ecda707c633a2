/*
 * Holds the byte-level helpers for trimming, joining and ordering text. They work on single bytes,
 * which is right for Windows-1251, where one byte is one character, and none of them changes its
 * input.
 */
#include "text/text_pieces.h"

namespace vertunya {

std::size_t LeadingBlankCount(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) ++i;
    return i;
}

std::string_view TrimLeading(std::string_view text) { return text.substr(LeadingBlankCount(text)); }

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr clips at the end of the text, so a text shorter than the prefix compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

std::string Join(std::initializer_list<std::string_view> pieces) {
    std::size_t total = 0;
    for (auto piece : pieces) total += piece.size();
    std::string out;
    out.reserve(total);
    for (auto piece : pieces) out.append(piece);
    return out;
}

std::string IntToText(long long value) { return std::to_string(value); }

std::vector<int> RussianSortKey(std::string_view text) {
    std::vector<int> key;
    key.reserve(text.size());
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        // Codes are doubled below, leaving odd numbers free: Ё gets 395, between Е at 394 and Ж at
        // 396. Both its cases must be caught before the folding, which assumes a distance of 32.
        if (b == 0xB8 || b == 0xA8) {
            key.push_back(0xC5 * 2 + 1);
            continue;
        }
        if (b >= 0xE0) b = static_cast<unsigned char>(b - 32);
        if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 32);
        key.push_back(b * 2);
    }
    return key;
}

}  // namespace vertunya
