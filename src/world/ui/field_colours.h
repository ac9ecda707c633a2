#pragma once

// What the field is painted in, colour by colour: the classic grey field and a field of
// high contrast for pupils with weak eyes.

#include <QRgb>

namespace vertunya {

// The colours the field is painted in: the desktop's, by their role on the desktop, and
// the field's own, which the classic field takes as they are given here.
struct FieldColours {
    QRgb ButtonFace;         // field background, background of the point letters, wall ghosts
    QRgb DesktopBackground;  // grid lines, dotted outline of a wall ghost
    QRgb ScrollBar;          // wall fill, background of a movable wall's number
    QRgb WindowText;         // point letters
    QRgb WallNumber = qRgb(0, 0, 0);       // the classic field's is its window text
    QRgb LightEdge = qRgb(255, 255, 255);  // the lit edge of a wall piece
    QRgb DarkEdge = qRgb(0, 0, 0);         // the shaded edge of a wall piece, a point's disc
    QRgb Trace = qRgb(128, 128, 128);
    // The compared traces: a missed segment, an extra one. Their pens differ in more than
    // colour (dashed and solid), so that no pupil needs to tell blue from red.
    QRgb Missed = qRgb(0, 64, 224);
    QRgb Extra = qRgb(224, 0, 0);
    // The executor's pictures: the outline and the inside of the pointer, the shadow of a
    // diagonal one and the outer line of a hollow one, the inner line of a hollow one.
    QRgb GlyphOutline = qRgb(128, 0, 0);
    QRgb GlyphFill = qRgb(255, 0, 0);
    QRgb GlyphShadow = qRgb(128, 128, 128);
    QRgb GlyphLight = qRgb(255, 255, 255);
};

// The grey desktop of old: silver button faces and scroll bars, a teal desktop, black text.
FieldColours ClassicFieldColours();
// For weak eyes: black walls, a dark blue trace and a dark red executor on white, each at
// least 7 : 1 against the field (the grid too), and the failed case's pens as far apart.
FieldColours HighContrastFieldColours();

}  // namespace vertunya
