#include "tasks/ui/result_signs.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <algorithm>

#include "text/ui/qt_text.h"
#include "text/win1251_literal.h"

namespace vertunya {

void DrawResultSign(QPainter& painter, const QRect& room, ResultCellColour outcome) {
    if (outcome == ResultCellColour::NotDone) return;
    // As wide as the room lets it be and a little taller, so that a narrow cell of a long
    // level still shows a sign that can be read.
    // A low strip leaves the sign all of its height but a pixel above and below.
    const int pad = room.height() >= 20 ? 6 : 2;
    const int width = std::min(room.width() - 1, room.height() - pad);
    const int height = std::min(room.height() - pad, width * 5 / 4 + 1);
    if (width < 4) return;
    const int side = std::min(width, height);
    // The tick and the cross are drawn with lines, not taken from a font: they look the
    // same whatever fonts the machine has.
    const QRectF box(room.left() + (room.width() - width) / 2.0,
                     room.top() + (room.height() - height) / 2.0, width, height);
    const auto at = [&box](double x, double y) {
        return QPointF(box.left() + x * box.width(), box.top() + y * box.height());
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(Qt::black, std::max(1.5, side / 6.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (outcome) {
        case ResultCellColour::Solved: {
            const QPolygonF tick({at(0.1, 0.55), at(0.4, 0.85), at(0.9, 0.15)});
            painter.drawPolyline(tick);
            break;
        }
        case ResultCellColour::NotSolved:
            painter.drawLine(at(0.15, 0.15), at(0.85, 0.85));
            painter.drawLine(at(0.85, 0.15), at(0.15, 0.85));
            break;
        case ResultCellColour::Study: {
            QFont font = painter.font();
            font.setBold(true);
            font.setPixelSize(std::max(6, height + 2));
            painter.setFont(font);
            painter.setBackgroundMode(Qt::TransparentMode);
            painter.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
            break;
        }
        case ResultCellColour::NotDone:
            break;
    }
    painter.restore();
}

void DrawResultCell(QPainter& painter, const QRect& cell, const QColor& colour, int number,
                    ResultCellColour outcome) {
    // The narrowest sign that still reads, and the smallest number that does.
    constexpr int kSignRoom = 7;
    constexpr int kSmallestNumber = 9;
    painter.fillRect(cell, colour);
    const QString text = QString::number(number);
    QFont font = painter.font();
    const QFontMetrics full(font, painter.device());
    const int baseline = cell.top() + full.ascent();
    int left = cell.left() + cell.width() / 2;
    int width = full.horizontalAdvance(text);
    // A pixel of the cell's colour is kept before the next cell, and one either side of
    // the sign.
    const int end = cell.right();
    if (left + width > end) {
        int pixels = QFontInfo(font).pixelSize();
        while (pixels > kSmallestNumber && end - width < cell.left() + kSignRoom + 3) {
            font.setPixelSize(--pixels);
            width = QFontMetrics(font, painter.device()).horizontalAdvance(text);
        }
        left = end - width;
    }
    painter.save();
    painter.setFont(font);
    const QFontMetrics metrics(font, painter.device());
    // The number's ground stays inside the cell, which on a low strip is less than a line.
    painter.fillRect(
        QRect(left, baseline - metrics.ascent(), width, metrics.height()).intersected(cell),
        colour);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawText(left, baseline, text);
    painter.restore();
    DrawResultSign(painter,
                   QRect(QPoint(cell.left() + 1, cell.top()), QPoint(left - 2, cell.bottom())),
                   outcome);
}

QString ResultInWords(ResultCellColour outcome) {
    switch (outcome) {
        case ResultCellColour::Solved:
            return ToQString("решена"_w);
        case ResultCellColour::NotSolved:
            return ToQString("не решена"_w);
        case ResultCellColour::Study:
            return ToQString("учебная"_w);
        case ResultCellColour::NotDone:
            break;
    }
    return {};
}

}  // namespace vertunya
