#include "world/ui/field_colours.h"

namespace vertunya {

// The classic grey desktop, except the wall fill: a wall the colour of the field would
// show only as its two edges, so it is a darker grey, still lighter than the trace.
FieldColours ClassicFieldColours() {
    FieldColours colours{qRgb(192, 192, 192), qRgb(0, 128, 128), qRgb(150, 150, 150),
                         qRgb(0, 0, 0)};
    colours.WallNumber = colours.WindowText;
    return colours;
}

FieldColours HighContrastFieldColours() {
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb dark_red = qRgb(160, 0, 0);
    FieldColours colours{white, qRgb(85, 85, 85), black, black};
    colours.WallNumber = white;
    // Both edges black: a white edge would vanish into the white field.
    colours.LightEdge = black;
    colours.DarkEdge = black;
    colours.Trace = qRgb(0, 0, 176);
    colours.Missed = qRgb(0, 96, 0);
    colours.Extra = dark_red;
    colours.GlyphOutline = black;
    colours.GlyphFill = dark_red;
    colours.GlyphShadow = black;
    colours.GlyphLight = dark_red;
    return colours;
}

}  // namespace vertunya
