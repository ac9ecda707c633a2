/*
 * Carries out the executor's turns, steps, jumps and refusals, keeping its state and the drawn
 * marker together. PlaceExecutorAtStart sets up both. A step or jump then takes the marker off,
 * tests for a wall and either ends in Refuse or changes the cell and draws the marker there,
 * relying on the picture under the marker having been saved for the cell it leaves.
 */
#include "world/executor.h"

#include "text/win1251_literal.h"

namespace vertunya {

World::World(FieldView& view, RunHost& host, Messages& messages, bool& wall_warning_shown)
    : WallWarningShown(wall_warning_shown), view_(view), host_(&host), messages_(messages) {}

void World::Turn() {
    const int x = executor.X;
    const int y = executor.Y;
    // Without a pause between them nobody can see the turn's first two frames: the last
    // is drawn over them before anything is painted.
    const bool frames_seen = TurnPause > 0;
    if (frames_seen) {
        view_.RestoreUnderMarker(x, y);
        view_.DrawMarker(x, y, executor.Direction);
        view_.PresentField();
    }
    Pause(TurnPause);
    if (frames_seen) {
        view_.RestoreUnderMarker(x, y);
        view_.DrawMarker(x, y, executor.Direction + 45);
        view_.PresentField();
    }
    Pause(TurnPause);
    view_.RestoreUnderMarker(x, y);
    view_.DrawMarker(x, y, executor.Direction + 90);
    view_.PresentField();
    int direction = executor.Direction + 90;
    // From 270 the sum is 360, which must become 0: the switches over directions know east only as
    // 0, and for 360 would find no wall and make no move.
    if (direction == 360) direction = 0;
    executor.Direction = static_cast<int16_t>(direction);
}

void World::StepWithTrace() {
    view_.RestoreUnderMarker(executor.X, executor.Y);
    view_.PresentField();
    view_.SetTracePen();
    if (IsWallAhead()) {
        Refuse();
        return;
    }
    // Recorded before the move, since RecordStep works from the cell being left: a step west from
    // (3, 2) adds the horizontal segment (2, 2).
    RecordStep(PupilTrace);
    const ExecutorState from = executor;
    executor = MovedOneCell(executor);
    view_.DrawTraceSegment(from.X, from.Y, executor.X, executor.Y);
    // Saved after the segment is drawn and before the marker, so that taking the marker off later
    // leaves the trace.
    view_.SaveUnderMarker(executor.X, executor.Y);
    view_.DrawMarker(executor.X, executor.Y, executor.Direction);
    view_.PresentField();
}

void World::Jump() {
    view_.RestoreUnderMarker(executor.X, executor.Y);
    view_.PresentField();
    if (IsWallAhead()) {
        Refuse();
        return;
    }
    executor = MovedOneCell(executor);
    view_.SaveUnderMarker(executor.X, executor.Y);
    view_.DrawMarker(executor.X, executor.Y, executor.Direction);
    view_.PresentField();
}

void World::Refuse() {
    StopFlag = true;
    const int x = executor.X;
    const int y = executor.Y;
    // Twenty rounds of two pauses: at the default BlinkPause of 100 the blinking asks for 4000 ms
    // before the message.
    for (int i = 0; i < 20; ++i) {
        view_.RestoreUnderMarker(x, y);
        view_.DrawMarker(x, y, executor.Direction);
        view_.PresentField();
        Pause(BlinkPause);
        view_.RestoreUnderMarker(x, y);
        view_.DrawRefusalMarker(x, y, executor.Direction);
        view_.PresentField();
        Pause(BlinkPause);
    }
    if (WallWarningShown) {
        messages_.Show(MessageIcon::Error, "Вертуня выдает отказ"_w, "НЕ МОГУ - СТЕНА !!!"_w);
    } else {
        messages_.Show(MessageIcon::Error, "Вертуня выдает отказ"_w,
                       "НЕ МОГУ - СТЕНА !!!\r\r\rИсполнитель не может преодолеть стену\r"
                       "ни ШАГОМ ни ПРЫЖКОМ!!\rПОВОРОТ - это поворот на 90 градусов\r"
                       "против часовой стрелки!"_w);
        WallWarningShown = true;
    }
    // While the box was open the wall timers may have moved a wall.
    wall_grid_ = nullptr;
}

void World::PlaceExecutorAtStart() {
    // Drawn before the save below, so that the mark of А remains once the executor leaves.
    view_.DrawPointMark(field.Start.X, field.Start.Y, "А"_w);
    executor = ExecutorState{field.Start.X, field.Start.Y, field.StartDirection};
    view_.SaveUnderMarker(executor.X, executor.Y);
    view_.DrawMarker(executor.X, executor.Y, executor.Direction);
    view_.DrawPointMark(field.Target.X, field.Target.Y, "Б"_w);
    view_.DrawFixedWalls(field);
    view_.PresentField();
}

}  // namespace vertunya
