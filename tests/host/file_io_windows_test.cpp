// The file layer's cases that only Windows has: files held open by others, the read-only
// mark, names the file system compares without case, long and extended path forms.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/file_io.h"
#include "host/temp_folder.h"

namespace vertunya {
namespace {

namespace fs = std::filesystem;

HANDLE OpenShared(const fs::path& path, DWORD share) {
    return ::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST_F(TempDir, AFileHeldOpenWithoutSharingStaysWholeAndNoSideFileIsLeft) {
    const fs::path target = dir_ / "alg.txt";
    Write(target, "old");
    const HANDLE held = OpenShared(target, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(WriteFileReplacing(Named(target), "new"), SaveResult::WriteFailed);
    ::CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(Named(target)), std::optional<std::string>("old"));
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"alg.txt"});
    // Once the other program lets go, the save goes through.
    EXPECT_EQ(WriteFileReplacing(Named(target), "new"), SaveResult::Saved);
    EXPECT_EQ(ReadFileBytes(Named(target)), std::optional<std::string>("new"));
}

// A virus scanner or the class report holds a file for moments: the save waits for it.
TEST_F(TempDir, AFileHeldForAMomentIsReplacedOnceItIsLetGo) {
    const fs::path target = dir_ / "alg.txt";
    Write(target, "old");
    const HANDLE held = OpenShared(target, FILE_SHARE_READ);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread letting_go([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        ::CloseHandle(held);
    });
    EXPECT_EQ(WriteFileReplacing(Named(target), "new"), SaveResult::Saved);
    letting_go.join();
    EXPECT_EQ(ReadFileBytes(Named(target)), std::optional<std::string>("new"));
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"alg.txt"});
}

TEST_F(TempDir, AReadOnlyFileIsLeftAsItIs) {
    const fs::path target = dir_ / "alg.txt";
    Write(target, "old");
    ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(WriteFileReplacing(Named(target), "new"), SaveResult::CannotCreate);
    EXPECT_EQ(ReadFileBytes(Named(target)), std::optional<std::string>("old"));
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"alg.txt"});
    ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A save keeps the old file's attributes (a hidden file stays hidden, an archived one
// archived) and its name as it was written on disk.
TEST_F(TempDir, AReplacedFileKeepsItsAttributesAndItsName) {
    const fs::path target = dir_ / "Alg.TXT";
    Write(target, "old");
    ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(WriteFileReplacing(Named(dir_ / "alg.txt"), "new"), SaveResult::Saved);
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"Alg.TXT"});
    EXPECT_TRUE(::GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(ReadFileBytes(Named(target)), std::optional<std::string>("new"));
}

// Windows compares names without case, Russian letters too: a course written by hand in
// other letters is found, and a save does not make a second file beside the first.
TEST_F(TempDir, NamesInOtherLettersAreTheSameFile) {
    Write(dir_ / HostPath("Уроки") / HostPath("Задача.TXT"), "x");
    EXPECT_EQ(ReadFileBytes(Named(dir_) + "\\УРОКИ\\задача.txt"), std::optional<std::string>("x"));
    EXPECT_TRUE(FolderExists(Named(dir_) + "\\уроки"));
    EXPECT_EQ(WriteFileReplacing(Named(dir_) + "\\уроки\\ЗАДАЧА.txt", "y"), SaveResult::Saved);
    EXPECT_EQ(Entries(dir_ / HostPath("Уроки")), std::vector<std::string>{"Задача.TXT"});
}

// The extended form (\\?\C:\...) that long paths and network folders use, and a path longer
// than the old limit of 260 characters. Both begin as a share's path does, with two
// backslashes, which a save must keep.
TEST_F(TempDir, ExtendedAndLongPathsWork) {
    const std::string extended = "\\\\?\\" + Named(fs::absolute(dir_)) + "\\Итоги.json";
    ASSERT_EQ(WriteFileReplacing(extended, "{}"), SaveResult::Saved);
    EXPECT_EQ(ReadFileBytes(Named(dir_ / HostPath("Итоги.json"))),
              std::optional<std::string>("{}"));
    EXPECT_EQ(WriteFileReplacing(extended, "{ }"), SaveResult::Saved);
    EXPECT_EQ(ReadBoundedFile(extended, 10).Bytes, "{ }");

    fs::path deep = fs::absolute(dir_);
    for (int i = 0; i < 12; ++i) deep /= HostPath("очень-длинное-имя-папки");
    ASSERT_GT(deep.native().size(), 260u);
    const std::string deep_extended = "\\\\?\\" + Named(deep);
    ASSERT_TRUE(fs::create_directories(HostPath(deep_extended)));
    ASSERT_EQ(WriteFileReplacing(deep_extended + "\\alg.txt", "ШАГ"), SaveResult::Saved);
    EXPECT_EQ(ReadFileBytes(deep_extended + "\\alg.txt"), std::optional<std::string>("ШАГ"));
}

TEST_F(TempDir, SideFilesOfEndedProgramsAreRemovedAndThoseOfLivingOnesKept) {
    const fs::path target = dir_ / "alg.txt";
    Write(target, "old");
    const std::string living =
        ".alg.txt.saving-" + std::to_string(::GetCurrentProcessId()) + "-1-1~";
    const std::string ended = ".alg.txt.saving-2147483644-1-1~";  // no process has this number
    Write(dir_ / living, "being written");
    Write(dir_ / ended, "left by a killed program");
    ASSERT_EQ(WriteFileReplacing(Named(target), "new"), SaveResult::Saved);
    EXPECT_EQ(Entries(dir_), (std::vector<std::string>{living, "alg.txt"}));
}

}  // namespace
}  // namespace vertunya
