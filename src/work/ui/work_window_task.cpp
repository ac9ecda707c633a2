// The start of a task in the work window: the task's files, the 12 x 12 field with its
// points and walls, the algorithm the pupil starts from, and the field-size menu.

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

#include "editor/ui/algorithm_list.h"
#include "lessons/lesson_state.h"
#include "tasks/scoring.h"
#include "tasks/solution_check.h"
#include "text/ui/qt_text.h"
#include "work/ui/work_window.h"
#include "work/work_session.h"
#include "world/run_drivers.h"
#include "world/ui/field_panel.h"

namespace vertunya {

void TfrmVeExe9::NMainBeginClick() {
    // The start lets waiting events in at its end; a close asked for then waits for it.
    ++busy_;
    ForgetFailedCase();
    RestorePanelsAfterVerdict();
    // 1, 2. Everything off but Справка and Выход; the gauge as the Таймер box says.
    EnterStage(WorkStage::Begin);
    // 3.
    StartTask();
    const int judged = judged_tasks_;
    // 4. A study task opens its page at once.
    if (task_.StudyTask) {
        FixToolButtonKey->setEnabled(true);
        ShowStudyPage();
    }
    // 5. Unless the task's time ran out while its page was open: it has been judged, and
    // the next task waits for its own Начать.
    if (judged_tasks_ == judged) NMainWork->setEnabled(true);
    --busy_;
    FinishDeferredClose();
}

void TfrmVeExe9::NMainWorkClick() {
    EnterStage(WorkStage::Development);
    if (!task_posed_) return;
    pnl1->Canvas().ClearField();
    world_->PlaceExecutorAtStart();
    ShowMovableWalls();
}

void TfrmVeExe9::NMainDebugClick() {
    EnterStage(WorkStage::Debugging);
    // A task its start could not prepare has no field to run on; only its control run
    // remains, which passes it over.
    if (!task_posed_) {
        for (QToolButton* b : {FixToolButtonDo, FixToolButtonQuick, FixToolButtonResult}) {
            b->setEnabled(false);
        }
    }
}

void TfrmVeExe9::StartTask() {
    task_posed_ = false;
    // 1, 2.
    const int ordinal = TaskOrdinal();
    const int number = TaskNumber();
    task_.StudyTask = false;
    // 3. The task file; the field of 12 x 12 and the size menu follow it.
    const bool can_be_posed = LoadTaskDefinition(lesson_.ProgramDir, number, task_, messages_);
    SetFieldSize(kMinFieldSize);
    ShowStatement();
    ShowSizeMenu();
    // 4.
    const OptimalLoadResult optimal = LoadOptimalSolution(lesson_.ProgramDir, number, ordinal,
                                                          task_.HasTarget, optimal_, messages_);
    ShowOptimalSolution();
    // 5. A pattern the task needs and lacks stops the start here.
    const PatternChoice pattern =
        LoadPattern(lesson_.ProgramDir, number, task_.ShowsPattern, messages_);
    if (pattern.Decision == PatternDecision::RequiredMissing) return;
    NMainPattern->setVisible(pattern.Decision == PatternDecision::Shown);
    if (pattern.Decision == PatternDecision::Shown) {
        imagePattern->setPixmap(QPixmap(QString::fromStdString(pattern.PicturePath)));
        PlaceDockPanel(pnlPattern);
        pnlPattern->show();
    } else {
        pnlPattern->hide();
    }
    // A task without a whole 12 x 12 field, or without its optimal solution, cannot be
    // judged fairly: its errors have been told, and nothing of it is drawn.
    if (!can_be_posed || optimal != OptimalLoadResult::Loaded) return;
    world_->field.Size = kMinFieldSize;
    SelectFieldLayout(task_, world_->field);
    // A reference that draws nothing, or never leaves А on a task with Б, would call any
    // algorithm right; it is refused as a damaged file is.
    if (!ReferenceStandsTrial(*drivers_, task_, optimal_, number)) return;
    task_posed_ = true;
    // 6, 7, 8. The field of 12 x 12 with А, Б and the fixed walls.
    pnl1->Canvas().ClearField();
    SelectFieldLayout(task_, world_->field);
    world_->PlaceExecutorAtStart();
    // 9. The algorithm: the optimal solution for a study task, else the skeleton.
    if (task_.StudyTask) {
        editor_.StartWithText(optimal_.Lines, optimal_.ProcedureNames);
    } else {
        editor_.NewSkeleton(ordinal, task_.HasTarget);
        editor_.ProcedureNames().clear();
    }
    ShowAlgorithm();
    lstCom->ScrollToRow(0);
    // 10, 11.
    ShowMovableWalls();
    StartTaskTimer();
    // 12, 13.
    setWindowTitle(ToQString(lesson_.TopicName));
    scoring_->SetTaskTimeUp(false);
    // 14.
    QApplication::processEvents();
}

void TfrmVeExe9::N1212Click(int size) {
    if (!task_posed_) return;
    SetFieldSize(size);
    SelectFieldLayout(task_, world_->field);
    world_->PlaceExecutorAtStart();
    ShowMovableWalls();
}

void TfrmVeExe9::SetFieldSize(int size) {
    world_->field.Size = static_cast<int16_t>(size);
    pnl1->Canvas().SetFieldSize(size);
}

void TfrmVeExe9::ShowStatement() {
    lstTsk->clear();
    for (const std::string& line : task_.Statement) lstTsk->addItem(ShownText(line));
}

void TfrmVeExe9::ShowOptimalSolution() {
    lstOptim->clear();
    for (const std::string& row : optimal_.Display) lstOptim->addItem(ToQString(row));
    lblStat->setText(ToQString(optimal_.LabelText).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    lstOptCom->clear();
    for (const std::string& line : optimal_.Lines) lstOptCom->addItem(ToQString(line));
    lstOptProc->clear();
    for (const std::string& name : optimal_.ProcedureNames) lstOptProc->addItem(ToQString(name));
}

void TfrmVeExe9::ShowSizeMenu() {
    NMainSize->menuAction()->setEnabled(task_.SizeMenu.Enabled);
    for (std::size_t i = 0; i < SizeItems.size(); ++i) {
        SizeItems[i]->setEnabled(task_.SizeMenu.ItemUsable[i]);
    }
}

}  // namespace vertunya
