#include "editor/editing.h"

#include <algorithm>
#include <iterator>

#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

using namespace line_text;

ContextMenuState ContextMenuStateFor(std::string_view line) {
    const LineKind kind = RecogniseLine(line);
    if (IsExecutorCommand(kind)) return {true, false, false, false};
    switch (kind) {
        case LineKind::Empty:
        case LineKind::Call:
        case LineKind::Comment:
            return {true, false, false, false};
        case LineKind::Else:
            return {false, false, true, false};
        case LineKind::BranchHead:
        case LineKind::LoopHead:
            return {false, true, false, false};
        case LineKind::ProcedureHead:
            return {false, false, false, true};
        case LineKind::Begin:
        case LineKind::End:
        case LineKind::LoopEnd:
        case LineKind::BranchEnd:
        case LineKind::ProcedureEnd:
        case LineKind::Given:
        case LineKind::Goal:
        case LineKind::AlgorithmName:
            return {};
        // The commands, "ТО", "НЦ" and lines the editor never writes allow everything.
        case LineKind::Step:
        case LineKind::Jump:
        case LineKind::Turn:
        case LineKind::Then:
        case LineKind::LoopBegin:
        case LineKind::Other:
            break;
    }
    return {true, true, true, true};
}

bool DeleteKeyAllowed(std::string_view line) {
    const LineKind kind = RecogniseLine(line);
    return IsExecutorCommand(kind) || kind == LineKind::Empty || kind == LineKind::Call ||
           kind == LineKind::Comment;
}

namespace {

// Where a click on the header goes: line 4, the line after "НАЧ" in every text the editor
// writes. A loaded text may have its header lower (a comment above it); the line after its
// "НАЧ" is then taken, so that nothing goes into the header there either.
int HeaderTarget(const AlgorithmText& text) {
    for (int j = 3; j < text.LineCount(); ++j) {
        if (RecogniseLine(text.lines[static_cast<std::size_t>(j)]).kind == LineKind::Begin)
            return text.HasLine(j + 1) ? j + 1 : kNoLine;
    }
    return text.HasLine(4) ? 4 : kNoLine;
}

// One application of the selection rule.
int SelectionStep(const AlgorithmText& text, int index) {
    if (!text.HasLine(index)) return kNoLine;
    const RecognisedLine line = RecogniseLine(text.lines[static_cast<std::size_t>(index)]);
    if (line.kind == LineKind::Then || line.kind == LineKind::LoopBegin) {
        return text.HasLine(index + 1) ? index + 1 : kNoLine;
    }
    if (line.skeleton_header || line.kind == LineKind::Begin) {
        return HeaderTarget(text);
    }
    return index;
}

}  // namespace

int AdjustedSelection(const AlgorithmText& text, int index) {
    // A loaded text may hold "ТО" above "НЦ", or a header line at line 4: the rule is
    // applied until it keeps the line, so that the line shown current is the line the next
    // operation acts at. A text that sends the rule round in a circle ends where it stands
    // after as many steps as it has lines.
    for (int step = 0; step <= text.LineCount(); ++step) {
        const int next = SelectionStep(text, index);
        if (next == index || next == kNoLine) return next;
        index = next;
    }
    return index;
}

namespace {

// Lines that never stand inside a construct of a text the editor built; a scan for a
// construct's end that meets one has left the construct, whose end line is then missing.
bool EndsEveryConstruct(LineKind kind) {
    return kind == LineKind::End || kind == LineKind::ProcedureEnd ||
           kind == LineKind::ProcedureHead;
}

// The line that closes the construct headed at `head`: only heads and ends of its own
// kind change the depth. kNoLine when the construct has no end line (a loaded file).
int MatchingEnd(const AlgorithmText& text, int head, LineKind head_kind, LineKind end_kind) {
    int depth = 1;
    for (int j = head + 1; j < text.LineCount(); ++j) {
        const LineKind kind = RecogniseLine(text.lines[static_cast<std::size_t>(j)]);
        if (kind == head_kind) {
            ++depth;
        } else if (kind == end_kind) {
            if (--depth == 0) return j;
        } else if (EndsEveryConstruct(kind)) {
            return kNoLine;
        }
    }
    return kNoLine;
}

// The "КОНЕЦ ПРОЦЕДУРЫ" of the description headed at `head`; kNoLine when another
// description or "КОН" comes first or the text ends.
int DescriptionEnd(const AlgorithmText& text, int head) {
    for (int j = head + 1; j < text.LineCount(); ++j) {
        const LineKind kind = RecogniseLine(text.lines[static_cast<std::size_t>(j)]);
        if (kind == LineKind::ProcedureEnd) return j;
        if (kind == LineKind::End || kind == LineKind::ProcedureHead) return kNoLine;
    }
    return kNoLine;
}

// No line the editor writes may hold a line break, or a saved text would load back as
// other lines; a pasted break becomes a space.
std::string WithoutLineBreaks(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return out;
}

}  // namespace

