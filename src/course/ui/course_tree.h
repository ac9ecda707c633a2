#pragma once

// The course editor's table of the course: its topics, levels with their pass rules, and
// the tasks of each level with their first statement line, goal, sizes, movable walls,
// time and study flag, and under a level a note for each task a strong pupil never gets.
// Task rows are dragged to another place or level.

#include <QTreeWidget>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "course/course_folder.h"
#include "course/course_table.h"

namespace vertunya {

class CourseTree : public QTreeWidget {
  public:
    // A task row dropped at `place` of a level (a drop on the level itself: place 1).
    using Move = std::function<void(CourseTable::Place from, int topic, int level, int place)>;
    CourseTree(QWidget* parent, Move move);

    // Fills the tree anew from the course; `placed` is the place the teacher has just put a
    // task at. Returns the count of warnings: tasks just placed where a strong pupil never
    // gets them, and pairs of tasks sharing a solution.
    int Fill(const CourseFolder& course, const std::optional<CourseTable::Place>& placed);
    // The topic, level and place of a row; 0 for what the row is not (a level row has no
    // place, a topic row neither level nor place, no row nothing).
    static CourseTable::Place PlaceOf(const QTreeWidgetItem* item);
    // The place of the selected row, if it is a task's row.
    std::optional<CourseTable::Place> SelectedPlace() const;
    // Makes the row of the task at this place current, so that the next operation acts on it.
    void SelectPlace(const CourseTable::Place& place);

  protected:
    void dropEvent(QDropEvent* event) override;

  private:
    using Solutions = std::vector<std::pair<int, std::vector<std::string>>>;
    // The task rows of a level; the study flag of each task, in the level's order.
    std::vector<bool> AddTaskRows(QTreeWidgetItem* level_item, const std::string& course_dir,
                                  int topic, const CourseLevel& level, Solutions& solutions);
    // The notes under a level; returns how many warn of a task just placed.
    int AddUnreachableRows(QTreeWidgetItem* level_item, int topic, const CourseLevel& level,
                           const std::vector<bool>& study,
                           const std::optional<CourseTable::Place>& placed);

    Move move_;
};

}  // namespace vertunya
