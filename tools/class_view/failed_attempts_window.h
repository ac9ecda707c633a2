#pragma once

// The failed attempts of one task today, the latest first, each with its pupil, what the
// pupil was told, the algorithm and the failed case on the field.

#include <QDialog>
#include <string>
#include <vector>

#include "attempts_view.h"

namespace vertunya {

class FailedAttemptsWindow : public QDialog {
    Q_OBJECT

  public:
    FailedAttemptsWindow(int task_number, std::vector<ShownAttempt> attempts,
                         const std::string& course, int margin, QWidget* parent = nullptr);

    AttemptsView* Attempts() const { return attempts_; }

  private:
    AttemptsView* attempts_;
};

}  // namespace vertunya
