// The comparison window: both lists, the statistics drop-downs and the error mark that
// stays beside its row through repaints and scrolling.

#include "tasks/ui/comparison_window.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/win1251_lines.h"
#include "tasks/comparison.h"
#include "text/ui/qt_text.h"
#include "text/win1251.h"

namespace vertunya {
namespace {

using Lines = std::vector<std::string>;

const auto& W = testing::Win1251Lines;

// Four lines, so a body added by WithHeader begins at index 4. The marks expected below are
// counted from 0 with the header included: 5 means the second line of the body.
const Lines kHeader =
    W({"АЛГОРИТМ ПУТЬ_1", "    Дано: Исполнитель в т.А", "    Надо: Исполнитель в т.Б", "НАЧ"});

Lines WithHeader(std::initializer_list<std::string_view> body) {
    Lines lines = kHeader;
    for (const std::string& line : W(body)) lines.push_back(line);
    return lines;
}

QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

// Pure-red pixels of the mark inside a rectangle of the list's picture.
int RedPixels(const QImage& image, const QRect& rect) {
    int red = 0;
    // Clipping keeps pixelColor within the image when a mark is partly scrolled out. A rectangle
    // wholly outside becomes empty, and the count is 0.
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Pure red (255, 0, 0) passes; white fails on green and blue, and so does a smoothed
            // edge such as (255, 128, 128).
            if (c.red() > 230 && c.green() < 40 && c.blue() < 40) ++red;
        }
    }
    return red;
}

// grab() renders the viewport anew, so this sees what the list's own painting produces. A default
// rectangle is null and stands for the whole viewport; any other is in viewport coordinates, as
// MarkRect and visualItemRect are.
int RedPixelsOfList(ComparisonList* list, QRect rect = {}) {
    const QImage image = list->viewport()->grab().toImage();
    return RedPixels(image, rect.isNull() ? image.rect() : rect);
}

}  // namespace

// The widgets are found by object name, so names such as lstFalse or OKbtn are part of what is
// tested: after a renaming, findChild returns null.
class ComparisonWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void ShowsBothListsTheStatisticsAndTheFixedLayout();
    void MarksByTopicAndBranchExchange_data();
    void MarksByTopicAndBranchExchange();
    void InvertedBranchShowsThePupilsFormOnTheRight();
    void MarkStaysBesideItsRowThroughRepaintsAndScrolling();
    void MarkOfAMissingLineStandsBelowThePupilsLastLine();
    void OkClosesTheWindow();
};

