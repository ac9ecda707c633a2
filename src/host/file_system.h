#pragma once

// The operating system's own file and process calls, behind the host's portable file layer
// (file_io.h): one form for POSIX systems (file_system_posix.cpp), one for Windows
// (file_system_windows.cpp). Nothing outside host/ uses these.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "host/file_io.h"

namespace vertunya {

// Opens a file for reading bytes as they are. On Windows others may still rename or replace
// it meanwhile, so that a reader never makes a pupil's save fail.
std::FILE* OpenForReading(const std::filesystem::path& path);

// The path with its last name as it is written on disk: a file system that compares names
// without case finds "ALG.TXT" for "alg.txt", and the program names what is there.
std::filesystem::path NameOnDisk(const std::filesystem::path& path);

long CurrentProcessId();

// True when a process with this number runs (or may run: it exists but is not ours).
bool ProcessIsAlive(long pid);

// The file a save through symbolic links replaces: the last target of the chain, so that
// the link itself stays a link.
std::filesystem::path SaveTarget(const std::filesystem::path& path);

// A hidden side file's name beside `target`, new at every call: ".NAME.saving-PID-N-R~".
// The process number tells a side file of a killed program from one being written.
std::string SideFileName(const std::filesystem::path& target);

// The save itself once the target is known not to be a folder: the side file is made
// (O_EXCL), written, flushed to the disk and put in the target's place.
SaveResult SaveThroughSideFile(const std::filesystem::path& target, std::string_view bytes);

#ifdef _WIN32
// Where an open file or folder is now, after every link, as the system names it in its
// extended form ("\\?\C:\..." or "\\?\UNC\server\share\..."); "" when it cannot tell.
std::wstring FinalPathOf(void* handle);

// Writes all the bytes at the file's position, in pieces the system takes; false when a
// write fails or writes nothing (a full disk, a quota).
bool WriteAll(void* file, std::string_view bytes);

// True when the system's two paths name the same place in any letter case.
bool SamePathIgnoringCase(std::wstring_view one, std::wstring_view other);

// Moves a finished side file to its name with write-through, replacing what is there when
// `replacing`. A file that another program holds open (a virus scanner, a report reading the
// results) is let go within moments: the move is tried again for half a second. On failure
// the system's last error tells why.
bool MoveIntoPlace(const std::filesystem::path& side, const std::filesystem::path& target,
                   bool replacing);
#endif

}  // namespace vertunya
