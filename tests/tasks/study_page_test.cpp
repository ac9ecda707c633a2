/*
 * Checks where a task's study page is looked for, how its window is captioned, what a click on the
 * hint button leads to, and which files a page may name. The path tests work on real files in a
 * fresh program folder, since letter case and symbolic links show their effect only on disk. The
 * lookup of a named file needs a root that ResolvedFolder has already resolved, so its test makes
 * that call first. The click test uses scripted messages and a callback in place of a window.
 */
#include "tasks/study_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/file_io.h"
#include "support/fakes.h"
#include "support/planted_link.h"
#include "support/program_dir.h"

namespace vertunya {
namespace {

namespace fs = std::filesystem;

TEST(StudyPagePath, FindsThePageWhateverTheCaseOfItsNames) {
    const testing::ProgramDir program_dir;
    const fs::path dir = program_dir.Path();
    fs::create_directories(dir / "tasks" / "HEL");
    std::ofstream(dir / "tasks" / "HEL" / "P17P1.HTM") << "<p>x</p>";

    EXPECT_EQ(fs::path(StudyPagePath(dir.string(), 17)), dir / "tasks" / "HEL" / "P17P1.HTM");
    // Paths compare element by element, so a doubled slash would pass too; what matters is that a
    // folder given with a trailing slash leads to the same file.
    EXPECT_EQ(fs::path(StudyPagePath(dir.string() + "/", 17)), dir / "tasks" / "HEL" / "P17P1.HTM");
    // A missing page keeps the written name, so that the caller finds no file there.
    EXPECT_FALSE(FileExists(StudyPagePath(dir.string(), 18)));
    EXPECT_EQ(fs::path(StudyPagePath(dir.string(), 18)).filename(), "p18p1.htm");
}

TEST(StudyPageCaption, NamesTheLevel) {
    EXPECT_EQ(Win1251ToUtf8(StudyPageCaption(3)), "Задачи 3-го уровня сложности");
}

TEST(FixToolButtonKeyClick, StudyTaskOnlyAfterThePageWasShown) {
    struct Case {
        bool study_task;
        bool page_shown;
        bool expected_study_task;
        bool expected_box;
    };
    // The result is study_task or page_shown, so a study task stays one without a page, while the
    // box depends on page_shown alone.
    const Case cases[] = {
        {false, true, true, false},   // an ordinary task's page shown: no more points
        {false, false, false, true},  // no page: the task stays ordinary
        {true, true, true, false},
        {true, false, true, true},
    };
    for (const Case& c : cases) {
        testing::ScriptedMessages messages;
        int shows = 0;
        const bool study = FixToolButtonKeyClick(
            c.study_task,
            [&] {
                ++shows;
                return c.page_shown;
            },
            messages);
        EXPECT_EQ(study, c.expected_study_task);
        // The page is tried even when the task is a study task already; testing study_task first
        // and skipping the callback would fail here.
        EXPECT_EQ(shows, 1);
        if (c.expected_box) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0],
                      (testing::ShownMessage{MessageIcon::Information, "Сообщение",
                                             "Подсказка по задаче отсутствует. Используйте "
                                             "пункт меню \"Оптимально\""}));
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
    }
}

}  // namespace
}  // namespace vertunya

namespace vertunya {
namespace {

// What a study page may name: only files in the course's Tasks\Hel and below, after its
// symbolic links are resolved, whatever the letter case and the separators.
TEST(StudyPageFile, OnlyFilesWithinThePagesFolderAreFound) {
    testing::ProgramDir dir;
    dir.Write("Tasks\\Hel\\p1p1.htm", "page");
    dir.Write("Tasks\\Hel\\Images\\Pic.bmp", "BM");
    dir.Write("Tasks\\Pre\\t1.txt", "task");
    dir.Write("secret.txt", "secret");
    namespace fs = std::filesystem;
    const fs::path hel = fs::path(dir.Path()) / "Tasks" / "Hel";
    const testing::LinksRemovedBelow links(dir.Path());
    ASSERT_TRUE(testing::PlantLink(hel / "Images", hel / "inside_link"));
    ASSERT_TRUE(testing::PlantLink(fs::path(dir.Path()) / "secret.txt", hel / "outside_link.htm"));
    // A path through this link stays below Hel as text but resolves to Tasks, its parent, so
    // comparing unresolved paths would let up/Pre/t1.txt through.
    ASSERT_TRUE(testing::PlantLink(fs::path(dir.Path()) / "Tasks", hel / "up"));
    const std::string root = ResolvedFolder(hel.string());
    ASSERT_FALSE(root.empty());
    // Expected paths start from the resolved root because results are compared as strings, and a
    // link above the program folder would make the two spellings differ.
    const std::string images = (fs::path(root) / "Images").string();
    const std::string pic = (fs::path(root) / "Images" / "Pic.bmp").string();
    struct Case {
        const char* target;
        // The folder that a relative target starts from: ../p1p1.htm is found from Images, where
        // it climbs only as far as Hel.
        std::string from;
        std::string found;
    };
    const Case cases[] = {
        {"p1p1.htm", root, (fs::path(root) / "p1p1.htm").string()},
        {"images\\pic.BMP", root, pic},
        {"./Images//Pic.bmp", root, pic},
        {"../p1p1.htm", images, (fs::path(root) / "p1p1.htm").string()},
        {"inside_link/Pic.bmp", root, pic},
        {pic.c_str(), root, pic},
        {"../Pre/t1.txt", root, ""},
        {"..\\..\\secret.txt", root, ""},
        {"../../../../../../etc/passwd", images, ""},
        {"/etc/passwd", root, ""},
        {"outside_link.htm", root, ""},
        {"up/Pre/t1.txt", root, ""},
        {"Images", root, ""},
        {"missing.htm", root, ""},
        {"", root, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(StudyPageFile(root, c.from, c.target), c.found);
    }
    EXPECT_EQ(StudyPageFile("", root, "p1p1.htm"), "");
}

}  // namespace
}  // namespace vertunya
