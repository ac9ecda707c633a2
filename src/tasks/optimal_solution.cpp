/*
 * Loads the reference algorithm of a task and the path of its pattern picture. LoadOptimalSolution
 * goes from the folder to the file, to its bytes and to its lines, and gives up at the first
 * failure with one error box. The lines are judged on a completed copy before the record is
 * filled, so a refused file never reaches the statistics. Completion and checking belong together:
 * a bare body first gets the skeleton's header, so a single set of structural rules covers both
 * kinds of file. Statistics and display rows are derived from the completed lines and must be
 * rebuilt when these change.
 */
#include "tasks/optimal_solution.h"

#include "host/file_io.h"
#include "text/course_text.h"
#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

using namespace line_text;

std::vector<std::string> CompleteOptimalLines(std::vector<std::string> file_lines, int ordinal,
                                              bool has_target) {
    // An empty list also takes the skeleton path, which keeps front() from being called on
    // nothing. An indented name line counts as body here; the header is then put above it and
    // FindAlgorithmFault refuses the second name.
    if (!file_lines.empty()) {
        // A whole algorithm begins with its name line, written from the first character.
        const RecognisedLine first = RecogniseLine(file_lines.front());
        if (first.kind == LineKind::AlgorithmName && first.indent == 0) return file_lines;
    }
    // The copy below takes four lines, so the skeleton must have at least that many.
    // SolutionFileFault relies on the same number to turn indexes back into line numbers of the
    // file.
    AlgorithmText skeleton = MakeSkeleton(ordinal, has_target);
    std::vector<std::string> lines(skeleton.lines.begin(), skeleton.lines.begin() + 4);
    lines.insert(lines.end(), std::make_move_iterator(file_lines.begin()),
                 std::make_move_iterator(file_lines.end()));
    lines.emplace_back(kEnd);
    return lines;
}

// May be called again on the same record: names are cleared and Display is assigned afresh before
// the procedure rows are appended, so nothing accumulates.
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

// Lists every kind without a default, so that a compiler can warn when a new LineKind is left out.
bool IsBodyLine(LineKind kind) {
    switch (kind) {
        case LineKind::Step:
        case LineKind::Jump:
        case LineKind::Turn:
        case LineKind::BranchHead:
        case LineKind::Then:
        case LineKind::Else:
        case LineKind::BranchEnd:
        case LineKind::LoopHead:
        case LineKind::LoopBegin:
        case LineKind::LoopEnd:
        case LineKind::Call:
        case LineKind::Comment:
        case LineKind::Empty:
            return true;
        case LineKind::AlgorithmName:
        case LineKind::Given:
        case LineKind::Goal:
        case LineKind::Begin:
        case LineKind::End:
        case LineKind::ProcedureHead:
        case LineKind::ProcedureEnd:
        case LineKind::Other:
            return false;
    }
    return false;
}

}  // namespace

// Returns the first fault found, in two passes. Unwritable lines are sought through the whole text
// first, so one at index 5 is told even when the header at index 0 is missing too. The index
// equals lines.size() when the text ends before a required line.
std::optional<AlgorithmFault> FindAlgorithmFault(const std::vector<std::string>& lines) {
    const auto fault = [](std::size_t index, std::string_view reason) {
        return AlgorithmFault{index, std::string(reason)};
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const RecognisedLine line = RecogniseLine(lines[i]);
        // The editor writes only the two conditions; any other head never holds.
        const bool head = line.kind == LineKind::BranchHead || line.kind == LineKind::LoopHead;
        if (line.kind == LineKind::Other || (head && !line.IsConditionHead()))
            return fault(i, "такой строки редактор не пишет"_w);
    }
    // The test for an empty list comes first because the other two read lines[0].
    if (lines.empty() || RecogniseLine(lines[0]).kind != LineKind::AlgorithmName ||
        RecogniseLine(lines[0]).indent != 0)
        return fault(0, "нет заголовка АЛГОРИТМ"_w);
    // Given, goal, empty and comment lines may stand here in any order and number, or be absent;
    // the first line of another kind has to be НАЧ.
    std::size_t i = 1;
    while (i < lines.size()) {
        const LineKind kind = RecogniseLine(lines[i]).kind;
        if (kind != LineKind::Given && kind != LineKind::Goal && kind != LineKind::Empty &&
            kind != LineKind::Comment)
            break;
        ++i;
    }
    if (i == lines.size() || RecogniseLine(lines[i]).kind != LineKind::Begin ||
        RecogniseLine(lines[i]).indent != 0)
        return fault(i, "после заголовка нет строки НАЧ"_w);
    // Procedures may be described after КОН, as the editor puts them, or among the main
    // part's lines, as older solution files have them.
    bool in_procedure = false;
    bool after_end = false;
    // Remembers where the open procedure began, so that a missing end is reported at its head and
    // not at the later line where it is noticed.
    std::size_t procedure_head = 0;
    for (++i; i < lines.size(); ++i) {
        const RecognisedLine line = RecogniseLine(lines[i]);
        if (line.kind == LineKind::ProcedureHead) {
            if (in_procedure) return fault(i, "процедура внутри процедуры"_w);
            in_procedure = true;
            procedure_head = i;
            continue;
        }
        if (line.kind == LineKind::ProcedureEnd) {
            if (!in_procedure) return fault(i, "КОНЕЦ ПРОЦЕДУРЫ без строки ПРОЦЕДУРА"_w);
            in_procedure = false;
            continue;
        }
        // КОН cannot close a procedure, so an open one is reported before the checks for a second
        // or an indented КОН.
        if (line.kind == LineKind::End) {
            if (in_procedure)
                return fault(procedure_head, "процедура без строки КОНЕЦ ПРОЦЕДУРЫ"_w);
            if (after_end) return fault(i, "вторая строка КОН"_w);
            if (line.indent != 0) return fault(i, "КОН не с начала строки"_w);
            after_end = true;
            continue;
        }
        // Empty lines and comments are let through before the next test, which makes them legal
        // after КОН as well.
        if (line.kind == LineKind::Empty || line.kind == LineKind::Comment) continue;
        if (after_end && !in_procedure) return fault(i, "после КОН строка вне процедуры"_w);
        // Heads, ends and КОН have been dealt with above, so what fails here is a second name
        // line, a given, a goal or another НАЧ.
        if (!IsBodyLine(line.kind)) return fault(i, "строка не на своём месте"_w);
    }
    if (in_procedure) return fault(procedure_head, "процедура без строки КОНЕЦ ПРОЦЕДУРЫ"_w);
    if (!after_end) return fault(lines.size(), "нет строки КОН"_w);
    return std::nullopt;
}

