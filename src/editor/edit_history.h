#pragma once

// The pupil's edits, kept so that Ctrl+Z can take one back and Ctrl+Y bring it again. A step
// holds the lines its edit took out and put in, not the whole text, so that an edit of a
// long text costs and keeps only what it changed; the current line, the procedure names and
// the statistics, which are small, are kept whole from before and after the edit.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "algorithm/algorithm_text.h"
#include "editor/statistics.h"

namespace vertunya {

// Everything an edit can change: the lines, the current line, the procedure names and the
// statistics as the pupil saw them.
struct EditorState {
    AlgorithmText Text;
    ProcedureNameList Names;
    PupilStatistics Statistics;

    friend bool operator==(const EditorState& a, const EditorState& b) {
        return a.Text == b.Text && a.Names == b.Names &&
               a.Statistics.Stored() == b.Statistics.Stored() &&
               a.Statistics.Rows() == b.Statistics.Rows();
    }
};

// Lines [At, At + Removed.size()) were replaced by Inserted.
struct LineSplice {
    int At = 0;
    std::vector<std::string> Removed;
    std::vector<std::string> Inserted;
};

// One edit: its splices in the order they were made, and the rest of the state around it.
struct EditStep {
    std::vector<LineSplice> Splices;
    int CurrentBefore = kNoLine;
    int CurrentAfter = kNoLine;
    ProcedureNameList NamesBefore;
    ProcedureNameList NamesAfter;
    PupilStatistics StatisticsBefore;
    PupilStatistics StatisticsAfter;
};

class EditHistory {
  public:
    // A lesson's task takes a pupil far fewer edits than this; the oldest go first.
    static constexpr std::size_t kStepsKept = 500;

    explicit EditHistory(std::size_t steps_kept = kStepsKept);

    // An edit was made: it can be taken back, and the edits taken back before it can no
    // longer be brought again.
    void Record(EditStep step);
    // The last edit not yet taken back, now counted as taken back; null when there is none.
    // Its splices undone in reverse order turn the text after it into the text before it.
    const EditStep* Undo();
    // The edit taken back last, now counted as done again; null when there is none.
    const EditStep* Redo();
    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    std::size_t UndoSteps() const { return done_; }
    // A new task starts with nothing to take back.
    void Clear();

  private:
    std::size_t steps_kept_;
    std::deque<EditStep> steps_;
    // Steps [0, done_) are in force; the rest were taken back.
    std::size_t done_ = 0;
};

}  // namespace vertunya
