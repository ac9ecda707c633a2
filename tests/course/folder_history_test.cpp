#include "course/folder_history.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "host/file_io.h"
#include "support/planted_link.h"
#include "support/program_dir.h"

namespace vertunya {
namespace {

namespace fs = std::filesystem;

// A teacher's folder with links planted in it to a file and a folder outside: the links are
// neither files nor folders of it, so that what changes outside is no step and an undo never
// writes through them.
TEST(FolderHistory, LinksInTheFolderAreNeitherTakenNorFollowed) {
    testing::ProgramDir dir;
    const testing::LinksRemovedBelow links(dir.Path());
    const fs::path root = HostPath(dir.Path());
    const fs::path course = root / "Tasks";
    const fs::path outside = root / "Чужое";
    fs::create_directories(course / "Pre");
    fs::create_directories(outside / "Pre");
    ASSERT_EQ(WriteFileReplacing(PathString(course / "Pre" / "t111.txt"), "задача"),
              SaveResult::Saved);
    ASSERT_EQ(WriteFileReplacing(PathString(outside / "notes.txt"), "заметки"), SaveResult::Saved);
    ASSERT_EQ(WriteFileReplacing(PathString(outside / "Pre" / "t999.txt"), "чужая"),
              SaveResult::Saved);
    ASSERT_TRUE(testing::PlantLink(outside / "notes.txt", course / "t112.txt"));
    ASSERT_TRUE(testing::PlantLink(outside / "Pre", course / "Post"));

    const std::optional<FolderSnapshot> before = TakeSnapshot(PathString(course));
    ASSERT_TRUE(before);
    EXPECT_EQ(before->Folders, std::set<std::string>{"Pre"});
    ASSERT_EQ(before->Files.size(), 1u);
    EXPECT_EQ(before->Files.begin()->second, "задача");

    ASSERT_EQ(WriteFileReplacing(PathString(outside / "notes.txt"), "другие"), SaveResult::Saved);
    ASSERT_EQ(WriteFileReplacing(PathString(outside / "Pre" / "t998.txt"), "новая"),
              SaveResult::Saved);
    const std::optional<FolderSnapshot> after = TakeSnapshot(PathString(course));
    ASSERT_TRUE(after);
    EXPECT_TRUE(StepBetween(*before, *after).Empty());
}

}  // namespace
}  // namespace vertunya
