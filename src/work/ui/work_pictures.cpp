/*
 * Paints the menu and toolbar pictures in code on a small transparent square, so no image files
 * are needed. MenuPicture and ToolIcon choose a drawing routine by number or by enum value, and
 * both get the disabled look by passing the finished picture through Greyed. The routines share
 * the canvas's coordinates, with y growing downwards, and leave their pen, brush and transform
 * set, so each picture gets a painter of its own.
 */
#include "work/ui/work_pictures.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <numbers>

#include "text/ui/window_fonts.h"

namespace vertunya {

namespace {

// The side of the canvas in pixels. The drawing routines mostly use literal coordinates made for
// 16, so changing this alone would not scale the pictures.
constexpr int kSide = 16;

QImage Blank() {
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it has to be cleared before drawing.
    image.fill(Qt::transparent);
    return image;
}

// The disabled look: grey, lighter, as the desktop greys a disabled picture.
QImage Greyed(const QImage& image) {
    // Plain ARGB keeps colour apart from alpha, so a grey level can be written with the old alpha
    // and the smooth edges stay smooth.
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) {
            const QColor c = QColor::fromRgba(grey.pixel(x, y));
            if (c.alpha() == 0) continue;
            // Squeezes brightness into the upper half of the range: black becomes 128 and white
            // 128 + 127 = 255, so it cannot overflow.
            const int level = 128 + qGray(c.rgb()) / 2;
            grey.setPixel(x, y, qRgba(level, level, level, c.alpha()));
        }
    }
    return grey;
}

void DrawFlag(QPainter& p) {
    p.setPen(QPen(QColor(90, 60, 20), 1.5));
    p.drawLine(QPointF(3.5, 1), QPointF(3.5, 15));
    QPainterPath flag;
    flag.moveTo(4, 2);
    flag.cubicTo(7, 0.5, 10, 4, 14, 2);
    flag.lineTo(14, 8.5);
    // The lower edge runs back from right to left, roughly following the upper one, so that
    // closing the path gives a waving cloth.
    flag.cubicTo(10, 10.5, 7, 6.5, 4, 8.5);
    flag.closeSubpath();
    p.setPen(QPen(QColor(0, 100, 0), 1));
    p.setBrush(QColor(40, 190, 40));
    p.drawPath(flag);
}

void DrawPencil(QPainter& p) {
    // Moves the origin to the centre and turns the axes, so the pencil can be drawn upright around
    // zero; its tip at (0, 7.5) lands at the lower left.
    p.translate(8, 8);
    p.rotate(45);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(250, 200, 40));
    p.drawRect(QRectF(-2.5, -7, 5, 10));
    p.setBrush(QColor(240, 150, 150));
    p.drawRect(QRectF(-2.5, -7.5, 5, 2));
    QPolygonF tip;
    tip << QPointF(-2.5, 3) << QPointF(2.5, 3) << QPointF(0, 7.5);
    p.setBrush(QColor(235, 205, 160));
    p.drawPolygon(tip);
    p.setBrush(QColor(40, 40, 40));
    QPolygonF lead;
    lead << QPointF(-0.9, 6) << QPointF(0.9, 6) << QPointF(0, 7.5);
    p.drawPolygon(lead);
}

void DrawBeetle(QPainter& p) {
    // Legs come first so that the body, drawn later, covers their inner ends.
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(2, 5), QPointF(5, 7));
    p.drawLine(QPointF(14, 5), QPointF(11, 7));
    p.drawLine(QPointF(2, 10), QPointF(5, 10));
    p.drawLine(QPointF(14, 10), QPointF(11, 10));
    p.drawLine(QPointF(3, 15), QPointF(5, 13));
    p.drawLine(QPointF(13, 15), QPointF(11, 13));
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(5.5, 1, 5, 4));
    p.setBrush(QColor(220, 30, 30));
    p.drawEllipse(QRectF(3.5, 4, 9, 11));
    p.drawLine(QPointF(8, 4.5), QPointF(8, 14.5));
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(5, 7, 2, 2));
    p.drawEllipse(QRectF(9, 7, 2, 2));
    p.drawEllipse(QRectF(5.5, 11, 2, 2));
    p.drawEllipse(QRectF(8.5, 11, 2, 2));
}

