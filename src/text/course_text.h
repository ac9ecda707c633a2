#pragma once

// The encoding of the course's text files. The course was written in Windows-1251, but a
// teacher on Linux edits a timetable or a statement in an editor that writes UTF-8. Real
// Windows-1251 Russian text is never well-formed UTF-8 (its letters are single high bytes
// that UTF-8 allows only in sequences), so a file that is well-formed UTF-8 and holds
// characters beyond ASCII, or begins with the UTF-8 byte-order mark, is taken as UTF-8;
// every other file is Windows-1251 as before.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/win1251_literal.h"

namespace vertunya {

// True when the course file's bytes are to be read as UTF-8 (see above).
bool IsUtf8CourseText(std::string_view bytes);

// The file's text as Windows-1251 bytes, as the whole program holds text. A UTF-8 file
// loses its byte-order mark; its characters that Windows-1251 lacks become '?', so that
// the line keeps its place and length in characters and the teacher sees where.
// Windows-1251 files come back unchanged, byte for byte.
std::string CourseText(std::string bytes);

// The charset a page's <meta charset=...> or <meta http-equiv content="...; charset=...">
// names, in lower case; empty when the page names none in its first kilobytes.
std::string DeclaredPageCharset(std::string_view html);

// The caption of every message about a course file that is missing or cannot be read.
inline constexpr std::string_view kCaptionReinstall = "Ошибка. Переустановите \"Вертуню\""_w;

// Columns first..last (1-based, inclusive) of a line of a course file, shorter or empty
// where the line ends before them.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last);

// A number field of a course file: a decimal integer with optional leading blanks and
// sign and nothing after its digits. The fields are a few columns wide, so more than nine
// digits is no number.
std::optional<int> ColumnInteger(std::string_view text);

}  // namespace vertunya
