#include "world/ui/field_canvas.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "support/contrast.h"
#include "support/fakes.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"
#include "world/executor.h"
#include "world/run_drivers.h"
#include "world/ui/executor_glyphs.h"
#include "world/ui/field_panel.h"
#include "world/ui/qt_run_host.h"

using namespace vertunya;

namespace {

// Colours that differ from each other and from the fixed ones, so that every pixel tells
// what drew it.
const FieldColours kColours = [] {
    FieldColours colours{qRgb(200, 200, 200), qRgb(0, 0, 255), qRgb(100, 100, 0), qRgb(0, 128, 0)};
    colours.WallNumber = colours.WindowText;
    return colours;
}();
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kGrey = qRgb(128, 128, 128);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kDarkRed = qRgb(128, 0, 0);

// The east glyph as the executor's description gives it.
const std::array<const char*, 16> kEastTable = {
    "................", ".........o......", ".........oo.....", ".........o#o....",
    ".........o##o...", "oooooooooo###o..", "o#############o.", "o##############o",
    "o#############o.", "oooooooooo###o..", ".........o##o...", ".........o#o....",
    ".........oo.....", ".........o......", "................", "................",
};

// Reads the canvas's own bitmap, not the presented picture, so a drawing call can be checked
// without PresentField.
QRgb Pixel(const FieldCanvas& canvas, int x, int y) { return canvas.FieldBitmap().pixel(x, y); }

QByteArray Name(QRgb colour) {
    return QByteArray::number(qRed(colour)) + "," + QByteArray::number(qGreen(colour)) + "," +
           QByteArray::number(qBlue(colour));
}

// A macro and not a function, because QVERIFY2 returns from the function it stands in: here a
// failure ends the test itself and is reported at the caller's line. The arguments are expanded
// several times, so they must have no side effects.
#define CHECK_PIXEL(canvas, x, y, expected)                                                   \
    QVERIFY2(Pixel(canvas, x, y) == (expected),                                               \
             QByteArray("pixel (" + QByteArray::number(x) + ", " + QByteArray::number(y) +    \
                        ") is " + Name(Pixel(canvas, x, y)) + ", expected " + Name(expected)) \
                 .constData())

// Pixels of one colour inside a rectangle, relative to its corner.
std::set<std::pair<int, int>> PixelsOf(const FieldCanvas& canvas, const QRect& rect, QRgb colour) {
    // Positions are kept relative to the corner, so sets taken from boxes in different cells or on
    // different canvases can be compared directly.
    std::set<std::pair<int, int>> found;
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence <= in
    // the loops: a rectangle at 136 that is 28 wide ends at 163.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (Pixel(canvas, x, y) == colour) found.insert({x - rect.left(), y - rect.top()});
        }
    }
    return found;
}

// The smallest rectangle, relative to the box, holding every pixel that is not background.
QRect InkBounds(const FieldCanvas& canvas, const QRect& box) {
    // A null QRect united with another gives the other one, so the first inked pixel sets the
    // bounds. With no ink at all the result stays null.
    QRect bounds;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            // Background means ButtonFace alone. A grid line or a trace inside the box would count
            // as ink, so this suits a box with nothing but a glyph in it.
            if (Pixel(canvas, x, y) != kColours.ButtonFace) {
                bounds |= QRect(x - box.left(), y - box.top(), 1, 1);
            }
        }
    }
    return bounds;
}

