#include "text/text_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vertunya {
namespace {

namespace fs = std::filesystem;

class TempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("vertunya-text-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    void Write(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

TEST(SplitLines, HandlesEveryLineEnd) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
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

TEST_F(TempDir, FindsDataFilesWhateverTheirLetterCase) {
    Write(dir_ / "Tasks" / "lesZUV.txt", "x");
    Write(dir_ / "tasks2" / "PRE" / "T5.TXT", "y");
    EXPECT_EQ(*ReadFileBytes(ResolveDataPath(dir_.string(), "Tasks\\leszuv.txt")), "x");
    EXPECT_EQ(*ReadFileBytes(ResolveDataPath(dir_.string(), "Tasks2\\Pre\\t5.txt")), "y");
    EXPECT_FALSE(FileExists(ResolveDataPath(dir_.string(), "Tasks\\nothing.txt")));
    EXPECT_FALSE(ReadFileBytes(ResolveDataPath(dir_.string(), "Tasks")).has_value());
}

TEST_F(TempDir, SaveReplacesTheFileWhole) {
    const fs::path target = dir_ / "alg.txt";
    Write(target, "old");
    EXPECT_EQ(WriteFileReplacing(target.string(), "new\r\n"), SaveResult::Saved);
    EXPECT_EQ(*ReadFileBytes(target.string()), "new\r\n");
    EXPECT_FALSE(fs::exists(target.string() + ".saving~"));
}

TEST_F(TempDir, FailedSaveLeavesTheOldFile) {
    const fs::path folder = dir_ / "folder.txt";
    fs::create_directories(folder);
    EXPECT_EQ(WriteFileReplacing(folder.string(), "x"), SaveResult::IsFolder);
    EXPECT_EQ(WriteFileReplacing((dir_ / "missing" / "a.txt").string(), "x"),
              SaveResult::CannotCreate);
    if (::geteuid() != 0) {  // root writes into read-only folders anyway
        const fs::path locked = dir_ / "locked";
        Write(locked / "a.txt", "old");
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(WriteFileReplacing((locked / "a.txt").string(), "new"), SaveResult::CannotCreate);
        fs::permissions(locked, fs::perms::owner_all);
        EXPECT_EQ(*ReadFileBytes((locked / "a.txt").string()), "old");
    }
}

}  // namespace
}  // namespace vertunya
