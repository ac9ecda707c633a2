// The results folder's handle in its Windows form: what the shared folder of a class asks of
// it where links and owners are Windows's own.

#include <aclapi.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/file_io.h"
#include "host/folder_handle.h"
#include "host/temp_folder.h"

namespace vertunya {
namespace {

namespace fs = std::filesystem;

// A class folder with Russian letters, as a school names it: made, written, replaced, read.
TEST_F(TempDir, AFolderWithRussianLettersHoldsThePupilsOwnFiles) {
    const std::string path = Named(dir_) + "\\Результаты 5А\\Иванов";
    std::optional<FolderHandle> folder = FolderHandle::Open(path, true);
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->IsPrivate());
    EXPECT_EQ(folder->WriteOwnFile("итоги.json", "{}", 0640), OwnFileWrite::Written);
    EXPECT_EQ(folder->WriteOwnFile("итоги.json", "{ }", 0640), OwnFileWrite::Written);
    EXPECT_EQ(folder->ReadOwnFile("итоги.json", 100), std::optional<std::string>("{ }"));
    EXPECT_EQ(folder->ReadOwnFile("итоги.json", 2), std::nullopt);
    EXPECT_EQ(folder->Names(), std::vector<std::string>{"итоги.json"});
    EXPECT_EQ(ReadFileBytes(path + "\\итоги.json"), std::optional<std::string>("{ }"));
    EXPECT_TRUE(folder->RemoveOwnFile("итоги.json"));
    EXPECT_TRUE(folder->Names().empty());
}

// A second link to a file (a classmate's hard link to the pupil's pass) is never written
// through: the name counts as taken, and neither file changes.
TEST_F(TempDir, AHardLinkedNameIsTakenAndNeitherFileChanges) {
    std::optional<FolderHandle> folder = FolderHandle::Open(Named(dir_), false);
    ASSERT_TRUE(folder.has_value());
    Write(dir_ / "elsewhere.txt", "kept");
    ASSERT_TRUE(
        ::CreateHardLinkW((dir_ / "pass.json").c_str(), (dir_ / "elsewhere.txt").c_str(), nullptr));
    EXPECT_EQ(folder->WriteOwnFile("pass.json", "new", 0640), OwnFileWrite::Taken);
    EXPECT_EQ(ReadFileBytes(Named(dir_ / "elsewhere.txt")), std::optional<std::string>("kept"));
    EXPECT_EQ(ReadFileBytes(Named(dir_ / "pass.json")), std::optional<std::string>("kept"));
    EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"elsewhere.txt", "pass.json"}));
}

// Names that would leave the folder, and a folder inside it that is not one.
TEST_F(TempDir, NamesStayInsideTheFolder) {
    std::optional<FolderHandle> folder = FolderHandle::Open(Named(dir_ / "class"), true);
    ASSERT_TRUE(folder.has_value());
    for (const char* name : {"..\\out.json", "..", "sub\\a.json", "C:a.json", "a.json:stream"}) {
        EXPECT_EQ(folder->WriteOwnFile(name, "x", 0640), OwnFileWrite::Failed) << name;
        EXPECT_FALSE(folder->RemoveOwnFile(name)) << name;
    }
    EXPECT_TRUE(Entries(dir_ / "class").empty());
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"class"});
    Write(dir_ / "class" / "waiting", "a file, not a folder");
    EXPECT_FALSE(folder->OpenInside("waiting", true).has_value());
    EXPECT_TRUE(folder->OpenInside("new", true).has_value());
    EXPECT_FALSE(FolderHandle::Open(Named(dir_ / "missing"), false).has_value());
}

// A folder that others may write into is no pupil's private one.
TEST_F(TempDir, AFolderEveryoneMayWriteIntoIsNotPrivateUntilMadeSo) {
    std::optional<FolderHandle> own = FolderHandle::Open(Named(dir_), false);
    ASSERT_TRUE(own.has_value());
    ASSERT_TRUE(own->IsPrivate());

    const fs::path shared = dir_ / "shared";
    fs::create_directories(shared);
    PACL old_access = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(::GetNamedSecurityInfoW(shared.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                      nullptr, nullptr, &old_access, nullptr, &descriptor),
              ERROR_SUCCESS);
    EXPLICIT_ACCESS_W everyone{};
    wchar_t everyone_name[] = L"Everyone";
    everyone.grfAccessPermissions = FILE_ADD_FILE;
    everyone.grfAccessMode = GRANT_ACCESS;
    everyone.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
    everyone.Trustee.ptstrName = everyone_name;
    PACL new_access = nullptr;
    ASSERT_EQ(::SetEntriesInAclW(1, &everyone, old_access, &new_access), ERROR_SUCCESS);
    ASSERT_EQ(
        ::SetNamedSecurityInfoW(const_cast<wchar_t*>(shared.c_str()), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION, nullptr, nullptr, new_access, nullptr),
        ERROR_SUCCESS);
    ::LocalFree(new_access);
    ::LocalFree(descriptor);
    std::optional<FolderHandle> folder = FolderHandle::Open(Named(shared), false);
    ASSERT_TRUE(folder.has_value());
    EXPECT_FALSE(folder->IsPrivate());
    EXPECT_TRUE(folder->Facts().OwnedByMe);
    // The pupil's own folder is made private again, as the waiting place must be.
    EXPECT_TRUE(folder->MakePrivate());
    EXPECT_TRUE(folder->IsPrivate());
}

TEST_F(TempDir, SideFilesOfEndedSavesAreRemovedAndOthersKept) {
    std::optional<FolderHandle> folder = FolderHandle::Open(Named(dir_), false);
    ASSERT_TRUE(folder.has_value());
    const std::string living =
        ".pass.json.saving-" + std::to_string(::GetCurrentProcessId()) + "-1-000001~";
    const std::string ended = ".pass.json.saving-2147483644-1-000001~";
    Write(dir_ / living, "being written");
    Write(dir_ / ended, "left by a killed program");
    Write(dir_ / "pass.json", "a pass");
    folder->RemoveStaleSideFiles();
    EXPECT_EQ(Entries(dir_), (std::vector<std::string>{living, "pass.json"}));
    EXPECT_TRUE(IsSideFileName(living));
    EXPECT_FALSE(IsSideFileName("pass.json"));
}

}  // namespace
}  // namespace vertunya
