#pragma once

// The work window TfrmVeExe9, in which the pupil solves the tasks of one level: the task
// statement, the command panel, the algorithm and its statistics, the field, the pattern
// and the optimal solution's figures, the level's marks and the time left. The menu bar
// leads each task through its stages; the table of the stages says what each enables.

#include <QMainWindow>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editing.h"
#include "tasks/failed_case.h"
#include "tasks/optimal_solution.h"
#include "tasks/scoring.h"
#include "tasks/task_definition.h"
#include "work/work_stages.h"
#include "work/work_window_geometry.h"
#include "world/executor.h"
#include "world/ui/qt_run_host.h"

class QAction;
class QCheckBox;
class QDockWidget;
class QEventLoop;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;

namespace vertunya {

class AlgorithmList;
class CommandPanel;
class CommentPanel;
class ConditionChooser;
class FieldPanel;
class ProcedurePanel;
class RunBar;
class LevelScoring;
class RunDrivers;
class SolutionCheck;
class WorkSession;
enum class SpeedSetting;
enum class WindowAction;
class Clock;
class Messages;
class WorkMenuBar;
struct LessonState;

// What the work window asks of the rest of the program. Every entry may be left empty;
// the window then does without it (tests leave the dialogs to scripts).
// Where the pupil has dragged the floating "Образец" and "Оптимально" panels, kept across
// the windows of one lesson.
struct FloatingPanelDrags {
    std::optional<QPoint> Pattern;
    std::optional<QPoint> Optimal;
};

struct WorkWindowServices {
    // Shows the help window without blocking the work window.
    std::function<void()> show_help;
    // Shows the study page of the task modally, if its file exists; true when it was shown.
    std::function<bool(QWidget* parent, const std::string& program_dir, int task_number, int level)>
        show_study_page;
    // The comparison of the pupil's algorithm with the optimal solution, shown modally.
    std::function<void(QWidget* parent, const std::vector<std::string>& pupil_lines,
                       const std::vector<std::string>& optimal_lines, int topic_number)>
        open_comparison;
    // The file name for saving the algorithm, or nothing when the pupil cancels.
    std::function<std::optional<std::string>(QWidget* parent)> choose_save_file;
    // The file name of an algorithm to load, or nothing when the pupil cancels.
    std::function<std::optional<std::string>(QWidget* parent)> choose_open_file;
    // Told of every task's start, of each run and control run on it and of its outcome,
    // as the level's account sees them.
    TaskProgressListener progress;
    // Shared by the lesson's windows; a window without it keeps its own.
    std::shared_ptr<FloatingPanelDrags> panel_places;
    // The least time between two pictures of a run without pauses (one frame of the
    // screen); zero paints every line, as runs with pauses do.
    std::chrono::milliseconds run_frame_interval{16};
    // The least time between two handlings of input in such a run; zero handles it at every
    // yield.
    std::chrono::microseconds run_input_interval{QtRunHost::kInputInterval};
    // The field in its high-contrast colours, for weak eyes.
    bool high_contrast_field = false;
};

// The platform's save and open dialogs with the titles and filters of the algorithm files.
std::optional<std::string> ChooseAlgorithmFileToSave(QWidget* parent);
std::optional<std::string> ChooseAlgorithmFileToOpen(QWidget* parent);
WorkWindowServices DefaultWorkWindowServices();

// The screen area the window may take: the primary screen's available geometry.
QRect DefaultScreenArea();

// The run host of the work window: besides the pauses, yields and marked lines, it hides
// the algorithm list and the field while the optimal solution runs in their place.
class WorkWindowRunHost : public QtRunHost {
  public:
    std::function<void(bool)> show_algorithm_list;
    std::function<void(bool)> show_field_panel;
    void ShowAlgorithmList(bool shown) override {
        QtRunHost::ShowAlgorithmList(shown);
        if (show_algorithm_list) show_algorithm_list(shown);
    }
    void ShowFieldPanel(bool shown) override {
        QtRunHost::ShowFieldPanel(shown);
        if (show_field_panel) show_field_panel(shown);
    }
};

class TfrmVeExe9 : public QMainWindow {
    Q_OBJECT
  public:
    // `screen_area` is the part of the screen the window may take; its width is the screen
    // width from which the layout unit is taken.
    TfrmVeExe9(LessonState& lesson, Messages& messages, const Clock& clock, QRect screen_area,
               WorkWindowServices services, QWidget* parent = nullptr);
    ~TfrmVeExe9() override;