// The counterpart of InkBounds in the glyph's own coordinates: moved by the expected offset, it
// must equal the bounds found on the canvas. For the east glyph it gives columns 0 to 15 and rows
// 1 to 13.
QRect GlyphBounds(const Glyph& glyph) {
    QRect bounds;
    for (int y = 0; y < Glyph::kSize; ++y) {
        for (int x = 0; x < Glyph::kSize; ++x) {
            if (glyph.At(x, y) != '.') bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Counts the paint events that reach the widget it is installed on. Returning false passes each
// event on, so the widget still paints itself.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A field with fixed and movable walls, А at the lower left facing east, Б at the upper
// right: the walks of the tests below go through all of it.
void SetUpWalkField(Field& field) {
    field.Start = {1, 10};
    field.StartDirection = kEast;
    field.HasTarget = true;
    field.Target = {9, 1};
    field.HorizontalWalls = {{4, 4}, {5, 4}};
    field.VerticalWalls = {{7, 2}, {11, 0}};
    field.MovableWalls[0] = {{'H', 2, 6}, {'V', 3, 3}, 0};
    field.MovableWalls[1] = {{'V', 8, 8}, {'H', 9, 9}, 0};
    field.MovableWallCount = 2;
}

// The walk of `drivers` on the walk field at every size, its second movable wall moved;
// true when every walk ended against the field's edge, the refusal blinking.
bool WalkAtEverySize(FieldView& view, World& world, RunDrivers& drivers,
                     const std::function<void()>& after_each = {}) {
    for (int n : {12, 13, 15}) {
        view.SetFieldSize(n);
        world.field.Size = static_cast<int16_t>(n);
        world.PlaceExecutorAtStart();
        drivers.ShowMovableWalls();
        drivers.ToggleMovableWall(1);
        drivers.SpeedButtonClick(SpeedSetting::Result);
        if (!world.StopFlag) return false;
        if (after_each) after_each();
    }
    return true;
}

}  // namespace

class FieldCanvasTest : public QObject {
    Q_OBJECT

  private slots:
    void geometry_data();
    void geometry();
    void clearFieldDrawsInnerGridAndBorder();
    void wallPieceCorners();
    void wallsOfCells();
    void pointMarkDiscAndLetters();
    void noPointMarkOffTheField();
    void eastGlyphPixelsAtItsOffset();
    void markerOffsets_data();
    void markerOffsets();
    void refusalMarkerOffsets_data();
    void refusalMarkerOffsets();
    void refusalBlinkKeepsTheOutlineInPlace();
    void glyphsPointTheirWay();
    void glyphStaysInsideASmallBox();
    void restoreUnderMarkerPutsTheBoxBack();
    void traceLineWidthAndRoundEnds();
    void traceSegmentsOfEveryKindDirectionAndSize();
    void movableWallWithNumberAndGhost();
    void movableWallOutsideTheFieldsWallsDrawsNothing();
    void stepLeavesTraceUnderLaterPositions();
    void refusalLeavesTheHollowGlyph();
    void panelLayoutFollowsTheFieldSize();
    void presentIsPaintedBeforeTheNextPause();
    void everyPresentShowsTheWholePicture();
    void heldPresentsShowWhatEveryPresentShowed();
    void savesPictures();
    void highContrastKeepsEveryPixelAtSevenToOne();
};

// The rows agree with a cell of 480 / n pixels rounded down, a picture of n cells plus the margin
// of 10 on both sides, and a box 12 smaller than the cell. For 13 cells: 480 / 13 gives 36, 13 *
// 36 + 20 = 488 and 36 - 12 = 24.
void FieldCanvasTest::geometry_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("picture");
    QTest::addColumn<int>("box");
    QTest::newRow("12") << 12 << 40 << 500 << 28;
    QTest::newRow("13") << 13 << 36 << 488 << 24;
    QTest::newRow("14") << 14 << 34 << 496 << 22;
    QTest::newRow("15") << 15 << 32 << 500 << 20;
}

void FieldCanvasTest::geometry() {
    // QFETCH finds a column by the variable's name, and its type must be the one given to
    // addColumn.
    QFETCH(int, n);
    QFETCH(int, cell);
    QFETCH(int, picture);
    QFETCH(int, box);
    FieldCanvas canvas(10, kColours);
    canvas.SetFieldSize(n);
    QCOMPARE(canvas.FieldSize(), n);
    QCOMPARE(canvas.CellSize(), cell);
    QCOMPARE(canvas.HalfCell(), cell / 2);
    QCOMPARE(canvas.CentreOffset(), cell / 2 + 10);
    QCOMPARE(canvas.MarkerBox(), box);
    QCOMPARE(canvas.MarkerHalf(), box / 2);
    QCOMPARE(canvas.FieldBitmap().size(), QSize(picture, picture));
    QCOMPARE(canvas.MarkerBackground().size(), QSize(box, box));
    // With 12 cells this is (2 * 40 + 20 + 10, 3 * 40 + 20 + 10) = (110, 150). Different x and y
    // show up a swap of the two.
    QCOMPARE(canvas.CellCentre(2, 3), QPoint(2 * cell + cell / 2 + 10, 3 * cell + cell / 2 + 10));
}

void FieldCanvasTest::clearFieldDrawsInnerGridAndBorder() {
    // Nothing is drawn here by the test: the constructor alone must leave an empty field of 12
    // cells with its grid and border.
    FieldCanvas canvas(10, kColours);
    // Inner lines only, from the margin to the far edge of the grid, end left out.
    for (int i = 1; i < 12; ++i) {
        // From 50 for i = 1 to 450 for i = 11. The outer edges at 10 and 490 get no line, since
        // the border stands there.
        const int line = 10 + 40 * i;
        for (int t = 10; t < 490; ++t) {
            // At t = 10 the line crosses the inner edge of a border piece, which covers 0 to 10,
            // so the grid must lie on top of the border there.
            CHECK_PIXEL(canvas, t, line, kColours.DesktopBackground);
            CHECK_PIXEL(canvas, line, t, kColours.DesktopBackground);
        }
        CHECK_PIXEL(canvas, 490, line, kColours.ScrollBar);  // inside the right border
        // The neighbours on both sides are plain, so the line is one pixel thick.
        CHECK_PIXEL(canvas, 30, line - 1, kColours.ButtonFace);
        CHECK_PIXEL(canvas, 30, line + 1, kColours.ButtonFace);
    }
    CHECK_PIXEL(canvas, 30, 30, kColours.ButtonFace);
    // The border: four pieces of half-thickness 5 and length 489 round the grid.
    CHECK_PIXEL(canvas, 5, 5, kBlack);    // the top piece, drawn last, starts dark there
    // The pieces run between centre points 5 and 494 (5 + 489). With half-thickness 5 they cover 0
    // to 10 on the near sides and 489 to 499 on the far ones, which fills the picture up to its
    // last pixel.
    CHECK_PIXEL(canvas, 4, 6, kWhite);    // the left piece's light edge
    CHECK_PIXEL(canvas, 0, 250, kWhite);  // its light side
    CHECK_PIXEL(canvas, 5, 250, kColours.ScrollBar);
    // x is 230 and not 250 because a grid line runs at 10 + 40 * 6 = 250 and would hide the black
    // edge.
    CHECK_PIXEL(canvas, 230, 10, kBlack);  // the top piece's dark side, where no line runs
    CHECK_PIXEL(canvas, 250, 0, kWhite);
    CHECK_PIXEL(canvas, 499, 250, kBlack);  // the right piece's dark side
    CHECK_PIXEL(canvas, 250, 499, kBlack);  // the bottom piece's dark side
    CHECK_PIXEL(canvas, 494, 494, kWhite);  // the bottom piece's right end
}

void FieldCanvasTest::wallPieceCorners() {
    struct Case {
        int x;
        int y;
        QRgb colour;
    };
    FieldCanvas canvas(10, kColours);
    // A vertical piece from tip (70, 92) to tip (70, 128), 5 pixels to each side of x 70. It lies
    // between the grid lines at 50 and 90 across and 90 and 130 down, so each pixel round it is
    // plain background.
    canvas.DrawWallPiece(true, 70, 92, 36, 5);
    const Case vertical[] = {
        {70, 92, kWhite},
        {66, 96, kWhite},
        {65, 97, kWhite},
        {65, 110, kWhite},
        {65, 123, kWhite},
        {69, 127, kWhite},
        {70, 128, kBlack},
        {74, 124, kBlack},
        {75, 123, kBlack},
        {75, 110, kBlack},
        {75, 97, kBlack},
        {71, 93, kBlack},
        {70, 110, kColours.ScrollBar},
        {66, 110, kColours.ScrollBar},
        {74, 110, kColours.ScrollBar},
        {70, 95, kColours.ScrollBar},
        {64, 110, kColours.ButtonFace},
        {76, 110, kColours.ButtonFace},
        {70, 91, kColours.ButtonFace},
        {70, 129, kColours.ButtonFace},
        {69, 92, kColours.ButtonFace},
        {71, 92, kColours.ButtonFace},
        {65, 96, kColours.ButtonFace},
        {75, 124, kColours.ButtonFace},
    };
    // The table follows the outline from the top tip: the light edge takes that tip and the left
    // side, the dark one the bottom tip and the right side. The plain pixels just past the tips
    // and slopes show that the shape is not larger than it should be.
    for (const Case& c : vertical) CHECK_PIXEL(canvas, c.x, c.y, c.colour);

    // The horizontal piece has its tips the other way round: the starting one at x 172 belongs to
    // the dark lower edge and the far one at x 208 to the light upper edge. So it is not simply
    // the vertical piece with x and y exchanged.
    canvas.DrawWallPiece(false, 172, 110, 36, 5);
    const Case horizontal[] = {
        {172, 110, kBlack},
        {176, 114, kBlack},
        {177, 115, kBlack},
        {190, 115, kBlack},
        {203, 115, kBlack},
        {207, 111, kBlack},
        {208, 110, kWhite},
        {204, 106, kWhite},
        {203, 105, kWhite},
        {190, 105, kWhite},
        {177, 105, kWhite},
        {173, 109, kWhite},
        {190, 110, kColours.ScrollBar},
        {180, 110, kColours.ScrollBar},
        {171, 110, kColours.ButtonFace},
        {209, 110, kColours.ButtonFace},
        {190, 104, kColours.ButtonFace},
        {190, 116, kColours.ButtonFace},
        {172, 109, kColours.ButtonFace},
        {172, 111, kColours.ButtonFace},
    };
    for (const Case& c : horizontal) CHECK_PIXEL(canvas, c.x, c.y, c.colour);
}

void FieldCanvasTest::wallsOfCells() {
    FieldCanvas canvas(10, kColours);
    Field field;
    field.HorizontalWalls = {{0, 0}};
    field.VerticalWalls = {{11, 0}};
    // A horizontal wall belongs to the bottom edge of its cell and a vertical one to the right
    // edge. Cell (11, 0) therefore has its wall at x 10 + 12 * 40 = 490, from y 10 to y 50.
    canvas.DrawFixedWalls(field);
    // "H" (0, 0): on the bottom edge of the top-left cell, from x 10 to 50 at y 50.
    CHECK_PIXEL(canvas, 10, 50, kBlack);
    CHECK_PIXEL(canvas, 50, 50, kWhite);
    CHECK_PIXEL(canvas, 30, 45, kWhite);
    CHECK_PIXEL(canvas, 30, 55, kBlack);
    CHECK_PIXEL(canvas, 30, 50, kColours.ScrollBar);
    CHECK_PIXEL(canvas, 30, 56, kColours.ButtonFace);
    // "V" (11, 0): on the right edge of the field, drawn over the border piece.
    CHECK_PIXEL(canvas, 490, 10, kWhite);
    CHECK_PIXEL(canvas, 485, 30, kWhite);
    CHECK_PIXEL(canvas, 495, 30, kBlack);
    CHECK_PIXEL(canvas, 490, 30, kColours.ScrollBar);
    CHECK_PIXEL(canvas, 490, 50, kBlack);
}

void FieldCanvasTest::pointMarkDiscAndLetters() {
    FieldCanvas canvas(10, kColours);
    // The letter is passed in the program's single-byte Cyrillic encoding, so the canvas has to
    // convert it before drawing. That is why two different letters are compared further down.
    canvas.DrawPointMark(4, 5, "А"_w);
    const QPoint centre = canvas.CellCentre(4, 5);
    QCOMPARE(centre, QPoint(190, 230));
    const std::array<const char*, 8> disc = {"..####..", ".######.", "########", "########",
                                             "########", "########", ".######.", "..####.."};
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            // The disc is 8 pixels wide, an even number, so it cannot be centred on a pixel: it
            // covers centre - 3 to centre + 4. The checks at centre + 5 make sure that nothing
            // follows on the right or below.
            CHECK_PIXEL(canvas, centre.x() - 3 + column, centre.y() - 3 + row,
                        disc[row][column] == '#' ? kBlack : kColours.ButtonFace);
        }
        CHECK_PIXEL(canvas, centre.x() + 5, centre.y() - 3 + row, kColours.ButtonFace);
        CHECK_PIXEL(canvas, centre.x() - 3 + row, centre.y() + 5, kColours.ButtonFace);
    }
    canvas.DrawPointMark(8, 5, "Б"_w);
    // The letters sit above and left of the disc from (cx - 10, cy - 13); both Cyrillic
    // letters must come out, and differently.
    const auto letter_ink = [&](int x) {
        const QPoint c = canvas.CellCentre(x, 5);
        // This rectangle overlaps the upper left part of the disc, but the disc is black and the
        // letters have the WindowText colour, so its pixels are not counted.
        return PixelsOf(canvas, QRect(c.x() - 10, c.y() - 13, 10, 14), kColours.WindowText);
    };
    const auto a = letter_ink(4);
    const auto b = letter_ink(8);
    QVERIFY(a.size() >= 8);
    QVERIFY(b.size() >= 8);
    QVERIFY(a != b);
    // No text anywhere but there.
    QCOMPARE(PixelsOf(canvas, canvas.FieldBitmap().rect(), kColours.WindowText).size(),
             a.size() + b.size());
}

