#pragma once

// Windows-1251 literals. Inside the program every text is a std::string of Windows-1251
// bytes: one byte is one character, so counts of characters are counts of bytes and a
// file read and written again is byte-identical. Russian literals are written in UTF-8
// in the source and turned into Windows-1251 at compile time by the _w suffix. Nearly
// every file uses the suffix, so this header holds nothing else.

#include <array>
#include <cstddef>
#include <string_view>

namespace vertunya {

namespace win1251_detail {

// Unicode code points of the bytes 0x80..0xFF. The byte 0x98 has no character in the
// code page; it is mapped to U+0098 (a C1 control) so that every byte survives a round
// trip through UTF-8.
inline constexpr std::array<char32_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The byte for a code point, or -1 when the code page has none.
constexpr int ByteOfCodePoint(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(cp - 0x0410 + 0xC0);
    for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
        if (kHighHalf[i] == cp) return static_cast<int>(0x80 + i);
    }
    return -1;
}

template <std::size_t N>
struct Utf8Literal {
    char bytes[N]{};
    constexpr Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
    }
};

template <std::size_t N>
struct ConvertedLiteral {
    std::array<char, N> bytes{};
    std::size_t size = 0;
};

// Decodes UTF-8 at compile time; a malformed sequence or a character outside the code
// page is not a constant expression, so such a literal does not compile.
template <std::size_t N>
constexpr ConvertedLiteral<N> ConvertLiteral(const Utf8Literal<N>& in) {
    ConvertedLiteral<N> out;
    std::size_t i = 0;
    const std::size_t length = N - 1;  // without the terminating zero
    while (i < length) {
        const auto b0 = static_cast<unsigned char>(in.bytes[i]);
        char32_t cp = 0;
        std::size_t extra = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            cp = b0 & 0x1F;
            extra = 1;
        } else if ((b0 & 0xF0) == 0xE0) {
            cp = b0 & 0x0F;
            extra = 2;
        } else {
            throw "a Windows-1251 literal holds a character outside the code page";
        }
        if (i + extra >= N) throw "a Windows-1251 literal ends inside a character";
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(in.bytes[i + k]);
            if ((b & 0xC0) != 0x80) throw "a Windows-1251 literal is not UTF-8";
            cp = (cp << 6) | (b & 0x3F);
        }
        const int byte = ByteOfCodePoint(cp);
        if (byte < 0) throw "a Windows-1251 literal holds a character outside the code page";
        out.bytes[out.size++] = static_cast<char>(static_cast<unsigned char>(byte));
        i += extra + 1;
    }
    return out;
}

template <Utf8Literal S>
struct LiteralStorage {
    static constexpr auto value = ConvertLiteral(S);
};

}  // namespace win1251_detail

// "ШАГ"_w is the Windows-1251 form of the UTF-8 literal, made at compile time.
template <win1251_detail::Utf8Literal S>
constexpr std::string_view operator""_w() {
    constexpr const auto& stored = win1251_detail::LiteralStorage<S>::value;
    return std::string_view(stored.bytes.data(), stored.size);
}

}  // namespace vertunya
