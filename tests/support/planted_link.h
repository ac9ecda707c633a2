#pragma once

// A link planted as a classmate (or a careless teacher) would plant it, for the tests that
// show the program never goes through one. On Windows a folder gets a junction, which any
// user may make, else a symbolic link; where the system makes neither (Wine pretends to),
// the link is made on the host below it, which Wine shows to programs as a link.

#include <filesystem>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/file_io.h"
#endif

namespace vertunya::testing {

#ifdef _WIN32
namespace planted_link {

// The mount point's form of the system's reparse data: a substitute name ("\??\C:\...")
// and the name shown to users, each followed by a 0.
struct MountPoint {
    DWORD Tag;
    WORD DataLength;
    WORD Reserved;
    WORD SubstituteOffset;
    WORD SubstituteLength;
    WORD PrintOffset;
    WORD PrintLength;
    WCHAR Names[2 * MAX_PATH + 8];
};

inline bool Junction(const std::wstring& target, const std::wstring& link) {
    const std::wstring substitute = L"\\??\\" + target;
    if (substitute.size() + target.size() + 2 > 2 * MAX_PATH + 8) return false;
    if (!::CreateDirectoryW(link.c_str(), nullptr)) return false;
    const HANDLE folder =
        ::CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    bool made = false;
    if (folder != INVALID_HANDLE_VALUE) {
        MountPoint data{};
        data.Tag = IO_REPARSE_TAG_MOUNT_POINT;
        data.SubstituteLength = static_cast<WORD>(substitute.size() * sizeof(WCHAR));
        data.PrintOffset = static_cast<WORD>(data.SubstituteLength + sizeof(WCHAR));
        data.PrintLength = static_cast<WORD>(target.size() * sizeof(WCHAR));
        std::memcpy(data.Names, substitute.c_str(), data.SubstituteLength);
        std::memcpy(data.Names + substitute.size() + 1, target.c_str(), data.PrintLength);
        data.DataLength = static_cast<WORD>(4 * sizeof(WORD) + data.PrintOffset + data.PrintLength +
                                            sizeof(WCHAR));
        DWORD returned = 0;
        made = ::DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, &data, data.DataLength + 8u,
                                 nullptr, 0, &returned, nullptr) != 0;
        ::CloseHandle(folder);
    }
    if (!made) ::RemoveDirectoryW(link.c_str());
    return made;
}

inline bool Exists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Under Wine: one of the host's own commands on the given paths, in the host's form; the
// caller waits for its effect, since Wine does not follow a host process to its end.
inline bool HostCommand(const char* program, const std::wstring& options,
                        std::initializer_list<std::wstring> paths) {
    using UnixName = char*(__cdecl*)(LPCWSTR);
    using DosName = WCHAR*(__cdecl*)(const char*);
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    // Through void*, as the system's own loader hands out every call.
    const auto unix_name = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(::GetProcAddress(kernel, "wine_get_unix_file_name")));
    const auto dos_name = reinterpret_cast<DosName>(
        reinterpret_cast<void*>(::GetProcAddress(kernel, "wine_get_dos_file_name")));
    if (!unix_name || !dos_name) return false;
    const HANDLE heap = ::GetProcessHeap();
    std::wstring command = options + L" --";
    bool named = true;
    for (const std::wstring& path : paths) {
        char* unix_path = unix_name(path.c_str());
        if (!unix_path) {
            named = false;
            continue;
        }
        const int length = ::MultiByteToWideChar(CP_UTF8, 0, unix_path, -1, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(length > 0 ? length - 1 : 0), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, unix_path, -1, wide.data(), length);
        ::HeapFree(heap, 0, unix_path);
        command += L" \"" + wide + L"\"";
    }
    WCHAR* executable = dos_name(program);
    bool started = false;
    if (named && executable) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        started = ::CreateProcessW(executable, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &process) != 0;
        if (started) {
            ::CloseHandle(process.hProcess);
            ::CloseHandle(process.hThread);
        }
    }
    if (executable) ::HeapFree(heap, 0, executable);
    return started;
}

// Waits up to five seconds for a host command's effect.
template <typename Done>
bool WaitFor(Done done) {
    for (int wait = 0; wait < 100; ++wait) {
        if (done()) return true;
        ::Sleep(50);
    }
    return false;
}

}  // namespace planted_link
#endif

// Plants `link` leading to `target` (a file or a folder); false when nothing could be made.
inline bool PlantLink(const std::filesystem::path& target, const std::filesystem::path& link) {
    std::error_code ec;
#ifdef _WIN32
    const std::wstring to = std::filesystem::absolute(target, ec).native();
    const std::wstring at = std::filesystem::absolute(link, ec).native();
    const bool folder = std::filesystem::is_directory(target, ec);
    if (folder && planted_link::Junction(to, at)) return true;
    const DWORD flags =
        (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (::CreateSymbolicLinkW(at.c_str(), to.c_str(), flags) && planted_link::Exists(at)) {
        return true;
    }
    return planted_link::HostCommand("/bin/ln", L"ln -s", {to, at}) &&
           planted_link::WaitFor([&] { return planted_link::Exists(at); });
#else
    std::filesystem::create_symlink(target, link, ec);
    return !ec;
#endif
}

// Removes every link below `folder` itself, never what it leads to, so that a folder with
// planted links can be removed whole afterwards. Wine removes a link's target instead of
// the link, and the standard library there takes a link to a folder for the folder itself.
inline void RemoveLinksBelow(const std::filesystem::path& folder) {
#ifdef _WIN32
    // All of a folder's links are told first: under Wine a link to a link removed before it
    // would lead nowhere, and a link that leads nowhere is not seen there.
    std::error_code ec;
    std::vector<std::wstring> links;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::path path = it->path();
        if (IsLink(PathString(path))) {
            links.push_back(path.native());
        } else if (it->is_directory(ec)) {
            RemoveLinksBelow(path);
        }
    }
    for (const std::wstring& at : links) {
        if (!(planted_link::HostCommand("/bin/rm", L"rm -f", {at}) &&
              planted_link::WaitFor([&] { return !planted_link::Exists(at); }))) {
            if (!::RemoveDirectoryW(at.c_str())) ::DeleteFileW(at.c_str());
        }
    }
#else
    (void)folder;  // the standard library removes links themselves here
#endif
}

// Removes the links planted below a folder when it goes out of scope: declared after the
// folder, it goes first, also when a test stops at a failed assertion.
class LinksRemovedBelow {
  public:
    explicit LinksRemovedBelow(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~LinksRemovedBelow() { RemoveLinksBelow(folder_); }
    LinksRemovedBelow(const LinksRemovedBelow&) = delete;
    LinksRemovedBelow& operator=(const LinksRemovedBelow&) = delete;

  private:
    std::filesystem::path folder_;
};

}  // namespace vertunya::testing
