/*
 * Checks the byte-level text helpers that stand between UTF-8 and Windows-1251. The _w literal
 * gives one byte per character, and the trimming and prefix tests work on such bytes directly. The
 * conversion tests go both ways, and the decision table puts three UTF-8 predicates and
 * Utf8ToWin1251 on the same inputs, so that they cannot drift apart unnoticed.
 */
#include "text/win1251.h"

#include <gtest/gtest.h>

#include "text/course_text.h"
#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {
namespace {

TEST(Win1251Literal, ConvertsRussianAtCompileTime) {
    constexpr std::string_view step = "ШАГ"_w;
    // Three Russian letters take six bytes in UTF-8 but three here; the static_assert also forces
    // the conversion to happen while compiling.
    static_assert(step.size() == 3);
    EXPECT_EQ(step, std::string_view("\xD8\xC0\xC3"));
    EXPECT_EQ("ВСЁ"_w, std::string_view("\xC2\xD1\xA8"));
    EXPECT_NE("ВСЁ"_w, "ВСЕ"_w);
    EXPECT_EQ("a \"b\"\r"_w, std::string_view("a \"b\"\r"));
    EXPECT_EQ("№"_w, std::string_view("\xB9"));
}

TEST(Win1251Trim, DropsLeadingCodesUpTo32Only) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The row with a zero byte passes its length, 5, because a plain literal would end at that
    // byte. Four codes are dropped and 0x21 stays.
    const Case cases[] = {
        {"   \xD8\xC0\xC3", "\xD8\xC0\xC3"},
        {"\t\t\xD8", "\xD8"},
        {std::string("\x00\x01\x1F \x21", 5), "\x21"},
        {"x  ", "x  "},
        {"    ", ""},
        {"", ""},
        {"\xA0x", "\xA0x"},  // a no-break space is a letter here
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimLeading(c.in), c.out) << c.in;
        EXPECT_EQ(LeadingBlankCount(c.in), c.in.size() - c.out.size());
    }
}

TEST(Win1251Prefix, IsByteExactAndCaseSensitive) {
    EXPECT_TRUE(StartsWith("ПРОЦЕДУРАx"_w, "ПРОЦЕДУРА"_w));
    EXPECT_FALSE(StartsWith("ПРОЦЕДУР"_w, "ПРОЦЕДУРА"_w));
    EXPECT_FALSE(StartsWith("Процедура"_w, "ПРОЦЕДУРА"_w));
    EXPECT_TRUE(StartsWith("abc", ""));
}

TEST(Win1251Conversion, EveryByteSurvivesARoundTrip) {
    std::string all;
    // The counter is an int because a char cannot reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string utf8 = Win1251ToUtf8(all);
    EXPECT_EQ(Utf8ToWin1251(utf8), all);
    // 0x98 has no character in the code page and stands for U+0098.
    EXPECT_EQ(Win1251ToUtf8("\x98"), "\xC2\x98");
}

TEST(Win1251Conversion, MapsRussianAndMarksWhatTheCodePageLacks) {
    EXPECT_EQ(Utf8ToWin1251("Вертуня"), std::string("Вертуня"_w));
    EXPECT_EQ(Win1251ToUtf8("ВСЁ"_w), "ВСЁ");
    EXPECT_EQ(Utf8ToWin1251("\xE4\xB8\xAD"), "?");      // a Chinese letter
    EXPECT_EQ(Utf8ToWin1251("\xF0\x9F\x98\x80"), "?");  // an emoji
    EXPECT_EQ(Utf8ToWin1251("a\xD0"), "a?");            // cut in the middle
    EXPECT_EQ(Utf8ToWin1251("\xFF\xFE"), "??");
}

// Every reader decides UTF-8 alike: the course files and the school's settings
// (IsUtf8CourseText), the judge's notice of a file typed in UTF-8 (IsUtf8BeyondAscii) and the
// conversion itself, which must not turn a malformed sequence into a character.
TEST(Utf8Decision, IsOneStrictReadingForEveryReader) {
    struct Case {
        const char* name;
        std::string bytes;
        bool well_formed;
        bool beyond_ascii;
        bool course_text;
        std::string win1251;
    };
    const Case cases[] = {
        {"ASCII", "/srv/results", true, false, false, "/srv/results"},
        {"Russian", "Вертуня", true, true, true, std::string("Вертуня"_w)},
        {"a byte-order mark", "\xEF\xBB\xBF#", true, true, true, "?#"},
        {"the largest code point", "\xF4\x8F\xBF\xBF", true, true, true, "?"},
        {"an overlong slash in three bytes", "/srv\xE0\x80\xAFresults", false, false, false,
         "/srv???results"},
        {"an overlong slash in two bytes", "\xC0\xAF", false, false, false, "??"},
        {"an overlong form in four bytes", "\xF0\x8F\xBF\xBF", false, false, false, "????"},
        {"a surrogate", "\xED\xA0\x80", false, false, false, "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, false, false, "????"},
        {"no lead byte at all", "\xF5\x80\x80\x80", false, false, false, "????"},
        {"a stray continuation byte", "a\x80", false, false, false, "a?"},
        {"a character cut at the end", "a\xD0", false, false, false, "a?"},
        {"Windows-1251 Russian", std::string("Вертуня"_w), false, false, false, "???????"},
    };
    for (const Case& c : cases) {
        // Names the row in the message of whichever of the four checks fails.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsWellFormedUtf8(c.bytes), c.well_formed);
        EXPECT_EQ(IsUtf8BeyondAscii(c.bytes), c.beyond_ascii);
        EXPECT_EQ(IsUtf8CourseText(c.bytes), c.course_text);
        EXPECT_EQ(Utf8ToWin1251(c.bytes), c.win1251);
    }
}

TEST(Win1251Numbers, AreDecimalWithoutLeadingZeros) {
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(21), "21");
    EXPECT_EQ(IntToText(-5), "-5");
    EXPECT_EQ(Join({"a", "", "bc"}), "abc");
}

}  // namespace
}  // namespace vertunya
