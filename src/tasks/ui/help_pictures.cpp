/*
 * Paints the help pictures into images without showing a work window. The two field pictures share
 * ExampleField, and the pattern is made by running HelpExampleAlgorithm on it and redrawing the
 * recorded trace, so a change to the field or the algorithm reaches the pictures by itself. Both
 * are cut from the top left corner of a full field bitmap. The run button pictures need none of
 * this and are painted directly from coordinates.
 */
#include "tasks/ui/help_pictures.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>

#include "algorithm/algorithm_text.h"
#include "host/messages.h"
#include "text/ui/window_fonts.h"
#include "text/win1251_literal.h"
#include "world/executor.h"
#include "world/field_view.h"
#include "world/interpreter.h"
#include "world/run_host.h"
#include "world/ui/field_canvas.h"

namespace vertunya {

namespace {

// The pieces show the top left corner of a 12 x 12 field drawn with a small frame, so
// that a few whole cells, the letters and the executor fit into 105 pixels.
constexpr int kPictureSide = 105;
constexpr int kPictureMargin = 7;

// The example task: from А in the top left cell, looking east, to Б two cells right and
// one down.
Field ExampleField() {
    Field field;
    field.Size = 12;
    field.Start = CellPoint{0, 0};
    field.StartDirection = kEast;
    field.HasTarget = true;
    field.Target = CellPoint{2, 1};
    return field;
}

// No box is ever shown for these pictures; the example runs without a refusal.
class NoMessages : public Messages {
  public:
    void Show(MessageIcon, std::string_view, std::string_view) override {}
    bool Ask(std::string_view, std::string_view) override { return false; }
    void ShowErrorBox(std::string_view) override {}
};

QImage PieceOf(const FieldCanvas& canvas) {
    return canvas.FieldBitmap().copy(0, 0, kPictureSide, kPictureSide);
}

}  // namespace

// Traced on the example field: the first step draws from (0, 0) to (1, 0), three quarter turns
// anticlockwise change east into south, the jump lands on (1, 1) without a line, one more turn
// faces east again, and the last step draws to (2, 1), the target.
std::vector<std::string> HelpExampleAlgorithm() {
    return {
        std::string("АЛГОРИТМ ПУТЬ_1"_w),
        std::string(line_text::kGiven),
        std::string(line_text::kGoalTarget),
        std::string(line_text::kBegin),
        std::string("    ШАГ"_w),
        std::string("    ПОВОРОТ"_w),
        std::string("    ПОВОРОТ"_w),
        std::string("    ПОВОРОТ"_w),
        std::string("    ПРЫЖОК"_w),
        std::string("    ПОВОРОТ"_w),
        std::string("    ШАГ"_w),
        std::string(line_text::kEnd),
    };
}

QImage HelpStartPicture() {
    FieldCanvas canvas(kPictureMargin);
    NullRunHost host;
    NoMessages messages;
    bool wall_warning_shown = false;
    // The world works with the canvas, host, messages and flag declared above it; in this order
    // they are destroyed after it.
    World world(canvas, host, messages, wall_warning_shown);
    world.field = ExampleField();
    // The empty field is drawn before the executor is placed, so that clearing does not wipe the
    // executor out.
    canvas.ClearField();
    world.PlaceExecutorAtStart();
    return PieceOf(canvas);
}

QImage HelpPatternPicture() {
    // The trace comes from running the example itself, without drawing.
    NullFieldView nowhere;
    NullRunHost host;
    NoMessages messages;
    bool wall_warning_shown = false;
    World world(nowhere, host, messages, wall_warning_shown);
    world.field = ExampleField();
    // Nobody watches this run, so all three pauses are zero and the picture is ready without
    // waiting.
    world.StatementPause = 0;
    world.TurnPause = 0;
    world.BlinkPause = 0;
    world.PlaceExecutorAtStart();
    AlgorithmText text{HelpExampleAlgorithm(), 0};
    Interpreter(world, text).RunLines(RunForm::Stepwise);

    // The run is over; a fresh canvas gets only its trace and the two letters, so the executor
    // does not appear in the pattern.
    FieldCanvas canvas(kPictureMargin);
    canvas.ClearField();
    canvas.SetTracePen();
    // A horizontal step is kept by its left end: the example's steps (0, 0) and (1, 1) become
    // lines to (1, 0) and (2, 1).
    for (const CellPoint& step : world.PupilTrace.HorizontalSteps) {
        canvas.DrawTraceSegment(step.X, step.Y, step.X + 1, step.Y);
    }
    // A vertical step is kept by its upper end, so its line runs down to Y + 1.
    for (const CellPoint& step : world.PupilTrace.VerticalSteps) {
        canvas.DrawTraceSegment(step.X, step.Y, step.X, step.Y + 1);
    }
    canvas.DrawPointMark(world.field.Start.X, world.field.Start.Y, "А"_w);
    canvas.DrawPointMark(world.field.Target.X, world.field.Target.Y, "Б"_w);
    return PieceOf(canvas);
}

QImage RunButtonImage(RunButtonPicture picture) {
    // The alpha channel is needed for the transparent ground, through which the button face shows.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor green(0, 160, 0);
    const QColor dark_green(0, 90, 0);
    // The tip lies at height 8, the middle of the 16 pixels. In the fast picture the first
    // triangle runs from 1.5 to 8.0 and the second from 8.0 to 14.5, so they just touch.
    const auto triangle = [&](double left, double width) {
        const QPointF corners[] = {{left, 2.5}, {left + width, 8.0}, {left, 13.5}};
        painter.setPen(QPen(dark_green, 1));
        painter.setBrush(green);
        painter.drawPolygon(corners, 3);
    };
    switch (picture) {
        case RunButtonPicture::SlowRun:
            triangle(4.5, 8.0);
            break;
        case RunButtonPicture::FastRun:
            triangle(1.5, 6.5);
            triangle(8.0, 6.5);
            break;
        case RunButtonPicture::Stop: {
            QPolygonF octagon;
            // The length cut off at the corners: with 4.5 the top edge runs from 4.5 to 11.5. The
            // outer coordinates 0.5 and 15.5 keep the one-pixel outline wholly inside the image.
            const double a = 4.5;
            octagon << QPointF(a, 0.5) << QPointF(16 - a, 0.5) << QPointF(15.5, a)
                    << QPointF(15.5, 16 - a) << QPointF(16 - a, 15.5) << QPointF(a, 15.5)
                    << QPointF(0.5, 16 - a) << QPointF(0.5, a);
            painter.setPen(QPen(QColor(120, 0, 0), 1));
            painter.setBrush(QColor(220, 0, 0));
            painter.drawPolygon(octagon);
            QFont font = ArialFont();
            font.setPixelSize(5);
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("STOP"));
            break;
        }
    }
    return image;
}

}  // namespace vertunya
