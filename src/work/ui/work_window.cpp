#include "work/ui/work_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QDialog>
#include <QDockWidget>
#include <QEventLoop>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "editor/ui/algorithm_list.h"
#include "host/clock.h"
#include "host/messages.h"
#include "lessons/lesson_state.h"
#include "tasks/scoring.h"
#include "tasks/solution_check.h"
#include "tasks/study_page.h"
#include "tasks/ui/browser_window.h"
#include "tasks/ui/comparison_window.h"
#include "text/ui/qt_text.h"
#include "text/ui/window_fonts.h"
#include "work/ui/algorithm_file_dialogs.h"
#include "work/ui/command_panel.h"
#include "work/ui/comment_panel.h"
#include "work/ui/condition_chooser.h"
#include "work/ui/procedure_panel.h"
#include "work/ui/run_bar.h"
#include "work/ui/time_gauge_strip.h"
#include "work/ui/work_controls.h"
#include "work/ui/work_menu_bar.h"
#include "work/ui/work_pictures.h"
#include "work/work_session.h"
#include "world/run_drivers.h"
#include "world/ui/field_panel.h"

namespace vertunya {

namespace {

// The explicit hide() matters: a child that was never hidden would appear together with its
// parent, while an explicitly hidden one stays out of sight when the window is shown.
QListWidget* MakeHiddenList(QWidget* parent, const char* name) {
    auto* list = Named(new QListWidget(parent), name);
    list->hide();
    return list;
}

// The system's decimal separator for the points in the status bar.
char SystemDecimalSeparator() {
    // Only a single ASCII character fits the char result. The Arabic separator U+066B, for
    // example, is 1643, not below 128, so the comma is returned instead.
    const QString separator = QLocale::system().decimalPoint();
    return separator.size() == 1 && separator.front().unicode() < 128
               ? static_cast<char>(separator.front().unicode())
               : ',';
}

// Height of the caption and frame that the window manager adds above the client area.
int NonClientAllowance(const QStyle* style, int menu_height) {
    // The menu bar is counted too, since it also takes height from the client area: a menu of 22
    // pixels and a title bar of 24 give an allowance of 46.
    return menu_height + style->pixelMetric(QStyle::PM_TitleBarHeight);
}

}  // namespace

// Each call makes its own AlgorithmFileDialogs, so nothing carries over to the next call, unlike
// the shared object in DefaultWorkWindowServices.
std::optional<std::string> ChooseAlgorithmFileToSave(QWidget* parent) {
    return AlgorithmFileDialogs(std::string()).ChooseToSave(parent);
}

std::optional<std::string> ChooseAlgorithmFileToOpen(QWidget* parent) {
    return AlgorithmFileDialogs(std::string()).ChooseToOpen(parent);
}

// Fills in the dialogs, the study page and the comparison. show_help and panel_places are not
// assigned here: the Справка item tests the first before calling it, and the window's constructor
// supplies the second when it is empty.
WorkWindowServices DefaultWorkWindowServices() {
    WorkWindowServices services;
    // One pair of dialogs for the window's life, so that the last folder is remembered.
    const auto dialogs = std::make_shared<AlgorithmFileDialogs>(std::string());
    // Both lambdas hold the shared pointer by value, so the one dialogs object outlives this
    // function and lasts as long as either callable or a copy of it.
    services.choose_save_file = [dialogs](QWidget* parent) {
        return dialogs->ChooseToSave(parent);
    };
    services.choose_open_file = [dialogs](QWidget* parent) {
        return dialogs->ChooseToOpen(parent);
    };
    services.show_study_page = [](QWidget* parent, const std::string& program_dir, int task_number,
                                  int level) {
        return ShowStudyPage(program_dir, task_number, level, parent);
    };
    services.open_comparison = [](QWidget* parent, const std::vector<std::string>& pupil_lines,
                                  const std::vector<std::string>& optimal_lines, int topic_number) {
        // The comparison lives on the stack and exec() blocks until it is closed. It is destroyed
        // before its parent can be, so the parent never deletes it a second time.
        TfrmTrueExe9 comparison(pupil_lines, optimal_lines, topic_number, parent);
        comparison.exec();
    };
    return services;
}

// The available area leaves out the space that desktop panels reserve. With no primary screen, a
// 1024 × 768 area at the origin keeps the geometry computable.
QRect DefaultScreenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

TfrmVeExe9::TfrmVeExe9(LessonState& lesson, Messages& messages, const Clock& clock,
                       QRect screen_area, WorkWindowServices services, QWidget* parent)
    : QMainWindow(parent),
      lesson_(lesson),
      messages_(messages),
      clock_(clock),
      services_(std::move(services)),
      panel_places_(services_.panel_places ? services_.panel_places
                                           : std::make_shared<FloatingPanelDrags>()),
      editor_(messages) {
    setObjectName(QStringLiteral("frmVeExe9"));
    BuildMenu();

    // 1. The layout unit, from the screen's width, kept small enough for its height.
    const int menu_height = MainMenu->sizeHint().height();
    const int unit = LayoutUnitFor(screen_area.width(), screen_area.height(),
                                   NonClientAllowance(style(), menu_height));
    geometry_ = ComputeWorkWindowGeometry(unit, screen_area.width());
    editor_.SetHalfRows(geometry_.HalfRows);

    // 2. The controls.
    auto* client = Named(new QWidget(this), "ClientArea");
    client->setFixedSize(geometry_.ClientWidth, geometry_.ClientHeight);
    setCentralWidget(client);
    BuildControls(client);
    setFixedSize(geometry_.ClientWidth, menu_height + geometry_.ClientHeight);
    move(screen_area.topLeft());
    screen_area_ = screen_area;

    // 3. The field of 12 x 12; 4, 5. the gauge's colours, the run's pauses as at creation
    // and the level not finished, all kept by the level's account.
    SetFieldSize(kMinFieldSize);
    ApplySpeed(*world_, SpeedOf(SpeedSetting::Creation));
    MakeRunParts();

    // 6. The caption.
    setWindowTitle(ToQString(lesson_.TopicName));

    // 7. The level's account in the status bar; the first task is current.
    scoring_->StartLevel();
    ShowScoring();

    // 8. The per-task reset, then 9. the Таймер box is ticked; the gauge stays covered.
    PerTaskReset();
    CheckTimer->setChecked(true);
    SetGaugeCovered(true);

    qApp->installEventFilter(this);
}

void TfrmVeExe9::BuildControls(QWidget* client) {
    BuildToolBar(client);
    BuildTaskPanel(client);
    BuildCommandPanel(client);
    BuildAlgorithmList(client);
    BuildFieldPanel(client);
    BuildStatistics(client);
    BuildLevelMarks(client);
    BuildTimeGauge(client);
    BuildStatusBar(client);
    BuildEditingPanels(client);
    BuildTraceLegend(client);
    BuildHiddenLists(client);
    BuildDockPanels();
    BuildTimers();
    ConnectEditing();
}

void TfrmVeExe9::MakeRunParts() {
    scoring_ = std::make_unique<LevelScoring>(lesson_, clock_, host_, SystemDecimalSeparator(),
                                              services_.progress);
    ControlRunWindow check_window;
    check_window.OpenComparison = [this] { OfferedComparison(); };
    check_window.ShowOutcome = [this] { ShowScoring(); };
    check_window.SaveAlgorithm = [this] { SaveAlgorithm(); };
    check_window.ShowFailedCase = [this](const FailedCase& failed) { ShowFailedCase(failed); };
    check_ = std::make_unique<SolutionCheck>(*drivers_, task_, optimal_, editor_.Statistics(),
                                             *scoring_, std::move(check_window));
    session_ = std::make_unique<WorkSession>(*drivers_, *scoring_, [this] { ControlRun(); });
    ConnectRuns();
}

TfrmVeExe9::~TfrmVeExe9() {
    qApp->removeEventFilter(this);
    // A panel the pupil has put somewhere stays there in the next level's window; where a
    // verdict put it is not the pupil's.
    RestorePanelsAfterVerdict();
    RememberDraggedPanels();
}

// Items are appended in call order, which is their order on the bar, so Размер поля must be added
// between Справка and Выход. Connections come at the end, once the actions exist.
void TfrmVeExe9::BuildMenu() {
    MainMenu = Named(new WorkMenuBar(this), "MainMenu");
    setMenuBar(MainMenu);

    // The actions sit directly on the menu bar with no drop-down, so one click triggers the stage
    // change or panel at once.
    auto item = [this](const char* name, const QString& caption, int picture, const QString& hint) {
        auto* action = Named(new QAction(caption, this), name);
        WorkMenuBar::SetItemLook(action, picture, hint);
        MainMenu->addAction(action);
        return action;
    };
    NMainBegin = item("NMainBegin", U8("Начать              "), 0,
                      U8("\"Начать\" - первый этап решения задачи"));
    // Shift+F1 to Shift+F3 are reserved for the three stage items. HandleHotKey lets these
    // combinations pass, otherwise the plain F1 to F3 commands could swallow them.
    NMainBegin->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    NMainWork = item("NMainWork", U8("Разработка            "), 2,
                     U8("Этап \"Разработка\" чередуется с этапом \"Отладка\", пока не будет "
                        "составлен верный алгоритм"));
    NMainWork->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F2));
    NMainDebug = item("NMainDebug", U8("Отладка          "), 4,
                      U8("На этапе \"Отладка\" запустите алгоритм на исполнение с выбранной "
                         "скоростью"));
    NMainDebug->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    NMainPattern = item("NMainPattern", U8("Образец        "), 8, QString());
    NMainOptim = item("NMainOptim", U8("Оптимально     "), 10,
                      U8("Ваш алгоритм должен иметь характеристики, аналогичные указанным "
                         "здесь"));
    NMainHelp = item("NMainHelp", U8("Справка         "), 12, U8("О \"вертуне\""));

    NMainSize = Named(new QMenu(U8("Размер поля       "), this), "NMainSize");
    // A menu has no look of its own on the bar; its menuAction() carries the picture and hint, and
    // the same action is what ApplyStageSetting enables and disables.
    WorkMenuBar::SetItemLook(NMainSize->menuAction(), 14,
                             U8("Для задач, начиная с 4-го урока, можно изменять размер поля"));
    NMainSize->menuAction()->setObjectName(QStringLiteral("NMainSizeItem"));
    // The ampersand marks the mnemonic and is still part of text(). It has to stay behind the
    // first two characters: "12 х 1&2" gives left(2) = "12" and so 12, whereas "1&2" would give
    // "1&", which toInt() turns into 0.
    const std::array<const char*, 4> size_captions = {"12 х 1&2", "13 х 1&3", "14 х 1&4",
                                                      "15 х 1&5"};
    const std::array<const char*, 4> size_names = {"N1212", "N1313", "N1414", "N1515"};
    for (std::size_t i = 0; i < SizeItems.size(); ++i) {
        SizeItems[i] = Named(NMainSize->addAction(U8(size_captions[i])), size_names[i]);
        connect(SizeItems[i], &QAction::triggered, this, [this, i] {
            // The size is the number the item's caption begins with.
            N1212Click(SizeItems[i]->text().left(2).toInt());
        });
    }
    MainMenu->addMenu(NMainSize);

    NMainQuit = item("NMainQuit", U8("Выход       "), 16,
                     U8("Досрочно завершить решение задач данного уровня. Снова решать задачи "
                        "данного уровня, начиная с первой"));

    connect(NMainBegin, &QAction::triggered, this, &TfrmVeExe9::NMainBeginClick);
    connect(NMainWork, &QAction::triggered, this, &TfrmVeExe9::NMainWorkClick);
    connect(NMainDebug, &QAction::triggered, this, &TfrmVeExe9::NMainDebugClick);
    // The panel is looked up through this when the item is triggered. BuildDockPanels runs later
    // than BuildMenu, so capturing the pointer itself here would capture it before it is set.
    connect(NMainPattern, &QAction::triggered, this, [this] { TogglePanel(pnlPattern); });
    connect(NMainOptim, &QAction::triggered, this, [this] { TogglePanel(pnlOptim); });
    connect(NMainHelp, &QAction::triggered, this, [this] {
        if (services_.show_help) services_.show_help();
    });
    // Goes through close(), so Выход meets the same DeferClose test and clean-up in closeEvent as
    // the window's own close button.
    connect(NMainQuit, &QAction::triggered, this, [this] { close(); });
}

