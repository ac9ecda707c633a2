// The results folder's handle in its Windows form. Windows has no calls relative to an open
// folder, so the folder is held open without leave to rename or remove it, and each name in
// it is reached through the path the system gives for that handle now. Links and junctions
// (reparse points) are never opened through; a name that another user made is never
// written over; a new file is moved to a name only while it is free.

#include <aclapi.h>
#include <sddl.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <random>

#include "host/file_system.h"
#include "host/folder_handle.h"

namespace vertunya {

namespace {

constexpr std::string_view kSideFileMark = ".saving-";
// A save takes milliseconds; a side file this old was left by a program that was killed,
// on whichever machine it ran.
constexpr std::time_t kStaleSideFileSeconds = 10 * 60;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The rights that let someone put a file into a folder or change it.
constexpr DWORD kWritingRights = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_WRITE_DATA |
                                 FILE_APPEND_DATA | FILE_DELETE_CHILD | WRITE_DAC | WRITE_OWNER |
                                 GENERIC_WRITE | GENERIC_ALL;

HANDLE AsHandle(void* handle) { return static_cast<HANDLE>(handle); }

bool IsLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

// Opens a folder itself, never what a link or junction points to.
HANDLE OpenFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || IsLink(attributes) ||
        !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return INVALID_HANDLE_VALUE;
    }
    // Others may read and write in it, but not rename or remove it while it is held. No
    // right to list it is asked for; the right to read its access list where it is given.
    HANDLE folder = INVALID_HANDLE_VALUE;
    for (const DWORD access : {DWORD{FILE_TRAVERSE | FILE_READ_ATTRIBUTES | READ_CONTROL},
                               DWORD{FILE_TRAVERSE | FILE_READ_ATTRIBUTES}}) {
        folder = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (folder != INVALID_HANDLE_VALUE) break;
    }
    if (folder == INVALID_HANDLE_VALUE) return folder;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(folder, &info) || IsLink(info.dwFileAttributes) ||
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::CloseHandle(folder);
        return INVALID_HANDLE_VALUE;
    }
    return folder;
}

// Where the held folder is now, in the extended form that every wide call takes.
std::wstring FolderPath(HANDLE folder) { return FinalPathOf(folder); }

std::wstring Inside(HANDLE folder, const std::string& name) {
    return FolderPath(folder) + L"\\" + HostPath(name).native();
}

// A name that stays inside the folder: no separator, no parent, no stream.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string::npos;
}

// The program's user, as the system names owners.
struct UserSid {
    UserSid() {
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return;
        DWORD length = 0;
        if (::GetTokenInformation(token, TokenUser, Buffer, sizeof Buffer, &length)) {
            Sid = reinterpret_cast<TOKEN_USER*>(Buffer)->User.Sid;
        }
        ::CloseHandle(token);
    }
    alignas(8) unsigned char Buffer[256] = {};
    PSID Sid = nullptr;
};

const UserSid& Me() {
    static const UserSid me;
    return me;
}

bool IsMe(PSID sid) { return sid && Me().Sid && ::EqualSid(sid, Me().Sid); }

bool OwnedByMe(HANDLE object) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(object, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                          nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    const bool mine = IsMe(owner);
    ::LocalFree(descriptor);
    return mine;
}

// No one but the user, the system and the administrators may put anything into the folder.
bool OnlyIMayWrite(HANDLE folder) {
    PACL access = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(folder, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                          &access, nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    bool only_me = access != nullptr;  // no list at all lets everyone in
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID system = nullptr;
    PSID administrators = nullptr;
    ::AllocateAndInitializeSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system);
    ::AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0,
                               0, 0, 0, 0, &administrators);
    for (DWORD i = 0; only_me && i < access->AceCount; ++i) {
        ACE_HEADER* header = nullptr;
        if (!::GetAce(access, i, reinterpret_cast<void**>(&header))) continue;
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) {
            continue;
        }
        const auto* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
        const PSID sid = const_cast<DWORD*>(&ace->SidStart);
        if (!(ace->Mask & kWritingRights) || IsMe(sid)) continue;
        if ((system && ::EqualSid(sid, system)) ||
            (administrators && ::EqualSid(sid, administrators))) {
            continue;
        }
        only_me = false;
    }
    if (system) ::FreeSid(system);
    if (administrators) ::FreeSid(administrators);
    ::LocalFree(descriptor);
    return only_me;
}

