#pragma once

// The task's field drawn as the program draws it, and changed with the mouse: a click on
// the edge between two cells sets or removes a wall (or places the chosen movable wall in
// the chosen placement), А and Б are dragged to their cells, a right click on А turns it
// to the left. The same field shows the optimal solution's runs at the pupil's speeds.

#include <QFrame>
#include <QObject>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "algorithm/algorithm_text.h"
#include "course/task_draft.h"
#include "course/ui/movable_wall_marks.h"
#include "editor/ui/algorithm_list.h"
#include "host/messages.h"
#include "world/executor.h"
#include "world/run_drivers.h"
#include "world/ui/field_panel.h"
#include "world/ui/qt_run_host.h"

namespace vertunya {

class FieldEditor : public QFrame {
    Q_OBJECT

  public:
    FieldEditor(int margin, Messages& messages, QWidget* parent = nullptr);

    // The draft whose field is shown and changed; the editor does not own it.
    void SetDraft(TaskDraft* draft);
    void ShowSize(int size);
    int ShownSize() const { return size_; }
    // The placement (1 or 2) in which the movable walls are drawn and placed.
    void ShowPlacement(int placement);
    // Clicks on edges place movable wall `index` (0..2) instead of fixed walls; -1: walls.
    void PlaceMovableWall(int index) { movable_index_ = index; }
    // Draws the field of the shown size afresh from the draft.
    void Redraw();

    // Runs the lines at a speed under every placement, as the pupil's debug run does,
    // marking each line in `list`.
    void Run(const std::vector<std::string>& lines, SpeedSetting speed, AlgorithmList& list);
    // The least time between two pictures of a run without pauses; zero paints every line.
    void SetRunFrameInterval(std::chrono::milliseconds interval) {
        host_.SetFrameInterval(interval);
    }
    void Stop() { drivers_.StopButtonClick(); }
    // The line of the last run's lines where Stop or a refusal ended it; none when it ran
    // to its end.
    std::optional<int> StoppedAt() const {
        if (!world_.StopFlag || text_.current == kNoLine) return std::nullopt;
        return text_.current;
    }
    bool Running() const { return drivers_.Running(); }

    FieldPanel* Panel() { return panel_; }
    // A point of the picture, for tests and for the window's own hints.
    FieldHit HitAt(const QPoint& picture_point) const;

  signals:
    // The teacher changed the field; the window checks the task again.
    void FieldEdited();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Edited(bool changed);

    FieldPanel* panel_;
    MovableWallMarks* wall_marks_;
    Messages& messages_;
    QtRunHost host_;
    bool wall_warning_shown_ = false;
    World world_;
    AlgorithmText text_;
    ProcedureNameList names_;
    RunDrivers drivers_{world_, text_, names_};
    TaskDraft* draft_ = nullptr;
    int size_ = kMinFieldSize;
    int placement_ = 1;
    int movable_index_ = -1;
    // What the press of the left button took hold of: А, Б or nothing.
    enum class Held { Nothing, Start, Target };
    Held held_ = Held::Nothing;
    std::optional<FieldHit> pressed_at_;
};

}  // namespace vertunya
