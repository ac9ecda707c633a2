#pragma once

// One pupil's pass as the teacher opens it from the class's table: the journal as the
// pupil's program draws it, and every judged attempt with what the pupil was told, the
// algorithm and the failed case on the field.

#include <QDialog>
#include <string>

#include "lessons/lesson_state.h"
#include "lessons/pass_record.h"

namespace vertunya {

class AttemptsView;
class TJourMyForm;

class PassWindow : public QDialog {
    Q_OBJECT

  public:
    PassWindow(const PassRecord& record, const std::string& course, int margin,
               QWidget* parent = nullptr);

    AttemptsView* Attempts() const { return attempts_; }
    TJourMyForm* Journal() const { return journal_; }

  private:
    // The journal draws from it for as long as it is shown.
    LessonState journal_state_;
    TJourMyForm* journal_;
    AttemptsView* attempts_;
};

}  // namespace vertunya
