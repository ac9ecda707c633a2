/*
 * Runs the teacher's window onto a course folder: a tree of topics, levels and tasks on one page,
 * and the task being edited on the other. Course operations go to course_ and end in a refilled
 * tree; opening a task loads it into draft_, and widget signals change that draft and then redraw
 * and diagnose it. While widgets are being filled from the draft, showing_ stops their signals
 * from coming back as edits. Operations that would replace the open task first ask ConfirmLeaving,
 * and then drop the draft before the course changes. While a solution runs, the controls are
 * locked and the handlers test Running().
 */
#include "course/ui/course_editor_window.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenuBar>
#include <QTabBar>
#include <QVBoxLayout>
#include <filesystem>
#include <optional>

#include "algorithm/algorithm_text.h"
#include "course/task_bench.h"
#include "editor/algorithm_file.h"
#include "editor/statistics.h"
#include "tasks/optimal_solution.h"
#include "tasks/task_definition.h"
#include "tasks/task_file_writer.h"
#include "tasks/verdicts.h"
#include "text/text_pieces.h"
#include "text/ui/qt_text.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

// The path is relative to the course folder, which CourseFilePath or WriteCourseFile puts in
// front: task 7 gives Tasks\Dec\nro7.txt.
std::string SolutionFileName(int number) {
    return Join({"Tasks\\Dec\\nro", IntToText(number), ".txt"});
}
std::string PatternFileName(int number) {
    return Join({"Tasks\\Pat\\nblack", IntToText(number), ".bmp"});
}

// Ends a form dialog with its buttons (the accepting one called `accept` where given) and
// runs it; the keys (Ctrl+Z) go back to `window` whatever the answer, also where no
// window manager gives it the focus back.
bool RunFormDialog(QDialog& dialog, QFormLayout* form, QWidget& window,
                   const QString& accept = {}) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    if (!accept.isEmpty()) buttons->button(QDialogButtonBox::Ok)->setText(accept);
    buttons->button(QDialogButtonBox::Cancel)->setText(U8("Отмена"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The buttons become the last row, so a caller adds its own fields to the form before calling
    // this.
    form->addRow(buttons);
    const int answer = dialog.exec();
    window.activateWindow();
    // Cancel and closing the dialog both give false, and the callers then leave without touching
    // the course.
    return answer == QDialog::Accepted;
}

}  // namespace

// The order of the steps matters: the pages need `tabs`, and UpdateUndoActions needs the actions
// BuildMenus makes. Adding the first page already emits currentChanged, so that signal is
// connected after the menus exist.
CourseEditorWindow::CourseEditorWindow(Messages& messages, PatternDrawer draw_pattern,
                                       QWidget* parent)
    : QMainWindow(parent), messages_(messages), draw_pattern_(std::move(draw_pattern)) {
    setObjectName("TCourseEditorForm");
    setWindowTitle(U8("Вертуня — редактор курса"));
    tabs = new QTabWidget(this);
    tabs->setObjectName("tabs");
    setCentralWidget(tabs);
    BuildCoursePage();
    BuildTaskPage();
    BuildMenus();
    // Index 1 is the task page, added second; it stays closed until OpenTask has a draft to show
    // there.
    tabs->setTabEnabled(1, false);
    // Undo and redo act on the page shown: the course's steps on «Курс», the task's edits
    // on «Задача».
    connect(tabs, &QTabWidget::currentChanged, this, [this] { UpdateUndoActions(); });
    // The signal comes only with a change of page, so the first state of the two actions is set by
    // hand.
    UpdateUndoActions();
}

