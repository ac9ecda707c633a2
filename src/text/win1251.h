#pragma once

// The conversions between Windows-1251, as the program holds every text, and UTF-8, as the
// windows and the host's file names speak it. Only the files at that boundary include this.

#include <string>
#include <string_view>

namespace vertunya {

// True when the bytes are well-formed UTF-8: no stray continuation bytes, no overlong
// forms, no surrogates, nothing beyond U+10FFFF. Every reader decides UTF-8 by this.
bool IsWellFormedUtf8(std::string_view bytes);

// True when the bytes are well-formed UTF-8 holding at least one character beyond ASCII: a
// file typed in a UTF-8 editor. Russian Windows-1251 text is practically never that.
bool IsUtf8BeyondAscii(std::string_view bytes);

// Every byte 0..255 survives Win1251ToUtf8 followed by Utf8ToWin1251. Characters that the
// code page lacks become '?', and bytes that IsWellFormedUtf8 refuses become '?' one by
// one.
std::string Win1251ToUtf8(std::string_view text);
std::string Utf8ToWin1251(std::string_view text);

// The Unicode code point of one Windows-1251 byte, and back (-1 when there is none).
char32_t CodePointOfByte(unsigned char byte);
int ByteOfCodePoint(char32_t code_point);

}  // namespace vertunya