// What stands under a name, looked at without following a link.
struct Entry {
    bool Exists = false;
    bool Link = false;
    bool Folder = false;
    bool Mine = false;
    bool ReadOnly = false;
    DWORD Links = 0;
    std::time_t Written = 0;
};

// Asked of the name itself, which needs no right to list the folder: in the recommended
// shared folder pupils may add files but not list them. A name the pupil may not even look
// at belongs to someone else.
Entry LookAt(const std::wstring& path) {
    Entry entry;
    const HANDLE file = ::CreateFileW(
        path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD reason = ::GetLastError();
        entry.Exists = reason != ERROR_FILE_NOT_FOUND && reason != ERROR_PATH_NOT_FOUND;
        return entry;
    }
    entry.Exists = true;
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(file, &info)) {
        entry.Links = info.nNumberOfLinks;
        entry.Link = IsLink(info.dwFileAttributes);
        entry.Folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.ReadOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
        ULARGE_INTEGER written{};
        written.LowPart = info.ftLastWriteTime.dwLowDateTime;
        written.HighPart = info.ftLastWriteTime.dwHighDateTime;
        // From 100-nanosecond steps since 1601 to seconds since 1970.
        entry.Written = static_cast<std::time_t>(written.QuadPart / 10000000ULL - 11644473600ULL);
    }
    entry.Mine = OwnedByMe(file);
    // A link that the system shows as a plain file (Wine shows a Unix link to a file so) is
    // told by where it leads: the path asked for is always the folder's place and a name.
    const std::wstring there = FinalPathOf(file);
    entry.Link = entry.Link || there.empty() || !SamePathIgnoringCase(there, path);
    ::CloseHandle(file);
    // Some systems tell a link only by the name's own attributes, not by the opened handle.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) entry.Link = entry.Link || IsLink(attributes);
    return entry;
}

// A regular file of the program's user that nothing else links to, not marked read-only
// (whoever marked it so wants it kept: the pass goes on under another name).
bool IsOwnLoneFile(const Entry& entry) {
    return entry.Exists && !entry.Link && !entry.Folder && entry.Mine && !entry.ReadOnly &&
           entry.Links == 1;
}

constexpr DWORD kListingRights = FILE_LIST_DIRECTORY | GENERIC_READ | GENERIC_ALL;
constexpr DWORD kAddingRights = FILE_ADD_FILE | GENERIC_WRITE | GENERIC_ALL;
// On the folder itself: removing what is in it, or taking the folder over.
constexpr DWORD kTakingOverFolder = FILE_DELETE_CHILD | WRITE_DAC | WRITE_OWNER | GENERIC_ALL;
// Passed on to every file made in it: changing, removing or taking the file over.
constexpr DWORD kTakingOverFiles = DELETE | FILE_WRITE_DATA | FILE_APPEND_DATA | WRITE_DAC |
                                   WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
constexpr DWORD kReadingRights = FILE_READ_DATA | GENERIC_READ | GENERIC_ALL;

bool IsFullControl(DWORD mask) {
    return (mask & GENERIC_ALL) || (mask & FILE_ALL_ACCESS) == FILE_ALL_ACCESS;
}

bool IsAnyOf(PSID sid, std::initializer_list<WELL_KNOWN_SID_TYPE> types) {
    for (const WELL_KNOWN_SID_TYPE type : types) {
        if (::IsWellKnownSid(sid, type)) return true;
    }
    return false;
}

