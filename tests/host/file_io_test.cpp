// The file layer's cases that every host shares; the POSIX and the Windows forms each add
// their own.

#include "host/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/temp_folder.h"

namespace vertunya {
namespace {

namespace fs = std::filesystem;

TEST_F(TempDir, FindsDataFilesWhateverTheirLetterCase) {
    Write(dir_ / "Tasks" / "lesZUV.txt", "x");
    Write(dir_ / "tasks2" / "PRE" / "T5.TXT", "y");
    EXPECT_EQ(*ReadFileBytes(ResolveDataPath(Named(dir_), "Tasks\\leszuv.txt")), "x");
    EXPECT_EQ(*ReadFileBytes(ResolveDataPath(Named(dir_), "Tasks2\\Pre\\t5.txt")), "y");
    EXPECT_FALSE(FileExists(ResolveDataPath(Named(dir_), "Tasks\\nothing.txt")));
    EXPECT_FALSE(ReadFileBytes(ResolveDataPath(Named(dir_), "Tasks")).has_value());
}

TEST_F(TempDir, SaveReplacesTheFileWhole) {
    const fs::path target = dir_ / "alg.txt";
    Write(target, "old");
    // Bytes as they are: no line end is changed, no byte after 0x1A is lost.
    const std::string bytes("new\r\n\n\r\x1a\xff\x00end", 13);
    EXPECT_EQ(WriteFileReplacing(Named(target), bytes), SaveResult::Saved);
    EXPECT_EQ(*ReadFileBytes(Named(target)), bytes);
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"alg.txt"});
}

TEST_F(TempDir, SaveRefusesAFolderAndAMissingFolder) {
    const fs::path folder = dir_ / "folder.txt";
    fs::create_directories(folder);
    EXPECT_EQ(WriteFileReplacing(Named(folder), "x"), SaveResult::IsFolder);
    EXPECT_EQ(WriteFileReplacing(Named(dir_ / "missing" / "a.txt"), "x"), SaveResult::CannotCreate);
    EXPECT_TRUE(FolderExists(Named(folder)));
    EXPECT_FALSE(FolderExists(Named(dir_ / "missing")));
    EXPECT_FALSE(FileExists(Named(folder)));
}

// Folders and files with Russian letters in their names: a pupil's folder, a class's results
// folder, a course of the school's own.
TEST_F(TempDir, PathsWithRussianLettersWork) {
    const char* const names[] = {"Вертуня/Уроки 5А/задача.txt", "Иванов Пётр Ёлкин.txt",
                                 "Ученики/Щукина Юля/Алгоритмы/шаг.alg"};
    for (const std::string name : names) {
        const std::string path = Named(dir_) + "/" + name;
        const fs::path host = HostPath(path);
        fs::create_directories(host.parent_path());
        ASSERT_EQ(WriteFileReplacing(path, "ШАГ"), SaveResult::Saved) << name;
        EXPECT_TRUE(FileExists(path));
        EXPECT_TRUE(fs::is_regular_file(host));
        EXPECT_EQ(ReadFileBytes(path), std::optional<std::string>("ШАГ"));
        const BoundedRead read = ReadBoundedFile(path, 100);
        EXPECT_EQ(read.Status, ReadStatus::Read);
        EXPECT_EQ(PathString(host), path);
        EXPECT_EQ(ReadBoundedFile(path, 2).Status, ReadStatus::TooLarge);
    }
    // The names on disk are those the program wrote, letter for letter.
    EXPECT_EQ(Entries(dir_ / HostPath("Вертуня") / HostPath("Уроки 5А")),
              std::vector<std::string>{"задача.txt"});
    Write(dir_ / HostPath("Курс") / "Tasks" / HostPath("Дом.txt"), "x");
    EXPECT_EQ(ReadFileBytes(ResolveDataPath(Named(dir_ / HostPath("Курс")), "tasks\\Дом.txt")),
              std::optional<std::string>("x"));
}

// A place within a folder, its names compared as the system compares them (on Windows in
// any letter case, with either separator and in the extended form of a long path); a name
// that only begins like the folder's is another place.
TEST(IsSameOrWithin, ComparesNamesAsTheSystemDoes) {
    struct Case {
        const char* path;
        const char* folder;
        bool within;
    };
    const std::vector<Case> cases = {
#ifdef _WIN32
        {"C:\\Курс\\Tasks\\t111.txt", "c:/КУРС/tasks", true},
        {"C:\\Курс\\Tasks", "C:\\Курс\\Tasks\\", true},
        {"\\\\?\\C:\\Курс\\Tasks\\Pre\\t111.txt", "C:\\Курс\\Tasks", true},
        {"\\\\?\\UNC\\server\\share\\Tasks\\t1.txt", "//SERVER/share/tasks", true},
        {"C:\\Курс\\TasksOld\\t111.txt", "C:\\Курс\\Tasks", false},
        {"C:\\Курс", "C:\\Курс\\Tasks", false},
        {"D:\\Курс\\Tasks\\t111.txt", "C:\\Курс\\Tasks", false},
        {"C:\\Курс\\Tasks\\t111.txt", "", false},
#else
        {"/курс/Tasks/t111.txt", "/курс/Tasks", true},
        {"/курс/Tasks", "/курс/Tasks/", true},
        {"/курс/Tasks/t111.txt", "/", true},
        {"/курс/TasksOld/t111.txt", "/курс/Tasks", false},
        {"/курс/tasks/t111.txt", "/курс/Tasks", false},
        {"/курс", "/курс/Tasks", false},
        {"/курс/Tasks/t111.txt", "", false},
#endif
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSameOrWithin(c.path, c.folder), c.within) << c.path << " in " << c.folder;
    }
}

}  // namespace
}  // namespace vertunya
