#pragma once

// The editing operations on the pupil's algorithm. The pupil never types a line: every
// change inserts whole lines or constructs above the current line, or deletes at it, so
// that a text built here always keeps its header, its "КОН", whole constructs and a
// description for every call.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "algorithm/algorithm_text.h"
#include "algorithm/commands.h"
#include "algorithm/conditions.h"
#include "editor/edit_history.h"
#include "editor/statistics.h"
#include "host/messages.h"

namespace vertunya {

// The procedure panel was opened by ОПИСАНИЕ (describe) or by ВЫЗОВ (call).
enum class ProcedurePanelMode { Describe, Call };

// The context menu's four single-delete items; every other item is always enabled.
struct ContextMenuState {
    bool DeleteLine = false;
    bool DeleteConstruct = false;
    bool DeleteElse = false;
    bool DeleteProcedure = false;
    friend bool operator==(const ContextMenuState&, const ContextMenuState&) = default;
};

// The enabled items for a current line with this text.
ContextMenuState ContextMenuStateFor(std::string_view line);

// The Delete key removes only commands, empty lines, calls and comments.
bool DeleteKeyAllowed(std::string_view line);

// The line that becomes current when the pupil selects line `index`: the line below a
// "ТО" or "НЦ", line 4 instead of a header line or "НАЧ" (the line below "НАЧ" when a
// loaded text has its header lower), as often as the rule moves it.
// kNoLine when that line does not exist (a short loaded file) or `index` is outside the
// text. Every way the current line is set goes through it, and no operation applies it
// again, so the line the list shows is the line the next operation acts at.
int AdjustedSelection(const AlgorithmText& text, int index);

// What an operation did, for the window to show.
struct EditResult {
    // The text or the current line changed.
    bool Done = false;
    // A warning was shown and nothing changed; an open procedure panel stays open.
    // Neither flag set: the operation could not act (a run, no current line, a line its
    // menu item is off for) or found nothing to remove.
    bool Refused = false;
    // The row of the algorithm list to make the first visible one, when the operation
    // scrolls; never negative.
    std::optional<int> FirstVisibleRow;
};

// Builds the text, keeps the procedure names beside it and recounts the statistics after
// every change. No editing operation acts while a run of the algorithm is in progress, and
// the insertions and deletions at the current line do nothing when there is none.
class AlgorithmEditor {
  public:
    static constexpr std::string_view kWarningCaption = "Предупреждение"_w;

    // `half_rows` is H: half the rows the algorithm list shows, used to scroll the edit
    // position to about the middle of the list.
    explicit AlgorithmEditor(Messages& messages, int half_rows = 0);

    void SetHalfRows(int half_rows) { half_rows_ = half_rows; }
    int HalfRows() const { return half_rows_; }

    // While a run lasts the text must not change. When it ends, the current line that the
    // run left is settled as if the pupil had selected it, so that nothing can then be
    // inserted between a head and its "ТО" or "НЦ" or into the header.
    void SetRunInProgress(bool running);
    bool RunInProgress() const { return running_; }

    const AlgorithmText& Text() const { return text_; }
    // For the runs, which move the current line, and the check, which puts the pupil's
    // text aside while the optimal solution runs and puts it back as it was. The history
    // keeps only the lines each edit changed, so whoever changes the lines here must put
    // them back before the next edit, undo or redo.
    AlgorithmText& Text() { return text_; }
    const ProcedureNameList& ProcedureNames() const { return names_; }
    ProcedureNameList& ProcedureNames() { return names_; }
    const PupilStatistics& Statistics() const { return statistics_; }

    // --- Called by the program (task start, next task), not by the pupil. ---

    // The algorithm emptied before a task: no line, no current line.
    void EmptyText();
    // The five skeleton lines for the task with this ordinal and goal, "КОН" current,
    // the statistics reset. The procedure names are left to the caller.
    void NewSkeleton(int ordinal, bool has_target);
    // A study task starts with the optimal solution: its lines and names, line 4
    // current (none when the text is shorter), the statistics recounted.
    void StartWithText(std::vector<std::string> lines, ProcedureNameList names);
    void Recount();

