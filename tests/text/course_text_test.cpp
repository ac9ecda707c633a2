/*
 * Checks how course text enters the program: the bytes are read under a size limit, brought to
 * Windows-1251, and then searched for a page charset or parsed as column numbers. The conversion
 * and parsing tests work on strings in memory, while the file tests write real files into a
 * temporary program folder of their own. The last test joins the two halves, since ReadCourseFile
 * has to apply both the limit and the conversion. No test depends on another, so they can run in
 * any order.
 */
#include "text/course_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "host/file_io.h"
#include "support/program_dir.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"

namespace vertunya {
namespace {

TEST(CourseText, Utf8IsTakenOnlyWhenWellFormedAndBeyondAscii) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;  // what the program holds
    };
    // Named: clang 14 crashes on a local string made straight from the literal.
    constexpr std::string_view kRu1251 = "Пройди ШАГ, ВСЁ ёлка"_w;
    const std::string ru_1251(kRu1251);
    // Holds UTF-8 only as long as this source is saved and compiled as UTF-8; the expected values
    // below rest on that.
    const std::string ru_utf8 = "Пройди ШАГ, ВСЁ ёлка";
    const Case cases[] = {
        {"Windows-1251 Russian stays byte for byte", ru_1251, ru_1251},
        {"UTF-8 Russian becomes Windows-1251", ru_utf8, ru_1251},
        {"UTF-8 with a byte-order mark loses the mark", "\xEF\xBB\xBF" + ru_utf8, ru_1251},
        {"a byte-order mark before ASCII only", "\xEF\xBB\xBF#1=8:00", "#1=8:00"},
        {"ASCII stays", "#1 2 3\r\n", "#1 2 3\r\n"},
        {"characters the code page lacks become ?", "Σ≠ш", "??" + std::string("ш"_w)},
        {"a UTF-8 file cut inside a letter is Windows-1251", ru_utf8.substr(0, 3),
         ru_utf8.substr(0, 3)},
        {"an overlong form is no UTF-8", "\xC0\xAF", "\xC0\xAF"},
        {"a surrogate is no UTF-8", "\xED\xA0\x80", "\xED\xA0\x80"},
        // Windows-1251 "РС" happens to be D0 D1: no valid sequence either.
        {"Windows-1251 capitals that look like lead bytes", "\xD0\xD1", "\xD0\xD1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CourseText(c.bytes), c.text);
    }
}

TEST(CourseText, PageCharsetIsFoundInEitherMetaForm) {
    // Tag and attribute match in any letter case, and the value comes back in lower case, so
    // callers can compare it directly.
    EXPECT_EQ(DeclaredPageCharset("<html><HEAD><Meta Charset=\"UTF-8\"></head>"), "utf-8");
    EXPECT_EQ(DeclaredPageCharset("<meta http-equiv=\"Content-Type\" "
                                  "content=\"text/html; charset=windows-1251\">"),
              "windows-1251");
    // Spelling is not normalised: "utf8" stays without its hyphen, so a caller has to know both
    // forms.
    EXPECT_EQ(DeclaredPageCharset("<meta charset='utf8'>"), "utf8");
    EXPECT_EQ(DeclaredPageCharset("<p>charset=utf-8</p><meta name=x>"), "");
    EXPECT_EQ(DeclaredPageCharset("<meta charset"), "");
    // Only the page's top is looked at. (Built by append: GCC 12 at -O2 takes the
    // temporary of "blanks + meta" for an overflow.)
    std::string deep(5000, ' ');
    // Puts the tag at offset 5000, past the part that is searched.
    deep.append("<meta charset=utf-8>");
    EXPECT_EQ(DeclaredPageCharset(deep), "");
}

TEST(CourseText, ColumnIntegerTakesBlanksAndASignButNothingAfterTheDigits) {
    const struct {
        std::string_view text;
        std::optional<int> value;
    } cases[] = {
        {"7", 7},
        {"  12", 12},
        {"-3", -3},
        {"+4", 4},
        {" -0", 0},
        {"123456789", 123456789},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"- 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1a", std::nullopt},
        {"\t1", std::nullopt},
        // No field is ten columns wide.
        {"1234567890", std::nullopt},
    };
    // The quotes in the message make leading and trailing blanks visible when a case fails.
    for (const auto& c : cases) EXPECT_EQ(ColumnInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(BoundedRead, AFileBeyondItsLimitIsNotRead) {
    testing::ProgramDir dir;
    // The limit is inclusive: 1000 bytes pass a limit of 1000, and 1001 do not.
    const std::string at = dir.Write("at.txt", std::string(1000, 'a'));
    const std::string over = dir.Write("over.txt", std::string(1001, 'a'));
    const BoundedRead read_at = ReadBoundedFile(at, 1000);
    EXPECT_EQ(read_at.Status, ReadStatus::Read);
    EXPECT_EQ(read_at.Bytes.size(), 1000u);
    const BoundedRead read_over = ReadBoundedFile(over, 1000);
    EXPECT_EQ(read_over.Status, ReadStatus::TooLarge);
    EXPECT_TRUE(read_over.Bytes.empty());
    EXPECT_EQ(ReadBoundedFile(dir.Path() + "/none.txt", 1000).Status, ReadStatus::Unreadable);
    EXPECT_EQ(ReadBoundedFile(dir.Path(), 1000).Status, ReadStatus::Unreadable);
    // A file whose size the folder does not tell (a growing pipe-like file) is cut off
    // by what was read: /proc files report the size 0.
    if (std::filesystem::exists("/proc/self/maps")) {
        EXPECT_EQ(ReadBoundedFile("/proc/self/maps", 16).Status, ReadStatus::TooLarge);
    }
    // LimitText answers in Windows-1251, so it is converted before it is compared with the UTF-8
    // literal.
    EXPECT_EQ(Win1251ToUtf8(LimitText(kCourseFileLimit)), "1 МБ");
    EXPECT_EQ(Win1251ToUtf8(LimitText(kAlgorithmFileLimit)), "256 КБ");
}

TEST(BoundedRead, CourseFilesAreReadAsTheProgramHoldsText) {
    testing::ProgramDir dir;
    const std::string utf8 = dir.Write("Tasks\\Pre\\t1.txt", "\xEF\xBB\xBF# 1\r\nЗадача\r\n");
    EXPECT_EQ(ReadCourseFile(utf8).Bytes, "# 1\r\n" + std::string("Задача"_w) + "\r\n");
    // One byte past the limit, taken from the constant so that the case follows it when it
    // changes.
    const std::string big = dir.Write("Tasks\\Pre\\t2.txt", std::string(kCourseFileLimit + 1, 'x'));
    EXPECT_EQ(ReadCourseFile(big).Status, ReadStatus::TooLarge);
}

}  // namespace
}  // namespace vertunya
