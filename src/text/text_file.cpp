#include "text/text_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "text/course_text.h"
#include "text/win1251.h"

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

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerLatin(a[i]) != LowerLatin(b[i])) return false;
    }
    return true;
}

}  // namespace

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
                if (SameIgnoringCase(entry, name)) {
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

SaveResult WriteFileReplacing(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return SaveResult::IsFolder;
    const std::string temporary = path + ".saving~";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return SaveResult::CannotCreate;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const bool flushed = std::fflush(out) == 0;
    const bool closed = std::fclose(out) == 0;
    if (!written || !flushed || !closed) {
        std::remove(temporary.c_str());
        return SaveResult::WriteFailed;
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        std::remove(temporary.c_str());
        return SaveResult::WriteFailed;
    }
    return SaveResult::Saved;
}

}  // namespace vertunya
