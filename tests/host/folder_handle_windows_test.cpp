// The results folder's handle in its Windows form: what the shared folder of a class asks of
// it where links and owners are Windows's own.

#include <aclapi.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/file_io.h"
#include "host/folder_handle.h"
#include "host/temp_folder.h"
#include "support/planted_link.h"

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

// Links planted in the results folder and as the folder itself (a junction, or what the
// system makes instead, to a folder or a file): the folder's handle never opens, writes,
// reads or removes through one, and what it leads to stays as it was.
TEST_F(TempDir, ALinkPlantedInTheResultsFolderIsNeverGoneThrough) {
    const testing::LinksRemovedBelow links(dir_);
    const fs::path shared = dir_ / "shared";
    const fs::path elsewhere = dir_ / "elsewhere";
    Write(elsewhere / "own.json", "kept");
    fs::create_directories(shared);
    ASSERT_TRUE(testing::PlantLink(elsewhere, shared / "waiting"));
    ASSERT_TRUE(testing::PlantLink(elsewhere / "own.json", shared / "pass.json"));
    ASSERT_TRUE(testing::PlantLink(elsewhere, shared / "folder.json"));
    ASSERT_TRUE(testing::PlantLink(shared, dir_ / "linked"));

    EXPECT_FALSE(FolderHandle::Open(Named(dir_ / "linked"), false).has_value());
    EXPECT_FALSE(FolderHandle::Open(Named(dir_ / "linked"), true).has_value());
    std::optional<FolderHandle> folder = FolderHandle::Open(Named(shared), false);
    ASSERT_TRUE(folder.has_value());
    EXPECT_FALSE(folder->OpenInside("waiting", true).has_value());
    for (const char* name : {"pass.json", "folder.json"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsLink(Named(shared / name)));
        EXPECT_EQ(folder->WriteOwnFile(name, "new", 0640), OwnFileWrite::Taken);
        EXPECT_EQ(folder->ReadOwnFile(name, 100), std::nullopt);
        EXPECT_FALSE(folder->RemoveOwnFile(name));
    }
    folder->RemoveStaleSideFiles();
    EXPECT_EQ(Entries(elsewhere), std::vector<std::string>{"own.json"});
    EXPECT_EQ(ReadFileBytes(Named(elsewhere / "own.json")), std::optional<std::string>("kept"));
    EXPECT_EQ(Entries(shared), (std::vector<std::string>{"folder.json", "pass.json", "waiting"}));
    EXPECT_FALSE(IsLink(Named(shared)));
}

