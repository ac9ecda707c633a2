// A task's cell in the journal, the finishing window and the work window's strip: on a
// long level the cells are narrow, and a two-digit number must still stand whole in its own
// cell with its sign apart from it.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>

#include "tasks/ui/result_signs.h"
#include "text/ui/window_fonts.h"

namespace vertunya {
namespace {

class ResultCellsTest : public QObject {
    Q_OBJECT

  private slots:
    void numbersStandWholeBesideTheirSigns_data();
    void numbersStandWholeBesideTheirSigns();
};

constexpr int kImageWidth = 400;
constexpr int kImageHeight = 40;
const QColor kGround(240, 240, 240);

ResultCellColour OutcomeOf(int k) {
    const ResultCellColour cycle[] = {ResultCellColour::Solved, ResultCellColour::NotSolved,
                                      ResultCellColour::Study};
    return cycle[(k - 1) % 3];
}

QRect CellOf(int k, int width, int height) { return QRect(2 + width * (k - 1), 2, width, height); }

// Draws the cells `first`..`last` as the windows do; without `signs`, only their colours
// and numbers.
QImage Drawn(int first, int last, int width, int height, bool signs) {
    QImage image(kImageWidth, kImageHeight, QImage::Format_RGB32);
    image.fill(kGround);
    QPainter painter(&image);
    QFont font = TimesFont();
    font.setPointSize(10);
    font.setBold(true);
    for (int k = first; k <= last; ++k) {
        painter.setFont(font);
        const ResultCellColour outcome = OutcomeOf(k);
        const QColor colour = outcome == ResultCellColour::Solved      ? QColor(0, 128, 0)
                              : outcome == ResultCellColour::NotSolved ? QColor(255, 0, 0)
                                                                       : QColor(255, 255, 0);
        DrawResultCell(painter, CellOf(k, width, height), colour, k,
                       signs ? outcome : ResultCellColour::NotDone);
    }
    return image;
}

bool Ink(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 60; }

void ResultCellsTest::numbersStandWholeBesideTheirSigns_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // The journal's bar of 353 pixels, the strip of a work window on a 1024-pixel screen.
    QTest::newRow("journal, 16 tasks") << 16 << 21 << 21;
    QTest::newRow("journal, 10 tasks") << 10 << 34 << 21;
    QTest::newRow("strip, 16 tasks") << 16 << 18 << 12;
}

void ResultCellsTest::numbersStandWholeBesideTheirSigns() {
    QFETCH(int, count);
    QFETCH(int, width);
    QFETCH(int, height);
    const QImage row = Drawn(1, count, width, height, true);
    for (int k = 1; k <= count; ++k) {
        const QRect cell = CellOf(k, width, height);
        const QString where = QStringLiteral("cell %1").arg(k);
        const QImage alone = Drawn(k, k, width, height, true);
        const QImage number = Drawn(k, k, width, height, false);
        int number_left = kImageWidth;
        int sign_right = -1;
        for (int x = 0; x < kImageWidth; ++x) {
            for (int y = 0; y < kImageHeight; ++y) {
                const bool inside = x >= cell.left() && x <= cell.right();
                // Nothing of the cell is drawn outside it, not even the number's own ground
                // below a low cell, and its neighbours paint nothing over it.
                if (!cell.contains(x, y)) {
                    QVERIFY2(alone.pixel(x, y) == kGround.rgb(), qPrintable(where));
                }
                if (inside) QCOMPARE(Ink(row, x, y), Ink(alone, x, y));
                if (Ink(number, x, y)) number_left = std::min(number_left, x);
                if (Ink(alone, x, y) && !Ink(number, x, y)) sign_right = std::max(sign_right, x);
            }
        }
        QVERIFY2(number_left < kImageWidth, qPrintable(where));
        // The sign is there, and a clear column stands between it and the number.
        QVERIFY2(sign_right >= 0, qPrintable(where));
        QVERIFY2(sign_right + 1 < number_left, qPrintable(where));
    }
}

}  // namespace
}  // namespace vertunya

QTEST_MAIN(vertunya::ResultCellsTest)
#include "result_cells_test.moc"