void DrawPatternGrid(QPainter& p) {
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(236, 233, 216));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(QColor(170, 170, 170), 1));
    for (int i = 1; i < 4; ++i) {
        // Splits the 13-wide square into four cells of 3.25, with inner lines at 4.75, 8 and
        // 11.25.
        const double c = 1.5 + i * 13.0 / 4;
        p.drawLine(QPointF(c, 1.5), QPointF(c, 14.5));
        p.drawLine(QPointF(1.5, c), QPointF(14.5, c));
    }
    p.setPen(QPen(QColor(40, 40, 40), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF path;
    // The points are cell centres, rounded: the first is 1.5 + 3.25 / 2, about 3.1. The line goes
    // up two cells, right two, up one and right one.
    path << QPointF(3.1, 12.9) << QPointF(3.1, 6.4) << QPointF(9.6, 6.4) << QPointF(9.6, 3.1)
         << QPointF(12.9, 3.1);
    p.drawPolyline(path);
}

void DrawStar(QPainter& p) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Even points are the tips and odd ones the notches, 36 degrees apart. Starting at -90
        // degrees puts the first tip straight up, at (8, 1).
        const double radius = (i % 2 == 0) ? 7.5 : 3.2;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << QPointF(8 + radius * std::cos(angle), 8.5 + radius * std::sin(angle));
    }
    p.setPen(QPen(QColor(160, 110, 0), 1));
    p.setBrush(QColor(255, 200, 0));
    p.drawPolygon(star);
}

void DrawQuestion(QPainter& p) {
    p.setPen(QPen(QColor(0, 50, 150), 1));
    p.setBrush(QColor(40, 110, 220));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont font = ArialFont();
    // Sized in pixels, not points, so the sign fits the circle at any screen resolution.
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
}

void DrawResize(QPainter& p) {
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(236, 233, 216));
    p.drawRect(QRectF(1.5, 4.5, 10, 10));
    p.setPen(QPen(QColor(0, 90, 170), 1.6));
    p.drawLine(QPointF(6, 10), QPointF(14, 2));
    p.setBrush(QColor(0, 90, 170));
    // The head is drawn after the shaft and covers its upper end.
    QPolygonF head;
    head << QPointF(15, 1) << QPointF(9.5, 2) << QPointF(14, 6.5);
    p.drawPolygon(head);
}

void DrawExit(QPainter& p) {
    p.setPen(QPen(QColor(110, 60, 20), 1));
    p.setBrush(QColor(170, 110, 50));
    p.drawRect(QRectF(2.5, 1.5, 8, 13));
    p.setBrush(QColor(250, 220, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(8, 8, 2, 2));
    p.setPen(QPen(QColor(200, 0, 0), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 8), QPointF(15, 8));
    p.drawLine(QPointF(13, 6), QPointF(15, 8));
    p.drawLine(QPointF(13, 10), QPointF(15, 8));
}

// Draws the enabled picture of a pair. Number 3 has no drawing and, like any other unlisted
// number, gives a transparent square.
QImage EnabledMenuPicture(int pair) {
    QImage image = Blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (pair) {
        case 0:
            DrawFlag(p);
            break;
        case 1:
            DrawPencil(p);
            break;
        case 2:
            DrawBeetle(p);
            break;
        case 4:
            DrawPatternGrid(p);
            break;
        case 5:
            DrawStar(p);
            break;
        case 6:
            DrawQuestion(p);
            break;
        case 7:
            DrawResize(p);
            break;
        case 8:
            DrawExit(p);
            break;
        default:
            break;
    }
    return image;
}

void DrawTriangles(QPainter& p, int count) {
    // The triangles narrow as their number grows so that the row still fits: one is 9 wide and
    // starts at 3.5, two take 13 from 1.5, three take 15 from 0.5.
    const double width = count == 1 ? 9 : (count == 2 ? 6.5 : 5);
    const double total = width * count;
    double left = (kSide - total) / 2;
    p.setPen(QPen(QColor(0, 90, 0), 1));
    p.setBrush(QColor(30, 180, 30));
    for (int i = 0; i < count; ++i) {
        QPolygonF t;
        t << QPointF(left, 2.5) << QPointF(left + width, 8) << QPointF(left, 13.5);
        p.drawPolygon(t);
        left += width;
    }
}

void DrawStopSign(QPainter& p) {
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees rather than 0 gives the octagon flat sides at the top, bottom,
        // left and right.
        const double angle = std::numbers::pi / 8 + i * std::numbers::pi / 4;
        octagon << QPointF(8 + 7.6 * std::cos(angle), 8 + 7.6 * std::sin(angle));
    }
    p.setPen(QPen(QColor(120, 0, 0), 1));
    p.setBrush(QColor(220, 0, 0));
    p.drawPolygon(octagon);
    QFont font = ArialFont();
    font.setPixelSize(6);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("STOP"));
}

