/*
 * Bounded reads, case-tolerant path lookup and replacing saves, built on the standard filesystem
 * library and the few system calls that differ between hosts. Readers first check that the path is
 * a regular file, then pass an open stream to one shared loop that enforces the limit and closes
 * the stream. A save settles its real target, clears leftovers beside it and hands over to the
 * host's own routine, which calls back here for side file names.
 */
#include "host/file_io.h"

#include <cstdlib>
#include <random>
#include <system_error>

#include "host/file_system.h"
#include "text/course_text.h"
#include "text/text_pieces.h"

namespace vertunya {

namespace fs = std::filesystem;

namespace {

// Reads at most `limit` bytes and one more, which is enough to know that a file is longer.
BoundedRead ReadOpenFile(std::FILE* in, std::size_t limit) {
    BoundedRead result;
    std::string bytes;
    char chunk[64 * 1024];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        // Checked before appending, so the result never outgrows the limit: with a limit of 100, a
        // file of 100 bytes is read and one of 101 is TooLarge.
        if (bytes.size() + got > limit) {
            std::fclose(in);
            result.Status = ReadStatus::TooLarge;
            return result;
        }
        bytes.append(chunk, got);
    }
    // A zero from fread means either the end or an error, and the stream can only be asked which
    // before it is closed.
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return result;
    result.Status = ReadStatus::Read;
    result.Bytes = std::move(bytes);
    return result;
}

constexpr std::string_view kSideFileMark = ".saving-";

std::string SideFilePrefix(const fs::path& target) {
    return Join({".", PathString(target.filename()), kSideFileMark});
}

// Removes the side files that killed programs left beside the target.
void RemoveStaleSideFiles(const fs::path& target) {
    // The prefix holds the target's whole name, so leftovers of saves to other files in the folder
    // are not touched.
    const std::string prefix = SideFilePrefix(target);
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = PathString(it->path().filename());
        if (!name.starts_with(prefix)) continue;
        char* after = nullptr;
        // Parsing stops at the dash after the process number: ".t5.txt.saving-4121-3-99~" gives
        // 4121. A side file whose process still runs may be in the middle of a save and is kept.
        const long pid = std::strtol(name.c_str() + prefix.size(), &after, 10);
        if (ProcessIsAlive(pid)) continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path) {
    std::error_code ec;
    const fs::path host_path = HostPath(path);
    if (!fs::is_regular_file(host_path, ec)) return std::nullopt;
    std::FILE* in = OpenForReading(host_path);
    if (!in) return std::nullopt;
    // In effect no limit, yet low enough that the size sum in the read loop cannot wrap.
    BoundedRead read = ReadOpenFile(in, std::string().max_size() / 2);
    if (read.Status != ReadStatus::Read) return std::nullopt;
    return std::move(read.Bytes);
}

BoundedRead ReadBoundedFile(const std::string& path, std::size_t limit) {
    std::error_code ec;
    const fs::path host_path = HostPath(path);
    if (!fs::is_regular_file(host_path, ec)) return {};
    const std::uintmax_t size = fs::file_size(host_path, ec);
    // When the size cannot be told, the bounded read below decides alone.
    if (!ec && size > limit) return {ReadStatus::TooLarge, {}};
    // The file may have grown since its size was asked: the read stops past the limit.
    std::FILE* in = OpenForReading(host_path);
    if (!in) return {};
    return ReadOpenFile(in, limit);
}

BoundedRead ReadCourseFile(const std::string& path) {
    BoundedRead read = ReadBoundedFile(path, kCourseFileLimit);
    // The limit applies to the bytes on disk, before their conversion.
    if (read.Status == ReadStatus::Read) read.Bytes = CourseText(std::move(read.Bytes));
    return read;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    return SplitLines(*bytes);
}

// Empty parts are dropped, so a leading or doubled separator changes nothing. Parts are then
// matched one by one, each inside the folder found so far.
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

    fs::path resolved = program_dir.empty() ? fs::path(".") : HostPath(program_dir);
    bool found_all = true;
    for (const std::string& name : parts) {
        std::error_code ec;
        const fs::path exact = resolved / HostPath(name);
        // An exact name wins over one that differs only in case.
        if (found_all && fs::exists(exact, ec)) {
            resolved = NameOnDisk(exact);
            continue;
        }
        bool found = false;
        if (found_all) {
            for (fs::directory_iterator it(resolved, ec), end; !ec && it != end; it.increment(ec)) {
                if (SameIgnoringLatinCase(PathString(it->path().filename()), name)) {
                    resolved = it->path();
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            // After the first miss there is no folder left to search, so the remaining names are
            // appended as given: with only "tasks" on disk, "Tasks\Pre\t5.txt" ends in
            // tasks/Pre/t5.txt.
            found_all = false;
            resolved /= HostPath(name);
        }
    }
    return PathString(resolved);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(HostPath(path), ec);
}

bool FolderExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path.empty() ? fs::path(".") : HostPath(path), ec);
}

std::string SideFileName(const fs::path& target) {
    static unsigned counter = 0;
    // The process number must come straight after the prefix, where RemoveStaleSideFiles parses
    // it. The counter tells apart the names made by one process.
    return Join({SideFilePrefix(target), IntToText(CurrentProcessId()), "-",
                 IntToText(static_cast<long long>(++counter)), "-",
                 IntToText(static_cast<long long>(std::random_device{}() & 0xFFFFFF)), "~"});
}

SaveResult WriteFileReplacing(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    // Links are followed first, so that the folder check, the cleanup and the side file all
    // concern the place where the file really lies.
    const fs::path target = SaveTarget(HostPath(path));
    if (fs::is_directory(target, ec)) return SaveResult::IsFolder;
    RemoveStaleSideFiles(target);
    return SaveThroughSideFile(target, bytes);
}

}  // namespace vertunya