void ComparisonWindowTest::ShowsBothListsTheStatisticsAndTheFixedLayout() {
    const Lines pupil = WithHeader({"ШАГ", "КОН"});
    const Lines optimal = WithHeader(
        {"ШАГ", "ДЕЛАЙ круг", "//круг", "КОН", "ПРОЦЕДУРА круг", "ПОВОРОТ", "КОНЕЦ ПРОЦЕДУРЫ"});
    TfrmTrueExe9 window(pupil, optimal, 2);
    window.show();

    QCOMPARE(window.windowTitle(), QString::fromUtf8("Правильное решение"));
    QCOMPARE(window.size(), QSize(624, 538));
    QCOMPARE(window.findChild<QLabel*>("LabelFalse")->text(), QString::fromUtf8("Ваше решение:"));
    QCOMPARE(window.findChild<QLabel*>("LabelTrue")->text(),
             QString::fromUtf8("Правильное решение:"));

    auto* lst_false = window.findChild<QListWidget*>("lstFalse");
    auto* lst_true = window.findChild<QListWidget*>("lstTrue");
    QCOMPARE(lst_false->geometry(), QRect(16, 40, 233, 473));
    QCOMPARE(lst_true->geometry(), QRect(264, 40, 257, 473));
    QCOMPARE(Items(lst_false), (QStringList{"АЛГОРИТМ ПУТЬ_1", "    Дано: Исполнитель в т.А",
                                            "    Надо: Исполнитель в т.Б", "НАЧ", "ШАГ", "КОН"}));
    // The optimal body stands four spaces further in, for display only.
    QCOMPARE(Items(lst_true),
             (QStringList{"АЛГОРИТМ ПУТЬ_1", "    Дано: Исполнитель в т.А",
                          "    Надо: Исполнитель в т.Б", "НАЧ", "    ШАГ", "    ДЕЛАЙ круг",
                          "    //круг", "КОН", "ПРОЦЕДУРА круг", "ПОВОРОТ", "КОНЕЦ ПРОЦЕДУРЫ"}));
    // The scrolling test below counts with this row height of 13.
    QCOMPARE(lst_false->visualItemRect(lst_false->item(1)).height(), 13);

    // Each text is counted for its drop-down; the field of the drop-down stays empty.
    auto* combo_false = window.findChild<QComboBox*>("ComboFalse");
    auto* combo_true = window.findChild<QComboBox*>("ComboTrue");
    // Six statistics take seven rows, because the number of procedure calls is split over two. The
    // optimal text's drop-down has an eighth row, which is blank.
    QCOMPARE(combo_false->count(), 7);
    QCOMPARE(combo_true->count(), 8);
    QCOMPARE(combo_false->width(), 233);
    QCOMPARE(combo_true->width(), 257);
    QVERIFY(combo_false->currentText().isEmpty());
    QVERIFY(combo_true->currentText().isEmpty());
    // Of the pupil's six lines ШАГ alone is a command; the four header lines and КОН count towards
    // the lines.
    QCOMPARE(combo_false->itemText(0), QString::fromUtf8("Всего команд - 1"));
    QCOMPARE(combo_false->itemText(6), QString::fromUtf8("Всего строк - 6"));
    // The commands are ШАГ and ПОВОРОТ, and the one call is ДЕЛАЙ круг. The text has 4 + 7 = 11
    // lines but the total is 10, so one line is left out of the count.
    QStringList optimal_rows;
    for (int i = 0; i < 7; ++i) optimal_rows << combo_true->itemText(i);
    QCOMPARE(optimal_rows, (QStringList{"Всего команд - 2", "Всего процедур - 1", "Всего вызовов ",
                                        "       процедур - 1", "Всего ветвлений - 0",
                                        "Всего циклов - 0", "Всего строк - 10"}));
    QVERIFY(combo_true->itemText(7).isEmpty());
    // QRect::bottom() is the last row inside, here 40 + 473 - 1 = 512, so the drop-down starts
    // there or lower and must still fit into a window 538 high.
    QVERIFY(combo_false->geometry().top() >= lst_false->geometry().bottom());
    QVERIFY(window.rect().contains(combo_false->geometry()));

    QCOMPARE(window.findChild<QPushButton*>("OKbtn")->pos(), QPoint(536, 304));
    QVERIFY(window.findChild<QPushButton*>("OKbtn")->font().bold());
}

void ComparisonWindowTest::MarksByTopicAndBranchExchange_data() {
    QTest::addColumn<int>("topic");
    QTest::addColumn<bool>("inverted_branch");
    // The column is an int, and Qt Test checks the type of each value streamed into it, hence the
    // casts of kNoLine in the rows.
    QTest::addColumn<int>("mark");
    // The pupil's line 5 departs; for the branch case the pupil inverted the condition
    // and exchanged the bodies consistently.
    QTest::newRow("linear topic") << 1 << false << 5;
    QTest::newRow("branching topic") << 3 << false << 5;
    QTest::newRow("loops topic") << 2 << false << int(kNoLine);
    QTest::newRow("procedures topic") << 4 << false << int(kNoLine);
    QTest::newRow("fifth topic") << 5 << false << int(kNoLine);
    QTest::newRow("inverted branch, linear topic") << 1 << true << int(kNoLine);
    QTest::newRow("inverted branch, branching topic") << 3 << true << int(kNoLine);
}

