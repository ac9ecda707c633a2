#pragma once

// What the program says of files and reads out of their bytes: the readers' size limits
// and their messages, lines, names compared as the course's files are found on disk.
// Reading and writing the files themselves is the host's (host/file_io.h).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vertunya {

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

// True when the two names differ at most in the case of Latin letters: the course's
// files are found on disk by their names so.
bool SameIgnoringLatinCase(std::string_view a, std::string_view b);

// A folder's or file's name as a message shows it. The program keeps its paths in UTF-8
// on every host, the messages are Windows-1251 text like every text of the program; a
// character that the code page lacks becomes '?'.
std::string PathText(std::string_view host_path);

}  // namespace vertunya
