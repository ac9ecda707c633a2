#pragma once

// The course editor's main window: the course at a glance (topics, levels, their tasks and
// pass rules, with a warning for each task a strong pupil never reaches) and the task
// open for editing: its field on each size, its statement and flags, its optimal solution
// recorded with the command panel, and the problems the check finds after every change.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "course/course_folder.h"
#include "course/task_draft.h"
#include "course/ui/course_tree.h"
#include "course/ui/field_editor.h"
#include "course/ui/solution_recorder.h"
#include "course/ui/task_page.h"
#include "host/messages.h"

namespace vertunya {

// Draws the pattern picture of task N of a course folder from its optimal solution's
// trace; false when it could not.
using PatternDrawer = std::function<bool(const std::string& course_dir, int task_number)>;

// The task page's controls are the window's members too (TaskPageControls), so that its
// handlers and tests reach them as they reach its own.
class CourseEditorWindow : public QMainWindow, public TaskPageControls {
    Q_OBJECT

  public:
    CourseEditorWindow(Messages& messages, PatternDrawer draw_pattern, QWidget* parent = nullptr);

    // Opens a teacher's course folder; false (after telling why) when it cannot be edited.
    bool OpenCourse(const std::string& dir);
    // The course installed for the pupils, which the editor never opens.
    void SetInstalledCourse(std::string dir) { installed_course_ = std::move(dir); }
    // Opens the task at `place` of a level for editing.
    void OpenTask(int topic, int level, int place);
    const CourseFolder* Course() const { return course_.get(); }
    const TaskDraft* Draft() const { return draft_ ? &*draft_ : nullptr; }
    // Writes the open task's files; false when something could not be written.
    bool SaveTask();

    QTabWidget* tabs = nullptr;
    CourseTree* courseTree = nullptr;
    QLabel* lblCourse = nullptr;
    QAction* actUndo = nullptr;
    QAction* actRedo = nullptr;
    QAction* actSave = nullptr;

  signals:
    // The teacher opened another course folder (from the menu).
    void CourseChosen(const QString& dir);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    bool OnCoursePage() const;
    // «Отменить» and «Повторить» enabled only when the page shown has a step to take.
    void UpdateUndoActions();
    // Undo (or redo) on the page shown.
    void TakeStep(bool redo);
    void BuildCoursePage();
    // A task row dragged in the course tree to a place of a level.
    void DropTask(CourseTable::Place from, int topic, int level, int place);
    // The task page's controls, and what their changes do to the draft.
    void BuildTaskPage();
    void ConnectFieldTools();
    void ConnectStatement();
    void ConnectSolution();
    void BuildMenus();
    void FillCourseTree();
    // After every change of the draft: the controls show it, the check runs again.
    void DraftChanged();
    void ShowDraft();
    void Check();
    void RunSolution(SpeedSetting speed);
    void FindShortest();
    void AddTask();
    void DuplicateTask();
    void RemoveTask();
    void MoveTask(int offset);
    void MoveTaskToLevel();
    void EditLevelRule(int topic, int level);
    // Offers to save a changed task; false when the teacher keeps it open.
    bool ConfirmLeaving();
    void AfterCourseChange(int topic, int level, int place);
    // After an operation that put a task at this place: remembered for the course table.
    void AfterPlacing(int topic, int level, int place);

    Messages& messages_;
    PatternDrawer draw_pattern_;
    std::string installed_course_;
    std::unique_ptr<CourseFolder> course_;
    std::optional<TaskDraft> draft_;
    CourseTable::Place open_place_;
    // Where the teacher's last addition or move put a task. A strong pupil passes a level
    // before its last tasks, which are there for the others; only a task the teacher has
    // just put there is worth a warning, as he may have meant it for every pupil.
    std::optional<CourseTable::Place> placed_;
    bool showing_ = false;  // the controls are being set from the draft
    // 0: the optimal solution; k + 1: the other correct solution k.
    std::size_t shown_solution_ = 0;
    const std::vector<std::string>& ShownSolution() const;
};

}  // namespace vertunya
