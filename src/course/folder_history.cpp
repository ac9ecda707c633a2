#include "course/folder_history.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "host/file_io.h"

namespace vertunya {

namespace fs = std::filesystem;

std::optional<FolderSnapshot> TakeSnapshot(const std::string& folder) {
    FolderSnapshot snapshot;
    std::error_code ec;
    const fs::path root = HostPath(folder);
    std::size_t total = 0;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        // A link is neither a file nor a folder of the course: an undo through it would
        // write outside the folder. The file layer tells links the system's own way, which
        // the standard library's status does not on Windows.
        if (IsLink(PathString(it->path()))) {
            it.disable_recursion_pending();
            continue;
        }
        const fs::file_status status = it->status(ec);
        if (ec) return std::nullopt;
        const std::string relative = PathString(it->path().lexically_relative(root));
        if (fs::is_directory(status)) {
            snapshot.Folders.insert(relative);
        } else if (fs::is_regular_file(status)) {
            const BoundedRead read =
                ReadBoundedFile(PathString(it->path()), kLargestSnapshot - total);
            if (read.Status != ReadStatus::Read) return std::nullopt;
            total += read.Bytes.size();
            snapshot.Files.emplace(relative, read.Bytes);
        }
    }
    if (ec) return std::nullopt;
    return snapshot;
}

FolderStep StepBetween(const FolderSnapshot& before, const FolderSnapshot& after) {
    FolderStep step;
    for (const auto& [path, bytes] : before.Files) {
        const auto now = after.Files.find(path);
        if (now == after.Files.end()) {
            step.Before[path] = bytes;
            step.After[path] = std::nullopt;
        } else if (now->second != bytes) {
            step.Before[path] = bytes;
            step.After[path] = now->second;
        }
    }
    for (const auto& [path, bytes] : after.Files) {
        if (!before.Files.contains(path)) {
            step.Before[path] = std::nullopt;
            step.After[path] = bytes;
        }
    }
    std::set_difference(after.Folders.begin(), after.Folders.end(), before.Folders.begin(),
                        before.Folders.end(),
                        std::inserter(step.FoldersMade, step.FoldersMade.end()));
    std::set_difference(before.Folders.begin(), before.Folders.end(), after.Folders.begin(),
                        after.Folders.end(),
                        std::inserter(step.FoldersRemoved, step.FoldersRemoved.end()));
    return step;
}

namespace {

// The folder's files made as `files` says, with the folders `make` made first and the
// folders `remove` removed last (the deepest first; only when they are empty).
bool Apply(const std::string& folder,
           const std::map<std::string, std::optional<std::string>>& files,
           const std::set<std::string>& make, const std::set<std::string>& remove) {
    const fs::path root = HostPath(folder);
    std::error_code ec;
    for (const std::string& path : make) fs::create_directories(root / HostPath(path), ec);
    bool whole = true;
    for (const auto& [path, bytes] : files) {
        const fs::path file = root / HostPath(path);
        if (bytes) {
            fs::create_directories(file.parent_path(), ec);
            whole = WriteFileReplacing(PathString(file), *bytes) == SaveResult::Saved && whole;
        } else {
            fs::remove(file, ec);
            whole = !ec && whole;
        }
    }
    for (auto it = remove.rbegin(); it != remove.rend(); ++it) fs::remove(root / HostPath(*it), ec);
    return whole;
}

// True when every file of `files` is now as it says: a step is taken back or done again
// only over the files it left, never over a change made since (a task saved).
bool IsNow(const std::string& folder,
           const std::map<std::string, std::optional<std::string>>& files) {
    const fs::path root = HostPath(folder);
    for (const auto& [path, bytes] : files) {
        const std::string file = PathString(root / HostPath(path));
        const std::optional<std::string> now =
            FileExists(file) ? ReadFileBytes(file) : std::nullopt;
        if (now != bytes) return false;
    }
    return true;
}

}  // namespace

void FolderHistory::Record(FolderStep step) {
    if (step.Empty()) return;
    redo_.clear();
    undo_.push_back(std::move(step));
    if (undo_.size() > kMaxSteps) undo_.erase(undo_.begin());
}

void FolderHistory::Clear() {
    undo_.clear();
    redo_.clear();
}

bool FolderHistory::Undo(const std::string& folder) { return Pass(folder, undo_, redo_, false); }

bool FolderHistory::Redo(const std::string& folder) { return Pass(folder, redo_, undo_, true); }

bool FolderHistory::Pass(const std::string& folder, std::vector<FolderStep>& from,
                         std::vector<FolderStep>& to, bool forward) {
    if (from.empty()) return false;
    const FolderStep& step = from.back();
    if (!IsNow(folder, forward ? step.Before : step.After)) {
        Clear();
        return false;
    }
    const bool whole = forward ? Apply(folder, step.After, step.FoldersMade, step.FoldersRemoved)
                               : Apply(folder, step.Before, step.FoldersRemoved, step.FoldersMade);
    if (!whole) return false;
    to.push_back(std::move(from.back()));
    from.pop_back();
    return true;
}

}  // namespace vertunya
