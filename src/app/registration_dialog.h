#pragma once

// The registration dialog: the pupil types a surname and a first name in Russian letters.

#include <QDialog>
#include <QPalette>
#include <functional>

#include "host/messages.h"
#include "lessons/lesson_state.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vertunya {

class TRegistrExe9Form : public QDialog {
    Q_OBJECT

  public:
    // beep sounds the system's default beep when a character is refused.
    TRegistrExe9Form(LessonState& state, Messages& messages, std::function<void()> beep,
                     QWidget* parent = nullptr);

    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // True when the key was dealt with here and must not reach the field.
    bool KeyTyped(QLineEdit& field, QKeyEvent& key);
    // Any change the pupil made to a field, however it came (a key, a paste of either
    // clipboard, a drop, an input method): text the rule refuses is refused as a key is.
    void FieldEdited(QLineEdit& field, const QString& text);
    // The beep, the single blank and the message of a refused character.
    void RefuseCharacters(QLineEdit& field);
    void FieldLeft(QLineEdit& field);
    // Tells that the field is empty, empties it and gives it the focus back.
    void RefuseEmptyField(QLineEdit& field);
    void ReadyClicked();

    LessonState& state_;
    Messages& messages_;
    std::function<void()> beep_;
    QLabel* surname_label_;
    QLabel* first_name_label_;
    QLineEdit* EditNam1;
    QLineEdit* EditNam2;
    QPushButton* btnReady;
    QPalette normal_palette_;
    bool shown_once_ = false;
    // While a refusal is told and the focus is put back, the fields are not tested again.
    bool refusing_ = false;
    bool closing_ = false;
};

}  // namespace vertunya