void CourseEditorWindow::BuildMenus() {
    QMenu* course = menuBar()->addMenu(U8("&Курс"));
    QAction* open = course->addAction(U8("Открыть папку курса…"));
    open->setObjectName("actOpenCourse");
    connect(open, &QAction::triggered, this, [this] {
        // The question about unsaved edits comes before the folder dialog. If that dialog is then
        // cancelled, the draft is still open as it was.
        if (fieldEditor->Running() || !ConfirmLeaving()) return;
        const QString dir = QFileDialog::getExistingDirectory(
            this, U8("Папка курса"), course_ ? QString::fromStdString(course_->Dir()) : QString());
        if (dir.isEmpty()) return;
        // With no installed course known the comparison is skipped and any folder may be chosen.
        if (!installed_course_.empty() && SameFolder(dir.toStdString(), installed_course_)) {
            messages_.Show(
                MessageIcon::Warning, "Папка курса"_w,
                "Это курс, установленный для учеников: редактор его не меняет. Откройте свою копию курса."_w);
            return;
        }
        // CourseChosen goes out only for a folder that really opened; after a failure the earlier
        // course is still the current one.
        if (OpenCourse(dir.toStdString())) emit CourseChosen(dir);
    });
    course->addSeparator();
    QAction* quit = course->addAction(U8("Выход"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    QMenu* task = menuBar()->addMenu(U8("&Задача"));
    actSave = task->addAction(U8("Сохранить задачу"));
    actSave->setObjectName("actSave");
    actSave->setShortcut(QKeySequence::Save);
    connect(actSave, &QAction::triggered, this, [this] { SaveTask(); });
    QMenu* edit = menuBar()->addMenu(U8("&Правка"));
    actUndo = edit->addAction(U8("Отменить"));
    actUndo->setObjectName("actUndo");
    actUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    actRedo = edit->addAction(U8("Повторить"));
    actRedo->setObjectName("actRedo");
    actRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    // Held by the window too, so that the keys act wherever its focus is.
    addAction(actUndo);
    addAction(actRedo);
    connect(actUndo, &QAction::triggered, this, [this] { TakeStep(false); });
    connect(actRedo, &QAction::triggered, this, [this] { TakeStep(true); });
}

// Page 0 is the course because BuildCoursePage adds its tab before BuildTaskPage does; swapping
// the two calls would make undo act on the wrong history.
bool CourseEditorWindow::OnCoursePage() const { return tabs->currentIndex() == 0; }

// Enables the two actions from the history of the page shown, course_ or draft_; with neither
// there, both are off. It has to run after whatever changes the page, the draft or the course,
// which is why FillCourseTree and ShowDraft end with it.
void CourseEditorWindow::UpdateUndoActions() {
    const bool course_page = OnCoursePage();
    actUndo->setEnabled(course_page ? course_ && course_->CanUndo() : draft_ && draft_->CanUndo());
    actRedo->setEnabled(course_page ? course_ && course_->CanRedo() : draft_ && draft_->CanRedo());
}

void CourseEditorWindow::TakeStep(bool redo) {
    // The undo keys belong to the window as well as to the menu, so disabling the menu bar during
    // a run does not hold them back; this test does.
    if (fieldEditor->Running()) return;
    if (!OnCoursePage()) {
        // An undone edit is a change like another: the page is redrawn and the task diagnosed
        // again.
        if (draft_ && (redo ? draft_->Redo() : draft_->Undo())) DraftChanged();
        UpdateUndoActions();
        return;
    }
    // Whether there is a step to take is asked first, so that the teacher is not questioned about
    // saving when nothing would happen.
    if (!course_ || !(redo ? course_->CanRedo() : course_->CanUndo()) || !ConfirmLeaving()) return;
    // The open task may have been renumbered or removed by the step.
    draft_.reset();
    tabs->setTabEnabled(1, false);
    placed_.reset();
    // Read before the tree is filled again, so that the same place can be selected afterwards.
    const std::optional<CourseTable::Place> selected = courseTree->SelectedPlace();
    if (!(redo ? course_->Redo() : course_->Undo())) {
        messages_.Show(MessageIcon::Error, redo ? "Повторить"_w : "Отменить"_w, course_->Problem());
    }
    FillCourseTree();
    if (selected) courseTree->SelectPlace(*selected);
}

void CourseEditorWindow::BuildCoursePage() {
    auto* page = new QWidget(tabs);
    auto* layout = new QVBoxLayout(page);
    courseTree = new CourseTree(page, [this](CourseTable::Place from, int topic, int level,
                                             int place) { DropTask(from, topic, level, place); });
    layout->addWidget(courseTree, 1);
    lblCourse = new QLabel(page);
    lblCourse->setObjectName("lblCourse");
    lblCourse->setWordWrap(true);
    layout->addWidget(lblCourse);

    auto* buttons = new QHBoxLayout();
    // Makes a button, connects it and appends it to the row, so the order of the calls below is
    // the order on the screen.
    auto button = [&](const char* name, const char* caption, auto handler) {
        auto* b = new QPushButton(U8(caption), page);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    button("btnOpen", "Открыть", [this] {
        if (const auto place = courseTree->SelectedPlace())
            OpenTask(place->Topic, place->Level, place->Ordinal);
    });
    button("btnAdd", "Новая", [this] { AddTask(); });
    button("btnDuplicate", "Дублировать", [this] { DuplicateTask(); });
    button("btnRemove", "Удалить", [this] { RemoveTask(); });
    button("btnUp", "Выше", [this] { MoveTask(-1); });
    button("btnDown", "Ниже", [this] { MoveTask(1); });
    button("btnMove", "В уровень…", [this] { MoveTaskToLevel(); });
    button("btnRule", "Правило…", [this] {
        // A task row serves as well as a level row, since only its topic and level are read; a row
        // without a level does nothing.
        const CourseTable::Place row = CourseTree::PlaceOf(courseTree->currentItem());
        if (row.Level > 0) EditLevelRule(row.Topic, row.Level);
    });
    layout->addLayout(buttons);
    connect(courseTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const CourseTable::Place row = CourseTree::PlaceOf(item);
        // A task row carries its level too, so the task has to be tested before the level, or a
        // double click on a task would open the level's rule.
        if (row.Ordinal > 0) {
            OpenTask(row.Topic, row.Level, row.Ordinal);
        } else if (row.Level > 0) {
            EditLevelRule(row.Topic, row.Level);
        }
    });
    tabs->addTab(page, U8("Курс"));
}

void CourseEditorWindow::DropTask(CourseTable::Place from, int topic, int level, int place) {
    if (!course_ || !ConfirmLeaving()) return;
    const bool same_level = from.Topic == topic && from.Level == level;
    const CourseLevel* entry = course_->Table().FindLevel(topic, level);
    if (!entry) return;
    // Within a level the task takes the place it was dropped on; in another level the
    // place before the task it was dropped on.
    const int count = static_cast<int>(entry->TaskNumbers.size());
    // A drop beyond the end is cut to the last possible place. In a level of 4 tasks, place 6
    // becomes 4 for a task of that level, whose count does not grow, and 5 for one coming from
    // elsewhere.
    place = std::min(place, same_level ? count : count + 1);
    // Dropped back on its own place: nothing moves, and the open draft is kept.
    if (same_level && place == from.Ordinal) return;
    // The draft knows its task by the number it was loaded with, and SaveTask names the files by
    // that number. A move may renumber tasks, so the draft must not outlive it.
    draft_.reset();
    tabs->setTabEnabled(1, false);
    // Zero means the move failed and Problem() has the reason; the tree then goes back to the task
    // at its old place.
    if (course_->MoveTask(from.Topic, from.Level, from.Ordinal, topic, level, place) == 0) {
        messages_.Show(MessageIcon::Error, "Переместить"_w, course_->Problem());
        AfterCourseChange(from.Topic, from.Level, from.Ordinal);
        return;
    }
    AfterPlacing(topic, level, place);
}

void CourseEditorWindow::BuildTaskPage() {
    auto* page = new TaskPage(messages_, tabs);
    // Copies just the TaskPageControls part of the page, so that the window's own fields point to
    // the page's widgets. The Connect functions below use those fields and must come after this.
    static_cast<TaskPageControls&>(*this) = *page;
    ConnectFieldTools();
    ConnectStatement();
    ConnectSolution();
    tabs->addTab(page, U8("Задача"));
}

void CourseEditorWindow::ConnectFieldTools() {
    for (int i = 0; i < 4; ++i) {
        // A constant of its own for the lambdas to copy; they run long after the loop has ended.
        const int size = kMinFieldSize + i;
        connect(rbtSize[static_cast<std::size_t>(i)], &QRadioButton::toggled, this,
                [this, size](bool on) {
                    // `toggled` comes both from the button switched on and from the one switched
                    // off; `on` lets just the first choose the size.
                    if (on && !showing_) fieldEditor->ShowSize(size);
                });
        connect(chkSize[static_cast<std::size_t>(i)], &QCheckBox::toggled, this,
                [this, size](bool on) {
                    // The pattern of the edit handlers here: the draft's setter tells whether the
                    // value differs, so a signal that brings the old value makes neither a step
                    // nor a new diagnosis.
                    if (!showing_ && draft_ && draft_->SetSizeAvailable(size, on)) DraftChanged();
                });
    }
    // Entry 0 of the box gives -1, no wall chosen; entry 1 gives wall 0, as TaskDraft counts them.
    connect(cmbWallTool, &QComboBox::currentIndexChanged, this,
            [this](int index) { fieldEditor->PlaceMovableWall(index - 1); });
    // Placements count from 1, entries of the box from 0.
    connect(cmbPlacement, &QComboBox::currentIndexChanged, this,
            [this](int index) { fieldEditor->ShowPlacement(index + 1); });
    connect(btnRemoveWall, &QPushButton::clicked, this, [this] {
        const int index = cmbWallTool->currentIndex() - 1;
        if (draft_ && index >= 0 && draft_->RemoveMovableWall(fieldEditor->ShownSize(), index))
            DraftChanged();
    });
    // The field editor has already changed the draft through the pointer OpenTask gave it, so the
    // window just shows and checks the result.
    connect(fieldEditor, &FieldEditor::FieldEdited, this, [this] { DraftChanged(); });
}

void CourseEditorWindow::ConnectStatement() {
    // The text's lines without the empty lines it ends in.
    auto lines_of = [](const QPlainTextEdit* edit) {
        // Empty lines between others are kept: "a", "", "b", "", "" gives three lines. An empty
        // text splits into one empty line, which is dropped too, so the result is an empty list.
        std::vector<std::string> lines;
        for (const QString& line : edit->toPlainText().split(QLatin1Char('\n')))
            lines.push_back(FromQString(line));
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    };
    connect(edtHint, &QPlainTextEdit::textChanged, this, [this, lines_of] {
        // For a task with a page ShowDraft puts a notice into this box; without the showing_ test
        // that notice would be stored as the teacher's hint.
        if (!showing_ && draft_ && draft_->SetNewHint(lines_of(edtHint))) DraftChanged();
    });
    connect(edtStatement, &QPlainTextEdit::textChanged, this, [this, lines_of] {
        if (!showing_ && draft_ && draft_->SetStatement(lines_of(edtStatement))) DraftChanged();
    });
    connect(spnTime, &QSpinBox::valueChanged, this, [this](int seconds) {
        if (!showing_ && draft_ && draft_->SetTimeLimit(seconds)) DraftChanged();
    });
    connect(chkTarget, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_ && draft_ && draft_->SetHasTarget(on)) DraftChanged();
    });
    connect(chkPattern, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_ && draft_ && draft_->SetShowsPattern(on)) DraftChanged();
    });
    connect(chkStudy, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_ && draft_ && draft_->SetStudyTask(on)) DraftChanged();
    });
}

