#include "text/text_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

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
