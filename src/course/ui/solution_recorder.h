#pragma once

// The optimal solution recorded as a pupil builds an algorithm: the command panel's
// buttons made from the table of commands (with their hot keys F2..F8), the branch and
// loop choosers, the procedure names
// and the algorithm list, all on the editor core that the pupil's work window uses. The
// teacher never types a line either, so the solution is always a text the editor builds.

#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "algorithm/commands.h"
#include "editor/editing.h"
#include "editor/ui/algorithm_list.h"
#include "host/messages.h"

namespace vertunya {

class SolutionRecorder : public QWidget {
    Q_OBJECT

  public:
    SolutionRecorder(Messages& messages, QWidget* parent = nullptr);

    // Shows a solution (a whole algorithm text); the current line is the one before "КОН".
    void ShowSolution(const std::vector<std::string>& lines);
    const std::vector<std::string>& Lines() const { return editor_.Text().lines; }
    // Makes line `index` the current one, as the teacher's click would.
    void SelectLine(int index);
    AlgorithmEditor& Editor() { return editor_; }
    // While a run shows its lines the list is not the teacher's to change.
    void SetRunning(bool running);

    AlgorithmList* lstCom = nullptr;
    QPushButton* PPButtonStep = nullptr;
    QPushButton* PPButtonJump = nullptr;
    QPushButton* PPButtonTurn = nullptr;
    QPushButton* PPButtonProc = nullptr;
    QPushButton* PPButtonDoProc = nullptr;
    QPushButton* PPButtonIf = nullptr;
    QPushButton* PPButtonWhile = nullptr;

  signals:
    // The text changed by an operation of the teacher's.
    void SolutionEdited();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Apply(const EditResult& result);
    void ChooseCondition(QPushButton* button, bool loop);
    void ChooseProcedure(ProcedurePanelMode mode);
    void OpenLineMenu(const QPoint& global_pos);

    // One button for each row of the table of commands, by the row's command.
    std::array<QPushButton*, kCommandTable.size()> command_buttons_{};
    AlgorithmEditor editor_;
    Messages& messages_;
};

}  // namespace vertunya