void ComparisonWindowTest::MarksByTopicAndBranchExchange() {
    QFETCH(int, topic);
    QFETCH(bool, inverted_branch);
    QFETCH(int, mark);
    Lines optimal;
    Lines pupil;
    if (inverted_branch) {
        // Both texts do the same: with a wall ahead each steps, without one each turns. A
        // comparison line by line would see a difference at index 4 already, so the exchange has
        // to be recognised as a whole.
        optimal =
            WithHeader({"ЕСЛИ впереди стена", "   ТО", "ШАГ", "   ИНАЧЕ", "ПОВОРОТ", "ВСЁ", "КОН"});
        pupil = WithHeader(
            {"ЕСЛИ впереди НЕ стена", "   ТО", "ПОВОРОТ", "   ИНАЧЕ", "ШАГ", "ВСЁ", "КОН"});
    } else {
        // The texts differ at index 4 + 1 = 5, where the pupil jumps instead of turning. The same
        // pair serves all five topics, so the topic alone decides whether a mark is expected.
        optimal = WithHeader({"ШАГ", "ПОВОРОТ", "ШАГ", "КОН"});
        pupil = WithHeader({"ШАГ", "ПРЫЖОК", "ШАГ", "КОН"});
    }
    TfrmTrueExe9 window(pupil, optimal, topic);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.MarkedLine(), mark);
    auto* lst_false = window.findChild<ComparisonList*>("lstFalse");
    // Without a mark there is no row to compare with, so the test ends once the list is found free
    // of red.
    if (mark == kNoLine) {
        QCOMPARE(RedPixelsOfList(lst_false), 0);
        return;
    }
    const QRect row = lst_false->visualItemRect(lst_false->item(mark));
    const QRect drawn = lst_false->MarkRect();
    QCOMPARE(drawn.top(), row.top());
    // The mark takes the right end of the viewport, not of the row's text: in a viewport 229
    // pixels wide it would start at x 169.
    QCOMPARE(drawn.left(), lst_false->viewport()->width() - 60);
    // The mark need not fill its rectangle, but a few stray pixels are not enough: 60 by 13 pixels
    // would need more than 260 red ones.
    QVERIFY(RedPixelsOfList(lst_false, drawn) > drawn.width() * drawn.height() / 3);
    // Nothing red anywhere else in the list.
    QCOMPARE(RedPixelsOfList(lst_false), RedPixelsOfList(lst_false, drawn));
}

void ComparisonWindowTest::InvertedBranchShowsThePupilsFormOnTheRight() {
    const Lines optimal = WithHeader(
        {"ЕСЛИ впереди стена", "   ТО", "       ШАГ", "   ИНАЧЕ", "       ПОВОРОТ", "ВСЁ", "КОН"});
    const Lines pupil = WithHeader({"    ЕСЛИ впереди НЕ стена", "       ТО", "           ПОВОРОТ",
                                    "       ИНАЧЕ", "           ШАГ", "    ВСЁ", "КОН"});
    const Lines original_optimal = optimal;
    TfrmTrueExe9 window(pupil, optimal, 3);
    // mid(4) skips the header. The lines before КОН also carry the four spaces added for display,
    // so the three in front of ТО become seven.
    QCOMPARE(Items(window.findChild<QListWidget*>("lstTrue")).mid(4),
             (QStringList{"    ЕСЛИ впереди НЕ стена", "       ТО", "           ПОВОРОТ",
                          "       ИНАЧЕ", "           ШАГ", "    ВСЁ", "КОН"}));
    QCOMPARE(window.MarkedLine(), int(kNoLine));
    QVERIFY(optimal == original_optimal);  // the window works on copies
}

