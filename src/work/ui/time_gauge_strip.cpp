/*
 * Paints the time gauge in two layers: the full set of bands, then a cover in the button-face
 * colour over the part already used up. SetLeft stores the remaining height and asks for a
 * repaint.
 */
#include "work/ui/time_gauge_strip.h"

#include <QPainter>

#include "tasks/scoring.h"

namespace vertunya {

namespace {
QRect ToQRect(const PixelRect& r) {
    // Right and Bottom are exclusive: Left 2 and Right 5 give a width of 3.
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}
}  // namespace

TimeGaugeStrip::TimeGaugeStrip(QWidget* parent) : QWidget(parent) {}

void TimeGaugeStrip::SetLeft(int pixels) {
    if (pixels == left_) return;
    left_ = pixels;
    update();
}

void TimeGaugeStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor face = palette().color(QPalette::Button);
    painter.fillRect(rect(), face);
    painter.setClipRect(rect());
    for (const GaugeBand& band : FullGaugeBands(0, 0, width(), height())) {
        painter.fillRect(ToQRect(band.Rect),
                         QColor(band.Colour.Red, band.Colour.Green, band.Colour.Blue));
    }
    // A negative value leaves the bands uncovered.
    if (left_ >= 0) painter.fillRect(ToQRect(GaugeCover(0, 0, width(), height(), left_)), face);
}

}  // namespace vertunya
