/*
 * Builds the widget tree of the task page and leaves each control in the pointers inherited from
 * TaskPageControls. The constructor lays a grid and hands it, or the tab widget placed in it, to
 * four build steps, each of which fills one region. Nothing is connected or filled with task data
 * here, so the code that reaches the controls must do both. Qt parents own the widgets, so the
 * pointers hold only as long as the page. The same messages object goes to the field editor and
 * the recorder.
 */
#include "course/ui/task_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "course/ui/field_editor.h"
#include "course/ui/solution_recorder.h"
#include "course/ui/statement_edit.h"
#include "tasks/task_definition.h"
#include "text/ui/qt_text.h"

namespace vertunya {

// The grid has the task's label across row 0, the field side in column 0 over rows 1 and 2, and
// the tabs above the check in column 1. Widgets are created in reading order, which Qt also takes
// as the default Tab key order, so moving a build step changes keyboard navigation.
TaskPage::TaskPage(Messages& messages, QWidget* parent) : QWidget(parent) {
    auto* layout = new QGridLayout(this);
    lblTask = new QLabel(this);
    lblTask->setObjectName("lblTask");
    QFont bold = lblTask->font();
    bold.setBold(true);
    lblTask->setFont(bold);
    layout->addWidget(lblTask, 0, 0, 1, 2);
    BuildFieldSide(layout, messages);
    auto* right = new QTabWidget(this);
    right->setObjectName("taskTabs");
    BuildStatementTab(right);
    BuildSolutionTab(right, messages);
    layout->addWidget(right, 1, 1);
    BuildCheck(layout);
    // Spare height is shared about 3 to 2 between the tabs and the check, while the label's row
    // keeps its own height. Column 1 alone stretches, so extra width goes to the right side.
    layout->setRowStretch(1, 3);
    layout->setRowStretch(2, 2);
    layout->setColumnStretch(1, 1);
}

void TaskPage::BuildFieldSide(QGridLayout* layout, Messages& messages) {
    auto* left = new QVBoxLayout();
    auto* sizes = new QHBoxLayout();
    auto* posed = new QHBoxLayout();
    sizes->addWidget(new QLabel(U8("Показать поле:"), this));
    posed->addWidget(new QLabel(U8("Задача ставится и на полях:"), this));
    // One pass makes both controls of a size, so index i means the same size in both arrays:
    // kMinFieldSize + i. The object names carry the size itself, not the index.
    for (std::size_t i = 0; i < 4; ++i) {
        const int size = kMinFieldSize + static_cast<int>(i);
        // Radio buttons with the same parent exclude each other by default. These four share the
        // page as parent, so another radio button made directly on the page would join their
        // group.
        rbtSize[i] = new QRadioButton(QStringLiteral("%1x%1").arg(size), this);
        rbtSize[i]->setObjectName(QStringLiteral("rbtSize%1").arg(size));
        chkSize[i] = new QCheckBox(QStringLiteral("%1x%1").arg(size), this);
        chkSize[i]->setObjectName(QStringLiteral("chkSize%1").arg(size));
        sizes->addWidget(rbtSize[i]);
        if (i > 0) posed->addWidget(chkSize[i]);
    }
    // The box of the smallest size is made so that chkSize has no null entry, but it is put in no
    // layout. Left visible, it would be drawn at the page's top left corner, over the label.
    chkSize[0]->hide();
    sizes->addStretch();
    posed->addStretch();
    left->addLayout(sizes);
    left->addLayout(posed);
    auto* walls = new QHBoxLayout();
    cmbWallTool = new QComboBox(this);
    cmbWallTool->setObjectName("cmbWallTool");
    // The item order carries meaning for code that goes by index: 0 is the plain wall, 1 to 3 are
    // the movable walls of the same number.
    cmbWallTool->addItems({U8("Щелчок по краю: стена"), U8("Щелчок по краю: подвижная 1"),
                           U8("Щелчок по краю: подвижная 2"), U8("Щелчок по краю: подвижная 3")});
    cmbPlacement = new QComboBox(this);
    cmbPlacement->setObjectName("cmbPlacement");
    // The index is one less than the number shown: "положение 2" is index 1.
    cmbPlacement->addItems({U8("положение 1"), U8("положение 2")});
    btnRemoveWall = new QPushButton(U8("Убрать"), this);
    btnRemoveWall->setObjectName("btnRemoveWall");
    btnRemoveWall->setToolTip(U8("Убрать выбранную подвижную стенку"));
    walls->addWidget(cmbWallTool);
    walls->addWidget(cmbPlacement);
    walls->addWidget(btnRemoveWall);
    walls->addStretch();
    left->addLayout(walls);
    const int margin = 8;
    fieldEditor = new FieldEditor(margin, messages, this);
    left->addWidget(fieldEditor);
    left->addStretch();
    layout->addLayout(left, 1, 0, 2, 1);
}

void TaskPage::BuildStatementTab(QTabWidget* tabs) {
    auto* statement = new QWidget(tabs);
    auto* form = new QVBoxLayout(statement);
    auto* statement_label = new QLabel(
        U8("Условие (красные черты: ученик видит целиком только то, что левее и выше их):"),
        statement);
    statement_label->setWordWrap(true);
    form->addWidget(statement_label);
    // The member is a plain QPlainTextEdit pointer, so users see an ordinary text box; the guides
    // come from the overridden paintEvent.
    edtStatement = new StatementEdit(statement);
    edtStatement->setObjectName("edtStatement");
    // The stretch of 1 gives the statement the height left over, as the hint below is capped at 70
    // pixels.
    form->addWidget(edtStatement, 1);
    auto* hint_label = new QLabel(
        U8("Подсказка ученику (для задачи без страницы; одна мысль в строке):"), statement);
    hint_label->setWordWrap(true);
    form->addWidget(hint_label);
    edtHint = new QPlainTextEdit(statement);
    edtHint->setObjectName("edtHint");
    edtHint->setMaximumHeight(70);
    form->addWidget(edtHint);
    auto* time = new QHBoxLayout();
    time->addWidget(new QLabel(U8("Время на решение, секунд:"), statement));
    spnTime = new QSpinBox(statement);
    spnTime->setObjectName("spnTime");
    // The spin box clamps whatever is set outside this range, so a time of 0 would show as 1. It
    // also starts at 1, because its default value of 0 lies below the minimum.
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
    tabs->addTab(statement, U8("Условие"));
}

void TaskPage::BuildSolutionTab(QTabWidget* tabs, Messages& messages) {
    auto* solution = new QWidget(tabs);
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
    recorder = new SolutionRecorder(messages, solution);
    solution_layout->addWidget(recorder, 1);
    auto* runs = new QHBoxLayout();
    // Takes the member pointer by reference, so that the new button lands in the member itself and
    // not in a copy. The buttons stand in the row in the order of the calls.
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
    tabs->addTab(solution, U8("Оптимальное решение"));
    // Stop starts disabled, as no run is going when the page is built; the code that starts a run
    // has to enable it.
    btnStop->setEnabled(false);
}

void TaskPage::BuildCheck(QGridLayout* layout) {
    auto* check = new QGroupBox(U8("Проверка"), this);
    auto* check_layout = new QVBoxLayout(check);
    lstProblems = new QListWidget(check);
    lstProblems->setObjectName("lstProblems");
    lstProblems->setWordWrap(true);
    check_layout->addWidget(lstProblems);
    layout->addWidget(check, 2, 1);
}

}  // namespace vertunya
