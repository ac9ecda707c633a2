#pragma once

// The field as the pupil sees it: a picture of the grid, the walls, the points А and Б,
// the executor's trace and the executor itself, drawn pixel by pixel to fixed geometry.
// The picture lives off screen; a surface (the work window's field panel) shows it when
// it is presented. Without a surface the canvas still draws, so that pictures of fields
// can be made and saved without any window (text needs a QGuiApplication, which may run
// on the offscreen platform).

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>
#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "world/field.h"
#include "world/field_view.h"
#include "world/trace_comparison.h"
#include "world/ui/executor_glyphs.h"
#include "world/ui/field_colours.h"

namespace vertunya {

// How a segment of a compared trace is drawn: what both traces hold in the trace's own
// grey; what the pupil missed dashed in blue; what the pupil drew extra solid in red.
enum class TraceKind { Both, Missed, Extra };

// Where a canvas shows itself.
class FieldSurface {
  public:
    virtual ~FieldSurface() = default;
    // The field size changed: resize and move whatever shows the picture.
    virtual void GeometryChanged() = 0;
    // Show this picture: it is painted before a run's next pause or yield. Only `changed`
    // differs from the picture presented last (all of it after a change of size or of
    // surface), so only that rectangle needs copying and painting.
    virtual void Present(const QImage& picture, const QRect& changed) = 0;
};

class FieldCanvas : public FieldView {
  public:
    // margin is the frame width and the work window's layout unit: the screen width in
    // pixels divided by 100. The canvas starts with a cleared 12 × 12 field.
    explicit FieldCanvas(int margin, const FieldColours& colours = ClassicFieldColours());

    // The surface to present to, or none. It must outlive the canvas or be unset first.
    // The next present shows it the whole picture.
    void SetSurface(FieldSurface* surface) {
        surface_ = surface;
        ChangedAll();
    }

    // Draws for a field of n cells (n outside 12..15 is taken as the nearest of them). The
    // caller sets the world's Field.Size itself.
    void SetFieldSize(int n) override;
    void ClearField() override;
    void DrawFixedWalls(const Field& field) override;
    void DrawMovableWall(const Field& field, int i, int p) override;
    void DrawWallGhost(const Field& field, int i, int p) override;
    // Nothing is drawn for a cell off the field (a task without point Б has it at -1, -1).
    void DrawPointMark(int x, int y, std::string_view letter) override;
    void DrawMarker(int x, int y, int angle) override;
    void DrawRefusalMarker(int x, int y, int direction) override;
    void SaveUnderMarker(int x, int y) override;
    void RestoreUnderMarker(int x, int y) override;
    void SetTracePen() override;
    void DrawTraceSegment(int x1, int y1, int x2, int y2) override;
    void PresentField() override;

    // While presents are held (a run without pauses, between two of its pictures), a
    // present only notes that one is due, and the executor drawn again and again in one box
    // (a turn's steps) is drawn only as it last stands, when anything else is drawn or at
    // PresentHeld. The picture the surface gets is the same as without holding; only when
    // it gets it differs. Letting go presents what is held.
    void HoldPresents(bool hold);
    // Draws the executor as it last stands and makes the present that is due, if any.
    void PresentHeld();

    // One segment of a compared trace, drawn as its kind is.
    void DrawTraceSegmentOf(TraceKind kind, int x1, int y1, int x2, int y2);
    // The field as it stood, with the optimal solution's and the pupil's traces over each
    // other and the executor where the pupil's run ended; the movable walls stand in their
    // State, the other placement dotted. The caller sets the size first and presents after.
    void DrawTraceComparison(const Field& field, const TraceComparison& compared,
                             const ExecutorState& pupil_end);
    // The one line that tells the three kinds apart, to stand under the field: as wide as
    // it needs, drawn with the field's own pens.
    QImage TraceLegend();

    // One raised wall piece: a hexagon of length `length` and half-thickness g from
    // (x0, y0) down (vertical) or to the right (horizontal), lit from the upper left.
    void DrawWallPiece(bool vertical, int x0, int y0, int length, int g);

    int Margin() const { return margin_; }
    int FieldSize() const { return size_; }
    int CellSize() const { return cell_size_; }
    int HalfCell() const { return half_cell_; }
    int CentreOffset() const { return centre_offset_; }
    int MarkerBox() const { return marker_box_; }
    int MarkerHalf() const { return marker_half_; }
    // Width and height of the picture: n · CellSize + 2 · Margin.
    int PictureSize() const { return field_bitmap_.width(); }
    // The side of the square panel pnl1 that holds the picture and its coordinate strips.
    int PanelSize() const { return 52 * margin_; }

