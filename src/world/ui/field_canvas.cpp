#include "world/ui/field_canvas.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "text/ui/qt_text.h"
#include "text/ui/window_fonts.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

// The trace is five pixels wide with round ends: every pixel within 2.5 of the line.
constexpr double kTraceRadiusSquared = 2.5 * 2.5;

// Letters of the points are 8-point Arial on a screen of 96 dots per inch.
constexpr int kLetterPixelSize = 11;
// The numbers of movable walls want a very small serif, but one whose digits still read:
// below 8 pixels the outline fonts of most systems smear into blots.
constexpr int kWallNumberLargestPixelSize = 8;

// Pictures are saved with the resolution of an ordinary screen.
constexpr int kDotsPerMetre = 3780;

}  // namespace

// A margin below 2 would leave the executor's box without pixels; no real screen is that
// narrow, so it is simply raised.
FieldCanvas::FieldCanvas(int margin, const FieldColours& colours)
    : margin_(std::max(margin, 2)), colours_(colours) {
    SetFieldSize(kMinFieldSize);
}

void FieldCanvas::SetFieldSize(int n) {
    // What waits is shown on the old picture first, as it would have been.
    PresentHeld();
    size_ = std::clamp(n, kMinFieldSize, kMaxFieldSize);
    const int paint_width = PanelSize() - 2 * margin_;
    cell_size_ = (paint_width - 2 * margin_) / size_;
    const int picture = size_ * cell_size_ + 2 * margin_;
    half_cell_ = cell_size_ / 2;
    field_bitmap_ = QImage(picture, picture, QImage::Format_RGB32);
    field_bitmap_.setDotsPerMeterX(kDotsPerMetre);
    field_bitmap_.setDotsPerMeterY(kDotsPerMetre);
    field_bitmap_.fill(colours_.ButtonFace);
    centre_offset_ = half_cell_ + margin_;
    marker_box_ = cell_size_ - margin_ - 2;
    marker_half_ = marker_box_ / 2;
    marker_background_ = QImage(marker_box_, marker_box_, QImage::Format_RGB32);
    marker_background_.fill(colours_.ButtonFace);
    ChangedAll();
    if (surface_) surface_->GeometryChanged();
    ClearField();
    PresentField();
}

void FieldCanvas::ClearField() {
    BeginDrawing();
    field_bitmap_.fill(colours_.ButtonFace);
    ChangedAll();
    const int h = margin_ / 2;
    const int length = PictureSize() - margin_ - 1;
    DrawWallPiece(true, h, h, length, h);
    DrawWallPiece(true, h + length, h, length, h);
    DrawWallPiece(false, h, h, length, h);
    DrawWallPiece(false, h, h + length, length, h);
    // Only the inner lines: the border stands for the outer square.
    const int far_edge = margin_ + size_ * cell_size_;
    for (int i = 1; i < size_; ++i) {
        const int line = margin_ + i * cell_size_;
        for (int t = margin_; t < far_edge; ++t) {
            PutPixel(t, line, colours_.DesktopBackground);
            PutPixel(line, t, colours_.DesktopBackground);
        }
    }
}

void FieldCanvas::BeginDrawing() {
    if (waiting_.x != kNoCell) DrawWaitingMarker();
    // Detaches the picture from any copy made of it, so that drawing changes this one only.
    pixels_ = reinterpret_cast<QRgb*>(field_bitmap_.bits());
    row_length_ = field_bitmap_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    width_ = field_bitmap_.width();
    height_ = field_bitmap_.height();
}

void FieldCanvas::PutPixel(int x, int y, QRgb colour) {
    Q_ASSERT(pixels_ == reinterpret_cast<const QRgb*>(field_bitmap_.constBits()) &&
             field_bitmap_.isDetached());
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // As QImage::setPixel writes a pixel of an RGB32 picture.
    pixels_[y * row_length_ + x] = 0xff000000u | colour;
    Changed(x, y);
}

