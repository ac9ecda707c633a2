#include "tasks/optimal_solution.h"

#include <filesystem>
#include <system_error>

#include "text/course_text.h"
#include "text/text_file.h"
#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

using namespace line_text;

std::vector<std::string> CompleteOptimalLines(std::vector<std::string> file_lines, int ordinal,
                                              bool has_target) {
    if (!file_lines.empty()) {
        // A whole algorithm begins with its name line, written from the first character.
        const RecognisedLine first = RecogniseLine(file_lines.front());
        if (first.kind == LineKind::AlgorithmName && first.indent == 0) return file_lines;
    }
    AlgorithmText skeleton = MakeSkeleton(ordinal, has_target);
    std::vector<std::string> lines(skeleton.lines.begin(), skeleton.lines.begin() + 4);
    lines.insert(lines.end(), std::make_move_iterator(file_lines.begin()),
                 std::make_move_iterator(file_lines.end()));
    lines.emplace_back(kEnd);
    return lines;
}

void CountOptimalStatistics(OptimalSolution& solution) {
    solution.Statistics = CountStatistics(solution.Lines);
    solution.ProcedureNames.clear();
    for (const std::string& text : solution.Lines) {
        const RecognisedLine line = RecogniseLine(text);
        if (line.kind == LineKind::ProcedureHead)
            solution.ProcedureNames.emplace_back(line.Name(text));
    }
    solution.Display = StatisticsResultRows(solution.Statistics);
    if (!solution.ProcedureNames.empty()) {
        solution.Display.emplace_back("Используются процедуры:"_w);
        for (const std::string& name : solution.ProcedureNames) {
            solution.Display.push_back(Join({"      ", name}));
        }
    }
    solution.LabelText = std::string("Ваше решение может быть \r лучше оптимального"_w);
}

namespace {
bool IsFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path.empty() ? std::string(".") : path, ec);
}
}  // namespace

OptimalLoadResult LoadOptimalSolution(const std::string& program_dir, int task_number, int ordinal,
                                      bool has_target, OptimalSolution& solution,
                                      Messages& messages) {
    const std::string relative = Join({"Tasks\\Dec\\nro", IntToText(task_number), ".txt"});
    if (!IsFolder(program_dir)) {
        messages.Show(MessageIcon::Error, kCaptionReinstall,
                      Join({"Не найден путь "_w, PathText(program_dir), "\\", relative}));
        return OptimalLoadResult::NoProgramDir;
    }
    const std::string path = ResolveDataPath(program_dir, relative);
    if (!FileExists(path)) {
        messages.Show(MessageIcon::Error, kCaptionReinstall, Join({"Не найден файл "_w, relative}));
        return OptimalLoadResult::NoFile;
    }
    const BoundedRead read = ReadCourseFile(path);
    if (read.Status == ReadStatus::TooLarge) {
        messages.Show(MessageIcon::Error, kCaptionReinstall,
                      TooLargeFileText(relative, kCourseFileLimit));
        return OptimalLoadResult::Unreadable;
    }
    std::optional<std::vector<std::string>> file_lines;
    if (read.Status == ReadStatus::Read) file_lines = SplitLines(read.Bytes);
    if (!file_lines) {
        messages.Show(MessageIcon::Error, kCaptionReinstall,
                      Join({"Не удаётся прочитать файл "_w, relative}));
        return OptimalLoadResult::Unreadable;
    }
    if (file_lines->empty()) {
        solution.Lines.clear();
        messages.Show(MessageIcon::Error, kCaptionReinstall,
                      Join({"Файл \\"_w, relative, " пуст"_w}));
        return OptimalLoadResult::EmptyFile;
    }
    solution.Lines = CompleteOptimalLines(std::move(*file_lines), ordinal, has_target);
    CountOptimalStatistics(solution);
    return OptimalLoadResult::Loaded;
}

PatternChoice LoadPattern(const std::string& program_dir, int task_number, bool shows_pattern,
                          Messages& messages) {
    if (!shows_pattern) return {PatternDecision::Hidden, {}};
    const std::string relative = Join({"Tasks\\Pat\\nblack", IntToText(task_number), ".bmp"});
    const std::string path = ResolveDataPath(program_dir, relative);
    if (!FileExists(path)) {
        messages.Show(MessageIcon::Error, kCaptionReinstall, Join({"Не найден файл "_w, relative}));
        return {PatternDecision::RequiredMissing, {}};
    }
    return {PatternDecision::Shown, path};
}

}  // namespace vertunya