AlgorithmEditor::AlgorithmEditor(Messages& messages, int half_rows)
    : messages_(messages), half_rows_(half_rows) {}

void AlgorithmEditor::SetRunInProgress(bool running) {
    running_ = running;
    if (!running) text_.current = AdjustedSelection(text_, text_.current);
}

AlgorithmEditor::HistoryStep::HistoryStep(AlgorithmEditor& editor) : editor_(editor) {
    if (editor_.open_steps_++ != 0) return;
    outermost_ = true;
    editor_.journal_.clear();
    current_before_ = editor_.text_.current;
    names_before_ = editor_.names_;
    statistics_before_ = editor_.statistics_;
}

AlgorithmEditor::HistoryStep::~HistoryStep() {
    --editor_.open_steps_;
    if (!outermost_) return;
    std::vector<LineSplice> splices = std::move(editor_.journal_);
    editor_.journal_.clear();
    // Only the current line moved (a refused operation settles it): nothing to take back.
    // Each operation splices the lines once, or twice where both splices put lines in, so
    // the lines changed exactly when a splice put in other lines than it took out.
    const bool lines_changed = std::any_of(splices.begin(), splices.end(), [](const LineSplice& s) {
        return s.Removed != s.Inserted;
    });
    const PupilStatistics& now = editor_.statistics_;
    if (lines_changed || names_before_ != editor_.names_ ||
        statistics_before_.Stored() != now.Stored() || statistics_before_.Rows() != now.Rows()) {
        editor_.history_.Record({std::move(splices), current_before_, editor_.text_.current,
                                 std::move(names_before_), editor_.names_,
                                 std::move(statistics_before_), now});
    }
}

std::vector<std::string> AlgorithmEditor::ReplaceLines(int at, int count,
                                                       const std::vector<std::string>& lines) {
    auto& text = text_.lines;
    const auto first = text.begin() + at;
    std::vector<std::string> removed(std::make_move_iterator(first),
                                     std::make_move_iterator(first + count));
    const auto kept = static_cast<std::ptrdiff_t>(std::min(removed.size(), lines.size()));
    std::copy(lines.begin(), lines.begin() + kept, first);
    if (lines.size() > removed.size()) {
        text.insert(first + kept, lines.begin() + kept, lines.end());
    } else {
        text.erase(first + kept, first + count);
    }
    return removed;
}

void AlgorithmEditor::Splice(int at, int count, std::vector<std::string> lines) {
    std::vector<std::string> removed = ReplaceLines(at, count, lines);
    if (open_steps_ > 0) journal_.push_back({at, std::move(removed), std::move(lines)});
}

EditResult AlgorithmEditor::Undo() {
    if (running_) return {};
    const EditStep* step = history_.Undo();
    if (step == nullptr) return {};
    for (auto s = step->Splices.rbegin(); s != step->Splices.rend(); ++s) {
        ReplaceLines(s->At, static_cast<int>(s->Inserted.size()), s->Removed);
    }
    text_.current = step->CurrentBefore;
    names_ = step->NamesBefore;
    statistics_ = step->StatisticsBefore;
    return Scrolled(text_.current - half_rows_);
}

