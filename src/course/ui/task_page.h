#pragma once

// The course editor's page of the open task: on the left its field on each size with the
// wall tools, on the right its statement and flags and its solutions with the command
// panel and the runs, and under them what the check finds. The page only holds the
// controls; the window fills them from the draft and turns their changes into edits.

#include <QWidget>
#include <array>

#include "host/messages.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace vertunya {

class FieldEditor;
class SolutionRecorder;

// The page's controls, by the names the course editor's window reaches them by too.
struct TaskPageControls {
    QLabel* lblTask = nullptr;
    // Which size is shown, and on which sizes the task is posed (always 12x12).
    std::array<QRadioButton*, 4> rbtSize{};
    std::array<QCheckBox*, 4> chkSize{};
    QComboBox* cmbWallTool = nullptr;
    QComboBox* cmbPlacement = nullptr;
    QPushButton* btnRemoveWall = nullptr;
    FieldEditor* fieldEditor = nullptr;
    QPlainTextEdit* edtStatement = nullptr;
    QPlainTextEdit* edtHint = nullptr;
    QSpinBox* spnTime = nullptr;
    QCheckBox* chkTarget = nullptr;
    QCheckBox* chkPattern = nullptr;
    QCheckBox* chkStudy = nullptr;
    // Which solution the recorder shows: the optimal one, or another correct one.
    QComboBox* cmbSolution = nullptr;
    QPushButton* btnAddAlternative = nullptr;
    QPushButton* btnRemoveAlternative = nullptr;
    SolutionRecorder* recorder = nullptr;
    QPushButton* btnSlow = nullptr;
    QPushButton* btnQuick = nullptr;
    QPushButton* btnResult = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* btnShortest = nullptr;
    QListWidget* lstProblems = nullptr;
};

class TaskPage : public QWidget, public TaskPageControls {
  public:
    TaskPage(Messages& messages, QWidget* parent);

  private:
    void BuildFieldSide(QGridLayout* layout, Messages& messages);
    void BuildStatementTab(QTabWidget* tabs);
    void BuildSolutionTab(QTabWidget* tabs, Messages& messages);
    void BuildCheck(QGridLayout* layout);
};

}  // namespace vertunya
