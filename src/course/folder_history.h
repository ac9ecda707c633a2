#pragma once

// The course-wide changes of a teacher's folder as steps that can be taken back and done
// again. Before an operation every file under the folder is taken as it is; after it, only
// what the operation changed is kept, as it was and as it became, so that undo and redo put
// every file (and every folder it made or emptied) back byte for byte.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vertunya {

// The files (their bytes) and the folders under a folder, by their paths relative to it.
struct FolderSnapshot {
    std::map<std::string, std::string> Files;
    std::set<std::string> Folders;
};

// Far above a real course's Tasks (its pictures are most of it): a larger folder gets no
// undo rather than holding its copy in memory.
inline constexpr std::size_t kLargestSnapshot = std::size_t{256} << 20;

// Nothing when the folder cannot be read whole or holds more than kLargestSnapshot bytes.
// Links are not followed.
std::optional<FolderSnapshot> TakeSnapshot(const std::string& folder);

struct FolderStep {
    // The changed files as they were and as they became; no bytes: no such file.
    std::map<std::string, std::optional<std::string>> Before;
    std::map<std::string, std::optional<std::string>> After;
    std::set<std::string> FoldersMade;
    std::set<std::string> FoldersRemoved;
    bool Empty() const { return Before.empty() && FoldersMade.empty() && FoldersRemoved.empty(); }
};

FolderStep StepBetween(const FolderSnapshot& before, const FolderSnapshot& after);

// Undone and redone steps of one folder, the last kMaxSteps of them.
class FolderHistory {
  public:
    static constexpr std::size_t kMaxSteps = 100;

    // A new step clears what could be redone; an empty one changes nothing.
    void Record(FolderStep step);
    void Clear();
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Puts the folder's files back as they were before the last step (after the last
    // undone one). False when a file could not be written (the step then stays), or when
    // the step's files have changed since (a task saved): then nothing is written and the
    // history is forgotten, since no step of it fits the folder any more.
    bool Undo(const std::string& folder);
    bool Redo(const std::string& folder);

  private:
    // The last step of `from` applied forwards (redo) or backwards (undo), then kept in `to`.
    bool Pass(const std::string& folder, std::vector<FolderStep>& from, std::vector<FolderStep>& to,
              bool forward);

    std::vector<FolderStep> undo_;
    std::vector<FolderStep> redo_;
};

}  // namespace vertunya