    // Shows the window modally and returns when it has closed.
    void ShowModal();

    // The stage entries: each sets its column of the stage table.
    void EnterStage(WorkStage stage);

    const WorkWindowGeometry& Geometry() const { return geometry_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildMenu();
    void BuildControls(QWidget* client);
    void BuildToolBar(QWidget* client);
    void BuildTaskPanel(QWidget* client);
    void BuildCommandPanel(QWidget* client);
    void BuildAlgorithmList(QWidget* client);
    void BuildFieldPanel(QWidget* client);
    void BuildStatistics(QWidget* client);
    void BuildLevelMarks(QWidget* client);
    void BuildTimeGauge(QWidget* client);
    void BuildDockPanels();
    void BuildStatusBar(QWidget* client);
    void BuildEditingPanels(QWidget* client);
    void BuildHiddenLists(QWidget* client);
    void BuildTimers();
    // The level's account, the control run and the session, over the built controls.
    void MakeRunParts();

    // One item of the stage table.
    void ApplyStageSetting(StageItem item, StageSetting setting);
    void SetGaugeCovered(bool covered);
    // The algorithm list in its locked look during a run and in Отладка, else as ever.
    void ShowListLock();
    // The hot keys of the table of commands: a click on their button while it is enabled.
    bool HandleHotKey(int key, Qt::KeyboardModifiers modifiers);
    bool HandleButtonKey(QObject* watched, const QKeyEvent* key);
    void TogglePanel(QDockWidget* panel);
    void PlaceDockPanel(QDockWidget* panel);
    void RememberDraggedPanels();
    // While a verdict is told the floating panels stand clear of the algorithm and the
    // field, or are hidden where the screen has no room; at the next Начать they go back.
    void ClearPanelsForVerdict();
    void RestorePanelsAfterVerdict();
    void PerTaskReset();

    // The task start and the field.
    void NMainBeginClick();
    void NMainWorkClick();
    void NMainDebugClick();
    void StartTask();
    int TaskNumber() const;
    // The page of the current task; true when it was shown.
    bool ShowStudyPage();
    void FixToolButtonKeyClick();
    void ShowMovableWalls();
    void StartTaskTimer();
    void N1212Click(int size);
    void SetFieldSize(int size);
    void ShowStatement();
    void ShowOptimalSolution();
    void ShowSizeMenu();

    // Runs, the control run and the level's account.
    void ConnectRuns();
    void SpeedButtonClick(SpeedSetting speed);
    void FixToolButtonControlGoClick();
    void Timer5Timer();
    // The whole control run, however it was started.
    void ControlRun();
    void OfferedComparison();
    // The control run of a task whose start could not prepare it.
    void PassOverUnposedTask();
    // What an entry point asked for once it has returned: the next task or closing.
    void Follow(WindowAction action);
    // While a run or a judgement lasts, what could disturb it is off; the count nests.
    void LockForRun();
    void UnlockAfterRun();
    void SetRunButtons(bool on);
    void SyncTimers();
    void ShowScoring();
    // Each tick of Timer5: the lesson's countdown and the gauge.
    void ShowTimeLeft();
    void DrawTaskMarks();
    // A close asked for while a handler is running waits for it to return: true when
    // the close must wait.
    bool DeferClose();
    void FinishDeferredClose();

    // The editor's side of the window.
    void ConnectEditing();
    // The command panel's buttons and the choosers they open.
    void ConnectCommandPanel();
    void ShowAlgorithm();
    void ShowEditResult(const EditResult& result);
    void OpenChooser(QFrame* chooser, QPushButton* pressed, QPushButton* first);
    void InsertConstruct(QFrame* chooser, QPushButton* opener, bool loop, Condition condition);
    void OpenProcedurePanel(ProcedurePanelMode mode);
    // A name applied: the panel closes as its mode says, unless the name was refused.
    void FinishProcedurePanel();
    // Esc, or Enter in the list: nothing more is inserted.
    void DismissProcedurePanel();
    void ApplyListName(bool by_enter);
    void EnterNewName();
    void OpenCommentPanel();
    void HideEditingPanels();
    void OpenEditingMenu(const QPoint& global_pos);
    void SaveAlgorithm();
    void LoadAlgorithm();
    bool HandleEditingKey(QObject* watched, QKeyEvent* key);
    // Undo and redo, the run line by line and the failed case on the field.
    void BuildTraceLegend(QWidget* client);
    // Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z and F10; true when the key was taken.
    bool HandlePupilAidKey(int key, Qt::KeyboardModifiers modifiers);
    void LineByLineClick();
    void SetSpeedButtons(bool on);
    void ShowFailedCase(const FailedCase& failed);
    // The case kept since the control run, drawn again on the field and its legend shown.
    void DrawShownCase();
    // The pupil changes stage: the field is the task's own again.
    void ForgetFailedCase();
    // A speed button or F10 between runs: the run inside the handler, then what follows.
    // While a run goes line by line the speed buttons stay on, to take it over.
    void DebugRunClick(const std::function<WindowAction()>& click, bool line_by_line);

    // The current task's ordinal in the level and its goal, for a new skeleton.
    int TaskOrdinal() const;
    bool TaskHasTarget() const;

    LessonState& lesson_;
    Messages& messages_;
    const Clock& clock_;
    WorkWindowServices services_;
    std::shared_ptr<FloatingPanelDrags> panel_places_;
    WorkWindowGeometry geometry_;
    QEventLoop* modal_loop_ = nullptr;
    AlgorithmEditor editor_;
    WorkWindowRunHost host_;
    // Made once the field panel, whose canvas they draw into, exists.
    std::unique_ptr<World> world_;
    std::unique_ptr<RunDrivers> drivers_;
    std::unique_ptr<LevelScoring> scoring_;
    std::unique_ptr<SolutionCheck> check_;
    std::unique_ptr<WorkSession> session_;
    // Handlers that must return before the window may close.
    int busy_ = 0;
    // Runs and judgements in progress, and what they locked.
    int run_locks_ = 0;
    std::vector<std::pair<QObject*, bool>> locked_;
    bool close_pending_ = false;
    TaskDefinition task_;
    OptimalSolution optimal_;
    // The task's field and algorithm were prepared by its start.
    bool task_posed_ = false;
    // Control runs so far. A time-out judges the task, and may move on to the next, while
    // a dialog or the menu the pupil opened is still waiting for an answer; what is chosen
    // there afterwards is left undone, so that it cannot act on the next task.
    int judged_tasks_ = 0;
    // While the editing menu is open: the count of control runs when it opened.
    std::optional<int> menu_opened_at_;
    ProcedurePanelMode procedure_mode_ = ProcedurePanelMode::Describe;
    // The command panel is on: the stage is Разработка.
    bool command_panel_on_ = false;
    QPalette list_palette_;
    QPalette locked_list_palette_;
    bool debugging_ = false;
    // The part of the screen the window may take; the panels stay inside it too.
    QRect screen_area_;
    // Where the panels moved for a verdict stood before it.
    std::vector<std::pair<QDockWidget*, QPoint>> panels_before_verdict_;
    // The case the last control run failed on, shown until the pupil changes stage.
    std::optional<FailedCase> shown_case_;

    // The controls; each also carries its name as its objectName.
    WorkMenuBar* MainMenu = nullptr;
    QAction* NMainBegin = nullptr;
    QAction* NMainWork = nullptr;
    QAction* NMainDebug = nullptr;
    QAction* NMainPattern = nullptr;
    QAction* NMainOptim = nullptr;
    QAction* NMainHelp = nullptr;
    QMenu* NMainSize = nullptr;
    std::array<QAction*, 4> SizeItems{};
    QAction* NMainQuit = nullptr;

    RunBar* ToolBarAlg = nullptr;
    QToolButton* FixToolButtonDo = nullptr;
    QToolButton* FixToolButtonQuick = nullptr;
    QToolButton* FixToolButtonResult = nullptr;
    QToolButton* FixToolButtonStop = nullptr;
    QToolButton* FixToolButtonKey = nullptr;
    QToolButton* FixToolButtonControlGo = nullptr;

    QFrame* pnlTskNew = nullptr;
    QLabel* TaskLabel = nullptr;
    QListWidget* lstTsk = nullptr;

    CommandPanel* PPPanelSystCom = nullptr;
    // The command panel's button of a row of the table of commands; the members below
    // name those the window's other parts use.
    QPushButton* CommandButton(Command command) const;
    QPushButton* PPButtonStep = nullptr;
    QPushButton* PPButtonJump = nullptr;
    QPushButton* PPButtonTurn = nullptr;
    QPushButton* PPButtonProc = nullptr;
    QPushButton* PPButtonDoProc = nullptr;
    QPushButton* PPButtonIf = nullptr;
    QPushButton* PPButtonWhile = nullptr;

    AlgorithmList* lstCom = nullptr;
    QMenu* ComMenu = nullptr;
    QAction* N1 = nullptr;
    QAction* N3 = nullptr;
    QAction* N2 = nullptr;
    QAction* N6 = nullptr;
    QAction* N4 = nullptr;
    QAction* N5 = nullptr;
    QAction* N7 = nullptr;
    QAction* N10 = nullptr;
    QAction* N11 = nullptr;

    FieldPanel* pnl1 = nullptr;
    QListWidget* ListStatist = nullptr;

    QLabel* QNmbLab = nullptr;
    QFrame* NQBevel = nullptr;
    QLabel* BottomImage = nullptr;
    QLabel* TimeIntLab1 = nullptr;
    QLabel* TimeIntLab2 = nullptr;

    class TimeGaugeStrip* TimeGauge = nullptr;
    QFrame* TMPanel = nullptr;
    QLabel* TimerLab = nullptr;
    QCheckBox* CheckTimer = nullptr;

    QDockWidget* pnlPattern = nullptr;
    QLabel* imagePattern = nullptr;
    QDockWidget* pnlOptim = nullptr;
    QListWidget* lstOptim = nullptr;
    QLabel* lblStat = nullptr;

    // Under the field while it shows a failed case: what its three kinds of trace mean.
    QLabel* lblTraceLegend = nullptr;

    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 3> StatusPanels{};

    ConditionChooser* PanelIf = nullptr;
    ConditionChooser* PanelWhile = nullptr;
    ProcedurePanel* PanelProc = nullptr;
    QListWidget* ListBoxProc = nullptr;
    QLineEdit* EditNewProc = nullptr;
    CommentPanel* PanelComment = nullptr;
    QLabel* CommentLabel = nullptr;
    QLineEdit* EditComment = nullptr;

    QListWidget* lstOptCom = nullptr;
    QListWidget* lstOptProc = nullptr;
    QListWidget* lstPup = nullptr;
    QListWidget* ListProcPup = nullptr;

    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    QTimer* Timer5 = nullptr;
};

}  // namespace vertunya