void FieldCanvasTest::noPointMarkOffTheField() {
    FieldCanvas canvas(10, kColours);
    // copy() makes a deep copy, so later drawing on the canvas cannot change the picture it is
    // compared with.
    const QImage before = canvas.FieldBitmap().copy();
    // Cells run from 0 to 11 here. One call is below the range and the other is just past it in x
    // alone, so a row within the field must not be enough to draw the mark.
    canvas.DrawPointMark(-1, -1, "Б"_w);
    canvas.DrawPointMark(12, 3, "Б"_w);
    QCOMPARE(canvas.FieldBitmap(), before);

    // Through the world: a task without point Б shows only the mark of А.
    Field field;
    field.Start = {2, 2};
    field.HasTarget = false;
    bool warned = false;
    NullRunHost host;
    testing::ScriptedMessages messages;
    World world(canvas, host, messages, warned);
    world.field = field;
    world.PlaceExecutorAtStart();
    // Inside the border the only black is what the executor leaves of the disc of А.
    const QPoint a = canvas.CellCentre(2, 2);
    // The rectangle covers 11 to 488 both ways. The border's inner edges lie at 10 and 489, so its
    // black pixels stay out, and adding 11 below turns the relative positions back into picture
    // coordinates.
    const auto black = PixelsOf(canvas, QRect(11, 11, 478, 478), kBlack);
    QVERIFY(!black.empty());
    for (const auto& p : black) {
        QVERIFY(QRect(a.x() - 3, a.y() - 3, 8, 8).contains(QPoint(p.first + 11, p.second + 11)));
    }
}

void FieldCanvasTest::eastGlyphPixelsAtItsOffset() {
    FieldCanvas canvas(10, kColours);
    canvas.DrawMarker(3, 3, 0);
    const QRect box = canvas.MarkerBoxRect(3, 3);
    // The centre of cell (3, 3) is 150, and half of the 28-pixel box to the left of it is 136.
    QCOMPARE(box, QRect(136, 136, 28, 28));
    for (int y = 0; y < 28; ++y) {
        for (int x = 0; x < 28; ++x) {
            // The glyph is 16 wide in a box of 28, so 28 - 16 = 12 brings its tip in column 15 to
            // the box's last column, 27. Its middle row 7 comes to y 136 + 8 + 7 = 151, which is
            // also the middle of the trace line through this cell.
            const int gx = x - 12;
            const int gy = y - 8;
            QRgb expected = kColours.ButtonFace;
            // The pixels of the box round the 16 x 16 glyph must stay background, as must those
            // marked '.' in the table.
            if (gx >= 0 && gx < 16 && gy >= 0 && gy < 16) {
                const char pixel = kEastTable[gy][gx];
                if (pixel == 'o') expected = kDarkRed;
                if (pixel == '#') expected = kRed;
            }
            CHECK_PIXEL(canvas, box.left() + x, box.top() + y, expected);
        }
    }
}

void FieldCanvasTest::markerOffsets_data() {
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("glyph_angle");
    QTest::addColumn<QPoint>("offset");
    // Box 28: g = 12, k = 6.
    QTest::newRow("0") << 0 << 0 << QPoint(12, 8);
    QTest::newRow("45") << 45 << 45 << QPoint(12, 0);
    QTest::newRow("90") << 90 << 90 << QPoint(8, 0);
    QTest::newRow("135") << 135 << 135 << QPoint(0, 0);
    QTest::newRow("180") << 180 << 180 << QPoint(0, 8);
    QTest::newRow("225") << 225 << 225 << QPoint(0, 12);
    QTest::newRow("270") << 270 << 270 << QPoint(8, 12);
    QTest::newRow("315") << 315 << 315 << QPoint(12, 12);
    QTest::newRow("360") << 360 << 0 << QPoint(12, 8);
    // A turn of more than a quarter draws its last steps past the full circle.
    QTest::newRow("405") << 405 << 45 << QPoint(12, 0);
    QTest::newRow("450") << 450 << 90 << QPoint(8, 0);
    QTest::newRow("other") << 30 << 0 << QPoint(0, 0);
}

void FieldCanvasTest::markerOffsets() {
    QFETCH(int, angle);
    QFETCH(int, glyph_angle);
    QFETCH(QPoint, offset);
    FieldCanvas canvas(10, kColours);
    canvas.DrawMarker(5, 6, angle);
    // For angle 0 the glyph's ink, columns 0 to 15 and rows 1 to 13, moves by (12, 8) to columns
    // 12 to 27 and rows 9 to 21 of the box.
    QCOMPARE(InkBounds(canvas, canvas.MarkerBoxRect(5, 6)),
             GlyphBounds(FilledGlyph(glyph_angle)).translated(offset));
}

void FieldCanvasTest::refusalMarkerOffsets_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("glyph_direction");
    QTest::addColumn<QPoint>("offset");
    // These differ from the offsets of the filled glyphs because the hollow ones sit differently
    // in their own 16 x 16 tables. Facing 180, the filled glyph is placed at row 8 and the hollow
    // one at row 6, so the hollow outline has to lie two rows lower in its table. Change a table
    // and its offset together.
    QTest::newRow("0") << 0 << 0 << QPoint(12, 7);
    QTest::newRow("90") << 90 << 90 << QPoint(7, 0);
    QTest::newRow("180") << 180 << 180 << QPoint(0, 6);
    QTest::newRow("270") << 270 << 270 << QPoint(7, 12);
    QTest::newRow("360") << 360 << 0 << QPoint(12, 7);
    // Refusals know the four straight directions only, so even 45, a valid angle for DrawMarker,
    // falls back to the east glyph in the corner.
    QTest::newRow("other") << 45 << 0 << QPoint(0, 0);
}

