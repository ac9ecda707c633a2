#include "course/ui/solution_recorder.h"

#include <QAction>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "algorithm/algorithm_text.h"
#include "text/ui/qt_text.h"

namespace vertunya {

namespace {

QString U8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TSolutionRecorder::TSolutionRecorder(Messages& messages, QWidget* parent)
    : QWidget(parent), editor_(messages), messages_(messages) {
    setObjectName("TSolutionRecorder");
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName("PPPanelSystCom");
    auto* buttons = new QVBoxLayout(panel);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto add = [&](QPushButton*& button, const char* name, const char* caption, const char* hint) {
        button = new QPushButton(U8(caption), panel);
        button->setObjectName(name);
        button->setToolTip(U8(hint));
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    };
    auto label = [&](const char* text) {
        auto* heading = new QLabel(U8(text), panel);
        heading->setAlignment(Qt::AlignHCenter);
        buttons->addWidget(heading);
    };
    label("Система команд");
    add(PPButtonStep, "PPButtonStep", "ШАГ            F2", "ШАГ – шаг вперёд с рисованием следа");
    add(PPButtonJump, "PPButtonJump", "ПРЫЖОК   F3", "ПРЫЖОК – шаг вперёд без следа");
    add(PPButtonTurn, "PPButtonTurn", "ПОВОРОТ   F4", "ПОВОРОТ – поворот налево на 90 градусов");
    label("Процедуры");
    add(PPButtonProc, "PPButtonProc", "ОПИСАНИЕ F5", "Вставить описание процедуры");
    add(PPButtonDoProc, "PPButtonDoProc", "ВЫЗОВ        F6", "Вставить вызов процедуры");
    label("Управляющие структуры");
    add(PPButtonIf, "PPButtonIf", "ВЕТВЛЕНИЕ  F7", "Вставить ветвление");
    add(PPButtonWhile, "PPButtonWhile", "ЦИКЛ            F8", "Вставить цикл");
    buttons->addStretch();
    layout->addWidget(panel, 0, 0);

    lstCom = new AlgorithmList(this);
    lstCom->setObjectName("lstCom");
    lstCom->setToolTip(U8("Строки вставляются над текущей строкой; правая кнопка – удаление"));
    layout->addWidget(lstCom, 0, 1);
    layout->setColumnStretch(1, 1);

    connect(PPButtonStep, &QPushButton::clicked, this,
            [this] { Apply(editor_.InsertCommand(Command::Step)); });
    connect(PPButtonJump, &QPushButton::clicked, this,
            [this] { Apply(editor_.InsertCommand(Command::Jump)); });
    connect(PPButtonTurn, &QPushButton::clicked, this,
            [this] { Apply(editor_.InsertCommand(Command::Turn)); });
    connect(PPButtonProc, &QPushButton::clicked, this,
            [this] { ChooseProcedure(ProcedurePanelMode::Describe); });
    connect(PPButtonDoProc, &QPushButton::clicked, this,
            [this] { ChooseProcedure(ProcedurePanelMode::Call); });
    connect(PPButtonIf, &QPushButton::clicked, this,
            [this] { ChooseCondition(PPButtonIf, false); });
    connect(PPButtonWhile, &QPushButton::clicked, this,
            [this] { ChooseCondition(PPButtonWhile, true); });
    connect(lstCom, &AlgorithmList::LineSelected, this, [this](int index) {
        editor_.SelectLine(index);
        lstCom->ShowText(editor_.Text());
    });
    connect(lstCom, &AlgorithmList::DeletePressed, this,
            [this] { Apply(editor_.PressDeleteKey()); });
    connect(lstCom, &AlgorithmList::MenuRequested, this, &TSolutionRecorder::OpenLineMenu);
}

void TSolutionRecorder::ShowSolution(const std::vector<std::string>& lines) {
    AlgorithmText text;
    text.lines = lines;
    editor_.StartWithText(lines, CollectProcedureNames(text));
    // The current line is the main part's last, where the next command goes.
    int end = static_cast<int>(lines.size()) - 1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (lines[static_cast<std::size_t>(i)] == line_text::kEnd) {
            end = i;
            break;
        }
    }
    if (end >= 4) editor_.SelectLine(end);
    lstCom->ShowText(editor_.Text());
}

void TSolutionRecorder::SetRunning(bool running) {
    editor_.SetRunInProgress(running);
    for (QPushButton* button : {PPButtonStep, PPButtonJump, PPButtonTurn, PPButtonProc,
                                PPButtonDoProc, PPButtonIf, PPButtonWhile}) {
        button->setEnabled(!running);
    }
}

void TSolutionRecorder::Apply(const EditResult& result) {
    lstCom->ShowText(editor_.Text());
    if (result.FirstVisibleRow) lstCom->ScrollToRow(*result.FirstVisibleRow);
    if (result.Done) emit SolutionEdited();
}

void TSolutionRecorder::ChooseCondition(QPushButton* button, bool loop) {
    QMenu chooser(this);
    chooser.setObjectName(loop ? "PanelWhile" : "PanelIf");
    QAction* wall = chooser.addAction(loop ? U8("ПОКА впереди стена") : U8("ЕСЛИ впереди стена"));
    QAction* no_wall =
        chooser.addAction(loop ? U8("ПОКА впереди НЕ стена") : U8("ЕСЛИ впереди НЕ стена"));
    QAction* chosen = chooser.exec(button->mapToGlobal(QPoint(button->width(), 0)));
    if (!chosen) return;
    const WallCondition condition = chosen == wall ? WallCondition::Wall : WallCondition::NoWall;
    (void)no_wall;
    Apply(loop ? editor_.InsertLoop(condition) : editor_.InsertBranch(condition));
}

void TSolutionRecorder::ChooseProcedure(ProcedurePanelMode mode) {
    QStringList names;
    for (const std::string& name : editor_.ProcedureNames()) names << ToQString(name);
    bool ok = false;
    const QString title =
        mode == ProcedurePanelMode::Describe ? U8("Описание процедуры") : U8("Вызов процедуры");
    const QString name =
        QInputDialog::getItem(this, title, U8("Имя процедуры:"), names, 0, true, &ok);
    if (!ok || name.isEmpty()) return;
    const std::string text = FromQString(name);
    const bool known = names.contains(name);
    Apply(known ? editor_.ApplyProcedureName(mode, text)
                : editor_.EnterNewProcedureName(mode, text));
}

void TSolutionRecorder::OpenLineMenu(const QPoint& global_pos) {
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
    QAction* chosen = menu.exec(global_pos);
    if (chosen == line) Apply(editor_.DeleteLine());
    if (chosen == construct) Apply(editor_.DeleteConstruct());
    if (chosen == otherwise) Apply(editor_.DeleteElse());
    if (chosen == procedure) Apply(editor_.DeleteProcedure());
    if (chosen == empty) Apply(editor_.InsertEmptyLine());
}

void TSolutionRecorder::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_F2:
            PPButtonStep->click();
            return;
        case Qt::Key_F3:
            PPButtonJump->click();
            return;
        case Qt::Key_F4:
            PPButtonTurn->click();
            return;
        case Qt::Key_F5:
            PPButtonProc->click();
            return;
        case Qt::Key_F6:
            PPButtonDoProc->click();
            return;
        case Qt::Key_F7:
            PPButtonIf->click();
            return;
        case Qt::Key_F8:
            PPButtonWhile->click();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

}  // namespace vertunya