void TfrmVeExe9::BuildToolBar(QWidget* client) {
    ToolBarAlg = new RunBar(client, geometry_.ToolBar);
    FixToolButtonDo = ToolBarAlg->FixToolButtonDo;
    FixToolButtonQuick = ToolBarAlg->FixToolButtonQuick;
    FixToolButtonResult = ToolBarAlg->FixToolButtonResult;
    FixToolButtonStop = ToolBarAlg->FixToolButtonStop;
    FixToolButtonKey = ToolBarAlg->FixToolButtonKey;
    FixToolButtonControlGo = ToolBarAlg->FixToolButtonControlGo;
    connect(FixToolButtonKey, &QToolButton::clicked, this, &TfrmVeExe9::FixToolButtonKeyClick);
}

void TfrmVeExe9::BuildTaskPanel(QWidget* client) {
    const int u = geometry_.Unit;
    pnlTskNew = Named(new QFrame(client), "pnlTskNew");
    pnlTskNew->setFrameShape(QFrame::StyledPanel);
    Place(pnlTskNew, geometry_.TaskPanel);
    TaskLabel = MakeLabel(pnlTskNew, "TaskLabel", U8("Задача"));
    QFont bold = TaskLabel->font();
    bold.setBold(true);
    TaskLabel->setFont(bold);
    // Measured again because bold text is wider than the face MakeLabel measured. The list's left
    // edge is computed from this width.
    TaskLabel->adjustSize();
    TaskLabel->move(u, u / 2);
    lstTsk = Named(new QListWidget(pnlTskNew), "lstTsk");
    const int list_left = TaskLabel->geometry().right() + u;
    // The list takes what the label leaves, with one unit free on the right: with a unit of 10, a
    // label ending at 60 and a panel 400 wide, it starts at 70 and is 400 − 70 − 10 = 320 wide.
    lstTsk->setGeometry(list_left, u / 2, geometry_.TaskPanel.Width - list_left - u,
                        geometry_.TaskPanel.Height - u);
    lstTsk->setFocusPolicy(Qt::NoFocus);
    lstTsk->setSelectionMode(QAbstractItemView::NoSelection);
}

