/*
 * Shows one size of a task draft's field, turns clicks and drags on the picture into changes of
 * the draft, and plays a solution's lines on the same picture. A press and its release are read as
 * cells or edges, the draft is asked to make the change, and a change it reports is redrawn and
 * announced with FieldEdited. Drawing and running share world_.field, which Redraw refills from
 * the draft. Until SetDraft gives a draft, the field is drawn empty and neither the mouse nor Run
 * changes anything.
 */
#include "course/ui/field_editor.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include "tasks/task_definition.h"

namespace vertunya {

namespace {

const char* const kFieldEditorHint =
    "Щелчок по краю клетки ставит или убирает стену; А и Б перетаскиваются мышью; "
    "правая кнопка на А поворачивает его налево";

}  // namespace

// The members are built in the order the header declares them: panel_ comes first because the
// marks lie on its picture and the world is given its canvas, and host_ and wall_warning_shown_
// come before world_, which is handed both.
FieldEditor::FieldEditor(int margin, Messages& messages, QWidget* parent)
    : QFrame(parent),
      panel_(new FieldPanel(margin, ClassicFieldColours(), this)),
      wall_marks_(new MovableWallMarks(panel_->PaintImage)),
      messages_(messages),
      world_(panel_->Canvas(), host_, messages, wall_warning_shown_) {
    setObjectName("TFieldEditor");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel_);
    const QString hint = QString::fromUtf8(kFieldEditorHint);
    for (QWidget* part : {static_cast<QWidget*>(panel_), panel_->pnlMain,
                          static_cast<QWidget*>(panel_->PaintImage)}) {
        part->setToolTip(hint);
    }
    panel_->PaintImage->installEventFilter(this);
    panel_->PaintImage->setMouseTracking(false);
}

void FieldEditor::SetDraft(TaskDraft* draft) {
    draft_ = draft;
    // The size falls back to the smallest one, so a caller who wants another calls ShowSize after
    // this.
    size_ = kMinFieldSize;
    Redraw();
}

void FieldEditor::ShowSize(int size) {
    size_ = size;
    Redraw();
}

void FieldEditor::ShowPlacement(int placement) {
    // Anything but 2 becomes 1, so 3 - placement_ in Redraw is the other placement: 3 - 1 = 2 and
    // 3 - 2 = 1.
    placement_ = placement == 2 ? 2 : 1;
    Redraw();
}

void FieldEditor::Redraw() {
    FieldCanvas& canvas = panel_->Canvas();
    canvas.SetFieldSize(size_);
    // SelectFieldLayout gets only the definition and the field, so the field must carry the size
    // before that call.
    world_.field.Size = static_cast<int16_t>(size_);
    canvas.ClearField();
    if (!draft_ || !SelectFieldLayout(draft_->Definition(), world_.field)) {
        // Without a layout the count is zeroed, or the marks would keep the walls of the field
        // drawn before.
        world_.field.MovableWallCount = 0;
        wall_marks_->Show(world_.field, placement_, canvas.Margin(), canvas.CellSize());
        canvas.PresentField();
        return;
    }
    world_.PlaceExecutorAtStart();
    Field& field = world_.field;
    for (int i = 0; i < field.MovableWallCount; ++i) {
        canvas.DrawWallGhost(field, i, 3 - placement_);
        canvas.DrawMovableWall(field, i, placement_);
        field.MovableWalls[static_cast<std::size_t>(i)].State = placement_;
    }
    wall_marks_->Show(field, placement_, canvas.Margin(), canvas.CellSize());
    canvas.PresentField();
}

FieldHit FieldEditor::HitAt(const QPoint& point) const {
    const FieldCanvas& canvas = panel_->Canvas();
    return HitField(point.x(), point.y(), canvas.Margin(), canvas.CellSize(), canvas.FieldSize());
}

void FieldEditor::Edited(bool changed) {
    if (!changed) return;
    Redraw();
    emit FieldEdited();
}

bool FieldEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != panel_->PaintImage || !draft_ || drivers_.Running()) {
        return QFrame::eventFilter(watched, event);
    }
    const FieldLayout* layout = draft_->Definition().LayoutFor(size_);
    if (!layout) return QFrame::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const FieldHit hit = HitAt(mouse->position().toPoint());
        const bool on_start = hit.What == FieldHit::Kind::Cell && hit.Cell == layout->Start;
        const bool on_target = hit.What == FieldHit::Kind::Cell && draft_->Definition().HasTarget &&
                               hit.Cell == layout->Target;
        if (mouse->button() == Qt::RightButton) {
            if (on_start) Edited(draft_->TurnStart(size_));
            return true;
        }
        if (mouse->button() != Qt::LeftButton) return true;
        // А is looked at first, so it is the one taken when both letters share a cell.
        held_ = on_start ? Held::Start : on_target ? Held::Target : Held::Nothing;
        pressed_at_ = hit;
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !pressed_at_) return true;
        const FieldHit hit = HitAt(mouse->position().toPoint());
        // The press is forgotten before the draft changes, so a listener of FieldEdited finds no
        // drag still pending.
        const Held held = held_;
        held_ = Held::Nothing;
        const FieldHit pressed = *pressed_at_;
        pressed_at_.reset();
        if (held == Held::Start && hit.What == FieldHit::Kind::Cell) {
            Edited(draft_->MoveStart(size_, hit.Cell));
        } else if (held == Held::Target && hit.What == FieldHit::Kind::Cell) {
            Edited(draft_->MoveTarget(size_, hit.Cell));
        } else if (held == Held::Nothing && hit == pressed && hit.What != FieldHit::Kind::Cell &&
                   hit.What != FieldHit::Kind::None) {
            // A wall changes only if press and release hit the same edge; a slip to another edge
            // or into a cell does nothing.
            Edited(movable_index_ >= 0
                       ? draft_->PlaceMovableWall(size_, movable_index_, placement_, hit)
                       : draft_->ToggleWall(size_, hit));
        }
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

// The lines are copied into text_ because drivers_ was built on that member, and they stay there
// so that StoppedAt can tell the line afterwards.
void FieldEditor::Run(const std::vector<std::string>& lines, SpeedSetting speed,
                      AlgorithmList& list) {
    if (!draft_ || drivers_.Running()) return;
    Redraw();
    text_.lines = lines;
    // Index 4 is the fifth line, so five lines start at 4, while four leave no current line.
    text_.current = text_.LineCount() >= 5 ? 4 : kNoLine;
    names_ = CollectProcedureNames(text_);
    host_.SetLineMarkedCallback([&list](int index) { list.MarkLine(index); });
    host_.SetMarkedRowsCallbacks([&list] { return list.MarksFromHere(); },
                                 [&list](const MarkedRows& marks) { list.ShowMarks(marks); });
    host_.SetFieldCanvas(&panel_->Canvas());
    drivers_.SpeedButtonClick(speed);
    host_.EndRun();
    // The callbacks hold `list` by reference, so they are taken off before the caller can drop it.
    host_.SetLineMarkedCallback({});
    host_.SetMarkedRowsCallbacks({}, {});
    host_.SetFieldCanvas(nullptr);
}

}  // namespace vertunya
