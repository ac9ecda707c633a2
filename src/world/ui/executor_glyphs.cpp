#include "world/ui/executor_glyphs.h"

#include <cstddef>

#include "world/ui/field_colours.h"

namespace vertunya {

namespace {

constexpr int kLast = Glyph::kSize - 1;

Glyph FromRows(const std::array<const char*, Glyph::kSize>& text) {
    Glyph glyph;
    for (int y = 0; y < Glyph::kSize; ++y) {
        for (int x = 0; x < Glyph::kSize; ++x) {
            glyph.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                text[static_cast<std::size_t>(y)][x];
        }
    }
    return glyph;
}

// The pointer facing east: a shaft three pixels thick and a triangular head, its axis on
// row 7. The other three straight glyphs are this one turned about that axis, so that
// every pointer lies on the trace line once placed in its box.
const std::array<const char*, Glyph::kSize> kEastRows = {
    "................",  //
    ".........o......",  //
    ".........oo.....",  //
    ".........o#o....",  //
    ".........o##o...",  //
    "oooooooooo###o..",  //
    "o#############o.",  //
    "o##############o",  //
    "o#############o.",  //
    "oooooooooo###o..",  //
    ".........o##o...",  //
    ".........o#o....",  //
    ".........oo.....",  //
    ".........o......",  //
    "................",  //
    "................",  //
};

// The pointer laid along the diagonal toward the upper right, head in the corner, with a
// grey shadow on its clockwise side. The other diagonals are this one turned.
const std::array<const char*, Glyph::kSize> kNorthEastRows = {
    "......oooooooooo",  //
    ".......o#######o",  //
    "........o######o",  //
    ".........o#####o",  //
    ".........o#####o",  //
    "........o######o",  //
    ".......o###oo##o",  //
    "......o###oggo#o",  //
    ".....o###og..goo",  //
    "....o###og....go",  //
    "...o###og......g",  //
    "..o###og........",  //
    ".o###og.........",  //
    ".o##og..........",  //
    "..oog...........",  //
    "...g............",  //
};

// source(sx, sy) gives, for each pixel (x, y) of the new glyph, the pixel it comes from;
// a source outside the square is transparent.
template <typename Map>
Glyph Mapped(const Glyph& source, Map map) {
    Glyph glyph;
    for (int y = 0; y < Glyph::kSize; ++y) {
        for (int x = 0; x < Glyph::kSize; ++x) {
            int sx = 0;
            int sy = 0;
            map(x, y, sx, sy);
            const bool inside = sx >= 0 && sx < Glyph::kSize && sy >= 0 && sy < Glyph::kSize;
            glyph.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                inside ? source.At(sx, sy) : '.';
        }
    }
    return glyph;
}

// The hollow form of a filled pointer: its outline becomes a grey outer line, the red
// pixels next to the outline a white inner line, the rest of the inside transparent.
// The whole is moved by (shift_x, shift_y) inside the square.
Glyph Hollow(const Glyph& filled, int shift_x, int shift_y) {
    Glyph hollow;
    for (int y = 0; y < Glyph::kSize; ++y) {
        for (int x = 0; x < Glyph::kSize; ++x) {
            const char pixel = filled.At(x, y);
            char result = '.';
            if (pixel == 'o') {
                result = 'g';
            } else if (pixel == '#') {
                const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& n : around) {
                    if (n[0] >= 0 && n[0] < Glyph::kSize && n[1] >= 0 && n[1] < Glyph::kSize &&
                        filled.At(n[0], n[1]) == 'o') {
                        result = 'w';
                    }
                }
            }
            const int tx = x + shift_x;
            const int ty = y + shift_y;
            if (result != '.' && tx >= 0 && tx < Glyph::kSize && ty >= 0 && ty < Glyph::kSize) {
                hollow.rows[static_cast<std::size_t>(ty)][static_cast<std::size_t>(tx)] = result;
            }
        }
    }
    for (auto& row : hollow.rows) {
        for (char& pixel : row) {
            if (pixel == '\0') pixel = '.';
        }
    }
    return hollow;
}

struct GlyphSet {
    std::array<Glyph, 8> filled;  // index angle / 45
    std::array<Glyph, 4> hollow;  // index direction / 90

    GlyphSet() {
        const Glyph east = FromRows(kEastRows);
        const Glyph north_east = FromRows(kNorthEastRows);
        filled[0] = east;
        // Turned a quarter counter-clockwise: the tip goes to the top, the axis to column 7.
        filled[2] = Mapped(east, [](int x, int y, int& sx, int& sy) {
            sx = kLast - y;
            sy = x;
        });
        // Turned half round about the axis row 7.
        filled[4] = Mapped(east, [](int x, int y, int& sx, int& sy) {
            sx = kLast - x;
            sy = kLast - 1 - y;
        });
        // Turned a quarter clockwise about the axis, which stays on column 7.
        filled[6] = Mapped(east, [](int x, int y, int& sx, int& sy) {
            sx = y;
            sy = kLast - 1 - x;
        });
        filled[1] = north_east;
        filled[3] = Mapped(north_east, [](int x, int y, int& sx, int& sy) {
            sx = kLast - y;
            sy = x;
        });
        filled[5] = Mapped(north_east, [](int x, int y, int& sx, int& sy) {
            sx = kLast - x;
            sy = kLast - y;
        });
        filled[7] = Mapped(north_east, [](int x, int y, int& sx, int& sy) {
            sx = y;
            sy = kLast - x;
        });
        // The hollow glyphs stand a pixel or two nearer the box's top-left corner than the
        // filled ones; moving their pixels back makes the blink of a refusal change the
        // colours only, with the outline in the same place.
        hollow[0] = Hollow(filled[0], 0, 1);
        hollow[1] = Hollow(filled[2], 1, 0);
        hollow[2] = Hollow(filled[4], 0, 2);
        hollow[3] = Hollow(filled[6], 1, 0);
    }
};

const GlyphSet& Glyphs() {
    static const GlyphSet glyphs;
    return glyphs;
}

}  // namespace

const Glyph& FilledGlyph(int angle) {
    if (angle == 360) angle = 0;
    if (angle < 0 || angle >= 360 || angle % 45 != 0) angle = 0;
    return Glyphs().filled[static_cast<std::size_t>(angle / 45)];
}

const Glyph& HollowGlyph(int direction) {
    if (direction == 360) direction = 0;
    if (direction < 0 || direction >= 360 || direction % 90 != 0) direction = 0;
    return Glyphs().hollow[static_cast<std::size_t>(direction / 90)];
}

bool GlyphPixelColour(char pixel, const FieldColours& colours, QRgb& colour) {
    switch (pixel) {
        case 'o':
            colour = colours.GlyphOutline;
            return true;
        case '#':
            colour = colours.GlyphFill;
            return true;
        case 'g':
            colour = colours.GlyphShadow;
            return true;
        case 'w':
            colour = colours.GlyphLight;
            return true;
        default:
            return false;
    }
}

}  // namespace vertunya