void FieldCanvas::Changed(const QRect& rect) {
    const QRect inside = rect & field_bitmap_.rect();
    if (inside.isEmpty()) return;
    Changed(inside.left(), inside.top());
    Changed(inside.right(), inside.bottom());
}

QRect FieldCanvas::ChangedSinceLastPresent() const {
    if (changed_left_ > changed_right_ || changed_top_ > changed_bottom_) return {};
    // After a change of size the picture may be smaller than what was drawn before it.
    return QRect(QPoint(changed_left_, changed_top_), QPoint(changed_right_, changed_bottom_)) &
           field_bitmap_.rect();
}

template <typename Visit>
void FieldCanvas::WalkLine(QPoint from, QPoint to, Visit visit) {
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i < steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        visit(from.x() + static_cast<int>(std::lround(t * dx)),
              from.y() + static_cast<int>(std::lround(t * dy)));
    }
}

void FieldCanvas::FillHexagon(bool vertical, int x0, int y0, int length, int g, QRgb colour) {
    for (int t = 0; t <= length; ++t) {
        const int half = std::min({t, length - t, g});
        for (int s = -half; s <= half; ++s) {
            if (vertical) {
                PutPixel(x0 + s, y0 + t, colour);
            } else {
                PutPixel(x0 + t, y0 + s, colour);
            }
        }
    }
}

namespace {

// The six corners of a wall piece, in drawing order.
std::array<QPoint, 6> HexagonCorners(bool vertical, int x0, int y0, int length, int g) {
    if (vertical) {
        return {QPoint(x0, y0),
                QPoint(x0 - g, y0 + g),
                QPoint(x0 - g, y0 + length - g),
                QPoint(x0, y0 + length),
                QPoint(x0 + g, y0 + length - g),
                QPoint(x0 + g, y0 + g)};
    }
    return {
        QPoint(x0, y0),          QPoint(x0 + g, y0 + g),          QPoint(x0 + length - g, y0 + g),
        QPoint(x0 + length, y0), QPoint(x0 + length - g, y0 - g), QPoint(x0 + g, y0 - g)};
}

}  // namespace

void FieldCanvas::DrawWallPiece(bool vertical, int x0, int y0, int length, int g) {
    BeginDrawing();
    FillHexagon(vertical, x0, y0, length, g, colours_.ScrollBar);
    const std::array<QPoint, 6> c = HexagonCorners(vertical, x0, y0, length, g);
    // The light edge runs along the left (upper) side, the dark one along the right
    // (lower) side; each leaves out its last point, as a polyline does.
    const std::array<QPoint, 4> light = vertical ? std::array<QPoint, 4>{c[0], c[1], c[2], c[3]}
                                                 : std::array<QPoint, 4>{c[3], c[4], c[5], c[0]};
    const std::array<QPoint, 4> dark = vertical ? std::array<QPoint, 4>{c[3], c[4], c[5], c[0]}
                                                : std::array<QPoint, 4>{c[0], c[1], c[2], c[3]};
    for (std::size_t i = 0; i + 1 < light.size(); ++i) {
        WalkLine(light[i], light[i + 1], [&](int x, int y) { PutPixel(x, y, colours_.LightEdge); });
    }
    for (std::size_t i = 0; i + 1 < dark.size(); ++i) {
        WalkLine(dark[i], dark[i + 1], [&](int x, int y) { PutPixel(x, y, colours_.DarkEdge); });
    }
}

namespace {

struct WallPlace {
    bool vertical;
    int x0;
    int y0;
};

WallPlace PlaceOf(const WallSegment& wall, int margin, int cell) {
    if (wall.Orientation == 'V') {
        return {true, margin + (wall.X + 1) * cell, margin + wall.Y * cell};
    }
    return {false, margin + wall.X * cell, margin + (wall.Y + 1) * cell};
}

const WallSegment* MovablePlacement(const Field& field, int i, int p) {
    const int count = std::clamp(field.MovableWallCount, 0, kMaxMovableWalls);
    if (i < 0 || i >= count) return nullptr;
    const MovableWall& wall = field.MovableWalls[static_cast<std::size_t>(i)];
    if (p == 1) return &wall.Placement1;
    if (p == 2) return &wall.Placement2;
    return nullptr;
}

}  // namespace

