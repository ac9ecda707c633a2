#include "tasks/ui/help_pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <array>

namespace vertunya {

namespace {

// A five-by-five piece of the field, drawn the way the work window draws the field.
constexpr int kCells = 5;
constexpr int kMargin = 5;
constexpr int kCell = 19;
constexpr int kPictureSide = kCells * kCell + 2 * kMargin;  // 105

const QColor kFieldBackground(240, 240, 240);
const QColor kGridColour(150, 170, 190);
const QColor kWallColour(200, 200, 200);
const QColor kTraceColour(128, 128, 128);

// The example: А at (1, 2) looking east; ШАГ, three turns, ПРЫЖОК, a turn, ШАГ ends in
// Б at (3, 3).
constexpr QPoint kStartCell(1, 2);
constexpr QPoint kTargetCell(3, 3);

QPoint CellCentre(QPoint cell) {
    return {cell.x() * kCell + kCell / 2 + kMargin, cell.y() * kCell + kCell / 2 + kMargin};
}

// A raised bar like the border pieces of the field: light from the upper left.
void DrawBorderPiece(QPainter& painter, bool vertical, int x0, int y0, int length, int g) {
    QPolygon piece;
    if (vertical) {
        piece << QPoint(x0, y0) << QPoint(x0 - g, y0 + g) << QPoint(x0 - g, y0 + length - g)
              << QPoint(x0, y0 + length) << QPoint(x0 + g, y0 + length - g)
              << QPoint(x0 + g, y0 + g);
    } else {
        piece << QPoint(x0, y0) << QPoint(x0 + g, y0 + g) << QPoint(x0 + length - g, y0 + g)
              << QPoint(x0 + length, y0) << QPoint(x0 + length - g, y0 - g)
              << QPoint(x0 + g, y0 - g);
    }
    painter.setPen(kWallColour);
    painter.setBrush(kWallColour);
    painter.drawPolygon(piece);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::white);
    if (vertical) {
        painter.drawPolyline(piece.data(), 4);
    } else {
        const QPoint light[] = {piece[3], piece[4], piece[5], piece[0]};
        painter.drawPolyline(light, 4);
    }
    painter.setPen(Qt::black);
    if (vertical) {
        const QPoint dark[] = {piece[3], piece[4], piece[5], piece[0]};
        painter.drawPolyline(dark, 4);
    } else {
        painter.drawPolyline(piece.data(), 4);
    }
}

QImage EmptyField() {
    QImage image(kPictureSide, kPictureSide, QImage::Format_RGB32);
    image.fill(kFieldBackground);
    QPainter painter(&image);
    const int h = kMargin / 2;
    const int length = kPictureSide - kMargin - 1;
    DrawBorderPiece(painter, true, h, h, length, h);
    DrawBorderPiece(painter, true, h + length, h, length, h);
    DrawBorderPiece(painter, false, h, h, length, h);
    DrawBorderPiece(painter, false, h, h + length, length, h);
    painter.setPen(kGridColour);
    for (int i = 1; i < kCells; ++i) {
        const int at = kMargin + i * kCell;
        painter.drawLine(kMargin, at, kMargin + kCells * kCell, at);
        painter.drawLine(at, kMargin, at, kMargin + kCells * kCell);
    }
    return image;
}

void DrawPointMark(QPainter& painter, QPoint cell, const QString& letter) {
    const QPoint c = CellCentre(cell);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRect(c.x() - 3, c.y() - 3, 8, 8));
    painter.setBrush(Qt::NoBrush);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    const QRect box(c.x() - 9, c.y() - 11, 8, 10);
    painter.fillRect(box, kFieldBackground);
    painter.drawText(box, Qt::AlignCenter, letter);
}

// The executor looking east: the red pointer of the field, row by row.
void DrawEastPointer(QPainter& painter, QPoint top_left) {
    static constexpr std::array<const char*, 16> kRows = {
        "................", ".........o......", ".........oo.....", ".........o#o....",
        ".........o##o...", "oooooooooo###o..", "o#############o.", "o##############o",
        "o#############o.", "oooooooooo###o..", ".........o##o...", ".........o#o....",
        ".........oo.....", ".........o......", "................", "................",
    };
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const char pixel = kRows[static_cast<std::size_t>(y)][x];
            if (pixel == '.') continue;
            painter.setPen(pixel == 'o' ? QColor(128, 0, 0) : QColor(255, 0, 0));
            painter.drawPoint(top_left + QPoint(x, y));
        }
    }
}

void DrawTrace(QPainter& painter, QPoint from, QPoint to) {
    QPen pen(kTraceColour, 5, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(CellCentre(from) + QPoint(1, 1), CellCentre(to) + QPoint(1, 1));
}

}  // namespace

QImage HelpStartPicture() {
    QImage image = EmptyField();
    QPainter painter(&image);
    DrawPointMark(painter, kStartCell, QString::fromUtf8("А"));
    DrawPointMark(painter, kTargetCell, QString::fromUtf8("Б"));
    DrawEastPointer(painter, CellCentre(kStartCell) - QPoint(6, 7));
    return image;
}

QImage HelpPatternPicture() {
    QImage image = EmptyField();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawTrace(painter, kStartCell, kStartCell + QPoint(1, 0));
    DrawTrace(painter, kTargetCell - QPoint(1, 0), kTargetCell);
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawPointMark(painter, kStartCell, QString::fromUtf8("А"));
    DrawPointMark(painter, kTargetCell, QString::fromUtf8("Б"));
    return image;
}

QImage RunButtonImage(RunButtonPicture picture) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor green(0, 160, 0);
    const QColor dark_green(0, 90, 0);
    const auto triangle = [&](double left, double width) {
        const QPointF corners[] = {{left, 2.5}, {left + width, 8.0}, {left, 13.5}};
        painter.setPen(QPen(dark_green, 1));
        painter.setBrush(green);
        painter.drawPolygon(corners, 3);
    };
    switch (picture) {
        case RunButtonPicture::SlowRun:
            triangle(4.5, 8.0);
            break;
        case RunButtonPicture::FastRun:
            triangle(1.5, 6.5);
            triangle(8.0, 6.5);
            break;
        case RunButtonPicture::Stop: {
            QPolygonF octagon;
            const double a = 4.5;
            octagon << QPointF(a, 0.5) << QPointF(16 - a, 0.5) << QPointF(15.5, a)
                    << QPointF(15.5, 16 - a) << QPointF(16 - a, 15.5) << QPointF(a, 15.5)
                    << QPointF(0.5, 16 - a) << QPointF(0.5, a);
            painter.setPen(QPen(QColor(120, 0, 0), 1));
            painter.setBrush(QColor(220, 0, 0));
            painter.drawPolygon(octagon);
            QFont font(QStringLiteral("Arial"));
            font.setPixelSize(5);
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("STOP"));
            break;
        }
    }
    return image;
}

}  // namespace vertunya
