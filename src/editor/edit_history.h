#pragma once

// The pupil's edits, kept so that Ctrl+Z can take one back and Ctrl+Y bring it again. Each
// step holds the whole state of the algorithm before and after the edit: a text is a few
// dozen lines, so two copies per edit cost nothing and give every state back exactly, the
// current line included.

#include <cstddef>
#include <deque>
#include <optional>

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

class EditHistory {
  public:
    // A lesson's task takes a pupil far fewer edits than this; the oldest go first.
    static constexpr std::size_t kStepsKept = 500;

    explicit EditHistory(std::size_t steps_kept = kStepsKept);

    // An edit turned `before` into `after`: it can be taken back, and the edits taken back
    // before it can no longer be brought again.
    void Record(EditorState before, EditorState after);
    // The state before the last edit not yet taken back; nothing when there is none.
    std::optional<EditorState> Undo();
    // The state right after the edit taken back last; nothing when there is none.
    std::optional<EditorState> Redo();
    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    std::size_t UndoSteps() const { return done_; }
    // A new task starts with nothing to take back.
    void Clear();

  private:
    struct Step {
        EditorState Before;
        EditorState After;
    };
    std::size_t steps_kept_;
    std::deque<Step> steps_;
    // Steps [0, done_) are in force; the rest were taken back.
    std::size_t done_ = 0;
};

}  // namespace vertunya
