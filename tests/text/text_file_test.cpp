/*
 * Feeds SplitLines a table of byte strings and compares whole vectors, so a dropped empty line or
 * an extra one after a final line end shows.
 */
#include "text/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vertunya {
namespace {

TEST(SplitLines, HandlesEveryLineEnd) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // In \r\r\n a lone CR comes before one CR LF, hence two empty lines.
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\n\n", {"", ""}},
        {"\r\r\n", {"", ""}},
        {"", {}},
        {std::string("x\0y", 3), {std::string("x\0y", 3)}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitLines(c.bytes), c.lines);
}

}  // namespace
}  // namespace vertunya