void FieldCanvasTest::refusalMarkerOffsets() {
    QFETCH(int, direction);
    QFETCH(int, glyph_direction);
    QFETCH(QPoint, offset);
    FieldCanvas canvas(10, kColours);
    canvas.DrawRefusalMarker(5, 6, direction);
    QCOMPARE(InkBounds(canvas, canvas.MarkerBoxRect(5, 6)),
             GlyphBounds(HollowGlyph(glyph_direction)).translated(offset));
}

void FieldCanvasTest::refusalBlinkKeepsTheOutlineInPlace() {
    // Whatever the screen and the field size, the hollow glyph's grey line lies exactly on
    // the filled glyph's outline and its white line inside the red, so the blink of a
    // refusal changes colours without a jump.
    for (int margin : {8, 9, 10, 13, 19}) {
        for (int n = 12; n <= 15; ++n) {
            for (int direction : {0, 90, 180, 270}) {
                // Two canvases, so that neither glyph covers the other; both have the same margin
                // and size and therefore the same box.
                FieldCanvas filled(margin, kColours);
                FieldCanvas hollow(margin, kColours);
                filled.SetFieldSize(n);
                hollow.SetFieldSize(n);
                filled.DrawMarker(4, 4, direction);
                hollow.DrawRefusalMarker(4, 4, direction);
                const QRect box = filled.MarkerBoxRect(4, 4);
                const auto outline = PixelsOf(filled, box, kDarkRed);
                const auto inside = PixelsOf(filled, box, kRed);
                const auto grey = PixelsOf(hollow, box, kGrey);
                const auto white = PixelsOf(hollow, box, kWhite);
                const QByteArray where = "margin " + QByteArray::number(margin) + " size " +
                                         QByteArray::number(n) + " direction " +
                                         QByteArray::number(direction);
                // The outline must not be empty, or two glyphs that were never drawn would also
                // compare equal.
                QVERIFY2(!outline.empty() && outline == grey, where.constData());
                QVERIFY2(!white.empty(), where.constData());
                for (const auto& p : white) QVERIFY2(inside.count(p) == 1, where.constData());
            }
        }
    }
}

void FieldCanvasTest::glyphsPointTheirWay() {
    const Glyph& east = FilledGlyph(0);
    for (int y = 0; y < 16; ++y) {
        // The table is indexed by row first, At() by column first.
        for (int x = 0; x < 16; ++x) QCOMPARE(east.At(x, y), kEastTable[y][x]);
    }
    // The straight pointers are the east one turned: the same pixels, the tip on the side
    // they point to.
    const auto count = [](const Glyph& glyph, char pixel) {
        // Counting pixels does not depend on how a glyph is turned, so equal counts together with
        // the tip's place show a turned copy without needing a table for each direction.
        int found = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) found += glyph.At(x, y) == pixel ? 1 : 0;
        }
        return found;
    };
    struct Tip {
        int angle;
        int x;
        int y;
    };
    // The tip is in column or row 7, not in the middle of the 16 pixels, because the shape is
    // symmetric about one line of pixels and an even size has no middle one.
    for (const Tip& tip : {Tip{90, 7, 0}, Tip{180, 0, 7}, Tip{270, 7, 15}}) {
        const Glyph& glyph = FilledGlyph(tip.angle);
        QCOMPARE(glyph.At(tip.x, tip.y), 'o');
        QCOMPARE(count(glyph, 'o'), count(east, 'o'));
        QCOMPARE(count(glyph, '#'), count(east, '#'));
        QCOMPARE(count(glyph, 'g'), 0);
    }
    // The diagonal ones reach into their corner and cast a grey shadow.
    for (const Tip& tip : {Tip{45, 15, 0}, Tip{135, 0, 0}, Tip{225, 0, 15}, Tip{315, 15, 15}}) {
        const Glyph& glyph = FilledGlyph(tip.angle);
        QCOMPARE(glyph.At(tip.x, tip.y), 'o');
        QVERIFY(count(glyph, '#') > 40);
        QVERIFY(count(glyph, 'g') > 5);
        QCOMPARE(count(glyph, '#'), count(FilledGlyph(45), '#'));
    }
    // Hollow ones: a grey outer line and a white inner line, nothing red.
    for (int direction : {0, 90, 180, 270}) {
        const Glyph& glyph = HollowGlyph(direction);
        // The grey line has as many pixels as the dark red one of the filled glyph, which it has
        // to cover exactly during the blink.
        QCOMPARE(count(glyph, 'g'), count(east, 'o'));
        QVERIFY(count(glyph, 'w') > 20);
        QCOMPARE(count(glyph, 'o') + count(glyph, '#'), 0);
    }
}

void FieldCanvasTest::glyphStaysInsideASmallBox() {
    // An 800-pixel screen gives a margin of 8 and, at 15 cells, a box of 15 pixels: less
    // than the glyph. Nothing may be drawn outside the box, or putting it back would leave
    // pieces of the executor on the field.
    FieldCanvas canvas(8, kColours);
    canvas.SetFieldSize(15);
    QCOMPARE(canvas.MarkerBox(), 15);
    const QImage before = canvas.FieldBitmap().copy();
    // The background is saved once, before the first marker. All the glyphs are then drawn over
    // each other and a single restore follows, so one pixel outside the box from any of the 13
    // drawings would remain and fail the comparison.
    canvas.SaveUnderMarker(6, 6);
    for (int angle = 0; angle <= 360; angle += 45) canvas.DrawMarker(6, 6, angle);
    for (int direction = 0; direction <= 270; direction += 90) {
        canvas.DrawRefusalMarker(6, 6, direction);
    }
    canvas.RestoreUnderMarker(6, 6);
    QCOMPARE(canvas.FieldBitmap(), before);
}

void FieldCanvasTest::restoreUnderMarkerPutsTheBoxBack() {
    FieldCanvas canvas(10, kColours);
    // The trace runs into the box of (3, 3), so the saved piece is not plain background: a restore
    // that merely cleared the box would fail.
    canvas.DrawTraceSegment(2, 3, 3, 3);
    const QImage before = canvas.FieldBitmap().copy();
    // The save has to come before the marker is drawn, or the glyph itself would be stored and put
    // back.
    canvas.SaveUnderMarker(3, 3);
    QCOMPARE(canvas.MarkerBackground(), before.copy(canvas.MarkerBoxRect(3, 3)));
    canvas.DrawMarker(3, 3, 0);
    // Makes sure that the marker changed something; otherwise the last comparison would hold
    // without any restore.
    QVERIFY(canvas.FieldBitmap() != before);
    canvas.RestoreUnderMarker(3, 3);
    QCOMPARE(canvas.FieldBitmap(), before);
}

