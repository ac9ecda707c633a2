// The file layer's POSIX form: Linux and the other Unix systems.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/file_system.h"
#include "host/posix_write.h"

namespace vertunya {

namespace fs = std::filesystem;

fs::path HostPath(std::string_view utf8_path) { return fs::path(utf8_path); }

std::string PathString(const fs::path& path) { return path.string(); }

std::FILE* OpenForReading(const fs::path& path) { return std::fopen(path.c_str(), "rb"); }

fs::path NameOnDisk(const fs::path& path) { return path; }

bool IsLink(const std::string& path) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

std::string ResolvedPath(const std::string& path) {
    std::error_code ec;
    const fs::path resolved = fs::canonical(path, ec);
    return ec ? std::string() : resolved.string();
}

bool IsSameOrWithin(std::string_view path, std::string_view folder) {
    // A folder's trailing "/" is no part of its name, unless the folder is "/" itself.
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    if (folder.empty() || !path.starts_with(folder)) return false;
    return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

long CurrentProcessId() { return static_cast<long>(::getpid()); }

bool ProcessIsAlive(long pid) {
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

fs::path SaveTarget(const fs::path& path) {
    fs::path target = path;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(target, ec); ++hops) {
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target.lexically_normal();
}

namespace {

bool PositionedWriteAll(int fd, std::string_view bytes) {
    return ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, bytes) &&
           ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

void SyncFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A folder where no new file can be made, holding a file the pupil may write: the file is
// written where it is, with its old content kept in memory and written back when the
// write fails, so that either the new or the old text is there.
SaveResult WriteInPlace(const fs::path& target, std::string_view bytes) {
    const BoundedRead old = ReadBoundedFile(target.string(), std::size_t{64} << 20);
    if (old.Status != ReadStatus::Read) return SaveResult::CannotCreate;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return SaveResult::CannotCreate;
    if (PositionedWriteAll(fd, bytes)) {
        ::close(fd);
        return SaveResult::Saved;
    }
    PositionedWriteAll(fd, old.Bytes);
    ::close(fd);
    return SaveResult::WriteFailed;
}

}  // namespace

SaveResult SaveThroughSideFile(const fs::path& target, std::string_view bytes) {
    const fs::path folder = target.parent_path();
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    // A file the pupil may not write stays as it is, even in a folder where a new file
    // could be renamed over it.
    if (replacing && ::access(target.c_str(), W_OK) != 0) return SaveResult::CannotCreate;

    fs::path side;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        side = folder / SideFileName(target);
        // Made for the owner only until it holds the whole text and the old file's rights.
        fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int reason = errno;
        if (replacing && (reason == EACCES || reason == EPERM || reason == EROFS) &&
            ::access(target.c_str(), W_OK) == 0) {
            return WriteInPlace(target, bytes);
        }
        return SaveResult::CannotCreate;
    }
    bool written = WriteAll(fd, bytes);
    if (written && replacing) {
        // The group may stay the old one's where the pupil belongs to it; failing is harmless.
        if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) errno = 0;
        written = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    written = written && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(side.c_str(), target.c_str()) != 0) {
        ::unlink(side.c_str());
        return SaveResult::WriteFailed;
    }
    SyncFolder(folder);
    return SaveResult::Saved;
}

}  // namespace vertunya
