// The algorithm list follows the text by the rows an edit changes: untouched rows stay the
// very same rows, so that an edit of a long text costs what it changed; and selecting a line
// only moves the current row.

#include "editor/ui/algorithm_list.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QListWidgetItem>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "text/ui/qt_text.h"

using namespace vertunya;

class AlgorithmListTest : public QObject {
    Q_OBJECT

  private slots:
    void editsTouchOnlyTheirRows_data();
    void editsTouchOnlyTheirRows();
    void selectingMovesOnlyTheCurrentRow();
    void rowsTakenOutElsewhereAreShownAfresh();
    void marksForTheNextFrameScrollAsMarksDo();
};

namespace {

AlgorithmText Text(const std::vector<std::string>& lines, int current = kNoLine) {
    AlgorithmText text;
    text.lines = lines;
    text.current = current;
    return text;
}

QStringList Rows(const AlgorithmList& list) {
    QStringList rows;
    for (int i = 0; i < list.count(); ++i) rows << list.item(i)->text();
    return rows;
}

QStringList Shown(const std::vector<std::string>& lines) {
    QStringList rows;
    for (const std::string& line : lines) rows << ShownText(line);
    return rows;
}

using Lines = std::vector<std::string>;

}  // namespace

Q_DECLARE_METATYPE(Lines)

void AlgorithmListTest::editsTouchOnlyTheirRows_data() {
    QTest::addColumn<Lines>("before");
    QTest::addColumn<Lines>("after");
    // The rows of `after` that are new or changed; every other row is one of `before`'s.
    QTest::addColumn<QList<int>>("touched");
    const Lines five = {"a", "b", "c", "d", "e"};
    QTest::newRow("insert in the middle")
        << five << Lines{"a", "b", "x", "c", "d", "e"} << QList<int>{2};
    QTest::newRow("insert at the top")
        << five << Lines{"x", "a", "b", "c", "d", "e"} << QList<int>{0};
    QTest::newRow("insert at the end")
        << five << Lines{"a", "b", "c", "d", "e", "x"} << QList<int>{5};
    QTest::newRow("a construct of three")
        << five << Lines{"a", "x", "y", "z", "b", "c", "d", "e"} << QList<int>{1, 2, 3};
    QTest::newRow("insert among equal lines")
        << Lines{"a", "s", "s", "s", "e"} << Lines{"a", "s", "s", "s", "s", "e"} << QList<int>{4};
    QTest::newRow("remove one") << five << Lines{"a", "b", "d", "e"} << QList<int>{};
    QTest::newRow("remove all") << five << Lines{} << QList<int>{};
    QTest::newRow("change one") << five << Lines{"a", "b", "C", "d", "e"} << QList<int>{2};
    QTest::newRow("change and insert")
        << five << Lines{"a", "B", "x", "c", "d", "e"} << QList<int>{1, 2};
    QTest::newRow("from nothing") << Lines{} << five << QList<int>{0, 1, 2, 3, 4};
}