void TfrmVeExe9::BuildCommandPanel(QWidget* client) {
    PPPanelSystCom = new CommandPanel(client, geometry_.Unit, geometry_.CommandPanel);
    PPButtonStep = CommandButton(Command::Step);
    PPButtonJump = CommandButton(Command::Jump);
    PPButtonTurn = CommandButton(Command::Turn);
    PPButtonProc = CommandButton(Command::Describe);
    PPButtonDoProc = CommandButton(Command::Call);
    PPButtonIf = CommandButton(Command::Branch);
    PPButtonWhile = CommandButton(Command::Loop);
}

QPushButton* TfrmVeExe9::CommandButton(Command command) const {
    return PPPanelSystCom->Button(command);
}

void TfrmVeExe9::BuildAlgorithmList(QWidget* client) {
    lstCom = Named(new AlgorithmList(client), "lstCom");
    Place(lstCom, geometry_.AlgorithmList);
    // The line being executed stays as plain to see while the list is off in Отладка, and
    // while a floating panel or a box has the keyboard (Windows greys an inactive highlight).
    QPalette palette = lstCom->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    lstCom->setPalette(palette);
    list_palette_ = palette;
    // While a run or Отладка locks it, every line stays as plain to see: the list keeps its
    // text colours, and the lock shows in a pale background and a darker highlight, under
    // which white text reads at 9 : 1.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText}) {
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    }
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0, 70, 140));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, QColor(255, 255, 255));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(255, 248, 220));
    locked_list_palette_ = palette;
    lstCom->setToolTip(
        U8("Щелкните правой кнопкой на нужной строке алгоритма для вызова "
           "контекстного меню его редактирования"));

    ComMenu = Named(new QMenu(this), "ComMenu");
    auto add = [this](const char* name, const char* caption) {
        return Named(ComMenu->addAction(U8(caption)), name);
    };
    N1 = add("N1", "Удалить строку");
    N3 = add("N3", "Удалить конструкцию");
    N2 = add("N2", "Удалить ветвь ИНАЧЕ");
    N6 = add("N6", "Удалить процедуру");
    N4 = add("N4", "Удалить тело алгоритма ");
    ComMenu->addSeparator();
    N5 = add("N5", "Вставить пустую строку");
    N7 = add("N7", "Вставить комментарии");
    ComMenu->addSeparator();
    N10 = add("N10", "Сохранить алгоритм в файле");
    N11 = add("N11", "Загрузить алгоритм из файла");
}

