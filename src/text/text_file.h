#pragma once

// Files as the program reads and writes them: bytes, split into lines; data files found
// whatever the letter case of their names on disk; saves that never destroy the old file.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vertunya {

// The whole file as bytes, or nothing when it cannot be read (missing, a folder ...).
std::optional<std::string> ReadFileBytes(const std::string& path);

// How much the program reads of one file. Each limit is far above any real file (a task
// file or a timetable is a few kilobytes, an algorithm a few hundred lines), so that a
// broken or hostile file of any size gets a clear answer instead of eating the memory.
inline constexpr std::size_t kCourseFileLimit = std::size_t{1}
                                                << 20;  // task files, solutions, tables
inline constexpr std::size_t kStudyPageLimit = std::size_t{1} << 20;    // a page or its style sheet
inline constexpr std::size_t kPagePictureLimit = std::size_t{8} << 20;  // one picture of a page
inline constexpr std::size_t kAlgorithmFileLimit = std::size_t{256} << 10;
// Tags a study page may hold. A real page has a few dozen; laying out many thousands (a
// picture each, or a table of rows) stops the window for seconds even in a small file.
inline constexpr std::size_t kStudyPageTagLimit = 2000;

enum class ReadStatus { Read, Unreadable, TooLarge };

struct BoundedRead {
    ReadStatus Status = ReadStatus::Unreadable;
    std::string Bytes;  // the whole file when Status is Read, empty otherwise
};

// Reads a regular file of at most `limit` bytes. A larger file is not read beyond the
// limit: its answer is TooLarge and no bytes.
BoundedRead ReadBoundedFile(const std::string& path, std::size_t limit);

// The limit as a message names it: "1 МБ", "256 КБ" (Windows-1251).
std::string LimitText(std::size_t limit);

// The message for a file beyond its limit; `file_name` as the reader names the file
// in its other messages (Windows-1251).
std::string TooLargeFileText(std::string_view file_name, std::size_t limit);

// The message for a study page with more tags than `limit` (Windows-1251).
std::string TooManyTagsText(std::string_view file_name, std::size_t limit);

// Splits bytes into lines at CR LF, at a CR alone and at an LF alone. A last line without
// a line end is a line; no empty line is added after a final line end.
std::vector<std::string> SplitLines(std::string_view bytes);

// Lines of a text file, or nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path);

// A course text file (task, solution, lesson table, timetable) at most kCourseFileLimit
// long, as Windows-1251 bytes whatever encoding the teacher's editor wrote (CourseText).
BoundedRead ReadCourseFile(const std::string& path);

// True when the two names differ at most in the case of Latin letters: the course's
// files are found on disk by their names so.
bool SameIgnoringLatinCase(std::string_view a, std::string_view b);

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

// Writes the bytes to a new, hidden side file beside `path` and renames it over the old
// one, so that a failed save leaves the file that was there whole. The new file keeps the
// old one's permissions; a save through a symbolic link replaces the link's target; the
// data reaches the disk before the rename and the folder after it. The side file is
// removed on every failure, and side files of killed programs beside the target are
// removed at the next save there. In a folder where no file can be made, a writable file
// is written in place, and its old content written back when that fails; a file the pupil
// may not write is left as it is.
SaveResult WriteFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace vertunya
