#pragma once

// Reading a class's results folder, as the class report and the class view do: only the
// files named as results files (IsResultsFileName), never a hidden file, a side file of a
// save in progress, a link or a teacher's note; nothing is ever written there. A file that
// does not read as a whole pass (a copy still arriving by other means) is given with its
// fault, so that a reader can pass it over and look again later.

#include <string>
#include <vector>

#include "lessons/pass_record.h"
#include "text/text_file.h"

namespace vertunya {

struct ResultsFileRead {
    std::string Name;  // the file's name, as the host names it
    std::string Path;  // the folder joined with the name
    ReadStatus Status = ReadStatus::Unreadable;
    PassRecordRead Pass;  // when Status is Read: the record, or why it is none
};

struct ResultsFolderRead {
    bool Readable = false;               // the folder is there and could be listed
    std::vector<ResultsFileRead> Files;  // sorted by name
};

ResultsFolderRead ReadResultsFolder(const std::string& folder);

}  // namespace vertunya