void TfrmVeExe9::BuildFieldPanel(QWidget* client) {
    pnl1 = new FieldPanel(
        geometry_.Unit,
        services_.high_contrast_field ? HighContrastFieldColours() : ClassicFieldColours(), client);
    pnl1->move(geometry_.FieldPanel.Left, geometry_.FieldPanel.Top);
    world_ = std::make_unique<World>(pnl1->Canvas(), host_, messages_, lesson_.WallWarningShown);
    host_.SetLineMarkedCallback([this](int index) { lstCom->MarkLine(index); });
    host_.SetMarkedRowsCallbacks([this] { return lstCom->MarksFromHere(); },
                                 [this](const MarkedRows& marks) { lstCom->ShowMarks(marks); });
    host_.SetFrameInterval(services_.run_frame_interval);
    host_.SetInputInterval(services_.run_input_interval);
    host_.SetFieldCanvas(&pnl1->Canvas());
    pnl1->DescribeWorld(world_.get());
    drivers_ = std::make_unique<RunDrivers>(*world_, editor_.Text(), editor_.ProcedureNames());
}

void TfrmVeExe9::BuildStatistics(QWidget* client) {
    ListStatist = Named(new QListWidget(client), "ListStatist");
    Place(ListStatist, geometry_.Statistics);
    QFont font = ArialFont();
    font.setPixelSize(std::max(10, geometry_.Unit + 1));
    ListStatist->setFont(font);
    ListStatist->setFocusPolicy(Qt::NoFocus);
    ListStatist->setSelectionMode(QAbstractItemView::NoSelection);
    ListStatist->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListStatist->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListStatist->setToolTip(U8("Подсчет числа команд и управляющих структур в вашем алгоритме"));
}

// Lays the row out from left to right, each piece starting from the right edge of the one before.
// QRect::right() is the last pixel inside, hence the + 1 before each gap.
void TfrmVeExe9::BuildLevelMarks(QWidget* client) {
    const int u = geometry_.Unit;
    const int top = geometry_.MarksTop;
    QNmbLab = MakeLabel(client, "QNmbLab", U8("Задачи:"));
    QNmbLab->move(geometry_.AlgorithmList.Left, top);
    NQBevel = Named(new QFrame(client), "NQBevel");
    NQBevel->setFrameShape(QFrame::Panel);
    NQBevel->setFrameShadow(QFrame::Sunken);
    NQBevel->setGeometry(QNmbLab->geometry().right() + 1 + u / 2, top, geometry_.MarksWidth,
                         geometry_.MarksHeight);
    BottomImage = Named(new QLabel(NQBevel), "BottomImage");
    // Inset by one pixel on each side so that the picture does not cover the sunken frame: a 102 ×
    // 12 bevel leaves 100 × 10.
    BottomImage->setGeometry(1, 1, NQBevel->width() - 2, NQBevel->height() - 2);

    TimeIntLab1 = MakeLabel(client, "TimeIntLab1", U8("Время на ответ:  "));
    TimeIntLab1->move(NQBevel->geometry().right() + 1 + 5 * u, top);
    TimeIntLab2 = MakeLabel(client, "TimeIntLab2", QString());
    TimeIntLab2->move(TimeIntLab1->geometry().right() + 1 + u / 2, top);
    // The label is created empty, so its measured size says nothing about the text it will hold.
    // The width is reserved in units and the height borrowed from the caption beside it.
    TimeIntLab2->resize(20 * u, TimeIntLab1->height());
}

