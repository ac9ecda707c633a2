#pragma once

// The information window: tells the pupil when the work starts and ends and how much time
// is left, before the work begins.

#include <QDialog>

#include "lessons/lesson_state.h"
#include "lessons/pupil_pass.h"

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace vertunya {

class TWishExe9Form : public QDialog {
    Q_OBJECT

  public:
    TWishExe9Form(const LessonState& state, LessonServices& clock, QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    const LessonState& state_;
    LessonServices& clock_;
    QFrame* frame_;
    QLabel* NamLab1;
    QLabel* BtimeLab;
    QLabel* EtimeLab;
    QLabel* IntTimeLab;
    QLabel* wish_;
    QPushButton* btnNext;
    QTimer* Timer6;
    bool shown_once_ = false;
};

}  // namespace vertunya