// Segments of each kind in each direction, on every field size, in the middle and along the
// edges where the picture cuts them: each colours exactly the pixels within 2.5 of the line
// between the two cells' points, the missed kind only on its dashes of four along the
// segment with gaps of three, and nothing else.
void FieldCanvasTest::traceSegmentsOfEveryKindDirectionAndSize() {
    const std::array<TraceKind, 3> kinds = {TraceKind::Both, TraceKind::Missed, TraceKind::Extra};
    const std::array<QPoint, 4> directions = {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1),
                                              QPoint(0, -1)};
    for (int n = kMinFieldSize; n <= kMaxFieldSize; ++n) {
        FieldCanvas canvas(10, kColours);
        canvas.SetFieldSize(n);
        const FieldColours& colours = canvas.Colours();
        for (const TraceKind kind : kinds) {
            const QRgb colour = kind == TraceKind::Missed  ? colours.Missed
                                : kind == TraceKind::Extra ? colours.Extra
                                                           : colours.Trace;
            for (const QPoint step : directions) {
                for (const QPoint from : {QPoint(1, 1), QPoint(5, 7), QPoint(0, 0),
                                          QPoint(n - 1, n - 1), QPoint(0, n - 1)}) {
                    const QPoint to = from + step;
                    canvas.ClearField();
                    const QImage before = canvas.FieldBitmap();
                    canvas.DrawTraceSegmentOf(kind, from.x(), from.y(), to.x(), to.y());
                    const QImage& after = canvas.FieldBitmap();
                    const int c = canvas.CellSize();
                    const QPointF a(from.x() * c + canvas.CentreOffset() + 1,
                                    from.y() * c + canvas.CentreOffset() + 1);
                    const QPointF b(to.x() * c + canvas.CentreOffset() + 1,
                                    to.y() * c + canvas.CentreOffset() + 1);
                    int wrong = 0;
                    for (int y = 0; y < after.height(); ++y) {
                        for (int x = 0; x < after.width(); ++x) {
                            // Along the axis-parallel segment, then across it.
                            const bool across_x = step.y() != 0;
                            const double lo =
                                across_x ? std::min(a.y(), b.y()) : std::min(a.x(), b.x());
                            const double hi =
                                across_x ? std::max(a.y(), b.y()) : std::max(a.x(), b.x());
                            const double along = across_x ? y : x;
                            const double side = across_x ? x - a.x() : y - a.y();
                            const double beyond = along < lo   ? lo - along
                                                  : along > hi ? along - hi
                                                               : 0.0;
                            bool inked = beyond * beyond + side * side <= 6.25;
                            if (inked && kind == TraceKind::Missed) {
                                const double start = across_x ? a.y() : a.x();
                                const int walked = static_cast<int>(std::clamp(
                                    std::abs(along - start), 0.0, static_cast<double>(c)));
                                inked = walked % 7 < 4;
                            }
                            const QRgb want = inked ? colour : before.pixel(x, y);
                            if (after.pixel(x, y) != (want | 0xff000000u)) ++wrong;
                        }
                    }
                    QVERIFY2(wrong == 0, qPrintable(QStringLiteral("size %1, from %2,%3 by %4,%5")
                                                        .arg(n)
                                                        .arg(from.x())
                                                        .arg(from.y())
                                                        .arg(step.x())
                                                        .arg(step.y())));
                }
            }
        }
    }
}

void FieldCanvasTest::traceLineWidthAndRoundEnds() {
    FieldCanvas canvas(10, kColours);
    canvas.SetTracePen();
    canvas.DrawTraceSegment(2, 3, 3, 3);
    // From (2 · 40 + 30 + 1, 3 · 40 + 30 + 1) to one cell further right.
    const int y = 151;
    for (int x = 111; x <= 151; ++x) {
        // The line is 5 pixels thick, y 149 to 153, and the third pixel on either side must be
        // free of grey.
        for (int dy = -2; dy <= 2; ++dy) CHECK_PIXEL(canvas, x, y + dy, kGrey);
        QVERIFY(Pixel(canvas, x, y - 3) != kGrey);
        QVERIFY(Pixel(canvas, x, y + 3) != kGrey);
    }
    // Each end reaches two pixels past its point, from 111 to 109 and from 151 to 153. The
    // outermost column is only 3 pixels high, where a square end would have 5.
    for (int end : {109, 153}) {
        CHECK_PIXEL(canvas, end, y, kGrey);
        CHECK_PIXEL(canvas, end, y + 1, kGrey);
        CHECK_PIXEL(canvas, end, y - 1, kGrey);
        QVERIFY(Pixel(canvas, end, y + 2) != kGrey);  // round, not square
    }
    QVERIFY(Pixel(canvas, 108, y) != kGrey);
    QVERIFY(Pixel(canvas, 154, y) != kGrey);

    // From (231, 271) up to (231, 231). Thickness and position must not depend on the direction in
    // which a segment is drawn.
    canvas.DrawTraceSegment(5, 6, 5, 5);  // a vertical one, walked upward
    for (int yy = 231; yy <= 271; ++yy) {
        for (int dx = -2; dx <= 2; ++dx) CHECK_PIXEL(canvas, 231 + dx, yy, kGrey);
        QVERIFY(Pixel(canvas, 228, yy) != kGrey);
        QVERIFY(Pixel(canvas, 234, yy) != kGrey);
    }
}

void FieldCanvasTest::movableWallWithNumberAndGhost() {
    FieldCanvas canvas(10, kColours);
    Field field;
    field.MovableWallCount = 1;
    // A movable wall has two placements, which DrawMovableWall counts from 1: here the right edge
    // of cell (4, 4) and then its bottom edge.
    field.MovableWalls[0] = MovableWall{{'V', 4, 4}, {'H', 4, 4}, 0};

    canvas.DrawMovableWall(field, 0, 1);
    // Vertical piece at (210, 170), 40 long; its number "1" inside, between the edges.
    CHECK_PIXEL(canvas, 210, 170, kWhite);
    CHECK_PIXEL(canvas, 205, 190, kWhite);
    CHECK_PIXEL(canvas, 215, 190, kBlack);
    const QRect vertical_hexagon(205, 170, 11, 41);
    // The number's colour differs from those of the fill and the edges, so what is found in the
    // rectangle is the number alone.
    const auto number = PixelsOf(canvas, vertical_hexagon, kColours.WindowText);
    QVERIFY(number.size() >= 3);
    for (const auto& p : number) {
        QVERIFY(p.first >= 1 && p.first <= 9);     // x 206..214
        QVERIFY(p.second >= 10 && p.second < 35);  // from y0 + 2g
    }

    canvas.DrawWallGhost(field, 0, 1);
    // Only the fill and a dotted outline are left: every other pixel round the hexagon.
    for (int y = 170; y <= 210; ++y) {
        for (int x = 205; x <= 215; ++x) {
            const QRgb p = Pixel(canvas, x, y);
            QVERIFY(p == kColours.ButtonFace || p == kColours.DesktopBackground);
        }
    }
    CHECK_PIXEL(canvas, 210, 170, kColours.DesktopBackground);
    CHECK_PIXEL(canvas, 209, 171, kColours.ButtonFace);
    CHECK_PIXEL(canvas, 208, 172, kColours.DesktopBackground);
    CHECK_PIXEL(canvas, 210, 190, kColours.ButtonFace);
    // The rectangle's corners lie outside the hexagon and show the grid lines at y 170 and y 210
    // in this same colour: 5 pixels on each side of both tips, 20 in all. The hexagon's outline
    // has 2 tip, 16 slanted and 62 side pixels, 80 together, and every other one gives 40. That
    // makes 60.
    const auto dots = PixelsOf(canvas, vertical_hexagon, kColours.DesktopBackground);
    QCOMPARE(dots.size(), 60u);  // half of the 120 outline pixels

    // Placement 2 is horizontal: along the bottom of cell (4, 4), number to the right.
    canvas.DrawMovableWall(field, 0, 2);
    CHECK_PIXEL(canvas, 170, 210, kBlack);
    // The tip at (210, 210) is shared with the vertical placement, so the new piece must cover the
    // ghost's dot there.
    CHECK_PIXEL(canvas, 210, 210, kWhite);
    CHECK_PIXEL(canvas, 190, 205, kWhite);
    const auto two = PixelsOf(canvas, QRect(170, 205, 41, 11), kColours.WindowText);
    QVERIFY(two.size() >= 3);
    QVERIFY(two != number);
    for (const auto& p : two) {
        QVERIFY(p.first >= 10);                   // from x0 + 2g
        QVERIFY(p.second >= 1 && p.second <= 9);  // y 206..214
    }
}

