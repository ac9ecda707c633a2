#pragma once

// The topic dialog: the pupil chooses the topic of the lesson.

#include "app/choice_dialog.h"
#include "lessons/lesson_state.h"

class QGroupBox;
class QLabel;

namespace vertunya {

class TChooseT9Exe : public ChoiceDialog {
    Q_OBJECT

  public:
    explicit TChooseT9Exe(LessonState& state, QWidget* parent = nullptr);

  protected:
    void Confirm() override;

  private:
    LessonState& state_;
    QLabel* NamLab1;
    QGroupBox* ChooseBox;
};

}  // namespace vertunya
