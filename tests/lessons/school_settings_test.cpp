/*
 * Checks how a school's settings file is read and how the screen view is chosen from it. The
 * reading tests write a small file into a program folder and compare the values and the faults
 * that ReadSchoolSettings returns. The view tests feed such settings to ChosenView, and one of
 * them writes the choice with ViewFileText and reads it back. The folder is compared in UTF-8 as
 * it stands, while faults arrive in Windows-1251 and are converted first.
 */
#include "lessons/school_settings.h"

#include <gtest/gtest.h>

#include <optional>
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

// A school's server is named as Windows names it; the folder is used as written, with no
// backslash doubled or lost.
TEST(SchoolSettings, ANetworkFolderIsKeptAsWritten) {
    ProgramDir dir;
    for (const char* folder :
         {"\\\\server\\share\\results\\5А", "\\\\?\\UNC\\server\\share\\Результаты",
          "\\\\?\\C:\\Результаты\\5А"}) {
        SCOPED_TRACE(folder);
        const std::string path = dir.Path() + "/network.ini";
        // The line ends in CR LF, so the carriage return must be cut off as well for the folder to
        // match.
        ASSERT_EQ(WriteFileReplacing(path, std::string("#Папка результатов = ") + folder + "\r\n"),
                  SaveResult::Saved);
        const SchoolSettings settings = ReadSchoolSettings(path);
        EXPECT_EQ(settings.ResultsFolder, folder);
        EXPECT_TRUE(settings.Faults.empty());
    }
}

TEST(SchoolSettings, ReadsTheViewAndNamesWrongValues) {
    ProgramDir dir;
    struct Case {
        const char* lines;
        std::optional<int> scale;
        std::optional<bool> contrast;
        const char* fault;  // the start of the one fault, or none
    };
    const Case cases[] = {
        {"#Масштаб = 150\n#Высокий контраст = да\n", 150, true, nullptr},
        {"#Масштаб = 125 %\n#Высокий контраст = нет\n", 125, false, nullptr},
        {"#Масштаб = 200%\n", 200, std::nullopt, nullptr},
        {"#Масштаб = 175\n", std::nullopt, std::nullopt,
         "строка 1: масштаб может быть 100, 125, 150 или 200, а не 175"},
        {"\n#Высокий контраст = Да\n", std::nullopt, std::nullopt,
         "строка 2: высокий контраст может быть да или нет, а не Да"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.Path() + "/view.ini";
        ASSERT_EQ(WriteFileReplacing(path, c.lines), SaveResult::Saved);
        const SchoolSettings settings = ReadSchoolSettings(path);
        EXPECT_EQ(settings.ScalePercent, c.scale) << c.lines;
        EXPECT_EQ(settings.HighContrast, c.contrast) << c.lines;
        if (c.fault == nullptr) {
            EXPECT_TRUE(settings.Faults.empty()) << c.lines;
        } else {
            ASSERT_EQ(settings.Faults.size(), 1u) << c.lines;
            EXPECT_EQ(Win1251ToUtf8(settings.Faults[0]), c.fault);
        }
    }
}

TEST(SchoolSettings, ThePupilsViewComesBeforeTheSchoolsAndIsKeptInItsFile) {
    SchoolSettings school;
    school.ScalePercent = 150;
    school.HighContrast = true;
    SchoolSettings pupil;
    EXPECT_EQ(ChosenView({}, {}), (ViewChoice{100, false}));
    EXPECT_EQ(ChosenView(school, pupil), (ViewChoice{150, true}));
    // Each setting is chosen by itself: the pupil's 100 beats the school's 150 although 100 is
    // also the default, and the contrast the pupil left unset stays the school's.
    pupil.ScalePercent = 100;
    EXPECT_EQ(ChosenView(school, pupil), (ViewChoice{100, true}));

    ProgramDir dir;
    const std::string path = dir.Path() + "/view.ini";
    // With no school settings given, only the file can supply 200 and true, which both differ from
    // the defaults of 100 and false, so a setting lost in the file would show.
    for (const ViewChoice view : {ViewChoice{200, true}, ViewChoice{125, false}}) {
        ASSERT_EQ(WriteFileReplacing(path, ViewFileText(view)), SaveResult::Saved);
        const SchoolSettings read = ReadSchoolSettings(path);
        EXPECT_TRUE(read.Faults.empty());
        EXPECT_EQ(ChosenView({}, read), view);
    }
}

TEST(SchoolSettings, TheLargestScaleAScreenHolds) {
    struct Case {
        int width, height, scale;
    };
    // The table agrees with a window of 1024 by 768 at 100 percent, and both sides must fit: 1920
    // by 1080 is wide enough for 150 (1536 by 1152) but too low, so it gets 125. A screen too
    // small even for 100 still gets 100.
    const Case cases[] = {
        {800, 600, 100},   {1024, 768, 100},  {1280, 960, 125},  {1920, 1080, 125},
        {1600, 1200, 150}, {2047, 1536, 150}, {2048, 1536, 200}, {3840, 2160, 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LargestFittingScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace vertunya
