#pragma once

// The small habits shared by the windows of the pupil's pass: fixed borders, centring and
// the fonts they name.

#include <QColor>
#include <QFont>
#include <Qt>

class QWidget;

namespace vertunya {

// A fixed-border dialog with only a close box in its title bar.
Qt::WindowFlags DialogWithCloseBox();
// A fixed-border window without any title-bar button.
Qt::WindowFlags WindowWithoutTitleButtons();

// Fixes the window's inner size and puts it in the middle of its screen.
void FixSizeAndCentre(QWidget& window, int width, int height);

// "Times New Roman" (or the serif face that stands in for it) in pixels or in points.
QFont TimesPixels(int pixels, bool bold);
QFont TimesPoints(int points, bool bold);

// The dark red of greetings and wishes.
inline const QColor kDarkRed(128, 0, 0);

}  // namespace vertunya