void FieldCanvas::DrawFixedWalls(const Field& field) {
    const int g = margin_ / 2;
    for (const CellPoint& wall : field.HorizontalWalls) {
        const WallPlace place = PlaceOf(WallSegment{'H', wall.X, wall.Y}, margin_, cell_size_);
        DrawWallPiece(false, place.x0, place.y0, cell_size_, g);
    }
    for (const CellPoint& wall : field.VerticalWalls) {
        const WallPlace place = PlaceOf(WallSegment{'V', wall.X, wall.Y}, margin_, cell_size_);
        DrawWallPiece(true, place.x0, place.y0, cell_size_, g);
    }
}

void FieldCanvas::DrawMovableWall(const Field& field, int i, int p) {
    const WallSegment* wall = MovablePlacement(field, i, p);
    if (!wall) return;
    const int g = margin_ / 2;
    const WallPlace place = PlaceOf(*wall, margin_, cell_size_);
    DrawWallPiece(place.vertical, place.x0, place.y0, cell_size_, g);
    const int text_x = place.vertical ? place.x0 - g + 1 : place.x0 + 2 * g;
    const int text_y = place.vertical ? place.y0 + 2 * g : place.y0 - g + 1;
    DrawOpaqueText(text_x, text_y, QString::number(p), WallNumberFont(), colours_.WallNumber,
                   colours_.ScrollBar);
}

void FieldCanvas::DrawWallGhost(const Field& field, int i, int p) {
    BeginDrawing();
    const WallSegment* wall = MovablePlacement(field, i, p);
    if (!wall) return;
    const int g = margin_ / 2;
    const WallPlace place = PlaceOf(*wall, margin_, cell_size_);
    FillHexagon(place.vertical, place.x0, place.y0, cell_size_, g, colours_.ButtonFace);
    // A dotted outline: every other pixel round the hexagon, the gaps in the fill colour.
    const std::array<QPoint, 6> c =
        HexagonCorners(place.vertical, place.x0, place.y0, cell_size_, g);
    int index = 0;
    for (std::size_t k = 0; k < c.size(); ++k) {
        WalkLine(c[k], c[(k + 1) % c.size()], [&](int x, int y) {
            if (index % 2 == 0) PutPixel(x, y, colours_.DesktopBackground);
            ++index;
        });
    }
}

void FieldCanvas::DrawPointMark(int x, int y, std::string_view letter) {
    BeginDrawing();
    if (x < 0 || y < 0 || x >= size_ || y >= size_) return;
    const QPoint centre = CellCentre(x, y);
    // A disc of 8 pixels in the box from (cx - 3, cy - 3), the box's far edges left out.
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const double u = column + 0.5 - 4.0;
            const double v = row + 0.5 - 4.0;
            if (u * u + v * v <= 16.0) {
                PutPixel(centre.x() - 3 + column, centre.y() - 3 + row, colours_.DarkEdge);
            }
        }
    }
    DrawOpaqueText(centre.x() - 10, centre.y() - 13, ToQString(letter), LetterFont(),
                   colours_.WindowText, colours_.ButtonFace);
}

void FieldCanvas::DrawGlyph(int x, int y, int dx, int dy, const Glyph& glyph) {
    BeginDrawing();
    // The glyph stays inside the executor's box, so that putting the box back always
    // wipes it, even where a small screen makes the box narrower than the glyph.
    const QRect box = MarkerBoxRect(x, y);
    for (int gy = 0; gy < Glyph::kSize; ++gy) {
        for (int gx = 0; gx < Glyph::kSize; ++gx) {
            QRgb colour = 0;
            if (!GlyphPixelColour(glyph.At(gx, gy), colours_, colour)) continue;
            const QPoint target(box.left() + dx + gx, box.top() + dy + gy);
            if (box.contains(target)) PutPixel(target.x(), target.y(), colour);
        }
    }
}