std::string SolutionFileFault(const std::vector<std::string>& file_lines, int ordinal,
                              bool has_target) {
    // Works on a copy, which leaves the caller's lines whole for its own completion.
    const std::vector<std::string> lines = CompleteOptimalLines(file_lines, ordinal, has_target);
    const std::optional<AlgorithmFault> fault = FindAlgorithmFault(lines);
    if (!fault) return {};
    // A bare body got four lines above it.
    const std::size_t added = lines.size() == file_lines.size() ? 0 : 4;
    if (fault->Line < added || fault->Line - added >= file_lines.size()) return fault->Reason;
    return Join({"строка "_w, IntToText(static_cast<long long>(fault->Line - added + 1)), ": ",
                 fault->Reason});
}

namespace {

bool IsFolder(const std::string& path) { return FolderExists(path); }
}  // namespace

OptimalLoadResult LoadOptimalSolution(const std::string& program_dir, int task_number, int ordinal,
                                      bool has_target, OptimalSolution& solution,
                                      Messages& messages) {
    const std::string relative = Join({"Tasks\\Dec\\nro", IntToText(task_number), ".txt"});
    // Tested apart from the file so that a wrong program folder is told with its full path; the
    // later messages name only the relative one.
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
    // Stays without a value after a failed read, which keeps that case apart from a file read with
    // no lines in it.
    std::optional<std::vector<std::string>> file_lines;
    if (read.Status == ReadStatus::Read) file_lines = SplitLines(read.Bytes);
    if (!file_lines) {
        messages.Show(MessageIcon::Error, kCaptionReinstall,
                      Join({"Не удаётся прочитать файл "_w, relative}));
        return OptimalLoadResult::Unreadable;
    }
    // Has to come before the check: completion would wrap an empty list in a header and КОН and
    // hide that the file held nothing.
    if (file_lines->empty()) {
        solution.Lines.clear();
        messages.Show(MessageIcon::Error, kCaptionReinstall,
                      Join({"Файл \\"_w, relative, " пуст"_w}));
        return OptimalLoadResult::EmptyFile;
    }
    if (const std::string fault = SolutionFileFault(*file_lines, ordinal, has_target);
        !fault.empty()) {
        solution.Lines.clear();
        messages.Show(
            MessageIcon::Error, kCaptionReinstall,
            Join({"Файл \\"_w, relative,
                  " не алгоритм (испорчен или сохранён не в Windows-1251 и не в UTF-8): "_w,
                  fault}));
        return OptimalLoadResult::NotAnAlgorithm;
    }
    // The lines are moved only now, after the check has read them; file_lines must not be used
    // below this point.
    solution.Lines = CompleteOptimalLines(std::move(*file_lines), ordinal, has_target);
    CountOptimalStatistics(solution);
    return OptimalLoadResult::Loaded;
}

PatternChoice LoadPattern(const std::string& program_dir, int task_number, bool shows_pattern,
                          Messages& messages) {
    // Leaves before the disk is touched, so a task without a pattern cannot raise a missing-file
    // error.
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
