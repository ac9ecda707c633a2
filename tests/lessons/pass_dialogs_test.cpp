/*
 * Checks the rules for a pupil's name and the topic titles behind the registration and topic
 * dialogs, without opening a window. Names are tested from the single key typed, through the
 * tidying of one part, to the joined full name. The functions work on Windows-1251 text, one byte
 * a letter, so the tests convert from UTF-8 on the way in and back for comparison.
 */
#include "lessons/pass_dialogs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "text/win1251.h"
#include "text/win1251_literal.h"

namespace vertunya {
namespace {

TEST(NameCharacters, OnlyRussianLettersBlankCommaAndBackspaceAreAccepted) {
    for (int code = 0; code < 256; ++code) {
        // In Windows-1251 the 64 letters А..я fill 0xC0 to 0xFF, so one lower bound covers them
        // all.
        const bool expected = code == 0x08 || code == ' ' || code == ',' || code >= 0xC0;
        EXPECT_EQ(IsAcceptedNameCharacter(static_cast<unsigned char>(code)), expected) << code;
    }
    // Ё and ё lie outside А..я.
    EXPECT_FALSE(IsAcceptedNameCharacter(static_cast<unsigned char>("Ё"_w[0])));
    // Their codes are 0xA8 and 0xB8, below that bound.
    EXPECT_FALSE(IsAcceptedNameCharacter(static_cast<unsigned char>("ё"_w[0])));
    // я is 0xFF; where char is signed it would be -1 without the cast.
    EXPECT_TRUE(IsAcceptedNameCharacter(static_cast<unsigned char>("я"_w[0])));
}

struct TidyCase {
    const char* typed;  // UTF-8
    const char* tidy;
};

// GoogleTest finds this by argument type and uses it to show the typed text of a case instead of
// the raw bytes of the struct.
void PrintTo(const TidyCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class TidyNamePartTest : public ::testing::TestWithParam<TidyCase> {};

TEST_P(TidyNamePartTest, TrimsCutsAndCapitalises) {
    // The conversion has to come first: in UTF-8 a Russian letter takes two bytes, and a cut at 20
    // bytes would keep only ten.
    const std::string typed = Utf8ToWin1251(GetParam().typed);
    EXPECT_EQ(Win1251ToUtf8(TidyNamePart(typed)), GetParam().tidy);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TidyNamePartTest,
    ::testing::Values(TidyCase{"иванов", "Иванов"}, TidyCase{"  петров  ", "Петров"},
                      // only the first letter is made capital
                      TidyCase{"иВАН", "ИВАН"}, TidyCase{"я", "Я"}, TidyCase{"Сидоров", "Сидоров"},
                      // 25 letters keep their first 20; the cut comes after the trimming
                      TidyCase{"  абвгдежзийклмнопрстуфхц", "Абвгдежзийклмнопрсту"},
                      // the cut may leave a blank at the end
                      TidyCase{"абвгдежзийклмнопрст уфх", "Абвгдежзийклмнопрст "},
                      TidyCase{",анна", ",анна"}, TidyCase{"   ", ""}, TidyCase{"", ""}));

TEST(PupilName, IsABlankTheSurnameABlankAndTheFirstName) {
    EXPECT_EQ(MakePupilName("Иванов"_w, "Петр"_w), std::string(" Иванов Петр"_w));
    // A tab counts as blank too, not just the space.
    EXPECT_TRUE(IsBlankName(" \t "));
    EXPECT_FALSE(IsBlankName(" я "_w));
}

TEST(TopicNames, NumbersOneToFive) {
    EXPECT_EQ(TopicNameOf(1), std::string("Линейные алгоритмы"_w));
    EXPECT_EQ(TopicNameOf(2), std::string("Вспомогательные алгоритмы"_w));
    EXPECT_EQ(TopicNameOf(3), std::string("Ветвления"_w));
    EXPECT_EQ(TopicNameOf(4), std::string("Циклы"_w));
    EXPECT_EQ(TopicNameOf(5), std::string("Сложные алгоритмы"_w));
    // The numbers just outside 1 to 5 give an empty name.
    EXPECT_EQ(TopicNameOf(0), "");
    EXPECT_EQ(TopicNameOf(6), "");
}

}  // namespace
}  // namespace vertunya
