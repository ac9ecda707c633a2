#pragma once

// Algorithm files: the lines of the text in Windows-1251, each followed by CR LF. The
// pupil saves and loads them; loading takes any text file line for line.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "algorithm/algorithm_text.h"
#include "host/file_io.h"
#include "host/messages.h"

namespace vertunya {

class AlgorithmEditor;

// How a file is written and read; the ordinary ones are WriteFileReplacing and
// ReadAlgorithmBytes. Passed in so that a full disk or a locked file can be played.
using FileWriter = std::function<SaveResult(const std::string& path, std::string_view bytes)>;
using FileReader = std::function<BoundedRead(const std::string& path)>;

// A real algorithm is a few hundred lines; a file with more lines than the list could show
// without stopping the window is not loaded.
inline constexpr std::size_t kAlgorithmLineLimit = 10000;

// The bytes of an algorithm file of at most kAlgorithmFileLimit bytes.
BoundedRead ReadAlgorithmBytes(const std::string& path);

inline constexpr std::string_view kSaveDialogTitle = "Сохранить алгоритм в файле"_w;
inline constexpr std::string_view kSaveFilterName = "текстовый"_w;
inline constexpr std::string_view kLoadDialogTitle = "Укажите имя открываемого файла"_w;
inline constexpr std::string_view kLoadFilterName = "текстовые"_w;
inline constexpr std::string_view kPresetFileName = "NoName";
inline constexpr std::string_view kDefaultExtension = "txt";

// The bytes of the file: every line followed by CR LF, the last one included.
std::string AlgorithmFileBytes(const std::vector<std::string>& lines);

// The lines of a file's bytes: CR LF, CR or LF ends a line, a last line without an end
// is a line, a final line end adds no empty line.
std::vector<std::string> AlgorithmFileLines(std::string_view bytes);

// Writes the text to `path`, replacing a file of that name; on failure tells the pupil
// and leaves the file that was there whole. True when saved.
bool SaveAlgorithmFile(const std::string& path, const AlgorithmText& text, Messages& messages,
                       const FileWriter& write = WriteFileReplacing);

// The lines of the file, or nothing after telling the pupil it could not be read.
std::optional<std::vector<std::string>> ReadAlgorithmFile(
    const std::string& path, Messages& messages, const FileReader& read = ReadAlgorithmBytes);

// Reads the file and loads its lines into the editor (current line, procedure names,
// statistics). A failed read changes nothing. True when loaded.
bool LoadAlgorithmFile(const std::string& path, AlgorithmEditor& editor, Messages& messages,
                       const FileReader& read = ReadAlgorithmBytes);

}  // namespace vertunya
