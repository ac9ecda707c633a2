/*
 * Builds the editor's main window, with the course tree on one tab and the open task on the other,
 * and connects both to the course folder and the draft. A widget's signal goes to the draft, and
 * an accepted change comes back through DraftChanged, which refills the widgets and runs the
 * diagnosis. While they are refilled, showing_ keeps their signals from being taken for edits.
 * Operations on the course work on files, so the open draft is dropped before them and the tree is
 * read anew afterwards. A running solution holds its caller until it ends, and the controls are
 * locked meanwhile.
 */
#include "course/ui/course_editor_window.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenuBar>
#include <QPainter>
#include <QTabBar>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <filesystem>

#include "algorithm/algorithm_text.h"
#include "course/task_bench.h"
#include "course/task_file_writer.h"
#include "editor/algorithm_file.h"
#include "editor/statistics.h"
#include "tasks/optimal_solution.h"
#include "tasks/task_definition.h"
#include "tasks/verdicts.h"
#include "text/ui/qt_text.h"
#include "text/win1251.h"

namespace vertunya {

namespace {

// Captions go to Qt as UTF-8, while the texts for Messages and for the task are Windows-1251 and
// are written with the _w suffix.
QString U8(const char* text) { return QString::fromUtf8(text); }

// Column 0 of a row carries its address: a topic row its topic, a level row also its level, a task
// row also its place from 1. A role that was not set reads as 0 through toInt, so the tests for ">
// 0" tell the kinds of row apart. The notes under a level carry no address and are passed over by
// the same tests.
constexpr int kTopicRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kPlaceRole = Qt::UserRole + 2;

// The statement's editor, with guides where the work window cuts: a line after the widest
// line it shows uncut, and one under the last line it shows. The guides count characters in
// a font where every character is as wide, exactly as the editor's check counts them, so a
// line that ends before the guide is never reported (and shows whole in the pupil's window).
class StatementEdit : public QPlainTextEdit {
  public:
    explicit StatementEdit(QWidget* parent) : QPlainTextEdit(parent) {
        QFont font(QStringLiteral("Monospace"));
        font.setStyleHint(QFont::TypeWriter);
        font.setPixelSize(10);
        setFont(font);
        setLineWrapMode(QPlainTextEdit::NoWrap);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        // The text is painted first, so that the guides lie over it.
        QPlainTextEdit::paintEvent(event);
        QPainter painter(viewport());
        painter.setPen(QPen(QColor(200, 0, 0), 1, Qt::DashLine));
        const QPointF offset = contentOffset();
        // Starting from the content offset and the document margin keeps the guide at the same
        // character when the text is scrolled sideways.
        const int x =
            static_cast<int>(offset.x() + document()->documentMargin()) +
            fontMetrics().horizontalAdvance(QString(kShownStatementWidth, QLatin1Char('m')));
        painter.drawLine(x, 0, x, viewport()->height());
        // Without wrapping every line is a block of the same height.
        const QRectF first = blockBoundingGeometry(document()->firstBlock()).translated(offset);
        const int y = static_cast<int>(first.top() + kShownStatementLines * first.height());
        painter.drawLine(0, y, viewport()->width(), y);
    }
};

// The course table, whose task rows are dragged to another place or level. The tree never
// moves a row itself: the course moves the task with its files, and the tree is filled anew.
class CourseTree : public QTreeWidget {
  public:
    using Move = std::function<void(CourseTable::Place from, int topic, int level, int place)>;
    CourseTree(QWidget* parent, Move move) : QTreeWidget(parent), move_(std::move(move)) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::InternalMove);
    }

  protected:
    // The base class is not called, and the drop ends as an ignored action, so the view does not
    // take the dragged row out after the drag. The row changes place only when the tree is filled
    // again from the course.
    void dropEvent(QDropEvent* event) override {
        const QTreeWidgetItem* source = currentItem();
        const QTreeWidgetItem* target = itemAt(event->position().toPoint());
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        // Only a task can be dragged, and only onto a level or another task. Topics and notes read
        // as level 0 and the drop is ignored.
        if (!source || !target || source->data(0, kPlaceRole).toInt() <= 0 ||
            target->data(0, kLevelRole).toInt() <= 0) {
            return;
        }
        // The address is taken out as plain numbers because the move runs later from the event
        // loop, when the row pointers may no longer be good.
        const CourseTable::Place from{source->data(0, kTopicRole).toInt(),
                                      source->data(0, kLevelRole).toInt(),
                                      source->data(0, kPlaceRole).toInt()};
        int place = target->data(0, kPlaceRole).toInt();
        const int topic = target->data(0, kTopicRole).toInt();
        const int level = target->data(0, kLevelRole).toInt();
        // Dropped on a level: its first place. On a task: that task's place.
        if (place <= 0) place = 1;
        // After the drag has ended: the move fills the tree anew.
        QTimer::singleShot(0, this,
                           [this, from, topic, level, place] { move_(from, topic, level, place); });
    }

  private:
    Move move_;
};

QString SizesText(const TaskDefinition& task) {
    QStringList sizes;
    for (int size = kMinFieldSize; size <= kMaxFieldSize; ++size) {
        if (task.IsSizeAvailable(size)) sizes << QString::number(size);
    }
    return sizes.join(QStringLiteral(", "));
}

// The sizes can have different numbers of movable walls; the column shows the largest, and 0 when
// there are none.
int MovableWallsOfTask(const TaskDefinition& task) {
    int most = 0;
    for (int size = kMinFieldSize; size <= kMaxFieldSize; ++size) {
        if (const FieldLayout* layout = task.LayoutFor(size))
            most = std::max(most, layout->MovableWallCount);
    }
    return most;
}

// Seconds are padded to two digits: 185 gives 3:05.
QString TimeText(int seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Points are kept in tenths, so 25 is shown as 2,5.
QString PointsText(int tenths) { return QStringLiteral("%1,%2").arg(tenths / 10).arg(tenths % 10); }

// The names keep the backslashes of the course's own naming; CourseFilePath turns them into a host
// path.
std::string SolutionFileName(int number) {
    return Join({"Tasks\\Dec\\nro", IntToText(number), ".txt"});
}
std::string PatternFileName(int number) {
    return Join({"Tasks\\Pat\\nblack", IntToText(number), ".bmp"});
}

}  // namespace

