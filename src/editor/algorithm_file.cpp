/*
 * Turns an algorithm's lines into file bytes and back, and tells the pupil when a file can't be
 * used. Disk access goes through the function passed in, so the decisions here don't depend on a
 * real file. Saving joins the lines and writes them once; loading reads, checks status and line
 * count, and only then touches the editor. Failed reads and writes are reported here, so callers
 * needn't show a second message.
 */
#include "editor/algorithm_file.h"

#include "editor/editing.h"
#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {
constexpr std::string_view kFileCaption = "Предупреждение"_w;
}  // namespace

std::string AlgorithmFileBytes(const std::vector<std::string>& lines) {
    std::string bytes;
    std::size_t total = 0;
    // Two more bytes per line for CR LF, so the string is allocated once: "ab" and an empty line
    // give 4 + 2 = 6.
    for (const std::string& line : lines) total += line.size() + 2;
    bytes.reserve(total);
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

std::vector<std::string> AlgorithmFileLines(std::string_view bytes) { return SplitLines(bytes); }

BoundedRead ReadAlgorithmBytes(const std::string& path) {
    return ReadBoundedFile(path, kAlgorithmFileLimit);
}

bool SaveAlgorithmFile(const std::string& path, const AlgorithmText& text, Messages& messages,
                       const FileWriter& write) {
    std::string_view failure;
    // Each failure only picks its text, and the one call below shows it. A new SaveResult value
    // needs its own case, or the message would be empty.
    switch (write(path, AlgorithmFileBytes(text.lines))) {
        case SaveResult::Saved:
            return true;
        case SaveResult::CannotCreate:
            failure = "Не удалось создать файл для алгоритма.\rАлгоритм не сохранён."_w;
            break;
        case SaveResult::WriteFailed:
            failure =
                "Не удалось записать алгоритм в файл (возможно, диск заполнен).\r"
                "Алгоритм не сохранён, прежний файл с этим именем не изменён."_w;
            break;
        case SaveResult::IsFolder:
            failure = "Выбранное имя принадлежит папке.\rАлгоритм не сохранён."_w;
            break;
    }
    messages.Show(MessageIcon::Warning, kFileCaption, failure);
    return false;
}

std::optional<std::vector<std::string>> ReadAlgorithmFile(const std::string& path,
                                                          Messages& messages,
                                                          const FileReader& read) {
    const BoundedRead bytes = read(path);
    // Tested before the general failure below, which would also catch it and hide the size limit
    // from the pupil.
    if (bytes.Status == ReadStatus::TooLarge) {
        messages.Show(MessageIcon::Warning, kFileCaption,
                      Join({"Файл слишком велик для алгоритма: в нём больше "_w,
                            LimitText(kAlgorithmFileLimit), ".\rАлгоритм не загружен."_w}));
        return std::nullopt;
    }
    if (bytes.Status != ReadStatus::Read) {
        messages.Show(MessageIcon::Warning, kFileCaption,
                      "Не удалось открыть файл с алгоритмом.\rАлгоритм не загружен."_w);
        return std::nullopt;
    }
    std::vector<std::string> lines = AlgorithmFileLines(bytes.Bytes);
    // A file within the byte limit can still hold too many short lines. Exactly
    // kAlgorithmLineLimit lines are accepted, one more is not.
    if (lines.size() > kAlgorithmLineLimit) {
        messages.Show(MessageIcon::Warning, kFileCaption,
                      Join({"В файле больше "_w, IntToText(kAlgorithmLineLimit),
                            " строк, это не алгоритм.\rАлгоритм не загружен."_w}));
        return std::nullopt;
    }
    return lines;
}

bool LoadAlgorithmFile(const std::string& path, AlgorithmEditor& editor, Messages& messages,
                       const FileReader& read) {
    // Checked before the read, so that during a run no file is opened and no message appears.
    if (editor.RunInProgress()) return false;
    std::optional<std::vector<std::string>> lines = ReadAlgorithmFile(path, messages, read);
    if (!lines) return false;
    // The editor records the load as one history step, so a single Undo brings the former text
    // back.
    return editor.LoadLines(std::move(*lines));
}

}  // namespace vertunya
