/*
 * Builds a fixed-size dialog that sets two algorithms side by side in lists, with a box of
 * statistics under each. The constructor keeps both texts, creates the widgets and calls
 * FormActivate last, since that fills them. FormActivate shows the lines that CompareSolutions
 * returns and passes its marked line to the pupil's list alone. ComparisonList stores just the row
 * number and works out the mark's rectangle anew at each paint, so the mark follows the rows as
 * they scroll.
 */
#include "tasks/ui/comparison_window.h"

#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <utility>

#include "editor/statistics.h"
#include "tasks/comparison.h"
#include "text/ui/qt_text.h"
#include "text/ui/window_fonts.h"

namespace vertunya {

namespace {

// Serves both as the height of the list items and to place a mark where no item exists, so the two
// must stay equal.
constexpr int kRowHeight = 13;
// The mark begins this far left of the list's right edge.
constexpr int kMarkOffsetFromRight = 60;

void FillList(QListWidget* list, const std::vector<std::string>& lines) {
    list->clear();
    for (const std::string& line : lines) {
        auto* item = new QListWidgetItem(ShownText(line), list);
        item->setSizeHint(QSize(0, kRowHeight));
    }
}

// Adding the first item to an empty box selects it, so the selection is cleared after the rows are
// in, not before.
void FillCombo(QComboBox* combo, const std::vector<std::string>& rows, bool empty_last_item) {
    combo->clear();
    for (const std::string& row : rows) combo->addItem(ToQString(row));
    if (empty_last_item) combo->addItem(QString());
    // The pupil opens the list to read the rows; the field itself stays empty.
    combo->setCurrentIndex(-1);
}

}  // namespace

ComparisonList::ComparisonList(QWidget* parent) : QListWidget(parent) {
    QFont list_font = ArialFont();
    list_font.setPixelSize(11);
    setFont(list_font);
    // Holds because FillList gives every item the same height; the view may then measure one item
    // for all.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void ComparisonList::SetMarkedRow(int row) {
    // Every negative row becomes kNoLine, the one value MarkRect tests for.
    marked_row_ = row < 0 ? kNoLine : row;
    // The list draws its contents on the viewport, so that is the widget to repaint.
    viewport()->update();
}

QRect ComparisonList::MarkRect() const {
    if (marked_row_ == kNoLine) return {};
    int top = marked_row_ * kRowHeight;
    if (marked_row_ < count()) {
        top = visualItemRect(item(marked_row_)).top();
    } else if (count() > 0) {
        // QRect::bottom() is the last pixel row inside the item, hence the + 1. With five
        // unscrolled rows the last one ends at 64, so a mark on row 5 starts at 65.
        top = visualItemRect(item(count() - 1)).bottom() + 1 + (marked_row_ - count()) * kRowHeight;
    }
    // The width must be measured in the same bold font that paintEvent draws with; the 4 spare
    // pixels leave a margin around the centred word.
    QFont mark_font = font();
    mark_font.setBold(true);
    const int width =
        QFontMetrics(mark_font).horizontalAdvance(ToQString(kComparisonErrorMark)) + 4;
    // The viewport's width leaves out a visible vertical scroll bar, so the mark stays clear of
    // it.
    return QRect(viewport()->width() - kMarkOffsetFromRight, top, width, kRowHeight);
}

void ComparisonList::paintEvent(QPaintEvent* event) {
    // The rows are painted first so that the mark lies over a long line's text.
    QListWidget::paintEvent(event);
    const QRect mark = MarkRect();
    if (mark.isEmpty()) return;
    QPainter painter(viewport());
    QFont mark_font = font();
    mark_font.setBold(true);
    painter.setFont(mark_font);
    painter.fillRect(mark, QColor(255, 0, 0));
    painter.setPen(Qt::black);
    painter.drawText(mark, Qt::AlignCenter, ToQString(kComparisonErrorMark));
}

TfrmTrueExe9::TfrmTrueExe9(std::vector<std::string> pupil_lines,
                           std::vector<std::string> optimal_lines, int topic_number,
                           QWidget* parent)
    : QDialog(parent),
      pupil_lines_(std::move(pupil_lines)),
      optimal_lines_(std::move(optimal_lines)),
      topic_number_(topic_number) {
    setObjectName(QStringLiteral("TfrmTrueExe9"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8("Правильное решение"));
    // The children have absolute positions and no layout, so the window's size is fixed to match
    // them.
    setFixedSize(624, 538);

    LabelFalse = new QLabel(QString::fromUtf8("Ваше решение:"), this);
    LabelFalse->setObjectName(QStringLiteral("LabelFalse"));
    QFont false_font = LabelFalse->font();
    false_font.setBold(true);
    false_font.setPixelSize(16);
    LabelFalse->setFont(false_font);
    LabelFalse->setGeometry(16, 14, 233, 24);

    LabelTrue = new QLabel(QString::fromUtf8("Правильное решение:"), this);
    LabelTrue->setObjectName(QStringLiteral("LabelTrue"));
    QFont true_font = LabelTrue->font();
    true_font.setBold(true);
    LabelTrue->setFont(true_font);
    LabelTrue->setGeometry(264, 14, 257, 24);
    LabelTrue->setAlignment(Qt::AlignLeft | Qt::AlignBottom);

    lstFalse = new ComparisonList(this);
    lstFalse->setObjectName(QStringLiteral("lstFalse"));
    lstFalse->setGeometry(16, 40, 233, 473);

    lstTrue = new ComparisonList(this);
    lstTrue->setObjectName(QStringLiteral("lstTrue"));
    lstTrue->setGeometry(264, 40, 257, 473);

    ComboFalse = new QComboBox(this);
    ComboFalse->setObjectName(QStringLiteral("ComboFalse"));
    ComboFalse->setGeometry(16, 514, 233, 22);

    ComboTrue = new QComboBox(this);
    ComboTrue->setObjectName(QStringLiteral("ComboTrue"));
    ComboTrue->setGeometry(264, 514, 257, 22);

    OKbtn = new QPushButton(QStringLiteral("OK"), this);
    OKbtn->setObjectName(QStringLiteral("OKbtn"));
    QFont ok_font = OKbtn->font();
    ok_font.setBold(true);
    OKbtn->setFont(ok_font);
    OKbtn->setGeometry(536, 304, 75, 25);
    OKbtn->setDefault(true);
    connect(OKbtn, &QPushButton::clicked, this, &TfrmTrueExe9::OKbtnClick);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    FormActivate();
}

void TfrmTrueExe9::FormActivate() {
    const SolutionComparison comparison =
        CompareSolutions(pupil_lines_, optimal_lines_, topic_number_);
    // Lists and statistics are taken from the same comparison, so the counts belong to the lines
    // on show.
    FillList(lstFalse, comparison.pupil_lines);
    FillList(lstTrue, comparison.optimal_lines);
    FillCombo(ComboFalse, ComparisonStatisticsRows(CountStatistics(comparison.pupil_lines)), false);
    FillCombo(ComboTrue, ComparisonStatisticsRows(CountStatistics(comparison.optimal_lines)), true);
    // Clearing a list does not reset its marked row, so each filling must set it, even to none.
    lstFalse->SetMarkedRow(comparison.marked_line);
}

void TfrmTrueExe9::OKbtnClick() { accept(); }

}  // namespace vertunya