    QPoint CellCentre(int x, int y) const;
    QRect MarkerBoxRect(int x, int y) const;

    const QImage& FieldBitmap() const { return field_bitmap_; }
    const QImage& MarkerBackground() const { return marker_background_; }
    const FieldColours& Colours() const { return colours_; }

    // Writes the picture to a file; the format follows the name's ending (.bmp, .png).
    bool SaveFieldBitmap(const QString& path) const;

  private:
    // The rectangle of the picture drawn on since the last present.
    QRect ChangedSinceLastPresent() const;
    // The drawing since the last present: a bounding box of every pixel written.
    void Changed(int x, int y) {
        changed_left_ = std::min(changed_left_, x);
        changed_top_ = std::min(changed_top_, y);
        changed_right_ = std::max(changed_right_, x);
        changed_bottom_ = std::max(changed_bottom_, y);
    }
    void Changed(const QRect& rect);
    void ChangedAll() { Changed(field_bitmap_.rect()); }
    // Every drawing operation begins here before it writes pixels.
    void BeginDrawing();
    void PutPixel(int x, int y, QRgb colour);
    // The pixels of a line from `from` toward `to`, the end point left out.
    template <typename Visit>
    static void WalkLine(QPoint from, QPoint to, Visit visit);
    // The executor's box put back, and the glyph drawn in it, that a held canvas has not
    // drawn yet (none when x is kNoCell): a box put back again wipes the glyph. A box just
    // saved waits too, so that the glyph drawn after a step waits as a turn's does.
    static constexpr int kNoCell = std::numeric_limits<int>::min();
    struct WaitingMarker {
        int x = kNoCell;
        int y = 0;
        enum class Glyph { None, Filled, Hollow } glyph = Glyph::None;
        int angle = 0;
        // The box holds what was saved under it already (no glyph has been drawn in it
        // since): putting it back would change nothing.
        bool clean = false;
    };
    void DrawWaitingMarker();
    // Keeps the glyph for the waiting box, when it may wait (only into a box put back that
    // holds no glyph yet: a second glyph is drawn over the first); false: draw it now.
    bool GlyphWaits(int x, int y, WaitingMarker::Glyph glyph, int angle) {
        if (waiting_.x != x || waiting_.y != y || waiting_.glyph != WaitingMarker::Glyph::None) {
            return false;
        }
        waiting_.glyph = glyph;
        waiting_.angle = angle;
        return true;
    }
    void PutBackUnderMarker(int x, int y);
    void DrawFilledMarker(int x, int y, int angle);
    void DrawHollowMarker(int x, int y, int direction);
    // The pixels of a trace segment of `kind` from a point to `to` past it, relative to
    // its start: the same for every segment of one direction, length and kind, so they are
    // worked out once.
    struct TraceShapeOf {
        TraceKind kind;
        QPoint to;
        std::vector<QPoint> pixels;
        // The rectangle the pixels take.
        QRect bounds;
    };
    const TraceShapeOf& TraceShape(TraceKind kind, QPoint to);
    void FillHexagon(bool vertical, int x0, int y0, int length, int g, QRgb colour);
    void DrawWallOf(const WallSegment& wall, bool with_number, int number);
    void DrawGlyph(int x, int y, int dx, int dy, const Glyph& glyph);
    void DrawOpaqueText(int x, int y, const QString& text, const QFont& font, QRgb text_colour,
                        QRgb background);
    // Fonts are made on first use: a canvas that draws no text needs no font database.
    const QFont& LetterFont();
    const QFont& WallNumberFont();
    const QFont& LegendFont();

    int margin_;
    FieldColours colours_;
    FieldSurface* surface_ = nullptr;
    int size_ = kMinFieldSize;
    int cell_size_ = 0;
    int half_cell_ = 0;
    int centre_offset_ = 0;
    int marker_box_ = 0;
    int marker_half_ = 0;
    QImage field_bitmap_;
    QImage marker_background_;
    // The pixels of field_bitmap_ as the current drawing operation writes them.
    QRgb* pixels_ = nullptr;
    qsizetype row_length_ = 0;
    int width_ = 0;
    int height_ = 0;
    int changed_left_ = std::numeric_limits<int>::max();
    int changed_top_ = std::numeric_limits<int>::max();
    int changed_right_ = std::numeric_limits<int>::min();
    int changed_bottom_ = std::numeric_limits<int>::min();
    bool holding_ = false;
    bool present_due_ = false;
    WaitingMarker waiting_;
    std::vector<TraceShapeOf> trace_shapes_;
    std::optional<QFont> letter_font_;
    std::optional<QFont> wall_number_font_;
    std::optional<QFont> legend_font_;
};

}  // namespace vertunya
