/*
 * Words the messages about files that exceed a limit, and provides the line splitting and name
 * comparison used on file contents and names. The two message functions only compose text from a
 * name and a limit; they measure nothing themselves. LimitText supplies the size for the message
 * about bytes, while the one about tags prints its limit as a plain number.
 */
#include "text/text_file.h"

#include "text/text_pieces.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"

namespace vertunya {

std::string LimitText(std::size_t limit) {
    // Megabytes are used only when they come out whole: 8 << 20 gives "8 МБ", but one and a half
    // megabytes give "1536 КБ". The kilobyte form drops any remainder.
    if (limit >= (std::size_t{1} << 20) && limit % (std::size_t{1} << 20) == 0) {
        return Join({IntToText(static_cast<long long>(limit >> 20)), " МБ"_w});
    }
    return Join({IntToText(static_cast<long long>(limit >> 10)), " КБ"_w});
}

std::string TooLargeFileText(std::string_view file_name, std::size_t limit) {
    return Join({"Файл "_w, file_name, " слишком велик: в нём больше "_w, LimitText(limit),
                 ".\rТакой файл не читается."_w});
}

std::string TooManyTagsText(std::string_view file_name, std::size_t limit) {
    return Join({"Файл "_w, file_name, " слишком сложен: в нём больше "_w,
                 IntToText(static_cast<long long>(limit)), " тегов.\rТакой файл не читается."_w});
}

std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(bytes.substr(start, i - start));
            // The LF of a CR LF pair is skipped here, or it would add an empty line: "a\r\n\nb"
            // gives "a", "" and "b".
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

namespace {

// Only A to Z change, so names that differ in the case of Cyrillic letters stay different.
char LowerLatin(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameIgnoringLatinCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerLatin(a[i]) != LowerLatin(b[i])) return false;
    }
    return true;
}

std::string PathText(std::string_view host_path) { return Utf8ToWin1251(host_path); }

}  // namespace vertunya
