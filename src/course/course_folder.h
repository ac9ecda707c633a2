#pragma once

// A teacher's own course folder (Lessons and Tasks beside each other) and the operations
// that change its shape: a task added, duplicated, removed or moved between places and
// levels. Task numbers read as topic, level and place (T L N), so after every operation
// the tasks of the levels it touched are numbered afresh, and every file of a renumbered
// task (task file, optimal solution, pattern, study or hint page with its pictures) is
// renamed with it; nothing is left under an old number.

#include <string>
#include <string_view>
#include <vector>

#include "course/course_table.h"
#include "course/folder_history.h"
#include "tasks/task_definition.h"

namespace vertunya {

// The number a task has at `place` (from 1) of level `level` of topic `topic`, or 0 when
// the place has no such number (beyond the ninth).
int CourseTaskNumber(int topic, int level, int place);

// Other correct solutions of task N, as a pupil of its level would write them, kept beside
// the optimal one for the check to judge: "Tasks\\Alt\\alt<N>_<k>.txt", k from 1. The
// pupil's program never reads them.
inline constexpr int kMaxAlternatives = 9;
std::string AlternativeFileName(int task_number, int k);

// The names (program-relative, with backslashes) of the files of task N that exist in the
// folder: its task file, optimal solution, pattern, page and the page's pictures.
std::vector<std::string> TaskFileNames(const std::string& course_dir, int task_number);

// Makes a teacher's own course folder: `from`'s Lessons and Tasks copied into `to` (made
// when missing). Refuses a folder that already holds a course, and tells why in Russian.
bool CopyCourse(const std::string& from, const std::string& to, std::string& problem);

// The same folder by another name (links followed): the editor never edits the course it
// was installed with.
bool SameFolder(const std::string& a, const std::string& b);

class CourseFolder {
  public:
    // Reads Tasks\lesZUV.txt of the folder. Problem() tells in Russian when it could not.
    explicit CourseFolder(std::string course_dir);

    bool IsOpen() const { return open_; }
    const std::string& Problem() const { return problem_; }
    const std::string& Dir() const { return dir_; }
    const CourseTable& Table() const { return table_; }
    // The level's pass rule and points; the tasks are changed only by the operations.
    bool SetLevelRule(int topic, int level, int window, int needed, int points_tenths);

    // Each operation changes the folder's files and its table on disk, and gives the
    // number the task has afterwards, or 0 with Problem() saying why nothing changed.
    //
    // A new task at `place`: its task file and optimal solution lines are written (the
    // task's number is set by its place).
    int AddTask(int topic, int level, int place, TaskDefinition task,
                const std::vector<std::string>& solution_lines);
    // A copy of the task at `place`, put right after it, with all its files.
    int DuplicateTask(int topic, int level, int place);
    // The task leaves the level; its files go too unless another level still names it.
    bool RemoveTask(int topic, int level, int place);
    // The task goes to `to_place` of another (or the same) level; places count in the
    // level as it is after the task has left its old place.
    int MoveTask(int topic, int level, int place, int to_topic, int to_level, int to_place);

    // Each operation above and each change of a level's rule is a step that undo takes
    // back, every file of Tasks as it was, and redo does again; the table is read afresh.
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    bool Undo();
    bool Redo();

  private:
    // Runs `operation`, keeping what it changed in the folder as one step.
    template <class Operation>
    auto Recorded(Operation operation);
    bool ReadTable();
    // The operations themselves, unrecorded.
    bool ChangeLevelRule(int topic, int level, int window, int needed, int points_tenths);
    int InsertTask(int topic, int level, int place, TaskDefinition task,
                   const std::vector<std::string>& solution_lines);
    int CopyTask(int topic, int level, int place);
    bool TakeOutTask(int topic, int level, int place);
    int PutTask(int topic, int level, int place, int to_topic, int to_level, int to_place);
    bool Fail(std::string_view problem);
    bool ValidPlace(int topic, int level, int place, bool for_insert);
    // Renumbers the tasks of the listed levels by place, renames their files, and writes
    // the table. Tasks named at more than one place keep their numbers.
    bool Renumber(const std::vector<std::pair<int, int>>& levels);
    bool WriteTable();
    // A number no task of the table and no file in the folder uses.
    int FreeNumber() const;
    bool CopyTaskFiles(int from, int to, bool remove_source);
    void RemoveTaskFiles(int task_number);

    std::string dir_;
    CourseTable table_;
    bool open_ = false;
    std::string problem_;
    FolderHistory history_;
};

}  // namespace vertunya
