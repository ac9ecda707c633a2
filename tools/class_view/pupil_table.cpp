/*
 * Fills the class's table from the rows it is given and reports which pass the teacher opens. Each
 * refresh rewrites the cells and a list of pass files kept in the same order as the rows, so a row
 * number leads to its file, both for opening a pass and for finding the selected pupil again. The
 * task cells carry only codes and words; a delegate draws them.
 */
#include "pupil_table.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStringList>
#include <QVariantList>

#include "lessons/level_results_view.h"
#include "task_cells_delegate.h"
#include "tasks/ui/result_signs.h"
#include "text/ui/qt_text.h"

namespace vertunya {

namespace {

// A code whose colour has no words is told as not attempted, so that no number in the tooltip
// stands without an outcome.
QString OutcomeWord(int code) {
    const QString words = ResultInWords(ColourOfTaskResult(code));
    return words.isEmpty() ? U8("не решалась") : words;
}

QTableWidgetItem* Item(const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

}  // namespace

// Finished is tested first: a pupil who has ended the work is not told as quiet, however long ago
// the last write was.
QString RowStateText(const PupilRow& row) {
    if (row.Finished) return U8("закончил работу");
    if (row.Quiet) return U8("молчит %1").arg(ToQString(DurationText(row.SecondsSinceWrite)));
    return U8("работает");
}

PupilTable::PupilTable(QWidget* parent) : QTableWidget(0, kColumnCount, parent) {
    setObjectName("PupilTable");
    setAccessibleName(U8("Ученики класса"));
    // The labels stand in the order of the Column enum; a new column needs its label at the same
    // place.
    setHorizontalHeaderLabels({U8("Ученик"), U8("Компьютер"), U8("Тема"), U8("Уровень"),
                               U8("Задача"), U8("На задаче"), U8("Запуски"), U8("Проверки"),
                               U8("Баллы"), U8("Задачи уровня"), U8("Состояние")});
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table does not take ownership of a delegate, so the delegate is made its child.
    setItemDelegateForColumn(kCells, new TaskCellsDelegate(this));
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        const std::string file = FileOfRow(row);
        if (!file.empty()) emit PassChosen(file);
    });
}

// Takes any row number, also the -1 that currentRow gives when there is no current cell.
std::string PupilTable::FileOfRow(int row) const {
    return row >= 0 && row < static_cast<int>(files_.size()) ? files_[static_cast<std::size_t>(row)]
                                                             : std::string();
}

void PupilTable::SetRows(const std::vector<PupilRow>& rows) {
    // The selection is remembered by file, since the same pupil may come in another row this time;
    // it must be read before the list is cleared.
    const std::string selected = FileOfRow(currentRow());
    setUpdatesEnabled(false);
    setRowCount(static_cast<int>(rows.size()));
    files_.clear();
    int select = -1;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const PupilRow& row = rows[static_cast<std::size_t>(r)];
        files_.push_back(row.File);
        if (row.File == selected) select = r;
        const bool task = row.HasTask;
        setItem(r, kPupil, Item(ToQString(row.PupilName).trimmed()));
        setItem(r, kMachine, Item(ToQString(row.Machine)));
        setItem(r, kTopic, Item(ToQString(row.TopicName)));
        setItem(r, kLevel,
                Item(row.Level > 0 ? QString::number(row.Level) : QString(), Qt::AlignRight));
        // The third task of the level with number 17 reads "3 (№ 17)".
        setItem(r, kTask,
                Item(task ? U8("%1 (№ %2)").arg(row.TaskOrdinal).arg(row.TaskNumber) : QString()));
        setItem(
            r, kOnTask,
            Item(task ? ToQString(DurationText(row.SecondsOnTask)) : QString(), Qt::AlignRight));
        setItem(r, kRuns, Item(task ? QString::number(row.Runs) : QString(), Qt::AlignRight));
        setItem(r, kControlRuns,
                Item(task ? QString::number(row.ControlRuns) : QString(), Qt::AlignRight));
        setItem(r, kPoints, Item(ToQString(FormatPoints(row.Points, ',')), Qt::AlignRight));
        QVariantList codes;
        QStringList words;
        for (std::size_t k = 0; k < row.Cells.size(); ++k) {
            codes.push_back(row.Cells[k]);
            words.push_back(U8("%1 %2").arg(k + 1).arg(OutcomeWord(row.Cells[k])));
        }
        QTableWidgetItem* cells = Item(QString());
        cells->setData(TaskCellsDelegate::kCodesRole, codes);
        cells->setToolTip(words.join(U8(", ")));
        cells->setData(Qt::AccessibleTextRole, words.join(U8(", ")));
        setItem(r, kCells, cells);
        setItem(r, kState, Item(RowStateText(row)));
        // Gone quiet is said in words; the grey only helps the eye find it.
        const QColor ink = row.Quiet ? palette().color(QPalette::Disabled, QPalette::Text)
                                     : palette().color(QPalette::Text);
        // Every column must have been given its item by now, as item() returns null for a cell
        // without one.
        for (int c = 0; c < kColumnCount; ++c) item(r, c)->setForeground(ink);
    }
    // The current column is kept as well; -1, when there was none, becomes the first.
    if (select >= 0) setCurrentCell(select, currentColumn() < 0 ? 0 : currentColumn());
    setUpdatesEnabled(true);
}

void PupilTable::keyPressEvent(QKeyEvent* event) {
    // Enter on a current row ends here and does not reach the table's own handling; other keys do.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        const std::string file = FileOfRow(currentRow());
        if (!file.empty()) emit PassChosen(file);
        return;
    }
    QTableWidget::keyPressEvent(event);
}

}  // namespace vertunya
