/*
 * Builds the command panel and the algorithm list and turns what the teacher does with them into
 * operations of editor_, which holds the text. Buttons, hot keys, the list's Delete key and its
 * menu end in an editor call whose result goes to Apply; Apply shows the text again and emits
 * SolutionEdited if the operation was done. Showing a solution or selecting a line skips Apply, so
 * neither counts as an edit. The table of commands drives the buttons, their actions and the hot
 * keys alike.
 */
#include "course/ui/solution_recorder.h"

#include <QAction>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

#include "algorithm/algorithm_text.h"
#include "algorithm/commands.h"
#include "algorithm/conditions.h"
#include "text/ui/qt_text.h"

namespace vertunya {

// The groups must create their buttons before the named pointers are read from command_buttons_
// and before the signals are connected, since both steps look a button up by its command. The
// named pointers are second handles on the same buttons, which the panel owns.
SolutionRecorder::SolutionRecorder(Messages& messages, QWidget* parent)
    : QWidget(parent), editor_(messages), messages_(messages) {
    setObjectName("TSolutionRecorder");
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName("PPPanelSystCom");
    auto* buttons = new QVBoxLayout(panel);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto label = [&](const char* text) {
        auto* heading = new QLabel(U8(text), panel);
        heading->setAlignment(Qt::AlignHCenter);
        buttons->addWidget(heading);
    };
    // The buttons of a group, from the same table of commands as the pupil's panel.
    auto group = [&](CommandGroup which) {
        for (const CommandRow& row : kCommandTable) {
            if (row.group != which) continue;
            auto* button = new QPushButton(ToQString(row.caption), panel);
            button->setObjectName(
                QString::fromLatin1(row.button.data(), static_cast<int>(row.button.size())));
            button->setToolTip(ToQString(row.hint));
            // A click must not take the keyboard focus from the list or the recorder, or the keys
            // would go to the button.
            button->setFocusPolicy(Qt::NoFocus);
            buttons->addWidget(button);
            // The command's own value is the index, so the values in the table must run from 0 to
            // one less than its number of rows.
            command_buttons_[static_cast<std::size_t>(row.command)] = button;
        }
    };
    label("Система команд");
    group(CommandGroup::Executor);
    label("Процедуры");
    group(CommandGroup::Procedures);
    label("Управляющие структуры");
    group(CommandGroup::Control);
    PPButtonStep = command_buttons_[static_cast<std::size_t>(Command::Step)];
    PPButtonJump = command_buttons_[static_cast<std::size_t>(Command::Jump)];
    PPButtonTurn = command_buttons_[static_cast<std::size_t>(Command::Turn)];
    PPButtonProc = command_buttons_[static_cast<std::size_t>(Command::Describe)];
    PPButtonDoProc = command_buttons_[static_cast<std::size_t>(Command::Call)];
    PPButtonIf = command_buttons_[static_cast<std::size_t>(Command::Branch)];
    PPButtonWhile = command_buttons_[static_cast<std::size_t>(Command::Loop)];
    buttons->addStretch();
    layout->addWidget(panel, 0, 0);

    lstCom = new AlgorithmList(this);
    lstCom->setObjectName("lstCom");
    lstCom->setToolTip(U8("Строки вставляются над текущей строкой; правая кнопка – удаление"));
    layout->addWidget(lstCom, 0, 1);
    layout->setColumnStretch(1, 1);

    // One connection for each row: plain commands insert a line at once, the others first ask for
    // a procedure name or a condition.
    for (const CommandRow& row : kCommandTable) {
        QPushButton* button = command_buttons_[static_cast<std::size_t>(row.command)];
        switch (row.action) {
            case CommandAction::InsertLine:
                connect(button, &QPushButton::clicked, this,
                        [this, command = row.command] { Apply(editor_.InsertCommand(command)); });
                break;
            case CommandAction::DescribeProcedure:
                connect(button, &QPushButton::clicked, this,
                        [this] { ChooseProcedure(ProcedurePanelMode::Describe); });
                break;
            case CommandAction::CallProcedure:
                connect(button, &QPushButton::clicked, this,
                        [this] { ChooseProcedure(ProcedurePanelMode::Call); });
                break;
            case CommandAction::ChooseBranch:
                connect(button, &QPushButton::clicked, this,
                        [this, button] { ChooseCondition(button, false); });
                break;
            case CommandAction::ChooseLoop:
                connect(button, &QPushButton::clicked, this,
                        [this, button] { ChooseCondition(button, true); });
                break;
        }
    }
    connect(lstCom, &AlgorithmList::LineSelected, this, &SolutionRecorder::SelectLine);
    connect(lstCom, &AlgorithmList::DeletePressed, this,
            [this] { Apply(editor_.PressDeleteKey()); });
    connect(lstCom, &AlgorithmList::MenuRequested, this, &SolutionRecorder::OpenLineMenu);
}

// Loads the text into the editor and picks the line where recording goes on, without emitting
// SolutionEdited. The names are collected from the same lines, so that ChooseProcedure can offer
// the procedures already there.
void SolutionRecorder::ShowSolution(const std::vector<std::string>& lines) {
    AlgorithmText text;
    text.lines = lines;
    editor_.StartWithText(lines, CollectProcedureNames(text));
    // The current line is the main part's last, where the next command goes.
    int end = static_cast<int>(lines.size()) - 1;
    // The first line equal to kEnd wins and later ones are passed over; if there is none, the last
    // line is taken. With kEnd at indexes 6 and 11 the current line is 6.
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (lines[static_cast<std::size_t>(i)] == line_text::kEnd) {
            end = i;
            break;
        }
    }
    // A smaller index, or -1 for an empty solution, leaves the selection as StartWithText made it.
    if (end >= 4) editor_.SelectLine(end);
    lstCom->ShowText(editor_.Text());
}