void FieldCanvas::DrawMarker(int x, int y, int angle) {
    if (!GlyphWaits(x, y, WaitingMarker::Glyph::Filled, angle)) DrawFilledMarker(x, y, angle);
}

void FieldCanvas::DrawFilledMarker(int x, int y, int angle) {
    // A turn draws its steps past a full circle as the angles they point at.
    if (angle < 0 || angle > 360) angle = (angle % 360 + 360) % 360;
    const int g = marker_box_ - 16;
    const int k = g / 2;
    int dx = 0;
    int dy = 0;
    switch (angle) {
        case 0:
        case 360:
            dx = g;
            dy = k + 2;
            break;
        case 45:
            dx = g;
            dy = 0;
            break;
        case 90:
            dx = k + 2;
            dy = 0;
            break;
        case 135:
            dx = 0;
            dy = 0;
            break;
        case 180:
            dx = 0;
            dy = k + 2;
            break;
        case 225:
            dx = 0;
            dy = g;
            break;
        case 270:
            dx = k + 2;
            dy = g;
            break;
        case 315:
            dx = g;
            dy = g;
            break;
        default:
            break;
    }
    DrawGlyph(x, y, dx, dy, FilledGlyph(angle));
}

void FieldCanvas::DrawRefusalMarker(int x, int y, int direction) {
    if (!GlyphWaits(x, y, WaitingMarker::Glyph::Hollow, direction)) {
        DrawHollowMarker(x, y, direction);
    }
}

void FieldCanvas::DrawHollowMarker(int x, int y, int direction) {
    const int g = marker_box_ - 16;
    const int k = g / 2;
    int dx = 0;
    int dy = 0;
    switch (direction) {
        case 0:
        case 360:
            dx = g;
            dy = k + 1;
            break;
        case 90:
            dx = k + 1;
            dy = 0;
            break;
        case 180:
            dx = 0;
            dy = k;
            break;
        case 270:
            dx = k + 1;
            dy = g;
            break;
        default:
            break;
    }
    DrawGlyph(x, y, dx, dy, HollowGlyph(direction));
}

void FieldCanvas::SaveUnderMarker(int x, int y) {
    if (waiting_.x != kNoCell) DrawWaitingMarker();
    const QRect box = MarkerBoxRect(x, y);
    const QRect inside = box & field_bitmap_.rect();
    for (int j = 0; j < marker_box_ && inside == box; ++j) {
        // Wholly on the picture, as the executor's box always is on a real screen.
        auto* saved = reinterpret_cast<QRgb*>(marker_background_.scanLine(j));
        const auto* source =
            reinterpret_cast<const QRgb*>(field_bitmap_.constScanLine(box.top() + j));
        for (int i = 0; i < marker_box_; ++i) saved[i] = 0xff000000u | source[box.left() + i];
    }
    for (int j = 0; j < marker_box_ && inside != box; ++j) {
        auto* saved = reinterpret_cast<QRgb*>(marker_background_.scanLine(j));
        const int source_y = box.top() + j;
        const bool row_inside = source_y >= inside.top() && source_y <= inside.bottom();
        const auto* source =
            row_inside ? reinterpret_cast<const QRgb*>(field_bitmap_.constScanLine(source_y))
                       : nullptr;
        for (int i = 0; i < marker_box_; ++i) {
            const int source_x = box.left() + i;
            // Off the picture the box holds the field's background.
            const QRgb colour =
                row_inside && source_x >= inside.left() && source_x <= inside.right()
                    ? source[source_x]
                    : colours_.ButtonFace;
            saved[i] = 0xff000000u | colour;
        }
    }
    if (holding_) {
        waiting_.x = x;
        waiting_.y = y;
        waiting_.clean = true;
    }
}