void TfrmVeExe9::BuildTimeGauge(QWidget* client) {
    TimeGauge = Named(new TimeGaugeStrip(client), "TimeGauge");
    Place(TimeGauge, geometry_.GaugeStrip);
    TMPanel = Named(new QFrame(client), "TMPanel");
    TMPanel->setFrameShape(QFrame::StyledPanel);
    TMPanel->setAutoFillBackground(true);
    Place(TMPanel, geometry_.GaugeStrip);
    TMPanel->raise();

    TimerLab = MakeLabel(client, "TimerLab", U8("Таймер"));
    TimerLab->move(geometry_.TimerLabelLeft, geometry_.TimerLabelTop);
    CheckTimer = Named(new QCheckBox(client), "CheckTimer");
    // Reached by the mouse only: Tab passing over it let a pupil's Space untick it unseen.
    CheckTimer->setFocusPolicy(Qt::NoFocus);
    CheckTimer->setAccessibleName(U8("Таймер: показывать время на задачу"));
    CheckTimer->adjustSize();
    CheckTimer->move(geometry_.CheckTimerLeft, geometry_.TimerLabelTop);
    connect(CheckTimer, &QCheckBox::clicked, this,
            [this](bool ticked) { SetGaugeCovered(!ticked); });
}

void TfrmVeExe9::BuildDockPanels() {
    pnlPattern = Named(new QDockWidget(U8("Образец"), this), "pnlPattern");
    auto* pattern_body = new QWidget(pnlPattern);
    auto* pattern_label = MakeLabel(pattern_body, "PatternLabel", U8("Образец:"));
    pattern_label->move(8, 4);
    auto* pattern_frame = Named(new QFrame(pattern_body), "PatternShape");
    pattern_frame->setFrameShape(QFrame::Box);
    pattern_frame->setGeometry(6, pattern_label->geometry().bottom() + 5, 258, 258);
    imagePattern = Named(new QLabel(pattern_body), "imagePattern");
    imagePattern->setGeometry(8, pattern_label->geometry().bottom() + 7, 254, 254);
    imagePattern->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pattern_body->setFixedSize(270, pattern_frame->geometry().bottom() + 8);
    pnlPattern->setWidget(pattern_body);

    pnlOptim = Named(new QDockWidget(U8("Оптимально"), this), "pnlOptim");
    auto* optim_body = new QWidget(pnlOptim);
    auto* optim_label = MakeLabel(optim_body, "OptimLabel", U8("В оптимальном решении:"));
    optim_label->move(8, 4);
    lstOptim = Named(new QListWidget(optim_body), "lstOptim");
    lstOptim->setGeometry(6, optim_label->geometry().bottom() + 5, 258, 200);
    lstOptim->setFocusPolicy(Qt::NoFocus);
    lstOptim->setSelectionMode(QAbstractItemView::NoSelection);
    lblStat = MakeLabel(optim_body, "lblStat", U8("В вашем решении :"));
    lblStat->setGeometry(8, lstOptim->geometry().bottom() + 6, 254, 2 * lblStat->height());
    lblStat->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    optim_body->setFixedSize(270, lblStat->geometry().bottom() + 8);
    pnlOptim->setWidget(optim_body);

    for (QDockWidget* panel : {pnlPattern, pnlOptim}) {
        // The panels float above the window; the pupil drags them wherever they help.
        panel->setAllowedAreas(Qt::NoDockWidgetArea);
        panel->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        panel->setFloating(true);
        // A click on a panel leaves the work window active, so that the hot keys go on
        // working at once.
        panel->setFocusPolicy(Qt::NoFocus);
        panel->setAttribute(Qt::WA_ShowWithoutActivating);
        panel->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        panel->hide();
    }
}

