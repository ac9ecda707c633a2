/*
 * Checks and tidies the names the pupil types and gives the topics their names. The functions keep
 * no state and work on Windows-1251 bytes, so one byte is one character throughout.
 */
#include "lessons/pass_dialogs.h"

#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

constexpr std::size_t kMaxNamePartLength = 20;

}  // namespace

bool IsAcceptedNameCharacter(unsigned char code) {
    return code == 0x08 || code == ' ' || code == ',' || code >= 0xC0;
}

bool IsAcceptedNameText(std::string_view text) {
    for (const char c : text) {
        if (!IsAcceptedNameCharacter(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string TrimBlanks(std::string_view text) {
    // The codes are compared as unsigned: where char is signed, Russian letters are negative and
    // would be trimmed as blanks. A text of blanks alone ends with first equal to last and gives
    // an empty string.
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
    return std::string(text.substr(first, last - first));
}

bool IsBlankName(std::string_view text) { return TrimBlanks(text).empty(); }

std::string TidyNamePart(std::string_view text) {
    std::string tidy = TrimBlanks(text);
    // Cut after trimming, so that blanks in front do not use up the limit.
    if (tidy.size() > kMaxNamePartLength) tidy.resize(kMaxNamePartLength);
    if (!tidy.empty()) {
        const auto first = static_cast<unsigned char>(tidy[0]);
        // Small letters are E0..FF and each capital lies 32 lower: E0 becomes C0.
        if (first >= 0xE0) tidy[0] = static_cast<char>(first - 32);
    }
    return tidy;
}

std::string MakePupilName(std::string_view surname, std::string_view first_name) {
    return Join({" ", surname, " ", first_name});
}

std::string TopicNameOf(int topic_number) {
    switch (topic_number) {
        case 1:
            return std::string("Линейные алгоритмы"_w);
        case 2:
            return std::string("Вспомогательные алгоритмы"_w);
        case 3:
            return std::string("Ветвления"_w);
        case 4:
            return std::string("Циклы"_w);
        case 5:
            return std::string("Сложные алгоритмы"_w);
        default:
            return {};
    }
}

}  // namespace vertunya