void FieldCanvasTest::movableWallOutsideTheFieldsWallsDrawsNothing() {
    FieldCanvas canvas(10, kColours);
    Field field;
    field.MovableWallCount = 1;
    field.MovableWalls[0] = MovableWall{{'V', 4, 4}, {'H', 4, 4}, 0};
    // The slot is filled in although the count is 1, so the count has to decide which walls exist,
    // and not what a slot holds.
    field.MovableWalls[1] = MovableWall{{'V', 6, 6}, {'H', 6, 6}, 0};
    const QImage before = canvas.FieldBitmap().copy();
    canvas.DrawMovableWall(field, 1, 1);  // a slot not in use
    // Slot 0 is in use, but there are only placements 1 and 2.
    canvas.DrawMovableWall(field, 0, 3);
    canvas.DrawMovableWall(field, -1, 1);
    canvas.DrawWallGhost(field, 3, 1);
    QCOMPARE(canvas.FieldBitmap(), before);
}

void FieldCanvasTest::stepLeavesTraceUnderLaterPositions() {
    FieldCanvas canvas(10, kColours);
    bool warned = false;
    NullRunHost host;
    testing::ScriptedMessages messages;
    World world(canvas, host, messages, warned);
    // Moving north lowers y. The executor goes from (2, 3) to (3, 3), turns from east to north and
    // ends at (3, 1).
    world.field.Start = {2, 3};
    world.field.StartDirection = kEast;
    canvas.ClearField();
    world.PlaceExecutorAtStart();
    world.StepWithTrace();  // to (3, 3)
    world.Turn();           // north
    world.StepWithTrace();  // to (3, 2)
    world.Jump();           // to (3, 1), no trace
    QCOMPARE(world.executor, (ExecutorState{3, 1, kNorth}));

    // Where the executor stood at (3, 3) the box shows both trace lines and no glyph.
    const QRect box = canvas.MarkerBoxRect(3, 3);
    QVERIFY(PixelsOf(canvas, box, kRed).empty());
    QVERIFY(PixelsOf(canvas, box, kDarkRed).empty());
    // Leaving (3, 3) puts back the background saved on arrival. For the incoming line to be there
    // still, the segment has to be drawn before that save; the outgoing one is drawn after the
    // restore.
    CHECK_PIXEL(canvas, 140, 151, kGrey);  // the line from (2, 3)
    CHECK_PIXEL(canvas, 153, 151, kGrey);  // its round end
    CHECK_PIXEL(canvas, 151, 140, kGrey);  // the line up to (3, 2)
    CHECK_PIXEL(canvas, 145, 145, kColours.ButtonFace);
    // The start cell keeps its mark and the first half of the line.
    CHECK_PIXEL(canvas, 115, 151, kGrey);
    CHECK_PIXEL(canvas, 111, 151, kGrey);
    // Between (3, 2) and (3, 1) the jump drew nothing.
    CHECK_PIXEL(canvas, 151, 91, kColours.ButtonFace);
    CHECK_PIXEL(canvas, 151, 100, kColours.ButtonFace);
    // The executor is shown only at (3, 1), pointing north.
    QVERIFY(!PixelsOf(canvas, canvas.MarkerBoxRect(3, 1), kRed).empty());
    // The box is part of the picture, so equal counts mean that there is no red outside it.
    QCOMPARE(PixelsOf(canvas, canvas.FieldBitmap().rect(), kRed).size(),
             PixelsOf(canvas, canvas.MarkerBoxRect(3, 1), kRed).size());
    // The step east is stored under the cell it left, (2, 3), and the step north under the cell it
    // reached, (3, 2): in both cases the one with the smaller coordinate. The jump adds nothing to
    // either list.
    QCOMPARE(world.PupilTrace.HorizontalSteps, (std::vector<CellPoint>{{2, 3}}));
    QCOMPARE(world.PupilTrace.VerticalSteps, (std::vector<CellPoint>{{3, 2}}));
}

void FieldCanvasTest::refusalLeavesTheHollowGlyph() {
    FieldCanvas canvas(10, kColours);
    bool warned = false;
    NullRunHost host;
    testing::ScriptedMessages messages;
    World world(canvas, host, messages, warned);
    // Column 11 is the last one, so a step east runs into the edge of the field at once.
    world.field.Start = {11, 5};
    world.field.StartDirection = kEast;
    canvas.ClearField();
    world.PlaceExecutorAtStart();
    const QImage before_step = canvas.FieldBitmap().copy();
    world.StepWithTrace();
    QVERIFY(world.StopFlag);
    QCOMPARE(messages.shown.size(), 1u);
    const QRect box = canvas.MarkerBoxRect(11, 5);
    QVERIFY(PixelsOf(canvas, box, kRed).empty());
    // The box covers x 456 to 483 and the border starts at 489, so white in here can only come
    // from the hollow glyph.
    QVERIFY(!PixelsOf(canvas, box, kWhite).empty());
    QVERIFY(!PixelsOf(canvas, box, kGrey).empty());
    // Outside the executor's box nothing changed: no trace was drawn.
    QImage outside = canvas.FieldBitmap().copy();
    QImage expected = before_step;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            // The box is set to one value in both pictures, which leaves just the surroundings to
            // be compared. Writing to expected does not change before_step, because QImage makes
            // its own copy of shared data on the first write.
            outside.setPixel(x, y, 0);
            expected.setPixel(x, y, 0);
        }
    }
    QCOMPARE(outside, expected);
}

void FieldCanvasTest::panelLayoutFollowsTheFieldSize() {
    FieldPanel panel(10, kColours);
    QCOMPARE(panel.objectName(), QStringLiteral("pnl1"));
    QCOMPARE(panel.size(), QSize(520, 520));
    // Finding the widgets by name and comparing them with the members ties each object name to its
    // member; renaming one of them breaks this.
    QCOMPARE(panel.findChild<QWidget*>(QStringLiteral("pnlMain")), panel.pnlMain);
    QCOMPARE(panel.findChild<QWidget*>(QStringLiteral("PaintImage")), panel.PaintImage);
    QCOMPARE(panel.findChild<QWidget*>(QStringLiteral("PanelX")), panel.PanelX);
    QCOMPARE(panel.findChild<QWidget*>(QStringLiteral("PanelY")), panel.PanelY);
    // The space at the end belongs to the text and is compared too.
    QCOMPARE(panel.PaintImage->toolTip(), QString::fromUtf8("Рабочее поле для Вертуни "));

    struct Layout {
        int n;
        int picture;
        int first_label;
        int cell;
    };
    for (const Layout& layout :
         {Layout{12, 500, 40, 40}, Layout{13, 488, 38, 36}, Layout{15, 500, 36, 32}}) {
        // The size is set on the canvas, not on the panel: the panel has to follow and lay out its
        // widgets again without a further call.
        panel.Canvas().SetFieldSize(layout.n);
        QCOMPARE(panel.pnlMain->geometry(), QRect(10, 10, layout.picture, layout.picture));
        QCOMPARE(panel.PaintImage->geometry(), QRect(0, 0, layout.picture, layout.picture));
        QCOMPARE(panel.PanelX->geometry(), QRect(2, 2, layout.picture + 10, 8));
        QCOMPARE(panel.PanelY->geometry(), QRect(2, 2, 8, layout.picture));
        for (int i = 0; i < FieldPanel::kLabelCount; ++i) {
            // The first label stands at half a cell plus 20: for 13 cells 18 + 20 = 38. Label 12
            // is then at 38 + 12 * 36 = 470, inside the strip of 498, while label 13 would be at
            // 506, beyond its end.
            const int along = layout.first_label + i * layout.cell;
            QCOMPARE(panel.ColumnLabels[i]->pos(), QPoint(along, 0));
            QCOMPARE(panel.RowLabels[i]->pos(), QPoint(0, along));
            QCOMPARE(panel.ColumnLabels[i]->text(), QString::number(i));
            // Labels of columns the field does not have lie beyond the strip's end.
            if (i >= layout.n) QVERIFY(along >= panel.PanelX->width());
        }
        QVERIFY(panel.ColumnLabels[layout.n - 1]->geometry().right() < panel.PanelX->width());
    }
}