void ComparisonWindowTest::MarkStaysBesideItsRowThroughRepaintsAndScrolling() {
    // With the header and КОН this makes 115 rows of 13 pixels, 1495 in all against a list 473
    // high, so the list has to scroll. Row 50 would begin at y 650.
    std::vector<const char*> body(110, "ШАГ");
    body.push_back("КОН");
    Lines optimal = kHeader;
    for (const char* line : body) optimal.push_back(Utf8ToWin1251(line));
    Lines pupil = optimal;
    const int departing = 50;  // below the rows shown at first
    pupil[departing] = Utf8ToWin1251("    ПРЫЖОК");

    TfrmTrueExe9 window(pupil, optimal, 1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* lst_false = window.findChild<ComparisonList*>("lstFalse");
    QCOMPARE(window.MarkedLine(), departing);
    QCOMPARE(RedPixelsOfList(lst_false), 0);  // its row is not in view yet

    // Row 50 can reach the top because the 65 rows from it to the end take 845 pixels, more than
    // the list is high.
    lst_false->scrollToItem(lst_false->item(departing), QAbstractItemView::PositionAtTop);
    QVERIFY(lst_false->verticalScrollBar()->value() > 0);
    QRect drawn = lst_false->MarkRect();
    QCOMPARE(drawn.top(), lst_false->visualItemRect(lst_false->item(departing)).top());
    QVERIFY(drawn.top() < 13);
    QVERIFY(RedPixelsOfList(lst_false, drawn) > 0);

    // A mark drawn once on top of the list, outside its paint handling, would be wiped out here.
    lst_false->repaint();
    QVERIFY(RedPixelsOfList(lst_false, drawn) > 0);

    // Scrolled by a few rows, the mark moves with its row.
    lst_false->verticalScrollBar()->setValue(lst_false->verticalScrollBar()->value() - 5);
    // MarkRect has to be asked again, since the rectangle held from before the scrolling describes
    // the old position.
    drawn = lst_false->MarkRect();
    QCOMPARE(drawn.top(), lst_false->visualItemRect(lst_false->item(departing)).top());
    // The scroll bar counts rows, not pixels: five back push the row down by 5 * 13 = 65 pixels,
    // and the check allows one less.
    QVERIFY(drawn.top() >= 5 * 13 - 1);
    QVERIFY(RedPixelsOfList(lst_false, drawn) > 0);
    QCOMPARE(RedPixelsOfList(lst_false), RedPixelsOfList(lst_false, drawn));
}

void ComparisonWindowTest::MarkOfAMissingLineStandsBelowThePupilsLastLine() {
    const Lines optimal = WithHeader({"ШАГ", "ПОВОРОТ", "КОН"});
    const Lines pupil = WithHeader({"ШАГ"});
    TfrmTrueExe9 window(pupil, optimal, 1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* lst_false = window.findChild<ComparisonList*>("lstFalse");
    QCOMPARE(lst_false->count(), 5);
    QCOMPARE(window.MarkedLine(), 5);
    const QRect drawn = lst_false->MarkRect();
    // bottom() still belongs to row 4, so one more gives the top of the row that would follow.
    QCOMPARE(drawn.top(), lst_false->visualItemRect(lst_false->item(4)).bottom() + 1);
    QVERIFY(RedPixelsOfList(lst_false, drawn) > 0);
}

void ComparisonWindowTest::OkClosesTheWindow() {
    TfrmTrueExe9 window(kHeader, kHeader, 1);
    // exec() blocks in its own event loop, so the click is queued beforehand and delivered once
    // that loop runs. Placed after exec(), it would not be reached while the dialog is open.
    QTimer::singleShot(0, &window, [&window] {
        QTest::mouseClick(window.findChild<QPushButton*>("OKbtn"), Qt::LeftButton);
    });
    QCOMPARE(window.exec(), int(QDialog::Accepted));
    QVERIFY(!window.isVisible());
}

}  // namespace vertunya

QTEST_MAIN(vertunya::ComparisonWindowTest)
#include "comparison_window_test.moc"