void TfrmVeExe9::BuildStatusBar(QWidget* client) {
    StatusBar1 = Named(new QStatusBar(client), "StatusBar1");
    Place(StatusBar1, geometry_.StatusBar);
    StatusBar1->setSizeGripEnabled(false);
    // A narrow face, so that the level's line fits its 380 pixels.
    QFont font;
    font.setFamilies({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"),
                      QStringLiteral("Arial")});
    font.setPixelSize(12);
    StatusBar1->setFont(font);
    const std::array<int, 3> widths = {250, 380, 150};
    const std::array<const char*, 3> names = {"StatusPanel1", "StatusPanel2", "StatusPanel3"};
    for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
        StatusPanels[i] = Named(new QLabel(StatusBar1), names[i]);
        StatusPanels[i]->setFrameShape(QFrame::Panel);
        StatusPanels[i]->setFrameShadow(QFrame::Sunken);
        StatusPanels[i]->setFixedWidth(widths[i]);
        StatusBar1->addWidget(StatusPanels[i]);
    }
    // The lesson countdown is wider than its 150 pixels in the faces this desktop has: the
    // third panel grows to hold the widest countdown a day's timetable can give (every count
    // of hours with its word, or the last hour's minutes and seconds), so that its end is
    // never cut off.
    QLabel& countdown = *StatusPanels[2];
    const QFontMetrics metrics(countdown.font());
    const double second = 1.0 / 86400.0;
    QString widest = ToQString(LessonLeftText(3599 * second));
    for (int hours = 1; hours < 24; ++hours) {
        const QString text = ToQString(LessonLeftText((hours * 3600 + 59 * 60) * second));
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest)) widest = text;
    }
    countdown.setText(widest);
    countdown.setFixedWidth(std::max(widths[2], countdown.sizeHint().width()));
    countdown.clear();
}

void TfrmVeExe9::BuildEditingPanels(QWidget* client) {
    PanelIf = new ConditionChooser(client, "PanelIf", false);
    PanelWhile = new ConditionChooser(client, "PanelWhile", true);
    PanelProc = new ProcedurePanel(client, geometry_.ProcedurePanel);
    ListBoxProc = PanelProc->ListBoxProc;
    EditNewProc = PanelProc->EditNewProc;
    PanelComment = new CommentPanel(client, geometry_.CommentPanel);
    CommentLabel = PanelComment->CommentLabel;
    EditComment = PanelComment->EditComment;
}

void TfrmVeExe9::BuildHiddenLists(QWidget* client) {
    lstOptCom = MakeHiddenList(client, "lstOptCom");
    lstOptProc = MakeHiddenList(client, "lstOptProc");
    lstPup = MakeHiddenList(client, "lstPup");
    ListProcPup = MakeHiddenList(client, "ListProcPup");
}

// Sets only names and intervals, in milliseconds; no timer starts here. A timer added here belongs
// in closeEvent's list too, or it could go on firing after the window has closed.
void TfrmVeExe9::BuildTimers() {
    auto timer = [this](const char* name, int interval) {
        auto* t = Named(new QTimer(this), name);
        t->setInterval(interval);
        return t;
    };
    Timer1 = timer("Timer1", 5000);
    Timer2 = timer("Timer2", 5050);
    Timer3 = timer("Timer3", 5100);
    Timer5 = timer("Timer5", 100);
}

// QMainWindow has no exec(), so a local event loop holds the caller until closeEvent quits it. The
// modality is set before show() because it does not take effect on a window already visible.
void TfrmVeExe9::ShowModal() {
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    modal_loop_ = &loop;
    loop.exec();
    // The loop is on this stack frame, so the pointer must be cleared before returning, or a later
    // close would call quit() on a destroyed object.
    modal_loop_ = nullptr;
}

// DeferClose is asked first: if it holds the close back, the event is ignored and nothing has been
// stopped or hidden. Otherwise the window is wound down, and the modal loop is told to quit last.
void TfrmVeExe9::closeEvent(QCloseEvent* event) {
    if (DeferClose()) {
        event->ignore();
        return;
    }
    for (QTimer* t : {Timer1, Timer2, Timer3, Timer5}) t->stop();
    pnlPattern->hide();
    pnlOptim->hide();
    // A file dialog, a page or the menu the pupil left open goes with the window, when the
    // level ends by a time-out.
    ComMenu->close();
    // An open dialog may be running an event loop nested inside ShowModal's. Rejecting it ends
    // that loop, without which the outer one could not return.
    for (QDialog* dialog : findChildren<QDialog*>()) {
        if (dialog->isVisible()) dialog->reject();
    }
    event->accept();
    // The pointer is null when the window was opened with show() instead of ShowModal; then there
    // is no loop to end.
    if (modal_loop_ != nullptr) modal_loop_->quit();
}

void TfrmVeExe9::EnterStage(WorkStage stage) {
    for (StageItem item : kAllStageItems) ApplyStageSetting(item, StageSettingOf(stage, item));
    debugging_ = stage == WorkStage::Debugging;
    ShowListLock();
    // The command rows: each button of the command panel as its row of the table says.
    for (const CommandRow& row : kCommandTable) {
        const StageSetting setting = CommandStageSetting(stage, row);
        if (setting != StageSetting::Keep) {
            CommandButton(row.command)->setEnabled(setting == StageSetting::On);
        }
    }
}

void TfrmVeExe9::ShowListLock() {
    // Before Начать and while a task starts the list is off as ever; only a run and Отладка
    // lock it for the pupil to follow.
    lstCom->setPalette(debugging_ || run_locks_ > 0 ? locked_list_palette_ : list_palette_);
}

