/*
 * Lists the folder first, then reads the matching files in order of name; a file that cannot be
 * read or parsed still gets its entry, with a status or fault, and does not stop the others.
 */
#include "lessons/results_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host/file_io.h"
#include "lessons/results_store.h"

namespace vertunya {

namespace fs = std::filesystem;

ResultsFolderRead ReadResultsFolder(const std::string& folder) {
    ResultsFolderRead read;
    std::error_code error;
    std::vector<fs::path> paths;
    for (fs::directory_iterator it(HostPath(folder), error), end; !error && it != end;
         it.increment(error)) {
        // Kept apart from the listing's error: an entry whose status cannot be read is passed over
        // and the listing goes on.
        std::error_code entry_error;
        // A link is never followed: a classmate's link to another file is no pass.
        if (IsResultsFileName(PathString(it->path().filename())) &&
            !IsLink(PathString(it->path())) &&
            it->status(entry_error).type() == fs::file_type::regular) {
            paths.push_back(it->path());
        }
    }
    // A listing that breaks off halfway gives no files at all, unlike an empty folder, which is
    // readable with none.
    if (error) return read;
    read.Readable = true;
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
        ResultsFileRead file;
        file.Name = PathString(path.filename());
        file.Path = PathString(path);
        BoundedRead bytes = ReadBoundedFile(file.Path, kResultsFileLimit);
        file.Status = bytes.Status;
        if (bytes.Status == ReadStatus::Read) file.Pass = PassRecordFromJson(bytes.Bytes);
        read.Files.push_back(std::move(file));
    }
    return read;
}

}  // namespace vertunya
