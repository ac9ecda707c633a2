/*
 * Shows a greeting, the start and end of the work and the time available, inside a raised frame.
 * The constructor only lays out the controls; the first showing fills in the texts and starts a
 * timer that rewrites the available time every second. Hiding the window stops the timer, and
 * "Дальше" accepts the dialog. The state and the lesson services are held by reference, so both
 * must outlive the window.
 */
#include "app/information_window.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/window_style.h"
#include "lessons/lesson_clock.h"
#include "text/ui/qt_text.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

constexpr int kWidth = 400;

QLabel* MakeLine(QWidget* parent, const char* name, int top, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The line leaves 14 pixels on either side: 400 - 28 gives a width of 372, so centred text is
    // centred in the window too.
    label->setGeometry(14, top, kWidth - 28, 26);
    return label;
}

}  // namespace

TWishExe9Form::TWishExe9Form(const LessonState& state, LessonServices& clock, QWidget* parent)
    : QDialog(parent, DialogWithCloseBox() | Qt::WindowMaximizeButtonHint),
      state_(state),
      clock_(clock),
      frame_(new QFrame(this)),
      NamLab1(MakeLine(this, "NamLab1", kInformationLineTops[0], TimesPixels(18, true))),
      BtimeLab(MakeLine(this, "BtimeLab", kInformationLineTops[1], TimesPixels(16, true))),
      EtimeLab(MakeLine(this, "EtimeLab", kInformationLineTops[2], TimesPixels(16, true))),
      IntTimeLab(MakeLine(this, "IntTimeLab", kInformationLineTops[3], TimesPixels(16, true))),
      wish_(MakeLine(this, "WishLab", 185, TimesPixels(18, true))),
      btnNext(new QPushButton(ToQString("Дальше"_w), this)),
      Timer6(new QTimer(this)) {
    setWindowTitle(ToQString("   Информация"_w));
    FixSizeAndCentre(*this, kWidth, 290);

    frame_->setFrameStyle(QFrame::Box | QFrame::Raised);
    frame_->setLineWidth(2);
    frame_->setGeometry(10, 20, kWidth - 20, 204);
    // The labels are siblings of the frame, not its children, so the frame must lie beneath them
    // or it could cover their text.
    frame_->lower();

    const QString dark_red = QStringLiteral("color: %1").arg(kDarkRed.name());
    NamLab1->setStyleSheet(dark_red);
    wish_->setStyleSheet(dark_red);
    wish_->setText(ToQString("Успехов Вам!"_w));

    btnNext->setObjectName("btnNext");
    btnNext->setGeometry(150, 240, 100, 32);
    btnNext->setDefault(true);
    connect(btnNext, &QPushButton::clicked, this, &QDialog::accept);

    Timer6->setObjectName("Timer6");
    Timer6->setInterval(1000);
    connect(Timer6, &QTimer::timeout, this,
            [this] { IntTimeLab->setText(ToQString(clock_.AvailableLineNow())); });
}

void TWishExe9Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_once_) return;
    shown_once_ = true;
    // The greeting is built here and not in the constructor, so it uses the state as it is when
    // the window first appears.
    NamLab1->setText(ToQString(GreetingText(state_)));
    const WorkPeriodLines lines = clock_.InformationLines();
    BtimeLab->setText(ToQString(lines.Start));
    EtimeLab->setText(ToQString(lines.End));
    // The timer's first tick comes a second after the start, so the line is filled once by hand to
    // avoid an empty second.
    IntTimeLab->setText(ToQString(lines.Available));
    Timer6->start();
    btnNext->setFocus(Qt::OtherFocusReason);
}

void TWishExe9Form::hideEvent(QHideEvent* event) {
    Timer6->stop();
    QDialog::hideEvent(event);
}

}  // namespace vertunya