    // --- The pupil's operations. ---

    // A loaded file's lines replace the text: line 4 current (none when the text is
    // shorter), the procedure names rebuilt from the text, the statistics recounted.
    // False, and nothing changes, while a run is in progress.
    bool LoadLines(std::vector<std::string> lines);

    // The pupil makes line `index` current by a click or a key; returns the line that
    // is current afterwards. An index outside the text changes nothing.
    int SelectLine(int index);

    // The context menu's items for the current line; all four off when there is none.
    ContextMenuState MenuState() const;

    EditResult InsertCommand(Command command);
    // A branch (loop) on a condition of the table, not None.
    EditResult InsertBranch(Condition condition);
    EditResult InsertLoop(Condition condition);

    // A name chosen in the procedure panel's list (click or Enter) is applied: described
    // at the end of the text, or called above the current line.
    EditResult ApplyProcedureName(ProcedurePanelMode mode, std::string_view name);
    // Enter in the panel's name field: the text is tested (empty, a leading digit, a name
    // already in the list), then appended to the names and applied.
    EditResult EnterNewProcedureName(ProcedurePanelMode mode, std::string_view field_text);

    EditResult InsertEmptyLine();
    EditResult InsertComment(std::string_view comment);

    EditResult DeleteLine();
    EditResult PressDeleteKey();
    EditResult DeleteConstruct();
    EditResult DeleteElse();
    EditResult DeleteProcedure();
    // A new skeleton for the current task, and no procedure names. Works without a
    // current line too, so that a loaded file of a few lines can always be started over.
    EditResult DeleteBody(int ordinal, bool has_target);

    // Ctrl+Z: the state before the last edit (an operation above or a loaded file) comes
    // back exactly, and the list scrolls to its current line; Ctrl+Y brings the edit
    // again. Neither acts while a run is in progress. Each task starts with no history.
    EditResult Undo();
    EditResult Redo();
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }

  private:
    // Wraps one pupil's operation: when it changes the lines, the names or the statistics,
    // it becomes a step of the history, with the lines it replaced. Operations that call one
    // another make one step.
    class HistoryStep {
      public:
        explicit HistoryStep(AlgorithmEditor& editor);
        ~HistoryStep();
        HistoryStep(const HistoryStep&) = delete;
        HistoryStep& operator=(const HistoryStep&) = delete;

      private:
        AlgorithmEditor& editor_;
        bool outermost_ = false;
        int current_before_ = kNoLine;
        ProcedureNameList names_before_;
        PupilStatistics statistics_before_;
    };

    // Replaces lines [at, at + count) by `lines`: every change of the lines goes through
    // here, so that an open history step keeps it.
    void Splice(int at, int count, std::vector<std::string> lines);
    // The same without the history; returns the lines taken out.
    std::vector<std::string> ReplaceLines(int at, int count, const std::vector<std::string>& lines);
    void SetSkeleton(int ordinal, bool has_target);

    // The current line when an operation at it may act (it was settled when it was set);
    // kNoLine otherwise.
    int EditableLine() const;
    void Warn(std::string_view text);
    EditResult Scrolled(int target) const;
    // Removes lines [first, last] and makes `first` current, appending an empty line when
    // nothing is left there.
    void RemoveAndSettle(int first, int last);
    void AppendDescription(std::string_view name);
    bool IsDescribed(std::string_view name) const;

    Messages& messages_;
    int half_rows_ = 0;
    bool running_ = false;
    AlgorithmText text_;
    ProcedureNameList names_;
    PupilStatistics statistics_;
    EditHistory history_;
    int open_steps_ = 0;
    // The splices of the open history step.
    std::vector<LineSplice> journal_;
};

}  // namespace vertunya
