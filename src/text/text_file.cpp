#include "text/text_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "text/course_text.h"
#include "text/text_pieces.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace fs = std::filesystem;

std::optional<std::string> ReadFileBytes(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(buffer).str();
}

BoundedRead ReadBoundedFile(const std::string& path, std::size_t limit) {
    BoundedRead result;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return result;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > limit) {
        result.Status = ReadStatus::TooLarge;
        return result;
    }
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return result;
    // The file may have grown since its size was asked: never read more than one byte
    // beyond the limit, which is enough to know.
    std::string bytes;
    char chunk[64 * 1024];
    std::size_t got = 0;
    bool failed = false;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        if (bytes.size() + got > limit) {
            std::fclose(in);
            result.Status = ReadStatus::TooLarge;
            return result;
        }
        bytes.append(chunk, got);
    }
    failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return result;
    result.Status = ReadStatus::Read;
    result.Bytes = std::move(bytes);
    return result;
}

std::string LimitText(std::size_t limit) {
    if (limit >= (std::size_t{1} << 20) && limit % (std::size_t{1} << 20) == 0) {
        return Join({IntToText(static_cast<long long>(limit >> 20)), " МБ"_w});
    }
    return Join({IntToText(static_cast<long long>(limit >> 10)), " КБ"_w});
}

std::string TooLargeFileText(std::string_view file_name, std::size_t limit) {
    return Join({"Файл "_w, file_name, " слишком велик: в нём больше "_w, LimitText(limit),
                 ".\rТакой файл не читается."_w});
}

std::string TooManyTagsText(std::string_view file_name, std::size_t limit) {
    return Join({"Файл "_w, file_name, " слишком сложен: в нём больше "_w,
                 IntToText(static_cast<long long>(limit)), " тегов.\rТакой файл не читается."_w});
}

BoundedRead ReadCourseFile(const std::string& path) {
    BoundedRead read = ReadBoundedFile(path, kCourseFileLimit);
    if (read.Status == ReadStatus::Read) read.Bytes = CourseText(std::move(read.Bytes));
    return read;
}

std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(bytes.substr(start, i - start));
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    return SplitLines(*bytes);
}

namespace {

char LowerLatin(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameIgnoringLatinCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerLatin(a[i]) != LowerLatin(b[i])) return false;
    }
    return true;
}

std::string ResolveDataPath(const std::string& program_dir, std::string_view relative) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : relative) {
        if (c == '\\' || c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    if (!part.empty()) parts.push_back(part);

    fs::path resolved = program_dir.empty() ? fs::path(".") : fs::path(program_dir);
    bool found_all = true;
    for (const std::string& name : parts) {
        std::error_code ec;
        const fs::path exact = resolved / name;
        if (found_all && fs::exists(exact, ec)) {
            resolved = exact;
            continue;
        }
        bool found = false;
        if (found_all) {
            for (fs::directory_iterator it(resolved, ec), end; !ec && it != end; it.increment(ec)) {
                const std::string entry = it->path().filename().string();
                if (SameIgnoringLatinCase(entry, name)) {
                    resolved = it->path();
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            found_all = false;
            resolved /= name;
        }
    }
    return resolved.string();
}

std::string PathText(std::string_view host_path) { return Utf8ToWin1251(host_path); }

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

namespace {

// Side files are hidden and carry the saving program's process number, so that one left by
// a program that was killed in the middle of a save can be told from one being written.
constexpr std::string_view kSideFileMark = ".saving-";

std::string SideFilePrefix(const fs::path& target) {
    return Join({".", target.filename().string(), kSideFileMark});
}

bool ProcessIsAlive(long pid) {
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Removes the side files that killed programs left beside the target.
void RemoveStaleSideFiles(const fs::path& target) {
    const std::string prefix = SideFilePrefix(target);
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        char* after = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &after, 10);
        if (ProcessIsAlive(pid)) continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

// The file a save through symbolic links replaces: the last target of the chain, so that
// the link itself stays a link.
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

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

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

SaveResult WriteFileReplacing(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    const fs::path target = SaveTarget(path);
    if (fs::is_directory(target, ec)) return SaveResult::IsFolder;
    const fs::path folder = target.parent_path();
    RemoveStaleSideFiles(target);

    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    // A file the pupil may not write stays as it is, even in a folder where a new file
    // could be renamed over it.
    if (replacing && ::access(target.c_str(), W_OK) != 0) return SaveResult::CannotCreate;

    static unsigned counter = 0;
    std::string side_name;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        side_name =
            Join({SideFilePrefix(target), IntToText(::getpid()), "-",
                  IntToText(static_cast<long long>(++counter)), "-",
                  IntToText(static_cast<long long>(std::random_device{}() & 0xFFFFFF)), "~"});
        // Made for the owner only until it holds the whole text and the old file's rights.
        fd = ::open((folder / side_name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    replacing ? 0600 : 0666);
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
    const fs::path side = folder / side_name;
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
