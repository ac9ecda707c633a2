// The class's shared results folder on Windows, as a classmate could misuse it: a link or a
// file of someone else's at a pupil's pass name, and a waiting folder that is a link or a
// classmate's. Under Wine a file's owner is its owner on the host, so a classmate's file is
// made by the host's own chown, which needs the tests to run as root.

#include <aclapi.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

// The system's headers name an old call Yield, as the run host names its own.
#undef Yield

#include "host/file_io.h"
#include "lessons/pass_machine.h"
#include "lessons/results_store.h"
#include "support/planted_link.h"
#include "support/program_dir.h"

namespace vertunya {
namespace {

namespace fs = std::filesystem;
using testing::Codes;
using testing::Machine;
using testing::Names;
using testing::PassesIn;
using testing::ProgramDir;

constexpr TaskOutcome S = TaskOutcome::Solved;
constexpr TaskOutcome F = TaskOutcome::NotSolved;

bool OwnedByMe(const fs::path& path) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    HANDLE token = nullptr;
    unsigned char buffer[256];
    DWORD length = 0;
    bool mine = false;
    if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
        if (::GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &length)) {
            mine = ::EqualSid(owner, reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid) != 0;
        }
        ::CloseHandle(token);
    }
    ::LocalFree(descriptor);
    return mine;
}

// Gives a file or folder to another user, as a classmate's own.
bool GiveToClassmate(const fs::path& path) {
    return testing::planted_link::HostCommand("/bin/chown", L"chown 60002:60100",
                                              {path.native()}) &&
           testing::planted_link::WaitFor([&] { return !OwnedByMe(path); });
}

// What a classmate plants at a pupil's pass name: the pupil's next write neither goes through
// it nor removes it, and the pass goes on under a new name with every outcome.
TEST(SharedResultsFolderOnWindows, APlantedNameIsNeitherWrittenThroughNorReplaced) {
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link to the pupil's own file" : "a classmate's own file");
        ProgramDir root;
        const testing::LinksRemovedBelow links(root.Path());
        const fs::path shared = fs::path(root.Path()) / "shared";
        const fs::path home = fs::path(root.Path()) / "home";
        const fs::path own = home / "notes.txt";
        fs::create_directories(shared);
        fs::create_directories(home);
        ASSERT_EQ(WriteFileReplacing(PathString(own), "мои заметки"), SaveResult::Saved);
        Machine a({PathString(home / "results"), PathString(shared)}, "pc-01", "Иванов", "Пётр");
        a.StartLevel(1, 4, 1.5);
        a.Outcome(F, 30);
        const std::string first_name = a.results.FileName();
        const fs::path planted = a.File(shared);
        ASSERT_TRUE(fs::exists(planted));
        fs::remove(planted);
        if (link) {
            ASSERT_TRUE(testing::PlantLink(own, planted));
        } else {
            ASSERT_EQ(WriteFileReplacing(PathString(planted), "мой файл"), SaveResult::Saved);
            if (!GiveToClassmate(planted)) GTEST_SKIP() << "a classmate's file needs root";
        }
        a.Outcome(S, 30);
        EXPECT_NE(a.results.FileName(), first_name);
        EXPECT_FALSE(a.store.SomethingWaits());
        EXPECT_EQ(ReadFileBytes(PathString(own)), std::optional<std::string>("мои заметки"));
        EXPECT_EQ(IsLink(PathString(planted)), link);
        if (!link) {
            EXPECT_EQ(ReadFileBytes(PathString(planted)), std::optional<std::string>("мой файл"));
        }
        const std::vector<PassRecord> passes = PassesIn(shared);
        ASSERT_EQ(passes.size(), 1u);
        EXPECT_EQ(Codes(passes[0]), (std::vector<int>{-1, 1, 0, 0}));
        EXPECT_EQ(Names(shared).size(), 2u);  // the planted name and the pass
    }
}

// The waiting folder is used only when it is the pupil's own folder, not a link: a link to the
// shared folder would have the program remove the pupil's delivered file through it, and a
// classmate's folder would hand the pupil's passes to the classmate.
TEST(SharedResultsFolderOnWindows, AWaitingFolderThatIsALinkOrAClassmatesIsNeverUsed) {
    ProgramDir root;
    const testing::LinksRemovedBelow links(root.Path());
    const fs::path shared = fs::path(root.Path()) / "shared";
    const fs::path home_a = fs::path(root.Path()) / "home-a" / "results";
    fs::create_directories(shared);
    fs::create_directories(home_a);
    ASSERT_TRUE(testing::PlantLink(shared, home_a / "waiting"));
    Machine a({PathString(home_a), PathString(shared)}, "pc-01", "Иванов", "Пётр");
    a.StartLevel(1, 3, 1.0);
    a.Outcome(S, 20);
    a.Outcome(F, 20);
    EXPECT_EQ(a.store.DeliverWaiting(), 0);
    const std::vector<PassRecord> passes = PassesIn(shared);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(Codes(passes[0]), (std::vector<int>{1, -1, 0}));
    EXPECT_TRUE(IsLink(PathString(home_a / "waiting")));

    // Pupil B's waiting folder is a classmate's: B's file that cannot reach a missing shared
    // folder is not put there, and what the classmate keeps there is not delivered by B.
    const fs::path home_b = fs::path(root.Path()) / "home-b" / "results";
    const std::string kept = "2026-12-21_08-00-00_pc-09_00000001.json";
    fs::create_directories(home_b / "waiting");
    ASSERT_EQ(
        WriteFileReplacing(PathString(home_b / "waiting" / kept), PassRecordToJson(passes[0])),
        SaveResult::Saved);
    if (!GiveToClassmate(home_b / "waiting")) GTEST_SKIP() << "a classmate's folder needs root";
    Machine b({PathString(home_b), PathString(fs::path(root.Path()) / "away")}, "pc-02", "Сидорова",
              "Анна");
    b.StartLevel(1, 3, 1.0);
    b.Outcome(S, 20);
    EXPECT_EQ(b.store.DeliverWaiting(), 0);
    EXPECT_EQ(Names(home_b / "waiting"), std::vector<std::string>{kept});
}

}  // namespace
}  // namespace vertunya
