#pragma once

// Where the passes' results files go: the teacher's folder when the settings name one and
// it can be written, otherwise the pupil's own data folder, from which a file that missed
// the teacher's folder is delivered there as soon as the folder can be written again.
// Nothing here ever tells the pupil anything: a lesson is never interrupted by the results.
//
// A teacher's folder is shared by the class, so every file in it is made, replaced and
// removed only as the pupil's own (FolderHandle): a name that a classmate has taken makes
// the pass choose another.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/clock.h"
#include "host/folder_handle.h"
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

// True for a name of that form, and for no other: readers of a results folder take only
// these, never a hidden file, a side file of a save or a teacher's note.
bool IsResultsFileName(std::string_view name);

// Modes of the results files: readable by the folder's group (the teachers) in a shared
// folder, by the pupil alone at home.
inline constexpr unsigned kSharedResultsMode = 0640;
inline constexpr unsigned kOwnResultsMode = 0600;

class ResultsStore {
  public:
    ResultsStore(ResultsFolders folders, const Clock& clock);

    // Replaces the pass's file with the record, as a whole (written beside, then renamed).
    // When the name is taken in the folder, the pass gets a new random part in its name and
    // `file_name` is changed to it. True when it went to the teacher's folder, or to the
    // default folder when no teacher's folder is named; false when it had to wait in the
    // default folder (or could not be written at all). After every write that reached the
    // teacher's folder the files that waited are delivered too.
    bool Save(std::string& file_name, const PassRecord& record);

    // Delivers the files that waited into the teacher's folder (or, when the settings no
    // longer name one, into the default folder), each marked as having come late with the
    // time it arrived, and removes the waiting copy once the delivered one is on disk.
    // Returns how many were delivered.
    int DeliverWaiting();

    // True while a file of this machine's passes waits for the teacher's folder.
    bool SomethingWaits() const { return something_waits_; }

    // The folder where files wait for the teacher's folder.
    std::string WaitingFolder() const;
    const ResultsFolders& Folders() const { return folders_; }

  private:
    FolderHandle* DefaultFolder();
    FolderHandle* TeacherFolder();
    FolderHandle* Waiting(bool create);
    // Writes under the name or, when it is taken, under a new random part (recorded in
    // renamed_); false when nothing could be written.
    bool WriteAs(FolderHandle& folder, std::string& name, std::string_view bytes, unsigned mode);
    RecordTime Now() const;

    ResultsFolders folders_;
    const Clock& clock_;
    std::optional<FolderHandle> default_;
    std::optional<FolderHandle> teacher_;
    std::optional<FolderHandle> waiting_;
    bool cleared_default_ = false;
    bool cleared_teacher_ = false;
    bool something_waits_ = true;  // unknown until the waiting folder has been looked at
    // Passes whose names were taken in the teacher's folder: the name each goes by now.
    std::map<std::string, std::string> renamed_;
};

}  // namespace vertunya
