// The work window's editing controls: the command panel, the two choosers, the procedure
// and comment panels, the algorithm list's keys and its context menu. Every change of the
// text is an operation of the editor; the window shows what it left.

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <functional>
#include <utility>

#include "editor/algorithm_file.h"
#include "editor/ui/algorithm_list.h"
#include "host/messages.h"
#include "text/ui/qt_text.h"
#include "text/win1251_literal.h"
#include "work/ui/command_panel.h"
#include "work/ui/comment_panel.h"
#include "work/ui/condition_chooser.h"
#include "work/ui/procedure_panel.h"
#include "work/ui/work_window.h"

namespace vertunya {

void TfrmVeExe9::ConnectCommandPanel() {
    for (const CommandRow& row : kCommandTable) {
        QPushButton* button = CommandButton(row.command);
        switch (row.action) {
            case CommandAction::InsertLine:
                connect(button, &QPushButton::clicked, this, [this, command = row.command] {
                    ShowEditResult(editor_.InsertCommand(command));
                });
                break;
            case CommandAction::DescribeProcedure:
                connect(button, &QPushButton::clicked, this,
                        [this] { OpenProcedurePanel(ProcedurePanelMode::Describe); });
                break;
            case CommandAction::CallProcedure:
                connect(button, &QPushButton::clicked, this,
                        [this] { OpenProcedurePanel(ProcedurePanelMode::Call); });
                break;
            case CommandAction::ChooseBranch:
                connect(button, &QPushButton::clicked, this,
                        [this, button] { OpenChooser(PanelIf, button, PanelIf->Buttons.front()); });
                break;
            case CommandAction::ChooseLoop:
                connect(button, &QPushButton::clicked, this, [this, button] {
                    OpenChooser(PanelWhile, button, PanelWhile->Buttons.front());
                });
                break;
        }
    }

    for (const ConditionRow& row : kConditionTable) {
        const auto index = static_cast<std::size_t>(row.condition);
        connect(PanelIf->Buttons[index], &QPushButton::clicked, this,
                [this, c = row.condition] { InsertConstruct(PanelIf, PPButtonIf, false, c); });
        connect(PanelWhile->Buttons[index], &QPushButton::clicked, this,
                [this, c = row.condition] { InsertConstruct(PanelWhile, PPButtonWhile, true, c); });
    }
}

void TfrmVeExe9::ConnectEditing() {
    ConnectCommandPanel();
    connect(ListBoxProc, &QListWidget::itemClicked, this, [this] { ApplyListName(false); });

    // Selecting a line moves only the current line: the rows stay as they are.
    connect(lstCom, &AlgorithmList::LineSelected, this,
            [this](int index) { lstCom->ShowCurrentLine(editor_.SelectLine(index)); });
    connect(lstCom, &AlgorithmList::DeletePressed, this,
            [this] { ShowEditResult(editor_.PressDeleteKey()); });
    connect(lstCom, &AlgorithmList::MenuRequested, this, &TfrmVeExe9::OpenEditingMenu);

    // An item chosen from a menu that a time-out's judgement outlived does nothing.
    auto menu_item = [this](QAction* item, std::function<void()> operation) {
        connect(item, &QAction::triggered, this, [this, operation = std::move(operation)] {
            if (menu_opened_at_.has_value() && *menu_opened_at_ != judged_tasks_) return;
            operation();
        });
    };
    menu_item(N1, [this] { ShowEditResult(editor_.DeleteLine()); });
    menu_item(N3, [this] { ShowEditResult(editor_.DeleteConstruct()); });
    menu_item(N2, [this] { ShowEditResult(editor_.DeleteElse()); });
    menu_item(N6, [this] { ShowEditResult(editor_.DeleteProcedure()); });
    menu_item(N4, [this] { ShowEditResult(editor_.DeleteBody(TaskOrdinal(), TaskHasTarget())); });
    menu_item(N5, [this] { ShowEditResult(editor_.InsertEmptyLine()); });
    menu_item(N7, [this] { OpenCommentPanel(); });
    menu_item(N10, [this] { SaveAlgorithm(); });
    menu_item(N11, [this] { LoadAlgorithm(); });
}

void TfrmVeExe9::ShowAlgorithm() {
    lstCom->ShowText(editor_.Text());
    ListStatist->clear();
    for (const std::string& row : editor_.Statistics().Rows()) ListStatist->addItem(ToQString(row));
    PanelProc->ShowNames(editor_.ProcedureNames());
}

void TfrmVeExe9::ShowEditResult(const EditResult& result) {
    ShowAlgorithm();
    if (result.FirstVisibleRow.has_value()) lstCom->ScrollToRow(*result.FirstVisibleRow);
}

void TfrmVeExe9::OpenChooser(QFrame* chooser, QPushButton* pressed, QPushButton* first) {
    // One chooser or panel at a time: two open would hide each other's buttons.
    HideEditingPanels();
    // Beside the pressed button, at the command panel's right edge.
    chooser->move(PPPanelSystCom->geometry().right() + 1,
                  PPPanelSystCom->geometry().top() + pressed->geometry().top());
    chooser->show();
    chooser->raise();
    first->setFocus();
}

void TfrmVeExe9::InsertConstruct(QFrame* chooser, QPushButton* opener, bool loop,
                                 Condition condition) {
    chooser->hide();
    ShowEditResult(loop ? editor_.InsertLoop(condition) : editor_.InsertBranch(condition));
    opener->setFocus();
}

void TfrmVeExe9::OpenProcedurePanel(ProcedurePanelMode mode) {
    HideEditingPanels();
    procedure_mode_ = mode;
    (mode == ProcedurePanelMode::Describe ? PPButtonDoProc : PPButtonProc)->setEnabled(false);
    PanelProc->show();
    PanelProc->raise();
    EditNewProc->clear();
    ListBoxProc->setFocus();
}

void TfrmVeExe9::FinishProcedurePanel() {
    const bool describe = procedure_mode_ == ProcedurePanelMode::Describe;
    (describe ? PPButtonDoProc : PPButtonProc)->setEnabled(command_panel_on_);
    PanelProc->hide();
    (describe ? PPButtonProc : PPButtonDoProc)->setFocus();
}

void TfrmVeExe9::DismissProcedurePanel() {
    PanelProc->hide();
    PPButtonProc->setEnabled(command_panel_on_);
    PPButtonDoProc->setEnabled(command_panel_on_);
    PPButtonDoProc->setFocus();
}

void TfrmVeExe9::ApplyListName(bool by_enter) {
    QListWidgetItem* chosen = ListBoxProc->currentItem();
    const int row = ListBoxProc->currentRow();
    const ProcedureNameList& names = editor_.ProcedureNames();
    EditResult result;
    // The row stands for the name in the list, which its shown text may only begin.
    if (chosen != nullptr && chosen->isSelected() && row >= 0 &&
        row < static_cast<int>(names.size())) {
        const std::string name = names[static_cast<std::size_t>(row)];
        result = editor_.ApplyProcedureName(procedure_mode_, name);
        ShowEditResult(result);
    }
    if (by_enter) {
        DismissProcedurePanel();
    } else if (!result.Refused) {
        FinishProcedurePanel();
    }
}

void TfrmVeExe9::EnterNewName() {
    const QString typed = EditNewProc->text();
    const EditResult result = editor_.EnterNewProcedureName(procedure_mode_, FromQString(typed));
    ShowEditResult(result);
    if (result.Refused) return;
    const QList<QListWidgetItem*> listed = ListBoxProc->findItems(typed, Qt::MatchExactly);
    if (!listed.isEmpty()) ListBoxProc->setCurrentItem(listed.back());
    FinishProcedurePanel();
}

void TfrmVeExe9::OpenCommentPanel() {
    HideEditingPanels();
    PanelComment->show();
    PanelComment->raise();
    EditComment->clear();
    EditComment->setFocus();
}

void TfrmVeExe9::HideEditingPanels() {
    PanelIf->hide();
    PanelWhile->hide();
    PanelComment->hide();
    if (PanelProc->isVisible()) {
        PanelProc->hide();
        PPButtonProc->setEnabled(command_panel_on_);
        PPButtonDoProc->setEnabled(command_panel_on_);
    }
}

bool TfrmVeExe9::HandleEditingKey(QObject* watched, QKeyEvent* key) {
    const int k = key->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (PanelIf->IsButton(watched) || PanelWhile->IsButton(watched)) {
        // Return and Enter act as Space does, so that the pupil can stay on the keyboard.
        if (enter) {
            static_cast<QPushButton*>(watched)->click();
            return true;
        }
        if (k != Qt::Key_Escape) return false;
        static_cast<QWidget*>(watched)->parentWidget()->hide();
        return true;
    }
    if (watched == ListBoxProc) {
        if (k == Qt::Key_Down || k == Qt::Key_Up) {
            PanelProc->MoveNameSelection(k == Qt::Key_Down);
        } else if (enter || k == Qt::Key_Space) {
            // Space applies the name as Enter does, as a list row is picked on the desktop.
            ApplyListName(true);
        } else if (k == Qt::Key_Escape) {
            DismissProcedurePanel();
        } else {
            return false;
        }
        return true;
    }
    if (watched == EditNewProc) {
        if (enter) {
            EnterNewName();
        } else if (k == Qt::Key_Escape) {
            DismissProcedurePanel();
        } else {
            return false;
        }
        return true;
    }
    if (watched == EditComment && enter) {
        const std::string comment = FromQString(EditComment->text());
        PanelComment->hide();
        ShowEditResult(editor_.InsertComment(comment));
        return true;
    }
    return false;
}

void TfrmVeExe9::OpenEditingMenu(const QPoint& global_pos) {
    // Every item on, then the four single deletions by the current line.
    for (QAction* item : ComMenu->actions()) item->setEnabled(true);
    const ContextMenuState state = editor_.MenuState();
    N1->setEnabled(state.DeleteLine);
    N3->setEnabled(state.DeleteConstruct);
    N2->setEnabled(state.DeleteElse);
    N6->setEnabled(state.DeleteProcedure);
    menu_opened_at_ = judged_tasks_;
    ComMenu->exec(global_pos);
    menu_opened_at_.reset();
}

void TfrmVeExe9::SaveAlgorithm() {
    if (!services_.choose_save_file) return;
    // A task whose files were broken has no algorithm; writing nothing would only empty
    // the file the pupil picks.
    if (editor_.Text().lines.empty()) {
        messages_.Show(MessageIcon::Warning, AlgorithmEditor::kWarningCaption,
                       "Алгоритм пуст, сохранять нечего."_w);
        return;
    }
    // The text as it stood when the pupil asked to save it, even if a time-out judged the
    // task and emptied the list while the dialog was open.
    const AlgorithmText text = editor_.Text();
    const std::optional<std::string> path = services_.choose_save_file(this);
    if (path.has_value()) SaveAlgorithmFile(*path, text, messages_);
}

void TfrmVeExe9::LoadAlgorithm() {
    if (!services_.choose_open_file) return;
    const int judged = judged_tasks_;
    const std::optional<std::string> path = services_.choose_open_file(this);
    // A file chosen after a time-out has judged the task is not put into the next one.
    if (!path.has_value() || judged_tasks_ != judged) return;
    if (LoadAlgorithmFile(*path, editor_, messages_)) NMainDebug->setEnabled(true);
    ShowAlgorithm();
    lstCom->ScrollToRow(0);
}

}  // namespace vertunya
