#pragma once

// Text put into a page: the teacher's and the course's words are shown as they are, never
// taken for markup.

#include <string>
#include <string_view>

namespace vertunya {

// The text with &, <, > and " written as entities. It goes byte by byte and those four are
// ASCII, so Windows-1251 and UTF-8 text alike come back in their own encoding.
std::string HtmlEscaped(std::string_view text);

}  // namespace vertunya