void TfrmVeExe9::ApplyStageSetting(StageItem item, StageSetting setting) {
    if (setting == StageSetting::Keep) return;
    const bool on = setting == StageSetting::On;
    switch (item) {
        case StageItem::MenuBegin:
            NMainBegin->setEnabled(on);
            break;
        case StageItem::MenuWork:
            NMainWork->setEnabled(on);
            break;
        case StageItem::MenuDebug:
            NMainDebug->setEnabled(on);
            break;
        case StageItem::MenuPattern:
            NMainPattern->setEnabled(on);
            break;
        case StageItem::MenuOptim:
            NMainOptim->setEnabled(on);
            break;
        case StageItem::MenuHelp:
            NMainHelp->setEnabled(on);
            break;
        case StageItem::MenuSize:
            NMainSize->menuAction()->setEnabled(on);
            break;
        case StageItem::MenuQuit:
            NMainQuit->setEnabled(on);
            break;
        case StageItem::RunButtons:
            for (QToolButton* b : {FixToolButtonDo, FixToolButtonQuick, FixToolButtonResult,
                                   FixToolButtonStop, FixToolButtonControlGo}) {
                b->setEnabled(on);
            }
            break;
        case StageItem::KeyButton:
            FixToolButtonKey->setEnabled(on);
            break;
        case StageItem::CommandPanel:
            command_panel_on_ = on;
            if (!on) HideEditingPanels();
            // The buttons follow their own rows (EnterStage).
            for (QLabel* l : PPPanelSystCom->Labels()) l->setEnabled(on);
            break;
        case StageItem::AlgorithmList:
            lstCom->setEnabled(on);
            // Its menu acts on the text being edited; out of Разработка there is none.
            if (!on) ComMenu->close();
            break;
        case StageItem::Statistics:
            ListStatist->setVisible(setting == StageSetting::Shown);
            break;
        case StageItem::TimeGauge:
            SetGaugeCovered(setting == StageSetting::Covered || !CheckTimer->isChecked());
            break;
    }
}

void TfrmVeExe9::SetGaugeCovered(bool covered) { TMPanel->setVisible(covered); }

bool TfrmVeExe9::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == EditComment) {
        // Leaving the comment field drops the comment; a popup or another window does not.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            PanelComment->hide();
        }
    }
    if (event->type() == QEvent::WindowActivate && (watched == pnlPattern || watched == pnlOptim)) {
        // Where the desktop still hands a clicked panel the keyboard, it goes back at once:
        // the pupil's next key is meant for the window.
        QTimer::singleShot(0, this, [this] { activateWindow(); });
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() == this) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (HandleHotKey(key->key(), key->modifiers())) return true;
            if (HandlePupilAidKey(key->key(), key->modifiers())) return true;
            if (HandleEditingKey(watched, key)) return true;
            if (HandleButtonKey(watched, key)) return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmVeExe9::HandleButtonKey(QObject* watched, const QKeyEvent* key) {
    // Return and Enter press a focused button as Space does: the tool bar's buttons and
    // the command panel's know only Space.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button == nullptr || button->isCheckable() || !button->isEnabled()) return false;
    button->click();
    return true;
}

// Turns a function key into a click on its command's button, so keyboard and mouse take the same
// path. It returns false when no row has the key or the button is disabled, and the key then goes
// on to the other handlers.
bool TfrmVeExe9::HandleHotKey(int key, Qt::KeyboardModifiers modifiers) {
    // Shift+F1..F3 belong to the menu: a disabled item lets them fall through to here.
    if ((modifiers & Qt::ShiftModifier) && key >= Qt::Key_F1 && key <= Qt::Key_F3) return false;
    QPushButton* button = nullptr;
    for (const CommandRow& row : kCommandTable) {
        // hot_key counts from 1, so 3 gives Key_F1 + 2, which is F3. If two rows had the same key,
        // the later one would win.
        if (key == Qt::Key_F1 + row.hot_key - 1) button = CommandButton(row.command);
    }
    if (button == nullptr) return false;
    if (!button->isEnabled()) return false;
    button->click();
    return true;
}

// The panel is placed while still hidden, so it does not appear in one spot and jump to another.
void TfrmVeExe9::TogglePanel(QDockWidget* panel) {
    if (panel->isVisible()) {
        panel->hide();
        return;
    }
    PlaceDockPanel(panel);
    panel->show();
    panel->raise();
}

