#pragma once

// The larger view: the whole program drawn at 125, 150 or 200 per cent as one picture, by
// the toolkit's own scale factor, which must be set before the application object exists.
// The pupil's choice is kept in a small file of the pupil's own.

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lessons/school_settings.h"

namespace vertunya {

// The pupil's view file: vertunya/view.ini in the pupil's configuration folder.
std::string PupilViewFile();
// Writes the choice over the file, whole or not at all; false when it could not be written.
bool SaveViewFile(const std::string& path, const ViewChoice& view);

// Before the application object: asks the toolkit to draw at `percent` when the school or
// the pupil `chosen` it, whatever the desktop's own scale. Otherwise the desktop's scale
// holds: the toolkit takes Xft.dpi or the display's scale itself, and a desktop font set
// larger than the windows were drawn for (QT_FONT_DPI above 96), which would spill out of
// their fixed sizes, becomes the largest scale it reaches instead, so that the larger
// letters come with larger windows. A scale already in the environment stands.
void AskForScale(int percent, bool chosen);

// The environment that draws the windows at `percent` and at nothing else: the toolkit
// would multiply the desktop's scale into its factor, and take a larger desktop font as
// larger letters alone.
std::vector<std::pair<const char*, QByteArray>> ScaleEnvironment(int percent);

// The scale a font of `dots_per_inch` reaches: the largest of kScales not above
// dots_per_inch / 96.
int ScaleOfFont(int dots_per_inch);

// After it: the scale the toolkit draws at, when it is one of kScales; else `asked`.
int ScaleInForce(int asked);

// The screen's length in pixels behind a `logical` length the toolkit reports at `ratio`.
int ScreenPixels(int logical, double ratio);

// After it: the scale to fall back to when the screen is too small for the one in force
// (the work window needs 1024 × 768 of it), with the pupil's message (Windows-1251).
struct ScaleFallBack {
    int Percent = 100;
    std::string Text;
};
std::optional<ScaleFallBack> ScaleTooLargeForTheScreen();

// Starts the program afresh at `percent` in `folder`, with the arguments it was given; the
// caller then ends this one.
void StartAgainWithScale(int percent, const QString& folder);

}  // namespace vertunya
