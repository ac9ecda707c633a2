#pragma once

// A folder opened once and then used only through its handle: files in it are made,
// replaced, read and removed relative to it, never through a symbolic link and never over
// a file that another user made. A folder shared by a whole class is kept so: whatever a
// classmate plants under a name (a link, a file of their own, a hard link) is never written
// through, and makes the writer choose another name.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vertunya {

// The folder as the system describes it.
struct FolderFacts {
    bool OwnedByMe = false;   // its owner is the program's user
    bool SetGroupId = false;  // new files take the folder's group
    bool Sticky = false;      // only a file's owner may remove or rename it
    unsigned Mode = 0;        // the permission bits, 0777 at most
};

enum class OwnFileWrite {
    Written,  // the whole file is on disk under the name
    Taken,    // the name belongs to something the program did not make: choose another
    Failed,   // nothing could be written (a full disk, a file-size limit, no permission)
};

// One form for POSIX systems (folder_handle_posix.cpp), one for Windows
// (folder_handle_windows.cpp).
class FolderHandle {
  public:
    // Opens the folder itself, never a link to one; nothing when it is missing, a link or
    // not a folder. With `create`, a missing folder and its missing parents are made,
    // open to the program's user only.
    static std::optional<FolderHandle> Open(const std::string& path, bool create);

    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    ~FolderHandle();

    // A folder inside this one, by its name, opened as Open opens one.
    std::optional<FolderHandle> OpenInside(const std::string& name, bool create) const;

    FolderFacts Facts() const;
    // The folder is the user's own and no one else may put anything into it.
    bool IsPrivate() const;
    // Makes a folder of the user's own private (an earlier version, or a umask of 002, may
    // have left it writable by the group); false when it is not the user's or stays open.
    bool MakePrivate();

    // The names in the folder, of every kind.
    std::vector<std::string> Names() const;

    // A regular file of the program's user, not a link, of at most `limit` bytes.
    std::optional<std::string> ReadOwnFile(const std::string& name, std::size_t limit) const;

    // Writes the bytes to a new side file (made exclusively) and renames it to `name`, which
    // must be free or a regular file of the program's user with no other link. The file has
    // `mode` and, in a set-group-ID folder, the folder's group; it reaches the disk before
    // the rename and the folder's entry after it. On every failure the side file is removed
    // and what was at the name is left as it was.
    OwnFileWrite WriteOwnFile(const std::string& name, std::string_view bytes, unsigned mode);

    // Removes a regular file of the program's user; nothing else is removed.
    bool RemoveOwnFile(const std::string& name);

    // Removes the side files that the user's own saves left when they were killed: those of
    // programs no longer running on this machine, and any older than a few minutes (from
    // another machine).
    void RemoveStaleSideFiles();

  private:
#ifdef _WIN32
    // The folder held open so that no one may rename or remove it meanwhile; every name in
    // it is reached through the path the system gives for that handle.
    explicit FolderHandle(void* handle) : handle_(handle) {}
    void* handle_ = nullptr;
#else
    explicit FolderHandle(int fd) : fd_(fd) {}
    int fd_ = -1;
#endif
};

// What the others (the pupils) may do in a class's shared folder, as its rights say: its mode
// bits on POSIX systems, its access list on Windows. Others are all but the folder's keepers:
// its owner, the system, the administrators and those it gives full control (the teachers).
// The names are the system's own, for the commands that mend the folder.
struct SharedFolderRights {
    std::vector<std::string> Listing;     // others who see the names and times of its files
    std::vector<std::string> TakingOver;  // others who may remove or replace files not theirs
    bool OthersAdd = false;               // others may add files
    bool KeepersRead = false;             // the keepers may read the files the others add
};

// Nothing when the folder cannot be looked at.
std::optional<SharedFolderRights> ReadSharedFolderRights(const std::string& folder);

// True when others than the file's owner and the keepers may read it.
bool ReadableByOthers(const std::string& file);

#ifdef _WIN32
// The judgement of ReadSharedFolderRights on Windows, from the folder's owner (a SID) and its
// access list (an ACL; none lets everyone in).
SharedFolderRights SharedFolderRightsOf(void* owner_sid, void* access_list);
#endif

// True for a side file's name: hidden, marked as being saved. Readers of a folder skip them.
bool IsSideFileName(std::string_view name);

// The file-size limit of a school account must not end the program: a write beyond it
// fails as on a full disk instead.
void IgnoreFileSizeSignal();

// The teachers' tools print UTF-8: a Windows console shows it as such only when told, and
// otherwise turns every Russian message into the letters of its old code page.
void UseUtf8Console();

}  // namespace vertunya
