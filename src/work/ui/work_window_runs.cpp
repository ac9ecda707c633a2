// The runs of the work window and the level's account: the speed buttons and Stop, the
// wall timers, the control run with its questions, the time gauge, the task marks and the
// status bar. A run executes inside the handler of its button and yields to the window
// between lines; what could disturb it is switched off until the handler returns.

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>
#include <QToolButton>

#include "editor/ui/algorithm_list.h"
#include "lessons/lesson_state.h"
#include "tasks/scoring.h"
#include "tasks/solution_check.h"
#include "tasks/ui/result_signs.h"
#include "text/text_pieces.h"
#include "text/ui/qt_text.h"
#include "text/ui/window_fonts.h"
#include "text/win1251_literal.h"
#include "work/ui/command_panel.h"
#include "work/ui/comment_panel.h"
#include "work/ui/condition_chooser.h"
#include "work/ui/procedure_panel.h"
#include "work/ui/time_gauge_strip.h"
#include "work/ui/work_window.h"
#include "work/work_session.h"
#include "world/run_drivers.h"
#include "world/ui/field_panel.h"

namespace vertunya {

void TfrmVeExe9::ConnectRuns() {
    connect(FixToolButtonDo, &QToolButton::clicked, this,
            [this] { SpeedButtonClick(SpeedSetting::Do); });
    connect(FixToolButtonQuick, &QToolButton::clicked, this,
            [this] { SpeedButtonClick(SpeedSetting::Quick); });
    connect(FixToolButtonResult, &QToolButton::clicked, this,
            [this] { SpeedButtonClick(SpeedSetting::Result); });
    connect(FixToolButtonStop, &QToolButton::clicked, this, [this] {
        session_->StopButtonClick();
        // The run ends at its next line: the advice to press Stop goes with it, before a
        // verdict is told over the window.
        StatusBar1->clearMessage();
    });
    connect(FixToolButtonControlGo, &QToolButton::clicked, this,
            &TfrmVeExe9::FixToolButtonControlGoClick);
    connect(Timer1, &QTimer::timeout, this, [this] { drivers_->WallTimerTick(0); });
    connect(Timer2, &QTimer::timeout, this, [this] { drivers_->WallTimerTick(1); });
    connect(Timer3, &QTimer::timeout, this, [this] { drivers_->WallTimerTick(2); });
    connect(Timer5, &QTimer::timeout, this, &TfrmVeExe9::Timer5Timer);

    host_.show_algorithm_list = [this](bool shown) { lstCom->setVisible(shown); };
    // Over the whole status bar until Stop ends the run, so that the pupil who sees
    // nothing move knows why and what to do.
    host_.SetEndlessRunCallback([this] {
        StatusBar1->showMessage(ToQString(
            "Алгоритм, похоже, не заканчивается. Нажмите «Стоп», чтобы прервать проверку."_w));
    });
    host_.show_field_panel = [this](bool shown) { pnl1->pnlMain->setVisible(shown); };
}

void TfrmVeExe9::SpeedButtonClick(SpeedSetting speed) {
    if (session_->Judging()) return;
    if (drivers_->Running()) {
        // A run going line by line goes on at this speed.
        session_->SpeedButtonClick(speed);
        SetSpeedButtons(drivers_->LineByLine());
        return;
    }
    DebugRunClick([this, speed] { return session_->SpeedButtonClick(speed); }, false);
}

void TfrmVeExe9::DebugRunClick(const std::function<WindowAction()>& click, bool line_by_line) {
    LockForRun();
    SetRunButtons(false);
    SetSpeedButtons(line_by_line);
    editor_.SetRunInProgress(true);
    const WindowAction action = click();
    host_.EndRun();
    editor_.SetRunInProgress(false);
    pnl1->AnnounceField();
    ShowAlgorithm();
    if (action == WindowAction::None) SetRunButtons(true);
    UnlockAfterRun();
    Follow(action);
}

void TfrmVeExe9::FixToolButtonControlGoClick() {
    if (drivers_->Running() || session_->Judging()) return;
    Follow(session_->ControlGoClick());
}

void TfrmVeExe9::Timer5Timer() {
    const WindowAction action = session_->Timer5Tick();
    if (action == WindowAction::None) {
        ShowTimeLeft();
    } else {
        ShowScoring();
    }
    SyncTimers();
    Follow(action);
}

void TfrmVeExe9::ControlRun() {
    ++judged_tasks_;
    ClearPanelsForVerdict();
    LockForRun();
    SetRunButtons(false);
    editor_.SetRunInProgress(true);
    if (task_posed_) {
        check_->ControlRun();
    } else {
        PassOverUnposedTask();
    }
    host_.EndRun();
    StatusBar1->clearMessage();
    pnl1->AnnounceField();
    editor_.SetRunInProgress(false);
    ShowAlgorithm();
    ShowScoring();
    SyncTimers();
    UnlockAfterRun();
}

void TfrmVeExe9::PassOverUnposedTask() {
    // Its files could not give a field and an optimal solution: judging would only wrong
    // the pupil, so the task is passed over without points, as a broken one is.
    messages_.Show(MessageIcon::Error, kBrokenTaskCaption,
                   "Эту задачу проверить невозможно: её файлы не найдены или испорчены.\r"
                   "Задача не будет засчитана.\rСообщите об этом преподавателю."_w);
    scoring_->SetTaskTimeUp(true);
    scoring_->StopTimer5();
    scoring_->RecordOutcome(TaskOutcome::NotJudged);
    scoring_->MoveOn();
}

void TfrmVeExe9::OfferedComparison() {
    pnlPattern->hide();
    pnlOptim->hide();
    if (services_.open_comparison) {
        services_.open_comparison(this, editor_.Text().lines, optimal_.Lines, lesson_.TopicNumber);
    }
}

void TfrmVeExe9::Follow(WindowAction action) {
    switch (action) {
        case WindowAction::None:
            break;
        case WindowAction::PrepareNextTask:
            PerTaskReset();
            break;
        case WindowAction::Close:
            close();
            break;
    }
    FinishDeferredClose();
}

void TfrmVeExe9::LockForRun() {
    ++busy_;
    if (run_locks_++ > 0) return;
    ShowListLock();
    // The stage commands, the size menu and Выход would pull the field or the window
    // from under the run; they wait for its end.
    locked_.clear();
    for (QAction* action :
         {NMainBegin, NMainWork, NMainDebug, NMainSize->menuAction(), NMainQuit}) {
        locked_.emplace_back(action, action->isEnabled());
        action->setEnabled(false);
    }
    // A menu left open when a time-out starts the judgement would act on a text and a
    // field that the judgement replaces: it closes.
    ComMenu->close();
    NMainSize->close();
    // Stop works in every stage: a judgement that a time-out starts in Разработка may run
    // an endless loop, which only Stop ends.
    locked_.emplace_back(FixToolButtonStop, FixToolButtonStop->isEnabled());
    FixToolButtonStop->setEnabled(true);
    // Nothing edits while the text runs: a judgement that a time-out starts in Разработка
    // finds the command panel, its hot keys, the list's keys and menu and any open chooser
    // switched off until it ends.
    for (QWidget* control :
         {static_cast<QWidget*>(PanelIf), static_cast<QWidget*>(PanelWhile),
          static_cast<QWidget*>(PanelProc), static_cast<QWidget*>(PanelComment),
          static_cast<QWidget*>(PPPanelSystCom), static_cast<QWidget*>(lstCom)}) {
        locked_.emplace_back(control, control->isEnabled());
        control->setEnabled(false);
    }
}

void TfrmVeExe9::UnlockAfterRun() {
    if (run_locks_ == 0) return;
    --busy_;
    if (--run_locks_ > 0) return;
    ShowListLock();
    for (const auto& [object, enabled] : locked_) {
        if (auto* action = qobject_cast<QAction*>(object)) {
            action->setEnabled(enabled);
        } else if (auto* widget = qobject_cast<QWidget*>(object)) {
            widget->setEnabled(enabled);
        }
    }
    locked_.clear();
}

void TfrmVeExe9::SetRunButtons(bool on) {
    for (QToolButton* button : {FixToolButtonDo, FixToolButtonQuick, FixToolButtonResult,
                                FixToolButtonControlGo, FixToolButtonKey}) {
        button->setEnabled(on);
    }
}

void TfrmVeExe9::SyncTimers() {
    const std::array<QTimer*, kMaxMovableWalls> wall_timers = {Timer1, Timer2, Timer3};
    for (int i = 0; i < kMaxMovableWalls; ++i) {
        QTimer* timer = wall_timers[static_cast<std::size_t>(i)];
        if (drivers_->WallTimerOn(i) && !timer->isActive()) timer->start();
        if (!drivers_->WallTimerOn(i)) timer->stop();
    }
    if (scoring_->Timer5On() && !Timer5->isActive()) Timer5->start();
    if (!scoring_->Timer5On()) Timer5->stop();
}

void TfrmVeExe9::ShowMovableWalls() {
    drivers_->ShowMovableWalls();
    SyncTimers();
}

void TfrmVeExe9::StartTaskTimer() {
    scoring_->StartTaskTimer(task_.TimeLimit);
    ShowScoring();
    SyncTimers();
}

void TfrmVeExe9::ShowScoring() {
    for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
        StatusPanels[i]->setText(ToQString(scoring_->StatusPanel(static_cast<int>(i))));
    }
    TimeIntLab2->setText(ToQString(scoring_->TimeLimitLabel()));
    // The label and its value are read as one.
    TimeIntLab2->setAccessibleName(TimeIntLab1->text().trimmed() + ' ' + TimeIntLab2->text());
    TimeGauge->SetLeft(scoring_->GaugeLeft());
    DrawTaskMarks();
}

