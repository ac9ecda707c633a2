/*
 * Settles which encoding a course file is in and brings its text to Windows-1251, converting only
 * when the bytes pass as UTF-8. The test looks for a byte-order mark first and validates the whole
 * text only without one. Two independent helpers find a page's declared charset and cut columns
 * from a line.
 */
#include "text/course_text.h"

#include <algorithm>

#include "text/win1251.h"

namespace vertunya {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Knows lower-case letters only, so the text must be lowered first.
bool IsCharsetChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

bool IsWellFormedUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t cp = 0;
        // 0xC0 and 0xC1 could only begin overlong forms, so they fall to the refusal below
        // together with stray continuation bytes.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            extra = 1;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            extra = 2;
            cp = b0 & 0x0F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            extra = 3;
            cp = b0 & 0x07;
        } else {
            return false;
        }
        // The remainder includes the lead byte, so it must exceed extra; this keeps the loop below
        // inside the text.
        if (bytes.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(bytes[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // E0 80 80 decodes to 0, which is overlong for three bytes; ED A0 80 gives the surrogate
        // U+D800.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

bool IsUtf8CourseText(std::string_view bytes) {
    // The mark settles it even if later bytes are malformed.
    if (bytes.starts_with(kByteOrderMark)) return true;
    const bool beyond_ascii = std::any_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // Pure ASCII answers false, as it needs no conversion.
    return beyond_ascii && IsWellFormedUtf8(bytes);
}

std::string CourseText(std::string bytes) {
    if (!IsUtf8CourseText(bytes)) return bytes;
    std::string_view text = bytes;
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    return Utf8ToWin1251(text);
}

std::string DeclaredPageCharset(std::string_view html) {
    // A page names its charset near its top; reading further would only cost time.
    std::string head(html.substr(0, 4096));
    std::transform(head.begin(), head.end(), head.begin(), LowerAscii);
    std::size_t from = 0;
    while ((from = head.find("<meta", from)) != std::string::npos) {
        const std::size_t end = head.find('>', from);
        // An unclosed tag runs to the end of the part read.
        const std::string_view tag = std::string_view(head).substr(
            from, end == std::string::npos ? std::string::npos : end - from);
        // Steps past "<meta" so that the next search can't find the same tag again.
        from += 5;
        const std::size_t at = tag.find("charset");
        if (at == std::string_view::npos) continue;
        std::size_t i = at + 7;
        while (i < tag.size() &&
               (tag[i] == ' ' || tag[i] == '=' || tag[i] == '"' || tag[i] == '\''))
            ++i;
        std::size_t j = i;
        while (j < tag.size() && IsCharsetChar(tag[j])) ++j;
        // An empty name doesn't end the search; a later tag may still give one.
        if (j > i) return std::string(tag.substr(i, j - i));
    }
    return {};
}

std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
    // Zero must be refused before the subtraction wraps, and a start beyond the line before substr
    // throws. Columns 3 to 5 of "abcd" give "cd".
    if (first == 0 || first > line.size() || last < first) return {};
    return line.substr(first - 1, last - first + 1);
}

}  // namespace vertunya
