/*
 * Undo and Redo only move a cursor over one deque; use the pointer they return before the next
 * Record or Clear.
 */
#include "editor/edit_history.h"

#include <utility>

namespace vertunya {

// With a limit of 0, Record would drop the step it had just added.
EditHistory::EditHistory(std::size_t steps_kept) : steps_kept_(steps_kept == 0 ? 1 : steps_kept) {}

void EditHistory::Record(EditStep step) {
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
    steps_.push_back(std::move(step));
    if (steps_.size() > steps_kept_) steps_.pop_front();
    done_ = steps_.size();
}

const EditStep* EditHistory::Undo() {
    if (done_ == 0) return nullptr;
    --done_;
    return &steps_[done_];
}

const EditStep* EditHistory::Redo() {
    if (done_ == steps_.size()) return nullptr;
    ++done_;
    // Raising done_ from 2 to 3 redoes step 2.
    return &steps_[done_ - 1];
}

void EditHistory::Clear() {
    steps_.clear();
    done_ = 0;
}

}  // namespace vertunya