TCourseEditorForm::TCourseEditorForm(Messages& messages, PatternDrawer draw_pattern,
                                     QWidget* parent)
    : QMainWindow(parent), messages_(messages), draw_pattern_(std::move(draw_pattern)) {
    setObjectName("TCourseEditorForm");
    setWindowTitle(U8("Вертуня — редактор курса"));
    tabs = new QTabWidget(this);
    tabs->setObjectName("tabs");
    setCentralWidget(tabs);
    // The order sets the tab numbers: the course page becomes 0 and the task page 1, which the
    // calls to setTabEnabled and setCurrentIndex rely on. The menus come last, but their handlers
    // reach the widgets only when triggered.
    BuildCoursePage();
    BuildTaskPage();
    BuildMenus();
    // Without a draft there is nothing to show on the task page, so it stays closed until OpenTask
    // has loaded one.
    tabs->setTabEnabled(1, false);
}

void TCourseEditorForm::BuildMenus() {
    QMenu* course = menuBar()->addMenu(U8("&Курс"));
    QAction* open = course->addAction(U8("Открыть папку курса…"));
    open->setObjectName("actOpenCourse");
    connect(open, &QAction::triggered, this, [this] {
        // Unsaved work is settled before the folder dialog opens. If saving was chosen and fails,
        // the dialog does not appear and the present course stays open.
        if (fieldEditor->Running() || !ConfirmLeaving()) return;
        const QString dir = QFileDialog::getExistingDirectory(
            this, U8("Папка курса"), course_ ? QString::fromStdString(course_->Dir()) : QString());
        if (dir.isEmpty()) return;
        // The comparison is made only when the path of the installed course is known; an empty one
        // leaves each folder open to choice.
        if (!installed_course_.empty() && SameFolder(dir.toStdString(), installed_course_)) {
            messages_.Show(
                MessageIcon::Warning, "Папка курса"_w,
                "Это курс, установленный для учеников: редактор его не меняет. Откройте свою копию курса."_w);
            return;
        }
        // The signal is sent only after the folder has opened, so its receivers do not get a path
        // that was refused.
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
    // The run works with the draft, so history steps are held off until it ends, besides the menu
    // being disabled for that time.
    connect(actUndo, &QAction::triggered, this, [this] {
        if (draft_ && !fieldEditor->Running() && draft_->Undo()) DraftChanged();
    });
    connect(actRedo, &QAction::triggered, this, [this] {
        if (draft_ && !fieldEditor->Running() && draft_->Redo()) DraftChanged();
    });
}

void TCourseEditorForm::BuildCoursePage() {
    auto* page = new QWidget(tabs);
    auto* layout = new QVBoxLayout(page);
    courseTree =
        new CourseTree(page, [this](CourseTable::Place from, int topic, int level, int place) {
            // The row's numbers stay good across this call: saving refills the tree, but does not
            // change places. The level is looked up only afterwards.
            if (!course_ || !ConfirmLeaving()) return;
            const bool same_level = from.Topic == topic && from.Level == level;
            const CourseLevel* entry = course_->Table().FindLevel(topic, level);
            if (!entry) return;
            // Within a level the task takes the place it was dropped on; in another level the
            // place before the task it was dropped on.
            const int count = static_cast<int>(entry->TaskNumbers.size());
            // In a level of four tasks the last possible place is 4 for one of its own tasks and
            // 5, after the last, for one coming from elsewhere.
            place = std::min(place, same_level ? count : count + 1);
            // A task dropped on itself changes nothing, and the open draft is left alone.
            if (same_level && place == from.Ordinal) return;
            // The draft is closed before its files are moved, so that it cannot later be saved
            // under a number or place that has passed to another task.
            draft_.reset();
            tabs->setTabEnabled(1, false);
            // A result of 0 means that the move failed, with the reason in Problem(). The tree is
            // then filled again with the task selected at its old place.
            if (course_->MoveTask(from.Topic, from.Level, from.Ordinal, topic, level, place) == 0) {
                messages_.Show(MessageIcon::Error, "Переместить"_w, course_->Problem());
                AfterCourseChange(from.Topic, from.Level, from.Ordinal);
                return;
            }
            AfterPlacing(topic, level, place);
        });
    courseTree->setObjectName("courseTree");
    courseTree->setColumnCount(7);
    courseTree->setHeaderLabels({U8("Задача"), U8("Условие (первая строка)"), U8("Цель"),
                                 U8("Поля"), U8("Подв. стенок"), U8("Время"), U8("Учебная")});
    courseTree->header()->setStretchLastSection(false);
    // The statement and the level's rule take what the short columns leave.
    const int widths[] = {125, 505, 65, 70, 90, 55, 65};
    for (int column = 0; column < 7; ++column) courseTree->setColumnWidth(column, widths[column]);
    layout->addWidget(courseTree, 1);
    lblCourse = new QLabel(page);
    lblCourse->setObjectName("lblCourse");
    lblCourse->setWordWrap(true);
    layout->addWidget(lblCourse);

    auto* buttons = new QHBoxLayout();
    // Makes a button in the row, in the order of the calls. The name given is the object name by
    // which the widget can be found from outside.
    auto button = [&](const char* name, const char* caption, auto handler) {
        auto* b = new QPushButton(U8(caption), page);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    button("btnOpen", "Открыть", [this] {
        if (const auto place = SelectedPlace())
            OpenTask(place->Topic, place->Level, place->Ordinal);
    });
    button("btnAdd", "Новая", [this] { AddTask(); });
    button("btnDuplicate", "Дублировать", [this] { DuplicateTask(); });
    button("btnRemove", "Удалить", [this] { RemoveTask(); });
    button("btnUp", "Выше", [this] { MoveTask(-1); });
    button("btnDown", "Ниже", [this] { MoveTask(1); });
    button("btnMove", "В уровень…", [this] { MoveTaskToLevel(); });
    // Works from a task row too, since that row also carries its level.
    button("btnRule", "Правило…", [this] {
        QTreeWidgetItem* item = courseTree->currentItem();
        if (item && item->data(0, kLevelRole).toInt() > 0) {
            EditLevelRule(item->data(0, kTopicRole).toInt(), item->data(0, kLevelRole).toInt());
        }
    });
    layout->addLayout(buttons);
    // A double click opens a task or edits the rule of a level. Topic rows and notes have neither
    // number, so nothing is done for them here.
    connect(courseTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const int place = item->data(0, kPlaceRole).toInt();
        if (place > 0) {
            OpenTask(item->data(0, kTopicRole).toInt(), item->data(0, kLevelRole).toInt(), place);
        } else if (item->data(0, kLevelRole).toInt() > 0) {
            EditLevelRule(item->data(0, kTopicRole).toInt(), item->data(0, kLevelRole).toInt());
        }
    });
    tabs->addTab(page, U8("Курс"));
}

void TCourseEditorForm::BuildTaskPage() {
    auto* page = new QWidget(tabs);
    auto* layout = new QGridLayout(page);
    lblTask = new QLabel(page);
    lblTask->setObjectName("lblTask");
    QFont bold = lblTask->font();
    bold.setBold(true);
    lblTask->setFont(bold);
    layout->addWidget(lblTask, 0, 0, 1, 2);

    // Left: the field with its size and wall tools.
    auto* left = new QVBoxLayout();
    // Which size is shown, and on which sizes the task is posed (always 12x12).
    auto* sizes = new QHBoxLayout();
    auto* posed = new QHBoxLayout();
    sizes->addWidget(new QLabel(U8("Показать поле:"), page));
    posed->addWidget(new QLabel(U8("Задача ставится и на полях:"), page));
    for (int i = 0; i < 4; ++i) {
        const int size = kMinFieldSize + i;
        rbtSize[static_cast<std::size_t>(i)] =
            new QRadioButton(QStringLiteral("%1x%1").arg(size), page);
        rbtSize[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("rbtSize%1").arg(size));
        chkSize[static_cast<std::size_t>(i)] =
            new QCheckBox(QStringLiteral("%1x%1").arg(size), page);
        chkSize[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("chkSize%1").arg(size));
        sizes->addWidget(rbtSize[static_cast<std::size_t>(i)]);
        if (i > 0) posed->addWidget(chkSize[static_cast<std::size_t>(i)]);
        // A change of radio button sends two signals, one for the button going off and one for the
        // button going on. Only the second is used, so the field switches once.
        connect(rbtSize[static_cast<std::size_t>(i)], &QRadioButton::toggled, this,
                [this, size](bool on) {
                    if (on && !showing_) fieldEditor->ShowSize(size);
                });
        connect(chkSize[static_cast<std::size_t>(i)], &QCheckBox::toggled, this,
                [this, size](bool on) {
                    if (!showing_ && draft_ && draft_->SetSizeAvailable(size, on)) DraftChanged();
                });
    }
    // The box for the smallest size exists only to keep the array parallel to the sizes, so
    // ShowDraft can loop over four. It is in no layout, and SetSizeAvailable would refuse its
    // size.
    chkSize[0]->hide();
    sizes->addStretch();
    posed->addStretch();
    left->addLayout(sizes);
    left->addLayout(posed);
    auto* walls = new QHBoxLayout();
    cmbWallTool = new QComboBox(page);
    cmbWallTool->setObjectName("cmbWallTool");
    cmbWallTool->addItems({U8("Щелчок по краю: стена"), U8("Щелчок по краю: подвижная 1"),
                           U8("Щелчок по краю: подвижная 2"), U8("Щелчок по краю: подвижная 3")});
    cmbPlacement = new QComboBox(page);
    cmbPlacement->setObjectName("cmbPlacement");
    cmbPlacement->addItems({U8("положение 1"), U8("положение 2")});
    btnRemoveWall = new QPushButton(U8("Убрать"), page);
    btnRemoveWall->setObjectName("btnRemoveWall");
    btnRemoveWall->setToolTip(U8("Убрать выбранную подвижную стенку"));
    walls->addWidget(cmbWallTool);
    walls->addWidget(cmbPlacement);
    walls->addWidget(btnRemoveWall);
    walls->addStretch();
    left->addLayout(walls);
    const int margin = 8;
    fieldEditor = new TFieldEditor(margin, messages_, page);
    left->addWidget(fieldEditor);
    left->addStretch();
    layout->addLayout(left, 1, 0, 2, 1);
    // The first entry is the ordinary wall and becomes -1; entries 1 to 3 become movable walls 0
    // to 2.
    connect(cmbWallTool, &QComboBox::currentIndexChanged, this,
            [this](int index) { fieldEditor->PlaceMovableWall(index - 1); });
    // The list counts from 0 and placements from 1.
    connect(cmbPlacement, &QComboBox::currentIndexChanged, this,
            [this](int index) { fieldEditor->ShowPlacement(index + 1); });
    // With the ordinary wall chosen the index is -1 and there is nothing to remove. A movable wall
    // that the shown size does not have is refused by the draft. The wall goes from the shown size
    // only.
    connect(btnRemoveWall, &QPushButton::clicked, this, [this] {
        const int index = cmbWallTool->currentIndex() - 1;
        if (draft_ && index >= 0 && draft_->RemoveMovableWall(fieldEditor->ShownSize(), index))
            DraftChanged();
    });
    // The field editor works on the draft it was given and has already made the change when it
    // sends this signal, so only the display and the check remain.
    connect(fieldEditor, &TFieldEditor::FieldEdited, this, [this] { DraftChanged(); });

    // Right: the statement and flags, the solution, and the check's findings.
    auto* right = new QTabWidget(page);
    right->setObjectName("taskTabs");
    auto* statement = new QWidget(right);
    auto* form = new QVBoxLayout(statement);
    auto* statement_label = new QLabel(
        U8("Условие (красные черты: ученик видит целиком только то, что левее и выше их):"),
        statement);
    statement_label->setWordWrap(true);
    form->addWidget(statement_label);
    edtStatement = new StatementEdit(statement);
    edtStatement->setObjectName("edtStatement");
    form->addWidget(edtStatement, 1);
    auto* hint_label = new QLabel(
        U8("Подсказка ученику (для задачи без страницы; одна мысль в строке):"), statement);
    hint_label->setWordWrap(true);
    form->addWidget(hint_label);
    edtHint = new QPlainTextEdit(statement);
    edtHint->setObjectName("edtHint");
    edtHint->setMaximumHeight(70);
    form->addWidget(edtHint);
    // Blank lines at the end are cut before the draft sees them, so an emptied box gives no lines
    // at all, and saving then writes no page.
    connect(edtHint, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_ || !draft_) return;
        std::vector<std::string> lines;
        for (const QString& line : edtHint->toPlainText().split(QLatin1Char('\n')))
            lines.push_back(FromQString(line));
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        if (draft_->SetNewHint(std::move(lines))) DraftChanged();
    });
    auto* time = new QHBoxLayout();
    time->addWidget(new QLabel(U8("Время на решение, секунд:"), statement));
    spnTime = new QSpinBox(statement);
    spnTime->setObjectName("spnTime");
    spnTime->setRange(1, kMaxTimeLimit);
    time->addWidget(spnTime);
    time->addStretch();
    form->addLayout(time);
    chkTarget = new QCheckBox(U8("Цель — точка Б (иначе — рисунок по образцу)"), statement);
    chkTarget->setObjectName("chkTarget");
    chkPattern = new QCheckBox(U8("Образец (рисуется по следу решения)"), statement);
    chkPattern->setObjectName("chkPattern");
    chkStudy = new QCheckBox(U8("Учебная задача"), statement);
    chkStudy->setObjectName("chkStudy");
    for (QCheckBox* box : {chkTarget, chkPattern, chkStudy}) form->addWidget(box);
    right->addTab(statement, U8("Условие"));
    connect(edtStatement, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_ || !draft_) return;
        std::vector<std::string> lines;
        for (const QString& line : edtStatement->toPlainText().split(QLatin1Char('\n'))) {
            lines.push_back(FromQString(line));
        }
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        // Pressing Enter after the last line gives the same lines once the blank end is cut. The
        // draft then reports no change, ShowDraft is not called and the new empty line stays in
        // the box. With the next letter typed there the lines differ and the change is taken.
        if (draft_->SetStatement(std::move(lines))) DraftChanged();
    });
    // setValue in ShowDraft sends the same signal as the user's typing; showing_ tells them apart.
    // The check boxes below are guarded in the same way.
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

    auto* solution = new QWidget(right);
    auto* solution_layout = new QVBoxLayout(solution);
    auto* which = new QHBoxLayout();
    cmbSolution = new QComboBox(solution);
    cmbSolution->setObjectName("cmbSolution");
    btnAddAlternative = new QPushButton(U8("Ещё верное решение"), solution);
    btnAddAlternative->setObjectName("btnAddAlternative");
    btnAddAlternative->setToolTip(
        U8("Записать другое верное решение, как его написал бы ученик: проверка судит и его"));
    btnRemoveAlternative = new QPushButton(U8("Убрать"), solution);
    btnRemoveAlternative->setObjectName("btnRemoveAlternative");
    which->addWidget(cmbSolution, 1);
    which->addWidget(btnAddAlternative);
    which->addWidget(btnRemoveAlternative);
    solution_layout->addLayout(which);
    // Choosing another solution changes what is shown, not the task, so the display is refreshed
    // without a new check. The index is -1 while the list is empty.
    connect(cmbSolution, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (showing_ || !draft_ || index < 0) return;
        shown_solution_ = static_cast<std::size_t>(index);
        ShowDraft();
    });
    // The new solution starts as a skeleton made for this task's place and goal, ready to be
    // filled in. When the draft already holds its limit, AddAlternative returns false and nothing
    // is shown or changed.
    connect(btnAddAlternative, &QPushButton::clicked, this, [this] {
        if (!draft_ ||
            !draft_->AddAlternative(
                MakeSkeleton(draft_->Task().Ordinal, draft_->Definition().HasTarget).lines)) {
            return;
        }
        // Entry 0 is the optimal solution, so the number of alternatives after the addition is the
        // index of the new one: with two before, it is entry 3 and Alternatives[2].
        shown_solution_ = draft_->Task().Alternatives.size();
        DraftChanged();
    });
    connect(btnRemoveAlternative, &QPushButton::clicked, this, [this] {
        // The optimal solution is entry 0 and cannot be removed. Alternative k is entry k + 1,
        // hence the subtraction.
        if (!draft_ || shown_solution_ == 0 || !draft_->RemoveAlternative(shown_solution_ - 1))
            return;
        shown_solution_ = 0;
        DraftChanged();
    });
    recorder = new TSolutionRecorder(messages_, solution);
    solution_layout->addWidget(recorder, 1);
    auto* runs = new QHBoxLayout();
    // The button is stored through the reference, so that RunSolution can later disable it as a
    // member.
    auto run_button = [&](QPushButton*& button, const char* name, const char* caption) {
        button = new QPushButton(U8(caption), solution);
        button->setObjectName(name);
        runs->addWidget(button);
    };
    run_button(btnSlow, "btnSlow", "Медленно");
    run_button(btnQuick, "btnQuick", "Быстро");
    run_button(btnResult, "btnResult", "Результат");
    run_button(btnStop, "btnStop", "Стоп");
    solution_layout->addLayout(runs);
    btnShortest = new QPushButton(U8("Найти кратчайшее"), solution);
    btnShortest->setObjectName("btnShortest");
    solution_layout->addWidget(btnShortest);
    right->addTab(solution, U8("Оптимальное решение"));
    btnStop->setEnabled(false);
    // The recorder holds one solution at a time, and its lines go back to the entry from which
    // they came. Lines equal to those in the draft make no step and no new check.
    connect(recorder, &TSolutionRecorder::SolutionEdited, this, [this] {
        if (!draft_) return;
        const bool changed = shown_solution_ == 0
                                 ? draft_->SetSolution(recorder->Lines())
                                 : draft_->SetAlternative(shown_solution_ - 1, recorder->Lines());
        if (changed) DraftChanged();
    });
    connect(btnSlow, &QPushButton::clicked, this, [this] { RunSolution(SpeedSetting::Do); });
    connect(btnQuick, &QPushButton::clicked, this, [this] { RunSolution(SpeedSetting::Quick); });
    connect(btnResult, &QPushButton::clicked, this, [this] { RunSolution(SpeedSetting::Result); });
    // The click arrives while RunSolution is still inside Run; stopping lets that call return and
    // unlock the window.
    connect(btnStop, &QPushButton::clicked, this, [this] { fieldEditor->Stop(); });
    connect(btnShortest, &QPushButton::clicked, this, [this] { FindShortest(); });
    layout->addWidget(right, 1, 1);

    auto* check = new QGroupBox(U8("Проверка"), page);
    auto* check_layout = new QVBoxLayout(check);
    lstProblems = new QListWidget(check);
    lstProblems->setObjectName("lstProblems");
    lstProblems->setWordWrap(true);
    check_layout->addWidget(lstProblems);
    layout->addWidget(check, 2, 1);
    // The statement and solution get three parts of the spare height and the findings two; the
    // column with the field keeps its own width.
    layout->setRowStretch(1, 3);
    layout->setRowStretch(2, 2);
    layout->setColumnStretch(1, 1);
    tabs->addTab(page, U8("Задача"));
}