EditResult AlgorithmEditor::Redo() {
    if (running_) return {};
    const EditStep* step = history_.Redo();
    if (step == nullptr) return {};
    for (const LineSplice& s : step->Splices) {
        ReplaceLines(s.At, static_cast<int>(s.Removed.size()), s.Inserted);
    }
    text_.current = step->CurrentAfter;
    names_ = step->NamesAfter;
    statistics_ = step->StatisticsAfter;
    return Scrolled(text_.current - half_rows_);
}

void AlgorithmEditor::EmptyText() {
    text_ = AlgorithmText{};
    history_.Clear();
}

void AlgorithmEditor::SetSkeleton(int ordinal, bool has_target) {
    AlgorithmText skeleton = MakeSkeleton(ordinal, has_target);
    Splice(0, text_.LineCount(), std::move(skeleton.lines));
    text_.current = skeleton.current;
    statistics_.Reset();
}

void AlgorithmEditor::NewSkeleton(int ordinal, bool has_target) {
    SetSkeleton(ordinal, has_target);
    history_.Clear();
}

void AlgorithmEditor::StartWithText(std::vector<std::string> lines, ProcedureNameList names) {
    text_.lines = std::move(lines);
    text_.current = AdjustedSelection(text_, 4);
    names_ = std::move(names);
    Recount();
    history_.Clear();
}

void AlgorithmEditor::Recount() { statistics_.Recount(text_); }

bool AlgorithmEditor::LoadLines(std::vector<std::string> lines) {
    if (running_) return false;
    const HistoryStep step(*this);
    Splice(0, text_.LineCount(), std::move(lines));
    text_.current = AdjustedSelection(text_, 4);
    names_ = CollectProcedureNames(text_);
    Recount();
    return true;
}

int AlgorithmEditor::SelectLine(int index) {
    if (running_ || !text_.HasLine(index)) return text_.current;
    text_.current = AdjustedSelection(text_, index);
    return text_.current;
}

ContextMenuState AlgorithmEditor::MenuState() const {
    if (!text_.HasLine(text_.current)) return {};
    return ContextMenuStateFor(text_.lines[static_cast<std::size_t>(text_.current)]);
}

int AlgorithmEditor::EditableLine() const {
    if (running_ || !text_.HasLine(text_.current)) return kNoLine;
    return text_.current;
}

void AlgorithmEditor::Warn(std::string_view text) {
    messages_.Show(MessageIcon::Warning, kWarningCaption, text);
}

EditResult AlgorithmEditor::Scrolled(int target) const {
    return {true, false, std::max(0, target)};
}

void AlgorithmEditor::RemoveAndSettle(int first, int last) {
    // Nothing would be left at `first`: an empty line takes its place.
    std::vector<std::string> left;
    if (last + 1 >= text_.LineCount()) left.emplace_back();
    Splice(first, last - first + 1, std::move(left));
    // In a loaded text the line that moves up may be a header line or a marker.
    text_.current = AdjustedSelection(text_, first);
}

void AlgorithmEditor::AppendDescription(std::string_view name) {
    Splice(text_.LineCount(), 0, {Join({kProcedureHead, name}), std::string(kProcedureEnd)});
}

bool AlgorithmEditor::IsDescribed(std::string_view name) const {
    return std::any_of(text_.lines.begin(), text_.lines.end(), [&](const std::string& text) {
        const RecognisedLine line = RecogniseLine(text);
        return line.kind == LineKind::ProcedureHead && line.Name(text) == name;
    });
}

EditResult AlgorithmEditor::InsertCommand(Command command) {
    const HistoryStep step(*this);
    const int i = EditableLine();
    const CommandRow& row = CommandRowOf(command);
    // The constructs have their own operations; only the executor's commands are one line.
    if (i == kNoLine || row.action != CommandAction::InsertLine) return {};
    const std::string base = IndentationAbove(text_.lines[static_cast<std::size_t>(i)]);
    Splice(i, 0, {Join({base, row.keyword_line})});
    text_.current = i + 1;
    Recount();
    return Scrolled(i - half_rows_);
}

