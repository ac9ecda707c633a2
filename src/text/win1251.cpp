#include "text/win1251.h"

#include "text/win1251_literal.h"

namespace vertunya {

char32_t CodePointOfByte(unsigned char byte) {
    if (byte < 0x80) return byte;
    return win1251_detail::kHighHalf[byte - 0x80];
}

int ByteOfCodePoint(char32_t code_point) { return win1251_detail::ByteOfCodePoint(code_point); }

std::string Win1251ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        const char32_t cp = CodePointOfByte(static_cast<unsigned char>(c));
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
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
        const auto b0 = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            cp = b0 & 0x07;
        } else {
            out.push_back('?');
            ++i;
            continue;
        }
        bool well_formed = i + extra < text.size();
        for (std::size_t k = 1; well_formed && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) {
                well_formed = false;
            } else {
                cp = (cp << 6) | (b & 0x3F);
            }
        }
        if (!well_formed) {
            out.push_back('?');
            ++i;
            continue;
        }
        const int byte = ByteOfCodePoint(cp);
        out.push_back(byte < 0 ? '?' : static_cast<char>(static_cast<unsigned char>(byte)));
        i += extra + 1;
    }
    return out;
}

bool IsUtf8BeyondAscii(std::string_view bytes) {
    bool beyond_ascii = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        std::size_t extra = 0;
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            extra = 1;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            extra = 2;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            extra = 3;
        } else {
            return false;
        }
        if (i + extra >= bytes.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        }
        beyond_ascii = true;
        i += extra + 1;
    }
    return beyond_ascii;
}

}  // namespace vertunya