void FieldCanvasTest::presentIsPaintedBeforeTheNextPause() {
    FieldPanel panel(10, kColours);
    panel.show();
    // The window must have been shown and painted before the counter goes in, or the first paint
    // would be counted as well.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCOMPARE(panel.PaintImage->Picture(), panel.Canvas().FieldBitmap());

    PaintCounter counter;
    panel.PaintImage->installEventFilter(&counter);
    FieldCanvas& canvas = panel.Canvas();
    canvas.DrawMarker(2, 2, 0);
    QVERIFY(panel.PaintImage->Picture() != canvas.FieldBitmap());  // not presented yet
    canvas.PresentField();
    // Presenting updates the widget's picture at once; the painting on the screen may come later.
    QCOMPARE(panel.PaintImage->Picture(), canvas.FieldBitmap());
    // Frames of one instant are painted together: the next pause of a run shows them,
    // without the event loop running and without handling input.
    canvas.RestoreUnderMarker(2, 2);
    canvas.DrawMarker(2, 2, 45);
    canvas.PresentField();
    QtRunHost host;
    // Two frames were presented, but a single paint is expected: a present asks for a repaint, and
    // the pause carries out the joined requests.
    host.Pause(1);
    QCOMPARE(counter.paints, 1);
    QCOMPARE(panel.PaintImage->Picture(), canvas.FieldBitmap());
    // Grabbing renders the widget and may send it another paint event, so it comes after the count
    // is checked. The conversion is needed because QImages of different formats do not compare
    // equal.
    QCOMPARE(panel.PaintImage->grab().toImage().convertToFormat(QImage::Format_RGB32),
             canvas.FieldBitmap());
    panel.PaintImage->removeEventFilter(&counter);
}

// The canvas, and after every present a look at what the pupil sees.
class ComparingView : public FieldView {
  public:
    explicit ComparingView(FieldPanel& panel) : panel_(panel), canvas_(panel.Canvas()) {}
    int presents = 0;
    int mismatches = 0;

    void SetFieldSize(int n) override {
        canvas_.SetFieldSize(n);
        // A change of size has to reach the panel's picture by itself, so it is compared here
        // without a present. The drawing calls below are not compared, since the picture may lag
        // behind the canvas until the next present.
        Compare();
    }
    void ClearField() override { canvas_.ClearField(); }
    void DrawFixedWalls(const Field& field) override { canvas_.DrawFixedWalls(field); }
    void DrawMovableWall(const Field& field, int i, int p) override {
        canvas_.DrawMovableWall(field, i, p);
    }
    void DrawWallGhost(const Field& field, int i, int p) override {
        canvas_.DrawWallGhost(field, i, p);
    }
    void DrawPointMark(int x, int y, std::string_view letter) override {
        canvas_.DrawPointMark(x, y, letter);
    }
    void DrawMarker(int x, int y, int angle) override { canvas_.DrawMarker(x, y, angle); }
    void DrawRefusalMarker(int x, int y, int direction) override {
        canvas_.DrawRefusalMarker(x, y, direction);
    }
    void SaveUnderMarker(int x, int y) override { canvas_.SaveUnderMarker(x, y); }
    void RestoreUnderMarker(int x, int y) override { canvas_.RestoreUnderMarker(x, y); }
    void SetTracePen() override { canvas_.SetTracePen(); }
    void DrawTraceSegment(int x1, int y1, int x2, int y2) override {
        canvas_.DrawTraceSegment(x1, y1, x2, y2);
    }
    void PresentField() override {
        canvas_.PresentField();
        ++presents;
        Compare();
    }

  private:
    void Compare() {
        // Mismatches are counted instead of failing here, because a QVERIFY in this helper would
        // return from the helper alone and the run would go on.
        if (panel_.PaintImage->Picture() != canvas_.FieldBitmap()) ++mismatches;
    }
    FieldPanel& panel_;
    FieldCanvas& canvas_;
};

// Presents copy only what changed since the last one; what the pupil sees must still be
// the whole picture after every present: walls, numbers, letters, trace, glyphs, blinks.
void FieldCanvasTest::everyPresentShowsTheWholePicture() {
    FieldPanel panel(10, kColours);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    ComparingView view(panel);
    testing::RecordingRunHost host;
    testing::ScriptedMessages messages;
    bool warned = false;
    World world(view, host, messages, warned);
    SetUpWalkField(world.field);
    AlgorithmText text = MakeSkeleton(1, true);
    for (const char* line : {"ШАГ",     "ШАГ",     "ПОВОРОТ", "ПРЫЖОК", "ШАГ", "ПОВОРОТ", "ПОВОРОТ",
                             "ПОВОРОТ", "ПОВОРОТ", "ШАГ",     "ШАГ",    "ШАГ", "ШАГ",     "ШАГ",
                             "ШАГ",     "ШАГ",     "ШАГ",     "ШАГ",    "ШАГ", "ШАГ",     "ШАГ"}) {
        text.lines.insert(text.lines.end() - 1, Utf8ToWin1251(line));
    }
    ProcedureNameList names;
    RunDrivers drivers(world, text, names);
    QVERIFY(WalkAtEverySize(view, world, drivers));
    // A letter alone reaches well past its disc.
    view.DrawPointMark(5, 5, "Б"_w);
    view.PresentField();
    QVERIFY(view.presents > 100);
    QCOMPARE(view.mismatches, 0);
    QCOMPARE(panel.PaintImage->grab().toImage().convertToFormat(QImage::Format_RGB32),
             panel.Canvas().FieldBitmap());
}

// Every drawing operation goes to two canvases: one presents at once, the other holds its
// presents, as a run without pauses has it, until the run's host looks (at a yield, a
// pause, a box).
class TwinView : public FieldView {
  public:
    TwinView(FieldCanvas& plain, FieldCanvas& held) : plain_(plain), held_(held) {}