void CourseEditorWindow::ConnectSolution() {
    connect(cmbSolution, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Clearing the box in ShowDraft emits index -1, which must not be turned into a solution
        // number.
        if (showing_ || !draft_ || index < 0) return;
        shown_solution_ = static_cast<std::size_t>(index);
        // Choosing another solution to look at does not change the task, so it is redrawn without
        // a new diagnosis.
        ShowDraft();
    });
    connect(btnAddAlternative, &QPushButton::clicked, this, [this] {
        if (!draft_ ||
            !draft_->AddAlternative(
                MakeSkeleton(draft_->Task().Ordinal, draft_->Definition().HasTarget).lines)) {
            return;
        }
        // Solution 0 is the optimal one and solution k is Alternatives[k - 1], so the new size is
        // the number of the one just added: with two alternatives, 2 shows Alternatives[1].
        shown_solution_ = draft_->Task().Alternatives.size();
        DraftChanged();
    });
    connect(btnRemoveAlternative, &QPushButton::clicked, this, [this] {
        // The optimal solution, number 0, cannot be removed; the test also keeps the subtraction
        // from wrapping round below zero.
        if (!draft_ || shown_solution_ == 0 || !draft_->RemoveAlternative(shown_solution_ - 1))
            return;
        // The number shown may now lie past the end of the list, so the page goes back to the
        // optimal solution.
        shown_solution_ = 0;
        DraftChanged();
    });
    connect(recorder, &SolutionRecorder::SolutionEdited, this, [this] {
        if (!draft_) return;
        // The recorder hands over its whole list, which goes to whichever solution is shown.
        const bool changed = shown_solution_ == 0
                                 ? draft_->SetSolution(recorder->Lines())
                                 : draft_->SetAlternative(shown_solution_ - 1, recorder->Lines());
        if (changed) DraftChanged();
    });
    connect(btnSlow, &QPushButton::clicked, this, [this] { RunSolution(SpeedSetting::Do); });
    connect(btnQuick, &QPushButton::clicked, this, [this] { RunSolution(SpeedSetting::Quick); });
    connect(btnResult, &QPushButton::clicked, this, [this] { RunSolution(SpeedSetting::Result); });
    connect(btnStop, &QPushButton::clicked, this, [this] { fieldEditor->Stop(); });
    connect(btnShortest, &QPushButton::clicked, this, [this] { FindShortest(); });
}

