#pragma once

// The teacher's live view of the class reads the shared results folder, where every pupil's
// program rewrites its pass's file as the pupil works. Change notices do not reach a reader
// across a network folder, so the folder is listed again every few seconds and a file is
// read only when its time or size has changed. A file that does not read whole (one being
// written, or broken) is skipped and its last whole reading kept, never shown half.
// Nothing here writes, renames or removes a file.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "host/clock.h"
#include "lessons/pass_record.h"

namespace vertunya {

struct FileStamp {
    std::filesystem::file_time_type Modified{};
    std::uintmax_t Size = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// One of today's passes as last read whole.
struct ClassPass {
    std::string File;  // the file's name in the folder
    FileStamp Stamp;
    PassRecord Record;
    // When the file last changed, on this machine's clock: the moment a refresh saw it
    // change, or its own time when it was first seen. A network folder's file times come
    // from the server's clock, which may be minutes off the teacher's.
    std::filesystem::file_time_type Changed{};
};

// What one refresh found.
struct FolderScan {
    bool FolderRead = true;  // false: the folder is missing or cannot be listed
    int Listed = 0;          // results files in the folder
    int Read = 0;            // files read anew
    int Skipped = 0;         // not whole (being written, broken or too large), left for later
};

class ClassFolder {
  public:
    // folder: UTF-8, as every path of the program. Only files named as results files
    // (IsResultsFileName) are read, never a side file of a save, a link or a teacher's note.
    explicit ClassFolder(std::string folder);

    // Lists the folder and reads the files that may hold a pass of `today` (named for it
    // or the day before) whose time or size changed since they were last read.
    FolderScan Refresh(const CalendarDate& today);

    // Today's passes, by file name: started or written today.
    const std::map<std::string, ClassPass>& Passes() const { return passes_; }
    const std::string& Folder() const { return folder_; }

  private:
    // What the last look at a file found, so that an unchanged file is not read again.
    struct Seen {
        FileStamp Stamp;
        bool Whole = false;
    };

    std::string folder_;
    std::map<std::string, Seen> seen_;
    std::map<std::string, ClassPass> passes_;
};

}  // namespace vertunya