void TfrmVeExe9::ShowTimeLeft() {
    StatusPanels[2]->setText(ToQString(scoring_->StatusPanel(2)));
    TimeGauge->SetLeft(scoring_->GaugeLeft());
    // The gauge is a picture; a screen reader hears «Таймер» and the time left as one name,
    // renewed once a second.
    const QString left =
        TimerLab->text() + QStringLiteral(": ") +
        ToQString(TaskTimeLeftText(
            scoring_->Timer5On() ? scoring_->TaskDeadline() - clock_.TimeOfDay() : 0.0));
    if (TimeGauge->accessibleName() != left) TimeGauge->setAccessibleName(left);
}

void TfrmVeExe9::DrawTaskMarks() {
    const int width = NQBevel->width();
    const int height = NQBevel->height();
    QPixmap picture(width, height);
    const QColor face = palette().color(QPalette::Button);
    picture.fill(face);
    QPainter painter(&picture);
    QFont font = TimesFont();
    font.setPointSize(10);
    font.setBold(true);
    painter.setFont(font);
    QStringList told;
    for (const TaskMark& mark : scoring_->Marks(width, height)) {
        const QColor colour =
            mark.ButtonFace ? face : QColor(mark.Colour.Red, mark.Colour.Green, mark.Colour.Blue);
        const ResultCellColour outcome = ColourOfTaskResult(mark.Result);
        DrawResultCell(painter,
                       QRect(mark.Cell.Left, mark.Cell.Top, mark.Cell.Right - mark.Cell.Left,
                             mark.Cell.Bottom - mark.Cell.Top),
                       colour, mark.Number, outcome);
        const QString words = ResultInWords(outcome);
        told << ToQString(Join({"задача "_w, IntToText(mark.Number)})) + ' ' +
                    (words.isEmpty() ? ToQString("не решалась"_w) : words);
    }
    painter.end();
    // The cells are painted: a screen reader hears each task with its mark.
    BottomImage->setAccessibleDescription(told.join(QStringLiteral(", ")));
    BottomImage->setPixmap(picture);
    BottomImage->repaint();
}

bool TfrmVeExe9::DeferClose() {
    if (busy_ == 0 && !drivers_->Running() && !session_->Judging()) return false;
    close_pending_ = true;
    // The pupil's debug run ends at its next yield; a judgement is left to finish, so
    // that closing never turns into a verdict against the pupil.
    if (drivers_->Running() && !session_->Judging()) session_->StopButtonClick();
    return true;
}

void TfrmVeExe9::FinishDeferredClose() {
    if (close_pending_ && busy_ == 0 && !drivers_->Running() && !session_->Judging()) {
        close_pending_ = false;
        close();
    }
}

}  // namespace vertunya
