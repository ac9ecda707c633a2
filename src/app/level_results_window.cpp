/*
 * Lays out a greeting, a topic line, a total and one row per level, then fills them from the
 * lesson state. The constructor places the controls, showEvent() writes the texts, and
 * paintEvent() draws the coloured cells directly on the window. Both the texts and the cells come
 * from ComputeView(), which takes its rectangles from the bars, so moving a bar moves its cells as
 * well. The state is held by reference and must outlive the window; labels change only on a
 * showing, while cells are worked out again at every paint.
 */
#include "app/level_results_window.h"

#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QStringList>

#include "app/window_style.h"
#include "tasks/ui/result_signs.h"
#include "text/text_pieces.h"
#include "text/ui/qt_text.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

constexpr int kHeight = 478;
// Tops are 40 pixels apart and a bar is 25 high, which leaves 15 between rows. A larger
// kLevelCount would still compile, with the missing tops set to 0, so this list must grow with it.
constexpr std::array<int, kLevelCount> kRowTops = {208, 248, 288, 328};

// The view takes a single char, so a separator that does not convert to exactly one byte is
// replaced by a point; a locale's "," passes through as ','.
char SystemDecimalSeparator() {
    const std::string separator = FromQString(QLocale().decimalPoint());
    return separator.size() == 1 ? separator[0] : '.';
}

}  // namespace

QColor JournalCellColour(ResultCellColour colour, const QPalette& palette) {
    switch (colour) {
        case ResultCellColour::Solved:
            return QColor(0, 128, 0);
        case ResultCellColour::NotSolved:
            return QColor(255, 0, 0);
        case ResultCellColour::Study:
            return QColor(255, 255, 0);
        // NotDone leaves the switch for the palette colour below, so such a cell follows the
        // desktop's colours while the other three stay fixed.
        case ResultCellColour::NotDone:
            break;
    }
    return palette.color(QPalette::Button);
}

LevelResultsWindow::LevelResultsWindow(const LessonState& state, std::string_view caption,
                                       std::string_view first_line, int width, QWidget* parent)
    : QDialog(parent, WindowWithoutTitleButtons()),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      state_(state),
      NamLab1(new QLabel(this)),
      MesLab1(new QLabel(ToQString(first_line), this)),
      MesLab2(new QLabel(this)),
      MesLab3(new QLabel(ToQString("Ваши результаты:"_w), this)),
      LabelSumAll(new QLabel(QStringLiteral(" "), this)) {
    setWindowTitle(ToQString(caption));
    FixSizeAndCentre(*this, width, kHeight);

    NamLab1->setObjectName("NamLab1");
    NamLab1->setFont(TimesPixels(16, true));
    NamLab1->setStyleSheet(QStringLiteral("color: %1").arg(kDarkRed.name()));
    NamLab1->setGeometry(24, 16, width - 48, 24);

    const QFont text_font = TimesPixels(16, true);
    MesLab1->setObjectName("MesLab1");
    MesLab1->setFont(text_font);
    MesLab1->setGeometry(24, 56, width - 48, 24);
    MesLab2->setObjectName("MesLab2");
    MesLab2->setFont(text_font);
    MesLab2->setGeometry(24, 88, width - 48, 24);
    MesLab3->setObjectName("MesLab3");
    MesLab3->setFont(text_font);
    MesLab3->setGeometry(24, 144, 330, 24);
    LabelSumAll->setObjectName("LabelSumAll");
    LabelSumAll->setFont(text_font);
    // The total takes the space up to a right margin of 16: a width of 650 gives 266 pixels, and
    // 690 gives 306.
    LabelSumAll->setGeometry(368, 144, width - 368 - 16, 24);

    for (int level = 1; level <= kLevelCount; ++level) {
        const int top = kRowTops[level - 1];
        auto* name =
            new QLabel(ToQString(Join({"Уровень сложности "_w, IntToText(level), ":"})), this);
        name->setObjectName(QStringLiteral("LevelLab%1").arg(level));
        name->setFont(TimesPoints(10, true));
        name->setGeometry(24, top + 4, 150, 18);

        // The cells are painted on the window itself; the bar draws only its sunken edge.
        auto* bar = new QFrame(this);
        bar->setObjectName(QStringLiteral("LevelBar%1").arg(level));
        bar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->setLineWidth(2);
        bar->setGeometry(176, top, 353, 25);
        // Levels count from 1 but the arrays from 0; the bar is kept because ComputeView() reads
        // its geometry later.
        bars_[level - 1] = bar;

        QFont result_font = font();
        result_font.setPointSize(8);
        result_font.setBold(true);
        auto* result = new QLabel(QStringLiteral(" "), this);
        result->setObjectName(QStringLiteral("ResultLab%1").arg(level));
        result->setFont(result_font);
        // The label reaches to 8 pixels from the right edge but is never narrower than 89: a width
        // of 650 gives 90, and 690 gives 130.
        result->setGeometry(552, top + 6, std::max(89, width - 552 - 8), 15);
        result_labels_[level - 1] = result;
    }

    btnOK->setObjectName("btnOK");
    btnOK->setGeometry(width / 2 - 50, 410, 100, 32);
    btnOK->setDefault(true);
}