void DrawKey(QPainter& p) {
    p.setPen(QPen(QColor(130, 90, 0), 1));
    p.setBrush(QColor(240, 190, 30));
    p.drawEllipse(QRectF(1, 1, 7, 7));
    // The hole is painted white, so it does not show the button's background through it.
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(3, 3, 3, 3));
    p.setPen(QPen(QColor(200, 150, 10), 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(7, 7), QPointF(14.5, 14.5));
    p.drawLine(QPointF(11, 11), QPointF(13, 9));
    p.drawLine(QPointF(13, 13), QPointF(15, 11));
}

void DrawChequeredFlag(QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.drawLine(QPointF(2.5, 1), QPointF(2.5, 15));
    // Without a pen the squares meet edge to edge, with no outlines between them.
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            p.setBrush((row + col) % 2 == 0 ? QColor(20, 20, 20) : QColor(255, 255, 255));
            p.drawRect(QRectF(3.5 + col * 3, 1.5 + row * 3, 3, 3));
        }
    }
    // Drawn last so that the tick lies over the flag's lower squares.
    p.setPen(QPen(QColor(0, 150, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF tick;
    tick << QPointF(6, 12) << QPointF(9, 15) << QPointF(15, 9);
    p.drawPolyline(tick);
}

}  // namespace

QPixmap MenuPicture(int index) {
    // The range is tested before dividing because -1 / 2 is 0 in C++ and would otherwise select
    // the first pair.
    if (index < 0 || index >= kMenuPictureCount) return QPixmap::fromImage(Blank());
    // Even indexes are enabled pictures and odd ones their grey twins: 4 is the beetle, 5 the same
    // beetle greyed.
    const QImage enabled = EnabledMenuPicture(index / 2);
    return QPixmap::fromImage(index % 2 == 0 ? enabled : Greyed(enabled));
}

QIcon ToolIcon(ToolPicture picture) {
    QImage image = Blank();
    {
        // The painter lives only within this block, so it has finished with the image before the
        // pixmaps are made from it.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        switch (picture) {
            case ToolPicture::SlowRun:
                DrawTriangles(p, 1);
                break;
            case ToolPicture::FastRun:
                DrawTriangles(p, 2);
                break;
            case ToolPicture::FullRun:
                DrawTriangles(p, 3);
                break;
            case ToolPicture::Stop:
                DrawStopSign(p);
                break;
            case ToolPicture::StudyKey:
                DrawKey(p);
                break;
            case ToolPicture::ControlRun:
                DrawChequeredFlag(p);
                break;
        }
    }
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal);
    // With a disabled pixmap of its own the icon does not depend on the desktop style to grey it,
    // and it matches the disabled menu pictures.
    icon.addPixmap(QPixmap::fromImage(Greyed(image)), QIcon::Disabled);
    return icon;
}

}  // namespace vertunya
