// What the work window gives the pupil beyond its stages: Ctrl+Z and Ctrl+Y take edits
// back and bring them again, F10 walks a debug run line by line, and after a control run
// that failed the field shows the case it failed on, with a legend under it. The core
// decides all three; the window forwards the keys and draws what it is handed.

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "editor/ui/algorithm_list.h"
#include "tasks/solution_check.h"
#include "work/ui/work_window.h"
#include "work/work_session.h"
#include "world/run_drivers.h"
#include "world/ui/field_panel.h"

namespace vertunya {

void TfrmVeExe9::BuildTraceLegend(QWidget* client) {
    lblTraceLegend = new QLabel(client);
    lblTraceLegend->setObjectName(QStringLiteral("lblTraceLegend"));
    lblTraceLegend->hide();
}

bool TfrmVeExe9::HandlePupilAidKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool control = modifiers & Qt::ControlModifier;
    if (key == Qt::Key_F10 && !control) {
        LineByLineClick();
        return true;
    }
    if (!control || (key != Qt::Key_Z && key != Qt::Key_Y)) return false;
    // A field being typed in keeps its own Ctrl+Z.
    if (qobject_cast<QLineEdit*>(focusWidget()) != nullptr) return false;
    const bool redo = key == Qt::Key_Y || (modifiers & Qt::ShiftModifier);
    // Only where the editor takes operations: in Разработка, between runs.
    if (!command_panel_on_ || run_locks_ > 0 || drivers_->Running() || session_->Judging()) {
        return true;
    }
    ShowEditResult(redo ? editor_.Redo() : editor_.Undo());
    return true;
}

void TfrmVeExe9::LineByLineClick() {
    if (session_->Judging()) return;
    if (drivers_->Running()) {
        session_->LineByLineClick();
        // While the run stops at each line, the speed buttons let it go on at their pace.
        SetSpeedButtons(drivers_->LineByLine());
        return;
    }
    // A run starts where a speed button would start one: in Отладка.
    if (!FixToolButtonDo->isEnabled()) return;
    DebugRunClick([this] { return session_->LineByLineClick(); }, true);
}

void TfrmVeExe9::SetSpeedButtons(bool on) {
    for (QToolButton* button : {FixToolButtonDo, FixToolButtonQuick, FixToolButtonResult}) {
        button->setEnabled(on);
    }
}

void TfrmVeExe9::ShowFailedCase(const FailedCase& failed) {
    shown_case_ = failed;
    DrawShownCase();
}

void TfrmVeExe9::DrawShownCase() {
    if (!shown_case_) return;
    FieldCanvas& canvas = pnl1->Canvas();
    canvas.SetFieldSize(shown_case_->TheField.Size);
    canvas.DrawTraceComparison(shown_case_->TheField, shown_case_->Compared(),
                               shown_case_->PupilEnd);
    canvas.PresentField();
    const QImage legend = canvas.TraceLegend();
    lblTraceLegend->setPixmap(QPixmap::fromImage(legend));
    lblTraceLegend->setGeometry(geometry_.FieldPanel.Left, geometry_.FieldPanel.Bottom(),
                                legend.width(), legend.height());
    lblTraceLegend->show();
    lblTraceLegend->raise();
}

void TfrmVeExe9::ForgetFailedCase() {
    shown_case_.reset();
    lblTraceLegend->hide();
}

}  // namespace vertunya
