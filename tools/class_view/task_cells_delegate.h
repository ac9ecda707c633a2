#pragma once

// Paints a level's task cells in a table cell as the journal colours them, each with its
// task's number, so that an outcome is told by its number and sign as well as its colour.

#include <QStyledItemDelegate>

namespace vertunya {

class TaskCellsDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    // The outcome codes of the cells, as a list of ints under this role.
    static constexpr int kCodesRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace vertunya
