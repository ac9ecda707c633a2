// The number strips of the field panel: every row number the pupil can see stands whole
// inside its strip, also where the margin is narrower than "10". What a screen reader
// finds at the field: its name, and its text after the executor's moves.

#include "world/ui/field_panel.h"

#include <QAccessible>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "support/fakes.h"
#include "world/executor.h"

using namespace vertunya;

class FieldPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void rowNumbersFitTheirStrip();
    void screenReaderFollowsTheField();
};

namespace {

// The columns of a picture that hold a dark pixel.
QList<int> InkColumns(const QImage& picture) {
    QList<int> columns;
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            if (qGray(picture.pixel(x, y)) < 128) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

}  // namespace

void FieldPanelTest::rowNumbersFitTheirStrip() {
    // A 1024-pixel screen gives a margin of 10 and a row strip 8 pixels wide; 1920 gives 19.
    for (const int margin : {10, 19}) {
        FieldPanel panel(margin);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        for (const int n : {12, 15}) {
            panel.Canvas().SetFieldSize(n);
            QApplication::processEvents();
            for (int i = 0; i < n; ++i) {
                QLabel* row = panel.RowLabels[static_cast<std::size_t>(i)];
                const QByteArray where = "margin " + QByteArray::number(margin) + ", row " +
                                         QByteArray::number(i) + " of " + QByteArray::number(n);
                QVERIFY2(row->geometry().right() < panel.PanelY->width(), where.constData());
                QVERIFY2(row->geometry().bottom() < panel.PanelY->height(), where.constData());
                // Both digits are drawn: ink at the label's left and at its right.
                const QList<int> ink = InkColumns(row->grab().toImage());
                QVERIFY2(!ink.isEmpty(), where.constData());
                QVERIFY2(ink.front() <= row->width() / 4, where.constData());
                if (i >= 10) QVERIFY2(ink.back() >= row->width() * 3 / 4, where.constData());
            }
            // The column numbers keep their own width.
            QLabel* last = panel.ColumnLabels[static_cast<std::size_t>(n - 1)];
            QCOMPARE(last->width(), last->sizeHint().width());
        }
    }
}

void FieldPanelTest::screenReaderFollowsTheField() {
    FieldPanel panel(10);
    NullRunHost host;
    testing::ScriptedMessages messages;
    bool warned = false;
    World world(panel.Canvas(), host, messages, warned);
    world.field.Start = {2, 3};
    world.field.StartDirection = kEast;
    world.field.HasTarget = true;
    world.field.Target = {5, 3};
    world.TurnPause = 0;
    world.BlinkPause = 0;
    world.PlaceExecutorAtStart();
    panel.DescribeWorld(&world);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(&panel);
    QVERIFY(field != nullptr);
    QCOMPARE(field->role(), QAccessible::Graphic);
    QCOMPARE(field->text(QAccessible::Name), QString::fromUtf8("Рабочее поле для Вертуни"));
    QVERIFY(field->text(QAccessible::Description)
                .startsWith(QString::fromUtf8("Вертуня: столбец 2, строка 3, смотрит на восток, "
                                              "стоит в точке А.")));

    // Two steps east and a turn: the text is that of the field as it now stands.
    world.StepWithTrace();
    world.StepWithTrace();
    world.Turn();
    const QString after = field->text(QAccessible::Description);
    QVERIFY2(after.startsWith(QString::fromUtf8("Вертуня: столбец 4, строка 3, смотрит на север.")),
             qPrintable(after));
    QVERIFY2(after.endsWith(QString::fromUtf8("След: 2 отрезка.")), qPrintable(after));

    // Without a world (the course editor's field) the hint is all there is to say.
    panel.DescribeWorld(nullptr);
    QCOMPARE(field->text(QAccessible::Description), QString::fromUtf8("Рабочее поле для Вертуни "));
}

QTEST_MAIN(FieldPanelTest)
#include "field_panel_test.moc"
