#pragma once

// Files as the program reads and writes them: bytes, split into lines; data files found
// whatever the letter case of their names on disk; saves that never destroy the old file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vertunya {

// The whole file as bytes, or nothing when it cannot be read (missing, a folder ...).
std::optional<std::string> ReadFileBytes(const std::string& path);

// Splits bytes into lines at CR LF, at a CR alone and at an LF alone. A last line without
// a line end is a line; no empty line is added after a final line end.
std::vector<std::string> SplitLines(std::string_view bytes);

// Lines of a text file, or nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path);

// Joins a program-relative path written with backslashes ("Tasks\\Pre\\t5.txt") to the
// program directory and finds it on disk matching each name without regard to the
// letter case of Latin letters. When some part is not found, the path is returned as
// written (with the host's separator), so that a later open fails in the ordinary way.
std::string ResolveDataPath(const std::string& program_dir, std::string_view relative);

// A folder's or file's name as a message shows it. The host names its files in UTF-8, the
// messages are Windows-1251 text like every text of the program; a character that the
// code page lacks becomes '?'.
std::string PathText(std::string_view host_path);

// True when a regular file (or a link to one) exists at the path.
bool FileExists(const std::string& path);

enum class SaveResult { Saved, CannotCreate, WriteFailed, IsFolder };

// Writes the bytes to a new file beside `path` and renames it over the old one, so that a
// failed save leaves the file that was there whole.
SaveResult WriteFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace vertunya