void SolutionRecorder::SelectLine(int index) {
    editor_.SelectLine(index);
    lstCom->ShowText(editor_.Text());
}

// Disabling the buttons also stops the hot keys, which work through click(). The editor is told as
// well, because the list's clicks, Delete key and menu reach it without a button.
void SolutionRecorder::SetRunning(bool running) {
    editor_.SetRunInProgress(running);
    for (QPushButton* button : command_buttons_) button->setEnabled(!running);
}

// The list is refreshed even when the operation was not done. The text goes in before the
// scrolling, so the row is sought in the new lines, and the signal comes last, so its listeners
// find the list up to date.
void SolutionRecorder::Apply(const EditResult& result) {
    lstCom->ShowText(editor_.Text());
    if (result.FirstVisibleRow) lstCom->ScrollToRow(*result.FirstVisibleRow);
    if (result.Done) emit SolutionEdited();
}

// Branch and loop share one table of conditions and differ only in the heading shown and the
// editor call made.
void SolutionRecorder::ChooseCondition(QPushButton* button, bool loop) {
    QMenu chooser(this);
    chooser.setObjectName(loop ? "PanelWhile" : "PanelIf");
    for (const ConditionRow& row : kConditionTable) {
        QAction* action = chooser.addAction(ToQString(loop ? row.loop_head : row.branch_head));
        // The action carries the condition's value, so the choice does not depend on the wording
        // or order of the menu.
        action->setData(static_cast<int>(row.condition));
    }
    QAction* chosen = chooser.exec(button->mapToGlobal(QPoint(button->width(), 0)));
    // Closing the menu without a choice gives null, and the text stays as it is.
    if (!chosen) return;
    const auto condition = static_cast<Condition>(chosen->data().toInt());
    Apply(loop ? editor_.InsertLoop(condition) : editor_.InsertBranch(condition));
}

// The box offers the known names but can also be typed in, so one dialog serves both old and new
// procedures.
void SolutionRecorder::ChooseProcedure(ProcedurePanelMode mode) {
    QStringList names;
    for (const std::string& name : editor_.ProcedureNames()) names << ToQString(name);
    bool ok = false;
    const QString title =
        mode == ProcedurePanelMode::Describe ? U8("Описание процедуры") : U8("Вызов процедуры");
    const QString name =
        QInputDialog::getItem(this, title, U8("Имя процедуры:"), names, 0, true, &ok);
    if (!ok || name.isEmpty()) return;
    const std::string text = FromQString(name);
    // The match is exact, letter case included: with "Круг" in the list, "Круг" is applied as a
    // known name, while "круг" is entered as a new one.
    const bool known = names.contains(name);
    Apply(known ? editor_.ApplyProcedureName(mode, text)
                : editor_.EnterNewProcedureName(mode, text));
}

// The editor decides which deletions suit the current line, and the menu greys out the rest; the
// empty line is offered whatever that state says.
void SolutionRecorder::OpenLineMenu(const QPoint& global_pos) {
    const ContextMenuState state = editor_.MenuState();
    QMenu menu(this);
    QAction* line = menu.addAction(U8("Удалить строку"));
    QAction* construct = menu.addAction(U8("Удалить конструкцию"));
    QAction* otherwise = menu.addAction(U8("Удалить ветвь ИНАЧЕ"));
    QAction* procedure = menu.addAction(U8("Удалить процедуру"));
    QAction* empty = menu.addAction(U8("Вставить пустую строку"));
    line->setEnabled(state.DeleteLine);
    construct->setEnabled(state.DeleteConstruct);
    otherwise->setEnabled(state.DeleteElse);
    procedure->setEnabled(state.DeleteProcedure);
    // A dismissed menu gives null, which equals none of the actions, so nothing is applied.
    QAction* chosen = menu.exec(global_pos);
    if (chosen == line) Apply(editor_.DeleteLine());
    if (chosen == construct) Apply(editor_.DeleteConstruct());
    if (chosen == otherwise) Apply(editor_.DeleteElse());
    if (chosen == procedure) Apply(editor_.DeleteProcedure());
    if (chosen == empty) Apply(editor_.InsertEmptyLine());
}

void SolutionRecorder::keyPressEvent(QKeyEvent* event) {
    for (const CommandRow& row : kCommandTable) {
        // hot_key is the number of the F key: 2 gives Key_F1 + 2 - 1, which is F2. With Shift,
        // Ctrl or Alt held the key is not taken here.
        if (event->key() == Qt::Key_F1 + row.hot_key - 1 && event->modifiers() == Qt::NoModifier) {
            command_buttons_[static_cast<std::size_t>(row.command)]->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

}  // namespace vertunya