bool CourseEditorWindow::OpenCourse(const std::string& dir) {
    // Opened apart from course_ first, so that a folder that cannot be opened leaves the current
    // course and its draft in place. Nothing here asks about unsaved edits; the caller does that
    // beforehand.
    auto folder = std::make_unique<CourseFolder>(dir);
    if (!folder->IsOpen()) {
        messages_.Show(MessageIcon::Error, "Папка курса"_w, folder->Problem());
        return false;
    }
    course_ = std::move(folder);
    placed_.reset();
    draft_.reset();
    tabs->setTabEnabled(1, false);
    FillCourseTree();
    return true;
}

void CourseEditorWindow::FillCourseTree() {
    if (!course_) {
        courseTree->clear();
        return;
    }
    // Fill returns how many warnings it found, which the label below reports.
    const int warnings = courseTree->Fill(*course_, placed_);
    // One arg call with three values fills the places in a single pass, so a folder name that
    // itself contains "%2" stays as it is; chained calls would replace it. The folder appears
    // twice in the text through the repeated %1.
    lblCourse->setText(U8("Папка курса: %1.  Ученики читают её, когда в настройках школы "
                          "(%3) стоит строка «#Папка курса = %1».  Предупреждений: %2.")
                           .arg(QString::fromStdString(course_->Dir()), QString::number(warnings),
                                QDir::toNativeSeparators(QStringLiteral(VERTUNYA_SETTINGS_FILE))));
    UpdateUndoActions();
}

void CourseEditorWindow::OpenTask(int topic, int level, int place) {
    if (!course_ || !ConfirmLeaving()) return;
    const CourseLevel* entry = course_->Table().FindLevel(topic, level);
    // Places count from 1 and the list from 0, so in a level of 5 tasks the places 1 to 5 pass and
    // become indexes 0 to 4.
    if (!entry || place < 1 || place > static_cast<int>(entry->TaskNumbers.size())) return;
    const int number = entry->TaskNumbers[static_cast<std::size_t>(place - 1)];
    std::optional<HeldTask> held = LoadHeldTask(course_->Dir(), number, place, messages_);
    // LoadHeldTask has already told the reason through messages_; the task open before, if there
    // is one, stays open.
    if (!held) return;
    // The skeleton goes in before the draft is made, so it belongs to the opening state and is no
    // step that Undo could take back.
    if (held->Solution.empty())
        held->Solution = MakeSkeleton(place, held->Definition.HasTarget).lines;
    draft_.emplace(std::move(*held));
    open_place_ = {topic, level, place};
    shown_solution_ = 0;
    // The field editor works on the window's own draft through this pointer. It is given before
    // DraftChanged, which has the editor show a size.
    fieldEditor->SetDraft(&*draft_);
    tabs->setTabEnabled(1, true);
    tabs->setCurrentIndex(1);
    DraftChanged();
}

// Follows a change of the task's contents: the page is shown first, then diagnosed. What changes
// only the view or the saved mark calls ShowDraft alone.
void CourseEditorWindow::DraftChanged() {
    ShowDraft();
    Check();
}

