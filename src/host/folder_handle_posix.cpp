#include "host/folder_handle.h"

// The POSIX form: handles are descriptors of the folder (O_PATH where the system has it), and
// every call is relative to one.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

#include "host/file_system.h"
#include "host/posix_write.h"

namespace vertunya {

namespace {

constexpr std::string_view kSideFileMark = ".saving-";
// A save takes milliseconds; a side file this old was left by a program that was killed,
// on whichever machine it ran.
constexpr std::time_t kStaleSideFileSeconds = 10 * 60;

// A handle to the folder itself that needs no right to list it: in the recommended shared
// folder pupils may add files but not list them.
#ifdef O_PATH
constexpr int kFolderHandleFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#else
constexpr int kFolderHandleFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#endif

int OpenFolderAt(int at, const char* path) { return ::openat(at, path, kFolderHandleFlags); }

// Opened for reading: listing it, or bringing its entries to the disk.
int OpenListingAt(int folder) { return ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

void SyncFolder(int folder) {
    const int fd = OpenListingAt(folder);
    if (fd < 0) return;  // a folder the pupil may not list keeps its entries as it can
    ::fsync(fd);
    ::close(fd);
}

// A regular file of the program's user that nothing else links to.
bool IsOwnLoneFile(const struct stat& file) {
    return S_ISREG(file.st_mode) && file.st_uid == ::geteuid() && file.st_nlink == 1;
}

// Gives the side file a name that must still be free: whatever was made there meanwhile
// (a classmate's link) is not replaced. File systems without that rename (some network
// ones) get a hard link, and those without hard links a last look before the rename.
bool MoveToFreeName(int folder, const std::string& side, const std::string& name, bool& taken) {
    if (::renameat2(folder, side.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) {
        taken = true;
        return false;
    }
    if (::linkat(folder, side.c_str(), folder, name.c_str(), 0) == 0) {
        ::unlinkat(folder, side.c_str(), 0);
        return true;
    }
    if (errno == EEXIST) {
        taken = true;
        return false;
    }
    struct stat there {};
    if (::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
        taken = true;
        return false;
    }
    return ::renameat(folder, side.c_str(), folder, name.c_str()) == 0;
}

}  // namespace

bool IsSideFileName(std::string_view name) {
    return name.starts_with('.') && name.ends_with('~') &&
           name.find(kSideFileMark) != std::string_view::npos;
}

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

// A POSIX terminal takes the bytes as the locale says; the tools change nothing there.
void UseUtf8Console() {}

std::optional<FolderHandle> FolderHandle::Open(const std::string& path, bool create) {
    if (path.empty()) return std::nullopt;
    int fd = OpenFolderAt(AT_FDCWD, path.c_str());
    if (fd < 0 && errno == ENOENT && create) {
        // Each missing part from the top down, so that a part made meanwhile is no fault.
        for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
            const std::string part = path.substr(0, slash);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) break;
            if (slash == std::string::npos) break;
        }
        fd = OpenFolderAt(AT_FDCWD, path.c_str());
    }
    if (fd < 0) return std::nullopt;
    return FolderHandle(fd);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FolderHandle::~FolderHandle() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<FolderHandle> FolderHandle::OpenInside(const std::string& name, bool create) const {
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    int fd = OpenFolderAt(fd_, name.c_str());
    if (fd < 0 && errno == ENOENT && create && ::mkdirat(fd_, name.c_str(), 0700) == 0) {
        fd = OpenFolderAt(fd_, name.c_str());
    }
    if (fd < 0) return std::nullopt;
    return FolderHandle(fd);
}

std::optional<SharedFolderRights> ReadSharedFolderRights(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return std::nullopt;
    const mode_t mode = info.st_mode;
    SharedFolderRights rights;
    if (mode & S_IROTH) rights.Listing.emplace_back("o");
    // Without the sticky bit whoever may write into the folder may remove any file in it.
    if ((mode & (S_IWOTH | S_IWGRP)) && !(mode & S_ISVTX)) {
        rights.TakingOver.emplace_back((mode & S_IWOTH) ? "o" : "g");
    }
    rights.OthersAdd = (mode & S_IWOTH) && (mode & S_IXOTH);
    // The pupils' files take the teachers' group only in a set-group-ID folder.
    rights.KeepersRead = (mode & S_ISGID) != 0;
    return rights;
}

bool ReadableByOthers(const std::string& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 && (info.st_mode & S_IROTH) != 0;
}

FolderFacts FolderHandle::Facts() const {
    struct stat folder {};
    if (::fstat(fd_, &folder) != 0) return {};
    return {folder.st_uid == ::geteuid(), (folder.st_mode & S_ISGID) != 0,
            (folder.st_mode & S_ISVTX) != 0, static_cast<unsigned>(folder.st_mode & 0777)};
}

bool FolderHandle::IsPrivate() const {
    const FolderFacts facts = Facts();
    return facts.OwnedByMe && (facts.Mode & 022) == 0;
}

bool FolderHandle::MakePrivate() {
    const FolderFacts facts = Facts();
    if (!facts.OwnedByMe) return false;
    if ((facts.Mode & 022) == 0) return true;
    // A handle that may change the mode: the folder's own is a path handle.
    const int folder = OpenListingAt(fd_);
    if (folder < 0) return false;
    const bool made = ::fchmod(folder, static_cast<mode_t>(facts.Mode & ~022u)) == 0;
    ::close(folder);
    return made && IsPrivate();
}

std::vector<std::string> FolderHandle::Names() const {
    std::vector<std::string> names;
    // The listing gets a handle of its own: closing it must not close the folder's.
    const int listing = OpenListingAt(fd_);
    if (listing < 0) return names;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

std::optional<std::string> FolderHandle::ReadOwnFile(const std::string& name,
                                                     std::size_t limit) const {
    // Not blocking on open: a pipe planted under the name must not stop the program.
    const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat file {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_uid == ::geteuid() &&
        static_cast<std::size_t>(file.st_size) <= limit) {
        std::string read;
        char chunk[16 * 1024];
        ssize_t got = 0;
        while ((got = ::read(fd, chunk, sizeof chunk)) > 0 && read.size() <= limit) {
            read.append(chunk, static_cast<std::size_t>(got));
        }
        if (got == 0 && read.size() <= limit) bytes = std::move(read);
    }
    ::close(fd);
    return bytes;
}

OwnFileWrite FolderHandle::WriteOwnFile(const std::string& name, std::string_view bytes,
                                        unsigned mode) {
    if (name.empty() || name.find('/') != std::string::npos) return OwnFileWrite::Failed;
    struct stat there {};
    const bool replacing = ::fstatat(fd_, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0;
    if (replacing && !IsOwnLoneFile(there)) return OwnFileWrite::Taken;

    static unsigned counter = 0;
    std::random_device random;
    std::string side;
    int fd = -1;
    for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
        char mark[64];
        std::snprintf(mark, sizeof mark, "%ld-%u-%06x~", static_cast<long>(::getpid()), ++counter,
                      static_cast<unsigned>(random() & 0xFFFFFF));
        side = "." + name + std::string(kSideFileMark) + mark;
        fd =
            ::openat(fd_, side.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return OwnFileWrite::Failed;
    }
    if (fd < 0) return OwnFileWrite::Failed;
    bool written = WriteAll(fd, bytes);
    struct stat folder {};
    if (written && ::fstat(fd_, &folder) == 0 && (folder.st_mode & S_ISGID) != 0) {
        // The system gives the folder's group already; said again for file systems that
        // do not. A failure here leaves the group the system chose.
        if (::fchown(fd, static_cast<uid_t>(-1), folder.st_gid) != 0) errno = 0;
    }
    written = written && ::fchmod(fd, static_cast<mode_t>(mode & 0777)) == 0;
    written = written && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (written) {
        if (replacing) {
            written = ::renameat(fd_, side.c_str(), fd_, name.c_str()) == 0;
        } else {
            bool taken = false;
            written = MoveToFreeName(fd_, side, name, taken);
            if (taken) {
                ::unlinkat(fd_, side.c_str(), 0);
                return OwnFileWrite::Taken;
            }
        }
    }
    if (!written) {
        ::unlinkat(fd_, side.c_str(), 0);
        return OwnFileWrite::Failed;
    }
    SyncFolder(fd_);
    return OwnFileWrite::Written;
}

bool FolderHandle::RemoveOwnFile(const std::string& name) {
    struct stat there {};
    if (::fstatat(fd_, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISREG(there.st_mode) || there.st_uid != ::geteuid()) return false;
    return ::unlinkat(fd_, name.c_str(), 0) == 0;
}

void FolderHandle::RemoveStaleSideFiles() {
    const std::time_t now = std::time(nullptr);
    for (const std::string& name : Names()) {
        if (!IsSideFileName(name)) continue;
        struct stat side {};
        if (::fstatat(fd_, name.c_str(), &side, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(side.st_mode) || side.st_uid != ::geteuid()) continue;
        const std::size_t mark = name.rfind(kSideFileMark);
        const long pid = std::strtol(name.c_str() + mark + kSideFileMark.size(), nullptr, 10);
        if (ProcessIsAlive(pid) && now - side.st_mtime < kStaleSideFileSeconds) continue;
        ::unlinkat(fd_, name.c_str(), 0);
    }
}

}  // namespace vertunya
