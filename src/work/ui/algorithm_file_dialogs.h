#pragma once

// The save and open dialogs of the pupil's algorithm files. They show files and folders
// and let the pupil choose one file; nothing in them deletes, renames, moves or makes a
// file or folder. The save dialog starts in the pupil's own folder ("Вертуня" in the
// documents or home folder, made when missing), never in the course folder, which the
// program does not write; both start where the pupil last chose a file during the run.

#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace vertunya {

class AlgorithmFileDialogs {
  public:
    // `course_folder` is the program directory holding Lessons and Tasks; empty when
    // there is none to keep the pupil out of.
    explicit AlgorithmFileDialogs(std::string course_folder);

    // The file the pupil chose, or nothing when the dialog was cancelled.
    std::optional<std::string> ChooseToSave(QWidget* parent);
    std::optional<std::string> ChooseToOpen(QWidget* parent);

    // Where the next dialog starts.
    QString StartFolder() const;

  private:
    std::string course_folder_;
    QString last_folder_;
};

// The pupil's own folder for algorithms, made when missing: "Вертуня" in the documents
// folder when there is one, else in the home folder; never within `course_folder` (when
// the course lies in the pupil's home, the system's temporary folder).
QString PupilAlgorithmFolder(const std::string& course_folder);

// True when `path` (a file or a folder, existing or not) lies within `folder`, both with
// their symbolic links resolved.
bool IsWithinFolder(const QString& path, const std::string& folder);

// True when `path` lies within the course's Lessons or Tasks, which the program never
// writes; a folder of the pupil's own beside them in the course folder is not refused.
bool IsWithinCourseData(const QString& path, const std::string& course_folder);

}  // namespace vertunya