// Groups that hold the pupils, never the teachers alone: everyone, every signed-in user,
// the users and guests of the machine or of its domain.
bool IsEveryonesGroup(PSID sid) {
    if (IsAnyOf(sid, {WinWorldSid, WinAuthenticatedUserSid, WinBuiltinUsersSid, WinInteractiveSid,
                      WinBuiltinGuestsSid, WinAnonymousSid, WinNetworkSid})) {
        return true;
    }
    const UCHAR count = *::GetSidSubAuthorityCount(sid);
    if (count < 2 || *::GetSidSubAuthority(sid, 0) != SECURITY_NT_NON_UNIQUE) return false;
    const DWORD group = *::GetSidSubAuthority(sid, count - 1);
    return group == DOMAIN_GROUP_RID_USERS || group == DOMAIN_GROUP_RID_GUESTS;
}

// The system, the administrators, and whoever makes each file.
bool IsSystemOrCreator(PSID sid) {
    return IsAnyOf(sid, {WinLocalSystemSid, WinBuiltinAdministratorsSid, WinCreatorOwnerSid,
                         WinCreatorGroupSid});
}

// An account as the system names it ("Users", "SCHOOL\Ученики"), else in the "*S-1-..." form
// that icacls takes.
std::string AccountName(PSID sid) {
    wchar_t name[256];
    wchar_t domain[256];
    DWORD name_length = 256;
    DWORD domain_length = 256;
    SID_NAME_USE use{};
    if (::LookupAccountSidW(nullptr, sid, name, &name_length, domain, &domain_length, &use)) {
        const bool plain =
            domain_length == 0 || use == SidTypeWellKnownGroup || use == SidTypeAlias;
        return PathString(std::filesystem::path(plain ? std::wstring(name)
                                                      : std::wstring(domain) + L"\\" + name));
    }
    LPWSTR text = nullptr;
    if (!::ConvertSidToStringSidW(sid, &text)) return "?";
    const std::string named = "*" + PathString(std::filesystem::path(text));
    ::LocalFree(text);
    return named;
}

struct AllowedEntry {
    PSID Sid;
    DWORD Mask;
    BYTE Flags;
    bool OnItself() const { return !(Flags & INHERIT_ONLY_ACE); }
    bool OnNewFiles() const { return (Flags & OBJECT_INHERIT_ACE) != 0; }
};

std::vector<AllowedEntry> AllowedEntries(PACL access) {
    std::vector<AllowedEntry> entries;
    for (DWORD i = 0; access && i < access->AceCount; ++i) {
        ACE_HEADER* header = nullptr;
        if (!::GetAce(access, i, reinterpret_cast<void**>(&header))) continue;
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        auto* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
        entries.push_back({static_cast<PSID>(&ace->SidStart), ace->Mask, header->AceFlags});
    }
    return entries;
}

// The folder's keepers: its owner, the system, the administrators, the creator of each file
// and those with full control of it, unless they are everyone's groups.
bool IsKeeper(PSID sid, PSID owner, const std::vector<AllowedEntry>& entries) {
    if (IsSystemOrCreator(sid)) return true;
    if (IsEveryonesGroup(sid)) return false;
    if (owner && ::EqualSid(sid, owner)) return true;
    return std::any_of(entries.begin(), entries.end(), [&](const AllowedEntry& entry) {
        return entry.OnItself() && IsFullControl(entry.Mask) && ::EqualSid(entry.Sid, sid);
    });
}

void AddOnce(std::vector<std::string>& names, std::string name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(std::move(name));
    }
}