void CourseEditorWindow::ShowDraft() {
    if (!draft_) return;
    // Setting the widgets below emits the same signals as the teacher's hand. The flag is cleared
    // in the last line, so a return added in between would leave the page deaf to edits.
    showing_ = true;
    const TaskDefinition& task = draft_->Definition();
    lblTask->setText(U8("Задача %1 — тема %2, уровень %3, место %4%5")
                         .arg(task.TaskNumber)
                         .arg(open_place_.Topic)
                         .arg(open_place_.Level)
                         .arg(open_place_.Ordinal)
                         .arg(draft_->Modified() ? U8("  (не сохранена)") : QString()));
    int shown = fieldEditor->ShownSize();
    // The size shown may just have been switched off, by its check box or by an undo; the smallest
    // one is shown instead.
    if (!task.IsSizeAvailable(shown)) shown = kMinFieldSize;
    for (int i = 0; i < 4; ++i) {
        const int size = kMinFieldSize + i;
        chkSize[static_cast<std::size_t>(i)]->setChecked(task.IsSizeAvailable(size));
        rbtSize[static_cast<std::size_t>(i)]->setEnabled(task.IsSizeAvailable(size));
        rbtSize[static_cast<std::size_t>(i)]->setChecked(size == shown);
    }
    // Called directly, because the radio buttons' own signals are ignored while showing_ is set.
    fieldEditor->ShowSize(shown);
    QStringList lines;
    for (const std::string& line : task.Statement) lines << ToQString(line);
    // This runs after every keystroke that changes the statement. Setting the text again would
    // throw the cursor to the beginning and clear the box's own undo history, so equal text is
    // left alone.
    if (edtStatement->toPlainText() != lines.join(QLatin1Char('\n'))) {
        edtStatement->setPlainText(lines.join(QLatin1Char('\n')));
    }
    edtHint->setEnabled(!draft_->Task().HasPage);
    if (draft_->Task().HasPage) {
        edtHint->setPlainText(
            U8("У задачи есть страница Tasks/Hel/p%1p1.htm.").arg(task.TaskNumber));
    } else {
        QStringList hint;
        for (const std::string& line : draft_->Task().NewHint) hint << ToQString(line);
        if (edtHint->toPlainText() != hint.join(QLatin1Char('\n')))
            edtHint->setPlainText(hint.join(QLatin1Char('\n')));
    }
    spnTime->setValue(task.TimeLimit);
    chkTarget->setChecked(task.HasTarget);
    chkPattern->setChecked(task.ShowsPattern);
    chkStudy->setChecked(task.StudyTask);
    const std::size_t alternatives = draft_->Task().Alternatives.size();
    // Undo can take away the alternative being shown; the optimal solution takes its place before
    // ShownSolution would index past the end.
    if (shown_solution_ > alternatives) shown_solution_ = 0;
    // The captions depend only on the number of solutions, so the box is refilled just when that
    // number changes.
    if (cmbSolution->count() != static_cast<int>(alternatives + 1)) {
        cmbSolution->clear();
        cmbSolution->addItem(U8("Оптимальное решение"));
        for (std::size_t k = 1; k <= alternatives; ++k) {
            cmbSolution->addItem(U8("Другое верное решение %1").arg(k));
        }
    }
    cmbSolution->setCurrentIndex(static_cast<int>(shown_solution_));
    btnRemoveAlternative->setEnabled(shown_solution_ > 0);
    // The search replaces the optimal solution, so its button is off while an alternative is
    // shown.
    btnShortest->setEnabled(shown_solution_ == 0);
    if (recorder->Lines() != ShownSolution()) recorder->ShowSolution(ShownSolution());
    UpdateUndoActions();
    showing_ = false;
}

// Needs an open draft and a shown_solution_ no greater than the number of alternatives, which
// ShowDraft sees to. The reference leads into the draft, so it should not be kept across a change
// of the task.
const std::vector<std::string>& CourseEditorWindow::ShownSolution() const {
    const HeldTask& task = draft_->Task();
    return shown_solution_ == 0 ? task.Solution : task.Alternatives[shown_solution_ - 1];
}

void CourseEditorWindow::Check() {
    lstProblems->clear();
    if (!draft_) return;
    // The whole draft is judged, not the size or the solution on the screen, so a problem may
    // concern a field that is not shown at the moment.
    const std::vector<std::string> problems = DiagnoseTask(draft_->Task());
    for (const std::string& problem : problems) {
        auto* item = new QListWidgetItem(ToQString(problem), lstProblems);
        item->setForeground(QColor(180, 0, 0));
    }
    if (problems.empty()) {
        auto* item = new QListWidgetItem(U8("Замечаний нет: оптимальное решение принято на всех "
                                            "полях и при всех положениях стенок."),
                                         lstProblems);
        item->setForeground(QColor(0, 120, 0));
    }
}