void FieldCanvas::RestoreUnderMarker(int x, int y) {
    if (holding_) {
        // The glyph drawn in the box is wiped by putting the box back (it stays inside it),
        // so only the last of a box's glyphs need ever be drawn.
        if (waiting_.x == x && waiting_.y == y) {
            waiting_.glyph = WaitingMarker::Glyph::None;
            return;
        }
        if (waiting_.x != kNoCell) DrawWaitingMarker();
        waiting_.x = x;
        waiting_.y = y;
        return;
    }
    PutBackUnderMarker(x, y);
}

void FieldCanvas::PutBackUnderMarker(int x, int y) {
    BeginDrawing();
    const QRect box = MarkerBoxRect(x, y);
    const QRect inside = box & field_bitmap_.rect();
    if (inside.isEmpty()) return;
    for (int y_in = inside.top(); y_in <= inside.bottom(); ++y_in) {
        const auto* saved =
            reinterpret_cast<const QRgb*>(marker_background_.constScanLine(y_in - box.top()));
        QRgb* target = pixels_ + y_in * row_length_;
        for (int x_in = inside.left(); x_in <= inside.right(); ++x_in) {
            target[x_in] = 0xff000000u | saved[x_in - box.left()];
        }
    }
    Changed(inside);
}

// Every trace segment is drawn with the one trace pen, so there is nothing to choose
// before a step.
void FieldCanvas::SetTracePen() {}

void FieldCanvas::DrawTraceSegment(int x1, int y1, int x2, int y2) {
    DrawTraceSegmentOf(TraceKind::Both, x1, y1, x2, y2);
}

void FieldCanvas::DrawTraceSegmentOf(TraceKind kind, int x1, int y1, int x2, int y2) {
    BeginDrawing();
    const QRgb colour = kind == TraceKind::Missed  ? colours_.Missed
                        : kind == TraceKind::Extra ? colours_.Extra
                                                   : colours_.Trace;
    const QPoint a(x1 * cell_size_ + centre_offset_ + 1, y1 * cell_size_ + centre_offset_ + 1);
    const QPoint b(x2 * cell_size_ + centre_offset_ + 1, y2 * cell_size_ + centre_offset_ + 1);
    const TraceShapeOf& shape = TraceShape(kind, b - a);
    if (!field_bitmap_.rect().contains(shape.bounds.translated(a))) {
        for (const QPoint& pixel : shape.pixels) {
            PutPixel(a.x() + pixel.x(), a.y() + pixel.y(), colour);
        }
        return;
    }
    // Wholly on the picture, as every step of a run is: written without a test a pixel.
    for (const QPoint& pixel : shape.pixels) {
        pixels_[(a.y() + pixel.y()) * row_length_ + a.x() + pixel.x()] = 0xff000000u | colour;
    }
    Changed(shape.bounds.translated(a));
}

const FieldCanvas::TraceShapeOf& FieldCanvas::TraceShape(TraceKind kind, QPoint to) {
    for (const TraceShapeOf& known : trace_shapes_) {
        if (known.kind == kind && known.to == to) return known;
    }
    // A run draws segments of four directions and one length; a few sizes and the compared
    // kinds make a few more. Anything past that is a change of field, not a walk.
    if (trace_shapes_.size() >= 32) trace_shapes_.clear();
    TraceShapeOf& shape = trace_shapes_.emplace_back(TraceShapeOf{kind, to, {}, {}});
    const double dx = to.x();
    const double dy = to.y();
    const double length_squared = dx * dx + dy * dy;
    for (int py = std::min(0, to.y()) - 3; py <= std::max(0, to.y()) + 3; ++py) {
        for (int px = std::min(0, to.x()) - 3; px <= std::max(0, to.x()) + 3; ++px) {
            double t = 0.0;
            if (length_squared > 0.0) {
                t = std::clamp((px * dx + py * dy) / length_squared, 0.0, 1.0);
            }
            const double ex = px - t * dx;
            const double ey = py - t * dy;
            if (ex * ex + ey * ey > kTraceRadiusSquared) continue;
            // Dashes of four pixels with gaps of three, counted along the segment.
            if (kind == TraceKind::Missed) {
                const int along = static_cast<int>(t * std::sqrt(length_squared));
                if (along % 7 >= 4) continue;
            }
            shape.pixels.emplace_back(px, py);
            shape.bounds |= QRect(px, py, 1, 1);
        }
    }
    return shape;
}

