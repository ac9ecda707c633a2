#pragma once

// Where the passes' results files go: the teacher's folder when the settings name one and
// it can be written, otherwise the pupil's own data folder, from which a file that missed
// the teacher's folder is copied there at a later start. Nothing here ever tells the pupil
// anything: a lesson is never interrupted by the results.

#include <cstdint>
#include <string>
#include <string_view>

#include "lessons/pass_record.h"

namespace vertunya {

struct ResultsFolders {
    // The pupil's own results folder; created when missing.
    std::string Default;
    // The teacher's folder from the settings (a shared network folder, say); empty when
    // none is named. It is never created: a folder that is not there cannot be written.
    std::string Teacher;
};

// A name no other pass has: the start of the pass, the machine and a random part, such as
// "2026-12-21_09-05-03_pc-07_3f2a9c01.json". Characters other than Latin letters, digits
// and '-' in the machine's name become '-'.
std::string PassFileName(const RecordTime& started, std::string_view machine,
                         std::uint32_t random_part);

class ResultsStore {
  public:
    explicit ResultsStore(ResultsFolders folders);

    // Replaces the pass's file with the record, as a whole (written beside, then renamed).
    // True when it went to the teacher's folder, or to the default folder when no teacher's
    // folder is named; false when it had to wait in the default folder (or could not be
    // written at all).
    bool Save(const std::string& file_name, const PassRecord& record);

    // Copies the files that waited into the teacher's folder (or, when the settings no longer
    // name one, into the default folder), each marked as having come late, and removes
    // them from the waiting place once they are there. Returns how many were delivered.
    int DeliverWaiting();

    // The folder where files wait for the teacher's folder.
    std::string WaitingFolder() const;
    const ResultsFolders& Folders() const { return folders_; }

  private:
    ResultsFolders folders_;
};

}  // namespace vertunya
