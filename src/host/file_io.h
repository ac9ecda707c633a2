#pragma once

// Files as the program reads and writes them, on every host: bytes, split into lines; data
// files found whatever the letter case of their names on disk; saves that never destroy the
// old file. Paths are UTF-8 text everywhere in the program; only the host turns them into
// its own form (wide characters on Windows), so that a folder with Russian letters in its
// name works wherever the program runs.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_file.h"

namespace vertunya {

// A UTF-8 path in the host's own form, for the standard library's file calls. Every path
// the program names goes through here: on Windows a narrow path would be read in the
// system's ANSI code page and lose every letter that page lacks.
std::filesystem::path HostPath(std::string_view utf8_path);

// The host's path back as UTF-8 text.
std::string PathString(const std::filesystem::path& path);

// The whole file as bytes, or nothing when it cannot be read (missing, a folder ...).
std::optional<std::string> ReadFileBytes(const std::string& path);

// Reads a regular file of at most `limit` bytes. A larger file is not read beyond the
// limit: its answer is TooLarge and no bytes.
BoundedRead ReadBoundedFile(const std::string& path, std::size_t limit);

// Lines of a text file, or nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path);

// A course text file (task, solution, lesson table, timetable) at most kCourseFileLimit
// long, as Windows-1251 bytes whatever encoding the teacher's editor wrote (CourseText).
BoundedRead ReadCourseFile(const std::string& path);

// Joins a program-relative path written with backslashes ("Tasks\\Pre\\t5.txt") to the
// program directory and finds it on disk matching each name without regard to the
// letter case of Latin letters. When some part is not found, the path is returned as
// written (with the host's separator), so that a later open fails in the ordinary way.
std::string ResolveDataPath(const std::string& program_dir, std::string_view relative);

// True when the name itself is a symbolic link, a junction or another of the system's ways
// of leading elsewhere; it is never followed to find out.
bool IsLink(const std::string& path);

// The path with every link on the way followed and "." and ".." gone, as the system names
// the place; "" when nothing is there.
std::string ResolvedPath(const std::string& path);

// True when `path` names `folder` itself or a place below it. Both are whole paths as
// ResolvedPath names them; their names are compared as the system compares names (in any
// letter case on Windows, where "/" and "\\" also part names alike).
bool IsSameOrWithin(std::string_view path, std::string_view folder);

// True when a regular file (or a link to one) exists at the path.
bool FileExists(const std::string& path);

// True when a folder (or a link to one) exists at the path; "" is the current folder.
bool FolderExists(const std::string& path);

enum class SaveResult { Saved, CannotCreate, WriteFailed, IsFolder };

// Writes the bytes to a new, hidden side file beside `path` and puts it in the old one's
// place, so that a failed save leaves the file that was there whole. The new file keeps the
// old one's permissions; a save through a symbolic link replaces the link's target; the
// data reaches the disk before the replacement and the folder after it. The side file is
// removed on every failure, and side files of killed programs beside the target are
// removed at the next save there. In a folder where no file can be made, a writable file
// is written in place, and its old content written back when that fails; a file the pupil
// may not write (read-only) is left as it is.
SaveResult WriteFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace vertunya