// Locks the page, runs the shown solution to its end or to a stop, and unlocks everything again.
// Run comes back only after that, with events handled meanwhile, so that the stop button can work.
void CourseEditorWindow::RunSolution(SpeedSetting speed) {
    if (!draft_ || fieldEditor->Running()) return;
    for (QWidget* widget : {static_cast<QWidget*>(btnSlow), static_cast<QWidget*>(btnQuick),
                            static_cast<QWidget*>(btnResult), static_cast<QWidget*>(btnShortest),
                            static_cast<QWidget*>(courseTree)}) {
        widget->setEnabled(false);
    }
    recorder->SetRunning(true);
    // Nothing may change the task or the course while its solution runs.
    tabs->tabBar()->setEnabled(false);
    // With the tabs and the menus shut, the course page and the commands to save or open cannot be
    // reached by mouse during the run.
    menuBar()->setEnabled(false);
    btnStop->setEnabled(true);
    // The run shows the solution with its header, as the pupil's list would.
    const std::vector<std::string> lines = CompleteOptimalLines(
        ShownSolution(), draft_->Task().Ordinal, draft_->Definition().HasTarget);
    // The run follows the solution in the recorder's own list, which holds the completed lines
    // until ShowSolution below restores the stored ones.
    fieldEditor->Run(lines, speed, *recorder->lstCom);
    btnStop->setEnabled(false);
    tabs->tabBar()->setEnabled(true);
    menuBar()->setEnabled(true);
    recorder->SetRunning(false);
    for (QWidget* widget : {static_cast<QWidget*>(btnSlow), static_cast<QWidget*>(btnQuick),
                            static_cast<QWidget*>(btnResult), static_cast<QWidget*>(btnShortest),
                            static_cast<QWidget*>(courseTree)}) {
        widget->setEnabled(true);
    }
    recorder->ShowSolution(ShownSolution());
    // A run that was stopped keeps its line marked, beside Вертуня where the field left it.
    const std::optional<int> stopped = fieldEditor->StoppedAt();
    // The line number counts in the completed lines. If the header had to be added, the stored
    // list is shorter and the same number would mark another line, so then nothing is marked.
    if (stopped && lines == ShownSolution()) recorder->SelectLine(*stopped);
    // The loop above enabled this button with the others; the rule of ShowDraft is applied again.
    btnShortest->setEnabled(shown_solution_ == 0);
}

void CourseEditorWindow::FindShortest() {
    if (!draft_) return;
    std::string why;
    // The search and the comparison concern the optimal solution, whichever one the box shows.
    const std::optional<std::vector<std::string>> shortest = ShortestSolution(draft_->Task(), why);
    if (!shortest) {
        messages_.Show(MessageIcon::Information, "Найти кратчайшее"_w, why);
        return;
    }
    const int found = CountStatistics(*shortest).Commands;
    // The stored solution may be bare lines, while the search gives a whole algorithm; it is
    // completed first so that both counts are of like texts.
    const int mine =
        CountStatistics(CompleteOptimalLines(draft_->Task().Solution, draft_->Task().Ordinal,
                                             draft_->Definition().HasTarget))
            .Commands;
    // At equal length the teacher's solution stays: 9 found against 9 written ends here, 8 against
    // 9 leads to the question.
    if (found >= mine) {
        messages_.Show(
            MessageIcon::Information, "Найти кратчайшее"_w,
            Join({"Записанное решение уже кратчайшее: "_w, IntToText(mine), " команд."_w}));
        return;
    }
    if (messages_.Ask("Найти кратчайшее"_w, Join({"Найдено решение из "_w, IntToText(found),
                                                  " команд, в записанном их "_w, IntToText(mine),
                                                  ". Записать найденное?"_w}))) {
        // Goes in as an ordinary edit, so Undo brings the former solution back; the files change
        // when the task is saved.
        if (draft_->SetSolution(*shortest)) DraftChanged();
    }
}

// Writes the task file, the solutions, the hint page and the pattern, and returns true only when
// all of it succeeded. MarkSaved comes last, so a failure on the way leaves the saved state where
// it was, and ConfirmLeaving passes the false on to stop whatever was about to replace the task.
bool CourseEditorWindow::SaveTask() {
    if (!draft_ || !course_ || fieldEditor->Running()) return false;
    const std::string& dir = course_->Dir();
    const TaskDefinition& task = draft_->Definition();
    const int number = task.TaskNumber;
    // The solution is written only if the task file was; the loops below stop at the first failure
    // in the same way.
    bool written =
        SaveTaskFile(dir, task) == SaveResult::Saved &&
        WriteCourseFile(dir, SolutionFileName(number),
                        AlgorithmFileBytes(draft_->Task().Solution)) == SaveResult::Saved;
    const std::vector<std::vector<std::string>>& alternatives = draft_->Task().Alternatives;
    for (std::size_t k = 0; written && k < alternatives.size(); ++k) {
        // File numbers of alternatives begin at 1, so Alternatives[0] goes to number 1.
        written = WriteCourseFile(dir, AlternativeFileName(number, static_cast<int>(k + 1)),
                                  AlgorithmFileBytes(alternatives[k])) == SaveResult::Saved;
    }
    // Solutions removed in the editor leave no file behind.
    for (int k = static_cast<int>(alternatives.size()) + 1; written && k <= kMaxAlternatives; ++k) {
        std::error_code ec;
        // Most of these files usually do not exist; with `ec` given, a missing file neither throws
        // nor counts as a failure.
        std::filesystem::remove(CourseFilePath(dir, AlternativeFileName(number, k)), ec);
    }
    if (!written) {
        messages_.Show(MessageIcon::Error, "Сохранение"_w, "Не удалось записать файлы задачи."_w);
        return false;
    }
    // A page that exists already is left untouched, and a task without a hint gets none.
    if (!draft_->Task().HasPage && !draft_->Task().NewHint.empty()) {
        const std::string page = Join({"Tasks\\Hel\\p", IntToText(number), "p1.htm"});
        if (WriteCourseFile(dir, page, HintPageBytes(number, draft_->Task().NewHint)) !=
            SaveResult::Saved) {
            messages_.Show(MessageIcon::Error, "Сохранение"_w,
                           "Не удалось записать страницу подсказки."_w);
            return false;
        }
        // Noted at once, so that a failure in drawing the pattern does not make the next save
        // write the page again.
        draft_->PageWritten();
    }
    const std::string pattern = CourseFilePath(dir, PatternFileName(number));
    if (task.ShowsPattern) {
        // The drawer receives the folder and the number, not the draft, so the task's files are
        // written before it is called. A window given no drawer cannot save a task that shows its
        // pattern.
        if (!draw_pattern_ || !draw_pattern_(dir, number)) {
            messages_.Show(MessageIcon::Error, "Сохранение"_w,
                           "Не удалось нарисовать образец задачи."_w);
            return false;
        }
    } else {
        // A picture the task no longer shows would be a stale file.
        std::error_code ec;
        std::filesystem::remove(pattern, ec);
    }
    draft_->MarkSaved();
    // Takes the "not saved" mark from the title and, if a page was just written, closes the hint
    // box.
    ShowDraft();
    FillCourseTree();
    return true;
}

