/*
 * Draws the outcome codes stored in a table item as a row of small numbered boxes, and asks for a
 * column wide enough to hold them. Painting and sizing share one step width, so a change to it
 * keeps the two in agreement.
 */
#include "task_cells_delegate.h"

#include <QPainter>
#include <QVariantList>

#include "app/level_results_window.h"
#include "lessons/level_results_view.h"
#include "tasks/ui/result_signs.h"

namespace vertunya {

namespace {

// The step from one cell to the next: 28 pixels are painted and 2 are left as a gap.
constexpr int kCellWidth = 30;

}  // namespace

void TaskCellsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const QVariantList codes = index.data(kCodesRole).toList();
    const QRect area = option.rect.adjusted(2, 3, -2, -3);
    painter->save();
    for (int k = 0; k < codes.size(); ++k) {
        const QRect cell(area.left() + k * kCellWidth, area.top(), kCellWidth - 2, area.height());
        // A cell that would be cut off is left out with those after it: in a 100 pixel column
        // starting at 0 the fourth would end at 119, past 97, so three are drawn.
        if (cell.right() > area.right()) break;
        const ResultCellColour colour = ColourOfTaskResult(codes[k].toInt());
        painter->fillRect(cell, JournalCellColour(colour, option.palette));
        painter->setPen(option.palette.color(QPalette::Dark));
        painter->drawRect(cell.adjusted(0, 0, -1, -1));
        // The journal's sign beside the number: the outcome is not told by colour alone.
        DrawResultSign(*painter, QRect(cell.left(), cell.top(), cell.width() / 2, cell.height()),
                       colour);
        painter->setPen(colour == ResultCellColour::Solved || colour == ResultCellColour::NotSolved
                            ? Qt::white
                            : Qt::black);
        painter->drawText(cell.adjusted(cell.width() / 2, 0, 0, 0), Qt::AlignCenter,
                          QString::number(k + 1));
    }
    painter->restore();
}

QSize TaskCellsDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const auto count = static_cast<int>(index.data(kCodesRole).toList().size());
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    // The 6 covers the 2 pixel margins that paint leaves on both sides, with 2 to spare: five
    // cells ask for 156.
    return {std::max(base.width(), count * kCellWidth + 6), std::max(base.height(), 22)};
}

}  // namespace vertunya