EditResult AlgorithmEditor::InsertBranch(Condition condition) {
    const HistoryStep step(*this);
    const int i = EditableLine();
    if (i == kNoLine) return {};
    const std::string base = IndentationAbove(text_.lines[static_cast<std::size_t>(i)]);
    const std::string_view head = ConditionRowOf(condition).branch_head;
    Splice(i, 0,
           {Join({base, head}), Join({base, kThenWritten}), Join({base, kElseWritten}),
            Join({base, kBranchEnd})});
    text_.current = i + 2;
    Recount();
    return Scrolled(i - half_rows_ + 3);
}

EditResult AlgorithmEditor::InsertLoop(Condition condition) {
    const HistoryStep step(*this);
    const int i = EditableLine();
    if (i == kNoLine) return {};
    const std::string base = IndentationAbove(text_.lines[static_cast<std::size_t>(i)]);
    const std::string_view head = ConditionRowOf(condition).loop_head;
    Splice(i, 0, {Join({base, head}), Join({base, kLoopBegin}), Join({base, kLoopEnd})});
    text_.current = i + 2;
    Recount();
    return Scrolled(i - half_rows_ + 2);
}

EditResult AlgorithmEditor::ApplyProcedureName(ProcedurePanelMode mode, std::string_view name) {
    const HistoryStep step(*this);
    const int i = EditableLine();
    if (i == kNoLine) return {};
    const std::string n = WithoutLineBreaks(name);
    if (mode == ProcedurePanelMode::Describe && IsDescribed(n)) {
        Warn(Join({"Процедура с именем "_w, n, " уже описана"_w}));
        return {false, true, std::nullopt};
    }
    // Names come from the list; one that is not there yet is listed, so that the list
    // always names the descriptions.
    if (std::find(names_.begin(), names_.end(), n) == names_.end()) names_.push_back(n);
    if (mode == ProcedurePanelMode::Describe) {
        AppendDescription(n);
        text_.current = text_.LineCount() - 1;
        Recount();
        return Scrolled(text_.current - half_rows_);
    }
    const std::string base = IndentationAbove(text_.lines[static_cast<std::size_t>(i)]);
    Splice(i, 0, {Join({base, kCall, n})});
    if (!IsDescribed(n)) AppendDescription(n);
    text_.current = i + 1;
    Recount();
    return Scrolled(i + 1 - half_rows_);
}

EditResult AlgorithmEditor::EnterNewProcedureName(ProcedurePanelMode mode,
                                                  std::string_view field_text) {
    const HistoryStep step(*this);
    if (EditableLine() == kNoLine) return {};
    const std::string n = WithoutLineBreaks(field_text);
    if (n.empty()) {
        Warn("Введите имя новой процедуры"_w);
        return {false, true, std::nullopt};
    }
    if (n.front() >= '0' && n.front() <= '9') {
        Warn("Имя процедуры должно начинаться с буквы"_w);
        return {false, true, std::nullopt};
    }
    // A name already described is refused before it is listed, so that the list never
    // holds a name twice for one description.
    const bool listed = std::find(names_.begin(), names_.end(), n) != names_.end();
    if (listed || (mode == ProcedurePanelMode::Describe && IsDescribed(n))) {
        Warn(Join({"Процедура с именем "_w, n, " уже описана"_w}));
        return {false, true, std::nullopt};
    }
    return ApplyProcedureName(mode, n);
}

EditResult AlgorithmEditor::InsertEmptyLine() {
    const HistoryStep step(*this);
    const int i = EditableLine();
    if (i == kNoLine) return {};
    Splice(i, 0, {std::string()});
    text_.current = i + 1;
    return {true, false, std::nullopt};
}

EditResult AlgorithmEditor::InsertComment(std::string_view comment) {
    const HistoryStep step(*this);
    const int i = EditableLine();
    if (i == kNoLine) return {};
    Splice(i, 0, {Join({kCommentPrefix, WithoutLineBreaks(comment)})});
    text_.current = i + 1;
    return Scrolled(i - half_rows_);
}

EditResult AlgorithmEditor::DeleteLine() {
    const HistoryStep step(*this);
    const int i = EditableLine();
    if (i == kNoLine || !ContextMenuStateFor(text_.lines[static_cast<std::size_t>(i)]).DeleteLine) {
        return {};
    }
    RemoveAndSettle(i, i);
    Recount();
    return {true, false, std::nullopt};
}

