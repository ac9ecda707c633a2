/*
 * Finds the study page of a task and the files its links name, and answers the hint button.
 * StudyPageFile follows a link down from the root one name at a time, and IsWithin tests each
 * resolved step. Its root must be resolved beforehand, as ResolvedFolder returns it, or the
 * resolved steps would not compare as lying below it.
 */
#include "tasks/study_page.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "host/file_io.h"
#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace fs = std::filesystem;

namespace {

// True when `path` (resolved) is `root` or lies below it.
bool IsWithin(const fs::path& path, const fs::path& root) {
    // Compares whole names, not characters, so "/a/bc" is not within "/a/b", while "/a/b" is
    // within itself.
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // the empty name after a trailing separator
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

}  // namespace

std::string ResolvedFolder(const std::string& path) {
    const std::string resolved = ResolvedPath(path.empty() ? "." : path);
    return !resolved.empty() && FolderExists(resolved) ? resolved : std::string();
}

std::string StudyPageFile(const std::string& root, const std::string& page_folder,
                          std::string_view target) {
    if (root.empty() || target.empty()) return {};
    std::string written(target);
    // On POSIX systems a backslash is an ordinary character of a name, while std::filesystem takes
    // '/' as a separator everywhere.
    for (char& c : written) {
        if (c == '\\') c = '/';
    }
    const fs::path root_path = HostPath(root);
    const fs::path named =
        HostPath(written).is_absolute()
            ? HostPath(written)
            : HostPath(page_folder.empty() ? root : page_folder) / HostPath(written);
    // Outside by its very writing ("../../etc", "/etc/passwd"): refused before anything
    // on disk is asked.
    const fs::path normal = named.lexically_normal();
    if (!IsWithin(normal, root_path)) return {};
    const fs::path below = normal.lexically_relative(root_path);
    if (below.empty() || *below.begin() == "..") return {};

    std::error_code ec;
    fs::path current = root_path;
    // For root "/c/Hel" and file "/c/Hel/p3/a.gif" the names walked are "p3" and "a.gif".
    for (const fs::path& part : below) {
        const std::string name = PathString(part);
        if (name.empty() || name == ".") continue;
        fs::path next = current / part;
        // The exact name wins; the folder is searched only when that name is missing, and the
        // first match is taken.
        if (!fs::exists(next, ec)) {
            bool found = false;
            // `current` is a folder within the root, resolved: looking into it is safe.
            for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
                if (SameIgnoringLatinCase(PathString(it->path().filename()), name)) {
                    next = it->path();
                    found = true;
                    break;
                }
            }
            if (!found) return {};
        }
        // A symbolic link may lead out of the root, so the resolved path is tested before it
        // becomes the folder for the next step.
        const std::string resolved = ResolvedPath(PathString(next));
        if (resolved.empty() || !IsWithin(HostPath(resolved), root_path)) return {};
        current = HostPath(resolved);
    }
    // Also refuses a target such as ".", which ends at a folder.
    if (!fs::is_regular_file(current, ec)) return {};
    return PathString(current);
}

std::string StudyPagePath(const std::string& program_dir, int task_number) {
    const std::string relative = Join({"Tasks\\Hel\\p", IntToText(task_number), "p1.htm"});
    return ResolveDataPath(program_dir, relative);
}

std::string StudyPageCaption(int level) {
    return Join({"Задачи "_w, IntToText(level), "-го уровня сложности"_w});
}

// The flag never goes back: a study task stays one even when the page could not be shown.
bool FixToolButtonKeyClick(bool study_task, const ShowStudyPageFunction& show_page,
                           Messages& messages) {
    const bool shown = show_page();
    if (!shown) messages.Show(MessageIcon::Information, kNoHintCaption, kNoHintText);
    return study_task || shown;
}

}  // namespace vertunya