// The new folder is opened beside the old one and takes its place only if that worked. After a
// failure the former course and its open task remain as they were.
bool TCourseEditorForm::OpenCourse(const std::string& dir) {
    auto folder = std::make_unique<CourseFolder>(dir);
    if (!folder->IsOpen()) {
        messages_.Show(MessageIcon::Error, "Папка курса"_w, folder->Problem());
        return false;
    }
    course_ = std::move(folder);
    // The remembered place belongs to the course being left; in the new one it would mark a task
    // that nobody has just put there.
    placed_.reset();
    draft_.reset();
    tabs->setTabEnabled(1, false);
    FillCourseTree();
    return true;
}

// Reads each task of the course from its file again, so the tree shows what is on disk and not an
// unsaved draft. Clearing the tree also loses the selection; callers that need it go through
// AfterCourseChange.
void TCourseEditorForm::FillCourseTree() {
    courseTree->clear();
    if (!course_) return;
    int warnings = 0;
    std::vector<std::pair<int, std::vector<std::string>>> solutions;
    for (const CourseTopic& topic : course_->Table().Topics) {
        auto* topic_item = new QTreeWidgetItem(
            courseTree, {U8("Тема %1").arg(topic.Number), ToQString(topic.Title).trimmed()});
        topic_item->setData(0, kTopicRole, topic.Number);
        for (const CourseLevel& level : topic.Levels) {
            const QString rule =
                U8("%1 задач; пройден, когда из последних %2 решены %3; %4 балла за задачу")
                    .arg(level.TaskNumbers.size())
                    .arg(level.WindowSize)
                    .arg(level.NeededCount)
                    .arg(PointsText(level.PointsTenths));
            auto* level_item =
                new QTreeWidgetItem(topic_item, {U8("Уровень %1").arg(level.Number), rule});
            level_item->setData(0, kTopicRole, topic.Number);
            level_item->setData(0, kLevelRole, level.Number);
            std::vector<bool> study;
            for (std::size_t i = 0; i < level.TaskNumbers.size(); ++i) {
                const int number = level.TaskNumbers[i];
                // Reading errors go to an object of their own instead of the window's messages, so
                // filling the tree does not raise one for each damaged file. The row itself says
                // that the task cannot be read.
                RecordedMessages quiet;
                const std::optional<HeldTask> held =
                    LoadHeldTask(course_->Dir(), number, static_cast<int>(i + 1), quiet);
                QStringList columns = {QStringLiteral("%1. %2").arg(i + 1).arg(number)};
                if (held) {
                    const TaskDefinition& task = held->Definition;
                    columns << (task.Statement.empty() ? QString()
                                                       : ToQString(task.Statement.front()))
                            << (task.HasTarget ? U8("т.Б") : U8("образец")) << SizesText(task)
                            << QString::number(MovableWallsOfTask(task)) << TimeText(task.TimeLimit)
                            << (task.StudyTask ? U8("да") : QString());
                    study.push_back(task.StudyTask);
                    solutions.emplace_back(number, held->Solution);
                } else {
                    columns << U8("файл задачи не читается");
                    // An unreadable task still gets an entry, or the flags after it would slip to
                    // the wrong places: with the second of four tasks unreadable, the third flag
                    // must still belong to place 3.
                    study.push_back(false);
                }
                auto* task_item = new QTreeWidgetItem(level_item, columns);
                // The first line of the statement can be wider than its column; the tip gives it
                // in full.
                task_item->setToolTip(1, columns.size() > 1 ? columns[1] : QString());
                task_item->setData(0, kTopicRole, topic.Number);
                task_item->setData(0, kLevelRole, level.Number);
                task_item->setData(0, kPlaceRole, static_cast<int>(i + 1));
            }
            // The places returned count from 1, as the roles do, so one is taken off to find the
            // number. The notes come after the task rows of the level.
            for (const int place : UnreachablePlaces(level, study)) {
                const int number = level.TaskNumbers[static_cast<std::size_t>(place - 1)];
                // A task just put into an unreachable place gets a red note and counts as a
                // warning. For one that was there before, the note is grey and is not counted.
                // placed_ stays set, so later refills mark it again until another task is placed,
                // one is removed or another course is opened.
                const bool just_placed =
                    placed_ && *placed_ == CourseTable::Place{topic.Number, level.Number, place};
                const QString text =
                    just_placed
                        ? U8("Сильный ученик не получит только что поставленную сюда задачу %1 "
                             "(место %2): он проходит уровень раньше; её получат те, кто ещё "
                             "не выполнил правило уровня.")
                        : U8("Сильный ученик задачу %1 (место %2) не получит: она для тех, "
                             "кто ещё не выполнил правило уровня (он проходит уровень раньше).");
                auto* row = new QTreeWidgetItem(
                    level_item,
                    {just_placed ? U8("   (!)") : U8("   (i)"), text.arg(number).arg(place)});
                row->setToolTip(1, row->text(1));
                const QColor colour = just_placed ? QColor(180, 0, 0) : QColor(90, 90, 90);
                row->setForeground(0, colour);
                row->setForeground(1, colour);
                if (just_placed) ++warnings;
            }
        }
    }
    QStringList shared;
    for (const auto& [first, second] : TasksSharingASolution(solutions)) {
        shared << QStringLiteral("%1 и %2").arg(first).arg(second);
    }
    // Each pair of tasks with a shared solution counts as one warning. Three tasks sharing one
    // solution can thus add more than one.
    warnings += static_cast<int>(shared.size());
    courseTree->expandAll();
    // The folder appears twice in the text under the same marker, and one arg call fills both.
    lblCourse->setText(
        U8("Папка курса: %1.  Ученики читают её, когда в настройках школы "
           "(/etc/vertunya/vertunya.ini) стоит строка «#Папка курса = %1».  Предупреждений: %2.")
            .arg(QString::fromStdString(course_->Dir()))
            .arg(warnings));
}