EditResult AlgorithmEditor::PressDeleteKey() {
    const HistoryStep step(*this);
    const int i = EditableLine();
    if (i == kNoLine || !DeleteKeyAllowed(text_.lines[static_cast<std::size_t>(i)])) return {};
    return DeleteLine();
}

EditResult AlgorithmEditor::DeleteConstruct() {
    const HistoryStep step(*this);
    const int i = EditableLine();
    if (i == kNoLine ||
        !ContextMenuStateFor(text_.lines[static_cast<std::size_t>(i)]).DeleteConstruct) {
        return {};
    }
    const LineKind kind = RecogniseLine(text_.lines[static_cast<std::size_t>(i)]);
    EditResult result;
    if (kind == LineKind::BranchHead || kind == LineKind::LoopHead) {
        const bool branch = kind == LineKind::BranchHead;
        const int end = branch ? MatchingEnd(text_, i, LineKind::BranchHead, LineKind::BranchEnd)
                               : MatchingEnd(text_, i, LineKind::LoopHead, LineKind::LoopEnd);
        if (end == kNoLine) {
            // Taking the rest of the text would take "КОН" and the descriptions with it.
            Warn(branch ? "Ветвление не удалено: в алгоритме нет его строки ВСЁ."_w
                        : "Цикл не удалён: в алгоритме нет его строки КЦ."_w);
            result.Refused = true;
        } else {
            RemoveAndSettle(i, end);
            result.Done = true;
        }
    }
    Recount();
    return result;
}

EditResult AlgorithmEditor::DeleteElse() {
    const HistoryStep step(*this);
    const int i = EditableLine();
    if (i == kNoLine || !ContextMenuStateFor(text_.lines[static_cast<std::size_t>(i)]).DeleteElse) {
        return {};
    }
    EditResult result;
    if (RecogniseLine(text_.lines[static_cast<std::size_t>(i)]) == LineKind::Else) {
        // The else marker stands at the branch's own depth, as its head would.
        const int end = MatchingEnd(text_, i, LineKind::BranchHead, LineKind::BranchEnd);
        if (end == kNoLine) {
            Warn("Ветвь ИНАЧЕ не удалена: в алгоритме нет строки ВСЁ этого ветвления."_w);
            result.Refused = true;
        } else {
            RemoveAndSettle(i, end - 1);
            result.Done = true;
        }
    }
    Recount();
    return result;
}

EditResult AlgorithmEditor::DeleteProcedure() {
    const HistoryStep step(*this);
    const int i = EditableLine();
    if (i == kNoLine ||
        !ContextMenuStateFor(text_.lines[static_cast<std::size_t>(i)]).DeleteProcedure) {
        return {};
    }
    const std::string& head_line = text_.lines[static_cast<std::size_t>(i)];
    const RecognisedLine head = RecogniseLine(head_line);
    if (head.kind != LineKind::ProcedureHead) {
        Recount();
        return {};
    }
    const std::string name(head.Name(head_line));
    const bool called =
        std::any_of(text_.lines.begin(), text_.lines.end(), [&](const std::string& text) {
            const RecognisedLine line = RecogniseLine(text);
            return line.kind == LineKind::Call && line.Name(text) == name;
        });
    if (called) {
        Warn("Нельзя удалить процедуру \rесли не удалён хоть один из её вызовов !!!"_w);
        return {false, true, std::nullopt};
    }
    const int end = DescriptionEnd(text_, i);
    if (end == kNoLine) {
        Warn("Процедура не удалена: в алгоритме нет строки КОНЕЦ ПРОЦЕДУРЫ этого описания."_w);
        Recount();
        return {false, true, std::nullopt};
    }
    if (auto it = std::find(names_.begin(), names_.end(), name); it != names_.end()) {
        names_.erase(it);
    }
    RemoveAndSettle(i, end);
    Recount();
    return {true, false, std::nullopt};
}

EditResult AlgorithmEditor::DeleteBody(int ordinal, bool has_target) {
    if (running_) return {};
    const HistoryStep step(*this);
    SetSkeleton(ordinal, has_target);
    names_.clear();
    return {true, false, std::nullopt};
}

}  // namespace vertunya
