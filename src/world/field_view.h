#pragma once

// The drawing operations that the world asks of the field picture. The work window's
// canvas draws them into its picture; tests record them or ignore them.

#include <string_view>

#include "world/field.h"

namespace vertunya {

class FieldView {
  public:
    virtual ~FieldView() = default;

    // Sets the geometry for a field of n cells, clears and presents the picture.
    virtual void SetFieldSize(int n) = 0;
    // Background, border and inner grid.
    virtual void ClearField() = 0;
    // Every fixed "H" wall in list order, then every "V" wall.
    virtual void DrawFixedWalls(const Field& field) = 0;
    // Placement p (1 or 2) of movable wall i (0..2), with its number.
    virtual void DrawMovableWall(const Field& field, int i, int p) = 0;
    // The dotted outline of placement p of movable wall i, erasing what was there.
    virtual void DrawWallGhost(const Field& field, int i, int p) = 0;
    // The disc and letter of point А or Б at cell (x, y); the letter is Windows-1251.
    virtual void DrawPointMark(int x, int y, std::string_view letter) = 0;
    // The filled glyph for an angle, any multiple of 45 degrees (past a full circle too), in
    // the marker box of cell (x, y).
    virtual void DrawMarker(int x, int y, int angle) = 0;
    // The hollow glyph for a direction in the marker box of cell (x, y).
    virtual void DrawRefusalMarker(int x, int y, int direction) = 0;
    virtual void SaveUnderMarker(int x, int y) = 0;
    virtual void RestoreUnderMarker(int x, int y) = 0;
    // Chooses the trace pen; called before a step is tested.
    virtual void SetTracePen() = 0;
    // The grey trace line between the centres of two neighbouring cells.
    virtual void DrawTraceSegment(int x1, int y1, int x2, int y2) = 0;
    // Shows the picture on the screen at once.
    virtual void PresentField() = 0;
};

// A view that draws nothing: the judge without windows uses it.
class NullFieldView : public FieldView {
  public:
    void SetFieldSize(int) override {}
    void ClearField() override {}
    void DrawFixedWalls(const Field&) override {}
    void DrawMovableWall(const Field&, int, int) override {}
    void DrawWallGhost(const Field&, int, int) override {}
    void DrawPointMark(int, int, std::string_view) override {}
    void DrawMarker(int, int, int) override {}
    void DrawRefusalMarker(int, int, int) override {}
    void SaveUnderMarker(int, int) override {}
    void RestoreUnderMarker(int, int) override {}
    void SetTracePen() override {}
    void DrawTraceSegment(int, int, int, int) override {}
    void PresentField() override {}
};

}  // namespace vertunya
