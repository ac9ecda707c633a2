/*
 * Brings course files to Windows-1251 and picks small fields out of their text. CourseText asks
 * IsUtf8CourseText first and converts only when it says yes, while DeclaredPageCharset just
 * reports the name a page gives and converts nothing. Columns and ColumnInteger serve fixed-width
 * lines: the first cuts a field out, the second can read such a piece as a number.
 */
#include "text/course_text.h"

#include <algorithm>

#include "text/win1251.h"

namespace vertunya {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Capitals are left out because the page's head is lowered before its characters get here.
bool IsCharsetChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

bool IsUtf8CourseText(std::string_view bytes) {
    // The mark alone decides, even if malformed bytes follow it; the conversion then turns those
    // into '?'.
    return bytes.starts_with(kByteOrderMark) || IsUtf8BeyondAscii(bytes);
}

std::string CourseText(std::string bytes) {
    if (!IsUtf8CourseText(bytes)) return bytes;
    std::string_view text = bytes;
    // The mark has to go before the conversion: Windows-1251 lacks U+FEFF, so it would come out as
    // a leading '?'.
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
        const std::string_view tag = std::string_view(head).substr(
            from, end == std::string::npos ? std::string::npos : end - from);
        // Moving past "<meta" before the continue below keeps the search from finding the same tag
        // forever.
        from += 5;
        const std::size_t at = tag.find("charset");
        if (at == std::string_view::npos) continue;
        // 7 is the length of "charset". In charset="UTF-8", already lowered, i skips the equals
        // sign and the quote, j stops at the closing quote, and utf-8 is returned.
        std::size_t i = at + 7;
        while (i < tag.size() &&
               (tag[i] == ' ' || tag[i] == '=' || tag[i] == '"' || tag[i] == '\''))
            ++i;
        std::size_t j = i;
        while (j < tag.size() && IsCharsetChar(tag[j])) ++j;
        if (j > i) return std::string(tag.substr(i, j - i));
    }
    return {};
}

std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
    // These checks keep first - 1 from wrapping and inside the line; substr clips the far end, so
    // columns 3 to 10 of "abcdef" give "cdef".
    if (first == 0 || first > line.size() || last < first) return {};
    return line.substr(first - 1, last - first + 1);
}

std::optional<int> ColumnInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digits_start = i;
    int value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Refusing the tenth digit before it is added keeps value at 999999999 or less, which a
        // 32-bit int holds. Leading zeros count as digits too.
        if (i - digits_start >= 9) return std::nullopt;
        value = value * 10 + (text[i] - '0');
        ++i;
    }
    // A blank field, a lone sign and "12 " with its trailing blank all end here, while "  -12"
    // gives -12.
    if (i == digits_start || i != text.size()) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace vertunya
