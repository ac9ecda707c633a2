/*
 * Converts text between Windows-1251 and UTF-8 and tests bytes for being UTF-8. DecodeUtf8At reads
 * one character and reports failure as length 0; both the conversion to Windows-1251 and the
 * well-formedness test step through text with it, so they agree on what is malformed. The code
 * page itself comes from the table in the literal header, which the compile-time literals share.
 */
#include "text/win1251.h"

#include <algorithm>

#include "text/win1251_literal.h"

namespace vertunya {

namespace {

struct Utf8Char {
    char32_t code_point = 0;
    std::size_t length = 0;  // 0 when the bytes at that place are no UTF-8 character
};

// The one reading of a UTF-8 character for every reader: overlong forms, surrogates, code
// points above U+10FFFF, stray continuation bytes and a cut character are all malformed,
// so that no byte sequence can pass for another (E0 80 AF is not a disguised '/').
Utf8Char DecodeUtf8At(std::string_view bytes, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) return {b0, 1};
    std::size_t extra = 0;
    char32_t cp = 0;
    // C0 and C1 are left out because they could only begin overlong forms, so the check after the
    // loop needs no two-byte case.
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
        return {};
    }
    // The character needs extra + 1 bytes, counting this one: with two bytes left, a three-byte
    // character is cut.
    if (bytes.size() - i <= extra) return {};
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(bytes[i + k]);
        if ((b & 0xC0) != 0x80) return {};
        // Each continuation byte adds six bits: D0 96 gives 0x10, then 0x416, the letter Ж.
        cp = (cp << 6) | (b & 0x3F);
    }
    if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        return {};
    }
    return {cp, extra + 1};
}

}  // namespace

char32_t CodePointOfByte(unsigned char byte) {
    if (byte < 0x80) return byte;
    return win1251_detail::kHighHalf[byte - 0x80];
}

int ByteOfCodePoint(char32_t code_point) { return win1251_detail::ByteOfCodePoint(code_point); }

std::string Win1251ToUtf8(std::string_view text) {
    std::string out;
    // Cyrillic letters take two bytes each in UTF-8; a text with many three-byte characters merely
    // makes the string grow.
    out.reserve(text.size() * 2);
    for (char c : text) {
        const char32_t cp = CodePointOfByte(static_cast<unsigned char>(c));
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            // Three bytes are enough, as the table holds nothing above U+FFFF: the byte 0x88 is
            // U+20AC and becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::string Utf8ToWin1251(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const Utf8Char c = DecodeUtf8At(text, i);
        if (c.length == 0) {
            out.push_back('?');
            // Advancing a single byte lets reading resume at the next valid character.
            ++i;
            continue;
        }
        const int byte = ByteOfCodePoint(c.code_point);
        out.push_back(byte < 0 ? '?' : static_cast<char>(static_cast<unsigned char>(byte)));
        i += c.length;
    }
    return out;
}

bool IsWellFormedUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = DecodeUtf8At(bytes, i).length;
        // A zero length must stop the loop here, since adding it to i would never advance.
        if (length == 0) return false;
        i += length;
    }
    return true;
}

bool IsUtf8BeyondAscii(std::string_view bytes) {
    const bool beyond_ascii = std::any_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // Pure ASCII gives false, though it is well-formed, because it reads the same in both
    // encodings.
    return beyond_ascii && IsWellFormedUtf8(bytes);
}

}  // namespace vertunya
