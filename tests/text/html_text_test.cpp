#include "text/html_text.h"

#include <gtest/gtest.h>

#include <string>

#include "text/win1251_literal.h"

namespace vertunya {
namespace {

TEST(HtmlEscaped, WritesTheFourMarkupCharactersAsEntitiesAndLeavesTheRest) {
    EXPECT_EQ(HtmlEscaped("a<b>&\"c\"'"), "a&lt;b&gt;&amp;&quot;c&quot;'");
    EXPECT_EQ(HtmlEscaped("&amp;"), "&amp;amp;");
    EXPECT_EQ(HtmlEscaped(""), "");
    // Both encodings of the course's text pass through byte for byte.
    EXPECT_EQ(HtmlEscaped("Ёж <б>"_w), std::string("Ёж "_w) + "&lt;" + std::string("б"_w) + "&gt;");
    EXPECT_EQ(HtmlEscaped("Ёж <б>"), "Ёж &lt;б&gt;");
}

}  // namespace
}  // namespace vertunya
