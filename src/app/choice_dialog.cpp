/*
 * Keeps one number, held by the caller through a reference, in step with a column of radio
 * buttons. A derived dialog calls MakeChoiceButtons before the first show, which then checks and
 * focuses the button of the number passed in. From then on each newly checked button writes its
 * number at once, before anything is confirmed. Double-click, Enter and btnReady all end in the
 * virtual Confirm.
 */
#include "app/choice_dialog.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "app/window_style.h"
#include "text/ui/qt_text.h"
#include "text/win1251_literal.h"

namespace vertunya {

ChoiceDialog::ChoiceDialog(int& selected, QWidget* parent)
    : QDialog(parent, DialogWithCloseBox()),
      btnReady(new QPushButton(ToQString("Готово"_w), this)),
      selected_(selected) {
    btnReady->setObjectName("btnReady");
    connect(btnReady, &QPushButton::clicked, this, [this] { Confirm(); });
}

QRadioButton* ChoiceDialog::ChoiceButton(int number) const {
    if (number < 1 || number > static_cast<int>(buttons_.size())) return nullptr;
    return buttons_[static_cast<std::size_t>(number - 1)];
}

void ChoiceDialog::MakeChoiceButtons(QWidget& container, const std::vector<std::string>& names,
                                     const ChoiceButtonsLayout& layout) {
    auto* group = new QButtonGroup(this);
    // The layout is in the dialog's coordinates, but the buttons are children of container, so its
    // origin is subtracted: Left 40 with the container at 30 gives 10.
    const QPoint origin = container.mapTo(this, QPoint(0, 0));
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto* button = new QRadioButton(ToQString(names[i]), &container);
        button->setObjectName(QStringLiteral("ChoiceButton%1").arg(i + 1));
        button->setFont(TimesPoints(11, true));
        // Wider than laid out where the face needs it, within the box: Windows rounds every
        // letter's width up and would cut the last letter of a long choice.
        const int left = layout.Left - origin.x();
        const int width =
            std::min(std::max(layout.Width, button->sizeHint().width()), container.width() - left);
        button->setGeometry(left, layout.FirstTop + 24 * static_cast<int>(i) - origin.y(), width,
                            22);
        button->installEventFilter(this);
        group->addButton(button, static_cast<int>(i) + 1);
        // The button being unchecked emits toggled too; only the one turned on may write the
        // number.
        connect(button, &QRadioButton::toggled, this, [this, button](bool on) {
            if (on) selected_ = NumberOf(button);
        });
        if (previous) setTabOrder(previous, button);
        previous = button;
        buttons_.push_back(button);
    }
    if (previous) setTabOrder(previous, btnReady);
}

// Gives 0 for an object that is none of the choices, which eventFilter uses to pass other objects'
// events on.
int ChoiceDialog::NumberOf(QObject* button) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i] == button) return static_cast<int>(i) + 1;
    }
    return 0;
}

// With no button checked, as when the starting number is out of range, the caller's number stands.
int ChoiceDialog::CheckedNumber() const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i]->isChecked()) return static_cast<int>(i) + 1;
    }
    return selected_;
}

bool ChoiceDialog::eventFilter(QObject* watched, QEvent* event) {
    const int number = NumberOf(watched);
    if (number == 0) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonDblClick) {
        ChoiceButton(number)->setChecked(true);
        selected_ = number;
        Confirm();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true after Confirm keeps the key from QDialog, whose own handling of Enter can
        // press a default button as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            selected_ = CheckedNumber();
            Confirm();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ChoiceDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show applies the starting number; showing the dialog again keeps the current
    // choice.
    if (shown_once_) return;
    shown_once_ = true;
    if (QRadioButton* button = ChoiceButton(selected_)) {
        button->setChecked(true);
        button->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace vertunya