// A pass marked read-only (by an archiving tool, or a copy from a disc) is kept as it is: the
// name counts as taken, and nothing is left beside it.
TEST_F(TempDir, AReadOnlyPassIsKeptAndItsNameTaken) {
    std::optional<FolderHandle> folder = FolderHandle::Open(Named(dir_), false);
    ASSERT_TRUE(folder.has_value());
    ASSERT_EQ(folder->WriteOwnFile("pass.json", "old", 0640), OwnFileWrite::Written);
    ASSERT_TRUE(::SetFileAttributesW((dir_ / "pass.json").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(folder->WriteOwnFile("pass.json", "new", 0640), OwnFileWrite::Taken);
    EXPECT_EQ(folder->ReadOwnFile("pass.json", 100), std::optional<std::string>("old"));
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"pass.json"});
    ::SetFileAttributesW((dir_ / "pass.json").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A school's server names the results folder by a share ("\\server\share\results"): the same
// folder reached as this machine's share, plainly and in the extended form, keeps every
// backslash in a save, a read and the results folder's handle, and is no link.
TEST_F(TempDir, AFolderOnAShareIsUsedAsTheSettingsNameIt) {
    const std::string local = Named(fs::absolute(dir_));
    ASSERT_EQ(local.substr(1, 2), ":\\");
    const std::string on_share = "localhost\\" + local.substr(0, 1) + "$" + local.substr(2);
    const std::string share = "\\\\" + on_share;
    const std::string extended = "\\\\?\\UNC\\" + on_share;
    ASSERT_TRUE(FolderExists(share)) << share << ": scripts/windows.sh makes the share under Wine";
    EXPECT_FALSE(IsLink(share));
    EXPECT_EQ(WriteFileReplacing(share + "\\Итоги.json", "{}"), SaveResult::Saved);
    EXPECT_EQ(ReadFileBytes(local + "\\Итоги.json"), std::optional<std::string>("{}"));
    EXPECT_EQ(WriteFileReplacing(extended + "\\Итоги.json", "{ }"), SaveResult::Saved);
    EXPECT_EQ(ReadFileBytes(share + "\\Итоги.json"), std::optional<std::string>("{ }"));
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"Итоги.json"});

    std::optional<FolderHandle> folder = FolderHandle::Open(share + "\\Результаты 5А", true);
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->WriteOwnFile("pass.json", "{}", 0640), OwnFileWrite::Written);
    EXPECT_EQ(folder->WriteOwnFile("pass.json", "{ }", 0640), OwnFileWrite::Written);
    EXPECT_EQ(ReadFileBytes(local + "\\Результаты 5А\\pass.json"),
              std::optional<std::string>("{ }"));
    EXPECT_EQ(folder->Names(), std::vector<std::string>{"pass.json"});
    EXPECT_FALSE(IsLink(share + "\\Результаты 5А"));
}

// The teacher's report or a virus scanner holds a pass for a moment without leave to
// replace it: the pupil's next write waits for it instead of failing.
TEST_F(TempDir, APassHeldForAMomentIsReplacedOnceItIsLetGo) {
    std::optional<FolderHandle> folder = FolderHandle::Open(Named(dir_), false);
    ASSERT_TRUE(folder.has_value());
    ASSERT_EQ(folder->WriteOwnFile("pass.json", "old", 0640), OwnFileWrite::Written);
    const HANDLE held = ::CreateFileW((dir_ / "pass.json").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread letting_go([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        ::CloseHandle(held);
    });
    EXPECT_EQ(folder->WriteOwnFile("pass.json", "new", 0640), OwnFileWrite::Written);
    letting_go.join();
    EXPECT_EQ(ReadFileBytes(Named(dir_ / "pass.json")), std::optional<std::string>("new"));
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"pass.json"});
}

// An access list as a teacher's icacls would set it: each entry a well-known group, its
// rights and how they pass on to what is made inside.
struct Grant {
    WELL_KNOWN_SID_TYPE Who;
    DWORD Rights;
    DWORD Inheritance;
};

