#include "lessons/school_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "host/file_io.h"
#include "support/program_dir.h"
#include "text/win1251.h"

namespace vertunya {
namespace {

using testing::ProgramDir;

// The settings are decided UTF-8 or not as the course files are: a byte-order mark does not
// spoil the first line, and an overlong form is no disguised '/' but a file in another code.
TEST(SchoolSettings, DecidesUtf8AsTheCourseFilesDo) {
    ProgramDir dir;
    const std::string with_mark = dir.Path() + "/mark.ini";
    ASSERT_EQ(WriteFileReplacing(with_mark, "\xEF\xBB\xBF#Папка результатов = /srv/results\n"),
              SaveResult::Saved);
    const SchoolSettings marked = ReadSchoolSettings(with_mark);
    EXPECT_EQ(marked.ResultsFolder, "/srv/results");
    EXPECT_TRUE(marked.Faults.empty());

    const std::string overlong = dir.Path() + "/overlong.ini";
    ASSERT_EQ(WriteFileReplacing(overlong, "#Папка результатов = /srv\xE0\x80\xAFresults\n"),
              SaveResult::Saved);
    const SchoolSettings disguised = ReadSchoolSettings(overlong);
    EXPECT_TRUE(disguised.ResultsFolder.empty());
    ASSERT_EQ(disguised.Faults.size(), 1u);
    EXPECT_TRUE(Win1251ToUtf8(disguised.Faults[0]).starts_with("строка 1: неизвестный параметр"))
        << Win1251ToUtf8(disguised.Faults[0]);
}

}  // namespace
}  // namespace vertunya