// Opens anything by its name for its owner and access list, never following a link.
HANDLE OpenForRights(const std::string& path) {
    return ::CreateFileW(HostPath(path).c_str(), READ_CONTROL, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

}  // namespace

SharedFolderRights SharedFolderRightsOf(void* owner_sid, void* access_list) {
    const PSID owner = static_cast<PSID>(owner_sid);
    const PACL access = static_cast<PACL>(access_list);
    SharedFolderRights rights;
    if (!access) {
        // No list at all lets everyone do everything.
        unsigned char world[SECURITY_MAX_SID_SIZE];
        DWORD size = sizeof world;
        ::CreateWellKnownSid(WinWorldSid, nullptr, world, &size);
        rights.Listing = rights.TakingOver = {AccountName(world)};
        rights.OthersAdd = rights.KeepersRead = true;
        return rights;
    }
    const std::vector<AllowedEntry> entries = AllowedEntries(access);
    for (const AllowedEntry& entry : entries) {
        if (IsKeeper(entry.Sid, owner, entries)) {
            // The teachers read what the pupils add only where the folder passes it on to
            // them; the system's and the administrators' rights do not make it so.
            if (entry.OnNewFiles() && (entry.Mask & kReadingRights) &&
                !IsSystemOrCreator(entry.Sid)) {
                rights.KeepersRead = true;
            }
            continue;
        }
        if (entry.OnItself() && (entry.Mask & kListingRights)) {
            AddOnce(rights.Listing, AccountName(entry.Sid));
        }
        if ((entry.OnItself() && (entry.Mask & kTakingOverFolder)) ||
            (entry.OnNewFiles() && (entry.Mask & kTakingOverFiles))) {
            AddOnce(rights.TakingOver, AccountName(entry.Sid));
        }
        if (entry.OnItself() && (entry.Mask & kAddingRights)) rights.OthersAdd = true;
    }
    return rights;
}

namespace {

// The owner and the access list of anything named, never through a link.
class OwnerAndAccess {
  public:
    explicit OwnerAndAccess(const std::string& path) {
        const HANDLE handle = OpenForRights(path);
        if (handle == INVALID_HANDLE_VALUE) return;
        read_ = ::GetSecurityInfo(handle, SE_FILE_OBJECT,
                                  OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner_,
                                  nullptr, &access_, nullptr, &descriptor_) == ERROR_SUCCESS;
        ::CloseHandle(handle);
    }
    ~OwnerAndAccess() {
        if (descriptor_) ::LocalFree(descriptor_);
    }
    OwnerAndAccess(const OwnerAndAccess&) = delete;
    OwnerAndAccess& operator=(const OwnerAndAccess&) = delete;

    bool Read() const { return read_; }
    PSID Owner() const { return owner_; }
    PACL Access() const { return access_; }

  private:
    bool read_ = false;
    PSID owner_ = nullptr;
    PACL access_ = nullptr;
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
};

}  // namespace

std::optional<SharedFolderRights> ReadSharedFolderRights(const std::string& folder) {
    const OwnerAndAccess folder_rights(folder);
    if (!folder_rights.Read()) return std::nullopt;
    return SharedFolderRightsOf(folder_rights.Owner(), folder_rights.Access());
}

bool ReadableByOthers(const std::string& file) {
    const OwnerAndAccess file_rights(file);
    if (!file_rights.Read()) return false;
    if (!file_rights.Access()) return true;
    const std::vector<AllowedEntry> entries = AllowedEntries(file_rights.Access());
    return std::any_of(entries.begin(), entries.end(), [&](const AllowedEntry& entry) {
        return entry.OnItself() && (entry.Mask & kReadingRights) &&
               !IsKeeper(entry.Sid, file_rights.Owner(), entries);
    });
}

bool IsSideFileName(std::string_view name) {
    return name.starts_with('.') && name.ends_with('~') &&
           name.find(kSideFileMark) != std::string_view::npos;
}

// Windows has no signal for a file beyond a size limit: a quota fails the write itself.
void IgnoreFileSizeSignal() {}

// Fails harmlessly when the output is a file or a pipe and no console is attached.
void UseUtf8Console() { ::SetConsoleOutputCP(CP_UTF8); }

std::optional<FolderHandle> FolderHandle::Open(const std::string& path, bool create) {
    if (path.empty()) return std::nullopt;
    const std::filesystem::path host = HostPath(path);
    HANDLE folder = OpenFolder(host.native());
    if (folder == INVALID_HANDLE_VALUE && create) {
        // Each missing part from the top down, so that a part made meanwhile is no fault.
        std::error_code ignored;
        std::filesystem::create_directories(host, ignored);
        folder = OpenFolder(host.native());
    }
    if (folder == INVALID_HANDLE_VALUE) return std::nullopt;
    return FolderHandle(static_cast<void*>(folder));
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept : handle_(other.handle_) {
    other.handle_ = nullptr;
}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    if (this != &other) {
        if (handle_) ::CloseHandle(AsHandle(handle_));
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

FolderHandle::~FolderHandle() {
    if (handle_) ::CloseHandle(AsHandle(handle_));
}

std::optional<FolderHandle> FolderHandle::OpenInside(const std::string& name, bool create) const {
    if (!IsPlainName(name)) return std::nullopt;
    const std::wstring path = Inside(AsHandle(handle_), name);
    HANDLE folder = OpenFolder(path);
    if (folder == INVALID_HANDLE_VALUE && create && ::CreateDirectoryW(path.c_str(), nullptr)) {
        folder = OpenFolder(path);
    }
    if (folder == INVALID_HANDLE_VALUE) return std::nullopt;
    // A folder inside is the folder's own place and its name, not where a link leads.
    if (!SamePathIgnoringCase(FolderPath(folder), path)) {
        ::CloseHandle(folder);
        return std::nullopt;
    }
    return FolderHandle(static_cast<void*>(folder));
}

FolderFacts FolderHandle::Facts() const {
    const HANDLE folder = AsHandle(handle_);
    FolderFacts facts;
    facts.OwnedByMe = OwnedByMe(folder);
    // The rights of a Windows folder are its access list; as permission bits they say only
    // whether others may write into it.
    facts.Mode = OnlyIMayWrite(folder) ? 0700 : 0777;
    return facts;
}

bool FolderHandle::IsPrivate() const {
    const FolderFacts facts = Facts();
    return facts.OwnedByMe && (facts.Mode & 022) == 0;
}

bool FolderHandle::MakePrivate() {
    const HANDLE folder = AsHandle(handle_);
    if (!OwnedByMe(folder)) return false;
    if (OnlyIMayWrite(folder)) return true;
    // The pupil, the system and the administrators, and no one else, for the folder and
    // everything in it; what the folder above grants is no longer inherited.
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID system = nullptr;
    PSID administrators = nullptr;
    ::AllocateAndInitializeSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system);
    ::AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0,
                               0, 0, 0, 0, &administrators);
    EXPLICIT_ACCESS_W entries[3] = {};
    const PSID owners[3] = {Me().Sid, system, administrators};
    for (int i = 0; i < 3; ++i) {
        entries[i].grfAccessPermissions = GENERIC_ALL;
        entries[i].grfAccessMode = SET_ACCESS;
        entries[i].grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
        entries[i].Trustee.TrusteeForm = TRUSTEE_IS_SID;
        entries[i].Trustee.ptstrName = static_cast<LPWSTR>(owners[i]);
    }
    PACL access = nullptr;
    bool made = owners[0] && system && administrators &&
                ::SetEntriesInAclW(3, entries, nullptr, &access) == ERROR_SUCCESS;
    if (made) {
        std::wstring path = FolderPath(folder);
        made = !path.empty() && ::SetNamedSecurityInfoW(
                                    path.data(), SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, access, nullptr) == ERROR_SUCCESS;
    }
    if (access) ::LocalFree(access);
    if (system) ::FreeSid(system);
    if (administrators) ::FreeSid(administrators);
    return made && IsPrivate();
}

std::vector<std::string> FolderHandle::Names() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = FolderPath(AsHandle(handle_)) + L"\\*";
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = PathString(std::filesystem::path(found.cFileName));
        if (name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

std::optional<std::string> FolderHandle::ReadOwnFile(const std::string& name,
                                                     std::size_t limit) const {
    if (!IsPlainName(name)) return std::nullopt;
    const std::wstring path = Inside(AsHandle(handle_), name);
    const Entry there = LookAt(path);
    if (!there.Exists || there.Link || there.Folder || !there.Mine) return std::nullopt;
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::string> bytes;
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER size{};
    if (::GetFileInformationByHandle(file, &info) && !IsLink(info.dwFileAttributes) &&
        ::GetFileSizeEx(file, &size) && static_cast<unsigned long long>(size.QuadPart) <= limit) {
        std::string read;
        char chunk[16 * 1024];
        DWORD got = 0;
        bool ok = true;
        while ((ok = ::ReadFile(file, chunk, sizeof chunk, &got, nullptr)) && got > 0 &&
               read.size() <= limit) {
            read.append(chunk, got);
        }
        if (ok && read.size() <= limit) bytes = std::move(read);
    }
    ::CloseHandle(file);
    return bytes;
}

OwnFileWrite FolderHandle::WriteOwnFile(const std::string& name, std::string_view bytes,
                                        unsigned /*mode: the folder's access list decides*/) {
    if (!IsPlainName(name)) return OwnFileWrite::Failed;
    const std::wstring folder = FolderPath(AsHandle(handle_));
    if (folder.empty()) return OwnFileWrite::Failed;
    const std::wstring target = folder + L"\\" + HostPath(name).native();
    const Entry there = LookAt(target);
    const bool replacing = there.Exists;
    if (replacing && !IsOwnLoneFile(there)) return OwnFileWrite::Taken;

    static unsigned counter = 0;
    std::random_device random;
    std::wstring side;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 20 && file == INVALID_HANDLE_VALUE; ++attempt) {
        char mark[64];
        std::snprintf(mark, sizeof mark, "%ld-%u-%06x~", CurrentProcessId(), ++counter,
                      static_cast<unsigned>(random() & 0xFFFFFF));
        side = folder + L"\\" + HostPath("." + name + std::string(kSideFileMark) + mark).native();
        // Made new, so that nothing planted under the name is opened.
        file = ::CreateFileW(side.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD reason = ::GetLastError();
            if (reason != ERROR_FILE_EXISTS && reason != ERROR_ALREADY_EXISTS) {
                return OwnFileWrite::Failed;
            }
        }
    }
    if (file == INVALID_HANDLE_VALUE) return OwnFileWrite::Failed;
    bool written = WriteAll(file, bytes) && ::FlushFileBuffers(file);
    written = ::CloseHandle(file) && written;
    if (written) {
        // Replacing moves over the name itself, never through a link that stands there; a
        // new file takes the name only while it is free.
        if (!MoveIntoPlace(side, target, replacing)) {
            const DWORD reason = ::GetLastError();
            ::DeleteFileW(side.c_str());
            if (!replacing && (reason == ERROR_ALREADY_EXISTS || reason == ERROR_FILE_EXISTS)) {
                return OwnFileWrite::Taken;
            }
            return OwnFileWrite::Failed;
        }
        return OwnFileWrite::Written;
    }
    ::DeleteFileW(side.c_str());
    return OwnFileWrite::Failed;
}

bool FolderHandle::RemoveOwnFile(const std::string& name) {
    if (!IsPlainName(name)) return false;
    const std::wstring path = Inside(AsHandle(handle_), name);
    const Entry there = LookAt(path);
    if (!there.Exists || there.Link || there.Folder || !there.Mine) return false;
    return ::DeleteFileW(path.c_str()) != 0;
}

void FolderHandle::RemoveStaleSideFiles() {
    const std::time_t now = std::time(nullptr);
    for (const std::string& name : Names()) {
        if (!IsSideFileName(name)) continue;
        const std::wstring path = Inside(AsHandle(handle_), name);
        const Entry side = LookAt(path);
        if (!side.Exists || side.Link || side.Folder || !side.Mine) continue;
        const std::size_t mark = name.rfind(kSideFileMark);
        const long pid = std::strtol(name.c_str() + mark + kSideFileMark.size(), nullptr, 10);
        if (ProcessIsAlive(pid) && now - side.Written < kStaleSideFileSeconds) continue;
        ::DeleteFileW(path.c_str());
    }
}

}  // namespace vertunya
