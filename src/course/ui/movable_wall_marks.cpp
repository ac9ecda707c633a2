/*
 * Lays a see-through widget over the field picture and paints both places of each movable wall on
 * it, with a label beside each place. Show copies the walls and the cell measures and asks for a
 * repaint; paintEvent works from those copies alone, so a later change of the field is seen only
 * after another Show. The widget follows the picture's size by watching its resize events.
 */
#include "course/ui/movable_wall_marks.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>

namespace vertunya {

namespace {

// Far from the fixed walls' dark red and from the trace's blue.
const std::array<QColor, kMaxMovableWalls> kWallColours = {
    QColor(230, 120, 0), QColor(150, 40, 190), QColor(0, 140, 130)};

}  // namespace

MovableWallMarks::MovableWallMarks(QWidget* field_picture) : QWidget(field_picture) {
    setObjectName("MovableWallMarks");
    // The marks cover the whole picture; without this they would take the clicks and drags meant
    // for the field below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    field_picture->installEventFilter(this);
}

bool MovableWallMarks::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void MovableWallMarks::Show(const Field& field, int placement, int margin, int cell) {
    // The clamp keeps the copy within the array and each index in paintEvent within kWallColours;
    // a count of -1 gives no walls.
    const int count = std::clamp(field.MovableWallCount, 0, kMaxMovableWalls);
    walls_.assign(field.MovableWalls.begin(), field.MovableWalls.begin() + count);
    placement_ = placement == 2 ? 2 : 1;
    margin_ = margin;
    cell_ = cell;
    setGeometry(parentWidget()->rect());
    raise();
    show();
    update();
}

void MovableWallMarks::paintEvent(QPaintEvent*) {
    // The cell size is 0 until the first Show, and there is nothing to draw yet.
    if (cell_ <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    // With cells of 40 pixels the font is 16 high and a band 10 thick; with cells of 12 both fall
    // to their least, 8 and 4.
    font.setPixelSize(std::max(8, cell_ * 2 / 5));
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int thick = std::max(4, cell_ / 4);
    for (std::size_t i = 0; i < walls_.size(); ++i) {
        const QColor colour = kWallColours[i];
        for (const int place : {1, 2}) {
            const WallSegment& wall = place == 1 ? walls_[i].Placement1 : walls_[i].Placement2;
            const bool vertical = wall.Orientation == 'V';
            // A vertical wall is the right edge of its cell and any other the bottom edge. With
            // margin 10, cell 40, X 2 and Y 1, the vertical one runs from (130, 50) to (130, 90),
            // the horizontal one from (90, 90) to (130, 90).
            const QPoint from =
                vertical ? QPoint(margin_ + (wall.X + 1) * cell_, margin_ + wall.Y * cell_)
                         : QPoint(margin_ + wall.X * cell_, margin_ + (wall.Y + 1) * cell_);
            const QPoint to = from + (vertical ? QPoint(0, cell_) : QPoint(cell_, 0));
            const QRect band = vertical
                                   ? QRect(from.x() - thick / 2, from.y() + 2, thick, cell_ - 4)
                                   : QRect(from.x() + 2, from.y() - thick / 2, cell_ - 4, thick);
            if (place == placement_) {
                // Where it stands now: a hatched band, unlike the plain fixed walls.
                painter.fillRect(band, colour);
                painter.fillRect(band, QBrush(Qt::white, Qt::BDiagPattern));
                painter.setPen(QPen(colour.darker(150), 1));
                painter.drawRect(band);
            } else {
                // Its other place: dashed, only an outline.
                QPen dashed(colour, 2, Qt::DashLine);
                painter.setPen(dashed);
                painter.setBrush(Qt::NoBrush);
                painter.drawLine(from, to);
            }
            const QString label = QStringLiteral("%1:%2").arg(i + 1).arg(place);
            QRect box = metrics.boundingRect(label).adjusted(-2, -1, 2, 1);
            const QPoint middle = (from + to) / 2;
            // The label goes right of a vertical edge and below a horizontal one. Its near side is
            // about `thick` from the edge, while the band reaches only half of that, so the two do
            // not touch.
            box.moveCenter(vertical ? middle + QPoint(box.width() / 2 + thick, 0)
                                    : middle + QPoint(0, box.height() / 2 + thick));
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 220));
            painter.drawRect(box);
            painter.setPen(place == placement_ ? colour.darker(150) : colour);
            painter.drawText(box, Qt::AlignCenter, label);
        }
    }
}

}  // namespace vertunya
