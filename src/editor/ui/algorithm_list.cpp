#include "editor/ui/algorithm_list.h"

#include <QContextMenuEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStringList>
#include <QStyledItemDelegate>
#include <algorithm>

#include "editor/algorithm_rows.h"
#include "text/ui/qt_text.h"
#include "text/ui/window_fonts.h"

namespace vertunya {

namespace {

// Rows of exactly 16 pixels, whatever the font would ask for.
class FixedRowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(kAlgorithmRowHeight);
        return size;
    }
};

}  // namespace

AlgorithmList::AlgorithmList(QWidget* parent) : QListWidget(parent) {
    QFont font = ArialFont();
    font.setPixelSize(13);
    setFont(font);
    setItemDelegate(new FixedRowDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!programmatic_ && row >= 0) emit LineSelected(row);
    });
}

void AlgorithmList::ShowCurrentLine(int index) {
    shown_row_ = index;
    programmatic_ = true;
    if (index >= 0 && index < count()) {
        setCurrentRow(index);
    } else {
        setCurrentRow(-1);
        clearSelection();
    }
    programmatic_ = false;
}

bool AlgorithmList::UpdateRows(const std::vector<std::string>& lines) {
    // Rows put in or taken out past this list: shown afresh.
    if (shown_.size() != static_cast<std::size_t>(count())) {
        clear();
        shown_.clear();
    }
    // An edit changes one stretch of lines: what stands before and after it stays.
    const std::size_t old_count = shown_.size();
    const std::size_t new_count = lines.size();
    std::size_t before = 0;
    while (before < old_count && before < new_count && shown_[before] == lines[before]) ++before;
    if (before == old_count && before == new_count) return false;
    std::size_t after = 0;
    while (after < old_count - before && after < new_count - before &&
           shown_[old_count - 1 - after] == lines[new_count - 1 - after]) {
        ++after;
    }
    const std::size_t old_middle = old_count - before - after;
    const std::size_t new_middle = new_count - before - after;
    const std::size_t both = std::min(old_middle, new_middle);
    for (std::size_t i = before; i < before + both; ++i) {
        if (shown_[i] != lines[i]) {
            item(static_cast<int>(i))->setText(ShownText(lines[i]));
            shown_[i] = lines[i];
        }
    }
    const auto at = static_cast<std::ptrdiff_t>(before + both);
    if (new_middle > old_middle) {
        QStringList rows;
        rows.reserve(static_cast<qsizetype>(new_middle - old_middle));
        for (std::size_t i = before + both; i < before + new_middle; ++i) {
            rows.append(ShownText(lines[i]));
        }
        insertItems(static_cast<int>(at), rows);
        shown_.insert(shown_.begin() + at, lines.begin() + at,
                      lines.begin() + static_cast<std::ptrdiff_t>(before + new_middle));
    } else if (old_middle > new_middle) {
        const auto removed = static_cast<std::ptrdiff_t>(old_middle - new_middle);
        model()->removeRows(static_cast<int>(at), static_cast<int>(removed));
        shown_.erase(shown_.begin() + at, shown_.begin() + at + removed);
    }
    return true;
}

void AlgorithmList::ShowText(const AlgorithmText& text) {
    programmatic_ = true;
    const int first = FirstVisibleRow();
    if (UpdateRows(text.lines)) ScrollToRow(first);
    programmatic_ = false;
    ShowCurrentLine(text.current);
}

void AlgorithmList::MarkLine(int index) {
    ShowCurrentLine(index);
    if (index >= 0 && index < count()) scrollToItem(item(index), QAbstractItemView::EnsureVisible);
    viewport()->repaint();
}

MarkedRows AlgorithmList::MarksFromHere() const {
    MarkedRows marks;
    marks.row = shown_row_;
    marks.top = FirstVisibleRow();
    marks.rows = std::max(1, viewport()->height() / kAlgorithmRowHeight);
    marks.last_top = verticalScrollBar()->maximum();
    marks.count = count();
    return marks;
}

void AlgorithmList::ShowMarks(const MarkedRows& marks) {
    // The scroll is set here, as the marks left it, not by the toolkit's following of the
    // current row.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    ShowCurrentLine(marks.row);
    setAutoScroll(scrolls);
    verticalScrollBar()->setValue(marks.top);
}

void AlgorithmList::ScrollToRow(int t) {
    if (t < 0) t = 0;
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(std::min(t, bar->maximum()));
}

int AlgorithmList::FirstVisibleRow() const { return verticalScrollBar()->value(); }

// A click only asks the window to make the row current; the highlight comes back from the
// window, so the list never selects a row of its own that the selection rule moved away.
void AlgorithmList::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    // A click below the last line selects nothing and keeps the current line.
    const int row = indexAt(event->position().toPoint()).row();
    if (row >= 0) emit LineSelected(row);
    ShowCurrentLine(shown_row_);
}

void AlgorithmList::mouseMoveEvent(QMouseEvent* event) {
    // Dragging with a button held would select rows on the way.
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

void AlgorithmList::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void AlgorithmList::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void AlgorithmList::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    emit MenuRequested(event->globalPos());
}

void AlgorithmList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        event->accept();
        emit DeletePressed();
        return;
    }
    // The key moves the row, the window settles the line; the list then shows that line,
    // whatever the toolkit selected on the way.
    QListWidget::keyPressEvent(event);
    ShowCurrentLine(shown_row_);
}

}  // namespace vertunya
