// The file layer's Windows form. Paths are wide everywhere (the ANSI calls would lose every
// letter outside the system's code page), files are opened as bytes, and a save replaces
// its file only once the new text is wholly on the disk.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "host/file_system.h"

namespace vertunya {

namespace fs = std::filesystem;

fs::path HostPath(std::string_view utf8_path) {
    if (utf8_path.empty()) return {};
    const int size = static_cast<int>(utf8_path.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8_path.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8_path.data(), size, wide.data(), length);
    return fs::path(std::move(wide));
}

std::string PathString(const fs::path& path) {
    const std::wstring& wide = path.native();
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::FILE* OpenForReading(const fs::path& path) {
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    const int fd =
        ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = ::_fdopen(fd, "rb");
    if (!file) ::_close(fd);
    return file;
}

fs::path NameOnDisk(const fs::path& path) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return path;
    ::FindClose(search);
    return path.parent_path() / found.cFileName;
}

long CurrentProcessId() { return static_cast<long>(::GetCurrentProcessId()); }

bool ProcessIsAlive(long pid) {
    if (pid <= 0) return false;
    const HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool alive = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return alive;
}

std::wstring FinalPathOf(void* handle) {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(static_cast<HANDLE>(handle), path.data(),
                                               static_cast<DWORD>(path.size()), 0);
    if (length >= path.size()) {
        path.resize(length + 1);
        length = ::GetFinalPathNameByHandleW(static_cast<HANDLE>(handle), path.data(),
                                             static_cast<DWORD>(path.size()), 0);
    }
    if (length == 0 || length >= path.size()) return {};
    path.resize(length);
    return path;
}

bool SamePathIgnoringCase(std::wstring_view one, std::wstring_view other) {
    return ::CompareStringOrdinal(one.data(), static_cast<int>(one.size()), other.data(),
                                  static_cast<int>(other.size()), TRUE) == CSTR_EQUAL;
}

bool MoveIntoPlace(const fs::path& side, const fs::path& target, bool replacing) {
    const DWORD how = MOVEFILE_WRITE_THROUGH | (replacing ? MOVEFILE_REPLACE_EXISTING : 0);
    for (int attempt = 0; attempt < 25; ++attempt) {
        if (::MoveFileExW(side.c_str(), target.c_str(), how)) return true;
        const DWORD reason = ::GetLastError();
        if (reason != ERROR_SHARING_VIOLATION && reason != ERROR_ACCESS_DENIED &&
            reason != ERROR_LOCK_VIOLATION) {
            return false;
        }
        ::Sleep(20);
    }
    return false;
}

namespace {

// Opens a name for nothing but asking where it is, following links.
HANDLE OpenToLocate(const fs::path& path) {
    return ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::wstring Located(const fs::path& path) {
    const HANDLE handle = OpenToLocate(path);
    if (handle == INVALID_HANDLE_VALUE) return {};
    std::wstring final_path = FinalPathOf(handle);
    ::CloseHandle(handle);
    return final_path;
}

// The extended form's prefix dropped where the path is short enough to do without, so that
// a teacher reads the path as Windows shows it: "C:\..." and "\\server\share\...".
std::wstring Plain(std::wstring path) {
    if (path.size() >= MAX_PATH - 12) return path;
    if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + path.substr(8);
    if (path.starts_with(L"\\\\?\\")) return path.substr(4);
    return path;
}

}  // namespace

bool IsLink(const std::string& path) {
    const fs::path host = HostPath(path);
    const DWORD attributes = ::GetFileAttributesW(host.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
    // Some systems show a link to a file only by where it leads (Wine shows a Unix link so):
    // the name is a link when its place is not its folder's place and its own name.
    if (host.filename().empty()) return false;
    const std::wstring folder =
        Located(host.parent_path().empty() ? fs::path(L".") : host.parent_path());
    const std::wstring itself = Located(host);
    if (folder.empty() || itself.empty()) return false;
    if (SamePathIgnoringCase(itself, folder + L"\\" + host.filename().native())) return false;
    // The name as asked may be a short form (PROGRA~1) of the one on disk.
    return !SamePathIgnoringCase(itself, folder + L"\\" + NameOnDisk(host).filename().native());
}

std::string ResolvedPath(const std::string& path) {
    const std::wstring located = Located(HostPath(path));
    return located.empty() ? std::string() : PathString(fs::path(Plain(located)));
}

bool IsSameOrWithin(std::string_view path, std::string_view folder) {
    // A long path may come in the system's extended form ("\\?\C:\...", "\\?\UNC\..."),
    // a short one without it: both are named alike here.
    const auto common = [](std::string_view utf8) {
        std::wstring wide = HostPath(utf8).native();
        std::replace(wide.begin(), wide.end(), L'/', L'\\');
        if (wide.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + wide.substr(8);
        if (wide.starts_with(L"\\\\?\\")) return wide.substr(4);
        return wide;
    };
    const std::wstring inner = common(path);
    std::wstring outer = common(folder);
    // A folder's trailing separator is no part of its name.
    while (outer.size() > 1 && outer.back() == L'\\') outer.pop_back();
    if (outer.empty() || inner.size() < outer.size()) return false;
    if (!SamePathIgnoringCase(std::wstring_view(inner).substr(0, outer.size()), outer))
        return false;
    return inner.size() == outer.size() || outer.back() == L'\\' || inner[outer.size()] == L'\\';
}

// Never normalised as text: the standard library's normal form loses the leading "\\" of a
// share ("\\server\results") and of the extended form ("\\?\C:\...").
fs::path SaveTarget(const fs::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return path;
    }
    // A symbolic link: the file it ends at is saved, and the link stays a link.
    const std::wstring final_path = Located(path);
    return final_path.empty() ? path : fs::path(final_path);
}

bool WriteAll(void* file, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

namespace {

bool PositionedWriteAll(HANDLE file, std::string_view bytes) {
    LARGE_INTEGER start{};
    return ::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && WriteAll(file, bytes) &&
           ::SetEndOfFile(file) && ::FlushFileBuffers(file);
}

// May the pupil write this file? Its read-only mark and its access rights both say no.
bool MayWrite(const fs::path& target, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_READONLY) return false;
    const HANDLE file = ::CreateFileW(target.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file);
        return true;
    }
    // Opened elsewhere without sharing: the rights are not the reason, the replacing says more.
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// A folder where no new file can be made, holding a file the pupil may write: written
// where it is, and the old content written back when that fails.
SaveResult WriteInPlace(const fs::path& target, std::string_view bytes) {
    const BoundedRead old = ReadBoundedFile(PathString(target), std::size_t{64} << 20);
    if (old.Status != ReadStatus::Read) return SaveResult::CannotCreate;
    const HANDLE file = ::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return SaveResult::CannotCreate;
    const bool saved = PositionedWriteAll(file, bytes);
    if (!saved) PositionedWriteAll(file, old.Bytes);
    ::CloseHandle(file);
    return saved ? SaveResult::Saved : SaveResult::WriteFailed;
}

}  // namespace

SaveResult SaveThroughSideFile(const fs::path& requested, std::string_view bytes) {
    const DWORD attributes = ::GetFileAttributesW(requested.c_str());
    const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
    // A read-only file stays as it is, even in a folder where a new file could replace it.
    if (replacing && !MayWrite(requested, attributes)) return SaveResult::CannotCreate;
    const fs::path target = replacing ? NameOnDisk(requested) : requested;
    const fs::path folder = target.parent_path();

    fs::path side;
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD reason = 0;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        side = folder / HostPath(SideFileName(target));
        file = ::CreateFileW(side.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        reason = file == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
        if (reason != 0 && reason != ERROR_FILE_EXISTS && reason != ERROR_ALREADY_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        if (replacing && reason == ERROR_ACCESS_DENIED) return WriteInPlace(target, bytes);
        return SaveResult::CannotCreate;
    }
    bool written = WriteAll(file, bytes) && ::FlushFileBuffers(file);
    written = ::CloseHandle(file) && written;
    // The new file takes the old one's marks (hidden, archived ...); the read-only mark was
    // refused above. Its access rights are the folder's, as those of every file made there.
    if (written && replacing) {
        written = ::SetFileAttributesW(side.c_str(),
                                       (attributes & kKeptAttributes) | FILE_ATTRIBUTE_NORMAL) != 0;
    }
    // The move replaces the old file in one step only once the new text is on the disk, and
    // returns only when the folder's change is there too. A new file never goes over one
    // that another program made meanwhile.
    if (!written || !MoveIntoPlace(side, target, replacing)) {
        ::DeleteFileW(side.c_str());
        return SaveResult::WriteFailed;
    }
    return SaveResult::Saved;
}

}  // namespace vertunya
