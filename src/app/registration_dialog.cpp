#include "app/registration_dialog.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "app/window_style.h"
#include "lessons/pass_dialogs.h"
#include "text/ui/qt_text.h"
#include "text/win1251_literal.h"

namespace vertunya {

TRegistrExe9Form::TRegistrExe9Form(LessonState& state, Messages& messages,
                                   std::function<void()> beep, QWidget* parent)
    : QDialog(parent, DialogWithCloseBox()),
      state_(state),
      messages_(messages),
      beep_(std::move(beep)),
      surname_label_(new QLabel(ToQString("Ваша фамилия:"_w), this)),
      first_name_label_(new QLabel(ToQString("Ваше имя:"_w), this)),
      EditNam1(new QLineEdit(this)),
      EditNam2(new QLineEdit(this)),
      btnReady(new QPushButton(ToQString("Готово"_w), this)) {
    setWindowTitle(ToQString("Введите фамилию и имя"_w));
    FixSizeAndCentre(*this, 390, 210);

    const QFont label_font = TimesPixels(16, true);
    surname_label_->setFont(label_font);
    first_name_label_->setFont(label_font);
    surname_label_->setGeometry(24, 40, 136, 24);
    first_name_label_->setGeometry(24, 88, 136, 24);

    EditNam1->setObjectName("EditNam1");
    EditNam2->setObjectName("EditNam2");
    // Each field is named by its label, so that a screen reader says what to type there.
    surname_label_->setBuddy(EditNam1);
    first_name_label_->setBuddy(EditNam2);
    EditNam1->setAccessibleName(surname_label_->text());
    EditNam2->setAccessibleName(first_name_label_->text());
    EditNam1->setGeometry(164, 38, 200, 28);
    EditNam2->setGeometry(164, 86, 200, 28);
    for (QLineEdit* field : {EditNam1, EditNam2}) {
        field->installEventFilter(this);
        // Only typed letters reach a name: nothing is pasted or dropped into it.
        field->setContextMenuPolicy(Qt::NoContextMenu);
        field->setAcceptDrops(false);
        connect(field, &QLineEdit::textEdited, this,
                [this, field](const QString& text) { FieldEdited(*field, text); });
    }
    normal_palette_ = EditNam1->palette();

    btnReady->setObjectName("btnReady");
    btnReady->setGeometry(145, 146, 100, 32);
    // Enter on the focused "Готово" presses it.
    btnReady->setAutoDefault(true);
    // A click on "Готово" leaves the focus where it is; the button tests the names itself.
    btnReady->setFocusPolicy(Qt::TabFocus);
    connect(btnReady, &QPushButton::clicked, this, &TRegistrExe9Form::ReadyClicked);
}

void TRegistrExe9Form::done(int result) {
    closing_ = true;
    QDialog::done(result);
}

void TRegistrExe9Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_once_) return;
    shown_once_ = true;
    EditNam1->clear();
    EditNam2->clear();
    EditNam1->setFocus(Qt::OtherFocusReason);
}

bool TRegistrExe9Form::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress:
            if (KeyTyped(*field, static_cast<QKeyEvent&>(*event))) return true;
            break;
        case QEvent::FocusIn: {
            QPalette yellow = normal_palette_;
            yellow.setColor(QPalette::Base, Qt::yellow);
            field->setPalette(yellow);
            break;
        }
        case QEvent::FocusOut: {
            field->setPalette(normal_palette_);
            // A message box or a menu in front keeps the field the dialog's focus: only a
            // move to another control of the dialog is leaving the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent&>(*event).reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                reason != Qt::MenuBarFocusReason) {
                FieldLeft(*field);
            }
            break;
        }
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

bool TRegistrExe9Form::KeyTyped(QLineEdit& field, QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (&field == EditNam1) {
                EditNam2->setFocus(Qt::TabFocusReason);
            } else {
                btnReady->setFocus(Qt::TabFocusReason);
            }
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Delete:
            return false;
        default:
            break;
    }
    if (key.matches(QKeySequence::Paste)) return true;
    const QString typed = key.text();
    if (typed.isEmpty()) return false;
    // The rule is one of Windows-1251 codes: a Cyrillic letter from the keyboard arrives as
    // Unicode and is turned into its code first.
    if (IsAcceptedNameText(FromQString(typed))) return false;
    RefuseCharacters(field);
    return true;
}

void TRegistrExe9Form::FieldEdited(QLineEdit& field, const QString& text) {
    if (IsAcceptedNameText(FromQString(text))) return;
    RefuseCharacters(field);
}

void TRegistrExe9Form::RefuseCharacters(QLineEdit& field) {
    if (beep_) beep_();
    field.setText(QStringLiteral(" "));
    messages_.Show(MessageIcon::Warning, "Переключите алфавит!"_w,
                   "В имени и фамилии допустимы\rтолько русские буквы!"_w);
}

void TRegistrExe9Form::FieldLeft(QLineEdit& field) {
    if (refusing_ || closing_ || !isVisible()) return;
    if (IsBlankName(FromQString(field.text()))) RefuseEmptyField(field);
}

void TRegistrExe9Form::RefuseEmptyField(QLineEdit& field) {
    refusing_ = true;
    if (&field == EditNam1) {
        messages_.Show(MessageIcon::Warning, "Введите фамилию!"_w,
                       "Ошибка!\r\rВы не ввели свою фамилию."_w);
    } else {
        messages_.Show(MessageIcon::Warning, "Введите имя!"_w,
                       "Ошибка!\r\rВы не ввели свое имя."_w);
    }
    field.clear();
    field.setFocus(Qt::OtherFocusReason);
    refusing_ = false;
}

void TRegistrExe9Form::ReadyClicked() {
    // "Готово" is pressed with the mouse while the focus stays in a field, so an empty
    // surname is refused here too, not only on leaving its field.
    if (IsBlankName(FromQString(EditNam1->text()))) {
        RefuseEmptyField(*EditNam1);
        return;
    }
    if (IsBlankName(FromQString(EditNam2->text()))) {
        RefuseEmptyField(*EditNam2);
        return;
    }
    // However a refused character got past the fields, the names are checked again here.
    for (QLineEdit* field : {EditNam1, EditNam2}) {
        if (!IsAcceptedNameText(FromQString(field->text()))) {
            RefuseCharacters(*field);
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    const std::string surname = TidyNamePart(FromQString(EditNam1->text()));
    const std::string first_name = TidyNamePart(FromQString(EditNam2->text()));
    EditNam1->setText(ToQString(surname));
    EditNam2->setText(ToQString(first_name));
    state_.PupilName = MakePupilName(surname, first_name);
    state_.Surname = surname;
    state_.FirstName = first_name;
    accept();
}

}  // namespace vertunya