void FieldCanvas::DrawTraceComparison(const Field& field, const TraceComparison& compared,
                                      const ExecutorState& pupil_end) {
    ClearField();
    const auto draw = [&](TraceKind kind, const Trace& trace) {
        for (const CellPoint& s : trace.HorizontalSteps) {
            DrawTraceSegmentOf(kind, s.X, s.Y, s.X + 1, s.Y);
        }
        for (const CellPoint& s : trace.VerticalSteps) {
            DrawTraceSegmentOf(kind, s.X, s.Y, s.X, s.Y + 1);
        }
    };
    draw(TraceKind::Both, compared.Both);
    draw(TraceKind::Missed, compared.Missed);
    draw(TraceKind::Extra, compared.Extra);
    DrawPointMark(field.Start.X, field.Start.Y, "А"_w);
    DrawPointMark(field.Target.X, field.Target.Y, "Б"_w);
    DrawFixedWalls(field);
    for (int i = 0; i < std::min(field.MovableWallCount, kMaxMovableWalls); ++i) {
        const int state = field.MovableWalls[static_cast<std::size_t>(i)].State;
        const int placement = state == 2 ? 2 : 1;
        DrawWallGhost(field, i, 3 - placement);
        DrawMovableWall(field, i, placement);
    }
    SaveUnderMarker(pupil_end.X, pupil_end.Y);
    DrawMarker(pupil_end.X, pupil_end.Y, pupil_end.Direction);
}

QImage FieldCanvas::TraceLegend() {
    // The samples are drawn by the field's own pen on a scratch field, so that the legend
    // shows exactly what the field shows.
    FieldCanvas samples(margin_, colours_);
    samples.SetFieldSize(kMinFieldSize);
    samples.field_bitmap_.fill(colours_.ButtonFace);
    const std::array<TraceKind, 3> kinds = {TraceKind::Both, TraceKind::Missed, TraceKind::Extra};
    for (int row = 0; row < 3; ++row) {
        samples.DrawTraceSegmentOf(kinds[static_cast<std::size_t>(row)], 0, row, 1, row);
    }
    const std::array<QString, 3> texts = {QStringLiteral("верно"), QStringLiteral("не хватает"),
                                          QStringLiteral("лишнее")};
    const QFont& font = LegendFont();
    const QFontMetrics metrics(font);
    const int sample_width = samples.CellSize() + 6;
    const int gap = 3 * metrics.averageCharWidth();
    int width = 2;
    for (const QString& text : texts) {
        width += sample_width + 4 + metrics.horizontalAdvance(text) + gap;
    }
    const int height = std::max(metrics.height(), 8) + 4;
    QImage legend(width, height, QImage::Format_RGB32);
    legend.fill(colours_.ButtonFace);
    QPainter painter(&legend);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(colours_.WindowText));
    const int centre_y = height / 2;
    int x = 2;
    for (int row = 0; row < 3; ++row) {
        const QPoint centre = samples.CellCentre(0, row);
        const QRect source(centre.x() - 2, centre.y() - 3, sample_width, 8);
        painter.drawImage(QPoint(x, centre_y - 4), samples.field_bitmap_, source);
        x += sample_width + 4;
        const QString& text = texts[static_cast<std::size_t>(row)];
        painter.drawText(x, centre_y - metrics.height() / 2 + metrics.ascent(), text);
        x += metrics.horizontalAdvance(text) + gap;
    }
    painter.end();
    return legend;
}