    void SetFieldSize(int n) override {
        Both([&](FieldCanvas& c) { c.SetFieldSize(n); });
    }
    void ClearField() override {
        Both([](FieldCanvas& c) { c.ClearField(); });
    }
    void DrawFixedWalls(const Field& field) override {
        Both([&](FieldCanvas& c) { c.DrawFixedWalls(field); });
    }
    void DrawMovableWall(const Field& field, int i, int p) override {
        Both([&](FieldCanvas& c) { c.DrawMovableWall(field, i, p); });
    }
    void DrawWallGhost(const Field& field, int i, int p) override {
        Both([&](FieldCanvas& c) { c.DrawWallGhost(field, i, p); });
    }
    void DrawPointMark(int x, int y, std::string_view letter) override {
        Both([&](FieldCanvas& c) { c.DrawPointMark(x, y, letter); });
    }
    void DrawMarker(int x, int y, int angle) override {
        Both([&](FieldCanvas& c) { c.DrawMarker(x, y, angle); });
    }
    void DrawRefusalMarker(int x, int y, int direction) override {
        Both([&](FieldCanvas& c) { c.DrawRefusalMarker(x, y, direction); });
    }
    void SaveUnderMarker(int x, int y) override {
        Both([&](FieldCanvas& c) { c.SaveUnderMarker(x, y); });
    }
    void RestoreUnderMarker(int x, int y) override {
        Both([&](FieldCanvas& c) { c.RestoreUnderMarker(x, y); });
    }
    void SetTracePen() override {
        Both([](FieldCanvas& c) { c.SetTracePen(); });
    }
    void DrawTraceSegment(int x1, int y1, int x2, int y2) override {
        Both([&](FieldCanvas& c) { c.DrawTraceSegment(x1, y1, x2, y2); });
    }
    void PresentField() override {
        Both([](FieldCanvas& c) { c.PresentField(); });
    }

  private:
    template <typename Draw>
    void Both(Draw draw) {
        draw(plain_);
        draw(held_);
    }
    FieldCanvas& plain_;
    FieldCanvas& held_;
};

// Wherever a run lets the pupil see the field, the held canvas, brought up to date, shows
// what presenting every time showed: after each line, at each blink's pause and under each
// box, through turns, steps, a jump, a refusal, movable walls and changes of size.
void FieldCanvasTest::heldPresentsShowWhatEveryPresentShowed() {
    FieldPanel plain(10, kColours);
    FieldPanel held(10, kColours);
    held.Canvas().HoldPresents(true);
    int looks = 0;
    int mismatches = 0;
    const auto look = [&] {
        held.Canvas().PresentHeld();
        ++looks;
        if (held.PaintImage->Picture() != plain.PaintImage->Picture() ||
            held.Canvas().FieldBitmap() != plain.Canvas().FieldBitmap()) {
            ++mismatches;
        }
    };
    class LookingHost : public NullRunHost {
      public:
        explicit LookingHost(std::function<void()> look) : look_(std::move(look)) {}
        void Pause(int ms) override {
            if (ms > 0) look_();
        }
        void Yield() override { look_(); }

      private:
        std::function<void()> look_;
    } host(look);
    class LookingMessages : public testing::ScriptedMessages {
      public:
        explicit LookingMessages(std::function<void()> look) : look_(std::move(look)) {}
        void Show(MessageIcon icon, std::string_view caption, std::string_view text) override {
            look_();
            ScriptedMessages::Show(icon, caption, text);
        }

      private:
        std::function<void()> look_;
    } messages(look);
    TwinView view(plain.Canvas(), held.Canvas());
    bool warned = false;
    World world(view, host, messages, warned);
    SetUpWalkField(world.field);
    AlgorithmText text = MakeSkeleton(1, true);
    for (const char* line :
         {"ПОВОРОТ", "ПОВОРОТ", "ПОВОРОТ", "ПОВОРОТ", "ШАГ", "ШАГ",     "ПОВОРОТ", "ПРЫЖОК",
          "ШАГ",     "ПОВОРОТ", "ПОВОРОТ", "ПОВОРОТ", "ШАГ", "ПОВОРОТ", "ШАГ",     "ШАГ",
          "ШАГ",     "ШАГ",     "ШАГ",     "ШАГ",     "ШАГ", "ШАГ",     "ШАГ",     "ШАГ"}) {
        text.lines.insert(text.lines.end() - 1, Utf8ToWin1251(line));
    }
    ProcedureNameList names;
    RunDrivers drivers(world, text, names);
    QVERIFY(WalkAtEverySize(view, world, drivers, look));
    held.Canvas().HoldPresents(false);
    QVERIFY(looks > 100);
    QCOMPARE(mismatches, 0);
    QCOMPARE(held.PaintImage->Picture(), plain.PaintImage->Picture());
}

void FieldCanvasTest::savesPictures() {
    FieldCanvas canvas(10, kColours);
    Field field;
    field.HorizontalWalls = {{3, 3}};
    canvas.DrawFixedWalls(field);
    canvas.DrawTraceSegment(1, 1, 2, 1);
    canvas.DrawMarker(2, 1, 0);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file name's ending selects the format. Both formats keep colours exactly, so the loaded
    // picture can be compared pixel for pixel.
    for (const char* name : {"field.png", "field.bmp"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QVERIFY(canvas.SaveFieldBitmap(path));
        QImage loaded(path);
        QCOMPARE(loaded.convertToFormat(QImage::Format_RGB32), canvas.FieldBitmap());
    }
    // The directory does not exist, so saving must report failure by returning false.
    QVERIFY(!canvas.SaveFieldBitmap(dir.filePath(QStringLiteral("missing/field.png"))));
}

using testing::Contrast;

void FieldCanvasTest::highContrastKeepsEveryPixelAtSevenToOne() {
    // The classic field's trace and executor fall well short: the measure can fail.
    const FieldColours classic = ClassicFieldColours();
    QVERIFY(Contrast(classic.Trace, classic.ButtonFace) < 7.0);

    const FieldColours colours = HighContrastFieldColours();
    FieldCanvas canvas(10, colours);
    testing::ScriptedMessages messages;
    NullRunHost host;
    bool warned = true;
    World world(canvas, host, messages, warned);
    world.TurnPause = 0;
    world.BlinkPause = 0;
    world.field.Start = {1, 1};
    world.field.HasTarget = true;
    world.field.Target = {4, 1};
    world.field.HorizontalWalls = {{2, 1}, {3, 1}};
    world.field.VerticalWalls = {{5, 1}};
    world.field.MovableWallCount = 1;
    world.field.MovableWalls[0] = {{'H', 6, 6}, {'V', 6, 6}, 1};
    canvas.ClearField();
    world.PlaceExecutorAtStart();
    canvas.DrawWallGhost(world.field, 0, 2);
    canvas.DrawMovableWall(world.field, 0, 1);
    world.StepWithTrace();
    world.StepWithTrace();
    world.Turn();
    world.StepWithTrace();  // refused at the field's top edge: the hollow glyph
    canvas.DrawTraceSegmentOf(TraceKind::Missed, 7, 8, 8, 8);
    canvas.DrawTraceSegmentOf(TraceKind::Extra, 7, 9, 8, 9);

    // Every pixel is the field's white or a colour of 7 : 1 against it; nothing is
    // smoothed into a paler shade. Each role is seen.
    std::set<QRgb> seen;
    const QImage& picture = canvas.FieldBitmap();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y) & 0xffffffu;
            seen.insert(pixel);
            if (pixel == (colours.ButtonFace & 0xffffffu)) continue;
            QVERIFY2(Contrast(pixel, colours.ButtonFace) >= 7.0,
                     QByteArray("pixel (" + QByteArray::number(x) + ", " + QByteArray::number(y) +
                                ") is " + Name(pixel))
                         .constData());
        }
    }
    for (const QRgb role : {colours.DesktopBackground, colours.ScrollBar, colours.Trace,
                            colours.Missed, colours.Extra, colours.GlyphFill}) {
        QVERIFY2(seen.count(role & 0xffffffu) == 1, Name(role).constData());
    }
    // The three pens of a compared trace differ from one another.
    QVERIFY(colours.Missed != colours.Trace && colours.Extra != colours.Trace &&
            colours.Missed != colours.Extra);
}

// Supplies main(), which creates the application object that the widgets need and runs the slots.
// The .moc file has to be included below because the class with Q_OBJECT is declared in a source
// file and not in a header.
QTEST_MAIN(FieldCanvasTest)
#include "field_canvas_test.moc"
