#pragma once

// The kind-of-work dialog: a lesson, the journal of results, or the end of work.

#include "app/choice_dialog.h"
#include "lessons/lesson_state.h"

class QGroupBox;

namespace vertunya {

class TTaskExe9Form : public ChoiceDialog {
    Q_OBJECT

  public:
    explicit TTaskExe9Form(LessonState& state, QWidget* parent = nullptr);

  private:
    QGroupBox* TaskBox;
};

}  // namespace vertunya
