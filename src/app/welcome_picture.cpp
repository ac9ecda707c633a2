/*
 * Paints the whole scene anew at every paint event, from fixed coordinates: sky, field, walls,
 * trace, points, executor, title and card, each over what came before. CellCentre and CellRect
 * turn cell numbers counted from 0, x to the right and y downwards, into widget coordinates, so
 * the things on the field share one grid. The helpers also share one painter and leave their pen
 * and brush on it, so each sets what it needs; the two that move the origin restore it afterwards.
 */
#include "app/welcome_picture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <array>

#include "text/ui/qt_text.h"
#include "text/ui/window_fonts.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

// The board is 12 * 30 = 360 on each side, so it covers 70 to 430 across and 36 to 396 down, clear
// of the title and card that begin at 500.
constexpr int kCells = 12;
constexpr int kCell = 30;
constexpr QPoint kFieldOrigin(70, 36);

// Cell (6, 6) has its centre at 70 + 6.5 * 30 = 265 across and 36 + 6.5 * 30 = 231 down.
QPointF CellCentre(int x, int y) {
    return QPointF(kFieldOrigin.x() + (x + 0.5) * kCell, kFieldOrigin.y() + (y + 0.5) * kCell);
}

QRectF CellRect(int x, int y) {
    return QRectF(kFieldOrigin.x() + x * kCell, kFieldOrigin.y() + y * kCell, kCell, kCell);
}

void DrawField(QPainter& p) {
    const QRectF board(kFieldOrigin, QSizeF(kCells * kCell, kCells * kCell));
    // A soft shadow under the board.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    // Drawn first and shifted by 6, so that the board hides all of it but a strip at the right and
    // the bottom.
    p.drawRoundedRect(board.translated(6, 6).adjusted(-8, -8, 8, 8), 10, 10);
    p.setBrush(QColor(250, 250, 246));
    p.drawRoundedRect(board.adjusted(-8, -8, 8, 8), 10, 10);
    p.fillRect(board, QColor(211, 211, 211));

    p.setPen(QPen(QColor(245, 245, 245), 1));
    // Inner lines only, 1 to 11; the frame drawn afterwards covers their ends.
    for (int i = 1; i < kCells; ++i) {
        p.drawLine(QPointF(board.left() + i * kCell, board.top()),
                   QPointF(board.left() + i * kCell, board.bottom()));
        p.drawLine(QPointF(board.left(), board.top() + i * kCell),
                   QPointF(board.right(), board.top() + i * kCell));
    }
    p.setPen(QPen(QColor(70, 70, 70), 3));
    // Without this the frame would be filled with the rim's colour and hide the grid.
    p.setBrush(Qt::NoBrush);
    p.drawRect(board);
}

// The first two walls belong to the path in DrawTrace and to the place of Б in paintEvent: moving
// one means moving the others, or the algorithm on the card no longer fits the field.
void DrawWalls(QPainter& p) {
    const QPen wall(QColor(150, 32, 32), 5, Qt::SolidLine, Qt::RoundCap);
    p.setPen(wall);
    // The right edge of cell (6,10): the executor's first run of steps ends there.
    p.drawLine(CellRect(6, 10).topRight(), CellRect(6, 10).bottomRight());
    // The bottom edge of cell (6,3): the second run ends below it.
    p.drawLine(CellRect(6, 3).bottomLeft(), CellRect(6, 3).bottomRight());
    // A few more walls to make the field a maze worth walking.
    p.drawLine(CellRect(2, 2).bottomLeft(), CellRect(4, 2).bottomRight());
    // From the top of cell (9, 6) to the bottom of (9, 9) is four cells, 216 to 336 down at 370
    // across. QRectF puts its right and bottom edges exactly on the grid lines, where QRect would
    // fall one short.
    p.drawLine(CellRect(9, 6).topRight(), CellRect(9, 9).bottomRight());
    p.drawLine(CellRect(1, 6).bottomLeft(), CellRect(3, 6).bottomRight());
    // A movable wall, drawn dashed: it takes one of its two places in turn.
    QPen movable(QColor(230, 120, 20), 5, Qt::DashLine, Qt::FlatCap);
    // Flat caps keep the gaps open; round ones would lengthen each dash into them.
    p.setPen(movable);
    p.drawLine(CellRect(8, 1).topRight(), CellRect(8, 3).bottomRight());
}

