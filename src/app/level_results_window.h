#pragma once

// The common body of the journal and the finishing window: the greeting, the topic and a
// row of coloured cells per level with the points earned.

#include <QColor>
#include <QDialog>
#include <QPalette>
#include <array>

#include "lessons/lesson_state.h"
#include "lessons/level_results_view.h"

class QFrame;
class QLabel;
class QPushButton;

namespace vertunya {

// The journal's colour of a task's cell; a task not yet done has the button face's.
QColor JournalCellColour(ResultCellColour colour, const QPalette& palette);

class LevelResultsWindow : public QDialog {
    Q_OBJECT

  public:
    // first_line is the line above the topic; width is the window's inner width.
    LevelResultsWindow(const LessonState& state, std::string_view caption,
                       std::string_view first_line, int width, QWidget* parent);

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Fills the cells of every level and writes the points.
    void DrawLevelResults(QPainter& painter);
    LevelResultsView ComputeView() const;

    QPushButton* btnOK;

  private:
    const LessonState& state_;
    QLabel* NamLab1;
    QLabel* MesLab1;
    QLabel* MesLab2;
    QLabel* MesLab3;
    QLabel* LabelSumAll;
    std::array<QFrame*, kLevelCount> bars_{};
    std::array<QLabel*, kLevelCount> result_labels_{};
};

}  // namespace vertunya