// True means the caller may go on. Refusing to save also gives true and leaves the edits in the
// draft, which the caller then drops or replaces; false comes only from a save that failed.
bool CourseEditorWindow::ConfirmLeaving() {
    if (!draft_ || !draft_->Modified()) return true;
    if (messages_.Ask("Задача изменена"_w, "Сохранить изменения задачи?"_w)) return SaveTask();
    return true;
}

void CourseEditorWindow::AfterCourseChange(int topic, int level, int place) {
    // After a question or a dialog the keys come back here, window manager or not.
    activateWindow();
    FillCourseTree();
    // The tree's row of the task, so that the next operation acts on it again.
    courseTree->SelectPlace({topic, level, place});
}

void CourseEditorWindow::AfterPlacing(int topic, int level, int place) {
    // Set before the tree is filled, because FillCourseTree passes it on to the tree.
    placed_ = CourseTable::Place{topic, level, place};
    AfterCourseChange(topic, level, place);
}

void CourseEditorWindow::AddTask() {
    if (!course_) return;
    const CourseTable::Place row = CourseTree::PlaceOf(courseTree->currentItem());
    if (row.Level <= 0) {
        messages_.Show(MessageIcon::Information, "Новая задача"_w,
                       "Выберите уровень или задачу, за которой встанет новая."_w);
        return;
    }
    if (!ConfirmLeaving()) return;
    const int topic = row.Topic;
    const int level = row.Level;
    const int after = row.Ordinal;
    const CourseLevel* entry = course_->Table().FindLevel(topic, level);
    // With task 2 selected the new one gets place 3; with the level's own row, whose ordinal is 0,
    // it goes to the end, place 6 in a level of 5.
    const int place = after > 0 ? after + 1 : static_cast<int>(entry->TaskNumbers.size()) + 1;
    TaskDefinition task;
    task.HasTarget = true;
    task.TimeLimit = 180;
    task.Statement = {std::string("Приведите Вертуню из точки А в точку Б."_w)};
    task.Layouts[0].Available = true;
    // Cells count from 0, so start and target stand in opposite corners of a 12x12 field.
    task.Layouts[0].Layout.Start = {0, 11};
    task.Layouts[0].Layout.StartDirection = kEast;
    task.Layouts[0].Layout.Target = {11, 0};
    task.SizeMenu.ItemUsable[0] = true;
    draft_.reset();
    // The skeleton is made for the same place and with a target, in agreement with HasTarget
    // above.
    const int number = course_->AddTask(topic, level, place, task, MakeSkeleton(place, true).lines);
    if (number == 0) {
        messages_.Show(MessageIcon::Error, "Новая задача"_w, course_->Problem());
        return;
    }
    AfterPlacing(topic, level, place);
    // The draft was dropped above, so opening the new task asks no further question.
    OpenTask(topic, level, place);
}

void CourseEditorWindow::DuplicateTask() {
    const auto place = courseTree->SelectedPlace();
    if (!course_ || !place || !ConfirmLeaving()) return;
    draft_.reset();
    tabs->setTabEnabled(1, false);
    if (course_->DuplicateTask(place->Topic, place->Level, place->Ordinal) == 0) {
        messages_.Show(MessageIcon::Error, "Дублировать"_w, course_->Problem());
        AfterCourseChange(place->Topic, place->Level, place->Ordinal);
        return;
    }
    // The copy stands right after its original, and it is the copy that gets selected.
    AfterPlacing(place->Topic, place->Level, place->Ordinal + 1);
}

void CourseEditorWindow::RemoveTask() {
    const auto place = courseTree->SelectedPlace();
    if (!course_ || !place) return;
    if (!messages_.Ask("Удалить"_w, "Удалить задачу из уровня вместе с её файлами?"_w)) return;
    draft_.reset();
    tabs->setTabEnabled(1, false);
    if (!course_->RemoveTask(place->Topic, place->Level, place->Ordinal)) {
        messages_.Show(MessageIcon::Error, "Удалить"_w, course_->Problem());
    }
    // The places after it moved up: the one remembered is no longer the same task.
    placed_.reset();
    // Selects the task before the removed one: after removing place 3, place 2; after removing
    // place 1, the task that has become the first.
    AfterCourseChange(place->Topic, place->Level, std::max(1, place->Ordinal - 1));
}