void DrawPoint(QPainter& p, int x, int y, const QColor& colour, std::string_view letter) {
    // An inset of 3 on each side leaves a circle 24 across, clear of the walls on the cell's
    // edges.
    const QRectF cell = CellRect(x, y).adjusted(3, 3, -3, -3);
    p.setPen(QPen(colour.darker(150), 2));
    p.setBrush(colour);
    p.drawEllipse(cell);
    QFont font = TimesFont();
    font.setBold(true);
    font.setPixelSize(17);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(cell, Qt::AlignCenter, ToQString(letter));
}

void DrawTrace(QPainter& p) {
    QPen trace(QColor(30, 90, 220), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(trace);
    // Five steps east along row 10, then four north. The last point must be the cell where
    // paintEvent puts the executor, two cells short of Б.
    const std::array<QPointF, 3> path = {CellCentre(1, 10), CellCentre(6, 10), CellCentre(6, 6)};
    p.drawPolyline(path.data(), static_cast<int>(path.size()));
}

// The executor on its way from А to Б: a round yellow body with a nose pointing the way it
// looks (north here).
void DrawExecutor(QPainter& p, QPointF centre) {
    p.save();
    // From here on (0, 0) is the middle of the body, and north is negative y.
    p.translate(centre);
    p.setPen(QPen(QColor(120, 80, 0), 2));
    QPolygonF nose;
    // The base corners lie about 11.4 from the centre, so the body of radius 12, drawn next,
    // covers them and only the tip shows.
    nose << QPointF(-7, -9) << QPointF(0, -20) << QPointF(7, -9);
    p.setBrush(QColor(235, 90, 40));
    p.drawPolygon(nose);
    QRadialGradient body(QPointF(-4, -4), 16);
    body.setColorAt(0, QColor(255, 245, 150));
    body.setColorAt(1, QColor(245, 190, 20));
    p.setBrush(body);
    p.drawEllipse(QPointF(0, 0), 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(-4.5, -3), 3.6, 3.6);
    p.drawEllipse(QPointF(4.5, -3), 3.6, 3.6);
    p.setBrush(QColor(30, 30, 30));
    // One pixel higher than the whites, so the eyes look north like the nose.
    p.drawEllipse(QPointF(-4.5, -4), 1.8, 1.8);
    p.drawEllipse(QPointF(4.5, -4), 1.8, 1.8);
    p.setPen(QPen(QColor(120, 60, 0), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: from 200°
    // through the bottom to 340°, which makes a smile.
    p.drawArc(QRectF(-5, 0, 10, 7), 200 * 16, 140 * 16);
    p.restore();
}

void DrawTitle(QPainter& p, const QRectF& area) {
    QFont font = TimesFont();
    font.setBold(true);
    font.setItalic(true);
    font.setPixelSize(72);
    // As a path the letters can take both a gradient and an outline, and their true bounds can be
    // measured.
    QPainterPath text;
    text.addText(0, 0, font, ToQString("Вертуня"_w));
    const QRectF bounds = text.boundingRect();
    // The path starts on the baseline at (0, 0), so its bounds lie mostly above zero; matching the
    // two centres puts the letters themselves in the middle of the area.
    const QPointF at(area.center().x() - bounds.center().x(),
                     area.center().y() - bounds.center().y());
    text.translate(at);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawPath(text.translated(4, 4));
    QLinearGradient fill(area.topLeft(), area.bottomLeft());
    fill.setColorAt(0, QColor(60, 110, 230));
    fill.setColorAt(1, QColor(20, 40, 130));
    p.setBrush(fill);
    p.setPen(QPen(QColor(255, 255, 255), 1.5));
    p.drawPath(text);
}

// The algorithm that walks from А to Б on the field beside it.
void DrawAlgorithmCard(QPainter& p, const QRectF& card) {
    static constexpr std::array<std::string_view, 13> kLines = {"АЛГОРИТМ ПУТЬ_"_w,
                                                                "    Дано: Исполнитель в т.А"_w,
                                                                "    Надо: Исполнитель в т.Б"_w,
                                                                "НАЧ"_w,
                                                                "   ПОКА впереди НЕ стена"_w,
                                                                "   НЦ"_w,
                                                                "      ШАГ"_w,
                                                                "   КЦ"_w,
                                                                "   ПОВОРОТ"_w,
                                                                "   ПОКА впереди НЕ стена"_w,
                                                                "   НЦ"_w,
                                                                "      ШАГ"_w,
                                                                "   КЦ"_w};
    p.save();
    // With the origin at the card's centre, the slight counter-clockwise tilt turns it about its
    // own middle, and `local` runs from minus half to plus half of each side.
    p.translate(card.center());
    p.rotate(-2.5);
    const QRectF local(-card.width() / 2, -card.height() / 2, card.width(), card.height());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawRoundedRect(local.translated(6, 7), 8, 8);
    p.setBrush(QColor(255, 253, 240));
    p.setPen(QPen(QColor(190, 180, 150), 1));
    p.drawRoundedRect(local, 8, 8);
    // Ruled lines as on a page of an exercise book.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    // If the named face is absent, another of fixed width is preferred, so that the indents made
    // of spaces keep their steps.
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(14);
    p.setFont(font);
    const double line_height = 18.5;
    // The baseline of the first line; each rule runs 4 below a baseline.
    const double top = local.top() + 22;
    p.setPen(QPen(QColor(200, 215, 240), 1));
    // One rule more than kLines has entries, for the "КОН" that is drawn separately as the
    // fourteenth line.
    for (std::size_t i = 0; i <= kLines.size(); ++i) {
        const double y = top + static_cast<double>(i) * line_height + 4;
        p.drawLine(QPointF(local.left() + 10, y), QPointF(local.right() - 10, y));
    }
    p.setPen(QPen(QColor(230, 150, 150), 1));
    p.drawLine(QPointF(local.left() + 26, local.top() + 6),
               QPointF(local.left() + 26, local.bottom() - 6));
    for (std::size_t i = 0; i < kLines.size(); ++i) {
        // Chosen by position: the heading and "НАЧ" share the red of "КОН", so adding or moving
        // lines means changing these numbers.
        const bool keyword_line = i == 0 || i == 3;
        p.setPen(keyword_line ? QColor(150, 30, 30) : QColor(20, 40, 110));
        p.drawText(QPointF(local.left() + 34, top + static_cast<double>(i) * line_height),
                   ToQString(kLines[i]));
    }
    p.setPen(QColor(150, 30, 30));
    p.drawText(QPointF(local.left() + 34, top + static_cast<double>(kLines.size()) * line_height),
               ToQString("КОН"_w));
    p.restore();
}

}  // namespace

WelcomePicture::WelcomePicture(QWidget* parent) : QWidget(parent) {}

void WelcomePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the sky follows the widget's size; everything else stays where it is, laid out for a
    // picture 920 wide and 440 high.
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(190, 220, 250));
    sky.setColorAt(1, QColor(240, 246, 252));
    p.fillRect(rect(), sky);

    DrawField(p);
    DrawWalls(p);
    DrawTrace(p);
    // Drawn after the trace, so that the circle covers its beginning.
    DrawPoint(p, 1, 10, QColor(40, 160, 70), "А"_w);
    DrawPoint(p, 6, 4, QColor(210, 50, 50), "Б"_w);
    DrawExecutor(p, CellCentre(6, 6));

    DrawTitle(p, QRectF(500, 10, 390, 96));
    DrawAlgorithmCard(p, QRectF(520, 112, 350, 306));
}

}  // namespace vertunya
