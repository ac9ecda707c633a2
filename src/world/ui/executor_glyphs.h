#pragma once

// The executor's 16 × 16 pictures: eight filled pointers, one per 45 degrees, shown while
// it stands and turns, and four hollow ones shown while it refuses a move.

#include <QRgb>
#include <array>
#include <cstddef>

namespace vertunya {

struct Glyph {
    static constexpr int kSize = 16;
    // One letter per pixel, rows[y][x]: '.' transparent, 'o' dark red outline, '#' red,
    // 'g' grey (shadow or outer line), 'w' white.
    std::array<std::array<char, kSize>, kSize> rows{};

    char At(int x, int y) const {
        return rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    }
};

// The filled glyph for an angle 0, 45, ... 315; 360 and any other angle give the east one.
const Glyph& FilledGlyph(int angle);
// The hollow glyph for a direction 0, 90, 180, 270; 360 and any other value give east.
const Glyph& HollowGlyph(int direction);

struct FieldColours;

// The colour of a glyph pixel in the field's colours; false for a transparent one.
bool GlyphPixelColour(char pixel, const FieldColours& colours, QRgb& colour);

}  // namespace vertunya