void CourseEditorWindow::MoveTask(int offset) {
    const auto place = courseTree->SelectedPlace();
    if (!course_ || !place || !ConfirmLeaving()) return;
    const int to = place->Ordinal + offset;
    const CourseLevel* entry = course_->Table().FindLevel(place->Topic, place->Level);
    // The first task cannot go higher nor the last one lower; the draft is still open at this
    // point and stays so.
    if (to < 1 || to > static_cast<int>(entry->TaskNumbers.size())) return;
    draft_.reset();
    tabs->setTabEnabled(1, false);
    if (course_->MoveTask(place->Topic, place->Level, place->Ordinal, place->Topic, place->Level,
                          to) == 0) {
        messages_.Show(MessageIcon::Error, "Переместить"_w, course_->Problem());
        AfterCourseChange(place->Topic, place->Level, place->Ordinal);
        return;
    }
    AfterPlacing(place->Topic, place->Level, to);
}

void CourseEditorWindow::MoveTaskToLevel() {
    const auto place = courseTree->SelectedPlace();
    if (!course_ || !place || !ConfirmLeaving()) return;
    QDialog dialog(this);
    dialog.setObjectName("MoveDialog");
    dialog.setWindowTitle(U8("Переместить задачу"));
    auto* form = new QFormLayout(&dialog);
    auto* topic = new QSpinBox(&dialog);
    topic->setObjectName("spnTopic");
    topic->setRange(1, 9);
    topic->setValue(place->Topic);
    auto* level = new QSpinBox(&dialog);
    level->setObjectName("spnLevel");
    level->setRange(1, 9);
    level->setValue(place->Level);
    auto* ordinal = new QSpinBox(&dialog);
    ordinal->setObjectName("spnPlace");
    ordinal->setRange(1, 9);
    // The dialog opens where the task stands, so that a move is a change of one number.
    ordinal->setValue(place->Ordinal);
    form->addRow(U8("Тема:"), topic);
    form->addRow(U8("Уровень:"), level);
    form->addRow(U8("Место в уровне:"), ordinal);
    // The draft is dropped only after the dialog is accepted, so cancelling keeps the task open.
    if (!RunFormDialog(dialog, form, *this, U8("Переместить"))) return;
    draft_.reset();
    tabs->setTabEnabled(1, false);
    // The place goes on as typed, without the cut DropTask makes; a refusal comes back as 0 and is
    // shown with its reason.
    const int number = course_->MoveTask(place->Topic, place->Level, place->Ordinal, topic->value(),
                                         level->value(), ordinal->value());
    if (number == 0) {
        messages_.Show(MessageIcon::Error, "Переместить"_w, course_->Problem());
        AfterCourseChange(place->Topic, place->Level, place->Ordinal);
        return;
    }
    AfterPlacing(topic->value(), level->value(), ordinal->value());
}

void CourseEditorWindow::EditLevelRule(int topic, int level) {
    if (!course_) return;
    const CourseLevel* entry = course_->Table().FindLevel(topic, level);
    if (!entry) return;
    QDialog dialog(this);
    dialog.setObjectName("RuleDialog");
    dialog.setWindowTitle(U8("Правило уровня"));
    auto* form = new QFormLayout(&dialog);
    auto* window = new QSpinBox(&dialog);
    window->setObjectName("spnWindow");
    window->setRange(1, 9);
    window->setValue(entry->WindowSize);
    auto* needed = new QSpinBox(&dialog);
    needed->setObjectName("spnNeeded");
    needed->setRange(1, 9);
    needed->setValue(entry->NeededCount);
    auto* points = new QDoubleSpinBox(&dialog);
    points->setObjectName("spnPoints");
    points->setRange(0.0, 9.9);
    points->setDecimals(1);
    points->setSingleStep(0.5);
    // The course keeps points as whole tenths: 15 is shown as 1.5.
    points->setValue(entry->PointsTenths / 10.0);
    form->addRow(U8("Из последних задач:"), window);
    form->addRow(U8("решить:"), needed);
    form->addRow(U8("Баллов за задачу:"), points);
    if (!RunFormDialog(dialog, form, *this)) return;
    // Back to whole tenths. The conversion cuts off the fraction, so the added 0.5 makes it round:
    // 1.5 gives 15.5 and then 15, and a product a hair below 15 gives 15 too.
    if (!course_->SetLevelRule(topic, level, window->value(), needed->value(),
                               static_cast<int>(points->value() * 10 + 0.5))) {
        messages_.Show(MessageIcon::Error, "Правило уровня"_w, course_->Problem());
    }
    FillCourseTree();
}

void CourseEditorWindow::closeEvent(QCloseEvent* event) {
    if (fieldEditor->Running()) {
        // Run is still at work beneath this event, so the window must not close under it. The
        // first attempt stops the run, and the teacher closes the window again afterwards.
        fieldEditor->Stop();
        event->ignore();
        return;
    }
    // If the changes were to be saved and could not be, the window stays open with them.
    if (!ConfirmLeaving()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace vertunya