void FieldCanvas::DrawWaitingMarker() {
    const WaitingMarker marker = waiting_;
    waiting_ = WaitingMarker{};
    if (!marker.clean) PutBackUnderMarker(marker.x, marker.y);
    if (marker.glyph == WaitingMarker::Glyph::Filled) {
        DrawFilledMarker(marker.x, marker.y, marker.angle);
    } else if (marker.glyph == WaitingMarker::Glyph::Hollow) {
        DrawHollowMarker(marker.x, marker.y, marker.angle);
    }
}

void FieldCanvas::HoldPresents(bool hold) {
    if (!hold) PresentHeld();
    holding_ = hold;
}

void FieldCanvas::PresentHeld() {
    if (waiting_.x != kNoCell) DrawWaitingMarker();
    if (!present_due_) return;
    present_due_ = false;
    const bool holding = std::exchange(holding_, false);
    PresentField();
    holding_ = holding;
}

void FieldCanvas::PresentField() {
    if (holding_) {
        present_due_ = true;
        return;
    }
    if (!surface_) return;
    const QRect changed = ChangedSinceLastPresent();
    // Nothing drawn since the last present: the surface already shows this picture.
    if (changed.isEmpty()) return;
    surface_->Present(field_bitmap_, changed);
    changed_left_ = changed_top_ = std::numeric_limits<int>::max();
    changed_right_ = changed_bottom_ = std::numeric_limits<int>::min();
}

QPoint FieldCanvas::CellCentre(int x, int y) const {
    return QPoint(x * cell_size_ + centre_offset_, y * cell_size_ + centre_offset_);
}

QRect FieldCanvas::MarkerBoxRect(int x, int y) const {
    const QPoint centre = CellCentre(x, y);
    return QRect(centre.x() - marker_half_, centre.y() - marker_half_, marker_box_, marker_box_);
}

bool FieldCanvas::SaveFieldBitmap(const QString& path) const { return field_bitmap_.save(path); }

void FieldCanvas::DrawOpaqueText(int x, int y, const QString& text, const QFont& font,
                                 QRgb text_colour, QRgb background) {
    QPainter painter(&field_bitmap_);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    const QRect box(x, y, metrics.horizontalAdvance(text), metrics.height());
    painter.fillRect(box, QColor(background));
    painter.setPen(QColor(text_colour));
    painter.drawText(x, y + metrics.ascent(), text);
    // A letter may reach past its advance and line height; a margin of the font's height
    // on every side holds whatever it drew.
    const int reach = metrics.height();
    Changed(box.united(metrics.boundingRect(text).translated(x, y + metrics.ascent()))
                .adjusted(-reach, -reach, reach, reach));
}

const QFont& FieldCanvas::LegendFont() {
    if (!legend_font_) {
        QFont font = ArialFont();
        font.setPixelSize(12);
        legend_font_ = font;
    }
    return *legend_font_;
}

const QFont& FieldCanvas::LetterFont() {
    if (!letter_font_) {
        QFont font = ArialFont();
        font.setPixelSize(kLetterPixelSize);
        font.setStyleStrategy(QFont::NoAntialias);
        letter_font_ = font;
    }
    return *letter_font_;
}

const QFont& FieldCanvas::WallNumberFont() {
    if (!wall_number_font_) {
        // "MS Serif" where it is installed, else the system's serif; as large as fits
        // between the light and the dark edge of a wall.
        QFont font;
        font.setFamilies({QStringLiteral("MS Serif"), QStringLiteral("Liberation Serif")});
        font.setStyleHint(QFont::Serif);
        font.setStyleStrategy(QFont::NoAntialias);
        const int room = std::max(1, 2 * (margin_ / 2) - 1);
        int pixels = kWallNumberLargestPixelSize;
        for (; pixels > 1; --pixels) {
            font.setPixelSize(pixels);
            if (QFontMetrics(font).height() <= room) break;
        }
        font.setPixelSize(pixels);
        wall_number_font_ = font;
    }
    return *wall_number_font_;
}

}  // namespace vertunya
