#include "editor/ui/algorithm_list.h"

#include <QContextMenuEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "editor/algorithm_rows.h"
#include "text/ui/qt_text.h"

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
    QFont font(QStringLiteral("Arial"));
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

void AlgorithmList::SetRowQuietly(int index) {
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

void AlgorithmList::ShowText(const AlgorithmText& text) {
    programmatic_ = true;
    const int first = FirstVisibleRow();
    bool same = count() == text.LineCount();
    for (int i = 0; same && i < count(); ++i) {
        same = item(i)->text() == ShownText(text.lines[static_cast<std::size_t>(i)]);
    }
    if (!same) {
        clear();
        for (const std::string& line : text.lines) addItem(ShownText(line));
        ScrollToRow(first);
    }
    programmatic_ = false;
    SetRowQuietly(text.current);
}

void AlgorithmList::MarkLine(int index) {
    SetRowQuietly(index);
    if (index >= 0 && index < count()) scrollToItem(item(index), QAbstractItemView::EnsureVisible);
    viewport()->repaint();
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
    SetRowQuietly(shown_row_);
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
    SetRowQuietly(shown_row_);
}

}  // namespace vertunya
