#pragma once

// The comparison window: the pupil's algorithm beside the task's optimal solution, the
// statistics of each, and the word "ОШИБКА" beside the first line where the pupil went
// another way. It works on copies and changes neither text.

#include <QDialog>
#include <QListWidget>
#include <string>
#include <vector>

#include "algorithm/algorithm_text.h"

class QComboBox;
class QLabel;
class QPaintEvent;
class QPushButton;

namespace vertunya {

// A list that keeps the error mark beside one row through every repaint and scroll.
class ComparisonList : public QListWidget {
    Q_OBJECT

  public:
    explicit ComparisonList(QWidget* parent = nullptr);

    // The row beside which the mark stands; kNoLine for none. The row may lie one past
    // the last line: the mark then stands where the missing line would be.
    void SetMarkedRow(int row);
    int MarkedRow() const { return marked_row_; }
    // Where the mark is drawn on the list's surface, in viewport coordinates; empty when
    // there is no mark.
    QRect MarkRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int marked_row_ = kNoLine;
};

// Made for one showing: the caller shows it modally (exec) and destroys it afterwards.
class TfrmTrueExe9 : public QDialog {
    Q_OBJECT

  public:
    // The pupil's algorithm and the optimal solution's lines (Windows-1251), copied; the
    // topic decides whether the first departing line is marked.
    TfrmTrueExe9(std::vector<std::string> pupil_lines, std::vector<std::string> optimal_lines,
                 int topic_number, QWidget* parent = nullptr);

    int MarkedLine() const { return lstFalse->MarkedRow(); }

  public slots:
    void OKbtnClick();

  private:
    void FormActivate();

    std::vector<std::string> pupil_lines_;
    std::vector<std::string> optimal_lines_;
    int topic_number_ = 0;
    QLabel* LabelFalse = nullptr;
    QLabel* LabelTrue = nullptr;
    ComparisonList* lstFalse = nullptr;
    ComparisonList* lstTrue = nullptr;
    QComboBox* ComboFalse = nullptr;
    QComboBox* ComboTrue = nullptr;
    QPushButton* OKbtn = nullptr;
};

}  // namespace vertunya
