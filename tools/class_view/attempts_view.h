#pragma once

// Judged attempts, one per line; the one chosen shows what the pupil was told, the
// algorithm as it was judged and, for a failed one, its failed case on the field, judged
// again from the course as the work window drew it.

#include <QWidget>
#include <string>
#include <vector>

#include "lessons/pass_record.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace vertunya {

struct ShownAttempt {
    std::string Pupil;  // empty inside a pupil's own pass
    JudgedAttempt Attempt;
};

class AttemptsView : public QWidget {
    Q_OBJECT

  public:
    // course: the course folder the pupils work on; margin: the field's layout unit.
    AttemptsView(std::string course, int margin, QWidget* parent = nullptr);

    void SetAttempts(std::vector<ShownAttempt> attempts);
    void Choose(int index);

    QListWidget* List() const { return lstAttempts; }
    QLabel* Picture() const { return lblFailedCase; }

  private:
    void ShowAttempt(int index);

    std::string course_;
    int margin_;
    std::vector<ShownAttempt> attempts_;
    QListWidget* lstAttempts;
    QLabel* lblMessage;
    QPlainTextEdit* txtAlgorithm;
    QLabel* lblFailedCase;
};

}  // namespace vertunya