void AlgorithmListTest::editsTouchOnlyTheirRows() {
    QFETCH(Lines, before);
    QFETCH(Lines, after);
    QFETCH(QList<int>, touched);
    AlgorithmList list;
    list.ShowText(Text(before, 0));
    std::vector<const QListWidgetItem*> old_rows;
    for (int i = 0; i < list.count(); ++i) old_rows.push_back(list.item(i));
    QSignalSpy reset(list.model(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(list.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(list.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy selected(&list, &AlgorithmList::LineSelected);

    list.ShowText(Text(after, 0));

    QCOMPARE(Rows(list), Shown(after));
    QCOMPARE(reset.count(), 0);
    QCOMPARE(selected.count(), 0);
    QList<int> rows_touched;
    for (const QList<QVariant>& signal : changed) {
        const int from = signal[0].toModelIndex().row();
        const int to = signal[1].toModelIndex().row();
        for (int row = from; row <= to; ++row) rows_touched << row;
    }
    for (const QList<QVariant>& signal : inserted) {
        for (int row = signal[1].toInt(); row <= signal[2].toInt(); ++row) rows_touched << row;
    }
    std::sort(rows_touched.begin(), rows_touched.end());
    QCOMPARE(rows_touched, touched);
    // Every other row is the very row of before that showed it, in the same order.
    std::size_t next_old = 0;
    for (int i = 0; i < list.count(); ++i) {
        if (touched.contains(i)) continue;
        const auto at = std::find(old_rows.begin() + static_cast<std::ptrdiff_t>(next_old),
                                  old_rows.end(), list.item(i));
        QVERIFY2(at != old_rows.end(), qPrintable(QStringLiteral("row %1").arg(i)));
        next_old = static_cast<std::size_t>(at - old_rows.begin()) + 1;
    }
}

void AlgorithmListTest::selectingMovesOnlyTheCurrentRow() {
    Lines lines;
    for (int i = 0; i < 200; ++i) lines.push_back("line " + std::to_string(i));
    AlgorithmList list;
    list.resize(200, 160);
    list.show();
    list.ShowText(Text(lines, 3));
    const QListWidgetItem* first = list.item(0);
    QSignalSpy selected(&list, &AlgorithmList::LineSelected);
    QSignalSpy changed(list.model(), &QAbstractItemModel::dataChanged);
    list.ShowCurrentLine(120);
    QCOMPARE(list.currentRow(), 120);
    QCOMPARE(list.item(0), first);
    QCOMPARE(changed.count(), 0);
    list.ShowCurrentLine(kNoLine);
    QCOMPARE(list.currentRow(), -1);
    QVERIFY(list.selectedItems().isEmpty());
    QCOMPARE(selected.count(), 0);
    // An edit above the visible rows leaves the same first visible row.
    list.ScrollToRow(50);
    lines.insert(lines.begin() + 10, "new");
    list.ShowText(Text(lines, 55));
    QCOMPARE(list.FirstVisibleRow(), 50);
    QCOMPARE(list.currentRow(), 55);
}

void AlgorithmListTest::rowsTakenOutElsewhereAreShownAfresh() {
    AlgorithmList list;
    list.ShowText(Text({"a", "b", "c"}));
    delete list.takeItem(1);
    list.ShowText(Text({"a", "b", "c", "d"}));
    QCOMPARE(Rows(list), (QStringList{"a", "b", "c", "d"}));
}

// Marks that wait for the next frame leave the list where marking each line at once leaves
// it: the same current row and the same first visible row, whatever the marks' path
// (straight down past the view, a jump back above it, a loop inside it, the last rows
// where the list cannot scroll further, no line at all) and wherever the frames fall among
// them; on lists whose height holds a whole number of rows, on one that shows part of its
// last row, and on hidden ones (the optimal solution runs with the list hidden).
void AlgorithmListTest::marksForTheNextFrameScrollAsMarksDo() {
    Lines lines;
    for (int i = 0; i < 120; ++i) lines.push_back("line " + std::to_string(i));
    std::vector<int> path;
    for (int i = 0; i < 70; ++i) path.push_back(i);
    for (int round = 0; round < 3; ++round) {
        for (int i = 40; i < 46; ++i) path.push_back(i);
    }
    for (const int i : {5, 6, 100, 119, 118, 3, 60, kNoLine, 59, 58, 119, 0, 42}) {
        path.push_back(i);
    }
    for (const bool hidden : {false, true}) {
        for (const int height : {160, 167, 40}) {
            for (const int frame_every : {1, 3, 7, 1000}) {
                AlgorithmList at_once;
                AlgorithmList later;
                for (AlgorithmList* list : {&at_once, &later}) {
                    list->resize(200, height);
                    list->show();
                    list->ShowText(Text(lines, 0));
                }
                QVERIFY(QTest::qWaitForWindowExposed(&later));
                if (hidden) {
                    at_once.hide();
                    later.hide();
                }
                MarkedRows marks = later.MarksFromHere();
                for (std::size_t k = 0; k < path.size(); ++k) {
                    at_once.MarkLine(path[k]);
                    marks.Mark(path[k]);
                    if ((k + 1) % static_cast<std::size_t>(frame_every) == 0) {
                        later.ShowMarks(marks);
                        QCOMPARE(later.FirstVisibleRow(), at_once.FirstVisibleRow());
                        QCOMPARE(later.currentRow(), at_once.currentRow());
                        marks = later.MarksFromHere();
                    }
                }
                later.ShowMarks(marks);
                QCOMPARE(later.FirstVisibleRow(), at_once.FirstVisibleRow());
                QCOMPARE(later.currentRow(), at_once.currentRow());
                if (hidden) {
                    at_once.show();
                    later.show();
                    QCOMPARE(later.FirstVisibleRow(), at_once.FirstVisibleRow());
                }
            }
        }
    }
}

QTEST_MAIN(AlgorithmListTest)
#include "algorithm_list_test.moc"
