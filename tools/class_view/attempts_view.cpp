/*
 * Builds a two-pane view of judged attempts and fills its detail side from whichever list row is
 * current. SetAttempts stores the attempts and adds one list row for each in the same order, so a
 * row number is also an index into the stored vector. Choose and the user's own selection both
 * reach ShowAttempt through the list's row-change signal. ShowAttempt puts up the verdict and the
 * algorithm's text, and replays the attempt against the course folder only when its code says it
 * was not solved.
 */
#include "attempts_view.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "lessons/level_results_view.h"
#include "tasks/attempt_replay.h"
#include "tasks/ui/failed_case_picture.h"
#include "text/ui/qt_text.h"

namespace vertunya {

namespace {

// The switch has no default, so a compiler that checks enum switches can point out a new colour
// left unhandled. NotDone breaks out to the last return, which would also catch such a value.
QString OutcomeText(int code) {
    switch (ColourOfTaskResult(code)) {
        case ResultCellColour::Solved:
            return U8("решена");
        case ResultCellColour::NotSolved:
            return U8("НЕ решена");
        case ResultCellColour::Study:
            return U8("учебная");
        case ResultCellColour::NotDone:
            break;
    }
    return U8("не оценена");
}

// Splits seconds since midnight into two-digit fields: for 36305, 36305 / 3600 = 10, 605 % 60 = 5
// and 36305 % 60 = 5, which gives 10:05:05.
QString ClockText(const RecordTime& time) {
    return QStringLiteral("%1:%2:%3")
        .arg(time.Seconds / 3600, 2, 10, QChar('0'))
        .arg(time.Seconds / 60 % 60, 2, 10, QChar('0'))
        .arg(time.Seconds % 60, 2, 10, QChar('0'));
}

}  // namespace

AttemptsView::AttemptsView(std::string course, int margin, QWidget* parent)
    : QWidget(parent),
      course_(std::move(course)),
      margin_(margin),
      lstAttempts(new QListWidget(this)),
      lblMessage(new QLabel(this)),
      txtAlgorithm(new QPlainTextEdit(this)),
      lblFailedCase(new QLabel(this)) {
    lstAttempts->setObjectName("lstAttempts");
    lstAttempts->setAccessibleName(U8("Проверенные решения"));
    lblMessage->setObjectName("lblMessage");
    lblMessage->setWordWrap(true);
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    txtAlgorithm->setObjectName("txtAlgorithm");
    txtAlgorithm->setAccessibleName(U8("Алгоритм, как он был проверен"));
    txtAlgorithm->setReadOnly(true);
    txtAlgorithm->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtAlgorithm->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtAlgorithm->setMinimumWidth(200);
    lblFailedCase->setObjectName("lblFailedCase");
    lblFailedCase->setAccessibleName(U8("Случай, на котором решение не прошло"));
    lblFailedCase->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* detail = new QWidget(this);
    auto* detail_layout = new QVBoxLayout(detail);
    detail_layout->setContentsMargins(0, 0, 0, 0);
    detail_layout->addWidget(lblMessage);
    // The field keeps its size; on a small screen it scrolls.
    auto* field_room = new QScrollArea(this);
    // The scroll area becomes the label's parent, while lblFailedCase goes on pointing to it.
    // Being resizable, the label fills the area when the picture is smaller, and its top-left
    // alignment then keeps the picture in the corner.
    field_room->setWidget(lblFailedCase);
    field_room->setWidgetResizable(true);
    field_room->setFrameShape(QFrame::NoFrame);
    field_room->setMinimumWidth(300);
    auto* text_and_field = new QSplitter(Qt::Horizontal, this);
    text_and_field->addWidget(txtAlgorithm);
    text_and_field->addWidget(field_room);
    text_and_field->setStretchFactor(1, 1);
    text_and_field->setSizes({220, 560});
    detail_layout->addWidget(text_and_field, 1);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(lstAttempts);
    splitter->addWidget(detail);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({330, 800});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    connect(lstAttempts, &QListWidget::currentRowChanged, this, &AttemptsView::ShowAttempt);
}

void AttemptsView::SetAttempts(std::vector<ShownAttempt> attempts) {
    attempts_ = std::move(attempts);
    lstAttempts->clear();
    for (const ShownAttempt& shown : attempts_) {
        const JudgedAttempt& attempt = shown.Attempt;
        QString line = U8("%1  ур. %2, задача %3 (№ %4): %5")
                           .arg(ClockText(attempt.At))
                           .arg(attempt.Level)
                           .arg(attempt.Ordinal)
                           .arg(attempt.TaskNumber)
                           .arg(OutcomeText(attempt.Code));
        // The name is joined on after the arg() chain has run, so a percent sign and digit in it
        // cannot be taken for a placeholder.
        if (!shown.Pupil.empty()) line = ToQString(shown.Pupil).trimmed() + U8(" — ") + line;
        lstAttempts->addItem(line);
    }
    // Called directly because the list need not signal a row change here: when no row was current
    // before, refilling leaves the row at -1, and the "nothing yet" message or the blank detail
    // side would not be set.
    ShowAttempt(lstAttempts->currentRow());
}

void AttemptsView::Choose(int index) { lstAttempts->setCurrentRow(index); }

void AttemptsView::ShowAttempt(int index) {
    // Cleared before any of the early returns below, so the previous attempt's picture never stays
    // beside another attempt's text.
    lblFailedCase->clear();
    if (index < 0 || index >= static_cast<int>(attempts_.size())) {
        lblMessage->setText(attempts_.empty() ? U8("Проверенных решений пока нет.") : QString());
        txtAlgorithm->clear();
        return;
    }
    const JudgedAttempt& attempt = attempts_[static_cast<std::size_t>(index)].Attempt;
    // The verdict's line breaks are the message box's own.
    QString message = ToQString(attempt.Message);
    message.replace(QChar('\r'), QChar('\n'));
    lblMessage->setText(message.isEmpty() ? OutcomeText(attempt.Code) : message);
    // Without the kept text there is nothing to replay, so this return also skips the failed case.
    if (!attempt.TextKept) {
        txtAlgorithm->setPlainText(U8("(текст этого давнего решения не сохранён)"));
        return;
    }
    QStringList lines;
    for (const std::string& line : attempt.Algorithm) lines.push_back(ToQString(line));
    txtAlgorithm->setPlainText(lines.join(QChar('\n')));
    if (attempt.Code != kTaskNotSolved) return;
    const AttemptReplay replay =
        ReplayAttempt(course_, attempt.TaskNumber, attempt.Ordinal, attempt.Algorithm);
    // The replay ends in one of three ways: a failing case to draw, a fault to report in words, or
    // neither, which means the run itself was right and the attempt was refused on its command
    // count or constructs.
    if (replay.Case) {
        lblFailedCase->setPixmap(QPixmap::fromImage(FailedCasePicture(*replay.Case, margin_)));
    } else if (!replay.Fault.empty()) {
        lblFailedCase->setText(ToQString(replay.Fault));
    } else {
        lblFailedCase->setText(
            U8("След и точка Б верны: решение не засчитано\n"
               "по числу команд или конструкций."));
    }
}

}  // namespace vertunya