std::string NameOf(WELL_KNOWN_SID_TYPE who) {
    unsigned char sid[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof sid;
    ::CreateWellKnownSid(who, nullptr, sid, &size);
    wchar_t name[256];
    wchar_t domain[256];
    DWORD name_length = 256;
    DWORD domain_length = 256;
    SID_NAME_USE use{};
    ::LookupAccountSidW(nullptr, sid, name, &name_length, domain, &domain_length, &use);
    return PathString(fs::path(name));
}

// A shared folder's list judged as the check of the settings tells it to a teacher: the
// pupils are the machine's users, the teachers a group with full control, the folder's owner
// a teacher. Wine keeps only what POSIX mode bits can say of a list, so the lists are judged
// as built here.
TEST(SharedFolderRights, WhatThePupilsMayDoIsReadFromTheAccessList) {
    constexpr DWORD kAll = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
    constexpr DWORD kAddOnly = FILE_TRAVERSE | FILE_READ_ATTRIBUTES | READ_CONTROL | FILE_ADD_FILE;
    constexpr DWORD kModify =
        FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE;
    const Grant system{WinLocalSystemSid, FILE_ALL_ACCESS, kAll};
    const Grant administrators{WinBuiltinAdministratorsSid, FILE_ALL_ACCESS, kAll};
    const Grant teachers{WinBuiltinPowerUsersSid, FILE_ALL_ACCESS, kAll};
    const Grant creator{WinCreatorOwnerSid, kModify, kAll | INHERIT_ONLY_ACE};
    const Grant pupils_add{WinBuiltinUsersSid, kAddOnly, 0};
    const std::string pupils = NameOf(WinBuiltinUsersSid);
    const std::string everyone = NameOf(WinWorldSid);
    struct Case {
        const char* setup;
        std::vector<Grant> grants;
        std::vector<std::string> listing;
        std::vector<std::string> taking_over;
        bool add;
        bool teachers_read;
    };
    const Case cases[] = {
        {"as the README says",
         {system, administrators, teachers, pupils_add, creator},
         {},
         {},
         true,
         true},
        {"pupils may change everything",
         {system, teachers, {WinBuiltinUsersSid, kModify, kAll}},
         {pupils},
         {pupils},
         true,
         true},
        {"pupils may list",
         {teachers, {WinBuiltinUsersSid, kAddOnly | FILE_LIST_DIRECTORY, 0}, creator},
         {pupils},
         {},
         true,
         true},
        {"pupils may remove inside",
         {teachers, {WinBuiltinUsersSid, kAddOnly | FILE_DELETE_CHILD, 0}, creator},
         {},
         {pupils},
         true,
         true},
        {"pupils may change what is made inside",
         {teachers, pupils_add, {WinBuiltinUsersSid, FILE_WRITE_DATA, kAll | INHERIT_ONLY_ACE}},
         {},
         {pupils},
         true,
         true},
        {"pupils have no right", {system, teachers, creator}, {}, {}, false, true},
        {"the teachers' rights stay on the folder",
         {system,
          administrators,
          {WinBuiltinPowerUsersSid, FILE_ALL_ACCESS, 0},
          pupils_add,
          creator},
         {},
         {},
         true,
         false},
        {"everyone has full control, the teachers too",
         {{WinWorldSid, FILE_ALL_ACCESS, kAll}},
         {everyone},
         {everyone},
         true,
         false},
        {"a right that only lets pupils read is no full control",
         {teachers, pupils_add, {WinBuiltinUsersSid, FILE_GENERIC_READ, kAll}},
         {pupils},
         {},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        std::vector<unsigned char> buffer(4096);
        auto* access = reinterpret_cast<PACL>(buffer.data());
        ASSERT_TRUE(::InitializeAcl(access, static_cast<DWORD>(buffer.size()), ACL_REVISION));
        for (const Grant& grant : c.grants) {
            unsigned char sid[SECURITY_MAX_SID_SIZE];
            DWORD size = sizeof sid;
            ASSERT_TRUE(::CreateWellKnownSid(grant.Who, nullptr, sid, &size));
            ASSERT_TRUE(::AddAccessAllowedAceEx(access, ACL_REVISION, grant.Inheritance,
                                                grant.Rights, sid));
        }
        unsigned char owner[SECURITY_MAX_SID_SIZE];
        DWORD size = sizeof owner;
        ASSERT_TRUE(::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, owner, &size));
        const SharedFolderRights rights = SharedFolderRightsOf(owner, access);
        EXPECT_EQ(rights.Listing, c.listing);
        EXPECT_EQ(rights.TakingOver, c.taking_over);
        EXPECT_EQ(rights.OthersAdd, c.add);
        EXPECT_EQ(rights.KeepersRead, c.teachers_read);
    }
    // No list at all lets everyone in.
    const SharedFolderRights open = SharedFolderRightsOf(nullptr, nullptr);
    EXPECT_EQ(open.Listing, std::vector<std::string>{everyone});
    EXPECT_EQ(open.TakingOver, std::vector<std::string>{everyone});
}

}  // namespace
}  // namespace vertunya