LevelResultsView LevelResultsWindow::ComputeView() const {
    std::array<ResultBarRect, kLevelCount> bars;
    for (int i = 0; i < kLevelCount; ++i) {
        // geometry() is relative to the window, the same coordinates the painter uses, so the
        // cells need no shifting.
        const QRect r = bars_[i]->geometry();
        bars[i] = ResultBarRect{r.left(), r.top(), r.width(), r.height()};
    }
    return ComputeLevelResults(state_, bars, SystemDecimalSeparator());
}

void LevelResultsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The name and topic are read at each showing, so changes to the state since construction
    // appear here.
    NamLab1->setText(ToQString(Join({state_.PupilName, "!"})));
    MesLab2->setText(ToQString(Join({"\"", state_.TopicName, "\"."})));
    const LevelResultsView view = ComputeView();
    for (int i = 0; i < kLevelCount; ++i) {
        result_labels_[i]->setText(ToQString(view.Rows[i].Label));
        // The cells are painted: a screen reader hears them through the bar.
        QStringList tasks;
        for (const ResultCell& cell : view.Rows[i].Cells) {
            // An empty outcome is read as "не решалась": cell 3 then gives "задача 3 не решалась".
            // A level without cells is described as "задач нет".
            const QString outcome = ResultInWords(cell.Colour);
            tasks << ToQString(Join({"задача "_w, IntToText(cell.Number)})) + ' ' +
                         (outcome.isEmpty() ? ToQString("не решалась"_w) : outcome);
        }
        bars_[i]->setAccessibleName(ToQString(Join({"Уровень сложности "_w, IntToText(i + 1)})));
        bars_[i]->setAccessibleDescription(tasks.isEmpty() ? ToQString("задач нет"_w)
                                                           : tasks.join(QStringLiteral(", ")));
    }
    LabelSumAll->setText(ToQString(view.SumLabel));
    // The cells are not widgets, so setting the labels does not redraw them; this asks for a paint
    // with the current state.
    update();
}

void LevelResultsWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    DrawLevelResults(painter);
}

void LevelResultsWindow::DrawLevelResults(QPainter& painter) {
    const LevelResultsView view = ComputeView();
    painter.setFont(TimesPoints(10, true));
    for (const LevelResultsRow& row : view.Rows) {
        for (const ResultCell& cell : row.Cells) {
            // A QRect made from two points includes both corners, while Right and Bottom lie just
            // past the cell, hence the - 1: Left 10 and Right 30 cover pixels 10 to 29, a width of
            // 20.
            DrawResultCell(
                painter,
                QRect(QPoint(cell.Left, cell.Top), QPoint(cell.Right - 1, cell.Bottom - 1)),
                JournalCellColour(cell.Colour, palette()), cell.Number, cell.Colour);
        }
    }
}

}  // namespace vertunya