// Gives an address only for a task row; a level, a topic, a note or no selection gives nothing,
// and the commands that need a task then do nothing.
std::optional<CourseTable::Place> TCourseEditorForm::SelectedPlace() const {
    const QTreeWidgetItem* item = courseTree->currentItem();
    if (!item || item->data(0, kPlaceRole).toInt() <= 0) return std::nullopt;
    return CourseTable::Place{item->data(0, kTopicRole).toInt(), item->data(0, kLevelRole).toInt(),
                              item->data(0, kPlaceRole).toInt()};
}

// The number is looked up after the question about unsaved changes. If the file cannot be read,
// the user sees the reason through messages_ and a draft already open stays open.
void TCourseEditorForm::OpenTask(int topic, int level, int place) {
    if (!course_ || !ConfirmLeaving()) return;
    const CourseLevel* entry = course_->Table().FindLevel(topic, level);
    if (!entry || place < 1 || place > static_cast<int>(entry->TaskNumbers.size())) return;
    const int number = entry->TaskNumbers[static_cast<std::size_t>(place - 1)];
    std::optional<HeldTask> held = LoadHeldTask(course_->Dir(), number, place, messages_);
    if (!held) return;
    // The skeleton is put in before the draft is made, so it is part of the draft's saved copy and
    // the task does not open as modified.
    if (held->Solution.empty())
        held->Solution = MakeSkeleton(place, held->Definition.HasTarget).lines;
    draft_.emplace(std::move(*held));
    open_place_ = {topic, level, place};
    shown_solution_ = 0;
    // The field editor works on this very object through the pointer, so it is told of the draft
    // before the page is shown and the first refresh calls it.
    fieldEditor->SetDraft(&*draft_);
    tabs->setTabEnabled(1, true);
    tabs->setCurrentIndex(1);
    DraftChanged();
}

