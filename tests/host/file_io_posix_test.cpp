// The file layer's cases that only POSIX systems have: rights, links, a full disk, a
// program killed in the middle of a save.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "host/file_io.h"
#include "host/temp_folder.h"

namespace vertunya {
namespace {

namespace fs = std::filesystem;

// Runs `save` as a pupil would: as root the folder rules do not hold, so the check runs
// in a child process that has become an ordinary user owning `folder`.
bool AsPupil(const fs::path& folder, const std::function<bool()>& save) {
    if (::geteuid() != 0) return save();
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (::lchown(entry.path().c_str(), 65534, 65534) != 0) return false;
    }
    if (::chown(folder.c_str(), 65534, 65534) != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) {
        const bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && save();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A write that fails part-way, as on a full disk: files may grow to `bytes` and no further.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }

  private:
    rlimit old_{};
};

TEST_F(TempDir, AFileThePupilMayNotWriteStaysAsItIs) {
    // A folder where nothing can be made and a file that cannot be written.
    const fs::path locked = dir_ / "locked";
    Write(locked / "a.txt", "old");
    fs::permissions(locked / "a.txt", fs::perms::owner_read);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(AsPupil(locked, [&] {
        return WriteFileReplacing((locked / "a.txt").string(), "new") == SaveResult::CannotCreate;
    }));
    // The same file in a folder where files can be made: it is not replaced either.
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_TRUE(AsPupil(locked, [&] {
        return WriteFileReplacing((locked / "a.txt").string(), "new") == SaveResult::CannotCreate;
    }));
    EXPECT_EQ(*ReadFileBytes((locked / "a.txt").string()), "old");
    EXPECT_EQ(fs::status(locked / "a.txt").permissions(), fs::perms::owner_read);
    EXPECT_EQ(Entries(locked), std::vector<std::string>{"a.txt"});
}

TEST_F(TempDir, SaveKeepsPermissionsAndReplacesALinksTarget) {
    const fs::path target = dir_ / "alg.txt";
    Write(target, "old");
    for (const fs::perms mode : {fs::perms(0664), fs::perms(0600), fs::perms(0644)}) {
        fs::permissions(target, mode);
        ASSERT_EQ(WriteFileReplacing(target.string(), "new"), SaveResult::Saved);
        EXPECT_EQ(fs::status(target).permissions(), mode);
    }
    // A new file gets the ordinary rights, not the side file's private ones.
    ASSERT_EQ(WriteFileReplacing((dir_ / "fresh.txt").string(), "x"), SaveResult::Saved);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<mode_t>(fs::status(dir_ / "fresh.txt").permissions()), 0666 & ~mask);

    // Through a chain of two links into another folder: the links stay, the target changes.
    const fs::path other = dir_ / "other";
    Write(other / "real.txt", "old");
    fs::permissions(other / "real.txt", fs::perms(0640));
    fs::create_symlink("other/real.txt", dir_ / "first_link.txt");
    fs::create_symlink(dir_ / "first_link.txt", dir_ / "link.txt");
    ASSERT_EQ(WriteFileReplacing((dir_ / "link.txt").string(), "through"), SaveResult::Saved);
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "first_link.txt"));
    EXPECT_EQ(*ReadFileBytes((other / "real.txt").string()), "through");
    EXPECT_EQ(fs::status(other / "real.txt").permissions(), fs::perms(0640));
    EXPECT_EQ(Entries(other), std::vector<std::string>{"real.txt"});
    EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"alg.txt", "first_link.txt", "fresh.txt",
                                                       "link.txt", "other"}));
}

// A save that fails while writing (a full disk) leaves the old file byte for byte and no
// side file; the same in place, where the old text is written back.
TEST_F(TempDir, AFailedWriteLeavesTheOldFileAndNoSideFile) {
    const std::string old_text(3000, 'o');
    const fs::path target = dir_ / "alg.txt";
    Write(target, old_text);
    {
        const FileSizeLimit limit(4096);
        EXPECT_EQ(WriteFileReplacing(target.string(), std::string(10000, 'n')),
                  SaveResult::WriteFailed);
    }
    EXPECT_EQ(*ReadFileBytes(target.string()), old_text);
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"alg.txt"});

    // A writable file in a folder where nothing can be made: saved in place...
    const fs::path locked = dir_ / "locked";
    Write(locked / "a.txt", old_text);
    fs::permissions(locked / "a.txt", fs::perms(0664));
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(AsPupil(locked, [&] {
        return WriteFileReplacing((locked / "a.txt").string(), "short") == SaveResult::Saved &&
               ReadFileBytes((locked / "a.txt").string()) == std::optional<std::string>("short");
    }));
    // ...and when that write fails, the old text is there again.
    EXPECT_TRUE(AsPupil(locked, [&] {
        const FileSizeLimit limit(4096);
        return WriteFileReplacing((locked / "a.txt").string(), std::string(10000, 'n')) ==
                   SaveResult::WriteFailed &&
               ReadFileBytes((locked / "a.txt").string()) == std::optional<std::string>("short");
    }));
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(Entries(locked), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(fs::status(locked / "a.txt").permissions(), fs::perms(0664));
}

// A program killed in the middle of a save leaves the old file whole; the side file it
// left is removed by the next save there, which leaves a side file of a living program.
TEST_F(TempDir, AKilledSaveLeavesTheOldFileAndTheNextSaveClearsUp) {
    const fs::path target = dir_ / "alg.txt";
    Write(target, "old\r\n");
    const pid_t child = ::fork();
    if (child == 0) {
        WriteFileReplacing(target.string(), std::string(std::size_t{128} << 20, 'n'));
        ::_exit(0);
    }
    bool killed = false;
    for (int i = 0; i < 200000 && !killed; ++i) {
        if (Entries(dir_).size() > 1 && fs::file_size(target) == 5) {
            ::kill(child, SIGKILL);
            killed = true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(killed) << "the save ended before it could be killed";
    EXPECT_EQ(*ReadFileBytes(target.string()), "old\r\n");
    ASSERT_EQ(Entries(dir_).size(), 2u);
    const std::string left = Entries(dir_)[0];
    EXPECT_TRUE(left.starts_with(".alg.txt.saving-")) << left;

    const std::string living = ".alg.txt.saving-" + std::to_string(::getppid()) + "-1-1~";
    Write(dir_ / living, "another program saving now");
    ASSERT_EQ(WriteFileReplacing(target.string(), "new\r\n"), SaveResult::Saved);
    EXPECT_EQ(Entries(dir_), (std::vector<std::string>{living, "alg.txt"}));
    EXPECT_EQ(*ReadFileBytes(target.string()), "new\r\n");
}

}  // namespace
}  // namespace vertunya