// Picks the place on the first showing: the position left by dragging if there is one, otherwise a
// computed one. Dragged positions are in screen coordinates, while computed ones start in the
// client area and have to be mapped.
void TfrmVeExe9::PlaceDockPanel(QDockWidget* panel) {
    // Placed once in a window; after that it stays where it is, dragged or not.
    if (panel->property("placed").toBool()) return;
    const bool pattern = panel == pnlPattern;
    std::optional<QPoint>& dragged_to = pattern ? panel_places_->Pattern : panel_places_->Optimal;
    if (dragged_to.has_value()) {
        panel->move(*dragged_to);
    } else {
        // Both panels are sized even though one is being placed, because the computation uses both
        // heights and the greater of the two widths.
        pnlPattern->adjustSize();
        pnlOptim->adjustSize();
        const FloatingPanelPlaces places =
            PlaceFloatingPanels(geometry_, std::max(pnlPattern->width(), pnlOptim->width()),
                                pnlPattern->height(), pnlOptim->height());
        const LayoutPoint at = pattern ? places.Pattern : places.Optimal;
        panel->move(centralWidget()->mapToGlobal(QPoint(at.Left, at.Top)));
    }
    panel->setProperty("placed", true);
    // Keeps the position the panel actually reports after the move, so that RememberDraggedPanels
    // can tell by comparison whether the pupil has moved it since.
    panel->setProperty("placedAt", panel->pos());
}

namespace {

LayoutRect LayoutOf(const QRect& rect) {
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

}  // namespace

void TfrmVeExe9::ClearPanelsForVerdict() {
    const QRect list(lstCom->mapToGlobal(QPoint(0, 0)), lstCom->size());
    const QRect field(pnl1->mapToGlobal(QPoint(0, 0)), pnl1->size());
    std::vector<LayoutRect> taken;
    for (QDockWidget* panel : {pnlPattern, pnlOptim}) {
        if (!panel->isVisible()) continue;
        const QRect frame = panel->frameGeometry();
        const std::optional<LayoutRect> place = PlaceClearOf(
            LayoutOf(frame), LayoutOf(list.united(field)), LayoutOf(screen_area_), taken);
        panels_before_verdict_.emplace_back(panel, panel->pos());
        if (!place) {
            panel->hide();
            continue;
        }
        panel->move(panel->pos() + QPoint(place->Left - frame.left(), place->Top - frame.top()));
        taken.push_back(*place);
    }
}

void TfrmVeExe9::RestorePanelsAfterVerdict() {
    for (const auto& [panel, place] : panels_before_verdict_) panel->move(place);
    panels_before_verdict_.clear();
}

// Stores only positions that changed since placing. A panel never opened is skipped, and one left
// where it was put keeps the earlier entry: dragged to (900, 100) in one window and untouched in
// the next, it stays recorded at (900, 100).
void TfrmVeExe9::RememberDraggedPanels() {
    for (QDockWidget* panel : {pnlPattern, pnlOptim}) {
        if (!panel->property("placed").toBool()) continue;
        if (panel->pos() == panel->property("placedAt").toPoint()) continue;
        (panel == pnlPattern ? panel_places_->Pattern : panel_places_->Optimal) = panel->pos();
    }
}

int TfrmVeExe9::TaskOrdinal() const { return scoring_->TaskOrdinal(); }

// Ordinals start at 1 and the array at 0, so ordinal 1 reads TaskNumbers[0]. An ordinal outside 1
// to kMaxTasksPerLevel gives 0 instead of reading past the array.
int TfrmVeExe9::TaskNumber() const {
    const int ordinal = TaskOrdinal();
    if (ordinal < 1 || ordinal > kMaxTasksPerLevel) return 0;
    return lesson_.CurrentLevel.TaskNumbers[static_cast<std::size_t>(ordinal - 1)];
}

// With no service set nothing is shown and the result is false, which the key button's handler
// receives like any other answer from the page.
bool TfrmVeExe9::ShowStudyPage() {
    if (!services_.show_study_page) return false;
    return services_.show_study_page(this, lesson_.ProgramDir, TaskNumber(), lesson_.Level);
}

void TfrmVeExe9::FixToolButtonKeyClick() {
    // The vertunya:: prefix is needed: inside this method the bare name would find the method
    // itself and not the free function. That function gets the current study mark and returns the
    // one to keep.
    task_.StudyTask = vertunya::FixToolButtonKeyClick(
        task_.StudyTask, [this] { return ShowStudyPage(); }, messages_);
}

bool TfrmVeExe9::TaskHasTarget() const { return task_.HasTarget; }

// Clears the previous task's text, panels and field. The constructor calls it after the scoring,
// checker and session exist; it draws on the widgets, so it cannot run before the Build methods.
void TfrmVeExe9::PerTaskReset() {
    // Nothing of the next task is prepared before its Начать.
    task_posed_ = false;
    // 1. The caption; 2. the empty algorithm; 3. the panels hidden; 5. before start.
    setWindowTitle(ToQString(lesson_.TopicName));
    // The text is emptied before ShowAlgorithm, which would otherwise list the old algorithm
    // again.
    editor_.EmptyText();
    ShowAlgorithm();
    HideEditingPanels();
    pnlPattern->hide();
    pnlOptim->hide();
    // 4. The empty field, unless it shows the case the last control run failed on.
    pnl1->Canvas().ClearField();
    pnl1->Canvas().PresentField();
    // Has to follow the clearing, which would wipe the drawn case off the field.
    DrawShownCase();
    // Comes last so that the stage's table has the final say over the controls the steps above
    // have touched.
    EnterStage(WorkStage::BeforeStart);
}

}  // namespace vertunya