// To be called after each change of the task. The display comes first, since it also brings the
// shown size and the shown solution back into range.
void TCourseEditorForm::DraftChanged() {
    ShowDraft();
    Check();
}

// Fills the widgets from the draft, which alone holds the task's state. The setters below send the
// same signals as the user's own edits, and showing_ makes the handlers ignore them. It is cleared
// on the last line, so a return added in between would leave editing dead.
void TCourseEditorForm::ShowDraft() {
    if (!draft_) return;
    showing_ = true;
    const TaskDefinition& task = draft_->Definition();
    lblTask->setText(U8("Задача %1 — тема %2, уровень %3, место %4%5")
                         .arg(task.TaskNumber)
                         .arg(open_place_.Topic)
                         .arg(open_place_.Level)
                         .arg(open_place_.Ordinal)
                         .arg(draft_->Modified() ? U8("  (не сохранена)") : QString()));
    int shown = fieldEditor->ShownSize();
    // The size on view may have just been switched off or taken away by Undo; the smallest one is
    // shown instead.
    if (!task.IsSizeAvailable(shown)) shown = kMinFieldSize;
    for (int i = 0; i < 4; ++i) {
        const int size = kMinFieldSize + i;
        chkSize[static_cast<std::size_t>(i)]->setChecked(task.IsSizeAvailable(size));
        rbtSize[static_cast<std::size_t>(i)]->setEnabled(task.IsSizeAvailable(size));
        rbtSize[static_cast<std::size_t>(i)]->setChecked(size == shown);
    }
    fieldEditor->ShowSize(shown);
    QStringList lines;
    for (const std::string& line : task.Statement) lines << ToQString(line);
    // setPlainText puts the cursor at the start, so the text is replaced only when it differs from
    // the draft, as after Undo. While the user types, the two agree and the cursor stays where it
    // is.
    if (edtStatement->toPlainText() != lines.join(QLatin1Char('\n'))) {
        edtStatement->setPlainText(lines.join(QLatin1Char('\n')));
    }
    edtHint->setEnabled(!draft_->Task().HasPage);
    if (draft_->Task().HasPage) {
        // This notice is no hint of the task; it does not reach the draft because showing_ is set.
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
    // Undo can take away the alternative on view. Falling back to the optimal solution keeps the
    // index valid for ShownSolution.
    if (shown_solution_ > alternatives) shown_solution_ = 0;
    // The entries depend only on their number, so the list is built again only when that changes.
    // Clearing it would otherwise also reset the choice on each refresh.
    if (cmbSolution->count() != static_cast<int>(alternatives + 1)) {
        cmbSolution->clear();
        cmbSolution->addItem(U8("Оптимальное решение"));
        for (std::size_t k = 1; k <= alternatives; ++k) {
            cmbSolution->addItem(U8("Другое верное решение %1").arg(k));
        }
    }
    cmbSolution->setCurrentIndex(static_cast<int>(shown_solution_));
    btnRemoveAlternative->setEnabled(shown_solution_ > 0);
    // The search result replaces the optimal solution, so the button works only while that one is
    // shown.
    btnShortest->setEnabled(shown_solution_ == 0);
    // As with the statement, the recorder is refilled only when its lines differ, so an edit made
    // in it is not loaded back over itself.
    if (recorder->Lines() != ShownSolution()) recorder->ShowSolution(ShownSolution());
    actUndo->setEnabled(draft_->CanUndo());
    actRedo->setEnabled(draft_->CanRedo());
    showing_ = false;
}

// Needs an open draft and an index that ShowDraft has brought into range. The reference points
// into the draft and must not be kept across a change.
const std::vector<std::string>& TCourseEditorForm::ShownSolution() const {
    const HeldTask& task = draft_->Task();
    return shown_solution_ == 0 ? task.Solution : task.Alternatives[shown_solution_ - 1];
}

void TCourseEditorForm::Check() {
    lstProblems->clear();
    if (!draft_) return;
    const std::vector<std::string> problems = DiagnoseTask(draft_->Task());
    for (const std::string& problem : problems) {
        // Naming the list as the parent also adds the item to it, and the list deletes it when it
        // is cleared.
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

// Locks the window, runs the shown solution on the field and unlocks it again. Run comes back only
// when the run has ended or been stopped, and events are handled meanwhile, which is why so much
// is disabled first and why a second start is refused at the top.
void TCourseEditorForm::RunSolution(SpeedSetting speed) {
    if (!draft_ || fieldEditor->Running()) return;
    // The casts give the braced list one element type; with different button and tree pointers it
    // could not be deduced.
    for (QWidget* widget : {static_cast<QWidget*>(btnSlow), static_cast<QWidget*>(btnQuick),
                            static_cast<QWidget*>(btnResult), static_cast<QWidget*>(btnShortest),
                            static_cast<QWidget*>(courseTree)}) {
        widget->setEnabled(false);
    }
    recorder->SetRunning(true);
    // Nothing may change the task or the course while its solution runs.
    tabs->tabBar()->setEnabled(false);
    menuBar()->setEnabled(false);
    // Stop is the one run button left usable while the solution runs.
    btnStop->setEnabled(true);
    // The run shows the solution with its header, as the pupil's list would.
    fieldEditor->Run(CompleteOptimalLines(ShownSolution(), draft_->Task().Ordinal,
                                          draft_->Definition().HasTarget),
                     speed, [this](int index) { recorder->lstCom->MarkLine(index); });
    btnStop->setEnabled(false);
    tabs->tabBar()->setEnabled(true);
    menuBar()->setEnabled(true);
    recorder->SetRunning(false);
    for (QWidget* widget : {static_cast<QWidget*>(btnSlow), static_cast<QWidget*>(btnQuick),
                            static_cast<QWidget*>(btnResult), static_cast<QWidget*>(btnShortest),
                            static_cast<QWidget*>(courseTree)}) {
        widget->setEnabled(true);
    }
    // The run may have shown header lines that the stored solution lacks; the recorder gets the
    // stored form back for editing.
    recorder->ShowSolution(ShownSolution());
    // The loop above enabled this button along with the rest, which is wrong while an alternative
    // is shown, so its own rule is applied again.
    btnShortest->setEnabled(shown_solution_ == 0);
}

// Searches for the shortest solution and offers it only if it has fewer commands than the one
// recorded. The optimal solution in the draft is compared, not the alternatives.
void TCourseEditorForm::FindShortest() {
    if (!draft_) return;
    std::string why;
    const std::optional<std::vector<std::string>> shortest = ShortestSolution(draft_->Task(), why);
    if (!shortest) {
        messages_.Show(MessageIcon::Information, "Найти кратчайшее"_w, why);
        return;
    }
    // The search gives a whole algorithm, so the recorded solution is completed to one before
    // counting and the two numbers mean the same.
    const int found = CountStatistics(*shortest).Commands;
    const int mine =
        CountStatistics(CompleteOptimalLines(draft_->Task().Solution, draft_->Task().Ordinal,
                                             draft_->Definition().HasTarget))
            .Commands;
    // An equal count is no gain: with 12 recorded and 12 found the user is told that it is already
    // the shortest, with 10 found the replacement is offered.
    if (found >= mine) {
        messages_.Show(
            MessageIcon::Information, "Найти кратчайшее"_w,
            Join({"Записанное решение уже кратчайшее: "_w, IntToText(mine), " команд."_w}));
        return;
    }
    if (messages_.Ask("Найти кратчайшее"_w, Join({"Найдено решение из "_w, IntToText(found),
                                                  " команд, в записанном их "_w, IntToText(mine),
                                                  ". Записать найденное?"_w}))) {
        // Goes through the draft as an ordinary step, so Undo brings the earlier solution back.
        // Nothing is written to disk yet.
        if (draft_->SetSolution(*shortest)) DraftChanged();
    }
}

// Writes the task file, the solution and the alternatives, then the hint page and the picture, and
// marks the draft saved only at the end. A failure on the way returns false with the draft not
// marked; files written before it stay written, and a new save writes them again.
bool TCourseEditorForm::SaveTask() {
    if (!draft_ || !course_ || fieldEditor->Running()) return false;
    const std::string& dir = course_->Dir();
    const TaskDefinition& task = draft_->Definition();
    const int number = task.TaskNumber;
    // The && skips the solution when the task file could not be written, and the loops below stop
    // in the same way on `written`.
    bool written =
        SaveTaskFile(dir, task) == SaveResult::Saved &&
        WriteCourseFile(dir, SolutionFileName(number),
                        AlgorithmFileBytes(draft_->Task().Solution)) == SaveResult::Saved;
    const std::vector<std::vector<std::string>>& alternatives = draft_->Task().Alternatives;
    for (std::size_t k = 0; written && k < alternatives.size(); ++k) {
        // Files are numbered from 1 and the list from 0.
        written = WriteCourseFile(dir, AlternativeFileName(number, static_cast<int>(k + 1)),
                                  AlgorithmFileBytes(alternatives[k])) == SaveResult::Saved;
    }
    // Solutions removed in the editor leave no file behind.
    for (int k = static_cast<int>(alternatives.size()) + 1; written && k <= kMaxAlternatives; ++k) {
        std::error_code ec;
        // The file is often not there at all; with the error code given, that raises no exception
        // and the result is not looked at.
        std::filesystem::remove(CourseFilePath(dir, AlternativeFileName(number, k)), ec);
    }
    if (!written) {
        messages_.Show(MessageIcon::Error, "Сохранение"_w, "Не удалось записать файлы задачи."_w);
        return false;
    }
    // A page that already exists is left alone, and without hint lines none is made.
    if (!draft_->Task().HasPage && !draft_->Task().NewHint.empty()) {
        const std::string page = Join({"Tasks\\Hel\\p", IntToText(number), "p1.htm"});
        if (WriteCourseFile(dir, page, HintPageBytes(number, draft_->Task().NewHint)) !=
            SaveResult::Saved) {
            messages_.Show(MessageIcon::Error, "Сохранение"_w,
                           "Не удалось записать страницу подсказки."_w);
            return false;
        }
        // Done at once, before the picture: if drawing fails, the page is on disk already and the
        // draft must know it.
        draft_->PageWritten();
    }
    const std::string pattern = CourseFilePath(dir, PatternFileName(number));
    if (task.ShowsPattern) {
        // The drawer gets only the folder and the number, not the draft, so the task and solution
        // files have to be on disk before this call. Having no drawer counts as a failure.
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
    // Takes the "not saved" mark out of the title; the tree is then read again because the
    // statement, sizes or time in its rows may have changed.
    ShowDraft();
    FillCourseTree();
    return true;
}

// True means that the caller may go on. If the user agrees to save, the outcome of saving decides,
// so a failed write stops the caller and the changes are still there. If the user declines, the
// draft is left as it is, and dropping it is up to the caller.
bool TCourseEditorForm::ConfirmLeaving() {
    if (!draft_ || !draft_->Modified()) return true;
    if (messages_.Ask("Задача изменена"_w, "Сохранить изменения задачи?"_w)) return SaveTask();
    return true;
}

// Fills the tree and selects the row with this address. When there is no such row, as after the
// last task of a level has been removed, nothing is selected.
void TCourseEditorForm::AfterCourseChange(int topic, int level, int place) {
    FillCourseTree();
    // The tree's row of the task, so that the next operation acts on it again.
    for (QTreeWidgetItemIterator it(courseTree); *it; ++it) {
        if ((*it)->data(0, kTopicRole).toInt() == topic &&
            (*it)->data(0, kLevelRole).toInt() == level &&
            (*it)->data(0, kPlaceRole).toInt() == place) {
            courseTree->setCurrentItem(*it);
            break;
        }
    }
}

void TCourseEditorForm::AfterPlacing(int topic, int level, int place) {
    // Must be set before the tree is filled, since the filling reads it to mark the task in red
    // where it cannot be reached.
    placed_ = CourseTable::Place{topic, level, place};
    AfterCourseChange(topic, level, place);
}

void TCourseEditorForm::AddTask() {
    if (!course_) return;
    QTreeWidgetItem* item = courseTree->currentItem();
    if (!item || item->data(0, kLevelRole).toInt() <= 0) {
        messages_.Show(MessageIcon::Information, "Новая задача"_w,
                       "Выберите уровень или задачу, за которой встанет новая."_w);
        return;
    }
    if (!ConfirmLeaving()) return;
    const int topic = item->data(0, kTopicRole).toInt();
    const int level = item->data(0, kLevelRole).toInt();
    const int after = item->data(0, kPlaceRole).toInt();
    const CourseLevel* entry = course_->Table().FindLevel(topic, level);
    // A selected task at place 2 puts the new one at 3; with the level row selected the place
    // reads 0 and the new task goes to the end.
    const int place = after > 0 ? after + 1 : static_cast<int>(entry->TaskNumbers.size()) + 1;
    TaskDefinition task;
    task.HasTarget = true;
    task.TimeLimit = 180;
    task.Statement = {std::string("Приведите Вертуню из точки А в точку Б."_w)};
    task.Layouts[0].Available = true;
    // Rows count downward, so the start is the lower left cell and the target the upper right one
    // of a 12x12 field.
    task.Layouts[0].Layout.Start = {0, 11};
    task.Layouts[0].Layout.StartDirection = kEast;
    task.Layouts[0].Layout.Target = {11, 0};
    // The size menu is set to agree with the layouts by hand, because this task is not made
    // through a draft, where SetSizeAvailable would settle it.
    task.SizeMenu.ItemUsable[0] = true;
    draft_.reset();
    // The course gives the new task its number; 0 means that it was not added, and Problem() holds
    // the reason.
    const int number = course_->AddTask(topic, level, place, task, MakeSkeleton(place, true).lines);
    if (number == 0) {
        messages_.Show(MessageIcon::Error, "Новая задача"_w, course_->Problem());
        return;
    }
    AfterPlacing(topic, level, place);
    OpenTask(topic, level, place);
}

void TCourseEditorForm::DuplicateTask() {
    // The address is held as numbers, so it outlives the tree rows, which are made anew if the
    // question below leads to a save.
    const auto place = SelectedPlace();
    if (!course_ || !place || !ConfirmLeaving()) return;
    draft_.reset();
    tabs->setTabEnabled(1, false);
    if (course_->DuplicateTask(place->Topic, place->Level, place->Ordinal) == 0) {
        messages_.Show(MessageIcon::Error, "Дублировать"_w, course_->Problem());
        AfterCourseChange(place->Topic, place->Level, place->Ordinal);
        return;
    }
    // The copy stands right after its original; it is selected and counts as the task just placed.
    AfterPlacing(place->Topic, place->Level, place->Ordinal + 1);
}

void TCourseEditorForm::RemoveTask() {
    const auto place = SelectedPlace();
    if (!course_ || !place) return;
    if (!messages_.Ask("Удалить"_w, "Удалить задачу из уровня вместе с её файлами?"_w)) return;
    draft_.reset();
    tabs->setTabEnabled(1, false);
    if (!course_->RemoveTask(place->Topic, place->Level, place->Ordinal)) {
        messages_.Show(MessageIcon::Error, "Удалить"_w, course_->Problem());
    }
    // The places after it moved up: the one remembered is no longer the same task.
    placed_.reset();
    // Selects the task before the removed one. After removing the first, place 1 is now held by
    // the task that followed it, if there is one.
    AfterCourseChange(place->Topic, place->Level, std::max(1, place->Ordinal - 1));
}

// The offset is -1 for up and 1 for down.
void TCourseEditorForm::MoveTask(int offset) {
    const auto place = SelectedPlace();
    if (!course_ || !place || !ConfirmLeaving()) return;
    const int to = place->Ordinal + offset;
    const CourseLevel* entry = course_->Table().FindLevel(place->Topic, place->Level);
    // At either end of the level nothing moves. The test comes before the draft is dropped, so the
    // open task stays open.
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

void TCourseEditorForm::MoveTaskToLevel() {
    const auto place = SelectedPlace();
    if (!course_ || !place || !ConfirmLeaving()) return;
    QDialog dialog(this);
    dialog.setObjectName("MoveDialog");
    dialog.setWindowTitle(U8("Переместить задачу"));
    auto* form = new QFormLayout(&dialog);
    auto* topic = new QSpinBox(&dialog);
    topic->setObjectName("spnTopic");
    // The boxes do not know which topics and levels the course has or how long they are. The
    // choice is passed on as it is, and a refusal comes back from the course as number 0.
    topic->setRange(1, 9);
    topic->setValue(place->Topic);
    auto* level = new QSpinBox(&dialog);
    level->setObjectName("spnLevel");
    level->setRange(1, 9);
    level->setValue(place->Level);
    auto* ordinal = new QSpinBox(&dialog);
    ordinal->setObjectName("spnPlace");
    ordinal->setRange(1, 9);
    ordinal->setValue(1);
    form->addRow(U8("Тема:"), topic);
    form->addRow(U8("Уровень:"), level);
    form->addRow(U8("Место в уровне:"), ordinal);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(U8("Переместить"));
    buttons->button(QDialogButtonBox::Cancel)->setText(U8("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // Up to here nothing has changed: cancelling leaves the open draft in place.
    if (dialog.exec() != QDialog::Accepted) return;
    draft_.reset();
    tabs->setTabEnabled(1, false);
    const int number = course_->MoveTask(place->Topic, place->Level, place->Ordinal, topic->value(),
                                         level->value(), ordinal->value());
    if (number == 0) {
        messages_.Show(MessageIcon::Error, "Переместить"_w, course_->Problem());
        AfterCourseChange(place->Topic, place->Level, place->Ordinal);
        return;
    }
    AfterPlacing(topic->value(), level->value(), ordinal->value());
}

// The rule belongs to the course table and not to a task, so the open draft is neither saved nor
// closed.
void TCourseEditorForm::EditLevelRule(int topic, int level) {
    if (!course_) return;
    const CourseLevel* entry = course_->Table().FindLevel(topic, level);
    if (!entry) return;
    QDialog dialog(this);
    dialog.setObjectName("RuleDialog");
    dialog.setWindowTitle(U8("Правило уровня"));
    auto* form = new QFormLayout(&dialog);
    auto* window = new QSpinBox(&dialog);
    window->setRange(1, 9);
    window->setValue(entry->WindowSize);
    auto* needed = new QSpinBox(&dialog);
    needed->setRange(1, 9);
    needed->setValue(entry->NeededCount);
    auto* points = new QDoubleSpinBox(&dialog);
    points->setRange(0.0, 9.9);
    points->setDecimals(1);
    points->setSingleStep(0.5);
    points->setValue(entry->PointsTenths / 10.0);
    form->addRow(U8("Из последних задач:"), window);
    form->addRow(U8("решить:"), needed);
    form->addRow(U8("Баллов за задачу:"), points);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(U8("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return;
    // Points go back to tenths with rounding: 2.3 times 10 plus 0.5 is about 23.5 and gives 23.
    // Without the half, a product slightly under 23 would be cut to 22.
    if (!course_->SetLevelRule(topic, level, window->value(), needed->value(),
                               static_cast<int>(points->value() * 10 + 0.5))) {
        messages_.Show(MessageIcon::Error, "Правило уровня"_w, course_->Problem());
    }
    // The rule text in the level row and the notes on unreachable tasks both depend on the new
    // numbers, so the tree is filled again.
    FillCourseTree();
}

void TCourseEditorForm::closeEvent(QCloseEvent* event) {
    // The close request comes while Run is still on the call stack, and its caller goes on to use
    // the widgets. The run is only stopped here; the window has to be closed once more after it.
    if (fieldEditor->Running()) {
        fieldEditor->Stop();
        event->ignore();
        return;
    }
    // The window stays open when saving was asked for and failed, so the changes are not lost.
    if (!ConfirmLeaving()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace vertunya
